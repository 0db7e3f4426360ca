#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Thread.h"

namespace
{
    const char* const kSoundManagerSource = "Runtime/Audio/sound/SoundManager";

    void SleepBetweenPasses(double seconds) { Thread::Sleep(seconds); }
    SoundManager::WaitFunction s_DisposalWait = &SleepBetweenPasses; // main thread only

    uint32_t InstanceTag()
    {
        static const uint32_t tag = AudioUserDataTag(SoundHandle::Instance::UserDataTypeText());
        return tag;
    }

    int32_t ClipInstanceID(const SampleClip* clip) { return clip != nullptr ? clip->GetInstanceID() : 0; }

    // The play failures' messages: answers whether the channel stays pending for a later bind.
    bool ReportPlayFailure(AudioKit::Result result, const SampleClip* clip)
    {
        if (result == AudioKit::kErrChannelAlloc)
        {
            AudioLog(kAudioLogWarning, "Ran out of virtual channels. Sound will not be played.", ClipInstanceID(clip));
            return false;
        }
        if (result == AudioKit::kErrNotReady)
        {
            AudioLog(kAudioLogWarning, FormatString("Streaming system overload -- deferring playback. Audio kit error: %s", AudioKit::ResultString(result)).c_str(), ClipInstanceID(clip));
            return true;
        }
        AudioLog(kAudioLogError, FormatString("Sound could not be played. Audio kit error: %s", AudioKit::ResultString(result)).c_str(), ClipInstanceID(clip));
        return false;
    }
}

// ---- SoundHandle ----

SoundHandle::SoundHandle(Instance* instance)
{
    if (instance != nullptr && instance->m_Shared != nullptr)
    {
        m_Shared = instance->m_Shared;
        m_Shared->Retain();
    }
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Shared(other.m_Shared)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (other.m_Shared != nullptr)
        other.m_Shared->Retain();
    Release();
    m_Shared = other.m_Shared;
    return *this;
}

void SoundHandle::Release()
{
    if (m_Shared == nullptr)
        return;
    WeakPtrSharedData* shared = m_Shared;
    m_Shared = nullptr;
    // A live instance holds its own reference, so the block outlives this release.
    Instance* instance = static_cast<Instance*>(shared->GetObject());
    shared->Release();
    if (instance != nullptr)
        instance->ReleaseIfNotReferenced();
}

SoundHandle::Instance* SoundHandle::Get() const
{
    return m_Shared != nullptr ? static_cast<Instance*>(m_Shared->GetObject()) : nullptr;
}

SoundHandle::LoadState SoundHandle::GetLoadState() const
{
    const Instance* instance = Get();
    return instance != nullptr ? instance->m_LoadState : kLoadStateNone;
}

uint32_t SoundHandle::GetLengthMS() const
{
    const Instance* instance = Get();
    return instance != nullptr ? instance->GetLengthMS() : 0;
}

bool SoundHandle::IsStream() const
{
    const Instance* instance = Get();
    return instance != nullptr && (instance->m_Mode & AudioKit::kModeCreateStream) != 0;
}

