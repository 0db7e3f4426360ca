// The game's pixel-tested camera effects on Mesa (OpenGL ES 3) at 1334 x 750 and 2048 x 1536 (sun
// shafts, global fog, the colour lookup, the bloom, the depth of field and the camera motion blur
// at 1334 x 750 only), each beside a copy blit of the same size in the same run: ours is the effect's OnRenderImage as the
// camera's image stage calls it (every pass and its temporaries), the peer Graphics::BlitCopy from
// the same source into the same destination; both end with glFinish. Counters: ms_per_pass (ours,
// per pass the effect draws), copy_ms, peer_ratio (the copy's time over ours per pass), and
// texture_creations_per_frame after the warm-up frames, which must be 0 (the pool reuses its
// textures). The row fails unless the effect stayed on, both sides wrote the same pixels (the
// destination's size) and ours left something there.
#ifdef VEXEL_MANAGED_METADATA_FILE
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "Game/Effects/BloomEffect.h"
#include "Game/Effects/BloomOptimizedEffect.h"
#include "Game/Effects/CameraMotionBlurEffect.h"
#include "Game/Effects/ColorCorrectionEffects.h"
#include "Game/Effects/DepthOfFieldScatterEffect.h"
#include "Game/Effects/GlobalFogEffect.h"
#include "Game/Effects/OneBlitEffects.h"
#include "Game/Effects/SunShaftsEffect.h"
#include "Game/GameImage.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Lighting/LightingScriptBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include "Tools/ContentBuilder/ImageEffectShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "bench/PeerComparison.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
typedef std::chrono::steady_clock Clock;

class EffectsBenchScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 16; }
    int GetHeight() const override { return 8; }
};
int32_t QueryES3() { return 3; }

VexelEngine::Object_Instance* ScriptObject(Object* object)
{
    return static_cast<VexelEngine::Object_Instance*>(ScriptingWrapperForInstanceID(object->GetInstanceID(), 0));
}

// The player's classes, the engine's, kit's and game's script images with the engine's calls, a
// GLES 3 device on Mesa, the temporary pool and the content builder's built-in shaders listed in
// a script mapper; made once for the process.
struct EffectsBenchWorld
{
    bool ok = false;
    GfxDeviceGLES* device = nullptr;
    GameObject* camera = nullptr;
    Texture2D* picture = nullptr;
    ScriptMapper* mapper = nullptr;

    EffectsBenchWorld()
    {
        RegisterPlayerClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage(), GetGameImage()}))
            return;
        RegisterCameraInternalCalls();
        RegisterGraphicsInternalCalls();
        RegisterTextureInternalCalls();
        RegisterMeshInternalCalls();
        RegisterShaderInternalCalls();
        RegisterMaterialInternalCalls();
        RegisterGraphicsCapsInternalCalls();
        RegisterLightingInternalCalls();
        if (!EAGLIsAvailable())
            return;
        EAGLContext* context = EAGLContext::Create(EAGLRenderingAPI(3));
        if (context == nullptr || !EAGLContext::SetCurrentContext(context))
            return;
        SetGLESSelectedRenderingAPI(3);
        SetGfxRenderingAPIQuery(&QueryES3);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        if (device == nullptr || !device->SetDefaultSurfacesOwnFramebuffer(16, 8))
            return;
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(EffectsBenchScreen, kMemManager); });
        InitScreenManager();
        CreateRenderSurfaceMap();
        CreateTemporaryRenderTexturePool();
        // Scripts take their temporaries through the render loops' functions.
        InstallCameraRenderLoop();
        CreateBuiltinTextures();
        Shader::InstallShaderAssetServices();
        std::string folder = std::filesystem::temp_directory_path().string() + "/vexel-effects-bench-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            return;
        {
            ContentIdentifiers identifiers;
            SetIPersistentManager(&identifiers);
            const bool written = WriteBuiltinResources(folder, identifiers, false);
            SetIPersistentManager(nullptr);
            if (!written)
                return;
        }
        if (GetAsyncReadManager() == nullptr)
            CreateAsyncReadManager();
        PersistentManager* manager = CreatePathNamePersistentManager();
        manager->SetPathRemap("library/vexel default resources", folder + "/vexel default resources");
        InitializeBuiltinResources();
        mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
        SetManagerInContext(kScriptMapper, mapper);
        // The copy shader and the effects' shaders, loaded from the file as the player loads them.
        for (const BuiltinShaderContent& content : MakeBuiltinShaders())
        {
            if (content.name != "Hidden/BlitCopy" && content.name.rfind("Hidden/Effects/", 0) != 0)
                continue;
            ::Shader* shader = PPtr<::Shader>(manager->GetInstanceIDOfPath(kBuiltinResourcesReferencePath, content.pathID)).Get();
            if (shader == nullptr)
                return;
            mapper->GetShaders().Add(PPtr<::Shader>(shader), content.name.c_str());
        }
        static const char* const kComponents[] = {"Transform", "Camera", nullptr};
        camera = &CreateGameObject("Effects Bench Camera", kComponents);
        picture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
        picture->SetDefaultValues();
        if (!picture->InitTexture(256, 1, kTexFormatRGBA32, 0, 1))
            return;
        uint8_t* texels = picture->GetTextureData()->GetData().data();
        for (int i = 0; i < 256; ++i)
        {
            texels[i * 4] = uint8_t(i), texels[i * 4 + 1] = uint8_t(255 - i), texels[i * 4 + 2] = 128, texels[i * 4 + 3] = 255;
        }
        picture->Apply(false, false);
        ok = true;
    }
    VexelEngine::Object_Instance* EffectShader(const char* name) const { return ScriptObject(mapper->FindShader(name)); }
};

