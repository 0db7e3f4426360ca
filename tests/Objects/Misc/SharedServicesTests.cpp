#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Misc/ObjectUserList.h"
#include "Runtime/Objects/Misc/UserAuthorizationDialog.h"
#include "Runtime/Objects/Misc/WeldVertices.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
WeldVertexAttributes Attributes(float u, uint32_t bits)
{
    WeldVertexAttributes a;
    for (float& v : a.values)
        v = u;
    for (uint32_t& b : a.bits)
        b = bits;
    return a;
}
}

TEST(WeldVertices, DuplicatesCollapseAndIndicesFollow)
{
    // Three identical corners, one distinct one, and 0 and -0, which compare (and hash) equal.
    std::vector<Vector3f> vertices = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, {-0.0f, 0, 0}};
    std::vector<uint16_t> indices = {0, 1, 2, 3, 2, 1, 4, 5, 9};
    std::vector<int32_t> remap;
    EXPECT_TRUE(WeldVertices(vertices, nullptr, indices, remap));
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(remap, (std::vector<int32_t>{0, 1, 0, 0, 2, 2}));
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 0, 0, 0, 1, 2, 2, 9})); // 9 names no vertex: kept
    EXPECT_EQ(vertices[2], Vector3f(0, 0, 0));

    // Nothing to weld: false and nothing changes.
    std::vector<Vector3f> distinct = {{1, 0, 0}, {0, 1, 0}};
    std::vector<uint16_t> kept = {1, 0};
    EXPECT_FALSE(WeldVertices(distinct, nullptr, kept, remap));
    EXPECT_EQ(distinct.size(), 2u);
    EXPECT_EQ(kept, (std::vector<uint16_t>{1, 0}));
    std::vector<Vector3f> empty;
    EXPECT_FALSE(WeldVertices(empty, nullptr, kept, remap));
}

TEST(WeldVertices, AttributesMustMatchToo)
{
    std::vector<Vector3f> vertices(4, Vector3f(1, 1, 1));
    std::vector<WeldVertexAttributes> attributes = {Attributes(0.5f, 7), Attributes(0.5f + 5e-7f, 7), Attributes(0.5f, 8), Attributes(0.6f, 7)};
    std::vector<uint16_t> indices = {0, 1, 2, 3};
    std::vector<int32_t> remap;
    EXPECT_TRUE(WeldVertices(vertices, &attributes, indices, remap));
    EXPECT_EQ(remap, (std::vector<int32_t>{0, 0, 1, 2})); // within 1e-6 welds; other bits or values do not
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[1].bits[0], 8u);
    EXPECT_EQ(attributes[2].values[0], 0.6f);

    // Records that do not match the vertices one to one weld nothing.
    std::vector<Vector3f> twice(2, Vector3f(0, 0, 0));
    std::vector<WeldVertexAttributes> one = {Attributes(0, 0)};
    EXPECT_FALSE(WeldVertices(twice, &one, indices, remap));
    EXPECT_EQ(twice.size(), 2u);
}

namespace
{
struct UserListFixture : testing::Test
{
    TestProbe& Probe(const char* tag)
    {
        GameObject& go = NewTestGameObject(tag);
        objects.push_back(&go);
        TestProbe& probe = AddTestComponent<TestProbe>(go);
        probe.tag = tag;
        return probe;
    }
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyTestGameObject(*go);
    }
    std::vector<GameObject*> objects;
};
}

TEST_F(UserListFixture, LinksNotifyAndUnlinkFromEitherSide)
{
    TestProbe& a = Probe("a");
    TestProbe& b = Probe("b");
    TestProbe& c = Probe("c");
    ObjectUserList listA(&a), listB(&b), listC(&c);
    TestEvents().clear();
    ObjectUserList::Connect(listA, listB);
    ObjectUserList::Connect(listA, listC);
    ObjectUserList::Connect(listB, listC);
    ObjectUserListReference user(&c);
    user.Set(&listB);
    EXPECT_EQ(listA.size(), 2u);
    EXPECT_EQ(listB.size(), 3u);

    MessageData data;
    listB.SendMessage(kMsgOnLayersChanged, data);
    // Last entry first: the one-way user c, then c, then a.
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"OnLayersChanged:c", "OnLayersChanged:c", "OnLayersChanged:a"}));

    // Unlinking a moves b's last entry into a's place; every index stays right, so later removals
    // from any side still find their entries.
    listA.DisconnectAll();
    EXPECT_EQ(listA.size(), 0u);
    EXPECT_EQ(listB.size(), 2u);
    EXPECT_EQ(listC.size(), 1u);
    user.Set(&listC); // moving the one-way link removes the old one
    EXPECT_EQ(listB.size(), 1u);
    EXPECT_EQ(listC.size(), 2u);
    listC.DisconnectAll();
    EXPECT_EQ(listB.size(), 0u);
    EXPECT_EQ(user.GetList(), nullptr);
    user.Set(nullptr);

    // A handler that unlinks several entries while the message goes round: the walk goes on at
    // an entry that still exists (here the moved one, served again), never past the end.
    TestProbe& d = Probe("d");
    ObjectUserList listD(&d);
    ObjectUserList::Connect(listA, listB);
    ObjectUserList::Connect(listA, listC);
    ObjectUserList::Connect(listA, listD);
    d.onMessage = [&](TestProbe&, const char*) {
        listB.DisconnectAll();
        listC.DisconnectAll();
    };
    TestEvents().clear();
    listA.SendMessage(kMsgOnLayersChanged, data);
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"OnLayersChanged:d", "OnLayersChanged:d"}));
    EXPECT_EQ(listA.size(), 1u);
    EXPECT_EQ(listA.GetPeerOwner(0), &d);
    d.onMessage = nullptr;
}

TEST_F(UserListFixture, AuthorizationDialogIsNeverAReceiverAndAStaleDialogGoes)
{
    UserAuthorizationDialog& dialog = GetUserAuthorizationDialog();
    EXPECT_EQ(&dialog, &GetUserAuthorizationDialog());
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(UserAuthorizationDialog::GetGUIReceiver(dialog), nullptr);

    // The receiver check destroys the stale dialog, so only its id is read afterwards.
    const InstanceID id = NewTestGameObject("dialog").GetInstanceID();
    dialog.dialog = id;
    EXPECT_EQ(UserAuthorizationDialog::GetGUIReceiver(dialog), nullptr);
    EXPECT_EQ(IDToPointer(id), nullptr);
    EXPECT_EQ(dialog.dialog, 0);
}
