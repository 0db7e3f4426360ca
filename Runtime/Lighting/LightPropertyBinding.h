// LightPropertyBinding: how animation curves drive a Light (class 108, binding type 25): twelve
// attributes (colour channels, cookie size, halo switch, intensity, range, shadow strength and
// biases, spot angle), each written through the light's own setters and repairs so that derived
// values, the halo and the flare follow. Registered with the animation module at the light's class
// start-up when that module exists.
#pragma once
#include <array>
#include "Runtime/Objects/Modules/AnimationBinding.h"

class LightPropertyBinding : public IAnimationBinding
{
public:
    enum Attribute
    {
        kColorR, kColorG, kColorB, kColorA, kCookieSize, kDrawHalo, kIntensity, kRange,
        kShadowStrength, kShadowBias, kShadowNormalBias, kSpotAngle, kAttributeCount
    };

    LightPropertyBinding();

    float GetFloatValue(const BoundValue& bound) const override;
    void SetFloatValue(const BoundValue& bound, float value) const override;
    void SetPPtrValue(const BoundValue&, InstanceID) const override {}
    InstanceID GetPPtrValue(const BoundValue&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // Keeps the attribute hash in bound.target.
    int32_t GetValueType(Object& target, const GenericBinding& binding, BoundValue& bound) const override;
    std::string PropertyPathToCurveAttribute(Object&, const std::string&) const override { return std::string(); }
    std::string CurveAttributeToPropertyPath(const GenericBinding&) const override { return std::string(); }

    // The row of the hash, or -1.
    int32_t FindAttribute(uint32_t hash) const;

private:
    std::array<uint32_t, kAttributeCount> m_Hashes;
};

// Registration at the Light class start-up (only when the animation module exists) and its
// release at the class clean-up.
void RegisterLightAnimationBinding();
void CleanupLightAnimationBinding();
