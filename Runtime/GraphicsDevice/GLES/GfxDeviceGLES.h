// GfxDeviceGLES: the OpenGL ES back end. It starts on the GL context the shell made current,
// renders into framebuffer objects (the display's included) and reaches GL only through its
// call layer. Operations not yet driven by GL keep the state-keeping behaviour of the null device.
#pragma once
#include <map>
#include <tuple>
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"

// The back end's render surface: the shared record and its GL storage.
struct RenderSurfaceGLES : RenderSurface
{
    uint32_t renderbuffer;         // storage when the surface has no texture
    uint32_t formatRow;            // row of the GLES format table
    uint32_t stencilRenderbuffer;  // separate stencil of a depth surface
    uint32_t textureName;          // GL texture of a surface with a texture
};

class GfxDeviceGLES : public GfxDeviceNull
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // Starts on the current EAGL context at the given context level; false when GL cannot be
    // driven (no context or no driver strings), with the reason logged.
    bool Init(int32_t level);

    // The display's buffers: a framebuffer of its own with colour and depth-stencil renderbuffers.
    bool SetDefaultSurfacesOwnFramebuffer(int32_t width, int32_t height);

    GLESApi& GetApi() { return m_Api; }
    int32_t GetDeviceLevel() override;
    void InvalidateState() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FlushCommands() override;
    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) override;
    void SetViewport(const RectInt& rect) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    int32_t GetRenderSurfaceStructSize() override;
    bool CreateColorSurface(RenderSurface* surface, int32_t format) override;
    bool CreateDepthSurface(RenderSurface* surface, int32_t format) override;
    void ReleaseRenderSurface(RenderSurface* surface) override;
    bool UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize, int32_t width,
                         int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t imageVariant,
                         int32_t colorSpace) override;
    void DeleteTexture(TextureHandle texture) override;
    uint32_t GetDefaultFramebuffer() override { return m_DefaultFramebuffer; }

    // The framebuffer of the set-up (cached by attachments); 0 when it cannot be made.
    uint32_t GetFramebuffer(const RenderTargetSetup& setup);
    uint32_t GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }
    uint32_t GetGLTexture(TextureHandle texture) const;

private:
    void Prepare();
    using FramebufferKey = std::tuple<int32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int32_t>;
    FramebufferKey MakeKey(const RenderTargetSetup& setup) const;

    GLESApi m_Api;
    std::map<FramebufferKey, uint32_t> m_Framebuffers;
    std::map<TextureHandle, uint32_t> m_Textures;
    RenderSurfaceGLES m_DefaultColor{};
    RenderSurfaceGLES m_DefaultDepth{};
    uint32_t m_DefaultFramebuffer = 0;
    uint32_t m_CurrentFramebuffer = 0;
    bool m_TargetsApplied = false;
};

// The GLES branch of device creation for renderers 8, 11 and 17; null when the device cannot start.
GfxDevice* CreateGfxDeviceGLES(int32_t renderer);
// The shell's selected rendering API (2 or 3), from which renderer 11 takes its context level.
void SetGLESSelectedRenderingAPI(int32_t api);
