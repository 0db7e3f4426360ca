// The class library's domain event, delegate removal, stack traces, Type.InvokeMember and
// DateTime, over a small image of compiled classes of their own.
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"
#include "tests/Platform/ManagedRuntime/ManagedTestThreads.h"

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Utf8;

    ManagedClassRecord Probe_Class;
    ManagedClassRecord FailingFinalizer_Class;
    ManagedClassRecord Callback_Class;

    struct Probe : ManagedObjectHeader
    {
        int32_t value;
    };

    // What the test handlers saw; written on the thread that raised.
    std::mutex g_SeenLock;
    std::vector<std::string> g_Seen;
    // Held in static storage, which the collector scans.
    ManagedObjectHeader* g_LastSender = nullptr;
    ManagedObjectHeader* g_LastException = nullptr;
    ManagedBool g_LastTerminating = 2;

    void Seen(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(g_SeenLock);
        g_Seen.push_back(what);
    }

    std::vector<std::string> TakeSeen()
    {
        std::lock_guard<std::mutex> lock(g_SeenLock);
        std::vector<std::string> seen;
        seen.swap(g_Seen);
        return seen;
    }

    void RecordingHandler(void*, ManagedObjectHeader* sender, ManagedUnhandledExceptionEventArgs* e, const MethodRecord*)
    {
        {
            std::lock_guard<std::mutex> lock(g_SeenLock);
            g_LastSender = sender;
            g_LastException = UnhandledExceptionEventArgs_get_ExceptionObject(e, nullptr);
            g_LastTerminating = UnhandledExceptionEventArgs_get_IsTerminating(e, nullptr);
        }
        ManagedException* exception = IsInstClass<ManagedException>(g_LastException, &Exception_Class);
        Seen("handled: " + (exception != nullptr ? Utf8(exception->message) : std::string("not an exception")));
    }

    void RaisingHandler(void*, ManagedObjectHeader*, ManagedUnhandledExceptionEventArgs*, const MethodRecord*)
    {
        Seen("raising handler");
        RaiseManagedException(GetInvalidOperationException("the handler failed"));
    }

    // Raises the exception given by the test; invoked without an exception out-parameter.
    void Probe_Raise(void*, ManagedException* exception, const MethodRecord*)
    {
        RaiseManagedException(exception);
    }

    void FailingFinalizer_Finalize(ManagedObjectHeader*, const MethodRecord*)
    {
        RaiseManagedException(GetInvalidOperationException("the finalizer failed"));
    }

    void Callback_Invoke(ManagedDelegate* self, ManagedObjectHeader* result, const MethodRecord*)
    {
        InvokeDelegate<void, ManagedObjectHeader*>(self, result);
    }

    void FailingCallback(void*, ManagedObjectHeader*, const MethodRecord*)
    {
        RaiseManagedException(GetInvalidOperationException("the callback failed"));
    }

    int32_t Probe_Work(void*, int32_t x, const MethodRecord*) { return x + 1; }

    // Stack traces: Outer calls Middle calls Inner, which captures or raises. Not inlined, so
    // each has its own frame.
    enum class InnerDoes { Capture, Construct, Raise };
    InnerDoes g_InnerDoes = InnerDoes::Capture;
    ManagedStackTrace* g_Captured = nullptr;

    __attribute__((noinline)) void Probe_Inner(void*, const MethodRecord*)
    {
        MethodRecord* ctor = nullptr;
        switch (g_InnerDoes)
        {
        case InnerDoes::Capture:
            g_Captured = CaptureStackTrace(0);
            break;
        case InnerDoes::Construct:
            // new StackTrace() through its record, as compiled code calls it.
            g_Captured = reinterpret_cast<ManagedStackTrace*>(NewManagedObject(&StackTrace_Class));
            ctor = const_cast<MethodRecord*>(FindMethod(&StackTrace_Class, ".ctor", 0));
            reinterpret_cast<void (*)(ManagedStackTrace*, const MethodRecord*)>(ctor->code)(g_Captured, ctor);
            break;
        case InnerDoes::Raise:
            RaiseManagedException(GetInvalidOperationException("inner"));
        }
        __asm__ volatile("" ::: "memory");
    }

    __attribute__((noinline)) void Probe_Middle(void*, int32_t, const MethodRecord*)
    {
        Probe_Inner(nullptr, nullptr);
        __asm__ volatile("" ::: "memory");
    }

    __attribute__((noinline)) void Probe_Outer(void*, const MethodRecord*)
    {
        Probe_Middle(nullptr, 1, nullptr);
        __asm__ volatile("" ::: "memory");
    }

    ManagedClassRecord* const s_Int32Parameter[] = {&Int32_Class};
    ManagedClassRecord* const s_ExceptionParameter[] = {&Exception_Class};
    ManagedClassRecord* const s_HandlerParameters[] = {&Object_Class, &UnhandledExceptionEventArgs_Class};

    MethodRecord s_RecordingHandler = WithParameterClasses(MakeMethod<&RecordingHandler>("Recording", kMethodStatic), s_HandlerParameters);
    MethodRecord s_RaisingHandler = WithParameterClasses(MakeMethod<&RaisingHandler>("Raising", kMethodStatic), s_HandlerParameters);
    MethodRecord s_ProbeRaise = WithParameterClasses(MakeMethod<&Probe_Raise>("Raise", kMethodStatic), s_ExceptionParameter);
    MethodRecord s_ProbeWork = WithParameterClasses(MakeMethod<&Probe_Work>("Work", kMethodStatic, &Int32_Class), s_Int32Parameter);
    MethodRecord s_ProbeInner = MakeMethod<&Probe_Inner>("Inner", kMethodStatic);
    MethodRecord s_ProbeMiddle = WithParameterClasses(MakeMethod<&Probe_Middle>("Middle", kMethodStatic), s_Int32Parameter);
    MethodRecord s_ProbeOuter = MakeMethod<&Probe_Outer>("Outer", kMethodStatic);
    MethodRecord s_FailingFinalize = MakeMethod<&FailingFinalizer_Finalize>("Finalize");
    MethodRecord s_CallbackInvoke = MakeMethod<&Callback_Invoke>("Invoke", kMethodVirtual);
    MethodRecord s_FailingCallback = MakeMethod<&FailingCallback>("FailingCallback", kMethodStatic);

    void DefineSystemTestClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, Probe_Class, "SystemTests", "Probe", &Object_Class, sizeof(Probe))
            .Field("value", offsetof(Probe, value), kTypeI4, &Int32_Class)
            .Method(s_RecordingHandler)
            .Method(s_RaisingHandler)
            .Method(s_ProbeRaise)
            .Method(s_ProbeWork)
            .Method(s_ProbeInner)
            .Method(s_ProbeMiddle)
            .Method(s_ProbeOuter)
            .Method(s_FailingCallback);
        ManagedClassBuilder(image, FailingFinalizer_Class, "SystemTests", "FailingFinalizer", &Object_Class, sizeof(ManagedObjectHeader))
            .Virtual(kSlotFinalize, s_FailingFinalize);
        ManagedClassBuilder(image, Callback_Class, "SystemTests", "Callback", &MulticastDelegate_Class, sizeof(ManagedDelegate))
            .Delegate()
            .Method(s_CallbackInvoke);
    }

    ManagedImage s_Image = {"SystemTests.dll", &DefineSystemTestClasses, nullptr, nullptr};
    // Before main, so before the runtime start of the test environment.
    const bool s_Registered = (RegisterManagedImage(&s_Image), true);

    std::string ClassName(ManagedObjectHeader* object)
    {
        if (object == nullptr)
            return "<null>";
        char* name = ClassGetFullName(object->klass);
        std::string result = name;
        FreeNative(name);
        return result;
    }

    // Error lines printed while a test runs (from any thread), caught at the console.
    std::mutex g_PrintedLock;
    std::vector<std::string> g_Printed;

    int CapturePrint(int, const char* format, va_list args)
    {
        char text[1024];
        vsnprintf(text, sizeof(text), format, args);
        std::lock_guard<std::mutex> lock(g_PrintedLock);
        g_Printed.push_back(text);
        return 0;
    }

    // On a thread of their own, so that no reference stays on this thread's stack.
    void AllocateUnreachableFailingFinalizers()
    {
        ManagedTestThreads::OnAttachedThread([] {
            for (int i = 0; i < 32; ++i)
                NewManagedObject(&FailingFinalizer_Class);
        });
    }

    // Each test starts with an empty handler chain and a console of its own.
    class UnhandledExceptionEventTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_PreviousPrint = GetConsolePrintHook();
            SetConsolePrintHook(&CapturePrint);
            TakeSeen();
            TakePrinted();
        }
        void TearDown() override
        {
            std::atomic_ref<ManagedDelegate*>(Domain()->m_UnhandledException).store(nullptr, std::memory_order_release);
            SetConsolePrintHook(m_PreviousPrint);
        }

        static ManagedAppDomain* Domain() { return AppDomain_get_CurrentDomain(nullptr, nullptr); }
        static ManagedDelegate* Handler(MethodRecord* method) { return NewDelegate(&UnhandledExceptionEventHandler_Class, nullptr, method); }

        static std::vector<std::string> TakePrinted()
        {
            std::lock_guard<std::mutex> lock(g_PrintedLock);
            std::vector<std::string> printed;
            printed.swap(g_Printed);
            return printed;
        }

        // True when one printed line contains the text.
        static bool Printed(const std::vector<std::string>& lines, const char* text)
        {
            for (const std::string& line : lines)
                if (line.find(text) != std::string::npos)
                    return true;
            return false;
        }

        static void InvokeUncaught(ManagedException* exception)
        {
            void* arguments[] = {exception};
            EXPECT_EQ(nullptr, InvokeMethod(&s_ProbeRaise, nullptr, arguments, nullptr));
        }

        ConsolePrintHook m_PreviousPrint = nullptr;
    };
}

