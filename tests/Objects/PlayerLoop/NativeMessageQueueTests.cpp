#include <gtest/gtest.h>
#include <atomic>
#include <cstdarg>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include "tests/Objects/GameObjects/TestComponents.h"

namespace
{
    // What the test receiver delivered: "<object>.<method>(<text>)".
    std::vector<std::string> s_Delivered;
    std::vector<std::string> s_Console;
    std::function<void(const char* method)> s_OnDeliver;

    int CaptureConsole(int, const char* format, va_list args)
    {
        s_Console.push_back(FormatStringV(format, args));
        return 0;
    }

    // Receives on game objects that carry a TestUpdater whose tag names the method, the way the
    // scripting layer calls only script components that have the method.
    bool DeliverToTestUpdater(GameObject& gameObject, const char* method, const NativeMessageArgument& argument)
    {
        TestUpdater* updater = gameObject.QueryComponent<TestUpdater>();
        if (updater == nullptr || updater->tag != method)
            return false;
        s_Delivered.push_back(std::string(gameObject.GetName()) + "." + method + "(" +
                              (argument.text.Chars() ? argument.text.Chars() : "") + ")");
        if (s_OnDeliver)
            s_OnDeliver(method);
        return true;
    }

    class NativeMessageQueueTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            GetNativeMessageQueue().Deliver(); // nothing left from elsewhere
            s_Delivered.clear();
            s_Console.clear();
            s_OnDeliver = nullptr;
            m_PreviousHook = GetConsolePrintHook();
            SetConsolePrintHook(&CaptureConsole);
            SetNativeMessageReceiver(&DeliverToTestUpdater);
            receiver = &NewTestGameObject("Receiver");
            AddTestComponent<TestUpdater>(*receiver).tag = "OnResult";
        }
        void TearDown() override
        {
            SetNativeMessageReceiver(nullptr);
            SetConsolePrintHook(m_PreviousHook);
            s_OnDeliver = nullptr;
            DestroyTestGameObject(*receiver);
        }

        GameObject* receiver = nullptr;
        ConsolePrintHook m_PreviousHook = nullptr;
    };
}

TEST_F(NativeMessageQueueTest, DeliversInOrderOnceAndReportsMissingObjectsAndReceivers)
{
    SendMessageFromNative("Receiver", "OnResult", "first");
    SendMessageFromNative("Nobody", "OnResult", "x");
    SendMessageFromNative("Receiver", "OnMissing", "y");
    SendMessageFromNative("/Receiver", "OnResult", "");
    SendMessageFromNative("Receiver", "OnResult", nullptr);
    EXPECT_EQ(GetNativeMessageQueue().GetMessageCount(), 5u);

    GetNativeMessageQueue().Deliver();
    const std::vector<std::string> delivered = {"Receiver.OnResult(first)", "Receiver.OnResult()", "Receiver.OnResult()"};
    EXPECT_EQ(s_Delivered, delivered);
    const std::vector<std::string> console = {"SendMessage: object Nobody not found!\n",
                                              "SendMessage: object Receiver does not have receiver for function OnMissing!\n"};
    EXPECT_EQ(s_Console, console);
    EXPECT_EQ(GetNativeMessageQueue().GetMessageCount(), 0u);

    // Dropped after the pass: a second delivery sends nothing.
    GetNativeMessageQueue().Deliver();
    EXPECT_EQ(s_Delivered.size(), 3u);
}

TEST_F(NativeMessageQueueTest, WithoutAnInstalledReceiverNoObjectHasOne)
{
    SetNativeMessageReceiver(nullptr);
    SendMessageFromNative("Receiver", "OnResult", "lost");
    GetNativeMessageQueue().Deliver();
    EXPECT_TRUE(s_Delivered.empty());
    ASSERT_EQ(s_Console.size(), 1u);
    EXPECT_EQ(s_Console[0], "SendMessage: object Receiver does not have receiver for function OnResult!\n");
}

