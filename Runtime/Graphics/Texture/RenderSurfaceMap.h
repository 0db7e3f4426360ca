// The map from device render surfaces to the render textures that own them: made when the graphics
// device is created (a device-creation hook), filled by render textures when they create their
// surfaces and emptied when they release them. RenderTexture::GetActive looks the device's active
// surfaces up here.
#pragma once

class RenderTexture;
struct RenderSurface;

// Makes the map (once; a second call keeps the existing one).
void CreateRenderSurfaceMap();
void DestroyRenderSurfaceMap();
// A null surface is ignored; registering a surface again keeps one entry with the later texture.
void RegisterRenderSurface(RenderSurface* surface, RenderTexture* texture);
void UnregisterRenderSurface(RenderSurface* surface);
// The owning render texture, or null (also before the map exists).
RenderTexture* FindRenderTextureForSurface(const RenderSurface* surface);
