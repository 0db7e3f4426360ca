// BlitProgramGLES: a small built-in program that draws a texture over the whole viewport (or a
// region of it), used to put offscreen textures on a display and for copies between targets.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GfxDeviceGLES;
struct GfxBlendState;
struct GfxDepthState;
struct GfxStencilState;
struct GfxRasterState;

struct BlitProgramGLES
{
    uint32_t program = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    int32_t texLocation = 0;
    int32_t uvOffsetAndScaleLocation = 0;
    const GfxDepthState* depthState = nullptr;
    const GfxStencilState* stencilState = nullptr;
    const GfxBlendState* blendState = nullptr;
    const GfxRasterState* rasterState = nullptr;

    // alphaMode 0 writes alpha 1, 1 keeps the texture's alpha. Does nothing once the program
    // exists, whatever the arguments; true when it exists.
    bool Create(GfxDeviceGLES& device, int32_t alphaMode, bool convertToSRGB);
    void Destroy(GfxDeviceGLES& device);
    void Draw(GfxDeviceGLES& device, TextureHandle texture);
    // Draws the (x, y, width, height) region of a sourceWidth x sourceHeight texture into `viewport`.
    void DrawRegion(GfxDeviceGLES& device, int32_t sourceWidth, int32_t sourceHeight, TextureHandle texture, int32_t x,
                    int32_t y, int32_t width, int32_t height, const RectInt& viewport);

private:
    void DrawWith(GfxDeviceGLES& device, TextureHandle texture, const float uvOffsetAndScale[4]);
};

// The two shader texts of the blit program for a context level (exposed for tests).
void MakeBlitShaderSourcesGLES(int32_t level, int32_t alphaMode, bool convertToSRGB, char* vertex, size_t vertexSize,
                               char* fragment, size_t fragmentSize);
