#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Application/SystemClock.h"
#include "ScriptApi/Application/TextFormat.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using namespace ApplicationTests;

namespace
{
    template<class T>
    ManagedObjectHeader* Box(ManagedClassRecord* klass, T value)
    {
        return BoxValue(klass, &value);
    }

    ManagedArray* Objects(std::initializer_list<ManagedObjectHeader*> values)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Object_Class), static_cast<int32_t>(values.size()));
        int32_t i = 0;
        for (ManagedObjectHeader* value : values)
            array->At<ManagedObjectHeader*>(i++) = value;
        return array;
    }

    TEST(TextFormatTest, FormatsTheArgumentsAndRejectsMissingInput)
    {
        ManagedString* text = TextFormat_Format(nullptr, Text("<{1}|{0,3}>"), Objects({Text("a"), Text("bc")}), nullptr);
        EXPECT_EQ("<bc|  a>", Utf8(text));
        // The entry scripts reach by name.
        void* arguments[] = {Text("{0}!"), Objects({Text("x")})};
        ManagedException* exception = nullptr;
        ManagedObjectHeader* result = CallByName(&TextFormat_Class, "Format", 2, arguments, &exception);
        EXPECT_EQ(nullptr, exception);
        EXPECT_EQ("x!", Utf8(static_cast<ManagedString*>(result)));

        EXPECT_EQ("System.ArgumentNullException", ClassName(Catch([] { TextFormat_Format(nullptr, nullptr, Objects({}), nullptr); })));
        EXPECT_EQ("System.FormatException", ClassName(Catch([] { TextFormat_Format(nullptr, Text("{1}"), Objects({Text("a")}), nullptr); })));
    }

    struct ExternalCallCase
    {
        const char* name;
        ManagedArray* (*arguments)();
        const char* expected;
    };

    ManagedArray* IntArray()
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Int32_Class), 2);
        array->At<int32_t>(0) = 1;
        array->At<int32_t>(1) = 2;
        return array;
    }

    const ExternalCallCase kExternalCalls[] = {
        {"no arguments", [] { return Objects({}); }, "f();"},
        {"int, float, null", [] { return Objects({Box(&Int32_Class, 1), Box(&Single_Class, 2.5f), nullptr}); }, "f(1,2.5,null);"},
        {"integers of every matched width",
         [] {
             return Objects({Box(&UInt32_Class, 4000000000u), Box(&Int16_Class, int16_t(-7)), Box(&UInt16_Class, uint16_t(65535)),
                             Box(&SByte_Class, int8_t(-8))});
         },
         "f(4000000000,-7,65535,-8);"},
        {"float and double text", [] { return Objects({Box(&Single_Class, 0.1f), Box(&Double_Class, 1e20), Box(&Double_Class, -0.0)}); },
         "f(0.1,1E+20,0);"},
        {"string escapes and removals", [] { return Objects({Text("a\"b\\c\nd\re\f\xE2\x80\xA8!")}); }, "f(\"a\\\"b\\\\c\\nd\\re!\");"},
        {"chars", [] { return Objects({Box(&Char_Class, char16_t(u'"')), Box(&Char_Class, char16_t(u'x'))}); }, "f(\"\\\"\",\"x\");"},
        {"nested lists", [] { return Objects({Objects({Text("s"), reinterpret_cast<ManagedObjectHeader*>(IntArray())}), Objects({})}); },
         "f(new Array(\"s\",new Array(1,2)),new Array());"},
        {"bool and int64 by their text, quoted",
         [] { return Objects({Box(&Boolean_Class, ManagedBool(1)), Box(&Int64_Class, int64_t(5))}); }, nullptr},
    };

    class ExternalCallTest : public testing::TestWithParam<ExternalCallCase>
    {
    protected:
        void SetUp() override
        {
            RegisterApplicationDoubles();
            TakeExternalCalls();
        }
    };

    TEST_P(ExternalCallTest, BuildsTheInvocationText)
    {
        const ExternalCallCase& c = GetParam();
        ManagedArray* arguments = c.arguments();
        Application_ExternalCall(nullptr, Text("f"), arguments, nullptr);
        std::vector<std::string> calls = TakeExternalCalls();
        ASSERT_EQ(1u, calls.size());
        if (c.expected != nullptr)
        {
            EXPECT_EQ(c.expected, calls[0]);
            return;
        }
        // No earlier rule matches: each value's own text conversion, through the string rule.
        std::string expected = "f(\"" + Utf8(VirtualCall<ManagedString*>(kSlotToString, arguments->At<ManagedObjectHeader*>(0))) + "\",\"" +
                               Utf8(VirtualCall<ManagedString*>(kSlotToString, arguments->At<ManagedObjectHeader*>(1))) + "\");";
        EXPECT_EQ(expected, calls[0]);
    }

    INSTANTIATE_TEST_SUITE_P(Arguments, ExternalCallTest, testing::ValuesIn(kExternalCalls),
                             [](const testing::TestParamInfo<ExternalCallCase>& info) {
                                 std::string name;
                                 for (const char* p = info.param.name; *p != 0; ++p)
                                     name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                                 return name;
                             });

    TEST(ExternalCallErrorsTest, NullInputRaisesNullReferenceWithoutCallingTheEngine)
    {
        RegisterApplicationDoubles();
        TakeExternalCalls();
        EXPECT_EQ("System.NullReferenceException", ClassName(Catch([] { Application_ExternalCall(nullptr, Text("f"), nullptr, nullptr); })));
        EXPECT_EQ("System.NullReferenceException", ClassName(Catch([] { Application_ExternalEval(nullptr, nullptr, nullptr); })));
        EXPECT_TRUE(TakeExternalCalls().empty());
    }

    TEST(ExternalEvalTest, AppendsTheStatementEndOnlyWhenMissing)
    {
        RegisterApplicationDoubles();
        TakeExternalCalls();
        for (const char* script : {"go()", "go();", ""})
            Application_ExternalEval(nullptr, Text(script), nullptr);
        EXPECT_EQ((std::vector<std::string>{"go();", "go();", ""}), TakeExternalCalls());
    }

    TEST(DelegateChainTest, RemovesTheLastOccurrenceOfTheValueChain)
    {
        ManagedDelegate* a = NewLogHandler("A");
        ManagedDelegate* b = NewLogHandler("B");
        ManagedDelegate* chain = DelegateCombine(DelegateCombine(a, b), NewLogHandler("A"));  // A, B, A

        auto names = [](ManagedDelegate* d) {
            std::string text;
            for (; d != nullptr; d = d->previous)
                text = std::string(d->method->name) + (text.empty() ? "" : ",") + text;
            return text;
        };
        EXPECT_EQ("OnLogA,OnLogB", names(DelegateRemove(chain, NewLogHandler("A"))));
        EXPECT_EQ("OnLogA", names(DelegateRemove(chain, DelegateCombine(NewLogHandler("B"), NewLogHandler("A")))));
        EXPECT_EQ(chain, DelegateRemove(chain, NewLogHandler("Threaded")));
        EXPECT_EQ(chain, DelegateRemove(chain, nullptr));
        EXPECT_EQ(nullptr, DelegateRemove(a, NewLogHandler("A")));
        EXPECT_EQ("OnLogA,OnLogB,OnLogA", names(chain));  // the source is unchanged
    }

    // Internal calls whose engine side no test registers: each raises MissingMethodException
    // with its full signature text.
    struct MissingCallCase
    {
        ManagedClassRecord* klass;
        const char* method;
        int32_t parameterCount;
        const char* signature;
    };

    const MissingCallCase kMissingCalls[] = {
        {&Application_Class, "Quit", 0, "VexelEngine.Application::Quit()"},
        {&Application_Class, "get_dataPath", 0, "VexelEngine.Application::get_dataPath()"},
        {&Application_Class, "OpenURL", 1, "VexelEngine.Application::OpenURL(System.String)"},
        {&Application_Class, "CaptureScreenshot", 2, "VexelEngine.Application::CaptureScreenshot(System.String,System.Int32)"},
        {&Application_Class, "RequestAdvertisingIdentifierAsync", 1,
         "VexelEngine.Application::RequestAdvertisingIdentifierAsync(VexelEngine.Application/AdvertisingIdentifierCallback)"},
        {&Time_Class, "get_realtimeSinceStartup", 0, "VexelEngine.Time::get_realtimeSinceStartup()"},
        {&Time_Class, "set_timeScale", 1, "VexelEngine.Time::set_timeScale(System.Single)"},
        {&Screen_Class, "set_fullScreen", 1, "VexelEngine.Screen::set_fullScreen(System.Boolean)"},
        {&SystemInfo_Class, "SupportsRenderTextureFormat", 1,
         "VexelEngine.SystemInfo::SupportsRenderTextureFormat(VexelEngine.RenderTextureFormat)"},
        {&Cursor_Class, "set_visible", 1, "VexelEngine.Cursor::set_visible(System.Boolean)"},
        {&VexelAnalyticsSettings_Class, "get_testConfigUrl", 0, "VexelEngine.Connect.VexelAnalyticsSettings::get_testConfigUrl()"},
    };

    TEST(EnvironmentInternalCallTest, UnregisteredCallsRaiseMissingMethodWithTheirSignature)
    {
        for (const MissingCallCase& c : kMissingCalls)
        {
            SCOPED_TRACE(c.signature);
            float number = 1.0f;
            ManagedBool flag = 1;
            int32_t value = 2;
            void* arguments[2] = {nullptr, nullptr};
            if (c.parameterCount >= 1)
                arguments[0] = std::string(c.signature).find("System.Single") != std::string::npos ? static_cast<void*>(&number)
                               : std::string(c.signature).find("System.Boolean") != std::string::npos ? static_cast<void*>(&flag)
                               : std::string(c.signature).find("RenderTextureFormat") != std::string::npos ? static_cast<void*>(&value)
                                                                                                            : nullptr;
            if (c.parameterCount == 2)
                arguments[1] = &value;
            ManagedException* exception = nullptr;
            CallByName(c.klass, c.method, c.parameterCount, arguments, &exception);
            ASSERT_NE(nullptr, exception);
            EXPECT_EQ("System.MissingMethodException", ClassName(exception));
            EXPECT_NE(std::string::npos, Utf8(exception->message).find(c.signature)) << Utf8(exception->message);
        }
    }

    struct ScreenCall
    {
        int32_t width, height, refreshRate;
        ManagedBool fullScreen;
    };
    std::vector<ScreenCall> g_ScreenCalls;

    TEST(EnvironmentInternalCallTest, WrappersPassAndReturnTheEngineValues)
    {
        static const bool s_Registered = [] {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Screen_SetResolution>([](int32_t w, int32_t h, ManagedBool f, int32_t r) { g_ScreenCalls.push_back({w, h, r, f}); });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Screen_get_currentResolution>([] { return Resolution{800, 600, 30}; });
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Time_get_deltaTime>([] { return 0.25f; });
            return true;
        }();
        (void)s_Registered;
        g_ScreenCalls.clear();

        // The three-argument SetResolution asks for no particular refresh rate.
        int32_t width = 640, height = 480, refresh = 75;
        ManagedBool full = 1;
        void* three[] = {&width, &height, &full};
        void* four[] = {&width, &height, &full, &refresh};
        ManagedException* exception = nullptr;
        CallByName(&Screen_Class, "SetResolution", 3, three, &exception);
        ASSERT_EQ(nullptr, exception);
        CallByName(&Screen_Class, "SetResolution", 4, four, &exception);
        ASSERT_EQ(nullptr, exception);
        ASSERT_EQ(2u, g_ScreenCalls.size());
        EXPECT_EQ(0, g_ScreenCalls[0].refreshRate);
        EXPECT_EQ(640, g_ScreenCalls[0].width);
        EXPECT_EQ(480, g_ScreenCalls[0].height);
        EXPECT_EQ(1, g_ScreenCalls[0].fullScreen);
        EXPECT_EQ(75, g_ScreenCalls[1].refreshRate);

        ManagedObjectHeader* boxed = CallByName(&Screen_Class, "get_currentResolution", 0, nullptr, &exception);
        ASSERT_EQ(nullptr, exception);
        ASSERT_NE(nullptr, boxed);
        EXPECT_EQ(&Resolution_Class, boxed->klass);
        Resolution* resolution = static_cast<Resolution*>(UnboxValue(boxed));
        EXPECT_EQ(800, Resolution_get_width(resolution, nullptr));
        EXPECT_EQ(600, Resolution_get_height(resolution, nullptr));
        EXPECT_EQ(30, resolution->refreshRate);

        ManagedObjectHeader* delta = CallByName(&Time_Class, "get_deltaTime", 0, nullptr, &exception);
        ASSERT_NE(nullptr, delta);
        EXPECT_EQ(0.25f, *static_cast<float*>(UnboxValue(delta)));
    }

    TEST(ResolutionTest, ToStringFormatsWidthHeightAndRefreshRateAsBoxedInt32)
    {
        Resolution resolution{1024, 768, 60};
        EXPECT_EQ("1024 x 768 @ 60Hz", Utf8(Resolution_ToString(&resolution, nullptr)));
        // Reached through the boxed value's virtual table, as Object.ToString calls do.
        ManagedObjectHeader* boxed = BoxValue(&Resolution_Class, &resolution);
        EXPECT_EQ(Utf8(Resolution_ToString(&resolution, nullptr)), Utf8(VirtualCall<ManagedString*>(kSlotToString, boxed)));
    }

    struct ClockCase
    {
        const char* name;
        int64_t ticksAfterEpoch;
        int32_t kind;
        int64_t expected;
    };

    const ClockCase kClockCases[] = {
        {"epoch", 0, DateTimeKind_Utc, 0},
        {"one and a half seconds", 15000000, DateTimeKind_Utc, 1500},
        {"half a millisecond rounds to even 0", 5000, DateTimeKind_Utc, 0},
        {"one and a half milliseconds round to even 2", 15000, DateTimeKind_Utc, 2},
        {"before the epoch", -25000, DateTimeKind_Utc, -2},
    };

    ManagedDateTime DateTimeFromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t kind)
    {
        ManagedDateTime value{};
        DateTime_ctor_Parts_Kind(&value, year, month, day, hour, minute, second, kind, nullptr);
        return value;
    }

    TEST(SystemClockTest, UnixMillisecondsOfUtcDates)
    {
        ManagedDateTime epoch = DateTimeFromParts(1970, 1, 1, 0, 0, 0, DateTimeKind_Utc);
        for (const ClockCase& c : kClockCases)
        {
            SCOPED_TRACE(c.name);
            ManagedDateTime date{};
            DateTime_ctor_Int64_Kind(&date, DateTime_get_Ticks(&epoch, nullptr) + c.ticksAfterEpoch, c.kind, nullptr);
            EXPECT_EQ(c.expected, SystemClock_ToUnixTimeMilliseconds(nullptr, date, nullptr));
        }
        // By name, with the date-time passed by value.
        ManagedDateTime later = DateTimeFromParts(2001, 9, 9, 1, 46, 40, DateTimeKind_Utc);
        void* arguments[] = {&later};
        ManagedException* exception = nullptr;
        ManagedObjectHeader* result = CallByName(&SystemClock_Class, "ToUnixTimeMilliseconds", 1, arguments, &exception);
        ASSERT_EQ(nullptr, exception);
        EXPECT_EQ(1000000000000, *static_cast<int64_t*>(UnboxValue(result)));
    }

    TEST(SystemClockTest, LocalDatesAreConvertedToUtcFirst)
    {
        const char* saved = std::getenv("TZ");
        const std::string previous = saved != nullptr ? saved : "";
        setenv("TZ", "UTC-02", 1);  // two hours ahead of UTC, no daylight saving
        tzset();
        const ManagedDateTime local = DateTimeFromParts(1970, 1, 1, 2, 0, 1, DateTimeKind_Local);
        const ManagedDateTime unspecified = DateTimeFromParts(1970, 1, 1, 2, 0, 1, DateTimeKind_Unspecified);
        const int64_t localMs = SystemClock_ToUnixTimeMilliseconds(nullptr, local, nullptr);
        const int64_t unspecifiedMs = SystemClock_ToUnixTimeMilliseconds(nullptr, unspecified, nullptr);
        if (saved != nullptr)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        EXPECT_EQ(1000, localMs);
        EXPECT_EQ(1000, unspecifiedMs);
    }
}
