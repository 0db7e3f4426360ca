#include "ScriptApi/Audio/AudioClasses.h"
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineScriptClasses.h"

namespace VexelEngine
{
    ManagedClassRecord AudioClip_Class;
    ManagedClassRecord PCMReaderCallback_Class;
    ManagedClassRecord PCMSetPositionCallback_Class;
    ManagedClassRecord AudioListener_Class;
    ManagedClassRecord AudioSettings_Class;
    ManagedClassRecord AudioConfigurationChangeHandler_Class;
    ManagedClassRecord AudioSource_Class;

    namespace
    {
        AudioSettings_Statics* SettingsStatics()
        {
            StaticConstructorGuard(&AudioSettings_Class);
            return static_cast<AudioSettings_Statics*>(AudioSettings_Class.staticFields);
        }

        void PCMReaderCallback_Invoke(ManagedDelegate* self, ManagedArray* data, const MethodRecord*) { InvokeDelegate<void, ManagedArray*>(self, data); }
        void PCMSetPositionCallback_Invoke(ManagedDelegate* self, int32_t position, const MethodRecord*) { InvokeDelegate<void, int32_t>(self, position); }
        void AudioConfigurationChangeHandler_Invoke(ManagedDelegate* self, ManagedBool deviceWasChanged, const MethodRecord*)
        {
            InvokeDelegate<void, ManagedBool>(self, deviceWasChanged);
        }
    }

    // AudioClip -------------------------------------------------------------------------------

