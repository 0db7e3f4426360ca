// The Metal halves of the display-surface entries that serve both back ends (EngineCreateRenderSurface,
// EngineDestroyRenderSurface, EnginePreparePresent), called by them when the Metal device is current.
#pragma once

class GfxDeviceMetal;
struct RenderSurfaceBase;
struct RenderSurfaceCreationDesc;

RenderSurfaceBase* CreateRenderSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceBase* surface, bool color,
                                            const RenderSurfaceCreationDesc* desc);
void DestroyRenderSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceBase* surface);
void PreparePresentMetal(GfxDeviceMetal& device, RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth);
