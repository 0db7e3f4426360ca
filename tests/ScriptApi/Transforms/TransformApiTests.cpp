// VexelEngine.Transform over test doubles of the engine's bindings: the value-type properties,
// the script-side directions, Euler angles, translation, rotation and orbit, LookAt's target test,
// the parent warning of RectTransform, the hierarchy calls and the child enumerator.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Transforms/TransformChildEnumerator.h"
#include "tests/ScriptApi/Logging/LoggingTestSupport.h"
#include "tests/ScriptApi/Transforms/TransformTestSupport.h"

using namespace VexelEngine;
using namespace TransformTests;
using LoggingTests::Catch;

namespace
{
    constexpr float kTolerance = 1e-5f;

    void ExpectNear(const Vector3& expected, const Vector3& actual)
    {
        EXPECT_NEAR(expected.x, actual.x, kTolerance);
        EXPECT_NEAR(expected.y, actual.y, kTolerance);
        EXPECT_NEAR(expected.z, actual.z, kTolerance);
    }

    // Rotations compare up to sign (q and -q are one rotation).
    void ExpectSameRotation(const Quaternion& expected, const Quaternion& actual)
    {
        float dot = expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w;
        EXPECT_NEAR(1.0f, std::fabs(dot), kTolerance) << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
    }

    bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; }

    std::vector<float> Values(const Vector3& v) { return {v.x, v.y, v.z}; }

    class TransformApiTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetEngine();
            transform = Bind(0);
        }

        Transform_Instance* transform = nullptr;
    };
}

TEST_F(TransformApiTest, VectorPropertiesGoThroughTheEngine)
{
    struct Case
    {
        const char* name;
        Vector3 (*get)(Transform_Instance*, const MethodRecord*);
        void (*set)(Transform_Instance*, Vector3, const MethodRecord*);
        Vector3 FakeTransform::*field;
    };
    const Case cases[] = {
        {"position", &Transform_get_position, &Transform_set_position, &FakeTransform::position},
        {"localPosition", &Transform_get_localPosition, &Transform_set_localPosition, &FakeTransform::localPosition},
        {"localEulerAngles", &Transform_get_localEulerAngles, &Transform_set_localEulerAngles, &FakeTransform::localEulerAngles},
        {"localScale", &Transform_get_localScale, &Transform_set_localScale, &FakeTransform::localScale},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetEngine();
        transform = Bind(0);
        Vector3 value{1.5f, -2.0f, 3.25f};
        c.set(transform, value, nullptr);
        // The engine got a copy: changing the script's variable afterwards changes nothing there.
        value.x = 99.0f;
        EXPECT_EQ(1.5f, (Fake(0).*c.field).x);
        EXPECT_EQ(-2.0f, (Fake(0).*c.field).y);
        EXPECT_EQ(3.25f, (Fake(0).*c.field).z);

        Fake(0).*c.field = Vector3{-7.0f, 8.0f, 0.5f};
        Vector3 read = c.get(transform, nullptr);
        EXPECT_EQ(-7.0f, read.x);
        EXPECT_EQ(8.0f, read.y);
        EXPECT_EQ(0.5f, read.z);
    }

    Fake(0).lossyScale = Vector3{2.0f, 3.0f, 4.0f};
    Vector3 lossy = Transform_get_lossyScale(transform, nullptr);
    EXPECT_EQ(3.0f, lossy.y);
}

TEST_F(TransformApiTest, RotationPropertiesGoThroughTheEngineAndWorldAndLocalStayApart)
{
    Quaternion world = AboutY(30.0f);
    Quaternion local = AboutX(45.0f);
    Transform_set_rotation(transform, world, nullptr);
    Transform_set_localRotation(transform, local, nullptr);
    EXPECT_TRUE(SameBits(world, Fake(0).rotation));
    EXPECT_TRUE(SameBits(local, Fake(0).localRotation));
    EXPECT_TRUE(SameBits(world, Transform_get_rotation(transform, nullptr)));
    EXPECT_TRUE(SameBits(local, Transform_get_localRotation(transform, nullptr)));
}

