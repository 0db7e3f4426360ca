#include "Runtime/Camera/Shadows/ShadowMapCache.h"

const CachedShadowMap* ShadowMapCache::Find(InstanceID light) const
{
    for (const CachedShadowMap& entry : m_Entries)
        if (entry.light == light)
            return &entry;
    return nullptr;
}

bool ShadowMapCache::Insert(const CachedShadowMap& entry)
{
    if (Find(entry.light) != nullptr)
        return false;
    m_Entries.push_back(entry);
    return true;
}

void ShadowMapCache::Hold(RenderTexture* texture)
{
    if (texture != nullptr)
        m_Held.push_back(texture);
}

void ShadowMapCache::Clear(void (*release)(RenderTexture*))
{
    if (release != nullptr)
    {
        for (const CachedShadowMap& entry : m_Entries)
            if (entry.shadowMap != nullptr)
                release(entry.shadowMap);
        for (RenderTexture* texture : m_Held)
            release(texture);
    }
    m_Entries.clear();
    m_Held.clear();
}
