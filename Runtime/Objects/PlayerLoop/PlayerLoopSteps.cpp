#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"

const char* const kPlayerLoopStepNames[kPlayerLoopStepCount] = {
#define VEXEL_PLAYER_LOOP_STEP_NAME(name, result, parameters) #name,
    VEXEL_PLAYER_LOOP_STEPS(VEXEL_PLAYER_LOOP_STEP_NAME)
#undef VEXEL_PLAYER_LOOP_STEP_NAME
};

namespace
{
    PlayerLoopSteps s_PlayerLoopSteps;
}

PlayerLoopSteps& GetPlayerLoopSteps() { return s_PlayerLoopSteps; }
