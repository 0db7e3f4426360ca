#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"

namespace
{
    enum { kMaxAssemblyImages = 64 };
    // Written on the main thread at start-up, read by any attached thread: one atomic per entry.
    std::atomic<ManagedImage*> s_AssemblyImages[kMaxAssemblyImages];
    std::atomic<int32_t> s_AssemblyImageCount{0};
    std::atomic<bool> s_ProjectFolderSet{false};

    const char* const kProjectFolderPlaceholder = "/VexelProject/";

    [[noreturn]] void RaiseFormatted(ManagedClassRecord* klass, ManagedException* (*fallback)(const char*), const char* format, va_list args)
    {
        char buffer[kScriptingExceptionMessageBufferSize];
        vsnprintf(buffer, sizeof(buffer), format, args);
        ManagedException* exception = klass != nullptr ? CreateManagedException(klass, buffer) : fallback(buffer);
        RaiseManagedException(exception);
    }
}

ScriptingObject ScriptingObjectNew(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    try
    {
        return NewManagedObject(klass);
    }
    catch (const KavrelExceptionWrapper&)
    {
        return nullptr;
    }
}

ScriptingObject ScriptingObjectNewForClassID(int classID)
{
    for (int id = classID; id > 0; id = GetSuperClassID(id))
    {
        if (ScriptingClassPtr klass = GetScriptingManager().ClassIDToScriptingClass(id))
            return ScriptingObjectNew(klass);
    }
    return nullptr;
}

void ScriptingObjectRunDefaultConstructor(ScriptingObject object, ScriptingExceptionPtr* exception)
{
    RunDefaultConstructor(object, exception);
}

void ScriptingObjectInit(ScriptingObject object)
{
    ScriptingExceptionPtr exception = nullptr;
    RunDefaultConstructor(object, &exception);
}

void ScriptingRunConstructorAndLog(ScriptingObject object)
{
    ScriptingExceptionPtr exception = nullptr;
    RunDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, nullptr);
}

ScriptingObject ScriptingWrapperForInstanceID(InstanceID id, int transferFlags)
{
    if (id == 0)
        return nullptr;
    if ((transferFlags & kScriptingTransferOnLoadingThread) == 0)
        return InstanceIDToManagedWrapper(id);
    return InstanceIDToManagedWrapperOnLoadingThread(id);
}

namespace
{
// Image names match without regard to case, as opening an assembly does.
bool IsImageNamed(const ManagedImage* image, const char* assemblyName)
{
    return image != nullptr && image->name != nullptr && strcasecmp(image->name, assemblyName) == 0;
}
}

ScriptingClassPtr ScriptingFindClass(const char* assemblyName, const char* namespaze, const char* name)
{
    // The named image first, when it is the core library or one of the loaded assemblies: two
    // assemblies may each define a class of one full name, and each caller means its own.
    int32_t count = s_AssemblyImageCount.load(std::memory_order_acquire);
    if (assemblyName != nullptr && assemblyName[0] != '\0')
    {
        if (IsImageNamed(GetCorlibImage(), assemblyName))
            if (ScriptingClassPtr klass = ClassFromName(GetCorlibImage(), namespaze, name))
                return klass;
        for (int32_t i = 0; i < count; ++i)
        {
            ManagedImage* image = s_AssemblyImages[i].load(std::memory_order_acquire);
            if (IsImageNamed(image, assemblyName))
                if (ScriptingClassPtr klass = ClassFromName(image, namespaze, name))
                    return klass;
        }
    }
    // Otherwise (no name, an image not loaded, or a class that moved to another assembly) the core
    // library, then the loaded assemblies in load order.
    if (ScriptingClassPtr klass = ClassFromName(GetCorlibImage(), namespaze, name))
        return klass;
    for (int32_t i = 0; i < count; ++i)
    {
        ManagedImage* image = s_AssemblyImages[i].load(std::memory_order_acquire);
        if (image == nullptr)
            continue;
        if (ScriptingClassPtr klass = ClassFromName(image, namespaze, name))
            return klass;
    }
    return nullptr;
}

void ScriptingSetAssemblyImages(ScriptingImagePtr const* images, int32_t count)
{
    if (count > kMaxAssemblyImages)
    {
        ErrorString(FormatString("Too many script assemblies (%d); only the first %d are searched", count, kMaxAssemblyImages).c_str());
        count = kMaxAssemblyImages;
    }
    s_AssemblyImageCount.store(0, std::memory_order_release);
    for (int32_t i = 0; i < count; ++i)
        s_AssemblyImages[i].store(images[i], std::memory_order_release);
    s_AssemblyImageCount.store(count, std::memory_order_release);
}

int32_t ScriptingGetAssemblyImageCount()
{
    return s_AssemblyImageCount.load(std::memory_order_acquire);
}

ScriptingImagePtr ScriptingGetAssemblyImage(int32_t index)
{
    if (index < 0 || index >= ScriptingGetAssemblyImageCount())
        return nullptr;
    return s_AssemblyImages[index].load(std::memory_order_acquire);
}

