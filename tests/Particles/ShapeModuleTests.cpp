// The shape module: where each of the analytic shapes puts new particles and which way they fly,
// version 1's cones, the mesh shapes over plain, strip, line and damaged meshes (vertex colours,
// placement in proportion to triangle corners, indices and bones past their arrays never read), a
// mesh renderer's and a skinned renderer's surface followed as they move, a deleted mesh
// forgotten, and the closed-form bounds of a shape.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Graphics/Renderers/SkinnedMeshTestSupport.h"
#include "tests/Particles/ParticlesTestSupport.h"

namespace
{
    struct StoredVersionOneShape
    {
        bool enabled = true;
        int32_t type = ShapeModule::kCone;
        bool randomDirection = false;
        static const char* GetTypeString() { return "ShapeModule"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(enabled, "enabled");
            transfer.Transfer(type, "type");
            transfer.Transfer(randomDirection, "randomDirection");
            transfer.Align();
        }
    };
    struct StoredSystemWithShape
    {
        StoredVersionOneShape shape;
        static const char* GetTypeString() { return "ParticleSystem"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(shape, "ShapeModule");
        }
    };

    class ShapeModuleTest : public ParticleSystemTest
    {
    protected:
        void TearDown() override
        {
            ParticleSystemTest::TearDown();
            m_Skinned.Clear();
            for (Mesh* mesh : m_Meshes)
                Object::DeleteObject(mesh);
            m_Meshes.clear();
        }

        // A world-simulating system that emits nothing by itself, its shape of the given type.
        ParticleSystem& ShapedSystem(const char* name, int32_t type)
        {
            ParticleSystem& system = NewSystem(name);
            system.GetSettings().moveWithTransform = false;
            system.GetSettings().randomSeed = 99;
            system.GetEmissionModule().enabled = false;
            system.GetShapeModule().type = type;
            system.GetShapeModule().ResetSeed(system.GetSettings());
            system.GetShapeModule().AwakeFromLoad(system, system.GetSettings());
            return system;
        }

        // n particles started the way an emission step starts them (before the start speed: their
        // velocity is their unit direction), with the main-thread work around it.
        static void Emit(ParticleSystem& system, size_t n)
        {
            system.PreUpdate();
            ParticleBuffer& particles = system.GetParticles();
            const size_t first = system.AddParticles(particles, n);
            system.GetInitialModule().Start(system.GetSettings(), system.GetState(), particles, system.GetEmitterMatrix(), first, 0.0f);
            if (system.GetShapeModule().enabled)
                system.GetShapeModule().Emit(system.GetSettings(), system.GetState(), particles, system.GetEmitterMatrix(), first);
            system.EndUpdate();
        }

        Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<std::vector<uint16_t>>& subMeshes, MeshTopology topology,
                       const std::vector<Vector3f>& normals = {}, const std::vector<ColorRGBA32>& colors = {})
        {
            Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Meshes.push_back(mesh);
            mesh->SetVertices(positions.data(), uint32_t(positions.size()));
            if (!normals.empty())
                mesh->SetNormals(normals.data(), uint32_t(normals.size()));
            if (!colors.empty())
                mesh->SetColors32(colors.data(), uint32_t(colors.size()));
            mesh->SetSubMeshCount(uint32_t(subMeshes.size()), false);
            for (size_t s = 0; s < subMeshes.size(); ++s)
                mesh->SetIndices(subMeshes[s].data(), uint32_t(subMeshes[s].size()), uint32_t(s), topology, Mesh::kIndices16Bit);
            mesh->RecalculateBounds();
            return *mesh;
        }

        void Forget(Mesh& mesh) { m_Meshes.erase(std::remove(m_Meshes.begin(), m_Meshes.end(), &mesh), m_Meshes.end()); }