SampleClip* SoundHandle::GetOwningClip() const
{
    const Instance* instance = Get();
    return instance != nullptr ? instance->m_Clip : nullptr;
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    AudioMainThreadCheck("SoundChannel SoundHandle::CreateChannel(bool)");
    Instance* instance = Get();
    if (instance == nullptr || instance->m_LoadState == kLoadStateFailed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

// ---- SoundHandle::Instance ----

SoundHandle::Instance::Instance(AudioKit::Mode mode, SampleClip* clip, LoadState state) : m_LoadState(state), m_Mode(mode), m_Clip(clip)
{
    m_ListNode.owner = this;
    m_UserData = SoundUserDataGeneric{InstanceTag(), this, UserDataTypeText()};
    m_Shared = VEXEL_NEW(WeakPtrSharedData, kMemAudio, kMemAudio, this);
}

SoundHandle::Instance::~Instance()
{
    if (m_Shared != nullptr)
    {
        m_Shared->SetObject(nullptr);
        m_Shared->Release();
    }
    LeaveFamily();
    m_ListNode.Unlink();
}

void SoundHandle::Instance::JoinFamily(Instance& other)
{
    LeaveFamily();
    m_FamilyNext = other.m_FamilyNext;
    m_FamilyPrevious = &other;
    other.m_FamilyNext->m_FamilyPrevious = this;
    other.m_FamilyNext = this;
}

void SoundHandle::Instance::LeaveFamily()
{
    m_FamilyPrevious->m_FamilyNext = m_FamilyNext;
    m_FamilyNext->m_FamilyPrevious = m_FamilyPrevious;
    m_FamilyPrevious = m_FamilyNext = this;
}

void SoundHandle::Instance::PickSubSound()
{
    int count = 0;
    VEXEL_AUDIO_CHECK(kSoundManagerSource, m_FSB->getNumSubSounds(&count));
    AudioKit::Sound* sub = nullptr;
    if (count > 0 && m_FSB->getSubSound(m_SubsoundIndex < 0 ? 0 : m_SubsoundIndex, &sub) == AudioKit::kOk && sub != nullptr)
    {
        m_Sound = sub;
        return;
    }
    m_Sound = m_FSB;
    m_FSB = nullptr;
}

void SoundHandle::Instance::UpdateLoadState()
{
    ++m_UpdateCount;
    AudioKit::OpenState state = AudioKit::kOpenStateReady;
    if (m_LoadState == kLoadStateContainerOpening)
    {
        if (m_FSB == nullptr || m_FSB->getOpenState(&state) != AudioKit::kOk)
            return;
        if (state == AudioKit::kOpenStateError)
            m_LoadState = kLoadStateFailed;
        else if (state == AudioKit::kOpenStateReady)
        {
            PickSubSound();
            m_LoadState = m_FSB != nullptr ? kLoadStateOpening : kLoadStateLoaded;
            if (m_LoadState == kLoadStateLoaded)
                VEXEL_AUDIO_CHECK(kSoundManagerSource, m_Sound->setUserData(&m_UserData));
        }
    }
    if (m_LoadState == kLoadStateOpening)
    {
        if (m_Sound == nullptr || m_Sound->getOpenState(&state) != AudioKit::kOk)
            return;
        if (state == AudioKit::kOpenStateError)
            m_LoadState = kLoadStateFailed;
        else if (state == AudioKit::kOpenStateReady)
        {
            VEXEL_AUDIO_CHECK(kSoundManagerSource, m_Sound->setUserData(&m_UserData));
            m_LoadState = kLoadStateLoaded;
        }
    }
}

void SoundHandle::Instance::Dispose()
{
    SoundHandle keep(this);
    m_Channels.ForEach([](SoundChannelInstance& channel) { channel.Stop(); });
    m_ChannelsStopped = true;
    if (m_Shared != nullptr)
    {
        m_Shared->SetObject(nullptr);
        m_Shared->Release();
        m_Shared = nullptr;
    }
    LeaveFamily();
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(this);
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    if (m_Shared == nullptr || m_Shared->GetRefCount() != 1)
        return;
    if (m_LoadState == kLoadStateLoaded || m_LoadState == kLoadStateFailed)
        if (SoundManager* manager = GetSoundManager())
            manager->DisposeSound(this);
}

uint32_t SoundHandle::Instance::GetLengthMS() const
{
    if (m_LoadState != kLoadStateLoaded || m_Sound == nullptr)
        return 0;
    uint32_t length = 0;
    if (VEXEL_AUDIO_CHECK(kSoundManagerSource, m_Sound->getLength(&length, AudioKit::kTimeUnitMS)) != AudioKit::kOk)
        return 0;
    return length;
}

SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return SoundChannel();
    if (m_Disposed)
    {
        AudioLog(kAudioLogError, "Error: Trying to play disposed sound!\n", ClipInstanceID(m_Clip));
        return SoundChannel();
    }
    if ((m_Flags & kFlagOneChannel) != 0 && !m_Channels.Empty())
    {
        // A one-channel sound plays again from a second open of the same data.
        SoundHandle fresh = manager->GetHandle(m_Source, m_SubsoundIndex, m_Mode, m_Flags, m_Clip, true);
        Instance* other = fresh.Get();
        if (other == nullptr)
            return SoundChannel();
        other->JoinFamily(*this);
        if (other->m_LoadState == kLoadStateFailed)
        {
            other->Dispose();
            return SoundChannel();
        }
        handle = fresh;
        if (other->m_LoadState == kLoadStateLoaded)
            return other->CreateChannel(handle, paused);
        SoundChannel channel = SoundChannel::Create(handle, paused);
        other->m_PendingChannels.PushBack(channel.Get()->m_WaitingNode);
        other->m_Channels.PushBack(channel.Get()->m_SoundNode);
        return channel;
    }
    SoundChannel channel = SoundChannel::Create(handle, paused);
    SoundChannelInstance* instance = channel.Get();
    if (m_LoadState == kLoadStateLoaded)
    {
        const AudioKit::Result result = manager->PlayOnKitChannel(*this, *instance);
        if (result == AudioKit::kOk)
        {
            m_Channels.PushBack(instance->m_SoundNode);
            return channel;
        }
        if (!ReportPlayFailure(result, m_Clip))
        {
            VEXEL_DELETE(instance, kMemAudio);
            return SoundChannel();
        }
    }
    m_PendingChannels.PushBack(instance->m_WaitingNode);
    m_Channels.PushBack(instance->m_SoundNode);
    return channel;
}

// ---- SoundManager ----

SoundManager::SoundManager(AudioKit::System* system) : m_System(system) {}

SoundManager::~SoundManager()
{
    // Every pending open is waited for, so no kit sound is released while it opens.
    while (!m_Loading.Empty())
    {
        Update();
        m_System->update();
        if (!m_Loading.Empty())
            s_DisposalWait(0.01);
    }
    m_Loaded.ForEach([](SoundHandle::Instance& instance) { instance.Dispose(); });
    FlushDisposedSounds();
    m_Channels.Clear();
    m_ModifiedClips.Clear();
}

void SoundManager::SetDisposalWait(WaitFunction wait) { s_DisposalWait = wait != nullptr ? wait : &SleepBetweenPasses; }

SoundHandle::Instance* SoundManager::OpenSound(const char* name, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* exinfo, SampleClip* clip, AudioKit::Result* result)
{
    const bool nonBlocking = (mode & AudioKit::kModeNonBlocking) != 0;
    SoundHandle::Instance* instance = VEXEL_NEW(SoundHandle::Instance, kMemAudio, mode, clip,
                                                nonBlocking ? SoundHandle::kLoadStateContainerOpening : SoundHandle::kLoadStateOpening);
    AudioKit::CreateSoundExInfo info = exinfo != nullptr ? *exinfo : AudioKit::CreateSoundExInfo{};
    info.size = int32_t(sizeof(info));
    info.userData = &instance->m_UserData;
    AudioKit::Sound* sound = nullptr;
    AudioKit::Result created = m_System->createSound(name, mode, &info, &sound);
    if (created == AudioKit::kErrFormat && info.suggestedSoundType != AudioKit::kSoundTypeUnknown)
    {
        info.suggestedSoundType = AudioKit::kSoundTypeUnknown;
        created = m_System->createSound(name, mode, &info, &sound);
    }
    *result = created;
    if (created != AudioKit::kOk || sound == nullptr)
    {
        AudioLog(kAudioLogError, FormatString("Error: Cannot create audio kit sound instance for resource %s, (%s)", name, AudioKit::ResultString(created)).c_str(), ClipInstanceID(clip));
        VEXEL_DELETE(instance, kMemAudio);
        return nullptr;
    }
    instance->m_FSB = sound;
    return instance;
}

SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int subsoundIndex, AudioKit::Mode mode, uint32_t flags, SampleClip* clip, bool forceNew)
{
    AudioMainThreadCheck("SoundHandle SoundManager::GetHandle(const StreamedResource &, int, AudioKit::Mode, UInt32, SampleClip *, bool)");
    if (!forceNew)
    {
        SoundHandle::Instance* shared = nullptr;
        m_Loaded.ForEach([&](SoundHandle::Instance& instance) {
            if (shared == nullptr && (flags & instance.m_Flags & SoundHandle::kFlagShareable) != 0 && instance.m_Source == resource &&
                instance.m_SubsoundIndex == subsoundIndex && instance.m_Mode == mode)
                shared = &instance;
        });
        if (shared != nullptr)
            return SoundHandle(shared);
    }
    AudioKit::CreateSoundExInfo info{};
    info.size = int32_t(sizeof(info));
    // A bank sub-sound lies inside its file: the open sees only those bytes.
    info.length = uint32_t(resource.m_Size);
    info.fileOffset = uint32_t(resource.m_Offset);
    if ((mode & AudioKit::kModeNonBlocking) == 0)
        info.suggestedSoundType = AudioKit::kSoundTypeBank;
    if (resource.m_Offset > UINT32_MAX || resource.m_Size > UINT32_MAX)
    {
        AudioLog(kAudioLogError, FormatString("Error: Cannot create audio kit sound instance for resource %s, (%s)", resource.m_Source.c_str(),
                                              AudioKit::ResultString(AudioKit::kErrInvalidParam)).c_str(), ClipInstanceID(clip));
        return SoundHandle();
    }
    AudioKit::Result result = AudioKit::kOk;
    SoundHandle::Instance* instance = OpenSound(resource.m_Source.c_str(), mode, &info, clip, &result);
    if (instance == nullptr)
        return SoundHandle();
    return IntegrateSound(instance, resource, flags, subsoundIndex, SoundHandle::kLoadStateContainerOpening);
}

