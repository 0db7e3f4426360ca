#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Misc/MeshCollisionData.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
// A physics module that hands out numbered shapes and records what it was asked.
class CookingPhysics : public IPhysics
{
public:
    void* CreateCookedShape(Mesh* mesh, CookedShapeKind kind, const Matrix4x4f& transform, uint32_t flags) override
    {
        cooked.push_back(int(kind));
        identity = identity && transform.m_Data[0] == 1.0f && transform.m_Data[5] == 1.0f && transform.m_Data[12] == 0.0f;
        lastFlags = flags;
        lastMesh = mesh;
        return reinterpret_cast<void*>(uintptr_t(0x100 + cooked.size()));
    }
    void ReleaseTriangleMeshShape(void* shape) override { releasedTriangles.push_back(shape); }
    void ReleaseConvexShape(void* shape) override { releasedConvex.push_back(shape); }

    std::vector<int> cooked;
    std::vector<void*> releasedTriangles, releasedConvex;
    bool identity = true;
    uint32_t lastFlags = 99;
    Mesh* lastMesh = nullptr;
};

class MeshCollisionTest : public testing::Test
{
protected:
    void SetUp() override { SetIPhysics(&m_Physics); }
    void TearDown() override { SetIPhysics(nullptr); }
    CookingPhysics m_Physics;
    Mesh* m_Mesh = reinterpret_cast<Mesh*>(uintptr_t(0x40));
};
}

TEST_F(MeshCollisionTest, ShapesAreCookedOnceAndReturnedOnRelease)
{
    MeshCollisionData data;
    EXPECT_FALSE(data.IsChanged());
    data.MarkChanged();  // nothing cooked: nothing to re-cook
    EXPECT_FALSE(data.IsChanged());

    void* convex = data.GetConvexMesh(m_Mesh);
    EXPECT_EQ(data.GetConvexMesh(m_Mesh), convex);
    EXPECT_EQ(m_Physics.cooked, (std::vector<int>{IPhysics::kConvexShape}));
    EXPECT_TRUE(m_Physics.identity);
    EXPECT_EQ(m_Physics.lastFlags, 0u);
    EXPECT_EQ(m_Physics.lastMesh, m_Mesh);
    data.MarkChanged();
    EXPECT_TRUE(data.IsChanged());

    void* triangles = data.GetTriangleMesh(m_Mesh);
    data.Release();
    EXPECT_EQ(m_Physics.releasedConvex, (std::vector<void*>{convex}));
    EXPECT_EQ(m_Physics.releasedTriangles, (std::vector<void*>{triangles}));
    EXPECT_EQ(data.GetStoredConvexMesh(), nullptr);
    EXPECT_EQ(data.GetStoredTriangleMesh(), nullptr);
}

TEST_F(MeshCollisionTest, MeshFlagsChooseWhatIsCookedUpFront)
{
    struct Case { uint32_t flags; std::vector<int> cooked; };
    const Case cases[] = {
        {0, {}},
        {MeshCollisionData::kMeshRequestsTriangleMesh, {IPhysics::kTriangleMeshShape}},
        {MeshCollisionData::kMeshRequestsConvex, {IPhysics::kConvexShape}},
        {6, {IPhysics::kTriangleMeshShape, IPhysics::kConvexShape}},
    };
    for (const Case& c : cases)
    {
        m_Physics.cooked.clear();
        MeshCollisionData data;
        data.CreateRequested(m_Mesh, c.flags);
        data.CreateRequested(m_Mesh, c.flags);  // a second call cooks nothing new
        EXPECT_EQ(m_Physics.cooked, c.cooked) << c.flags;
    }
    // The destructors returned every shape.
    EXPECT_EQ(m_Physics.releasedTriangles.size(), 2u);
    EXPECT_EQ(m_Physics.releasedConvex.size(), 2u);
}

TEST_F(MeshCollisionTest, WithoutAPhysicsModuleNothingIsCooked)
{
    SetIPhysics(nullptr);
    MeshCollisionData data;
    EXPECT_EQ(data.GetTriangleMesh(m_Mesh), nullptr);
    data.CreateRequested(m_Mesh, 6);
    EXPECT_EQ(data.GetStoredConvexMesh(), nullptr);
}

