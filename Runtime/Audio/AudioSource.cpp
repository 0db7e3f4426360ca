#include "Runtime/Audio/AudioSource.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    const char* const kAudioSourceSource = "Runtime/Audio/AudioSource";
    const char* const kDisabledMessage = "Can not play a disabled audio source";

    void OnDidAddComponentToSource(Component* receiver, int, MessageData&) { static_cast<AudioSource*>(receiver)->AttachFiltersToWetGroup(); }

    // A curve replaced by one key of zero slopes.
    void SetSingleKey(AnimationCurve& curve, float value)
    {
        curve.GetKeys().clear();
        Keyframe key(0.0f, value);
        key.inSlope = key.outSlope = 0.0f;
        curve.GetKeys().push_back(key);
        curve.RemoveNonFiniteKeys();
        curve.InvalidateCache();
    }

    // Fills an empty curve with one key, or clamps the value of its single key.
    void ConsistentSingleKeyCurve(AnimationCurve& curve, float emptyValue, float maxValue)
    {
        if (curve.GetKeyCount() == 0)
            SetSingleKey(curve, emptyValue);
        else if (curve.GetKeyCount() == 1)
        {
            curve.GetKeys()[0].value = std::clamp(curve.GetKeys()[0].value, 0.0f, maxValue);
            curve.InvalidateCache();
        }
    }

    Vector3f WorldPosition(const Component& component) { return component.GetGameObject().GetTransform().GetPosition(); }

    AudioKit::Vector ToKit(const Vector3f& v) { return AudioKit::Vector{v.x, v.y, v.z}; }
}

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    m_ActiveNode.owner = m_WaitingNode.owner = m_AllNode.owner = this;
    m_OneShots.previous = m_OneShots.next = &m_OneShots;
    // Before any data is read: a 3D blend; SetDefaultValues makes a new source 2D.
    SetSingleKey(m_PanLevelCustomCurve, 1.0f);
    SetSingleKey(m_SpreadCustomCurve, 0.0f);
    SetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
}

AudioSource::~AudioSource()
{
    m_WaitingNode.Unlink();
    m_ActiveNode.Unlink();
    m_AllNode.Unlink();
    DropMainChannel();
    DropOneShots();
}

void AudioSource::DropOneShots()
{
    while (m_OneShots.next != &m_OneShots)
    {
        OneShot* shot = m_OneShots.next->owner;
        shot->node.Unlink();
        if (SoundChannelInstance* voice = shot->channel.Get(); voice != nullptr && voice->m_Owner == this)
            voice->m_Owner = nullptr;
        VEXEL_DELETE(shot, kMemAudio);
    }
}

void AudioSource::InitializeClass() { RegisterMessageHandler(kClassID, kMsgOnDidAddComponent, &OnDidAddComponentToSource, 0); }

size_t AudioSource::GetOneShotCount() const
{
    size_t count = 0;
    for (const ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots; node = node->next)
        ++count;
    return count;
}

template<class F>
void AudioSource::ForEachVoice(F&& apply)
{
    if (SoundChannelInstance* main = m_Channel.Get())
        apply(*main);
    for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots; node = node->next)
        if (SoundChannelInstance* shot = node->owner->channel.Get())
            apply(*shot);
}

// ---- Defaults and consistency ----

void AudioSource::SetDefaultValues()
{
    m_Pitch = 1;
    m_Volume = 1;
    m_Priority = 128;
    m_DopplerLevel = 1;
    m_MinDistance = 1;
    m_MaxDistance = 500;
    m_Pan2D = 0;
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = m_Mute = m_Spatialize = false;
    m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    for (AnimationCurve* curve : {&m_RolloffCustomCurve, &m_PanLevelCustomCurve, &m_SpreadCustomCurve, &m_ReverbZoneMixCustomCurve})
    {
        curve->GetKeys().clear();
        curve->InvalidateCache();
    }
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 256);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 0.000001f);

    if (m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        m_RolloffCustomCurve.InsertKey(Keyframe(0.0f, 1.0f));
        m_RolloffCustomCurve.InsertKey(Keyframe(1.0f, 0.0f));
    }
    else if (m_RolloffCustomCurve.GetKeyCount() == 1)
    {
        m_RolloffCustomCurve.GetKeys()[0].value = std::clamp(m_RolloffCustomCurve.GetKeys()[0].value, 0.0f, 1.0f);
        m_RolloffCustomCurve.InvalidateCache();
    }
    ConsistentSingleKeyCurve(m_PanLevelCustomCurve, 0.0f, 1.0f);
    ConsistentSingleKeyCurve(m_SpreadCustomCurve, 0.0f, 1.0f);
    ConsistentSingleKeyCurve(m_ReverbZoneMixCustomCurve, 1.0f, 1.1f);

    // An older source whose clip is not 3D plays 2D.
    if (m_LoadedFromOlderVersion && m_PanLevelCustomCurve.GetKeyCount() == 1)
        if (AudioClip* clip = m_AudioClip; clip != nullptr && !clip->m_Legacy3D)
        {
            m_PanLevelCustomCurve.GetKeys()[0].value = 0.0f;
            m_PanLevelCustomCurve.InvalidateCache();
            if (m_ReverbZoneMixCustomCurve.GetKeyCount() > 0)
            {
                m_ReverbZoneMixCustomCurve.GetKeys()[0].value = 0.0f;
                m_ReverbZoneMixCustomCurve.InvalidateCache();
            }
        }
}