const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass)
{
    return klass->image != nullptr ? klass->image->name : "";
}

bool ScriptingClassHasParent(ScriptingClassPtr klass, ScriptingClassPtr other)
{
    for (ScriptingClassPtr c = klass; c != nullptr; c = c->parent)
        if (c == other)
            return true;
    return false;
}

ScriptingMethodPtr ScriptingClassFindMethod(ScriptingClassPtr klass, const char* name, int32_t parameterCount, uint32_t searchFlags)
{
    if (klass == nullptr)
        return nullptr;
    // Laying out a class lays out its parents too, so the whole search chain is ready.
    EnsureClassLayout(klass);
    return FindMethod(klass, name, parameterCount, searchFlags);
}

bool ScriptingClassIsGenericList(ScriptingClassPtr klass)
{
    ScriptingClassPtr definition = klass->genericDefinition != nullptr ? klass->genericDefinition : klass;
    return std::strcmp(definition->name, "List`1") == 0 && definition->image == GetCorlibImage();
}

ScriptingFieldPtr ScriptingGenericListItemsField(ScriptingClassPtr klass)
{
    if (!ScriptingClassIsGenericList(klass))
        return nullptr;
    EnsureClassLayout(klass);
    return klass->fieldCount >= 2 ? &klass->fields[1] : nullptr;
}

void ScriptingStringToUTF16(ScriptingStringPtr string, UTF16String& out)
{
    static_assert(sizeof(ManagedChar) == sizeof(uint16_t));
    if (string == nullptr || string->length <= 0)
    {
        out.Borrow(nullptr, 0);
        return;
    }
    out.Borrow(reinterpret_cast<const uint16_t*>(string->chars), string->length);
}

EngineString ScriptingStringToUtf8(ScriptingStringPtr string)
{
    if (string == nullptr)
        return EngineString();
    char* text = StringToUtf8(string);
    EngineString result(text != nullptr ? text : "");
    FreeNative(text);
    return result;
}

uint32_t ScriptingGCHandleNew(ScriptingObject object)
{
    return GCHandleNew(object, true);
}

void ScriptingGCHandleFree(uint32_t handle)
{
    GCHandleFree(handle);
}

ScriptingObject ScriptingGCHandleGetTarget(uint32_t handle)
{
    return GCHandleGetTarget(handle);
}

ScriptingDomainPtr ScriptingGetDomain()
{
    static int s_RootDomain;
    return &s_RootDomain;
}

ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain)
{
    (void)domain;
    if (ManagedThread* thread = ManagedThreadCurrent())
        return thread;
    return ManagedThreadAttach();
}

void ScriptingCollectGarbage()
{
    GCCollect();
}

ScriptingObject ScriptingInvokeMethod(ScriptingMethodPtr method, void* target, void** arguments, int32_t argumentCount,
                                      ScriptingExceptionPtr* exception, bool convert)
{
    if (!convert)
        return InvokeMethod(method, target, arguments, exception);
    // Boxed arguments: value parameters take the address of the boxed value.
    void* converted[16];
    if (argumentCount < 0 || argumentCount > 16 || argumentCount != method->parameterCount)
    {
        *exception = GetArgumentException("Parameter count mismatch.");
        return nullptr;
    }
    for (int32_t i = 0; i < argumentCount; ++i)
    {
        ManagedClassRecord* parameterClass = method->parameterClasses != nullptr ? method->parameterClasses[i] : nullptr;
        ManagedObjectHeader* argument = static_cast<ManagedObjectHeader*>(arguments[i]);
        if (parameterClass != nullptr && parameterClass->IsValueType())
        {
            if (argument == nullptr || !IsAssignableFrom(parameterClass, argument->klass))
            {
                *exception = GetArgumentException("Object of the wrong type passed to a value parameter.");
                return nullptr;
            }
            converted[i] = UnboxValue(argument);
        }
        else
        {
            converted[i] = argument;
        }
    }
    return InvokeMethod(method, target, converted, exception);
}

void ScriptingRaiseManagedException(const char* namespaze, const char* name, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFormatted(ClassFromName(GetCorlibImage(), namespaze, name), &GetInvalidOperationException, format, args);
}

#define VEXEL_DEFINE_RAISE(Function, Namespace, Name, Fallback)                              \
    void Function(const char* format, ...)                                                   \
    {                                                                                        \
        va_list args;                                                                        \
        va_start(args, format);                                                              \
        RaiseFormatted(ClassFromName(GetCorlibImage(), Namespace, Name), &Fallback, format, args); \
    }