TEST_F(TransformApiTest, MatricesComeWholeFromTheEngine)
{
    float* worldToLocal = &Fake(0).worldToLocal.m00;
    float* localToWorld = &Fake(0).localToWorld.m00;
    for (int i = 0; i < 16; ++i)
    {
        worldToLocal[i] = static_cast<float>(i + 1);
        localToWorld[i] = static_cast<float>(-i);
    }
    Matrix4x4 toLocal = Transform_get_worldToLocalMatrix(transform, nullptr);
    Matrix4x4 toWorld = Transform_get_localToWorldMatrix(transform, nullptr);
    EXPECT_EQ(0, std::memcmp(&toLocal, &Fake(0).worldToLocal, sizeof(Matrix4x4)));
    EXPECT_EQ(0, std::memcmp(&toWorld, &Fake(0).localToWorld, sizeof(Matrix4x4)));
    EXPECT_EQ(16.0f, toLocal.m33);
    EXPECT_EQ(-12.0f, toWorld.m03);
}

TEST_F(TransformApiTest, DirectionsAreTheWorldRotationAppliedToTheAxes)
{
    // 90 degrees about y turns x onto -z and z onto x.
    Fake(0).rotation = Quaternion{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    ExpectNear(Vector3{0.0f, 0.0f, -1.0f}, Transform_get_right(transform, nullptr));
    ExpectNear(Vector3{0.0f, 1.0f, 0.0f}, Transform_get_up(transform, nullptr));
    ExpectNear(Vector3{1.0f, 0.0f, 0.0f}, Transform_get_forward(transform, nullptr));
    // The identity leaves the axes as they are.
    Fake(0).rotation = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    ExpectNear(Vector3{0.0f, 0.0f, 1.0f}, Transform_get_forward(transform, nullptr));
}

// The Euler conversions are VexelEngine.Quaternion's (internal calls whose doubles another group
// may have bound first in this process), so expectations are built from the same members.
TEST_F(TransformApiTest, EulerAnglesAreTheWorldRotationsInDegrees)
{
    Fake(0).localRotation = AboutX(10.0f);
    const Vector3 angles{20.0f, 40.0f, 60.0f};
    Transform_set_eulerAngles(transform, angles, nullptr);
    EXPECT_TRUE(SameBits(Quaternion_Euler_Vector(nullptr, angles, nullptr), Fake(0).rotation));
    EXPECT_TRUE(SameBits(AboutX(10.0f), Fake(0).localRotation));

    Fake(0).rotation = AboutY(30.0f);
    Quaternion world = AboutY(30.0f);
    Vector3 expected = Quaternion_get_eulerAngles(&world, nullptr);
    Vector3 read = Transform_get_eulerAngles(transform, nullptr);
    EXPECT_EQ(Values(expected), Values(read));
}

TEST_F(TransformApiTest, TranslateMovesInLocalSpaceForEveryRelativeToButWorld)
{
    struct Case
    {
        int32_t relativeTo;
        Vector3 expected;
        size_t directionCalls;
    };
    // Turned 90 degrees about y, local forward is world x.
    const Case cases[] = {
        {Space_Self, {11.0f, 2.0f, 3.0f}, 1},
        {Space_Global, {1.0f, 2.0f, 13.0f}, 0},
        {2, {11.0f, 2.0f, 3.0f}, 1},
        {-1, {11.0f, 2.0f, 3.0f}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.relativeTo);
        ResetEngine();
        transform = Bind(0);
        Fake(0).position = Vector3{1.0f, 2.0f, 3.0f};
        Fake(0).rotation = AboutY(90.0f);
        Transform_Translate_Space(transform, Vector3{0.0f, 0.0f, 10.0f}, static_cast<Space>(c.relativeTo), nullptr);
        ExpectNear(c.expected, Fake(0).position);
        EXPECT_EQ(c.directionCalls, CallsTo("INTERNAL_CALL_TransformDirection").size());
        EXPECT_EQ(1u, CallsTo("INTERNAL_set_position").size());
    }

    // The short forms default to local space; (x, y, z) is the vector form.
    ResetEngine();
    transform = Bind(0);
    Fake(0).rotation = AboutY(90.0f);
    Transform_Translate(transform, Vector3{0.0f, 0.0f, 1.0f}, nullptr);
    Transform_Translate_XYZ(transform, 0.0f, 0.0f, 1.0f, nullptr);
    Transform_Translate_XYZSpace(transform, 0.0f, 0.0f, 1.0f, Space_Global, nullptr);
    ExpectNear(Vector3{2.0f, 0.0f, 1.0f}, Fake(0).position);
}

TEST_F(TransformApiTest, RotateByEulerAnglesDefaultsToLocalSpace)
{
    Fake(0).rotation = AboutX(90.0f);
    // From the identity, the local rotation becomes the turn itself.
    Transform_Rotate(transform, Vector3{0.0f, 90.0f, 0.0f}, nullptr);
    Quaternion turn = Quaternion_Euler_Vector(nullptr, Vector3{0.0f, 90.0f, 0.0f}, nullptr);
    EXPECT_TRUE(SameBits(Quaternion_op_Multiply(nullptr, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, turn, nullptr), Fake(0).localRotation));
    // Local space leaves the world rotation alone and never reads it.
    EXPECT_TRUE(SameBits(AboutX(90.0f), Fake(0).rotation));
    EXPECT_TRUE(CallsTo("INTERNAL_get_rotation").empty());

    // Local rotation times the turn, in that order.
    Fake(0).localRotation = AboutX(90.0f);
    Transform_Rotate_XYZ(transform, 0.0f, 90.0f, 0.0f, nullptr);
    EXPECT_TRUE(SameBits(Quaternion_op_Multiply(nullptr, AboutX(90.0f), turn, nullptr), Fake(0).localRotation));
}

TEST_F(TransformApiTest, RotateInWorldSpaceForEveryRelativeToButSelf)
{
    const Quaternion world = AboutX(90.0f);
    const Quaternion turn = Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr);
    // R * ((R^-1 * q) * R), grouped exactly so.
    Quaternion inner = Quaternion_op_Multiply(nullptr, Quaternion_Inverse(nullptr, world, nullptr), turn, nullptr);
    inner = Quaternion_op_Multiply(nullptr, inner, world, nullptr);
    const Quaternion expected = Quaternion_op_Multiply(nullptr, world, inner, nullptr);
    for (int32_t relativeTo : {int32_t(Space_Global), 2})
    {
        SCOPED_TRACE(relativeTo);
        ResetEngine();
        transform = Bind(0);
        Fake(0).rotation = world;
        Transform_Rotate_XYZSpace(transform, 0.0f, 90.0f, 0.0f, static_cast<Space>(relativeTo), nullptr);
        EXPECT_TRUE(SameBits(expected, Fake(0).rotation));
        EXPECT_TRUE(SameBits(Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, Fake(0).localRotation));
        // The world rotation is read once for each of its three uses.
        EXPECT_EQ(3u, CallsTo("INTERNAL_get_rotation").size());
    }
}

