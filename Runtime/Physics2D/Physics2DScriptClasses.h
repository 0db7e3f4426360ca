// The managed classes the 2D module makes objects of ("Collision2D", "ContactPoint2D",
// "RaycastHit2D", "Collider2D" of "VexelEngine.dll"), looked up at each domain load, and the
// layouts it fills, pinned to the script assembly's.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

struct Physics2DScriptClasses
{
    ScriptingClassPtr collision2D = nullptr;    // required: a missing one is logged by the lookup
    ScriptingClassPtr contactPoint2D = nullptr; // optional
    ScriptingClassPtr raycastHit2D = nullptr;   // optional
    ScriptingClassPtr collider2D = nullptr;     // optional: the element class of OverlapPointAll
    // The current record; the first call fills it and registers its refill with the class caches.
    static const Physics2DScriptClasses& Get();
};

// VexelEngine.ContactPoint2D, a 32-byte value type.
struct ScriptingContactPoint2D
{
    Vector2f point;
    Vector2f normal;          // from the other collider towards the receiver
    ScriptingObject collider; // the other side's
    ScriptingObject otherCollider; // the receiving side's
};
static_assert(sizeof(ScriptingContactPoint2D) == 32 && offsetof(ScriptingContactPoint2D, collider) == 16);

// VexelEngine.Collision2D as the engine fills it for the receiving side.
struct ScriptingCollision2D : ManagedObjectHeader
{
    ScriptingObject rigidbody; // the other side's, or null
    ScriptingObject collider;  // the other side's
    ManagedArray* contacts;    // of ScriptingContactPoint2D
    Vector2f relativeVelocity;
    uint8_t enabled;
};
static_assert(offsetof(ScriptingCollision2D, rigidbody) == 16 && offsetof(ScriptingCollision2D, contacts) == 32 &&
              offsetof(ScriptingCollision2D, relativeVelocity) == 40 && offsetof(ScriptingCollision2D, enabled) == 48);
