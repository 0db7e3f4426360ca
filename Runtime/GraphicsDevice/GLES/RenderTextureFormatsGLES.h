// Which render-texture formats the OpenGL ES driver can render to, decided by trying each one on
// the driver right after the capabilities are detected.
#pragma once
#include <cstdint>

class GLESApi;
struct GraphicsCaps;

// Whether a 16 x 16 texture of the render-texture format's row makes a complete framebuffer as
// colour attachment 0. Logs nothing; leaves framebuffer 0 bound and no texture on unit 0.
bool TestRenderTextureFormat(GLESApi& api, int32_t format);
// Fills caps.supportsRenderTextureFormat from the context level, extensions and the tests above.
void DetectRenderTextureFormats(GLESApi& api, GraphicsCaps& caps);
