// VexelEngine.AnimationEvent: the field layout the engine writes when it fires an event, what a new
// event holds through its accessors, the sender checks and the hash; and TrackedReference
// equality, under which a reference whose engine record is gone equals null.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Animation/TrackedReference.h"
#include "ScriptApi/Math/AnimationEvent.h"
#include "tests/ScriptApi/Logging/LoggingTestSupport.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::ClassName;
using ObjectTests::Utf8;

namespace
{
    AnimationEvent_Instance* NewEvent()
    {
        auto* event = static_cast<AnimationEvent_Instance*>(NewManagedObject(&AnimationEvent_Class));
        AnimationEvent_ctor(event, nullptr);
        return event;
    }

    TrackedReference_Instance* NewState(void* record)
    {
        auto* state = static_cast<TrackedReference_Instance*>(NewManagedObject(&AnimationState_Class));
        state->m_Ptr = record;
        return state;
    }

    TEST(AnimationEventRecord, FieldsLieInTheEnginesOrderAndANewEventIsEmpty)
    {
        ManagedClassRecord* klass = FindClass("VexelEngine", "AnimationEvent");
        ASSERT_EQ(klass, &AnimationEvent_Class);
        EnsureClassLayout(klass);
        EXPECT_TRUE(klass->HasFlag(kClassHasReferences)) << "the collector must see the strings and the object";
        const struct
        {
            const char* name;
            uint32_t offset;
        } fields[] = {{"time", 16},        {"functionName", 24},   {"stringParameter", 32}, {"m_ObjectReferenceParameter", 40},
                      {"floatParameter", 48}, {"intParameter", 52}, {"messageOptions", 56},  {"source", 60},
                      {"stateSender", 64}};
        for (const auto& expected : fields)
        {
            const FieldRecord* field = FindField(klass, expected.name);
            ASSERT_NE(field, nullptr) << expected.name;
            EXPECT_EQ(field->offset, expected.offset) << expected.name;
        }
        EXPECT_EQ(FindField(klass, "stateSender")->fieldClass, &AnimationState_Class);

        // Read through the accessors, as scripts read it.
        AnimationEvent_Instance* event = NewEvent();
        EXPECT_EQ(Utf8(AnimationEvent_get_functionName(event, nullptr)), "");
        EXPECT_EQ(Utf8(AnimationEvent_get_stringParameter(event, nullptr)), "");
        EXPECT_EQ(Utf8(AnimationEvent_get_data(event, nullptr)), "");
        EXPECT_EQ(AnimationEvent_get_objectReferenceParameter(event, nullptr), nullptr);
        EXPECT_EQ(AnimationEvent_get_time(event, nullptr), 0.0f);
        EXPECT_EQ(AnimationEvent_get_floatParameter(event, nullptr), 0.0f);
        EXPECT_EQ(AnimationEvent_get_intParameter(event, nullptr), 0);
        EXPECT_EQ(AnimationEvent_get_messageOptions(event, nullptr), 0);
        EXPECT_EQ(event->source, 0);
        EXPECT_FALSE(AnimationEvent_get_isFiredByLegacy(event, nullptr));
        EXPECT_FALSE(AnimationEvent_get_isFiredByAnimator(event, nullptr));
        EXPECT_EQ(event->stateSender, nullptr);
        EXPECT_EQ(event->animatorStateInfo.m_FullPath | event->animatorStateInfo.m_Loop | event->animatorClipInfo.m_ClipInstanceID, 0);

        // The deprecated data pair is the string parameter.
        AnimationEvent_set_data(event, StringFromUtf8("left"), nullptr);
        EXPECT_EQ(Utf8(AnimationEvent_get_stringParameter(event, nullptr)), "left");
        AnimationEvent_set_stringParameter(event, StringFromUtf8("right"), nullptr);
        EXPECT_EQ(Utf8(AnimationEvent_get_data(event, nullptr)), "right");
    }