AudioKit::Result SoundManager::CreateSoundInternal(const char* name, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* exinfo, SoundHandle& handle, uint32_t flags, SampleClip* clip)
{
    AudioMainThreadCheck("AudioKit::Result SoundManager::CreateSoundInternal(const char *, AudioKit::Mode, AudioKit::CreateSoundExInfo *, SoundHandle &, UInt32, SampleClip *)");
    AudioKit::Result result = AudioKit::kOk;
    SoundHandle::Instance* instance = OpenSound(name, mode, exinfo, clip, &result);
    if (instance == nullptr)
    {
        handle.Release();
        return result;
    }
    instance->m_Sound = instance->m_FSB;
    instance->m_FSB = nullptr;
    handle = IntegrateSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoadStateLoaded);
    return result;
}

SoundHandle SoundManager::IntegrateSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags, int subsoundIndex, SoundHandle::LoadState state)
{
    instance->m_SubsoundIndex = subsoundIndex;
    if (state == SoundHandle::kLoadStateContainerOpening && (instance->m_Mode & AudioKit::kModeNonBlocking) == 0 && instance->m_FSB != nullptr)
    {
        instance->PickSubSound();
        state = SoundHandle::kLoadStateLoaded;
    }
    instance->m_Flags = flags;
    instance->m_LoadState = state;
    instance->m_Source = resource;
    if (instance->m_Sound != nullptr)
        VEXEL_AUDIO_CHECK(kSoundManagerSource, instance->m_Sound->setUserData(&instance->m_UserData));
    if (state == SoundHandle::kLoadStateLoaded)
        m_Loaded.PushBack(instance->m_ListNode);
    else
        m_Loading.PushBack(instance->m_ListNode);
    if (instance->m_Clip != nullptr && instance->m_Clip->m_CompressionFormat == 7)
    {
        AudioKit::Sound* looping = instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound;
        const uint32_t start = 2112;
        const uint32_t end = start + uint32_t(instance->m_Clip->m_Length * float(instance->m_Clip->m_Frequency));
        if (looping != nullptr)
            VEXEL_AUDIO_CHECK(kSoundManagerSource, looping->setLoopPoints(start, AudioKit::kTimeUnitPCM, end, AudioKit::kTimeUnitPCM));
    }
    return SoundHandle(instance);
}

