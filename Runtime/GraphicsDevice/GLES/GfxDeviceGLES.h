// GfxDeviceGLES: the OpenGL ES back end. It starts on the GL context the shell made current,
// renders into framebuffer objects (the display's included) and reaches GL only through its
// call layer. Operations not yet driven by GL keep the state-keeping behaviour of the null device.
#pragma once
#include <map>
#include "Runtime/GraphicsDevice/GLES/ConstantBuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/ContextGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"

class GfxDeviceGLES : public GfxDeviceNull
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // Starts on the current EAGL context at the given context level; false when GL cannot be
    // driven (no context or no driver strings), with the reason logged.
    bool Init(int32_t level);

    GLESApi& GetApi() { return m_Api; }
    int32_t GetDeviceLevel() override;
    void InvalidateState() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FlushCommands() override;
    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) override;
    int32_t GetRenderSurfaceStructSize() override;
    bool CreateColorSurface(RenderSurface* surface, int32_t format) override;
    bool CreateDepthSurface(RenderSurface* surface, int32_t format) override;
    bool UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize, int32_t width,
                         int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t imageVariant,
                         int32_t colorSpace) override;
    void DeleteTexture(TextureHandle texture) override;
    uint32_t GetGLTexture(TextureHandle texture) const;

    // Render targets, contexts and framebuffers (FramebuffersGLES, ContextGLES) -----------------
    void SetViewport(const RectInt& rect) override;
    void SetScissorRect(const RectInt& rect) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurface* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurface* GetActiveRenderDepthSurface() override;
    int32_t GetActiveRenderSurfaceCount() override;
    void ReleaseRenderSurface(RenderSurface* surface) override;
    void DiscardContents(RenderSurface*& surface) override;
    void ResolveColorSurface(RenderSurface* source, RenderSurface* destination) override;
    void ResetContextState(const void* nativeContext) override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    uint32_t GetDefaultFramebuffer() override;
    // The display's buffers: a framebuffer of its own with colour and depth-stencil renderbuffers.
    bool SetDefaultSurfacesOwnFramebuffer(int32_t width, int32_t height);
    // The framebuffer of the set-up in the current context (cached by attachments).
    uint32_t GetFramebuffer(const RenderTargetSetup& setup);
    uint32_t GetCurrentFramebuffer();
    // Puts the pending render-target set-up into GL (first-use clears included) before GL work.
    void PrepareFramebuffer();
    GLESFramebufferState& FramebufferState() { return m_Contexts->CurrentFramebufferState(); }
    GLESContext& Contexts() { return *m_Contexts; }
    void CreateConstantBuffer(int32_t nameId, int32_t size) override { m_ConstantBuffers.Create(nameId, size); }
    ConstantBufferStoreGLES& GetConstantBuffers() { return m_ConstantBuffers; }

private:
    GLESApi m_Api;
    GLESContext* m_Contexts = nullptr;
    std::map<TextureHandle, uint32_t> m_Textures;
    uint32_t m_OwnDefaultRenderbuffers[2] = {};
    ConstantBufferStoreGLES m_ConstantBuffers;
};

// The GLES branch of device creation for renderers 8, 11 and 17; null when the device cannot start.
GfxDevice* CreateGfxDeviceGLES(int32_t renderer);
// The shell's selected rendering API (2 or 3), from which renderer 11 takes its context level.
void SetGLESSelectedRenderingAPI(int32_t api);
