// VexelEngine.Ray: an origin and a direction that every member storing it normalises (a zero
// direction stays zero, so GetPoint then gives the origin for every distance).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Ray
    {
        Vector3 origin;
        Vector3 direction;
    };
    static_assert(sizeof(Ray) == 24);

    extern ManagedClassRecord Ray_Class;

    void Ray_ctor(Ray* self, Vector3 origin, Vector3 direction, const MethodRecord* method);
    Vector3 Ray_get_origin(Ray* self, const MethodRecord* method);
    void Ray_set_origin(Ray* self, Vector3 value, const MethodRecord* method);
    Vector3 Ray_get_direction(Ray* self, const MethodRecord* method);
    void Ray_set_direction(Ray* self, Vector3 value, const MethodRecord* method);
    // origin + direction · distance
    Vector3 Ray_GetPoint(Ray* self, float distance, const MethodRecord* method);
    ManagedString* Ray_ToString(Ray* self, const MethodRecord* method);

    void DefineRayClass(ManagedImage* image);
}