TEST_F(UnhandledExceptionEventTest, AnUncaughtInvocationReachesTheHandlersAndWithoutThemIsLogged)
{
    ManagedAppDomain* domain = Domain();
    ASSERT_NE(nullptr, domain);
    EXPECT_EQ(domain, AppDomain_get_CurrentDomain(nullptr, nullptr));
    ManagedDelegate* recording = Handler(&s_RecordingHandler);
    AppDomain_add_UnhandledException(domain, recording, nullptr);

    ManagedException* exception = GetArgumentException("nobody caught this");
    InvokeUncaught(exception);
    EXPECT_EQ(std::vector<std::string>{"handled: nobody caught this"}, TakeSeen());
    EXPECT_EQ(domain, g_LastSender);
    EXPECT_EQ(exception, g_LastException);
    EXPECT_EQ(0, g_LastTerminating);  // the process goes on
    EXPECT_FALSE(Printed(TakePrinted(), "Unhandled managed exception"));

    // An exception the caller takes is no unhandled one.
    ManagedException* taken = nullptr;
    void* arguments[] = {exception};
    InvokeMethod(&s_ProbeRaise, nullptr, arguments, &taken);
    EXPECT_EQ(exception, taken);
    EXPECT_TRUE(TakeSeen().empty());

    // Removed (a new delegate of the same method and target matches): logged as before.
    AppDomain_remove_UnhandledException(domain, Handler(&s_RecordingHandler), nullptr);
    EXPECT_EQ(nullptr, domain->m_UnhandledException);
    InvokeUncaught(GetArgumentException("nobody caught this either"));
    EXPECT_TRUE(TakeSeen().empty());
    EXPECT_TRUE(Printed(TakePrinted(), "Unhandled managed exception: nobody caught this either"));
}

