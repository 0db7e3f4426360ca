#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace
{
    BuiltinScriptingClasses s_Builtin;
    ScriptClassCacheCallback s_FillCallbacks[kMaxCallback];
    ScriptClassCacheCallback s_ClearCallbacks[kMaxCallback];
    int32_t s_FillCallbackCount = 0;
    int32_t s_ClearCallbackCount = 0;

    // A script exception: the managed stack trace replaces the engine's own.
    const int32_t kScriptExceptionLogMode = kLogModeScriptingException | kLogModeScriptingError | kLogModeLog;
}

ScriptingCallArguments::ScriptingCallArguments()
{
    std::memset(this, 0, sizeof(*this));
}

bool ScriptingCallArguments::Reserve(ScriptingArgumentType kind)
{
    if (count >= kMaxArguments)
    {
        ErrorString("Too many arguments for a scripting invocation (at most 10)");
        return false;
    }
    kinds[count] = kind;
    return true;
}

void ScriptingCallArguments::AddBoolean(bool value)
{
    if (!Reserve(kScriptingArgBoolean))
        return;
    *reinterpret_cast<ManagedBool*>(&values[count]) = value ? 1 : 0;
    pointers[count] = &values[count];
    ++count;
}

void ScriptingCallArguments::AddInt(int32_t value)
{
    if (!Reserve(kScriptingArgInt))
        return;
    std::memcpy(&values[count], &value, sizeof(value));
    pointers[count] = &values[count];
    ++count;
}

void ScriptingCallArguments::AddFloat(float value)
{
    if (!Reserve(kScriptingArgFloat))
        return;
    std::memcpy(&values[count], &value, sizeof(value));
    pointers[count] = &values[count];
    ++count;
}

void ScriptingCallArguments::AddString(const char* text)
{
    if (!Reserve(kScriptingArgString))
        return;
    pointers[count] = ScriptingStringNew(text != nullptr ? text : "");
    ++count;
}

void ScriptingCallArguments::AddObject(ScriptingObject object)
{
    if (!Reserve(kScriptingArgObject))
        return;
    pointers[count] = object;
    ++count;
}

void ScriptingCallArguments::AddStruct(void* value)
{
    if (!Reserve(kScriptingArgStruct))
        return;
    pointers[count] = value;
    ++count;
}

void ScriptingCallArguments::AddArray(ScriptingArrayPtr array)
{
    if (!Reserve(kScriptingArgArray))
        return;
    pointers[count] = array;
    ++count;
}

void ScriptingCallArguments::AddEnum(int32_t value)
{
    if (!Reserve(kScriptingArgEnum))
        return;
    std::memcpy(&values[count], &value, sizeof(value));
    pointers[count] = &values[count];
    ++count;
}

void ScriptingCallArguments::AddInt64(int64_t value)
{
    if (!Reserve(kScriptingArgInt64))
        return;
    std::memcpy(&values[count], &value, sizeof(value));
    pointers[count] = &values[count];
    ++count;
}

void ScriptingCallArguments::AddIntPtr(void* pointer)
{
    if (!Reserve(kScriptingArgIntPtr))
        return;
    std::memcpy(&values[count], &pointer, sizeof(pointer));
    pointers[count] = &values[count];
    ++count;
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs() = default;

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingMethodPtr m) : method(m) {}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingObject target, const char* methodName)
    : method(target != nullptr ? ScriptingClassFindMethod(target->klass, methodName, -1, 0) : nullptr), object(target)
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(const char* assembly, const char* namespaze, const char* className, const char* methodName)
    : method(FindScriptingMethodOptional(assembly, namespaze, className, methodName))
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingClassPtr klass, const char* methodName)
    : method(klass != nullptr ? ScriptingClassFindMethod(klass, methodName, -1, 0) : nullptr)
{
}

ScriptingObject ScriptingInvocationNoArgs::InvokeWith(void** arguments, ScriptingExceptionPtr* outException)
{
    *outException = nullptr;
    exception = nullptr;
    if (method == nullptr)
        return nullptr;
    ScriptingObject result = InvokeMethod(method, object, arguments, outException);
    if (*outException == nullptr)
        return result;
    exception = *outException;
    if (logException)
        LogScriptingException(exception, objectInstanceIDContextForException, nullptr);
    // The runtime has no unhandled-exception event of its own; the engine's handler is reached
    // through the log above.
    return nullptr;
}

