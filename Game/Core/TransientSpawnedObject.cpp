#include "Game/Core/TransientSpawnedObject.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord TransientSpawnedObject_Class;

namespace
{
    MethodRecord s_Ctor = MakeMethod<&TransientSpawnedObject_ctor>(".ctor");
    MethodRecord s_HasData = MakeMethod<&TransientSpawnedObject_HasData>("HasData", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Release = MakeMethod<&TransientSpawnedObject_Release>("ReleaseAttached", kMethodVirtual);
}

void TransientSpawnedObject_ctor(SpawnedObject_Instance* self, const MethodRecord*) { SpawnedObject_ctor(self, nullptr); }

ManagedBool TransientSpawnedObject_HasData(SpawnedObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return 1;
}

void TransientSpawnedObject_Release(SpawnedObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    SpawnedObject_ReleaseAttachedBase(self, nullptr);
    GameObject_Instance* object = Component_get_gameObject(self, nullptr);
    if (WidgetKit::Alive(object))
        Object_DestroyImmediate(nullptr, object, nullptr);
}

void DefineTransientSpawnedObjectClass(ManagedImage* image)
{
    ManagedClassBuilder(image, TransientSpawnedObject_Class, "", "TransientSpawnedObject", &SpawnedObject_Class, sizeof(SpawnedObject_Instance))
        .Method(s_Ctor)
        .Virtual(kSlotSpawnedHasData, s_HasData)
        .Virtual(kSlotSpawnedReleaseAttached, s_Release);
}