SoundHandle SoundManager::GetHandleFromKitSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip)
{
    AudioKit::Sound* sound = instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound;
    if (sound == nullptr)
        return SoundHandle();
    SoundHandle::Instance* playing = nullptr;
    m_Loaded.ForEach([&](SoundHandle::Instance& loaded) {
        if (playing == nullptr && loaded.m_Sound == sound)
            playing = &loaded;
    });
    if (playing != nullptr)
        return SoundHandle(playing);
    instance->m_Clip = clip;
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    return IntegrateSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoadStateContainerOpening);
}

AudioKit::Result SoundManager::PlayOnKitChannel(SoundHandle::Instance& instance, SoundChannelInstance& channel)
{
    AudioKit::Channel* kitChannel = nullptr;
    const AudioKit::Result result = m_System->playSound(instance.m_Sound, true, &kitChannel);
    if (result == AudioKit::kOk)
        channel.SetKitChannel(kitChannel);
    return result;
}

void SoundManager::UpdateChannels()
{
    m_Channels.ForEach([](SoundChannelInstance& channel) { channel.Update(); });
}

void SoundManager::BindPendingChannels(SoundHandle::Instance& instance)
{
    instance.m_PendingChannels.ForEach([&](SoundChannelInstance& channel) {
        // A channel stopped while it waited is never bound.
        if (channel.IsStopRequested())
        {
            VEXEL_DELETE(&channel, kMemAudio);
            return;
        }
        const AudioKit::Result result = PlayOnKitChannel(instance, channel);
        if (result == AudioKit::kOk)
        {
            channel.m_WaitingNode.Unlink();
            return;
        }
        ReportPlayFailure(result, instance.m_Clip);
    });
}

