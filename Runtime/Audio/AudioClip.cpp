#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"

namespace
{
    const char* const kSource = "Runtime/Audio/AudioClip";
}

// ---- SampleClip ----

SampleClip::~SampleClip() { m_ModifiedNode.Unlink(); }

void SampleClip::CleanupBeforeDelete()
{
    Super::CleanupBeforeDelete();
    // The sound outlives no clip: channels still playing it must not reach the clip.
    if (SoundHandle::Instance* instance = m_Sound.Get())
        instance->m_Clip = nullptr;
    ReleaseSound();
    if (SoundManager* manager = GetSoundManager())
        manager->UnregisterModifiedClip(*this);
    m_ModifiedNode.Unlink();
}

AudioKit::Mode SampleClip::CalculateKitMode() const
{
    const bool hardware = m_CompressionFormat == 4 || m_CompressionFormat == 5 || m_CompressionFormat == 8;
    AudioKit::Mode mode = (hardware ? AudioKit::kModeHardware : AudioKit::kModeSoftware) | AudioKit::kMode3D | AudioKit::kModeLoopNormal;
    if (m_IsTrackerFormat)
    {
        mode |= AudioKit::kModeAccurateTime;
        if (m_LoadInBackground)
            AudioLog(kAudioLogError,
                     "At present background loading of tracked music files is not supported and will therefore block the system. Consider changing the load type of the AudioClip such that it is loaded when the scene is initialized.",
                     GetInstanceID());
    }
    else if (m_LoadInBackground)
        mode |= AudioKit::kModeNonBlocking;
    int32_t loadType = m_LoadType;
    if (m_Channels <= 2)
    {
        if (loadType == kStreaming && m_Length < 0.5f)
            loadType = kCompressedInMemory;
    }
    else if (loadType == kCompressedInMemory && m_CompressionFormat != 0)
        loadType = kStreaming;
    if (loadType == kStreaming)
        mode |= AudioKit::kModeCreateStream;
    else if (loadType == kCompressedInMemory)
        mode |= AudioKit::kModeCreateCompressedSample;
    else
        mode |= AudioKit::kModeCreateSample;
    return mode;
}

uint32_t SampleClip::CalculateHandleFlags() const
{
    const bool oneChannel = (CalculateKitMode() & AudioKit::kModeCreateStream) != 0 || (m_IsTrackerFormat && m_LoadType == kCompressedInMemory);
    return oneChannel ? SoundHandle::kFlagOneChannel : 0u;
}

void SampleClip::LoadSound()
{
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr || (!m_PreloadAudioData && !m_AudioDataLoaded) || m_Resource.m_Source.empty())
        return;
    m_Sound = manager->GetHandle(m_Resource, m_SubsoundIndex, CalculateKitMode(), CalculateHandleFlags(), this, false);
}

void SampleClip::ReleaseSound()
{
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return;
    m_Sound.Release();
    if (!m_Resource.m_Source.empty())
        manager->UnloadClip(*this);
}

bool SampleClip::LoadAudioData()
{
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return true;
    if (m_AudioDataLoaded || (m_PreloadAudioData && !Streams()))
        return false;
    m_AudioDataLoaded = true;
    LoadSound();
    manager->RegisterModifiedClip(*this);
    return true;
}

bool SampleClip::UnloadAudioData()
{
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return true;
    if (m_PreloadAudioData && !Streams())
    {
        AudioLog(kAudioLogError, "Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().", GetInstanceID());
        return false;
    }
    if (!m_AudioDataLoaded)
        return false;
    const SoundHandle::LoadState state = m_Sound.GetLoadState();
    if (state != SoundHandle::kLoadStateLoaded && state != SoundHandle::kLoadStateFailed)
        AudioLog(kAudioLogWarning,
                 "Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, some scripts may be doing too many dynamic load/unload operations which will negatively affect performance.",
                 GetInstanceID());
    m_AudioDataLoaded = false;
    m_Sound.Release();
    manager->UnloadClip(*this);
    return true;
}

