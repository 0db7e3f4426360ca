// VexelEngine.RaycastHit: what a ray or sweep query of the physics reports, filled in place by
// the engine. It holds a reference (the collider that was hit), so it never crosses by value:
// both of its copying marshaling stubs raise MarshalDirectiveException.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct RaycastHit
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        int32_t m_FaceID;
        float m_Distance;
        Vector2 m_UV;
        ManagedObjectHeader* m_Collider; // the managed collider, null when nothing was hit
    };
    static_assert(offsetof(RaycastHit, m_FaceID) == 24);
    static_assert(offsetof(RaycastHit, m_UV) == 32);
    static_assert(offsetof(RaycastHit, m_Collider) == 40);
    static_assert(sizeof(RaycastHit) == 48);

    extern ManagedClassRecord RaycastHit_Class;

    Vector3 RaycastHit_get_point(RaycastHit* self, const MethodRecord* method);
    float RaycastHit_get_distance(RaycastHit* self, const MethodRecord* method);
    ManagedObjectHeader* RaycastHit_get_collider(RaycastHit* self, const MethodRecord* method);

    // The marshaling stubs: to native and from native raise MarshalDirectiveException naming
    // m_Collider; clean-up has nothing to free.
    [[noreturn]] void RaycastHit_MarshalToNative(const RaycastHit* managed, void* native);
    [[noreturn]] void RaycastHit_MarshalFromNative(const void* native, RaycastHit* managed);
    void RaycastHit_MarshalCleanup(void* native);

    void DefineRaycastHitClass(ManagedImage* image);
}
