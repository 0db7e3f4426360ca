// The internal calls of VexelEngine.Transform: the stored values, the matrices, the space
// conversions and the hierarchy of the native Transform.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace TransformScriptBindings
{
    using VexelEngine::Matrix4x4;
    using VexelEngine::Quaternion;
    using VexelEngine::Transform_Instance;
    using VexelEngine::Vector3;

    void INTERNAL_get_position(Transform_Instance* self, Vector3* value);
    void INTERNAL_set_position(Transform_Instance* self, Vector3* value);
    void INTERNAL_get_localPosition(Transform_Instance* self, Vector3* value);
    void INTERNAL_set_localPosition(Transform_Instance* self, Vector3* value);
    void INTERNAL_get_localEulerAngles(Transform_Instance* self, Vector3* value);
    void INTERNAL_set_localEulerAngles(Transform_Instance* self, Vector3* value);
    void INTERNAL_get_rotation(Transform_Instance* self, Quaternion* value);
    void INTERNAL_set_rotation(Transform_Instance* self, Quaternion* value);
    void INTERNAL_get_localRotation(Transform_Instance* self, Quaternion* value);
    void INTERNAL_set_localRotation(Transform_Instance* self, Quaternion* value);
    void INTERNAL_get_localScale(Transform_Instance* self, Vector3* value);
    void INTERNAL_set_localScale(Transform_Instance* self, Vector3* value);
    void INTERNAL_get_lossyScale(Transform_Instance* self, Vector3* value);
    void INTERNAL_get_worldToLocalMatrix(Transform_Instance* self, Matrix4x4* value);
    void INTERNAL_get_localToWorldMatrix(Transform_Instance* self, Matrix4x4* value);
    Transform_Instance* get_parentInternal(Transform_Instance* self);
    // Keeps the world pose; null makes the transform a root.
    void set_parentInternal(Transform_Instance* self, Transform_Instance* value);
    // The angle in radians, about a world-space axis through the transform's position.
    void INTERNAL_CALL_RotateAroundInternal(Transform_Instance* self, Vector3* axis, float angle);
    void INTERNAL_CALL_LookAt(Transform_Instance* self, Vector3* worldPosition, Vector3* worldUp);
    void INTERNAL_CALL_TransformDirection(Transform_Instance* self, Vector3* direction, Vector3* value);
    void INTERNAL_CALL_InverseTransformDirection(Transform_Instance* self, Vector3* direction, Vector3* value);
    void INTERNAL_CALL_TransformPoint(Transform_Instance* self, Vector3* position, Vector3* value);
    void INTERNAL_CALL_InverseTransformPoint(Transform_Instance* self, Vector3* position, Vector3* value);
    int32_t get_childCount(Transform_Instance* self);
    Transform_Instance* GetChild(Transform_Instance* self, int32_t index);
    void DetachChildren(Transform_Instance* self);
    ManagedBool IsChildOf(Transform_Instance* self, Transform_Instance* parent);
    Transform_Instance* Find(Transform_Instance* self, ManagedString* name);
    ManagedBool get_hasChanged(Transform_Instance* self);
    void set_hasChanged(Transform_Instance* self, ManagedBool value);
}
