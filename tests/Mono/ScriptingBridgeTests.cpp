#include <gtest/gtest.h>
#include <thread>
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "tests/Mono/ScriptingTestImage.h"

namespace
{
    ScriptingMethodPtr CallsMethod(const char* name)
    {
        return FindScriptingMethod("VexelEngine.dll", "ScriptTests", "Calls", name);
    }

    TEST(ScriptingBridge, NullArgumentsGiveNeutralResults)
    {
        EXPECT_EQ(ScriptingStringToUtf8(nullptr), "");
        EXPECT_EQ(GetScriptingArrayLength(nullptr), 0);
        EXPECT_EQ(ScriptingObjectGetInstanceID(nullptr), 0);
        EXPECT_EQ(ScriptingObjectGetCachedPtr(nullptr), nullptr);
        EXPECT_EQ(ScriptingWrapperForInstanceID(0, 0), nullptr);
        EXPECT_EQ(ScriptingClassGetSystemType(nullptr), nullptr);
        EXPECT_EQ(ScriptingObjectNew(nullptr), nullptr);
    }

    TEST(ScriptingBridge, StringRoundTripAndArrays)
    {
        EXPECT_EQ(ScriptingStringToUtf8(ScriptingStringNew("h\xC3\xA9llo \xE2\x82\xAC")), "h\xC3\xA9llo \xE2\x82\xAC");
        ScriptingArrayPtr array = ScriptingArrayNew(&Object_Class, 8, 3);
        ASSERT_EQ(GetScriptingArrayLength(array), 3);
        ScriptingObject value = ScriptingStringNew("x");
        ScriptingArraySetRef(array, 2, value);
        EXPECT_EQ(ScriptingArrayGetRef(array, 2), value);
        EXPECT_EQ(ScriptingArrayElementPtr(array, 2, 8), reinterpret_cast<char*>(array) + 32 + 16);
    }

    TEST(ScriptingBridge, FindClassSearchesCorlibThenAssemblies)
    {
        EXPECT_EQ(ScriptingFindClass("ignored.dll", "System", "String"), &String_Class);
        EXPECT_EQ(ScriptingFindClass("", "VexelEngine", "Object"), &EngineObject_Class);
        EXPECT_EQ(ScriptingFindClass("VexelEngine.dll", "VexelEngine", "NoSuchClass"), nullptr);
        EXPECT_STREQ(ScriptingClassGetAssemblyName(&EngineObject_Class), "VexelEngine.dll");
        EXPECT_TRUE(ScriptingClassHasParent(&EngineTransform_Class, &EngineObject_Class));
        EXPECT_FALSE(ScriptingClassHasParent(&EngineObject_Class, &EngineTransform_Class));
    }

    TEST(ScriptingBridge, FindMethodOwnDeclarationWinsAndThisClassOnlyStops)
    {
        struct Case
        {
            const char* name;
            uint32_t flags;
            bool found;
            ManagedClassRecord* declaring;
        };
        const Case cases[] = {
            {"Speak", 0, true, &TestDerived_Class},
            {"Speak", kFindMethodThisClassOnly, true, &TestDerived_Class},
            {"OnlyInBase", 0, true, &TestBase_Class},
            {"OnlyInBase", kFindMethodThisClassOnly, false, nullptr},
            {"OnlyInBase", kFindMethodStaticOnly, false, nullptr},
            {"OnlyInBase", kFindMethodInstanceOnly | kFindMethodNoParameters, true, &TestBase_Class},
            {"speak", 0, false, nullptr},
        };
        for (const Case& c : cases)
        {
            ScriptingMethodPtr method = ScriptingClassFindMethod(&TestDerived_Class, c.name, -1, c.flags);
            EXPECT_EQ(method != nullptr, c.found) << c.name << " " << c.flags;
            if (method != nullptr)
            {
                EXPECT_EQ(method->declaringClass, c.declaring) << c.name;
            }
            EXPECT_EQ(FindMethodWithOptions(&TestDerived_Class, c.name, c.flags), method);
        }
        EXPECT_EQ(ScriptingClassFindMethod(&TestDerived_Class, "Speak", 1, 0), nullptr);
        EXPECT_EQ(FindMethodWithOptions(nullptr, "Speak", 0), nullptr);
        EXPECT_EQ(FindMethodInHierarchyUntil("OnlyInBase", &TestDerived_Class, &TestBase_Class), nullptr);
        EXPECT_NE(FindMethodInHierarchyUntil("OnlyInBase", &TestDerived_Class, nullptr), nullptr);
    }

