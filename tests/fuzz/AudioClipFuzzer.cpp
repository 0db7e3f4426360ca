// Feeds a sound file to the audio kit as an audio clip's load does: one byte choosing the load
// (bits 0-1: decoded sample, compressed sample or stream; bit 2: opened as a sound bank), then the
// file (Ogg Vorbis, WAVE or a sound bank, found by content). What opens is touched: its length,
// every sub-sound, and a few blocks of it played on the capture output.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "tests/fuzz/FuzzScratch.h"

namespace
{
    AudioKit::System* s_System = nullptr;

    void PlayBriefly(AudioKit::Sound* sound)
    {
        uint32_t length = 0;
        sound->getLength(&length, AudioKit::kTimeUnitPCM);
        AudioKit::Channel* channel = nullptr;
        if (s_System->playSound(sound, false, &channel) != AudioKit::kOk)
            return;
        s_System->getCaptureOutput()->Render(4 * 256);
        if (channel != nullptr)
            channel->stop();
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    if (AudioKit::System::Create(&s_System) != AudioKit::kOk || s_System->setOutput(AudioKit::kOutputCapture) != AudioKit::kOk ||
        s_System->setDSPBufferSize(256, 4) != AudioKit::kOk || s_System->init(8, 0, nullptr) != AudioKit::kOk)
        __builtin_trap();  // the kit itself did not start
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const std::string path = fuzz::ScratchFolder() + "/clip";
    static const AudioKit::Mode kLoads[] = {AudioKit::kModeCreateSample, AudioKit::kModeCreateCompressedSample, AudioKit::kModeCreateStream,
                                            AudioKit::kModeCreateSample};
    const AudioKit::Mode mode = kLoads[data[0] & 3] | AudioKit::kModeLoopOff;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        __builtin_trap();  // the scratch folder is gone
    const bool written = std::fwrite(data + 1, 1, size - 1, file) == size - 1;
    if (std::fclose(file) != 0 || !written)
        __builtin_trap();
    AudioKit::CreateSoundExInfo info{};
    info.size = sizeof(info);
    if ((data[0] & 4) != 0)
        info.suggestedSoundType = AudioKit::kSoundTypeBank;
    AudioKit::Sound* sound = nullptr;
    if (s_System->createSound(path.c_str(), mode, &info, &sound) == AudioKit::kOk && sound != nullptr)
    {
        int count = 0;
        if (sound->getNumSubSounds(&count) == AudioKit::kOk && count > 0)
        {
            for (int i = 0; i < count && i < 16; ++i)
            {
                AudioKit::Sound* sub = nullptr;
                if (sound->getSubSound(i, &sub) == AudioKit::kOk && sub != nullptr)
                    PlayBriefly(sub);
            }
        }
        else
            PlayBriefly(sound);
        sound->release();
    }
    s_System->update();
    return 0;
}