VEXEL_DEFINE_RAISE(ScriptingRaiseNullReferenceException, "System", "NullReferenceException", GetNullReferenceException)
VEXEL_DEFINE_RAISE(ScriptingRaiseOutOfRangeException, "System", "IndexOutOfRangeException", GetIndexOutOfRangeException)
VEXEL_DEFINE_RAISE(ScriptingRaiseArgumentException, "System", "ArgumentException", GetArgumentException)
VEXEL_DEFINE_RAISE(ScriptingRaiseInvalidOperationException, "System", "InvalidOperationException", GetInvalidOperationException)
VEXEL_DEFINE_RAISE(ScriptingRaiseSecurityException, "System.Security", "SecurityException", GetInvalidOperationException)
#undef VEXEL_DEFINE_RAISE

void ScriptingRaiseNullExceptionForObject()
{
    RaiseManagedException(GetNullReferenceException(""));
}

void ScriptingRaiseEngineException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ManagedImage* image = ScriptingGetAssemblyImage(0);
    ManagedClassRecord* klass = image != nullptr ? ClassFromName(image, "VexelEngine", "VexelException") : nullptr;
    RaiseFormatted(klass, &GetInvalidOperationException, format, args);
}

int ExtractStackTraceForLog(std::string& message, std::string& listenerStackTrace, std::string& consoleStackTrace,
                            int32_t errorNumber, std::string& file, int32_t* line, int32_t mode, int32_t instanceID)
{
    (void)message;
    (void)errorNumber;
    (void)instanceID;
    if ((mode & kLogModeDontExtractStacktrace) != 0 || ScriptingThreadIsAttached() == nullptr || !ManagedRuntimeIsRunning())
        return 0;
    ScriptingClassPtr klass = ScriptingFindClass("VexelEngine.dll", "VexelEngine", "StackTraceUtility");
    ScriptingMethodPtr method = klass != nullptr ? ScriptingClassFindMethod(klass, "ExtractStackTrace", 0, 0) : nullptr;
    if (method == nullptr)
        return 0;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject result = InvokeMethod(method, nullptr, nullptr, &exception);
    if (exception != nullptr)
    {
        ConsolePrintf("Failed to extract kavrel stacktrace from Log message\n");
        return 0;
    }
    EngineString trace = ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result));
    if (trace.empty())
        return 0;
    if ((mode & kLogModeMayIgnoreLineNumber) == 0)
        trace = FormatString("%s\n[%s line %d]", trace.c_str(), file.c_str(), *line).c_str();
    consoleStackTrace.assign(trace.c_str(), trace.size());
    EngineString stripped(trace);
    PostprocessStackTrace(trace.c_str(), stripped);
    listenerStackTrace.assign(stripped.c_str(), stripped.size());
    return 0;
}

void PostprocessStackTrace(const char* stackTrace, EngineString& output)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (!s_ProjectFolderSet.exchange(true, std::memory_order_acq_rel) && common.stackTraceUtility_SetProjectFolder != nullptr)
    {
        ScriptingInvocation invocation(common.stackTraceUtility_SetProjectFolder);
        invocation.Arguments().AddString(kProjectFolderPlaceholder);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
    }
    if (common.stackTraceUtility_PostprocessStacktrace == nullptr)
        return;
    ScriptingInvocation invocation(common.stackTraceUtility_PostprocessStacktrace);
    invocation.Arguments().AddString(stackTrace);
    invocation.Arguments().AddBoolean(true);
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        ConsolePrintf("Failed to postprocess stacktrace\n");
        return;
    }
    output = ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result));
}

ScriptingExceptionInfo ExtractExceptionInfo(ScriptingExceptionPtr exception)
{
    ScriptingExceptionInfo info;
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (common.stackTraceUtility_ExtractStringFromExceptionInternal != nullptr)
    {
        ScriptingStringPtr message = nullptr;
        ScriptingStringPtr stackTrace = nullptr;
        void* arguments[3] = {exception, &message, &stackTrace};
        ScriptingExceptionPtr second = nullptr;
        InvokeMethod(common.stackTraceUtility_ExtractStringFromExceptionInternal, nullptr, arguments, &second);
        if (second != nullptr)
        {
            EngineString text = FormatString("Couldn't extract exception string from exception (another exception of class '%s' was thrown while processing the stack trace)",
                                             second->klass->name).c_str();
            EmitLogMessage(text.c_str(), 0, "", 451, kLogModeError, 0, 0, 0);
            return info;
        }
        info.message = ScriptingStringToUtf8(message);
        info.stackTrace = ScriptingStringToUtf8(stackTrace);
    }
    info.strippedStackTrace = info.stackTrace;
    PostprocessStackTrace(info.stackTrace.c_str(), info.strippedStackTrace);
    info.errorNumber = 0;
    info.file = "currently not available on kavrel";
    info.line = -1;
    return info;
}

EngineString FormatUnsupportedEnumMessage(ScriptingFieldPtr field)
{
    const char* typeName = field->fieldClass != nullptr ? field->fieldClass->name : "";
    const char* className = field->declaringClass != nullptr ? field->declaringClass->name : "";
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName, field->name, className).c_str();
}
