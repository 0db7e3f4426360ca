// A camera's final image-effect stage on the recording device with 0, 1 and 4 script effects (each
// an OnRenderImage that copies its source to its destination with Graphics.Blit): the stage's
// intermediate textures, the ping-pong chain and the script calls, beside the same pooled textures
// and the same blit copies called directly. Without effects the stage copies the camera's
// intermediate texture to the screen, which the peer does too. Both run in every iteration; the
// counter peer_ratio is the direct blits' time over the stage's, and blits_per_frame the copies each
// side drew (the row fails when they differ). Built when camera_bench links the script assembly.
#ifdef VEXEL_MANAGED_METADATA_FILE
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/Effects/ImageFilters.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "bench/Camera/CameraBenchSupport.h"
#include "bench/PeerComparison.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
typedef std::chrono::steady_clock Clock;

// "ImageFilterBench.CopyEffect": OnRenderImage(source, destination) is Graphics.Blit(source, destination).
ManagedClassRecord s_CopyEffect_Class;
void CopyEffect_OnRenderImage(VexelEngine::MonoBehaviour_Instance*, VexelEngine::Object_Instance* source, VexelEngine::Object_Instance* destination,
                              const MethodRecord*)
{
    VexelEngine::Graphics_Blit(nullptr, source, destination, nullptr);
}
ManagedClassRecord* const s_ImageParameters[] = {&VexelEngine::RenderTexture_Class, &VexelEngine::RenderTexture_Class};
MethodRecord s_RenderImage = WithParameterClasses(MakeMethod<&CopyEffect_OnRenderImage>("OnRenderImage"), s_ImageParameters);
void DefineClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_CopyEffect_Class, "ImageFilterBench", "CopyEffect", &VexelEngine::MonoBehaviour_Class,
                        sizeof(VexelEngine::MonoBehaviour_Instance))
        .Method(s_RenderImage);
}
ManagedImage s_Image = {"ImageFilterBench.dll", &DefineClasses, nullptr, nullptr};

bool StartScriptsOnce()
{
    static const bool started = [] {
        if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {&s_Image}))
            return false;
        RegisterCameraInternalCalls();
        RegisterGraphicsInternalCalls();
        RegisterTextureInternalCalls();
        return true;
    }();
    return started;
}

// The camera with its effects on the recording device, with what the stage needs: the render
// loop, the texture pool and a one-pass shader as "Hidden/BlitCopy".
class EffectCamera
{
public:
    explicit EffectCamera(int effects)
    {
        SetGfxDevice(&device);
        // Image effects need render textures of any size (the caps before a device allow 128).
        GetGraphicsCaps().hasRenderTextures = true;
        GetGraphicsCaps().maxTextureSize = GetGraphicsCaps().maxRenderTextureSize = 4096;
        GetGraphicsCaps().npotRenderTextureSupport = 2;
        for (bool& supported : GetGraphicsCaps().supportsRenderTextureFormat)
            supported = true;
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(BenchScreen, kMemManager); });
        InitScreenManager();
        CreateRenderSurfaceMap();
        CreateTemporaryRenderTexturePool();
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Quality->SetDefaultValues();
        m_PreviousQuality = GetManagerFromContext(kQualitySettings);
        SetManagerInContext(kQualitySettings, m_Quality);
        InstallCameraRenderLoop();
        m_Shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Shader->SetScript(EngineString(kBenchShaderText));
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Mapper->GetShaders().Add(PPtr<Shader>(m_Shader), "Hidden/BlitCopy");
        m_PreviousMapper = GetManagerFromContext(kScriptMapper);
        SetManagerInContext(kScriptMapper, m_Mapper);
        static const char* const kComponents[] = {"Transform", "Camera", nullptr};
        m_CameraObject = &CreateGameObject("Bench Effect Camera", kComponents);
        camera = m_CameraObject->QueryComponent<Camera>();
        GetRenderManager().SetCurrentCamera(camera);
        for (int i = 0; i < effects; ++i)
            AddComponent(*m_CameraObject, MonoBehaviour::kClassID, &s_CopyEffect_Class, nullptr);
    }
    ~EffectCamera()
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        DestroyObjectHighLevel(m_CameraObject);
        if (Vexel::Material* copy = GetBlitCopyMaterial())
            Object::DeleteObject(copy);
        SetManagerInContext(kScriptMapper, m_PreviousMapper);
        Object::DeleteObject(m_Mapper);
        Object::DeleteObject(m_Shader);
        DestroyAllTemporaryRenderTextures();
        DestroyTemporaryRenderTexturePool();
        UninstallCameraRenderLoop();
        SetManagerInContext(kQualitySettings, m_PreviousQuality);
        Object::DeleteObject(m_Quality);
        DestroyRenderSurfaceMap();
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
        SetGfxDevice(m_PreviousDevice);
        GetGraphicsCaps() = m_Caps;
    }

    BenchRecordingDevice device;
    Camera* camera = nullptr;

