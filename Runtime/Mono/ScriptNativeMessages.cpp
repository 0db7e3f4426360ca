#include "Runtime/Mono/ScriptNativeMessages.h"
#include "Runtime/Mono/ScriptSendMessage.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"

void* ScriptingNativeMessageArgumentFactory::NewInteger(int32_t value)
{
    ScriptingClassPtr klass = GetBuiltinScriptingClasses().systemInt32;
    return klass != nullptr ? ScriptingBox(klass, &value) : nullptr;
}

void* ScriptingNativeMessageArgumentFactory::NewFloat(float value)
{
    ScriptingClassPtr klass = GetBuiltinScriptingClasses().systemSingle;
    return klass != nullptr ? ScriptingBox(klass, &value) : nullptr;
}

void* ScriptingNativeMessageArgumentFactory::NewString(const char* text, int32_t length)
{
    ScriptingStringPtr string = text == nullptr || length < 0 ? ScriptingStringNew("") : ScriptingStringNewLength(text, static_cast<size_t>(length));
    return static_cast<ScriptingObject>(string);
}

void* ScriptingNativeMessageArgumentFactory::NewObjectArray(int32_t count)
{
    // A negative length would raise a managed exception, which no script call would catch here.
    ScriptingClassPtr klass = GetBuiltinScriptingClasses().systemObject;
    if (klass == nullptr || count < 0)
        return nullptr;
    return static_cast<ScriptingObject>(ScriptingArrayNew(klass, sizeof(ScriptingObject), count));
}

void ScriptingNativeMessageArgumentFactory::SetArrayElement(void* array, int32_t index, void* element)
{
    // The results travel as script object pointers; the array is one.
    ScriptingArrayPtr scriptArray = static_cast<ScriptingArrayPtr>(static_cast<ScriptingObject>(array));
    if (scriptArray == nullptr || index < 0 || index >= GetScriptingArrayLength(scriptArray))
        return;
    ScriptingArraySetRef(scriptArray, index, static_cast<ScriptingObject>(element));
}

bool SendNativeMessageToScripts(GameObject& gameObject, const char* method, const NativeMessageArgument& argument)
{
    ScriptingNativeMessageArgumentFactory factory;
    // The converted object stays on this stack frame for the collector during the send.
    ScriptingObject value = static_cast<ScriptingObject>(ConvertNativeMessageArgument(argument, factory));
    return SendMessageToGameObject(gameObject, method, value);
}

void InstallScriptNativeMessageReceiver() { SetNativeMessageReceiver(&SendNativeMessageToScripts); }

void UninstallScriptNativeMessageReceiver()
{
    if (GetNativeMessageReceiver() == &SendNativeMessageToScripts)
        SetNativeMessageReceiver(nullptr);
}
