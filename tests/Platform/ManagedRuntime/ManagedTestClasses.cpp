#include "tests/Platform/ManagedRuntime/ManagedTestClasses.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord Animal_Class;
ManagedClassRecord Dog_Class;
ManagedClassRecord Cat_Class;
ManagedClassRecord ISpeaker_Class;
ManagedClassRecord CctorSelf_Class;
ManagedClassRecord CctorThrows_Class;
ManagedClassRecord Finalizable_Class;
ManagedClassRecord IntFunc_Class;
ManagedClassRecord Holder_Class;

Semaphore* g_CctorStarted;
Semaphore* g_CctorProceed;
std::atomic<int> g_CctorRuns{0};
std::atomic<int> g_FinalizedOnFinalizerThread{0};
std::atomic<int> g_FinalizedElsewhere{0};
Semaphore* g_Finalized;

namespace
{
    int32_t Animal_Speak(Animal*, const MethodRecord*) { return 0; }
    int32_t Dog_Speak(Animal* self, const MethodRecord*) { return 100 + self->legs; }
    int32_t Cat_Speak(Animal* self, const MethodRecord*) { return 200 + self->legs; }

    void CctorSelf_cctor(void*, const MethodRecord*)
    {
        g_CctorRuns.fetch_add(1, std::memory_order_relaxed);
        if (g_CctorStarted != nullptr)
        {
            g_CctorStarted->Signal();
            g_CctorProceed->WaitForSignal();
        }
        CctorSelfStatics* statics = static_cast<CctorSelfStatics*>(CctorSelf_Class.staticFields);
        // Reaching its own class from inside its static constructor passes straight through.
        StaticConstructorGuard(&CctorSelf_Class);
        statics->readInside = statics->value;
        statics->value = 42;
    }

    void CctorThrows_cctor(void*, const MethodRecord*)
    {
        RaiseManagedException(GetInvalidOperationException("static constructor failed"));
    }

    void Finalizable_Finalize(FinalizableObject*, const MethodRecord*)
    {
        if (GCIsFinalizerThread())
            g_FinalizedOnFinalizerThread.fetch_add(1, std::memory_order_relaxed);
        else
            g_FinalizedElsewhere.fetch_add(1, std::memory_order_relaxed);
        if (g_Finalized != nullptr)
            g_Finalized->Signal();
    }

    MethodRecord s_AnimalSpeak = MakeMethod<&Animal_Speak>("Speak", 0, &Int32_Class);
    MethodRecord s_CatSpeak = MakeMethod<&Cat_Speak>("Speak", 0, &Int32_Class);
    MethodRecord s_SpeakerSpeak = MakeMethodWithoutCode("Speak", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_CctorSelf = MakeMethod<&CctorSelf_cctor>(".cctor", kMethodStatic);
    MethodRecord s_CctorThrows = MakeMethod<&CctorThrows_cctor>(".cctor", kMethodStatic);
    MethodRecord s_FinalizableFinalize = MakeMethod<&Finalizable_Finalize>("Finalize");

    void DefineTestClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, ISpeaker_Class, "Tests", "ISpeaker", nullptr, 0).Interface().Method(s_SpeakerSpeak);
        ManagedClassBuilder(image, Animal_Class, "Tests", "Animal", &Object_Class, sizeof(Animal))
            .Field("legs", offsetof(Animal, legs), kTypeI4, &Int32_Class)
            .Field("name", offsetof(Animal, name), kTypeString, &String_Class)
            .Virtual(kAnimalSlotSpeak, s_AnimalSpeak)
            .Implements(&ISpeaker_Class, kAnimalSlotSpeak);
        ManagedClassBuilder(image, Dog_Class, "Tests", "Dog", &Animal_Class, sizeof(Animal)).Sealed().Virtual(kAnimalSlotSpeak, Dog_Speak_Method);
        ManagedClassBuilder(image, Cat_Class, "Tests", "Cat", &Animal_Class, sizeof(Animal)).Sealed().Virtual(kAnimalSlotSpeak, s_CatSpeak);
        ManagedClassBuilder(image, CctorSelf_Class, "Tests", "CctorSelf", &Object_Class, sizeof(ManagedObjectHeader))
            .StaticField("value", offsetof(CctorSelfStatics, value), kTypeI4, &Int32_Class)
            .StaticField("readInside", offsetof(CctorSelfStatics, readInside), kTypeI4, &Int32_Class)
            .StaticSize(sizeof(CctorSelfStatics))
            .StaticConstructor(s_CctorSelf);
        ManagedClassBuilder(image, CctorThrows_Class, "Tests", "CctorThrows", &Object_Class, sizeof(ManagedObjectHeader))
            .StaticConstructor(s_CctorThrows);
        ManagedClassBuilder(image, Finalizable_Class, "Tests", "Finalizable", &Object_Class, sizeof(FinalizableObject))
            .Field("id", offsetof(FinalizableObject, id), kTypeI4, &Int32_Class)
            .Virtual(kSlotFinalize, s_FinalizableFinalize);
        ManagedClassBuilder(image, IntFunc_Class, "Tests", "IntFunc", &MulticastDelegate_Class, sizeof(ManagedDelegate)).Delegate();
        ManagedClassBuilder(image, Holder_Class, "Tests", "Holder", &Object_Class, sizeof(Animal))
            .Field("legs", offsetof(Animal, legs), kTypeI4, &Int32_Class)
            .Field("name", offsetof(Animal, name), kTypeString, &String_Class)
            .Method(Thrower_Method);
    }

    ManagedImage s_TestImage = {"Tests.dll", &DefineTestClasses, nullptr, nullptr};
}

MethodRecord Dog_Speak_Method = MakeMethod<&Dog_Speak>("Speak", 0, &Int32_Class);
MethodRecord Thrower_Method = MakeMethod<&Thrower>("Thrower", kMethodStatic, &Int32_Class);

int32_t Thrower(void*, int32_t value, const MethodRecord*)
{
    if (value < 0)
        RaiseManagedException(GetInvalidOperationException("negative"));
    return value * 2;
}

ManagedImage* GetTestImage()
{
    return &s_TestImage;
}