void AudioSource::LoadFromVersion1(float minVolume, float maxVolume, float rolloffFactor)
{
    const float volume = m_Volume;
    auto g = [&](float d) { const float denominator = (d - 1.0f) * rolloffFactor + 1.0f; return denominator > 0.0f ? 1.0f / denominator : 1.0f; };
    auto f = [&](float d) { return std::max(std::min(volume * g(d), maxVolume), minVolume); };
    AnimationCurve::KeyframeContainer& keys = m_RolloffCustomCurve.GetKeys();
    keys.clear();
    auto add = [&](float time, float value, float inSlope, float outSlope)
    {
        Keyframe key(time, value);
        key.inSlope = inSlope;
        key.outSlope = outSlope;
        keys.push_back(key);
    };
    add(0.0f, f(0.0f), 0.0f, 0.0f);
    for (float e = 0.1f; e < m_MaxDistance; e *= 2.0f)
    {
        const float h = e / 10.0f;
        add(e, f(e), (f(e) - f(e - h)) / h, (f(e + h) - f(e)) / h);
    }
    add(m_MaxDistance, f(m_MaxDistance), 0.0f, 0.0f);
    m_RolloffCustomCurve.InvalidateCache();
    m_RolloffMode = kRolloffCustom;
}

// ---- Life cycle ----

void AudioSource::AwakeAfterLoad(int mode)
{
    if (IsAddedToManager())
    {
        ApplyAll();
        if ((mode & (0x1 | 0x4 | 0x8)) != 0)
            m_LastPosition = WorldPosition(*this);
    }
    Super::AwakeAfterLoad(mode);
}

void AudioSource::AddToManager()
{
    if (m_PlayOnAwake && IsWorldPlaying)
        Play(0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
    ReleaseAudioResources();
}

void AudioSource::ReleaseAudioResources()
{
    m_WaitingNode.Unlink();
    m_ActiveNode.Unlink();
    m_AllNode.Unlink();
    if (GameObject* gameObject = GetGameObjectPtr())
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            if (AudioCustomFilter* filter = FindAudioCustomFilter(gameObject->GetComponentAtIndex(i), false))
                if (filter->m_Source == this || filter->m_PlayingSource == this)
                {
                    filter->m_Source = nullptr;
                    filter->Release();
                }
    ReleaseSpatializer();
    if (m_DryGroup != nullptr)
        VEXEL_AUDIO_CHECK(kAudioSourceSource, m_DryGroup->release());
    if (m_WetGroup != nullptr)
        VEXEL_AUDIO_CHECK(kAudioSourceSource, m_WetGroup->release());
    m_DryGroup = m_WetGroup = nullptr;
    m_PlayingDSP = nullptr;
}

void AudioSource::Update()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::VelocityUpdateModeFor(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        UpdateAllChannels3D();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::VelocityUpdateModeFor(GetGameObject());
    if (m_VelocityUpdateMode == 1 && IsAddedToManager())
        UpdateAllChannels3D();
}

// ---- Routing and filters ----

bool AudioSource::BuildOutputGroups()
{
    AudioManager* audio = GetAudioManagerPtr();
    AudioKit::System* system = audio != nullptr ? audio->GetKitSystem() : nullptr;
    if (system == nullptr)
        return false;
    AudioManager& manager = *audio;
    if (m_DryGroup == nullptr)
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, system->createChannelGroup("ASrcDryGroup", &m_DryGroup),
                               "GetAudioManager().GetKitSystem()->createChannelGroup(\"ASrcDryGroup\", &m_dryGroup)");
    if (m_WetGroup == nullptr)
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, system->createChannelGroup("ASrcWetGroup", &m_WetGroup),
                               "GetAudioManager().GetKitSystem()->createChannelGroup(\"ASrcWetGroup\", &m_wetGroup)");
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return false;
    manager.AddSourceWithGroups(*this);
    if (!m_Spatialize)
        ReleaseSpatializer();
    else if (m_SpatializerDSP == nullptr && manager.HasSpatializerPlugin())
    {
        if (AudioEffectDefinitionHandle* definition = manager.FindSpatializerDefinition(); definition == nullptr)
            AudioLog(kAudioLogWarning,
                     "Audio source failed to initialize audio spatializer. An audio spatializer is specified in the audio project settings, but the associated plugin was not found or initialized properly. Please make sure that the selected spatializer is compatible with the target.",
                     GetInstanceID());
        else if ((m_SpatializerDSP = CreateEffectDSP(*definition, *system, nullptr, &m_SpatializerData)) == nullptr)
            AudioLog(kAudioLogWarning,
                     "Audio source failed to initialize audio spatializer. Please check that the project audio settings and make sure that the selected spatializer is compatible with the target.",
                     GetInstanceID());
        else
            VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, m_DryGroup->addDSP(m_SpatializerDSP, 0), "m_dryGroup->addDSP(m_SpatializerDSP, 0)");
    }
    ApplyOutputRouting();
    UpdateAllChannels3D();
    return true;
}

