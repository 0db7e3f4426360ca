#include "Tools/SoundBankWriter/SoundBankWriter.h"
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>
#include "Platform/AudioKit/BankFormat.h"

namespace
{
    void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = uint8_t(value >> (8 * i));
    }

    template<class T>
    std::vector<uint8_t> Bytes(const std::vector<T>& samples)
    {
        std::vector<uint8_t> bytes(samples.size() * sizeof(T));
        if (!bytes.empty())
            std::memcpy(bytes.data(), samples.data(), bytes.size());  // the host is little-endian
        return bytes;
    }
}

SoundBankEntry MakePcm16Entry(const std::vector<int16_t>& samples, uint32_t channels, uint32_t frequency)
{
    SoundBankEntry entry;
    entry.format = AudioKit::kSoundFormatPCM16;
    entry.channels = channels;
    entry.frequency = frequency;
    entry.frames = uint32_t(samples.size() / channels);
    entry.data = Bytes(samples);
    return entry;
}

SoundBankEntry MakeFloatEntry(const std::vector<float>& samples, uint32_t channels, uint32_t frequency)
{
    SoundBankEntry entry;
    entry.format = AudioKit::kSoundFormatPCMFloat;
    entry.channels = channels;
    entry.frequency = frequency;
    entry.frames = uint32_t(samples.size() / channels);
    entry.data = Bytes(samples);
    return entry;
}

std::vector<uint8_t> WriteWaveFile(const std::vector<int16_t>& samples, int channels, int rate)
{
    std::vector<uint8_t> out(44);
    uint32_t data = uint32_t(samples.size() * 2);
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i)); };
    auto put16 = [&](size_t at, uint32_t v) { out[at] = uint8_t(v); out[at + 1] = uint8_t(v >> 8); };
    std::memcpy(out.data(), "RIFF", 4);
    put32(4, 36 + data);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, uint32_t(channels));
    put32(24, uint32_t(rate));
    put32(28, uint32_t(rate * channels * 2));
    put16(32, uint32_t(channels * 2));
    put16(34, 16);
    std::memcpy(out.data() + 36, "data", 4);
    put32(40, data);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(samples.data());
    out.insert(out.end(), raw, raw + data);
    return out;
}

std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankEntry>& entries)
{
    size_t table = sizeof(AudioKit::BankHeader) + entries.size() * sizeof(AudioKit::BankEntry);
    std::vector<uint8_t> out(table, 0);
    std::memcpy(out.data(), AudioKit::kBankMagic, 4);
    Put32(out, 4, AudioKit::kBankVersion);
    Put32(out, 8, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const SoundBankEntry& entry = entries[i];
        while (out.size() % 16 != 0)
            out.push_back(0);
        size_t at = sizeof(AudioKit::BankHeader) + i * sizeof(AudioKit::BankEntry);
        uint32_t loopEnd = entry.loopEnd;
        if (entry.loopStart == 0 && loopEnd == 0 && entry.frames > 0)
            loopEnd = entry.frames - 1;
        Put32(out, at, uint32_t(entry.format));
        Put32(out, at + 4, entry.channels);
        Put32(out, at + 8, entry.frequency);
        Put32(out, at + 12, entry.frames);
        Put32(out, at + 16, entry.loopStart);
        Put32(out, at + 20, loopEnd);
        Put32(out, at + 24, uint32_t(out.size()));
        Put32(out, at + 28, uint32_t(entry.data.size()));
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

bool WriteSoundBankFile(const std::string& path, const std::vector<SoundBankEntry>& entries)
{
    std::vector<uint8_t> bytes = WriteSoundBank(entries);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::vector<uint8_t> EncodeVorbisFile(const std::vector<float>& samples, int channels, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
    {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::vector<uint8_t> out;
    ogg_page page;
    auto append = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);
    size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool finished = false;
    while (!finished)
    {
        size_t count = std::min<size_t>(1024, frames - done);
        if (count == 0)
        {
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (size_t f = 0; f < count; ++f)
                for (int c = 0; c < channels; ++c)
                    buffer[c][f] = samples[(done + f) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&dsp, int(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    append(page);
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

SoundBankEntry MakeVorbisEntry(const std::vector<float>& samples, uint32_t channels, uint32_t frequency)
{
    SoundBankEntry entry;
    entry.format = AudioKit::kSoundFormatVorbis;
    entry.channels = channels;
    entry.frequency = frequency;
    entry.frames = uint32_t(samples.size() / channels);
    entry.data = EncodeVorbisFile(samples, int(channels), int(frequency));
    return entry;
}
