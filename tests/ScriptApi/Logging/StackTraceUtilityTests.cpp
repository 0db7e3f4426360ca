#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Logging/Logger.h"
#include "ScriptApi/Logging/StackTraceUtility.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "ScriptApi/Logging/VexelException.h"
#include "tests/ScriptApi/Logging/LoggingTestSupport.h"

using namespace VexelEngine;

namespace LoggingTests
{
    namespace
    {
        // Sets the project folder for a test and puts back the one it found.
        class ProjectFolderTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                StaticConstructorGuard(&StackTraceUtility_Class);
                m_Kept = Statics()->s_ProjectFolder;
                StackTraceUtility_SetProjectFolder(nullptr, Text("/VexelProject/"), nullptr);
            }
            void TearDown() override { Statics()->s_ProjectFolder = m_Kept; }
            static StackTraceUtility_Statics* Statics() { return static_cast<StackTraceUtility_Statics*>(StackTraceUtility_Class.staticFields); }

            // Stored in the static block, which the collector scans, while the test runs.
            ManagedString* m_Kept = nullptr;
        };

        const MethodRecord* MethodOf(ManagedClassRecord* klass, const char* name, int32_t parameterCount)
        {
            EnsureClassLayout(klass);
            return FindMethod(klass, name, parameterCount);
        }

        struct Frame
        {
            const MethodRecord* method;
            const char* file;  // null: no file
            int32_t line;
        };

        ManagedStackTrace* TraceOf(std::initializer_list<Frame> frames)
        {
            ManagedStackTrace* trace = static_cast<ManagedStackTrace*>(NewManagedObject(&StackTrace_Class));
            trace->m_Frames = NewManagedArray(ArrayClassOf(&StackFrame_Class), static_cast<int32_t>(frames.size()));
            uint32_t i = 0;
            for (const Frame& f : frames)
                trace->m_Frames->At<ManagedStackFrame*>(i++) = NewStackFrame(f.method, f.file != nullptr ? Text(f.file) : nullptr, f.line);
            return trace;
        }

        std::string Format(std::initializer_list<Frame> frames)
        {
            return Utf8(StackTraceUtility_FormatStackTrace(nullptr, TraceOf(frames), nullptr));
        }

        std::string Postprocess(const char* text, bool strip)
        {
            return Utf8(StackTraceUtility_PostprocessStacktrace(nullptr, text != nullptr ? Text(text) : nullptr, strip ? 1 : 0, nullptr));
        }

        ManagedException* NewException(ManagedClassRecord* klass, const char* message, const char* trace, ManagedException* inner = nullptr)
        {
            ManagedException* e = CreateManagedException(klass, message);
            if (message == nullptr)
                e->message = nullptr;
            e->stackTraceText = trace != nullptr ? Text(trace) : nullptr;
            e->innerException = inner;
            return e;
        }
    }

    TEST_F(ProjectFolderTest, FormatStackTraceWritesOneLinePerFrameWithItsLocation)
    {
        static MethodRecord s_Unbound = MakeMethod<&Caller_Throw>("Unbound", kMethodStatic);
        const MethodRecord* debugLog = MethodOf(&Debug_Class, "Log", 1);
        const MethodRecord* loggerLog = MethodOf(&Logger_Class, "Log", 2);
        const MethodRecord* handlerLogFormat = MethodOf(&DebugLogHandler_Class, "LogFormat", 4);
        struct Case
        {
            std::initializer_list<Frame> frames;
            const char* expected;
        };
        const Case cases[] = {
            {{}, ""},
            {{{&g_CallerOuter, nullptr, 0}}, "LoggingTests.Caller:Outer(String, Int32)\n"},
            {{{&g_ScriptUpdate, nullptr, 0}}, "Script:Update()\n"},
            {{{&g_CallerInner, "/VexelProject/Assets/Craft.cs", 12}}, "LoggingTests.Caller:Inner() (at Assets/Craft.cs:12)\n"},
            {{{&g_CallerInner, "/elsewhere/Craft.cs", 7}}, "LoggingTests.Caller:Inner() (at /elsewhere/Craft.cs:7)\n"},
            // Frames without a method, or whose method has no declaring type, write nothing.
            {{{nullptr, "/VexelProject/A.cs", 1}, {&s_Unbound, "/VexelProject/A.cs", 1}, {&g_ScriptUpdate, nullptr, 0}}, "Script:Update()\n"},
            // The logging and assertion classes get no location even when a file is known.
            {{{debugLog, "/VexelProject/Debug.cs", 3},
              {loggerLog, "/VexelProject/Logger.cs", 4},
              {handlerLogFormat, "/VexelProject/Handler.cs", 5},
              {&g_AssertIsTrue, "/VexelProject/Assert.cs", 6},
              {&g_ScriptUpdate, "/VexelProject/Script.cs", 40}},
             "VexelEngine.Debug:Log(Object)\nVexelEngine.Logger:Log(LogType, Object)\n"
             "VexelEngine.DebugLogHandler:LogFormat(LogType, Object, String, Object)\nVexelEngine.Assertions.Assert:IsTrue(Boolean)\n"
             "Script:Update() (at Script.cs:40)\n"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Format(c.frames), c.expected);
        EXPECT_EQ(Catch([] { StackTraceUtility_FormatStackTrace(nullptr, nullptr, nullptr); })->klass, &NullReferenceException_Class);
    }

    TEST(StackTraceUtilityTest, ExtractStackTraceListsTheCallersWithoutItsOwnFrame)
    {
        ManagedString* text = Caller_Outer(nullptr, Text("name"), 3, nullptr);
        EXPECT_EQ(Utf8(text), "LoggingTests.Caller:Inner()\nLoggingTests.Caller:Outer(String, Int32)\n");
        // Called from native code only, no managed frame is left.
        EXPECT_EQ(Utf8(StackTraceUtility_ExtractStackTrace(nullptr, nullptr)), "");
    }

    TEST(StackTraceUtilityTest, IsSystemFrameTextTestsTheSystemPrefixesOfAString)
    {
        struct Case
        {
            const char* text;
            bool system;
        };
        const Case cases[] = {
            {"System.Collections.Generic.List`1:Add(T)", true}, {"VexelEngine.Debug:Log(Object)", true}, {"Mono.Runtime:Go()", true},
            {"Kavrel.Runtime:Invoke()", true}, {"Microsoft.Win32:Call()", true}, {"mscorlib.Thing:Do()", true},
            {"Craft:Update()", false}, {"Game.VexelEngine:Fake()", false}, {"", false}, {"System", false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(StackTraceUtility_IsSystemFrameText(nullptr, Text(c.text), nullptr) != 0, c.system) << c.text;
        ManagedException* notString = Catch([] { StackTraceUtility_IsSystemFrameText(nullptr, NewManagedObject(&Message_Class), nullptr); });
        ASSERT_NE(notString, nullptr);
        EXPECT_EQ(notString->klass, &InvalidCastException_Class);
    }

    TEST_F(ProjectFolderTest, PostprocessCleansLinesAndWithTheStripFlagDropsInternalFrames)
    {
        struct Case
        {
            const char* text;
            bool strip;
            const char* expected;
        };
        const Case cases[] = {
            {nullptr, true, ""},
            {"", false, ""},
            {"  Craft:Update() (at /VexelProject/Assets/Craft.cs:3)  \n\n", false, "Craft:Update() (at Assets/Craft.cs:3)\n"},
            // Mono-style frames: the leading word, the address and the location are rewritten, Windows separators flipped.
            {"  at Craft.Update () [0x00012] in C:\\Work\\Craft.cs:12\n", false, "Craft.Update () (at C:/Work/Craft.cs:12)\n"},
            {"at Craft.Update () [0x00000] in <filename unknown>:0", false, "Craft.Update () (at :0)\n"},
            {"Craft:Update() [0x0000 no close", false, "Craft:Update() [0x0000 no close\n"},
            // Wrapper frames and the stack-trace helpers' own frames always go.
            {"(wrapper managed-to-native) X:Y()\nVexelEngine.StackTraceUtility:ExtractStackTrace()\n"
             "VexelEngine.DebugLogHandler:Internal_Log(LogType, String, Object)\nCraft:Update()",
             false, "Craft:Update()\n"},
            // Of a run of system frames only the last stays, cut before its location.
            {"VexelEngine.Debug:Log(Object)\nVexelEngine.Logger:Log(LogType, Object) (at /VexelProject/Logger.cs:1)\n"
             "Craft:Update() (at /VexelProject/Assets/Craft.cs:3)\n",
             true, "VexelEngine.Logger:Log(LogType, Object)\nCraft:Update() (at Assets/Craft.cs:3)\n"},
            {"VexelEngine.Debug:Log(Object)\nVexelEngine.Logger:Log(LogType, Object) (at /VexelProject/Logger.cs:1)\n"
             "Craft:Update() (at /VexelProject/Assets/Craft.cs:3)\n",
             false, "VexelEngine.Debug:Log(Object)\nVexelEngine.Logger:Log(LogType, Object) (at Logger.cs:1)\nCraft:Update() (at Assets/Craft.cs:3)\n"},
            // A system frame on the last line is kept whole.
            {"Craft:Update()\nSystem.Thing:Do() (at /VexelProject/T.cs:2)", true, "Craft:Update()\nSystem.Thing:Do() (at T.cs:2)\n"},
            // The stop frame ends the walk; the engine's appended source line goes too.
            {"Craft:Update()\nVexelEngine.SetupCoroutine:InvokeMoveNext(IEnumerator, IntPtr)\nOther:Frame()", true, "Craft:Update()\n"},
            {"Craft:Update()\nVexelEngine.SetupCoroutine:InvokeMoveNext(IEnumerator, IntPtr)\nOther:Frame()", false,
             "Craft:Update()\nVexelEngine.SetupCoroutine:InvokeMoveNext(IEnumerator, IntPtr)\nOther:Frame()\n"},
            {"Craft:Update()\n[/src/Runtime/Engine.cpp line 12]", true, "Craft:Update()\n"},
            {"Craft:Update()\n[/src/Runtime/Engine.cpp line 12]", false, "Craft:Update()\n[/src/Runtime/Engine.cpp line 12]\n"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Postprocess(c.text, c.strip), c.expected) << (c.text != nullptr ? c.text : "<null>") << " strip " << c.strip;
    }

    TEST_F(ProjectFolderTest, PostprocessBeforeTheFolderIsSetRaisesArgumentException)
    {
        Statics()->s_ProjectFolder = Text("");
        ManagedException* e = Catch([] { Postprocess("Craft:Update()", true); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &ArgumentException_Class);
        // Null text needs no folder.
        EXPECT_EQ(Postprocess(nullptr, true), "");
    }

    TEST(StackTraceUtilityTest, ExtractStringReportsTheInnermostDescriptionAndChainsTheTraces)
    {
        ManagedException* inner = NewException(&ArgumentException_Class, "inner message", "Inner:Fail()\n");
        ManagedException* outer = NewException(&InvalidOperationException_Class, "outer message", "Outer:Throw()\n", inner);
        ManagedString* message = nullptr;
        ManagedString* stackTrace = nullptr;
        ManagedString* result = StackTraceUtility_ExtractStringFromExceptionInternal(nullptr, outer, &message, &stackTrace, nullptr);
        EXPECT_EQ(Utf8(message), "ArgumentException: inner message");
        EXPECT_EQ(Utf8(stackTrace), "Inner:Fail()\n\nRethrow as InvalidOperationException: outer message\nOuter:Throw()\n\n");
        EXPECT_EQ(result, stackTrace);

        struct Case
        {
            const char* message;  // null: none
            const char* trace;
            const char* expectedMessage;
            const char* expectedTrace;
        };
        const Case cases[] = {
            {"boom", "A:B()", "InvalidOperationException: boom", "A:B()\n"},
            {" \t ", "A:B()", "InvalidOperationException", "A:B()\n"},
            {nullptr, nullptr, "InvalidOperationException", "\n"},
        };
        for (const Case& c : cases)
        {
            StackTraceUtility_ExtractStringFromExceptionInternal(nullptr, NewException(&InvalidOperationException_Class, c.message, c.trace),
                                                                 &message, &stackTrace, nullptr);
            EXPECT_EQ(Utf8(message), c.expectedMessage);
            EXPECT_EQ(Utf8(stackTrace), c.expectedTrace);
        }
    }

    TEST(StackTraceUtilityTest, ExtractStringUsesTheCapturedTraceAndAppendsTheCallersFrames)
    {
        ManagedException* thrown = Catch([] { Caller_Throw(nullptr, nullptr); });
        ASSERT_NE(thrown, nullptr);
        ManagedString* message = nullptr;
        ManagedString* stackTrace = nullptr;
        Caller_Extract(nullptr, thrown, &message, &stackTrace, nullptr);
        EXPECT_EQ(Utf8(message), "InvalidOperationException: boom");
        EXPECT_EQ(Utf8(stackTrace), "LoggingTests.Caller:Throw()\n\nLoggingTests.Caller:Extract()\n");
    }

    TEST(StackTraceUtilityTest, ExtractStringRejectsNullAndNonExceptions)
    {
        ManagedString* message = nullptr;
        ManagedString* stackTrace = nullptr;
        ManagedException* none = Catch([&] { StackTraceUtility_ExtractStringFromExceptionInternal(nullptr, nullptr, &message, &stackTrace, nullptr); });
        ManagedException* text = Catch([&] {
            StackTraceUtility_ExtractStringFromExceptionInternal(nullptr, Text("not an exception"), &message, &stackTrace, nullptr);
        });
        ASSERT_NE(none, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(none->klass, &ArgumentException_Class);
        EXPECT_EQ(text->klass, &ArgumentException_Class);
        EXPECT_NE(Utf8(none->message), Utf8(text->message));
        EXPECT_EQ(message, nullptr);
    }

    TEST(StackTraceUtilityTest, TheEngineFindsTheHelpersAndGetsTheExceptionText)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        EXPECT_EQ(common.stackTraceUtility_ExtractStackTrace, MethodOf(&StackTraceUtility_Class, "ExtractStackTrace", 0));
        EXPECT_EQ(common.stackTraceUtility_PostprocessStacktrace, MethodOf(&StackTraceUtility_Class, "PostprocessStacktrace", 2));
        EXPECT_EQ(common.stackTraceUtility_ExtractStringFromExceptionInternal,
                  MethodOf(&StackTraceUtility_Class, "ExtractStringFromExceptionInternal", 3));
        EXPECT_EQ(common.stackTraceUtility_SetProjectFolder, MethodOf(&StackTraceUtility_Class, "SetProjectFolder", 1));
        EXPECT_EQ(common.vexelException, &VexelException_Class);

        ManagedException* inner = NewException(&ArgumentException_Class, "bad", "Inner:Fail() (at /VexelProject/Assets/Inner.cs:4)\n");
        ManagedException* outer = NewException(&InvalidOperationException_Class, "failed", "Outer:Run()\n", inner);
        ScriptingExceptionInfo info = ExtractExceptionInfo(outer);
        EXPECT_STREQ(info.message.c_str(), "ArgumentException: bad");
        EXPECT_STREQ(info.stackTrace.c_str(),
                     "Inner:Fail() (at /VexelProject/Assets/Inner.cs:4)\n\nRethrow as InvalidOperationException: failed\nOuter:Run()\n\n");
        // The engine sets its project folder before post-processing, so the prefix is gone.
        EXPECT_STREQ(info.strippedStackTrace.c_str(), "Inner:Fail() (at Assets/Inner.cs:4)\nRethrow as InvalidOperationException: failed\nOuter:Run()\n");
    }

    TEST(StackTraceUtilityTest, TheEnginesPreLogHookAttachesTheScriptCallersAndStripsItsSourceLine)
    {
        std::string console;
        std::string listener;
        Caller_LogFromScript(nullptr, &console, &listener, nullptr);
        EXPECT_EQ(console, "LoggingTests.Caller:LogFromScript()\n\n[Engine.cpp line 7]");
        EXPECT_EQ(listener, "LoggingTests.Caller:LogFromScript()\n");
    }

    TEST(VexelExceptionTest, EveryConstructorSetsTheEngineResultCode)
    {
        ManagedException* inner = CreateManagedException(&ArgumentException_Class, "inner");
        ManagedException* made[3];
        for (ManagedException*& e : made)
            e = static_cast<ManagedException*>(NewManagedObject(&VexelException_Class));
        VexelException_ctor(made[0], nullptr);
        VexelException_ctor_String(made[1], Text("given"), nullptr);
        VexelException_ctor_String_Exception(made[2], Text("wrapped"), inner, nullptr);
        for (ManagedException* e : made)
            EXPECT_EQ(static_cast<uint32_t>(e->hResult), 0x80004003u);
        EXPECT_FALSE(Utf8(made[0]->message).empty());
        EXPECT_EQ(Utf8(made[1]->message), "given");
        EXPECT_EQ(made[1]->innerException, nullptr);
        EXPECT_EQ(Utf8(made[2]->message), "wrapped");
        EXPECT_EQ(made[2]->innerException, inner);
        EXPECT_TRUE(ClassIsSubclassOf(&VexelException_Class, &Exception_Class));
        EXPECT_EQ(FindClass("VexelEngine", "VexelException"), &VexelException_Class);
    }

    // The serialization constructor reads back what an exception's data holds, its result code
    // included; what it cannot read it refuses with the class library's exceptions.
    TEST(VexelExceptionTest, TheSerializationConstructorReadsTheSavedExceptionBack)
    {
        ManagedException* inner = CreateManagedException(&ArgumentException_Class, "inner");
        auto saved = [&](bool withResult, ManagedObjectHeader* message) {
            auto* info = static_cast<ManagedSerializationInfo*>(NewManagedObject(&SerializationInfo_Class));
            SerializationInfo_ctor(info, TypeFromHandle(&VexelException_Class), nullptr);
            SerializationInfo_AddValue(info, Text("ClassName"), Text("VexelEngine.VexelException"), nullptr);
            SerializationInfo_AddValue(info, Text("Message"), message, nullptr);
            SerializationInfo_AddValue(info, Text("InnerException"), inner, nullptr);
            if (withResult)
            {
                const int32_t result = kVexelExceptionResult;
                SerializationInfo_AddValue(info, Text("HResult"), BoxValue(&Int32_Class, &result), nullptr);
            }
            return info;
        };
        auto* e = static_cast<ManagedException*>(NewManagedObject(&VexelException_Class));
        VexelException_ctor_SerializationInfo_StreamingContext(e, saved(true, Text("saved")), ManagedStreamingContext{}, nullptr);
        EXPECT_EQ(Utf8(e->message), "saved");
        EXPECT_EQ(e->innerException, inner);
        EXPECT_EQ(static_cast<uint32_t>(e->hResult), 0x80004003u);

        const int32_t number = 7;
        const struct
        {
            const char* what;
            ManagedSerializationInfo* info;
            ManagedClassRecord* raised;
        } refused[] = {
            {"no info", nullptr, &ArgumentNullException_Class},
            {"no result code", saved(false, Text("saved")), &SerializationException_Class},
            {"a message that is no string", saved(true, BoxValue(&Int32_Class, &number)), &InvalidCastException_Class},
        };
        for (const auto& c : refused)
        {
            auto* target = static_cast<ManagedException*>(NewManagedObject(&VexelException_Class));
            ManagedException* raised =
                Catch([&] { VexelException_ctor_SerializationInfo_StreamingContext(target, c.info, ManagedStreamingContext{}, nullptr); });
            ASSERT_NE(raised, nullptr) << c.what;
            EXPECT_EQ(raised->klass, c.raised) << c.what;
        }
        EXPECT_EQ(FindClass("System.Runtime.Serialization", "StreamingContext"), &StreamingContext_Class);
    }
}
