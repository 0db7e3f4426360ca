// The process-wide pool of temporary render textures: one per process, created at engine start
// and destroyed at engine clean-up. This is its lifetime and bookkeeping; the render textures it
// records are made and lent out by the render-texture code, which fills the entries.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

// The creation parameters a temporary render texture was asked for.
struct TempRenderTextureRequest
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t format = 0;
    int32_t readWrite = 0;
    int32_t antiAliasing = 1;
    uint32_t flags = 0;

    bool operator==(const TempRenderTextureRequest& other) const { return Key() == other.Key(); }
    bool operator<(const TempRenderTextureRequest& other) const { return Key() < other.Key(); }

private:
    std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t> Key() const
    {
        return std::make_tuple(width, height, depth, format, readWrite, antiAliasing, flags);
    }
};

struct TempRenderTextureEntry
{
    TempRenderTextureRequest request;
    InstanceID texture = 0;
    uint32_t lastUsedFrame = 0;
    uint64_t releaseSerial = 0;  // orders the free entries by release: the oldest is lent first
    bool inUse = false;
};

class TempRenderTexturePool
{
public:
    typedef std::list<TempRenderTextureEntry, StlLabelAllocator<TempRenderTextureEntry, kMemRenderer>> EntryList;
    typedef std::multimap<TempRenderTextureRequest, EntryList::iterator, std::less<TempRenderTextureRequest>,
                          StlLabelAllocator<std::pair<const TempRenderTextureRequest, EntryList::iterator>, kMemRenderer>> RequestMap;

    // Records a texture lent out for the request at the current frame.
    void AddEntry(const TempRenderTextureRequest& request, InstanceID texture, bool inUse);
    // Advances the frame counter and destroys the free textures not used for more than
    // framesToKeep frames (0: every free one); entries whose texture is gone are dropped.
    void GarbageCollect(int32_t framesToKeep);
    // Destroys every texture of the pool.
    void ReleaseAll();

    const EntryList& GetEntries() const { return m_Entries; }
    EntryList& GetEntries() { return m_Entries; }
    size_t GetRequestCount() const { return m_Requests.size(); }
    uint32_t GetFrame() const { return m_Frame; }
    int32_t GetCount() const { return m_Count; }
    uint64_t NextReleaseSerial() { return ++m_ReleaseSerial; }

private:
    void Erase(EntryList::iterator entry, bool destroyTexture);

    EntryList m_Entries;
    RequestMap m_Requests;
    uint32_t m_Frame = 0;
    int32_t m_Count = 0;
    uint64_t m_ReleaseSerial = 0;
};

void CreateTemporaryRenderTexturePool();
void DestroyTemporaryRenderTexturePool();
// Null before creation and after destruction.
TempRenderTexturePool* GetTemporaryRenderTexturePool();
// Whether the entry's texture still exists and was made with exactly the request's parameters.
bool TempRenderTextureEntryMatches(const TempRenderTextureEntry& entry, const TempRenderTextureRequest& request);

// The per-frame and scene-step hooks: nothing without a pool.
void GarbageCollectTemporaryRenderTextures(int framesToKeep);
void ReleaseAllTemporaryRenderTextures();
