#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
    AnimationStateNetworkProvider* s_Provider = nullptr; // main thread only

    Animation* AsAnimation(Component& component) { return dynamic_pptr_cast<Animation>(&component); }
}

int32_t AnimationStateNetworkProvider::GetStateCount(Component& component)
{
    Animation* animation = AsAnimation(component);
    return animation != nullptr ? int32_t(animation->GetStateCount()) : 0;
}

void AnimationStateNetworkProvider::WriteStates(Component& component, AnimationStateNetworkRecord* records, int32_t count)
{
    Animation* animation = AsAnimation(component);
    if (animation == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        if (AnimationState* state = animation->GetStateAtIndex(size_t(i)))
            records[i] = {uint8_t(state->IsEnabled() ? 1 : 0), state->GetWeight(), float(state->GetTime())};
}

void AnimationStateNetworkProvider::ReadStates(Component& component, const AnimationStateNetworkRecord* records, int32_t count)
{
    Animation* animation = AsAnimation(component);
    if (animation == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        if (AnimationState* state = animation->GetStateAtIndex(size_t(i)))
        {
            state->SetEnabled((records[i].enabled & 1) != 0);
            state->SetWeightRaw(records[i].weight);
            state->SetTime(double(records[i].time));
        }
}

void CreateAnimationStateNetworkProvider()
{
    if (s_Provider != nullptr)
        return;
    s_Provider = VEXEL_NEW(AnimationStateNetworkProvider, kMemAnimation);
    SetIAnimationStateNetworkProvider(s_Provider);
}

void DestroyAnimationStateNetworkProvider()
{
    if (GetIAnimationStateNetworkProvider() == s_Provider)
        SetIAnimationStateNetworkProvider(nullptr);
    VEXEL_DELETE(s_Provider, kMemAnimation);
    s_Provider = nullptr;
}