TEST_F(TransformApiTest, RotateAboutAnAxisConvertsALocalAxisAndPassesRadians)
{
    Fake(0).rotation = AboutY(90.0f);
    Transform_Rotate_Axis(transform, Vector3{0.0f, 0.0f, 1.0f}, 180.0f, nullptr);
    // Local space: the axis goes through this component's own transform first.
    ASSERT_EQ(1u, CallsTo("Component::get_transform").size());
    std::vector<Call> directions = CallsTo("INTERNAL_CALL_TransformDirection");
    ASSERT_EQ(1u, directions.size());
    EXPECT_EQ(transform, directions[0].self);
    std::vector<Call> turns = CallsTo("INTERNAL_CALL_RotateAroundInternal");
    ASSERT_EQ(1u, turns.size());
    EXPECT_EQ(transform, turns[0].self);
    EXPECT_NEAR(1.0f, turns[0].values[0], kTolerance); // local z is world x
    EXPECT_NEAR(0.0f, turns[0].values[2], kTolerance);
    EXPECT_EQ(180.0f * 0.017453292f, turns[0].values[3]);

    for (int32_t relativeTo : {int32_t(Space_Global), 2})
    {
        SCOPED_TRACE(relativeTo);
        Calls().clear();
        Transform_Rotate_AxisSpace(transform, Vector3{0.0f, 0.0f, 1.0f}, 90.0f, static_cast<Space>(relativeTo), nullptr);
        EXPECT_TRUE(CallsTo("INTERNAL_CALL_TransformDirection").empty());
        turns = CallsTo("INTERNAL_CALL_RotateAroundInternal");
        ASSERT_EQ(1u, turns.size());
        EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 1.0f, 90.0f * 0.017453292f}), turns[0].values);
    }
}

