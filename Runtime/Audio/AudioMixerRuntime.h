// The audio mixer runtime: a mixer's baked constant data (groups, effects, snapshots, exposed
// parameters) turned into a tree of kit channel groups with effect units, whose group gains and
// pitches, effect levels and parameters follow the current snapshot, moving toward a new one over a
// transition, with mute and solo, metering faders, sends into receives and ducking, and suspension
// of a silent mixer. The player loads no mixer asset; the constant data comes as bytes
// (WriteAudioMixerConstant / ReadAudioMixerConstant), and a mixer reaches the sources through the
// audio manager's mixer group references.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"

struct AudioMixerConstant
{
    struct Group
    {
        int32_t parent = -1; // -1 for the master (group 0)
        int32_t volumeParameter = -1;
        int32_t pitchParameter = -1;
        bool mute = false;
        bool solo = false;
        bool bypassEffects = false;
        uint32_t identity[4] = {};
        std::string name;
    };
    // Kinds: -5 "Duck Volume", -4 "Receive", -3 "Send", -2 "EmbeddedFader", 1 to 999 a built-in kit
    // effect of that type, 1000 and above the plug-in effect pluginNames[kind - 1000].
    struct Effect
    {
        int32_t kind = 0;
        int32_t group = 0;
        int32_t sendTarget = -1;       // a send's receive (or ducking) effect
        int32_t wetParameter = -1;     // its level in decibels
        int32_t dryReference = -1;     // the effect whose level scales its dry path
        bool bypass = false;
        std::vector<int32_t> parameters; // the parameter driving each of the effect's own, in order
    };
    struct Snapshot
    {
        std::vector<float> values; // one per parameter; volumes in decibels
        int32_t transition = 0;
        std::vector<std::pair<int32_t, int32_t>> overrides; // (parameter, transition kind)
    };
    std::vector<Group> groups;
    std::vector<Effect> effects;
    std::vector<std::string> pluginNames;
    std::vector<Snapshot> snapshots;
    int32_t parameterCount = 0;
    std::vector<int32_t> exposedParameters; // the parameter each exposed parameter drives
};

// The constant data as bytes (little-endian, counts before their lists) and back; reading refuses
// data that is cut short, has a count beyond what remains, or refers outside its own lists.
std::vector<uint8_t> WriteAudioMixerConstant(const AudioMixerConstant& constant);
bool ReadAudioMixerConstant(const uint8_t* bytes, size_t size, AudioMixerConstant& constant);

enum AudioMixerEffectKind : int32_t
{
    kMixerEffectDuckVolume = -5,
    kMixerEffectReceive = -4,
    kMixerEffectSend = -3,
    kMixerEffectEmbeddedFader = -2,
    kMixerEffectPluginBase = 1000
};

// A fader unit's record ("EmbeddedFader" or "VUFader"): the gain it moves to, its meters and the
// power and countdown of the mixer's suspension. The main thread writes targets and flags; the
// kit's mixer reads them and writes the meters.
struct AudioMixerFader
{
    enum : uint32_t
    {
        kApplyGain = 1,
        kMeterChannels = 2,
        kTrackPower = 4
    };
    std::atomic<float> targetGain{1.0f};
    float currentGain = 0;
    float rmsCoefficient = 0, peakDecay = 0, sampleDecay = 0;
    uint32_t holdLength = 0;
    std::atomic<uint32_t> flags{0};
    std::atomic<int64_t> suspendCountdown{0};
    std::atomic<float> power{0};
    float rms[8] = {}, peak[8] = {};
    std::atomic<float> rmsMax{0}, peakMax{0};
    void SetCoefficients(int outputRate);
};

class AudioMixerInstance
{
public:
    // Null when the kit is not running or the data has no group or snapshot. With suspend set, the
    // master's meter tracks the power the suspension compares.
    static AudioMixerInstance* Create(const AudioMixerConstant& constant, AudioKit::System* system, int startSnapshot, bool suspend = false);
    AudioMixerInstance() = default;
    ~AudioMixerInstance();
    AudioMixerInstance(const AudioMixerInstance&) = delete;
    AudioMixerInstance& operator=(const AudioMixerInstance&) = delete;

