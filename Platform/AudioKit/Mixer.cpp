// The software mixer: one block at a time, pulled from the output unit through the graph. Voices
// are resampled linearly, scaled, panned (or placed by their 3D gains) and summed into the sum
// unit of their group.
#include "Platform/AudioKit/Mixer.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
    namespace
    {
        // Reads frame i of an in-memory sound into out (channels floats).
        struct PCM16Frames
        {
            const int16_t* data;
            int channels;
            bool operator()(uint64_t i, float* out) const
            {
                const int16_t* frame = data + i * uint64_t(channels);
                for (int c = 0; c < channels; ++c)
                    out[c] = float(frame[c]) * (1.0f / 32768.0f);
                return true;
            }
        };
        struct FloatFrames
        {
            const float* data;
            int channels;
            bool operator()(uint64_t i, float* out) const
            {
                std::memcpy(out, data + i * uint64_t(channels), sizeof(float) * size_t(channels));
                return true;
            }
        };
        struct ReaderFrames
        {
            VoiceReader* reader;
            int channels;
            bool operator()(uint64_t i, float* out) const
            {
                const float* frame = reader->Frame(i);
                if (frame == nullptr)
                    return false;
                std::memcpy(out, frame, sizeof(float) * size_t(channels));
                return true;
            }
        };

        // Resamples up to n frames from the voice's position; answers how many were made, and
        // sets ended when a voice that does not loop ran out.
        template<class Frames>
        uint32_t Generate(Channel& ch, const Frames& frames, uint64_t length, int channels, double step, bool loop,
                          double loopStart, double loopEnd, float* out, uint32_t n, bool& ended)
        {
            double position = ch.m_Position;
            double loopLength = loopEnd - loopStart;
            if (loopLength <= 0)
                loop = false;
            float a[8], b[8];
            uint32_t made = 0;
            for (; made < n; ++made)
            {
                if (position < 0 || position >= double(length))
                {
                    ended = true;
                    break;
                }
                uint64_t i0 = uint64_t(position);
                double fraction = position - double(i0);
                if (!frames(i0, a))
                {
                    ended = true;
                    break;
                }
                float* target = out + size_t(made) * channels;
                if (fraction == 0.0)
                {
                    std::memcpy(target, a, sizeof(float) * size_t(channels));
                }
                else
                {
                    uint64_t i1 = i0 + 1;
                    if (loop && double(i1) >= loopEnd)
                        i1 = uint64_t(loopStart);
                    if (i1 >= length || !frames(i1, b))
                        std::memcpy(b, a, sizeof(float) * size_t(channels));
                    float f = float(fraction);
                    for (int c = 0; c < channels; ++c)
                        target[c] = a[c] + (b[c] - a[c]) * f;
                }
                position += step;
                if (loop)
                {
                    while (step > 0 && position >= loopEnd)
                        position -= loopLength;
                    while (step < 0 && position < loopStart)
                        position += loopLength;
                }
            }
            ch.m_Position = position;
            return made;
        }

        // Mono data in memory, playing forward: runs of frames that need no loop or end check
        // are resampled in a tight loop, the frames at the edges by Generate. Same arithmetic.
        template<class T>
        uint32_t GenerateMono(Channel& ch, const T* data, float scale, uint64_t length, double step, bool loop,
                              double loopStart, double loopEnd, float* out, uint32_t n, bool& ended)
        {
            struct Frames
            {
                const T* data;
                float scale;
                bool operator()(uint64_t i, float* frame) const
                {
                    frame[0] = float(data[i]) * scale;
                    return true;
                }
            } frames{data, scale};
            if (loopEnd - loopStart <= 0)
                loop = false;
            // While the position stays below this, frame i0 + 1 exists and needs no wrap.
            double safe = (loop ? std::min(loopEnd, double(length)) : double(length)) - 1.0;
            uint32_t made = 0;
            while (made < n && !ended)
            {
                double position = ch.m_Position;
                uint32_t run = 0;
                // One step of margin keeps the summed position clear of the edge.
                if (position >= 0 && position < safe)
                    run = uint32_t(std::clamp(std::floor((safe - position) / step) - 1.0, 0.0, double(n - made)));
                if (step == 1.0 && position == std::floor(position))
                {
                    // At the output rate on whole frames there is nothing to interpolate.
                    const T* from = data + int64_t(position);
                    for (uint32_t i = 0; i < run; ++i)
                        out[made + i] = float(from[i]) * scale;
                    position += double(run);
                }
                else
                {
                    for (uint32_t i = 0; i < run; ++i)
                    {
                        int64_t i0 = int64_t(position);  // not negative here; the signed conversion is one instruction
                        double fraction = position - double(i0);
                        float a = float(data[i0]) * scale;
                        if (fraction == 0.0)
                        {
                            out[made + i] = a;
                        }
                        else
                        {
                            float b = float(data[i0 + 1]) * scale;
                            out[made + i] = a + (b - a) * float(fraction);
                        }
                        position += step;
                    }
                }
                ch.m_Position = position;
                made += run;
                if (made < n)
                    made += Generate(ch, frames, length, 1, step, loop, loopStart, loopEnd, out + made, 1, ended);
            }
            return made;
        }

        // Buffers of distinct units never overlap, which lets the compiler use vector lanes.
        void AddScaled(float* __restrict dest, const float* __restrict source, size_t count, float gain)
        {
            if (gain == 1.0f)
                for (size_t i = 0; i < count; ++i)
                    dest[i] += source[i];
            else
                for (size_t i = 0; i < count; ++i)
                    dest[i] += source[i] * gain;
        }
    }

    Mixer::Mixer(System* system) : m_System(system)
    {
    }

    Mixer::~Mixer()
    {
    }

    void Mixer::Configure()
    {
        size_t samples = size_t(m_System->m_BlockLength) * size_t(m_System->m_OutChannels);
        m_Zero.assign(samples, 0.0f);
        m_Voice.assign(size_t(m_System->m_BlockLength) * 8, 0.0f);
        m_DSPOut.assign(samples, 0.0f);
        m_ReverbSend.assign(samples, 0.0f);
        m_VoiceMix.assign(samples, 0.0f);
    }

    // A voice's send to the 3D reverbs: its room level in hundredths of a decibel as a gain; none
    // without a reverb or at -10000.
    float Mixer::ReverbSendGain(const Channel& ch) const
    {
        if (m_System->m_Reverbs.empty() || ch.m_Reverb.room <= -10000)
            return 0.0f;
        return std::pow(10.0f, float(ch.m_Reverb.room) / 2000.0f);
    }

    // A reverb's share of the send by the listener's distance: all of it within the minimum
    // distance, none beyond the maximum, linear between; its room level scales it.
    float Mixer::ReverbGain(const DSP* unit) const
    {
        for (const Reverb3D* reverb : m_System->m_Reverbs)
        {
            if (reverb->m_Unit != unit)
                continue;
            const Vector& l = m_System->m_ListenerPosition;
            const Vector& p = reverb->m_Position;
            const float d = std::sqrt((l.x - p.x) * (l.x - p.x) + (l.y - p.y) * (l.y - p.y) + (l.z - p.z) * (l.z - p.z));
            float mix = 1.0f;
            if (d >= reverb->m_MaxDistance)
                mix = 0.0f;
            else if (d > reverb->m_MinDistance)
                mix = 1.0f - (d - reverb->m_MinDistance) / (reverb->m_MaxDistance - reverb->m_MinDistance);
            const float room = reverb->m_Properties.room <= -10000 ? 0.0f : std::pow(10.0f, float(reverb->m_Properties.room) / 2000.0f);
            return mix * room;
        }
        return 0.0f;
    }

    float* Mixer::Buffer(float*& buffer)
    {
        if (buffer == nullptr)
        {
            size_t bytes = size_t(m_System->m_BlockLength) * size_t(m_System->m_OutChannels) * sizeof(float);
            buffer = static_cast<float*>(KitAlloc(bytes, kMemoryDSPBuffer));
            if (buffer != nullptr)
                std::memset(buffer, 0, bytes);
        }
        return buffer;
    }

    const float* Mixer::Process(DSP* unit)
    {
        if (unit->m_Tick == m_Tick)
            return unit->m_Buffer != nullptr ? unit->m_Buffer : m_Zero.data();
        if (unit->m_InProcess)
            return m_Zero.data();  // a cycle in the graph reads as silence
        float* out = Buffer(unit->m_Buffer);
        float* in = Buffer(unit->m_Scratch);
        if (out == nullptr || in == nullptr)
            return m_Zero.data();
        size_t samples = m_Zero.size();
        unit->m_InProcess = true;
        std::memset(in, 0, samples * sizeof(float));
        if (unit->m_Active)
        {
            for (size_t i = 0; i < unit->m_Inputs.size(); ++i)
            {
                DSPConnection* connection = unit->m_Inputs[i];
                const float* source = Process(connection->m_Input);
                AddScaled(in, source, samples, connection->m_Mix);
            }
            if (unit->m_Kind == DSP::kGroupSum)
                for (size_t i = unit->m_Group->m_Channels.size(); i-- > 0;)  // a voice that ends leaves the list
                    RenderVoice(*unit->m_Group->m_Channels[i], in);
        }
        switch (unit->m_Kind)
        {
        case DSP::kUser:
            if (!unit->m_Active)
            {
                std::memset(out, 0, samples * sizeof(float));
            }
            else if (unit->m_Bypass || unit->m_Description.read == nullptr)
            {
                std::memcpy(out, in, samples * sizeof(float));
            }
            else
            {
                std::memset(out, 0, samples * sizeof(float));
                int channels = m_System->m_OutChannels;
                if (unit->m_Description.read(&unit->m_State, in, out, m_System->m_BlockLength, channels, channels) != kOk)
                    std::memcpy(out, in, samples * sizeof(float));
            }
            break;
        case DSP::kGroupFader:
        {
            ChannelGroup* group = unit->m_Group;
            float gain = group->m_Mute || !unit->m_Active ? 0.0f : group->m_Volume;
            if (gain == 1.0f)
                std::memcpy(out, in, samples * sizeof(float));
            else
                for (size_t i = 0; i < samples; ++i)
                    out[i] = in[i] * gain;
            break;
        }
        case DSP::kReverb:
        {
            const float gain = unit->m_Active ? ReverbGain(unit) : 0.0f;
            for (size_t i = 0; i < samples; ++i)
                out[i] = m_ReverbSend[i] * gain;
            break;
        }
        default:
            std::swap(unit->m_Buffer, unit->m_Scratch);
            out = unit->m_Buffer;
            break;
        }
        unit->m_InProcess = false;
        unit->m_Tick = m_Tick;
        return out;
    }

    void Mixer::SelectRealVoices()
    {
        m_Live.clear();
        for (Channel* channel : m_System->m_ChannelPool)
            if (channel->Live())
                m_Live.push_back(channel);
        size_t real = size_t(std::max(m_System->m_SoftwareChannels, 0));
        if (m_Live.size() > real)
            std::stable_sort(m_Live.begin(), m_Live.end(), [](const Channel* a, const Channel* b) {
                return a->m_Priority != b->m_Priority ? a->m_Priority < b->m_Priority : a->m_Order < b->m_Order;
            });
        for (size_t i = 0; i < m_Live.size(); ++i)
            m_Live[i]->m_Virtual = i >= real;
    }

    void Mixer::MixBlock(float* out)
    {
        ++m_Tick;
        m_BlockClock = m_System->m_Clock.load(std::memory_order_relaxed);
        SelectRealVoices();
        std::fill(m_ReverbSend.begin(), m_ReverbSend.end(), 0.0f);
        // Virtual voices keep time without being heard.
        for (Channel* channel : m_Live)
            if (channel->m_Virtual)
                RenderVoice(*channel, nullptr);
        const float* mixed = Process(m_System->m_OutputUnit);
        std::memcpy(out, mixed, m_Zero.size() * sizeof(float));
        m_System->m_Clock.store(m_BlockClock + m_System->m_BlockLength, std::memory_order_relaxed);
    }

    // Mixes the voice's part of this block into dest (null: advances it unheard).
    void Mixer::RenderVoice(Channel& ch, float* dest)
    {
        if (!ch.Live() || ch.m_Paused || (ch.m_Group != nullptr && ch.m_Group->EffectivePaused()))
            return;
        if (dest != nullptr && ch.m_Virtual)
            return;
        uint32_t length = m_System->m_BlockLength;
        uint64_t clock = m_BlockClock;
        uint32_t begin = 0, end = length;
        uint64_t start = ch.m_Delay[kDelayTypeDSPClockStart];
        if (start > clock)
        {
            if (start >= clock + length)
                return;
            begin = uint32_t(start - clock);
        }
        bool pauseAfter = false, stopAfter = false;
        uint64_t pause = ch.m_Delay[kDelayTypeDSPClockPause];
        if (pause != 0 && pause < clock + end)
        {
            ch.m_Delay[kDelayTypeDSPClockPause] = 0;
            pauseAfter = true;
            end = pause > clock + begin ? uint32_t(pause - clock) : begin;
        }
        uint64_t stopAt = ch.m_Delay[kDelayTypeDSPClockEnd];
        if (stopAt != 0 && stopAt < clock + end)
        {
            stopAfter = true;
            end = stopAt > clock + begin ? uint32_t(stopAt - clock) : begin;
        }
        uint32_t frames = end - begin;
        int outChannels = m_System->m_OutChannels;
        bool ended = false;
        uint32_t made = 0;
        int channels = 0;
        const float* source = nullptr;
        if (frames > 0 && ch.m_PlayDSP != nullptr)
        {
            // A played unit runs every block; its output is what the voice plays.
            const float* dspOut = Process(ch.m_PlayDSP);
            channels = outChannels;
            source = dspOut + size_t(begin) * outChannels;
            made = frames;
        }
        else if (frames > 0 && ch.m_Sound != nullptr)
        {
            Sound& sound = *ch.m_Sound;
            channels = sound.m_Channels;
            float pitch = ch.m_Group != nullptr ? ch.m_Group->EffectivePitch() : 1.0f;
            // The Doppler shift follows the 3D pan level, as the distance and panning do: a 2D voice
            // (level 0) keeps its pitch however fast the listener moves.
            const float doppler = (ch.m_Mode & kMode3D) ? 1.0f + (ch.m_Doppler - 1.0f) * ch.m_PanLevel3D : 1.0f;
            double step = double(ch.m_Frequency) * double(doppler) * pitch / double(m_System->m_SampleRate);
            SoundStorage* storage = sound.m_Storage;
            bool sequential = ch.m_Reader != nullptr;
            if (sequential && step < 0)
                step = -step;  // decoded-while-mixing data plays forward only
            if (!ch.m_Started && step < 0 && ch.m_Position == 0 && sound.m_Frames > 0)
                ch.m_Position = double(sound.m_Frames - 1);
            ch.m_Started = true;
            bool loop = (ch.m_Mode & kModeLoopNormal) != 0;
            double loopStart = ch.m_LoopStart, loopEnd = double(ch.m_LoopEnd) + 1.0;
            float* voice = m_Voice.data();
            if (ch.m_Reader != nullptr)
                made = Generate(ch, ReaderFrames{ch.m_Reader, channels}, sound.m_Frames, channels, step, loop, loopStart, loopEnd, voice, frames, ended);
            else if (storage != nullptr && storage->kind == SoundStorage::kMemoryPCM16 && channels == 1 && step > 0)
                made = GenerateMono(ch, static_cast<const int16_t*>(storage->data.data), 1.0f / 32768.0f, sound.m_Frames, step, loop, loopStart, loopEnd, voice, frames, ended);
            else if (storage != nullptr && storage->kind == SoundStorage::kMemoryFloat && channels == 1 && step > 0)
                made = GenerateMono(ch, static_cast<const float*>(storage->data.data), 1.0f, sound.m_Frames, step, loop, loopStart, loopEnd, voice, frames, ended);
            else if (storage != nullptr && storage->kind == SoundStorage::kMemoryPCM16)
                made = Generate(ch, PCM16Frames{static_cast<const int16_t*>(storage->data.data), channels}, sound.m_Frames, channels, step, loop, loopStart, loopEnd, voice, frames, ended);
            else if (storage != nullptr && storage->kind == SoundStorage::kMemoryFloat)
                made = Generate(ch, FloatFrames{static_cast<const float*>(storage->data.data), channels}, sound.m_Frames, channels, step, loop, loopStart, loopEnd, voice, frames, ended);
            else
                ended = true;
            source = voice;
        }
        const float send = dest != nullptr && made > 0 ? ReverbSendGain(ch) : 0.0f;
        if (send > 0)
        {
            // Mixed once, then added to the group and, scaled by the send, to the reverbs' input.
            float* mixed = m_VoiceMix.data();
            std::memset(mixed, 0, size_t(made) * outChannels * sizeof(float));
            MixInto(ch, source, channels, made, mixed);
            float* target = dest + size_t(begin) * outChannels;
            float* reverb = m_ReverbSend.data() + size_t(begin) * outChannels;
            for (size_t i = 0; i < size_t(made) * outChannels; ++i)
            {
                target[i] += mixed[i];
                reverb[i] += mixed[i] * send;
            }
        }
        else if (dest != nullptr && made > 0)
            MixInto(ch, source, channels, made, dest + size_t(begin) * outChannels);
        if (pauseAfter)
            ch.m_Paused = true;
        if (ended || stopAfter)
            ch.EndVoice();
    }

    void Mixer::MixInto(Channel& ch, const float* source, int channels, uint32_t frames, float* dest)
    {
        int outChannels = m_System->m_OutChannels;
        float matrix[8][2] = {};
        float base = ch.m_Mute ? 0.0f : ch.m_Volume;
        bool is3D = (ch.m_Mode & kMode3D) != 0;
        float level = is3D ? ch.m_PanLevel3D : 0.0f;
        if (is3D)
            base *= 1.0f + (ch.m_DistanceGain - 1.0f) * level;
        float left = std::min(1.0f, 1.0f - ch.m_Pan);
        float right = std::min(1.0f, 1.0f + ch.m_Pan);
        for (int c = 0; c < channels && c < 8; ++c)
        {
            float twoD[2];
            if (channels == 1)
            {
                twoD[0] = left;
                twoD[1] = right;
            }
            else
            {
                twoD[0] = (c & 1) == 0 ? left : 0.0f;
                twoD[1] = (c & 1) == 0 ? 0.0f : right;
            }
            for (int o = 0; o < 2; ++o)
                matrix[c][o] = base * ((1.0f - level) * twoD[o] + level * ch.m_Gain3D[o] / float(channels));
        }
        bool ramp = m_System->m_VolumeRamp && ch.m_HasLastGains && ch.m_PlayDSP == nullptr &&
                    std::memcmp(ch.m_LastGains, matrix, sizeof(float) * 2 * size_t(std::min(channels, 8))) != 0;
        float last[8][2];
        std::memcpy(last, ch.m_LastGains, sizeof(last));
        std::memcpy(ch.m_LastGains, matrix, sizeof(matrix));
        ch.m_HasLastGains = true;
        if (ramp)
        {
            // From the last block's gains to the new ones, reached on the block's last frame.
            for (uint32_t f = 0; f < frames; ++f)
            {
                float t = float(f + 1) / float(frames);
                const float* in = source + size_t(f) * channels;
                float* out = dest + size_t(f) * outChannels;
                float l = 0, r = 0;
                for (int c = 0; c < channels && c < 8; ++c)
                {
                    l += in[c] * (last[c][0] + (matrix[c][0] - last[c][0]) * t);
                    r += in[c] * (last[c][1] + (matrix[c][1] - last[c][1]) * t);
                }
                if (outChannels == 1)
                {
                    out[0] += (l + r) * 0.5f;
                }
                else
                {
                    out[0] += l;
                    out[1] += r;
                }
            }
            return;
        }
        if (ch.m_PlayDSP != nullptr)
        {
            // A played unit is already in output channels: it is scaled, not panned.
            for (size_t i = 0; i < size_t(frames) * outChannels; ++i)
                dest[i] += source[i] * base;
            return;
        }
        if (channels == 1 && outChannels == 2)
        {
            // The common case in a tight loop; the same sums as below.
            float toLeft = matrix[0][0], toRight = matrix[0][1];
            float* __restrict out = dest;
            const float* __restrict in = source;
            for (uint32_t f = 0; f < frames; ++f)
            {
                out[f * 2] += in[f] * toLeft;
                out[f * 2 + 1] += in[f] * toRight;
            }
            return;
        }
        for (uint32_t f = 0; f < frames; ++f)
        {
            const float* in = source + size_t(f) * channels;
            float* out = dest + size_t(f) * outChannels;
            float l = 0, r = 0;
            for (int c = 0; c < channels && c < 8; ++c)
            {
                l += in[c] * matrix[c][0];
                r += in[c] * matrix[c][1];
            }
            if (outChannels == 1)
            {
                out[0] += (l + r) * 0.5f;
            }
            else
            {
                out[0] += l;
                out[1] += r;
            }
        }
    }
}
