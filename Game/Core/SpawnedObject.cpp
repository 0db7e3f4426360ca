#include "Game/Core/SpawnedObject.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord SpawnedObject_Class;

namespace
{
    ManagedClassRecord* s_ListClass;
    SpawnedObjectRecycler s_Recycler = nullptr;

    ManagedObjectHeader* Base_GetData(SpawnedObject_Instance*, const MethodRecord*) { return nullptr; }
    ManagedBool Base_HasData(SpawnedObject_Instance*, const MethodRecord*) { return 0; }
    void Base_SetData(SpawnedObject_Instance*, ManagedObjectHeader*, const MethodRecord*) {}
    void Base_Refresh(SpawnedObject_Instance*, const MethodRecord*) {}
    ManagedBool Base_DrawEditorFields(SpawnedObject_Instance*, const MethodRecord*) { return 0; }
    void Base_Notify(SpawnedObject_Instance*, const MethodRecord*) {}
    void Base_OnInstantiated(SpawnedObject_Instance*, const MethodRecord*) {}
    void Base_SetActive(SpawnedObject_Instance* self, ManagedBool on, const MethodRecord*)
    {
        NullCheck(self);
        GameObject_Instance* object = Component_get_gameObject(self, nullptr);
        if (on != 0)
        {
            GameObject_SetActive(object, 1, nullptr);
            SpawnedObject_SetCollidersEnabled(self, 1, nullptr);
        }
        else
        {
            SpawnedObject_SetCollidersEnabled(self, 0, nullptr);
            GameObject_SetActive(object, 0, nullptr);
        }
    }

    constexpr uint32_t kVirtual = kMethodVirtual;
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Object[] = {&::Object_Class};
    ManagedClassRecord* const s_Self[] = {&SpawnedObject_Class};
    MethodRecord s_GetData = MakeMethod<&Base_GetData>("GetData", kVirtual, &::Object_Class);
    MethodRecord s_HasData = MakeMethod<&Base_HasData>("HasData", kVirtual, &::Boolean_Class);
    MethodRecord s_OnBuilt = MakeMethod<&SpawnedObject_OnBuiltBase>("OnBuilt", kVirtual);
    MethodRecord s_SetData = WithParameterClasses(MakeMethod<&Base_SetData>("SetData", kVirtual), s_Object);
    MethodRecord s_Refresh = MakeMethod<&Base_Refresh>("Refresh", kVirtual);
    MethodRecord s_DrawEditorFields = MakeMethod<&Base_DrawEditorFields>("DrawEditorFields", kVirtual, &::Boolean_Class);
    MethodRecord s_Notify = MakeMethod<&Base_Notify>("Notify", kVirtual);
    MethodRecord s_CacheComponents = MakeMethod<&SpawnedObject_CacheComponentsBase>("CacheComponents", kVirtual);
    MethodRecord s_OnInstantiated = MakeMethod<&Base_OnInstantiated>("OnInstantiated", kVirtual);
    MethodRecord s_SetActive = WithParameterClasses(MakeMethod<&Base_SetActive>("SetActive", kVirtual), s_Bool);
    MethodRecord s_ReleaseAttached = MakeMethod<&SpawnedObject_ReleaseAttachedBase>("ReleaseAttached", kVirtual);
    MethodRecord s_Methods[] = {
        MakeMethod<&SpawnedObject_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&SpawnedObject_SetCollidersEnabled>("SetCollidersEnabled"), s_Bool),
        WithParameterClasses(MakeMethod<&SpawnedObject_SetRenderersEnabled>("SetRenderersEnabled"), s_Bool),
        MakeMethod<&SpawnedObject_ReleaseTree>("ReleaseTree"),
        MakeMethod<&SpawnedObject_ReturnToPool>("ReturnToPool"),
        WithParameterClasses(MakeMethod<&SpawnedObject_AttachObject>("AttachObject"), s_Self),
    };
}

void SetSpawnedObjectRecycler(SpawnedObjectRecycler recycler) { s_Recycler = recycler; }
ManagedClassRecord* SpawnedObjectListClass() { return s_ListClass; }