        // The unit square in z = 0 of two triangles, normals along +z.
        Mesh& Square()
        {
            return MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 0, 2, 3}}, kMeshTopologyTriangles,
                            {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
        }

        std::vector<Mesh*> m_Meshes;
        SkinTest::SkinnedObjects m_Skinned;
    };

    float AngleOf(const Vector3f& p) { return std::atan2(p.y, p.x); }
}

TEST_F(ShapeModuleTest, AnalyticShapesPlaceAndAimByTheirType)
{
    // Each shape's positions and unit directions, checked on every particle of a few hundred.
    struct Case
    {
        const char* what;
        int32_t type;
        float angle, arc;
        bool (*position)(const Vector3f&);
        bool (*direction)(const Vector3f& p, const Vector3f& d);
    } cases[] = {
        {"sphere volume", ShapeModule::kSphere, 25, 360, [](const Vector3f& p) { return Magnitude(p) <= 2.0001f; },
         [](const Vector3f& p, const Vector3f& d) { return Magnitude(d - p / Magnitude(p)) < 1e-4f; }},
        {"sphere surface", ShapeModule::kSphereShell, 25, 360, [](const Vector3f& p) { return std::fabs(Magnitude(p) - 2.0f) < 1e-4f; },
         [](const Vector3f& p, const Vector3f& d) { return Magnitude(d - p * 0.5f) < 1e-4f; }},
        {"hemisphere", ShapeModule::kHemisphere, 25, 360, [](const Vector3f& p) { return p.z >= 0.0f && Magnitude(p) <= 2.0001f; },
         [](const Vector3f&, const Vector3f& d) { return d.z >= 0.0f; }},
        {"cone of angle 0", ShapeModule::kCone, 0, 360, [](const Vector3f& p) { return p.z == 0.0f && Magnitude(p) <= 2.0001f; },
         [](const Vector3f&, const Vector3f& d) { return d == Vector3f(0.0f, 0.0f, 1.0f); }},
        {"cone of angle 90", ShapeModule::kCone, 90, 360, [](const Vector3f& p) { return p.z == 0.0f; },
         [](const Vector3f& p, const Vector3f& d) { return std::fabs(d.z) < 1e-5f && Magnitude(d - p / Magnitude(p)) < 1e-4f; }},
        {"cone rim", ShapeModule::kConeShell, 25, 360, [](const Vector3f& p) { return std::fabs(Magnitude(p) - 2.0f) < 1e-4f && p.z == 0.0f; },
         [](const Vector3f&, const Vector3f& d) { return std::fabs(d.z - std::cos(25.0f * kPI / 180.0f)) < 1e-4f; }},
        {"cone volume", ShapeModule::kConeVolume, 25, 360, [](const Vector3f& p) { return p.z >= 0.0f && p.z <= 3.0001f; },
         [](const Vector3f&, const Vector3f& d) { return d.z >= std::cos(25.0f * kPI / 180.0f) - 1e-4f; }},
        {"box", ShapeModule::kBox, 25, 360, [](const Vector3f& p) { return std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 1.0f && std::fabs(p.z) <= 1.5f; },
         [](const Vector3f&, const Vector3f& d) { return d == Vector3f(0.0f, 0.0f, 1.0f); }},
        {"circle of arc 90", ShapeModule::kCircle, 25, 90,
         [](const Vector3f& p) { return p.z == 0.0f && AngleOf(p) >= -1e-6f && AngleOf(p) <= 0.5f * kPI + 1e-6f && Magnitude(p) <= 2.0001f; },
         [](const Vector3f& p, const Vector3f& d) { return Magnitude(d - p / Magnitude(p)) < 1e-4f; }},
        {"circle edge of arc 90", ShapeModule::kCircleEdge, 25, 90,
         [](const Vector3f& p) { return std::fabs(Magnitude(p) - 2.0f) < 1e-4f && AngleOf(p) >= -1e-6f && AngleOf(p) <= 0.5f * kPI + 1e-6f; },
         [](const Vector3f& p, const Vector3f& d) { return Magnitude(d - p * 0.5f) < 1e-4f; }},
        {"edge", ShapeModule::kSingleSidedEdge, 25, 360, [](const Vector3f& p) { return p.y == 0.0f && p.z == 0.0f && std::fabs(p.x) <= 2.0f; },
         [](const Vector3f&, const Vector3f& d) { return d == Vector3f(0.0f, 1.0f, 0.0f); }},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = ShapedSystem(c.what, c.type);
        ShapeModule& shape = system.GetShapeModule();
        shape.radius = 2.0f;
        shape.angle = c.angle;
        shape.arc = c.arc;
        shape.length = 3.0f;
        shape.boxX = 1.0f, shape.boxY = 2.0f, shape.boxZ = 3.0f;
        Emit(system, 300);
        const ParticleBuffer& particles = system.GetParticles();
        ASSERT_EQ(particles.GetParticleCount(), 300u) << c.what;
        float lowAngle = 10.0f, highAngle = -10.0f;
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            const Vector3f& p = particles.position[i];
            const Vector3f& d = particles.velocity[i];
            EXPECT_TRUE(c.position(p)) << c.what << " particle " << i << " at " << p.x << ", " << p.y << ", " << p.z;
            EXPECT_TRUE(c.direction(p, d)) << c.what << " particle " << i << " flies " << d.x << ", " << d.y << ", " << d.z;
            EXPECT_NEAR(Magnitude(d), 1.0f, 1e-4f) << c.what;
            lowAngle = std::min(lowAngle, AngleOf(p));
            highAngle = std::max(highAngle, AngleOf(p));
        }
        // The arc is filled, not only respected.
        if (c.arc == 90.0f)
        {
            EXPECT_LT(lowAngle, 0.1f) << c.what;
            EXPECT_GT(highAngle, 0.5f * kPI - 0.1f) << c.what;
        }
    }
}

