#include "Runtime/Audio/AudioMixerRuntime.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    const char* const kAudioMixerRuntimeSource = "Runtime/Audio/mixer/audiomixerruntime";

    // Kit failures of the mixer runtime are printed, and the step goes on.
    void Printed(AudioKit::Result result, int line)
    {
        if (result != AudioKit::kOk)
            ConsolePrintf("Audio kit error in %s line %d: code=%s (%d)\n", kAudioMixerRuntimeSource, line, AudioKit::ResultString(result), int(result));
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
    w.Put(uint32_t(constant.effects.size()));
    for (const AudioMixerConstant::Effect& effect : constant.effects)
    {
        w.Put(effect.kind);
        w.Put(effect.group);
        w.Put(effect.sendTarget);
        w.Put(effect.wetParameter);
        w.Put(effect.dryReference);
        w.Put(uint8_t(effect.bypass));
        w.Put(uint32_t(effect.parameters.size()));
        for (int32_t parameter : effect.parameters)
            w.Put(parameter);
    }
    w.Put(uint32_t(constant.pluginNames.size()));
    for (const std::string& name : constant.pluginNames)
        w.PutString(name);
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
    const uint32_t effects = r.Count(5 * 4 + 1 + 4);
    for (uint32_t i = 0; i < effects && r.ok; ++i)
    {
        AudioMixerConstant::Effect effect;
        effect.kind = r.Get<int32_t>();
        effect.group = r.Get<int32_t>();
        effect.sendTarget = r.Get<int32_t>();
        effect.wetParameter = r.Get<int32_t>();
        effect.dryReference = r.Get<int32_t>();
        effect.bypass = r.Get<uint8_t>() != 0;
        const uint32_t parameters = r.Count(4);
        for (uint32_t p = 0; p < parameters && r.ok; ++p)
        {
            const int32_t parameter = r.Get<int32_t>();
            if (parameter < 0 || parameter >= read.parameterCount)
                r.ok = false;
            effect.parameters.push_back(parameter);
        }
        const auto effectOk = [&](int32_t e) { return e >= -1 && e < int32_t(effects); };
        if (effect.group < 0 || size_t(effect.group) >= read.groups.size() || !effectOk(effect.sendTarget) || !effectOk(effect.dryReference) ||
            effect.wetParameter < -1 || effect.wetParameter >= read.parameterCount)
            r.ok = false;
        read.effects.push_back(std::move(effect));
    }
    const uint32_t plugins = r.Count(4);
    for (uint32_t i = 0; i < plugins && r.ok; ++i)
        read.pluginNames.push_back(r.GetString());
    if (!r.ok || r.at != size)
        return false;
    constant = std::move(read);
    return true;
}

// ---- the mixer's own units ----

// One effect's runtime: its kit unit and connections, its level, the buffer it reads (receives and
// ducking effects own one, a send adds into its target's), and the ducking state.
struct AudioMixerInstance::EffectRuntime
{
    int32_t kind = 0;
    AudioKit::DSP* dsp = nullptr;
    AudioKit::DSPConnection* wet = nullptr;
    AudioKit::DSPConnection* dry = nullptr;
    float levelDecibels = 0;                // the stored level of its wet-level parameter
    std::atomic<float> level{1.0f};         // as a gain; a send's read moves toward it
    float sendPrevious = 0;                 // the level a send's last block ended at
    float* buffer = nullptr;                // block length x output channels floats
    // "Duck Volume": its seven parameters, the envelope and the last gain.
    float duckParameters[7] = {};
    float envelope = 0;
    float gain = 0;
    int outputRate = 48000;
};

namespace
{
    const AudioKit::DSPParameterDesc kDuckParameters[7] = {
        {-80, 0, -10, "Threshold", "dB", "Sidechain threshold above which ducking is applied"},
        {0.2f, 10, 2, "Ratio", "%", "Ducking ratio"},
        {0, 10, 0.1f, "Attack Time", "s", "Attack time for sidechain level detector"},
        {0, 10, 0.3f, "Release Time", "s", "Release time for sidechain level detector"},
        {-80, 40, 0, "Make-up Gain", "dB", "Make-up gain"},
        {0, 50, 10, "Knee", "dB", "Sharpness of compression curve knee"},
        {0, 1, 1, "Sidechain Mix", "%", "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain signal."},
    };

