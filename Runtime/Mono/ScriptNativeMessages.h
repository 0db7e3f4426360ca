// Native messages reaching scripts: the factory that turns a message argument into script objects
// over the script runtime's classes, and the native message queue's receiver, which calls the
// named method on the script components of the game object.
#pragma once
#include "Runtime/Foundation/Messaging/NativeMessage.h"

class GameObject;

// Boxed Int32 and Single values, strings and object arrays. Answers null where the runtime lacks
// the class (the built-in classes are looked up at each domain load) or for a negative count.
class ScriptingNativeMessageArgumentFactory : public NativeMessageArgumentFactory
{
public:
    void* NewInteger(int32_t value) override;
    void* NewFloat(float value) override;
    void* NewString(const char* text, int32_t length) override;
    void* NewObjectArray(int32_t count) override;
    void SetArrayElement(void* array, int32_t index, void* element) override;
};

// Converts the argument and sends the method by name to the game object's script components
// (SendMessageToGameObject); true when one of them has a method of that name.
bool SendNativeMessageToScripts(GameObject& gameObject, const char* method, const NativeMessageArgument& argument);

// Installs SendNativeMessageToScripts as the native message queue's receiver; the uninstall
// removes it only when it is still the one installed.
void InstallScriptNativeMessageReceiver();
void UninstallScriptNativeMessageReceiver();
