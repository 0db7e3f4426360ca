#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/ObjectTestSupport.h"

TEST(MessageIdentifiers, NumberedBySortedNameWithTheUnnumberedOneLeftOut)
{
    EXPECT_EQ(GetMessageCount(), 70);
    EXPECT_EQ(kMsgForceRecreateCollider.messageID, 0);
    EXPECT_EQ(kMsgOnAnimatorIK.messageID, 1);
    EXPECT_EQ(kMsgOnAnimatorMove.messageID, 2);
    EXPECT_EQ(kMsgOnWillRenderObject.messageID, 69);
    EXPECT_EQ(kMsgOnDestroyedComponent.messageID, -1);
    for (int i = 1; i < GetMessageCount(); ++i)
        EXPECT_LT(std::strcmp(GetMessageByID(i - 1).name, GetMessageByID(i).name), 0);
    EXPECT_EQ(FindMessageID("OnLayersChanged"), kMsgOnLayersChanged.messageID);
}

TEST(MessageIdentifiers, ConflictingDefinitionKeepsTheFirst)
{
    LogCapture log;
    MessageIdentifier duplicate = {"OnLayersChanged", nullptr, -1, 56, 0, nullptr};
    RegisterMessageIdentifier(duplicate);
    InitializeMessageIdentifiers();
    UnregisterMessageIdentifier(duplicate);
    EXPECT_EQ(log.Count("There are conflicting definitions of the message: OnLayersChanged."), 1);
    EXPECT_EQ(GetMessageByID(kMsgOnLayersChanged.messageID).parameterType, 0);
    EXPECT_EQ(duplicate.messageID, kMsgOnLayersChanged.messageID);
    InitializeMessageIdentifiers();
    EXPECT_EQ(GetMessageCount(), 70);
}

TEST(MessageDispatch, ReachesOnlyClassesThatHandleItIncludingInheritedHandlers)
{
    GameObject& go = NewTestGameObject("receiver");
    AddTestComponent<StandInClass<kClassID_BoxCollider>>(go);
    TestProbe& probe = AddTestComponent<TestProbe>(go);
    probe.tag = "probe";
    AddTestComponent<StandInClass<kClassID_MeshFilter>>(go);
    TestEvents().clear();
    go.SendMessage(kMsgOnLayersChanged);
    // BoxCollider through Collider's handler, the probe through its own; MeshFilter and the
    // transform handle nothing.
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"Collider.OnLayersChanged:BoxCollider", "OnLayersChanged:probe"}));

    const MessageHandlerTable& table = GetMessageHandlerTable();
    EXPECT_TRUE(table.HasSupport(kClassID_SphereCollider, kMsgOnLayersChanged.messageID));
    EXPECT_FALSE(table.HasSupport(kClassID_MeshFilter, kMsgOnLayersChanged.messageID));
    // A handler declared with another parameter type than the message's is not supported.
    EXPECT_FALSE(table.HasSupport(TestMismatchedHandler::kClassID, kMsgOnParticleCollision.messageID));
    DestroyTestGameObject(go);
}

TEST(MessageDispatch, BuildingTheTablesAgainKeepsEveryHandler)
{
    BuildMessageHandlerTables();
    const MessageHandlerTable& table = GetMessageHandlerTable();
    EXPECT_TRUE(table.HasSupport(kClassID_SphereCollider, kMsgOnLayersChanged.messageID));
    EXPECT_TRUE(table.HasSupport(TestProbe::kClassID, kMsgOnLayersChanged.messageID));
    EXPECT_FALSE(table.HasSupport(kClassID_MeshFilter, kMsgOnLayersChanged.messageID));

    GameObject& go = NewTestGameObject("receiver");
    TestProbe& probe = AddTestComponent<TestProbe>(go);
    probe.tag = "probe";
    TestEvents().clear();
    go.SendMessage(kMsgOnLayersChanged);
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"OnLayersChanged:probe"}));
    DestroyTestGameObject(go);
}

TEST(MessageDispatch, HandlersMayRemoveOrAppendComponentsDuringASend)
{
    GameObject& go = NewTestGameObject("mutating");
    TestProbe& first = AddTestComponent<TestProbe>(go);
    first.tag = "first";
    TestProbe& second = AddTestComponent<TestProbe>(go);
    second.tag = "second";
    TestEvents().clear();
    bool removed = false;
    first.onMessage = [&](TestProbe&, const char* m) {
        if (std::strcmp(m, "OnLayersChanged") != 0 || removed)
            return;
        removed = true;
        go.RemoveComponentAtIndex(size_t(go.GetComponentIndex(&second)));
        Object::DeleteObject(&second);
    };
    go.SendMessage(kMsgOnLayersChanged);
    EXPECT_EQ(std::count(TestEvents().begin(), TestEvents().end(), "OnLayersChanged:second"), 0);
    EXPECT_EQ(std::count(TestEvents().begin(), TestEvents().end(), "OnDidRemoveComponent:first"), 1);

    TestEvents().clear();
    TestProbe* added = nullptr;
    first.onMessage = [&](TestProbe&, const char* m) {
        if (std::strcmp(m, "OnLayersChanged") != 0 || added != nullptr)
            return;
        added = &AddTestComponent<TestProbe>(go);
        added->tag = "added";
    };
    go.SendMessage(kMsgOnLayersChanged);
    EXPECT_EQ(std::count(TestEvents().begin(), TestEvents().end(), "OnLayersChanged:added"), 1);
    DestroyTestGameObject(go);
}

TEST(MessageDispatch, TransformWantsChangeMessagesOnlyWhenAComponentHandlesThem)
{
    GameObject& go = NewTestGameObject("watcher");
    EXPECT_FALSE(go.GetTransform().WantsChangeMessage());
    TestProbe& probe = AddTestComponent<TestProbe>(go);
    probe.tag = "w";
    EXPECT_TRUE(go.GetTransform().WantsChangeMessage());
    TestEvents().clear();
    go.GetTransform().SetLocalPosition(Vector3f(1, 2, 3));
    go.GetTransform().SetLocalPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"OnTransformChanged:w:1"}));
    DestroyTestGameObject(go);
}