    AudioKit::Result DuckSetParameter(AudioKit::DSPState* state, int index, float value)
    {
        auto* effect = static_cast<AudioMixerInstance::EffectRuntime*>(state->pluginData);
        if (effect == nullptr || index < 0 || index >= 7)
            return AudioKit::kErrInvalidParam;
        effect->duckParameters[index] = value;
        return AudioKit::kOk;
    }

    AudioKit::DSP* CreateMixerUnit(AudioKit::System& system, const char* name, AudioKit::DSPReadCallback read, void* userData,
                                   const AudioKit::DSPParameterDesc* parameters = nullptr, int parameterCount = 0,
                                   AudioKit::DSPSetParamCallback setParameter = nullptr)
    {
        AudioKit::DSPDescription description{};
        std::strncpy(description.name, name, sizeof(description.name) - 1);
        description.read = read;
        description.userData = userData;
        description.parameterDescs = const_cast<AudioKit::DSPParameterDesc*>(parameters);
        description.numParameters = parameterCount;
        description.setParameter = setParameter;
        AudioKit::DSP* dsp = nullptr;
        VEXEL_MIXER_CHECK(system.createDSP(&description, &dsp));
        return dsp;
    }

    float Attack(float seconds, int channels, int rate)
    {
        const float samples = float(channels) * seconds * float(rate);
        return samples == 0 ? 1.0f : 1.0f - std::pow(0.00999999f, 1.0f / samples);
    }
}

void AudioMixerFader::SetCoefficients(int outputRate)
{
    const float rate = float(outputRate);
    rmsCoefficient = 1.0f - FastExp2(FastLog2(0.01f) / (0.3f * rate));
    peakDecay = FastExp2(FastLog2(0.1f) / (1.7f * rate));
    sampleDecay = FastExp2(FastLog2(10.0f) * (-0.5f / rate));
    holdLength = uint32_t(2 * outputRate);
}

AudioKit::Result AudioMixerInstance::FaderRead(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int)
{
    AudioMixerFader* fader = static_cast<AudioMixerFader*>(state->pluginData);
    const size_t channels = size_t(inChannels), n = size_t(length) * channels;
    const uint32_t flags = fader->flags.load(std::memory_order_relaxed);
    const float target = fader->targetGain.load(std::memory_order_relaxed);
    if ((flags & AudioMixerFader::kApplyGain) != 0 && std::fabs(target - 1.0f) >= 0.001f && length > 0)
    {
        const float start = fader->currentGain, step = (target - start) / float(length);
        for (uint32_t f = 0; f < length; ++f)
        {
            const float g = f + 1 == length ? target : start + step * float(f + 1);
            for (size_t c = 0; c < channels; ++c)
                out[f * channels + c] = in[f * channels + c] * g;
        }
        fader->currentGain = target;
    }
    else
        std::memcpy(out, in, n * sizeof(float));
    if ((flags & AudioMixerFader::kMeterChannels) != 0)
    {
        float rmsMax = 0, peakMax = 0;
        for (size_t c = 0; c < std::min<size_t>(channels, 8); ++c)
        {
            float& rms = fader->rms[c];
            float& peak = fader->peak[c];
            for (uint32_t f = 0; f < length; ++f)
            {
                const float x = out[f * channels + c];
                rms += (x * x - rms) * fader->rmsCoefficient + 1e-16f;
                peak = std::fabs(x) > peak ? std::fabs(x) : peak * fader->peakDecay + 1e-16f;
            }
            rmsMax = std::max(rmsMax, rms);
            peakMax = std::max(peakMax, peak);
        }
        fader->rmsMax.store(rmsMax, std::memory_order_relaxed);
        fader->peakMax.store(peakMax, std::memory_order_relaxed);
    }
    if ((flags & AudioMixerFader::kTrackPower) != 0)
    {
        float power = fader->power.load(std::memory_order_relaxed);
        for (uint32_t f = 0; f < length; ++f)
        {
            float loudest = 0;
            for (size_t c = 0; c < channels; ++c)
                loudest = std::max(loudest, std::fabs(out[f * channels + c]));
            power += (loudest * loudest - power) * fader->rmsCoefficient + 1e-16f;
        }
        fader->power.store(power, std::memory_order_relaxed);
    }
    const int64_t countdown = fader->suspendCountdown.load(std::memory_order_relaxed);
    if (countdown > 0)
        fader->suspendCountdown.store(std::max<int64_t>(0, countdown - int64_t(length)), std::memory_order_relaxed);
    return AudioKit::kOk;
}