void AudioSource::ApplyOutputRouting()
{
    AudioManager* audio = GetAudioManagerPtr();
    if (m_DryGroup == nullptr || m_WetGroup == nullptr || audio == nullptr)
        return;
    AudioManager& manager = *audio;
    AudioKit::ChannelGroup* output = manager.GetMixerGroupOutput(m_OutputAudioMixerGroup.instanceID);
    if (output == nullptr)
    {
        if (m_BypassListenerEffects)
            output = m_IgnoreListenerVolume ? manager.GetChannelGroup_NoFX_IgnoreVolume() : manager.GetChannelGroup_NoFX_UseVolume();
        else
            output = m_IgnoreListenerVolume ? manager.GetChannelGroup_FX_IgnoreVolume() : manager.GetChannelGroup_FX_UseVolume();
    }
    if (output == nullptr)
        return;
    AudioKit::ChannelGroup* parent = nullptr;
    AudioKit::ChannelGroup* dryParent = m_BypassEffects ? output : m_WetGroup;
    VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, m_DryGroup->getParentGroup(&parent), "m_dryGroup->getParentGroup(&parentGroup)");
    if (parent != dryParent)
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, dryParent->addGroup(m_DryGroup), m_BypassEffects ? "newParentGroup->addGroup(m_dryGroup)" : "m_wetGroup->addGroup(m_dryGroup)");
    parent = nullptr;
    VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, m_WetGroup->getParentGroup(&parent), "m_wetGroup->getParentGroup(&parentGroup)");
    if (parent != output)
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, output->addGroup(m_WetGroup), "newParentGroup->addGroup(m_wetGroup)");
    UpdateEffectActivity(false);
}

void AudioSource::CollectFilterDSPs(dynamic_array<AudioKit::DSP*>& dsps, bool create)
{
    GameObject& gameObject = GetGameObject();
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        AudioCustomFilter* filter = FindAudioCustomFilter(gameObject.GetComponentAtIndex(i), create);
        if (filter == nullptr)
            continue;
        if (AudioKit::DSP* dsp = create ? filter->GetOrCreateDSP() : filter->GetDSP())
            dsps.push_back(dsp);
    }
}

void AudioSource::AttachFiltersToWetGroup()
{
    if (m_WetGroup == nullptr)
        return;
    dynamic_array<AudioKit::DSP*> dsps(kMemTempAlloc);
    CollectFilterDSPs(dsps, true);
    for (AudioKit::DSP* dsp : dsps)
    {
        if (dsp == m_PlayingDSP)
            continue;
        AudioCustomFilter* filter = GetAudioCustomFilterOfDSP(dsp);
        if (filter != nullptr && filter->m_Listener != nullptr)
            continue; // the listener holds it
        if (filter != nullptr)
            filter->m_Source = this;
        VEXEL_AUDIO_CHECK(kAudioSourceSource, dsp->remove());
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, m_WetGroup->addDSP(dsp, 0), "m_wetGroup->addDSP(dsp, 0)");
    }
}

