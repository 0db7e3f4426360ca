#include "ScriptApi/Transforms/Transform.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Transforms/RectTransform.h"
#include "ScriptApi/Transforms/TransformChildEnumerator.h"
#include "ScriptApi/Transforms/TransformClassDefinitions.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Transform_Class;

    namespace
    {

        std::atomic<uint8_t> s_SetParentMetadata{0};

        // Degrees to radians for the engine's rotation call (single precision, bits 0x3C8EFA35).
        constexpr float kDegreesToRadians = 0.017453292f;

        Vector3 RotatedAxis(Transform_Instance* self, Vector3 axis)
        {
            Quaternion rotation = Transform_get_rotation(self, nullptr);
            return Quaternion_op_Multiply_Point(nullptr, rotation, axis, nullptr);
        }
    }

    void Transform_ctor(Transform_Instance* self, const MethodRecord*)
    {
        Component_ctor(self, nullptr);
    }

    // Value-type properties: the getter hands the engine a zeroed local, the setter a copy.
    Vector3 Transform_get_position(Transform_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_get_position(self, &value, nullptr);
        return value;
    }

    void Transform_set_position(Transform_Instance* self, Vector3 value, const MethodRecord*)
    {
        Transform_INTERNAL_set_position(self, &value, nullptr);
    }

    Vector3 Transform_get_localPosition(Transform_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_get_localPosition(self, &value, nullptr);
        return value;
    }

    void Transform_set_localPosition(Transform_Instance* self, Vector3 value, const MethodRecord*)
    {
        Transform_INTERNAL_set_localPosition(self, &value, nullptr);
    }

    Vector3 Transform_get_localEulerAngles(Transform_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_get_localEulerAngles(self, &value, nullptr);
        return value;
    }

    void Transform_set_localEulerAngles(Transform_Instance* self, Vector3 value, const MethodRecord*)
    {
        Transform_INTERNAL_set_localEulerAngles(self, &value, nullptr);
    }

    Quaternion Transform_get_rotation(Transform_Instance* self, const MethodRecord*)
    {
        Quaternion value{};
        Transform_INTERNAL_get_rotation(self, &value, nullptr);
        return value;
    }

    void Transform_set_rotation(Transform_Instance* self, Quaternion value, const MethodRecord*)
    {
        Transform_INTERNAL_set_rotation(self, &value, nullptr);
    }

    Quaternion Transform_get_localRotation(Transform_Instance* self, const MethodRecord*)
    {
        Quaternion value{};
        Transform_INTERNAL_get_localRotation(self, &value, nullptr);
        return value;
    }

    void Transform_set_localRotation(Transform_Instance* self, Quaternion value, const MethodRecord*)
    {
        Transform_INTERNAL_set_localRotation(self, &value, nullptr);
    }

    Vector3 Transform_get_localScale(Transform_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_get_localScale(self, &value, nullptr);
        return value;
    }

    void Transform_set_localScale(Transform_Instance* self, Vector3 value, const MethodRecord*)
    {
        Transform_INTERNAL_set_localScale(self, &value, nullptr);
    }

    Vector3 Transform_get_lossyScale(Transform_Instance* self, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_get_lossyScale(self, &value, nullptr);
        return value;
    }

    Matrix4x4 Transform_get_worldToLocalMatrix(Transform_Instance* self, const MethodRecord*)
    {
        Matrix4x4 value{};
        Transform_INTERNAL_get_worldToLocalMatrix(self, &value, nullptr);
        return value;
    }

    Matrix4x4 Transform_get_localToWorldMatrix(Transform_Instance* self, const MethodRecord*)
    {
        Matrix4x4 value{};
        Transform_INTERNAL_get_localToWorldMatrix(self, &value, nullptr);
        return value;
    }

    void Transform_INTERNAL_get_position(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_position)(self, value);
    }

    void Transform_INTERNAL_set_position(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_set_position)(self, value);
    }

    void Transform_INTERNAL_get_localPosition(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_localPosition)(self, value);
    }

    void Transform_INTERNAL_set_localPosition(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_set_localPosition)(self, value);
    }

    void Transform_INTERNAL_get_localEulerAngles(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_localEulerAngles)(self, value);
    }

    void Transform_INTERNAL_set_localEulerAngles(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_set_localEulerAngles)(self, value);
    }

    void Transform_INTERNAL_get_rotation(Transform_Instance* self, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_rotation)(self, value);
    }

    void Transform_INTERNAL_set_rotation(Transform_Instance* self, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_set_rotation)(self, value);
    }

    void Transform_INTERNAL_get_localRotation(Transform_Instance* self, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_localRotation)(self, value);
    }

    void Transform_INTERNAL_set_localRotation(Transform_Instance* self, Quaternion* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_set_localRotation)(self, value);
    }

    void Transform_INTERNAL_get_localScale(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_localScale)(self, value);
    }

    void Transform_INTERNAL_set_localScale(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_set_localScale)(self, value);
    }

    void Transform_INTERNAL_get_lossyScale(Transform_Instance* self, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_lossyScale)(self, value);
    }

    void Transform_INTERNAL_get_worldToLocalMatrix(Transform_Instance* self, Matrix4x4* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_worldToLocalMatrix)(self, value);
    }

    void Transform_INTERNAL_get_localToWorldMatrix(Transform_Instance* self, Matrix4x4* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_get_localToWorldMatrix)(self, value);
    }

    Vector3 Transform_get_eulerAngles(Transform_Instance* self, const MethodRecord*)
    {
        Quaternion rotation = Transform_get_rotation(self, nullptr);
        return Quaternion_get_eulerAngles(&rotation, nullptr);
    }

    void Transform_set_eulerAngles(Transform_Instance* self, Vector3 value, const MethodRecord*)
    {
        Transform_set_rotation(self, Quaternion_Euler_Vector(nullptr, value, nullptr), nullptr);
    }

    Vector3 Transform_get_right(Transform_Instance* self, const MethodRecord*)
    {
        return RotatedAxis(self, Vector3{1.0f, 0.0f, 0.0f});
    }

    Vector3 Transform_get_up(Transform_Instance* self, const MethodRecord*)
    {
        return RotatedAxis(self, Vector3{0.0f, 1.0f, 0.0f});
    }

    Vector3 Transform_get_forward(Transform_Instance* self, const MethodRecord*)
    {
        return RotatedAxis(self, Vector3{0.0f, 0.0f, 1.0f});
    }

    Transform_Instance* Transform_get_parent(Transform_Instance* self, const MethodRecord*)
    {
        return Transform_get_parentInternal(self, nullptr);
    }

    void Transform_set_parent(Transform_Instance* self, Transform_Instance* value, const MethodRecord*)
    {
        // The class test reads the receiver, so a null one fails here rather than in the engine.
        NullCheck(self);
        if (IsInstSealed(self, &RectTransform_Class) != nullptr)
        {
            MethodMetadataGuard(s_SetParentMetadata, kUsage_TransformSetParent);
            StaticConstructorGuard(&Debug_Class);
            Debug_LogWarning_Context(nullptr, MetadataSlotValue<ManagedString>(kSlot_TransformRectTransformParentWarning), self, nullptr);
        }
        Transform_set_parentInternal(self, value, nullptr);
    }

    Transform_Instance* Transform_get_parentInternal(Transform_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Transform_get_parentInternal)(self);
    }

    void Transform_set_parentInternal(Transform_Instance* self, Transform_Instance* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_set_parentInternal)(self, value);
    }

    void Transform_Translate(Transform_Instance* self, Vector3 translation, const MethodRecord*)
    {
        Transform_Translate_Space(self, translation, Space_Self, nullptr);
    }

    void Transform_Translate_Space(Transform_Instance* self, Vector3 translation, Space relativeTo, const MethodRecord*)
    {
        Vector3 position = Transform_get_position(self, nullptr);
        Vector3 offset = relativeTo != Space_Global ? Transform_TransformDirection(self, translation, nullptr) : translation;
        Transform_set_position(self, Vector3_op_Addition(nullptr, position, offset, nullptr), nullptr);
    }

    void Transform_Translate_XYZ(Transform_Instance* self, float x, float y, float z, const MethodRecord*)
    {
        Transform_Translate_Space(self, Vector3{x, y, z}, Space_Self, nullptr);
    }

    void Transform_Translate_XYZSpace(Transform_Instance* self, float x, float y, float z, Space relativeTo, const MethodRecord*)
    {
        Transform_Translate_Space(self, Vector3{x, y, z}, relativeTo, nullptr);
    }

    void Transform_Rotate(Transform_Instance* self, Vector3 eulerAngles, const MethodRecord*)
    {
        Transform_Rotate_Space(self, eulerAngles, Space_Self, nullptr);
    }

    void Transform_Rotate_Space(Transform_Instance* self, Vector3 eulerAngles, Space relativeTo, const MethodRecord*)
    {
        Quaternion turn = Quaternion_Euler_Vector(nullptr, eulerAngles, nullptr);
        if (relativeTo == Space_Self)
        {
            Quaternion local = Transform_get_localRotation(self, nullptr);
            Transform_set_localRotation(self, Quaternion_op_Multiply(nullptr, local, turn, nullptr), nullptr);
            return;
        }
        // R * ((R^-1 * q) * R), the world rotation read once per use, in this order: the products
        // are not normalised, so the grouping shows in the result's rounding.
        Quaternion outer = Transform_get_rotation(self, nullptr);
        Quaternion inverse = Quaternion_Inverse(nullptr, Transform_get_rotation(self, nullptr), nullptr);
        Quaternion inner = Quaternion_op_Multiply(nullptr, inverse, turn, nullptr);
        inner = Quaternion_op_Multiply(nullptr, inner, Transform_get_rotation(self, nullptr), nullptr);
        Transform_set_rotation(self, Quaternion_op_Multiply(nullptr, outer, inner, nullptr), nullptr);
    }

    void Transform_Rotate_XYZ(Transform_Instance* self, float xAngle, float yAngle, float zAngle, const MethodRecord*)
    {
        Transform_Rotate_Space(self, Vector3{xAngle, yAngle, zAngle}, Space_Self, nullptr);
    }

    void Transform_Rotate_XYZSpace(Transform_Instance* self, float xAngle, float yAngle, float zAngle, Space relativeTo, const MethodRecord*)
    {
        Transform_Rotate_Space(self, Vector3{xAngle, yAngle, zAngle}, relativeTo, nullptr);
    }

    void Transform_Rotate_Axis(Transform_Instance* self, Vector3 axis, float angle, const MethodRecord*)
    {
        Transform_Rotate_AxisSpace(self, axis, angle, Space_Self, nullptr);
    }

    void Transform_Rotate_AxisSpace(Transform_Instance* self, Vector3 axis, float angle, Space relativeTo, const MethodRecord*)
    {
        Vector3 worldAxis = axis;
        if (relativeTo == Space_Self)
        {
            // The component's own transform (the engine's answer for this transform).
            Transform_Instance* own = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
            NullCheck(own);
            worldAxis = Transform_TransformDirection(own, axis, nullptr);
        }
        Transform_INTERNAL_CALL_RotateAroundInternal(nullptr, self, &worldAxis, angle * kDegreesToRadians, nullptr);
    }

    void Transform_RotateAround(Transform_Instance* self, Vector3 point, Vector3 axis, float angle, const MethodRecord*)
    {
        Vector3 position = Transform_get_position(self, nullptr);
        Quaternion turn = Quaternion_AngleAxis(nullptr, angle, axis, nullptr);
        Vector3 offset = Quaternion_op_Multiply_Point(nullptr, turn, Vector3_op_Subtraction(nullptr, position, point, nullptr), nullptr);
        Transform_set_position(self, Vector3_op_Addition(nullptr, point, offset, nullptr), nullptr);
        Vector3 localAxis = axis;
        Transform_INTERNAL_CALL_RotateAroundInternal(nullptr, self, &localAxis, angle * kDegreesToRadians, nullptr);
    }

    void Transform_INTERNAL_CALL_RotateAroundInternal(void*, Transform_Instance* self, Vector3* axis, float angle, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_CALL_RotateAroundInternal)(self, axis, angle);
    }

    void Transform_LookAt(Transform_Instance* self, Transform_Instance* target, const MethodRecord*)
    {
        Transform_LookAt_Up(self, target, Vector3{0.0f, 1.0f, 0.0f}, nullptr);
    }

    void Transform_LookAt_Up(Transform_Instance* self, Transform_Instance* target, Vector3 worldUp, const MethodRecord*)
    {
        if (Object_op_Implicit(nullptr, target, nullptr))
            Transform_LookAt_PositionUp(self, Transform_get_position(target, nullptr), worldUp, nullptr);
    }

    void Transform_LookAt_Position(Transform_Instance* self, Vector3 worldPosition, const MethodRecord*)
    {
        Transform_LookAt_PositionUp(self, worldPosition, Vector3{0.0f, 1.0f, 0.0f}, nullptr);
    }

    void Transform_LookAt_PositionUp(Transform_Instance* self, Vector3 worldPosition, Vector3 worldUp, const MethodRecord*)
    {
        Transform_INTERNAL_CALL_LookAt(nullptr, self, &worldPosition, &worldUp, nullptr);
    }

    void Transform_INTERNAL_CALL_LookAt(void*, Transform_Instance* self, Vector3* worldPosition, Vector3* worldUp, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_CALL_LookAt)(self, worldPosition,
                                                                                                                                       worldUp);
    }

    Vector3 Transform_TransformDirection(Transform_Instance* self, Vector3 direction, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_CALL_TransformDirection(nullptr, self, &direction, &value, nullptr);
        return value;
    }

    Vector3 Transform_InverseTransformDirection(Transform_Instance* self, Vector3 direction, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_CALL_InverseTransformDirection(nullptr, self, &direction, &value, nullptr);
        return value;
    }

    Vector3 Transform_TransformPoint(Transform_Instance* self, Vector3 position, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_CALL_TransformPoint(nullptr, self, &position, &value, nullptr);
        return value;
    }

    Vector3 Transform_TransformPoint_XYZ(Transform_Instance* self, float x, float y, float z, const MethodRecord*)
    {
        return Transform_TransformPoint(self, Vector3{x, y, z}, nullptr);
    }

    Vector3 Transform_InverseTransformPoint(Transform_Instance* self, Vector3 position, const MethodRecord*)
    {
        Vector3 value{};
        Transform_INTERNAL_CALL_InverseTransformPoint(nullptr, self, &position, &value, nullptr);
        return value;
    }

    void Transform_INTERNAL_CALL_TransformDirection(void*, Transform_Instance* self, Vector3* direction, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_CALL_TransformDirection)(self, direction,
                                                                                                                                                  value);
    }

    void Transform_INTERNAL_CALL_InverseTransformDirection(void*, Transform_Instance* self, Vector3* direction, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_CALL_InverseTransformDirection)(
            self, direction, value);
    }

    void Transform_INTERNAL_CALL_TransformPoint(void*, Transform_Instance* self, Vector3* position, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_CALL_TransformPoint)(self, position,
                                                                                                                                              value);
    }

    void Transform_INTERNAL_CALL_InverseTransformPoint(void*, Transform_Instance* self, Vector3* position, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_INTERNAL_CALL_InverseTransformPoint)(
            self, position, value);
    }

    int32_t Transform_get_childCount(Transform_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Transform_get_childCount)(self);
    }

    Transform_Instance* Transform_GetChild(Transform_Instance* self, int32_t index, const MethodRecord*)
    {
        return VEXEL_ICALL(Transform_GetChild)(self, index);
    }

    void Transform_DetachChildren(Transform_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_DetachChildren)(self);
    }

    ManagedBool Transform_IsChildOf(Transform_Instance* self, Transform_Instance* parent, const MethodRecord*)
    {
        return VEXEL_ICALL(Transform_IsChildOf)(self, parent);
    }

    Transform_Instance* Transform_Find(Transform_Instance* self, ManagedString* name, const MethodRecord*)
    {
        return VEXEL_ICALL(Transform_Find)(self, name);
    }

    Transform_Instance* Transform_FindChild(Transform_Instance* self, ManagedString* name, const MethodRecord*)
    {
        return Transform_Find(self, name, nullptr);
    }

    ManagedBool Transform_get_hasChanged(Transform_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Transform_get_hasChanged)(self);
    }

    void Transform_set_hasChanged(Transform_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(Transform_set_hasChanged)(self, value);
    }

    ManagedObjectHeader* Transform_GetEnumerator(Transform_Instance* self, const MethodRecord*)
    {
        auto* enumerator = static_cast<TransformChildEnumerator_Instance*>(NewManagedObject(&TransformChildEnumerator_Class));
        TransformChildEnumerator_ctor(enumerator, self, nullptr);
        return enumerator;
    }

    namespace
    {
        const uint32_t kStatic = kMethodStatic;
        const uint32_t kVirtual = kMethodVirtual;

        MethodRecord s_Transform_ctor = MakeMethod<&Transform_ctor>(".ctor");
        MethodRecord s_Transform_get_position = MakeMethod<&Transform_get_position>("get_position", 0, &Vector3_Class);
        MethodRecord s_Transform_set_position = MakeMethod<&Transform_set_position>("set_position");
        MethodRecord s_Transform_get_localPosition = MakeMethod<&Transform_get_localPosition>("get_localPosition", 0, &Vector3_Class);
        MethodRecord s_Transform_set_localPosition = MakeMethod<&Transform_set_localPosition>("set_localPosition");
        MethodRecord s_Transform_get_localEulerAngles = MakeMethod<&Transform_get_localEulerAngles>("get_localEulerAngles", 0, &Vector3_Class);
        MethodRecord s_Transform_set_localEulerAngles = MakeMethod<&Transform_set_localEulerAngles>("set_localEulerAngles");
        MethodRecord s_Transform_get_rotation = MakeMethod<&Transform_get_rotation>("get_rotation", 0, &Quaternion_Class);
        MethodRecord s_Transform_set_rotation = MakeMethod<&Transform_set_rotation>("set_rotation");
        MethodRecord s_Transform_get_localRotation = MakeMethod<&Transform_get_localRotation>("get_localRotation", 0, &Quaternion_Class);
        MethodRecord s_Transform_set_localRotation = MakeMethod<&Transform_set_localRotation>("set_localRotation");
        MethodRecord s_Transform_get_localScale = MakeMethod<&Transform_get_localScale>("get_localScale", 0, &Vector3_Class);
        MethodRecord s_Transform_set_localScale = MakeMethod<&Transform_set_localScale>("set_localScale");
        MethodRecord s_Transform_get_lossyScale = MakeMethod<&Transform_get_lossyScale>("get_lossyScale", 0, &Vector3_Class);
        MethodRecord s_Transform_get_worldToLocalMatrix = MakeMethod<&Transform_get_worldToLocalMatrix>("get_worldToLocalMatrix", 0, &Matrix4x4_Class);
        MethodRecord s_Transform_get_localToWorldMatrix = MakeMethod<&Transform_get_localToWorldMatrix>("get_localToWorldMatrix", 0, &Matrix4x4_Class);
        MethodRecord s_Transform_INTERNAL_get_position = MakeMethod<&Transform_INTERNAL_get_position>("INTERNAL_get_position");
        MethodRecord s_Transform_INTERNAL_set_position = MakeMethod<&Transform_INTERNAL_set_position>("INTERNAL_set_position");
        MethodRecord s_Transform_INTERNAL_get_localPosition = MakeMethod<&Transform_INTERNAL_get_localPosition>("INTERNAL_get_localPosition");
        MethodRecord s_Transform_INTERNAL_set_localPosition = MakeMethod<&Transform_INTERNAL_set_localPosition>("INTERNAL_set_localPosition");
        MethodRecord s_Transform_INTERNAL_get_localEulerAngles = MakeMethod<&Transform_INTERNAL_get_localEulerAngles>("INTERNAL_get_localEulerAngles");
        MethodRecord s_Transform_INTERNAL_set_localEulerAngles = MakeMethod<&Transform_INTERNAL_set_localEulerAngles>("INTERNAL_set_localEulerAngles");
        MethodRecord s_Transform_INTERNAL_get_rotation = MakeMethod<&Transform_INTERNAL_get_rotation>("INTERNAL_get_rotation");
        MethodRecord s_Transform_INTERNAL_set_rotation = MakeMethod<&Transform_INTERNAL_set_rotation>("INTERNAL_set_rotation");
        MethodRecord s_Transform_INTERNAL_get_localRotation = MakeMethod<&Transform_INTERNAL_get_localRotation>("INTERNAL_get_localRotation");
        MethodRecord s_Transform_INTERNAL_set_localRotation = MakeMethod<&Transform_INTERNAL_set_localRotation>("INTERNAL_set_localRotation");
        MethodRecord s_Transform_INTERNAL_get_localScale = MakeMethod<&Transform_INTERNAL_get_localScale>("INTERNAL_get_localScale");
        MethodRecord s_Transform_INTERNAL_set_localScale = MakeMethod<&Transform_INTERNAL_set_localScale>("INTERNAL_set_localScale");
        MethodRecord s_Transform_INTERNAL_get_lossyScale = MakeMethod<&Transform_INTERNAL_get_lossyScale>("INTERNAL_get_lossyScale");
        MethodRecord s_Transform_INTERNAL_get_worldToLocalMatrix = MakeMethod<&Transform_INTERNAL_get_worldToLocalMatrix>("INTERNAL_get_worldToLocalMatrix");
        MethodRecord s_Transform_INTERNAL_get_localToWorldMatrix = MakeMethod<&Transform_INTERNAL_get_localToWorldMatrix>("INTERNAL_get_localToWorldMatrix");
        MethodRecord s_Transform_get_eulerAngles = MakeMethod<&Transform_get_eulerAngles>("get_eulerAngles", 0, &Vector3_Class);
        MethodRecord s_Transform_set_eulerAngles = MakeMethod<&Transform_set_eulerAngles>("set_eulerAngles");
        MethodRecord s_Transform_get_right = MakeMethod<&Transform_get_right>("get_right", 0, &Vector3_Class);
        MethodRecord s_Transform_get_up = MakeMethod<&Transform_get_up>("get_up", 0, &Vector3_Class);
        MethodRecord s_Transform_get_forward = MakeMethod<&Transform_get_forward>("get_forward", 0, &Vector3_Class);
        MethodRecord s_Transform_get_parent = MakeMethod<&Transform_get_parent>("get_parent");
        MethodRecord s_Transform_set_parent = MakeMethod<&Transform_set_parent>("set_parent");
        MethodRecord s_Transform_get_parentInternal = MakeMethod<&Transform_get_parentInternal>("get_parentInternal");
        MethodRecord s_Transform_set_parentInternal = MakeMethod<&Transform_set_parentInternal>("set_parentInternal");
        MethodRecord s_Transform_Translate = MakeMethod<&Transform_Translate>("Translate");
        MethodRecord s_Transform_Translate_Space = MakeMethod<&Transform_Translate_Space>("Translate");
        MethodRecord s_Transform_Translate_XYZ = MakeMethod<&Transform_Translate_XYZ>("Translate");
        MethodRecord s_Transform_Translate_XYZSpace = MakeMethod<&Transform_Translate_XYZSpace>("Translate");
        MethodRecord s_Transform_Rotate = MakeMethod<&Transform_Rotate>("Rotate");
        MethodRecord s_Transform_Rotate_Space = MakeMethod<&Transform_Rotate_Space>("Rotate");
        MethodRecord s_Transform_Rotate_XYZ = MakeMethod<&Transform_Rotate_XYZ>("Rotate");
        MethodRecord s_Transform_Rotate_XYZSpace = MakeMethod<&Transform_Rotate_XYZSpace>("Rotate");
        MethodRecord s_Transform_Rotate_Axis = MakeMethod<&Transform_Rotate_Axis>("Rotate");
        MethodRecord s_Transform_Rotate_AxisSpace = MakeMethod<&Transform_Rotate_AxisSpace>("Rotate");
        MethodRecord s_Transform_RotateAround = MakeMethod<&Transform_RotateAround>("RotateAround");
        MethodRecord s_Transform_INTERNAL_CALL_RotateAroundInternal =
            MakeMethod<&Transform_INTERNAL_CALL_RotateAroundInternal>("INTERNAL_CALL_RotateAroundInternal", kStatic);
        MethodRecord s_Transform_LookAt = MakeMethod<&Transform_LookAt>("LookAt");
        MethodRecord s_Transform_LookAt_Up = MakeMethod<&Transform_LookAt_Up>("LookAt");
        MethodRecord s_Transform_LookAt_Position = MakeMethod<&Transform_LookAt_Position>("LookAt");
        MethodRecord s_Transform_LookAt_PositionUp = MakeMethod<&Transform_LookAt_PositionUp>("LookAt");
        MethodRecord s_Transform_INTERNAL_CALL_LookAt = MakeMethod<&Transform_INTERNAL_CALL_LookAt>("INTERNAL_CALL_LookAt", kStatic);
        MethodRecord s_Transform_TransformDirection = MakeMethod<&Transform_TransformDirection>("TransformDirection", 0, &Vector3_Class);
        MethodRecord s_Transform_InverseTransformDirection = MakeMethod<&Transform_InverseTransformDirection>("InverseTransformDirection", 0, &Vector3_Class);
        MethodRecord s_Transform_TransformPoint = MakeMethod<&Transform_TransformPoint>("TransformPoint", 0, &Vector3_Class);
        MethodRecord s_Transform_TransformPoint_XYZ = MakeMethod<&Transform_TransformPoint_XYZ>("TransformPoint", 0, &Vector3_Class);
        MethodRecord s_Transform_InverseTransformPoint = MakeMethod<&Transform_InverseTransformPoint>("InverseTransformPoint", 0, &Vector3_Class);
        MethodRecord s_Transform_INTERNAL_CALL_TransformDirection =
            MakeMethod<&Transform_INTERNAL_CALL_TransformDirection>("INTERNAL_CALL_TransformDirection", kStatic);
        MethodRecord s_Transform_INTERNAL_CALL_InverseTransformDirection =
            MakeMethod<&Transform_INTERNAL_CALL_InverseTransformDirection>("INTERNAL_CALL_InverseTransformDirection", kStatic);
        MethodRecord s_Transform_INTERNAL_CALL_TransformPoint = MakeMethod<&Transform_INTERNAL_CALL_TransformPoint>("INTERNAL_CALL_TransformPoint", kStatic);
        MethodRecord s_Transform_INTERNAL_CALL_InverseTransformPoint =
            MakeMethod<&Transform_INTERNAL_CALL_InverseTransformPoint>("INTERNAL_CALL_InverseTransformPoint", kStatic);
        MethodRecord s_Transform_get_childCount = MakeMethod<&Transform_get_childCount>("get_childCount", 0, &Int32_Class);
        MethodRecord s_Transform_GetChild = MakeMethod<&Transform_GetChild>("GetChild");
        MethodRecord s_Transform_DetachChildren = MakeMethod<&Transform_DetachChildren>("DetachChildren");
        MethodRecord s_Transform_IsChildOf = MakeMethod<&Transform_IsChildOf>("IsChildOf", 0, &Boolean_Class);
        MethodRecord s_Transform_Find = MakeMethod<&Transform_Find>("Find");
        MethodRecord s_Transform_FindChild = MakeMethod<&Transform_FindChild>("FindChild");
        MethodRecord s_Transform_get_hasChanged = MakeMethod<&Transform_get_hasChanged>("get_hasChanged", 0, &Boolean_Class);
        MethodRecord s_Transform_set_hasChanged = MakeMethod<&Transform_set_hasChanged>("set_hasChanged");
        MethodRecord s_Transform_GetEnumerator = MakeMethod<&Transform_GetEnumerator>("GetEnumerator", kVirtual);
    }

    void DefineTransformClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Transform_Class, "VexelEngine", "Transform", &Component_Class, sizeof(Transform_Instance))
            .Method(s_Transform_ctor)
            .Method(s_Transform_get_position)
            .Method(s_Transform_set_position)
            .Method(s_Transform_get_localPosition)
            .Method(s_Transform_set_localPosition)
            .Method(s_Transform_get_localEulerAngles)
            .Method(s_Transform_set_localEulerAngles)
            .Method(s_Transform_get_rotation)
            .Method(s_Transform_set_rotation)
            .Method(s_Transform_get_localRotation)
            .Method(s_Transform_set_localRotation)
            .Method(s_Transform_get_localScale)
            .Method(s_Transform_set_localScale)
            .Method(s_Transform_get_lossyScale)
            .Method(s_Transform_get_worldToLocalMatrix)
            .Method(s_Transform_get_localToWorldMatrix)
            .Method(s_Transform_INTERNAL_get_position)
            .Method(s_Transform_INTERNAL_set_position)
            .Method(s_Transform_INTERNAL_get_localPosition)
            .Method(s_Transform_INTERNAL_set_localPosition)
            .Method(s_Transform_INTERNAL_get_localEulerAngles)
            .Method(s_Transform_INTERNAL_set_localEulerAngles)
            .Method(s_Transform_INTERNAL_get_rotation)
            .Method(s_Transform_INTERNAL_set_rotation)
            .Method(s_Transform_INTERNAL_get_localRotation)
            .Method(s_Transform_INTERNAL_set_localRotation)
            .Method(s_Transform_INTERNAL_get_localScale)
            .Method(s_Transform_INTERNAL_set_localScale)
            .Method(s_Transform_INTERNAL_get_lossyScale)
            .Method(s_Transform_INTERNAL_get_worldToLocalMatrix)
            .Method(s_Transform_INTERNAL_get_localToWorldMatrix)
            .Method(s_Transform_get_eulerAngles)
            .Method(s_Transform_set_eulerAngles)
            .Method(s_Transform_get_right)
            .Method(s_Transform_get_up)
            .Method(s_Transform_get_forward)
            .Method(s_Transform_get_parent)
            .Method(s_Transform_set_parent)
            .Method(s_Transform_get_parentInternal)
            .Method(s_Transform_set_parentInternal)
            .Method(s_Transform_Translate)
            .Method(s_Transform_Translate_Space)
            .Method(s_Transform_Translate_XYZ)
            .Method(s_Transform_Translate_XYZSpace)
            .Method(s_Transform_Rotate)
            .Method(s_Transform_Rotate_Space)
            .Method(s_Transform_Rotate_XYZ)
            .Method(s_Transform_Rotate_XYZSpace)
            .Method(s_Transform_Rotate_Axis)
            .Method(s_Transform_Rotate_AxisSpace)
            .Method(s_Transform_RotateAround)
            .Method(s_Transform_INTERNAL_CALL_RotateAroundInternal)
            .Method(s_Transform_LookAt)
            .Method(s_Transform_LookAt_Up)
            .Method(s_Transform_LookAt_Position)
            .Method(s_Transform_LookAt_PositionUp)
            .Method(s_Transform_INTERNAL_CALL_LookAt)
            .Method(s_Transform_TransformDirection)
            .Method(s_Transform_InverseTransformDirection)
            .Method(s_Transform_TransformPoint)
            .Method(s_Transform_TransformPoint_XYZ)
            .Method(s_Transform_InverseTransformPoint)
            .Method(s_Transform_INTERNAL_CALL_TransformDirection)
            .Method(s_Transform_INTERNAL_CALL_InverseTransformDirection)
            .Method(s_Transform_INTERNAL_CALL_TransformPoint)
            .Method(s_Transform_INTERNAL_CALL_InverseTransformPoint)
            .Method(s_Transform_get_childCount)
            .Method(s_Transform_GetChild)
            .Method(s_Transform_DetachChildren)
            .Method(s_Transform_IsChildOf)
            .Method(s_Transform_Find)
            .Method(s_Transform_FindChild)
            .Method(s_Transform_get_hasChanged)
            .Method(s_Transform_set_hasChanged)
            .Virtual(int32_t(kObjectVirtualSlotCount) + int32_t(kEnumerableGetEnumerator), s_Transform_GetEnumerator)
            .Implements(&IEnumerable_Class, kObjectVirtualSlotCount);
    }
}