private:
    GfxDevice* m_PreviousDevice = GetGfxDevice();
    GraphicsCaps m_Caps = GetGraphicsCaps();
    QualitySettings* m_Quality = nullptr;
    GameManager* m_PreviousQuality = nullptr;
    Shader* m_Shader = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    GameManager* m_PreviousMapper = nullptr;
    GameObject* m_CameraObject = nullptr;
};

// The stage's copies called directly: its two textures and, with more than one effect, the
// ping-pong texture; the chain alternates between the ping-pong and the first texture and ends on
// the screen.
void DirectBlits(int effects)
{
    RenderTexture* first = ImageFilters::GetTempBuffer(true, false, 1);
    RenderTexture* second = ImageFilters::GetTempBuffer(false, false, 1);
    RenderTexture* pingPong = effects > 1 ? ImageFilters::GetTempBuffer(false, false, 1) : nullptr;
    RenderTexture* source = first;
    for (int i = 0; i < std::max(effects, 1); ++i)
    {
        RenderTexture* destination = i + 1 < effects ? (i % 2 == 0 ? pingPong : first) : nullptr;
        Graphics::BlitCopy(source, destination);
        source = destination;
    }
    TempRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    for (RenderTexture* texture : {first, second, pingPong})
        if (texture != nullptr)
            pool.ReleaseTempBuffer(texture);
}

void ImageFilters(benchmark::State& state)
{
    const int effects = int(state.range(0));
    RegisterCameraBenchClassesOnce();
    if (!StartScriptsOnce())
    {
        state.SkipWithError("the script runtime does not start (no managed metadata)");
        return;
    }
    EffectCamera scene(effects);
    // The camera's render loop holds its stage, with or without effects.
    scene.camera->GetRenderLoop();
    ::ImageFilters* filters = scene.camera->GetImageFilters();
    if (filters == nullptr || filters->GetFinalFilters().size() != size_t(effects))
    {
        state.SkipWithError("the camera does not hold the script effects");
        return;
    }
    double ours = 0.0, peer = 0.0;
    int32_t oursBlits = 0, peerBlits = 0;
    for (auto _ : state)
    {
        scene.device.Reset();
        const Clock::time_point start = Clock::now();
        filters->Prepare(true, false, 1);
        filters->DoRender(nullptr, true, false, false, false);
        const Clock::time_point middle = Clock::now();
        oursBlits = scene.device.CountCalls(kGfxSlot_ImmediateEnd);
        scene.device.Reset();
        const Clock::time_point peerStart = Clock::now();
        DirectBlits(effects);
        const Clock::time_point peerEnd = Clock::now();
        peerBlits = scene.device.CountCalls(kGfxSlot_ImmediateEnd);
        if (const std::string different = vexelbench::DifferentWork("copies drawn", uint64_t(oursBlits), uint64_t(peerBlits)); !different.empty())
        {
            state.SkipWithError(different.c_str());
            return;
        }
        if (oursBlits != std::max(effects, 1))
        {
            state.SkipWithError("the stage drew another number of copies than its effects");
            return;
        }
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(peerEnd - peerStart).count();
    }
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
    state.counters["blits_per_frame"] = double(oursBlits);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
VEXEL_PEER_BENCHMARK(ImageFilters)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
}
#endif