void AudioSource::ReleaseSpatializer()
{
    m_SpatializerData = nullptr;
    if (m_SpatializerDSP != nullptr)
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, m_SpatializerDSP->release(), "m_SpatializerDSP->release()");
    m_SpatializerDSP = nullptr;
}

bool AudioSource::AllVoicesVirtual()
{
    bool isVirtual = true;
    SoundChannelInstance* main = m_Channel.Get();
    if (main != nullptr && (main->isVirtual(&isVirtual) != AudioKit::kOk || !isVirtual))
        return false;
    for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots; node = node->next)
        if (SoundChannelInstance* shot = node->owner->channel.Get(); shot != nullptr && shot->GetKitChannel() != nullptr)
            if (shot->isVirtual(&isVirtual) != AudioKit::kOk || !isVirtual)
                return false;
    return true;
}

// The built-in filter components whose effects would also follow are not registered in this
// system: the spatializer is the one effect driven here.
void AudioSource::UpdateEffectActivity(bool force)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || m_SpatializerDSP == nullptr)
        return;
    bool active = true;
    if (manager->m_VirtualizeEffects)
        active = !AllVoicesVirtual();
    else if (!force)
        return;
    VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, m_SpatializerDSP->setActive(active), "m_SpatializerDSP->setActive (active)");
}

// ---- Playing ----

void AudioSource::ApplyAll()
{
    ApplyOutputRouting();
    ForEachVoice([&](SoundChannelInstance& voice)
    {
        voice.set3DDopplerLevel(m_DopplerLevel);
        voice.m_Pitch = m_Pitch;
        voice.UpdatePitch();
        voice.setPriority(m_Priority);
        voice.set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
    });
    m_Pan2D = std::clamp(m_Pan2D, -1.0f, 1.0f);
    UpdateAllChannels3D();
    SendVolume();
    SetLoop(m_Loop);
    ForEachVoice([&](SoundChannelInstance& voice) { voice.setMute(m_Mute); });
}

void AudioSource::SendVolume()
{
    // A spatializer attenuates through the volume, by as much as the sound is 3D.
    const float volume = m_SpatializerDSP != nullptr ? m_Volume * (1.0f + (GetAttenuation() - 1.0f) * m_SpatialBlendValue) : m_Volume;
    ForEachVoice([&](SoundChannelInstance& voice)
    {
        voice.m_SourceVolume = volume;
        voice.UpdateVolume();
    });
}

void AudioSource::DropMainChannel()
{
    if (SoundChannelInstance* instance = m_Channel.Get())
    {
        if (instance->m_Owner == this)
            instance->m_Owner = nullptr;
        // Every handle to the voice turns not alive at once.
        instance->GetSharedData()->SetObject(nullptr);
    }
    m_Channel = SoundChannel();
}

