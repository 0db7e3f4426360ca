// GL storage of render surfaces (textures or renderbuffers, multisampled or not, with a separate
// stencil renderbuffer where the driver has no packed depth-stencil), and the format facts the
// framebuffer copies decide by.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GLESApi;
struct RenderSurfaceGLES;

enum RenderSurfaceFlagsGLES : uint32_t
{
    kRenderSurfaceMipmapped = 0x2,
    kRenderSurfaceSRGB = 0x4,
    kRenderSurfaceDepthCompare = 0x8,
    kRenderSurfacePlaceholder = 0x40
};

inline bool IsPlaceholderSurface(const RenderSurface& surface) { return (surface.flags & kRenderSurfacePlaceholder) != 0; }

// Gives a colour (depth) surface its format row and storage. `textureName` and `textureKind` are
// the GL name and kind of the texture record of the surface's texture ID (null when the surface
// has no texture); a record without a GL name gets one. A surface whose texture record holds no
// GL texture is renderbuffer-backed. Placeholders get the format and no storage.
bool CreateColorSurfaceGLES(GLESApi& api, RenderSurfaceGLES& surface, int32_t row, uint32_t* textureName,
                            uint32_t* textureKind);
bool CreateDepthSurfaceGLES(GLESApi& api, RenderSurfaceGLES& surface, int32_t row, uint32_t* textureName,
                            uint32_t* textureKind);

// The format row of a surface; for the back buffer the row of the display's format (sRGB twin
// when the surface has the sRGB flag).
int32_t GetSurfaceFormat(const GLESApi& api, const RenderSurfaceGLES& surface);
// Colour channels and alpha of a format row, for deciding whether one format can be copied into
// another; false for rows it does not describe.
bool GetFormatChannels(const GLESApi& api, int32_t row, int32_t& colourChannels, bool& alpha);
bool RowIsIntegerGLES(const GLESApi& api, int32_t row);
bool RowIsFloatGLES(const GLESApi& api, int32_t row);
