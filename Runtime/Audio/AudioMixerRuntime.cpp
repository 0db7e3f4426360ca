#include "Runtime/Audio/AudioMixerRuntime.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    const char* const kAudioMixerRuntimeSource = "Runtime/Audio/mixer/audiomixerruntime";

    // Kit failures of the mixer runtime are printed, and the step goes on.
    void Printed(AudioKit::Result result, int line)
    {
        if (result != AudioKit::kOk)
            ConsolePrintf("FMOD error in %s line %d: code=%s (%d)\n", kAudioMixerRuntimeSource, line, AudioKit::ResultString(result), int(result));
    }
#define VEXEL_MIXER_CHECK(CALL) Printed((CALL), __LINE__)

    struct ByteWriter
    {
        std::vector<uint8_t> bytes;
        template<class T> void Put(T value)
        {
            const size_t at = bytes.size();
            bytes.resize(at + sizeof(T));
            std::memcpy(bytes.data() + at, &value, sizeof(T));
        }
        void PutString(const std::string& text)
        {
            Put(uint32_t(text.size()));
            bytes.insert(bytes.end(), text.begin(), text.end());
        }
    };

    struct ByteReader
    {
        const uint8_t* bytes;
        size_t size;
        size_t at = 0;
        bool ok = true;
        template<class T> T Get()
        {
            T value{};
            if (!ok || size - at < sizeof(T))
            {
                ok = false;
                return value;
            }
            std::memcpy(&value, bytes + at, sizeof(T));
            at += sizeof(T);
            return value;
        }
        // A count whose entries, each at least minimum bytes, fit in what remains.
        uint32_t Count(size_t minimum)
        {
            const uint32_t count = Get<uint32_t>();
            if (ok && minimum > 0 && count > (size - at) / minimum)
                ok = false;
            return ok ? count : 0;
        }
        std::string GetString()
        {
            const uint32_t length = Count(1);
            std::string text(reinterpret_cast<const char*>(bytes + at), ok ? length : 0);
            at += ok ? length : 0;
            return text;
        }
    };
}

float AudioMixerDecibelsToGain(float decibels) { return decibels <= -80.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f); }

float AudioMixerTransition(int kind, float a, float b, float p)
{
    switch (kind)
    {
    case 1: return a + (3 * p * p - 2 * p * p * p) * (b - a);
    case 2: return a + p * p * (b - a);
    case 3: return a + std::sqrt(p) * (b - a);
    case 4: return p > 0.000000001f ? b : a;
    case 5: return p >= 1.0f ? b : a;
    default: return a + p * (b - a);
    }
}

std::vector<uint8_t> WriteAudioMixerConstant(const AudioMixerConstant& constant)
{
    ByteWriter w;
    w.Put(uint32_t(constant.parameterCount));
    w.Put(uint32_t(constant.groups.size()));
    for (const AudioMixerConstant::Group& group : constant.groups)
    {
        w.Put(group.parent);
        w.Put(group.volumeParameter);
        w.Put(group.pitchParameter);
        w.Put(uint8_t(group.mute));
        w.Put(uint8_t(group.solo));
        w.Put(uint8_t(group.bypassEffects));
        for (uint32_t word : group.identity)
            w.Put(word);
        w.PutString(group.name);
    }
    w.Put(uint32_t(constant.snapshots.size()));
    for (const AudioMixerConstant::Snapshot& snapshot : constant.snapshots)
    {
        for (int32_t i = 0; i < constant.parameterCount; ++i)
            w.Put(size_t(i) < snapshot.values.size() ? snapshot.values[size_t(i)] : 0.0f);
        w.Put(snapshot.transition);
        w.Put(uint32_t(snapshot.overrides.size()));
        for (const auto& entry : snapshot.overrides)
        {
            w.Put(entry.first);
            w.Put(entry.second);
        }
    }
    w.Put(uint32_t(constant.exposedParameters.size()));
    for (int32_t parameter : constant.exposedParameters)
        w.Put(parameter);
    return w.bytes;
}

