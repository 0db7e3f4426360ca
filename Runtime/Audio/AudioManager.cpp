#include "Runtime/Audio/AudioManager.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioMixerRuntime.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"

namespace
{
    const char* const kAudioManagerSource = "Runtime/Audio/AudioManager";

    // Main thread only, set before the kit starts.
    AudioKit::OutputType s_KitOutput = AudioKit::kOutputRealtime;
    AudioManager::KitSetUpFunction s_KitSetUp = nullptr;
    bool s_MemoryRouted = false;
    DSPTimingState s_DSPTiming;

    MemoryLabel KitMemoryLabel(uint32_t type)
    {
        switch (type & 0xFFFF)
        {
            case AudioKit::kMemoryStreamFile:
            case AudioKit::kMemoryStreamDecode: return kMemAudioKitStream;
            case AudioKit::kMemorySample: return kMemAudioKitSample;
            case AudioKit::kMemoryDSPBuffer: return kMemAudioKitExtraDSP;
            default: return kMemAudioKit;
        }
    }
    void* KitAlloc(uint32_t size, uint32_t type, const char*) { return VEXEL_MALLOC(KitMemoryLabel(type), size); }
    void* KitRealloc(void* pointer, uint32_t size, uint32_t type, const char*) { return VEXEL_REALLOC(KitMemoryLabel(type), pointer, size); }
    void KitFree(void* pointer, uint32_t type, const char*) { VEXEL_FREE(KitMemoryLabel(type), pointer); }

    // The kit's file callbacks: every sound file it opens by name goes through the engine's files.
    AudioKit::Result FileOpen(const char* name, uint32_t* fileSize, void** handle, void*)
    {
        FileAccessor* file = VEXEL_NEW(FileAccessor, kMemAudio);
        if (file == nullptr)
            return AudioKit::kErrMemory;
        const std::string path = GetFileSystem().ToAbsolutePath(name);
        if (!file->OpenPath(path.c_str(), kFileOpenRead, 0))
        {
            VEXEL_DELETE(file, kMemAudio);
            return AudioKit::kErrFileNotFound;
        }
        const uint64_t size = file->Size();
        *fileSize = size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
        *handle = file;
        return AudioKit::kOk;
    }
    AudioKit::Result FileClose(void* handle, void*)
    {
        if (handle == nullptr)
            return AudioKit::kErrFileBad;
        FileAccessor* file = static_cast<FileAccessor*>(handle);
        const bool closed = file->Close();
        VEXEL_DELETE(file, kMemAudio);
        return closed ? AudioKit::kOk : AudioKit::kErrFileBad;
    }
    AudioKit::Result FileRead(void* handle, void* buffer, uint32_t size, uint32_t* bytesRead, void*)
    {
        if (handle == nullptr)
            return AudioKit::kErrInvalidHandle;
        uint64_t read = 0;
        if (!static_cast<FileAccessor*>(handle)->Read(size, buffer, &read))
            return AudioKit::kErrFileBad;
        *bytesRead = uint32_t(read);
        return read < size ? AudioKit::kErrFileEndOfData : AudioKit::kOk;
    }
    AudioKit::Result FileSeek(void* handle, uint32_t position, void*)
    {
        if (handle == nullptr)
            return AudioKit::kErrInvalidHandle;
        return static_cast<FileAccessor*>(handle)->Seek(int64_t(position), kFileSeekBegin) ? AudioKit::kOk : AudioKit::kErrFileBad;
    }

    // The master unit passes its input through and counts the frames mixed.
    AudioKit::Result MasterDSPRead(AudioKit::DSPState*, float* in, float* out, uint32_t length, int inChannels, int)
    {
        std::memcpy(out, in, sizeof(float) * length * uint32_t(inChannels));
        s_DSPTiming.dspClock.fetch_add(length, std::memory_order_relaxed);
        return AudioKit::kOk;
    }

    bool SameGuid(const AudioKit::Guid& a, const AudioKit::Guid& b) { return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0; }
}

DSPTimingState& GetDSPTimingState() { return s_DSPTiming; }

void AudioManager::SetKitOutput(AudioKit::OutputType output) { s_KitOutput = output; }
void AudioManager::SetKitSetUp(KitSetUpFunction setUp) { s_KitSetUp = setUp; }

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_ScriptBuffers = VEXEL_NEW(AudioScriptBuffers, kMemAudio);
}

