// The particle renderer: its settings' validation, the mesh cache and its user lists, the scene
// rule, the bounds the system hands it, the drawing order, the quad vertices, and the geometry
// jobs drawn from the dynamic buffer of a null device.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleQuadVertices.h"
#include "Runtime/Particles/ParticleSorting.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    // One draw as the device received it, with the vertices it reads.
    struct ParticleDraw
    {
        DrawRange range;
        std::vector<ParticleBillboardVertex> vertices;
    };

    // The null device as the current one, with the generic dynamic buffer; it records the job
    // groups, the fences and the draws.
    class ParticleTestDevice : public GfxDeviceNull
    {
    public:
        ParticleTestDevice() : m_Previous(GetGfxDevice()) { SetGfxDevice(this); }
        ~ParticleTestDevice() override
        {
            GetMeshVertexFormatManager().ClearDeclarationCaches();
            SetGfxDevice(m_Previous);
        }
        VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout&) override
        {
            static VertexDeclaration declaration;
            return &declaration;
        }
        DynamicVBO* CreateDynamicVBO() override { return VEXEL_NEW(GenericDynamicVBO, kMemGfxDevice, *this, 1, 0, 0); }
        void ScheduleDynamicVBOGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count, int32_t topology,
                                            DynamicVBOChunkHandle* chunk) override
        {
            for (uint32_t i = 0; i < count; ++i)
                if (jobs[i].vertexCount == 0)
                    indexCounts.push_back(jobs[i].indexCount);
            jobGroups.push_back(count);
            GfxDeviceNull::ScheduleDynamicVBOGeometryJobs(job, jobs, count, topology, chunk);
        }
        uint32_t InsertCPUFence() override
        {
            ++fences;
            return GfxDeviceNull::InsertCPUFence();
        }
        void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                         VertexDeclaration* declaration, const ChannelAssigns& channels) override
        {
            GfxDeviceNull::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
            for (int32_t i = 0; i < rangeCount; ++i)
            {
                const DrawRange& r = ranges[i];
                ParticleDraw draw{r, {}};
                const auto* v = reinterpret_cast<const ParticleBillboardVertex*>(GfxDeviceNull::GetBufferData(streams[0].buffer) +
                                                                                 size_t(r.baseVertex + r.firstVertex) * streams[0].stride);
                draw.vertices.assign(v, v + r.vertexCount);
                draws.push_back(draw);
            }
        }

        std::vector<uint32_t> jobGroups;
        std::vector<uint32_t> indexCounts;
        std::vector<ParticleDraw> draws;
        int fences = 0;

    private:
        GfxDevice* m_Previous;
    };

    // A camera at the origin looking down -z (world-to-camera the identity), 90 degrees wide.
    ParticleCamera FrontCamera()
    {
        ParticleCamera camera;
        camera.worldToCamera = Matrix4x4f();
        Matrix4x4f projection;
        projection.SetPerspective(90.0f, 1.0f, 0.1f, 100.0f);
        camera.worldToClip = projection * camera.worldToCamera;
        camera.farClip = 100.0f;
        camera.farPlaneWidth = 200.0f;
        return camera;
    }

    void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    class ParticleRendererTest : public ParticleSystemTest
    {
    protected:
        void SetUp() override { SetWorkers(0); }
        void TearDown() override
        {
            for (Mesh* mesh : m_Meshes)
                Object::DeleteObject(mesh);
            m_Meshes.clear();
            ParticleSystemTest::TearDown();
            CleanupJobSystem();
            SetDeviceProfile(GetDefaultDeviceProfile());
            GetGraphicsCaps().hasNativeQuads = m_NativeQuads;
        }
        static void SetWorkers(int32_t workers)
        {
            DestroyJobSystem();
            DeviceProfile profile = GetDefaultDeviceProfile();
            profile.processorCount = workers + 1;
            SetDeviceProfile(profile);
            InitJobSystem();
        }

        static ParticleSystemRenderer& RendererOf(ParticleSystem& system) { return *system.GetRenderer(); }

        // A system (with its renderer from Reset) holding the given particles, none emitted.
        ParticleSystem& SystemWith(const char* name, const std::vector<Vector3f>& positions, float size = 1.0f)
        {
            ParticleSystem& system = NewSystem(name);
            system.Reset();
            system.GetSettings().moveWithTransform = false;
            system.GetInitialModule().maxNumParticles = int32_t(std::max<size_t>(positions.size(), 1000));
            ParticleBuffer& particles = system.GetParticles();
            const size_t first = system.AddParticles(particles, positions.size());
            for (size_t i = 0; i < positions.size(); ++i)
            {
                const size_t k = first + i;
                particles.position[k] = positions[i];
                particles.velocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
                particles.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
                particles.rotation[k] = 0.0f;
                particles.size[k] = size;
                particles.color[k] = ColorRGBA32(uint8_t(i), 20, 30, 255);
                particles.randomSeed[k] = uint32_t(i);
                particles.agePercent[k] = 10.0f;
                particles.invStartLifetime[k] = 1.0f;
            }
            return system;
        }

        Mesh& MakeMesh(std::vector<std::vector<uint16_t>> subMeshes, MeshTopology topology)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Meshes.push_back(mesh);
            std::vector<Vector3f> positions;
            for (int i = 0; i < 6; ++i)
                positions.push_back(Vector3f(float(i), float(i % 2), 0.0f));
            mesh->SetVertices(positions.data(), uint32_t(positions.size()));
            mesh->SetSubMeshCount(uint32_t(subMeshes.size()), false);
            for (size_t s = 0; s < subMeshes.size(); ++s)
                mesh->SetIndices(subMeshes[s].data(), uint32_t(subMeshes[s].size()), uint32_t(s), topology, Mesh::kIndices16Bit);
            mesh->RecalculateBounds();
            return *mesh;
        }

        void DeleteMesh(Mesh& mesh)
        {
            m_Meshes.erase(std::remove(m_Meshes.begin(), m_Meshes.end(), &mesh), m_Meshes.end());
            Object::DeleteObject(&mesh);
        }

        // The quads one renderer writes for a camera, through its job with the device's chunk.
        static std::vector<ParticleDraw> Draw(ParticleTestDevice& device, std::vector<ParticleSystemRenderer*> renderers)
        {
            device.draws.clear();
            std::vector<BatchItem> items;
            for (ParticleSystemRenderer* renderer : renderers)
            {
                BatchItem item{};
                item.renderer = renderer;
                items.push_back(item);
            }
            ChannelAssigns channels;
            renderers[0]->RenderMultiple(BatchDesc{items.data(), int32_t(items.size()), 0}, channels);
            return device.draws;
        }

        bool m_NativeQuads = GetGraphicsCaps().hasNativeQuads;
        std::vector<Mesh*> m_Meshes;
    };
}

