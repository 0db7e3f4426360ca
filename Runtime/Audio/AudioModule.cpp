#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
    class AudioModule : public IAudio
    {
    public:
        void SetPause(bool paused) override
        {
            if (AudioManager* manager = GetAudioManagerPtr())
                manager->SetPause(paused);
        }
        void SetApplicationPause(bool paused) override
        {
            if (AudioManager* manager = GetAudioManagerPtr())
                manager->SetApplicationPause(paused);
        }
        void FixedUpdate() override
        {
            if (AudioManager* manager = GetAudioManagerPtr())
                manager->FixedUpdate();
        }
        void Update() override
        {
            AudioManager* manager = GetAudioManagerPtr();
            if (manager == nullptr)
                return;
            manager->Update();
            if (SoundManager* sounds = manager->GetSoundManager())
                sounds->Update();
        }
        // The quit, end-of-frame and scene-load broadcasts go over a player list that nothing fills.
        void BroadcastQuit() override {}
        void BroadcastEndOfFrame() override {}
        void BroadcastSceneLoad() override {}
        void* GetFilterDSP(MonoBehaviour& behaviour) override
        {
            AudioCustomFilter* filter = FindAudioCustomFilter(reinterpret_cast<Component&>(behaviour));
            return filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
        }
        void* GetDSPOfFilter(MonoBehaviour& behaviour) override
        {
            AudioCustomFilter* filter = FindAudioCustomFilter(reinterpret_cast<Component&>(behaviour), false);
            return filter != nullptr ? filter->GetDSP() : nullptr;
        }
        int SetDSPBypass(void* dsp, bool bypass) override
        {
            return dsp != nullptr ? int(VEXEL_AUDIO_CHECK_TEXT("Runtime/Audio/AudioModule", static_cast<AudioKit::DSP*>(dsp)->setBypass(bypass), "dsp->setBypass(bypass)")) : 0;
        }
        void DestroyAudioCustomFilter(MonoBehaviour& behaviour) override { DestroyAudioCustomFilterOf(behaviour); }
    };

    AudioModule* s_Module = nullptr; // main thread only

    void StartAudioModule()
    {
        if (s_Module == nullptr)
            s_Module = VEXEL_NEW(AudioModule, kMemAudio);
        SetIAudio(s_Module);
    }

    void StopAudioModule()
    {
        SetIAudio(nullptr);
        VEXEL_DELETE(s_Module, kMemAudio);
        s_Module = nullptr;
    }

    void AudioModuleRegistered() {}
}

void RegisterAudioModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&StartAudioModule);
    callbacks.moduleRegistered.Register(&AudioModuleRegistered);
    callbacks.moduleStop.Register(&StopAudioModule);
}
