#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    void ExpectSameRotation(const Quaternionf& a, const Quaternionf& b)
    {
        EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, 1e-4f);
    }
}

TEST(TransformScale, ClassificationOfLocalScales)
{
    struct Case { Vector3f scale; int type; } cases[] = {
        {Vector3f(-2, -2, -2), 6}, {Vector3f(2, 2, 2), 1}, {Vector3f(1.00005f, 1, 1), 0}, {Vector3f(1, 1, -1), 6},
        {Vector3f(1, 2, 3), 2}, {Vector3f(NAN, 1, 1), 2},
    };
    GameObject& go = NewTestGameObject("scale");
    for (const Case& c : cases)
    {
        go.GetTransform().SetLocalScale(c.scale);
        EXPECT_EQ(int(go.GetTransform().GetLocalScaleType()), c.type) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
    DestroyTestGameObject(go);
}

TEST(TransformScale, TwoMirroredAncestorsCancel)
{
    GameObject& a = NewTestGameObject("a");
    GameObject& b = NewTestGameObject("b");
    GameObject& c = NewTestGameObject("c");
    b.GetTransform().SetParent(&a.GetTransform(), 0);
    c.GetTransform().SetParent(&b.GetTransform(), 0);
    a.GetTransform().SetLocalScale(Vector3f(1, 1, -1));
    b.GetTransform().SetLocalScale(Vector3f(1, 1, -1));
    Matrix4x4f m;
    EXPECT_EQ(c.GetTransform().CalculateWorldMatrixAndType(m) & kOddNegativeScaleTransform, 0);
    EXPECT_NE(a.GetTransform().CalculateWorldMatrixAndType(m) & kOddNegativeScaleTransform, 0);
    EXPECT_EQ(b.GetTransform().CalculateWorldMatrixAndType(m) & kOddNegativeScaleTransform, 0);
    DestroyTestGameObject(a);
}

TEST(TransformHierarchy, FortyDeepChainMatchesTheProductOfLocalMatrices)
{
    std::vector<GameObject*> chain;
    Matrix4x4f expected;
    for (int i = 0; i < 40; ++i)
    {
        GameObject& go = NewTestGameObject("link");
        if (!chain.empty())
            go.GetTransform().SetParent(&chain.back()->GetTransform(), 0);
        go.GetTransform().SetLocalPosition(Vector3f(0.5f, float(i % 3) * 0.1f, 0.25f));
        go.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(0.05f, 0.1f * float(i % 5), 0.02f), 4));
        go.GetTransform().SetLocalScale(i % 7 == 0 ? Vector3f(1.01f, 1.0f, 0.99f) : Vector3f(1, 1, 1));
        Matrix4x4f local;
        local.SetTRS(go.GetTransform().GetLocalPosition(), go.GetTransform().GetLocalRotation(), go.GetTransform().GetLocalScale());
        expected = expected * local;
        chain.push_back(&go);
    }
    Transform& leaf = chain.back()->GetTransform();
    EXPECT_EQ(leaf.GetDepth(), 39);
    Matrix4x4f world = leaf.GetLocalToWorldMatrix();
    EXPECT_TRUE(MatricesNearlyEqual(world, expected, 1e-3f));
    ExpectNear(leaf.GetPosition(), expected.GetPosition());
    ExpectNear(leaf.TransformPoint(Vector3f(0, 0, 0)), expected.GetPosition());
    // The cached matrix agrees, and a change up the chain invalidates it.
    EXPECT_TRUE(leaf.IsWorldCacheValid());
    EXPECT_TRUE(MatricesNearlyEqual(leaf.GetLocalToWorldMatrix(), expected, 1e-3f));
    chain[3]->GetTransform().SetLocalPosition(Vector3f(9, 9, 9));
    EXPECT_FALSE(leaf.IsWorldCacheValid());
    ExpectNear(leaf.GetLocalToWorldMatrix().GetPosition(), leaf.GetPosition());
    ExpectNear(leaf.InverseTransformPoint(leaf.GetPosition()), Vector3f(0, 0, 0));
    DestroyTestGameObject(*chain.front());
}