AudioManager::~AudioManager()
{
    for (AudioMixer* mixer : m_Mixers)
        VEXEL_DELETE(mixer, kMemAudio);
    m_Mixers.clear();
    VEXEL_DELETE(m_ScriptBuffers, kMemAudio);
    m_ScriptBuffers = nullptr;
    ClearEffectDefinitions(m_EffectDefinitions);
}

AudioEffectDefinitionList& AudioManager::GetEffectDefinitionList()
{
    if (m_EffectDefinitions.capacity() == 0)
        m_EffectDefinitions.reserve(1024);
    return m_EffectDefinitions;
}

AudioEffectDefinitionHandle* AudioManager::FindSpatializerDefinition()
{
    if (m_SpatializerPlugin.empty())
        return nullptr;
    dynamic_array<AudioEffectDefinitionHandle*> spatializers(kMemTempAlloc);
    GetSpatializerDefinitions(spatializers);
    for (AudioEffectDefinitionHandle* handle : spatializers)
        if (std::strncmp(handle->wrapper->GetDefinition().name, m_SpatializerPlugin.c_str(), sizeof(AudioEffectDefinition::name)) == 0)
            return handle;
    return nullptr;
}

void AudioManager::SetDefaultValues()
{
    m_Volume = 1;
    m_RolloffScale = 1;
    m_DopplerFactor = 1;
    m_SpeakerMode = AudioKit::kSpeakerModeStereo;
    m_SampleRate = 0;
    m_DSPBufferSize = 0;
    m_VirtualVoiceCount = 512;
    m_RealVoiceCount = 32;
    m_SpatializerPlugin = EngineString();
    m_DisableAudio = false;
    m_VirtualizeEffects = true;
}

void AudioManager::CheckConsistency()
{
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = std::clamp(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = std::clamp(m_DopplerFactor, 0.0f, 10.0f);
    m_SpeakerMode = std::clamp(m_SpeakerMode, int32_t(AudioKit::kSpeakerModeMono), int32_t(AudioKit::kSpeakerModeMatrixStereo));
    m_SampleRate = std::clamp(m_SampleRate, 0, 96000);
    m_DSPBufferSize = std::clamp(m_DSPBufferSize, 0, 8192);
    m_VirtualVoiceCount = std::clamp(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = std::clamp(m_RealVoiceCount, 1, 255);
}

bool AudioManager::Checked(AudioKit::Result result, const char* message)
{
    if (result == AudioKit::kOk)
        return true;
    m_LastErrorString = EngineString(AudioKit::ResultString(result));
    m_LastErrorCode = result;
    AudioLog(kAudioLogError, (std::string(message) + AudioKit::ResultString(result)).c_str());
    return false;
}

bool AudioManager::StartKit()
{
    if (m_DisableAudio)
        return false;
    AudioKit::SetDebugLevel(std::atoi(GetCommandLineArgumentValue("kitdebuglevel").c_str()));
    if (m_System == nullptr)
    {
        if (!s_MemoryRouted)
        {
            AudioKit::SetMemoryCallbacks(&KitAlloc, &KitRealloc, &KitFree);
            s_MemoryRouted = true;
        }
        if (!Checked(AudioKit::System::Create(&m_System), "The audio kit failed to initialize ... "))
        {
            m_System = nullptr;
            return false;
        }
        m_System->setFileSystem(&FileOpen, &FileClose, &FileRead, &FileSeek, -1);
        m_System->setOutput(s_KitOutput);
        if (s_KitSetUp != nullptr)
            s_KitSetUp(m_System);
    }
    uint32_t version = 0;
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_System->getVersion(&version));
    if (!Configure())
    {
        ShutdownKit();
        m_System->release();
        m_System = nullptr;
        m_DisableAudio = true;
        return false;
    }
    if (!Checked(m_System->setStreamBufferSize(64000, AudioKit::kTimeUnitRawBytes), "The audio kit failed to initialize ... "))
        return false;
    if (!Checked(m_System->setCallback(&SystemCallback), "The audio kit failed to setup system callbacks ... "))
        return false;
    if (!Checked(m_System->getMasterChannelGroup(&m_MasterGroup), "The audio kit failed to setup channel groups ... "))
        return false;
    int sampleRate = 0;
    AudioKit::SoundFormat format = AudioKit::kSoundFormatNone;
    int outChannels = 0, inChannels = 0, bits = 0;
    AudioKit::Resampler resampler = AudioKit::kResamplerLinear;
    m_System->getSoftwareFormat(&sampleRate, &format, &outChannels, &inChannels, &resampler, &bits);
    uint32_t bufferLength = 0;
    int numBuffers = 0;
    m_System->getDSPBufferSize(&bufferLength, &numBuffers);
    s_DSPTiming.sampleRate.store(sampleRate, std::memory_order_relaxed);
    s_DSPTiming.bufferLength.store(bufferLength, std::memory_order_relaxed);
    s_DSPTiming.dspClock.store(GetDSPClock(), std::memory_order_relaxed);

    AudioKit::DSPDescription description{};
    std::strncpy(description.name, "MasterDSP", sizeof(description.name) - 1);
    description.read = &MasterDSPRead;
    if (VEXEL_AUDIO_CHECK(kAudioManagerSource, m_System->createDSP(&description, &m_MasterDSP)) == AudioKit::kOk)
        VEXEL_AUDIO_CHECK(kAudioManagerSource, m_MasterGroup->addDSP(m_MasterDSP, 0));
    if (!CreateGroups())
        return false;
    RerouteReverb();
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_System->set3DRolloffCallback(&AudioSource::RolloffCallback));
    // The configured values, so a later load restarts only when a setting changed.
    m_Active = ActiveSettings{m_SpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount, m_VirtualizeEffects};
    m_SoundManager = VEXEL_NEW(SoundManager, kMemAudio, m_System);
    return true;
}