EffectsBenchWorld& World()
{
    static EffectsBenchWorld world;
    return world;
}

// An effect of the class on the camera with its fields set, and the passes one frame draws.
struct BenchEffect
{
    ManagedClassRecord* klass;
    int32_t passes;
    std::function<void(ManagedObjectHeader*, EffectsBenchWorld&)> configure;
    bool largeToo = true;  // also at 2048 x 1536
};

const BenchEffect kEffects[] = {
    {&GrayscaleEffect_Class, 1,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         auto* effect = static_cast<GrayscaleEffect_Instance*>(e);
         effect->shader = w.EffectShader("Hidden/Effects/Grayscale");
         effect->rampTexture = ScriptObject(w.picture);
     }},
    {&SepiaToneEffect_Class, 1,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         static_cast<SingleShaderEffectBase_Instance*>(e)->shader = w.EffectShader("Hidden/Effects/SepiaTone");
     }},
    {&TwirlEffect_Class, 1,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         static_cast<SingleShaderEffectBase_Instance*>(e)->shader = w.EffectShader("Hidden/Effects/Twirl");
     }},
    {&VortexEffect_Class, 1,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         static_cast<SingleShaderEffectBase_Instance*>(e)->shader = w.EffectShader("Hidden/Effects/Vortex");
     }},
    {&ScreenOverlayEffect_Class, 1,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         auto* effect = static_cast<ScreenOverlayEffect_Instance*>(e);
         effect->overlayBlendShader = w.EffectShader("Hidden/Effects/ScreenOverlay");
         effect->overlayImage = ScriptObject(w.picture);
     }},
    // The downsample, one blur iteration's two passes and the composite.
    {&BloomOptimizedEffect_Class, 4,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         static_cast<BloomOptimizedEffect_Instance*>(e)->fastBloomShader =
             w.EffectShader("Hidden/Effects/FastBloom");
     }},
    // The depth mask, its border, two blur rounds of two passes and the composite.
    {&SunShaftsEffect_Class, 7,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         auto* effect = static_cast<SunShaftsEffect_Instance*>(e);
         effect->shaftsShader = w.EffectShader("Hidden/Effects/SunShafts");
         effect->clearShader = w.EffectShader("Hidden/Effects/SolidBlack");
     },
     false},
    // The corner quad with distance and height fog.
    {&GlobalFogEffect_Class, 1,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         static_cast<GlobalFogEffect_Instance*>(e)->fogShader = w.EffectShader("Hidden/Effects/GlobalFog");
     },
     false},
    // The identity cube, made in the warm-up.
    {&ColorCorrectionLookupEffect_Class, 1,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         static_cast<ColorCorrectionLookupEffect_Instance*>(e)->lookupShader = w.EffectShader("Hidden/Effects/ColorLookup");
     },
     false},
    // The disc path: the circle of confusion, the half-size downsample, the disc blur and the combine.
    {&DepthOfFieldScatterEffect_Class, 4,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         auto* effect = static_cast<DepthOfFieldScatterEffect_Instance*>(e);
         effect->depthOfFieldShader = w.EffectShader("Hidden/Effects/DepthOfFieldScatter");
         effect->bokehShader = w.EffectShader("Hidden/Effects/BokehScatter");
     },
     false},
    // Tile reconstruction: the velocity buffer, the tile maximum, the neighbourhood and the
    // reconstruction, with a previewed motion so that every pixel blurs.
    {&CameraMotionBlurEffect_Class, 4,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         auto* effect = static_cast<CameraMotionBlurEffect_Instance*>(e);
         effect->motionShader = w.EffectShader("Hidden/Effects/CameraMotionBlur");
         effect->previewEnabled = 1;
         effect->previewMotion = VexelEngine::Vector3{1.0f, 0.5f, 0.0f};
     },
     false},
    // The class's defaults: three downsample passes, the bright pass, two blur steps of two passes
    // and an accumulation, the bloom's copy, its copy to half size and the composite.
    {&BloomEffect_Class, 13,
     [](ManagedObjectHeader* e, EffectsBenchWorld& w) {
         auto* effect = static_cast<BloomEffect_Instance*>(e);
         effect->screenBlendShader = w.EffectShader("Hidden/Effects/BloomScreenBlend");
         effect->lensFlareShader = w.EffectShader("Hidden/Effects/BloomLensFlares");
         effect->blurAndFlaresShader = w.EffectShader("Hidden/Effects/BloomBlurFlares");
         effect->brightPassShader = w.EffectShader("Hidden/Effects/BloomBrightPass");
     },
     false},
};