TEST(TransformHierarchy, ReparentingWithAndWithoutKeepingTheWorldPose)
{
    GameObject& parent = NewTestGameObject("parent");
    GameObject& child = NewTestGameObject("child");
    TestProbe& probe = AddTestComponent<TestProbe>(child);
    probe.tag = "c";
    parent.GetTransform().SetLocalPosition(Vector3f(10, 0, 0));
    parent.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(0, 1.0f, 0), 4));
    parent.GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    child.GetTransform().SetLocalPosition(Vector3f(1, 2, 3));

    Vector3f worldBefore = child.GetTransform().GetPosition();
    Quaternionf rotationBefore = child.GetTransform().GetRotation();
    ASSERT_TRUE(child.GetTransform().SetParent(&parent.GetTransform(), Transform::kKeepWorldPose));
    ExpectNear(child.GetTransform().GetPosition(), worldBefore);
    ExpectSameRotation(child.GetTransform().GetRotation(), rotationBefore);
    ExpectNear(child.GetTransform().GetLossyScale(), Vector3f(1, 1, 1));

    ASSERT_TRUE(child.GetTransform().SetParent(nullptr, 0));
    TestEvents().clear();
    Vector3f local = child.GetTransform().GetLocalPosition();
    ASSERT_TRUE(child.GetTransform().SetParent(&parent.GetTransform(), 0));
    ExpectNear(child.GetTransform().GetLocalPosition(), local);
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"OnTransformChanged:c:43", "OnTransformParentChanged:c"}));

    // The current parent is accepted silently; itself or a descendant is refused.
    TestEvents().clear();
    EXPECT_TRUE(child.GetTransform().SetParent(&parent.GetTransform()));
    EXPECT_FALSE(parent.GetTransform().SetParent(&child.GetTransform()));
    EXPECT_FALSE(child.GetTransform().SetParent(&child.GetTransform()));
    EXPECT_TRUE(TestEvents().empty());
    DestroyTestGameObject(parent);
}

TEST(TransformHierarchy, PathSearchAndRepair)
{
    GameObject& root = NewTestGameObject("pathroot");
    GameObject& a = NewTestGameObject("a");
    GameObject& b = NewTestGameObject("b");
    a.GetTransform().SetParent(&root.GetTransform());
    b.GetTransform().SetParent(&root.GetTransform());
    EXPECT_EQ(a.GetTransform().FindChildByPath("../b", false), &b.GetTransform());
    EXPECT_EQ(root.GetTransform().FindChildByPath("a", false), &a.GetTransform());
    EXPECT_EQ(FindTransformByPath("pathroot/b"), &b.GetTransform());
    EXPECT_EQ(FindTransformByPath("/pathroot/a"), &a.GetTransform());
    EXPECT_EQ(FindTransformByPath("/a"), nullptr);
    EXPECT_EQ(b.GetTransform().GetPathFrom(nullptr), "pathroot/b");

    // A deeper path than the recursion limit fails instead of overflowing the stack.
    std::string deep;
    for (int i = 0; i < 2001; ++i)
        deep += "../";
    EXPECT_EQ(a.GetTransform().FindChildByPath(deep.c_str(), false), nullptr);

    LogCapture log;
    ConsoleCapture console;
    Transform& r = root.GetTransform();
    const_cast<dynamic_array<Transform*>&>(r.GetChildren()).push_back(&a.GetTransform());
    r.CheckConsistency();
    EXPECT_EQ(r.GetChildrenCount(), 2u);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent"), 1);
    // A message about the data names no source file of the engine.
    EXPECT_NE(console.Text().find("removed extraneous links from parent"), std::string::npos);
    EXPECT_NE(console.Text().find("(Filename:  Line: 0)"), std::string::npos) << console.Text();
    EXPECT_EQ(console.Text().find(".cpp"), std::string::npos) << console.Text();
    DestroyTestGameObject(root);
}