TEST_F(NativeMessageQueueTest, MessagesCarryTheirArgumentAsQueued)
{
    NativeMessage message;
    message.objectName = NativeCountedString("Receiver");
    message.methodName = NativeCountedString("OnResult");
    message.argument.type = kNativeArgumentText;
    message.argument.text = NativeCountedString("payload");
    GetNativeMessageQueue().Push(1, &message);
    // The queue holds its own copy.
    message.argument.text = NativeCountedString("changed");
    GetNativeMessageQueue().Deliver();
    ASSERT_EQ(s_Delivered.size(), 1u);
    EXPECT_EQ(s_Delivered[0], "Receiver.OnResult(payload)");
}

// A message the main thread queues while delivering is delivered in the same pass, even when the
// list grows far beyond its size while the first message is still being delivered.
TEST_F(NativeMessageQueueTest, MainThreadMessagesDuringDeliveryJoinThePass)
{
    int depth = 0;
    s_OnDeliver = [&depth](const char*) {
        if (depth++ == 0)
            for (int i = 0; i < 200; ++i)
                SendMessageFromNative("Receiver", "OnResult", "later");
    };
    SendMessageFromNative("Receiver", "OnResult", "first");
    GetNativeMessageQueue().Deliver();
    ASSERT_EQ(s_Delivered.size(), 201u);
    EXPECT_EQ(s_Delivered.front(), "Receiver.OnResult(first)");
    EXPECT_EQ(s_Delivered.back(), "Receiver.OnResult(later)");
    EXPECT_EQ(GetNativeMessageQueue().GetMessageCount(), 0u);
}

// A receiver that asks for delivery again is refused instead of delivering and freeing the
// messages of the running pass.
TEST_F(NativeMessageQueueTest, NestedDeliveryIsRefused)
{
    s_OnDeliver = [](const char*) { GetNativeMessageQueue().Deliver(); };
    SendMessageFromNative("Receiver", "OnResult", "a");
    SendMessageFromNative("Receiver", "OnResult", "b");
    GetNativeMessageQueue().Deliver();
    const std::vector<std::string> delivered = {"Receiver.OnResult(a)", "Receiver.OnResult(b)"};
    EXPECT_EQ(s_Delivered, delivered);
    EXPECT_EQ(GetNativeMessageQueue().GetMessageCount(), 0u);
}

// A message another thread queues during a pass waits for the next pass.
TEST_F(NativeMessageQueueTest, BackgroundMessageDuringDeliveryWaitsForTheNextPass)
{
    std::thread sender;
    s_OnDeliver = [&sender](const char*) {
        if (!sender.joinable())
            sender = std::thread([] { SendMessageFromNative("Receiver", "OnResult", "background"); });
    };
    SendMessageFromNative("Receiver", "OnResult", "main");
    GetNativeMessageQueue().Deliver();
    sender.join();
    s_OnDeliver = nullptr;
    EXPECT_EQ(s_Delivered.size(), 1u);
    GetNativeMessageQueue().Deliver();
    ASSERT_EQ(s_Delivered.size(), 2u);
    EXPECT_EQ(s_Delivered[1], "Receiver.OnResult(background)");
}

// Several threads send while the main thread delivers frame after frame: every message arrives
// exactly once and each thread's messages keep their order.
TEST_F(NativeMessageQueueTest, ManyThreadsSendWhileTheMainThreadDelivers)
{
    const int kThreads = 4;
    const int kMessages = 300;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &finished] {
            for (int i = 0; i < kMessages; ++i)
                SendMessageFromNative("Receiver", "OnResult", (std::to_string(t) + ":" + std::to_string(i)).c_str());
            finished.fetch_add(1, std::memory_order_release);
        });
    while (finished.load(std::memory_order_acquire) < kThreads)
        GetNativeMessageQueue().Deliver();
    for (std::thread& thread : threads)
        thread.join();
    GetNativeMessageQueue().Deliver();

    ASSERT_EQ(s_Delivered.size(), size_t(kThreads * kMessages));
    std::vector<int> next(kThreads, 0);
    for (const std::string& entry : s_Delivered)
    {
        const size_t open = entry.find('(');
        const size_t colon = entry.find(':', open);
        const int thread = std::stoi(entry.substr(open + 1, colon - open - 1));
        const int index = std::stoi(entry.substr(colon + 1));
        EXPECT_EQ(index, next[thread]) << entry;
        next[thread] = index + 1;
    }
}
