#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/Lifetime/LifetimeTestClasses.h"
#include "tests/Objects/ObjectTestSupport.h"
#include "tests/Objects/Time/ManualClock.h"

namespace
{
    std::vector<std::pair<uint32_t, uint32_t>> s_Batches;
    void RecordBatch(uint32_t capacity, uint32_t filled) { s_Batches.push_back(std::make_pair(capacity, filled)); }

    GameObject& MakeObject(const char* name, const char* const* components, Transform* parent = nullptr)
    {
        GameObject& go = CreateGameObject(name, components);
        if (parent != nullptr)
            go.GetTransform().SetParent(parent);
        return go;
    }
    const char* const kCounted[] = {"Transform", "TestCounted", nullptr};

    class DestroyTest : public ClockFixture
    {
    protected:
        void SetUp() override
        {
            ClockFixture::SetUp();
            s_Batches.clear();
            SetBatchCommitObserver(&RecordBatch);
            WaitForBatchDeleteCompletion();
            TestCounted::s_Destroyed = 0;
            TestCounted::s_DestroyedOnBatchThread = 0;
        }
        void TearDown() override
        {
            SetBatchCommitObserver(nullptr);
            WaitForBatchDeleteCompletion();
            ClockFixture::TearDown();
        }
    };
}

TEST_F(DestroyTest, RefusalsLogTheirTextsAndKeepTheObject)
{
    const char* const rendererAndText[] = {"Transform", "MeshRenderer", "TextMesh", nullptr};
    GameObject& shop = MakeObject("Shop", rendererAndText);
    const char* const rect[] = {"RectTransform", nullptr};
    GameObject& panel = MakeObject("Panel", rect);
    Component* renderer = shop.FindComponentByClassID(kClassID_MeshRenderer);
    struct Case
    {
        Object* object;
        int force;
        const char* message;
    } cases[] = {
        {&shop.GetTransform(), 0, "Can't destroy Transform component of 'Shop'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed."},
        {&shop.GetTransform(), 1, "Can't destroy Transform component of 'Shop'."},
        {&panel.GetTransform(), 0, "Can't destroy RectTransform component of 'Panel'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the RectTransform component is not allowed."},
        {renderer, 0, "Can't remove MeshRenderer because TextMesh depends on it"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        const InstanceID id = c.object->GetInstanceID();
        DestroyObjectHighLevel(c.object, c.force);
        EXPECT_EQ(log.Count(c.message), 1) << c.message;
        EXPECT_EQ(IDToPointer(id), c.object);
    }
    EXPECT_EQ(shop.GetComponentCount(), 3u);

    // With the force bit the renderer goes and the text mesh stays.
    DestroyObjectHighLevel(renderer, kDestroyForceRemoval);
    EXPECT_EQ(shop.FindComponentByClassID(kClassID_MeshRenderer), nullptr);
    EXPECT_NE(shop.FindComponentByClassID(kClassID_TextMesh), nullptr);

    // Inside a contact callback the game object stays; afterwards it goes.
    {
        LogCapture log;
        SetDestroyImmediateDisallowed(true);
        DestroyObjectHighLevel(&shop);
        SetDestroyImmediateDisallowed(false);
        EXPECT_EQ(log.Count("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead."), 1);
    }
    const InstanceID shopID = shop.GetInstanceID();
    DestroyObjectHighLevel(&shop);
    EXPECT_EQ(IDToPointer(shopID), nullptr);
    DestroyObjectHighLevel(&panel);
    DestroyObjectHighLevel(nullptr);
}

TEST_F(DestroyTest, AssetsGoAtOnceAndComponentsLeaveTheirGameObject)
{
    TestAsset* asset = static_cast<TestAsset*>(Object::Produce(TestAsset::kClassID, 0, kMemBaseObject, kRegisterLocking));
    const InstanceID assetID = asset->GetInstanceID();
    DestroyObjectHighLevel(asset);
    EXPECT_EQ(IDToPointer(assetID), nullptr);

    GameObject& go = MakeObject("Holder", kCounted);
    Component* counted = go.FindComponentByClassID(TestCounted::kClassID);
    DestroyObjectHighLevel(counted);
    EXPECT_EQ(go.GetComponentCount(), 1u);
    EXPECT_EQ(TestCounted::s_Destroyed.load(), 1);
    DestroyObjectHighLevel(&go);
}

TEST_F(DestroyTest, ThreeHundredObjectsLeaveAtTheEndOfTheFrameInBatchesOf256And44)
{
    GameObject& root = MakeObject("Root", kCounted);
    std::vector<InstanceID> ids;
    for (int i = 0; i < 99; ++i)
        MakeObject("Child", kCounted, &root.GetTransform());
    for (size_t i = 0; i < root.GetTransform().GetChildrenCount(); ++i)
    {
        GameObject& child = *root.GetTransform().GetChild(i).GetGameObjectPtr();
        ids.push_back(child.GetInstanceID());
        ids.push_back(child.GetTransform().GetInstanceID());
    }
    ids.push_back(root.GetInstanceID());

    DestroyObjectDelayed(&root, 0.0f);
    EXPECT_NE(IDToPointer(root.GetInstanceID()), nullptr);
    Frame(0.0);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);

    EXPECT_EQ(s_Batches, (std::vector<std::pair<uint32_t, uint32_t>>{{256, 256}, {256, 44}}));
    // Gone from every lookup before the thread has freed anything.
    for (InstanceID id : ids)
        EXPECT_EQ(IDToPointer(id), nullptr);
    WaitForBatchDeleteCompletion();
    EXPECT_EQ(TestCounted::s_Destroyed.load(), 100);
    EXPECT_EQ(TestCounted::s_DestroyedOnBatchThread.load(), 100);
}

