#include "Tools/ContentBuilder/AudioContent.h"
#include <cmath>
#include <cstdio>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioMixerRuntime.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"

namespace
{
    const uint32_t kRate = 48000;
    const uint32_t kFrames = 24000; // half a second

    std::vector<float> ShortTone(float frequency) { return AudioContent::Tone(frequency, kFrames, kRate, 0.25f); }
}

namespace
{
    bool WriteMixer(const std::string& folder)
    {
        AudioMixerConstant mixer;
        mixer.parameterCount = 2;
        mixer.groups.resize(2);
        mixer.groups[0].name = "Master";
        mixer.groups[0].volumeParameter = 0;
        mixer.groups[0].identity[0] = 1;
        mixer.groups[1].name = "Music";
        mixer.groups[1].parent = 0;
        mixer.groups[1].volumeParameter = 1;
        mixer.groups[1].identity[0] = 2;
        mixer.snapshots.resize(2);
        mixer.snapshots[0].values = {0.0f, -6.0206f};
        mixer.snapshots[1].values = {0.0f, -80.0f};
        const std::vector<uint8_t> bytes = WriteAudioMixerConstant(mixer);
        const std::string path = JoinPath(folder, AudioContent::MixerName());
        if (WriteBytesToFile(bytes.data(), bytes.size(), path))
            return true;
        std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
        return false;
    }
}

AudioContent::~AudioContent()
{
    for (AudioClip* clip : m_Clips)
        Object::DeleteObject(clip);
}

bool AudioContent::WriteResource(const std::string& folder, bool audioScene)
{
    std::vector<int16_t> pcm;
    for (float sample : ShortTone(440.0f))
        pcm.push_back(int16_t(std::lround(sample * 32767.0f)));
    const uint32_t kHalfFrames = kRate * 2;
    const struct { const char* name; SoundBankEntry entry; int32_t compression; uint32_t frames; } kBanks[] = {
        {"Beep", MakePcm16Entry(pcm, 1, kRate), 0, kFrames},
        {"Hum", MakeVorbisEntry(ShortTone(220.0f), 1, kRate), 2, kFrames},
        {"Half", MakePcm16Entry(std::vector<int16_t>(kHalfFrames, int16_t(16384)), 1, kRate), 0, kHalfFrames}};
    std::vector<uint8_t> file;
    for (const auto& bank : kBanks)
    {
        if (!audioScene && std::string(bank.name) == "Half")
            break;
        if (bank.entry.data.empty())
            return false;
        file.resize((file.size() + 15) & ~size_t(15), 0);
        const std::vector<uint8_t> bytes = WriteSoundBank({bank.entry});
        m_Clips.push_back(MakeBankClip(bank.name, kRate, bank.frames, bank.compression, file.size(), bytes.size()));
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    const std::string path = JoinPath(folder, ResourceName());
    if (WriteBytesToFile(file.data(), file.size(), path) && (!audioScene || WriteMixer(folder)))
        return true;
    std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
    return false;
}

AudioClip* AudioContent::MakeBankClip(const char* name, uint32_t rate, uint32_t frames, int32_t compression, size_t offset, size_t size)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
    clip->SetDefaultValues();
    clip->SetName(name);
    clip->m_Channels = 1;
    clip->m_Frequency = int32_t(rate);
    clip->m_BitsPerSample = 16;
    clip->m_Length = float(frames) / float(rate);
    clip->m_CompressionFormat = compression;
    clip->m_Resource.m_Source = EngineString(ResourceName());
    clip->m_Resource.m_Offset = offset;
    clip->m_Resource.m_Size = size;
    return clip;
}

std::vector<float> AudioContent::Tone(float frequency, uint32_t frames, uint32_t rate, float amplitude)
{
    std::vector<float> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * frequency * float(i) / float(rate));
    return samples;
}

void AudioContent::AddClips(SerializedFileWriter& writer, int64_t pathID)
{
    for (AudioClip* clip : m_Clips)
        writer.AddObject(*clip, pathID++);
}

void AudioContent::FillManager(Object& manager)
{
    if (AudioManager* audio = dynamic_pptr_cast<AudioManager>(&manager))
        audio->m_Volume = 0.5f;
}

bool AudioContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots) const
{
    if (m_Clips.size() < 3)
        return false;
    static const char* const kEar[] = {"Transform", "AudioListener", nullptr};
    static const char* const kSpeaker[] = {"Transform", "AudioSource", nullptr};
    GameObject& ear = CreateGameObjectWithHideFlags("Ear", true, 0, kEar);
    GameObject& speaker = CreateGameObjectWithHideFlags("Speaker", true, 0, kSpeaker);
    AudioSource* source = speaker.QueryComponent<AudioSource>();
    if (ear.QueryComponent<AudioListener>() == nullptr || source == nullptr)
        return false;
    source->m_AudioClip = m_Clips[2];
    source->m_Volume = 0.5f;
    source->m_PlayOnAwake = true;
    // A silent source on a free rigid body: its voice moves with the body's velocity.
    static const char* const kMover[] = {"Transform", "Rigidbody", "AudioSource", nullptr};
    GameObject& mover = CreateGameObjectWithHideFlags("Mover", true, 0, kMover);
    mover.GetTransform().SetPosition(Vector3f(0, 0, 5));
    Rigidbody* body = mover.QueryComponent<Rigidbody>();
    AudioSource* silent = mover.QueryComponent<AudioSource>();
    if (body == nullptr || silent == nullptr)
        return false;
    body->SetUseGravity(false);
    silent->m_AudioClip = m_Clips[2];
    silent->m_Volume = 0.0f;
    silent->m_PlayOnAwake = true;
    for (GameObject* gameObject : {&ear, &speaker, &mover})
    {
        roots.push_back(gameObject);
        levelObjects.push_back(gameObject);
    }
    return true;
}
