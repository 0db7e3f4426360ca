// The general-purpose heap ("ALLOC_DEFAULT" and friends): system blocks with a size header and
// an ownership bitmap over the address space, so that Contains needs no global map.
#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Foundation/Threads/Mutex.h"

template<class LLAlloc>
class VexelDefaultAllocator : public BaseAllocator
{
public:
    explicit VexelDefaultAllocator(const char* name);
    // Releases the bitmap; blocks still live are not released.
    ~VexelDefaultAllocator() override;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void* Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    size_t GetPtrSize(const void* ptr) override { return HeapBlockHeader::GetSize(ptr); }

    // Number of 4 GiB address regions with live blocks.
    int GetRegionCount();

private:
    // The bitmap: per 4 GiB region a tree of 128 / 128 / 32 entries over the low 32 bits of
    // the address, ending in leaves of 16 x 32 bits (one bit per 16-byte granule). Each node
    // has one counter slot after its entries: live children, or set bits in a leaf.
    enum { kRootEntries = 128, kSecondEntries = 128, kThirdEntries = 32, kLeafWords = 16 };
    // A leaf is 17 x 8 bytes: its 16 bit words, then the counter in the last slot.
    enum { kLeafSlots = 17, kLeafCounter = 16 };
    struct Region
    {
        uint32_t high;
        uint64_t* root;
    };

    static const size_t kBlockBookKeeping = 23;

    void Register(void* user, size_t size);
    void Unregister(void* user, size_t size);
    Region* FindRegion(uint32_t high, bool create);
    uint64_t* NewNode(size_t slots);
    void FreeNode(uint64_t* node, size_t slots);

    // Region table: grows on demand, so a process may use any number of 4 GiB regions.
    Region m_InlineRegions[8];
    Region* m_Regions;
    int m_RegionCapacity;
    Mutex m_Mutex;
};

template<class LLAlloc>
VexelDefaultAllocator<LLAlloc>::VexelDefaultAllocator(const char* name)
    : BaseAllocator(name), m_Regions(m_InlineRegions), m_RegionCapacity(8)
{
    memset(m_InlineRegions, 0, sizeof(m_InlineRegions));
}

template<class LLAlloc>
VexelDefaultAllocator<LLAlloc>::~VexelDefaultAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    for (int r = 0; r < m_RegionCapacity; ++r)
    {
        uint64_t* root = m_Regions[r].root;
        if (root == nullptr)
            continue;
        for (int i = 0; i < kRootEntries; ++i)
        {
            uint64_t* second = reinterpret_cast<uint64_t*>(root[i]);
            if (second == nullptr)
                continue;
            for (int j = 0; j < kSecondEntries; ++j)
            {
                uint64_t* third = reinterpret_cast<uint64_t*>(second[j]);
                if (third == nullptr)
                    continue;
                for (int k = 0; k < kThirdEntries; ++k)
                    if (third[k] != 0)
                        FreeNode(reinterpret_cast<uint64_t*>(third[k]), kLeafSlots);
                FreeNode(third, kThirdEntries + 1);
            }
            FreeNode(second, kSecondEntries + 1);
        }
        FreeNode(root, kRootEntries + 1);
    }
    if (m_Regions != m_InlineRegions)
        LLAlloc::Free(m_Regions, sizeof(Region) * m_RegionCapacity);
}

template<class LLAlloc>
void* VexelDefaultAllocator<LLAlloc>::Allocate(size_t size, int alignment, MemoryLabel, uint32_t, const char*, int)
{
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);
    size_t systemSize = 0;
    if (!HeapBlockHeader::SystemSize(size, align, systemSize))
        return nullptr;
    void* system = LLAlloc::Malloc(systemSize);
    if (system == nullptr)
        return nullptr;
    void* user = HeapBlockHeader::Write(system, size, align);
    Register(user, size);
    return user;
}