TEST_F(UnhandledExceptionEventTest, AHandlerThatRaisesEndsTheRaiseAndIsLoggedWithoutRecursion)
{
    ManagedAppDomain* domain = Domain();
    AppDomain_add_UnhandledException(domain, Handler(&s_RaisingHandler), nullptr);
    AppDomain_add_UnhandledException(domain, Handler(&s_RecordingHandler), nullptr);
    InvokeUncaught(GetArgumentException("first"));
    // The chain runs oldest first; the failing handler stops it, its own exception is logged once.
    EXPECT_EQ(std::vector<std::string>{"raising handler"}, TakeSeen());
    const std::vector<std::string> printed = TakePrinted();
    EXPECT_TRUE(Printed(printed, "Unhandled managed exception: the handler failed"));
    EXPECT_FALSE(Printed(printed, "first"));

    // Raised directly with any thrown object: true once a handler is subscribed.
    AppDomain_remove_UnhandledException(domain, Handler(&s_RaisingHandler), nullptr);
    EXPECT_TRUE(RaiseUnhandledExceptionEvent(StringFromUtf8("thrown text")));
    EXPECT_EQ(std::vector<std::string>{"handled: not an exception"}, TakeSeen());
    AppDomain_remove_UnhandledException(domain, Handler(&s_RecordingHandler), nullptr);
    EXPECT_FALSE(RaiseUnhandledExceptionEvent(StringFromUtf8("thrown text")));
}

TEST_F(UnhandledExceptionEventTest, SubscribingChecksTheReceiverAndTheHandlerClass)
{
    EXPECT_EQ("System.NullReferenceException",
              ClassName(Catch([] { AppDomain_add_UnhandledException(nullptr, Handler(&s_RecordingHandler), nullptr); })));
    ManagedDelegate* other = NewDelegate(&Callback_Class, nullptr, &s_FailingCallback);
    EXPECT_EQ("System.InvalidCastException", ClassName(Catch([&] { AppDomain_add_UnhandledException(Domain(), other, nullptr); })));
    EXPECT_EQ(nullptr, Domain()->m_UnhandledException);
    // Null adds and removes change nothing.
    AppDomain_add_UnhandledException(Domain(), nullptr, nullptr);
    AppDomain_remove_UnhandledException(Domain(), nullptr, nullptr);
    EXPECT_EQ(nullptr, Domain()->m_UnhandledException);
}

