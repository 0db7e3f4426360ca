// The content builder's built-in "Unlit/Color" parsed and built for a device's renderer, for the
// renderer tests that draw with it on Mesa (the caller deletes it, kMemShader), and the set-up of a
// frame drawn with it in clip space.
#pragma once
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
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

// The material and shader state of one frame drawn with "Unlit/Color", alive while it draws.
struct UnlitColorFrame
{
    ShaderPropertySheet material;
    GlobalShaderState context;

    // Clears the begun frame to opaque black, sets identity view and projection, applies pass 0
    // in the colour and turns culling off; the pass's channel assignments (null when it failed).
    const ChannelAssigns* Begin(GfxDevice& device, Tincture::ParsedShader& shader, const Vector4f& color)
    {
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        const Matrix4x4f identity;
        device.SetViewMatrix(identity);
        device.SetProjectionMatrix(identity);
        material.SetVector(PropertyNameToID("_Color"), color);
        const ChannelAssigns* channels = shader.GetSubShader(0)->GetPass(0)->ApplyPass(0, &material, context, &shader, 0);
        GfxRasterStateDesc noCull;
        noCull.cullMode = 0;
        device.SetRasterState(device.CreateRasterState(noCull));
        return channels;
    }
};