void AudioSource::Play(double startTime)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->m_DisableAudio || manager->GetKitSystem() == nullptr)
        return;
    if (!IsAddedToManager())
    {
        AudioLog(kAudioLogWarning, kDisabledMessage, GetInstanceID());
        return;
    }
    if (!BuildOutputGroups())
        return;
    manager->EnsureMixerRunning(m_OutputAudioMixerGroup.instanceID);
    AudioClip* clip = m_AudioClip;
    if (clip != nullptr && clip->GetLoadState() == SoundHandle::kLoadStateNone)
        clip->LoadAudioData();

    if (SoundChannelInstance* voice = m_Channel.Get())
    {
        voice->setChannelGroup(m_DryGroup);
        if (voice->m_Paused && !voice->IsWaiting() && !m_WaitingNode.IsLinked())
        {
            // Play resumes a paused voice.
            ApplyAll();
            m_Paused = false;
            UpdatePauseState();
            return;
        }
        Stop(false);
    }

    if (clip != nullptr)
    {
        m_Channel = clip->CreateChannel(true);
        SoundChannelInstance* voice = m_Channel.Get();
        if (voice == nullptr)
            return;
        voice->m_Owner = this;
    }
    else
    {
        dynamic_array<AudioKit::DSP*> dsps(kMemTempAlloc);
        CollectFilterDSPs(dsps, true);
        if (dsps.empty())
        {
            AudioLog(kAudioLogWarning,
                     FormatString("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).", EscapeForLog(GetGameObject().GetName()).c_str()).c_str());
            return;
        }
        AudioKit::DSP* dsp = dsps[0];
        AudioCustomFilter* filter = GetAudioCustomFilterOfDSP(dsp);
        if (filter != nullptr && filter->m_Listener != nullptr)
        {
            AudioLog(kAudioLogWarning, kFilterOwnedTwiceMessage, GetInstanceID());
            return;
        }
        if (filter != nullptr)
            filter->m_PlayingSource = this;
        m_PlayingDSP = dsp;
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, dsp->remove(), "m_PlayingDSP->remove()");
        AudioKit::System* system = manager->GetKitSystem();
        AudioKit::Channel* kitChannel = nullptr;
        const AudioKit::Result result = system->playDSP(dsp, true, &kitChannel);
        if (result == AudioKit::kErrChannelAlloc)
        {
            AudioLog(kAudioLogWarning, "Ran out of virtual channels. Sound will not be played.", GetInstanceID());
            return;
        }
        if (result != AudioKit::kOk)
        {
            AudioLog(kAudioLogError, FormatString("Sound could not be played. Audio kit error: %s", AudioKit::ResultString(result)).c_str(), GetInstanceID());
            return;
        }
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, kitChannel->setMode(AudioKit::kModeSoftware | AudioKit::kMode3D | AudioKit::kModeLoopNormal), "fmodChannel->setMode (mode)");
        int rate = 0;
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr),
                               "GetAudioManager().GetKitSystem()->getSoftwareFormat(&samplerate, NULL, NULL, NULL, NULL, NULL)");
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, kitChannel->setFrequency(float(rate)), "fmodChannel->setFrequency(samplerate)");
        m_Channel = SoundChannel::Create(SoundHandle(), true);
        m_Channel->SetKitChannel(kitChannel);
        m_Channel->m_Owner = this;
    }

    SoundChannelInstance* voice = m_Channel.Get();
    if (voice == nullptr)
        return;
    voice->setChannelGroup(m_DryGroup);
    AttachFiltersToWetGroup();
    ApplyAll();
    m_Paused = false;
    voice->SetPositionPCM(m_StartSample);
    manager->AddWaitingSource(*this, startTime);
}

void AudioSource::StartScheduled(double startTime)
{
    AudioManager* audio = GetAudioManagerPtr();
    if (audio == nullptr)
        return;
    AudioManager& manager = *audio;
    SoundChannelInstance* voice = m_Channel.Get();
    if (voice != nullptr && startTime != 0 && manager.GetKitSystem() != nullptr)
    {
        int rate = 0;
        manager.GetKitSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        const uint64_t delay = uint64_t(std::fabs(startTime) * double(rate));
        const uint64_t clock = startTime < 0 ? manager.GetDSPClock() : manager.GetPausedDSPClockTotal();
        const uint64_t start = clock + delay;
        voice->setDelay(AudioKit::kDelayTypeDSPClockStart, uint32_t(start >> 32), uint32_t(start));
        m_HasScheduledStart = true;
    }
    manager.AddActiveSource(*this);
    UpdateAllChannels3D();
    UpdatePauseState();
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->m_DisableAudio || manager->GetKitSystem() == nullptr)
        return;
    if (!IsAddedToManager())
    {
        AudioLog(kAudioLogWarning, kDisabledMessage, GetInstanceID());
        return;
    }
    if (!BuildOutputGroups())
        return;
    manager->EnsureMixerRunning(m_OutputAudioMixerGroup.instanceID);
    if (clip.GetLoadState() == SoundHandle::kLoadStateNone)
        clip.LoadAudioData();
    SoundChannel channel = clip.CreateChannel(true);
    SoundChannelInstance* voice = channel.Get();
    if (voice == nullptr)
        return;
    OneShot* shot = VEXEL_NEW(OneShot, kMemAudio);
    shot->node.owner = shot;
    shot->channel = channel;
    voice->m_Flags |= SoundChannelInstance::kFlagUseOneShotScale;
    voice->m_OneShotScale = volumeScale;
    voice->UpdateVolume();
    voice->SetLoop(false);
    voice->m_Owner = this;
    AttachFiltersToWetGroup();
    voice->setChannelGroup(m_DryGroup);
    const AudioKit::Vector position = ToKit(WorldPosition(*this));
    voice->set3DAttributes(&position, nullptr);
    shot->node.InsertBefore(m_OneShots);
    ApplyAll();
    UpdateChannel3D(*voice);
    manager->AddActiveSource(*this);
    m_Paused = false;
    UpdatePauseState();
}

