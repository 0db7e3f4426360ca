// The process as scripts see it: System.Environment (the command line that
// ManagedRuntimeSetCommandLine handed over, the folders of Environment.SpecialFolder, NewLine),
// System.GC (Collect, WaitForPendingFinalizers, GetTotalMemory) and System.Diagnostics.Process
// (GetCurrentProcess, Id, Kill: the kill goes through a seam, so that tests and hosts can stand
// in for the end of the process).
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

extern ManagedClassRecord Environment_Class;
extern ManagedClassRecord SpecialFolder_Class;
extern ManagedClassRecord GC_Class;
extern ManagedClassRecord Process_Class;

enum SpecialFolder : int32_t
{
    SpecialFolder_Personal = 5,  // also MyDocuments
    SpecialFolder_ApplicationData = 26,
    SpecialFolder_LocalApplicationData = 28
};

// The folder Environment.GetFolderPath answers for Personal (MyDocuments): the application's
// documents folder, which the shell hands over before scripts run. The text is copied.
void SetEnvironmentDocumentsFolder(const char* folder);

// A string[] of the command line's arguments, the program's first.
ManagedArray* Environment_GetCommandLineArgs(void*, const MethodRecord* method);
// Personal: the documents folder; the application-data folders: its "Library" beside it (the
// documents folder's parent + "/Library"), the empty text while no documents folder is set. A
// value outside the enumeration raises ArgumentException.
ManagedString* Environment_GetFolderPath(void*, int32_t folder, const MethodRecord* method);
ManagedString* Environment_get_NewLine(void*, const MethodRecord* method);

void GC_Collect(void*, const MethodRecord* method);
void GC_WaitForPendingFinalizers(void*, const MethodRecord* method);
int64_t GC_GetTotalMemory(void*, ManagedBool forceFullCollection, const MethodRecord* method);

// What Process.Kill does to the current process; the default sends it SIGKILL. A null hook
// restores the default.
using ProcessKillHook = void (*)(int32_t processId);
void SetProcessKillHook(ProcessKillHook hook);
ManagedObjectHeader* Process_GetCurrentProcess(void*, const MethodRecord* method);
int32_t Process_get_Id(ManagedObjectHeader* self, const MethodRecord* method);
// Kill of another process than this one raises NotSupportedException: scripts only end their own.
void Process_Kill(ManagedObjectHeader* self, const MethodRecord* method);

void DefineProcessEnvironmentClasses(ManagedImage* image);
