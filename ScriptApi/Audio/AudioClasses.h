// VexelEngine.AudioClip (the clip's length and the script's sample callbacks), AudioListener (the
// listener volume and pause), AudioSettings (the speaker mode and the configuration-change event)
// and AudioSource (play, stop and the source's parameters). Engine operations are rows of
// Runtime/Mono/ScriptingAPI/InternalCallList.h.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Behaviour.h"

namespace VexelEngine
{
    struct AudioClip_Instance : Object_Instance
    {
        ManagedDelegate* m_PCMReaderCallback;      // AudioClip/PCMReaderCallback(float[])
        ManagedDelegate* m_PCMSetPositionCallback; // AudioClip/PCMSetPositionCallback(int)
    };
    struct AudioSource_Instance : Behaviour_Instance
    {
    };
    struct AudioSettings_Statics
    {
        ManagedDelegate* OnAudioConfigurationChanged; // AudioSettings/AudioConfigurationChangeHandler(bool)
    };

    extern ManagedClassRecord AudioClip_Class;
    extern ManagedClassRecord PCMReaderCallback_Class;
    extern ManagedClassRecord PCMSetPositionCallback_Class;
    extern ManagedClassRecord AudioListener_Class;
    extern ManagedClassRecord AudioSettings_Class;
    extern ManagedClassRecord AudioConfigurationChangeHandler_Class;
    extern ManagedClassRecord AudioSource_Class;

    float AudioClip_get_length(AudioClip_Instance* self, const MethodRecord* method);
    // Called by the engine for a clip whose samples a script makes: hand the block to the
    // callbacks (nothing without one).
    void AudioClip_InvokePCMReaderCallback_Internal(AudioClip_Instance* self, ManagedArray* data, const MethodRecord* method);
    void AudioClip_InvokePCMSetPositionCallback_Internal(AudioClip_Instance* self, int32_t position, const MethodRecord* method);

    void AudioListener_set_volume(void*, float value, const MethodRecord* method);
    void AudioListener_set_pause(void*, ManagedBool value, const MethodRecord* method);

    int32_t AudioSettings_get_speakerMode(void*, const MethodRecord* method);
    void AudioSettings_add_OnAudioConfigurationChanged(void*, ManagedDelegate* handler, const MethodRecord* method);
    void AudioSettings_remove_OnAudioConfigurationChanged(void*, ManagedDelegate* handler, const MethodRecord* method);
    // Called by the engine once per configuration change.
    void AudioSettings_InvokeOnAudioConfigurationChanged(void*, ManagedBool deviceWasChanged, const MethodRecord* method);

    float AudioSource_get_volume(AudioSource_Instance* self, const MethodRecord* method);
    void AudioSource_set_volume(AudioSource_Instance* self, float value, const MethodRecord* method);
    void AudioSource_set_pitch(AudioSource_Instance* self, float value, const MethodRecord* method);
    AudioClip_Instance* AudioSource_get_clip(AudioSource_Instance* self, const MethodRecord* method);
    void AudioSource_set_clip(AudioSource_Instance* self, AudioClip_Instance* value, const MethodRecord* method);
    void AudioSource_Play(AudioSource_Instance* self, const MethodRecord* method);
    void AudioSource_Play_Delay(AudioSource_Instance* self, uint64_t delay, const MethodRecord* method);
    void AudioSource_Stop(AudioSource_Instance* self, const MethodRecord* method);
    ManagedBool AudioSource_get_isPlaying(AudioSource_Instance* self, const MethodRecord* method);
    void AudioSource_PlayOneShot(AudioSource_Instance* self, AudioClip_Instance* clip, const MethodRecord* method);
    void AudioSource_PlayOneShot_Scale(AudioSource_Instance* self, AudioClip_Instance* clip, float volumeScale, const MethodRecord* method);
    void AudioSource_set_loop(AudioSource_Instance* self, ManagedBool value, const MethodRecord* method);
    void AudioSource_set_ignoreListenerVolume(AudioSource_Instance* self, ManagedBool value, const MethodRecord* method);
    void AudioSource_set_spatialBlend(AudioSource_Instance* self, float value, const MethodRecord* method);
    void AudioSource_set_dopplerLevel(AudioSource_Instance* self, float value, const MethodRecord* method);
    void AudioSource_set_priority(AudioSource_Instance* self, int32_t value, const MethodRecord* method);
    void AudioSource_set_minDistance(AudioSource_Instance* self, float value, const MethodRecord* method);
    void AudioSource_set_maxDistance(AudioSource_Instance* self, float value, const MethodRecord* method);
}