AudioKit::Result AudioMixerInstance::SendRead(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int)
{
    EffectRuntime* send = static_cast<EffectRuntime*>(state->pluginData);
    const size_t channels = size_t(inChannels), n = size_t(length) * channels;
    std::memcpy(out, in, n * sizeof(float));
    if (send->buffer == nullptr || length == 0)
        return AudioKit::kOk;
    const float start = send->sendPrevious, end = send->level.load(std::memory_order_relaxed);
    const float step = (end - start) / float(length);
    for (uint32_t f = 0; f < length; ++f)
    {
        const float level = f + 1 == length ? end : start + step * float(f + 1);
        for (size_t c = 0; c < channels; ++c)
            send->buffer[f * channels + c] += level * in[f * channels + c];
    }
    send->sendPrevious = end;
    return AudioKit::kOk;
}

// A receive consumes its buffer: what the sends added this block is heard once.
AudioKit::Result AudioMixerInstance::ReceiveRead(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int)
{
    EffectRuntime* receive = static_cast<EffectRuntime*>(state->pluginData);
    const size_t n = size_t(length) * size_t(inChannels);
    for (size_t i = 0; i < n; ++i)
        out[i] = in[i] + receive->buffer[i];
    std::memset(receive->buffer, 0, n * sizeof(float));
    return AudioKit::kOk;
}

AudioKit::Result AudioMixerInstance::DuckRead(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int)
{
    EffectRuntime* duck = static_cast<EffectRuntime*>(state->pluginData);
    const float* p = duck->duckParameters;
    const float threshold = p[0], ratio = p[1], makeUpDecibels = p[4], knee = p[5], sideChainMix = p[6];
    const float attack = Attack(p[2], inChannels, duck->outputRate), release = Attack(p[3], inChannels, duck->outputRate);
    const float makeUp = std::pow(10.0f, makeUpDecibels * 0.05f);
    const float thresholdPower = std::pow(10.0f, -0.1f * threshold);
    const float kneePower = std::pow(10.0f, -0.1f * knee);
    const float kneeWidth = knee == 0 ? 1.0f : knee;
    const float slope = (1.0f / ratio - 1.0f) * 0.5f;
    const size_t n = size_t(length) * size_t(inChannels);
    for (size_t i = 0; i < n; ++i)
    {
        const float x = in[i], s = duck->buffer[i];
        const float mixed = x + (s - x) * sideChainMix;
        const float u = mixed * mixed + 1e-11f;
        duck->envelope += (u - duck->envelope) * (duck->envelope < u ? attack : release) + 1e-16f;
        const float level = thresholdPower * duck->envelope;
        float gain = makeUp;
        if (level >= kneePower)
        {
            if (level < 1.0f / kneePower)
            {
                const float w = 10.0f * std::log10(level) + kneeWidth;
                gain = makeUp * std::pow(10.0f, w * w * slope * 0.025f / kneeWidth);
            }
            else
                gain = makeUp * std::pow(level, slope);
        }
        out[i] = x * gain;
        duck->gain = gain;
    }
    std::memset(duck->buffer, 0, n * sizeof(float));
    return AudioKit::kOk;
}

// ---- the instance ----

