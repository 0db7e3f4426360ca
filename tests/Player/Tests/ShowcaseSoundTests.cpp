// The showcase's sound through vexel-player -audio-capture (Tools/ContentBuilder/ShowcasePhysicsContent.h):
// the WAVE file holds, sample by sample within 1e-6, the looping 2D music (the Vorbis bank decoded
// here by libvorbisfile) times its volume, plus the looping 3D buzzer (the PCM bank) times its volume,
// the linear rolloff at the distance its mover gives it each frame, the constant-power pan straight
// ahead and its script filter's 0.5. The kit mixes blocks when a frame's share needs them, with the
// gains of the audio update before, ramped across a block whose gains changed.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/BankFormat.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/ContentBuilder/ShowcasePhysicsContent.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
namespace
{
std::vector<uint8_t> ReadSoundFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The banks of the resource file, at 16-byte aligned offsets, each with its one sub-sound.
struct BankSound
{
    AudioKit::BankEntry entry;
    const uint8_t* data;
};
std::vector<BankSound> ReadSoundBanks(const std::vector<uint8_t>& file)
{
    std::vector<BankSound> sounds;
    for (size_t at = 0; at + sizeof(AudioKit::BankHeader) + sizeof(AudioKit::BankEntry) <= file.size(); at += 16)
    {
        if (std::memcmp(&file[at], AudioKit::kBankMagic, 4) != 0)
            continue;
        BankSound sound;
        std::memcpy(&sound.entry, &file[at + sizeof(AudioKit::BankHeader)], sizeof(AudioKit::BankEntry));
        if (at + sound.entry.dataOffset + sound.entry.dataSize > file.size())
            break;
        sound.data = &file[at + sound.entry.dataOffset];
        sounds.push_back(sound);
        at += sound.entry.dataOffset + sound.entry.dataSize - 16;
    }
    return sounds;
}

struct VorbisMemoryFile
{
    const uint8_t* data;
    size_t size, at;
};
size_t ReadVorbisMemory(void* out, size_t size, size_t count, void* source)
{
    VorbisMemoryFile& file = *static_cast<VorbisMemoryFile*>(source);
    const size_t bytes = std::min(size * count, file.size - file.at);
    std::memcpy(out, file.data + file.at, bytes);
    file.at += bytes;
    return size != 0 ? bytes / size : 0;
}

// libvorbisfile's own decoding of a mono Ogg Vorbis file, at most `frames` frames.
std::vector<float> DecodeVorbis(const uint8_t* data, size_t size, uint32_t frames)
{
    VorbisMemoryFile file{data, size, 0};
    OggVorbis_File vorbis;
    ov_callbacks callbacks{&ReadVorbisMemory, nullptr, nullptr, nullptr};
    std::vector<float> samples;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0)
        return samples;
    int section = 0;
    while (samples.size() < frames)
    {
        float** pcm = nullptr;
        const long got = ov_read_float(&vorbis, &pcm, int(frames - samples.size()), &section);
        if (got <= 0)
            break;
        samples.insert(samples.end(), pcm[0], pcm[0] + got);
    }
    ov_clear(&vorbis);
    return samples;
}

std::vector<float> ReadWaveFloats(const std::vector<uint8_t>& wave, int& channels, int& rate)
{
    std::vector<float> samples;
    if (wave.size() < 44 || std::memcmp(wave.data(), "RIFF", 4) != 0)
        return samples;
    uint16_t format = 0, count = 0;
    uint32_t frequency = 0;
    std::memcpy(&format, &wave[20], 2);
    std::memcpy(&count, &wave[22], 2);
    std::memcpy(&frequency, &wave[24], 4);
    channels = count;
    rate = int(frequency);
    if (format != 3)
        return samples;
    samples.resize((wave.size() - 44) / 4);
    std::memcpy(samples.data(), &wave[44], samples.size() * 4);
    return samples;
}

// One stretch of the capture between kit starts: the voices start at its first sample, which the
// audio update of presented frame `firstFrame` began, and the clips' frames play `step` apart.
struct CaptureStretch
{
    size_t begin, end;  // in the capture's frames
    long firstFrame;
    uint32_t share;  // frames a presented frame mixes
    uint32_t step;
};

