// A frame of a water scene on Mesa (OpenGL ES 3): a camera drawing into a 1334 x 750 target a water
// plane with the game's ReflectiveWater (reflective mode, 256 x 256 texture) and a quad above it.
// Ours draws the plane with the built-in water shader, which makes the water render its mirrored
// view first; the peer, in the same run, draws the same scene with the plane's material swapped
// for an opaque "Unlit/Color" one (no tag: no extra render). Both end with glFinish. Counters:
// frame_ms (ours), opaque_ms, peer_ratio (the opaque frame's time over ours) and
// reflection_renders_per_frame (the hidden camera's renders, counted by a component on it). The
// row fails unless the main camera drew the same number of draws on both sides.
#ifdef VEXEL_MANAGED_METADATA_FILE
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>
#include "Game/Effects/Water/ReflectiveWater.h"
#include "Game/Effects/Water/WaterShaderNames.h"
#include "Game/GameImage.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Lighting/LightingScriptBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "bench/PeerComparison.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
typedef std::chrono::steady_clock Clock;

class WaterBenchScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 16; }
    int GetHeight() const override { return 8; }
};
int32_t WaterBenchQueryES3() { return 3; }

// "WaterBench.RenderCount": counts its camera's renders and the device's buffer draws between its pre- and
// post-render messages, by the camera's kind (the main camera or a hidden one).
struct CameraCounts
{
    int64_t renders = 0;
    int64_t draws = 0;
    int32_t drawsAtStart = 0;
};
CameraCounts g_MainCounts, g_HiddenCounts;
GfxDeviceGLES* g_Device = nullptr;
ManagedClassRecord RenderCount_Class;
ManagedClassRecord HiddenRenderCount_Class;

template<CameraCounts* counts>
void CountPreRender(VexelEngine::MonoBehaviour_Instance*, const MethodRecord*)
{
    ++counts->renders;
    counts->drawsAtStart = g_Device->GetFrameStats().drawBufferCalls;
}
template<CameraCounts* counts>
void CountPostRender(VexelEngine::MonoBehaviour_Instance*, const MethodRecord*)
{
    counts->draws += g_Device->GetFrameStats().drawBufferCalls - counts->drawsAtStart;
}
MethodRecord s_CountMethods[] = {MakeMethod<&CountPreRender<&g_MainCounts>>("OnPreRender"), MakeMethod<&CountPostRender<&g_MainCounts>>("OnPostRender"),
                                 MakeMethod<&CountPreRender<&g_HiddenCounts>>("OnPreRender"),
                                 MakeMethod<&CountPostRender<&g_HiddenCounts>>("OnPostRender")};
void DefineWaterBenchClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, RenderCount_Class, "WaterBench", "RenderCount", &VexelEngine::MonoBehaviour_Class, sizeof(VexelEngine::MonoBehaviour_Instance))
        .Method(s_CountMethods[0])
        .Method(s_CountMethods[1]);
    ManagedClassBuilder(image, HiddenRenderCount_Class, "WaterBench", "HiddenRenderCount", &VexelEngine::MonoBehaviour_Class,
                        sizeof(VexelEngine::MonoBehaviour_Instance))
        .Method(s_CountMethods[2])
        .Method(s_CountMethods[3]);
}
ManagedImage s_WaterBenchImage = {"WaterBench.dll", &DefineWaterBenchClasses, nullptr, nullptr};

// The player's classes, the script images with the engine's calls, a GLES 3 device on Mesa, the
// built-in shaders in a script mapper, a quality manager and the layer names; then the scene.
struct WaterBenchWorld
{
    bool ok = false;
    Camera* camera = nullptr;
    MeshRenderer* plane = nullptr;
    Vexel::Material* water = nullptr;
    Vexel::Material* opaque = nullptr;
    ReflectiveWater_Instance* reflective = nullptr;

