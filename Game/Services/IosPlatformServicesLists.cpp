#include "Game/Services/IosPlatformServices.h"

ManagedObjectHeader* IosPlatformServices_LoadDailyChallenge(IosPlatformServices_Instance*, ManagedDelegate*, ManagedDelegate*, const MethodRecord*) { return NewIosEndedRoutine(); }

void IosPlatformServices_ListPlatformWorlds(IosPlatformServices_Instance*, int32_t, ManagedDelegate*, const MethodRecord*) {}

ManagedObjectHeader* IosPlatformServices_LoadWorldPreview(IosPlatformServices_Instance*, ManagedObjectHeader*, ManagedDelegate*, const MethodRecord*) { return NewIosEndedRoutine(); }

void IosPlatformServices_ReleaseWorldPreview(IosPlatformServices_Instance*, ManagedObjectHeader*, const MethodRecord*) {}

ManagedObjectHeader* IosPlatformServices_GetWorldPreview(IosPlatformServices_Instance*, ManagedObjectHeader*, const MethodRecord*) { return nullptr; }

ManagedObjectHeader* IosPlatformServices_BuildWorldTabRows(IosPlatformServices_Instance*, ManagedObjectHeader*, int32_t, const MethodRecord*) { return nullptr; }

ManagedString* IosPlatformServices_GetWorldId(IosPlatformServices_Instance*, ManagedObjectHeader*, const MethodRecord*) { return Game::Text(""); }