// Every live piece's own activation.
void SpawnedObject_OnBuiltBase(SpawnedObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->children == nullptr)
        return;
    for (int32_t i = 0; i < self->children->GetLength(); ++i)
    {
        auto* child = self->children->At<SpawnedObject_Instance*>(uint32_t(i));
        if (WidgetKit::Alive(child))
            VirtualCall<void>(kSlotSpawnedOnBuilt, child);
    }
}

void SpawnedObject_ctor(SpawnedObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->poolIndex = -1;
    self->placementIndex = -1;
}

void SpawnedObject_CacheComponentsBase(SpawnedObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->cachedTransform))
        return;
    self->cachedTransform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
    self->renderers = Component_GetComponentsInChildren(self, TypeFromHandle(&Renderer_Class), nullptr);
    self->colliders = Component_GetComponentsInChildren(self, TypeFromHandle(&Collider_Class), nullptr);
}

void SpawnedObject_CacheComponents(SpawnedObject_Instance* self) { VirtualCall<void>(kSlotSpawnedCacheComponents, self); }
void SpawnedObject_SetActive(SpawnedObject_Instance* self, ManagedBool on) { VirtualCall<void, ManagedBool>(kSlotSpawnedSetActive, self, on); }
void SpawnedObject_ReleaseAttached(SpawnedObject_Instance* self) { VirtualCall<void>(kSlotSpawnedReleaseAttached, self); }
ManagedObjectHeader* SpawnedObject_GetData(SpawnedObject_Instance* self) { return VirtualCall<ManagedObjectHeader*>(kSlotSpawnedGetData, self); }
void SpawnedObject_SetData(SpawnedObject_Instance* self, ManagedObjectHeader* state)
{
    VirtualCall<void, ManagedObjectHeader*>(kSlotSpawnedSetData, self, state);
}
void SpawnedObject_Refresh(SpawnedObject_Instance* self) { VirtualCall<void>(kSlotSpawnedRefresh, self); }
void SpawnedObject_OnInstantiated(SpawnedObject_Instance* self) { VirtualCall<void>(kSlotSpawnedOnInstantiated, self); }

void SpawnedObject_SetCollidersEnabled(SpawnedObject_Instance* self, ManagedBool on, const MethodRecord*)
{
    NullCheck(self);
    if (self->colliders == nullptr)
        return;
    for (int32_t i = 0; i < self->colliders->GetLength(); ++i)
    {
        auto* collider = self->colliders->At<Collider_Instance*>(uint32_t(i));
        if (WidgetKit::Alive(collider))
            Collider_set_enabled(collider, on, nullptr);
    }
}

void SpawnedObject_SetRenderersEnabled(SpawnedObject_Instance* self, ManagedBool on, const MethodRecord*)
{
    NullCheck(self);
    if (self->renderers == nullptr)
    {
        Game::LogError(kSpawnedObjectNoRenderersMessage + Game::Utf8(Object_get_name(self, nullptr)));
        return;
    }
    for (int32_t i = 0; i < self->renderers->GetLength(); ++i)
    {
        auto* renderer = self->renderers->At<Renderer_Instance*>(uint32_t(i));
        if (WidgetKit::Alive(renderer))
            Renderer_set_enabled(renderer, on, nullptr);
    }
}

void SpawnedObject_ReleaseTree(SpawnedObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->children != nullptr)
    {
        for (int32_t i = 0; i < self->children->GetLength(); ++i)
        {
            auto* child = self->children->At<SpawnedObject_Instance*>(uint32_t(i));
            if (WidgetKit::Alive(child) && child != self)
                SpawnedObject_ReleaseTree(child, nullptr);
        }
    }
    SpawnedObject_ReleaseAttached(self);
}

void SpawnedObject_ReleaseAttachedBase(SpawnedObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StopAllCoroutines(self, nullptr);
    self->currentMover = nullptr;
    if (self->attached == nullptr)
        return;
    const int32_t count = List_get_Count(self->attached);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* object = static_cast<SpawnedObject_Instance*>(List_get_Item<ManagedObjectHeader*>(self->attached, i));
        if (WidgetKit::Alive(object))
            SpawnedObject_ReturnToPool(object, nullptr);
    }
    List_Clear<ManagedObjectHeader*>(self->attached);
}