void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = m_HasScheduledEnd = false;
    if (SoundChannelInstance* voice = m_Channel.Get())
    {
        voice->m_Owner = nullptr;
        voice->Stop();
    }
    DropMainChannel();
    if (stopOneShots)
    {
        dynamic_array<SoundChannelInstance*> voices(kMemTempAlloc);
        for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots; node = node->next)
            if (SoundChannelInstance* voice = node->owner->channel.Get())
                if (std::find(voices.begin(), voices.end(), voice) == voices.end())
                    voices.push_back(voice);
        for (SoundChannelInstance* voice : voices)
            voice->Stop();
        // The stopped one-shots leave at once, so the source stops playing at once.
        DropOneShots();
    }
    if (m_PlayingDSP != nullptr)
    {
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, m_PlayingDSP->remove(), "m_PlayingDSP->remove()");
        if (AudioCustomFilter* filter = GetAudioCustomFilterOfDSP(m_PlayingDSP))
            filter->m_PlayingSource = nullptr;
        m_PlayingDSP = nullptr;
    }
    if (m_OneShots.next == &m_OneShots)
    {
        dynamic_array<AudioKit::DSP*> dsps(kMemTempAlloc);
        if (GetGameObjectPtr() != nullptr)
            CollectFilterDSPs(dsps, false);
        for (AudioKit::DSP* dsp : dsps)
        {
            if (AudioCustomFilter* filter = GetAudioCustomFilterOfDSP(dsp); filter != nullptr && filter->m_Source != this)
                continue; // the listener's
            VEXEL_AUDIO_CHECK(kAudioSourceSource, dsp->remove());
            if (AudioCustomFilter* filter = GetAudioCustomFilterOfDSP(dsp))
                filter->m_Source = nullptr;
        }
        m_WaitingNode.Unlink();
        m_ActiveNode.Unlink();
    }
}

void AudioSource::RemoveChannel(SoundChannelInstance& channel)
{
    if (m_Channel.Get() == &channel)
    {
        DropMainChannel();
        m_HasScheduledStart = m_HasScheduledEnd = false;
        m_WaitingNode.Unlink();
        return;
    }
    for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots;)
    {
        ListNode<OneShot>* next = node->next;
        if (node->owner->channel.Get() == &channel)
        {
            node->Unlink();
            VEXEL_DELETE(node->owner, kMemAudio);
        }
        node = next;
    }
    // Nothing left to place: the source leaves the manager's active list.
    if (m_OneShots.next == &m_OneShots && !m_Channel.IsAlive() && !m_WaitingNode.IsLinked())
        m_ActiveNode.Unlink();
}

bool AudioSource::IsPlaying() const
{
    if (!m_Paused && (m_WaitingNode.IsLinked() || m_OneShots.next != &m_OneShots))
        return true;
    SoundChannelInstance* voice = m_Channel.Get();
    if (voice == nullptr)
        return false;
    bool playing = false;
    if (voice->isPlaying(&playing) != AudioKit::kOk)
        return false;
    if (!m_Paused)
        return true;
    return playing && !voice->m_Paused;
}

void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    const bool managerPaused = manager->IsPausedFor(false);
    if (managerPaused && m_PauseStart == 0)
        m_PauseStart = manager->GetDSPClock();
    else if (!managerPaused && m_PauseStart != 0)
    {
        const uint64_t paused = manager->GetDSPClock() - m_PauseStart;
        SoundChannelInstance* voice = m_Channel.Get();
        auto shift = [&](bool scheduled, AudioKit::DelayType type)
        {
            uint32_t high = 0, low = 0;
            if (!scheduled || voice == nullptr || voice->getDelay(type, &high, &low) != AudioKit::kOk)
                return;
            const uint64_t moved = ((uint64_t(high) << 32) | low) + paused;
            voice->setDelay(type, uint32_t(moved >> 32), uint32_t(moved));
        };
        shift(m_HasScheduledStart, AudioKit::kDelayTypeDSPClockStart);
        shift(m_HasScheduledEnd, AudioKit::kDelayTypeDSPClockEnd);
        m_PauseStart = 0;
    }
    ForEachVoice([&](SoundChannelInstance& voice)
    {
        voice.m_Paused = managerPaused || m_Paused;
        voice.UpdatePauseState();
    });
    UpdateEffectActivity(false);
}

// ---- Parameters ----