    TEST(ScriptingBridge, GenericListItemsField)
    {
        EXPECT_FALSE(ScriptingClassIsGenericList(&String_Class));
        EXPECT_EQ(ScriptingGenericListItemsField(&String_Class), nullptr);
        ManagedClassRecord* list = ScriptingFindClass("mscorlib.dll", "System.Collections.Generic", "List`1");
        if (list == nullptr)
            GTEST_SKIP() << "the class library has no List`1";
        ManagedClassRecord* arguments[] = {&Int32_Class};
        ManagedClassRecord* listOfInt = MakeGenericClass(list, arguments, 1);
        EXPECT_TRUE(ScriptingClassIsGenericList(listOfInt));
        ASSERT_NE(ScriptingGenericListItemsField(listOfInt), nullptr);
        EXPECT_EQ(ScriptingGenericListItemsField(listOfInt), &listOfInt->fields[1]);
    }

    TEST(ScriptingBridge, RaisedMessagesAreCutTo5119Bytes)
    {
        struct Case
        {
            int32_t length;
            size_t expected;
        };
        const Case cases[] = {{10, 10}, {5119, 5119}, {6000, 5119}};
        for (const Case& c : cases)
        {
            ScriptingInvocation invocation(CallsMethod("RaiseLong"));
            invocation.logException = false;
            invocation.Arguments().AddInt(c.length);
            ScriptingExceptionPtr exception = nullptr;
            invocation.Invoke(&exception);
            ASSERT_NE(exception, nullptr);
            EXPECT_STREQ(exception->klass->name, "ArgumentException");
            EXPECT_EQ(ScriptingStringToUtf8(exception->message).size(), c.expected);
        }
    }

    TEST(ScriptingBridge, EngineExceptionComesFromTheFirstAssembly)
    {
        ScriptingInvocationNoArgs invocation(CallsMethod("RaiseEngine"));
        invocation.logException = false;
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        ASSERT_NE(exception, nullptr);
        EXPECT_STREQ(exception->klass->name, "VexelException");
        EXPECT_EQ(ScriptingStringToUtf8(exception->message), "engine 7");
    }

    TEST(ScriptingInvocationTest, ResultsAndExceptions)
    {
        ScriptingExceptionPtr exception = nullptr;
        ScriptingInvocationNoArgs returnsTrue(CallsMethod("ReturnsTrue"));
        EXPECT_TRUE(returnsTrue.InvokeBoolean(&exception));
        EXPECT_EQ(exception, nullptr);

        ScriptingInvocation add(CallsMethod("Add"));
        add.Arguments().AddInt(40);
        add.Arguments().AddInt(2);
        EXPECT_EQ(add.InvokeInt(&exception), 42);

        ScriptingLogCapture log;
        ScriptingInvocationNoArgs throwsBool(CallsMethod("ThrowsBool"));
        EXPECT_FALSE(throwsBool.InvokeBoolean(&exception));
        EXPECT_NE(exception, nullptr);
        ScriptingInvocationNoArgs throwsObject(CallsMethod("ThrowsObject"));
        throwsObject.objectInstanceIDContextForException = 1234;
        EXPECT_EQ(throwsObject.Invoke(&exception), nullptr);
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(throwsObject.exception, exception);
        // Logged as a script exception with the managed message and stack trace.
        ASSERT_EQ(log.Count("InvalidOperationException: object failed"), 1);
        for (const auto& entry : log.entries)
            if (entry.message.find("object failed") != std::string::npos)
            {
                EXPECT_EQ(entry.type, kLogTypeException);
                EXPECT_EQ(entry.stackTrace, "post:Calls.Update () (at Calls.cs:1)");
            }
    }

