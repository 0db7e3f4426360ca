// A forward frame on the recording device: 1,000 cubes of 10 materials culled and drawn through
// Camera::Render with the forward loop, against a plain loop of SetPass and DrawBuffers over the
// same items. The renderers' part of it for 5,000 mesh renderers: registering them through the
// pending list (Renderer::UpdatePendingRenderers) against adding the same renderers to the scene
// directly, and appending their render nodes (AddAsRenderNode) against filling the same nodes from
// plain arrays of the values they hold. Each peer runs in the same iteration as ours; the counter
// peer_ratio is the peer's time over ours.
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "bench/Camera/CameraBenchSupport.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr int kRendererCount = 5000;

// 5,000 game objects in a grid, each with a filter on one quad mesh and a renderer with one material.
class RendererField
{
public:
    RendererField()
    {
        RegisterCameraBenchClassesOnce();
        m_Mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        m_Mesh->SetVertices(positions, 4);
        m_Mesh->SetTriangles(triangles, 6, 0);
        m_Material = Vexel::Material::CreateMaterial(nullptr, 0);
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        for (int i = 0; i < kRendererCount; ++i)
        {
            GameObject& gameObject = CreateGameObject("Bench Renderer", kComponents);
            gameObject.GetTransform().SetPosition(Vector3f(float(i % 100), 0.0f, float(i / 100)));
            gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(m_Mesh->GetInstanceID());
            MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
            renderer->SetMaterial(m_Material->GetInstanceID(), 0);
            m_Objects.push_back(&gameObject);
            renderers.push_back(renderer);
        }
        Renderer::UpdatePendingRenderers(true);
    }
    ~RendererField()
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        Object::DeleteObject(m_Material);
        Object::DeleteObject(m_Mesh);
    }

    std::vector<MeshRenderer*> renderers;

private:
    Mesh* m_Mesh = nullptr;
    Vexel::Material* m_Material = nullptr;
    std::vector<GameObject*> m_Objects;
};

void UpdatePendingRenderersVsDirectAdds(benchmark::State& state)
{
    RendererField field;
    RendererScene& scene = GetRendererScene();
    double ours = 0.0, peer = 0.0;
    for (auto _ : state)
    {
        // Out of the scene and queued again (not timed): leaving is immediate, entering queued.
        for (MeshRenderer* renderer : field.renderers)
            renderer->SetEnabled(false);
        for (MeshRenderer* renderer : field.renderers)
            renderer->SetEnabled(true);
        const Clock::time_point start = Clock::now();
        Renderer::UpdatePendingRenderers(true);
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(scene.GetNodes());
        // The peer adds the same renderers to the scene itself, node and bounds, then takes them out.
        for (MeshRenderer* renderer : field.renderers)
            renderer->SetEnabled(false);
        const Clock::time_point peerStart = Clock::now();
        for (MeshRenderer* renderer : field.renderers)
            renderer->SetSceneHandle(scene.AddRenderer(*renderer));
        const Clock::time_point peerEnd = Clock::now();
        for (MeshRenderer* renderer : field.renderers)
        {
            scene.RemoveRenderer(renderer->GetSceneHandle());
            renderer->SetSceneHandle(kInvalidSceneHandle);
        }
        for (MeshRenderer* renderer : field.renderers)
            renderer->SetEnabled(true);
        Renderer::UpdatePendingRenderers(true);
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(peerEnd - peerStart).count();
    }
    state.counters["peer_ratio"] = ours > 0.0 ? peer / ours : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * kRendererCount);
}
BENCHMARK(UpdatePendingRenderersVsDirectAdds)->Unit(benchmark::kMicrosecond);

// What the peer fills a node from: the values a renderer holds, gathered into plain arrays.
struct PlainRenderer
{
    Matrix4x4f world;
    AABB bounds;
    SharedMaterialData* material;
    BaseRenderer* renderer;
    uint8_t type;
};

