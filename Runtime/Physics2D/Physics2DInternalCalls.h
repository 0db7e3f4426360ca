// The 2D physics library's rows of the internal-call list (its binding block in InternalCallList.h):
// the engine side of VexelEngine.Physics2D, Collider2D and BoxCollider2D. The collider setters
// raise the script's NullReferenceException for a null or destroyed receiver before anything
// changes; the point queries take no object and never raise. The player registers them at start-up.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace Physics2DScriptBindings
{
    using namespace VexelEngine;

    void BoxCollider2D_INTERNAL_set_size(BoxCollider2D_Instance* self, Vector2* value);
    void Collider2D_set_isTrigger(Collider2D_Instance* self, ManagedBool value);
    void Collider2D_INTERNAL_set_offset(Collider2D_Instance* self, Vector2* value);
    // The wrapper of the collider of lowest depth at the point, or null.
    Collider2D_Instance* Physics2D_INTERNAL_CALL_OverlapPoint(Vector2* point, int32_t layerMask, float minDepth, float maxDepth);
    // A new array of the wrappers of every collider at the point, by ascending depth; empty, never
    // null, when there is none.
    ManagedArray* Physics2D_INTERNAL_CALL_OverlapPointAll(Vector2* point, int32_t layerMask, float minDepth, float maxDepth);
}

void RegisterPhysics2DInternalCalls();