    // The kit group of the group with that identity, "MuteGroup" while the group is muted, null
    // when none has it.
    AudioKit::ChannelGroup* GetGroupOutput(const uint32_t identity[4]) const;
    AudioKit::ChannelGroup* GetMasterGroup() const { return m_Groups.empty() ? nullptr : m_Groups[0]; }
    // Moves toward a snapshot over the time in seconds (0: at the next update).
    void TransitionToSnapshot(int snapshot, float time);
    // Sets an exposed parameter (NaN: not set).
    void SetExposedParameter(int index, float value);
    // Answer whether the muted groups changed (their sources then route again).
    bool SetMute(int group, bool mute);
    bool SetSolo(int group, bool solo);
    // The master joins the output group.
    void Route(AudioKit::ChannelGroup* output);
    // Advances the transition and sends the changed group gains and pitches, effect levels and
    // parameters to the kit; then suspends a mixer without playing channels whose tracked power is
    // below the threshold (a power ratio; 0 never suspends), or resumes one with playing channels.
    void Update(float deltaTime, float suspendThreshold = 0);
    // Activates the master again; while it runs, the suspension waits another second of samples.
    void Resume();
    bool IsSuspended() const;
    float GetParameter(int index) const { return m_Current[size_t(index)]; }
    bool IsGroupMuted(int group) const { return m_Muted[size_t(group)]; }
    // An effect's kit unit (null when it could not be made) and the group's meter record.
    AudioKit::DSP* GetEffectDSP(int effect) const;
    const AudioMixerFader& GetGroupMeter(int group) const;

    // The kit read callbacks of the mixer's own units; public for the kit's descriptions.
    static AudioKit::Result FaderRead(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int outChannels);
    static AudioKit::Result SendRead(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int outChannels);
    static AudioKit::Result ReceiveRead(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int outChannels);
    static AudioKit::Result DuckRead(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int outChannels);

    struct EffectRuntime;
    struct GroupFaders
    {
        AudioMixerFader embedded;
        AudioMixerFader vu;
        AudioKit::DSP* vuDSP = nullptr;
    };

private:
    void ApplyMuteAndSolo();
    void CreateEffects();
    void ApplyBypass(size_t effect);
    bool AnyChannelPlaying(AudioKit::ChannelGroup* group) const;
    void Suspend();

    AudioMixerConstant m_Constant;
    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_MuteGroup = nullptr;
    std::vector<AudioKit::ChannelGroup*> m_Groups;
    std::vector<std::unique_ptr<GroupFaders>> m_Faders;
    std::vector<std::unique_ptr<EffectRuntime>> m_Effects;
    std::vector<std::vector<float>> m_ReceiveBuffers;
    std::vector<float> m_Start, m_Current, m_Applied, m_Exposed;
    std::vector<bool> m_Muted;
    int m_Snapshot = 0;
    float m_Progress = 1;
    float m_TransitionTime = 0;
    int m_OutputRate = 48000;
    int m_OutputChannels = 8;
    uint32_t m_BlockLength = 1024;
};

// What a mixer asset gives besides its constant data.
struct AudioMixerSettings
{
    std::string name = "AudioMixer";
    int startSnapshot = 0;
    bool updateUnscaled = false;          // stepped with the unscaled frame time
    bool enableSuspend = false;
    float suspendThresholdDecibels = -80; // the master's power below which a silent mixer suspends
    int32_t outputGroupReference = 0;     // a mixer group reference the master plays into (0: the device)
};

// The mixer object the audio manager keeps: its constant data and settings, and the instance made
// from them on demand while the kit runs (made again after a kit restart, and routed).
class AudioMixer
{
public:
    AudioMixer(const AudioMixerConstant& constant, const AudioMixerSettings& settings);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The instance, made and routed first when there is none; null, with "Mixer is not
    // initialized" logged, without a running kit.
    AudioMixerInstance* GetInstance();
    AudioMixerInstance* GetInstanceIfMade() const { return m_Instance; }
    // The per-frame step with the settings' suspension threshold.
    void Update(float deltaTime);
    // Mute and solo; sources route again when the muted groups change.
    void SetMute(int group, bool mute);
    void SetSolo(int group, bool solo);
    // Destroys the instance (the kit shuts down).
    void Cleanup();
    const AudioMixerSettings& GetSettings() const { return m_Settings; }

private:
    AudioMixerConstant m_Constant;
    AudioMixerSettings m_Settings;
    AudioMixerInstance* m_Instance = nullptr;
};

// The interpolation of a transition kind at progress p from a to b.
float AudioMixerTransition(int kind, float a, float b, float p);
// 0 at -80 dB or less, else 10^(dB / 20).
float AudioMixerDecibelsToGain(float decibels);
