// PlayerLoop: one frame of the player, with every engine part's per-frame work in its fixed order.
// The shell calls it once per display refresh on the main thread; it refuses to run recursively.
#pragma once
#include <cstdint>

// Flags of PlayerLoop.
enum PlayerLoopFlags
{
    // No presentation; cameras are only cleared instead of drawn.
    kPlayerLoopHeadless = 1 << 0
};

// An optional worker that the caller gives the frame; it runs twice per frame, around skinning.
class PlayerLoopFrameWorker
{
public:
    virtual ~PlayerLoopFrameWorker() {}
    virtual void Run() = 0;
};

// Totals in clock ticks (mach_absolute_time units), zeroed whenever a frame is presented.
struct PlayerLoopTimings
{
    uint64_t fixedBehaviourTicks;
    uint64_t physicsTicks;
    uint64_t behaviourUpdateTicks;
    uint64_t delayedCallTicks;
    uint64_t skinningTicks;
    uint64_t animationTicks;
    uint64_t renderingTicks;
    uint32_t fixedStepCount;
};

void PlayerLoop(int flags = 0, bool rendering = true, PlayerLoopFrameWorker* worker = nullptr);
const PlayerLoopTimings& GetPlayerLoopTimings();
bool IsInsidePlayerLoop();

// Renders every active display; with presentNow the frame is ended and presented at once.
void PlayerLoopRenderStep(bool presentNow);
// The GUI overlay of one display, drawn with sRGB writes off.
void RenderDisplayGUI(int displayIndex);
// End-of-frame delayed calls (coroutines waiting for the end of the frame), then EndOfFrameHook.
void PlayerLoopEndOfFrame();
// Presents the rendered frame that is pending (IsFramePendingPresent).
void PresentFrameNow();
// Present mode 1 presents every frame; mode 0 only the very first one (later frames are
// presented at the start of the next).
void PresentIfDeferred(int presentMode);

// Frames per second for a vsync count: refresh / vSyncCount, else the target frame rate; a
// result of 0 or less, or above 1000, becomes 1000.
float ComputeTargetFrameRate(int vSyncCount, float refreshRate, int32_t targetFrameRate);
// Stores the vsync frame rate in the time manager and runs its frame update.
void UpdateFrameTime();
// Tells the screen manager whether the mouse is inside the screen.
void UpdateCursorInsideWindow();

// The present flags, for the shell and for tests.
bool IsFramePendingPresent();
bool HasPresentedOnce();
// Clears both present flags and zeroes the timings (tests and player start).
void ResetPlayerLoopState();
