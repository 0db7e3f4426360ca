// Calls by name: SendMessage with argument adaptation, Invoke and InvokeRepeating, and the script
// log listener on the main thread and on a thread the runtime does not know.
#include <gtest/gtest.h>
#include <thread>
#include "Runtime/Mono/ScriptInvoke.h"
#include "Runtime/Mono/ScriptLogListener.h"
#include "Runtime/Mono/ScriptSendMessage.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Mono/MonoBehaviourTestSupport.h"

namespace
{
    typedef std::vector<std::string> Texts;
}

TEST_F(MonoBehaviourTest, SendMessageAdaptsTheArgumentToTheParameter)
{
    GameObject& gameObject = MakeGameObject();
    AddScript(gameObject, MessageScript_Class);
    TakeEvents();
    struct Row
    {
        const char* method;
        std::function<ScriptingObject()> value;
        const char* received; // null: nothing reaches the method
        const char* managedFallback;
    };
    const Row rows[] = {
        {"TakeFloat", [] { return BoxInt(3); }, "TakeFloat 3.000000", nullptr},
        {"TakeFloat", [] { return BoxFloat(2.5f); }, "TakeFloat 2.500000", nullptr},
        {"TakeFloat", [] { return BoxDouble(1.25); }, "TakeFloat 1.250000", nullptr},
        {"TakeInt", [] { return BoxDouble(-2.75); }, "TakeInt -2", nullptr},
        {"TakeInt", [] { return BoxFloat(7.9f); }, "TakeInt 7", nullptr},
        {"TakeDouble", [] { return BoxInt(4); }, "TakeDouble 4.000000", nullptr},
        {"TakeString", [] { return ScriptingObject(ScriptingStringNew("hello")); }, "TakeString hello", nullptr},
        {"TakeObject", [] { return BoxInt(1); }, "TakeObject Int32", nullptr},
        {"NoParams", [] { return BoxInt(1); }, "NoParams", nullptr},
        {"TakeInt", [] { return ScriptingObject(ScriptingStringNew("12")); }, nullptr, "TakeInt:String"},
        {"TakeString", [] { return BoxInt(5); }, nullptr, "TakeString:Int32"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.received != nullptr ? row.received : row.managedFallback);
        InvokeMemberCalls().clear();
        EXPECT_TRUE(SendMessageToGameObject(gameObject, row.method, row.value()));
        EXPECT_EQ(row.received != nullptr ? Texts{row.received} : Texts{}, TakeEvents());
        EXPECT_EQ(row.managedFallback != nullptr ? Texts{row.managedFallback} : Texts{}, InvokeMemberCalls());
    }
}

TEST_F(MonoBehaviourTest, SendMessageReportsMissingReceiversAndParameterCountMismatches)
{
    GameObject& gameObject = MakeGameObject("Receiver");
    AddScript(gameObject, MessageScript_Class);
    TakeEvents();
    EXPECT_FALSE(SendMessageToGameObject(gameObject, "NoSuchMethod", nullptr));

    ScriptingLogCapture capture;
    EXPECT_TRUE(SendMessageToGameObject(gameObject, "TakeInt", nullptr));
    EXPECT_EQ(1, capture.Count("Failed to call function TakeInt of class MessageScript\nCalling function TakeInt with no parameters but the function requires 1."));
    EXPECT_TRUE(SendMessageToGameObject(gameObject, "TwoParams", BoxInt(1)));
    EXPECT_EQ(1, capture.Count("Calling function TwoParams with 1 parameter but the function requires 2."));
    EXPECT_TRUE(TakeEvents().empty());

    // Upwards from a child reaches the parent; an inactive game object receives nothing.
    GameObject& child = MakeGameObject("Child");
    child.QueryComponent<Transform>()->SetParent(gameObject.QueryComponent<Transform>(), 0);
    EXPECT_FALSE(SendMessageToGameObject(child, "NoParams", nullptr));
    EXPECT_TRUE(SendMessageUpwards(child, "NoParams", nullptr));
    EXPECT_TRUE(BroadcastMessageFromGameObject(gameObject, "NoParams", nullptr));
    EXPECT_EQ((Texts{"NoParams", "NoParams"}), TakeEvents());
    gameObject.SetActive(false);
    EXPECT_FALSE(SendMessageToGameObject(gameObject, "NoParams", nullptr));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(MonoBehaviourTest, InvokeAndInvokeRepeatingFireOnTime)
{
    GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, MessageScript_Class);
    TakeEvents();
    EXPECT_FALSE(InvokeDelayed(*behaviour, "Tick", 0.0f, 0.000001f));
    EXPECT_FALSE(InvokeDelayed(*behaviour, "Tick", 0.0f, -1.0f));

    ASSERT_TRUE(InvokeDelayed(*behaviour, "Tick", 0.1f, 0.0f));
    EXPECT_TRUE(IsInvoking(*behaviour, "Tick"));
    EXPECT_FALSE(IsInvoking(*behaviour, "NoParams"));
    RunFrame(0.05);
    EXPECT_TRUE(TakeEvents().empty());
    RunFrame(0.06);
    EXPECT_EQ((Texts{"Tick"}), TakeEvents());
    EXPECT_FALSE(IsInvoking(*behaviour, nullptr));

    // Every 0.1 s from 0.1 s on: 0.45 s of frames hold four calls.
    ASSERT_TRUE(InvokeDelayed(*behaviour, "Tick", 0.1f, 0.1f));
    int ticks = 0;
    for (int i = 0; i < 9; ++i)
    {
        RunFrame(0.05);
        ticks += int(TakeEvents().size());
    }
    EXPECT_EQ(4, ticks);
    CancelInvoke(*behaviour, "Tick");
    EXPECT_FALSE(IsInvoking(*behaviour, nullptr));
    RunFrame(0.5);
    EXPECT_TRUE(TakeEvents().empty());

    // A method that takes parameters is never invoked by name.
    ASSERT_TRUE(InvokeDelayed(*behaviour, "TakeInt", 0.0f, 0.0f));
    RunFrame();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST(ScriptLogListenerTest, LogsFromAnyThreadReachTheManagedCallbackOnAnAttachedThread)
{
    TakeLogCallbackCalls();
    SetScriptLogCallbackDefined(true);
    SetScriptLogCallbackDefined(true);
    ErrorString("from the main thread");
    std::thread worker([] {
        ErrorString("from a worker");
        // The listener detaches what it attached.
        EXPECT_EQ(nullptr, ScriptingThreadIsAttached());
    });
    worker.join();
    SetScriptLogCallbackDefined(false);
    EXPECT_FALSE(IsScriptLogCallbackDefined());
    ErrorString("after removal");

    std::vector<LogCallbackCall> logged = TakeLogCallbackCalls();
    ASSERT_EQ(2u, logged.size());
    EXPECT_EQ("from the main thread", logged[0].message);
    EXPECT_TRUE(logged[0].isMainThread);
    EXPECT_EQ("from a worker", logged[1].message);
    EXPECT_FALSE(logged[1].isMainThread);
    EXPECT_TRUE(logged[1].threadAttached);
}
