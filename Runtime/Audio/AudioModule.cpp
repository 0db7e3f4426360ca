#include "Runtime/Audio/AudioModule.h"
#include <cstring>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace
{
    // The managed methods the audio code calls back, looked up on first use and again whenever the
    // managed classes are reloaded.
    struct AudioScriptClasses
    {
        bool built = false;
        ScriptingMethodPtr invokePCMReaderCallback = nullptr;
        ScriptingMethodPtr invokePCMSetPositionCallback = nullptr;
        ScriptingMethodPtr invokeOnAudioConfigurationChanged = nullptr;
        ScriptingClassPtr webCamDevice = nullptr;
    };
    AudioScriptClasses s_ScriptClasses; // main thread only
    bool s_CacheRegistered = false;

    void BuildAudioScriptClasses()
    {
        const char* const assembly = "VexelEngine.dll";
        s_ScriptClasses.invokePCMReaderCallback = FindScriptingMethodOptional(assembly, "VexelEngine", "AudioClip", "InvokePCMReaderCallback_Internal");
        s_ScriptClasses.invokePCMSetPositionCallback =
            FindScriptingMethodOptional(assembly, "VexelEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal");
        s_ScriptClasses.invokeOnAudioConfigurationChanged =
            FindScriptingMethodOptional(assembly, "VexelEngine", "AudioSettings", "InvokeOnAudioConfigurationChanged");
        s_ScriptClasses.webCamDevice = FindScriptingClassOptional(assembly, "VexelEngine", "WebCamDevice");
        s_ScriptClasses.built = true;
    }

    void ClearAudioScriptClasses() { s_ScriptClasses = AudioScriptClasses(); }

    const AudioScriptClasses& GetAudioScriptClasses()
    {
        if (!s_CacheRegistered)
        {
            s_CacheRegistered = true;
            RegisterScriptClassCacheCallbacks(&BuildAudioScriptClasses, &ClearAudioScriptClasses);
        }
        if (!s_ScriptClasses.built)
            BuildAudioScriptClasses();
        return s_ScriptClasses;
    }

    // A configuration change reaches the scripts' AudioSettings.OnAudioConfigurationChanged.
    void DispatchConfigurationToScripts(bool deviceWasChanged)
    {
        if (ScriptingGetDomain() == nullptr)
            return;
        ScriptingMethodPtr method = GetAudioScriptClasses().invokeOnAudioConfigurationChanged;
        if (method == nullptr)
            return;
        ManagedBool changed = deviceWasChanged ? 1 : 0;
        void* arguments[] = {&changed};
        ScriptingExceptionPtr exception = nullptr;
        ScriptingInvokeMethodDirect(method, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogScriptingException(exception, 0, "");
    }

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

        Object* CreateAudioClipFromStream(WWW& download, bool isStream, bool keepCompressed, int soundType) override
        {
            AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
            if (clip == nullptr)
                return nullptr;
            if (download.GetKind() != 1)
                clip->m_Constructed = false;
            clip->CreateLegacyData();
            clip->SetDefaultValues();
            if (!clip->InitStream(&download, isStream, keepCompressed, soundType))
            {
                Object::DeleteObject(clip);
                return nullptr;
            }
            return clip;
        }
        bool IsSupportedAudioPath(const char* extension) override { return extension != nullptr && IsSupportedAudioExtension(extension); }
        void* CreateAudioCustomFilter(MonoBehaviour& behaviour) override { return FindAudioCustomFilter(reinterpret_cast<Component&>(behaviour), true); }
        void ApplyAudioManagerSettings(int mode) override
        {
            if (AudioManager* manager = GetAudioManagerPtr())
                manager->AwakeAfterLoad(mode);
        }
        bool SetOutputDriverByGUID(const uint8_t* guid) override
        {
            AudioManager* manager = GetAudioManagerPtr();
            if (manager == nullptr)
                return false;
            AudioKit::Guid value{};
            if (guid != nullptr)
                std::memcpy(value.bytes, guid, sizeof(value.bytes));
            return manager->SetOutputDriverByGUID(guid != nullptr ? &value : nullptr);
        }
        void StoreOutputDriverGUID(const uint8_t* guid) override
        {
            AudioManager* manager = GetAudioManagerPtr();
            if (manager == nullptr)
                return;
            AudioKit::Guid value{};
            if (guid != nullptr)
                std::memcpy(value.bytes, guid, sizeof(value.bytes));
            manager->StoreOutputDriverGUID(guid != nullptr ? &value : nullptr);
        }
        int GetOutputDriverCount() override
        {
            AudioManager* manager = GetAudioManagerPtr();
            return manager != nullptr ? manager->GetNumOutputDrivers() : 0;
        }
    };

    AudioModule* s_Module = nullptr; // main thread only

    void StartAudioModule()
    {
        if (s_Module == nullptr)
            s_Module = VEXEL_NEW(AudioModule, kMemAudio);
        SetIAudio(s_Module);
        GetEngineEventCallbacks().audioConfigurationChanged.Register(&DispatchConfigurationToScripts);
    }

    void StopAudioModule()
    {
        SetIAudio(nullptr);
        GetEngineEventCallbacks().audioConfigurationChanged.Unregister(&DispatchConfigurationToScripts);
        VEXEL_DELETE(s_Module, kMemAudio);
        s_Module = nullptr;
    }

    void AudioModuleRegistered() {}
}

const MethodRecord* GetAudioClipPCMReaderMethod() { return ScriptingGetDomain() != nullptr ? GetAudioScriptClasses().invokePCMReaderCallback : nullptr; }
const MethodRecord* GetAudioClipPCMSetPositionMethod() { return ScriptingGetDomain() != nullptr ? GetAudioScriptClasses().invokePCMSetPositionCallback : nullptr; }

void RegisterAudioModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&StartAudioModule);
    callbacks.moduleRegistered.Register(&AudioModuleRegistered);
    callbacks.moduleStop.Register(&StopAudioModule);
}
