// The animation binding of skinned mesh renderers' blend-shape weights: a curve attribute
// "blendShape.<channel name>" addresses the weight of that channel of the bound renderer's mesh
// (binding type kAnimationBindingBlendShape for class SkinnedMeshRenderer), registered by the
// skinned mesh renderer's class with the animation module.
#pragma once
#include "Runtime/Objects/Modules/AnimationBinding.h"

class BlendshapePropertyBinding : public IAnimationBinding
{
public:
    // The weight of the bound channel, 0 where the index no longer fits the renderer.
    float GetFloatValue(const BoundValue& bound) const override;
    void SetFloatValue(const BoundValue& bound, float value) const override;
    void SetPPtrValue(const BoundValue&, InstanceID) const override {}
    InstanceID GetPPtrValue(const BoundValue&) const override { return 0; }
    // Attribute = CRC-32 of the channel name after the prefix; object-reference curves never bind.
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // kAnimationValueFloat with bound.target = the index of the first channel whose name hash is
    // the binding's attribute; -1 without a mesh or a matching channel.
    int32_t GetValueType(Object& target, const GenericBinding& binding, BoundValue& bound) const override;
    // "m_BlendShapeWeights.Array.data[N]" -> "blendShape.<name of channel N>"; "" otherwise.
    std::string PropertyPathToCurveAttribute(Object& target, const std::string& propertyPath) const override;
    // "m_BlendShapeWeights.Array.data[<attribute>]".
    std::string CurveAttributeToPropertyPath(const GenericBinding& binding) const override;
};

// Registered for class SkinnedMeshRenderer when the animation module exists, and its release.
void RegisterBlendshapeAnimationBinding();
void CleanupBlendshapeAnimationBinding();