TEST_F(ParticleRendererTest, SettingsAreValidatedAfterEveryRead)
{
    struct Case
    {
        float minSize, maxSize, normal;
        float wantMin, wantMax, wantNormal;
    };
    const Case cases[] = {
        {-1.0f, -2.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {0.3f, 0.2f, 1.0f, 0.3f, 0.3f, 1.0f},
        {0.1f, 0.4f, 1.5f, 0.1f, 0.4f, 1.0f},
        {0.0f, 0.5f, -0.5f, 0.0f, 0.5f, 0.0f},
    };
    ParticleSystem& system = NewSystem("Settings");
    system.Reset();
    ParticleSystemRenderer& renderer = RendererOf(system);
    for (const Case& c : cases)
    {
        ParticleSystemRenderer& source = renderer;
        source.m_MinParticleSize = c.minSize;
        source.m_MaxParticleSize = c.maxSize;
        source.m_NormalDirection = c.normal;
        source.m_RenderMode = uint16_t(ParticleSystemRenderMode::Stretch);
        source.m_Pivot = Vector3f(1.0f, 2.0f, 3.0f);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(source, bytes);
        source.SetDefaultValues();
        ReadObjectFromVector(renderer, bytes);
        renderer.CheckConsistency();
        EXPECT_EQ(renderer.m_MinParticleSize, c.wantMin);
        EXPECT_EQ(renderer.m_MaxParticleSize, c.wantMax);
        EXPECT_EQ(renderer.m_NormalDirection, c.wantNormal);
        EXPECT_EQ(renderer.GetRenderMode(), ParticleSystemRenderMode::Stretch);
        ExpectNear(renderer.m_Pivot, Vector3f(1.0f, 2.0f, 3.0f), 0.0f);
    }
    EXPECT_EQ(renderer.GetClassIDVirtual(), 199);
    EXPECT_EQ(renderer.GetRendererType(), 8);
}

TEST_F(ParticleRendererTest, TheMeshCacheKeepsUsableMeshesInFieldOrder)
{
    Mesh& one = MakeMesh({{0, 1, 2, 2, 3, 0}}, kMeshTopologyTriangles);
    Mesh& two = MakeMesh({{0, 1, 2}, {3, 4, 5}}, kMeshTopologyTriangles);
    Mesh& strip = MakeMesh({{0, 1, 2, 3, 4}}, kMeshTopologyTriangleStrip);
    ParticleSystem& system = NewSystem("Meshes");
    system.Reset();
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.SetMesh(0, 0);
    renderer.SetMesh(1, one.GetInstanceID());
    renderer.SetMesh(2, two.GetInstanceID());
    renderer.SetMesh(3, strip.GetInstanceID());
    renderer.AwakeAfterLoad(0);
    EXPECT_EQ(renderer.GetCachedMesh(0), &one);
    EXPECT_EQ(renderer.GetCachedMesh(1), &strip);
    EXPECT_EQ(renderer.GetCachedMesh(2), nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(3), nullptr);
    const std::vector<uint16_t> list(renderer.GetMeshTriangles(0).begin(), renderer.GetMeshTriangles(0).end());
    EXPECT_EQ(list, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
    // The strip's three triangles, every second one turned back.
    const std::vector<uint16_t> converted(renderer.GetMeshTriangles(1).begin(), renderer.GetMeshTriangles(1).end());
    EXPECT_EQ(converted, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 2, 3, 4}));
    EXPECT_GT(renderer.GetMeshBoundsRadius(), 0.0f);

    // One mesh in two fields: cached twice, one user entry, both entries cleared by its deletion.
    renderer.SetMesh(0, one.GetInstanceID());
    renderer.SetMesh(1, one.GetInstanceID());
    renderer.SetMesh(2, 0);
    renderer.SetMesh(3, 0);
    renderer.AwakeAfterLoad(0);
    EXPECT_EQ(renderer.GetCachedMesh(0), &one);
    EXPECT_EQ(renderer.GetCachedMesh(1), &one);
    EXPECT_TRUE(renderer.IsMeshUser(one));
    DeleteMesh(one);
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(1), nullptr);
}