TEST(TransformDeferred, NegatedRotationChangesNothingAndFlushSendsOnce)
{
    GameObject& go = NewTestGameObject("deferred");
    TestProbe& probe = AddTestComponent<TestProbe>(go);
    probe.tag = "d";
    Transform& t = go.GetTransform();
    t.SetLocalRotation(EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.1f), 4));
    Quaternionf q = t.GetLocalRotation();
    t.FlushChangesRecursive();
    TestEvents().clear();
    t.SetLocalRotationDeferred(-q);
    EXPECT_EQ(t.GetPendingChangeMask(), 0);
    t.SetLocalPositionDeferred(Vector3f(1, 0, 0));
    t.SetLocalScaleDeferred(Vector3f(2, 2, 2));
    EXPECT_TRUE(TestEvents().empty());
    t.FlushChangesRecursive();
    EXPECT_EQ(TestEvents(), (std::vector<std::string>{"OnTransformChanged:d:9"}));
    DestroyTestGameObject(go);
}

TEST(RectTransformLayout, AnchorsAndPivotsInsideTheParentRectangle)
{
    GameObject& parentGO = NewTestGameObject("canvas");
    EngineString error;
    RectTransform* parent = static_cast<RectTransform*>(AddComponentByName(parentGO, "RectTransform", &error));
    ASSERT_NE(parent, nullptr) << error.c_str();
    EXPECT_EQ(&parentGO.GetTransform(), parent);
    RectTransformRect r = parent->GetRect();
    EXPECT_EQ(r, (RectTransformRect{-50, -50, 100, 100}));

    parent->SetSizeDelta(Vector2f(200, 100));
    GameObject& childGO = NewTestGameObject("panel");
    RectTransform* child = static_cast<RectTransform*>(AddComponentByName(childGO, "RectTransform", &error));
    ASSERT_NE(child, nullptr);
    TestProbe& parentProbe = AddTestComponent<TestProbe>(parentGO);
    parentProbe.tag = "parent";
    TestProbe& childProbe = AddTestComponent<TestProbe>(childGO);
    childProbe.tag = "child";
    child->SetParent(parent, 0);
    child->SetAnchorMin(Vector2f(0, 0));
    child->SetAnchorMax(Vector2f(1, 1));
    child->SetSizeDelta(Vector2f(0, 0));
    EXPECT_EQ(child->GetRect(), (RectTransformRect{-100, -50, 200, 100}));

    TestEvents().clear();
    parent->SetSizeDelta(Vector2f(300, 100));
    EXPECT_EQ(child->GetRect().width, 300.0f);
    EXPECT_EQ(std::count(TestEvents().begin(), TestEvents().end(), "OnRectTransformDimensionsChange:child"), 1);
    EXPECT_EQ(std::count(TestEvents().begin(), TestEvents().end(), "OnRectTransformDimensionsChange:parent"), 1);

    // A pivot at the lower-left corner puts the local position at the anchor-min point of the
    // parent's rectangle (-150, -50); the rectangle is then relative to it.
    child->SetSizeDelta(Vector2f(-100, -50));
    child->SetPivot(Vector2f(0, 0));
    ExpectNear(child->GetLocalPosition(), Vector3f(-150, -50, 0));
    EXPECT_EQ(child->GetRect(), (RectTransformRect{0, 0, 200, 50}));

    // Moving the local position moves the anchored position by the same amount.
    Vector2f anchored = child->GetAnchoredPosition();
    child->SetLocalPosition(child->GetLocalPosition() + Vector3f(5, 7, 0));
    EXPECT_NEAR(child->GetAnchoredPosition().x, anchored.x + 5, 1e-4f);
    EXPECT_NEAR(child->GetAnchoredPosition().y, anchored.y + 7, 1e-4f);

    TestEvents().clear();
    child->SetAnchoredPosition(child->GetAnchoredPosition() + Vector2f(5e-5f, 0));
    EXPECT_TRUE(TestEvents().empty());
    DestroyTestGameObject(parentGO);
}
