// What a mesh tells its renderer users: NotifyMeshUsers calls the change or the deletion hook of
// every user in list order, nothing for another kind or an empty list, and the mesh's deletion
// leaves no user reachable through it.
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