AudioMixerInstance* AudioMixerInstance::Create(const AudioMixerConstant& constant, AudioKit::System* system, int startSnapshot, bool suspend)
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
    int rate = 0, outChannels = 0, inChannels = 0, bits = 0;
    AudioKit::SoundFormat format = AudioKit::kSoundFormatNone;
    AudioKit::Resampler resampler = AudioKit::kResamplerLinear;
    if (system->getSoftwareFormat(&rate, &format, &outChannels, &inChannels, &resampler, &bits) == AudioKit::kOk)
    {
        mixer->m_OutputRate = rate > 0 ? rate : 48000;
        mixer->m_OutputChannels = outChannels > 0 ? outChannels : 8;
    }
    int buffers = 0;
    VEXEL_MIXER_CHECK(system->getDSPBufferSize(&mixer->m_BlockLength, &buffers));

    for (size_t i = 0; i < constant.groups.size(); ++i)
    {
        AudioKit::ChannelGroup* kitGroup = nullptr;
        VEXEL_MIXER_CHECK(system->createChannelGroup(constant.groups[i].name.c_str(), &kitGroup));
        mixer->m_Groups.push_back(kitGroup);
        mixer->m_Faders.emplace_back(new GroupFaders());
        AudioMixerFader& vu = mixer->m_Faders.back()->vu;
        vu.flags = AudioMixerFader::kApplyGain;
        if (i == 0)
        {
            vu.SetCoefficients(mixer->m_OutputRate);
            vu.flags = AudioMixerFader::kApplyGain | AudioMixerFader::kMeterChannels;
        }
    }
    for (size_t i = 0; i < constant.groups.size(); ++i)
    {
        AudioKit::ChannelGroup* parent = i == 0 ? mixer->m_MuteGroup : mixer->m_Groups[size_t(constant.groups[i].parent)];
        if (parent != nullptr && mixer->m_Groups[i] != nullptr)
            VEXEL_MIXER_CHECK(parent->addGroup(mixer->m_Groups[i]));
    }
    mixer->CreateEffects();

    const size_t count = size_t(constant.parameterCount);
    mixer->m_Start = constant.snapshots[0].values;
    mixer->m_Start.resize(count, 0.0f);
    mixer->m_Current = mixer->m_Start;
    const float unset = -std::numeric_limits<float>::infinity();
    mixer->m_Applied.assign(count, unset);
    mixer->m_Exposed.assign(constant.exposedParameters.size(), unset);
    mixer->m_Muted.assign(constant.groups.size(), false);
    mixer->ApplyMuteAndSolo();
    for (const std::unique_ptr<EffectRuntime>& effect : mixer->m_Effects)
        if (effect->dsp != nullptr)
            VEXEL_MIXER_CHECK(effect->dsp->setBypass(false));
    for (const std::unique_ptr<GroupFaders>& faders : mixer->m_Faders)
        if (faders->vuDSP != nullptr)
            VEXEL_MIXER_CHECK(faders->vuDSP->setBypass(false));
    for (size_t e = 0; e < mixer->m_Effects.size(); ++e)
        mixer->ApplyBypass(e);
    if (suspend)
        mixer->m_Faders[0]->vu.flags.fetch_or(AudioMixerFader::kTrackPower);
    mixer->Update(0, 10000.0f);
    return mixer;
}

