// The audio module's frame update (IAudio::Update: the sources' 3D placement through their four
// distance curves, the listener, the manager's and the kit's updates) for 32 playing 3D sources
// that move every frame, against the same kit 3D calls made directly on a second kit system (per
// voice: 3D attributes, pan level, spread, pan, reverb properties and volume from the same curves,
// then the kit's update), in the same run. Reports peer_ratio = the peer's time / ours (above 1:
// faster than the peer), once both sides drove as many playing voices.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "bench/PeerComparison.h"

extern const char* const kAudioBenchBankPath;

namespace
{
    const int kSources = 32;

    Vector3f PositionOf(int source, int64_t frame)
    {
        const float angle = float(source) * 0.19634954f + float(frame) * 0.01f;
        return Vector3f(std::cos(angle) * (2.0f + float(source)), 0.0f, std::sin(angle) * (2.0f + float(source)));
    }

    void FillCurves(AnimationCurve& rolloff, AnimationCurve& blend, AnimationCurve& spread, AnimationCurve& reverb)
    {
        for (AnimationCurve* curve : {&rolloff, &blend, &spread, &reverb})
            curve->GetKeys().clear();
        rolloff.InsertKey(Keyframe(0.0f, 1.0f));
        rolloff.InsertKey(Keyframe(0.3f, 0.4f));
        rolloff.InsertKey(Keyframe(1.0f, 0.0f));
        blend.InsertKey(Keyframe(0.0f, 1.0f));
        blend.InsertKey(Keyframe(1.0f, 0.8f));
        spread.InsertKey(Keyframe(0.0f, 0.5f));
        spread.InsertKey(Keyframe(1.0f, 0.0f));
        reverb.InsertKey(Keyframe(0.0f, 1.0f));
        reverb.InsertKey(Keyframe(1.0f, 0.5f));
    }

