// VexelEngine.Transform: a game object's place in the scene hierarchy as scripts see it. The stored
// values, the matrices and the space conversions are internal calls; the script side derives the
// directions and Euler angles, composes relative rotations and orbits, and enumerates the children.
#pragma once
#include <atomic>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Transforms/Space.h"

namespace VexelEngine
{
    struct Transform_Instance : Component_Instance
    {
    };
    static_assert(sizeof(Transform_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord Transform_Class;

    // Internal calls: the contract of the engine's implementations. Value types cross by address;
    // transforms cross as their managed wrappers (null for none).
    // Turns the transform's rotation about a world-space axis by an angle in radians.

    // Instance members. As for every instance call, the caller null-checks the receiver; members
    // that read the receiver themselves check it too.
    void Transform_ctor(Transform_Instance* self, const MethodRecord* method);

    Vector3 Transform_get_position(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_position(Transform_Instance* self, Vector3 value, const MethodRecord* method);
    Vector3 Transform_get_localPosition(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_localPosition(Transform_Instance* self, Vector3 value, const MethodRecord* method);
    Vector3 Transform_get_localEulerAngles(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_localEulerAngles(Transform_Instance* self, Vector3 value, const MethodRecord* method);
    Quaternion Transform_get_rotation(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_rotation(Transform_Instance* self, Quaternion value, const MethodRecord* method);
    Quaternion Transform_get_localRotation(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_localRotation(Transform_Instance* self, Quaternion value, const MethodRecord* method);
    Vector3 Transform_get_localScale(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_localScale(Transform_Instance* self, Vector3 value, const MethodRecord* method);
    Vector3 Transform_get_lossyScale(Transform_Instance* self, const MethodRecord* method);
    Matrix4x4 Transform_get_worldToLocalMatrix(Transform_Instance* self, const MethodRecord* method);
    Matrix4x4 Transform_get_localToWorldMatrix(Transform_Instance* self, const MethodRecord* method);

    // The value-type property wrappers: the engine writes (get) or reads (set) through the address.
    void Transform_INTERNAL_get_position(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_set_position(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_get_localPosition(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_set_localPosition(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_get_localEulerAngles(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_set_localEulerAngles(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_get_rotation(Transform_Instance* self, Quaternion* value, const MethodRecord* method);
    void Transform_INTERNAL_set_rotation(Transform_Instance* self, Quaternion* value, const MethodRecord* method);
    void Transform_INTERNAL_get_localRotation(Transform_Instance* self, Quaternion* value, const MethodRecord* method);
    void Transform_INTERNAL_set_localRotation(Transform_Instance* self, Quaternion* value, const MethodRecord* method);
    void Transform_INTERNAL_get_localScale(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_set_localScale(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_get_lossyScale(Transform_Instance* self, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_get_worldToLocalMatrix(Transform_Instance* self, Matrix4x4* value, const MethodRecord* method);
    void Transform_INTERNAL_get_localToWorldMatrix(Transform_Instance* self, Matrix4x4* value, const MethodRecord* method);

    // World rotation as Euler angles in degrees, and back.
    Vector3 Transform_get_eulerAngles(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_eulerAngles(Transform_Instance* self, Vector3 value, const MethodRecord* method);
    // The world rotation applied to the local x, y and z axes.
    Vector3 Transform_get_right(Transform_Instance* self, const MethodRecord* method);
    Vector3 Transform_get_up(Transform_Instance* self, const MethodRecord* method);
    Vector3 Transform_get_forward(Transform_Instance* self, const MethodRecord* method);

    Transform_Instance* Transform_get_parent(Transform_Instance* self, const MethodRecord* method);
    // A RectTransform (exactly that class) logs a warning with itself as context first; the parent
    // is set either way.
    void Transform_set_parent(Transform_Instance* self, Transform_Instance* value, const MethodRecord* method);
    Transform_Instance* Transform_get_parentInternal(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_parentInternal(Transform_Instance* self, Transform_Instance* value, const MethodRecord* method);

    // relativeTo: any value but 0 moves in local space.
    void Transform_Translate(Transform_Instance* self, Vector3 translation, const MethodRecord* method);
    void Transform_Translate_Space(Transform_Instance* self, Vector3 translation, Space relativeTo, const MethodRecord* method);
    void Transform_Translate_XYZ(Transform_Instance* self, float x, float y, float z, const MethodRecord* method);
    void Transform_Translate_XYZSpace(Transform_Instance* self, float x, float y, float z, Space relativeTo, const MethodRecord* method);

    // relativeTo: 1 rotates in local space, any other value in world space.
    void Transform_Rotate(Transform_Instance* self, Vector3 eulerAngles, const MethodRecord* method);
    void Transform_Rotate_Space(Transform_Instance* self, Vector3 eulerAngles, Space relativeTo, const MethodRecord* method);
    void Transform_Rotate_XYZ(Transform_Instance* self, float xAngle, float yAngle, float zAngle, const MethodRecord* method);
    void Transform_Rotate_XYZSpace(Transform_Instance* self, float xAngle, float yAngle, float zAngle, Space relativeTo, const MethodRecord* method);
    void Transform_Rotate_Axis(Transform_Instance* self, Vector3 axis, float angle, const MethodRecord* method);
    void Transform_Rotate_AxisSpace(Transform_Instance* self, Vector3 axis, float angle, Space relativeTo, const MethodRecord* method);
    // Orbits the position about the world-space point and axis and turns the rotation with it.
    void Transform_RotateAround(Transform_Instance* self, Vector3 point, Vector3 axis, float angle, const MethodRecord* method);
    void Transform_INTERNAL_CALL_RotateAroundInternal(void* receiver, Transform_Instance* self, Vector3* axis, float angle, const MethodRecord* method);

    // A target that is null or whose native object is gone leaves the transform as it is.
    void Transform_LookAt(Transform_Instance* self, Transform_Instance* target, const MethodRecord* method);
    void Transform_LookAt_Up(Transform_Instance* self, Transform_Instance* target, Vector3 worldUp, const MethodRecord* method);
    void Transform_LookAt_Position(Transform_Instance* self, Vector3 worldPosition, const MethodRecord* method);
    void Transform_LookAt_PositionUp(Transform_Instance* self, Vector3 worldPosition, Vector3 worldUp, const MethodRecord* method);
    void Transform_INTERNAL_CALL_LookAt(void* receiver, Transform_Instance* self, Vector3* worldPosition, Vector3* worldUp, const MethodRecord* method);

    Vector3 Transform_TransformDirection(Transform_Instance* self, Vector3 direction, const MethodRecord* method);
    Vector3 Transform_InverseTransformDirection(Transform_Instance* self, Vector3 direction, const MethodRecord* method);
    Vector3 Transform_TransformPoint(Transform_Instance* self, Vector3 position, const MethodRecord* method);
    Vector3 Transform_TransformPoint_XYZ(Transform_Instance* self, float x, float y, float z, const MethodRecord* method);
    Vector3 Transform_InverseTransformPoint(Transform_Instance* self, Vector3 position, const MethodRecord* method);
    void Transform_INTERNAL_CALL_TransformDirection(void* receiver, Transform_Instance* self, Vector3* direction, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_CALL_InverseTransformDirection(void* receiver, Transform_Instance* self, Vector3* direction, Vector3* value,
                                                           const MethodRecord* method);
    void Transform_INTERNAL_CALL_TransformPoint(void* receiver, Transform_Instance* self, Vector3* position, Vector3* value, const MethodRecord* method);
    void Transform_INTERNAL_CALL_InverseTransformPoint(void* receiver, Transform_Instance* self, Vector3* position, Vector3* value,
                                                       const MethodRecord* method);

    int32_t Transform_get_childCount(Transform_Instance* self, const MethodRecord* method);
    Transform_Instance* Transform_GetChild(Transform_Instance* self, int32_t index, const MethodRecord* method);
    void Transform_DetachChildren(Transform_Instance* self, const MethodRecord* method);
    ManagedBool Transform_IsChildOf(Transform_Instance* self, Transform_Instance* parent, const MethodRecord* method);
    // A child by name, or by a path of names separated by "/".
    Transform_Instance* Transform_Find(Transform_Instance* self, ManagedString* name, const MethodRecord* method);
    Transform_Instance* Transform_FindChild(Transform_Instance* self, ManagedString* name, const MethodRecord* method);
    ManagedBool Transform_get_hasChanged(Transform_Instance* self, const MethodRecord* method);
    void Transform_set_hasChanged(Transform_Instance* self, ManagedBool value, const MethodRecord* method);

    // A new TransformChildEnumerator over this transform's children (IEnumerable.GetEnumerator).
    ManagedObjectHeader* Transform_GetEnumerator(Transform_Instance* self, const MethodRecord* method);

    void DefineTransformClass(ManagedImage* image);
}
