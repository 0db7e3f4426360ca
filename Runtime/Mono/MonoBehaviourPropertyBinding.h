// The animation binding of a script component's enabled flag: float curves of the attribute
// "m_Enabled" switch the bound MonoBehaviour on and off (binding type kAnimationBindingBehaviourEnabled
// for class MonoBehaviour), registered by the script component's class with the animation module.
#pragma once
#include "Runtime/Objects/Modules/AnimationBinding.h"

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    // 1.0 when the behaviour is enabled, else 0.0.
    float GetFloatValue(const BoundValue& bound) const override;
    // Enabled when the value is above 0.001 or below -0.001, else disabled.
    void SetFloatValue(const BoundValue& bound, float value) const override;
    void SetPPtrValue(const BoundValue&, InstanceID) const override {}
    InstanceID GetPPtrValue(const BoundValue&) const override { return 0; }
    // Only a float curve of "m_Enabled" binds.
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // Bool-like (100001).
    int32_t GetValueType(Object& target, const GenericBinding& binding, BoundValue& bound) const override;
    std::string PropertyPathToCurveAttribute(Object&, const std::string&) const override { return std::string(); }
    std::string CurveAttributeToPropertyPath(const GenericBinding&) const override { return std::string(); }
};

// Registered for class MonoBehaviour when the animation module exists, and its release.
void RegisterMonoBehaviourAnimationBinding();
void CleanupMonoBehaviourAnimationBinding();