void AudioSource::SetAudioClip(AudioClip* clip)
{
    if (m_AudioClip.GetInstanceID() == (clip != nullptr ? clip->GetInstanceID() : 0))
        return;
    Stop(true);
    m_AudioClip = clip;
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    SendVolume();
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        AudioLog(kAudioLogWarning, "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        AudioLog(kAudioLogWarning, "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (AudioClip* clip = m_AudioClip)
    {
        if (pitch < 0 && clip->m_CompressionFormat != 0 && clip->m_LoadType != 0)
        {
            AudioLog(kAudioLogWarning,
                     "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for AudioClips which are stored in an uncompressed format or will be decompressed at load time.",
                     GetInstanceID());
            return;
        }
    }
    m_Pitch = pitch;
    ForEachVoice([&](SoundChannelInstance& voice)
    {
        voice.m_Pitch = m_Pitch;
        voice.UpdatePitch();
    });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 256);
    ForEachVoice([&](SoundChannelInstance& voice) { voice.setPriority(m_Priority); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0f);
    ForEachVoice([&](SoundChannelInstance& voice) { voice.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::max(distance, m_MinDistance);
    ForEachVoice([&](SoundChannelInstance& voice) { voice.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ForEachVoice([&](SoundChannelInstance& voice) { voice.set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (SoundChannelInstance* main = m_Channel.Get())
        main->SetLoop(loop);
    for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots; node = node->next)
        if (SoundChannelInstance* shot = node->owner->channel.Get())
            shot->SetLoop(false);
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachVoice([&](SoundChannelInstance& voice) { voice.setMute(m_Mute); });
}

void AudioSource::SetSpatialize(bool spatialize)
{
    m_Spatialize = spatialize;
    // Groups that exist are rebuilt, making or releasing the spatializer; without them the next
    // play builds them.
    if (spatialize != (m_SpatializerDSP != nullptr) && m_DryGroup != nullptr)
        BuildOutputGroups();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    if (ignore == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = ignore;
    ApplyOutputRouting();
}

void AudioSource::SetSpatialBlend(float blend) { SetSingleKey(m_PanLevelCustomCurve, std::clamp(blend, 0.0f, 1.0f)); }

// ---- 3D ----

float AudioSource::DistanceToListener() const
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioListener* listener = manager != nullptr ? manager->GetActiveListener() : nullptr;
    if (listener == nullptr)
        return 0.0f;
    return Magnitude(WorldPosition(*this) - listener->GetPosition());
}

float AudioSource::CurveValue(AnimationCurve& curve, float distance) const
{
    if (m_MaxDistance > 0 && curve.GetKeyCount() != 1)
        return curve.Evaluate(distance / m_MaxDistance);
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

void AudioSource::UpdateAllChannels3D()
{
    for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots; node = node->next)
        if (SoundChannelInstance* shot = node->owner->channel.Get())
            UpdateChannel3D(*shot);
    if (SoundChannelInstance* main = m_Channel.Get())
        UpdateChannel3D(*main);
}

void AudioSource::UpdateChannel3D(SoundChannelInstance& voice)
{
    bool playing = false;
    if (voice.isPlaying(&playing) == AudioKit::kErrInvalidObject)
        return;
    GameObject& gameObject = GetGameObject();
    const Vector3f position = WorldPosition(*this);
    Vector3f velocity = (position - m_LastPosition) * AudioManager::InverseDeltaTime();
    if (Component* body = gameObject.FindComponentByClassID(kClassID_Rigidbody))
    {
        IPhysics* physics = GetIPhysics();
        velocity = physics != nullptr ? physics->GetRigidbodyVelocity(*body) : Vector3f(0, 0, 0);
    }
    const AudioKit::Vector kitPosition = ToKit(position), kitVelocity = ToKit(velocity);
    VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.set3DAttributes(&kitPosition, &kitVelocity), "channel->set3DAttributes(&pos, &vel)");
    const float distance = DistanceToListener();

    const float blend = std::clamp(CurveValue(m_PanLevelCustomCurve, distance), 0.0f, 1.0f);
    const float spreadValue = CurveValue(m_SpreadCustomCurve, distance);
    const float spread = spreadValue < 0 ? 0.0f : spreadValue > 1 ? 360.0f : spreadValue * 360.0f;
    const float pan = std::clamp(m_Pan2D, -1.0f, 1.0f);
    m_SpatialBlendValue = blend;
    if (m_SpatializerDSP != nullptr)
    {
        // The spatializer places the sound itself: the kit's own 3D panning stays out of it.
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.set3DPanLevel(1.0f), "channel->set3DPanLevel (1.0f)");
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.set3DSpread(180.0f), "channel->set3DSpread (180.0f)");
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.setPan(0.0f), "channel->setPan (0.0f)");
    }
    else
    {
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.set3DPanLevel(blend), "channel->set3DPanLevel (spatialBlendLevel)");
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.set3DSpread(spread), "channel->set3DSpread (spread * 360.0f)");
        VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.setPan(pan), "channel->setPan (stereoPan)");
    }
    if (m_SpatializerData != nullptr)
    {
        m_SpatializerData->spatialBlend = blend;
        m_SpatializerData->spread = spread;
        m_SpatializerData->stereoPan = pan;
    }

    const float mix = m_BypassReverbZones ? 0.0f : std::clamp(CurveValue(m_ReverbZoneMixCustomCurve, distance), 0.0f, 1.1f);
    AudioKit::ReverbChannelProperties properties{};
    VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.getReverbProperties(&properties), "channel->getReverbProperties (&props)");
    properties.room = int32_t(ReverbRoomLevel(mix));
    VEXEL_AUDIO_CHECK_TEXT(kAudioSourceSource, voice.setReverbProperties(&properties), "channel->setReverbProperties(&props)");
    if (m_SpatializerData != nullptr)
        m_SpatializerData->reverbZoneMix = mix;

    if (m_SpatializerDSP != nullptr && m_SpatializerData != nullptr)
    {
        const Matrix4x4f sourceMatrix = gameObject.GetTransform().GetLocalToWorldMatrix();
        AudioManager* manager = GetAudioManagerPtr();
        const AudioListener* listener = manager != nullptr ? manager->GetActiveListener() : nullptr;
        std::memcpy(m_SpatializerData->sourceMatrix, sourceMatrix.m_Data, sizeof(m_SpatializerData->sourceMatrix));
        std::memcpy(m_SpatializerData->listenerMatrix, listener != nullptr ? listener->GetInverseLocalMatrix().m_Data : sourceMatrix.m_Data,
                    sizeof(m_SpatializerData->listenerMatrix));
    }

    m_LastPosition = position;
    SetVolume(m_Volume);
}