TEST_F(TransformApiTest, RotateAroundOrbitsThePositionAndTurnsTheRotation)
{
    const Vector3 point{1.0f, 2.0f, 3.0f};
    const Vector3 axis{0.0f, 1.0f, 0.0f};
    Fake(0).position = Vector3{2.0f, 2.0f, 3.0f};
    Transform_RotateAround(transform, point, axis, 90.0f, nullptr);
    // P + AngleAxis(angle, axis) * (p - P).
    Vector3 arm = Quaternion_op_Multiply_Point(nullptr, Quaternion_AngleAxis(nullptr, 90.0f, axis, nullptr), Vector3{1.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_EQ(Values(Vector3{point.x + arm.x, point.y + arm.y, point.z + arm.z}), Values(Fake(0).position));
    std::vector<Call> turns = CallsTo("INTERNAL_CALL_RotateAroundInternal");
    ASSERT_EQ(1u, turns.size());
    EXPECT_EQ(transform, turns[0].self);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f, 90.0f * 0.017453292f}), turns[0].values);

    // About its own position it only turns.
    ResetEngine();
    transform = Bind(0);
    Fake(0).position = Vector3{4.0f, 5.0f, 6.0f};
    Transform_RotateAround(transform, Vector3{4.0f, 5.0f, 6.0f}, Vector3{1.0f, 0.0f, 0.0f}, 45.0f, nullptr);
    EXPECT_EQ(Values(Vector3{4.0f, 5.0f, 6.0f}), Values(Fake(0).position));
    ExpectSameRotation(AboutX(45.0f), Fake(0).rotation);
}

