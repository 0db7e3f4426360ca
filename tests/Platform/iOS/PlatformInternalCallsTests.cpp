// The iOS layer's binding block: each of its rows resolves, once registered, with the function
// type its row of the internal-call list declares.
#include <gtest/gtest.h>
#include <atomic>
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
    const BoundRow kRows[] = {VEXEL_PLATFORM_IOS_INTERNAL_CALL_BINDINGS(VEXEL_BOUND_ROW)};
#undef VEXEL_BOUND_ROW
}

TEST(PlatformInternalCalls, EveryRowOfTheBlockResolvesWithItsRowsType)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    for (const BoundRow& row : kRows)
        EXPECT_TRUE(row.resolves()) << row.signature;
}
