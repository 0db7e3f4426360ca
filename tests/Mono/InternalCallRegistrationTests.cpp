// Internal calls: registration and replacement, resolution by signature text from a wrapper's
// slot, the missing-method exception, function-type checks, the generated registration list and
// the runtime start-up that runs it.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "tests/Mono/ScriptingTestImage.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Utf8;

    typedef int32_t (*BinaryFn)(int32_t, int32_t, const MethodRecord*);
    typedef float (*UnaryFloatFn)(float, const MethodRecord*);

    std::atomic<int> s_Calls{0};
    int32_t First(int32_t a, int32_t b, const MethodRecord*) { s_Calls.fetch_add(1); return a + b; }
    int32_t Second(int32_t a, int32_t b, const MethodRecord*) { s_Calls.fetch_add(1); return a * b; }
    int32_t Overload(int32_t a, int32_t b, const MethodRecord*) { s_Calls.fetch_add(1); return a - b; }

    // One wrapper's resolution: a fresh slot, as on the wrapper's first call.
    template<class Fn>
    Fn ResolveFresh(const char* signature)
    {
        std::atomic<Fn> slot{nullptr};
        return InternalCallCode(slot, signature);
    }

    TEST(InternalCallRegistration, SecondRegistrationReplacesTheFirstAndTheNameStandsForEveryOverload)
    {
        ScriptingAddInternalCall<BinaryFn>("Tests.Icall::Combine", &First);
        EXPECT_EQ(ResolveFresh<BinaryFn>("Tests.Icall::Combine(System.Int32,System.Int32)")(2, 3, nullptr), 5);
        ScriptingAddInternalCall<BinaryFn>("Tests.Icall::Combine", &Second);
        EXPECT_EQ(ResolveInternalCall("Tests.Icall::Combine"), reinterpret_cast<void*>(&Second));

        struct Case
        {
            const char* signature;
            int32_t expected;
        };
        // Registered names carry no parameter list: every signature text of the method binds
        // through the name before "("; a whole text registered as such is found first.
        ScriptingAddInternalCall<BinaryFn>("Tests.Icall::Combine(System.Int64,System.Int64)", &Overload);
        const Case cases[] = {
            {"Tests.Icall::Combine(System.Int32,System.Int32)", 6},
            {"Tests.Icall::Combine(System.Single,VexelEngine.Vector3&)", 6},
            {"Tests.Icall::Combine()", 6},
            {"Tests.Icall::Combine", 6},
            {"Tests.Icall::Combine(System.Int64,System.Int64)", -1},
        };
        for (const Case& c : cases)
        {
            ManagedException* e = Catch([&] { EXPECT_EQ(ResolveFresh<BinaryFn>(c.signature)(2, 3, nullptr), c.expected) << c.signature; });
            EXPECT_EQ(e, nullptr) << c.signature;
        }
    }

    TEST(InternalCallRegistration, UnregisteredCallRaisesMissingMethodWithTheSignatureAtTheCall)
    {
        ScriptingAddInternalCall<BinaryFn>("Tests.Icall::Present", &First);
        const char* const signatures[] = {
            "Tests.Icall::Absent(System.Int32,System.Int32)",
            // Neither a longer name nor the class alone matches.
            "Tests.Icall::PresentToo(System.Int32)",
            "Tests.Icall::Presen(System.Int32)",
            "Tests.Icall(System.Int32)",
            "",
        };
        for (const char* signature : signatures)
        {
            std::atomic<BinaryFn> slot{nullptr};
            // The raise comes on every call, so a caught exception does not leave a bound slot.
            for (int call = 0; call < 2; ++call)
            {
                ManagedException* e = Catch([&] { InternalCallCode(slot, signature); });
                ASSERT_NE(e, nullptr) << signature;
                EXPECT_EQ(e->klass, &MissingMethodException_Class) << signature;
                EXPECT_EQ(Utf8(e->message), signature);
                EXPECT_EQ(slot.load(), nullptr);
            }
        }
    }

    TEST(InternalCallRegistration, FunctionTypeMismatchIsAnErrorAndNeverACall)
    {
        ScriptingLogCapture capture;
        s_Calls.store(0);
        ScriptingAddInternalCall<BinaryFn>("Tests.Icall::Typed", &First);
        std::atomic<UnaryFloatFn> slot{nullptr};
        const char* signature = "Tests.Icall::Typed(System.Single)";
        ManagedException* e = Catch([&] { InternalCallCode(slot, signature)(1.0f, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &MissingMethodException_Class);
        EXPECT_EQ(Utf8(e->message), signature);
        EXPECT_EQ(slot.load(), nullptr);
        EXPECT_EQ(s_Calls.load(), 0);
        EXPECT_EQ(capture.Count("Internal call 'Tests.Icall::Typed(System.Single)' is registered with a different function type"), 1);

        // The matching wrapper type still binds.
        EXPECT_EQ(ResolveFresh<BinaryFn>("Tests.Icall::Typed(System.Int32,System.Int32)")(4, 4, nullptr), 8);
        EXPECT_EQ(s_Calls.load(), 1);
    }

    TEST(InternalCallRegistration, ResolvingWhileTheTableGrowsReadsAConsistentEntry)
    {
        // Registrations move the table; a resolution running meanwhile must not read a moved entry.
        ScriptingAddInternalCall<BinaryFn>("Tests.Grow::Stable", &First);
        std::thread registrar([]
        {
            for (int i = 0; i < 2000; ++i)
                ScriptingAddInternalCall<BinaryFn>(FormatString("Tests.Grow::Call%d", i).c_str(), &Second);
        });
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ResolveFresh<BinaryFn>("Tests.Grow::Stable(System.Int32,System.Int32)"), &First);
        registrar.join();
        EXPECT_EQ(ResolveInternalCall("Tests.Grow::Call1999"), reinterpret_cast<void*>(&Second));
    }

    TEST(InternalCallRegistration, ListIsGroupedByClassInCaseInsensitiveOrderAndEveryEntryResolves)
    {
        RegisterAllInternalCalls();
        std::string previousClass;
        for (int32_t i = 0; i < GetInternalCallCount(); ++i)
        {
            const char* name = GetInternalCallName(i);
            ASSERT_NE(name, nullptr) << i;
            const char* separator = std::strstr(name, "::");
            ASSERT_NE(separator, nullptr) << name;
            // Bindings register under their row's full signature.
            ASSERT_NE(std::strchr(name, '('), nullptr) << name;
            EXPECT_EQ(name[std::strlen(name) - 1], ')') << name;
            EXPECT_EQ(std::strncmp(name, "VexelEngine.", 12), 0) << name;
            std::string klass(name, static_cast<size_t>(separator - name));
            EXPECT_LE(strcasecmp(previousClass.c_str(), klass.c_str()), 0) << name;
            previousClass = klass;
            EXPECT_NE(ResolveInternalCall(name), nullptr) << name;
        }
        EXPECT_EQ(GetInternalCallName(-1), nullptr);
        EXPECT_EQ(GetInternalCallName(GetInternalCallCount()), nullptr);
    }

    TEST(InternalCallRegistration, EveryRowIsOneFullSignatureInClassOrder)
    {
#define VEXEL_ROW_SIGNATURE(Id, Signature, ...) VexelEngine::InternalCalls::Id::kSignature,
        const char* const signatures[] = {VEXEL_INTERNAL_CALLS(VEXEL_ROW_SIGNATURE)};
#undef VEXEL_ROW_SIGNATURE
        std::string previousClass;
        std::set<std::string> seen;
        for (const char* signature : signatures)
        {
            std::string text(signature);
            size_t separator = text.find("::");
            ASSERT_NE(separator, std::string::npos) << text;
            EXPECT_EQ(text.compare(0, 12, "VexelEngine."), 0) << text;
            size_t open = text.find('(', separator);
            ASSERT_NE(open, std::string::npos) << text;
            EXPECT_EQ(text.back(), ')') << text;
            EXPECT_EQ(text.find(' '), std::string::npos) << text;
            std::string klass = text.substr(0, separator);
            EXPECT_LE(strcasecmp(previousClass.c_str(), klass.c_str()), 0) << text;
            previousClass = klass;
            EXPECT_TRUE(seen.insert(text).second) << "listed twice: " << text;
        }
    }

    TEST(InternalCallRegistration, RowDoubleBindsTheWrapperAndAnotherTypeStaysMissing)
    {
        typedef VexelEngine::InternalCalls::SystemInfo_SupportsRenderTextureFormat Row;
        // A row that waits for its subsystem, unbound: the wrapper's call raises with the row's full signature.
        ManagedException* missing = Catch([] { VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(7); });
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->klass, &MissingMethodException_Class);
        EXPECT_EQ(Utf8(missing->message), "VexelEngine.SystemInfo::SupportsRenderTextureFormat(VexelEngine.RenderTextureFormat)");

        // A stand-in of another type under the row's name never binds.
        ScriptingLogCapture capture;
        ScriptingAddInternalCall<BinaryFn>(Row::kSignature, &First);
        EXPECT_NE(Catch([] { VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(7); }), nullptr);
        EXPECT_EQ(Row::slot.load(), nullptr);
        EXPECT_EQ(capture.Count("Internal call 'VexelEngine.SystemInfo::SupportsRenderTextureFormat(VexelEngine.RenderTextureFormat)' is registered with a different function type"), 1);

        RegisterInternalCallDouble<Row>([](int32_t format) -> ManagedBool { return format == 7 ? 2 : 0; });
        EXPECT_EQ(VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(7), 2);
        EXPECT_EQ(VEXEL_ICALL(SystemInfo_SupportsRenderTextureFormat)(8), 0);
    }

    TEST(ScriptingRuntimeStartup, HandsCommandLineFoldersAndRootDomainToTheRuntime)
    {
        // The test environment started the runtime already: the start-up records its settings and
        // leaves the running runtime as it is.
        ASSERT_TRUE(ManagedRuntimeIsRunning());
        const char* const arguments[] = {""};
        EXPECT_TRUE(InitializeScriptingRuntime("/bundle/Data/Managed", "/bundle/Data/Managed", 1, arguments));
        EXPECT_TRUE(ManagedRuntimeIsRunning());
        EXPECT_STREQ(ManagedRuntimeGetRootDomainName(), "Kavrel Root Domain");
        EXPECT_STREQ(ManagedRuntimeGetAssemblyDirectory(), "/bundle/Data/Managed");
        EXPECT_STREQ(ManagedRuntimeGetConfigDirectory(), "/bundle/Data/Managed");
        ASSERT_EQ(ManagedRuntimeGetArgumentCount(), 1);
        EXPECT_STREQ(ManagedRuntimeGetArgument(0), "");
        EXPECT_EQ(ManagedRuntimeGetArgument(1), nullptr);
        EXPECT_EQ(ManagedRuntimeGetArgument(-1), nullptr);
    }
}
