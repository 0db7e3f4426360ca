#include "Tools/VexelPlayer/AudioCapture.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"

namespace
{
    std::vector<float> s_Samples;
    int s_Channels = 0;
    int s_Rate = 0;
    long s_FirstFrame = 0;  // the first frame mixed; 0 before it
}

void UseAudioCapture() { AudioManager::SetKitOutput(AudioKit::kOutputCapture); }

void CaptureFrameAudio(long frame, long framesPerSecond)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
    AudioKit::CaptureOutput* capture = system != nullptr ? system->getCaptureOutput() : nullptr;
    int rate = 0, outChannels = 0, inChannels = 0, bits = 0;
    AudioKit::SoundFormat format;
    AudioKit::Resampler resampler;
    if (capture == nullptr || framesPerSecond <= 0 || system->getSoftwareFormat(&rate, &format, &outChannels, &inChannels, &resampler, &bits) != AudioKit::kOk ||
        rate <= 0)
        return;
    if (s_FirstFrame == 0)
        s_FirstFrame = frame;
    // The frames of the clock through this frame, less those through the one before it.
    const int64_t done = frame - s_FirstFrame + 1;
    const int64_t share = done * rate / framesPerSecond - (done - 1) * rate / framesPerSecond;
    if (capture->Render(uint32_t(share)) != AudioKit::kOk)
        return;
    s_Channels = capture->Channels();
    s_Rate = rate;
    s_Samples.insert(s_Samples.end(), capture->Samples().begin(), capture->Samples().end());
    capture->Clear();
}

bool WriteAudioCapture(const std::filesystem::path& path, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot write the audio capture to " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    const uint32_t dataBytes = uint32_t(s_Samples.size() * sizeof(float));
    const uint16_t channels = uint16_t(s_Channels > 0 ? s_Channels : 2);
    const uint32_t rate = uint32_t(s_Rate);
    uint8_t header[44];
    auto put32 = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i)); };
    auto put16 = [&](int at, uint16_t v) { header[at] = uint8_t(v); header[at + 1] = uint8_t(v >> 8); };
    std::memcpy(header, "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 3);  // IEEE float
    put16(22, channels);
    put32(24, rate);
    put32(28, rate * channels * 4);
    put16(32, uint16_t(channels * 4));
    put16(34, 32);
    std::memcpy(header + 36, "data", 4);
    put32(40, dataBytes);
    const bool written = std::fwrite(header, 1, sizeof(header), file) == sizeof(header) &&
                         std::fwrite(s_Samples.data(), 1, dataBytes, file) == dataBytes;
    if (std::fclose(file) != 0 || !written)
    {
        error = "cannot write the audio capture to " + path.string();
        return false;
    }
    return true;
}
