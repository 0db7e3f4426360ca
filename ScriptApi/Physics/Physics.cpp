#include "ScriptApi/Physics/Physics.h"
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Physics_Class;
    ManagedClassRecord QueryTriggerInteraction_Class;

    namespace
    {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
    }

    Vector3 Physics_get_gravity(void*, const MethodRecord*)
    {
        Vector3 value{};
        VEXEL_ICALL(Physics_INTERNAL_get_gravity)(&value);
        return value;
    }

    ManagedBool Physics_Internal_RaycastTest(void*, Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                             int32_t queryTriggerInteraction, const MethodRecord*)
    {
        return VEXEL_ICALL(Physics_INTERNAL_CALL_Internal_RaycastTest)(&origin, &direction, maxDistance, layerMask, queryTriggerInteraction);
    }

    ManagedBool Physics_Raycast(void*, Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                const MethodRecord*)
    {
        return Physics_Internal_RaycastTest(nullptr, origin, direction, maxDistance, layerMask, queryTriggerInteraction, nullptr);
    }

    ManagedBool Physics_Internal_Raycast(void*, Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                                         int32_t queryTriggerInteraction, const MethodRecord*)
    {
        return VEXEL_ICALL(Physics_INTERNAL_CALL_Internal_Raycast)(&origin, &direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
    }

    ManagedBool Physics_Raycast_Hit(void*, Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                                    const MethodRecord*)
    {
        return Physics_Internal_Raycast(nullptr, origin, direction, hitInfo, maxDistance, layerMask, QueryTriggerInteraction_UseGlobal, nullptr);
    }

    ManagedBool Physics_Raycast_RayTriggers(void*, Ray ray, RaycastHit* hitInfo, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                            const MethodRecord*)
    {
        Vector3 origin = ray.origin;
        Vector3 direction = ray.direction;
        return Physics_Internal_Raycast(nullptr, origin, direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction, nullptr);
    }

    ManagedBool Physics_Raycast_Ray(void*, Ray ray, RaycastHit* hitInfo, float maxDistance, int32_t layerMask, const MethodRecord*)
    {
        return Physics_Raycast_RayTriggers(nullptr, ray, hitInfo, maxDistance, layerMask, QueryTriggerInteraction_UseGlobal, nullptr);
    }

    ManagedBool Physics_Raycast_RayDistance(void*, Ray ray, RaycastHit* hitInfo, float maxDistance, const MethodRecord*)
    {
        return Physics_Raycast_RayTriggers(nullptr, ray, hitInfo, maxDistance, kDefaultRaycastLayers, QueryTriggerInteraction_UseGlobal, nullptr);
    }

    ManagedArray* Physics_RaycastAll(void*, Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                     const MethodRecord*)
    {
        return VEXEL_ICALL(Physics_INTERNAL_CALL_RaycastAll)(&origin, &direction, maxDistance, layerMask, queryTriggerInteraction);
    }

    ManagedArray* Physics_RaycastAll_RayTriggers(void*, Ray ray, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                                 const MethodRecord*)
    {
        return Physics_RaycastAll(nullptr, ray.origin, ray.direction, maxDistance, layerMask, queryTriggerInteraction, nullptr);
    }

    ManagedArray* Physics_RaycastAll_Ray(void*, Ray ray, float maxDistance, int32_t layerMask, const MethodRecord*)
    {
        return Physics_RaycastAll_RayTriggers(nullptr, ray, maxDistance, layerMask, QueryTriggerInteraction_UseGlobal, nullptr);
    }

    // The engine normalises the difference itself and refuses one too short.
    ManagedBool Physics_Linecast_Triggers(void*, Vector3 start, Vector3 end, int32_t layerMask, int32_t queryTriggerInteraction, const MethodRecord*)
    {
        Vector3 d = Vector3_op_Subtraction(nullptr, end, start, nullptr);
        const float length = Vector3_get_magnitude(&d, nullptr);
        return Physics_Internal_RaycastTest(nullptr, start, d, length, layerMask, queryTriggerInteraction, nullptr);
    }

    ManagedBool Physics_Linecast(void*, Vector3 start, Vector3 end, int32_t layerMask, const MethodRecord*)
    {
        return Physics_Linecast_Triggers(nullptr, start, end, layerMask, QueryTriggerInteraction_UseGlobal, nullptr);
    }

    ManagedBool Physics_Internal_CapsuleCast(void*, Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hitInfo,
                                             float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction, const MethodRecord*)
    {
        return VEXEL_ICALL(Physics_INTERNAL_CALL_Internal_CapsuleCast)(&point1, &point2, radius, &direction, hitInfo, maxDistance, layerMask,
                                                                        queryTriggerInteraction);
    }

    ManagedBool Physics_SphereCast_Full(void*, Ray ray, float radius, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                                        const MethodRecord*)
    {
        RaycastHit discarded{};
        return Physics_Internal_CapsuleCast(nullptr, ray.origin, ray.origin, radius, ray.direction, &discarded, maxDistance, layerMask,
                                            queryTriggerInteraction, nullptr);
    }

    ManagedBool Physics_SphereCast(void*, Ray ray, float radius, const MethodRecord*)
    {
        return Physics_SphereCast_Full(nullptr, ray, radius, kInfinity, kDefaultRaycastLayers, QueryTriggerInteraction_UseGlobal, nullptr);
    }

    void Physics_IgnoreLayerCollision(void*, int32_t layer1, int32_t layer2, ManagedBool ignore, const MethodRecord*)
    {
        VEXEL_ICALL(Physics_IgnoreLayerCollision)(layer1, layer2, ignore);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Methods[] = {
            MakeMethod<&Physics_get_gravity>("get_gravity", kStatic, &Vector3_Class),
            MakeMethod<&Physics_Raycast>("Raycast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_Internal_RaycastTest>("Internal_RaycastTest", kStatic, &Boolean_Class),
            MakeMethod<&Physics_Raycast_Hit>("Raycast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_Internal_Raycast>("Internal_Raycast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_Raycast_Ray>("Raycast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_Raycast_RayTriggers>("Raycast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_Raycast_RayDistance>("Raycast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_RaycastAll>("RaycastAll", kStatic),
            MakeMethod<&Physics_RaycastAll_Ray>("RaycastAll", kStatic),
            MakeMethod<&Physics_RaycastAll_RayTriggers>("RaycastAll", kStatic),
            MakeMethod<&Physics_Linecast>("Linecast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_Linecast_Triggers>("Linecast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_SphereCast>("SphereCast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_SphereCast_Full>("SphereCast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_Internal_CapsuleCast>("Internal_CapsuleCast", kStatic, &Boolean_Class),
            MakeMethod<&Physics_IgnoreLayerCollision>("IgnoreLayerCollision", kStatic),
        };
    }

    void DefinePhysicsClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, QueryTriggerInteraction_Class, "VexelEngine", "QueryTriggerInteraction", &Enum_Class, 0)
            .Enum(&Int32_Class)
            .Sealed()
            .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
        ManagedClassBuilder builder(image, Physics_Class, "VexelEngine", "Physics", &Object_Class, sizeof(ManagedObjectHeader));
        builder.Sealed().Abstract();
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
