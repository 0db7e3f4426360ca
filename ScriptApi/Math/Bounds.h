// VexelEngine.Bounds: an axis-aligned 3D box as its center and half sizes (extents). The corners
// are computed on every read; every corner update goes through SetMinMax, which never reorders
// the corners (a minimum above the maximum gives negative extents).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Bounds
    {
        Vector3 center;
        Vector3 extents;
    };
    static_assert(sizeof(Bounds) == 24);

    extern ManagedClassRecord Bounds_Class;

    // Extents are half of size.
    void Bounds_ctor(Bounds* self, Vector3 center, Vector3 size, const MethodRecord* method);
    Vector3 Bounds_get_center(Bounds* self, const MethodRecord* method);
    void Bounds_set_center(Bounds* self, Vector3 value, const MethodRecord* method);
    Vector3 Bounds_get_extents(Bounds* self, const MethodRecord* method);
    void Bounds_set_extents(Bounds* self, Vector3 value, const MethodRecord* method);
    Vector3 Bounds_get_size(Bounds* self, const MethodRecord* method);
    Vector3 Bounds_get_min(Bounds* self, const MethodRecord* method);
    void Bounds_set_min(Bounds* self, Vector3 value, const MethodRecord* method);
    Vector3 Bounds_get_max(Bounds* self, const MethodRecord* method);
    void Bounds_set_max(Bounds* self, Vector3 value, const MethodRecord* method);
    void Bounds_SetMinMax(Bounds* self, Vector3 min, Vector3 max, const MethodRecord* method);
    // Component-wise Min/Max with the box's corner first: a NaN in the point spreads into the
    // corner, a NaN in the corner gives way to the point.
    void Bounds_Encapsulate(Bounds* self, Vector3 point, const MethodRecord* method);
    void Bounds_Encapsulate_Bounds(Bounds* self, Bounds bounds, const MethodRecord* method);
    // Center, then extents, by the exact Equals of Vector3.
    ManagedBool Bounds_Equals(Bounds* self, ManagedObjectHeader* other, const MethodRecord* method);
    int32_t Bounds_GetHashCode(Bounds* self, const MethodRecord* method);
    ManagedString* Bounds_ToString(Bounds* self, const MethodRecord* method);

    void DefineBoundsClass(ManagedImage* image);
}
