// VexelEngine.Plane: a unit normal and a signed distance; a point p lies on the plane when
// Dot (normal, p) + distance = 0, and is on the normal's side when that sum is positive.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Plane
    {
        Vector3 normal;
        float distance;
    };
    static_assert(sizeof(Plane) == 16);

    extern ManagedClassRecord Plane_Class;

    // The plane through inPoint.
    void Plane_ctor(Plane* self, Vector3 inNormal, Vector3 inPoint, const MethodRecord* method);
    // The distance as given.
    void Plane_ctor_Distance(Plane* self, Vector3 inNormal, float d, const MethodRecord* method);
    // Normal of (b - a) x (c - a); collinear points give the zero normal and distance 0.
    void Plane_Set3Points(Plane* self, Vector3 a, Vector3 b, Vector3 c, const MethodRecord* method);
    Vector3 Plane_get_normal(Plane* self, const MethodRecord* method);
    float Plane_get_distance(Plane* self, const MethodRecord* method);
    float Plane_GetDistanceToPoint(Plane* self, Vector3 point, const MethodRecord* method);
    // True when the ray meets the plane in front of its origin; enter is the distance along the
    // ray (0 for a parallel ray, negative for a plane behind the origin).
    ManagedBool Plane_Raycast(Plane* self, Ray ray, float* enter, const MethodRecord* method);

    void DefinePlaneClass(ManagedImage* image);
}
