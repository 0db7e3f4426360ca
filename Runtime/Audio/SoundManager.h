// SoundManager: turns kit sounds into shared, counted SoundHandle instances. It opens sounds from
// streamed resources or names, shares loaded sounds, follows non-blocking opens, binds channels
// asked for before their sound was ready, and releases sounds once nothing references them.
#pragma once
#include <cstdint>
#include "Runtime/Audio/SoundChannel.h"
#include "Runtime/Audio/SoundHandle.h"

class SoundManager
{
public:
    SoundManager(AudioKit::System* system);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // A handle to the sound of the resource: a loaded shareable one when there is one (unless
    // forceNew), else a new open; empty when the open fails.
    SoundHandle GetHandle(const StreamedResource& resource, int subsoundIndex, AudioKit::Mode mode, uint32_t flags, SampleClip* clip, bool forceNew);
    // Opens a sound by name or from the create-info's memory or callbacks into handle.
    AudioKit::Result CreateSoundInternal(const char* name, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* exinfo, SoundHandle& handle, uint32_t flags, SampleClip* clip);
    // Opens the kit sound of a resource into a new instance (the container slot); null on failure.
    SoundHandle::Instance* OpenSound(const char* name, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* exinfo, SampleClip* clip, AudioKit::Result* result);
    SoundHandle IntegrateSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags, int subsoundIndex, SoundHandle::LoadState state);
    SoundHandle GetHandleFromKitSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip);

    // Per frame: channel updates, load completion with binding of pending channels, disposal.
    void Update();
    void UpdateChannels();
    void DisposeSound(SoundHandle::Instance* instance);
    // Runs updates until every disposed sound is released, waiting between passes.
    void FlushDisposedSounds();

    void RegisterModifiedClip(SampleClip& clip);
    void UnregisterModifiedClip(SampleClip& clip);
    void UnloadClip(SampleClip& clip);

    void AddChannel(SoundChannelInstance& channel) { m_Channels.PushBack(channel.m_ManagerNode); }
    // Plays the sound paused on a free kit channel and binds it; logs the play failures.
    AudioKit::Result PlayOnKitChannel(SoundHandle::Instance& instance, SoundChannelInstance& channel);

    AudioKit::System* GetSystem() const { return m_System; }
    size_t GetChannelCount() const { return m_Channels.Size(); }
    size_t GetLoadingCount() const { return m_Loading.Size(); }
    size_t GetLoadedCount() const { return m_Loaded.Size(); }
    size_t GetDisposalCount() const { return m_Disposed.Size(); }

    // The wait between disposal passes (0.01 s of the thread's sleep by default); tests count it.
    typedef void (*WaitFunction)(double seconds);
    static void SetDisposalWait(WaitFunction wait);

    // Statistics of the last Update.
    uint32_t m_StatLoadingWalked = 0, m_StatLoadedSize = 0, m_StatDisposed = 0, m_StatDisposedLoading = 0;

private:
    friend class SoundHandle::Instance;
    void DestroyInstance(SoundHandle::Instance* instance);
    void BindPendingChannels(SoundHandle::Instance& instance);

    AudioKit::System* m_System;
    AudioList<SoundChannelInstance> m_Channels;
    AudioList<SoundHandle::Instance> m_Loading;
    AudioList<SoundHandle::Instance> m_Loaded;
    AudioList<SoundHandle::Instance> m_Disposed;
    AudioList<SampleClip> m_ModifiedClips;
};

// The audio manager's sound manager; null while the kit is stopped.
SoundManager* GetSoundManager();
