// What a mesh tells its renderer users: NotifyMeshUsers calls the change or the deletion hook of
// every user in list order, nothing for another kind or an empty list, the mesh's edits that move
// its bounds call the change hook, and the mesh's deletion leaves no user reachable through it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/Object.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"

namespace
{
class HookLog : public MeshRendererUser
{
public:
    HookLog(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    void OnMeshBoundsChanged(Mesh&) override { m_Log.push_back(m_Name + " changed"); }
    void OnMeshDeleted(Mesh&) override { m_Log.push_back(m_Name + " deleted"); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};
}

TEST(MeshUsers, EachKindCallsItsHookInListOrderAndOtherKindsCallNothing)
{
    MeshTest::ScopedMesh mesh;
    std::vector<std::string> log;
    ListNode<MeshRendererUser> users;
    users.next = users.previous = &users;
    NotifyMeshUsers(users, kMeshUserChanged, *mesh);
    NotifyMeshUsers(users, kMeshUserDeleted, *mesh);
    EXPECT_TRUE(log.empty());

    HookLog first("first", log), second("second", log);
    for (HookLog* user : {&first, &second})
    {
        user->m_MeshUserNode.owner = user;
        user->m_MeshUserNode.InsertBefore(users);
    }
    struct Case { int32_t kind; std::vector<std::string> expected; };
    const Case cases[] = {
        {kMeshUserChanged, {"first changed", "second changed"}},
        {kMeshUserDeleted, {"first deleted", "second deleted"}},
        {2, {}},
        {-1, {}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        NotifyMeshUsers(users, c.kind, *mesh);
        EXPECT_EQ(log, c.expected) << c.kind;
    }
    first.m_MeshUserNode.Unlink();
    second.m_MeshUserNode.Unlink();
}

TEST(MeshUsers, ADeletedMeshTellsItsUsersAndUnlinksThem)
{
    std::vector<std::string> log;
    HookLog user("user", log);
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    mesh->AddRendererUser(user);
    mesh->RecalculateBounds();
    EXPECT_EQ(log, (std::vector<std::string>{"user changed"}));
    Object::DeleteObject(mesh);
    EXPECT_EQ(log, (std::vector<std::string>{"user changed", "user deleted"}));
    EXPECT_FALSE(user.m_MeshUserNode.IsLinked());
    EXPECT_EQ(user.m_MeshUserNode.previous, nullptr);
}

// The mesh edits that tell their renderer users of a change (kind 1): setting the vertices to
// another count, setting a submesh's indices unless the flags give it the whole mesh's bounds or
// none, adding submeshes with the bounds recomputed, and recomputing the bounds; a same-count vertex
// set, a refused edit and adding submeshes without the recompute tell nothing.
TEST(MeshUsers, VertexAndIndexSetsThatMoveTheBoundsTellTheUsersOfAChange)
{
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}};
    const uint32_t triangle[3] = {0, 1, 2};
    const uint32_t outside[3] = {0, 1, 9};
    struct Case
    {
        const char* edit;
        void (*apply)(Mesh& mesh, const Vector3f* positions, const uint32_t* triangle, const uint32_t* outside);
        bool tells;
    } const cases[] = {
        {"vertices of another count", [](Mesh& m, const Vector3f* p, const uint32_t*, const uint32_t*) { m.SetVertices(p, 5); }, true},
        {"vertices of the same count", [](Mesh& m, const Vector3f* p, const uint32_t*, const uint32_t*) { m.SetVertices(p, 4); }, false},
        {"triangles", [](Mesh& m, const Vector3f*, const uint32_t* t, const uint32_t*) { m.SetTriangles(t, 3, 0); }, true},
        {"indices with the whole mesh's range",
         [](Mesh& m, const Vector3f*, const uint32_t* t, const uint32_t*) { m.SetIndices(t, 3, 0, kMeshTopologyTriangles, Mesh::kWholeMeshRange); }, false},
        {"indices without submesh bounds",
         [](Mesh& m, const Vector3f*, const uint32_t* t, const uint32_t*) { m.SetIndices(t, 3, 0, kMeshTopologyTriangles, Mesh::kNoSubMeshBounds); }, false},
        {"refused triangles", [](Mesh& m, const Vector3f*, const uint32_t*, const uint32_t* o) { m.SetTriangles(o, 3, 0); }, false},
        {"submeshes with the bounds", [](Mesh& m, const Vector3f*, const uint32_t*, const uint32_t*) { m.SetSubMeshCount(3, true); }, true},
        {"submeshes without the bounds", [](Mesh& m, const Vector3f*, const uint32_t*, const uint32_t*) { m.SetSubMeshCount(3, false); }, false},
        {"recomputed bounds", [](Mesh& m, const Vector3f*, const uint32_t*, const uint32_t*) { m.RecalculateBounds(); }, true},
    };
    for (const Case& c : cases)
    {
        MeshTest::ScopedMesh mesh;
        MeshTest::MakeQuad(*mesh);
        std::vector<std::string> log;
        HookLog user("user", log);
        mesh->AddRendererUser(user);
        LogCapture capture;
        c.apply(*mesh, positions, triangle, outside);
        EXPECT_EQ(log, c.tells ? std::vector<std::string>{"user changed"} : std::vector<std::string>{}) << c.edit;
        user.m_MeshUserNode.Unlink();
    }
}