TEST_F(TransformApiTest, LookAtATransformUsesItsPositionOnlyWhileItIsAlive)
{
    Transform_Instance* target = Bind(1);
    Fake(1).position = Vector3{3.0f, 4.0f, 5.0f};
    Transform_LookAt(transform, target, nullptr);
    Transform_LookAt_Up(transform, target, Vector3{0.0f, 0.0f, 1.0f}, nullptr);
    Transform_LookAt_Position(transform, Vector3{7.0f, 8.0f, 9.0f}, nullptr);
    std::vector<Call> looks = CallsTo("INTERNAL_CALL_LookAt");
    ASSERT_EQ(3u, looks.size());
    EXPECT_EQ(transform, looks[0].self);
    EXPECT_EQ((std::vector<float>{3.0f, 4.0f, 5.0f, 0.0f, 1.0f, 0.0f}), looks[0].values);
    EXPECT_EQ((std::vector<float>{3.0f, 4.0f, 5.0f, 0.0f, 0.0f, 1.0f}), looks[1].values);
    EXPECT_EQ((std::vector<float>{7.0f, 8.0f, 9.0f, 0.0f, 1.0f, 0.0f}), looks[2].values);

    // A null or destroyed target does nothing, and raises nothing.
    Calls().clear();
    Kill(target);
    EXPECT_EQ(nullptr, Catch([&] { Transform_LookAt(transform, target, nullptr); }));
    EXPECT_EQ(nullptr, Catch([&] { Transform_LookAt_Up(transform, nullptr, Vector3{0.0f, 1.0f, 0.0f}, nullptr); }));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(TransformApiTest, PointsAndDirectionsConvertThroughTheEngine)
{
    Fake(0).position = Vector3{10.0f, 0.0f, 0.0f};
    Fake(0).rotation = AboutY(90.0f);
    Fake(0).localScale = Vector3{2.0f, 2.0f, 2.0f};
    ExpectNear(Vector3{10.0f, 0.0f, 0.0f}, Transform_TransformPoint_XYZ(transform, 0.0f, 0.0f, 0.0f, nullptr));
    Vector3 world = Transform_TransformPoint(transform, Vector3{0.0f, 0.0f, 1.0f}, nullptr);
    ExpectNear(Vector3{12.0f, 0.0f, 0.0f}, world);
    ExpectNear(Vector3{0.0f, 0.0f, 1.0f}, Transform_InverseTransformPoint(transform, world, nullptr));
    Vector3 direction = Transform_TransformDirection(transform, Vector3{1.0f, 0.0f, 0.0f}, nullptr);
    ExpectNear(Vector3{0.0f, 0.0f, -1.0f}, direction);
    ExpectNear(Vector3{1.0f, 0.0f, 0.0f}, Transform_InverseTransformDirection(transform, direction, nullptr));
    for (const char* name : {"INTERNAL_CALL_TransformPoint", "INTERNAL_CALL_InverseTransformPoint", "INTERNAL_CALL_TransformDirection",
                             "INTERNAL_CALL_InverseTransformDirection"})
        for (const Call& call : CallsTo(name))
            EXPECT_EQ(transform, call.self) << name;
    EXPECT_EQ(Values(Vector3{0.0f, 0.0f, 0.0f}), CallsTo("INTERNAL_CALL_TransformPoint")[0].values);
}

TEST_F(TransformApiTest, SettingTheParentOfARectTransformWarnsOncePerCallAndStillSetsIt)
{
    std::vector<LoggingTests::LoggedMessage> logged;
    LoggingTests::RecordEngineLog(&logged);
    Transform_Instance* parent = Bind(1);
    Transform_Instance* rect = Bind(2, &RectTransform_Class);
    Transform_Instance* derived = Bind(3, &CustomRectTransform_Class);

    Transform_set_parent(transform, parent, nullptr);
    EXPECT_TRUE(logged.empty());

    Transform_set_parent(rect, parent, nullptr);
    Transform_set_parent(rect, nullptr, nullptr);
    ASSERT_EQ(2u, logged.size());
    for (const LoggingTests::LoggedMessage& message : logged)
    {
        EXPECT_EQ(2, message.type); // warning
        EXPECT_EQ(rect, message.context);
        EXPECT_NE(std::string::npos, message.text.find("RectTransform"));
    }
    // Only exactly RectTransform warns, not a class derived from it.
    Transform_set_parent(derived, parent, nullptr);
    EXPECT_EQ(2u, logged.size());
    LoggingTests::RecordEngineLog(nullptr);

    std::vector<Call> sets = CallsTo("set_parentInternal");
    ASSERT_EQ(4u, sets.size());
    EXPECT_EQ(rect, sets[1].self);
    EXPECT_EQ(parent, sets[1].reference);
    EXPECT_EQ(nullptr, sets[2].reference);
    EXPECT_EQ(parent, Transform_get_parent(derived, nullptr));
    EXPECT_EQ(nullptr, Transform_get_parent(rect, nullptr));
}

TEST_F(TransformApiTest, HierarchyMembersAreTheEnginesAnswers)
{
    Transform_Instance* child = Bind(1);
    Transform_Instance* grandChild = Bind(2);
    Transform_Instance* stranger = Bind(3);
    AddChild(0, 1);
    AddChild(1, 2);
    EXPECT_EQ(1, Transform_get_childCount(transform, nullptr));
    EXPECT_EQ(child, Transform_GetChild(transform, 0, nullptr));
    EXPECT_EQ(transform, Transform_get_parent(child, nullptr));
    EXPECT_TRUE(Transform_IsChildOf(grandChild, transform, nullptr));
    EXPECT_FALSE(Transform_IsChildOf(stranger, transform, nullptr));

    ManagedString* name = LoggingTests::Text("Arm/Hand");
    EXPECT_EQ(child, Transform_Find(transform, name, nullptr));
    EXPECT_EQ(child, Transform_FindChild(transform, name, nullptr));
    std::vector<Call> finds = CallsTo("Find");
    ASSERT_EQ(2u, finds.size());
    EXPECT_EQ(name, finds[0].reference);
    EXPECT_EQ(name, finds[1].reference);

    Transform_set_hasChanged(transform, 1, nullptr);
    EXPECT_EQ(1, Fake(0).hasChanged);
    Fake(0).hasChanged = 0;
    EXPECT_FALSE(Transform_get_hasChanged(transform, nullptr));

    Transform_DetachChildren(transform, nullptr);
    EXPECT_EQ(0, Transform_get_childCount(transform, nullptr));
    EXPECT_EQ(nullptr, Transform_get_parent(child, nullptr));
}

TEST_F(TransformApiTest, NullOrDestroyedTransformRaisesNullReference)
{
    Transform_Instance* dead = Bind(1);
    Kill(dead);
    const std::function<void(Transform_Instance*)> members[] = {
        [](Transform_Instance* t) { Transform_get_position(t, nullptr); },
        [](Transform_Instance* t) { Transform_Translate(t, Vector3{1.0f, 0.0f, 0.0f}, nullptr); },
        [](Transform_Instance* t) { Transform_Rotate(t, Vector3{0.0f, 90.0f, 0.0f}, nullptr); },
        [](Transform_Instance* t) { Transform_Rotate_Axis(t, Vector3{0.0f, 1.0f, 0.0f}, 10.0f, nullptr); },
        [](Transform_Instance* t) { Transform_set_parent(t, nullptr, nullptr); },
        [](Transform_Instance* t) { Transform_get_forward(t, nullptr); },
        [](Transform_Instance* t) { Transform_get_childCount(t, nullptr); },
    };
    for (Transform_Instance* receiver : {static_cast<Transform_Instance*>(nullptr), dead})
        for (size_t i = 0; i < std::size(members); ++i)
        {
            ManagedException* raised = Catch([&] { members[i](receiver); });
            ASSERT_NE(nullptr, raised) << i;
            EXPECT_EQ(&NullReferenceException_Class, raised->klass) << i;
        }
}
