// AnimationEvent: a named script call placed at a time on a clip's timeline, with its arguments,
// and the references to whoever sends it, set for one send only. Also the animator's state and
// clip information records, which an event hands to scripts as they are.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class AnimationState;

// The animator's description of the state that plays a clip (36 bytes, copied as it is).
struct AnimatorStateInfo
{
    int32_t shortNameHash = 0;
    int32_t nameHash = 0;
    int32_t fullPathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;
    float speedMultiplier = 0.0f;
    int32_t tagHash = 0;
    int32_t loop = 0;
};
static_assert(sizeof(AnimatorStateInfo) == 36, "the state information scripts receive");

// The clip an animator plays and its weight (8 bytes).
struct AnimatorClipInfo
{
    int32_t clipInstanceID = 0;
    float weight = 0.0f;
};
static_assert(sizeof(AnimatorClipInfo) == 8, "the clip information scripts receive");

// Who fired an event, as scripts see it.
enum AnimationEventSource : int32_t
{
    kAnimationEventSourceNone = 0,
    kAnimationEventSourceLegacy = 1,
    kAnimationEventSourceAnimator = 2
};

struct AnimationEvent
{
    float time = 0.0f;
    EngineString functionName;
    // The string argument.
    EngineString data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    // Also the argument of enum parameters.
    int32_t intParameter = 0;
    // Handed to scripts; the dispatch does not read it.
    int32_t messageOptions = 0;

    // Set for one send, never stored.
    AnimationState* stateSender = nullptr;
    const AnimatorStateInfo* animatorStateInfo = nullptr;
    const AnimatorClipInfo* animatorClipInfo = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    // The remapper visits only the object argument.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A clip's events, in stored order (expected ascending by time; nothing sorts them).
typedef std::vector<AnimationEvent, StlLabelAllocator<AnimationEvent, kMemAnimation>> AnimationEventList;
