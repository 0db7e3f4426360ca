// The engine functions of the script API's calls where they compute or check something themselves:
// the random generator, the quaternion, vector and rect-offset arithmetic, the time scale's range,
// the key and mouse-button checks, the composition state, the curve's keys, the render-texture
// format check, the transform's child bounds and missing native objects.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptBindings/AnimationCurveScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/InputScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/MathScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/TimeScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/TransformScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Misc/RandomState.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Mono/ScriptingTestImage.h"

namespace
{
    namespace VE = VexelEngine;

    ManagedException* Raised(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            return wrapper.exception;
        }
        return nullptr;
    }

    std::string BindingMessageOf(ManagedException* exception)
    {
        EngineString text = ScriptingStringToUtf8(exception->message);
        return std::string(text.c_str(), text.size());
    }

    template<class T, class V>
    T* As(V& value)
    {
        return reinterpret_cast<T*>(&value);
    }

    void ExpectQuaternion(const Quaternionf& expected, const Quaternionf& actual, const char* what)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-6f) << what;
        EXPECT_NEAR(expected.y, actual.y, 1e-6f) << what;
        EXPECT_NEAR(expected.z, actual.z, 1e-6f) << what;
        EXPECT_NEAR(expected.w, actual.w, 1e-6f) << what;
    }

    // A game manager of the slot for the test, the previous one back afterwards.
    template<class Manager>
    class ManagerInSlot
    {
    public:
        explicit ManagerInSlot(int slot) : m_Slot(slot), m_Previous(GetManagerFromContext(slot))
        {
            m_Manager = static_cast<Manager*>(Object::Produce(Manager::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Manager->SetDefaultValues();
            SetManagerInContext(slot, m_Manager);
        }
        ~ManagerInSlot()
        {
            SetManagerInContext(m_Slot, m_Previous);
            Object::DeleteObject(m_Manager);
        }
        Manager& operator*() const { return *m_Manager; }

    private:
        int m_Slot;
        GameManager* m_Previous;
        Manager* m_Manager;
    };
}

TEST(ScriptBindingRandom, DrawsFollowTheGeneratorAndTheRangesKeepTheirEnds)
{
    RandomState& state = GetRandomState();
    const RandomState saved = state;

    // x = 0 makes t zero: the draw is w ^ (w >> 19), all 23 low bits for w = 0x7FFFF0.
    state = RandomState{0, 0, 0, 0x7FFFF0u};
    EXPECT_EQ(1.0f, RandomScriptBindings::get_value());
    state = RandomState{0, 0, 0, 0x7FFFF0u};
    EXPECT_EQ(-3.5f, RandomScriptBindings::Range(-3.5f, 8.0f));
    EXPECT_EQ(0.0f, RandomScriptBindings::RandomUnit(0xFF800000u));

    // Equal ends answer without a draw.
    state.Seed(1234);
    const RandomState before = state;
    EXPECT_EQ(5, RandomScriptBindings::RandomRangeInt(5, 5));
    EXPECT_EQ(0, std::memcmp(&before, &state, sizeof(state)));

    struct Case
    {
        int32_t min, max;
        int64_t low, high;  // inclusive
    };
    const Case cases[] = {
        {0, 10, 0, 9},
        {10, 0, 1, 10},
        {-3, 2, -3, 1},
        {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 1},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 2000; ++i)
        {
            const int64_t value = RandomScriptBindings::RandomRangeInt(c.min, c.max);
            ASSERT_GE(value, c.low) << c.min << ".." << c.max;
            ASSERT_LE(value, c.high) << c.min << ".." << c.max;
        }

    for (int i = 0; i < 1000; ++i)
    {
        Vector3f point;
        RandomScriptBindings::INTERNAL_get_insideUnitSphere(As<VE::Vector3>(point));
        ASSERT_LE(Magnitude(point), 1.0f + 1e-6f);
    }
    state = saved;
}

TEST(ScriptBindingQuaternion, ComputesInPlaceWithTheirFallbacks)
{
    Quaternionf q;
    Vector3f axis(0.0f, 0.0f, 2.0f);
    QuaternionScriptBindings::INTERNAL_CALL_AngleAxis(90.0f, As<VE::Vector3>(axis), As<VE::Quaternion>(q));
    ExpectQuaternion(Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f), q, "angle axis");
    for (float length : {0.0f, 1e-7f})
    {
        axis = Vector3f(0.0f, 0.0f, length);
        QuaternionScriptBindings::INTERNAL_CALL_AngleAxis(90.0f, As<VE::Vector3>(axis), As<VE::Quaternion>(q));
        EXPECT_EQ(1.0f, q.w) << "a short axis gives the identity";
    }

    Quaternionf a(1.0f, 2.0f, 3.0f, 4.0f), inverse;
    QuaternionScriptBindings::INTERNAL_CALL_Inverse(As<VE::Quaternion>(a), As<VE::Quaternion>(inverse));
    ExpectQuaternion(Quaternionf(-1.0f, -2.0f, -3.0f, 4.0f), inverse, "the conjugate, not normalised");

    // q and -q are one rotation: the interpolation takes the short way and normalises.
    Quaternionf r = Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), minus(-r.x, -r.y, -r.z, -r.w), lerped;
    QuaternionScriptBindings::INTERNAL_CALL_Lerp(As<VE::Quaternion>(r), As<VE::Quaternion>(minus), 0.5f, As<VE::Quaternion>(lerped));
    ExpectQuaternion(r, lerped, "lerp to the negated");
    QuaternionScriptBindings::INTERNAL_CALL_Lerp(As<VE::Quaternion>(r), As<VE::Quaternion>(a), -1.0f, As<VE::Quaternion>(lerped));
    ExpectQuaternion(r, lerped, "t below 0 is 0");

    Vector3f euler(0.0f, 1.5707964f, 0.0f);
    QuaternionScriptBindings::INTERNAL_CALL_Internal_FromEulerRad(As<VE::Vector3>(euler), As<VE::Quaternion>(q));
    ExpectQuaternion(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f), q, "from euler");
    Quaternionf zero(0.0f, 0.0f, 0.0f, 0.0f);
    QuaternionScriptBindings::INTERNAL_CALL_Internal_ToEulerRad(As<VE::Quaternion>(zero), As<VE::Vector3>(euler));
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), euler);

    ScriptingLogCapture capture;
    Vector3f forward(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    QuaternionScriptBindings::INTERNAL_CALL_LookRotation(As<VE::Vector3>(forward), As<VE::Vector3>(up), As<VE::Quaternion>(q));
    ExpectQuaternion(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), q, "zero forward");
    EXPECT_EQ(1, capture.Count("Look rotation viewing vector is zero"));
}