bool AudioManager::CreateGroups()
{
    const char* const kMessage = "The audio kit failed to setup channel groups ... ";
    return Checked(m_System->createChannelGroup("FX_IgnoreVol", &m_FXIgnoreVol), kMessage) &&
           Checked(m_System->createChannelGroup("FX_UseVol", &m_FXUseVol), kMessage) &&
           Checked(m_System->createChannelGroup("NoFX_IgnoreVol", &m_NoFXIgnoreVol), kMessage) &&
           Checked(m_System->createChannelGroup("NoFX_UseVol", &m_NoFXUseVol), kMessage) &&
           Checked(m_MasterGroup->addGroup(m_FXIgnoreVol), kMessage) && Checked(m_FXIgnoreVol->addGroup(m_FXUseVol), kMessage) &&
           Checked(m_MasterGroup->addGroup(m_NoFXIgnoreVol), kMessage) && Checked(m_NoFXIgnoreVol->addGroup(m_NoFXUseVol), kMessage);
}

bool AudioManager::Configure()
{
    CheckConsistency();
    int drivers = 0;
    if (!Checked(m_System->getNumDrivers(&drivers), "The audio kit failed to get number of drivers ... "))
        return false;
    if (drivers == 0 || m_DisableAudio)
        if (!Checked(m_System->setOutput(AudioKit::kOutputNoSound), "The audio kit failed to initialize nosound device ... "))
            return false;
    int driver = 0;
    int minFrequency = 0, maxFrequency = 0;
    m_System->getDriver(&driver);
    if (drivers > 0 && !Checked(m_System->getDriverCaps(driver, &m_DriverCaps, &minFrequency, &maxFrequency, &m_DriverSpeakerMode),
                                "The audio kit failed to get driver capabilities ... "))
        return false;
    m_Active = ActiveSettings{m_SpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount, m_VirtualizeEffects};
    // A driver with fewer speakers than asked for sets the mode, except for folded surround.
    m_KitSpeakerMode = m_SpeakerMode;
    if (m_DriverSpeakerMode < m_SpeakerMode && m_SpeakerMode != AudioKit::kSpeakerModeMatrixStereo)
        m_KitSpeakerMode = m_DriverSpeakerMode;

    struct DriverData
    {
        int32_t sessionCategory;
        bool first;
        bool mixWithOthers;
    } driverData{1, false, true};
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        driverData.sessionCategory = settings->GetPrepareIOSForRecording() ? 4 : settings->GetOverrideIPodMusic() ? 2 : 1;
        driverData.mixWithOthers = !settings->GetOverrideIPodMusic();
    }

    if (m_System->setSpeakerMode(m_KitSpeakerMode) != AudioKit::kOk)
    {
        AudioLog(kAudioLogWarning, "The audio kit could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        m_KitSpeakerMode = AudioKit::kSpeakerModeStereo;
        if (!Checked(m_System->setSpeakerMode(AudioKit::kSpeakerModeStereo), "The audio kit failed to set speaker mode ... "))
            return false;
    }
    uint32_t length = 0;
    int numBuffers = 0;
    if (m_DefaultDSPBufferLength == 0)
    {
        m_System->getDSPBufferSize(&length, &numBuffers);
        m_DefaultDSPBufferLength = length;
    }
    if (!Checked(m_System->getDSPBufferSize(&length, &numBuffers), "The audio kit failed to get number of DSP buffers"))
        return false;
    const uint32_t wanted = m_DSPBufferSize != 0 ? uint32_t(m_DSPBufferSize) : m_DefaultDSPBufferLength;
    if (!Checked(m_System->setDSPBufferSize(wanted, numBuffers), "The audio kit failed to set DSP Buffer size ... "))
        return false;

    int rate = 0, outChannels = 0, inChannels = 0, bits = 0;
    AudioKit::SoundFormat format = AudioKit::kSoundFormatNone;
    AudioKit::Resampler resampler = AudioKit::kResamplerLinear;
    if (!Checked(m_System->getSoftwareFormat(&rate, &format, &outChannels, &inChannels, &resampler, &bits), "The audio kit failed to get driver capabilities ... "))
        return false;
    AudioKit::Result result = m_System->setSoftwareFormat(m_Active.sampleRate != 0 ? m_Active.sampleRate : rate, format, 0, 8, resampler);
    if (result == AudioKit::kErrInvalidParam)
        result = m_System->setSoftwareFormat(rate, format, 0, 8, resampler);
    if (!Checked(result, "The audio kit failed to get driver capabilities ... "))
        return false;
    if (!Checked(m_System->setSoftwareChannels(m_RealVoiceCount), "The audio kit failed to set software channel count ... "))
        return false;
    if (m_System->init(m_VirtualVoiceCount, 0, &driverData) != AudioKit::kOk)
    {
        AudioLog(kAudioLogError, "The audio kit failed to initialize the output device, attempting to initialize the null output.");
        m_System->setOutput(AudioKit::kOutputNoSound);
        if (!Checked(m_System->init(m_VirtualVoiceCount, 0, &driverData), "The audio kit failed to initialize ... "))
            return false;
    }
    return true;
}