    TEST(AnimationEventRecord, SenderAccessorsComplainAboutTheOtherPlayerButAnswer)
    {
        std::vector<LoggingTests::LoggedMessage> logged;
        LoggingTests::RecordEngineLog(&logged);
        struct Row
        {
            int32_t source;
            bool legacy, animator;
            size_t complaints; // of the three sender accessors
        };
        for (const Row& row : {Row{0, false, false, 3}, Row{1, true, false, 2}, Row{2, false, true, 1}})
        {
            SCOPED_TRACE(row.source);
            logged.clear();
            AnimationEvent_Instance* event = NewEvent();
            event->source = row.source;
            TrackedReference_Instance* state = NewState(&logged);
            event->stateSender = state;
            event->animatorStateInfo.m_FullPath = 9;
            event->animatorClipInfo.m_Weight = 0.5f;
            EXPECT_EQ(AnimationEvent_get_isFiredByLegacy(event, nullptr), row.legacy);
            EXPECT_EQ(AnimationEvent_get_isFiredByAnimator(event, nullptr), row.animator);
            EXPECT_EQ(AnimationEvent_get_animationState(event, nullptr), state);
            EXPECT_EQ(AnimationEvent_get_animatorStateInfo(event, nullptr).m_FullPath, 9);
            EXPECT_EQ(AnimationEvent_get_animatorClipInfo(event, nullptr).m_Weight, 0.5f);
            EXPECT_EQ(logged.size(), row.complaints);
            for (const LoggingTests::LoggedMessage& message : logged)
                EXPECT_NE(message.text.find("AnimationEvent."), std::string::npos) << message.text;
        }
        LoggingTests::RecordEngineLog(nullptr);
    }

    TEST(AnimationEventRecord, HashCombinesNameAndTimeAndANullNameRaises)
    {
        AnimationEvent_Instance* event = NewEvent();
        AnimationEvent_set_functionName(event, StringFromUtf8("Step"), nullptr);
        AnimationEvent_set_time(event, 0.5f, nullptr);
        const int32_t name = String_GetHashCode(event->functionName, nullptr);
        EXPECT_EQ(AnimationEvent_GetHash(event, nullptr), int32_t(33u * uint32_t(name) + 0x3F000000u));
        AnimationEvent_set_time(event, 1.0f, nullptr);
        EXPECT_NE(AnimationEvent_GetHash(event, nullptr), int32_t(33u * uint32_t(name) + 0x3F000000u));

        AnimationEvent_set_functionName(event, nullptr, nullptr);
        ManagedException* raised = Catch([&] { AnimationEvent_GetHash(event, nullptr); });
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(ClassName(raised), "System.NullReferenceException");
    }

    TEST(TrackedReference, AReferenceWhoseRecordIsGoneEqualsNull)
    {
        int record = 0, other = 0;
        TrackedReference_Instance* a = NewState(&record);
        TrackedReference_Instance* b = NewState(&record);
        TrackedReference_Instance* c = NewState(&other);
        TrackedReference_Instance* gone = NewState(nullptr);
        struct Row
        {
            const char* what;
            TrackedReference_Instance* x;
            TrackedReference_Instance* y;
            bool equal;
        };
        const Row rows[] = {
            {"the same record", a, b, true},     {"other records", a, c, false},   {"null and null", nullptr, nullptr, true},
            {"gone equals null", gone, nullptr, true}, {"null equals gone", nullptr, gone, true}, {"live is not null", a, nullptr, false},
            {"null is not live", nullptr, a, false},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            EXPECT_EQ(bool(TrackedReference_op_Equality(nullptr, row.x, row.y, nullptr)), row.equal);
            EXPECT_EQ(bool(TrackedReference_op_Inequality(nullptr, row.x, row.y, nullptr)), !row.equal);
        }
        EXPECT_TRUE(TrackedReference_Equals(a, b, nullptr));
        EXPECT_FALSE(TrackedReference_Equals(a, NewEvent(), nullptr)) << "another class compares as null";
        EXPECT_TRUE(TrackedReference_Equals(gone, NewEvent(), nullptr));
        EXPECT_EQ(TrackedReference_GetHashCode(a, nullptr), TrackedReference_GetHashCode(b, nullptr));
        EXPECT_EQ(TrackedReference_GetHashCode(gone, nullptr), 0);
        EXPECT_TRUE(ClassIsSubclassOf(&AnimationState_Class, &TrackedReference_Class));
    }
}