template<class LLAlloc>
void* VexelDefaultAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    size_t align = HeapBlockHeader::NormalizeAlignment(alignment);
    size_t systemSize = 0;
    if (!HeapBlockHeader::SystemSize(size, align, systemSize))
        return nullptr;
    size_t oldSize = HeapBlockHeader::GetSize(ptr);
    size_t oldPadding = HeapBlockHeader::GetPadding(ptr);
    void* oldSystem = HeapBlockHeader::GetSystemBlock(ptr);
    Unregister(ptr, oldSize);
    char* system = static_cast<char*>(LLAlloc::Realloc(oldSystem, systemSize, oldSize + oldPadding + 8));
    if (system == nullptr)
    {
        Register(ptr, oldSize);
        return nullptr;
    }
    size_t newPadding = HeapBlockHeader::PaddingFor(system, align);
    if (newPadding != oldPadding)
        memmove(system + newPadding + 8, system + oldPadding + 8, oldSize < size ? oldSize : size);
    void* user = HeapBlockHeader::Write(system, size, align);
    Register(user, size);
    return user;
}

template<class LLAlloc>
void VexelDefaultAllocator<LLAlloc>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    size_t size = HeapBlockHeader::GetSize(ptr);
    size_t padding = HeapBlockHeader::GetPadding(ptr);
    Unregister(ptr, size);
    LLAlloc::Free(HeapBlockHeader::GetSystemBlock(ptr), size + padding + 8);
}

template<class LLAlloc>
bool VexelDefaultAllocator<LLAlloc>::Contains(const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (ptr == nullptr || (address & 15) != 0)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    Region* region = FindRegion(uint32_t(address >> 32), false);
    if (region == nullptr)
        return false;
    uint32_t low = uint32_t(address);
    uint64_t* second = reinterpret_cast<uint64_t*>(region->root[low >> 25]);
    if (second == nullptr)
        return false;
    uint64_t* third = reinterpret_cast<uint64_t*>(second[(low >> 18) & 127]);
    if (third == nullptr)
        return false;
    uint64_t* leaf = reinterpret_cast<uint64_t*>(third[(low >> 13) & 31]);
    if (leaf == nullptr)
        return false;
    const uint32_t* words = reinterpret_cast<const uint32_t*>(leaf);
    return (words[(low >> 9) & 15] >> ((low >> 4) & 31)) & 1;
}

template<class LLAlloc>
int VexelDefaultAllocator<LLAlloc>::GetRegionCount()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (int r = 0; r < m_RegionCapacity; ++r)
        count += m_Regions[r].root != nullptr;
    return count;
}

template<class LLAlloc>
typename VexelDefaultAllocator<LLAlloc>::Region* VexelDefaultAllocator<LLAlloc>::FindRegion(uint32_t high, bool create)
{
    Region* found = nullptr;
    for (int r = 0; r < m_RegionCapacity; ++r)
        if (m_Regions[r].root != nullptr && m_Regions[r].high == high)
            found = &m_Regions[r];
    if (found != nullptr || !create)
        return found;
    for (int r = 0; r < m_RegionCapacity; ++r)
        if (m_Regions[r].root == nullptr)
        {
            found = &m_Regions[r];
            break;
        }
    if (found == nullptr)
    {
        int capacity = m_RegionCapacity * 2;
        Region* grown = static_cast<Region*>(LLAlloc::Malloc(sizeof(Region) * capacity));
        if (grown == nullptr)
            return nullptr;
        memcpy(grown, m_Regions, sizeof(Region) * m_RegionCapacity);
        memset(grown + m_RegionCapacity, 0, sizeof(Region) * (capacity - m_RegionCapacity));
        if (m_Regions != m_InlineRegions)
        {
            LLAlloc::Free(m_Regions, sizeof(Region) * m_RegionCapacity);
            AddBookKeeping(-ptrdiff_t(sizeof(Region) * m_RegionCapacity));
        }
        AddBookKeeping(ptrdiff_t(sizeof(Region) * capacity));
        found = grown + m_RegionCapacity;
        m_Regions = grown;
        m_RegionCapacity = capacity;
    }
    found->root = NewNode(kRootEntries + 1);
    if (found->root == nullptr)
        return nullptr;
    found->high = high;
    return found;
}

template<class LLAlloc>
uint64_t* VexelDefaultAllocator<LLAlloc>::NewNode(size_t slots)
{
    uint64_t* node = static_cast<uint64_t*>(LLAlloc::Calloc(slots, sizeof(uint64_t)));
    if (node != nullptr)
        AddBookKeeping(ptrdiff_t(slots * sizeof(uint64_t)));
    return node;
}