void AudioManager::ShutdownKit()
{
    if (m_System == nullptr)
        return;
    // The script filters' bypass states outlive their effects; then sources and listeners let go of
    // their kit objects.
    SaveAudioCustomFilterBypassStates();
    m_SourcesWithGroups.ForEach([](AudioSource& source) { source.Stop(true); source.ReleaseAudioResources(); });
    m_Listeners.ForEach([](AudioListener& listener) { listener.ReleaseFilters(); });
    ReleaseAllAudioCustomFilterDSPs();
    for (AudioReverbZone* zone : m_ReverbZones)
        zone->Release();
    // The mixers keep their data; their instances are made again once the kit runs.
    for (AudioMixer* mixer : m_Mixers)
        mixer->Cleanup();
    for (AudioKit::ChannelGroup** group : {&m_NoFXUseVol, &m_NoFXIgnoreVol, &m_FXUseVol, &m_FXIgnoreVol})
        if (*group != nullptr)
        {
            VEXEL_AUDIO_CHECK(kAudioManagerSource, (*group)->release());
            *group = nullptr;
        }
    if (m_MasterDSP != nullptr)
    {
        VEXEL_AUDIO_CHECK(kAudioManagerSource, m_MasterDSP->release());
        m_MasterDSP = nullptr;
    }
    m_MasterGroup = nullptr;
    // Every clip lets go of its sound before the manager that owns the sounds goes.
    if (m_SoundManager != nullptr)
    {
        dynamic_array<Object*> clips(kMemTempAlloc);
        Object::FindAllDerivedObjects(SampleClip::kClassID, clips, false);
        for (Object* clip : clips)
            static_cast<SampleClip*>(clip)->ReleaseSound();
        VEXEL_DELETE(m_SoundManager, kMemAudio);
        m_SoundManager = nullptr;
    }
    m_System->close();
}