TEST_F(ShapeModuleTest, TheEmitterTurnsAndMovesThePlacementAndAVersionOneConeFliesAnywhere)
{
    // An emitter turned 90° about y at (5, 0, 0): a box's +z becomes +x, its offsets turn too.
    ParticleSystem& turned = ShapedSystem("Turned", ShapeModule::kBox);
    turned.GetGameObject().GetTransform().SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    turned.GetGameObject().GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.5f * kPI, 0.0f), kOrderZXY));
    turned.GetShapeModule().boxX = 0.0f;
    turned.GetShapeModule().boxY = 0.0f;
    turned.GetShapeModule().boxZ = 2.0f;
    Emit(turned, 50);
    for (size_t i = 0; i < turned.GetParticleCount(); ++i)
    {
        const Vector3f& p = turned.GetParticles().position[i];
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        EXPECT_LE(std::fabs(p.x - 5.0f), 1.0f + 1e-5f);
        EXPECT_NEAR(Magnitude(turned.GetParticles().velocity[i] - Vector3f(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    }

    // Version 1 cones always flew in random directions: the read turns the setting on. A cone
    // then aims each particle through a second point of its base, not the one it starts on.
    StoredSystemWithShape stored;
    ParticleSystem& old = ShapedSystem("Version one cone", ShapeModule::kCone);
    ASSERT_TRUE(ReadStoredForm(old, stored));
    EXPECT_TRUE(old.GetShapeModule().randomDirection);
    stored.shape.type = ShapeModule::kBox;
    ParticleSystem& oldBox = ShapedSystem("Version one box", ShapeModule::kBox);
    ASSERT_TRUE(ReadStoredForm(oldBox, stored));
    EXPECT_FALSE(oldBox.GetShapeModule().randomDirection);
    for (bool random : {false, true})
    {
        ParticleSystem& cone = ShapedSystem(random ? "Random cone" : "Cone", ShapeModule::kCone);
        cone.GetShapeModule().randomDirection = random;
        Emit(cone, 100);
        int across = 0;
        for (size_t i = 0; i < cone.GetParticleCount(); ++i)
        {
            const Vector3f& p = cone.GetParticles().position[i];
            const Vector3f& d = cone.GetParticles().velocity[i];
            across += std::fabs(p.x * d.y - p.y * d.x) > 1e-3f ? 1 : 0;
            EXPECT_GE(d.z, std::cos(25.0f * kPI / 180.0f) - 1e-4f);
        }
        EXPECT_EQ(across > 50, random) << across << " of 100 aimed away from their own base point";
    }
}

TEST_F(ShapeModuleTest, MeshShapesWithoutAUsableMeshKeepTheEmittersStart)
{
    // No mesh, a line or point sub-mesh, or a mesh of zero area: every particle stays at the
    // emitter and flies along its forward axis.
    Mesh& lines = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 1, 2}}, kMeshTopologyLines);
    Mesh& points = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}, kMeshTopologyPoints);
    Mesh& flat = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}, kMeshTopologyTriangles);
    struct Case { const char* what; Mesh* mesh; } cases[] = {{"no mesh", nullptr}, {"lines", &lines}, {"points", &points}, {"zero area", &flat}};
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem(c.what);
        system.GetSettings().moveWithTransform = false;
        system.GetEmissionModule().enabled = false;
        system.GetGameObject().GetTransform().SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
        system.GetGameObject().GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.5f * kPI, 0.0f), kOrderZXY));
        system.GetShapeModule().type = ShapeModule::kMesh;
        system.GetShapeModule().placementMode = ShapeModule::kTriangle;
        system.GetShapeModule().mesh = c.mesh != nullptr ? c.mesh->GetInstanceID() : 0;
        system.GetShapeModule().AwakeFromLoad(system, system.GetSettings());
        Emit(system, 20);
        ASSERT_EQ(system.GetParticleCount(), 20u) << c.what;
        for (size_t i = 0; i < system.GetParticleCount(); ++i)
        {
            EXPECT_NEAR(Magnitude(system.GetParticles().position[i] - Vector3f(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f) << c.what;
            EXPECT_NEAR(Magnitude(system.GetParticles().velocity[i] - Vector3f(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f) << c.what;
        }
        EXPECT_TRUE(system.GetShapeModule().GetTriangles().empty() || system.GetShapeModule().GetTotalArea() == 0.0f) << c.what;
    }
}

TEST_F(ShapeModuleTest, MeshPlacementSamplesTheSurfaceItsColoursAndItsNormals)
{
    // A strip of four vertices has two non-degenerate triangles; a repeated index adds none.
    Mesh& strip = MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2, 3, 3}}, kMeshTopologyTriangleStrip,
                           {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    ParticleSystem& stripped = ShapedSystem("Strip", ShapeModule::kMesh);
    stripped.GetShapeModule().mesh = strip.GetInstanceID();
    stripped.GetShapeModule().placementMode = ShapeModule::kTriangle;
    stripped.GetShapeModule().AwakeFromLoad(stripped, stripped.GetSettings());
    EXPECT_EQ(stripped.GetShapeModule().GetTriangles().size(), 2u);
    EXPECT_NEAR(stripped.GetShapeModule().GetTotalArea(), 1.0f, 1e-6f);
    stripped.GetShapeModule().meshNormalOffset = 0.5f;
    Emit(stripped, 200);
    for (size_t i = 0; i < stripped.GetParticleCount(); ++i)
    {
        const Vector3f& p = stripped.GetParticles().position[i];
        EXPECT_TRUE(p.x >= -1e-5f && p.x <= 1.00001f && p.y >= -1e-5f && p.y <= 1.00001f) << i;
        EXPECT_NEAR(p.z, 0.5f, 1e-5f) << "moved along the normal";
        EXPECT_EQ(stripped.GetParticles().velocity[i], Vector3f(0.0f, 0.0f, 1.0f));
    }

    // Colours: vertex colours tint the start colour; without them a plain mesh leaves it.
    const std::vector<ColorRGBA32> red(4, ColorRGBA32(255, 0, 0, 255));
    Mesh& tinted = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 0, 2, 3}}, kMeshTopologyTriangles, {}, red);
    Mesh& plain = Square();
    struct Case { const char* what; Mesh* mesh; int32_t placement; ColorRGBA32 expected; } cases[] = {
        {"vertex colours, triangles", &tinted, ShapeModule::kTriangle, ColorRGBA32(255, 0, 0, 255)},
        {"vertex colours, vertices", &tinted, ShapeModule::kVertex, ColorRGBA32(255, 0, 0, 255)},
        {"vertex colours, edges", &tinted, ShapeModule::kEdge, ColorRGBA32(255, 0, 0, 255)},
        {"no vertex colours", &plain, ShapeModule::kTriangle, ColorRGBA32(255, 255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = ShapedSystem(c.what, ShapeModule::kMesh);
        system.GetShapeModule().mesh = c.mesh->GetInstanceID();
        system.GetShapeModule().placementMode = c.placement;
        system.GetShapeModule().AwakeFromLoad(system, system.GetSettings());
        Emit(system, 30);
        for (size_t i = 0; i < system.GetParticleCount(); ++i)
        {
            const ColorRGBA32& got = system.GetParticles().color[i];
            EXPECT_TRUE(got.r == c.expected.r && got.g == c.expected.g && got.b == c.expected.b && got.a == c.expected.a)
                << c.what << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
        }
    }

    // A mesh without normals gives directions of zero length: the particles do not move.
    Mesh& bare = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}, kMeshTopologyTriangles);
    ParticleSystem& still = ShapedSystem("No normals", ShapeModule::kMesh);
    still.GetShapeModule().mesh = bare.GetInstanceID();
    still.GetShapeModule().AwakeFromLoad(still, still.GetSettings());
    Emit(still, 10);
    for (size_t i = 0; i < still.GetParticleCount(); ++i)
        EXPECT_EQ(still.GetParticles().velocity[i], Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(ShapeModuleTest, VertexPlacementFollowsTheTriangleCorners)
{
    // A fan round vertex 0: it is a corner of all four triangles, 1 and 5 of one each, 2 to 4 of
    // two each. 100,000 draws against those shares (chi-square with 5 degrees of freedom; 20.5 is
    // its 0.1 percent point); uniform vertices would be far off.
    std::vector<Vector3f> positions = {{0, 0, 0}};
    for (int k = 0; k < 5; ++k)
        positions.push_back(Vector3f(std::cos(0.5f * float(k)), std::sin(0.5f * float(k)), 0.0f));
    Mesh& fan = MakeMesh(positions, {{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}}, kMeshTopologyTriangles);
    ParticleSystem& system = ShapedSystem("Fan", ShapeModule::kMesh);
    system.GetInitialModule().maxNumParticles = 100000;
    system.GetShapeModule().mesh = fan.GetInstanceID();
    system.GetShapeModule().placementMode = ShapeModule::kVertex;
    system.GetShapeModule().AwakeFromLoad(system, system.GetSettings());
    Emit(system, 100000);
    ASSERT_EQ(system.GetParticleCount(), 100000u);
    std::vector<double> counts(6, 0.0);
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
    {
        const Vector3f& p = system.GetParticles().position[i];
        for (size_t v = 0; v < positions.size(); ++v)
            if (Magnitude(p - positions[v]) < 1e-5f)
                counts[v] += 1.0;
    }
    const double shares[6] = {4, 1, 2, 2, 2, 1};
    double chi = 0.0, placed = 0.0;
    for (int v = 0; v < 6; ++v)
    {
        const double expected = 100000.0 * shares[v] / 12.0;
        chi += (counts[v] - expected) * (counts[v] - expected) / expected;
        placed += counts[v];
    }
    EXPECT_EQ(placed, 100000.0) << "every particle on a vertex";
    EXPECT_LT(chi, 20.5);
}

TEST_F(ShapeModuleTest, IndicesAndBonesPastTheirArraysAreSkippedUnread)
{
    // Damaged data as a stored mesh may bring it: the second triangle names vertex 40 of 4; the
    // table keeps the first and placement never reads past the vertices.
    Mesh& damaged = Square();
    SharedMeshData& shared = const_cast<SharedMeshData&>(damaged.GetSharedData());
    reinterpret_cast<uint16_t*>(shared.m_IndexBuffer.data())[4] = 40;
    ParticleSystem& system = ShapedSystem("Damaged", ShapeModule::kMesh);
    system.GetShapeModule().mesh = damaged.GetInstanceID();
    system.GetShapeModule().AwakeFromLoad(system, system.GetSettings());
    EXPECT_EQ(system.GetShapeModule().GetTriangles().size(), 1u);
    for (int32_t placement : {ShapeModule::kVertex, ShapeModule::kEdge, ShapeModule::kTriangle})
    {
        system.GetShapeModule().placementMode = placement;
        Emit(system, 50);
    }
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
        EXPECT_LE(system.GetParticles().position[i].y, system.GetParticles().position[i].x + 1e-5f) << "only the first triangle";

    // A skinned vertex naming a bone past the bind poses drops its triangles.
    SkinTest::SkinnedMeshData bar = SkinTest::MakeBarData(true, false);
    bar.influences[5].boneIndex[0] = 9;
    Mesh& skinned = m_Skinned.MakeMesh(bar);
    SkinnedMeshRenderer& renderer = m_Skinned.MakeRenderer(&skinned);
    ParticleSystem& posed = ShapedSystem("Damaged bones", ShapeModule::kSkinnedMeshRenderer);
    posed.GetShapeModule().skinnedMeshRenderer = renderer.GetInstanceID();
    posed.GetShapeModule().AwakeFromLoad(posed, posed.GetSettings());
    EXPECT_EQ(posed.GetShapeModule().GetTriangles().size(), 2u) << "of four, two use vertex 5";
    Emit(posed, 50);
    EXPECT_EQ(posed.GetParticleCount(), 50u);
}

TEST_F(ShapeModuleTest, RendererShapesFollowTheirRendererAndItsBones)
{
    // A mesh renderer's shape emits from the renderer's place, wherever the system is, and follows
    // the renderer when it moves.
    Mesh& square = Square();
    static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& holder = CreateGameObjectWithHideFlags("Surface", true, 0, kComponents);
    holder.QueryComponent<MeshFilter>()->SetSharedMesh(square.GetInstanceID());
    holder.GetTransform().SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    ParticleSystem& system = ShapedSystem("On a renderer", ShapeModule::kMeshRenderer);
    system.GetShapeModule().meshRenderer = holder.QueryComponent<MeshRenderer>()->GetInstanceID();
    system.GetShapeModule().placementMode = ShapeModule::kTriangle;
    system.GetShapeModule().AwakeFromLoad(system, system.GetSettings());
    ASSERT_EQ(system.GetShapeModule().GetMesh(), &square);
    for (float x : {10.0f, -4.0f})
    {
        holder.GetTransform().SetPosition(Vector3f(x, 0.0f, 0.0f));
        system.Clear(false, false);
        Emit(system, 40);
        for (size_t i = 0; i < system.GetParticleCount(); ++i)
        {
            const Vector3f& p = system.GetParticles().position[i];
            EXPECT_TRUE(p.x >= x - 1e-4f && p.x <= x + 1.0001f && p.z == 0.0f) << "renderer at " << x << ": " << p.x;
        }
    }
    DestroyObjectHighLevel(&holder);

    // A skinned renderer's bone turned 90° about z: particles on vertices lie where the turned
    // pose draws them.
    const SkinTest::SkinnedMeshData bar = SkinTest::MakeBarData(true, false);
    Mesh& skinned = m_Skinned.MakeMesh(bar);
    std::vector<Transform*> bones;
    SkinnedMeshRenderer& renderer = m_Skinned.MakeRenderer(&skinned, &bones);
    bones[1]->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f * kPI), kOrderZXY));
    Transform& root = renderer.GetGameObject().GetTransform();
    root.SetPosition(Vector3f(0.0f, 3.0f, 0.0f));
    ParticleSystem& posed = ShapedSystem("On bones", ShapeModule::kSkinnedMeshRenderer);
    posed.GetShapeModule().skinnedMeshRenderer = renderer.GetInstanceID();
    posed.GetShapeModule().AwakeFromLoad(posed, posed.GetSettings());
    Emit(posed, 200);
    std::vector<Vector3f> drawn;
    for (size_t v = 0; v < bar.positions.size(); ++v)
        drawn.push_back(root.GetLocalToWorldMatrix().MultiplyPoint3(SkinTest::ExpectedSkin(bar, v, bones, root, renderer.GetBonesPerVertex()).position));
    bool turnedSeen = false;
    for (size_t i = 0; i < posed.GetParticleCount(); ++i)
    {
        const Vector3f& p = posed.GetParticles().position[i];
        float nearest = 1e9f;
        for (const Vector3f& d : drawn)
            nearest = std::min(nearest, Magnitude(p - d));
        EXPECT_LT(nearest, 1e-4f) << "particle " << i << " at " << p.x << ", " << p.y << ", " << p.z;
        turnedSeen = turnedSeen || p.y > 3.9f;
    }
    EXPECT_TRUE(turnedSeen) << "the turned bone lifts its column above the bar";
}

