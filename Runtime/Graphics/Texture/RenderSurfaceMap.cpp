#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include <cstdint>
#include "Runtime/Foundation/Containers/OpenHashMap.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
typedef OpenHashMap<intptr_t, RenderTexture*, kMemRenderer> SurfaceMap;
// Main thread only.
SurfaceMap* s_Surfaces = nullptr;
}

void CreateRenderSurfaceMap()
{
    if (s_Surfaces != nullptr)
        return;
    s_Surfaces = VEXEL_NEW(SurfaceMap, kMemRenderer);
    s_Surfaces->set_empty_key(-1);
    s_Surfaces->set_deleted_key(-2);
}

void DestroyRenderSurfaceMap()
{
    if (s_Surfaces != nullptr)
        VEXEL_DELETE(s_Surfaces, kMemRenderer);
    s_Surfaces = nullptr;
}

void RegisterRenderSurface(RenderSurface* surface, RenderTexture* texture)
{
    if (surface == nullptr)
        return;
    CreateRenderSurfaceMap();
    (*s_Surfaces)[reinterpret_cast<intptr_t>(surface)] = texture;
}

void UnregisterRenderSurface(RenderSurface* surface)
{
    if (surface != nullptr && s_Surfaces != nullptr)
        s_Surfaces->erase(reinterpret_cast<intptr_t>(surface));
}

RenderTexture* FindRenderTextureForSurface(const RenderSurface* surface)
{
    if (surface == nullptr || s_Surfaces == nullptr)
        return nullptr;
    auto it = s_Surfaces->find(reinterpret_cast<intptr_t>(surface));
    return it == s_Surfaces->end() ? nullptr : it->second;
}
