#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/ObjectLifetime/CloneObject.h"
#include "tests/Objects/Lifetime/LifetimeTestClasses.h"

namespace
{
    const char* const kReferencing[] = {"Transform", "TestReferencing", nullptr};
    const char* const kPlain[] = {"Transform", nullptr};

    TestReferencing& ReferencingOf(GameObject& go) { return *static_cast<TestReferencing*>(go.FindComponentByClassID(TestReferencing::kClassID)); }

    // Above: Outer. Root (referencing) with children Left (referencing) and Right.
    struct InstantiatedHierarchy
    {
        GameObject& outer = CreateGameObject("Outer", kPlain);
        GameObject& root = CreateGameObject("Root", kReferencing);
        GameObject& left = CreateGameObject("Left", kReferencing);
        GameObject& right = CreateGameObject("Right", kPlain);
        TestAsset* asset = static_cast<TestAsset*>(Object::Produce(TestAsset::kClassID, 0, kMemBaseObject, kRegisterLocking));
        InstantiatedHierarchy()
        {
            root.GetTransform().SetParent(&outer.GetTransform());
            left.GetTransform().SetParent(&root.GetTransform());
            right.GetTransform().SetParent(&root.GetTransform());
            root.GetTransform().SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
            ReferencingOf(root).m_Value = 7;
            ReferencingOf(root).m_Inside = &right.GetTransform();
            ReferencingOf(root).m_Outside = asset;
            ReferencingOf(left).m_Inside = &ReferencingOf(root);
            ReferencingOf(left).m_Outside = &outer.GetTransform();
        }
        ~InstantiatedHierarchy()
        {
            DestroyObjectHighLevel(&outer);
            DestroyObjectHighLevel(asset);
            WaitForBatchDeleteCompletion();
        }
    };
}

TEST(Instantiate, ComponentCloneCopiesTheHierarchyAndRemapsInternalReferences)
{
    InstantiatedHierarchy h;
    Object* result = CloneObject(ReferencingOf(h.root));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetClassID(), TestReferencing::kClassID);
    TestReferencing& copy = *static_cast<TestReferencing*>(result);
    ASSERT_NE(&copy, &ReferencingOf(h.root));
    GameObject& clone = copy.GetGameObject();
    EXPECT_EQ(std::string(clone.GetName()), "Root(Clone)");
    EXPECT_EQ(std::string(h.root.GetName()), "Root");

    Transform& t = clone.GetTransform();
    // A plain transform's clone has no parent, even though the source had one.
    EXPECT_EQ(t.GetParent(), nullptr);
    ASSERT_EQ(t.GetChildrenCount(), 2u);
    GameObject& leftClone = *t.GetChild(0).GetGameObjectPtr();
    GameObject& rightClone = *t.GetChild(1).GetGameObjectPtr();
    EXPECT_EQ(std::string(leftClone.GetName()), "Left");
    EXPECT_NE(&leftClone, &h.left);
    EXPECT_EQ(t.GetLocalPosition().y, 2.0f);

    EXPECT_EQ(copy.m_Value, 7);
    // Inside the copied set: the copies. Outside: the originals.
    EXPECT_EQ(copy.m_Inside.GetInstanceID(), rightClone.GetTransform().GetInstanceID());
    EXPECT_EQ(copy.m_Outside.GetInstanceID(), h.asset->GetInstanceID());
    EXPECT_EQ(ReferencingOf(leftClone).m_Inside.GetInstanceID(), copy.GetInstanceID());
    EXPECT_EQ(ReferencingOf(leftClone).m_Outside.GetInstanceID(), h.outer.GetTransform().GetInstanceID());
    EXPECT_EQ(&ReferencingOf(leftClone).GetGameObject(), &leftClone);
    EXPECT_TRUE(clone.IsActiveInHierarchy());

    // Cloning a clone appends a second suffix.
    Object* again = CloneObject(clone);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(again->GetName()), "Root(Clone)(Clone)");
    DestroyObjectHighLevel(again);
    DestroyObjectHighLevel(&clone);
}

TEST(Instantiate, StandaloneAssetAndWorldPlacement)
{
    InstantiatedHierarchy h;
    h.asset->SetName("Palette");
    h.asset->m_References.push_back(PPtr<Object>(h.asset));
    h.asset->m_References.push_back(PPtr<Object>(&h.root));
    TestAsset* copy = static_cast<TestAsset*>(CloneObject(*h.asset));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetName()), "Palette(Clone)");
    ASSERT_EQ(copy->m_References.size(), 2u);
    // Its reference to itself is its own copy's; the scene object stays the original.
    EXPECT_EQ(copy->m_References[0].GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(copy->m_References[1].GetInstanceID(), h.root.GetInstanceID());
    DestroyObjectHighLevel(copy);

    GameObject* placed = static_cast<GameObject*>(InstantiateObject(h.right, Vector3f(5.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 2.0f, 0.0f)));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform().GetPosition().x, 5.0f);
    const Quaternionf rotation = placed->GetTransform().GetRotation();
    EXPECT_NEAR(std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(rotation.z), 1.0f, 1e-5f);
    DestroyObjectHighLevel(placed);
}