    WaterBenchWorld()
    {
        RegisterPlayerClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage(), GetGameImage(), &s_WaterBenchImage}))
            return;
        RegisterCameraInternalCalls();
        RegisterGraphicsInternalCalls();
        RegisterTextureInternalCalls();
        RegisterMeshInternalCalls();
        RegisterShaderInternalCalls();
        RegisterMaterialInternalCalls();
        RegisterGraphicsCapsInternalCalls();
        RegisterRendererInternalCalls();
        RegisterLightingInternalCalls();
        if (!EAGLIsAvailable())
            return;
        EAGLContext* context = EAGLContext::Create(EAGLRenderingAPI(3));
        if (context == nullptr || !EAGLContext::SetCurrentContext(context))
            return;
        SetGLESSelectedRenderingAPI(3);
        SetGfxRenderingAPIQuery(&WaterBenchQueryES3);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        g_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        if (g_Device == nullptr || !g_Device->SetDefaultSurfacesOwnFramebuffer(16, 8))
            return;
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(WaterBenchScreen, kMemManager); });
        InitScreenManager();
        CreateRenderSurfaceMap();
        CreateTemporaryRenderTexturePool();
        InstallCameraRenderLoop();
        CreateBuiltinTextures();
        Shader::InstallShaderAssetServices();
        auto* quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        quality->SetDefaultValues();
        quality->GetLevels()[size_t(quality->GetCurrentIndex())].antiAliasing = 0;
        SetManagerInContext(kQualitySettings, quality);
        auto* tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        tags->Reset();
        SetManagerInContext(kTagManager, tags);
        std::string folder = std::filesystem::temp_directory_path().string() + "/vexel-water-bench-XXXXXX";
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
        auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
        SetManagerInContext(kScriptMapper, mapper);
        for (const BuiltinShaderContent& content : MakeBuiltinShaders())
        {
            ::Shader* shader = PPtr<::Shader>(manager->GetInstanceIDOfPath(kBuiltinResourcesReferencePath, content.pathID)).Get();
            if (shader == nullptr)
                return;
            mapper->GetShaders().Add(PPtr<::Shader>(shader), content.name.c_str());
        }
        ::Shader* waterShader = mapper->FindShader("Hidden/Effects/Water");
        ::Shader* colorShader = mapper->FindShader("Unlit/Color");
        if (waterShader == nullptr || colorShader == nullptr || !waterShader->IsSupported())
            return;
        water = Vexel::Material::CreateMaterial(waterShader, 61);
        opaque = Vexel::Material::CreateMaterial(colorShader, 61);
        opaque->SetColor(PropertyNameToID("_Color"), ColorRGBA(0.1f, 0.3f, 0.5f, 1.0f));
        Vexel::Material* red = Vexel::Material::CreateMaterial(colorShader, 61);
        red->SetColor(PropertyNameToID("_Color"), ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));

        static const char* const kCamera[] = {"Transform", "Camera", nullptr};
        GameObject& cameraObject = CreateGameObject("Water Bench Camera", kCamera);
        cameraObject.GetTransform().SetPosition(Vector3f(0.0f, 2.0f, -4.0f));
        cameraObject.GetTransform().SetRotation(EulerToQuaternion(Vector3f(20.0f * 3.14159265f / 180.0f, 0.0f, 0.0f), kOrderZXY));
        camera = cameraObject.QueryComponent<Camera>();
        camera->SetClearFlags(Camera::kClearSolidColor);
        RenderTexture* target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
        target->SetWidth(1334);
        target->SetHeight(750);
        target->SetDepthFormat(2);
        if (!target->Create())
            return;
        camera->SetTargetTexture(target, nullptr, nullptr);
        GetRenderManager().SetCurrentCamera(camera);
        if (AddComponent(cameraObject, MonoBehaviour::kClassID, &RenderCount_Class, nullptr) == nullptr)
            return;

        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        const Vector3f flat[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}};
        const Vector3f upright[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
        const uint32_t triangles[6] = {0, 3, 1, 3, 0, 2};
        mesh->SetVertices(flat, 4);
        mesh->SetTriangles(triangles, 6, 0);
        Mesh* quad = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        quad->SetVertices(upright, 4);
        quad->SetTriangles(triangles, 6, 0);
        static const char* const kDrawn[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& planeObject = CreateGameObject("Water Plane", kDrawn);
        planeObject.GetTransform().SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
        planeObject.GetTransform().SetLocalScale(Vector3f(20.0f, 1.0f, 20.0f));
        planeObject.SetLayer(kWaterLayer);
        planeObject.QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        plane = planeObject.QueryComponent<MeshRenderer>();
        plane->SetMaterialCount(1);
        plane->SetMaterial(water->GetInstanceID(), 0);
        GameObject& boxObject = CreateGameObject("Red Quad", kDrawn);
        boxObject.GetTransform().SetPosition(Vector3f(0.0f, 1.0f, 2.0f));
        boxObject.QueryComponent<MeshFilter>()->SetSharedMesh(quad->GetInstanceID());
        MeshRenderer* box = boxObject.QueryComponent<MeshRenderer>();
        box->SetMaterialCount(1);
        box->SetMaterial(red->GetInstanceID(), 0);
        Component* added = AddComponent(planeObject, MonoBehaviour::kClassID, &ReflectiveWater_Class, nullptr);
        if (added == nullptr)
            return;
        reflective = static_cast<ReflectiveWater_Instance*>(static_cast<MonoBehaviour*>(added)->GetInstance());
        reflective->waterMode = kWaterReflective;
        ok = true;
    }

    void Frame(Vexel::Material* material)
    {
        plane->SetMaterial(material->GetInstanceID(), 0);
        Renderer::UpdatePendingRenderers(true);
        CullResults results;
        camera->Cull(results);
        camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
        RenderTexture::SetActive(nullptr);
        g_Device->GetApi().gl.glFinish();
    }
};

