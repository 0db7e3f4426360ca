// SoundHandle: a counted reference to one opened kit sound (SoundHandle::Instance) with its load
// state and the channels that play it. Instances belong to the sound manager's lists; a handle
// keeps the shared block alive, not the instance, and reads empty values once it is gone.
#pragma once
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Foundation/Pools/WeakPtrSharedData.h"
#include "Runtime/Serialization/Transfer/StreamedResource.h"

class SampleClip;
class SoundChannel;
class SoundChannelInstance;
class SoundManager;

// The record a kit object's user data points to; callbacks trust it only when the tag matches.
struct SoundUserDataGeneric
{
    uint32_t tag;
    void* instance;
    const char* typeText;
};

class SoundHandle
{
public:
    enum LoadState : int32_t
    {
        kLoadStateNone = 0,
        kLoadStateContainerOpening = 1,
        kLoadStateOpening = 2,
        kLoadStateLoaded = 3,
        kLoadStateFailed = 4
    };
    // Caller flags: the loaded sound may serve other requests for the same data; the sound feeds
    // one channel at a time (a stream), so each further play opens a new instance.
    enum Flags : uint32_t
    {
        kFlagShareable = 1u << 0,
        kFlagOneChannel = 1u << 1
    };

    class Instance;

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle() { Release(); }

    // Empties the handle; an instance nothing references any more is queued for disposal.
    void Release();
    // The instance, or null when the handle is empty or its instance is gone.
    Instance* operator->() const { return Get(); }
    Instance* Get() const;
    bool IsSet() const { return m_Shared != nullptr; }
    bool SameAs(const SoundHandle& other) const { return m_Shared == other.m_Shared; }
    // An empty channel for an empty handle or a failed sound.
    SoundChannel CreateChannel(bool paused);

    // Read-only views, with the empty values for a missing instance.
    LoadState GetLoadState() const;
    uint32_t GetLengthMS() const;
    bool IsStream() const;
    SampleClip* GetOwningClip() const;

private:
    WeakPtrSharedData* m_Shared = nullptr;
};

class SoundHandle::Instance
{
public:
    static const char* UserDataTypeText() { return "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]"; }

    Instance(AudioKit::Mode mode, SampleClip* clip, LoadState state);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Polls a non-blocking open: 1 -> 2 or 3 once the container is ready, 2 -> 3 once the sound
    // is; the kit's error state makes it 4.
    void UpdateLoadState();
    // Stops its channels, detaches it from every handle and queues it for disposal.
    void Dispose();
    // Queues it for disposal when only its own reference to the shared block is left.
    void ReleaseIfNotReferenced();
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    // Chooses the playing sound from an opened container.
    void PickSubSound();
    uint32_t GetLengthMS() const;

    ListNode<Instance> m_ListNode;
    SoundUserDataGeneric m_UserData;
    int32_t m_SubsoundIndex = -1;
    AudioList<SoundChannelInstance> m_Channels;
    AudioKit::Sound* m_FSB = nullptr;   // the container opened, while it is kept
    AudioKit::Sound* m_Sound = nullptr; // the sound that plays
    LoadState m_LoadState;
    AudioKit::Mode m_Mode;
    SampleClip* m_Clip;
    uint32_t m_Flags = 0;
    StreamedResource m_Source;
    AudioList<SoundChannelInstance> m_PendingChannels;
    // The instances opened for one clip by repeated plays of a one-channel sound.
    Instance* m_FamilyPrevious = this;
    Instance* m_FamilyNext = this;
    uint32_t m_UpdateCount = 0;
    bool m_Disposed = false;
    bool m_ChannelsStopped = false; // by Dispose, so destruction does not stop them twice
    WeakPtrSharedData* m_Shared;

    void JoinFamily(Instance& other);
    void LeaveFamily();
};
