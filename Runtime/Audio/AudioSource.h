// AudioSource (class 82): plays sound at a game object. One main voice for its clip (or, without a
// clip, the script filter of its game object), any number of one-shot voices, a dry group its
// voices play into and a wet group with the game object's filter effects, routed to one of the
// audio manager's four output groups. Play starts at the next audio update, on the DSP clock when
// scheduled. Each frame (or fixed step under a Rigidbody) the voices are placed in 3D relative to
// the active listener through the four distance curves, or handed to a spatializer effect.
#pragma once
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class AudioCustomFilter;
struct AudioSpatializerData;

// A reference to a mixer group. No mixer group class is loaded by the player, so the reference is
// kept as its instance id and resolved by the audio manager's mixers.
struct AudioMixerGroupReference
{
    InstanceID instanceID = 0;
    static const char* GetTypeString() { return "PPtr<AudioMixerGroup>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPPtr(instanceID, transfer); }
};

class AudioSource : public AudioBehaviour, public SoundChannelOwner
{
    VEXEL_DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour, false)
public:
    enum RolloffMode : int32_t { kRolloffLogarithmic = 0, kRolloffLinear = 1, kRolloffCustom = 2 };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void SetDefaultValues() override;
    void Reset() override { Super::Reset(); SetDefaultValues(); }
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Start time: 0 at once, negative a delay from now, positive a time on the audio clock (s).
    void Play(double startTime = 0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    bool IsPlaying() const;

    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetPriority(int priority);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetDopplerLevel(float level);
    void SetLoop(bool loop);
    void SetMute(bool mute);
    void SetSpatialize(bool spatialize);
    void SetIgnoreListenerVolume(bool ignore);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetSpatialBlend(float blend);

    // Called by the audio manager.
    void UpdatePauseState();
    void ApplyOutputRouting();
    void UpdateAllChannels3D();
    // The voice starts when the manager takes the source from its waiting list.
    void StartScheduled(double startTime);
    // Drops the kit objects before the kit shuts down.
    void ReleaseAudioResources();
    void AttachFiltersToWetGroup();

    // SoundChannelOwner.
    void RemoveChannel(SoundChannelInstance& channel) override;
    void UpdateEffectActivity(bool force) override;

    float GetAttenuation();
    // The room level (hundredths of a decibel) of a reverb send mix.
    static float ReverbRoomLevel(float mix);
    static float RolloffCallback(AudioKit::Channel* channel, float distance);

    const SoundChannel& GetMainChannel() const { return m_Channel; }
    // The spatializer effect on the dry group and the record it reads, while Spatialize is set
    // and the audio settings name a spatializer that was found.
    AudioKit::DSP* GetSpatializerDSP() const { return m_SpatializerDSP; }
    AudioSpatializerData* GetSpatializerData() const { return m_SpatializerData; }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    bool HasScheduledStart() const { return m_HasScheduledStart; }
    size_t GetOneShotCount() const;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Serialized.
    AudioMixerGroupReference m_OutputAudioMixerGroup;
    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1;
    float m_Pitch = 1;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Spatialize = false;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1;
    float m_MinDistance = 1;
    float m_MaxDistance = 500;
    float m_Pan2D = 0;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve{kMemAudio};
    AnimationCurve m_PanLevelCustomCurve{kMemAudio};
    AnimationCurve m_SpreadCustomCurve{kMemAudio};
    AnimationCurve m_ReverbZoneMixCustomCurve{kMemAudio};

    ListNode<AudioSource> m_ActiveNode;
    ListNode<AudioSource> m_WaitingNode;
    ListNode<AudioSource> m_AllNode; // every source that owns kit groups
    double m_StartTime = 0;

private:
    struct OneShot
    {
        ListNode<OneShot> node;
        SoundChannel channel;
    };

    void ApplyAll();
    bool BuildOutputGroups();
    void UpdateChannel3D(SoundChannelInstance& channel);
    float CurveValue(AnimationCurve& curve, float distance) const;
    float DistanceToListener() const;
    // The filter effects of the game object's script components, in component order.
    void CollectFilterDSPs(dynamic_array<AudioKit::DSP*>& dsps, bool create);
    void DropMainChannel();
    // Forgets every one-shot record (their voices no longer report to this source).
    void DropOneShots();
    template<class F> void ForEachVoice(F&& apply);
    void SendVolume();
    void ReleaseSpatializer();
    // Every voice virtual, a source without a live main voice and one-shots not bound counting so.
    bool AllVoicesVirtual();
    void LoadFromVersion1(float minVolume, float maxVolume, float rolloffFactor);
    template<class TransferFunction> void TransferCurves(TransferFunction& transfer);

    SoundChannel m_Channel;
    ListNode<OneShot> m_OneShots;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_HasScheduledStart = false;
    bool m_HasScheduledEnd = false;
    int32_t m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition;
    uint64_t m_PauseStart = 0;
    uint32_t m_StartSample = 0;
    bool m_Paused = true;
    AudioKit::DSP* m_PlayingDSP = nullptr;
    AudioKit::DSP* m_SpatializerDSP = nullptr;
    AudioSpatializerData* m_SpatializerData = nullptr; // inside the spatializer's state
    bool m_LoadedFromOlderVersion = false;
    float m_SpatialBlendValue = 0; // the last placement's spatial blend
};