void AddAsRenderNodeVsDirectFill(benchmark::State& state)
{
    RendererField field;
    std::vector<PlainRenderer> plain;
    for (MeshRenderer* renderer : field.renderers)
    {
        const AABB& bounds = renderer->GetWorldAABB();
        Vexel::Material* material = PPtr<Vexel::Material>(renderer->GetMaterialID(0)).Get();
        plain.push_back({renderer->GetTransformInfo().worldMatrix, bounds, &material->GetSharedMaterialData(), renderer, renderer->GetRendererType()});
    }
    double ours = 0.0, peer = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        {
            RenderNodeQueue queue;
            queue.Reserve(kRendererCount, size_t(kRendererCount) * 96);
            for (int i = 0; i < kRendererCount; ++i)
                field.renderers[size_t(i)]->AddAsRenderNode(queue, 1, i, -1);
            benchmark::DoNotOptimize(queue[0]);
        }
        const Clock::time_point middle = Clock::now();
        {
            RenderNodeQueue queue;
            queue.Reserve(kRendererCount, size_t(kRendererCount) * 96);
            for (int i = 0; i < kRendererCount; ++i)
            {
                const PlainRenderer& from = plain[size_t(i)];
                RenderNode& node = queue[size_t(queue.AddNode())];
                node.listIndex = 1;
                node.rendererIndex = i;
                node.worldMatrix = from.world;
                node.worldAABB = from.bounds;
                node.materialCount = 1;
                node.rendererType = from.type;
                node.renderer = from.renderer;
                node.rendererDataOffset = -1;
                const uint32_t materials = queue.ReserveData(sizeof(RenderNodeMaterial));
                const uint32_t subsets = queue.ReserveData(sizeof(int32_t));
                RenderNode& filled = queue[queue.size() - 1];
                filled.materialsOffset = materials;
                filled.subsetIndicesOffset = subsets;
                from.material->Retain();
                *queue.GetData<RenderNodeMaterial>(materials) = RenderNodeMaterial{from.material, -1};
                *queue.GetData<int32_t>(subsets) = 0;
            }
            benchmark::DoNotOptimize(queue[0]);
        }
        const Clock::time_point end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        peer += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["peer_ratio"] = ours > 0.0 ? peer / ours : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * kRendererCount);
}
BENCHMARK(AddAsRenderNodeVsDirectFill)->Unit(benchmark::kMicrosecond);

// The screen the frame's camera renders to: the recording device's 1000 x 500 back buffer.
class BenchScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 1000; }
    int GetHeight() const override { return 500; }
};

