// Mixing 32 voices through a mixer of two groups, the first sending into the Duck Volume effect of
// the second, against a plain loop that sums the same 32 voices, in the same run. The duck's ratio
// of 1 leaves its gain at exactly 1 (its side-chain detection and gain law still run), and the
// voices' samples are multiples of 2^-15, so both sides' output is exact and their sample
// checksums must be equal. Reports peer_ratio = the loop's time / ours.
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioMixerRuntime.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "bench/PeerComparison.h"

extern const char* const kAudioBenchBankPath;

namespace
{
    const int kVoices = 32;
    const uint32_t kFrames = 1024; // four kit blocks per iteration

    AudioMixerConstant TwoGroupsWithSendAndDuck()
    {
        AudioMixerConstant constant;
        constant.parameterCount = 9;
        constant.groups.resize(3);
        for (int g = 1; g <= 2; ++g)
        {
            constant.groups[size_t(g)].parent = 0;
            constant.groups[size_t(g)].volumeParameter = g - 1;
            constant.groups[size_t(g)].identity[0] = uint32_t(g);
        }
        AudioMixerConstant::Effect send;
        send.kind = kMixerEffectSend;
        send.group = 1;
        send.sendTarget = 1;
        AudioMixerConstant::Effect duck;
        duck.kind = kMixerEffectDuckVolume;
        duck.group = 2;
        duck.parameters = {2, 3, 4, 5, 6, 7, 8};
        constant.effects = {send, duck};
        // A ratio of 1 keeps the gain at exactly 1 whatever the side chain, which is well above the
        // threshold: the detection and the gain law run in full for every sample.
        constant.snapshots.resize(1);
        constant.snapshots[0].values = {0, 0, -20, 1, 0.1f, 0.3f, 0, 10, 1};
        return constant;
    }

    void BM_MixerMix32VoicesBesideAPlainSum(benchmark::State& state)
    {
        AudioManager* manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        manager->SetDefaultValues();
        manager->m_SampleRate = 48000;
        manager->m_DSPBufferSize = 256;
        SetManagerInContext(kAudioManager, manager);
        manager->AwakeAfterLoad(0);
        AudioMixer* mixer = manager->AddMixer(TwoGroupsWithSendAndDuck(), AudioMixerSettings());
        AudioMixerInstance* instance = mixer->GetInstance();

        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
        clip->SetDefaultValues();
        clip->m_Channels = 1;
        clip->m_Frequency = 48000;
        clip->m_Resource.m_Source = EngineString(kAudioBenchBankPath);
        clip->AwakeAfterLoad(0);
        const uint32_t groupOne[4] = {1, 0, 0, 0}, groupTwo[4] = {2, 0, 0, 0};
        std::vector<SoundChannel> voices;
        for (int i = 0; instance != nullptr && i < kVoices; ++i)
        {
            voices.push_back(clip->CreateChannel(false));
            if (SoundChannelInstance* voice = voices.back().Get())
            {
                voice->set3DPanLevel(0);
                voice->setChannelGroup(instance->GetGroupOutput(i < kVoices / 2 ? groupOne : groupTwo));
            }
        }
        manager->Update();
        manager->GetSoundManager()->Update();
        AudioKit::CaptureOutput* capture = manager->GetKitSystem()->getCaptureOutput();

        // The peer: the clip's samples as floats, summed for every voice into stereo.
        std::vector<float> samples(48000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = float(int16_t((i * 37) & 0x3FFF)) / 32768.0f;
        std::vector<float> out(size_t(kFrames) * 2);
        size_t position = 0;
        auto peer = [&] {
            std::fill(out.begin(), out.end(), 0.0f);
            for (int v = 0; v < kVoices; ++v)
            {
                size_t at = position;
                for (uint32_t f = 0; f < kFrames; ++f)
                {
                    const float x = samples[at];
                    out[2 * f] += x;
                    out[2 * f + 1] += x;
                    at = at + 1 == samples.size() ? 0 : at + 1;
                }
            }
            position = (position + kFrames) % samples.size();
            double sum = 0;
            for (float x : out)
                sum += x;
            return sum;
        };
        auto ours = [&] { capture->Render(kFrames); };
        auto oursSum = [&] {
            double sum = 0;
            for (float x : capture->Samples())
                sum += x;
            capture->Clear();
            return sum;
        };
        if (instance == nullptr || voices.size() != size_t(kVoices) || !voices.back().IsAlive())
        {
            state.SkipWithError("the mixer or its voices could not be made");
            return;
        }
        typedef std::chrono::steady_clock Clock;
        Clock::duration oursTime{0}, peerTime{0};
        double oursChecksum = 0, peerChecksum = 0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            ours();
            const Clock::time_point middle = Clock::now();
            peerChecksum += peer();
            const Clock::time_point end = Clock::now();
            oursChecksum += oursSum();
            oursTime += middle - start;
            peerTime += end - middle;
        }
        const std::string mismatch = vexelbench::DifferentSums("sample checksum", oursChecksum, peerChecksum);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(peerTime).count(), std::chrono::duration<double>(oursTime).count());
        state.counters["ours_us"] = benchmark::Counter(std::chrono::duration<double>(oursTime).count() * 1e6 / double(state.iterations()));
        state.counters["peer_us"] = benchmark::Counter(std::chrono::duration<double>(peerTime).count() * 1e6 / double(state.iterations()));

        voices.clear();
        clip->ReleaseSound();
        Object::DeleteObject(clip);
        Object::DeleteObject(manager);
        SetManagerInContext(kAudioManager, nullptr);
    }
    VEXEL_PEER_BENCHMARK(BM_MixerMix32VoicesBesideAPlainSum);
}