WaterBenchWorld& World()
{
    static WaterBenchWorld world;
    return world;
}

void WaterFrame(benchmark::State& state)
{
    WaterBenchWorld& world = World();
    if (!world.ok)
    {
        state.SkipWithError("no GLES device on Mesa, no script runtime or no water shader");
        return;
    }
    // Warm-up: the hidden camera, the texture and the programs exist after it; the hidden camera
    // then carries its counter.
    for (int i = 0; i < 3; ++i)
    {
        world.Frame(world.water);
        world.Frame(world.opaque);
    }
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindAllDerivedObjects(Camera::kClassID, cameras, false);
    for (Object* object : cameras)
    {
        GameObject& holder = static_cast<Camera*>(object)->GetGameObject();
        if (std::string(holder.GetName()).rfind(kWaterReflectionCameraName, 0) == 0 && holder.QueryComponent<MonoBehaviour>() == nullptr)
            AddComponent(holder, MonoBehaviour::kClassID, &HiddenRenderCount_Class, nullptr);
    }
    CameraCounts oursMain, peerMain, oursHidden, peerHidden;
    double ours = 0.0, peer = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const CameraCounts main0 = g_MainCounts, hidden0 = g_HiddenCounts;
        const Clock::time_point start = Clock::now();
        world.Frame(world.water);
        const Clock::time_point middle = Clock::now();
        const CameraCounts main1 = g_MainCounts, hidden1 = g_HiddenCounts;
        world.Frame(world.opaque);
        const Clock::time_point end = Clock::now();
        oursMain.renders += main1.renders - main0.renders, oursMain.draws += main1.draws - main0.draws;
        oursHidden.renders += hidden1.renders - hidden0.renders;
        peerMain.renders += g_MainCounts.renders - main1.renders, peerMain.draws += g_MainCounts.draws - main1.draws;
        peerHidden.renders += g_HiddenCounts.renders - hidden1.renders;
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
        ++frames;
    }
    // Both sides drew the same scene from the main camera; only ours rendered the reflection.
    std::string different = vexelbench::DifferentWork("main camera draws", uint64_t(oursMain.draws), uint64_t(peerMain.draws));
    if (different.empty() && (oursMain.renders != frames || peerMain.renders != frames || oursMain.draws == 0))
        different = "the main camera did not render once per frame on both sides";
    if (different.empty() && (oursHidden.renders != frames || peerHidden.renders != 0))
        different = "the water's reflection did not render once per frame (" + std::to_string(oursHidden.renders) + " in " + std::to_string(frames) +
                    ", " + std::to_string(peerHidden.renders) + " with the opaque material)";
    if (!different.empty())
    {
        state.SkipWithError(different.c_str());
        return;
    }
    state.counters["frame_ms"] = frames > 0 ? ours * 1000.0 / double(frames) : 0.0;
    state.counters["opaque_ms"] = frames > 0 ? peer * 1000.0 / double(frames) : 0.0;
    state.counters["reflection_renders_per_frame"] = frames > 0 ? double(oursHidden.renders) / double(frames) : 0.0;
    state.counters["peer_ratio"] = vexelbench::PeerRatio(peer, ours);
}
}

VEXEL_PEER_BENCHMARK(WaterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
