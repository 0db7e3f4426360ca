// Shared fixture of the audio module tests: an AudioManager in slot 3 whose kit mixes into the
// capture output at 48 kHz in blocks of 256 frames (the same rate and block in its settings, so
// the configuration path runs), with ramps off; bank files in a temporary folder; captured log; the
// engine's script assembly with the tests' script classes on the managed runtime.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

struct ManagedImage;

namespace AudioTest
{
    const int kRate = 48000;
    const int kBlock = 256;

    // A test image of script classes, registered with the engine's script assembly before the
    // managed runtime starts. Call at static initialisation.
    bool AddAudioTestImage(ManagedImage* image);

    // Faults set on the next kit system the manager creates.
    AudioKit::TestControls& NextKitControls();

    // The messages logged since the last ClearLog, with their types.
    struct LoggedMessage
    {
        std::string text;
        LogType type;
    };
    const std::vector<LoggedMessage>& Log();
    void ClearLog();
    bool Logged(const std::string& part, LogType type);
    int ErrorCount();

    // A mono PCM16 ramp starting at first, step per frame.
    std::vector<int16_t> Ramp(int frames, int first, int step);
    // A bank of one PCM16 mono sub-sound of the samples at 48 kHz.
    std::vector<uint8_t> Pcm16Bank(const std::vector<int16_t>& samples);

    class AudioFixture : public testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;
        // Makes the manager (defaults, then the test's changes), puts it in slot 3 and awakes it.
        void StartManager(void (*configure)(AudioManager&) = nullptr);
        void StopManager();
        // The audio update of one frame, as the player loop runs it.
        void Frame();
        void Render(uint32_t frames);
        AudioKit::CaptureOutput& Capture();

        // A file in the test's folder; answers its absolute path.
        std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
        // A clip over bytes [offset, offset + size) of the file.
        AudioClip* NewClip(const std::string& path, uint64_t offset, uint64_t size, bool background = false);
        // The first captured frame whose left channel is not silent, or -1.
        int FirstSoundFrame() const;

        AudioManager* m_Manager = nullptr;
        std::vector<AudioClip*> m_Clips;
        std::string m_Folder;
    };
}
