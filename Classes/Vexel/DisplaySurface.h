// One display's rendering surface: the common record, its OpenGL ES and Metal forms and the
// re-creation request. The engine sees only the render surfaces in them, through the
// display-surface interface.
#pragma once
#include <cstdint>
#include "Runtime/Platform/iOS/ShellInterface/DisplaySurfaceGL.h"

struct RenderSurfaceBase;
class CAEAGLLayer;
class CAMetalDrawable;
class CAMetalLayer;
class EAGLContext;
class MetalCommandQueue;
class MetalDevice;
class MetalTexture;

struct VexelDisplaySurfaceBase
{
    RenderSurfaceBase* renderColorBuffer;  // what the engine renders into
    RenderSurfaceBase* renderDepthBuffer;
    // The system framebuffer's surfaces; only while a separate target or a multisampled framebuffer
    // exists. The depth one has no storage of its own.
    RenderSurfaceBase* systemColorBuffer;
    RenderSurfaceBase* systemDepthBuffer;
    void* textureCache;  // CoreVideo texture cache of the target, with its texture and pixel buffer
    void* cacheTexture;
    void* cachePixelBuffer;
    uint32_t targetWidth, targetHeight;  // size the engine renders at, in pixels
    uint32_t systemWidth, systemHeight;  // the layer's bounds times the screen scale
    int32_t sampleCount;                 // 0 or 1: none
    int32_t useTextureCache;
    int32_t sRGB;
    int32_t noDepthStencil;
    int32_t screenshotEnabled;
    int32_t api;  // RenderingAPI
};

struct VexelDisplaySurfaceGLES : VexelDisplaySurfaceBase
{
    CAEAGLLayer* layer;
    EAGLContext* context;  // shares the engine's main context's sharegroup
    uint32_t systemFramebuffer;
    uint32_t systemColorRenderbuffer;  // storage from the layer's drawable
    uint32_t targetFramebuffer;        // 0 when the target is the system framebuffer
    uint32_t targetTexture;
    uint32_t msaaFramebuffer;
    uint32_t msaaColorRenderbuffer;
    RenderSurfaceBase* resolvedColorBuffer;  // the target texture when both a target and MSAA exist
    uint32_t depthRenderbuffer;
    uint32_t colorFormat;
    uint32_t depthFormat;
};

// The Metal objects are held strongly; the drawable and its texture only inside a frame.
struct VexelDisplaySurfaceMTL : VexelDisplaySurfaceBase
{
    CAMetalLayer* layer;  // the view's layer (the connection's)
    MetalDevice* device;
    MetalCommandQueue* commandQueue;
    CAMetalDrawable* drawable;      // the frame's, until it is scheduled for presenting
    MetalTexture* drawableTexture;  // the frame's drawable's texture
    MetalTexture* targetColorTexture;
    MetalTexture* targetAAColorTexture;
    MetalTexture* depthTexture;
    MetalTexture* stencilTexture;
    uint32_t colorFormat;  // 81 (BGRA8 sRGB) with sRGB, else 80 (BGRA8)
};

// The request of recreateSurface: width and height of 0 or less mean the system size.
struct RenderingSurfaceParams
{
    int32_t sampleCount;
    int32_t targetWidth;
    int32_t targetHeight;
    int32_t sRGB;
    int32_t noDepthStencil;
    int32_t useTextureCache;
};
