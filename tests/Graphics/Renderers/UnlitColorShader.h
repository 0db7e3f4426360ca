// The content builder's built-in "Unlit/Color" parsed and built for a device's renderer, for the
// renderer tests that draw with it on Mesa. The caller deletes it (kMemShader).
#pragma once
#include <vector>
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Tools/ContentBuilder/ShaderContent.h"

inline Tincture::ParsedShader* BuildUnlitColor(int32_t renderer)
{
    for (const BuiltinShaderContent& content : MakeBuiltinShaders())
    {
        if (content.name != "Unlit/Color")
            continue;
        Tincture::BlobShaderSource source(content.name.c_str(), content.blob.data(), content.blob.size());
        std::vector<int32_t> dependencies;
        Tincture::ParserShader* tree = nullptr;
        Tincture::ShaderErrorList errors;
        Tincture::ParsedShader* parsed =
            Tincture::ParseAndBuildShader(content.text.data(), content.text.size(), dependencies, 0, tree, errors, renderer, &source);
        Tincture::DestroyParserShader(tree);
        return parsed;
    }
    return nullptr;
}