void AudioMixerInstance::CreateEffects()
{
    const std::vector<AudioMixerConstant::Effect>& effects = m_Constant.effects;
    const size_t bufferLength = size_t(m_BlockLength) * size_t(m_OutputChannels);
    m_Effects.clear();
    for (size_t e = 0; e < effects.size(); ++e)
    {
        m_Effects.emplace_back(new EffectRuntime());
        m_Effects.back()->kind = effects[e].kind;
        m_Effects.back()->outputRate = m_OutputRate;
    }
    // Receives, ducking effects and side-chain plug-ins own a buffer.
    AudioEffectDefinitionList* definitions = nullptr;
    int32_t definitionCount = 0;
    const auto findPlugin = [&](int32_t kind) -> AudioEffectDefinitionHandle* {
        const size_t index = size_t(kind - kMixerEffectPluginBase);
        if (index >= m_Constant.pluginNames.size())
            return nullptr;
        if (definitions == nullptr)
            definitions = GetEffectDefinitions(&definitionCount);
        for (int32_t d = 0; definitions != nullptr && d < definitionCount; ++d)
            if (std::strncmp((*definitions)[size_t(d)]->wrapper->GetDefinition().name, m_Constant.pluginNames[index].c_str(), 32) == 0)
                return (*definitions)[size_t(d)];
        return nullptr;
    };
    m_ReceiveBuffers.reserve(effects.size());
    for (size_t e = 0; e < effects.size(); ++e)
    {
        const int32_t kind = effects[e].kind;
        bool ownsBuffer = kind == kMixerEffectReceive || kind == kMixerEffectDuckVolume;
        if (kind >= kMixerEffectPluginBase)
            if (AudioEffectDefinitionHandle* handle = findPlugin(kind))
                ownsBuffer = (handle->wrapper->GetDefinition().flags & AudioEffectDefinition::kFlagSideChainTarget) != 0;
        if (ownsBuffer)
        {
            m_ReceiveBuffers.emplace_back(bufferLength, 0.0f);
            m_Effects[e]->buffer = m_ReceiveBuffers.back().data();
        }
    }
    for (size_t e = 0; e < effects.size(); ++e)
    {
        const AudioMixerConstant::Effect& constant = effects[e];
        EffectRuntime& effect = *m_Effects[e];
        AudioKit::ChannelGroup* group = m_Groups[size_t(constant.group)];
        GroupFaders& faders = *m_Faders[size_t(constant.group)];
        switch (constant.kind)
        {
        case kMixerEffectDuckVolume:
            effect.dsp = CreateMixerUnit(*m_System, "Duck Volume", &DuckRead, &effect, kDuckParameters, 7, &DuckSetParameter);
            for (int p = 0; p < 7; ++p)
                effect.duckParameters[p] = kDuckParameters[p].defaultValue;
            break;
        case kMixerEffectReceive:
            effect.dsp = CreateMixerUnit(*m_System, "Receive", &ReceiveRead, &effect);
            break;
        case kMixerEffectSend:
            // A send without a target, or whose target has no buffer, is not made.
            if (constant.sendTarget < 0 || m_Effects[size_t(constant.sendTarget)]->buffer == nullptr)
                continue;
            effect.buffer = m_Effects[size_t(constant.sendTarget)]->buffer;
            effect.dsp = CreateMixerUnit(*m_System, "Send", &SendRead, &effect);
            break;
        case kMixerEffectEmbeddedFader:
            // The fader takes the group's gain over from the meter.
            faders.embedded.SetCoefficients(m_OutputRate);
            faders.embedded.flags = AudioMixerFader::kApplyGain;
            faders.vu.flags.fetch_and(~uint32_t(AudioMixerFader::kApplyGain));
            effect.dsp = CreateMixerUnit(*m_System, "EmbeddedFader", &FaderRead, &faders.embedded);
            if (effect.dsp != nullptr)
                VEXEL_MIXER_CHECK(effect.dsp->setBypass(true));
            break;
        default:
            if (constant.kind >= kMixerEffectPluginBase)
            {
                AudioEffectDefinitionHandle* handle = findPlugin(constant.kind);
                effect.dsp = handle != nullptr ? CreateEffectDSP(*handle, *m_System, nullptr, nullptr) : nullptr;
                // A side-chain plug-in reads the buffer the sends to it fill.
                void* userData = nullptr;
                if (effect.dsp != nullptr && effect.buffer != nullptr && handle->kitPluginHandle == 0 && effect.dsp->getUserData(&userData) == AudioKit::kOk &&
                    userData != nullptr)
                {
                    AudioEffectState* state = static_cast<AudioEffectState*>(userData);
                    state->sideChainBuffer = effect.buffer;
                    state->flags |= AudioEffectState::kFlagSideChainTarget;
                }
                if (effect.dsp == nullptr)
                {
                    const size_t index = size_t(constant.kind - kMixerEffectPluginBase);
                    ErrorString(FormatString("Audio effect %s could not be found. Check that the project contains the correct native audio plugin "
                                             "libraries and that the importer settings are set up correctly.",
                                             index < m_Constant.pluginNames.size() ? m_Constant.pluginNames[index].c_str() : "").c_str());
                }
            }
            else if (constant.kind >= 1)
            {
                if (m_System->createDSPByType(constant.kind, &effect.dsp) != AudioKit::kOk)
                {
                    effect.dsp = nullptr;
                    ErrorString("Could not initialise internal audio effect");
                }
            }
            break;
        }
        if (effect.dsp == nullptr)
        {
            ErrorString(FormatString("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform does not seem to support it.\n",
                                     int(constant.kind)).c_str());
            continue;
        }
        if (group != nullptr)
            VEXEL_MIXER_CHECK(group->addDSP(effect.dsp, -1));
    }
    // The meters, last in each group's chain, bypassed until the instance is made.
    for (size_t g = 0; g < m_Groups.size(); ++g)
    {
        GroupFaders& faders = *m_Faders[g];
        if ((faders.vu.flags.load() & (AudioMixerFader::kApplyGain | AudioMixerFader::kMeterChannels)) == 0 || m_Groups[g] == nullptr)
            continue;
        faders.vuDSP = CreateMixerUnit(*m_System, "VUFader", &FaderRead, &faders.vu);
        if (faders.vuDSP != nullptr)
        {
            VEXEL_MIXER_CHECK(faders.vuDSP->setBypass(true));
            VEXEL_MIXER_CHECK(m_Groups[g]->addDSP(faders.vuDSP, -1));
        }
    }
    // An effect with a level is mixed wet over its output connection beside a dry one round it.
    for (size_t e = 0; e < effects.size(); ++e)
    {
        EffectRuntime& effect = *m_Effects[e];
        const int32_t kind = effects[e].kind;
        if (effect.dsp == nullptr || effects[e].wetParameter < 0 || (kind != kMixerEffectEmbeddedFader && kind < 0))
            continue;
        AudioKit::DSP* input = nullptr;
        AudioKit::DSP* output = nullptr;
        VEXEL_MIXER_CHECK(effect.dsp->getInput(0, &input, nullptr));
        VEXEL_MIXER_CHECK(effect.dsp->getOutput(0, &output, &effect.wet));
        if (input != nullptr && output != nullptr)
            VEXEL_MIXER_CHECK(output->addInput(input, &effect.dry));
    }
}