void SpawnedObject_ReturnToPool(SpawnedObject_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->returnable == 0 || self->recycled != 0 || self->poolIndex == -1)
        return;
    if (s_Recycler != nullptr)
        s_Recycler(self, self->poolIndex, true, false);
}

void SpawnedObject_AttachObject(SpawnedObject_Instance* self, SpawnedObject_Instance* object, const MethodRecord*)
{
    NullCheck(self);
    if (self->attached == nullptr)
    {
        // Made on first attach (room for kSpawnedObjectAttachedCapacity before it grows).
        self->attached = static_cast<ManagedList*>(CreateInstanceOfClass(s_ListClass));
    }
    List_Add<ManagedObjectHeader*>(self->attached, object);
}

void DefineSpawnedObjectClass(ManagedImage* image)
{
    using T = SpawnedObject_Instance;
    ManagedClassRecord* flag = &::Boolean_Class;
    // Making a list or array type of a class lays the class out, which would freeze it before its
    // slots are added: the two collections of pieces are typed by the behaviour base instead.
    s_ListClass = WidgetKit::ListClassOf(&MonoBehaviour_Class);
    ManagedClassRecord* pieceArray = ArrayClassOf(&MonoBehaviour_Class);
    ManagedClassBuilder builder(image, SpawnedObject_Class, "", "SpawnedObject", &MonoBehaviour_Class, sizeof(T));
    builder.Field("renderers", offsetof(T, renderers), kTypeSzArray, ArrayClassOf(&Renderer_Class))
        .Field("colliders", offsetof(T, colliders), kTypeSzArray, ArrayClassOf(&Collider_Class))
        .Field("cachedTransform", offsetof(T, cachedTransform), kTypeClass, &Transform_Class)
        .Field("poolIndex", offsetof(T, poolIndex), kTypeI4, &::Int32_Class)
        .Field("placementIndex", offsetof(T, placementIndex), kTypeI4, &::Int32_Class)
        .Field("visibilityRadius", offsetof(T, visibilityRadius), kTypeR4, &::Single_Class)
        .Field("placementFlag", offsetof(T, placementFlag), kTypeBoolean, flag)
        .Field("spawned", offsetof(T, spawned), kTypeBoolean, flag)
        .Field("recycled", offsetof(T, recycled), kTypeBoolean, flag)
        .Field("returnable", offsetof(T, returnable), kTypeBoolean, flag)
        .Field("currentMover", offsetof(T, currentMover), kTypeObject, &::Object_Class)
        .Field("children", offsetof(T, children), kTypeSzArray, pieceArray)
        .Field("attached", offsetof(T, attached), kTypeGenericInst, s_ListClass)
        .Field("isDynamic", offsetof(T, isDynamic), kTypeBoolean, flag)
        .Field("spawnCost", offsetof(T, spawnCost), kTypeR4, &::Single_Class)
        .Field("isMergeable", offsetof(T, isMergeable), kTypeBoolean, flag)
        .Field("mergedPattern", offsetof(T, mergedPattern), kTypeBoolean, flag)
        .Field("size", offsetof(T, size), kTypeR4, &::Single_Class)
        .Virtual(kSlotSpawnedGetData, s_GetData)
        .Virtual(kSlotSpawnedHasData, s_HasData)
        .Virtual(kSlotSpawnedOnBuilt, s_OnBuilt)
        .Virtual(kSlotSpawnedSetData, s_SetData)
        .Virtual(kSlotSpawnedRefresh, s_Refresh)
        .Virtual(kSlotSpawnedDrawEditorFields, s_DrawEditorFields)
        .Virtual(kSlotSpawnedNotify, s_Notify)
        .Virtual(kSlotSpawnedCacheComponents, s_CacheComponents)
        .Virtual(kSlotSpawnedOnInstantiated, s_OnInstantiated)
        .Virtual(kSlotSpawnedSetActive, s_SetActive)
        .Virtual(kSlotSpawnedReleaseAttached, s_ReleaseAttached);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
