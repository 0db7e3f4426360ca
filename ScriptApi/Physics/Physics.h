// VexelEngine.Physics: gravity, the layer collision matrix and the scene queries (rays, lines and
// capsule and sphere sweeps), each an internal call; the script side supplies the overloads'
// defaults and copies rays and value arguments into locals. VexelEngine.QueryTriggerInteraction
// chooses whether a query hits triggers (0 the global setting, 1 never, 2 always).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/RaycastHit.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    enum QueryTriggerInteraction : int32_t
    {
        QueryTriggerInteraction_UseGlobal = 0,
        QueryTriggerInteraction_Ignore = 1,
        QueryTriggerInteraction_Collide = 2
    };

    extern ManagedClassRecord Physics_Class;
    extern ManagedClassRecord QueryTriggerInteraction_Class;

    // Every layer but the one that ignores rays (2).
    constexpr int32_t kDefaultRaycastLayers = -5;

    Vector3 Physics_get_gravity(void*, const MethodRecord* method);
    ManagedBool Physics_Raycast(void*, Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                const MethodRecord* method);
    ManagedBool Physics_Internal_RaycastTest(void*, Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                             int32_t queryTriggerInteraction, const MethodRecord* method);
    ManagedBool Physics_Raycast_Hit(void*, Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                                    const MethodRecord* method);
    ManagedBool Physics_Internal_Raycast(void*, Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                                         int32_t queryTriggerInteraction, const MethodRecord* method);
    ManagedBool Physics_Raycast_Ray(void*, Ray ray, RaycastHit* hitInfo, float maxDistance, int32_t layerMask, const MethodRecord* method);
    ManagedBool Physics_Raycast_RayTriggers(void*, Ray ray, RaycastHit* hitInfo, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                            const MethodRecord* method);
    ManagedBool Physics_Raycast_RayDistance(void*, Ray ray, RaycastHit* hitInfo, float maxDistance, const MethodRecord* method);
    ManagedArray* Physics_RaycastAll(void*, Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                     const MethodRecord* method);
    ManagedArray* Physics_RaycastAll_Ray(void*, Ray ray, float maxDistance, int32_t layerMask, const MethodRecord* method);
    ManagedArray* Physics_RaycastAll_RayTriggers(void*, Ray ray, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                                 const MethodRecord* method);
    ManagedBool Physics_Linecast(void*, Vector3 start, Vector3 end, int32_t layerMask, const MethodRecord* method);
    ManagedBool Physics_Linecast_Triggers(void*, Vector3 start, Vector3 end, int32_t layerMask, int32_t queryTriggerInteraction,
                                          const MethodRecord* method);
    ManagedBool Physics_SphereCast(void*, Ray ray, float radius, const MethodRecord* method);
    ManagedBool Physics_SphereCast_Full(void*, Ray ray, float radius, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                        const MethodRecord* method);
    ManagedBool Physics_Internal_CapsuleCast(void*, Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hitInfo,
                                             float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction, const MethodRecord* method);
    void Physics_IgnoreLayerCollision(void*, int32_t layer1, int32_t layer2, ManagedBool ignore, const MethodRecord* method);

    void DefinePhysicsClass(ManagedImage* image);
}
