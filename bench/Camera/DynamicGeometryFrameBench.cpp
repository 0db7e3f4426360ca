// A frame of dynamic geometry on the recording device: 200 sprites, 50 lines of 8 points and 50
// trails of 8 recorded points culled and drawn through Camera::Render (the sprites and strips
// written into the device's dynamic buffer by geometry jobs), against a plain loop of SetPass and
// DrawBuffers over meshes of the same vertex and index counts as each draw the frame made, prepared
// once. Both run in each iteration; peer_ratio is the plain loop's time over the frame's, once both
// made the same number of draws (ranges drawn: the frame submits a batch's sprites or strips in one
// DrawBuffers call, the loop one call a draw) and the first frame drew every sprite's and strip's
// vertices.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/TrailRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "bench/Camera/CameraBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr int kSprites = 200, kLines = 50, kTrails = 50, kPoints = 8;

// The recording device with the OpenGL ES device's generic dynamic buffer over its plain-memory
// buffers, so that the frame's dynamic draws reach DrawBuffers as the device's do; while `capture`
// is set it keeps each draw's vertex and index counts. A draw is a range: the strips of a batch are
// ranges of one DrawBuffers call.
class DynamicBenchDevice : public BenchRecordingDevice
{
public:
    struct Draw
    {
        uint32_t vertices, indices;
    };
    DynamicVBO* CreateDynamicVBO() override { return VEXEL_NEW(GenericDynamicVBO, kMemGfxDevice, *this, 1, 0, 0); }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout&) override
    {
        static VertexDeclaration declaration;
        return &declaration;
    }
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        BenchRecordingDevice::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        drawnRanges += uint64_t(std::max(rangeCount, 0));
        for (int32_t i = 0; capture && i < rangeCount; ++i)
            draws.push_back(Draw{uint32_t(ranges[i].vertexCount), uint32_t(ranges[i].indexCount)});
    }

    bool capture = false;
    std::vector<Draw> draws;
    uint64_t drawnRanges = 0;
};

