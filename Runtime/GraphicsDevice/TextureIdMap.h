// Maps a TextureHandle to the back end's texture record (a pointer-sized value).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/OpenHashMap.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class TextureIdMap
{
public:
    TextureIdMap()
    {
        m_Map.set_empty_key(-1);
        m_Map.set_deleted_key(-2);
        m_Map.resize(32);
    }
    void Set(TextureHandle texture, intptr_t value) { m_Map[int64_t(texture)] = value; }
    void Remove(TextureHandle texture) { m_Map.erase(int64_t(texture)); }
    // 0 when the handle is not mapped.
    intptr_t Get(TextureHandle texture) const
    {
        auto it = m_Map.find(int64_t(texture));
        return it == m_Map.end() ? 0 : it->second;
    }
    size_t Size() const { return m_Map.size(); }

private:
    OpenHashMap<int64_t, intptr_t, kMemRenderer> m_Map;
};

TextureIdMap* GetTextureIdMap();
