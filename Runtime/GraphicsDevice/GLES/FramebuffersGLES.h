// GLESFramebufferState: the render-target state of one GL context. It owns the framebuffer
// objects made on demand for each distinct set of attachments, the display's (default)
// framebuffer, the pending and current render-target set-ups with their viewport and scissor,
// the first-use clears and discards of surfaces, and the deletions deferred from other contexts.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/GLES/BlitGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GLESApi;
class GLESContext;
class GfxDeviceGLES;

// The back end's render surface: the shared record and its GL storage.
struct RenderSurfaceGLES : RenderSurface
{
    uint32_t renderbuffer;         // storage when the surface has no texture
    uint32_t formatRow;            // row of the GLES format table
    uint32_t stencilRenderbuffer;  // separate stencil of a depth surface
};

// Load action of a surface whose contents are not needed: cleared or discarded at first use.
enum { kGLESLoadActionDontCare = 2 };

// Read buffers of BlitFramebuffer, as indices: 0 none, 1 leave the read buffer alone, 2 back,
// 3 + n colour attachment n. Masks: 0 colour, 1 depth, 2 stencil, 3 colour and depth.
enum { kGLESReadBufferNone = 0, kGLESReadBufferKeep = 1, kGLESReadBufferBack = 2, kGLESReadBufferColor0 = 3 };
enum { kGLESBlitColor = 0, kGLESBlitDepth = 1, kGLESBlitStencil = 2, kGLESBlitColorDepth = 3 };

// Framebuffer routines of the call layer.
uint32_t GenFramebufferGLES(GLESApi& api);
uint32_t GetBoundFramebufferGLES(const GLESApi& api, int32_t index);
void BindFramebufferGLES(GLESApi& api, int32_t index, uint32_t name);
void DeleteFramebufferGLES(GLESApi& api, uint32_t& name, uint32_t replacement);
bool CheckFramebufferGLES(GLESApi& api, uint32_t name, bool report);
uint32_t CreateRenderbufferGLES(GLESApi& api, int32_t samples, int32_t row, int32_t width, int32_t height);
void DeleteRenderbufferGLES(GLESApi& api, uint32_t& name);
void DrawBuffersGLES(GLESApi& api, uint32_t framebuffer, int32_t count, const uint32_t* buffers);
void BlitFramebufferGLES(GLESApi& api, uint32_t source, int32_t readBuffer, uint32_t destination, uint32_t intermediate,
                         int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, int32_t dstX, int32_t dstY,
                         int32_t dstWidth, int32_t dstHeight, int32_t maskIndex);
void CopyFramebufferGLES(GLESApi& api, uint32_t source, int32_t readBuffer, uint32_t destination, int32_t width,
                         int32_t height, int32_t maskIndex);

class GLESFramebufferState
{
public:
    enum SetUp { kDefault = 0, kPending = 1, kCurrent = 2 };

    GLESFramebufferState(GLESApi& api, GfxDeviceGLES& device);
    ~GLESFramebufferState();
    GLESFramebufferState(const GLESFramebufferState&) = delete;
    GLESFramebufferState& operator=(const GLESFramebufferState&) = delete;

    uint32_t GetFramebuffer(const RenderTargetSetup& setup);
    uint32_t GetColorFramebuffer(RenderSurface* surface);
    uint32_t GetDepthFramebuffer(RenderSurface* surface);

    // Resets the display's records (kept when the display installed its own) and registers
    // `framebuffer` for them; -1 makes a framebuffer of their storage.
    void InitDefault(int64_t framebuffer, RenderSurfaceGLES** color = nullptr, RenderSurfaceGLES** depth = nullptr);
    void SetDefaultSurfaces(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth, uint32_t framebuffer);
    uint32_t SetDefaultSurfacesOwnFramebuffer(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth);
    void RegisterFramebuffer(const RenderTargetSetup& setup, uint32_t name);