template<class LLAlloc>
void VexelDefaultAllocator<LLAlloc>::FreeNode(uint64_t* node, size_t slots)
{
    LLAlloc::Free(node, slots * sizeof(uint64_t));
    AddBookKeeping(-ptrdiff_t(slots * sizeof(uint64_t)));
}

template<class LLAlloc>
void VexelDefaultAllocator<LLAlloc>::Register(void* user, size_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    AddLiveBlock(size, kBlockBookKeeping);
    AddReserved(ptrdiff_t(size + kBlockBookKeeping));

    uintptr_t address = reinterpret_cast<uintptr_t>(user);
    Region* region = FindRegion(uint32_t(address >> 32), true);
    if (region == nullptr)
    {
        // Only when the system cannot give a few hundred bytes of bitmap; the block stays
        // usable through its own allocator but is not found by the ownership search.
        EmitLogMessage("Could not extend the memory ownership map", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
        return;
    }
    uint32_t low = uint32_t(address);
    uint64_t* root = region->root;
    uint64_t*& second = reinterpret_cast<uint64_t*&>(root[low >> 25]);
    if (second == nullptr && (second = NewNode(kSecondEntries + 1)) == nullptr)
        return;
    uint64_t*& third = reinterpret_cast<uint64_t*&>(second[(low >> 18) & 127]);
    if (third == nullptr && (third = NewNode(kThirdEntries + 1)) == nullptr)
        return;
    uint64_t*& leaf = reinterpret_cast<uint64_t*&>(third[(low >> 13) & 31]);
    if (leaf == nullptr && (leaf = NewNode(kLeafSlots)) == nullptr)
        return;
    uint32_t* words = reinterpret_cast<uint32_t*>(leaf);
    uint32_t& word = words[(low >> 9) & 15];
    uint32_t bit = uint32_t(1) << ((low >> 4) & 31);
    if (word & bit)
        return;
    word |= bit;
    // Every counter on the path counts the live blocks below it.
    leaf[kLeafCounter] += 1;
    third[kThirdEntries] += 1;
    second[kSecondEntries] += 1;
    root[kRootEntries] += 1;
}

template<class LLAlloc>
void VexelDefaultAllocator<LLAlloc>::Unregister(void* user, size_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    RemoveLiveBlock(size, kBlockBookKeeping);
    AddReserved(-ptrdiff_t(size + kBlockBookKeeping));

    uintptr_t address = reinterpret_cast<uintptr_t>(user);
    Region* region = FindRegion(uint32_t(address >> 32), false);
    if (region == nullptr)
        return;
    uint32_t low = uint32_t(address);
    uint64_t* root = region->root;
    uint64_t*& second = reinterpret_cast<uint64_t*&>(root[low >> 25]);
    if (second == nullptr)
        return;
    uint64_t*& third = reinterpret_cast<uint64_t*&>(second[(low >> 18) & 127]);
    if (third == nullptr)
        return;
    uint64_t*& leaf = reinterpret_cast<uint64_t*&>(third[(low >> 13) & 31]);
    if (leaf == nullptr)
        return;
    uint32_t* words = reinterpret_cast<uint32_t*>(leaf);
    uint32_t& word = words[(low >> 9) & 15];
    uint32_t bit = uint32_t(1) << ((low >> 4) & 31);
    if ((word & bit) == 0)
        return;
    word &= ~bit;
    // Nodes whose counter drops to 0 are freed from the leaf upwards.
    bool freeLeaf = --leaf[kLeafCounter] == 0;
    bool freeThird = --third[kThirdEntries] == 0;
    bool freeSecond = --second[kSecondEntries] == 0;
    bool freeRoot = --root[kRootEntries] == 0;
    if (freeLeaf)
    {
        FreeNode(leaf, kLeafSlots);
        leaf = nullptr;
    }
    if (freeThird)
    {
        FreeNode(third, kThirdEntries + 1);
        third = nullptr;
    }
    if (freeSecond)
    {
        FreeNode(second, kSecondEntries + 1);
        second = nullptr;
    }
    if (!freeRoot)
        return;
    FreeNode(root, kRootEntries + 1);
    region->root = nullptr;
}
