// Shared fixture of the audio kit tests: a system on the capture output at 48 kHz in blocks of
// 256 frames, with in-memory files served through the file callbacks.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"

namespace AudioKitTest
{
    // Named byte arrays that the installed file callbacks serve.
    void SetFile(const std::string& name, const std::vector<uint8_t>& bytes);
    void InstallMemoryFiles(AudioKit::System* system);

    // An Ogg Vorbis file of mono or interleaved samples, encoded with libvorbisenc.
    std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate);
    // Every frame that ov_read_float gives for the bytes.
    std::vector<float> DecodeVorbis(const std::vector<uint8_t>& bytes, int* channels);
    std::vector<uint8_t> MakeWave(const std::vector<int16_t>& samples, int channels, int rate);

    class KitFixture : public testing::Test
    {
    protected:
        void SetUp() override { Start(4, 32); }
        void TearDown() override;
        // Restarts with the given virtual and real voice counts.
        void Start(int virtualVoices, int realVoices);
        AudioKit::Sound* Open(const std::string& name, const std::vector<uint8_t>& bytes, AudioKit::Mode mode);
        AudioKit::Channel* Play(AudioKit::Sound* sound);
        AudioKit::CaptureOutput& Capture() { return *m_System->getCaptureOutput(); }

        AudioKit::System* m_System = nullptr;
    };
}
