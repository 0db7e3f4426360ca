// The managed classes of the script assembly that 3D physics creates objects of, looked up once by
// name at each domain load and kept in one record; and the layouts it fills.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// Entry, class name, optional.
#define VEXEL_PHYSICS_SCRIPT_CLASSES(X) \
    X(clothSphereColliderPair, "ClothSphereColliderPair", true) \
    X(collision, "Collision", false) \
    X(contactPoint, "ContactPoint", true) \
    X(controllerColliderHit, "ControllerColliderHit", false) \
    X(raycastHit, "RaycastHit", true)

struct PhysicsScriptClasses
{
#define VEXEL_DECLARE_PHYSICS_CLASS(field, name, optional) ScriptingClassPtr field;
    VEXEL_PHYSICS_SCRIPT_CLASSES(VEXEL_DECLARE_PHYSICS_CLASS)
#undef VEXEL_DECLARE_PHYSICS_CLASS

    // The current record; the first call fills it and registers the refill with the class caches.
    static const PhysicsScriptClasses& Get();
};

// The managed VexelEngine.ControllerColliderHit as the engine fills it.
struct ScriptingControllerColliderHit : ManagedObjectHeader
{
    ScriptingObject controller;
    ScriptingObject collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
    int32_t push;
};
static_assert(offsetof(ScriptingControllerColliderHit, controller) == 16);
static_assert(offsetof(ScriptingControllerColliderHit, collider) == 24);
static_assert(offsetof(ScriptingControllerColliderHit, point) == 32);
static_assert(offsetof(ScriptingControllerColliderHit, normal) == 44);
static_assert(offsetof(ScriptingControllerColliderHit, moveDirection) == 56);
static_assert(offsetof(ScriptingControllerColliderHit, moveLength) == 68);
static_assert(offsetof(ScriptingControllerColliderHit, push) == 72);

// One element of a managed VexelEngine.RaycastHit array: the native hit's values with the managed
// collider in the last slot.
struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceID;
    float distance;
    Vector2f uv;
    ScriptingObject collider;
};
static_assert(offsetof(ScriptingRaycastHit, faceID) == 24);
static_assert(offsetof(ScriptingRaycastHit, uv) == 32);
static_assert(offsetof(ScriptingRaycastHit, collider) == 40);
static_assert(sizeof(ScriptingRaycastHit) == 48);
