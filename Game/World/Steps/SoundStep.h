// SoundStep: plays a sound of the step registry on its target's audio source (added when the
// target has none), set up fully three-dimensional with the step's distances and Doppler level:
// looped sounds replace the source's clip and play it (repeating only when the source loops),
// others play once through the session's sound player (its effects volume) or, without one,
// straight on the source.
#pragma once
#include "Game/World/Steps/Step.h"

constexpr const char* kSoundStepUnknownSoundMessage = "SoundStep: no sound named ";
constexpr const char* kSoundStepNoTargetMessage = "SoundStep: no target to play on, kind ";
// Each sound played: "SoundStep: played <sound> on <target object> at frame <Time.frameCount>".
constexpr const char* kSoundStepPlayedMessage = "SoundStep: played ";

struct SoundStep_Instance : Step_Instance
{
    StepTarget_Instance* target;         // element, CameraObject
    ManagedString* audioReferenceName;  // empty
    ManagedBool loop;                   // false
    float volume;                       // 1
    float max_distance;                 // 1000
    float min_distance;                 // 500
    float doppler_scale;                // 0
};

extern ManagedClassRecord SoundStep_Class;

void DefineSoundStepClass(ManagedImage* image);