bool ReadAudioMixerConstant(const uint8_t* bytes, size_t size, AudioMixerConstant& constant)
{
    ByteReader r{bytes, size};
    AudioMixerConstant read;
    read.parameterCount = int32_t(r.Count(4)); // each snapshot holds a float per parameter
    const uint32_t groups = r.Count(12 + 3 + 16 + 4);
    for (uint32_t i = 0; i < groups && r.ok; ++i)
    {
        AudioMixerConstant::Group group;
        group.parent = r.Get<int32_t>();
        group.volumeParameter = r.Get<int32_t>();
        group.pitchParameter = r.Get<int32_t>();
        group.mute = r.Get<uint8_t>() != 0;
        group.solo = r.Get<uint8_t>() != 0;
        group.bypassEffects = r.Get<uint8_t>() != 0;
        for (uint32_t& word : group.identity)
            word = r.Get<uint32_t>();
        group.name = r.GetString();
        // A parent comes before its children, so the tree has no cycle.
        const bool parentOk = i == 0 ? group.parent == -1 : group.parent >= 0 && uint32_t(group.parent) < i;
        const auto parameterOk = [&](int32_t p) { return p >= -1 && p < read.parameterCount; };
        if (!parentOk || !parameterOk(group.volumeParameter) || !parameterOk(group.pitchParameter))
            r.ok = false;
        read.groups.push_back(group);
    }
    const uint32_t snapshots = r.Count(size_t(read.parameterCount) * 4 + 8);
    for (uint32_t i = 0; i < snapshots && r.ok; ++i)
    {
        AudioMixerConstant::Snapshot snapshot;
        for (int32_t p = 0; p < read.parameterCount; ++p)
            snapshot.values.push_back(r.Get<float>());
        snapshot.transition = r.Get<int32_t>();
        const uint32_t overrides = r.Count(8);
        for (uint32_t o = 0; o < overrides && r.ok; ++o)
        {
            const int32_t parameter = r.Get<int32_t>();
            const int32_t kind = r.Get<int32_t>();
            if (parameter < 0 || parameter >= read.parameterCount)
                r.ok = false;
            snapshot.overrides.emplace_back(parameter, kind);
        }
        read.snapshots.push_back(std::move(snapshot));
    }
    const uint32_t exposed = r.Count(4);
    for (uint32_t i = 0; i < exposed && r.ok; ++i)
    {
        const int32_t parameter = r.Get<int32_t>();
        if (parameter < 0 || parameter >= read.parameterCount)
            r.ok = false;
        read.exposedParameters.push_back(parameter);
    }
    if (!r.ok || r.at != size)
        return false;
    constant = std::move(read);
    return true;
}

AudioMixerInstance* AudioMixerInstance::Create(const AudioMixerConstant& constant, AudioKit::System* system, int startSnapshot)
{
    if (system == nullptr || constant.groups.empty() || constant.snapshots.empty())
        return nullptr;
    AudioMixerInstance* mixer = VEXEL_NEW(AudioMixerInstance, kMemAudio);
    mixer->m_Constant = constant;
    mixer->m_System = system;
    mixer->m_Snapshot = std::clamp(startSnapshot, 0, int(constant.snapshots.size()) - 1);
    VEXEL_MIXER_CHECK(system->createChannelGroup("MuteGroup", &mixer->m_MuteGroup));
    if (mixer->m_MuteGroup != nullptr)
        VEXEL_MIXER_CHECK(mixer->m_MuteGroup->setMute(true));
    for (const AudioMixerConstant::Group& group : constant.groups)
    {
        AudioKit::ChannelGroup* kitGroup = nullptr;
        VEXEL_MIXER_CHECK(system->createChannelGroup(group.name.c_str(), &kitGroup));
        mixer->m_Groups.push_back(kitGroup);
    }
    for (size_t i = 0; i < constant.groups.size(); ++i)
    {
        AudioKit::ChannelGroup* parent = i == 0 ? mixer->m_MuteGroup : mixer->m_Groups[size_t(constant.groups[i].parent)];
        if (parent != nullptr && mixer->m_Groups[i] != nullptr)
            VEXEL_MIXER_CHECK(parent->addGroup(mixer->m_Groups[i]));
    }
    const size_t count = size_t(constant.parameterCount);
    mixer->m_Start = constant.snapshots[0].values;
    mixer->m_Start.resize(count, 0.0f);
    mixer->m_Current = mixer->m_Start;
    const float unset = -std::numeric_limits<float>::infinity();
    mixer->m_Applied.assign(count, unset);
    mixer->m_Exposed.assign(constant.exposedParameters.size(), unset);
    mixer->m_Muted.assign(constant.groups.size(), false);
    mixer->ApplyMuteAndSolo();
    mixer->Update(0);
    return mixer;
}

AudioMixerInstance::~AudioMixerInstance()
{
    for (AudioKit::ChannelGroup* group : m_Groups)
        if (group != nullptr)
            VEXEL_MIXER_CHECK(group->release());
    if (m_MuteGroup != nullptr)
        VEXEL_MIXER_CHECK(m_MuteGroup->release());
    if (m_System != nullptr)
        VEXEL_MIXER_CHECK(m_System->update());
}