void AudioManager::RestartKit()
{
    if (m_System == nullptr)
        return;
    ShutdownKit();
    if (!StartKit())
        return;
    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindAllDerivedObjects(AudioClip::kClassID, clips, false);
    for (Object* clip : clips)
        static_cast<AudioClip*>(clip)->ReloadSound();
    // The sources take their routing and filters again, the listeners their filters, and every script
    // filter its saved bypass state.
    dynamic_array<Object*> sources(kMemTempAlloc);
    Object::FindAllDerivedObjects(AudioSource::kClassID, sources, false);
    for (Object* source : sources)
        source->AwakeAfterLoad(0);
    m_Listeners.ForEach([](AudioListener& listener) { listener.ApplyFilters(); });
    RestoreAudioCustomFilters();
    for (AudioReverbZone* zone : m_ReverbZones)
        zone->Activate();
    m_ConfigurationChanged = true;
    DispatchConfigurationChanged();
}

void AudioManager::ApplySettings()
{
    if (m_DisableAudio)
        return;
    if (m_System == nullptr)
    {
        StartKit();
        m_IsPaused = false;
        if (m_System == nullptr)
            return;
    }
    else
    {
        CheckConsistency();
        const bool same = m_Active.speakerMode == m_SpeakerMode && m_Active.sampleRate == m_SampleRate && m_Active.dspBufferSize == m_DSPBufferSize &&
                          m_Active.virtualVoices == m_VirtualVoiceCount && m_Active.realVoices == m_RealVoiceCount;
        if (same)
        {
            // Only the effects' virtualization changed: every source sets its effects' activity now.
            if (m_Active.virtualizeEffects != m_VirtualizeEffects)
            {
                m_Active.virtualizeEffects = m_VirtualizeEffects;
                m_ActiveSources.ForEach([](AudioSource& source) { source.UpdateEffectActivity(true); });
            }
        }
        else
        {
            RestartKit();
            if (m_System == nullptr || m_SoundManager == nullptr)
                return;
        }
    }
    if (m_MasterGroup == nullptr)
        return;
    m_AppliedVolume = m_Volume;
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_FXUseVol->setVolume(m_AppliedVolume));
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_NoFXUseVol->setVolume(m_AppliedVolume));
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale));
}

void AudioManager::CleanupBeforeDelete()
{
    m_ReverbZones.clear();
    if (m_System != nullptr)
    {
        ShutdownKit();
        m_System->release();
        m_System = nullptr;
    }
    Super::CleanupBeforeDelete();
}

uint64_t AudioManager::GetDSPClock() const
{
    if (m_System == nullptr)
        return 0;
    uint32_t high = 0, low = 0;
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_System->getDSPClock(&high, &low));
    return (uint64_t(high) << 32) | low;
}

void AudioManager::SetVolume(float volume)
{
    if (m_FXUseVol == nullptr || m_NoFXUseVol == nullptr)
        return;
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_FXUseVol->setVolume(volume));
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_NoFXUseVol->setVolume(volume));
    m_AppliedVolume = volume;
}

void AudioManager::SetPause(bool paused)
{
    if (paused == m_IsPaused)
        return;
    m_IsPaused = paused;
    UpdatePauseState();
}

void AudioManager::SetApplicationPause(bool paused)
{
    if (paused == m_IsApplicationPaused)
        return;
    m_IsApplicationPaused = paused;
    UpdatePauseState();
}

void AudioManager::UpdatePauseState()
{
    if (m_System == nullptr)
        return;
    const uint64_t clock = GetDSPClock();
    const bool paused = m_IsPaused || m_IsApplicationPaused;
    if (paused && m_PauseStartDSPClock == 0)
        m_PauseStartDSPClock = clock;
    else if (!paused && m_PauseStartDSPClock != 0)
    {
        m_PausedDSPClockTotal += clock - m_PauseStartDSPClock;
        m_PauseStartDSPClock = 0;
    }
    m_ActiveSources.ForEach([](AudioSource& source) { source.UpdatePauseState(); });
}

