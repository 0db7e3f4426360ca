// One call from native code into a managed method: the method, the target, up to ten arguments
// and what to do with an exception; plus class and method lookup by name and the module caches
// of managed classes filled at each domain load.
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

class Object;

enum ScriptingArgumentType : int32_t
{
    kScriptingArgBoolean = 0,
    kScriptingArgInt = 1,
    kScriptingArgFloat = 2,
    kScriptingArgString = 3,
    kScriptingArgObject = 4,
    kScriptingArgStruct = 5,
    kScriptingArgArray = 6,
    kScriptingArgEnum = 7,
    kScriptingArgInt64 = 8,
    kScriptingArgIntPtr = 9
};

// Lives on the caller's stack, so the references in it are seen by the collector.
struct ScriptingCallArguments
{
    enum { kMaxArguments = 10 };

    uint64_t values[kMaxArguments];
    void* pointers[kMaxArguments];
    ScriptingArgumentType kinds[kMaxArguments];
    int32_t count;

    ScriptingCallArguments();
    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    void AddString(const char* text);
    void AddString(const EngineString& text) { AddString(text.c_str()); }
    void AddObject(ScriptingObject object);
    void AddStruct(void* value);
    void AddArray(ScriptingArrayPtr array);
    void AddEnum(int32_t value);
    void AddInt64(int64_t value);
    void AddIntPtr(void* pointer);

private:
    // False (with an error logged) when the block is full.
    bool Reserve(ScriptingArgumentType kind);
};

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs();
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method);
    ScriptingInvocationNoArgs(ScriptingObject target, const char* methodName);
    ScriptingInvocationNoArgs(const char* assembly, const char* namespaze, const char* className, const char* methodName);
    ScriptingInvocationNoArgs(ScriptingClassPtr klass, const char* methodName);
    virtual ~ScriptingInvocationNoArgs() = default;

    virtual ScriptingObject Invoke(ScriptingExceptionPtr* exception);
    virtual bool HasMatchingArguments() const { return true; }

    ScriptingObject Invoke();
    ScriptingObject InvokeIfArgumentsMatch(ScriptingExceptionPtr* exception);
    bool InvokeBoolean(ScriptingExceptionPtr* exception);
    int32_t InvokeInt(ScriptingExceptionPtr* exception);

    ScriptingMethodPtr method = nullptr;
    ScriptingObject object = nullptr;
    InstanceID objectInstanceIDContextForException = 0;
    bool logException = true;
    ScriptingExceptionPtr exception = nullptr;

protected:
    ScriptingObject InvokeWith(void** arguments, ScriptingExceptionPtr* exception);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    using ScriptingInvocationNoArgs::ScriptingInvocationNoArgs;

    ScriptingObject Invoke(ScriptingExceptionPtr* exception) override;
    bool HasMatchingArguments() const override;
    using ScriptingInvocationNoArgs::Invoke;

    // Lowers the argument count to the method's parameter count; never raises it.
    void AdjustArgumentCount();
    ScriptingCallArguments& Arguments() { return m_Arguments; }

private:
    ScriptingCallArguments m_Arguments;
};

// Invokes a static method with the managed wrapper of an engine object as its one argument.
ScriptingObject InvokeStaticWithEngineObject(ScriptingMethodPtr method, Object* object);

// Logs a managed exception as a script exception with its stack trace and the instance id; a
// prefix goes in front of the message.
void LogScriptingException(ScriptingExceptionPtr exception, InstanceID instanceID, const char* prefix);

// Lookup by name; the Optional forms log nothing.
ScriptingClassPtr FindScriptingClassOptional(const char* assembly, const char* namespaze, const char* name);
ScriptingClassPtr FindScriptingClass(const char* assembly, const char* namespaze, const char* name);
ScriptingMethodPtr FindScriptingMethodOptional(const char* assembly, const char* namespaze, const char* className, const char* methodName);
ScriptingMethodPtr FindScriptingMethod(const char* assembly, const char* namespaze, const char* className, const char* methodName);
// Options: 1 instance only, 2 static only, 4 no parameters only, 8 this class only.
ScriptingMethodPtr FindMethodWithOptions(ScriptingClassPtr klass, const char* name, uint32_t options);
ScriptingMethodPtr FindMethodInHierarchyUntil(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass);
ScriptingClassPtr SkipGenericClassesUntil(ScriptingClassPtr klass, ScriptingClassPtr stopClass);

// Module caches of managed classes: fill callbacks run at each domain load.
typedef void (*ScriptClassCacheCallback)();
enum { kMaxCallback = 64 };
void RegisterScriptClassCacheCallbacks(ScriptClassCacheCallback fill, ScriptClassCacheCallback clear);

// The class-library classes and methods the engine uses, looked up at each domain load.
struct BuiltinScriptingClasses
{
    ScriptingClassPtr iEnumerator, systemObject, systemString, systemInt32, systemSingle, systemDouble, systemByte, systemChar,
        intPtr, systemUInt16, systemUInt32, systemInt16, systemInt64, systemBoolean, multicastDelegate, hashtable, arrayList,
        iList, iDictionary, dateTime, systemEnum, floatArray;
    ScriptingMethodPtr iEnumerator_MoveNext, iEnumerator_Current, iDisposable_Dispose;
};
const BuiltinScriptingClasses& GetBuiltinScriptingClasses();
// Runs every registered fill callback in registration order, then looks the built-in table up.
void FillBuiltinScriptingClasses();