TEST_F(DestroyTest, DestroyingTwiceAndDuringActivation)
{
    GameObject& parent = MakeObject("Parent", kCounted);
    GameObject& middle = MakeObject("Middle", kCounted, &parent.GetTransform());
    GameObject& leaf = MakeObject("Leaf", kCounted, &middle.GetTransform());
    const InstanceID parentID = parent.GetInstanceID(), middleID = middle.GetInstanceID(), leafID = leaf.GetInstanceID();

    // While Middle deactivates, its leaf destroys the parent: Middle is being deactivated, so it and
    // everything below it stay, detached; the parent goes.
    std::unique_ptr<LogCapture> log(new LogCapture);
    static_cast<TestCounted*>(leaf.FindComponentByClassID(TestCounted::kClassID))->onDeactivate = [&parent]() {
        DestroyObjectHighLevel(&parent);
    };
    middle.SetActive(false);
    WaitForBatchDeleteCompletion();
    EXPECT_EQ(IDToPointer(parentID), nullptr);
    ASSERT_EQ(IDToPointer(middleID), &middle);
    ASSERT_EQ(IDToPointer(leafID), &leaf);
    EXPECT_EQ(middle.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(leaf.GetTransform().GetParent(), &middle.GetTransform());
    EXPECT_FALSE(middle.IsDestroying());
    EXPECT_FALSE(leaf.IsDestroying());
    EXPECT_GE(log->Count("Cannot destroy GameObject while it is being activated or deactivated."), 1);
    log.reset();
    EXPECT_EQ(TestCounted::s_Destroyed.load(), 1);

    static_cast<TestCounted*>(leaf.FindComponentByClassID(TestCounted::kClassID))->onDeactivate = nullptr;
    // A game object destroyed again from inside its own destruction is refused.
    static_cast<TestCounted*>(middle.FindComponentByClassID(TestCounted::kClassID))->onWillDestroy = [&middle]() {
        DestroyObjectHighLevel(&middle);
    };
    middle.SetActive(true);
    LogCapture second;
    DestroyObjectHighLevel(&middle);
    EXPECT_EQ(second.Count("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy."), 1);
    EXPECT_EQ(IDToPointer(middleID), nullptr);
    EXPECT_EQ(IDToPointer(leafID), nullptr);
    WaitForBatchDeleteCompletion();
    EXPECT_EQ(TestCounted::s_Destroyed.load(), 3);
}