void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    int rate = 0, outChannels = 0, inChannels = 0, bits = 0;
    AudioKit::SoundFormat format = AudioKit::kSoundFormatNone;
    AudioKit::Resampler resampler = AudioKit::kResamplerLinear;
    // Mixers first, each with the frame time it asks for.
    const TimeManager* time = GetTimeManagerPtr();
    for (AudioMixer* mixer : m_Mixers)
        mixer->Update(time == nullptr ? 0.0f : mixer->GetSettings().updateUnscaled ? float(time->GetUnscaledDeltaTime()) : time->GetDeltaTime());
    // Sources played since the last update start now, on the clock this update reads.
    m_WaitingSources.ForEach([](AudioSource& source)
    {
        source.m_WaitingNode.Unlink();
        source.StartScheduled(source.m_StartTime);
    });
    m_Listeners.ForEach([](AudioListener& listener) { listener.Update(); });
    m_ActiveSources.ForEach([](AudioSource& source) { source.Update(); });
    for (AudioReverbZone* zone : m_ReverbZones)
        zone->Update();
    m_System->getSoftwareFormat(&rate, &format, &outChannels, &inChannels, &resampler, &bits);
    s_DSPTiming.sampleRate.store(rate, std::memory_order_relaxed);
    // The player's pause and focus path sets the application pause exactly while the player's
    // pause state is not running.
    s_DSPTiming.flags.store(1u | (m_IsApplicationPaused ? 2u : 0u), std::memory_order_relaxed);
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_System->update());
    if (m_ResetRequested)
    {
        m_ResetRequested = false;
        RestartKit();
    }
    DispatchConfigurationChanged();
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    m_Listeners.ForEach([](AudioListener& listener) { listener.FixedUpdate(); });
    m_ActiveSources.ForEach([](AudioSource& source) { source.FixedUpdate(); });
}

void AudioManager::AddAudioListener(AudioListener& listener) { m_Listeners.PushBack(listener.m_ListenerNode); }

AudioListener* AudioManager::GetActiveListener() const { return m_Listeners.Empty() ? nullptr : m_Listeners.head.previous->owner; }

void AudioManager::Set3DListenerAttributes(int listener, const Vector3f& position, const Vector3f& velocity, const Vector3f& forward, const Vector3f& up)
{
    if (m_System == nullptr)
        return;
    const AudioKit::Vector p{position.x, position.y, position.z}, v{velocity.x, velocity.y, velocity.z};
    const AudioKit::Vector f{forward.x, forward.y, forward.z}, u{up.x, up.y, up.z};
    VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, m_System->set3DListenerAttributes(listener, &p, &v, &f, &u),
                           "m_KitSystem->set3DListenerAttributes(listenerNumber, &pos, &vel, &forward, &up)");
}

void AudioManager::AddWaitingSource(AudioSource& source, double startTime)
{
    source.m_StartTime = startTime;
    m_WaitingSources.PushBack(source.m_WaitingNode);
}

void AudioManager::AddActiveSource(AudioSource& source)
{
    if (!source.m_ActiveNode.IsLinked())
        m_ActiveSources.PushBack(source.m_ActiveNode);
}

void AudioManager::AddSourceWithGroups(AudioSource& source)
{
    if (!source.m_AllNode.IsLinked())
        m_SourcesWithGroups.PushBack(source.m_AllNode);
}

AudioMixer* AudioManager::AddMixer(const AudioMixerConstant& constant, const AudioMixerSettings& settings)
{
    AudioMixer* mixer = VEXEL_NEW(AudioMixer, kMemAudio, constant, settings);
    m_Mixers.push_back(mixer);
    if (m_System != nullptr)
        mixer->GetInstance();
    return mixer;
}

void AudioManager::SetMixerGroupReference(int32_t mixerGroupInstanceID, AudioMixer* mixer, const uint32_t identity[4])
{
    MixerGroupReference reference{mixerGroupInstanceID, mixer, {}};
    std::memcpy(reference.identity, identity, sizeof(reference.identity));
    m_MixerGroups.push_back(reference);
}

const AudioManager::MixerGroupReference* AudioManager::FindMixerGroupReference(int32_t instanceID) const
{
    if (instanceID == 0)
        return nullptr;
    for (const MixerGroupReference& reference : m_MixerGroups)
        if (reference.instanceID == instanceID)
            return &reference;
    return nullptr;
}

AudioKit::ChannelGroup* AudioManager::GetMixerGroupOutput(int32_t mixerGroupInstanceID) const
{
    const MixerGroupReference* reference = FindMixerGroupReference(mixerGroupInstanceID);
    AudioMixerInstance* instance = reference != nullptr ? reference->mixer->GetInstance() : nullptr;
    return instance != nullptr ? instance->GetGroupOutput(reference->identity) : nullptr;
}

