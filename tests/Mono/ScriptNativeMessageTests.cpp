// Native messages reaching scripts: arguments converted to script objects, the receiver calling
// the named method on a game object's script components, and its installation in the queue.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptNativeMessages.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include "tests/Mono/MonoBehaviourTestSupport.h"

namespace
{
    typedef std::vector<std::string> Texts;

    NativeMessageArgument TextArgument(const char* text)
    {
        NativeMessageArgument argument;
        argument.type = kNativeArgumentText;
        argument.text = NativeCountedString(text);
        return argument;
    }
}

TEST_F(MonoBehaviourTest, NativeMessageArgumentsBecomeScriptObjects)
{
    NativeMessageArgument array;
    ASSERT_TRUE(array.MakeArray(4));
    array.GetArrayElement(0).type = kNativeArgumentInteger;
    array.GetArrayElement(0).integerValue = -7;
    array.GetArrayElement(1).type = kNativeArgumentFloat;
    array.GetArrayElement(1).floatValue = 0.25f;
    array.GetArrayElement(2) = TextArgument("two");
    // Element 3 stays of type none.

    ScriptingNativeMessageArgumentFactory factory;
    ScriptingObject converted = static_cast<ScriptingObject>(ConvertNativeMessageArgument(array, factory));
    ASSERT_NE(nullptr, converted);
    ScriptingArrayPtr elements = static_cast<ScriptingArrayPtr>(converted);
    ASSERT_EQ(4, GetScriptingArrayLength(elements));
    ScriptingObject integer = ScriptingArrayGetRef(elements, 0);
    ScriptingObject single = ScriptingArrayGetRef(elements, 1);
    ScriptingObject text = ScriptingArrayGetRef(elements, 2);
    ASSERT_TRUE(integer != nullptr && single != nullptr && text != nullptr);
    EXPECT_EQ(&Int32_Class, ScriptingObjectGetClass(integer));
    EXPECT_EQ(-7, *static_cast<int32_t*>(ScriptingUnbox(integer)));
    EXPECT_EQ(&Single_Class, ScriptingObjectGetClass(single));
    EXPECT_EQ(0.25f, *static_cast<float*>(ScriptingUnbox(single)));
    EXPECT_EQ("two", std::string(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)).c_str()));
    EXPECT_EQ(nullptr, ScriptingArrayGetRef(elements, 3));

    // Bad requests from the conversion give null instead of a managed exception.
    EXPECT_EQ(nullptr, factory.NewObjectArray(-1));
    factory.SetArrayElement(converted, 4, integer);
    factory.SetArrayElement(converted, -1, integer);
    EXPECT_EQ(4, GetScriptingArrayLength(elements));
}

TEST_F(MonoBehaviourTest, NativeMessagesCallTheNamedScriptMethodWithTheirArgument)
{
    GameObject& gameObject = MakeGameObject("Receiver");
    AddScript(gameObject, MessageScript_Class);
    TakeEvents();

    NativeMessageArgument integer;
    integer.type = kNativeArgumentInteger;
    integer.integerValue = 42;
    NativeMessageArgument single;
    single.type = kNativeArgumentFloat;
    single.floatValue = 2.5f;
    NativeMessageArgument nullText;
    nullText.type = kNativeArgumentText;
    struct Row
    {
        const char* method;
        const NativeMessageArgument& argument;
        const char* received;
    };
    const NativeMessageArgument hello = TextArgument("hello from native");
    const NativeMessageArgument empty = TextArgument("");
    const Row rows[] = {
        {"TakeString", hello, "TakeString hello from native"},
        // An empty or a null text arrives as an empty string.
        {"TakeString", empty, "TakeString "},
        {"TakeString", nullText, "TakeString "},
        {"TakeInt", integer, "TakeInt 42"},
        {"TakeFloat", single, "TakeFloat 2.500000"},
        {"TakeObject", hello, "TakeObject String"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.received);
        EXPECT_TRUE(SendNativeMessageToScripts(gameObject, row.method, row.argument));
        EXPECT_EQ(Texts{row.received}, TakeEvents());
    }
    EXPECT_FALSE(SendNativeMessageToScripts(gameObject, "NoSuchMethod", hello));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(MonoBehaviourTest, InstalledNativeMessageReceiverDeliversQueuedMessagesToScripts)
{
    GameObject& gameObject = MakeGameObject("Receiver");
    AddScript(gameObject, MessageScript_Class);
    TakeEvents();
    const NativeMessageReceiver previous = GetNativeMessageReceiver();

    InstallScriptNativeMessageReceiver();
    SendMessageFromNative("Receiver", "TakeString", "queued text");
    SendMessageFromNative("Receiver", "TakeString", "second");
    GetNativeMessageQueue().Deliver();
    EXPECT_EQ((Texts{"TakeString queued text", "TakeString second"}), TakeEvents());
    EXPECT_EQ(0u, GetNativeMessageQueue().GetMessageCount());

    UninstallScriptNativeMessageReceiver();
    EXPECT_EQ(nullptr, GetNativeMessageReceiver());
    SendMessageFromNative("Receiver", "TakeString", "unheard");
    GetNativeMessageQueue().Deliver();
    EXPECT_TRUE(TakeEvents().empty());

    // Another layer's receiver is left in place.
    NativeMessageReceiver other = [](GameObject&, const char*, const NativeMessageArgument&) { return true; };
    SetNativeMessageReceiver(other);
    UninstallScriptNativeMessageReceiver();
    EXPECT_EQ(other, GetNativeMessageReceiver());
    SetNativeMessageReceiver(previous);
}
