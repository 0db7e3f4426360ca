#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include <algorithm>
#include <cstring>
#include <atomic>
#include <mutex>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
struct NameEntry
{
    const char* name;
    int32_t index;
    bool operator<(const NameEntry& o) const { return std::strcmp(name, o.name) < 0; }
};

typedef dynamic_array<NameEntry> NameList;
enum { kInstanceMatrices, kVectors, kMatrices, kTextures, kListCount };
// Built once and read from any thread (names are registered on the loading thread too).
std::atomic<NameList**> g_Lists{nullptr};
std::mutex g_ListsLock;

template<size_t N>
constexpr int CountOf(const BuiltinParamAlias (&)[N]) { return int(N); }

void Fill(NameList& list, const char* const* names, int count, const BuiltinParamAlias* aliases, int aliasCount)
{
    for (int i = 0; i < count; ++i)
        list.push_back(NameEntry{names[i], i});
    for (int i = 0; i < aliasCount; ++i)
        list.push_back(NameEntry{aliases[i].name, aliases[i].index});
    std::sort(list.begin(), list.end());
}

bool Find(int which, const char* name, int32_t& index)
{
    if (name == nullptr)
        return false;
    InitBuiltinParamNames();
    const NameList& list = *g_Lists.load(std::memory_order_acquire)[which];
    auto it = std::lower_bound(list.begin(), list.end(), NameEntry{name, 0});
    if (it == list.end() || std::strcmp(it->name, name) != 0)
        return false;
    index = it->index;
    return true;
}

NameList* g_ListStorage[kListCount];
}

void InitBuiltinParamNames()
{
    if (g_Lists.load(std::memory_order_acquire) != nullptr)
        return;
    std::lock_guard<std::mutex> guard(g_ListsLock);
    if (g_Lists.load(std::memory_order_relaxed) != nullptr)
        return;
    for (NameList*& list : g_ListStorage)
        list = VEXEL_NEW(NameList, kMemShader, kMemShader);
    Fill(*g_ListStorage[kInstanceMatrices], kBuiltinInstanceMatrixNames,
         int(sizeof(kBuiltinInstanceMatrixNames) / sizeof(kBuiltinInstanceMatrixNames[0])), nullptr, 0);
    Fill(*g_ListStorage[kVectors], kBuiltinVectorNames, kBuiltinVectorCount, kBuiltinVectorAliases,
         CountOf(kBuiltinVectorAliases));
    Fill(*g_ListStorage[kMatrices], kBuiltinMatrixNames, kBuiltinMatrixCount, kBuiltinMatrixAliases,
         CountOf(kBuiltinMatrixAliases));
    Fill(*g_ListStorage[kTextures], kBuiltinTexEnvNames, kBuiltinTexEnvCount, nullptr, 0);
    g_Lists.store(g_ListStorage, std::memory_order_release);
}

void CleanupBuiltinParamNames()
{
    std::lock_guard<std::mutex> guard(g_ListsLock);
    if (g_Lists.exchange(nullptr, std::memory_order_acq_rel) == nullptr)
        return;
    for (NameList*& list : g_ListStorage)
    {
        VEXEL_DELETE(list, kMemShader);
        list = nullptr;
    }
}

bool IsBuiltinVectorParam(const char* name, int32_t& index) { return Find(kVectors, name, index); }
bool IsBuiltinMatrixParam(const char* name, int32_t& index) { return Find(kMatrices, name, index); }
bool IsBuiltinTexParam(const char* name, int32_t& index) { return Find(kTextures, name, index); }
bool FindBuiltinInstanceMatrixParam(const char* name, int32_t& index) { return Find(kInstanceMatrices, name, index); }

const char* GetBuiltinVectorParamName(int32_t index)
{
    return index >= 0 && index < kBuiltinVectorCount ? kBuiltinVectorNames[index] : nullptr;
}
const char* GetBuiltinMatrixParamName(int32_t index)
{
    return index >= 0 && index < kBuiltinMatrixCount ? kBuiltinMatrixNames[index] : nullptr;
}
const char* GetBuiltinTexParamName(int32_t index)
{
    return index >= 0 && index < kBuiltinTexEnvCount ? kBuiltinTexEnvNames[index] : nullptr;
}
const char* GetBuiltinInstanceMatrixParamName(int32_t index)
{
    const int32_t count = int32_t(sizeof(kBuiltinInstanceMatrixNames) / sizeof(kBuiltinInstanceMatrixNames[0]));
    return index >= 0 && index < count ? kBuiltinInstanceMatrixNames[index] : nullptr;
}

int32_t GetBuiltinPropertyId(const char* name)
{
    int32_t index;
    if (IsBuiltinVectorParam(name, index))
        return int32_t(kBuiltinVectorIdBit | uint32_t(index));
    if (IsBuiltinMatrixParam(name, index))
        return int32_t(kBuiltinMatrixIdBit | uint32_t(index));
    if (IsBuiltinTexParam(name, index))
        return int32_t(kBuiltinTexEnvIdBit | uint32_t(index));
    return -1;
}

const char* GetBuiltinPropertyName(int32_t id)
{
    if (id == -1)
        return "<noninit>";
    const int32_t index = int32_t(uint32_t(id) & ~kBuiltinIdMask);
    switch (uint32_t(id) & kBuiltinIdMask)
    {
        case kBuiltinVectorIdBit: return GetBuiltinVectorParamName(index);
        case kBuiltinMatrixIdBit: return GetBuiltinMatrixParamName(index);
        case kBuiltinTexEnvIdBit: return GetBuiltinTexParamName(index);
        default: return nullptr;
    }
}