    float AudioClip_get_length(AudioClip_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AudioClip_get_length)(self); }

    void AudioClip_InvokePCMReaderCallback_Internal(AudioClip_Instance* self, ManagedArray* data, const MethodRecord*)
    {
        if (self->m_PCMReaderCallback != nullptr)
            PCMReaderCallback_Invoke(self->m_PCMReaderCallback, data, nullptr);
    }

    void AudioClip_InvokePCMSetPositionCallback_Internal(AudioClip_Instance* self, int32_t position, const MethodRecord*)
    {
        if (self->m_PCMSetPositionCallback != nullptr)
            PCMSetPositionCallback_Invoke(self->m_PCMSetPositionCallback, position, nullptr);
    }

    // AudioListener and AudioSettings ----------------------------------------------------------

    void AudioListener_set_volume(void*, float value, const MethodRecord*) { VEXEL_ICALL(AudioListener_set_volume)(value); }
    void AudioListener_set_pause(void*, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(AudioListener_set_pause)(value); }

    int32_t AudioSettings_get_speakerMode(void*, const MethodRecord*) { return VEXEL_ICALL(AudioSettings_get_speakerMode)(); }

    void AudioSettings_add_OnAudioConfigurationChanged(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        AudioSettings_Statics* statics = SettingsStatics();
        statics->OnAudioConfigurationChanged = DelegateCombine(statics->OnAudioConfigurationChanged, handler);
    }

    void AudioSettings_remove_OnAudioConfigurationChanged(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        AudioSettings_Statics* statics = SettingsStatics();
        statics->OnAudioConfigurationChanged = DelegateRemove(statics->OnAudioConfigurationChanged, handler);
    }

    void AudioSettings_InvokeOnAudioConfigurationChanged(void*, ManagedBool deviceWasChanged, const MethodRecord*)
    {
        if (ManagedDelegate* handler = SettingsStatics()->OnAudioConfigurationChanged)
            AudioConfigurationChangeHandler_Invoke(handler, deviceWasChanged, nullptr);
    }

    // AudioSource ----------------------------------------------------------------------------

    float AudioSource_get_volume(AudioSource_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AudioSource_get_volume)(self); }
    void AudioSource_set_volume(AudioSource_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_volume)(self, value); }
    void AudioSource_set_pitch(AudioSource_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_pitch)(self, value); }
    AudioClip_Instance* AudioSource_get_clip(AudioSource_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AudioSource_get_clip)(self); }
    void AudioSource_set_clip(AudioSource_Instance* self, AudioClip_Instance* value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_clip)(self, value); }
    void AudioSource_Play(AudioSource_Instance* self, const MethodRecord*) { VEXEL_ICALL(AudioSource_Play)(self, 0); }
    void AudioSource_Play_Delay(AudioSource_Instance* self, uint64_t delay, const MethodRecord*) { VEXEL_ICALL(AudioSource_Play)(self, delay); }
    void AudioSource_Stop(AudioSource_Instance* self, const MethodRecord*) { VEXEL_ICALL(AudioSource_Stop)(self); }
    ManagedBool AudioSource_get_isPlaying(AudioSource_Instance* self, const MethodRecord*) { return VEXEL_ICALL(AudioSource_get_isPlaying)(self); }

    void AudioSource_PlayOneShot(AudioSource_Instance* self, AudioClip_Instance* clip, const MethodRecord*)
    {
        VEXEL_ICALL(AudioSource_PlayOneShot)(self, clip, 1.0f);
    }

    void AudioSource_PlayOneShot_Scale(AudioSource_Instance* self, AudioClip_Instance* clip, float volumeScale, const MethodRecord*)
    {
        VEXEL_ICALL(AudioSource_PlayOneShot)(self, clip, volumeScale);
    }

    void AudioSource_set_loop(AudioSource_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_loop)(self, value); }

    void AudioSource_set_ignoreListenerVolume(AudioSource_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(AudioSource_set_ignoreListenerVolume)(self, value);
    }

    void AudioSource_set_spatialBlend(AudioSource_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_spatialBlend)(self, value); }
    void AudioSource_set_dopplerLevel(AudioSource_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_dopplerLevel)(self, value); }
    void AudioSource_set_priority(AudioSource_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_priority)(self, value); }
    void AudioSource_set_minDistance(AudioSource_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_minDistance)(self, value); }
    void AudioSource_set_maxDistance(AudioSource_Instance* self, float value, const MethodRecord*) { VEXEL_ICALL(AudioSource_set_maxDistance)(self, value); }

    // Class records --------------------------------------------------------------------------

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Int32Parameter[] = {&::Int32_Class};
        ManagedClassRecord* const s_BooleanParameter[] = {&::Boolean_Class};
        ManagedClassRecord* const s_HandlerParameter[] = {&AudioConfigurationChangeHandler_Class};
        ManagedClassRecord* const s_DelayParameter[] = {&::UInt64_Class};
        ManagedClassRecord* const s_ClipParameter[] = {&AudioClip_Class};
        ManagedClassRecord* const s_ClipScaleParameters[] = {&AudioClip_Class, &::Single_Class};

        MethodRecord s_PCMReaderInvoke = MakeMethod<&PCMReaderCallback_Invoke>("Invoke", kMethodVirtual);
        MethodRecord s_PCMSetPositionInvoke = WithParameterClasses(MakeMethod<&PCMSetPositionCallback_Invoke>("Invoke", kMethodVirtual), s_Int32Parameter);
        MethodRecord s_ConfigurationInvoke =
            WithParameterClasses(MakeMethod<&AudioConfigurationChangeHandler_Invoke>("Invoke", kMethodVirtual), s_BooleanParameter);

        MethodRecord s_ClipMethods[] = {
            MakeMethod<&AudioClip_get_length>("get_length", 0, &::Single_Class),
            MakeMethod<&AudioClip_InvokePCMReaderCallback_Internal>("InvokePCMReaderCallback_Internal"),
            WithParameterClasses(MakeMethod<&AudioClip_InvokePCMSetPositionCallback_Internal>("InvokePCMSetPositionCallback_Internal"), s_Int32Parameter),
        };
        MethodRecord s_ListenerMethods[] = {
            MakeMethod<&AudioListener_set_volume>("set_volume", kStatic),
            MakeMethod<&AudioListener_set_pause>("set_pause", kStatic),
        };
        MethodRecord s_SettingsMethods[] = {
            MakeMethod<&AudioSettings_get_speakerMode>("get_speakerMode", kStatic, &::Int32_Class),
            WithParameterClasses(MakeMethod<&AudioSettings_add_OnAudioConfigurationChanged>("add_OnAudioConfigurationChanged", kStatic), s_HandlerParameter),
            WithParameterClasses(MakeMethod<&AudioSettings_remove_OnAudioConfigurationChanged>("remove_OnAudioConfigurationChanged", kStatic), s_HandlerParameter),
            WithParameterClasses(MakeMethod<&AudioSettings_InvokeOnAudioConfigurationChanged>("InvokeOnAudioConfigurationChanged", kStatic), s_BooleanParameter),
        };
        MethodRecord s_SourceMethods[] = {
            MakeMethod<&AudioSource_get_volume>("get_volume", 0, &::Single_Class),
            MakeMethod<&AudioSource_set_volume>("set_volume"),
            MakeMethod<&AudioSource_set_pitch>("set_pitch"),
            MakeMethod<&AudioSource_get_clip>("get_clip", 0, &AudioClip_Class),
            WithParameterClasses(MakeMethod<&AudioSource_set_clip>("set_clip"), s_ClipParameter),
            MakeMethod<&AudioSource_Play>("Play"),
            WithParameterClasses(MakeMethod<&AudioSource_Play_Delay>("Play"), s_DelayParameter),
            MakeMethod<&AudioSource_Stop>("Stop"),
            MakeMethod<&AudioSource_get_isPlaying>("get_isPlaying", 0, &::Boolean_Class),
            WithParameterClasses(MakeMethod<&AudioSource_PlayOneShot>("PlayOneShot"), s_ClipParameter),
            WithParameterClasses(MakeMethod<&AudioSource_PlayOneShot_Scale>("PlayOneShot"), s_ClipScaleParameters),
            MakeMethod<&AudioSource_set_loop>("set_loop"),
            MakeMethod<&AudioSource_set_ignoreListenerVolume>("set_ignoreListenerVolume"),
            MakeMethod<&AudioSource_set_spatialBlend>("set_spatialBlend"),
            MakeMethod<&AudioSource_set_dopplerLevel>("set_dopplerLevel"),
            MakeMethod<&AudioSource_set_priority>("set_priority"),
            MakeMethod<&AudioSource_set_minDistance>("set_minDistance"),
            MakeMethod<&AudioSource_set_maxDistance>("set_maxDistance"),
        };

        template<size_t N>
        void AddMethods(ManagedClassBuilder& builder, MethodRecord (&methods)[N])
        {
            for (MethodRecord& method : methods)
                builder.Method(method);
        }
    }
}