TEST(ScriptBindingRectOffset, RemovesTheOffsetsAndAMissingRecordRaises)
{
    ScriptingNativeRecordWrapper offset{};
    ManagedObjectHeader* self = &offset;
    RectOffsetScriptBindings::Init(self);
    RectOffsetScriptBindings::set_left(self, 2);
    RectOffsetScriptBindings::set_right(self, 3);
    RectOffsetScriptBindings::set_top(self, 4);
    RectOffsetScriptBindings::set_bottom(self, 5);
    EXPECT_EQ(5, RectOffsetScriptBindings::get_horizontal(self));
    EXPECT_EQ(9, RectOffsetScriptBindings::get_vertical(self));
    Rectf rect(0.0f, 0.0f, 10.0f, 10.0f), removed;
    RectOffsetScriptBindings::INTERNAL_CALL_Remove(self, As<VE::Rect>(rect), As<VE::Rect>(removed));
    EXPECT_EQ(2.0f, removed.x);
    EXPECT_EQ(4.0f, removed.y);
    EXPECT_EQ(5.0f, removed.width);
    EXPECT_EQ(1.0f, removed.height);

    // Cleaned up twice: the second finds nothing to free; then every accessor raises.
    RectOffsetScriptBindings::Cleanup(self);
    RectOffsetScriptBindings::Cleanup(self);
    ManagedException* raised = Raised([&] { RectOffsetScriptBindings::get_left(self); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(&NullReferenceException_Class, raised->klass);
    EXPECT_EQ("GetRef", BindingMessageOf(raised));
}

TEST(ScriptBindingTime, TimeScaleOutsideZeroToHundredIsLoggedAndIgnored)
{
    ManagerInSlot<TimeManager> time(kTimeManager);
    struct Case
    {
        float value;
        bool accepted;
    };
    const Case cases[] = {{100.0f, true}, {0.0f, true}, {2.5f, true}, {100.5f, false}, {-0.01f, false}, {std::nanf(""), false}};
    for (const Case& c : cases)
    {
        TimeScriptBindings::set_timeScale(1.0f);
        ScriptingLogCapture capture;
        TimeScriptBindings::set_timeScale(c.value);
        EXPECT_EQ(c.accepted ? c.value : 1.0f, TimeScriptBindings::get_timeScale()) << c.value;
        EXPECT_EQ(c.accepted ? 0 : 1, capture.Count("Time.timeScale is out of range. Needs to be between 0 and 100.")) << c.value;
    }
}

TEST(ScriptBindingInput, KeyCodesAndMouseButtonsOutsideTheirRangesRaise)
{
    ManagerInSlot<InputManager> input(kInputManager);
    EXPECT_EQ(0, InputScriptBindings::GetKeyInt(0));
    EXPECT_EQ(0, InputScriptBindings::GetKeyInt(569));
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"key 570", [] { InputScriptBindings::GetKeyInt(570); }, "Invalid KeyCode enum."},
        {"key -1", [] { InputScriptBindings::GetKeyDownInt(-1); }, "Invalid KeyCode enum."},
        {"button -1", [] { InputScriptBindings::GetMouseButton(-1); }, "Invalid mouse button index."},
        {"button 7", [] { InputScriptBindings::GetMouseButtonUp(7); }, "Invalid mouse button index."},
    };
    for (const Case& c : cases)
    {
        ManagedException* raised = Raised(c.call);
        ASSERT_NE(nullptr, raised) << c.what;
        EXPECT_EQ(&ArgumentException_Class, raised->klass) << c.what;
        EXPECT_EQ(c.message, BindingMessageOf(raised)) << c.what;
    }
    EXPECT_EQ(0, InputScriptBindings::GetMouseButton(6));
}

