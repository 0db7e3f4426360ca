#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Foundation/Callbacks/CallbackArray.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
    std::vector<int> g_Calls;
    CallbackArray<int>* g_FiredArray = nullptr;

    template<int N> void Record(int value) { g_Calls.push_back(N * 100 + value); }

    void RegistersAnother(int value)
    {
        g_Calls.push_back(value);
        g_FiredArray->Register(&Record<9>);
    }

    class CallbackArrayTest : public ::testing::Test
    {
    protected:
        void SetUp() override { g_Calls.clear(); }
        CallbackArray<int> array;
    };
}

TEST_F(CallbackArrayTest, CallsInRegistrationOrder)
{
    array.Register(&Record<2>);
    array.Register(&Record<1>);
    array.Register(&Record<3>);
    array.Invoke(7);
    EXPECT_EQ(g_Calls, (std::vector<int>{207, 107, 307}));
}

TEST_F(CallbackArrayTest, SixtyFifthRegistrationIsRefusedWithAnError)
{
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(array.Register(&Record<1>));
    EXPECT_EQ(array.GetCount(), 64u);

    LogCapture capture;
    EXPECT_FALSE(array.Register(&Record<2>));
    EXPECT_EQ(array.GetCount(), 64u);
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "Callback registration failed. Increase kMaxCallback.");
    EXPECT_EQ(messages[0].type, kLogTypeError);
    array.Invoke(0);
    EXPECT_EQ(g_Calls, std::vector<int>(64, 100));
}

TEST_F(CallbackArrayTest, UnregisterRemovesTheFirstOccurrenceAndKeepsOrder)
{
    array.Register(&Record<1>);
    array.Register(&Record<2>);
    array.Register(&Record<1>);
    array.Register(&Record<3>);
    array.Unregister(&Record<1>);
    EXPECT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(array.Get(3), nullptr);
    array.Invoke(0);
    EXPECT_EQ(g_Calls, (std::vector<int>{200, 100, 300}));

    g_Calls.clear();
    array.Unregister(&Record<4>);
    EXPECT_EQ(array.GetCount(), 3u);
    array.Invoke(1);
    EXPECT_EQ(g_Calls, (std::vector<int>{201, 101, 301}));
}

TEST_F(CallbackArrayTest, CallbackRegisteredWhileFiringRunsInTheSamePass)
{
    g_FiredArray = &array;
    array.Register(&RegistersAnother);
    array.Invoke(5);
    EXPECT_EQ(g_Calls, (std::vector<int>{5, 905}));
    EXPECT_EQ(array.GetCount(), 2u);
    g_FiredArray = nullptr;
}