// The largest difference between the capture and the model over the stretch, and where.
double WorstDifference(const std::vector<float>& captured, const CaptureStretch& stretch, const std::vector<float>& music,
                       const std::vector<float>& buzzer, size_t& worstAt)
{
    using namespace ShowcasePhysics;
    // The buzzer's gain as the audio update of presented frame n leaves it: its volume, the linear
    // rolloff at its mover's distance for that frame's count (one ahead of the presented frame:
    // the shell's first step renders without presenting), the constant-power pan straight ahead.
    const float pan = std::cos(float(M_PI) / 4.0f);
    auto gainAt = [&](long frame) {
        const float d = BuzzerDistanceAt(int32_t(frame + 1));
        const float rolloff = std::clamp((kBuzzerMaxDistance - d) / (kBuzzerMaxDistance - kBuzzerMinDistance), 0.0f, 1.0f);
        return kBuzzerVolume * rolloff * pan;
    };
    // Blocks of 1024 frames, each mixed by the first frame whose share reaches into it, with that
    // frame's gains, ramped from the block before when they changed (not in a voice's first block).
    constexpr uint32_t kBlock = 1024;
    const size_t frames = stretch.end - stretch.begin;
    float last = 0;
    double worst = 0;
    for (uint32_t block = 0; size_t(block) * kBlock < frames; ++block)
    {
        const float gain = gainAt(stretch.firstFrame + long(uint64_t(block) * kBlock / stretch.share));
        const bool ramp = block > 0 && gain != last;
        for (uint32_t f = 0; f < kBlock && size_t(block) * kBlock + f < frames; ++f)
        {
            const size_t j = size_t(block) * kBlock + f;
            const size_t at = j * stretch.step;
            const float g = ramp ? last + (gain - last) * (float(f + 1) / float(kBlock)) : gain;
            const float expected = music[at % music.size()] * kMusicVolume + buzzer[at % buzzer.size()] * g * kFilterGain;
            for (int c = 0; c < 2; ++c)
            {
                const double error = std::fabs(double(captured[(stretch.begin + j) * 2 + size_t(c)]) - double(expected));
                if (error > worst)
                {
                    worst = error;
                    worstAt = stretch.begin + j;
                }
            }
        }
        last = gain;
    }
    return worst;
}
} // namespace

// Without a restart the whole capture is one stretch at 48 kHz; with the sample rate changed to
// 24 kHz mid-run the kit restarts and, the sources played again, the second stretch holds every
// other frame of the clips: the buzzer's filter still halves it and the music's disabled filter
// still lets it pass dry.
TEST(ShowcaseSound, TheCaptureIsTheMusicAndTheFilteredBuzzerSampleBySample)
{
    using namespace ShowcasePhysics;
    constexpr int kFrames = 120, kFramesPerSecond = 30, kRate = 48000, kRestartRate = 24000;
    // The frame count is one ahead of the presented frame.
    constexpr long kRestartPresented = long(kRestartFrame) - 1;

    // The clips' samples: the PCM bank as the kit reads it, the Vorbis bank as libvorbisfile decodes it.
    const std::vector<uint8_t> resource = ReadSoundFileBytes(std::string(VEXEL_PLAYER_SHOWCASE_DIR) + "/sharedassets0.resource");
    const std::vector<BankSound> banks = ReadSoundBanks(resource);
    ASSERT_EQ(banks.size(), 2u);
    const BankSound& beep = banks[0];
    const BankSound& hum = banks[1];
    ASSERT_EQ(beep.entry.format, uint32_t(AudioKit::kSoundFormatPCM16));
    ASSERT_EQ(hum.entry.format, uint32_t(AudioKit::kSoundFormatVorbis));
    ASSERT_EQ(beep.entry.frequency, uint32_t(kRate));
    ASSERT_EQ(hum.entry.frequency, uint32_t(kRate));
    std::vector<float> buzzer(beep.entry.frames);
    for (uint32_t i = 0; i < beep.entry.frames; ++i)
    {
        int16_t value = 0;
        std::memcpy(&value, beep.data + size_t(i) * 2, 2);
        buzzer[i] = float(value) * (1.0f / 32768.0f);
    }
    const std::vector<float> music = DecodeVorbis(hum.data, hum.entry.dataSize, hum.entry.frames);
    ASSERT_EQ(music.size(), size_t(hum.entry.frames));

    const uint32_t share = kRate / kFramesPerSecond, restartShare = kRestartRate / kFramesPerSecond;
    const size_t beforeRestart = size_t(kRestartPresented - 1) * share;
    struct Case
    {
        const char* environment;
        int lastRate;
        std::vector<CaptureStretch> stretches;
    } cases[] = {
        {"", kRate, {{0, size_t(kFrames) * share, 1, share, 1}}},
        {"VEXEL_SHOWCASE_RESTART_RATE=24000",
         kRestartRate,
         {{0, beforeRestart, 1, share, 1},
          {beforeRestart, beforeRestart + size_t(kFrames - kRestartPresented + 1) * restartShare, kRestartPresented, restartShare, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.environment);
        const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_sound");
        const std::filesystem::path wave = folder / "out.wav";
        const ChildProcessResult run =
            RunPlayer(folder,
                      "-frames " + std::to_string(kFrames) + " -virtual-clock " + std::to_string(kFramesPerSecond) + " -datafolder '" +
                          VEXEL_PLAYER_SHOWCASE_DIR + "' -audio-capture '" + wave.string() + "'",
                      c.environment);
        ASSERT_EQ(0, run.status) << run.output;
        EXPECT_EQ("", ProblemLines(run.output)) << run.output;
        int channels = 0, rate = 0;
        const std::vector<float> captured = ReadWaveFloats(ReadSoundFileBytes(wave.string()), channels, rate);
        ASSERT_EQ(channels, 2);
        EXPECT_EQ(rate, c.lastRate);
        ASSERT_EQ(captured.size(), c.stretches.back().end * 2);
        for (const CaptureStretch& stretch : c.stretches)
        {
            size_t worstAt = 0;
            EXPECT_LE(WorstDifference(captured, stretch, music, buzzer, worstAt), 1e-6)
                << "the worst sample is frame " << worstAt << " of the stretch from " << stretch.begin;
        }
    }
}
#endif