TEST(ScriptBindingTransform, WorldValuesGoThroughTheParentAndBadReceiversOrIndexesRaise)
{
    const char* const components[] = {"Transform", nullptr};
    GameObject& parent = CreateGameObject("Parent", components);
    GameObject& child = CreateGameObject("Child", components);
    child.GetTransform().SetParent(parent.GetTransformPtr());
    parent.GetTransform().SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    auto* parentWrapper = reinterpret_cast<VE::Transform_Instance*>(GetManagedWrapper(parent.GetTransformPtr()));
    auto* childWrapper = reinterpret_cast<VE::Transform_Instance*>(GetManagedWrapper(child.GetTransformPtr()));
    ASSERT_NE(nullptr, childWrapper);

    Vector3f world(1.0f, 2.0f, 8.0f), local;
    TransformScriptBindings::INTERNAL_set_position(childWrapper, As<VE::Vector3>(world));
    TransformScriptBindings::INTERNAL_get_localPosition(childWrapper, As<VE::Vector3>(local));
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 5.0f), local);
    EXPECT_EQ(1, TransformScriptBindings::get_childCount(parentWrapper));
    EXPECT_EQ(childWrapper, TransformScriptBindings::GetChild(parentWrapper, 0));
    EXPECT_EQ(parentWrapper, TransformScriptBindings::get_parentInternal(childWrapper));
    EXPECT_EQ(1, TransformScriptBindings::IsChildOf(childWrapper, parentWrapper));

    for (int32_t index : {-1, 1})
    {
        ManagedException* raised = Raised([&] { TransformScriptBindings::GetChild(parentWrapper, index); });
        ASSERT_NE(nullptr, raised) << index;
        EXPECT_STREQ("VexelException", raised->klass->name);
        EXPECT_EQ("Transform child out of bounds", BindingMessageOf(raised));
    }
    // A null parent, a null receiver and a wrapper whose transform is gone all raise the empty
    // null reference.
    ScriptingObjectWrapper dead{};
    const std::function<void()> calls[] = {
        [&] { TransformScriptBindings::IsChildOf(childWrapper, nullptr); },
        [&] { TransformScriptBindings::INTERNAL_get_position(nullptr, As<VE::Vector3>(world)); },
        [&] { TransformScriptBindings::INTERNAL_get_position(reinterpret_cast<VE::Transform_Instance*>(&dead), As<VE::Vector3>(world)); },
    };
    for (const auto& call : calls)
    {
        ManagedException* raised = Raised(call);
        ASSERT_NE(nullptr, raised);
        EXPECT_EQ(&NullReferenceException_Class, raised->klass);
        EXPECT_EQ("", BindingMessageOf(raised));
    }

    // Detaching keeps the child's world position.
    TransformScriptBindings::DetachChildren(parentWrapper);
    EXPECT_EQ(0, TransformScriptBindings::get_childCount(parentWrapper));
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 8.0f), child.GetTransform().GetPosition());
    DestroyObjectHighLevel(&child);
    DestroyObjectHighLevel(&parent);
}

