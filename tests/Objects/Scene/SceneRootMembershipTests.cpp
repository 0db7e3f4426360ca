#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Scene/RuntimeScene.h"
#include "Runtime/Objects/Scene/SceneQueryHooks.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/Lifetime/LifetimeTestClasses.h"
#include "tests/Objects/ObjectTestSupport.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace
{
    const char* const kPlainComponents[] = {"Transform", nullptr};
    const char* const kCounted[] = {"Transform", "TestCounted", nullptr};

    // Stands in for the scene manager: an active scene and a scene being integrated, either of
    // which a test may take away.
    class SceneRootsTest : public testing::Test
    {
    protected:
        void SetUp() override { SetSceneQueryHooks(SceneQueryHooks{this, &Active, &Integrating}); }
        void TearDown() override
        {
            ClearSceneQueryHooks(this);
            for (InstanceID id : m_Made)
                if (GameObject* go = dynamic_pptr_cast<GameObject>(IDToPointer(id)))
                    if (go->GetTransformPtr() == nullptr || go->GetTransformPtr()->GetParent() == nullptr)
                        DestroyObjectHighLevel(go);
            WaitForBatchDeleteCompletion();
        }

        GameObject& Make(const char* name, const char* const* components = kPlainComponents)
        {
            GameObject& go = CreateGameObject(name, components);
            m_Made.push_back(go.GetInstanceID());
            return go;
        }

        static std::vector<Transform*> RootsOf(const RuntimeScene& scene)
        {
            std::vector<Transform*> roots;
            for (size_t i = 0; i < scene.GetRootCount(); ++i)
                roots.push_back(scene.GetRoot(i));
            return roots;
        }

        RuntimeScene m_ActiveScene{AllocateRuntimeInstanceID(), "Active.vexel", "", nullptr, 0};
        RuntimeScene m_LoadingScene{AllocateRuntimeInstanceID(), "Loading.vexel", "", nullptr, 1};
        RuntimeScene* m_Active = &m_ActiveScene;
        RuntimeScene* m_Integrating = nullptr;

    private:
        static RuntimeScene* Active(void* self) { return static_cast<SceneRootsTest*>(self)->m_Active; }
        static RuntimeScene* Integrating(void* self) { return static_cast<SceneRootsTest*>(self)->m_Integrating; }
        std::vector<InstanceID> m_Made;
    };
}

TEST_F(SceneRootsTest, RootsMadeAtRunTimeJoinTheActiveSceneAndFollowTheirParent)
{
    Transform& a = Make("A").GetTransform();
    Transform& b = Make("B").GetTransform();
    EXPECT_THAT(RootsOf(m_ActiveScene), ElementsAre(&b, &a));
    EXPECT_EQ(&m_ActiveScene, GetSceneOfRoot(a));

    // Every reparenting form takes a root out of the list and puts it back when it loses its parent.
    const int options[] = {Transform::kNoSetParentOptions, Transform::kKeepWorldPose, Transform::kSilent, Transform::kKeepWorldPose | Transform::kSilent};
    for (int option : options)
    {
        ASSERT_TRUE(b.SetParent(&a, option)) << option;
        EXPECT_THAT(RootsOf(m_ActiveScene), ElementsAre(&a)) << option;
        EXPECT_EQ(nullptr, GetSceneOfRoot(b)) << option;
        ASSERT_TRUE(b.SetParent(nullptr, option)) << option;
        EXPECT_THAT(RootsOf(m_ActiveScene), ElementsAre(&b, &a)) << option;
    }

    // A root of another scene that is parented and unparented again joins the active one.
    RemoveFromSceneRootList(b);
    AddToSceneRootList(m_LoadingScene, b);
    ASSERT_TRUE(b.SetParent(&a));
    EXPECT_THAT(RootsOf(m_LoadingScene), IsEmpty());
    ASSERT_TRUE(b.SetParent(nullptr));
    EXPECT_THAT(RootsOf(m_LoadingScene), IsEmpty());
    EXPECT_EQ(&m_ActiveScene, GetSceneOfRoot(b));

    // A refused reparenting (onto a descendant) changes no list.
    Transform& c = Make("C").GetTransform();
    ASSERT_TRUE(c.SetParent(&b));
    EXPECT_FALSE(b.SetParent(&c));
    EXPECT_THAT(RootsOf(m_ActiveScene), UnorderedElementsAre(&a, &b));
}

