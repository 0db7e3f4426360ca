#include "Tools/ContentBuilder/AudioContent.h"
#include <cmath>
#include <cstdio>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"

namespace
{
    const uint32_t kRate = 48000;
    const uint32_t kFrames = 24000; // half a second

    std::vector<float> Tone(float frequency)
    {
        std::vector<float> samples(kFrames);
        for (uint32_t i = 0; i < kFrames; ++i)
            samples[i] = 0.25f * std::sin(2.0f * 3.14159265f * frequency * float(i) / float(kRate));
        return samples;
    }
}

AudioContent::~AudioContent()
{
    for (AudioClip* clip : m_Clips)
        Object::DeleteObject(clip);
}

bool AudioContent::WriteResource(const std::string& folder)
{
    std::vector<int16_t> pcm;
    for (float sample : Tone(440.0f))
        pcm.push_back(int16_t(std::lround(sample * 32767.0f)));
    const struct { const char* name; SoundBankEntry entry; int32_t compression; } kBanks[] = {
        {"Beep", MakePcm16Entry(pcm, 1, kRate), 0},
        {"Hum", MakeVorbisEntry(Tone(220.0f), 1, kRate), 2}};
    std::vector<uint8_t> file;
    for (const auto& bank : kBanks)
    {
        if (bank.entry.data.empty())
            return false;
        file.resize((file.size() + 15) & ~size_t(15), 0);
        const std::vector<uint8_t> bytes = WriteSoundBank({bank.entry});
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
        clip->SetDefaultValues();
        clip->SetName(bank.name);
        clip->m_Channels = 1;
        clip->m_Frequency = int32_t(kRate);
        clip->m_BitsPerSample = 16;
        clip->m_Length = float(kFrames) / float(kRate);
        clip->m_CompressionFormat = bank.compression;
        clip->m_Resource.m_Source = EngineString(ResourceName());
        clip->m_Resource.m_Offset = file.size();
        clip->m_Resource.m_Size = bytes.size();
        m_Clips.push_back(clip);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    const std::string path = JoinPath(folder, ResourceName());
    if (WriteBytesToFile(file.data(), file.size(), path))
        return true;
    std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
    return false;
}

void AudioContent::AddClips(SerializedFileWriter& writer, int64_t pathID)
{
    for (AudioClip* clip : m_Clips)
        writer.AddObject(*clip, pathID++);
}