TEST_F(ShapeModuleTest, AChangedOrDeletedMeshIsResolvedAgainOrForgotten)
{
    Mesh& square = Square();
    ParticleSystem& system = ShapedSystem("Forgets", ShapeModule::kMesh);
    system.GetShapeModule().mesh = square.GetInstanceID();
    system.GetShapeModule().AwakeFromLoad(system, system.GetSettings());
    ASSERT_EQ(system.GetShapeModule().GetTriangles().size(), 2u);
    // A change: the next update rebuilds the table from the new indices.
    const uint16_t one[] = {0, 1, 2};
    square.SetIndices(one, 3, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    EXPECT_EQ(system.GetShapeModule().GetMesh(), nullptr);
    Emit(system, 5);
    EXPECT_EQ(system.GetShapeModule().GetTriangles().size(), 1u);
    // Deleted: forgotten at once, and emission goes on from the emitter.
    Forget(square);
    Object::DeleteObject(&square);
    EXPECT_EQ(system.GetShapeModule().GetMesh(), nullptr);
    system.Clear(false, false);
    Emit(system, 5);
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
        EXPECT_EQ(system.GetParticles().position[i], Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(ShapeModuleTest, BoundsCoverTheShapeAndItsReach)
{
    struct Case { const char* what; int32_t type; bool random; float dmin, dmax; Vector3f low, high; } cases[] = {
        {"sphere", ShapeModule::kSphere, false, 0, 3, {-5, -5, -5}, {5, 5, 5}},
        {"box along +z", ShapeModule::kBox, false, 0, 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 3.5f}},
        {"edge along +y", ShapeModule::kSingleSidedEdge, false, 0, 3, {-2, -0.1f, -0.1f}, {2, 3.1f, 0.1f}},
        {"box in random directions", ShapeModule::kBox, true, -1, -3, {-3.5f, -3.5f, -3.5f}, {3.5f, 3.5f, 3.5f}},
        {"cone of 90", ShapeModule::kCone, false, 0, 3, {-5, -5, 0}, {5, 5, 3}},
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.type = c.type;
        shape.radius = 2.0f;
        shape.angle = 90.0f;
        shape.randomDirection = c.random;
        Vector3f low, high;
        shape.GetBounds(low, high, Vector3f(1, 1, 1), c.dmin, c.dmax);
        EXPECT_NEAR(Magnitude(low - c.low), 0.0f, 1e-5f) << c.what;
        EXPECT_NEAR(Magnitude(high - c.high), 0.0f, 1e-5f) << c.what;
    }
}
