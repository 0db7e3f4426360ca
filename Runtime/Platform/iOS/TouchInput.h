// The engine's touch table: 128 slots that follow each platform touch from its first to its last
// event, settled once a frame into the snapshot that the touch queries read, and the mouse input
// derived from it. Main thread only; touchFrame is also read by the accelerometer queue.
#pragma once
#include <atomic>
#include <cstdint>

class UITouch;

// The part of a slot that the touch queries return (68 bytes).
struct TouchRecord
{
    int32_t slotId;
    float screenPosition[2];
    float viewPosition[2];
    float moveDelta[2];
    float timeDelta;
    int32_t tapCount;
    int32_t phase;
    int32_t kind;
    float force;
    float maxForce;
    float majorRadius;
    float radiusTolerance;
    float altitudeAngle;
    float azimuthAngle;
};
static_assert(sizeof(TouchRecord) == 68, "the touch record is 68 bytes");

enum TouchPhase : int32_t { kTouchBegan = 0, kTouchMoved = 1, kTouchStationary = 2, kTouchEnded = 3, kTouchCanceled = 4 };
enum TouchKind : int32_t { kTouchDirect = 0, kTouchIndirect = 1, kTouchStylus = 2 };

struct TouchSlot
{
    TouchRecord record;
    // Retained; null marks a free slot.
    UITouch* uiTouch;
    uint32_t frameStamp;
    float lastTimestamp;
    int32_t pendingEndPhase;
};

enum { kMaxTouchCount = 128 };

struct TouchTable
{
    TouchSlot slots[kMaxTouchCount];
    // Slots up to the highest one in use.
    uint32_t usedCount;
};

struct TouchSnapshot
{
    TouchSlot entries[kMaxTouchCount];
    uint32_t count;
};

// The frame counter of touch input: 1 at start, one more after every UpdateTouches.
extern std::atomic<uint32_t> g_TouchFrame;

// Touch view modes of EngineSetViewTouchMode.
enum { kTouchModeIgnored = 0, kTouchModeMainView = 1 };

// touches: the event's changed touches (a UITouchSet), allTouches: the event's touches on screen.
void ProcessTouches(const void* touches, const void* allTouches);
void StartTouchInput();
void StopTouchInput();
// The frame's step: settles the table, takes the snapshot, frees finished slots, then the mouse
// emulation and the controllers.
void UpdateTouches();
void UpdateMouseFromTouches(int display);

// Queries of the input bindings.
int GetTouchCount();
// False, copying nothing, for an index not below the count.
bool GetTouch(int index, TouchRecord* destination);
bool IsTouchPressureSupported();
// Snapshot touches not ended or cancelled and not indirect.
int GetActiveTouchCount();

// Empty on this platform: the focus-loss reset and the resume-from-pause hook.
void ResetTouchInputOnFocusLoss();
void ResumeTouchInput();

// Inspection and the process-wide flags (tests).
const TouchTable& GetTouchTable();
const TouchSnapshot& GetTouchSnapshot();
// Forgets the cached pressure and stylus flags and the mouse emulation's memory.
void ResetTouchInputForTests();
