// The audio module's per-frame update with 64 playing channels, each changing its volume every
// frame (the channel's volume update, the audio manager's update and the sound manager's), against
// the bare kit calls of the same changes on a second kit system (setVolume on 64 voices and the
// kit's update), in the same run. Reports peer_ratio = the peer's time / ours (above 1: faster
// than the peer), once both sides made as many volume changes.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioClassList.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Objects/BaseClasses/ObjectClassList.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"
#include "bench/PeerComparison.h"

// The bench's sound bank, written by main.
extern const char* const kAudioBenchBankPath;
const char* const kAudioBenchBankPath = "/tmp/vexel-audio-bench.bank";

namespace
{
    const char* const kBankPath = kAudioBenchBankPath;
    const int kChannels = 64;

    void SetUpKit(AudioKit::System* system) { system->setVolumeRamp(false); }

    float VolumeOf(int channel, int64_t frame) { return 0.25f + 0.5f * float((channel + frame) & 15) / 15.0f; }

    void BM_AudioUpdate64ChangingChannels(benchmark::State& state)
    {
        AudioManager* manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        manager->SetDefaultValues();
        manager->m_SampleRate = 48000;
        manager->m_DSPBufferSize = 256;
        SetManagerInContext(kAudioManager, manager);
        manager->AwakeAfterLoad(0);

        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
        clip->SetDefaultValues();
        clip->m_Channels = 1;
        clip->m_Frequency = 48000;
        clip->m_Resource.m_Source = EngineString(kBankPath);
        clip->AwakeAfterLoad(0);
        std::vector<SoundChannel> ours;
        for (int i = 0; i < kChannels; ++i)
            ours.push_back(clip->CreateChannel(false));

        // The peer: a bare kit system playing the same sound on as many voices.
        AudioKit::System* bare = nullptr;
        AudioKit::System::Create(&bare);
        bare->setOutput(AudioKit::kOutputCapture);
        bare->setDSPBufferSize(256, 4);
        bare->setSoftwareFormat(48000, AudioKit::kSoundFormatPCMFloat, 0, 8, AudioKit::kResamplerLinear);
        bare->setVolumeRamp(false);
        bare->init(512, 0, nullptr);
        AudioKit::Sound* sound = nullptr;
        std::vector<AudioKit::Channel*> peers(kChannels, nullptr);
        AudioKit::Sound* playing = nullptr;
        AudioKit::Result opened = bare->createSound(kBankPath, clip->CalculateKitMode(), nullptr, &sound);
        if (opened == AudioKit::kOk)
            opened = sound->getSubSound(0, &playing); // the bank's one sub-sound, as the clip plays it
        for (AudioKit::Channel*& channel : peers)
            if (opened == AudioKit::kOk)
                opened = bare->playSound(playing, false, &channel);
        if (opened != AudioKit::kOk || ours.size() != size_t(kChannels) || !ours.back().IsAlive())
        {
            state.SkipWithError(AudioKit::ResultString(opened));
            return;
        }

        SoundManager* sounds = manager->GetSoundManager();
        int64_t frame = 0;
        uint64_t oursChanges = 0, peerChanges = 0;  // volumes set on a live channel, each side
        auto oursFrame = [&] {
            for (int i = 0; i < kChannels; ++i)
                if (SoundChannelInstance* channel = ours[size_t(i)].Get())
                {
                    channel->m_SourceVolume = VolumeOf(i, frame);
                    channel->UpdateVolume();
                    ++oursChanges;
                }
            manager->Update();
            sounds->Update();
        };
        auto peerFrame = [&] {
            for (int i = 0; i < kChannels; ++i)
                peerChanges += peers[size_t(i)]->setVolume(VolumeOf(i, frame)) == AudioKit::kOk ? 1 : 0;
            bare->update();
        };
        typedef std::chrono::steady_clock Clock;
        Clock::duration oursTime{0}, peerTime{0};
        for (int i = 0; i < 3; ++i)
        {
            oursFrame();
            peerFrame();
        }
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            oursFrame();
            const Clock::time_point middle = Clock::now();
            peerFrame();
            const Clock::time_point end = Clock::now();
            oursTime += middle - start;
            peerTime += end - middle;
            ++frame;
        }
        const double o = std::chrono::duration<double>(oursTime).count();
        const double p = std::chrono::duration<double>(peerTime).count();
        const std::string mismatch = vexelbench::DifferentWork("channel volume changes", oursChanges, peerChanges);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = benchmark::Counter(vexelbench::PeerRatio(p, o), benchmark::Counter::kAvgThreads);
        state.counters["peer_ns_per_frame"] = benchmark::Counter(p * 1e9 / double(state.iterations()), benchmark::Counter::kAvgThreads);

        ours.clear();
        sound->release();
        bare->release();
        clip->ReleaseSound();
        Object::DeleteObject(clip);
        Object::DeleteObject(manager);
        SetManagerInContext(kAudioManager, nullptr);
    }
    VEXEL_PEER_BENCHMARK(BM_AudioUpdate64ChangingChannels);
}

int main(int argc, char** argv)
{
    RuntimeInitialize();
    CurrentThread::RecordAsMainThread();
    StaticCallbackRegistry::RunInitCallbacks();
    VEXEL_OBJECT_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    VEXEL_AUDIO_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    Object::InitializeAllClasses();
    ManagerTable::InitializeClassIDs(GetManagerTable());
    AudioManager::SetKitOutput(AudioKit::kOutputCapture);
    AudioManager::SetKitSetUp(&SetUpKit);
    std::vector<int16_t> samples(48000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t((i * 37) & 0x3FFF);
    const std::vector<uint8_t> bank = WriteSoundBank({MakePcm16Entry(samples, 1, 48000)});
    if (!WriteBytesToFile(bank.data(), bank.size(), kBankPath))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(kBankPath);
    RuntimeCleanup();
    return 0;
}
