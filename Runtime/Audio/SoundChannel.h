// SoundChannelInstance: the engine's record of one voice of a loaded sound. Parameters set before
// the kit channel exists are buffered with pending bits and written once it is bound. Callers hold
// SoundChannel, a weak handle that turns null when the instance dies (the kit reports the end).
#pragma once
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/SoundHandle.h"

// What owns a channel (the audio source): told when the channel goes and when its voice changes
// between real and virtual.
class SoundChannelOwner
{
public:
    virtual void RemoveChannel(SoundChannelInstance& channel) = 0;
    virtual void UpdateEffectActivity(bool force) = 0;

protected:
    ~SoundChannelOwner() = default;
};

class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(WeakPtrSharedData* shared); // takes one reference
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    static SoundChannel Create(const SoundHandle& sound, bool paused);
    // The instance, or null once it died.
    SoundChannelInstance* operator->() const;
    SoundChannelInstance* Get() const;
    bool IsAlive() const { return Get() != nullptr; }
    bool IsSet() const { return m_Shared != nullptr; }

private:
    WeakPtrSharedData* m_Shared = nullptr;
};

class SoundChannelSharedDefs
{
public:
    virtual ~SoundChannelSharedDefs() {}
};

class SoundChannelInstance : public SoundChannelSharedDefs
{
public:
    static const char* UserDataTypeText() { return "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]"; }

    enum ThreeDBits : uint16_t
    {
        k3DPosition = 1 << 0, k3DVelocity = 1 << 1, k3DConeOrientation = 1 << 2,
        k3DConeSettings = (1 << 3) | (1 << 4) | (1 << 5), k3DDopplerLevel = 1 << 6,
        k3DMinMaxDistance = (1 << 7) | (1 << 8), k3DPanLevel = 1 << 9, k3DSpread = 1 << 10,
        k3DCallback = 1 << 11, k3DChannelGroup = 1 << 12
    };
    enum OtherBits : uint16_t
    {
        kDelayHighBase = 1 << 0, kDelayLowBase = 1 << 4, kPan = 1 << 8, kPositionPCM = 1 << 9,
        kPositionMS = 1 << 10, kPriority = 1 << 11, kReverb = 1 << 12, kMute = 1 << 13, kLoop = 1 << 14,
        kAnyPending = 1 << 15
    };

    struct ParameterBuffer
    {
        AudioKit::Vector position{}, velocity{}, coneOrientation{};
        float coneInsideAngle = 0, coneOutsideAngle = 0, coneOutsideVolume = 0;
        float dopplerLevel = 0;
        float minDistance = 0, maxDistance = 0;
        float panLevel = 0;
        float spread = 0;
        AudioKit::ChannelCallback callback = nullptr;
        AudioKit::ChannelGroup* channelGroup = nullptr;
        uint32_t delayHigh[AudioKit::kDelayTypeCount] = {};
        uint32_t delayLow[AudioKit::kDelayTypeCount] = {};
        float pan = 0;
        uint32_t positionPCM = 0;
        uint32_t positionMS = 0;
        int32_t priority = 0;
        AudioKit::ReverbChannelProperties reverb{};
        bool mute = false;
        bool loop = false;
        uint16_t pending3D = 0;
        uint16_t pendingOther = 0;

        // Writes every pending parameter, in a fixed order, and clears the bits.
        void Apply(AudioKit::Channel* channel);
    };

    SoundChannelInstance(const SoundHandle& sound, bool paused);
    ~SoundChannelInstance() override;

    void SetKitChannel(AudioKit::Channel* channel);
    AudioKit::Channel* GetKitChannel() const { return m_KitChannel; }
    void ApplyBufferedParameters();
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    // A channel still waiting for its kit channel is marked so the sound manager skips it.
    void Stop();
    // Retries positions the kit refused while the sound was not ready.
    void Update();
    static AudioKit::Result KitChannelCallback(AudioKit::Channel* channel, AudioKit::ChannelCallbackType type, void* data1, void* data2);

    AudioKit::Result isPlaying(bool* playing);
    AudioKit::Result isVirtual(bool* isVirtual);
    AudioKit::Result getReverbProperties(AudioKit::ReverbChannelProperties* properties);
    AudioKit::Result getDelay(AudioKit::DelayType type, uint32_t* high, uint32_t* low);

    AudioKit::Result set3DAttributes(const AudioKit::Vector* position, const AudioKit::Vector* velocity);
    AudioKit::Result set3DDopplerLevel(float level);
    AudioKit::Result set3DMinMaxDistance(float minDistance, float maxDistance);
    AudioKit::Result set3DPanLevel(float level);
    AudioKit::Result set3DSpread(float spread);
    AudioKit::Result setChannelGroup(AudioKit::ChannelGroup* group);
    AudioKit::Result setDelay(AudioKit::DelayType type, uint32_t high, uint32_t low);
    AudioKit::Result setMute(bool mute);
    AudioKit::Result setPan(float pan);
    AudioKit::Result setPriority(int priority);
    AudioKit::Result setReverbProperties(const AudioKit::ReverbChannelProperties* properties);
    AudioKit::Result SetPositionPCM(uint32_t position);
    AudioKit::Result SetLoop(bool loop);

    const ParameterBuffer& GetBuffer() const { return m_Buffer; }
    bool IsWaiting() const { return m_WaitingNode.IsLinked(); }
    bool IsStopRequested() const { return m_StopRequested; }
    WeakPtrSharedData* GetSharedData() const { return m_Shared; }
    const SoundHandle& GetSound() const { return m_Sound; }

    // Written by the owning source, then applied with UpdateVolume, UpdatePitch or UpdatePauseState.
    float m_SourceVolume = 1;
    float m_OneShotScale = 1;
    float m_Pitch = 1;
    float m_BaseFrequency = 1;
    bool m_Paused;
    SoundChannelOwner* m_Owner = nullptr;
    enum { kFlagUseOneShotScale = 1 << 0 };
    uint32_t m_Flags = 0;

    ListNode<SoundChannelInstance> m_SoundNode;   // the sound's list of its channels
    ListNode<SoundChannelInstance> m_WaitingNode; // the sound's channels still waiting to be bound
    ListNode<SoundChannelInstance> m_ManagerNode; // the sound manager's list of every channel

private:
    // Marks bits pending while unbound (answers true), clears them once bound.
    bool Buffer3D(uint16_t bits);
    bool BufferOther(uint16_t bits);
    // Reports a kit answer; kErrInvalidObject from the bound channel marks the voice ended, unlogged.
    AudioKit::Result Send(AudioKit::Result result, int line, const char* text);

    ParameterBuffer m_Buffer;
    SoundUserDataGeneric m_UserData;
    AudioKit::Channel* m_KitChannel = nullptr;
    bool m_KitEnded = false; // the kit ended the bound voice; its end callback is still to come
    SoundHandle m_Sound;
    bool m_StopRequested = false;
    WeakPtrSharedData* m_Shared;
};
