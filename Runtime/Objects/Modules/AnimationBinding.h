// The records through which animation curves reach properties that are not plain fields: a
// curve's binding, the value it was bound to, and the interface a class offers (registered per
// class and binding type with the animation module) for binding, reading and writing its curves.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Object;

// Value types a binding answers: like class ids, with these two for numbers; -1 not bound.
enum AnimationValueType : int32_t
{
    kAnimationValueNotBound = -1,
    kAnimationValueBool = 100001,
    kAnimationValueFloat = 100002
};

// The binding types of the classes that bind their own curves.
enum AnimationCustomBindingType : uint8_t
{
    kAnimationBindingBlendShape = 20,
    kAnimationBindingRendererMaterial = 21,
    kAnimationBindingRendererProperty = 22,
    kAnimationBindingSprite = 23,
    kAnimationBindingBehaviourEnabled = 24,
    kAnimationBindingLight = 25
};

// The binding of one curve: CRC-32 hashes of the path and of the attribute, the script, the class
// and the custom binding type (0 none), and whether the curve holds object references.
struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    InstanceID script = 0;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
};

class IAnimationBinding;

// A curve bound to its target: the target value (the field's address, or what a custom binding
// keeps for itself, such as a channel index), the kind, the custom binding and the object.
struct BoundValue
{
    uint64_t target = 0;
    int32_t kind = 0;
    IAnimationBinding* customBinding = nullptr;
    Object* targetObject = nullptr;

    // The animation layer writes and reads through these (Runtime/Animation/AnimationBindingCache.cpp).
    // True when the stored value changed; the active flag and custom bindings report no change.
    bool SetFloat(float value) const;
    float GetFloat() const;
    bool SetObjectReference(InstanceID value) const;
    InstanceID GetObjectReference() const;
};

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() {}
    virtual float GetFloatValue(const BoundValue& bound) const = 0;
    virtual void SetFloatValue(const BoundValue& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundValue& bound, InstanceID value) const = 0;
    virtual InstanceID GetPPtrValue(const BoundValue& bound) const = 0;
    // Whether the binding knows the attribute; on success the binding's attribute is filled.
    virtual bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const = 0;
    // The value type, or -1 when the target does not have the bound property; fills bound.target.
    virtual int32_t GetValueType(Object& target, const GenericBinding& binding, BoundValue& bound) const = 0;
    // Tools' text conversions; empty where the binding does not handle the path or attribute.
    virtual std::string PropertyPathToCurveAttribute(Object& target, const std::string& propertyPath) const = 0;
    virtual std::string CurveAttributeToPropertyPath(const GenericBinding& binding) const = 0;
};
