// VexelEngine.AnimationEvent: the field layout the engine writes when it fires an event, and what
// a new event holds.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/AnimationEvent.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using ObjectTests::Utf8;

namespace
{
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

        auto* event = static_cast<AnimationEvent_Instance*>(NewManagedObject(&AnimationEvent_Class));
        AnimationEvent_ctor(event, nullptr);
        ASSERT_NE(event->functionName, nullptr);
        ASSERT_NE(event->stringParameter, nullptr);
        EXPECT_EQ(Utf8(event->functionName), "");
        EXPECT_EQ(Utf8(event->stringParameter), "");
        EXPECT_EQ(event->m_ObjectReferenceParameter, nullptr);
        EXPECT_EQ(event->stateSender, nullptr);
        EXPECT_EQ(event->time, 0.0f);
        EXPECT_EQ(event->floatParameter, 0.0f);
        EXPECT_EQ(event->intParameter + event->messageOptions + event->source, 0);
        for (int32_t word : event->animatorStateInfo)
            EXPECT_EQ(word, 0);
        EXPECT_EQ(event->animatorClipInfo[0] | event->animatorClipInfo[1], 0);
    }
}