TEST_F(ParticleRendererTest, OnlyARendererBesideASystemEntersTheScene)
{
    static const char* const kComponents[] = {"Transform", "ParticleSystemRenderer", nullptr};
    GameObject& lonely = CreateGameObjectWithHideFlags("Lonely", true, 0, kComponents);
    ParticleSystemRenderer& alone = *lonely.QueryComponent<ParticleSystemRenderer>();
    Renderer::UpdatePendingRenderers(true);
    EXPECT_FALSE(alone.IsInScene());
    EXPECT_FALSE(alone.IsRenderable());
    DestroyObjectHighLevel(&lonely);

    ParticleSystem& system = NewSystem("Drawn");
    system.Reset();
    system.Reset();
    int renderers = 0;
    GameObject& gameObject = system.GetGameObject();
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        renderers += gameObject.GetComponentClassIDAtIndex(i) == kClassID_ParticleSystemRenderer ? 1 : 0;
    EXPECT_EQ(renderers, 1);
    Renderer::UpdatePendingRenderers(true);
    EXPECT_TRUE(RendererOf(system).IsInScene());
}

TEST_F(ParticleRendererTest, BoundsHoldStretchedTailsAndThePivot)
{
    ParticleSystem& system = SystemWith("Bounds", {Vector3f(0.0f, 0.0f, 0.0f)});
    system.GetInitialModule().startSize.scalar = 0.0f;
    system.GetInitialModule().startSize.BuildFastCurves();
    ParticleSystemRenderer& renderer = RendererOf(system);
    system.GetParticles().velocity[0] = Vector3f(0.0f, 0.0f, 2.0f);
    renderer.SetRenderMode(ParticleSystemRenderMode::Stretch);
    renderer.m_VelocityScale = 1.0f;
    renderer.m_LengthScale = 2.0f;
    system.UpdateBounds();
    system.EndUpdate();
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    // The tail: 2 (velocity scale x speed) + 2 (length scale x size) back along the velocity.
    ExpectNear(bounds.GetMin(), Vector3f(0.0f, 0.0f, -4.0f));
    ExpectNear(bounds.GetMax(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(system.CanRunProcedurally());

    renderer.m_Pivot = Vector3f(0.0f, 2.0f, 0.0f);
    system.UpdateBounds();
    system.EndUpdate();
    renderer.GetWorldAABB(bounds);
    ExpectNear(bounds.GetMin(), Vector3f(-2.0f, -2.0f, -6.0f));
    ExpectNear(bounds.GetMax(), Vector3f(2.0f, 2.0f, 2.0f));
    // The world bounds are exactly what the system handed over, wherever the transform is.
    system.GetGameObject().GetTransform().SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    renderer.SetWorldBounds(AABB(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(renderer.BaseRenderer::GetWorldAABB().m_Center, Vector3f(1.0f, 2.0f, 3.0f));
}

TEST(ParticleSorting, KeysOrderByDepthAndAge)
{
    struct Case
    {
        ParticleSystemSortMode mode;
        std::vector<float> depths;  // in front of the camera; negative values behind it
        std::vector<float> ages;
        std::vector<uint32_t> drawn;  // the particles' colour tags in drawing order
    };
    const Case cases[] = {
        {ParticleSystemSortMode::Distance, {1.0f, 10.0f, 5.0f}, {0, 0, 0}, {1, 2, 0}},
        {ParticleSystemSortMode::Distance, {-3.0f, 2.0f, 4.0f}, {0, 0, 0}, {2, 1, 0}},
        {ParticleSystemSortMode::OldestInFront, {1, 1, 1}, {10.0f, 90.0f, 50.0f}, {0, 2, 1}},
        {ParticleSystemSortMode::YoungestInFront, {1, 1, 1}, {10.0f, 90.0f, 50.0f}, {1, 2, 0}},
        {ParticleSystemSortMode::None, {1.0f, 10.0f, 5.0f}, {10.0f, 90.0f, 50.0f}, {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        ParticleBuffer particles;
        particles.Resize(c.depths.size());
        for (size_t i = 0; i < c.depths.size(); ++i)
        {
            // The camera looks down -z from the origin: depth d lies at z = -d.
            particles.position[i] = Vector3f(float(i), 0.0f, -c.depths[i]);
            particles.agePercent[i] = c.ages[i];
            particles.color[i] = ColorRGBA32(uint8_t(i), 0, 0, 255);
        }
        const Matrix4x4f view;
        SortParticles(view, view, particles, c.mode);
        std::vector<uint32_t> order;
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
            order.push_back(particles.color[i].r);
        EXPECT_EQ(order, c.drawn) << int(c.mode);
    }
}

TEST(ParticleSorting, LargeCountsSortInTemporaryMemoryAndKeepEveryParticle)
{
    ParticleBuffer particles;
    const size_t count = 3000;
    particles.Resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        particles.position[i] = Vector3f(0.0f, 0.0f, -float((i * 7919) % count) - 1.0f);
        particles.agePercent[i] = 0.0f;
        particles.size[i] = float(i);
    }
    const Matrix4x4f view;
    SortParticles(view, view, particles, ParticleSystemSortMode::Distance);
    std::vector<bool> seen(count, false);
    for (size_t i = 0; i < count; ++i)
    {
        seen[size_t(particles.size[i])] = true;
        if (i > 0)
        {
            // Farthest first: the depth grows less negative along the buffer.
            EXPECT_GE(particles.position[i].z, particles.position[i - 1].z);
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), ptrdiff_t(count));
}

namespace
{
    // Quads of one particle of size 1 at p for the mode and camera-space terms.
    struct QuadFixture
    {
        ParticleBuffer particles;
        ParticleGeometryParams params;
        ParticleRenderSettings settings;
        ParticleRenderData data;
        ColorRGBA32 color{255, 0, 0, 255};
        float size = 1.0f;
        float sheet = 0.0f;
        ParticleBillboardVertex v[4];

        explicit QuadFixture(const Vector3f& p, ParticleSystemRenderMode mode)
        {
            particles.Resize(1);
            particles.position[0] = p;
            particles.velocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.rotation[0] = 0.0f;
            settings.renderMode = uint16_t(mode);
            settings.maxParticleSize = 1000.0f;
            settings.normalDirection = 1.0f;
            // A perspective camera's limits for sizes 0 .. 1000 of the view width.
            params.maxSizePerDepth = -1000.0f;
        }
        void Write()
        {
            params.modelView = params.worldToCamera * params.simulationToWorld;
            InvertMatrix3D(params.worldToCamera, params.cameraToWorld);
            ComputeQuadAxesAndNormalTerms(params, settings);
            data.colors = &color;
            data.sizes = &size;
            data.sheetPositions = params.HasSheet() ? &sheet : nullptr;
            data.count = 1;
            ASSERT_EQ(WriteParticleQuads(params, settings, particles, data, v, 1), 1u);
        }
    };
}

TEST(ParticleQuads, CornersOfEachModeAndTheirLimits)
{
    // A 1-unit billboard facing the camera: corners on the camera's right and up axes.
    {
        QuadFixture q(Vector3f(0.0f, 0.0f, -5.0f), ParticleSystemRenderMode::Billboard);
        q.Write();
        ExpectNear(q.v[0].position, Vector3f(-0.5f, 0.5f, -5.0f));
        ExpectNear(q.v[1].position, Vector3f(0.5f, 0.5f, -5.0f));
        ExpectNear(q.v[2].position, Vector3f(0.5f, -0.5f, -5.0f));
        ExpectNear(q.v[3].position, Vector3f(-0.5f, -0.5f, -5.0f));
        // Flat normals toward the camera with m_NormalDirection 1.
        ExpectNear(q.v[0].normal, Vector3f(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(q.v[2].color, q.color);
        EXPECT_EQ(q.v[0].uv, Vector2f(0.0f, 1.0f));
        EXPECT_EQ(q.v[2].uv, Vector2f(1.0f, 0.0f));
    }
    // Horizontal: corners 0.5 from the centre at 45 degrees to -X and Z; 0.7071 a side.
    {
        QuadFixture q(Vector3f(0.0f, 0.0f, -5.0f), ParticleSystemRenderMode::HorizontalBillboard);
        q.Write();
        const float d = 0.5f * 0.70710677f;
        ExpectNear(q.v[0].position, Vector3f(-d, 0.0f, -5.0f + d));
        EXPECT_NEAR(Magnitude(q.v[1].position - q.v[0].position), 0.70710677f, 1e-4f);
        for (const ParticleBillboardVertex& vertex : q.v)
        {
            EXPECT_NEAR(vertex.position.y, 0.0f, 1e-5f);
            EXPECT_NEAR(Magnitude(vertex.position - Vector3f(0.0f, 0.0f, -5.0f)), 0.5f, 1e-5f);
        }
    }
    // The largest size: h capped at 0.25 x W x depth / far.
    {
        QuadFixture q(Vector3f(0.0f, 0.0f, -10.0f), ParticleSystemRenderMode::Billboard);
        q.size = 100.0f;
        q.settings.maxParticleSize = 0.5f;
        const float W = 200.0f, far = 100.0f;
        q.params.maxSizePerDepth = 0.5f * -W / far;
        q.params.minSizePerDepth = 0.01f * -W / far;
        q.Write();
        EXPECT_NEAR(q.v[1].position.x, 0.25f * W * 10.0f / far, 1e-4f);
        // Behind the camera the quad collapses.
        QuadFixture behind(Vector3f(0.0f, 0.0f, 3.0f), ParticleSystemRenderMode::Billboard);
        behind.params = q.params;
        behind.Write();
        ExpectNear(behind.v[0].position, behind.v[2].position, 0.0f);
    }
    // A stretched particle without velocity has no length.
    {
        QuadFixture q(Vector3f(1.0f, 0.0f, -5.0f), ParticleSystemRenderMode::Stretch);
        q.Write();
        ExpectNear(q.v[0].position, q.v[1].position, 0.0f);
        ExpectNear(q.v[3].position, q.v[2].position, 0.0f);
    }
    // A 4 x 2 sheet at 0.6: frame 4 (column 0, row 1), next 5, blend 0.8.
    {
        QuadFixture q(Vector3f(0.0f, 0.0f, -5.0f), ParticleSystemRenderMode::Billboard);
        q.params.tilesX = 4;
        q.params.tilesYAndSheetFlag = uint16_t(2 | ParticleGeometryParams::kSheetFlag);
        q.params.totalFrames = 8.0f;
        q.params.tileWidth = 0.25f;
        q.params.tileHeight = 0.5f;
        q.sheet = 0.6f;
        q.Write();
        EXPECT_NEAR(q.v[3].uv.x, 0.0f, 1e-6f);
        EXPECT_NEAR(q.v[3].uv.y, 0.0f, 1e-6f);
        EXPECT_NEAR(q.v[3].nextFrame[0], 0.25f, 1e-6f);
        EXPECT_NEAR(q.v[3].nextFrame[1], 0.0f, 1e-6f);
        EXPECT_NEAR(q.v[3].nextFrame[2], 0.8f, 1e-5f);
        EXPECT_NEAR(q.v[1].uv.x, 0.25f, 1e-6f);
        EXPECT_NEAR(q.v[1].uv.y, 0.5f, 1e-6f);
    }
    // Emitter scale (2, 3, 4), World alignment: X scales by 2, Y by 4.
    {
        QuadFixture q(Vector3f(0.0f, 0.0f, -5.0f), ParticleSystemRenderMode::Billboard);
        q.settings.renderAlignment = int32_t(ParticleRenderAlignment::World);
        q.params.emitterScale = Vector3f(2.0f, 3.0f, 4.0f);
        q.Write();
        EXPECT_NEAR(q.v[1].position.x - q.v[0].position.x, 2.0f, 1e-5f);
        EXPECT_NEAR(q.v[0].position.y - q.v[3].position.y, 4.0f, 1e-5f);
    }
}

TEST(ParticleQuads, TheWriterStopsAtTheReservedCount)
{
    QuadFixture q(Vector3f(0.0f, 0.0f, -5.0f), ParticleSystemRenderMode::Billboard);
    q.params.modelView = Matrix4x4f();
    ParticleRenderData data;
    float sizes[2] = {1.0f, 1.0f};
    ColorRGBA32 colors[2];
    q.particles.Resize(2);
    data.sizes = sizes;
    data.colors = colors;
    data.count = 2;
    ParticleBillboardVertex out[8];
    std::memset(static_cast<void*>(out), 0xAB, sizeof(out));
    EXPECT_EQ(WriteParticleQuads(q.params, q.settings, q.particles, data, out, 1), 1u);
    const uint8_t* tail = reinterpret_cast<const uint8_t*>(out + 4);
    EXPECT_TRUE(std::all_of(tail, tail + 4 * sizeof(ParticleBillboardVertex), [](uint8_t b) { return b == 0xAB; }));
}

TEST_F(ParticleRendererTest, GeometryIsReusedForAnIdenticalCameraAndRebuiltOtherwise)
{
    ParticleTestDevice device;
    ParticleSystem& system = SystemWith("Reuse", {Vector3f(0.0f, 0.0f, -5.0f)});
    ParticleSystemRenderer* renderer = &RendererOf(system);
    ParticleCamera camera = FrontCamera();
    const uint64_t jobs = ParticleGeometryCounters::GetJobCount();
    const uint64_t visible = ParticleGeometryCounters::GetVisibleRendererCount();
    PrepareParticleRenderers(&renderer, 1, camera);
    EXPECT_EQ(device.jobGroups.size(), 1u);
    EXPECT_EQ(ParticleGeometryCounters::GetJobCount(), jobs + 1);
    const DynamicVBOChunkHandle first = renderer->GetGeometry().chunk;
    PrepareParticleRenderers(&renderer, 1, camera);
    EXPECT_EQ(device.jobGroups.size(), 1u);
    EXPECT_EQ(renderer->GetGeometry().chunk.id, first.id);
    // The reusing pass is the same renderer seen again: counted once, as its one job is.
    EXPECT_EQ(ParticleGeometryCounters::GetVisibleRendererCount(), visible + 1);
    EXPECT_EQ(ParticleGeometryCounters::GetJobCount(), jobs + 1);
    // One bit of one element differs: rebuilt into a new chunk.
    uint32_t bits;
    std::memcpy(&bits, &camera.worldToClip[5], 4);
    bits ^= 1u;
    std::memcpy(&camera.worldToClip[5], &bits, 4);
    PrepareParticleRenderers(&renderer, 1, camera);
    EXPECT_EQ(device.jobGroups.size(), 2u);
    EXPECT_NE(renderer->GetGeometry().chunk.id, first.id);
    EXPECT_EQ(device.fences, 2);
}

TEST_F(ParticleRendererTest, ManyQuadsAreDrawnInSubDrawsOverOneIndexList)
{
    GetGraphicsCaps().hasNativeQuads = false;
    ParticleTestDevice device;
    std::vector<Vector3f> positions(40000, Vector3f(0.0f, 0.0f, -5.0f));
    ParticleSystem& system = SystemWith("Many", positions);
    ParticleSystemRenderer* renderer = &RendererOf(system);
    ASSERT_EQ(system.GetParticleCount(), 40000u);
    PrepareParticleRenderers(&renderer, 1, FrontCamera());
    ASSERT_EQ(device.indexCounts, std::vector<uint32_t>{98304});

    dynamic_array<DynamicVBODrawRange> draws(kMemTempAlloc);
    AppendQuadSubDraws(draws, 0, 40000);
    ASSERT_EQ(draws.size(), 3u);
    const uint32_t counts[3] = {16384, 16384, 7232}, offsets[3] = {0, 3407872, 6815744};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(draws[size_t(i)].vertexCount, 4 * counts[i]);
        EXPECT_EQ(draws[size_t(i)].indexCount, 6 * counts[i]);
        EXPECT_EQ(draws[size_t(i)].firstVertexByte, offsets[i]);
        EXPECT_EQ(draws[size_t(i)].stride, 52u);
    }
    const std::vector<ParticleDraw> drawn = Draw(device, {renderer});
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].range.vertexCount, 4u * 7232u);
}

TEST_F(ParticleRendererTest, RenderersWithoutParticlesMakeNoJobAndTakeNoFence)
{
    ParticleTestDevice device;
    ParticleSystem& empty = SystemWith("Empty", {});
    ParticleSystemRenderer* renderer = &RendererOf(empty);
    const uint64_t jobs = ParticleGeometryCounters::GetJobCount();
    PrepareParticleRenderers(&renderer, 1, FrontCamera());
    EXPECT_TRUE(device.jobGroups.empty());
    EXPECT_EQ(device.fences, 0);
    EXPECT_EQ(ParticleGeometryCounters::GetJobCount(), jobs);
    EXPECT_TRUE(Draw(device, {renderer}).empty());
}

TEST_F(ParticleRendererTest, AReusedAndARebuiltRendererEachDrawTheirOwnVertices)
{
    for (int workers : {0, 2})
    {
        SetWorkers(workers);
        ParticleTestDevice device;
        ParticleSystem& left = SystemWith("Left", {Vector3f(-2.0f, 0.0f, -5.0f)});
        ParticleSystem& right = SystemWith("Right", {Vector3f(2.0f, 0.0f, -5.0f), Vector3f(3.0f, 0.0f, -5.0f)});
        ParticleSystemRenderer* a = &RendererOf(left);
        ParticleSystemRenderer* b = &RendererOf(right);
        const ParticleCamera camera = FrontCamera();
        PrepareParticleRenderers(&a, 1, camera);
        // b alone in a second preparation (as Render does): its own chunk.
        PrepareParticleRenderers(&b, 1, camera);
        ASSERT_NE(a->GetGeometry().chunk.id, b->GetGeometry().chunk.id);
        const std::vector<ParticleDraw> drawn = Draw(device, {a, b});
        ASSERT_EQ(drawn.size(), 2u);
        ASSERT_EQ(drawn[0].vertices.size(), 4u);
        ASSERT_EQ(drawn[1].vertices.size(), 8u);
        ExpectNear(drawn[0].vertices[0].position, Vector3f(-2.5f, 0.5f, -5.0f));
        ExpectNear(drawn[1].vertices[0].position, Vector3f(1.5f, 0.5f, -5.0f));
        ExpectNear(drawn[1].vertices[4].position, Vector3f(2.5f, 0.5f, -5.0f));
    }
}

TEST(ParticleQuads, TheVertexIsTheDefaultLayoutOfItsChannels)
{
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(kParticleVertexChannels);
    ASSERT_NE(format, nullptr);
    const VertexChannelLayout& layout = format->GetLayout();
    const struct
    {
        int channel;
        size_t offset;
    } channels[] = {{0, offsetof(ParticleBillboardVertex, position)}, {1, offsetof(ParticleBillboardVertex, normal)},
                    {2, offsetof(ParticleBillboardVertex, color)},    {3, offsetof(ParticleBillboardVertex, uv)},
                    {7, offsetof(ParticleBillboardVertex, nextFrame)}};
    for (const auto& c : channels)
        EXPECT_EQ(size_t(layout.channels[c.channel].offset), c.offset) << c.channel;
}
