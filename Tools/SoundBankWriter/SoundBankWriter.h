// Writes the audio kit's sound banks: sub-sounds of PCM16, float or Ogg Vorbis data in one file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKitTypes.h"

struct SoundBankEntry
{
    AudioKit::SoundFormat format = AudioKit::kSoundFormatPCM16;  // PCM16, PCMFloat or Vorbis
    uint32_t channels = 1;
    uint32_t frequency = 48000;
    uint32_t frames = 0;      // for Vorbis, the decoded length
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;     // inclusive; 0 with loopStart 0: the whole sound
    std::vector<uint8_t> data;  // little-endian samples, or an Ogg Vorbis file
};

// PCM entries from samples (interleaved frames).
SoundBankEntry MakePcm16Entry(const std::vector<int16_t>& samples, uint32_t channels, uint32_t frequency);
SoundBankEntry MakeFloatEntry(const std::vector<float>& samples, uint32_t channels, uint32_t frequency);

// An Ogg Vorbis file of interleaved samples (libvorbisenc, quality 0.4); empty when the encoder
// refuses the format.
std::vector<uint8_t> EncodeVorbisFile(const std::vector<float>& samples, int channels, int rate);
// A Vorbis entry of those samples; frames is their count.
SoundBankEntry MakeVorbisEntry(const std::vector<float>& samples, uint32_t channels, uint32_t frequency);

// A RIFF WAVE file of 16-bit PCM samples (interleaved frames).
std::vector<uint8_t> WriteWaveFile(const std::vector<int16_t>& samples, int channels, int rate);

// The bank's bytes; data is laid out after the table, 16-byte aligned.
std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankEntry>& entries);
bool WriteSoundBankFile(const std::string& path, const std::vector<SoundBankEntry>& entries);