TEST_F(SceneRootsTest, PersistentTransformsNeverJoin)
{
    Transform& parent = Make("Parent").GetTransform();
    Transform& child = Make("Child").GetTransform();
    ASSERT_TRUE(child.SetParent(&parent));
    child.SetIsPersistent(true);
    ASSERT_TRUE(child.SetParent(nullptr));
    EXPECT_EQ(nullptr, GetSceneOfRoot(child));
    child.AwakeAfterLoad(0);
    EXPECT_EQ(nullptr, GetSceneOfRoot(child));
    EXPECT_THAT(RootsOf(m_ActiveScene), ElementsAre(&parent));
    child.SetIsPersistent(false);
}

TEST_F(SceneRootsTest, DestroyedRootsLeaveTheList)
{
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    GameObject& child = Make("Child");
    ASSERT_TRUE(child.GetTransform().SetParent(b.GetTransformPtr()));
    DestroyObjectHighLevel(&a);
    WaitForBatchDeleteCompletion();
    EXPECT_THAT(RootsOf(m_ActiveScene), ElementsAre(b.GetTransformPtr()));
    // A child destroyed alone was never listed; its root stays.
    DestroyObjectHighLevel(&child);
    WaitForBatchDeleteCompletion();
    EXPECT_THAT(RootsOf(m_ActiveScene), ElementsAre(b.GetTransformPtr()));
    // Deleted without the high-level path, the transform unlinks itself as well.
    Transform* transform = b.GetTransformPtr();
    b.RemoveComponentAtIndex(size_t(b.GetComponentIndex(transform)));
    Object::DeleteObject(transform);
    EXPECT_THAT(RootsOf(m_ActiveScene), IsEmpty());
    DestroyObjectHighLevel(&b);
    WaitForBatchDeleteCompletion();
}

TEST_F(SceneRootsTest, TransformsWokenWhileASceneIntegratesJoinThatScene)
{
    m_Integrating = &m_LoadingScene;
    Transform& woken = Make("Woken").GetTransform();
    EXPECT_EQ(&m_LoadingScene, GetSceneOfRoot(woken));
    EXPECT_THAT(RootsOf(m_ActiveScene), IsEmpty());

    // A loaded root is woken with mode 0; a loaded child is not listed.
    Transform& loaded = Make("Loaded").GetTransform();
    Transform& loadedChild = Make("LoadedChild").GetTransform();
    ASSERT_TRUE(loadedChild.SetParent(&loaded));
    RemoveFromSceneRootList(loaded);
    loaded.AwakeAfterLoad(0);
    loadedChild.AwakeAfterLoad(0);
    EXPECT_THAT(RootsOf(m_LoadingScene), ElementsAre(&loaded, &woken));

    // Waking again does not move a root that is already listed.
    m_Integrating = nullptr;
    loaded.AwakeAfterLoad(0);
    EXPECT_EQ(&m_LoadingScene, GetSceneOfRoot(loaded));

    // Unparenting asks for the active scene, not the integrating one.
    m_Integrating = &m_LoadingScene;
    ASSERT_TRUE(loadedChild.SetParent(nullptr));
    EXPECT_EQ(&m_ActiveScene, GetSceneOfRoot(loadedChild));
}