    TEST(ScriptingInvocationTest, ArgumentCountsAreCheckedAndAdjusted)
    {
        ScriptingInvocation add(CallsMethod("Add"));
        add.Arguments().AddInt(1);
        ScriptingExceptionPtr exception = nullptr;
        EXPECT_FALSE(add.HasMatchingArguments());
        EXPECT_EQ(add.InvokeIfArgumentsMatch(&exception), nullptr);
        {
            // Too few arguments never reach the method.
            ScriptingLogCapture log;
            EXPECT_EQ(add.Invoke(&exception), nullptr);
            EXPECT_EQ(log.Count("takes 2 arguments"), 1);
        }
        add.Arguments().AddInt(2);
        add.Arguments().AddInt(3);
        add.AdjustArgumentCount();
        EXPECT_EQ(add.Arguments().count, 2);
        EXPECT_EQ(add.InvokeInt(&exception), 3);

        ScriptingInvocation full(CallsMethod("Add"));
        for (int i = 0; i < 11; ++i)
            full.Arguments().AddInt(i);
        EXPECT_EQ(full.Arguments().count, 10);
    }

    TEST(ScriptingInvocationTest, ConvertedInvocationUnboxesValueArguments)
    {
        int32_t a = 5, b = 6;
        void* boxed[] = {ScriptingBox(&Int32_Class, &a), ScriptingBox(&Int32_Class, &b)};
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObject result = ScriptingInvokeMethod(CallsMethod("Add"), nullptr, boxed, 2, &exception, true);
        ASSERT_EQ(exception, nullptr);
        EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(result)), 11);
        void* wrong[] = {ScriptingStringNew("5"), boxed[1]};
        EXPECT_EQ(ScriptingInvokeMethod(CallsMethod("Add"), nullptr, wrong, 2, &exception, true), nullptr);
        EXPECT_NE(exception, nullptr);
    }

    TEST(ScriptingInvocationTest, MissingLookupsAreLogged)
    {
        ScriptingLogCapture log;
        EXPECT_EQ(FindScriptingClass("VexelEngine.dll", "VexelEngine", "Missing"), nullptr);
        EXPECT_EQ(log.Count("Unable to find type [VexelEngine.dll]VexelEngine.Missing"), 1);
        EXPECT_EQ(FindScriptingMethod("VexelEngine.dll", "ScriptTests", "Calls", "Nope"), nullptr);
        EXPECT_EQ(log.Count("Unable to find method Nope in [VexelEngine.dll]ScriptTests.Calls"), 1);
        EXPECT_EQ(FindScriptingClassOptional("VexelEngine.dll", "VexelEngine", "Missing"), nullptr);
        EXPECT_EQ(log.Count("Missing"), 1);
    }

    TEST(ScriptingInvocationTest, CallbackRegistrationStopsAt64)
    {
        // The common classes registered one pair already.
        ScriptingLogCapture log;
        int added = 0;
        for (int i = 0; i < kMaxCallback + 1; ++i)
        {
            size_t before = log.entries.size();
            RegisterScriptClassCacheCallbacks(nullptr, nullptr);
            if (log.entries.size() == before)
                ++added;
        }
        EXPECT_EQ(added, kMaxCallback - 1);
        EXPECT_EQ(log.Count("Callback registration failed. Increase kMaxCallback."), 2);
    }

    TEST(CommonScriptingClassesTest, RequiredMissingEntriesAreLoggedOptionalAreSilent)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        EXPECT_EQ(common.object, &EngineObject_Class);
        EXPECT_NE(common.stackTraceUtility_ExtractStringFromExceptionInternal, nullptr);
        EXPECT_EQ(common._AndroidJNIHelper, nullptr);
        EXPECT_EQ(common.attributeHelperEngine_CheckIsEditorScript, nullptr);

        ScriptingLogCapture log;
        FillBuiltinScriptingClasses();
        EXPECT_EQ(log.Count("Unable to find method CheckIsEditorScript in [VexelEngine.dll]VexelEngine.AttributeHelperEngine"), 1);
        EXPECT_EQ(log.Count("_AndroidJNIHelper"), 0);
        EXPECT_EQ(GetBuiltinScriptingClasses().systemInt32, &Int32_Class);
        EXPECT_EQ(GetBuiltinScriptingClasses().floatArray, ArrayClassOf(&Single_Class));
    }

    TEST(ScriptingStackTrace, LogEntriesGetTheManagedTrace)
    {
        struct Case
        {
            const char* trace;
            int32_t mode;
            const char* console;
            const char* listener;
        };
        const Case cases[] = {
            {"at A.B()", 0, "at A.B()\n[file.cpp line 12]", "post:at A.B()\n[file.cpp line 12]"},
            {"at A.B()", kLogModeMayIgnoreLineNumber, "at A.B()", "post:at A.B()"},
            {"at A.B()", kLogModeDontExtractStacktrace, "", ""},
            {"", 0, "", ""},
        };
        for (const Case& c : cases)
        {
            g_ManagedStackTrace = c.trace;
            std::string message = "m", listener, console, file = "file.cpp";
            int32_t line = 12;
            ExtractStackTraceForLog(message, listener, console, 0, file, &line, c.mode, 0);
            EXPECT_EQ(console, c.console) << c.trace << " " << c.mode;
            EXPECT_EQ(listener, c.listener) << c.trace << " " << c.mode;
        }
        EXPECT_EQ(g_SetProjectFolderCalls.load(), 1);

        g_ExtractStackTraceThrows = true;
        std::string message, listener, console, file;
        int32_t line = 0;
        ExtractStackTraceForLog(message, listener, console, 0, file, &line, 0, 0);
        EXPECT_TRUE(console.empty());
        g_ExtractStackTraceThrows = false;

        // An unattached thread never enters the runtime.
        g_ManagedStackTrace = "at A.B()";
        std::thread([&] { ExtractStackTraceForLog(message, listener, console, 0, file, &line, 0, 0); }).join();
        EXPECT_TRUE(console.empty());
    }

    TEST(ScriptingStackTrace, UnsupportedEnumMessage)
    {
        const FieldRecord* field = ScriptingClassGetFieldByName(&EngineObject_Class, "m_InstanceID");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(FormatUnsupportedEnumMessage(field), "Unsupported enum type 'Int32' used for field 'm_InstanceID' in class 'Object'");
    }

    TEST(ScriptingManagerTest, ClassTableUsesNearestRegisteredBase)
    {
        ScriptingManager& manager = GetScriptingManager();
        EXPECT_EQ(manager.ClassIDToScriptingClass(Transform::kClassID), &EngineTransform_Class);
        EXPECT_EQ(manager.ClassIDToScriptingClass(RectTransform::kClassID), &EngineTransform_Class);
        EXPECT_EQ(manager.ClassIDToScriptingClass(GameObject::kClassID), &EngineGameObject_Class);
        EXPECT_EQ(manager.ScriptingClassToClassID(&EngineTransform_Class), Transform::kClassID);
        EXPECT_EQ(manager.ScriptingClassToClassID(&Int32_Class), kPseudoClassIDInt32);
        EXPECT_EQ(manager.ScriptingClassToClassID(&String_Class), -1);
        EXPECT_EQ(manager.ClassIDToScriptingClass(100000), nullptr);
        ManagedClassRecord* scriptCamera = ScriptingFindClass("VexelEngine.dll", "", "Camera");
        ASSERT_NE(scriptCamera, nullptr);
        EXPECT_EQ(manager.ScriptingClassToClassID(scriptCamera), -1);
    }

    TEST(ScriptingManagerTest, WrappersAreBoundOnceAndClearedOnDestruction)
    {
        Object* object = Object::Produce(RectTransform::kClassID, 0, kMemBaseObject, kRegisterLocking);
        ASSERT_NE(object, nullptr);
        ScriptingObject wrapper = GetManagedWrapper(object);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->klass, &EngineTransform_Class);
        EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), object->GetInstanceID());
        EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), object);
        EXPECT_NE(object->GetScriptingGCHandle(), 0u);
        EXPECT_EQ(GetManagedWrapper(object), wrapper);
        EXPECT_EQ(InstanceIDToManagedWrapper(object->GetInstanceID()), wrapper);
        EXPECT_EQ(ScriptingWrapperForInstanceID(object->GetInstanceID(), kScriptingTransferOnLoadingThread), wrapper);

        // A second binding keeps the first wrapper.
        ScriptingObject other = ScriptingObjectNew(&EngineTransform_Class);
        EXPECT_EQ(BindManagedWrapper(other, object), wrapper);
        EXPECT_EQ(ScriptingObjectGetCachedPtr(other), nullptr);

        Object::DeleteObject(object);
        EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), 0);
        EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), nullptr);
    }

    TEST(ScriptingManagerTest, ConcurrentWrapperRequestsGetOneWrapper)
    {
        for (int round = 0; round < 20; ++round)
        {
            Object* object = Object::Produce(Transform::kClassID, 0, kMemBaseObject, kRegisterLocking);
            ScriptingObject results[4] = {};
            std::thread threads[4];
            for (int i = 0; i < 4; ++i)
                threads[i] = std::thread([&, i] {
                    AttachScriptingThread(ScriptingGetDomain());
                    results[i] = GetManagedWrapper(object);
                    // Published through the object: the pointer itself outlives the thread.
                    DetachScriptingThread();
                });
            for (std::thread& t : threads)
                t.join();
            for (ScriptingObject result : results)
                EXPECT_EQ(result, object->GetCachedScriptingObject());
            Object::DeleteObject(object);
        }
    }

    TEST(ScriptingManagerTest, AttachTableHoldsFourThreadsAndCounts)
    {
        std::atomic<int> got{0};
        std::atomic<int> refused{0};
        std::atomic<int> phase{0};
        std::thread threads[5];
        for (int i = 0; i < 5; ++i)
            threads[i] = std::thread([&] {
                ScriptingThreadPtr first = AttachScriptingThread(ScriptingGetDomain());
                if (first == nullptr)
                {
                    refused.fetch_add(1);
                    EXPECT_FALSE(DetachScriptingThread());
                    phase.fetch_add(1);
                    return;
                }
                got.fetch_add(1);
                EXPECT_EQ(AttachScriptingThread(ScriptingGetDomain()), first);
                EXPECT_TRUE(DetachScriptingThread());
                EXPECT_NE(ScriptingThreadIsAttached(), nullptr);
                // Hold the entry until all five threads have tried.
                phase.fetch_add(1);
                while (phase.load() < 5)
                    std::this_thread::yield();
                EXPECT_TRUE(DetachScriptingThread());
                EXPECT_EQ(ScriptingThreadIsAttached(), nullptr);
            });
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(got.load(), 4);
        EXPECT_EQ(refused.load(), 1);
        // The main thread is known to the runtime already and stays attached.
        EXPECT_NE(AttachScriptingThread(ScriptingGetDomain()), nullptr);
        EXPECT_TRUE(DetachScriptingThread());
        EXPECT_NE(ScriptingThreadIsAttached(), nullptr);
    }
}
