#include "Runtime/GraphicsDevice/GLES/RenderSurfaceStorageGLES.h"
#include "Runtime/GraphicsDevice/GLES/FramebuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
int32_t FullMipCount(int32_t width, int32_t height, int32_t depth)
{
    int32_t largest = width > height ? width : height;
    largest = depth > largest ? depth : largest;
    int32_t count = 1;
    while (largest > 1)
    {
        largest >>= 1;
        ++count;
    }
    return count;
}

// Steps shared by colour and depth storage; returns whether the surface is texture-backed.
bool CreateStorage(GLESApi& api, RenderSurfaceGLES& s, int32_t row, uint32_t* textureName, uint32_t* textureKind,
                   bool& created)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    created = false;
    s.formatRow = uint32_t(row);
    const int32_t maxSamples = caps.gles.maxSamples > 1 ? caps.gles.maxSamples : 1;
    if (s.samples > maxSamples)
        s.samples = maxSamples;
    if (s.samples < 1)
        s.samples = 1;
    if (s.texture != 0 && !IsGLESObject(s.renderbuffer) && textureName != nullptr && !IsGLESObject(*textureName))
    {
        *textureName = api.GenTexture();
        if (textureKind != nullptr)
            *textureKind = uint32_t(s.dimension);
    }
    if (IsPlaceholderSurface(s))
        return false;
    const bool textured = textureName != nullptr && IsGLESObject(*textureName);
    if (!textured)
    {
        if (!IsGLESObject(s.renderbuffer))
            s.renderbuffer = api.CreateRenderbuffer(s.samples, row, s.width, s.height);
        const FormatRowGLES& r = api.GetFormats().Row(row);
        if (!IsGLESObject(s.stencilRenderbuffer) && caps.hasRenderTargetStencil && !caps.gles.hasPackedDepthStencil &&
            (r.flags & kGLESFormatDepth) && (r.flags & kGLESFormatStencil))
            s.stencilRenderbuffer = api.CreateRenderbuffer(s.samples, 31, s.width, s.height);
        created = true;
        return false;
    }
    api.BindTextureOnUnit(0, *textureName, s.dimension);
    const int32_t depth = s.dimension == 3 ? (s.depth > 0 ? s.depth : 1) : 1;
    const int32_t mips = (s.flags & kRenderSurfaceMipmapped) ? FullMipCount(s.width, s.height, depth) : 1;
    api.AllocateTexture(*textureName, s.dimension, row, mips, s.width, s.height, depth);
    if (s.dimension == 2)
    {
        // Bilinear, clamped, no anisotropy.
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    created = true;
    return true;
}
}

bool CreateColorSurfaceGLES(GLESApi& api, RenderSurfaceGLES& surface, int32_t row, uint32_t* textureName,
                            uint32_t* textureKind)
{
    if (row <= 0 || surface.width <= 0 || surface.height <= 0)
        return false;
    bool created = false;
    CreateStorage(api, surface, row, textureName, textureKind, created);
    return true;
}

bool CreateDepthSurfaceGLES(GLESApi& api, RenderSurfaceGLES& surface, int32_t row, uint32_t* textureName,
                            uint32_t* textureKind)
{
    if (row <= 0 || surface.width <= 0 || surface.height <= 0)
        return false;
    bool created = false;
    const bool textured = CreateStorage(api, surface, row, textureName, textureKind, created);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Comparison sampling needs shadow samplers on the context; a multisampled depth texture takes
    // it only where multisampled textures exist.
    if (textured && (surface.flags & kRenderSurfaceDepthCompare) && caps.hasNativeShadowMaps &&
        (surface.samples < 2 || caps.gles.hasTextureMultisample))
    {
        const uint32_t target = api.GetTextureTarget(surface.dimension);
        api.gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        api.gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    return true;
}

int32_t GetSurfaceFormat(const GLESApi& api, const RenderSurfaceGLES& surface)
{
    if (surface.backBuffer)
        return api.GetFormats().RenderTextureFormatRow(GetGraphicsCaps().gles.backBufferFormat,
                                                       (surface.flags & kRenderSurfaceSRGB) != 0);
    return int32_t(surface.formatRow);
}

bool GetFormatChannels(const GLESApi& api, int32_t row, int32_t& colourChannels, bool& alpha)
{
    if (row <= 0)
        return false;
    switch (api.GetFormats().Row(row).format)
    {
        case GL_DEPTH_COMPONENT: case GL_DEPTH_STENCIL: colourChannels = 0, alpha = false; return true;
        case GL_RGB: case GL_RGB_INTEGER: colourChannels = 3, alpha = false; return true;
        case GL_RGBA: case GL_RGBA_INTEGER: colourChannels = 3, alpha = true; return true;
        case GL_RG: case GL_RG_INTEGER: colourChannels = 2, alpha = false; return true;
        case GL_RED: case GL_RED_INTEGER: colourChannels = 1, alpha = false; return true;
        case GL_ALPHA: colourChannels = 0, alpha = true; return true;
        default: return false;
    }
}

bool RowIsIntegerGLES(const GLESApi& api, int32_t row) { return (api.GetFormats().Row(row).flags & kGLESFormatInteger) != 0; }
bool RowIsFloatGLES(const GLESApi& api, int32_t row)
{
    return (api.GetFormats().Row(row).flags & (kGLESFormatFloat16 | kGLESFormatFloat32)) != 0;
}