void ForwardFrameVsSetPassAndDrawBuffers(benchmark::State& state)
{
    RegisterCameraBenchClassesOnce();
    constexpr int kCubes = 1000, kMaterials = 10;
    BenchRecordingDevice device;
    GfxDevice* previousDevice = GetGfxDevice();
    SetGfxDevice(&device);
    SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(BenchScreen, kMemManager); });
    InitScreenManager();
    QualitySettings* quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    quality->SetDefaultValues();
    GameManager* previousQuality = GetManagerFromContext(kQualitySettings);
    SetManagerInContext(kQualitySettings, quality);
    InstallCameraRenderLoop();

    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
    shader->SetScript(EngineString(kBenchShaderText));
    std::vector<Vexel::Material*> materials;
    for (int m = 0; m < kMaterials; ++m)
        materials.push_back(Vexel::Material::CreateMaterial(shader, 0));
    Mesh* cube = MakeBuiltinCubeMesh();

    // The camera at the origin looking down +z; the cubes in a 40 x 25 grid in front of it, every
    // one inside the view.
    static const char* const kCameraComponents[] = {"Transform", "Camera", nullptr};
    GameObject& cameraObject = CreateGameObject("Bench Camera", kCameraComponents);
    Camera& camera = *cameraObject.QueryComponent<Camera>();
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetFar(200.0f);
    static const char* const kCubeComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    std::vector<GameObject*> cubes;
    for (int i = 0; i < kCubes; ++i)
    {
        GameObject& gameObject = CreateGameObject("Bench Cube", kCubeComponents);
        gameObject.GetTransform().SetPosition(Vector3f(float(i % 40) * 2.0f - 39.0f, float(i / 40) * 2.0f - 24.0f, 60.0f));
        gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(cube->GetInstanceID());
        gameObject.QueryComponent<MeshRenderer>()->SetMaterial(materials[size_t(i % kMaterials)]->GetInstanceID(), 0);
        cubes.push_back(&gameObject);
    }
    Renderer::UpdatePendingRenderers(true);

    // The peer's items: each cube's world matrix and material, grouped by material as the forward
    // loop orders them, drawn from the cube's buffers prepared once for the pass's channels.
    struct PlainItem
    {
        Matrix4x4f world;
        Vexel::Material* material;
    };
    std::vector<PlainItem> items;
    for (int m = 0; m < kMaterials; ++m)
        for (int i = m; i < kCubes; i += kMaterials)
            items.push_back({cubes[size_t(i)]->GetTransform().GetLocalToWorldMatrix(), materials[size_t(m)]});
    Tincture::Pass* pass = shader->GetParsedForm()->GetSubShader(0)->GetPass(0);
    GlobalShaderState& global = *GetGlobalShaderState();
    const ChannelAssigns* firstChannels = materials[0]->SetPassWithShader(pass, global, shader, 0);
    MeshBuffers buffers;
    const bool prepared = firstChannels != nullptr && cube->PrepareDrawBuffers(device, buffers, firstChannels->sourceMask);
    const DrawRange range = SubMeshDrawRange(cube->GetSubMesh(0, false));

    double oursTime = 0.0, peerTime = 0.0;
    int64_t oursChanges = 0, peerChanges = 0, oursDraws = 0, peerDraws = 0;
    for (auto _ : state)
    {
        CullResults results;
        camera.Cull(results);
        device.Reset();
        const Clock::time_point start = Clock::now();
        camera.Render(results, global, nullptr, kRenderFlagSetRenderTarget);
        const Clock::time_point middle = Clock::now();
        oursDraws += device.CountCalls(kGfxSlot_DrawBuffers);
        oursChanges += device.CountCalls(kGfxSlot_SetShadersThreadable);
        device.Reset();
        const Clock::time_point peerStart = Clock::now();
        for (const PlainItem& item : items)
        {
            const ChannelAssigns* channels = item.material->SetPassWithShader(pass, global, shader, 0);
            device.SetWorldMatrixAndType(item.world, 0);
            if (channels != nullptr && prepared)
                device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, *channels);
        }
        const Clock::time_point end = Clock::now();
        peerDraws += device.CountCalls(kGfxSlot_DrawBuffers);
        peerChanges += device.CountCalls(kGfxSlot_SetShadersThreadable);
        oursTime += std::chrono::duration<double>(middle - start).count();
        peerTime += std::chrono::duration<double>(end - peerStart).count();
    }
    state.counters["draws_per_frame"] = state.iterations() > 0 ? double(oursDraws) / double(state.iterations()) : 0.0;
    state.counters["draws_per_second"] = oursTime > 0.0 ? double(oursDraws) / oursTime : 0.0;
    state.counters["peer_draws_per_second"] = peerTime > 0.0 ? double(peerDraws) / peerTime : 0.0;
    state.counters["state_changes_per_1000_draws"] = oursDraws > 0 ? 1000.0 * double(oursChanges) / double(oursDraws) : 0.0;
    state.counters["peer_state_changes_per_1000_draws"] = peerDraws > 0 ? 1000.0 * double(peerChanges) / double(peerDraws) : 0.0;
    state.counters["peer_ratio"] = oursTime > 0.0 ? peerTime / oursTime : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * kCubes);

    for (GameObject* gameObject : cubes)
        DestroyObjectHighLevel(gameObject);
    DestroyObjectHighLevel(&cameraObject);
    Renderer::UpdatePendingRenderers(true);
    Object::DeleteObject(cube);
    for (Vexel::Material* material : materials)
        Object::DeleteObject(material);
    Object::DeleteObject(shader);
    UninstallCameraRenderLoop();
    SetManagerInContext(kQualitySettings, previousQuality);
    Object::DeleteObject(quality);
    ReleaseScreenManager();
    SetScreenManagerFactory(nullptr);
    SetGfxDevice(previousDevice);
}
BENCHMARK(ForwardFrameVsSetPassAndDrawBuffers)->Unit(benchmark::kMicrosecond);
}
