// The process's pool of temporary render textures: image effects, depth textures, shadow maps, grab
// passes and scripts borrow textures for a frame and give them back, so that textures of one
// description are reused instead of made and destroyed every frame. Returned textures wait in a
// free list in release order; the player loop's collection destroys those nobody took back for
// more than 15 frames. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Pools/PoolAllocator.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTextures.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class RenderTexture;

// What a borrowed texture was made with; a free texture is lent again only for an equal description.
struct TempTextureEntry
{
    InstanceID texture = 0;
    int32_t depthBits = 0;
    int32_t format = 0;
    int32_t dimension = 2;  // 2 for 2D, 4 for a cube map
    uint8_t sRGB = 0;
    int32_t antiAliasing = 1;
    uint8_t depthSurfaceFlag = 0;  // flags bit 2
    int32_t width = 0;
    int32_t height = 0;

    bool SameDescription(const TempTextureEntry& other) const
    {
        return depthBits == other.depthBits && format == other.format && dimension == other.dimension && sRGB == other.sRGB &&
               antiAliasing == other.antiAliasing && depthSurfaceFlag == other.depthSurfaceFlag && width == other.width &&
               height == other.height;
    }
};

// Hands single nodes of a container to a fixed-size block pool; anything larger goes to the heap.
template<class T>
class PoolNodeAllocator
{
public:
    typedef T value_type;
    explicit PoolNodeAllocator(PoolAllocator* pool) : m_Pool(pool) {}
    template<class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>& other) : m_Pool(other.GetPool()) {}

    T* allocate(size_t n)
    {
        if (n == 1 && sizeof(T) <= size_t(m_Pool->GetBlockSize()))
            if (void* block = m_Pool->AllocateBlock())
                return static_cast<T*>(block);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n)
    {
        if (n == 1 && sizeof(T) <= size_t(m_Pool->GetBlockSize()))
            m_Pool->Deallocate(p);
        else
            ::operator delete(p);
    }
    PoolAllocator* GetPool() const { return m_Pool; }
    template<class U>
    bool operator==(const PoolNodeAllocator<U>& other) const { return m_Pool == other.GetPool(); }

private:
    PoolAllocator* m_Pool;
};

class TempRenderTexturePool
{
public:
    TempRenderTexturePool();
    ~TempRenderTexturePool();
    TempRenderTexturePool(const TempRenderTexturePool&) = delete;
    TempRenderTexturePool& operator=(const TempRenderTexturePool&) = delete;

    // Flags are TemporaryRenderTextureFlags; format 7 and 9 are the device's default and default
    // HDR formats; readWrite 1 is linear. A width or height below 1 takes the current camera's
    // pixel size divided by the negated value (-2: half, 0 and -1: whole). Null for a cube map
    // without a size, without a camera to size from, for anti-aliasing other than 1, 2, 4 or 8 and
    // for a cube map that is not square with a power-of-two side.
    RenderTexture* GetTempBuffer(int32_t width, int32_t height, int32_t depthBits, int32_t format, uint32_t flags, int32_t readWrite,
                                 int32_t antiAliasing);
    // Null is ignored; a texture the pool did not lend (or lent and got back) is reported.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Advances the frame and destroys the free textures released more than maxAge frames ago.
    void GarbageCollect(int32_t maxAge);
    // Destroys every pooled texture, lent or free, and forgets them all.
    void DestroyAll();

    size_t GetFreeCount() const { return m_FreeCount; }
    size_t GetUsedCount() const { return m_Used.size(); }
    int32_t GetFrame() const { return m_Frame; }
    int32_t GetCreatedCount() const { return m_CreatedCount; }

private:
    struct FreeNode
    {
        TempTextureEntry entry;
        int32_t releaseFrame = 0;
        ListNode<FreeNode> link;
    };
    typedef std::map<InstanceID, TempTextureEntry, std::less<InstanceID>, PoolNodeAllocator<std::pair<const InstanceID, TempTextureEntry>>>
        UsedMap;

    void RemoveFreeNode(FreeNode* node);

    // Both node pools belong to the one pool of the process.
    PoolAllocator m_FreeNodePool;
    PoolAllocator m_MapNodePool;
    ListNode<FreeNode> m_Free;  // sentinel: next is the oldest
    size_t m_FreeCount = 0;
    UsedMap m_Used;
    int32_t m_CreatedCount = 0;
    int32_t m_Frame = 0;
};

void CreateTemporaryRenderTexturePool();
void DestroyTemporaryRenderTexturePool();
// Null before creation and after destruction.
TempRenderTexturePool* GetTemporaryRenderTexturePool();

// The player loop's and scene loads' steps: nothing without a pool.
void GarbageCollectTemporaryRenderTextures(int maxAge);
void DestroyAllTemporaryRenderTextures();
// Hands the pool to the script calls of the texture library (null uninstalls).
void InstallTemporaryRenderTextureFunctions(bool install);