TEST_F(SceneRootsTest, WithoutAnActiveSceneNothingJoins)
{
    m_Active = nullptr;
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    ASSERT_TRUE(b.GetTransform().SetParent(a.GetTransformPtr()));
    ASSERT_TRUE(b.GetTransform().SetParent(nullptr));
    EXPECT_EQ(nullptr, GetSceneOfRoot(a.GetTransform()));
    EXPECT_EQ(nullptr, GetSceneOfRoot(b.GetTransform()));

    // Without any hooks, or after another installer cleared its own, the same holds.
    ClearSceneQueryHooks(nullptr);
    m_Active = &m_ActiveScene;
    Transform& kept = Make("Kept").GetTransform();
    EXPECT_EQ(&m_ActiveScene, GetSceneOfRoot(kept));
    ClearSceneQueryHooks(this);
    Transform& lone = Make("Lone").GetTransform();
    EXPECT_EQ(nullptr, GetSceneOfRoot(lone));
    DestroyObjectHighLevel(&a);
    WaitForBatchDeleteCompletion();
    EXPECT_THAT(RootsOf(m_ActiveScene), ElementsAre(&kept));
}

TEST_F(SceneRootsTest, ARectTransformReplacingARootTakesItsSceneAndAChildStaysOut)
{
    GameObject& root = Make("Root");
    GameObject& other = Make("Other");
    GameObject& child = Make("Child");
    ASSERT_TRUE(child.GetTransform().SetParent(root.GetTransformPtr()));
    // The root belongs to a scene that is not the active one: the replacement must not move it.
    RemoveFromSceneRootList(root.GetTransform());
    AddToSceneRootList(m_LoadingScene, root.GetTransform());

    EngineString error;
    RectTransform* rect = static_cast<RectTransform*>(AddComponentByName(root, "RectTransform", &error));
    ASSERT_NE(nullptr, rect) << error.c_str();
    EXPECT_EQ(rect, root.GetTransformPtr());
    EXPECT_THAT(RootsOf(m_LoadingScene), ElementsAre(rect));
    EXPECT_THAT(RootsOf(m_ActiveScene), ElementsAre(other.GetTransformPtr()));

    RectTransform* childRect = static_cast<RectTransform*>(AddComponentByName(child, "RectTransform", &error));
    ASSERT_NE(nullptr, childRect) << error.c_str();
    EXPECT_EQ(rect, childRect->GetParent());
    EXPECT_EQ(nullptr, GetSceneOfRoot(*childRect));
    EXPECT_THAT(RootsOf(m_LoadingScene), ElementsAre(rect));
}

TEST_F(SceneRootsTest, ASubtreeKeptAliveBelowADestroyedRootStaysInItsScene)
{
    GameObject& parent = Make("Parent", kCounted);
    GameObject& middle = Make("Middle", kCounted);
    GameObject& leaf = Make("Leaf", kCounted);
    ASSERT_TRUE(middle.GetTransform().SetParent(parent.GetTransformPtr()));
    ASSERT_TRUE(leaf.GetTransform().SetParent(middle.GetTransformPtr()));
    RemoveFromSceneRootList(parent.GetTransform());
    AddToSceneRootList(m_LoadingScene, parent.GetTransform());

    // Middle is being deactivated when its leaf destroys the parent: Middle and its leaf stay.
    TestCounted* leafCounted = static_cast<TestCounted*>(leaf.FindComponentByClassID(TestCounted::kClassID));
    leafCounted->onDeactivate = [&parent]() { DestroyObjectHighLevel(&parent); };
    {
        LogCapture log;
        middle.SetActive(false);
    }
    leafCounted->onDeactivate = nullptr;
    WaitForBatchDeleteCompletion();
    ASSERT_EQ(nullptr, middle.GetTransform().GetParent());
    EXPECT_THAT(RootsOf(m_LoadingScene), ElementsAre(middle.GetTransformPtr()));
    EXPECT_EQ(nullptr, GetSceneOfRoot(leaf.GetTransform()));
    EXPECT_THAT(RootsOf(m_ActiveScene), IsEmpty());
}
