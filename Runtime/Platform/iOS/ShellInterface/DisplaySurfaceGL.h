// The display-surface interface between the shell and the engine's OpenGL ES back end: the
// description the shell passes with every engine surface registration, the display formats, and
// the GL operations the shell's display code performs on its own framebuffers. The engine gives
// the operations (EngineGetDisplaySurfaceGL) while an OpenGL ES device exists; the shell never
// sees the back end's classes or entry-point table.
#pragma once
#include <cstdint>

struct RenderSurfaceCreationDesc
{
    int32_t width;
    int32_t height;
    int32_t depth;        // always 1
    int32_t samples;
    int32_t backBuffer;   // always 1 from the shell
};

enum : uint32_t
{
    kGLESDisplayColorFormat = 0x8058,       // GL_RGBA8_OES
    kGLESDisplayDepthStencilFormat = 0x88F0, // GL_DEPTH24_STENCIL8_OES
    kGLESDisplayDepthFormat = 0x81A6         // GL_DEPTH_COMPONENT24_OES
};

// Framebuffer attachment points, with GL's values.
enum class DisplayAttachment : uint32_t
{
    kColor = 0x8CE0,   // GL_COLOR_ATTACHMENT0
    kDepth = 0x8D00,   // GL_DEPTH_ATTACHMENT
    kStencil = 0x8D20  // GL_STENCIL_ATTACHMENT
};

// Which framebuffer binding a call addresses, as EngineGLESBindFramebuffer takes it.
enum DisplayFramebufferKind : int
{
    kDisplayDrawFramebuffer = 0,
    kDisplayReadFramebuffer = 1
};

// GL calls on the current context. Renderbuffer calls address the renderbuffer binding, texture
// calls the 2D texture binding, attachments the bound draw framebuffer. A call whose entry point
// the driver lacks does nothing and, where it returns bool, returns false.
class DisplaySurfaceGL
{
public:
    // The next error of the context, 0 when none (or when errors cannot be read).
    virtual uint32_t GetError() = 0;

    virtual uint32_t GenRenderbuffer() = 0;
    virtual void DeleteRenderbuffer(uint32_t renderbuffer) = 0;
    virtual void BindRenderbuffer(uint32_t renderbuffer) = 0;
    virtual void RenderbufferStorage(uint32_t format, int32_t width, int32_t height) = 0;
    virtual bool RenderbufferStorageMultisample(int32_t samples, uint32_t format, int32_t width, int32_t height) = 0;

    virtual uint32_t GenFramebuffer() = 0;
    virtual void DeleteFramebuffer(uint32_t framebuffer) = 0;
    virtual void AttachRenderbuffer(DisplayAttachment attachment, uint32_t renderbuffer) = 0;
    // The texture's level 0 as the color attachment.
    virtual void AttachTexture(uint32_t texture) = 0;
    // Drops the contents of attachments of the framebuffer bound for `kind`.
    virtual bool InvalidateFramebuffer(DisplayFramebufferKind kind, int count, const DisplayAttachment* attachments) = 0;
    // Copies the color of the read framebuffer's (0, 0, width, height) to the draw framebuffer, unscaled.
    virtual bool BlitColor(int32_t width, int32_t height) = 0;
    // The ES 2 multisample resolve of the read framebuffer into the draw framebuffer.
    virtual bool ResolveMultisample() = 0;

    virtual uint32_t GenTexture() = 0;
    virtual void DeleteTexture(uint32_t texture) = 0;
    virtual uint32_t GetBoundTexture() = 0;
    virtual void BindTexture(uint32_t texture) = 0;
    // Linear filtering, edges clamped.
    virtual void SetLinearClampSampling() = 0;
    // RGBA with 8-bit channels, contents undefined.
    virtual void AllocateTexture(int32_t width, int32_t height) = 0;

protected:
    ~DisplaySurfaceGL() = default;
};