ScriptingObject ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* outException)
{
    return InvokeWith(nullptr, outException);
}

ScriptingObject ScriptingInvocationNoArgs::Invoke()
{
    ScriptingExceptionPtr ignored = nullptr;
    return Invoke(&ignored);
}

ScriptingObject ScriptingInvocationNoArgs::InvokeIfArgumentsMatch(ScriptingExceptionPtr* outException)
{
    *outException = nullptr;
    if (!HasMatchingArguments())
        return nullptr;
    return Invoke(outException);
}

bool ScriptingInvocationNoArgs::InvokeBoolean(ScriptingExceptionPtr* outException)
{
    ScriptingObject result = Invoke(outException);
    if (*outException != nullptr || result == nullptr)
        return false;
    return *static_cast<ManagedBool*>(UnboxValue(result)) != 0;
}

int32_t ScriptingInvocationNoArgs::InvokeInt(ScriptingExceptionPtr* outException)
{
    ScriptingObject result = Invoke(outException);
    if (*outException != nullptr || result == nullptr)
        return 0;
    return *static_cast<int32_t*>(UnboxValue(result));
}

ScriptingObject ScriptingInvocation::Invoke(ScriptingExceptionPtr* outException)
{
    // A method that takes more parameters than were given must never read past the block.
    if (method != nullptr && method->parameterCount > m_Arguments.count)
    {
        *outException = nullptr;
        exception = nullptr;
        ErrorString(FormatString("Method %s takes %d arguments but the invocation holds %d", method->name, method->parameterCount, m_Arguments.count).c_str());
        return nullptr;
    }
    return InvokeWith(m_Arguments.pointers, outException);
}

bool ScriptingInvocation::HasMatchingArguments() const
{
    return method != nullptr && m_Arguments.count == method->parameterCount;
}

void ScriptingInvocation::AdjustArgumentCount()
{
    if (method != nullptr && m_Arguments.count > method->parameterCount)
        m_Arguments.count = method->parameterCount;
}

ScriptingObject InvokeStaticWithEngineObject(ScriptingMethodPtr method, Object* object)
{
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(GetManagedWrapper(object));
    ScriptingExceptionPtr exception = nullptr;
    return invocation.Invoke(&exception);
}

void LogScriptingException(ScriptingExceptionPtr exception, InstanceID instanceID, const char* prefix)
{
    if (exception == nullptr)
        return;
    ScriptingExceptionInfo info = ExtractExceptionInfo(exception);
    EngineString message = prefix != nullptr ? EngineString(prefix) + info.message : info.message;
    FormatAndDispatchLog(message.c_str(), info.strippedStackTrace.c_str(), info.stackTrace.c_str(), info.errorNumber,
                         info.file.c_str(), info.line, kScriptExceptionLogMode, instanceID, 0, 0);
}

ScriptingClassPtr FindScriptingClassOptional(const char* assembly, const char* namespaze, const char* name)
{
    return ScriptingFindClass(assembly, namespaze, name);
}

ScriptingClassPtr FindScriptingClass(const char* assembly, const char* namespaze, const char* name)
{
    ScriptingClassPtr klass = ScriptingFindClass(assembly, namespaze, name);
    if (klass == nullptr)
        ErrorString(FormatString("Unable to find type [%s]%s.%s", assembly, namespaze, name).c_str());
    return klass;
}

ScriptingMethodPtr FindScriptingMethodOptional(const char* assembly, const char* namespaze, const char* className, const char* methodName)
{
    ScriptingClassPtr klass = ScriptingFindClass(assembly, namespaze, className);
    return klass != nullptr ? ScriptingClassFindMethod(klass, methodName, -1, 0) : nullptr;
}

ScriptingMethodPtr FindScriptingMethod(const char* assembly, const char* namespaze, const char* className, const char* methodName)
{
    ScriptingMethodPtr method = FindScriptingMethodOptional(assembly, namespaze, className, methodName);
    if (method == nullptr)
        ErrorString(FormatString("Unable to find method %s in [%s]%s.%s", methodName, assembly, namespaze, className).c_str());
    return method;
}

