#include "Runtime/Audio/AudioScriptBindings.h"
#include <cmath>
#include <cstring>
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

void RegisterAudioInternalCalls() { VEXEL_AUDIO_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }

float AudioClipScriptBindings::get_length(VexelEngine::AudioClip_Instance* self) { return ScriptingObjectToNative<AudioClip>(self).GetLengthSec(); }

void AudioListenerScriptBindings::set_volume(float value)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetVolume(value);
}

void AudioListenerScriptBindings::set_pause(ManagedBool value)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(value != 0);
}

int32_t AudioSettingsScriptBindings::get_speakerMode()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->m_SpeakerMode : 0;
}

namespace AudioSourceScriptBindings
{
    namespace
    {
        AudioSource& Self(AudioSource_Instance* self) { return ScriptingObjectToNative<AudioSource>(self); }
    }

    float get_volume(AudioSource_Instance* self) { return Self(self).GetVolume(); }
    void set_volume(AudioSource_Instance* self, float value) { Self(self).SetVolume(value); }

    void set_pitch(AudioSource_Instance* self, float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        if ((bits & 0x7F800000u) == 0x7F800000u)
        {
            Object* object = ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(self));
            AudioLog(kAudioLogWarning,
                     std::isinf(value) ? "Attempt to set pitch to infinite value from script ignored!" : "Attempt to set pitch to NaN value from script ignored!",
                     object != nullptr ? object->GetInstanceID() : 0);
            return;
        }
        Self(self).SetPitch(value);
    }

    AudioClip_Instance* get_clip(AudioSource_Instance* self)
    {
        return reinterpret_cast<AudioClip_Instance*>(GetManagedWrapper(Self(self).GetAudioClip()));
    }

    void set_clip(AudioSource_Instance* self, AudioClip_Instance* value)
    {
        AudioSource& source = Self(self);
        source.SetAudioClip(dynamic_pptr_cast<AudioClip>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(value))));
    }

    void Play(AudioSource_Instance* self, uint64_t delay)
    {
        AudioSource& source = Self(self);
        if (delay != 0)
            AudioLog(kAudioLogWarning, "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", source.GetInstanceID());
        source.Play(-(double(delay) / 44100.0));
    }

    void Stop(AudioSource_Instance* self) { Self(self).Stop(true); }
    ManagedBool get_isPlaying(AudioSource_Instance* self) { return ScriptingBool(Self(self).IsPlaying()); }

    void PlayOneShot(AudioSource_Instance* self, AudioClip_Instance* clip, float volumeScale)
    {
        AudioSource& source = Self(self);
        if (AudioClip* native = dynamic_pptr_cast<AudioClip>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(clip))))
            source.PlayOneShot(*native, volumeScale);
    }

    void set_loop(AudioSource_Instance* self, ManagedBool value) { Self(self).SetLoop(value != 0); }
    void set_ignoreListenerVolume(AudioSource_Instance* self, ManagedBool value) { Self(self).SetIgnoreListenerVolume(value != 0); }
    void set_spatialBlend(AudioSource_Instance* self, float value) { Self(self).SetSpatialBlend(value); }
    void set_dopplerLevel(AudioSource_Instance* self, float value) { Self(self).SetDopplerLevel(value); }
    void set_priority(AudioSource_Instance* self, int32_t value) { Self(self).SetPriority(value); }
    void set_minDistance(AudioSource_Instance* self, float value) { Self(self).SetMinDistance(value); }
    void set_maxDistance(AudioSource_Instance* self, float value) { Self(self).SetMaxDistance(value); }
}