uint64_t ReadBackSum(GfxDeviceGLES& device, RenderTexture* texture)
{
    std::vector<uint8_t> rgba(size_t(texture->GetWidth()) * size_t(texture->GetHeight()) * 4);
    RenderTexture::SetActive(texture);
    device.ReadPixels(0, 0, texture->GetWidth(), texture->GetHeight(), rgba.data());
    RenderTexture::SetActive(nullptr);
    uint64_t sum = 0;
    for (uint8_t value : rgba)
        sum += value;
    return sum;
}

void CameraEffect(benchmark::State& state)
{
    EffectsBenchWorld& world = World();
    if (!world.ok)
    {
        state.SkipWithError("no GLES device on Mesa, no script runtime or no built-in shaders");
        return;
    }
    const BenchEffect& bench = kEffects[state.range(0)];
    const int32_t width = int32_t(state.range(1)), height = int32_t(state.range(2));
    state.SetLabel(std::string(bench.klass->name) + " " + std::to_string(width) + "x" + std::to_string(height));
    Component* component = AddComponent(*world.camera, MonoBehaviour::kClassID, bench.klass, nullptr);
    if (component == nullptr)
    {
        state.SkipWithError("the effect does not join the camera");
        return;
    }
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    bench.configure(behaviour.GetInstance(), world);
    TempRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    RenderTexture* source = pool.GetTempBuffer(width, height, 0, 0, 0, 0, 1);
    RenderTexture* destination = pool.GetTempBuffer(width, height, 0, 0, 0, 0, 1);
    Graphics::BlitCopy(world.picture, source);
    GLESApi& api = world.device->GetApi();
    // Warm-up: the materials, the programs and the pool's textures exist after it.
    for (int i = 0; i < 3; ++i)
        behaviour.CallOnRenderImage(source, destination);
    api.gl.glFinish();
    // An effect that switched itself off would time a plain copy.
    if (!behaviour.GetEnabled())
    {
        DestroyObjectHighLevel(component);
        pool.ReleaseTempBuffer(source);
        pool.ReleaseTempBuffer(destination);
        state.SkipWithError("the effect switched itself off: this device cannot run it");
        return;
    }
    const int32_t createdBefore = pool.GetCreatedCount();
    double ours = 0.0, peer = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        behaviour.CallOnRenderImage(source, destination);
        api.gl.glFinish();
        const Clock::time_point middle = Clock::now();
        Graphics::BlitCopy(source, destination);
        api.gl.glFinish();
        const Clock::time_point end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
        ++frames;
    }
    const int32_t created = pool.GetCreatedCount() - createdBefore;
    // An effect that switched itself off only copied: no work of its own to compare.
    const bool ran = behaviour.GetEnabled();
    behaviour.CallOnRenderImage(source, destination);
    const uint64_t written = ReadBackSum(*world.device, destination);
    RenderTexture::SetActive(nullptr);
    const uint64_t pixels = uint64_t(destination->GetWidth()) * uint64_t(destination->GetHeight());
    pool.ReleaseTempBuffer(source);
    pool.ReleaseTempBuffer(destination);
    DestroyObjectHighLevel(component);
    // Both sides wrote every pixel of the same destination; ours must have left an image there.
    const std::string different = vexelbench::DifferentWork("destination pixels", written != 0 ? pixels : 0, pixels);
    if (!different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    if (!ran)
    {
        state.SkipWithError("the effect switched itself off");
        return;
    }
    if (created != 0)
    {
        state.SkipWithError(("the pool created " + std::to_string(created) + " textures after the warm-up").c_str());
        return;
    }
    state.counters["ms_per_pass"] = frames > 0 ? ours * 1000.0 / double(frames) / double(bench.passes) : 0.0;
    state.counters["copy_ms"] = frames > 0 ? peer * 1000.0 / double(frames) : 0.0;
    state.counters["texture_creations_per_frame"] = frames > 0 ? double(created) / double(frames) : 0.0;
    // Per pass: the copy draws the destination once, the effect each of its passes.
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours / double(bench.passes));
}

void EffectArguments(benchmark::internal::Benchmark* bench)
{
    for (int64_t effect = 0; effect < int64_t(std::size(kEffects)); ++effect)
        for (const auto& [w, h] : {std::pair<int64_t, int64_t>{1334, 750}, std::pair<int64_t, int64_t>{2048, 1536}})
            if (w == 1334 || kEffects[effect].largeToo)
                bench->Args({effect, w, h});
}
}

VEXEL_PEER_BENCHMARK(CameraEffect)->Apply(EffectArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
