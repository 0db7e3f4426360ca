// BM_MaterialSetPass: SetPass of an unchanged material (the content builder's "Unlit/Color" with a
// colour set) on the GLES 3 device against the bare ApplyPass of the same pass with the same
// sheets (the material's built sheet and the global one), measured in the same iteration; the
// counter ratio_vs_apply_pass is SetPass's time over ApplyPass's.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <chrono>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "bench/Graphics/GraphicsBenchSupport.h"

namespace
{
using Clock = std::chrono::steady_clock;

// The builder's shader of that name, read from its stored form as a loaded shader is.
Shader* LoadBuilderShader(const char* name)
{
    for (const BuiltinShaderContent& content : MakeBuiltinShaders())
    {
        if (content.name != name)
            continue;
        std::vector<uint8_t> compressed(size_t(LZ4_compressBound(int(content.blob.size()))));
        compressed.resize(size_t(LZ4_compress_default(reinterpret_cast<const char*>(content.blob.data()),
                                                      reinterpret_cast<char*>(compressed.data()), int(content.blob.size()),
                                                      int(compressed.size()))));
        const std::vector<uint8_t> stream =
            MakeShaderObjectStream(content.name, content.text, uint32_t(content.blob.size()), compressed, {}, true);
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(stream.data(), stream.data() + stream.size());
        MemoryCacheReader cache(bytes);
        StreamedDataReader reader;
        reader.SetupRead(cache, 0, bytes.size());
        TransferObject(*shader, reader);
        shader->AwakeAfterLoadThreaded();
        shader->AwakeAfterLoad(0);
        return shader;
    }
    return nullptr;
}

void BM_MaterialSetPass(benchmark::State& state)
{
    EnsureGraphicsBenchClasses();
    BenchDeviceGLES gles(state);
    if (gles.Get() == nullptr)
        return;
    Shader::InstallShaderAssetServices();
    Shader* shader = LoadBuilderShader("Unlit/Color");
    if (shader == nullptr || !shader->IsSupported())
    {
        state.SkipWithError("\"Unlit/Color\" does not load");
        if (shader != nullptr)
            Object::DeleteObject(shader);
        Shader::CleanupShaderModule();
        return;
    }
    {
        Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 0);
        material->SetColor(PropertyNameToID("_Color"), ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
        GlobalShaderState& global = *GetGlobalShaderState();
        Tincture::ParsedShader* parsed = shader->GetParsedForm();
        Tincture::Pass* pass = parsed->GetSubShader(0)->GetPass(0);
        // Built and hashed by the first SetPass, as every later one finds it.
        material->SetPass(0, global, 0);
        const SharedMaterialData& data = material->GetSharedMaterialData();
        constexpr int kBatch = 256;
        for (int warm = 0; warm < 4; ++warm)
            for (int i = 0; i < kBatch; ++i)
            {
                benchmark::DoNotOptimize(material->SetPass(0, global, 0));
                benchmark::DoNotOptimize(pass->ApplyPass(uint32_t(data.stateKey), &data.GetProperties(), global, parsed, 0));
            }
        Clock::duration setPassTime{}, applyTime{};
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kBatch; ++i)
                benchmark::DoNotOptimize(material->SetPass(0, global, 0));
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < kBatch; ++i)
                benchmark::DoNotOptimize(pass->ApplyPass(uint32_t(data.stateKey), &data.GetProperties(), global, parsed, 0));
            const Clock::time_point end = Clock::now();
            setPassTime += middle - start;
            applyTime += end - middle;
        }
        state.counters["ratio_vs_apply_pass"] = applyTime.count() > 0 ? double(setPassTime.count()) / double(applyTime.count()) : 0.0;
        Object::DeleteObject(material);
    }
    Object::DeleteObject(shader);
    Shader::CleanupShaderModule();
}
BENCHMARK(BM_MaterialSetPass)->Unit(benchmark::kMicrosecond);
}
