#include "Runtime/Objects/Misc/TempRenderTexturePool.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"

namespace
{
TempRenderTexturePool* s_Pool = nullptr;
}

void TempRenderTexturePool::AddEntry(const TempRenderTextureRequest& request, InstanceID texture, bool inUse)
{
    TempRenderTextureEntry entry;
    entry.request = request;
    entry.texture = texture;
    entry.lastUsedFrame = m_Frame;
    entry.inUse = inUse;
    m_Entries.push_back(entry);
    m_Requests.emplace(request, std::prev(m_Entries.end()));
    ++m_Count;
}

void TempRenderTexturePool::Erase(EntryList::iterator entry, bool destroyTexture)
{
    auto range = m_Requests.equal_range(entry->request);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second == entry)
        {
            m_Requests.erase(it);
            break;
        }
    }
    if (destroyTexture)
        if (Object* texture = IDToPointer(entry->texture))
            DestroyObjectHighLevel(texture);
    m_Entries.erase(entry);
    --m_Count;
}

void TempRenderTexturePool::GarbageCollect(int32_t framesToKeep)
{
    ++m_Frame;
    for (EntryList::iterator it = m_Entries.begin(); it != m_Entries.end();)
    {
        EntryList::iterator entry = it++;
        const bool gone = IDToPointer(entry->texture) == nullptr;
        const bool stale = !entry->inUse && (framesToKeep <= 0 || m_Frame - entry->lastUsedFrame > uint32_t(framesToKeep));
        if (gone || stale)
            Erase(entry, !gone);
    }
}

void TempRenderTexturePool::ReleaseAll()
{
    while (!m_Entries.empty())
        Erase(m_Entries.begin(), true);
}

void CreateTemporaryRenderTexturePool()
{
    if (s_Pool == nullptr)
        s_Pool = VEXEL_NEW(TempRenderTexturePool, kMemRenderer);
}

void DestroyTemporaryRenderTexturePool()
{
    if (s_Pool != nullptr)
        VEXEL_DELETE(s_Pool, kMemRenderer);
    s_Pool = nullptr;
}

TempRenderTexturePool* GetTemporaryRenderTexturePool() { return s_Pool; }

bool TempRenderTextureEntryMatches(const TempRenderTextureEntry& entry, const TempRenderTextureRequest& request)
{
    return IDToPointer(entry.texture) != nullptr && entry.request == request;
}

void GarbageCollectTemporaryRenderTextures(int framesToKeep)
{
    if (s_Pool != nullptr)
        s_Pool->GarbageCollect(framesToKeep);
}

void ReleaseAllTemporaryRenderTextures()
{
    if (s_Pool != nullptr)
        s_Pool->ReleaseAll();
}