AudioMixerInstance::~AudioMixerInstance()
{
    for (const std::unique_ptr<EffectRuntime>& effect : m_Effects)
        if (effect->dsp != nullptr)
            VEXEL_MIXER_CHECK(effect->dsp->release());
    for (const std::unique_ptr<GroupFaders>& faders : m_Faders)
        if (faders->vuDSP != nullptr)
            VEXEL_MIXER_CHECK(faders->vuDSP->release());
    for (AudioKit::ChannelGroup* group : m_Groups)
        if (group != nullptr)
            VEXEL_MIXER_CHECK(group->release());
    if (m_MuteGroup != nullptr)
        VEXEL_MIXER_CHECK(m_MuteGroup->release());
    if (m_System != nullptr)
        VEXEL_MIXER_CHECK(m_System->update());
}

AudioKit::DSP* AudioMixerInstance::GetEffectDSP(int effect) const
{
    return effect >= 0 && size_t(effect) < m_Effects.size() ? m_Effects[size_t(effect)]->dsp : nullptr;
}

const AudioMixerFader& AudioMixerInstance::GetGroupMeter(int group) const { return m_Faders[size_t(group)]->vu; }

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

bool AudioMixerInstance::SetMute(int group, bool mute)
{
    if (group >= 0 && size_t(group) < m_Constant.groups.size())
        m_Constant.groups[size_t(group)].mute = mute;
    const std::vector<bool> before = m_Muted;
    ApplyMuteAndSolo();
    return before != m_Muted;
}

