// The legacy Animation component's states for the network view: their count (building them
// first), and their enabled flag, weight and time written into or read from records. Published as
// the IAnimationStateNetworkProvider module interface from the component class's initialisation
// to its clean-up.
#pragma once
#include "Runtime/Objects/Modules/ModuleInterfaces.h"

class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    // A component that is not an Animation has no states.
    int32_t GetStateCount(Component& animation) override;
    void WriteStates(Component& animation, AnimationStateNetworkRecord* records, int32_t count) override;
    // Enables or disables by bit 0, sets the weight bit for bit (a fade goes on from it) and the time.
    void ReadStates(Component& animation, const AnimationStateNetworkRecord* records, int32_t count) override;
};

void CreateAnimationStateNetworkProvider();
void DestroyAnimationStateNetworkProvider();
