#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"

const char* const kPlayerLoopHookNames[kPlayerLoopHookCount] = {
#define VEXEL_PLAYER_LOOP_HOOK_NAME(name) #name,
    VEXEL_PLAYER_LOOP_HOOKS(VEXEL_PLAYER_LOOP_HOOK_NAME, VEXEL_PLAYER_LOOP_HOOK_NAME)
#undef VEXEL_PLAYER_LOOP_HOOK_NAME
};

namespace
{
    // Zero-initialised plain data: every slot empty without a static constructor.
    PlayerLoopHooks s_PlayerLoopHooks;
}

PlayerLoopHooks& GetPlayerLoopHooks() { return s_PlayerLoopHooks; }