AudioKit::ChannelGroup* AudioMixerInstance::GetGroupOutput(const uint32_t identity[4]) const
{
    for (size_t i = 0; i < m_Constant.groups.size(); ++i)
        if (std::memcmp(m_Constant.groups[i].identity, identity, sizeof(m_Constant.groups[i].identity)) == 0)
            return m_Muted[i] ? m_MuteGroup : m_Groups[i];
    return nullptr;
}

void AudioMixerInstance::TransitionToSnapshot(int snapshot, float time)
{
    if (snapshot < 0 || size_t(snapshot) >= m_Constant.snapshots.size())
        return;
    m_Start = m_Current;
    m_Snapshot = snapshot;
    m_Progress = 0;
    m_TransitionTime = std::max(time, 0.0f);
}

void AudioMixerInstance::SetExposedParameter(int index, float value)
{
    if (index >= 0 && size_t(index) < m_Exposed.size())
        m_Exposed[size_t(index)] = std::isnan(value) ? -std::numeric_limits<float>::infinity() : value;
}

void AudioMixerInstance::SetMute(int group, bool mute)
{
    if (group >= 0 && size_t(group) < m_Constant.groups.size())
        m_Constant.groups[size_t(group)].mute = mute;
    ApplyMuteAndSolo();
}

void AudioMixerInstance::SetSolo(int group, bool solo)
{
    if (group >= 0 && size_t(group) < m_Constant.groups.size())
        m_Constant.groups[size_t(group)].solo = solo;
    ApplyMuteAndSolo();
}

// With a solo anywhere, a group is muted unless it or an ancestor is soloed; without, when it or an
// ancestor is muted.
void AudioMixerInstance::ApplyMuteAndSolo()
{
    const std::vector<AudioMixerConstant::Group>& groups = m_Constant.groups;
    const bool anySolo = std::any_of(groups.begin(), groups.end(), [](const AudioMixerConstant::Group& g) { return g.solo; });
    for (size_t i = 0; i < groups.size(); ++i)
    {
        bool soloed = false, muted = false;
        for (int32_t g = int32_t(i); g >= 0; g = groups[size_t(g)].parent)
        {
            soloed = soloed || groups[size_t(g)].solo;
            muted = muted || groups[size_t(g)].mute;
        }
        m_Muted[i] = anySolo ? !soloed : muted;
    }
}

void AudioMixerInstance::Route(AudioKit::ChannelGroup* output)
{
    AudioKit::ChannelGroup* master = GetMasterGroup();
    if (master != nullptr && output != nullptr)
        VEXEL_MIXER_CHECK(output->addGroup(master));
}

void AudioMixerInstance::Update(float deltaTime)
{
    m_Progress = m_TransitionTime == 0 ? 1.0f : std::min(1.0f, m_Progress + deltaTime / m_TransitionTime);
    const AudioMixerConstant::Snapshot& target = m_Constant.snapshots[size_t(m_Snapshot)];
    for (size_t p = 0; p < m_Current.size(); ++p)
    {
        const float a = m_Start[p], b = p < target.values.size() ? target.values[p] : 0.0f;
        int kind = target.transition;
        for (const auto& entry : target.overrides)
            if (size_t(entry.first) == p)
                kind = entry.second;
        m_Current[p] = a != b ? AudioMixerTransition(kind, a, b, m_Progress) : a;
    }
    for (size_t e = 0; e < m_Exposed.size(); ++e)
        if (m_Exposed[e] != -std::numeric_limits<float>::infinity())
            m_Current[size_t(m_Constant.exposedParameters[e])] = m_Exposed[e];
    for (size_t g = 0; g < m_Constant.groups.size(); ++g)
    {
        const AudioMixerConstant::Group& group = m_Constant.groups[g];
        if (m_Groups[g] == nullptr)
            continue;
        if (group.volumeParameter >= 0 && m_Current[size_t(group.volumeParameter)] != m_Applied[size_t(group.volumeParameter)])
            VEXEL_MIXER_CHECK(m_Groups[g]->setVolume(AudioMixerDecibelsToGain(m_Current[size_t(group.volumeParameter)])));
        if (group.pitchParameter >= 0 && m_Current[size_t(group.pitchParameter)] != m_Applied[size_t(group.pitchParameter)])
            VEXEL_MIXER_CHECK(m_Groups[g]->setPitch(m_Current[size_t(group.pitchParameter)]));
    }
    m_Applied = m_Current;
}