void DynamicGeometryFrameVsSetPassAndDrawBuffers(benchmark::State& state)
{
    RegisterCameraBenchClassesOnce();
    UseBenchJobWorkers(2);
    DynamicBenchDevice device;
    GfxDevice* previousDevice = GetGfxDevice();
    SetGfxDevice(&device);
    SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(BenchScreen, kMemManager); });
    InitScreenManager();
    QualitySettings* quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    quality->SetDefaultValues();
    GameManager* previousQuality = GetManagerFromContext(kQualitySettings);
    SetManagerInContext(kQualitySettings, quality);
    TimeManager* time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    time->SetDefaultValues();
    GameManager* previousTime = GetManagerFromContext(kTimeManager);
    SetManagerInContext(kTimeManager, time);
    InstallCameraRenderLoop();

    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
    shader->SetScript(EngineString(kBenchShaderText));
    Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 0);
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
    texture->InitTexture(16, 16, 4, 0);
    Sprite* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kRegisterLocking));
    sprite->m_Rect = Rectf(0, 0, 16, 16);
    sprite->GetSpriteRenderData().texture = texture->GetInstanceID();
    SharedSpriteRenderData& quad = sprite->GetSpriteRenderData().UnshareData();
    for (const Vector3f& p : {Vector3f(-0.08f, -0.08f, 0), Vector3f(0.08f, -0.08f, 0), Vector3f(0.08f, 0.08f, 0), Vector3f(-0.08f, 0.08f, 0)})
        quad.vertices.push_back(SpriteVertex{p, Vector2f(0.0f, 0.0f)});
    for (uint16_t index : {0, 2, 1, 0, 3, 2})
        quad.indices.push_back(index);

    // The camera at the origin looking down +z; everything in front of it, inside the view.
    static const char* const kCameraComponents[] = {"Transform", "Camera", nullptr};
    GameObject& cameraObject = CreateGameObject("Bench Camera", kCameraComponents);
    Camera& camera = *cameraObject.QueryComponent<Camera>();
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetFar(200.0f);
    std::vector<GameObject*> objects;
    auto make = [&objects](const char* component, const Vector3f& position) -> GameObject& {
        const char* components[] = {"Transform", component, nullptr};
        GameObject& gameObject = CreateGameObject(component, components);
        gameObject.GetTransform().SetPosition(position);
        objects.push_back(&gameObject);
        return gameObject;
    };
    for (int i = 0; i < kSprites; ++i)
    {
        SpriteRenderer& renderer = *make("SpriteRenderer", Vector3f(float(i % 20) * 2.0f - 19.0f, float(i / 20) * 2.0f - 10.0f, 60.0f))
                                        .QueryComponent<SpriteRenderer>();
        renderer.SetSprite(sprite->GetInstanceID());
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material->GetInstanceID(), 0);
    }
    for (int i = 0; i < kLines; ++i)
    {
        LineRenderer& line = *make("LineRenderer", Vector3f(0, 0, 0)).QueryComponent<LineRenderer>();
        Vector3f points[kPoints];
        for (int p = 0; p < kPoints; ++p)
            points[p] = Vector3f(float(p) * 1.5f - 5.0f, float(i) * 0.4f - 10.0f + float(p % 2) * 0.2f, 50.0f);
        line.SetPositions(points, kPoints);
        line.SetWidth(0.1f, 0.1f);
        line.SetMaterialCount(1);
        line.SetMaterial(material->GetInstanceID(), 0);
    }
    std::vector<GameObject*> trailObjects;
    for (int i = 0; i < kTrails; ++i)
    {
        GameObject& gameObject = make("TrailRenderer", Vector3f(-8.0f, float(i) * 0.4f - 10.0f, 40.0f));
        TrailRenderer& trail = *gameObject.QueryComponent<TrailRenderer>();
        trail.m_MinVertexDistance = 0.0f;
        trail.m_Time = 1000.0f;  // no point expires while the benchmark runs
        trail.SetMaterialCount(1);
        trail.SetMaterial(material->GetInstanceID(), 0);
        trailObjects.push_back(&gameObject);
    }
    // Each trail records kPoints points as its object moves, one a processing.
    for (int step = 0; step < kPoints; ++step)
    {
        for (GameObject* gameObject : trailObjects)
            gameObject->GetTransform().SetPosition(gameObject->GetTransform().GetPosition() + Vector3f(1.0f, 0.05f * float(step % 2), 0.0f));
        Renderer::UpdatePendingRenderers(true);
    }

    // One frame made untimed: the peer gets a mesh of each of its draws' vertex and index counts.
    GlobalShaderState& global = *GetGlobalShaderState();
    Tincture::Pass* pass = shader->GetParsedForm()->GetSubShader(0)->GetPass(0);
    std::vector<Mesh*> meshes;
    std::vector<MeshBuffers> buffers;
    std::vector<DrawRange> ranges;
    bool prepared = true;
    {
        CullResults results;
        camera.Cull(results);
        device.capture = true;
        camera.Render(results, global, nullptr, kRenderFlagSetRenderTarget);
        device.capture = false;
    }
    const ChannelAssigns* peerChannels = material->SetPassWithShader(pass, global, shader, 0);
    uint64_t sprites = 0, strips = 0;  // the frame's draws of triangle lists (sprites) and strips
    for (const DynamicBenchDevice::Draw& draw : device.draws)
    {
        if (peerChannels == nullptr)
            break;
        (draw.indices != 0 ? sprites : strips) += draw.vertices;
        std::vector<Vector3f> positions(draw.vertices);
        for (uint32_t v = 0; v < draw.vertices; ++v)
            positions[v] = Vector3f(float(v % 7), float(v % 5), 50.0f);
        const uint32_t indexCount = draw.indices != 0 ? draw.indices : (draw.vertices >= 3 ? 3 * (draw.vertices - 2) : 0);
        std::vector<uint32_t> indices(indexCount);
        for (uint32_t k = 0; k < indexCount; ++k)
            indices[k] = (k / 3 + k % 3) % std::max(draw.vertices, 1u);
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0);
        meshes.push_back(mesh);
        buffers.emplace_back();
        prepared = prepared && mesh->PrepareDrawBuffers(device, buffers.back(), peerChannels->sourceMask);
        ranges.push_back(SubMeshDrawRange(mesh->GetSubMesh(0, false)));
    }
    // Every sprite's four vertices and every strip's two a point were drawn.
    uint64_t expectedStrips = 0;
    for (GameObject* gameObject : objects)
        if (LineRenderer* line = gameObject->QueryComponent<LineRenderer>())
            expectedStrips += line->GetDrawVertexCount();
        else if (TrailRenderer* trail = gameObject->QueryComponent<TrailRenderer>())
            expectedStrips += trail->GetDrawVertexCount();

    double oursTime = 0.0, peerTime = 0.0;
    uint64_t oursDraws = 0, peerDraws = 0;
    int64_t oursCalls = 0, peerCalls = 0;
    uint16_t frame = 1;
    for (auto _ : state)
    {
        // A new frame, as the player loop starts one: the dynamic buffer takes its chunks anew.
        device.AdvanceFrame(frame++);
        CullResults results;
        camera.Cull(results);
        device.Reset();
        uint64_t ranges0 = device.drawnRanges;
        const Clock::time_point start = Clock::now();
        camera.Render(results, global, nullptr, kRenderFlagSetRenderTarget);
        const Clock::time_point middle = Clock::now();
        oursDraws += device.drawnRanges - ranges0;
        oursCalls += device.CountCalls(kGfxSlot_DrawBuffers);
        device.Reset();
        ranges0 = device.drawnRanges;
        const Clock::time_point peerStart = Clock::now();
        for (size_t m = 0; m < meshes.size(); ++m)
        {
            const ChannelAssigns* channels = material->SetPassWithShader(pass, global, shader, 0);
            device.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
            if (channels != nullptr && prepared)
                device.DrawBuffers(buffers[m].indexBuffer, buffers[m].streams, buffers[m].streamCount, &ranges[m], 1, buffers[m].declaration,
                                   *channels);
        }
        const Clock::time_point end = Clock::now();
        peerDraws += device.drawnRanges - ranges0;
        peerCalls += device.CountCalls(kGfxSlot_DrawBuffers);
        oursTime += std::chrono::duration<double>(middle - start).count();
        peerTime += std::chrono::duration<double>(end - peerStart).count();
    }
    state.counters["draws_per_frame"] = state.iterations() > 0 ? double(oursDraws) / double(state.iterations()) : 0.0;
    state.counters["peer_draws_per_frame"] = state.iterations() > 0 ? double(peerDraws) / double(state.iterations()) : 0.0;
    state.counters["draw_calls_per_frame"] = state.iterations() > 0 ? double(oursCalls) / double(state.iterations()) : 0.0;
    state.counters["peer_draw_calls_per_frame"] = state.iterations() > 0 ? double(peerCalls) / double(state.iterations()) : 0.0;
    std::string mismatch = vexelbench::DifferentWork("sprite vertices drawn in the first frame", sprites, uint64_t(kSprites) * 4);
    if (mismatch.empty())
        mismatch = vexelbench::DifferentWork("strip vertices drawn in the first frame", strips, expectedStrips);
    if (mismatch.empty() && !prepared)
        mismatch = "the peer's meshes could not be prepared";
    if (mismatch.empty())
        mismatch = vexelbench::DifferentWork("draws (ranges drawn)", oursDraws, peerDraws);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTime, oursTime);
    state.SetItemsProcessed(int64_t(state.iterations()) * (kSprites + kLines + kTrails));

    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
    DestroyObjectHighLevel(&cameraObject);
    Renderer::UpdatePendingRenderers(true);
    for (Mesh* mesh : meshes)
        Object::DeleteObject(mesh);
    Object::DeleteObject(sprite);
    Object::DeleteObject(texture);
    Object::DeleteObject(material);
    Object::DeleteObject(shader);
    UninstallCameraRenderLoop();
    SetManagerInContext(kTimeManager, previousTime);
    Object::DeleteObject(time);
    SetManagerInContext(kQualitySettings, previousQuality);
    Object::DeleteObject(quality);
    ReleaseScreenManager();
    SetScreenManagerFactory(nullptr);
    SetGfxDevice(previousDevice);
}
VEXEL_PEER_BENCHMARK(DynamicGeometryFrameVsSetPassAndDrawBuffers)->Unit(benchmark::kMicrosecond);
}
