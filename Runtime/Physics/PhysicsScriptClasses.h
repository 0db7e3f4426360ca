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

// The managed VexelEngine.Collision as the engine fills it for one side of a collision event.
struct ScriptingCollision : ManagedObjectHeader
{
    Vector3f impulse;
    Vector3f relativeVelocity;
    ScriptingObject rigidbody; // the other side's, or null
    ScriptingObject collider;  // the other side's
    ManagedArray* contacts;    // of ScriptingContactPoint
};
static_assert(offsetof(ScriptingCollision, impulse) == 16);
static_assert(offsetof(ScriptingCollision, relativeVelocity) == 28);
static_assert(offsetof(ScriptingCollision, rigidbody) == 40);
static_assert(offsetof(ScriptingCollision, collider) == 48);
static_assert(offsetof(ScriptingCollision, contacts) == 56);

// One element of the managed VexelEngine.ContactPoint array of a Collision.
struct ScriptingContactPoint
{
    Vector3f point;
    Vector3f normal;
    int32_t thisColliderInstanceID;
    int32_t otherColliderInstanceID;
};
static_assert(offsetof(ScriptingContactPoint, normal) == 12);
static_assert(offsetof(ScriptingContactPoint, thisColliderInstanceID) == 24);
static_assert(sizeof(ScriptingContactPoint) == 32);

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