TEST_F(UnhandledExceptionEventTest, TheAsynchronousCallbackAndTheFinalizerThreadReportTheirExceptions)
{
    AppDomain_add_UnhandledException(Domain(), Handler(&s_RecordingHandler), nullptr);

    // The call's own exception goes to EndInvoke; the callback's has nobody to take it.
    ManagedDelegate* work = NewDelegate(&Callback_Class, nullptr, &s_ProbeWork);
    ManagedDelegate* callback = NewDelegate(&AsyncCallback_Class, nullptr, &s_FailingCallback);
    int32_t value = 41;
    void* arguments[] = {BoxValue(&Int32_Class, &value)};
    ManagedObjectHeader* pending = DelegateBeginInvoke(work, arguments, callback, nullptr);
    ManagedObjectHeader* result = DelegateEndInvoke(pending, nullptr);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(42, *static_cast<int32_t*>(UnboxValue(result)));
    EXPECT_EQ(std::vector<std::string>{"handled: the callback failed"}, TakeSeen());

    AllocateUnreachableFailingFinalizers();
    std::vector<std::string> seen;
    for (int attempt = 0; attempt < 8 && seen.empty(); ++attempt)
    {
        GCCollect();
        GCWaitForPendingFinalizers();
        seen = TakeSeen();
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ("handled: the finalizer failed", seen.front());

    // Without a handler the finalizer thread keeps its own message.
    std::atomic_ref<ManagedDelegate*>(Domain()->m_UnhandledException).store(nullptr, std::memory_order_release);
    TakePrinted();
    AllocateUnreachableFailingFinalizers();
    bool logged = false;
    for (int attempt = 0; attempt < 8 && !logged; ++attempt)
    {
        GCCollect();
        GCWaitForPendingFinalizers();
        logged = Printed(TakePrinted(), "Exception in finalizer of 'FailingFinalizer': the finalizer failed");
    }
    EXPECT_TRUE(logged);
}

TEST_F(UnhandledExceptionEventTest, ConcurrentSubscriptionsLoseNoHandler)
{
    ManagedAppDomain* domain = Domain();
    constexpr int kPerThread = 50;
    // Each thread subscribes handlers of its own target, so removal tells them apart.
    auto subscribe = [domain](int32_t tag) {
        ManagedThread* attached = ManagedThreadAttach();
        Probe* target = reinterpret_cast<Probe*>(NewManagedObject(&Probe_Class));
        target->value = tag;
        for (int i = 0; i < kPerThread; ++i)
            AppDomain_add_UnhandledException(domain, NewDelegate(&UnhandledExceptionEventHandler_Class, target, &s_RecordingHandler), nullptr);
        // Pinned by the domain's chain from here on.
        ManagedThreadDetach(attached);
    };
    std::thread a(subscribe, 1), b(subscribe, 2);
    a.join();
    b.join();
    int32_t count = 0;
    for (ManagedDelegate* d = domain->m_UnhandledException; d != nullptr; d = d->previous)
        ++count;
    EXPECT_EQ(2 * kPerThread, count);
}

TEST(DelegateRemoval, RemovesTheLastOccurrenceOfTheValueChainByMethodAndTarget)
{
    static MethodRecord s_A = MakeMethod<&Probe_Work>("A", kMethodStatic, &Int32_Class);
    static MethodRecord s_B = MakeMethod<&Probe_Work>("B", kMethodStatic, &Int32_Class);
    static MethodRecord s_C = MakeMethod<&Probe_Work>("C", kMethodStatic, &Int32_Class);
    ManagedObjectHeader* first = NewManagedObject(&Probe_Class);
    ManagedObjectHeader* second = NewManagedObject(&Probe_Class);
    auto entry = [&](char name, ManagedObjectHeader* target = nullptr) {
        MethodRecord* method = name == 'A' ? &s_A : name == 'B' ? &s_B : &s_C;
        return NewDelegate(&Callback_Class, target, method);
    };
    // "A" and "B" are static entries; "a" is A bound to the first object, "2" A bound to the second.
    auto chain = [&](const char* names) {
        ManagedDelegate* result = nullptr;
        for (const char* c = names; *c != '\0'; ++c)
            result = DelegateCombine(result, *c == 'a' ? entry('A', first) : *c == '2' ? entry('A', second) : entry(*c));
        return result;
    };
    auto names = [&](ManagedDelegate* d) {
        std::string text;
        for (; d != nullptr; d = d->previous)
            text.insert(text.begin(), d->target == first ? 'a' : d->target == second ? '2' : d->method->name[0]);
        return text;
    };
    struct Case
    {
        const char* source;
        const char* value;
        const char* removed;
        const char* removedAll;
    };
    const Case cases[] = {
        {"ABA", "A", "AB", "B"},
        {"ABAB", "AB", "AB", ""},
        {"ABCAB", "AB", "ABC", "C"},
        {"ABC", "AC", "ABC", "ABC"},  // not contiguous: not found
        {"AB", "AB", "", ""},
        {"A", "B", "A", "A"},
        {"aA2", "a", "A2", "A2"},  // same method, other targets stay
        {"aA2", "2", "aA", "aA"},
        {"AaA", "A", "Aa", "a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.source) + " - " + c.value);
        ManagedDelegate* source = chain(c.source);
        ManagedDelegate* value = chain(c.value);
        EXPECT_EQ(c.removed, names(DelegateRemove(source, value)));
        EXPECT_EQ(c.removedAll, names(DelegateRemoveAll(source, value)));
        EXPECT_EQ(c.source, names(source));  // unchanged
        EXPECT_EQ(c.value, names(value));
    }
    ManagedDelegate* source = chain("AB");
    EXPECT_EQ(source, DelegateRemove(source, nullptr));
    EXPECT_EQ(source, DelegateRemove(source, chain("C")));
    EXPECT_EQ(nullptr, DelegateRemove(nullptr, source));
    EXPECT_EQ(nullptr, DelegateRemoveAll(nullptr, source));
    // What is left still runs.
    ManagedDelegate* left = DelegateRemove(chain("ABA"), chain("A"));
    EXPECT_EQ(6, InvokeDelegate<int32_t>(left, 5));
}

TEST(StackTraces, CaptureListsTheCallersInnermostFirst)
{
    const std::string expected[] = {"Inner", "Middle", "Outer"};
    for (InnerDoes does : {InnerDoes::Capture, InnerDoes::Construct})
    {
        SCOPED_TRACE(static_cast<int>(does));
        g_InnerDoes = does;
        g_Captured = nullptr;
        Probe_Outer(nullptr, nullptr);
        ASSERT_NE(nullptr, g_Captured);
        // Called from native code: nothing above Outer is managed.
        ASSERT_EQ(3, StackTrace_get_FrameCount(g_Captured, nullptr));
        ManagedArray* frames = StackTrace_GetFrames(g_Captured, nullptr);
        ASSERT_EQ(3, frames->GetLength());
        for (int32_t i = 0; i < 3; ++i)
        {
            ManagedStackFrame* frame = StackTrace_GetFrame(g_Captured, i, nullptr);
            EXPECT_EQ(frame, frames->At<ManagedStackFrame*>(i));
            const MethodRecord* method = StackFrame_GetMethod(frame, nullptr);
            ASSERT_NE(nullptr, method);
            EXPECT_EQ(expected[i], method->name);
            EXPECT_EQ(&Probe_Class, method->declaringClass);
            EXPECT_EQ(nullptr, frame->m_FileName);
            EXPECT_EQ(0, frame->m_LineNumber);
        }
        EXPECT_EQ(nullptr, StackTrace_GetFrame(g_Captured, 3, nullptr));
        EXPECT_EQ(nullptr, StackTrace_GetFrame(g_Captured, -1, nullptr));
    }
    g_Captured = nullptr;
    // Skipping more frames than there are leaves none; from native code there are none.
    EXPECT_EQ(0, StackTrace_get_FrameCount(CaptureStackTrace(100), nullptr));
    EXPECT_EQ(0, StackTrace_get_FrameCount(CaptureStackTrace(0), nullptr));
    EXPECT_EQ("System.NullReferenceException", ClassName(Catch([] { StackTrace_get_FrameCount(nullptr, nullptr); })));
}

TEST(StackTraces, AnExceptionCarriesItsTraceAndItsText)
{
    g_InnerDoes = InnerDoes::Raise;
    ManagedException* raised = Catch([] { Probe_Outer(nullptr, nullptr); });
    g_InnerDoes = InnerDoes::Capture;
    ASSERT_NE(nullptr, raised);
    ManagedStackTrace* trace = StackTraceOfException(raised);
    ASSERT_EQ(3, StackTrace_get_FrameCount(trace, nullptr));
    EXPECT_STREQ("Inner", StackFrame_GetMethod(StackTrace_GetFrame(trace, 0, nullptr), nullptr)->name);
    EXPECT_EQ("  at SystemTests.Probe.Inner ()\n  at SystemTests.Probe.Middle (System.Int32)\n  at SystemTests.Probe.Outer ()",
              Utf8(Exception_get_StackTrace(raised, nullptr)));

    // Never raised: no frames and no text; a text it carries wins.
    ManagedException* fresh = GetArgumentException("fresh");
    EXPECT_EQ(0, StackTrace_get_FrameCount(StackTraceOfException(fresh), nullptr));
    EXPECT_EQ(nullptr, Exception_get_StackTrace(fresh, nullptr));
    fresh->stackTraceText = StringFromUtf8("kept text");
    EXPECT_EQ("kept text", Utf8(Exception_get_StackTrace(fresh, nullptr)));
    EXPECT_EQ("System.ArgumentNullException", ClassName(Catch([] { StackTraceOfException(nullptr); })));

    // The property is found by name on Exception and its subclasses.
    EnsureClassLayout(&InvalidOperationException_Class);
    const MethodRecord* getter = FindMethod(&InvalidOperationException_Class, "get_StackTrace", 0);
    ASSERT_NE(nullptr, getter);
    ManagedException* failed = nullptr;
    EXPECT_EQ("kept text", Utf8(reinterpret_cast<ManagedString*>(InvokeMethod(getter, fresh, nullptr, &failed))));
    EXPECT_EQ(nullptr, failed);

    // Exception(message, innerException).
    ManagedException* outer = reinterpret_cast<ManagedException*>(NewManagedObject(&Exception_Class));
    Exception_ctor_String_Exception(outer, StringFromUtf8("outer"), raised, nullptr);
    EXPECT_EQ("outer", Utf8(outer->message));
    EXPECT_EQ(raised, outer->innerException);
}

TEST(TypeInvokeMember, InvokesByNameWithBoxedArgumentsAndPassesTheMethodsExceptionThrough)
{
    ManagedObjectHeader* type = TypeFromHandle(&Probe_Class);
    const int32_t statics = BindingFlags_InvokeMethod | BindingFlags_Static | BindingFlags_Public;
    ManagedArray* args = NewManagedArray(ArrayClassOf(&Object_Class), 1);
    int32_t value = 9;
    ArrayStoreReference(args, 0, BoxValue(&Int32_Class, &value));
    ManagedObjectHeader* result = Type_InvokeMember(type, StringFromUtf8("Work"), statics, nullptr, nullptr, args, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(10, *static_cast<int32_t*>(UnboxValue(result)));

    // Found on Type by name, as reflection finds it.
    EnsureClassLayout(&Type_Class);
    EXPECT_NE(nullptr, FindMethod(&Type_Class, "InvokeMember", 8));

    ManagedException* given = GetKeyNotFoundException("from the method");
    ArrayStoreReference(args, 0, given);
    ManagedException* raised =
        Catch([&] { Type_InvokeMember(type, StringFromUtf8("Raise"), statics, nullptr, nullptr, args, nullptr, nullptr, nullptr, nullptr); });
    EXPECT_EQ(given, raised);

    struct Case
    {
        const char* name;
        ManagedObjectHeader* argument;
        const char* raised;
        const char* message;
    };
    const Case cases[] = {
        {"Work", StringFromUtf8("text"), "System.ArgumentException", "Object of type 'System.String' cannot be converted to type 'System.Int32'."},
        {"Work", nullptr, "System.ArgumentNullException", nullptr},
        {"Missing", nullptr, "System.MissingMethodException", "Method 'SystemTests.Probe.Missing' not found."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ArrayStoreReference(args, 0, c.argument);
        ManagedException* e =
            Catch([&] { Type_InvokeMember(type, StringFromUtf8(c.name), statics, nullptr, nullptr, args, nullptr, nullptr, nullptr, nullptr); });
        EXPECT_EQ(c.raised, ClassName(e));
        if (c.message != nullptr && e != nullptr)
        {
            EXPECT_EQ(c.message, Utf8(e->message));
        }
    }
    // A type object that is not one: a clear error, not a crash.
    EXPECT_EQ("System.ArgumentException", ClassName(Catch([&] {
                  Type_InvokeMember(NewManagedObject(&Probe_Class), StringFromUtf8("Work"), statics, nullptr, nullptr, args, nullptr, nullptr,
                                    nullptr, nullptr);
              })));
}

namespace
{
    ManagedDateTime DateOf(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t kind)
    {
        ManagedDateTime value{};
        DateTime_ctor_Parts_Kind(&value, year, month, day, hour, minute, second, kind, nullptr);
        return value;
    }

    int64_t TicksOf(ManagedDateTime value) { return DateTime_get_Ticks(&value, nullptr); }
}

TEST(DateTimeMembers, PartsTicksAndKind)
{
    struct Case
    {
        int32_t year, month, day, hour, minute, second;
        int64_t ticks;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, 621355968000000000},
        {2000, 2, 29, 0, 0, 0, 630873792000000000},  // a leap day of a century divisible by 400
        {2001, 9, 9, 1, 46, 40, 631355968000000000},
        {9999, 12, 31, 23, 59, 59, kDateTimeMaxTicks - (kDateTimeTicksPerSecond - 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.year);
        ManagedDateTime value{};
        DateTime_ctor_Parts(&value, c.year, c.month, c.day, c.hour, c.minute, c.second, nullptr);
        EXPECT_EQ(DateTimeKind_Unspecified, DateTime_get_Kind(&value, nullptr));
        EXPECT_EQ(c.ticks, DateTime_get_Ticks(&value, nullptr));
    }
    // 2001-09-09 01:46:40 UTC is 10^12 ms after the epoch.
    EXPECT_EQ(1000000000000 * 10000, TicksOf(DateOf(2001, 9, 9, 1, 46, 40, DateTimeKind_Utc)) - TicksOf(DateOf(1970, 1, 1, 0, 0, 0, DateTimeKind_Utc)));
    EXPECT_EQ(2 * 864000000000, TicksOf(DateOf(2000, 3, 1, 0, 0, 0, DateTimeKind_Utc)) - TicksOf(DateOf(2000, 2, 28, 0, 0, 0, DateTimeKind_Utc)));

    ManagedDateTime value{};
    DateTime_ctor_Int64_Kind(&value, kDateTimeMaxTicks, DateTimeKind_Local, nullptr);
    EXPECT_EQ(kDateTimeMaxTicks, DateTime_get_Ticks(&value, nullptr));
    EXPECT_EQ(DateTimeKind_Local, DateTime_get_Kind(&value, nullptr));
    DateTime_ctor_Int64(&value, 5, nullptr);
    EXPECT_EQ(5, DateTime_get_Ticks(&value, nullptr));
    EXPECT_EQ(DateTimeKind_Unspecified, DateTime_get_Kind(&value, nullptr));

    // Through the records, as compiled code and reflection reach them.
    EnsureClassLayout(&DateTime_Class);
    const MethodRecord* getTicks = FindMethod(&DateTime_Class, "get_Ticks", 0);
    ASSERT_NE(nullptr, getTicks);
    ManagedException* failed = nullptr;
    ManagedObjectHeader* boxed = InvokeMethod(getTicks, &value, nullptr, &failed);
    ASSERT_NE(nullptr, boxed);
    EXPECT_EQ(5, *static_cast<int64_t*>(UnboxValue(boxed)));
}

TEST(DateTimeMembers, TextIsTheInvariantGeneralForm)
{
    const struct
    {
        ManagedDateTime value;
        const char* expected;
    } cases[] = {
        {DateOf(1, 1, 1, 0, 0, 0, DateTimeKind_Unspecified), "01/01/0001 00:00:00"},
        {DateOf(1970, 1, 1, 0, 16, 40, DateTimeKind_Utc), "01/01/1970 00:16:40"},
        {DateOf(2000, 2, 29, 23, 5, 9, DateTimeKind_Local), "02/29/2000 23:05:09"},  // a leap day divisible by 400
        {DateOf(2100, 3, 1, 12, 0, 0, DateTimeKind_Utc), "03/01/2100 12:00:00"},     // 2100 has no leap day
        {DateOf(2004, 12, 31, 6, 7, 8, DateTimeKind_Utc), "12/31/2004 06:07:08"},    // the last day of a leap year
        {DateOf(9999, 12, 31, 23, 59, 59, DateTimeKind_Utc), "12/31/9999 23:59:59"},
    };
    for (const auto& c : cases)
    {
        ManagedDateTime value = c.value;
        EXPECT_EQ(c.expected, Utf8(DateTime_ToString(&value, nullptr)));
    }
    // Boxed, through the virtual table, as composite formatting reaches it.
    ManagedDateTime epoch = DateOf(1970, 1, 1, 0, 0, 0, DateTimeKind_Utc);
    EnsureClassLayout(&DateTime_Class);
    EXPECT_EQ("01/01/1970 00:00:00", Utf8(VirtualCall<ManagedString*>(kSlotToString, BoxValue(&DateTime_Class, &epoch))));
    ManagedDateTime last{};
    DateTime_ctor_Int64(&last, kDateTimeMaxTicks, nullptr);
    EXPECT_EQ("12/31/9999 23:59:59", Utf8(DateTime_ToString(&last, nullptr))) << "fractions of a second are not shown";
}

TEST(DateTimeMembers, ImpossibleValuesRaiseInsteadOfWrapping)
{
    struct Case
    {
        int32_t year, month, day, hour, minute, second, kind;
        const char* raised;
    };
    const Case cases[] = {
        {2001, 2, 29, 0, 0, 0, DateTimeKind_Utc, "System.ArgumentOutOfRangeException"},
        {0, 1, 1, 0, 0, 0, DateTimeKind_Utc, "System.ArgumentOutOfRangeException"},
        {10000, 1, 1, 0, 0, 0, DateTimeKind_Utc, "System.ArgumentOutOfRangeException"},
        {2001, 13, 1, 0, 0, 0, DateTimeKind_Utc, "System.ArgumentOutOfRangeException"},
        {2001, 1, 0, 0, 0, 0, DateTimeKind_Utc, "System.ArgumentOutOfRangeException"},
        {2001, 1, 1, 24, 0, 0, DateTimeKind_Utc, "System.ArgumentOutOfRangeException"},
        {2001, 1, 1, 0, 60, 0, DateTimeKind_Utc, "System.ArgumentOutOfRangeException"},
        {2001, 1, 1, 0, 0, -1, DateTimeKind_Utc, "System.ArgumentOutOfRangeException"},
        {2001, 1, 1, 0, 0, 0, 3, "System.ArgumentException"},
        {2001, 1, 1, 0, 0, 0, -1, "System.ArgumentException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second);
        EXPECT_EQ(c.raised, ClassName(Catch([&] { DateOf(c.year, c.month, c.day, c.hour, c.minute, c.second, c.kind); })));
    }
    ManagedDateTime value{};
    EXPECT_EQ("System.ArgumentOutOfRangeException", ClassName(Catch([&] { DateTime_ctor_Int64(&value, -1, nullptr); })));
    EXPECT_EQ("System.ArgumentOutOfRangeException", ClassName(Catch([&] { DateTime_ctor_Int64(&value, kDateTimeMaxTicks + 1, nullptr); })));
    EXPECT_EQ("System.ArgumentException", ClassName(Catch([&] { DateTime_ctor_Int64_Kind(&value, 0, 7, nullptr); })));
    EXPECT_EQ("System.NullReferenceException", ClassName(Catch([] { DateTime_get_Ticks(nullptr, nullptr); })));
}

TEST(DateTimeMembers, ToUniversalTimeKeepsUtcAndShiftsLocalAndUnspecifiedByTheZone)
{
    const char* saved = std::getenv("TZ");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("TZ", "UTC-02", 1);  // two hours ahead of UTC, no daylight saving
    tzset();
    ManagedDateTime utc = DateOf(2020, 6, 1, 12, 0, 0, DateTimeKind_Utc);
    ManagedDateTime local = DateOf(2020, 6, 1, 12, 0, 0, DateTimeKind_Local);
    ManagedDateTime unspecified = DateOf(2020, 6, 1, 12, 0, 0, DateTimeKind_Unspecified);
    ManagedDateTime early = DateOf(1, 1, 1, 0, 0, 0, DateTimeKind_Local);
    const ManagedDateTime results[] = {DateTime_ToUniversalTime(&utc, nullptr), DateTime_ToUniversalTime(&local, nullptr),
                                       DateTime_ToUniversalTime(&unspecified, nullptr), DateTime_ToUniversalTime(&early, nullptr)};
    if (saved != nullptr)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const int64_t twoHours = 2 * 3600 * kDateTimeTicksPerSecond;
    EXPECT_EQ(TicksOf(utc), TicksOf(results[0]));
    EXPECT_EQ(TicksOf(utc) - twoHours, TicksOf(results[1]));
    EXPECT_EQ(TicksOf(utc) - twoHours, TicksOf(results[2]));
    EXPECT_EQ(0, TicksOf(results[3]));  // clamped to the first instant
    for (ManagedDateTime result : results)
        EXPECT_EQ(DateTimeKind_Utc, DateTime_get_Kind(&result, nullptr));
}

namespace
{
    int64_t s_ClockTicks = 0;
    int64_t TestClock() { return s_ClockTicks; }
}

TEST(DateTimeMembers, NowIsTheInjectedClockInTheLocalZoneAndStepsAreWholeMillisecondsComparedByTicks)
{
    const char* saved = std::getenv("TZ");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("TZ", "UTC-02", 1);
    tzset();
    s_ClockTicks = TicksOf(DateOf(2020, 6, 1, 12, 0, 0, DateTimeKind_Utc));
    SetDateTimeClock(&TestClock);
    ManagedDateTime now = DateTime_get_Now(nullptr, nullptr);
    s_ClockTicks = kDateTimeMaxTicks;  // past the end once the zone is added: clamped
    ManagedDateTime last = DateTime_get_Now(nullptr, nullptr);
    SetDateTimeClock(nullptr);
    if (saved != nullptr)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(TicksOf(DateOf(2020, 6, 1, 14, 0, 0, DateTimeKind_Local)), TicksOf(now));
    EXPECT_EQ(DateTimeKind_Local, DateTime_get_Kind(&now, nullptr));
    EXPECT_EQ(kDateTimeMaxTicks, TicksOf(last));
    // Without a clock of its own, the system's.
    const int64_t before = TicksOf(DateTime_get_Now(nullptr, nullptr));
    EXPECT_GT(before, TicksOf(DateOf(2020, 1, 1, 0, 0, 0, DateTimeKind_Local)));

    const struct
    {
        double milliseconds;
        int64_t ticks;
    } steps[] = {{250.0, 2500000}, {30.0, 300000}, {0.4, 0}, {0.5, 10000}, {-0.5, -10000}, {-1.6, -20000}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.milliseconds);
        ManagedDateTime later = DateTime_AddMilliseconds(&now, step.milliseconds, nullptr);
        EXPECT_EQ(TicksOf(now) + step.ticks, TicksOf(later));
        EXPECT_EQ(DateTimeKind_Local, DateTime_get_Kind(&later, nullptr));
        EXPECT_EQ(step.ticks > 0 ? 1 : 0, DateTime_op_LessThan(nullptr, now, later, nullptr));
        EXPECT_EQ(step.ticks <= 0 ? 1 : 0, DateTime_op_GreaterThanOrEqual(nullptr, now, later, nullptr));
    }
    // The order ignores the kind.
    EXPECT_EQ(1, DateTime_op_GreaterThanOrEqual(nullptr, DateOf(2020, 1, 1, 0, 0, 0, DateTimeKind_Utc),
                                                DateOf(2020, 1, 1, 0, 0, 0, DateTimeKind_Local), nullptr));
    ManagedDateTime first = DateOf(1, 1, 1, 0, 0, 0, DateTimeKind_Local);
    EXPECT_EQ("System.ArgumentOutOfRangeException", ClassName(Catch([&] { DateTime_AddMilliseconds(&first, -1.0, nullptr); })));
    EXPECT_EQ("System.ArgumentOutOfRangeException", ClassName(Catch([&] { DateTime_AddMilliseconds(&first, 1e300, nullptr); })));
    // Through the records, as compiled code reaches them.
    EnsureClassLayout(&DateTime_Class);
    EXPECT_NE(nullptr, FindMethod(&DateTime_Class, "get_Now", 0));
    EXPECT_NE(nullptr, FindMethod(&DateTime_Class, "AddMilliseconds", 1));
}

TEST(ActivatorCreateInstance, MakesAnObjectOfTheTypeOrRaises)
{
    ManagedObjectHeader* probe = Activator_CreateInstance(nullptr, TypeFromHandle(&Probe_Class), nullptr);
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ(&Probe_Class, probe->klass);
    EXPECT_NE(probe, Activator_CreateInstance(nullptr, TypeFromHandle(&Probe_Class), nullptr));
    // The parameterless constructor runs.
    ManagedObjectHeader* list = Activator_CreateInstance(nullptr, TypeFromHandle(&ArrayList_Class), nullptr);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0, ArrayList_get_Count(reinterpret_cast<ManagedList*>(list), nullptr));
    ArrayList_Add(reinterpret_cast<ManagedList*>(list), probe, nullptr);

    EXPECT_EQ("System.ArgumentNullException", ClassName(Catch([] { Activator_CreateInstance(nullptr, nullptr, nullptr); })));
    EXPECT_EQ("System.ArgumentException",
              ClassName(Catch([&] { Activator_CreateInstance(nullptr, NewManagedObject(&Probe_Class), nullptr); })));
    EXPECT_EQ("System.MissingMethodException",
              ClassName(Catch([] { Activator_CreateInstance(nullptr, TypeFromHandle(&IList_Class), nullptr); })));
}

TEST(CharCategories, GeneralCategoriesOfUnitsFromSeveralScriptsAndTheLetterAndDigitTests)
{
    const struct
    {
        ManagedChar c;
        int32_t category;
        bool letter, digit;
    } cases[] = {
        {u'A', UnicodeCategory_UppercaseLetter, true, false},
        {u'z', UnicodeCategory_LowercaseLetter, true, false},
        {u'\u01C5', UnicodeCategory_TitlecaseLetter, true, false},  // Dž
        {u'\u02B0', UnicodeCategory_ModifierLetter, true, false},
        {u'\u05D0', UnicodeCategory_OtherLetter, true, false},  // Hebrew alef
        {u'\u4E2D', UnicodeCategory_OtherLetter, true, false},
        {u'7', UnicodeCategory_DecimalDigitNumber, false, true},
        {u'\u0663', UnicodeCategory_DecimalDigitNumber, false, true},  // Arabic-Indic three
        {u'\u2163', UnicodeCategory_LetterNumber, false, false},       // Roman numeral four
        {u'\u00B2', UnicodeCategory_OtherNumber, false, false},
        {u'\u0301', UnicodeCategory_NonSpacingMark, false, false},
        {u' ', UnicodeCategory_SpaceSeparator, false, false},
        {u'\u2028', UnicodeCategory_LineSeparator, false, false},
        {u'\t', UnicodeCategory_Control, false, false},
        {u'\u200B', UnicodeCategory_Format, false, false},
        {ManagedChar(0xD800), UnicodeCategory_Surrogate, false, false},
        {u'\uE000', UnicodeCategory_PrivateUse, false, false},
        {u'_', UnicodeCategory_ConnectorPunctuation, false, false},
        {u'-', UnicodeCategory_DashPunctuation, false, false},
        {u'(', UnicodeCategory_OpenPunctuation, false, false},
        {u']', UnicodeCategory_ClosePunctuation, false, false},
        {u'\u00AB', UnicodeCategory_InitialQuotePunctuation, false, false},
        {u'\u00BB', UnicodeCategory_FinalQuotePunctuation, false, false},
        {u'\'', UnicodeCategory_OtherPunctuation, false, false},
        {u'+', UnicodeCategory_MathSymbol, false, false},
        {u'$', UnicodeCategory_CurrencySymbol, false, false},
        {u'^', UnicodeCategory_ModifierSymbol, false, false},
        {u'\u00A9', UnicodeCategory_OtherSymbol, false, false},
        {u'\u0378', UnicodeCategory_OtherNotAssigned, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(c.category, Char_GetUnicodeCategory(nullptr, c.c, nullptr));
        EXPECT_EQ(c.letter ? 1 : 0, Char_IsLetter(nullptr, c.c, nullptr));
        EXPECT_EQ(c.digit ? 1 : 0, Char_IsDigit(nullptr, c.c, nullptr));
        EXPECT_EQ(c.letter || c.digit ? 1 : 0, Char_IsLetterOrDigit(nullptr, c.c, nullptr));
    }
    // The members are reached through Char's record, and the enumeration names its values.
    EnsureClassLayout(&Char_Class);
    EXPECT_NE(nullptr, FindMethod(&Char_Class, "GetUnicodeCategory", 1));
    EXPECT_NE(nullptr, FindMethod(&Char_Class, "IsLetterOrDigit", 1));
    int32_t value = UnicodeCategory_DecimalDigitNumber;
    EXPECT_EQ("DecimalDigitNumber", Utf8(Enum_ToString(BoxValue(&UnicodeCategory_Class, &value), nullptr)));
}
