#include <gtest/gtest.h>
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    struct Hierarchy : testing::Test
    {
        GameObject* parent = nullptr;
        GameObject* child = nullptr;
        TestProbe* parentProbe = nullptr;
        TestProbe* childProbe = nullptr;

        void SetUp() override
        {
            TestEvents().clear();
            parent = &NewTestGameObject("parent");
            child = &NewTestGameObject("child");
            child->GetTransform().SetParent(&parent->GetTransform());
            parentProbe = &AddTestComponent<TestProbe>(*parent);
            parentProbe->tag = "p";
            childProbe = &AddTestComponent<TestProbe>(*child);
            childProbe->tag = "c";
            TestEvents().clear();
        }
        void TearDown() override { DestroyTestGameObject(*parent); }
    };
}

TEST_F(Hierarchy, DeactivatingParentDeactivatesChildrenFirstAndReactivationAwakesTogether)
{
    parent->SetActive(false);
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"deactivate:c", "deactivate:p"}));
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActive());

    TestEvents().clear();
    parent->SetActive(true);
    // The whole walk first (children are queued before their parent), then every newly active
    // component with mode 8.
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"awake:c:8", "awake:p:8"}));
    EXPECT_TRUE(child->IsActiveInHierarchy());
}

TEST_F(Hierarchy, ActivatingChildOfInactiveParentAwakesNothingUntilParentActivates)
{
    parent->SetActive(false);
    child->SetActive(false);
    TestEvents().clear();
    child->SetActive(true);
    EXPECT_TRUE(child->IsActive());
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(TestEvents().empty());
    parent->SetActive(true);
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"awake:c:8", "awake:p:8"}));
}

TEST_F(Hierarchy, ReentrantActivationIsRefused)
{
    LogCapture log;
    childProbe->onMessage = [&](TestProbe&, const char* m) {
        if (std::string(m) == "Deactivate")
            parent->ActivateAwakeRecursively(0);
    };
    parent->SetActive(false);
    childProbe->onMessage = nullptr;
    EXPECT_EQ(log.Count("GameObject is already being activated or deactivated."), 1);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    // Reparenting under an object that is being deactivated is refused too.
    GameObject& other = NewTestGameObject("other");
    childProbe->onMessage = [&](TestProbe&, const char* m) {
        if (std::string(m) == "Deactivate")
        {
            EXPECT_FALSE(other.GetTransform().SetParent(&parent->GetTransform()));
        }
    };
    parent->SetActive(true);
    ConsoleCapture console;
    parent->SetActive(false);
    childProbe->onMessage = nullptr;
    EXPECT_EQ(log.Count("Cannot change GameObject hierarchy while activating or deactivating the parent."), 1);
    // The refusal names no source file of the engine.
    EXPECT_NE(console.Text().find("(Filename:  Line: 0)"), std::string::npos) << console.Text();
    EXPECT_EQ(console.Text().find(".cpp"), std::string::npos) << console.Text();
    DestroyTestGameObject(other);
}

TEST_F(Hierarchy, PersistentGameObjectIsNeverActiveInHierarchy)
{
    GameObject& prefab = NewTestGameObject("prefab", false);
    prefab.SetIsPersistent(true);
    prefab.SetActive(true);
    EXPECT_TRUE(prefab.IsActive());
    EXPECT_FALSE(prefab.IsActiveInHierarchy());
    prefab.SetIsPersistent(false);
    DestroyTestGameObject(prefab);
}

TEST_F(Hierarchy, SecondAwakeChangesNothing)
{
    // Adding a component awakes it with 8 and then 4: every awake must be idempotent.
    GameObject& go = NewTestGameObject("twice");
    TestUpdater& updater = AddTestComponent<TestUpdater>(go);
    ASSERT_TRUE(updater.IsAddedToManager());
    size_t before = go.GetComponentCount();
    updater.AwakeAfterLoad(4);
    go.GetTransform().AwakeAfterLoad(4);
    go.AwakeAfterLoad(4);
    EXPECT_TRUE(updater.IsAddedToManager());
    EXPECT_EQ(go.GetComponentCount(), before);
    TestEvents().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(std::count(TestEvents().begin(), TestEvents().end(), "update:"), 1);
    DestroyTestGameObject(go);
}

TEST_F(Hierarchy, LayerAndTagChanges)
{
    LogCapture log;
    parent->SetLayer(32);
    EXPECT_EQ(parent->GetLayer(), 0u);
    EXPECT_EQ(log.Count("The layer needs to be in the range [0...31]"), 1);
    TestEvents().clear();
    parent->SetLayer(31);
    EXPECT_EQ(parent->GetLayer(), 31u);
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"OnLayersChanged:p"}));

    EXPECT_EQ(FindGameObjectWithTag(7), nullptr);
    parent->SetTag(7);
    EXPECT_EQ(FindGameObjectWithTag(7), parent);
    parent->SetActive(false);
    EXPECT_EQ(FindGameObjectWithTag(7), nullptr);
}

TEST_F(Hierarchy, DetachedComponentIsNamedByItsClass)
{
    Object* component = Object::Produce(kClassID_BoxCollider, 0, kMemBaseObject, kRegisterLocking);
    EXPECT_STREQ(component->GetName(), "BoxCollider");
    EXPECT_STREQ(childProbe->GetName(), "child");
    Object::DeleteObject(component);
}

TEST(GameObjectConsistency, DuplicateTransformsOfOneClassAreMergedAndMissingTransformAdded)
{
    LogCapture log;
    GameObject& go = NewTestGameObject("dup");
    Transform* extra = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kRegisterLocking));
    go.AppendComponentPair(extra);
    go.CheckConsistency();
    EXPECT_EQ(go.GetComponentCount(), 1u);
    EXPECT_EQ(log.Count("GameObject has multiple Transform components! Merged into single one."), 1);

    GameObject& bare = *static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kRegisterLocking));
    AddTestComponent<TestProbe>(bare);
    bare.CheckConsistency();
    ASSERT_EQ(bare.GetComponentCount(), 2u);
    EXPECT_EQ(bare.GetComponentClassIDAtIndex(0), Transform::kClassID);
    EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 1);
    DestroyTestGameObject(go);
    DestroyTestGameObject(bare);
}
