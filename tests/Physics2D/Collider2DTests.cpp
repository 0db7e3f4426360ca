#include <cmath>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "tests/Common/TransferReader.h"
#include "tests/Physics2D/Physics2DTestSupport.h"

TEST(Collider2D, BoxOnAChildSitsOnTheParentsBodyAtTheChildsOffset)
{
    World2D world;
    GameObject& parent = world.NewObject("parent", Vector3f(1, 1, 0));
    Rigidbody2D& body = world.AddBody(parent);
    GameObject& child = world.NewObject("child", Vector3f(3, 1, 0), &parent);
    BoxCollider2D& box = world.AddBox(child);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), body.GetBody());
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    // The box's centre is 2 to the right of the body origin.
    b2AABB bounds = box.GetFixtures()[0]->GetAABB(0);
    EXPECT_NEAR(bounds.GetCenter().x, 3, 1e-3f);
    EXPECT_NEAR(bounds.GetCenter().y, 1, 1e-3f);
    // Moving the child rebuilds it at its new offset.
    child.GetTransform().SetLocalPosition(Vector3f(0, 4, 0));
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_NEAR(box.GetFixtures()[0]->GetAABB(0).GetCenter().y, 5, 1e-3f);
    // Destroying the body moves the box to the ground body.
    world.Destroy(parent);
}

TEST(Collider2D, TinyBoxHasAFixtureOnlyWhenScaledUp)
{
    World2D world;
    struct Case
    {
        float scale;
        size_t fixtures;
    };
    for (const Case& c : {Case{1, 0}, Case{10, 1}})
    {
        GameObject& go = world.NewObject("tiny");
        go.GetTransform().SetLocalScale(Vector3f(c.scale, c.scale, 1));
        BoxCollider2D& box = world.AddBox(go, Vector2f(0.001f, 0.001f));
        EXPECT_EQ(box.GetFixtures().size(), c.fixtures) << c.scale;
    }
}

TEST(Collider2D, StoredValuesLoadChecked)
{
    World2D world;
    GameObject& go = world.NewObject("box");
    BoxCollider2D& box = world.AddBox(go);
    struct Case
    {
        int version;
        double density;
        Vector3f size;
        Vector3f center;
        float expectedDensity;
        Vector2f expectedSize;
        Vector2f expectedOffset;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {2, -1, Vector3f(nan, 2, 0), Vector3f(9, 9, 0), 0, Vector2f(1, 1), Vector2f(0, 0)},
        {2, 2e7, Vector3f(0, 3, 0), Vector3f(9, 9, 0), 1000000, Vector2f(0.0001f, 3), Vector2f(0, 0)},
        {1, 1, Vector3f(1, 1, 0), Vector3f(2, 3, 0), 1, Vector2f(1, 1), Vector2f(2, 3)},
        {1, 1, Vector3f(1, 1, 0), Vector3f(nan, 3, 0), 1, Vector2f(1, 1), Vector2f(0, 0)},
    };
    for (const Case& c : cases)
    {
        box.SetDefaultValues();
        NamedValueReader reader(c.version);
        reader.numbers["m_Density"] = c.density;
        reader.vectors["m_Size"] = c.size;
        reader.vectors["m_Center"] = c.center;
        box.Transfer(reader);
        box.CheckConsistency();
        EXPECT_FLOAT_EQ(box.GetDensity(), c.expectedDensity) << c.version << " " << c.density;
        EXPECT_FLOAT_EQ(box.GetSize().x, c.expectedSize.x);
        EXPECT_FLOAT_EQ(box.GetSize().y, c.expectedSize.y);
        EXPECT_FLOAT_EQ(box.GetOffset().x, c.expectedOffset.x);
        EXPECT_FLOAT_EQ(box.GetOffset().y, c.expectedOffset.y);
    }
}

TEST(Collider2D, OffsetChangesBelowTheThresholdLeaveTheFixture)
{
    World2D world;
    GameObject& go = world.NewObject("box");
    BoxCollider2D& box = world.AddBox(go);
    const b2Fixture* before = box.GetFixtures()[0];
    box.SetOffset(Vector2f(0.000001f, 0));
    EXPECT_EQ(box.GetFixtures()[0], before);
    box.SetOffset(Vector2f(0.01f, 0));
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_NEAR(box.GetFixtures()[0]->GetAABB(0).GetCenter().x, 0.01f, 1e-4f);
}

TEST(Collider2D, DestroyingTheBodyMovesCollidersToTheGround)
{
    World2D world;
    GameObject& go = world.NewObject("body", Vector3f(2, 0, 0));
    BoxCollider2D& box = world.AddBox(go);
    Rigidbody2D& body = world.AddBody(go);
    ASSERT_EQ(box.GetAttachedRigidbody(), &body);
    body.DestroyBody();
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), Physics2DWorld::GetGroundBody());
    EXPECT_NEAR(box.GetFixtures()[0]->GetAABB(0).GetCenter().x, 2, 1e-3f);
}

// A new box fits its renderer's bounds in the object's own units (size twice the extents, offset
// their centre), whatever the object's scale; without a renderer it is the unit box at the origin.
TEST(Collider2D, NewBoxFitsTheRendererBounds)
{
    World2D world;
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    mesh->SetDefaultValues();
    const Vector3f corners[4] = {Vector3f(-1, 0.5f, 0), Vector3f(3, 0.5f, 0), Vector3f(3, 2, 0), Vector3f(-1, 2, 0)};
    const uint16_t triangles[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(corners, 4);
    mesh->SetSubMeshCount(1, false);
    mesh->SetIndices(triangles, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);

    GameObject& shown = world.NewObject("shown", Vector3f(5, -1, 0));
    shown.GetTransform().SetLocalScale(Vector3f(2, 3, 1));
    EngineString error;
    auto* filter = static_cast<MeshFilter*>(AddComponent(shown, MeshFilter::kClassID, nullptr, &error));
    ASSERT_NE(filter, nullptr) << error.c_str();
    filter->SetSharedMesh(mesh->GetInstanceID());
    ASSERT_NE(AddComponent(shown, MeshRenderer::kClassID, nullptr, &error), nullptr) << error.c_str();
    auto* box = static_cast<BoxCollider2D*>(AddComponent(shown, BoxCollider2D::kClassID, nullptr, &error));
    ASSERT_NE(box, nullptr) << error.c_str();
    EXPECT_NEAR(box->GetSize().x, 4, 1e-5f);
    EXPECT_NEAR(box->GetSize().y, 1.5f, 1e-5f);
    EXPECT_NEAR(box->GetOffset().x, 1, 1e-5f);
    EXPECT_NEAR(box->GetOffset().y, 1.25f, 1e-5f);
    // The fixture is the fitted box under the object's scale: x from 5 + 2 (-1) to 5 + 2 (3).
    ASSERT_EQ(box->GetFixtures().size(), 1u);
    const b2AABB bounds = box->GetFixtures()[0]->GetAABB(0);
    EXPECT_NEAR(bounds.lowerBound.x, 3, 0.05f);
    EXPECT_NEAR(bounds.upperBound.x, 11, 0.05f);

    BoxCollider2D& bare = world.AddBox(world.NewObject("bare"));
    EXPECT_FLOAT_EQ(bare.GetSize().x, 1);
    EXPECT_FLOAT_EQ(bare.GetOffset().x, 0);
    world.Destroy(shown);
    Object::DeleteObject(mesh);
}
