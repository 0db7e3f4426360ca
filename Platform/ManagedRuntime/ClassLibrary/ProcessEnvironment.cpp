#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include <signal.h>
#include <unistd.h>
#include <atomic>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Foundation/Threads/Mutex.h"

ManagedClassRecord Environment_Class;
ManagedClassRecord SpecialFolder_Class;
ManagedClassRecord GC_Class;
ManagedClassRecord Process_Class;

namespace
{
    struct ProcessObject : ManagedObjectHeader
    {
        int32_t id;
    };

    struct DocumentsFolder
    {
        Mutex lock;
        EngineString folder;
    };

    // Lives for the process, as the runtime's start-up configuration does.
    DocumentsFolder& Documents()
    {
        static DocumentsFolder* documents = new (VEXEL_MALLOC(kMemMono, sizeof(DocumentsFolder))) DocumentsFolder();
        return *documents;
    }

    void KillWithSignal(int32_t processId) { kill(pid_t(processId), SIGKILL); }

    std::atomic<ProcessKillHook> s_KillHook{&KillWithSignal};
}

void SetEnvironmentDocumentsFolder(const char* folder)
{
    DocumentsFolder& documents = Documents();
    Mutex::AutoLock lock(documents.lock);
    documents.folder = folder != nullptr ? folder : "";
}

ManagedArray* Environment_GetCommandLineArgs(void*, const MethodRecord*)
{
    const int count = ManagedRuntimeGetArgumentCount();
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&String_Class), count);
    for (int i = 0; i < count; ++i)
    {
        const char* argument = ManagedRuntimeGetArgument(i);
        arguments->At<ManagedString*>(uint32_t(i)) = StringFromUtf8(argument != nullptr ? argument : "");
    }
    return arguments;
}

ManagedString* Environment_GetFolderPath(void*, int32_t folder, const MethodRecord*)
{
    bool known = false;
    for (int32_t i = 0; i < SpecialFolder_Class.enumMemberCount && !known; ++i)
        known = SpecialFolder_Class.enumMembers[i].value == folder;
    if (!known)
        RaiseManagedException(GetArgumentException("Illegal enum value.\nParameter name: folder"));
    EngineString documents;
    {
        DocumentsFolder& state = Documents();
        Mutex::AutoLock lock(state.lock);
        documents = state.folder;
    }
    if (folder == SpecialFolder_Personal)
        return StringFromUtf8(documents.c_str());
    if ((folder == SpecialFolder_ApplicationData || folder == SpecialFolder_LocalApplicationData) && !documents.empty())
    {
        const size_t slash = documents.find_last_of('/');
        const EngineString parent = slash == EngineString::npos ? EngineString(".") : documents.substr(0, slash == 0 ? 1 : slash);
        return StringFromUtf8((parent + (parent.back() == '/' ? "" : "/") + "Library").c_str());
    }
    return StringFromUtf8("");
}

ManagedString* Environment_get_NewLine(void*, const MethodRecord*) { return StringFromUtf8("\n"); }

void GC_Collect(void*, const MethodRecord*) { GCCollect(); }
void GC_WaitForPendingFinalizers(void*, const MethodRecord*) { GCWaitForPendingFinalizers(); }

int64_t GC_GetTotalMemory(void*, ManagedBool forceFullCollection, const MethodRecord*)
{
    if (forceFullCollection != 0)
        GCCollect();
    return int64_t(GCGetUsedSize());
}

void SetProcessKillHook(ProcessKillHook hook) { s_KillHook.store(hook != nullptr ? hook : &KillWithSignal, std::memory_order_release); }

ManagedObjectHeader* Process_GetCurrentProcess(void*, const MethodRecord*)
{
    auto* process = static_cast<ProcessObject*>(NewManagedObject(&Process_Class));
    process->id = int32_t(getpid());
    return process;
}

int32_t Process_get_Id(ManagedObjectHeader* self, const MethodRecord*)
{
    NullCheck(self);
    return static_cast<ProcessObject*>(self)->id;
}

void Process_Kill(ManagedObjectHeader* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t id = static_cast<ProcessObject*>(self)->id;
    if (id != int32_t(getpid()))
        RaiseManagedException(GetNotSupportedException("Only the current process can be killed."));
    s_KillHook.load(std::memory_order_acquire)(id);
}

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_GetCommandLineArgs = MakeMethod<&Environment_GetCommandLineArgs>("GetCommandLineArgs", kStatic);
    MethodRecord s_GetFolderPath = MakeMethod<&Environment_GetFolderPath>("GetFolderPath", kStatic, &String_Class);
    MethodRecord s_GetNewLine = MakeMethod<&Environment_get_NewLine>("get_NewLine", kStatic, &String_Class);
    MethodRecord s_Collect = MakeMethod<&GC_Collect>("Collect", kStatic);
    MethodRecord s_WaitForPendingFinalizers = MakeMethod<&GC_WaitForPendingFinalizers>("WaitForPendingFinalizers", kStatic);
    MethodRecord s_GetTotalMemory = MakeMethod<&GC_GetTotalMemory>("GetTotalMemory", kStatic, &Int64_Class);
    MethodRecord s_GetCurrentProcess = MakeMethod<&Process_GetCurrentProcess>("GetCurrentProcess", kStatic, &Process_Class);
    MethodRecord s_GetId = MakeMethod<&Process_get_Id>("get_Id", 0, &Int32_Class);
    MethodRecord s_Kill = MakeMethod<&Process_Kill>("Kill");
}

void DefineProcessEnvironmentClasses(ManagedImage* image)
{
    static const ManagedEnumMember kFolders[] = {
        {"Personal", SpecialFolder_Personal},
        {"MyDocuments", SpecialFolder_Personal},
        {"ApplicationData", SpecialFolder_ApplicationData},
        {"LocalApplicationData", SpecialFolder_LocalApplicationData},
    };
    ManagedClassBuilder(image, Environment_Class, "System", "Environment", &Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .Sealed()
        .Method(s_GetCommandLineArgs)
        .Method(s_GetFolderPath)
        .Method(s_GetNewLine);
    ManagedClassBuilder(image, SpecialFolder_Class, "System", "Environment/SpecialFolder", &Enum_Class, 0)
        .Enum(&Int32_Class)
        .Sealed()
        .EnumMembers(kFolders)
        .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
    ManagedClassBuilder(image, GC_Class, "System", "GC", &Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .Sealed()
        .Method(s_Collect)
        .Method(s_WaitForPendingFinalizers)
        .Method(s_GetTotalMemory);
    ManagedClassBuilder(image, Process_Class, "System.Diagnostics", "Process", &Object_Class, sizeof(ProcessObject))
        .Field("processId", offsetof(ProcessObject, id), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Method(s_GetCurrentProcess)
        .Method(s_GetId)
        .Method(s_Kill);
}
