// A small test image of hand-written compiled classes, following the compiled-code convention.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Foundation/Threads/Semaphore.h"

struct Animal : ManagedObjectHeader
{
    int32_t legs;
    ManagedString* name;
};

struct NullableInt32
{
    ManagedBool hasValue;
    int32_t value;
};

struct CctorSelfStatics
{
    int32_t value;
    int32_t readInside;
};

struct FinalizableObject : ManagedObjectHeader
{
    int32_t id;
};

extern ManagedClassRecord Animal_Class;
extern ManagedClassRecord Dog_Class;
extern ManagedClassRecord Cat_Class;
extern ManagedClassRecord ISpeaker_Class;
extern ManagedClassRecord CctorSelf_Class;
extern ManagedClassRecord CctorThrows_Class;
extern ManagedClassRecord Finalizable_Class;
extern ManagedClassRecord IntFunc_Class;
extern ManagedClassRecord Holder_Class;
extern MethodRecord Dog_Speak_Method;
extern MethodRecord Thrower_Method;

// The Speak slot of Animal and the index of Speak in ISpeaker.
enum { kAnimalSlotSpeak = kObjectVirtualSlotCount, kAnimalSlotCount };

// Static-constructor rendezvous of the waiting test.
extern Semaphore* g_CctorStarted;
extern Semaphore* g_CctorProceed;
extern std::atomic<int> g_CctorRuns;
extern std::atomic<int> g_FinalizedOnFinalizerThread;
extern std::atomic<int> g_FinalizedElsewhere;
extern Semaphore* g_Finalized;

ManagedImage* GetTestImage();
// A compiled method that raises InvalidOperationException after leaving state in a native frame.
int32_t Thrower(void*, int32_t value, const MethodRecord* method);
