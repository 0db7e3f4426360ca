// Shader text to runtime shader: parsing and building "Unlit/Color" beside the scanner alone over
// the same text in the same run (peer_ratio: the scanner's time over the whole parse and build),
// and apart from it the GLSL compile and link of the same shader on Mesa at ES 3.
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "bench/PeerComparison.h"

namespace
{
BuiltinShaderContent UnlitColor()
{
    for (BuiltinShaderContent& shader : MakeBuiltinShaders())
        if (shader.name == "Unlit/Color")
            return shader;
    return BuiltinShaderContent();
}

double SecondsSinceParse(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool BuildOnce(const BuiltinShaderContent& shader, int32_t renderer)
{
    Tincture::BlobShaderSource source(shader.name.c_str(), shader.blob.data(), shader.blob.size());
    std::vector<int32_t> dependencies;
    Tincture::ParserShader* tree = nullptr;
    Tincture::ShaderErrorList errors;
    Tincture::ParsedShader* parsed = Tincture::ParseAndBuildShader(shader.text.data(), shader.text.size(), dependencies, 0,
                                                                  tree, errors, renderer, &source);
    const bool built = parsed != nullptr;
    if (parsed != nullptr)
        VEXEL_DELETE(parsed, kMemShader);
    Tincture::DestroyParserShader(tree);
    return built;
}

// Without a device no GPU program is compiled: this is the parser and the building alone.
void BM_ParseAndBuildUnlitColor(benchmark::State& state)
{
    const BuiltinShaderContent shader = UnlitColor();
    if (!BuildOnce(shader, 16))
    {
        state.SkipWithError("Unlit/Color does not build");
        return;
    }
    constexpr int kBatch = 64;
    double oursTime = 0.0, scannerTime = 0.0;
    uint64_t built = 0, scanned = 0;  // texts built, texts scanned into tokens
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i)
            built += BuildOnce(shader, 16) ? 1 : 0;
        oursTime += SecondsSinceParse(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            Tincture::ShaderErrorList errors;
            scanned += Tincture::CountTokens(shader.text.data(), shader.text.size(), errors) > 0 ? 1 : 0;
        }
        scannerTime += SecondsSinceParse(start);
    }
    const double count = double(state.iterations()) * kBatch;
    state.counters["shaders_per_second"] = oursTime > 0.0 ? count / oursTime : 0.0;
    state.counters["scanner_texts_per_second"] = scannerTime > 0.0 ? count / scannerTime : 0.0;
    const std::string mismatch = vexelbench::DifferentWork("shader texts", built, scanned);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(scannerTime, oursTime);
}

int32_t QueryES3() { return 3; }

// The same build with the OpenGL ES device up: the GLSL of the kept sub-program is compiled and
// linked by the driver as the pass is built.
void BM_CompileUnlitColorGLSL(benchmark::State& state)
{
    if (!EAGLIsAvailable())
    {
        state.SkipWithError("no EGL surfaceless platform");
        return;
    }
    EAGLContext* context = EAGLContext::Create(EAGLRenderingAPI(3));
    if (context == nullptr || !EAGLContext::SetCurrentContext(context))
    {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    SetGLESSelectedRenderingAPI(3);
    SetGfxRenderingAPIQuery(&QueryES3);
    SetGfxDeviceFactory(&CreateGfxDeviceGLES);
    GfxDevice* device = CreateGfxDevice(0);
    const BuiltinShaderContent shader = UnlitColor();
    if (device == nullptr || !BuildOnce(shader, device->GetRenderer()))
        state.SkipWithError("Unlit/Color does not build on the OpenGL ES device");
    else
        for (auto _ : state)
            benchmark::DoNotOptimize(BuildOnce(shader, device->GetRenderer()));
    state.counters["shaders_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DestroyGfxDeviceForTests();
    SetGfxDeviceFactory(nullptr);
    SetGfxRenderingAPIQuery(nullptr);
    EAGLContext::Destroy(context);
}
}

VEXEL_PEER_BENCHMARK(BM_ParseAndBuildUnlitColor);
BENCHMARK(BM_CompileUnlitColorGLSL)->Unit(benchmark::kMillisecond);
