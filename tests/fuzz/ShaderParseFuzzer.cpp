// Feeds arbitrary bytes to the shader parse entry: the text up to the first zero byte, and the
// bytes after it as the shader's decompressed sub-program blob. Parses for the renderer that keeps
// every platform, so every program block reaches variant creation and the blob's records.
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (RuntimeInitialize(), true);
    (void)initialized;
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textLength = zero != nullptr ? size_t(zero - data) : size;
    const uint8_t* blob = zero != nullptr ? zero + 1 : data + size;
    const size_t blobSize = size_t(data + size - blob);

    Tincture::BlobShaderSource source("fuzz", blob, blobSize);
    std::vector<int32_t> dependencies;
    Tincture::ParserShader* tree = nullptr;
    Tincture::ShaderErrorList errors;
    Tincture::ParsedShader* shader = Tincture::ParseAndBuildShader(reinterpret_cast<const char*>(data), textLength,
                                                                  dependencies, 0, tree, errors, 16, &source);
    if (shader != nullptr)
    {
        // Touch what was built.
        for (int32_t i = 0; i < shader->GetSubShaderCount(); ++i)
            for (int32_t p = 0; p < shader->GetSubShader(i)->GetPassCount(); ++p)
                (void)shader->GetSubShader(i)->GetPass(p)->GetName().size();
        VEXEL_DELETE(shader, kMemShader);
    }
    Tincture::DestroyParserShader(tree);
    return 0;
}
