// AudioCustomFilter: the kit effect of a script component whose class defines OnAudioFilterRead.
// Its read callback, on the kit's mixer thread, hands each block to the script as a float array
// with the channel count and passes the script's result on. The effect sits in the wet group of
// the game object's audio source or on the listener's "FX_IgnoreVol" group, never in both; a
// source without clip can play it as its voice.
#pragma once
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"

class AudioListener;
class AudioSource;
class Component;
class MonoBehaviour;

extern const char* const kFilterOwnedTwiceMessage;

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour* behaviour);
    virtual ~AudioCustomFilter();

    // The effect, created bypassed on first use (null with audio disabled or when the kit refuses).
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    // Stops a source that plays this effect as its voice, then releases the effect.
    void Release();
    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }

    bool m_SavedBypassState = false;
    AudioSource* m_PlayingSource = nullptr; // plays the effect as its voice
    AudioSource* m_Source = nullptr;        // holds it in its wet group
    AudioListener* m_Listener = nullptr;    // holds it on "FX_IgnoreVol"

    // The kit's read callback; public for the kit's description and for tests.
    static AudioKit::Result Read(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int outChannels);

private:
    void* m_Domain = nullptr;
    AudioKit::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Behaviour;
    bool m_InRead = false;
};

// The filter of a script component on the game object (created on first use when its class has
// OnAudioFilterRead and its game object is active); null for any other component.
AudioCustomFilter* FindAudioCustomFilter(Component& component, bool create = true);
// The filter of a script component's effect (its user data).
AudioCustomFilter* GetAudioCustomFilterOfDSP(AudioKit::DSP* dsp);
// Destroys the filter of a script component that goes away (the component's destruction path).
void DestroyAudioCustomFilterOf(MonoBehaviour& behaviour);
// Saves every filter's bypass state into m_SavedBypassState, before the kit's dependants let go
// of the effects at a shutdown.
void SaveAudioCustomFilterBypassStates();
// Releases every filter's effect before the kit shuts down; each is made again on its next use.
void ReleaseAllAudioCustomFilterDSPs();
// After a kit restart: every script component's filter (made for a live one with OnAudioFilterRead
// that had none, bypassed while disabled) gets its effect again with the bypass state it had.
void RestoreAudioCustomFilters();
