#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"

namespace
{
struct NameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::map<const char*, int32_t, NameLess, StlLabelAllocator<std::pair<const char* const, int32_t>, kMemShader>>
    NameMap;

struct NameState
{
    NameMap map;
    // Entry n names user id n; ids handed out before a restart leave null entries.
    dynamic_array<const char*> list;
};

struct PendingRequest
{
    int32_t* target;
    const char* name;
};

// Registration runs during static construction, on the main thread and on loading threads: one
// lock guards the map, the list, the counter and the queue. Everything here is constant-initialised,
// so holders constructed before this file's statics still find a usable lock and queue.
std::mutex g_Lock;
NameState* g_State = nullptr;
int32_t g_NextUserId = 0;
// Requests made before the map exists. The queue grows as needed; it lives in system memory
// because static holders register before the memory manager exists.
PendingRequest* g_Pending = nullptr;
size_t g_PendingCount = 0;
size_t g_PendingCapacity = 0;

bool QueueRequest(int32_t* target, const char* name)
{
    if (g_PendingCount == g_PendingCapacity)
    {
        const size_t capacity = g_PendingCapacity == 0 ? 512 : g_PendingCapacity * 2;
        void* grown = std::realloc(g_Pending, capacity * sizeof(PendingRequest));
        if (grown == nullptr)
            return false;
        g_Pending = static_cast<PendingRequest*>(grown);
        g_PendingCapacity = capacity;
    }
    g_Pending[g_PendingCount++] = PendingRequest{target, name};
    return true;
}

// With the lock held and the map present.
int32_t RegisterLocked(const char* name)
{
    NameMap& map = g_State->map;
    auto found = map.find(name);
    if (found != map.end())
        return found->second;
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(VEXEL_MALLOC(kMemShader, length + 1));
    std::memcpy(copy, name, length + 1);
    int32_t id = GetBuiltinPropertyId(copy);
    if (id == -1)
    {
        id = g_NextUserId++;
        dynamic_array<const char*>& list = g_State->list;
        if (list.size() < size_t(id))
            list.resize_initialized(size_t(id), nullptr, true);
        list.push_back(copy);
    }
    map.emplace(copy, id);
    return id;
}

void InitializeCallback(void*) { InitializePropertyNameMap(); }
void CleanupCallback(void*) { CleanupPropertyNameMap(); }
StaticCallbackRegistrar g_Registrar(&InitializeCallback, &CleanupCallback, 0);
}

void FastPropertyName::Init(const char* name)
{
    if (name == nullptr)
        return;
    std::lock_guard<std::mutex> guard(g_Lock);
    if (g_State == nullptr)
    {
        QueueRequest(&index, name);
        return;
    }
    index = RegisterLocked(name);
}

const char* FindPropertyName(int32_t id)
{
    if (id == -1)
        return nullptr;
    if ((uint32_t(id) & kBuiltinIdMask) != 0)
        return GetBuiltinPropertyName(id);
    std::lock_guard<std::mutex> guard(g_Lock);
    if (g_State == nullptr || size_t(id) >= g_State->list.size())
        return nullptr;
    return g_State->list[size_t(id)];
}

const char* FastPropertyName::GetName() const
{
    const char* name = FindPropertyName(index);
    return name != nullptr ? name : "<noninit>";
}

int32_t PropertyNameToID(const char* name)
{
    if (name == nullptr)
        return -1;
    std::lock_guard<std::mutex> guard(g_Lock);
    return g_State != nullptr ? RegisterLocked(name) : -1;
}

uint32_t ComputePropertyNameHash(const char* name)
{
    return CRC32Finalize(CRC32Update(CRC32Init(), name, std::strlen(name))) & 0x0FFFFFFFu;
}

int32_t FindPropertyIDByNameHash(uint32_t hash)
{
    int32_t result = -1;
    std::lock_guard<std::mutex> guard(g_Lock);
    if (g_State == nullptr)
        return result;
    for (const auto& entry : g_State->map)
        if (ComputePropertyNameHash(entry.first) == hash)
            result = entry.second;
    return result;
}

void InitializePropertyNameMap()
{
    InitBuiltinParamNames();
    std::lock_guard<std::mutex> guard(g_Lock);
    if (g_State != nullptr)
        return;
    g_State = VEXEL_NEW(NameState, kMemShader);
    for (size_t i = 0; i < g_PendingCount; ++i)
        *g_Pending[i].target = RegisterLocked(g_Pending[i].name);
    std::free(g_Pending);
    g_Pending = nullptr;
    g_PendingCount = g_PendingCapacity = 0;
}

void CleanupPropertyNameMap()
{
    {
        std::lock_guard<std::mutex> guard(g_Lock);
        if (g_State == nullptr)
            return;
        for (const auto& entry : g_State->map)
            VEXEL_FREE(kMemShader, const_cast<char*>(entry.first));
        VEXEL_DELETE(g_State, kMemShader);
        g_State = nullptr;
    }
    CleanupBuiltinParamNames();
}
