#include <gtest/gtest.h>
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/ObjectTestSupport.h"

TEST(AddComponent, RequirementsComeFirstAndAreReused)
{
    GameObject& go = NewTestGameObject("text");
    EngineString error;
    Component* text = AddComponent(go, kClassID_TextMesh, nullptr, &error);
    ASSERT_NE(text, nullptr) << error.c_str();
    ASSERT_EQ(go.GetComponentCount(), 3u);
    EXPECT_EQ(go.GetComponentClassIDAtIndex(1), kClassID_MeshRenderer);
    EXPECT_EQ(go.GetComponentClassIDAtIndex(2), kClassID_TextMesh);
    EXPECT_EQ(&go.GetComponentAtIndex(2), text);

    GameObject& flare = NewTestGameObject("flare");
    ASSERT_NE(AddComponentByName(flare, "VexelEngine.FlareLayer", &error), nullptr);
    EXPECT_NE(flare.FindComponentByClassID(kClassID_Camera), nullptr);
    DestroyTestGameObject(go);
    DestroyTestGameObject(flare);
}

TEST(AddComponent, RefusalsNameTheRuleAndChangeNothing)
{
    GameObject& go = NewTestGameObject("target");
    AddTestComponent<StandInClass<kClassID_Rigidbody2D>>(go);
    AddTestComponent<StandInClass<kClassID_Camera>>(go);
    struct Case { const char* name; const char* text; } cases[] = {
        {"BoxCollider", "Can't add component 'BoxCollider' to target because it conflicts with the existing 'Rigidbody2D' derived component!"},
        {"Camera", "Can't add component 'Camera' to target because such a component is already added to the game object!"},
        {"AudioBehaviour", "Cannot add component of type 'AudioBehaviour' because it is abstract. Add component of type that is derived from 'AudioBehaviour' instead."},
        {"GameManager", "Can't add component because 'GameManager' is not derived from Component."},
        {"NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"Transform", "Can't add component 'Transform' to target because such a component is already added to the game object!"},
    };
    for (const Case& c : cases)
    {
        const size_t before = go.GetComponentCount();
        EngineString error;
        EXPECT_EQ(AddComponentByName(go, c.name, &error), nullptr) << c.name;
        EXPECT_STREQ(error.c_str(), c.text);
        EXPECT_EQ(go.GetComponentCount(), before);
    }
    // Classes allowed more than once.
    EngineString error;
    EXPECT_NE(AddComponentByName(go, "AudioSource", &error), nullptr);
    EXPECT_NE(AddComponentByName(go, "AudioSource", &error), nullptr);
    EXPECT_NE(AddComponentByName(go, "MonoBehaviour", &error), nullptr);
    EXPECT_NE(AddComponentByName(go, "MonoBehaviour", &error), nullptr);
    EXPECT_TRUE(error.empty()) << error.c_str();

    go.WillDestroyGameObject();
    EXPECT_EQ(AddComponentByName(go, "Light", &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add component to object that is being destroyed.");
    DestroyTestGameObject(go);
}

TEST(AddComponent, RectTransformReplacesTransformWithItsHierarchy)
{
    GameObject& parent = NewTestGameObject("parent");
    GameObject& go = NewTestGameObject("ui");
    GameObject& child = NewTestGameObject("kid");
    go.GetTransform().SetParent(&parent.GetTransform(), 0);
    child.GetTransform().SetParent(&go.GetTransform(), 0);
    go.GetTransform().SetLocalPosition(Vector3f(3, 4, 5));
    AddTestComponent<TestProbe>(go);
    EngineString error;
    Component* rect = AddComponent(go, RectTransform::kClassID, nullptr, &error);
    ASSERT_NE(rect, nullptr) << error.c_str();
    ASSERT_EQ(&go.GetComponentAtIndex(0), rect);
    EXPECT_EQ(go.CountDerivedComponents(Transform::kClassID), 1);
    RectTransform& t = static_cast<RectTransform&>(go.GetTransform());
    EXPECT_EQ(t.GetParent(), &parent.GetTransform());
    ASSERT_EQ(t.GetChildrenCount(), 1u);
    EXPECT_EQ(&t.GetChild(0), &child.GetTransform());
    EXPECT_EQ(child.GetTransform().GetParent(), &t);
    EXPECT_EQ(parent.GetTransform().GetChildrenCount(), 1u);
    EXPECT_EQ(&parent.GetTransform().GetChild(0), &t);
    EXPECT_EQ(t.GetAnchoredPosition(), Vector2f(3, 4));

    EXPECT_EQ(AddComponent(go, Transform::kClassID, nullptr, &error), nullptr);
    DestroyTestGameObject(parent);
}

TEST(CreateGameObject, WithComponentsAndInactive)
{
    LogCapture log;
    const char* names[] = {"Transform", "Camera", "NoSuchThing", "Light", nullptr};
    GameObject& go = CreateGameObject("made", names);
    EXPECT_TRUE(go.IsActiveInHierarchy());
    EXPECT_EQ(go.GetComponentCount(), 3u);
    EXPECT_EQ(log.Count("Can't add component because class 'NoSuchThing' doesn't exist!"), 1);
    Behaviour* camera = static_cast<Behaviour*>(go.FindComponentByClassID(kClassID_Camera));
    EXPECT_TRUE(camera->IsAddedToManager());

    GameObject& hidden = CreateGameObjectWithHideFlags("hidden", false, 1, names);
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(hidden.GetComponentAtIndex(1).GetHideFlags(), 1);
    EXPECT_FALSE(static_cast<Behaviour&>(hidden.GetComponentAtIndex(1)).IsAddedToManager());
    EXPECT_STREQ(CreateGameObjectForScript(nullptr).GetName(), "New Game Object");
    DestroyTestGameObject(*static_cast<GameObject*>(FindTransformByPath("New Game Object")->GetGameObjectPtr()));
    DestroyTestGameObject(go);
    DestroyTestGameObject(hidden);
}

TEST(GameObjectQueries, TagNameAndPathQueries)
{
    GameObject& cameraA = NewTestGameObject("camA");
    GameObject& cameraB = NewTestGameObject("camB");
    StandInClass<kClassID_Camera>& disabled = AddTestComponent<StandInClass<kClassID_Camera>>(cameraA);
    StandInClass<kClassID_Camera>& enabled = AddTestComponent<StandInClass<kClassID_Camera>>(cameraB);
    disabled.SetEnabled(false);
    cameraA.SetTag(5);
    cameraB.SetTag(5);
    EXPECT_EQ(FindMainCamera(), &enabled);
    EXPECT_EQ(FindGameObjectWithTag(5), &cameraA);

    GameObject& child = NewTestGameObject("lens");
    child.GetTransform().SetParent(&cameraB.GetTransform());
    EXPECT_EQ(GetHierarchyPath(&child.GetTransform()), "camB/lens");
    EXPECT_EQ(GetSceneHierarchyPathText(&child), "Scene hierarchy path \"camB/lens\"");
    EXPECT_EQ(DescribeObjectForScript(&enabled), "camB (VexelEngine.Camera)");
    EXPECT_EQ(DescribeObjectForScript(nullptr), "null");
    EXPECT_EQ(GetComponentInParents(child, kClassID_Camera), &enabled);
    EXPECT_EQ(FindTransformByPath("camB/lens"), &child.GetTransform());
    EXPECT_EQ(FindTransformByPath("camA")->GetGameObjectPtr(), &cameraA);

    cameraB.SetActive(false);
    dynamic_array<Component*> found(kMemTempAlloc);
    GetComponentsInChildren(cameraB, false, Transform::kClassID, found);
    EXPECT_EQ(found.size(), 0u);
    GetComponentsInChildren(cameraB, true, Transform::kClassID, found);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(FindTransformByPath("camB/lens"), nullptr);
    DestroyTestGameObject(cameraA);
    DestroyTestGameObject(cameraB);
}

TEST(Behaviours, ExecutionOrderAndChangesDuringAPass)
{
    GameObject& go = NewTestGameObject("updaters");
    const char* tags[] = {"late", "early", "mid", "mid2"};
    const int orders[] = {100, -100, 0, 0};
    TestUpdater* updaters[4];
    for (int i = 0; i < 4; ++i)
    {
        TestUpdater* u = static_cast<TestUpdater*>(Object::Produce(TestUpdater::kClassID, 0, kMemBaseObject, kRegisterLocking));
        u->tag = tags[i];
        u->executionOrder = orders[i];
        go.AddComponentInternal(u);
        updaters[i] = u;
    }
    TestEvents().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"update:early", "update:mid", "update:mid2", "update:late"}));

    // Disabling a later behaviour from an earlier one's update skips it in this pass; enabling one
    // during a pass updates it from the next pass on.
    updaters[3]->SetEnabled(false);
    updaters[2]->onUpdate = [&] {
        updaters[0]->SetEnabled(false);
        updaters[3]->SetEnabled(true);
    };
    TestEvents().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"update:early", "update:mid"}));
    updaters[2]->onUpdate = nullptr;
    TestEvents().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"update:early", "update:mid", "update:mid2"}));

    updaters[1]->SetEnabled(true);
    EXPECT_TRUE(updaters[1]->IsAddedToManager());
    go.SetActive(false);
    for (TestUpdater* u : updaters)
        EXPECT_FALSE(u->IsAddedToManager());
    TestEvents().clear();
    GetBehaviourManager().Update();
    EXPECT_TRUE(TestEvents().empty());
    go.SetActive(true);
    EXPECT_TRUE(updaters[1]->IsAddedToManager());
    EXPECT_FALSE(updaters[0]->IsAddedToManager());
    DestroyTestGameObject(go);
}
