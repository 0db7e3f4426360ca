// The audio mixer runtime: a mixer's baked constant data (groups, snapshots, exposed parameters)
// turned into a tree of kit channel groups whose volumes and pitches follow the current snapshot,
// moving toward a new one over a transition, with mute and solo. The player loads no mixer asset;
// the constant data comes as bytes (WriteAudioMixerConstant / ReadAudioMixerConstant), and a mixer
// reaches the sources through the audio manager's mixer group references. Effects are not built.
#pragma once
#include <cstdint>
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
    struct Snapshot
    {
        std::vector<float> values; // one per parameter; volumes in decibels
        int32_t transition = 0;
        std::vector<std::pair<int32_t, int32_t>> overrides; // (parameter, transition kind)
    };
    std::vector<Group> groups;
    std::vector<Snapshot> snapshots;
    int32_t parameterCount = 0;
    std::vector<int32_t> exposedParameters; // the parameter each exposed parameter drives
};

// The constant data as bytes (little-endian, counts before their lists) and back; reading refuses
// data that is cut short, has a count beyond what remains, or refers outside its own lists.
std::vector<uint8_t> WriteAudioMixerConstant(const AudioMixerConstant& constant);
bool ReadAudioMixerConstant(const uint8_t* bytes, size_t size, AudioMixerConstant& constant);

class AudioMixerInstance
{
public:
    // Null when the kit is not running or the data has no group or snapshot.
    static AudioMixerInstance* Create(const AudioMixerConstant& constant, AudioKit::System* system, int startSnapshot);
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
    void SetMute(int group, bool mute);
    void SetSolo(int group, bool solo);
    // The master joins the output group.
    void Route(AudioKit::ChannelGroup* output);
    // Advances the transition and sends the changed group volumes and pitches to the kit.
    void Update(float deltaTime);
    float GetParameter(int index) const { return m_Current[size_t(index)]; }
    bool IsGroupMuted(int group) const { return m_Muted[size_t(group)]; }

private:
    void ApplyMuteAndSolo();

    AudioMixerConstant m_Constant;
    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_MuteGroup = nullptr;
    std::vector<AudioKit::ChannelGroup*> m_Groups;
    std::vector<float> m_Start, m_Current, m_Applied, m_Exposed;
    std::vector<bool> m_Muted;
    int m_Snapshot = 0;
    float m_Progress = 1;
    float m_TransitionTime = 0;
};

// The interpolation of a transition kind at progress p from a to b.
float AudioMixerTransition(int kind, float a, float b, float p);
// 0 at -80 dB or less, else 10^(dB / 20).
float AudioMixerDecibelsToGain(float decibels);