void AudioManager::RouteMixer(AudioMixer& mixer)
{
    AudioMixerInstance* instance = mixer.GetInstanceIfMade();
    if (instance == nullptr || m_FXUseVol == nullptr)
        return;
    AudioKit::ChannelGroup* output = m_FXUseVol;
    const MixerGroupReference* reference = FindMixerGroupReference(mixer.GetSettings().outputGroupReference);
    if (reference != nullptr && reference->mixer != &mixer)
    {
        AudioMixerInstance* target = reference->mixer->GetInstance();
        AudioKit::ChannelGroup* group = target != nullptr ? target->GetGroupOutput(reference->identity) : nullptr;
        if (group != nullptr)
            output = group;
        else
            ErrorString(FormatString("Invalid AudioMixerGroup output for mixer: %s, routing directly to device output.", mixer.GetSettings().name.c_str()).c_str());
    }
    instance->Route(output);
}

void AudioManager::EnsureMixerRunning(int32_t mixerGroupInstanceID)
{
    // Along the chain of outputs, each mixer once.
    std::vector<AudioMixer*> visited;
    for (const MixerGroupReference* reference = FindMixerGroupReference(mixerGroupInstanceID); reference != nullptr;
         reference = FindMixerGroupReference(reference->mixer->GetSettings().outputGroupReference))
    {
        if (std::find(visited.begin(), visited.end(), reference->mixer) != visited.end())
            break;
        visited.push_back(reference->mixer);
        if (AudioMixerInstance* instance = reference->mixer->GetInstance())
            instance->Resume();
    }
}

void AudioManager::ApplyOutputRouting()
{
    if (m_System == nullptr)
        return;
    m_SourcesWithGroups.ForEach([](AudioSource& source) { source.ApplyOutputRouting(); });
    for (AudioMixer* mixer : m_Mixers)
        RouteMixer(*mixer);
}

void AudioManager::AddReverbZone(AudioReverbZone& zone)
{
    if (std::find(m_ReverbZones.begin(), m_ReverbZones.end(), &zone) == m_ReverbZones.end())
        m_ReverbZones.push_back(&zone);
    zone.Activate();
}

void AudioManager::RemoveReverbZone(AudioReverbZone& zone)
{
    m_ReverbZones.erase(std::remove(m_ReverbZones.begin(), m_ReverbZones.end(), &zone), m_ReverbZones.end());
    zone.Release();
}

// The walk from the master group's head: its first output is the unit the reverbs feed (the
// master's parent); its first input's first input is where they go instead.
void AudioManager::RerouteReverb()
{
    if (m_System == nullptr || m_MasterGroup == nullptr)
        return;
    VEXEL_AUDIO_CHECK(kAudioManagerSource, m_System->update());
    AudioKit::DSP* head = nullptr;
    AudioKit::DSP* parent = nullptr;
    AudioKit::DSP* next = nullptr;
    AudioKit::DSP* target = nullptr;
    if (VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, m_MasterGroup->getDSPHead(&head), "m_ChannelGroup_Master->getDSPHead(&dspMaster)") != AudioKit::kOk || head == nullptr)
        return;
    if (VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, head->getOutput(0, &parent, nullptr), "dspMaster->getOutput(0, &masterParent, 0)") != AudioKit::kOk || parent == nullptr)
        return;
    if (VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, head->getInput(0, &next, nullptr), "dspMaster->getInput(0, &next, 0)") != AudioKit::kOk || next == nullptr)
        return;
    if (VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, next->getInput(0, &target, nullptr), "next->getInput(0, &target, 0)") != AudioKit::kOk || target == nullptr)
        return;
    int inputs = 0;
    VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, parent->getNumInputs(&inputs), "masterParent->getNumInputs(&numInputs)");
    std::vector<AudioKit::DSP*> reverbs;
    for (int n = 0; n < inputs; ++n)
    {
        AudioKit::DSP* unit = nullptr;
        char name[32] = {};
        if (VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, parent->getInput(n, &unit, nullptr), "masterParent->getInput(n, &unit, 0)") != AudioKit::kOk || unit == nullptr)
            continue;
        VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, unit->getInfo(name, nullptr, nullptr), "unit->getInfo(name, 0, 0, 0, 0)");
        if (std::strncmp(name, "SFX Reverb", sizeof(name)) == 0)
            reverbs.push_back(unit);
    }
    for (AudioKit::DSP* reverb : reverbs)
    {
        VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, reverb->disconnectAll(false, true), "reverb->disconnectAll(false, true)");
        VEXEL_AUDIO_CHECK_TEXT(kAudioManagerSource, target->addInput(reverb, nullptr), "target->addInput(reverb, 0)");
    }
}