    void BM_AudioModuleUpdate32Sources3D(benchmark::State& state)
    {
        EngineModuleCallbacks modules;
        RegisterAudioModule(modules);
        modules.moduleStart.Invoke();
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
        clip->m_Resource.m_Source = EngineString(kAudioBenchBankPath);
        clip->AwakeAfterLoad(0);

        const char* ear[] = {"Transform", "AudioListener", nullptr};
        const char* speaker[] = {"Transform", nullptr};
        std::vector<GameObject*> objects = {&CreateGameObject("Ear", ear)};
        std::vector<AudioSource*> sources;
        for (int i = 0; i < kSources; ++i)
        {
            GameObject& gameObject = CreateGameObject("Speaker", speaker);
            gameObject.SetActive(false);
            AudioSource* source = static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, nullptr, nullptr));
            source->m_PlayOnAwake = false;
            source->m_RolloffMode = AudioSource::kRolloffCustom;
            source->m_MaxDistance = 50;
            source->m_Loop = true;
            FillCurves(source->m_RolloffCustomCurve, source->m_PanLevelCustomCurve, source->m_SpreadCustomCurve, source->m_ReverbZoneMixCustomCurve);
            source->SetAudioClip(clip);
            gameObject.SetActive(true);
            gameObject.GetTransform().SetPosition(PositionOf(i, 0));
            source->Play();
            objects.push_back(&gameObject);
            sources.push_back(source);
        }
        IAudio* audio = GetIAudio();
        audio->Update();

        // The peer: a bare kit system with as many 3D voices and the same curves.
        AudioKit::System* bare = nullptr;
        AudioKit::System::Create(&bare);
        bare->setOutput(AudioKit::kOutputCapture);
        bare->setDSPBufferSize(256, 4);
        bare->setSoftwareFormat(48000, AudioKit::kSoundFormatPCMFloat, 0, 8, AudioKit::kResamplerLinear);
        bare->init(512, 0, nullptr);
        AudioKit::Sound* sound = nullptr;
        AudioKit::Sound* playing = nullptr;
        AudioKit::Result opened = bare->createSound(kAudioBenchBankPath, clip->CalculateKitMode() | AudioKit::kMode3D, nullptr, &sound);
        if (opened == AudioKit::kOk)
            opened = sound->getSubSound(0, &playing);
        std::vector<AudioKit::Channel*> peers(kSources, nullptr);
        for (AudioKit::Channel*& channel : peers)
            if (opened == AudioKit::kOk)
                opened = bare->playSound(playing, false, &channel);
        if (opened != AudioKit::kOk || audio == nullptr || !sources.back()->IsPlaying())
        {
            state.SkipWithError(AudioKit::ResultString(opened));
            return;
        }
        AnimationCurve rolloff, blend, spread, reverb;
        FillCurves(rolloff, blend, spread, reverb);
        std::vector<Vector3f> last(kSources);

        int64_t frame = 0;
        auto oursFrame = [&] {
            for (int i = 0; i < kSources; ++i)
                sources[size_t(i)]->GetGameObject().GetTransform().SetPosition(PositionOf(i, frame));
            audio->Update();
        };
        auto peerFrame = [&] {
            const AudioKit::Vector origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
            bare->set3DListenerAttributes(0, &origin, &origin, &forward, &up);
            for (int i = 0; i < kSources; ++i)
            {
                AudioKit::Channel* channel = peers[size_t(i)];
                const Vector3f p = PositionOf(i, frame);
                const Vector3f v = p - last[size_t(i)];
                last[size_t(i)] = p;
                const AudioKit::Vector position{p.x, p.y, p.z}, velocity{v.x, v.y, v.z};
                channel->set3DAttributes(&position, &velocity);
                const float t = Magnitude(p) / 50.0f;
                channel->set3DPanLevel(std::clamp(blend.Evaluate(t), 0.0f, 1.0f));
                channel->set3DSpread(std::clamp(spread.Evaluate(t), 0.0f, 1.0f) * 360.0f);
                channel->setPan(0.0f);
                AudioKit::ReverbChannelProperties properties{};
                channel->getReverbProperties(&properties);
                properties.room = int32_t(std::log10(std::clamp(reverb.Evaluate(t), 0.0001f, 1.0f)) * 2000.0f);
                channel->setReverbProperties(&properties);
                channel->setVolume(std::clamp(rolloff.Evaluate(t), 0.0f, 1.0f));
            }
            bare->update();
        };
        typedef std::chrono::steady_clock Clock;
        Clock::duration oursTime{0}, peerTime{0};
        // Voices playing on each side's kit system after its frame, counted untimed.
        uint64_t oursVoices = 0, peerVoices = 0;
        auto playingOn = [](AudioKit::System* system) {
            int count = 0;
            return system != nullptr && system->getChannelsPlaying(&count) == AudioKit::kOk ? uint64_t(count) : 0;
        };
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
            oursVoices += playingOn(manager->GetKitSystem());
            peerVoices += playingOn(bare);
            ++frame;
        }
        const double o = std::chrono::duration<double>(oursTime).count();
        const double p = std::chrono::duration<double>(peerTime).count();
        const std::string mismatch = vexelbench::DifferentWork("playing 3D voices", oursVoices, peerVoices);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = benchmark::Counter(vexelbench::PeerRatio(p, o), benchmark::Counter::kAvgThreads);
        state.counters["peer_ns_per_frame"] = benchmark::Counter(p * 1e9 / double(state.iterations()), benchmark::Counter::kAvgThreads);

        for (GameObject* gameObject : objects)
            DestroyObjectHighLevel(gameObject);
        sound->release();
        bare->release();
        clip->ReleaseSound();
        Object::DeleteObject(clip);
        Object::DeleteObject(manager);
        SetManagerInContext(kAudioManager, nullptr);
        modules.moduleStop.Invoke();
    }
    VEXEL_PEER_BENCHMARK(BM_AudioModuleUpdate32Sources3D);
}
