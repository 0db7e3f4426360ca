// VexelEngine.CrashLog.CrashReporting and VexelEngine.Analytics.Analytics over doubles of the
// engine's calls: Init hands its three texts to the engine's call as they are; CustomEvent records
// name, values (their texts, in the dictionary's order) and frame in the local queue, refuses what
// it cannot read without recording, and keeps only the latest events.
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Analytics.h"
#include "ScriptApi/Application/CrashReporting.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"

using namespace VexelEngine::Analytics;
using ApplicationTests::Text;
using ApplicationTests::Utf8;

namespace
{
    std::vector<std::vector<std::string>> s_CrashInits;
    void CrashInitDouble(ManagedString* projectId, ManagedString* version, ManagedString* extra)
    {
        const auto text = [](ManagedString* value) { return value != nullptr ? Utf8(value) : std::string("<null>"); };
        s_CrashInits.push_back({text(projectId), text(version), text(extra)});
    }

    int32_t s_AnalyticsFrame = 0;
    int32_t AnalyticsFrameDouble() { return s_AnalyticsFrame; }

    ManagedDictionary* NewEventValues(ManagedClassRecord* valueClass)
    {
        ManagedClassRecord* klass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, valueClass}.data(), 2);
        return static_cast<ManagedDictionary*>(CreateInstanceOfClass(klass));
    }

    class AnalyticsScriptTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Time_get_frameCount>(&AnalyticsFrameDouble);
            AnalyticsClearRecordedEvents();
        }
        void TearDown() override { AnalyticsClearRecordedEvents(); }
    };
}

TEST(CrashReportingScript, InitPassesItsThreeTextsToTheEngine)
{
    RegisterInternalCallDouble<VexelEngine::InternalCalls::CrashReporting_Init>(&CrashInitDouble);
    s_CrashInits.clear();
    EXPECT_EQ(FindClass("VexelEngine.CrashLog", "CrashReporting"), &VexelEngine::CrashLog::CrashReporting_Class);
    VexelEngine::CrashLog::CrashReporting_Init(nullptr, Text("proj"), Text("1.4"), Text(""), nullptr);
    VexelEngine::CrashLog::CrashReporting_Init(nullptr, nullptr, Text("2"), nullptr, nullptr);
    const std::vector<std::vector<std::string>> expected = {{"proj", "1.4", ""}, {"<null>", "2", "<null>"}};
    EXPECT_EQ(s_CrashInits, expected);
}

TEST_F(AnalyticsScriptTest, AnEventWithThreeValuesIsReadBackWhole)
{
    ASSERT_EQ(FindClass("VexelEngine.Analytics", "Analytics"), &Analytics_Class);
    ManagedDictionary* values = NewEventValues(&::Object_Class);
    const float fps = 59.5f;
    Dictionary_Add<ManagedObjectHeader*, ManagedObjectHeader*>(values, Text("fps"), BoxValue(&::Single_Class, &fps));
    Dictionary_Add<ManagedObjectHeader*, ManagedObjectHeader*>(values, Text("model"), Text("Phone 7,1"));
    Dictionary_Add<ManagedObjectHeader*, ManagedObjectHeader*>(values, Text("version"), nullptr);
    s_AnalyticsFrame = 42;
    EXPECT_EQ(Analytics_CustomEvent(nullptr, Text("frameRate"), values, nullptr), kAnalyticsOk);
    s_AnalyticsFrame = 43;
    EXPECT_EQ(Analytics_CustomEvent(nullptr, Text("bare"), nullptr, nullptr), kAnalyticsOk);

    const std::vector<AnalyticsEventRecord> events = AnalyticsRecordedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "frameRate");
    EXPECT_EQ(events[0].frame, 42);
    const std::vector<std::pair<std::string, std::string>> expected = {{"fps", "59.5"}, {"model", "Phone 7,1"}, {"version", ""}};
    EXPECT_EQ(events[0].values, expected);
    EXPECT_EQ(events[1].name, "bare");
    EXPECT_EQ(events[1].frame, 43);
    EXPECT_TRUE(events[1].values.empty());
}

TEST_F(AnalyticsScriptTest, UnreadableEventsAreRefusedAndRecordNothing)
{
    ManagedDictionary* objects = NewEventValues(&::Object_Class);
    ManagedDictionary* numbers = NewEventValues(&::Int32_Class);
    Dictionary_Add<ManagedObjectHeader*, int32_t>(numbers, Text("n"), 3);
    ManagedObjectHeader* notADictionary = Text("values");
    const struct
    {
        const char* name;
        ManagedObjectHeader* values;
    } cases[] = {{nullptr, objects}, {"", objects}, {"typed", numbers}, {"text", notADictionary}};
    for (const auto& item : cases)
        EXPECT_EQ(Analytics_CustomEvent(nullptr, item.name != nullptr ? Text(item.name) : nullptr, item.values, nullptr), kAnalyticsInvalidData)
            << (item.name != nullptr ? item.name : "null name");
    EXPECT_TRUE(AnalyticsRecordedEvents().empty());
}

TEST_F(AnalyticsScriptTest, TheQueueKeepsTheLatestEventsOldestFirst)
{
    for (size_t i = 0; i < kAnalyticsQueueCapacity + 2; ++i)
    {
        s_AnalyticsFrame = int32_t(i);
        ASSERT_EQ(Analytics_CustomEvent(nullptr, Text("tick"), nullptr, nullptr), kAnalyticsOk);
    }
    const std::vector<AnalyticsEventRecord> events = AnalyticsRecordedEvents();
    ASSERT_EQ(events.size(), kAnalyticsQueueCapacity);
    EXPECT_EQ(events.front().frame, 2);
    EXPECT_EQ(events.back().frame, int32_t(kAnalyticsQueueCapacity + 1));
}