int AudioManager::VelocityUpdateModeFor(const GameObject& gameObject)
{
    for (const Transform* transform = gameObject.GetTransformPtr(); transform != nullptr; transform = transform->GetParent())
        if (transform->GetGameObject().FindComponentByClassID(kClassID_Rigidbody) != nullptr)
            return 1;
    return 2;
}

float AudioManager::InverseDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetInvDeltaTime() : 1.0f;
}

int AudioManager::GetNumOutputDrivers() const
{
    int count = 0;
    if (m_System != nullptr)
        VEXEL_AUDIO_CHECK(kAudioManagerSource, m_System->getNumDrivers(&count));
    return count;
}

bool AudioManager::SetOutputDriverByGUID(const AudioKit::Guid* guid)
{
    if (m_System == nullptr)
        return false;
    if (guid == nullptr)
    {
        m_CurrentDriverGUID = AudioKit::Guid{};
        m_System->setDriver(0);
        return true;
    }
    int count = 0, current = 0;
    if (m_System->getNumDrivers(&count) != AudioKit::kOk || m_System->getDriver(&current) != AudioKit::kOk)
        return false;
    char name[256];
    AudioKit::Guid found{};
    if (m_System->getDriverInfo(current, name, int(sizeof(name)), &found) == AudioKit::kOk && SameGuid(found, *guid))
        return true;
    for (int index = 0; index < count; ++index)
    {
        if (m_System->getDriverInfo(index, name, int(sizeof(name)), &found) != AudioKit::kOk || !SameGuid(found, *guid))
            continue;
        const AudioKit::Result result = m_System->setDriver(index);
        if (result == AudioKit::kOk)
        {
            m_ConfigurationChanged = true;
            m_DeviceWasChanged = true;
            m_CurrentDriverGUID = *guid;
            return true;
        }
        if (result == AudioKit::kErrOutputInit)
        {
            m_System->setDriver(current);
            return false;
        }
    }
    return false;
}

void AudioManager::StoreOutputDriverGUID(const AudioKit::Guid* guid) { m_OutputDriverGUID = guid != nullptr ? *guid : AudioKit::Guid{}; }

AudioKit::Result AudioManager::SystemCallback(AudioKit::System* system, AudioKit::SystemCallbackType type, void*, void* data2)
{
    if (type == AudioKit::kSystemCallbackDeviceListChanged)
    {
        int count = 0;
        const AudioKit::Result result = system->getNumDrivers(&count);
        if (result != AudioKit::kOk || count == 0)
            return result;
        AudioManager* manager = GetAudioManagerPtr();
        if (manager == nullptr)
            return AudioKit::kOk;
        static const AudioKit::Guid kNone{};
        const bool byGuid = !SameGuid(manager->m_CurrentDriverGUID, kNone);
        if (manager->SetOutputDriverByGUID(byGuid ? &manager->m_CurrentDriverGUID : nullptr))
        {
            manager->m_ConfigurationChanged = true;
            manager->m_DeviceWasChanged = true;
        }
        else
        {
            AudioLog(kAudioLogWarning, FormatString("Default audio device was changed, but the audio system failed to initialize it (%s). Attempting to reset sound system.",
                                                    AudioKit::ResultString(AudioKit::kErrOutputInit)).c_str());
            manager->m_ResetRequested = true;
        }
        return AudioKit::kOk;
    }
    if (int(type) == 7)
        return data2 != nullptr ? AudioKit::kErrInvalidParam : AudioKit::kOk;
    return AudioKit::kOk;
}

void AudioManager::DispatchConfigurationChanged()
{
    if (!m_ConfigurationChanged)
        return;
    m_ConfigurationChanged = false;
    const bool deviceWasChanged = m_DeviceWasChanged;
    m_DeviceWasChanged = false;
    if (m_ConfigurationCallbackDepth++ < 2)
        GetEngineEventCallbacks().audioConfigurationChanged.Invoke(deviceWasChanged);
    else
        AudioLog(kAudioLogError,
                 "It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration in response to device changes.");
    --m_ConfigurationCallbackDepth;
}

AudioManager* GetAudioManagerPtr()
{
    GameManager* manager = GetManagerFromContext(kAudioManager);
    return manager != nullptr && manager->IsDerivedFrom(AudioManager::kClassID) ? static_cast<AudioManager*>(manager) : nullptr;
}

SoundManager* GetSoundManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSoundManager() : nullptr;
}
