#include "Runtime/Graphics/Sprites/SpriteRendererAnimationBinding.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Modules/AnimationBindingRegistration.h"

namespace
{
SpriteRenderer* RendererOf(Object* object) { return dynamic_pptr_cast<SpriteRenderer>(object); }
}

void SpriteRendererAnimationBinding::SetPPtrValue(const BoundValue& bound, InstanceID value) const
{
    if (SpriteRenderer* renderer = RendererOf(bound.targetObject))
        renderer->SetSprite(value);
}

InstanceID SpriteRendererAnimationBinding::GetPPtrValue(const BoundValue& bound) const
{
    SpriteRenderer* renderer = RendererOf(bound.targetObject);
    return renderer != nullptr ? renderer->GetSpriteReference() : 0;
}

bool SpriteRendererAnimationBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (!isPPtrCurve || attribute != "m_Sprite")
        return false;
    outBinding.attribute = 0;
    return true;
}

int32_t SpriteRendererAnimationBinding::GetValueType(Object& target, const GenericBinding&, BoundValue&) const
{
    return RendererOf(&target) != nullptr ? int32_t(Sprite::kClassID) : int32_t(kAnimationValueNotBound);
}

namespace
{
    SpriteRendererAnimationBinding* s_SpriteBinding = nullptr; // main thread only
}

void RegisterSpriteRendererAnimationBinding() { RegisterClassAnimationBinding(s_SpriteBinding, kClassID_SpriteRenderer, kAnimationBindingSprite); }
void CleanupSpriteRendererAnimationBinding() { FreeClassAnimationBinding(s_SpriteBinding); }