void SoundManager::Update()
{
    AudioMainThreadCheck("void SoundManager::Update()");
    UpdateChannels();
    uint32_t walked = 0;
    m_Loading.ForEach([&](SoundHandle::Instance& instance) {
        ++walked;
        instance.UpdateLoadState();
        if (instance.m_LoadState == SoundHandle::kLoadStateFailed)
        {
            instance.Dispose();
            return;
        }
        if (instance.m_LoadState != SoundHandle::kLoadStateLoaded)
            return;
        const bool hadPending = !instance.m_PendingChannels.Empty();
        BindPendingChannels(instance);
        if (hadPending && instance.m_Channels.Empty())
        {
            instance.Dispose(); // every channel asked for was stopped before the load finished
            return;
        }
        m_Loaded.PushBack(instance.m_ListNode);
        instance.ReleaseIfNotReferenced();
    });
    uint32_t processed = 0, stillLoading = 0;
    m_Disposed.ForEach([&](SoundHandle::Instance& instance) {
        ++processed;
        // A sound disposed while it opens stays queued until its open completes or fails, and
        // is released then: the kit never frees a sound it is still opening.
        if (instance.m_LoadState == SoundHandle::kLoadStateContainerOpening || instance.m_LoadState == SoundHandle::kLoadStateOpening)
            instance.UpdateLoadState();
        if (instance.m_LoadState == SoundHandle::kLoadStateLoaded || instance.m_LoadState == SoundHandle::kLoadStateFailed)
            DestroyInstance(&instance);
        else
            ++stillLoading;
    });
    m_StatLoadingWalked = walked;
    m_StatLoadedSize = uint32_t(m_Loaded.Size());
    m_StatDisposed = processed;
    m_StatDisposedLoading = stillLoading;
}

void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    if (instance->m_Disposed)
        return;
    instance->m_Disposed = true;
    m_Disposed.PushBack(instance->m_ListNode);
}

void SoundManager::DestroyInstance(SoundHandle::Instance* instance)
{
    const bool stopped = instance->m_ChannelsStopped;
    instance->m_Channels.ForEach([stopped](SoundChannelInstance& channel) {
        if (!stopped)
            channel.Stop();
        // Without a kit channel no end callback will come: the record goes now.
        if (channel.GetKitChannel() == nullptr)
            VEXEL_DELETE(&channel, kMemAudio);
    });
    instance->m_Channels.Clear();
    instance->m_PendingChannels.Clear();
    if (instance->m_FSB != nullptr)
        VEXEL_AUDIO_CHECK_TEXT(kSoundManagerSource, instance->m_FSB->release(), "m_FSB->release()");
    else if (instance->m_Sound != nullptr)
        VEXEL_AUDIO_CHECK_TEXT(kSoundManagerSource, instance->m_Sound->release(), "m_Sound->release()");
    VEXEL_DELETE(instance, kMemAudio);
}

void SoundManager::FlushDisposedSounds()
{
    while (!m_Disposed.Empty())
    {
        Update();
        m_System->update();
        if (!m_Disposed.Empty())
            s_DisposalWait(0.01);
    }
}

void SoundManager::RegisterModifiedClip(SampleClip& clip)
{
    if (!clip.m_ModifiedNode.IsLinked())
        m_ModifiedClips.PushBack(clip.m_ModifiedNode);
}

void SoundManager::UnregisterModifiedClip(SampleClip& clip) { clip.m_ModifiedNode.Unlink(); }

void SoundManager::UnloadClip(SampleClip& clip)
{
    auto disposeMatching = [&](SoundHandle::Instance& instance) {
        if (instance.m_Source == clip.m_Resource)
            instance.Dispose();
    };
    m_Loading.ForEach(disposeMatching);
    m_Loaded.ForEach(disposeMatching);
    FlushDisposedSounds();
    clip.m_ModifiedNode.Unlink();
}