bool AudioMixerInstance::SetSolo(int group, bool solo)
{
    if (group >= 0 && size_t(group) < m_Constant.groups.size())
        m_Constant.groups[size_t(group)].solo = solo;
    const std::vector<bool> before = m_Muted;
    ApplyMuteAndSolo();
    return before != m_Muted;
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

// A built-in or plug-in effect, or a send whose level is 0, is bypassed while its level is 0, its
// group bypasses effects or it is bypassed itself.
void AudioMixerInstance::ApplyBypass(size_t e)
{
    EffectRuntime& effect = *m_Effects[e];
    const AudioMixerConstant::Effect& constant = m_Constant.effects[e];
    if (effect.dsp == nullptr)
        return;
    const float level = effect.level.load(std::memory_order_relaxed);
    const bool candidate = constant.kind >= 0 || (constant.kind == kMixerEffectSend && level == 0);
    const bool bypass = candidate && (level == 0 || m_Constant.groups[size_t(constant.group)].bypassEffects || constant.bypass);
    bool current = false;
    VEXEL_MIXER_CHECK(effect.dsp->getBypass(&current));
    if (current != bypass)
        VEXEL_MIXER_CHECK(effect.dsp->setBypass(bypass));
}

bool AudioMixerInstance::AnyChannelPlaying(AudioKit::ChannelGroup* group) const
{
    if (group == nullptr)
        return false;
    int channels = 0, groups = 0;
    group->getNumChannels(&channels);
    for (int c = 0; c < channels; ++c)
    {
        AudioKit::Channel* channel = nullptr;
        bool playing = false;
        if (group->getChannel(c, &channel) == AudioKit::kOk && channel != nullptr && channel->isPlaying(&playing) == AudioKit::kOk && playing)
            return true;
    }
    group->getNumGroups(&groups);
    for (int g = 0; g < groups; ++g)
    {
        AudioKit::ChannelGroup* child = nullptr;
        if (group->getGroup(g, &child) == AudioKit::kOk && AnyChannelPlaying(child))
            return true;
    }
    return false;
}

bool AudioMixerInstance::IsSuspended() const
{
    AudioKit::ChannelGroup* master = GetMasterGroup();
    AudioKit::DSP* head = nullptr;
    bool active = true;
    if (master != nullptr && master->getDSPHead(&head) == AudioKit::kOk && head != nullptr)
        head->getActive(&active);
    return !active;
}

void AudioMixerInstance::Resume()
{
    AudioKit::ChannelGroup* master = GetMasterGroup();
    AudioKit::DSP* head = nullptr;
    if (master == nullptr || master->getDSPHead(&head) != AudioKit::kOk || head == nullptr)
        return;
    bool active = false;
    VEXEL_MIXER_CHECK(head->getActive(&active));
    if (active)
        m_Faders[0]->vu.suspendCountdown.store(m_OutputRate, std::memory_order_relaxed);
    VEXEL_MIXER_CHECK(head->setActive(true));
}

void AudioMixerInstance::Suspend()
{
    AudioKit::ChannelGroup* master = GetMasterGroup();
    AudioKit::DSP* head = nullptr;
    if (master != nullptr && master->getDSPHead(&head) == AudioKit::kOk && head != nullptr)
        VEXEL_MIXER_CHECK(head->setActive(false));
}

void AudioMixerInstance::Update(float deltaTime, float suspendThreshold)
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
    const auto changed = [&](int32_t parameter) { return parameter >= 0 && m_Current[size_t(parameter)] != m_Applied[size_t(parameter)]; };
    for (size_t g = 0; g < m_Constant.groups.size(); ++g)
    {
        const AudioMixerConstant::Group& group = m_Constant.groups[g];
        if (m_Groups[g] == nullptr)
            continue;
        // The gain goes to the fader that applies it, so it ramps over the next block.
        if (changed(group.volumeParameter))
        {
            const float gain = AudioMixerDecibelsToGain(m_Current[size_t(group.volumeParameter)]);
            GroupFaders& faders = *m_Faders[g];
            AudioMixerFader& fader = (faders.embedded.flags.load() & AudioMixerFader::kApplyGain) != 0 ? faders.embedded : faders.vu;
            fader.targetGain.store(gain, std::memory_order_relaxed);
        }
        if (changed(group.pitchParameter))
            VEXEL_MIXER_CHECK(m_Groups[g]->setPitch(m_Current[size_t(group.pitchParameter)]));
    }
    for (size_t e = 0; e < m_Effects.size(); ++e)
    {
        EffectRuntime& effect = *m_Effects[e];
        const AudioMixerConstant::Effect& constant = m_Constant.effects[e];
        if (effect.dsp == nullptr)
            continue;
        if (changed(constant.wetParameter))
        {
            effect.levelDecibels = m_Current[size_t(constant.wetParameter)];
            const float wet = AudioMixerDecibelsToGain(effect.levelDecibels);
            effect.level.store(wet, std::memory_order_relaxed);
            if (effect.wet != nullptr)
                VEXEL_MIXER_CHECK(effect.wet->setMix(wet));
            if (effect.dry != nullptr)
            {
                const float reference = constant.dryReference >= 0 ? AudioMixerDecibelsToGain(m_Effects[size_t(constant.dryReference)]->levelDecibels) : 1.0f;
                VEXEL_MIXER_CHECK(effect.dry->setMix((1.0f - wet) * reference));
            }
            ApplyBypass(e);
        }
        for (size_t p = 0; p < constant.parameters.size(); ++p)
            if (changed(constant.parameters[p]))
            {
                const AudioKit::Result result = effect.dsp->setParameter(int(p), m_Current[size_t(constant.parameters[p])]);
                if (result != AudioKit::kErrInvalidParamValue)
                    VEXEL_MIXER_CHECK(result);
            }
    }
    m_Applied = m_Current;

    if (AnyChannelPlaying(GetMasterGroup()))
        Resume();
    else
    {
        AudioMixerFader& meter = m_Faders[0]->vu;
        if ((meter.flags.load() & AudioMixerFader::kTrackPower) != 0 && suspendThreshold > meter.power.load(std::memory_order_relaxed) &&
            meter.suspendCountdown.load(std::memory_order_relaxed) == 0)
        {
            meter.suspendCountdown.store(-1, std::memory_order_relaxed);
            Suspend();
        }
    }
}

