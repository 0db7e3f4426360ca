#include "Runtime/Mono/ScriptBindings/TransformScriptBindings.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/RotationConstruction.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace TransformScriptBindings
{
    namespace
    {
        Transform& Self(Transform_Instance* self) { return ScriptingObjectToNative<Transform>(self); }
        Vector3f& V(Vector3* value) { return ScriptingValue<Vector3f>(value); }
        Quaternionf& Q(Quaternion* value) { return ScriptingValue<Quaternionf>(value); }
        Transform_Instance* Wrapper(Transform* transform) { return reinterpret_cast<Transform_Instance*>(GetManagedWrapper(transform)); }
    }

    void INTERNAL_get_position(Transform_Instance* self, Vector3* value) { V(value) = Self(self).GetPosition(); }
    void INTERNAL_set_position(Transform_Instance* self, Vector3* value) { Self(self).SetPosition(V(value)); }
    void INTERNAL_get_localPosition(Transform_Instance* self, Vector3* value) { V(value) = Self(self).GetLocalPosition(); }
    void INTERNAL_set_localPosition(Transform_Instance* self, Vector3* value) { Self(self).SetLocalPosition(V(value)); }
    void INTERNAL_get_localEulerAngles(Transform_Instance* self, Vector3* value) { V(value) = Self(self).GetLocalEulerAngles(kOrderZXY); }
    void INTERNAL_set_localEulerAngles(Transform_Instance* self, Vector3* value) { Self(self).SetLocalEulerAngles(V(value), kOrderZXY); }
    void INTERNAL_get_rotation(Transform_Instance* self, Quaternion* value) { Q(value) = Self(self).GetRotation(); }
    void INTERNAL_set_rotation(Transform_Instance* self, Quaternion* value) { Self(self).SetRotation(Q(value)); }
    void INTERNAL_get_localRotation(Transform_Instance* self, Quaternion* value) { Q(value) = Self(self).GetLocalRotation(); }
    void INTERNAL_set_localRotation(Transform_Instance* self, Quaternion* value) { Self(self).SetLocalRotation(Q(value)); }
    void INTERNAL_get_localScale(Transform_Instance* self, Vector3* value) { V(value) = Self(self).GetLocalScale(); }
    void INTERNAL_set_localScale(Transform_Instance* self, Vector3* value) { Self(self).SetLocalScale(V(value)); }
    void INTERNAL_get_lossyScale(Transform_Instance* self, Vector3* value) { V(value) = Self(self).GetLossyScale(); }

    void INTERNAL_get_worldToLocalMatrix(Transform_Instance* self, Matrix4x4* value)
    {
        ScriptingValue<Matrix4x4f>(value) = Self(self).GetWorldToLocalMatrix();
    }

    void INTERNAL_get_localToWorldMatrix(Transform_Instance* self, Matrix4x4* value)
    {
        ScriptingValue<Matrix4x4f>(value) = Self(self).GetLocalToWorldMatrix();
    }

    Transform_Instance* get_parentInternal(Transform_Instance* self) { return Wrapper(Self(self).GetParent()); }

    void set_parentInternal(Transform_Instance* self, Transform_Instance* value)
    {
        Transform& transform = Self(self);
        transform.SetParent(dynamic_pptr_cast<Transform>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(value))), Transform::kKeepWorldPose);
    }

    void INTERNAL_CALL_RotateAroundInternal(Transform_Instance* self, Vector3* axis, float angle) { Self(self).RotateAroundInternal(V(axis), angle); }

    void INTERNAL_CALL_LookAt(Transform_Instance* self, Vector3* worldPosition, Vector3* worldUp)
    {
        Transform& transform = Self(self);
        const Vector3f direction = V(worldPosition) - transform.GetPosition();
        Quaternionf rotation;
        if (!LookRotationToQuaternion(direction, V(worldUp), rotation))
        {
            const float length = Magnitude(direction);
            if (length <= 0.00001f)
                return;
            Matrix3x3f fromTo;
            fromTo.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), direction / length);
            MatrixToQuaternion(fromTo, rotation);
        }
        transform.SetRotation(rotation);
    }

    void INTERNAL_CALL_TransformDirection(Transform_Instance* self, Vector3* direction, Vector3* value)
    {
        V(value) = Self(self).TransformDirection(V(direction));
    }

    void INTERNAL_CALL_InverseTransformDirection(Transform_Instance* self, Vector3* direction, Vector3* value)
    {
        V(value) = Self(self).InverseTransformDirection(V(direction));
    }

    void INTERNAL_CALL_TransformPoint(Transform_Instance* self, Vector3* position, Vector3* value)
    {
        V(value) = Self(self).TransformPoint(V(position));
    }

    void INTERNAL_CALL_InverseTransformPoint(Transform_Instance* self, Vector3* position, Vector3* value)
    {
        V(value) = Self(self).InverseTransformPoint(V(position));
    }

    int32_t get_childCount(Transform_Instance* self) { return static_cast<int32_t>(Self(self).GetChildrenCount()); }

    Transform_Instance* GetChild(Transform_Instance* self, int32_t index)
    {
        Transform& transform = Self(self);
        if (index < 0 || static_cast<size_t>(index) >= transform.GetChildrenCount())
            ScriptingRaiseEngineException("Transform child out of bounds");
        return Wrapper(&transform.GetChild(static_cast<size_t>(index)));
    }

    void DetachChildren(Transform_Instance* self)
    {
        Transform& transform = Self(self);
        // The first child each time; a refused move ends the walk instead of repeating it.
        while (transform.GetChildrenCount() > 0)
            if (!transform.GetChild(0).SetParent(nullptr, Transform::kKeepWorldPose))
                break;
    }

    ManagedBool IsChildOf(Transform_Instance* self, Transform_Instance* parent)
    {
        Transform& transform = Self(self);
        return ScriptingBool(transform.IsChildOf(ScriptingObjectToNative<Transform>(parent)));
    }

    Transform_Instance* Find(Transform_Instance* self, ManagedString* name)
    {
        Transform& transform = Self(self);
        return Wrapper(transform.FindChildByPath(ScriptingStringArgument(name).c_str(), false));
    }

    ManagedBool get_hasChanged(Transform_Instance* self) { return ScriptingBool(Self(self).GetHasChanged()); }
    void set_hasChanged(Transform_Instance* self, ManagedBool value) { Self(self).SetHasChanged(value != 0); }
}