SoundChannel SampleClip::CreateChannel(bool paused, uint64_t startDSPClock)
{
    if (GetSoundManager() == nullptr)
        return SoundChannel();
    // A handle whose sound was disposed (every channel stopped before its load finished) counts
    // as no sound, so the next play opens the sound again.
    if (m_Sound.Get() == nullptr)
        LoadSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    if (channel.IsAlive() && startDSPClock != 0)
        VEXEL_AUDIO_CHECK_TEXT(kSource, channel->setDelay(AudioKit::kDelayTypeDSPClockStart, uint32_t(startDSPClock >> 32), uint32_t(startDSPClock)),
                               "channel->setDelay (kDelayTypeDSPClockStart, HighWord(startTime), LowWord(startTime))");
    return channel;
}

void SampleClip::ReleaseSoundIfCurrent(const SoundHandle& handle)
{
    if (m_Sound.SameAs(handle))
        m_Sound.Release();
}

SoundHandle::LoadState SampleClip::GetLoadState() const
{
    return GetSoundManager() == nullptr ? SoundHandle::kLoadStateNone : m_Sound.GetLoadState();
}

// ---- AudioClip ----

AudioClip::~AudioClip()
{
    if (m_PreopenedSound != nullptr)
        if (SoundManager* manager = GetSoundManager())
        {
            // Handed to the manager, which releases it once its open is done.
            m_PreopenedSound->m_Clip = nullptr;
            manager->IntegrateSound(m_PreopenedSound, m_Resource, CalculateHandleFlags(), m_SubsoundIndex, SoundHandle::kLoadStateContainerOpening);
        }
}

void AudioClip::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr || !m_PreloadAudioData || Streams() || m_Resource.m_Source.empty() || m_PreopenedSound != nullptr)
        return;
    AudioKit::CreateSoundExInfo info{};
    info.size = int32_t(sizeof(info));
    info.length = uint32_t(m_Resource.m_Size);
    info.fileOffset = uint32_t(m_Resource.m_Offset);
    const AudioKit::Mode mode = CalculateKitMode();
    if ((mode & AudioKit::kModeNonBlocking) == 0)
        info.suggestedSoundType = AudioKit::kSoundTypeBank;
    if (m_Resource.m_Offset > UINT32_MAX || m_Resource.m_Size > UINT32_MAX)
        return; // the main-thread open reports it
    AudioKit::Result result = AudioKit::kOk;
    m_PreopenedSound = manager->OpenSound(m_Resource.m_Source.c_str(), mode, &info, this, &result);
}

void AudioClip::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return;
    if ((mode & 0x2) != 0 && m_PreopenedSound != nullptr)
    {
        m_Sound = manager->IntegrateSound(m_PreopenedSound, m_Resource, CalculateHandleFlags(), m_SubsoundIndex, SoundHandle::kLoadStateContainerOpening);
        m_PreopenedSound = nullptr;
        return;
    }
    if (m_PreloadAudioData && !Streams())
        CreateSound();
}

void AudioClip::CreateSound()
{
    if (GetSoundManager() == nullptr)
        return;
    m_Sound.Release();
    LoadSound();
}

void AudioClip::ReloadSound()
{
    if (SoundManager* manager = GetSoundManager())
        manager->UnregisterModifiedClip(*this);
    PersistentManager* persistent = GetPersistentManager();
    if (persistent != nullptr && IsPersistent())
        persistent->ReloadFromDisk(this);
    else
        CreateSound();
}

int GetSoundTypeFromExtension(const std::string& extension)
{
    std::string lower = extension;
    for (char& c : lower)
        c = ToLowerASCII(c);
    static const struct { const char* extension; int type; } kTypes[] = {
        {"ogg", AudioKit::kSoundTypeOggVorbis}, {"mp2", AudioKit::kSoundTypeMPEG}, {"mp3", AudioKit::kSoundTypeMPEG},
        {"wav", AudioKit::kSoundTypeWAV}, {"it", AudioKit::kSoundTypeIT}, {"xm", AudioKit::kSoundTypeXM},
        {"s3m", AudioKit::kSoundTypeS3M}, {"mod", AudioKit::kSoundTypeMOD}};
    for (const auto& entry : kTypes)
        if (lower == entry.extension)
            return entry.type;
    return AudioKit::kSoundTypeUnknown;
}

bool IsSupportedAudioExtension(const std::string& extension)
{
    const int type = GetSoundTypeFromExtension(extension);
    return type != AudioKit::kSoundTypeUnknown && type != AudioKit::kSoundTypeOggVorbis;
}
