#include "Game/Core/PlatformContentSwitch.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord PlatformGroup_Class;
ManagedClassRecord PlatformContentSwitch_Class;

namespace
{
    const ManagedEnumMember kGroups[] = {{"Default", 0}, {"Enabled", kPlatformGroupEnabled}};

    void PlatformContentSwitch_ctor(PlatformContentSwitch_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->switchedObjects = NewManagedArray(ArrayClassOf(&GameObject_Class), 0);
        self->switchedBehaviours = NewManagedArray(ArrayClassOf(&MonoBehaviour_Class), 0);
    }

    // Run when the component becomes enabled, so content follows the group from the start.
    void PlatformContentSwitch_OnEnable(PlatformContentSwitch_Instance* self, const MethodRecord*)
    {
        PlatformContentSwitch_ApplyPlatformGroup(self, nullptr);
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&PlatformContentSwitch_ctor>(".ctor"),
        MakeMethod<&PlatformContentSwitch_OnEnable>("OnEnable"),
        MakeMethod<&PlatformContentSwitch_ApplyPlatformGroup>("ApplyPlatformGroup"),
        MakeMethod<&PlatformContentSwitch_SetContentActive>("SetContentActive"),
    };
}

void PlatformContentSwitch_ApplyPlatformGroup(PlatformContentSwitch_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    PlatformContentSwitch_SetContentActive(self, self->platformGroup == kPlatformGroupEnabled ? 1 : 0, nullptr);
}

void PlatformContentSwitch_SetContentActive(PlatformContentSwitch_Instance* self, ManagedBool on, const MethodRecord*)
{
    NullCheck(self);
    if (self->switchedObjects != nullptr)
        for (int32_t i = 0; i < self->switchedObjects->GetLength(); ++i)
        {
            auto* object = self->switchedObjects->At<GameObject_Instance*>(i);
            if (WidgetKit::Alive(object))
                GameObject_SetActive(object, on, nullptr);
        }
    if (self->switchChildren != 0)
    {
        ManagedObjectHeader* children = Transform_GetEnumerator(static_cast<Transform_Instance*>(Component_get_transform(self, nullptr)), nullptr);
        while (InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, children) != 0)
        {
            auto* child = CastClass<Transform_Instance>(InterfaceCall<ManagedObjectHeader*>(&IEnumerator_Class, kEnumeratorGetCurrent, children),
                                                        &Transform_Class);
            GameObject_SetActive(Component_get_gameObject(child, nullptr), on, nullptr);
        }
        if (IsInstanceOfClass(children, &IDisposable_Class) != nullptr)
            InterfaceCall<void>(&IDisposable_Class, kDisposableDispose, children);
    }
    // An empty behaviour slot is skipped as an empty object slot is, rather than stopping the
    // switch half way with a null reference.
    if (self->switchedBehaviours != nullptr)
        for (int32_t i = 0; i < self->switchedBehaviours->GetLength(); ++i)
        {
            auto* behaviour = self->switchedBehaviours->At<MonoBehaviour_Instance*>(i);
            if (WidgetKit::Alive(behaviour))
                Behaviour_set_enabled(behaviour, on, nullptr);
        }
}

void DefinePlatformContentSwitchClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, PlatformGroup_Class, "", "PlatformGroup", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kGroups);
    using P = PlatformContentSwitch_Instance;
    ManagedClassBuilder builder(image, PlatformContentSwitch_Class, "", "PlatformContentSwitch", &MonoBehaviour_Class, sizeof(P));
    builder.Field("platformGroup", offsetof(P, platformGroup), kTypeValueType, &PlatformGroup_Class, kFieldAttrPublic)
        .Field("switchedObjects", offsetof(P, switchedObjects), kTypeSzArray, ArrayClassOf(&GameObject_Class), kFieldAttrPublic)
        .Field("switchedBehaviours", offsetof(P, switchedBehaviours), kTypeSzArray, ArrayClassOf(&MonoBehaviour_Class), kFieldAttrPublic)
        .Field("switchChildren", offsetof(P, switchChildren), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
