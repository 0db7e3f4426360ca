// SpawnedObject: the behaviour on every world-object template and pooled copy, and the owner the
// steps run on. It caches its renderers and colliders, switches them and the object as the pools
// hand it out and take it back, keeps the objects attached to it at run time and returns them to
// the pool when it is released, and offers the hooks through which the builder and the editor
// give it its data.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kSpawnedObjectNoRenderersMessage = "SpawnedObject: no renderers are cached on ";
constexpr int32_t kSpawnedObjectAttachedCapacity = 5;

enum SpawnedObjectSlots
{
    kSlotSpawnedGetData = kObjectVirtualSlotCount,
    kSlotSpawnedHasData,
    kSlotSpawnedOnBuilt,
    kSlotSpawnedSetData,
    kSlotSpawnedRefresh,
    kSlotSpawnedDrawEditorFields,
    kSlotSpawnedNotify,
    kSlotSpawnedCacheComponents,
    kSlotSpawnedOnInstantiated,
    kSlotSpawnedSetActive,
    kSlotSpawnedReleaseAttached,
    kSpawnedObjectSlotCount
};

struct SpawnedObject_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedArray* renderers;  // Renderer[]
    ManagedArray* colliders;  // Collider[]
    VexelEngine::Transform_Instance* cachedTransform;
    int32_t poolIndex;       // -1: not pooled
    int32_t placementIndex;  // -1: unset
    float visibilityRadius;
    ManagedBool placementFlag;
    ManagedBool spawned;
    ManagedBool recycled;
    ManagedBool returnable;
    ManagedObjectHeader* currentMover;  // the mover's record, or null
    ManagedArray* children;             // the prefab's pieces (SpawnedObjects); entries may be gone
    ManagedList* attached;              // SpawnedObjects, made on first attach
    // The builder's copies of the definition's analysis, and the preparation's.
    ManagedBool isDynamic;
    float spawnCost;
    ManagedBool isMergeable;
    ManagedBool mergedPattern;  // the merged static pieces of one pattern
    float size;                 // the diagonal of the renderers' bounds
};

extern ManagedClassRecord SpawnedObject_Class;

void SpawnedObject_ctor(SpawnedObject_Instance* self, const MethodRecord* method);
void SpawnedObject_SetCollidersEnabled(SpawnedObject_Instance* self, ManagedBool on, const MethodRecord* method);
void SpawnedObject_SetRenderersEnabled(SpawnedObject_Instance* self, ManagedBool on, const MethodRecord* method);
// Every live child's tree first (depth first), then this object's ReleaseAttached.
void SpawnedObject_ReleaseTree(SpawnedObject_Instance* self, const MethodRecord* method);
// Only a returnable, not recycled, pooled object goes back to its pool.
void SpawnedObject_ReturnToPool(SpawnedObject_Instance* self, const MethodRecord* method);
void SpawnedObject_AttachObject(SpawnedObject_Instance* self, SpawnedObject_Instance* object, const MethodRecord* method);
ManagedClassRecord* SpawnedObjectListClass();
// The base's implementations, for subclasses that extend them.
void SpawnedObject_ReleaseAttachedBase(SpawnedObject_Instance* self, const MethodRecord* method);
void SpawnedObject_CacheComponentsBase(SpawnedObject_Instance* self, const MethodRecord* method);
void SpawnedObject_OnBuiltBase(SpawnedObject_Instance* self, const MethodRecord* method);
// Through the slots.
void SpawnedObject_CacheComponents(SpawnedObject_Instance* self);
void SpawnedObject_SetActive(SpawnedObject_Instance* self, ManagedBool on);
void SpawnedObject_ReleaseAttached(SpawnedObject_Instance* self);
ManagedObjectHeader* SpawnedObject_GetData(SpawnedObject_Instance* self);
void SpawnedObject_SetData(SpawnedObject_Instance* self, ManagedObjectHeader* data);
void SpawnedObject_Refresh(SpawnedObject_Instance* self);
void SpawnedObject_OnInstantiated(SpawnedObject_Instance* self);
// The recycling of the world's pools, called by ReturnToPool (object, pool index, recursive, flag).
// The world controller installs it with each new world; before that nothing is returned.
using SpawnedObjectRecycler = void (*)(SpawnedObject_Instance* object, int32_t poolIndex, bool recursive, bool deferred);
void SetSpawnedObjectRecycler(SpawnedObjectRecycler recycler);

void DefineSpawnedObjectClass(ManagedImage* image);
