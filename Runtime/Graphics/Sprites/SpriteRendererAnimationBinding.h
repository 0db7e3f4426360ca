// The animation binding of a sprite renderer's sprite: object-reference curves of the attribute
// "m_Sprite" swap the sprite the bound SpriteRenderer draws (binding type kAnimationBindingSprite
// for class SpriteRenderer), registered by the sprite renderer's class with the animation module.
#pragma once
#include "Runtime/Objects/Modules/AnimationBinding.h"

class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundValue&, float) const override {}
    // SetSprite on the bound renderer, so its property block and materials' keyword follow.
    void SetPPtrValue(const BoundValue& bound, InstanceID value) const override;
    // The bound renderer's sprite reference; 0 when the target is not a sprite renderer.
    InstanceID GetPPtrValue(const BoundValue& bound) const override;
    // Only an object-reference curve of "m_Sprite" binds, with attribute 0.
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const override;
    // The Sprite class id (the values are sprites); -1 for a target that is no sprite renderer.
    int32_t GetValueType(Object& target, const GenericBinding& binding, BoundValue& bound) const override;
    std::string PropertyPathToCurveAttribute(Object&, const std::string&) const override { return std::string(); }
    std::string CurveAttributeToPropertyPath(const GenericBinding&) const override { return std::string(); }
};

// Registered for class SpriteRenderer when the animation module exists, and its release.
void RegisterSpriteRendererAnimationBinding();
void CleanupSpriteRendererAnimationBinding();
