#include "Runtime/Audio/AudioClip.h"
#include <algorithm>
#include <cstring>
#include <mutex>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace
{
    const char* const kSource = "Runtime/Audio/AudioClip";
    const char* const kNonLegacyMessage = "Trying to call %s on non-legacy AudioClip!";

    // Guards every clip's queue of handed-over bytes.
    std::mutex& StreamMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    // The clip of a kit sound, through its user data when the tag is the sound instances'.
    AudioClip* ClipOfSound(AudioKit::Sound* sound)
    {
        void* userData = nullptr;
        if (sound == nullptr || sound->getUserData(&userData) != AudioKit::kOk || userData == nullptr)
            return nullptr;
        static const uint32_t tag = AudioUserDataTag(SoundHandle::Instance::UserDataTypeText());
        const SoundUserDataGeneric* record = static_cast<const SoundUserDataGeneric*>(userData);
        if (record->tag != tag)
            return nullptr;
        SampleClip* clip = static_cast<SoundHandle::Instance*>(record->instance)->m_Clip;
        return clip != nullptr && clip->IsDerivedFrom(AudioClip::kClassID) ? static_cast<AudioClip*>(clip) : nullptr;
    }

    // The download as a file: the kit reads the bytes received so far.
    struct DownloadFile
    {
        WWW* download;
        uint32_t position;
        uint32_t size;
    };

    WWW* DownloadOf(void* userData)
    {
        AudioClip* clip = static_cast<AudioClip*>(userData);
        return clip != nullptr && clip->GetLegacyData() != nullptr ? clip->GetLegacyData()->download : nullptr;
    }

    AudioKit::Result DownloadOpen(const char*, uint32_t* fileSize, void** handle, void* userData)
    {
        WWW* download = DownloadOf(userData);
        if (download == nullptr)
            return AudioKit::kErrInvalidParam;
        download->BeginPartialRead();
        const uint64_t received = download->GetPartialSize();
        const float progress = download->GetProgress();
        download->EndPartialRead();
        if (received == 0)
            return AudioKit::kErrNotReady;
        // The whole length estimated from the share received; a progress of 0 or less tells none.
        const double estimate = progress > 0 ? double(received) / double(progress) : double(received);
        const uint32_t size = estimate >= double(UINT32_MAX) ? UINT32_MAX : uint32_t(estimate);
        DownloadFile* file = VEXEL_NEW(DownloadFile, kMemAudio, DownloadFile{download, 0, size});
        if (file == nullptr)
            return AudioKit::kErrMemory;
        *fileSize = size;
        *handle = file;
        return AudioKit::kOk;
    }

    AudioKit::Result DownloadClose(void* handle, void*)
    {
        if (handle == nullptr)
            return AudioKit::kErrInvalidParam;
        VEXEL_DELETE(static_cast<DownloadFile*>(handle), kMemAudio);
        return AudioKit::kOk;
    }

    AudioKit::Result DownloadRead(void* handle, void* buffer, uint32_t size, uint32_t* bytesRead, void*)
    {
        if (handle == nullptr)
            return AudioKit::kErrInvalidParam;
        DownloadFile& file = *static_cast<DownloadFile*>(handle);
        file.download->BeginPartialRead();
        const uint64_t received = file.download->GetPartialSize();
        AudioKit::Result result = AudioKit::kErrNotReady;
        if (received >= file.position)
        {
            const uint32_t count = uint32_t(std::min<uint64_t>(size, received - file.position));
            if (count > 0)
                std::memcpy(buffer, file.download->GetPartialData() + file.position, count);
            file.position += count;
            *bytesRead = count;
            result = count < size ? AudioKit::kErrFileEndOfData : AudioKit::kOk;
        }
        file.download->EndPartialRead();
        return result;
    }

    AudioKit::Result DownloadSeek(void* handle, uint32_t position, void*)
    {
        if (handle == nullptr)
            return AudioKit::kErrInvalidParam;
        DownloadFile& file = *static_cast<DownloadFile*>(handle);
        file.download->BeginPartialRead();
        const uint64_t received = file.download->GetPartialSize();
        file.download->EndPartialRead();
        if (position > received || position > file.size)
            return AudioKit::kErrFileCouldNotSeek;
        file.position = position;
        return AudioKit::kOk;
    }

    bool IsTrackerType(int type)
    {
        return type == AudioKit::kSoundTypeIT || type == AudioKit::kSoundTypeMOD || type == AudioKit::kSoundTypeS3M || type == AudioKit::kSoundTypeXM;
    }

    // Runs a managed call of the clip on the calling kit thread, attached for it.
    struct AttachedCall
    {
        explicit AttachedCall(void* domain)
            : attached(ScriptingThreadIsAttached() == nullptr && domain != nullptr ? ScriptingThreadAttach(static_cast<ScriptingDomainPtr>(domain)) : nullptr)
        {
        }
        ~AttachedCall()
        {
            if (attached != nullptr)
                ScriptingThreadDetach(attached);
        }
        ScriptingThreadPtr attached;
    };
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
    ReleaseLegacyData();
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

void AudioClip::CleanupBeforeDelete()
{
    Super::CleanupBeforeDelete();
    ReleaseLegacyData();
}

void AudioClip::ReleaseLegacyData()
{
    if (m_LegacyData == nullptr)
        return;
    m_Sound.Release();
    if (m_LegacyData->download != nullptr)
    {
        if (m_LegacyData->download->GetAttachedObject() == this)
            m_LegacyData->download->SetAttachedObject(nullptr);
        m_LegacyData->download->Release();
    }
    VEXEL_DELETE(m_LegacyData, kMemAudio);
    m_LegacyData = nullptr;
}

AudioClipLegacyData& AudioClip::CreateLegacyData()
{
    if (m_LegacyData == nullptr)
    {
        m_LegacyData = VEXEL_NEW(AudioClipLegacyData, kMemAudio);
        m_LegacyData->queue.reserve(64 * 1024);
        m_LegacyData->readMethod = GetAudioClipPCMReaderMethod();
        m_LegacyData->setPositionMethod = GetAudioClipPCMSetPositionMethod();
        m_LegacyData->domain = ScriptingGetDomain();
    }
    return *m_LegacyData;
}

float AudioClip::GetLengthSec() const
{
    if (GetSoundManager() != nullptr && m_LegacyData != nullptr)
        return float(m_Sound.GetLengthMS()) * 0.001f;
    return m_Length;
}

bool AudioClip::InitStream(WWW* download, bool isStream, bool keepCompressed, int soundType)
{
    AudioClipLegacyData& legacy = CreateLegacyData();
    if (download == nullptr)
        return false;
    const std::string url = download->GetUrl() != nullptr ? download->GetUrl() : "";
    std::string extension = GetPathExtension(url);
    for (char& c : extension)
        c = ToLowerASCII(c);
    const int type = soundType != 0 ? soundType : GetSoundTypeFromExtension(extension);
    if (type == AudioKit::kSoundTypeUnknown)
    {
        AudioLog(kAudioLogError, FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.", url.c_str()).c_str(), GetInstanceID());
        return false;
    }
    if (isStream && IsTrackerType(type))
    {
        AudioLog(kAudioLogError, "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.", GetInstanceID());
        return false;
    }
    if (type == AudioKit::kSoundTypeOggVorbis)
    {
        AudioLog(kAudioLogError, FormatString("Streaming of '%s' on this platform is not supported", extension.c_str()).c_str(), GetInstanceID());
        return false;
    }
    legacy.soundType = type;
    download->Retain();
    legacy.download = download;
    download->SetAttachedObject(this);
    legacy.ready = true;
    legacy.downloadIsStream = isStream;
    legacy.keepCompressed = keepCompressed;
    {
        std::lock_guard<std::mutex> lock(StreamMutex());
        legacy.queue.reserve(64 * 1024);
    }
    CreateSound();
    return true;
}

void AudioClip::InitScriptGenerated(int32_t lengthSamples, bool stream)
{
    AudioClipLegacyData& legacy = CreateLegacyData();
    legacy.scriptLength = std::max(lengthSamples, 0);
    legacy.scriptStream = stream;
    legacy.soundType = AudioKit::kSoundTypeUser;
    legacy.format = AudioKit::kSoundFormatPCMFloat;
    legacy.ready = true;
    CreateSound();
}

void AudioClip::CreateSound()
{
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return;
    m_Sound.Release();
    AudioClipLegacyData* legacy = m_LegacyData;
    if (legacy == nullptr)
    {
        LoadSound();
        return;
    }
    if (legacy->ready && legacy->download != nullptr)
    {
        WWW* download = legacy->download;
        // A download played whole waits until it is.
        if (!legacy->downloadIsStream && !download->IsDownloadComplete())
            return;
        AudioKit::CreateSoundExInfo info{};
        info.size = int32_t(sizeof(info));
        info.decodeBufferSize = 16384;
        info.suggestedSoundType = AudioKit::SoundType(legacy->soundType);
        info.format = legacy->format;
        info.defaultFrequency = m_Frequency;
        info.numChannels = m_Channels;
        info.userOpen = &DownloadOpen;
        info.userClose = &DownloadClose;
        info.userRead = &DownloadRead;
        info.userSeek = &DownloadSeek;
        info.fileUserData = this;
        AudioKit::Mode mode = (legacy->soundType == AudioKit::kSoundTypeMPEG ? AudioKit::kModeMpegSearch : AudioKit::kModeIgnoreTags) | AudioKit::kModeSoftware |
                              AudioKit::kMode3D | AudioKit::kModeLoopOff;
        mode |= legacy->downloadIsStream ? AudioKit::kModeCreateStream
                                         : legacy->keepCompressed ? AudioKit::kModeCreateCompressedSample : AudioKit::kModeCreateSample;
        if (legacy->soundType == AudioKit::kSoundTypeRaw)
            mode |= AudioKit::kModeOpenRaw;
        AudioKit::Result result = AudioKit::kOk;
        const std::string url = download->GetUrl() != nullptr ? download->GetUrl() : "";
        if (SoundHandle::Instance* instance = manager->OpenSound(url.c_str(), mode, &info, this, &result))
            m_Sound = manager->GetHandleFromKitSound(instance, CalculateHandleFlags(), this);
    }
    else if (legacy->scriptLength > 0)
    {
        // The scripts' callbacks find the clip's wrapper, made here on the main thread.
        if (ScriptingGetDomain() != nullptr)
            GetManagedWrapper(this);
        AudioKit::CreateSoundExInfo info{};
        info.size = int32_t(sizeof(info));
        info.suggestedSoundType = AudioKit::SoundType(legacy->soundType);
        info.format = legacy->format;
        info.defaultFrequency = m_Frequency;
        info.numChannels = m_Channels;
        info.length = uint32_t(std::min<uint64_t>(uint64_t(m_Channels) * uint64_t(legacy->scriptLength) * 4u, UINT32_MAX));
        info.pcmReadCallback = &ScriptPCMReadCallback;
        info.pcmSetPositionCallback = &ScriptPCMSetPositionCallback;
        const AudioKit::Mode mode = legacy->scriptStream ? 0x4D2 : 0x552;
        VEXEL_AUDIO_CHECK_TEXT(kSource, manager->CreateSoundInternal(GetName(), mode, &info, m_Sound, 0, this),
                               "GetSoundManager()->CreateSoundInternal (GetName(), mode, &exinfo, m_Sound, 0, this)");
    }
    else
        LoadSound();
}

bool AudioClip::GetQueuedAudioData(void** buffer, unsigned int size)
{
    if (GetSoundManager() == nullptr)
        return false;
    if (m_LegacyData == nullptr)
    {
        AudioLog(kAudioLogError, FormatString(kNonLegacyMessage, "bool AudioClip::GetQueuedAudioData(void **, unsigned int)").c_str(), GetInstanceID());
        return false;
    }
    std::lock_guard<std::mutex> lock(StreamMutex());
    std::vector<uint8_t>& queue = m_LegacyData->queue;
    if (buffer == nullptr || *buffer == nullptr || queue.size() < size)
        return false;
    std::memcpy(*buffer, queue.data(), size);
    queue.erase(queue.begin(), queue.begin() + ptrdiff_t(size));
    return true;
}

void AudioClip::QueueAudioData(const void* data, size_t size)
{
    AudioClipLegacyData& legacy = CreateLegacyData();
    std::lock_guard<std::mutex> lock(StreamMutex());
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    legacy.queue.insert(legacy.queue.end(), bytes, bytes + size);
}

AudioKit::Result AudioClip::ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, uint32_t length)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return AudioKit::kErrFileEndOfData;
    AudioClipLegacyData* legacy = clip->m_LegacyData;
    if (legacy == nullptr)
    {
        AudioLog(kAudioLogError, FormatString(kNonLegacyMessage, "static AudioKit::Result AudioClip::ScriptPCMReadCallback(AudioKit::Sound *, void *, unsigned int)").c_str(),
                 clip->GetInstanceID());
        return AudioKit::kErrFileEndOfData;
    }
    AudioManager* manager = GetAudioManagerPtr();
    ScriptingObjectPtr instance = clip->GetCachedScriptingObject();
    if (manager == nullptr || legacy->readMethod == nullptr || instance == nullptr)
        return AudioKit::kOk; // the kit's block stays silent
    AttachedCall call(legacy->domain);
    AudioScriptBuffers& buffers = manager->GetScriptBuffers();
    std::lock_guard<std::mutex> lock(buffers.ClipLock());
    ScriptingArrayPtr array = buffers.GetClipArray(int32_t(length / 4));
    if (array == nullptr)
        return AudioKit::kOk;
    std::memset(ScriptingArrayElementPtr(array, 0, sizeof(float)), 0, size_t(length / 4) * sizeof(float));
    void* arguments[] = {array};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingInvokeMethodDirect(legacy->readMethod, instance, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, clip->GetInstanceID(), "");
    else
        std::memcpy(data, ScriptingArrayElementPtr(array, 0, sizeof(float)), size_t(length / 4) * sizeof(float));
    return AudioKit::kOk;
}

AudioKit::Result AudioClip::ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int, uint32_t position, AudioKit::TimeUnit)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return AudioKit::kErrFileCouldNotSeek;
    AudioClipLegacyData* legacy = clip->m_LegacyData;
    if (legacy == nullptr)
    {
        AudioLog(kAudioLogError,
                 FormatString(kNonLegacyMessage, "static AudioKit::Result AudioClip::ScriptPCMSetPositionCallback(AudioKit::Sound *, int, unsigned int, AudioKit::TimeUnit)").c_str(),
                 clip->GetInstanceID());
        return AudioKit::kErrFileCouldNotSeek;
    }
    ScriptingObjectPtr instance = clip->GetCachedScriptingObject();
    if (legacy->setPositionMethod == nullptr || instance == nullptr)
        return AudioKit::kOk;
    AttachedCall call(legacy->domain);
    int32_t at = int32_t(position);
    void* arguments[] = {&at};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingInvokeMethodDirect(legacy->setPositionMethod, instance, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, clip->GetInstanceID(), "");
    return AudioKit::kOk;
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
