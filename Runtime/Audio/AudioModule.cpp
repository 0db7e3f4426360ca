#include "Runtime/Audio/AudioModule.h"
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
        void SetApplicationPause(bool paused) override
        {
            if (AudioManager* manager = GetAudioManagerPtr())
                manager->SetApplicationPause(paused);
        }
        // Listeners and sources step here once they exist.
        void FixedUpdate() override {}
        void Update() override
        {
            AudioManager* manager = GetAudioManagerPtr();
            if (manager == nullptr)
                return;
            manager->Update();
            if (SoundManager* sounds = manager->GetSoundManager())
                sounds->Update();
        }
        // The quit and end-of-frame broadcasts go over a player list that nothing fills.
        void BroadcastQuit() override {}
        void BroadcastEndOfFrame() override {}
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