ScriptingMethodPtr FindMethodWithOptions(ScriptingClassPtr klass, const char* name, uint32_t options)
{
    if (klass == nullptr)
        return nullptr;
    return ScriptingClassFindMethod(klass, name, -1, options);
}

ScriptingMethodPtr FindMethodInHierarchyUntil(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    for (ScriptingClassPtr c = klass; c != nullptr && c != stopClass; c = c->parent)
        if (ScriptingMethodPtr method = ScriptingClassFindMethod(c, name, -1, kFindMethodThisClassOnly))
            return method;
    return nullptr;
}

ScriptingClassPtr SkipGenericClassesUntil(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    ScriptingClassPtr c = klass;
    while (c != nullptr && c != stopClass && c->HasFlag(kClassGenericInstance | kClassGenericDefinition))
        c = c->parent;
    return c;
}

void RegisterScriptClassCacheCallbacks(ScriptClassCacheCallback fill, ScriptClassCacheCallback clear)
{
    if (s_FillCallbackCount >= kMaxCallback || s_ClearCallbackCount >= kMaxCallback)
    {
        ErrorString("Callback registration failed. Increase kMaxCallback.");
        return;
    }
    s_FillCallbacks[s_FillCallbackCount++] = fill;
    s_ClearCallbacks[s_ClearCallbackCount++] = clear;
}

const BuiltinScriptingClasses& GetBuiltinScriptingClasses()
{
    return s_Builtin;
}

void FillBuiltinScriptingClasses()
{
    for (int32_t i = 0; i < s_FillCallbackCount; ++i)
        if (s_FillCallbacks[i] != nullptr)
            s_FillCallbacks[i]();
    const char* corlib = "mscorlib.dll";
    BuiltinScriptingClasses& b = s_Builtin;
    b.iEnumerator = FindScriptingClass(corlib, "System.Collections", "IEnumerator");
    b.systemObject = FindScriptingClass(corlib, "System", "Object");
    b.systemString = FindScriptingClass(corlib, "System", "String");
    b.systemInt32 = FindScriptingClass(corlib, "System", "Int32");
    b.systemSingle = FindScriptingClass(corlib, "System", "Single");
    b.systemDouble = FindScriptingClass(corlib, "System", "Double");
    b.systemByte = FindScriptingClass(corlib, "System", "Byte");
    b.systemChar = FindScriptingClass(corlib, "System", "Char");
    b.intPtr = FindScriptingClass(corlib, "System", "IntPtr");
    b.systemUInt16 = FindScriptingClass(corlib, "System", "UInt16");
    b.systemUInt32 = FindScriptingClass(corlib, "System", "UInt32");
    b.systemInt16 = FindScriptingClass(corlib, "System", "Int16");
    b.systemInt64 = FindScriptingClass(corlib, "System", "Int64");
    b.systemBoolean = FindScriptingClass(corlib, "System", "Boolean");
    b.multicastDelegate = FindScriptingClass(corlib, "System", "MulticastDelegate");
    b.hashtable = FindScriptingClass(corlib, "System.Collections", "Hashtable");
    b.arrayList = FindScriptingClass(corlib, "System.Collections", "ArrayList");
    b.iList = FindScriptingClass(corlib, "System.Collections", "IList");
    b.iDictionary = FindScriptingClass(corlib, "System.Collections", "IDictionary");
    b.dateTime = FindScriptingClass(corlib, "System", "DateTime");
    b.systemEnum = FindScriptingClass(corlib, "System", "Enum");
    b.floatArray = b.systemSingle != nullptr ? ScriptingArrayClassOf(b.systemSingle) : nullptr;
    b.iEnumerator_MoveNext = FindScriptingMethod(corlib, "System.Collections", "IEnumerator", "MoveNext");
    b.iEnumerator_Current = FindScriptingMethod(corlib, "System.Collections", "IEnumerator", "get_Current");
    b.iDisposable_Dispose = FindScriptingMethod(corlib, "System", "IDisposable", "Dispose");
}