float AudioSource::ReverbRoomLevel(float mix)
{
    if (mix > 1.0f)
        return (mix - 1.0f) * 10000.0f;
    if (mix > 0.0f)
        return std::log10(mix) * 2000.0f;
    return -10000.0f;
}

float AudioSource::GetAttenuation()
{
    float d = DistanceToListener();
    const float minDistance = m_MinDistance, maxDistance = m_MaxDistance;
    float value = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
    {
        const AudioManager* audio = GetAudioManagerPtr();
        const float scale = audio != nullptr ? audio->m_RolloffScale : 1.0f;
        if (scale != 1.0f && d > minDistance)
            d = minDistance + scale * (d - minDistance);
        // Inside the minimum distance (a source at the listener included) the sound is full.
        value = d <= minDistance ? 1.0f : minDistance / std::max(d, 0.000001f);
        break;
    }
    case kRolloffLinear:
        value = maxDistance - minDistance <= 0 ? 1.0f : (maxDistance - d) / (maxDistance - minDistance);
        break;
    case kRolloffCustom:
        value = maxDistance > 0 ? m_RolloffCustomCurve.Evaluate(d / maxDistance) : 1.0f;
        break;
    default:
        value = 1.0f;
        break;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    // A spatializer may answer its own attenuation; one whose state cannot be read leaves ours.
    if (m_SpatializerDSP != nullptr && m_SpatializerData != nullptr && m_SpatializerData->distanceAttenuation != nullptr)
        if (AudioEffectState* state = GetEffectState(m_SpatializerDSP))
        {
            float answer = value;
            if (m_SpatializerData->distanceAttenuation(state, d, value, &answer) == 0)
                return answer;
        }
    return value;
}

float AudioSource::RolloffCallback(AudioKit::Channel* channel, float)
{
    void* data = nullptr;
    if (channel == nullptr || channel->getUserData(&data) != AudioKit::kOk || data == nullptr)
        return 1.0f;
    const SoundUserDataGeneric* userData = static_cast<const SoundUserDataGeneric*>(data);
    if (userData->tag != AudioUserDataTag(SoundChannelInstance::UserDataTypeText()) || userData->instance == nullptr)
        return 1.0f;
    SoundChannelInstance* instance = static_cast<SoundChannelInstance*>(userData->instance);
    AudioSource* source = dynamic_cast<AudioSource*>(instance->m_Owner);
    // A spatialized source attenuates through its volume instead.
    return source != nullptr && source->m_SpatializerDSP == nullptr ? source->GetAttenuation() : 1.0f;
}