void DefineAudioClasses(ManagedImage* image)
{
    using namespace VexelEngine;
    ManagedClassBuilder(image, PCMReaderCallback_Class, "VexelEngine", "AudioClip/PCMReaderCallback", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_PCMReaderInvoke);
    ManagedClassBuilder(image, PCMSetPositionCallback_Class, "VexelEngine", "AudioClip/PCMSetPositionCallback", &::MulticastDelegate_Class,
                        sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_PCMSetPositionInvoke);
    ManagedClassBuilder clip(image, AudioClip_Class, "VexelEngine", "AudioClip", &VexelEngine::Object_Class, sizeof(AudioClip_Instance));
    clip.Sealed()
        .Field("m_PCMReaderCallback", offsetof(AudioClip_Instance, m_PCMReaderCallback), kTypeClass, &PCMReaderCallback_Class)
        .Field("m_PCMSetPositionCallback", offsetof(AudioClip_Instance, m_PCMSetPositionCallback), kTypeClass, &PCMSetPositionCallback_Class);
    AddMethods(clip, s_ClipMethods);

    ManagedClassBuilder listener(image, AudioListener_Class, "VexelEngine", "AudioListener", &Behaviour_Class, sizeof(Behaviour_Instance));
    listener.Sealed();
    AddMethods(listener, s_ListenerMethods);

    ManagedClassBuilder(image, AudioConfigurationChangeHandler_Class, "VexelEngine", "AudioSettings/AudioConfigurationChangeHandler",
                        &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_ConfigurationInvoke);
    ManagedClassBuilder settings(image, AudioSettings_Class, "VexelEngine", "AudioSettings", &::Object_Class, sizeof(ManagedObjectHeader));
    settings.Sealed()
        .StaticField("OnAudioConfigurationChanged", offsetof(AudioSettings_Statics, OnAudioConfigurationChanged), kTypeClass,
                     &AudioConfigurationChangeHandler_Class)
        .StaticSize(sizeof(AudioSettings_Statics));
    AddMethods(settings, s_SettingsMethods);

    ManagedClassBuilder source(image, AudioSource_Class, "VexelEngine", "AudioSource", &Behaviour_Class, sizeof(AudioSource_Instance));
    source.Sealed();
    AddMethods(source, s_SourceMethods);
}