TEST(ScriptBindingStrings, AUTF16StringBorrowsTheManagedCharactersAndFreesWhatItOwned)
{
    ManagedString* text = ScriptingStringNew("h\xC3\xA9!");
    UTF16String borrowed("owned before");
    ASSERT_TRUE(borrowed.Owns());
    ScriptingStringToUTF16(text, borrowed);
    EXPECT_FALSE(borrowed.Owns());
    ASSERT_EQ(3, borrowed.GetLength());
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(text->chars), borrowed.GetData());
    EXPECT_EQ(0xE9, borrowed[1]);

    // A copy owns its units; null and empty strings give an empty one.
    UTF16String copy(borrowed);
    EXPECT_TRUE(copy.Owns());
    EXPECT_EQ(0x21, copy[2]);
    for (ManagedString* empty : {static_cast<ManagedString*>(nullptr), ScriptingStringNew("")})
    {
        ScriptingStringToUTF16(empty, borrowed);
        EXPECT_EQ(0, borrowed.GetLength());
        EXPECT_EQ(nullptr, borrowed.GetData());
    }
}

TEST(ScriptBindingInput, TheCompositionStateIsTheInputManagers)
{
    ManagerInSlot<InputManager> input(kInputManager);
    InputScriptBindings::set_imeCompositionMode(2);
    EXPECT_EQ(2, (*input).GetIMECompositionMode());
    (*input).SetCompositionString("kana");
    EXPECT_EQ("kana", ScriptingStringToUtf8(InputScriptBindings::get_compositionString()));
    Vector2f cursor(12.5f, -3.0f);
    InputScriptBindings::INTERNAL_set_compositionCursorPos(As<VE::Vector2>(cursor));
    EXPECT_EQ(12.5f, (*input).GetCompositionCursorPos()[0]);
    EXPECT_EQ(-3.0f, (*input).GetCompositionCursorPos()[1]);
    ManagedException* raised = Raised([] { InputScriptBindings::INTERNAL_set_compositionCursorPos(nullptr); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(&NullReferenceException_Class, raised->klass);
}

// The binding clamps t to 0..1 before the math library's slerp.
TEST(ScriptBindingVector3, SlerpClampsTheFraction)
{
    struct Case
    {
        float t, clamped;
    };
    const Case cases[] = {{-1.0f, 0.0f}, {0.75f, 0.75f}, {2.0f, 1.0f}};
    for (const Case& c : cases)
    {
        Vector3f a(1, 0, 0), b(0, 0, 3), result;
        Vector3ScriptBindings::INTERNAL_CALL_Slerp(As<VE::Vector3>(a), As<VE::Vector3>(b), c.t, As<VE::Vector3>(result));
        const Vector3f expected = Vector3Slerp(a, b, c.clamped);
        EXPECT_EQ(expected, result) << c.t;
    }
}

// Init drops non-finite keys and sorts by time; the key reads raise "GetKey" for an index outside
// the keys (before looking for the curve) and "GetRef" without a curve.
TEST(ScriptBindingAnimationCurve, KeysAreSortedFiniteAndReadByIndex)
{
    const float nan = std::nanf("");
    const Keyframe keys[] = {Keyframe(1.0f, 3.0f), Keyframe(nan, 1.0f), Keyframe(0.0f, 2.0f), Keyframe(2.0f, INFINITY)};
    ManagedArray* array = ScriptingArrayNew(&Single_Class, sizeof(Keyframe), 4);
    std::memcpy(array->Elements(), keys, sizeof(keys));
    ScriptingNativeRecordWrapper curve{};
    AnimationCurveScriptBindings::Init(&curve, array);
    ASSERT_EQ(2, AnimationCurveScriptBindings::GetLength(&curve));
    Keyframe key;
    AnimationCurveScriptBindings::INTERNAL_CALL_GetKey_Internal(&curve, 0, reinterpret_cast<VE::Keyframe*>(&key));
    EXPECT_EQ(0.0f, key.time);
    EXPECT_EQ(2.0f, key.value);
    AnimationCurveScriptBindings::INTERNAL_CALL_GetKey_Internal(&curve, 1, reinterpret_cast<VE::Keyframe*>(&key));
    EXPECT_EQ(1.0f, key.time);
    EXPECT_EQ(2.5f, AnimationCurveScriptBindings::Evaluate(&curve, 0.5f));

    ScriptingNativeRecordWrapper none{};
    struct Case
    {
        ScriptingNativeRecordWrapper* self;
        int32_t index;
        ManagedClassRecord* raised;
        const char* message;
    };
    const Case cases[] = {{&curve, 2, &IndexOutOfRangeException_Class, "GetKey"}, {&curve, -1, &IndexOutOfRangeException_Class, "GetKey"},
                          {&none, -1, &IndexOutOfRangeException_Class, "GetKey"}, {&none, 0, &NullReferenceException_Class, "GetRef"}};
    for (const Case& c : cases)
    {
        ManagedException* raised = Raised([&] { AnimationCurveScriptBindings::INTERNAL_CALL_GetKey_Internal(c.self, c.index, reinterpret_cast<VE::Keyframe*>(&key)); });
        ASSERT_NE(nullptr, raised) << c.index;
        EXPECT_EQ(c.raised, raised->klass) << c.index;
        EXPECT_EQ(c.message, BindingMessageOf(raised)) << c.index;
    }
    ManagedException* raised = Raised([&] { AnimationCurveScriptBindings::GetKeys(&none); });
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ("GetRef", BindingMessageOf(raised));
    AnimationCurveScriptBindings::Cleanup(&curve);
}

// Keys of equal time keep the order the script gave them, among enough keys that an unstable sort
// reorders them.
TEST(ScriptBindingAnimationCurve, KeysOfEqualTimeKeepTheirOrder)
{
    std::vector<Keyframe> given;
    for (int i = 0; i < 40; ++i)
        given.push_back(Keyframe(float((i * 7) % 3), float(i)));
    ManagedArray* array = ScriptingArrayNew(&Single_Class, sizeof(Keyframe), int32_t(given.size()));
    std::memcpy(array->Elements(), given.data(), given.size() * sizeof(Keyframe));
    ScriptingNativeRecordWrapper curve{};
    AnimationCurveScriptBindings::Init(&curve, array);
    ASSERT_EQ(int32_t(given.size()), AnimationCurveScriptBindings::GetLength(&curve));
    // Times 0, 1 and 2, each with its values in the given order.
    std::vector<Keyframe> expected;
    for (float time : {0.0f, 1.0f, 2.0f})
        for (const Keyframe& key : given)
            if (key.time == time)
                expected.push_back(key);
    for (int32_t i = 0; i < int32_t(expected.size()); ++i)
    {
        Keyframe key;
        AnimationCurveScriptBindings::INTERNAL_CALL_GetKey_Internal(&curve, i, reinterpret_cast<VE::Keyframe*>(&key));
        EXPECT_EQ(expected[size_t(i)].time, key.time) << i;
        EXPECT_EQ(expected[size_t(i)].value, key.value) << i;
    }
    AnimationCurveScriptBindings::Cleanup(&curve);
}

// Formats 0 to 21 are answered from the device's flags (false without render textures); 22 and
// beyond, and negative numbers, raise with the fixed text.
TEST(ScriptBindingSystemInfo, RenderTextureFormatsOutsideTheTableRaise)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps.hasRenderTextures = true;
    caps.supportsRenderTextureFormat[0] = true;
    caps.supportsRenderTextureFormat[21] = true;
    caps.supportsRenderTextureFormat[3] = false;
    EXPECT_EQ(1, SystemInfoGraphicsScriptBindings::SupportsRenderTextureFormat(0));
    EXPECT_EQ(1, SystemInfoGraphicsScriptBindings::SupportsRenderTextureFormat(21));
    EXPECT_EQ(0, SystemInfoGraphicsScriptBindings::SupportsRenderTextureFormat(3));
    caps.hasRenderTextures = false;
    EXPECT_EQ(0, SystemInfoGraphicsScriptBindings::SupportsRenderTextureFormat(0));
    EXPECT_EQ(0, SystemInfoGraphicsScriptBindings::get_supportsImageEffects());
    for (int32_t format : {22, 99, -1})
    {
        ManagedException* raised = Raised([&] { SystemInfoGraphicsScriptBindings::SupportsRenderTextureFormat(format); });
        ASSERT_NE(nullptr, raised) << format;
        EXPECT_EQ(&ArgumentException_Class, raised->klass) << format;
        EXPECT_EQ("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat", BindingMessageOf(raised)) << format;
    }
    caps.hasRenderTextures = true;
    caps.npotRenderTextureSupport = 1;
    caps.shaderLevel = 35;
    caps.deviceVersionString = "OpenGL ES 3.0 probe";
    EXPECT_EQ(1, SystemInfoGraphicsScriptBindings::get_supportsImageEffects());
    EXPECT_EQ(35, SystemInfoGraphicsScriptBindings::get_graphicsShaderLevel());
    EXPECT_EQ("OpenGL ES 3.0 probe", ScriptingStringToUtf8(SystemInfoGraphicsScriptBindings::get_graphicsDeviceVersion()));
    caps = saved;
}
