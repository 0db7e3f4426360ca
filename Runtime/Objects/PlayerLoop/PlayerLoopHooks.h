// PlayerLoopHooks: the 44 slots through which optional modules place their per-frame work in the
// player loop. All start null; a module fills its slots when it starts and the loop skips the
// empty ones. Slots 13 and 42 take the display index, every other slot takes nothing.
#pragma once

// The slot list in slot order: HOOK(name) for a plain slot, DISPLAY_HOOK(name) for a per-display
// slot. The table, its slot numbers and its names are all generated from this one list.
#define VEXEL_PLAYER_LOOP_HOOKS(HOOK, DISPLAY_HOOK) \
    HOOK(PreUpdateHook)                   /*  0 */ \
    HOOK(PostCoroutineHook)               /*  1 */ \
    HOOK(PhysicsFixedUpdate)              /*  2 */ \
    HOOK(PhysicsInterpolate)              /*  3 */ \
    HOOK(PhysicsUpdateWhilePaused)        /*  4 */ \
    HOOK(PhysicsRenderUpdate)             /*  5 */ \
    HOOK(PhysicsFirstFixedStep)           /*  6 */ \
    HOOK(Physics2DAfterFixedSteps)        /*  7 */ \
    HOOK(Physics2DFixedUpdate)            /*  8 */ \
    HOOK(AnimationUpdateSpare)            /*  9: never called by the loop */ \
    HOOK(AnimationUpdate)                 /* 10 */ \
    HOOK(PreJobKickHook)                  /* 11 */ \
    HOOK(PostJobKickHook)                 /* 12 */ \
    DISPLAY_HOOK(DisplayCamerasRenderedHook) /* 13 */ \
    HOOK(FrameStepHook)                   /* 14 */ \
    HOOK(PreAudioHookA)                   /* 15 */ \
    HOOK(PreAudioHookB)                   /* 16 */ \
    HOOK(FrameStartHookB)                 /* 17 */ \
    HOOK(FrameStartHookA)                 /* 18 */ \
    HOOK(TextRenderingUpdate)             /* 19 */ \
    HOOK(ParticlesUpdate)                 /* 20 */ \
    HOOK(ParticlesEndUpdate)              /* 21 */ \
    HOOK(PostAudioHook)                   /* 22 */ \
    HOOK(DirectorUpdateStage2)            /* 23 */ \
    HOOK(DirectorUpdateStage5)            /* 24 */ \
    HOOK(DirectorUpdateStage0)            /* 25 */ \
    HOOK(DirectorUpdateStage3)            /* 26 */ \
    HOOK(DirectorUpdateStage4)            /* 27 */ \
    HOOK(DirectorUpdateStage1)            /* 28 */ \
    HOOK(DirectorUpdateStage6)            /* 29 */ \
    HOOK(DirectorAdvanceClocks)           /* 30 */ \
    HOOK(DirectorAdvanceFixedClocks)      /* 31 */ \
    HOOK(TreeWindUpdate)                  /* 32 */ \
    HOOK(RealtimeGIUpdate)                /* 33 */ \
    HOOK(CloudServicesFrameStart)         /* 34 */ \
    HOOK(FrameStartHookC)                 /* 35 */ \
    HOOK(PostNetworkHook)                 /* 36 */ \
    HOOK(FixedStepHook)                   /* 37 */ \
    HOOK(PostLateUpdateHookA)             /* 38 */ \
    HOOK(LoopEnteredHook)                 /* 39 */ \
    HOOK(PostLateUpdateHookB)             /* 40 */ \
    HOOK(EndOfFrameHook)                  /* 41 */ \
    DISPLAY_HOOK(IMGUIRenderDisplay)      /* 42 */ \
    HOOK(IMGUIProcessInput)               /* 43 */

typedef void (*PlayerLoopHook)();
typedef void (*PlayerLoopDisplayHook)(int displayIndex);

struct PlayerLoopHooks
{
#define VEXEL_PLAYER_LOOP_HOOK_FIELD(name) PlayerLoopHook name;
#define VEXEL_PLAYER_LOOP_DISPLAY_HOOK_FIELD(name) PlayerLoopDisplayHook name;
    VEXEL_PLAYER_LOOP_HOOKS(VEXEL_PLAYER_LOOP_HOOK_FIELD, VEXEL_PLAYER_LOOP_DISPLAY_HOOK_FIELD)
#undef VEXEL_PLAYER_LOOP_HOOK_FIELD
#undef VEXEL_PLAYER_LOOP_DISPLAY_HOOK_FIELD
};

// Slot numbers: kPlayerLoopHook_<name>.
enum PlayerLoopHookSlot
{
#define VEXEL_PLAYER_LOOP_HOOK_SLOT(name) kPlayerLoopHook_##name,
    VEXEL_PLAYER_LOOP_HOOKS(VEXEL_PLAYER_LOOP_HOOK_SLOT, VEXEL_PLAYER_LOOP_HOOK_SLOT)
#undef VEXEL_PLAYER_LOOP_HOOK_SLOT
    kPlayerLoopHookCount
};

static_assert(kPlayerLoopHookCount == 44, "the player loop has 44 hook slots");
static_assert(sizeof(PlayerLoopHooks) == 44 * sizeof(void*), "one pointer per slot, no padding");

// The slot names in slot order, for diagnostics.
extern const char* const kPlayerLoopHookNames[kPlayerLoopHookCount];

// The process-wide table. Filled by module start-up on the main thread before the first frame.
PlayerLoopHooks& GetPlayerLoopHooks();
