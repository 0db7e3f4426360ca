#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/Modules/AnimationBindingRegistration.h"

namespace
{
    MonoBehaviourPropertyBinding* s_EnabledBinding = nullptr; // main thread only

    MonoBehaviour* BehaviourOf(const BoundValue& bound) { return dynamic_pptr_cast<MonoBehaviour>(bound.targetObject); }
}

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundValue& bound) const
{
    const MonoBehaviour* behaviour = BehaviourOf(bound);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundValue& bound, float value) const
{
    if (MonoBehaviour* behaviour = BehaviourOf(bound))
        behaviour->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding&) const
{
    return !isPPtrCurve && attribute == "m_Enabled";
}

int32_t MonoBehaviourPropertyBinding::GetValueType(Object&, const GenericBinding&, BoundValue&) const { return kAnimationValueBool; }

void RegisterMonoBehaviourAnimationBinding()
{
    RegisterClassAnimationBinding(s_EnabledBinding, kClassID_MonoBehaviour, kAnimationBindingBehaviourEnabled);
}

void CleanupMonoBehaviourAnimationBinding() { FreeClassAnimationBinding(s_EnabledBinding); }