// ---- the mixer object ----

AudioMixer::AudioMixer(const AudioMixerConstant& constant, const AudioMixerSettings& settings) : m_Constant(constant), m_Settings(settings) {}

AudioMixer::~AudioMixer() { Cleanup(); }

AudioMixerInstance* AudioMixer::GetInstance()
{
    if (m_Instance != nullptr)
        return m_Instance;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && !manager->m_DisableAudio && manager->GetKitSystem() != nullptr)
        m_Instance = AudioMixerInstance::Create(m_Constant, manager->GetKitSystem(), m_Settings.startSnapshot, m_Settings.enableSuspend);
    if (m_Instance == nullptr)
    {
        ErrorString("Mixer is not initialized");
        return nullptr;
    }
    manager->RouteMixer(*this);
    return m_Instance;
}

void AudioMixer::Update(float deltaTime)
{
    if (AudioMixerInstance* instance = GetInstance())
        instance->Update(deltaTime, m_Settings.enableSuspend ? std::pow(10.0f, m_Settings.suspendThresholdDecibels / 10.0f) : 0.0f);
}

void AudioMixer::SetMute(int group, bool mute)
{
    AudioMixerInstance* instance = GetInstance();
    if (instance != nullptr && instance->SetMute(group, mute))
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->ApplyOutputRouting();
}

void AudioMixer::SetSolo(int group, bool solo)
{
    AudioMixerInstance* instance = GetInstance();
    if (instance != nullptr && instance->SetSolo(group, solo))
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->ApplyOutputRouting();
}

void AudioMixer::Cleanup()
{
    if (m_Instance != nullptr)
        VEXEL_DELETE(m_Instance, kMemAudio);
    m_Instance = nullptr;
}
