// The engine side of the script classes VexelEngine.AudioClip, AudioListener, AudioSettings and
// AudioSource: the audio library's rows of the internal-call list (its binding block), which
// RegisterAudioInternalCalls registers; the player runs it at start-up. A null or destroyed
// script object raises the script's NullReferenceException.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    struct AudioClip_Instance;
    struct AudioSource_Instance;
}

void RegisterAudioInternalCalls();

namespace AudioClipScriptBindings
{
    float get_length(VexelEngine::AudioClip_Instance* self);
}

namespace AudioListenerScriptBindings
{
    void set_volume(float value);
    void set_pause(ManagedBool value);
}

namespace AudioSettingsScriptBindings
{
    int32_t get_speakerMode();
}

namespace AudioSourceScriptBindings
{
    using VexelEngine::AudioClip_Instance;
    using VexelEngine::AudioSource_Instance;
    float get_volume(AudioSource_Instance* self);
    void set_volume(AudioSource_Instance* self, float value);
    // Infinite and NaN values are refused with a warning.
    void set_pitch(AudioSource_Instance* self, float value);
    AudioClip_Instance* get_clip(AudioSource_Instance* self);
    void set_clip(AudioSource_Instance* self, AudioClip_Instance* value);
    // A delay in samples at 44100 Hz; a non-zero one is deprecated and warns.
    void Play(AudioSource_Instance* self, uint64_t delay);
    void Stop(AudioSource_Instance* self);
    ManagedBool get_isPlaying(AudioSource_Instance* self);
    // A null or destroyed clip does nothing.
    void PlayOneShot(AudioSource_Instance* self, AudioClip_Instance* clip, float volumeScale);
    void set_loop(AudioSource_Instance* self, ManagedBool value);
    void set_ignoreListenerVolume(AudioSource_Instance* self, ManagedBool value);
    void set_spatialBlend(AudioSource_Instance* self, float value);
    void set_dopplerLevel(AudioSource_Instance* self, float value);
    void set_priority(AudioSource_Instance* self, int32_t value);
    void set_minDistance(AudioSource_Instance* self, float value);
    void set_maxDistance(AudioSource_Instance* self, float value);
}
