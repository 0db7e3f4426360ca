// The animation bindings of every renderer (class Renderer and its subclasses): material slots as
// object-reference curves ("m_Materials.Array.data[N]") and material property values as float
// curves ("material._Name", "material._Name.r" ... ".a" for colour and ".x" ... ".w" for vector
// components), written into the renderer's own property block so that shared materials stay
// untouched. The renderer class registers them with the animation module (types 21 and 22).
#pragma once
#include "Runtime/Objects/Modules/AnimationBinding.h"

// Looks up "_EmissionColor", whose animated blue component also refreshes a renderer's realtime
// GI; run by the renderer class's initialisation.
void InitializeRendererAnimationBindings();
// Both bindings registered for class Renderer when the animation module exists, and their release.
void RegisterRendererAnimationBindings();
void CleanupRendererAnimationBindings();

// Material slots: the attribute is the slot index.
class RendererAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundValue&, float) const override {}
    // Slots at or above the renderer's material count are ignored (and read as 0).
    void SetPPtrValue(const BoundValue& bound, InstanceID value) const override;
    InstanceID GetPPtrValue(const BoundValue& bound) const override;
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // bound.target = the slot index; answers the material class id.
    int32_t GetValueType(Object& target, const GenericBinding& binding, BoundValue& bound) const override;
    std::string PropertyPathToCurveAttribute(Object&, const std::string&) const override { return std::string(); }
    std::string CurveAttributeToPropertyPath(const GenericBinding&) const override { return std::string(); }
};

// Material property values. Attribute bits 31-30: kind (2 float, 1 colour component, 0 vector
// component); 29-28: component; 27-0: the property name's hash in a binding, its id once bound.
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    enum : uint32_t
    {
        kFloatKind = 0x80000000u,
        kColorKind = 0x40000000u,
        kKindMask = 0xC0000000u,
        kComponentShift = 28,
        kPropertyMask = 0x0FFFFFFFu
    };

    // From the property block when it has the property, else from the first material slot whose
    // material has it; 0 when none has it.
    float GetFloatValue(const BoundValue& bound) const override;
    // Into the renderer's own property block (a vector added as zeros when missing, no colour-space
    // conversion), then the block's hash is recomputed.
    void SetFloatValue(const BoundValue& bound, float value) const override;
    void SetPPtrValue(const BoundValue&, InstanceID) const override {}
    InstanceID GetPPtrValue(const BoundValue&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // bound.target = the property id found for the hash (28 bits) with the kind and component bits.
    int32_t GetValueType(Object& target, const GenericBinding& binding, BoundValue& bound) const override;
    std::string PropertyPathToCurveAttribute(Object&, const std::string&) const override { return std::string(); }
    std::string CurveAttributeToPropertyPath(const GenericBinding&) const override { return std::string(); }
};