    void SetRenderTargets(const RenderTargetSetup& setup);
    void SelectSetUp(SetUp which, bool markNotNeeded);
    void Apply(SetUp which);
    void Sync();
    // Applies a pending set-up before a draw; nothing to do when none is pending.
    void Prepare()
    {
        if (m_PendingNotApplied)
            ApplyPending();
    }
    void DiscardContents(RenderSurface* surface);
    void InvalidateAttachments(const bool* colorFlags, bool depthFlag);
    void EndFrame();
    // Step 1 of a surface's destruction (telling the other contexts) is the caller's, through `contexts`.
    void DestroySurface(RenderSurface* surface, GLESContext* contexts);
    void SetViewport(const RectInt& rect);
    void SetScissor(const RectInt& rect);
    void OnInvalidateState();
    void Activate(RenderSurface** colorOut, RenderSurface** depthOut);
    void ClearForDevice(uint32_t flags, const float color[4], float depth, int32_t stencil);

    // Another context destroyed the surface: drop it from the set-ups and delete its
    // framebuffers when this context is next activated.
    void ForgetSurface(RenderSurface* surface);
    // Empties the cache without deleting (the GL objects went with a lost context).
    void ForgetAllFramebuffers();
    // Deletes every cached framebuffer of this context (the context is current).
    void DeleteAllFramebuffers();

    const RenderTargetSetup& GetCurrentSetup() const { return m_Current; }
    const RenderTargetSetup& GetPendingSetup() const { return m_Pending; }
    bool IsPendingValid() const { return m_PendingValid; }
    bool IsCurrentValid() const { return m_CurrentValid; }
    uint32_t GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }
    uint32_t GetPendingFramebuffer() const { return m_PendingFramebuffer; }
    uint32_t GetDefaultFramebuffer() const { return m_DefaultFramebuffer; }
    RenderSurfaceGLES& GetDefaultColor() { return m_DefaultColor; }
    RenderSurfaceGLES& GetDefaultDepth() { return m_DefaultDepth; }
    const RectInt& GetViewport() const { return m_Viewport; }
    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }
    size_t GetDeferredDeletionCount() const { return m_DeferredTextures.size() + m_DeferredRenderbuffers.size(); }
    BlitProgramGLES& GetBlitProgram() { return m_Blit; }

private:
    void ApplyPending();
    // Colour count; texture and renderbuffer of 8 colour surfaces; depth present, its renderbuffer,
    // texture and stencil renderbuffer; mip level; cube face.
    using Key = std::array<uint32_t, 23>;
    Key MakeKey(const RenderTargetSetup& setup) const;
    static bool KeyUsesTexture(const Key& key, TextureHandle texture);
    static bool KeyUsesRenderbuffer(const Key& key, uint32_t renderbuffer);
    template<class Pred> void DeleteFramebuffersWhere(Pred uses);
    void ClearMarked(const bool* colorFlags, bool depthFlag);
    static bool SetupHolds(const RenderTargetSetup& setup, const RenderSurface* surface);

    GLESApi& m_Api;
    GfxDeviceGLES& m_Device;
    std::map<Key, uint32_t> m_Framebuffers;
    RenderTargetSetup m_Default;
    RenderTargetSetup m_Current;
    uint32_t m_CurrentFramebuffer = 0;
    RectInt m_AppliedViewport, m_AppliedScissor;
    bool m_CurrentValid = false;
    RenderTargetSetup m_Pending;
    uint32_t m_PendingFramebuffer = 0;
    RectInt m_Viewport, m_Scissor;
    bool m_PendingValid = false;
    bool m_PendingNotApplied = false;
    BlitProgramGLES m_Blit;
    uint32_t m_DefaultFramebuffer = 0;
    bool m_DefaultInstalled = false;
    RenderSurfaceGLES m_DefaultColor{};
    RenderSurfaceGLES m_DefaultDepth{};
    dynamic_array<TextureHandle> m_DeferredTextures{kMemGfxDevice};
    dynamic_array<uint32_t> m_DeferredRenderbuffers{kMemGfxDevice};
};
