// The float arrays through which the audio module hands samples to scripts, owned by the audio
// manager: one for the script filters and one for the script-fed clips, each behind its own lock
// that a read holds for its whole call, and each kept alive by a collector handle until the
// manager frees them.
#pragma once
#include <cstdint>
#include <mutex>

struct ManagedArray;

class AudioScriptBuffers
{
public:
    AudioScriptBuffers() = default;
    ~AudioScriptBuffers();
    AudioScriptBuffers(const AudioScriptBuffers&) = delete;
    AudioScriptBuffers& operator=(const AudioScriptBuffers&) = delete;

    // The filters' lock and array: the shared one when count is the kit's block length times its
    // larger channel count, a new one otherwise.
    std::mutex& FilterLock() { return m_Filter.lock; }
    ManagedArray* GetFilterArray(int32_t count);
    // The clips' lock and array: the shared one while count stays the same, else a new shared one.
    std::mutex& ClipLock() { return m_Clip.lock; }
    ManagedArray* GetClipArray(int32_t count);

private:
    struct Buffer
    {
        std::mutex lock;
        uint32_t handle = 0;
        ManagedArray* array = nullptr;
        int32_t length = 0;
        void Set(int32_t count);
        void Free();
    };
    Buffer m_Filter;
    Buffer m_Clip;
};
