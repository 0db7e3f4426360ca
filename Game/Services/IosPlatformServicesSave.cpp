// The save file and its cloud copy: placeholders that end at once until their bodies are built.
#include "Game/Services/IosPlatformServices.h"

ManagedObjectHeader* IosPlatformServices_PersistSave(IosPlatformServices_Instance*, ManagedDictionary*, ManagedDelegate*, const MethodRecord*) { return NewIosEndedRoutine(); }

ManagedObjectHeader* IosPlatformServices_SyncCloudSave(IosPlatformServices_Instance*, ManagedDictionary*, ManagedBool, ManagedDelegate*, ManagedDelegate*, const MethodRecord*)
{
    return NewIosEndedRoutine();
}

ManagedObjectHeader* IosPlatformServices_LoadLocalSave(IosPlatformServices_Instance*, ManagedDelegate*, const MethodRecord*) { return NewIosEndedRoutine(); }

ManagedObjectHeader* IosPlatformServices_LoadCloudSave(IosPlatformServices_Instance*, ManagedDelegate*, ManagedDelegate*, const MethodRecord*) { return NewIosEndedRoutine(); }

ManagedObjectHeader* IosPlatformServices_ResumeSyncRoutine(IosPlatformServices_Instance*, const MethodRecord*) { return NewIosEndedRoutine(); }

ManagedObjectHeader* IosPlatformServices_AdoptCloudSaveRoutine(IosPlatformServices_Instance*, ManagedDictionary*, const MethodRecord*) { return NewIosEndedRoutine(); }

void DefineIosPlatformServicesSaveClasses(ManagedImage*) {}
