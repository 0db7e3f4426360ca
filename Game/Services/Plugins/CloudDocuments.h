// CloudDocuments: the script side of the iCloud document bridge, over the native entry points
// CloudDocs_* that the shell registers. IsAvailable asks at once; Exists, Read and Write start an
// operation and answer its CloudOperation record, which Poll brings up to date: once the bridge has
// finished it, Poll copies the result flag, the read's bytes and the error code into the record
// and lets the native record go, so a finished record no longer depends on the bridge. A missing
// entry point raises MissingMethodException naming it, as a missing native plugin does.
#pragma once
#include "Game/GameScript.h"

struct CloudOperation_Instance : ManagedObjectHeader
{
    int32_t handle;         // the bridge's record until finished, then 0
    ManagedBool finished;
    ManagedBool result;     // exists / succeeded
    ManagedArray* data;     // byte[] of a successful read, else null
    ManagedBool hasErrorCode;
    int32_t errorCode;
};

extern ManagedClassRecord CloudDocuments_Class;
extern ManagedClassRecord CloudOperation_Class;

ManagedBool CloudDocuments_IsAvailable(void*, const MethodRecord* method);
CloudOperation_Instance* CloudDocuments_Exists(void*, ManagedString* name, const MethodRecord* method);
CloudOperation_Instance* CloudDocuments_Read(void*, ManagedString* name, const MethodRecord* method);
// A null array raises ArgumentNullException.
CloudOperation_Instance* CloudDocuments_Write(void*, ManagedString* name, ManagedArray* bytes, const MethodRecord* method);
// True once the operation has finished (the record's fields then hold its outcome).
ManagedBool CloudOperation_Poll(CloudOperation_Instance* self, const MethodRecord* method);

void DefineCloudDocumentsClasses(ManagedImage* image);
