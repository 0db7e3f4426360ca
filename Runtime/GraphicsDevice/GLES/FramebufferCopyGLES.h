// Copies out of the current framebuffer of the OpenGL ES device: grabbing a rectangle into a render
// texture, reading pixels back into an engine image, and resolving depth into a texture.
#pragma once
#include <cstdint>

class GfxDeviceGLES;
class GLESApi;
class ImageReference;
struct RenderSurface;
struct RenderSurfaceGLES;

// Whether reading `source` (into `destination`, may be null) first needs a single-sample copy.
bool NeedsResolveGLES(GLESApi& api, const RenderSurfaceGLES* source, const RenderSurfaceGLES* destination);
// Copies the rectangle of the first active colour surface into level 0 of `destination`'s texture
// at 0, 0, by texture copy, framebuffer blit, read-back or the blit program, whichever the two
// formats allow. "Unsupported render texture format :%d" when none does.
void GrabIntoRenderTextureGLES(GfxDeviceGLES& device, RenderSurface* destination, int32_t x, int32_t y, int32_t width,
                               int32_t height);
// Reads the rectangle of the first active colour surface into `image` at (dstX, dstY), converting
// to the image's format. False for formats it cannot fill (outside 1, 3, 4, 5, 6, 7, 17, 20) and
// for a rectangle that does not fit the image; nothing is written then.
bool ReadbackImageGLES(GfxDeviceGLES& device, ImageReference& image, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t dstX, int32_t dstY);
// Blits the depth of the current framebuffer into `destination`'s framebuffer (framebuffer blit only).
void ResolveDepthIntoTextureGLES(GfxDeviceGLES& device, RenderSurface* destination);
