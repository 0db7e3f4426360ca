// The iOS layer's and the player's binding blocks: each of their rows resolves, once registered,
// with the function type its row of the internal-call list declares; the unhandled-exception call's two threads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>
#include "Runtime/Platform/iOS/PlatformInternalCalls.h"
#include "Runtime/Player/PlayerScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

namespace
{
    template<class Row>
    bool ResolvesWithItsType()
    {
        std::atomic<typename Row::Type> slot{nullptr};
        try
        {
            return InternalCallCode(slot, Row::kSignature) != nullptr;
        }
        catch (const KavrelExceptionWrapper&)
        {
            return false;
        }
    }

    struct BoundRow
    {
        const char* signature;
        bool (*resolves)();
    };
#define VEXEL_BOUND_ROW(Id, Function) {VexelEngine::InternalCalls::Id::kSignature, &ResolvesWithItsType<VexelEngine::InternalCalls::Id>},
    const BoundRow kRows[] = {VEXEL_PLATFORM_IOS_INTERNAL_CALL_BINDINGS(VEXEL_BOUND_ROW) VEXEL_PLAYER_INTERNAL_CALL_BINDINGS(VEXEL_BOUND_ROW)};
#undef VEXEL_BOUND_ROW
}

TEST(PlatformInternalCalls, EveryRowOfTheBlockResolvesWithItsRowsType)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    RegisterPlayerInternalCalls();
    for (const BoundRow& row : kRows)
        EXPECT_TRUE(row.resolves()) << row.signature;
}

// After an unhandled script exception: the main thread ends the process through the forced crash;
// any other thread goes on.
TEST(PlatformInternalCalls, UnhandledExceptionEndsTheProcessOnlyOnTheMainThread)
{
    std::thread other([] { UnhandledExceptionHandlerScriptBindings::NativeUnhandledExceptionHandler(); });
    other.join();
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        UnhandledExceptionHandlerScriptBindings::NativeUnhandledExceptionHandler();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGILL);
}
