// The Metal device's creation, capabilities, frames and their phases, render targets and passes,
// viewport and scissor, matrices and state invalidation.
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

namespace
{
    MetalShellInterface s_Shell;
    MetalContext s_Context;

    const char* FramePhaseName(MetalFramePhase phase)
    {
        switch (phase)
        {
            case kMetalFrameRendering: return "rendering";
            case kMetalFramePresenting: return "presenting";
            default: return "between frames";
        }
    }

    // The descriptor classes, in the order they are looked up.
    const char* const kMetalClassNames[MetalClass::kKindCount] = {
        "MTLDepthStencilDescriptor", "MTLStencilDescriptor", "MTLRenderPipelineDescriptor",
        "MTLRenderPipelineColorAttachmentDescriptor", "MTLRenderPassDescriptor", "MTLRenderPassAttachmentDescriptor",
        "MTLRenderPassColorAttachmentDescriptor", "MTLRenderPassDepthAttachmentDescriptor",
        "MTLRenderPassStencilAttachmentDescriptor", "MTLSamplerDescriptor", "MTLVertexDescriptor",
        "MTLVertexAttributeDescriptor", "MTLVertexBufferLayoutDescriptor", "MTLTextureDescriptor"};

    bool LoadMetalClasses()
    {
        const MetalBundle* bundle = s_Shell.getBundle != nullptr ? s_Shell.getBundle() : nullptr;
        bool all = bundle != nullptr;
        for (int i = 0; i < MetalClass::kKindCount; ++i)
        {
            s_Context.classes[i] = bundle != nullptr ? bundle->classNamed(kMetalClassNames[i]) : nullptr;
            all = all && s_Context.classes[i] != nullptr && s_Context.classes[i]->kind() == MetalClass::Kind(i);
        }
        return all;
    }

    uint32_t RoundUpToPowerOfTwo(uint32_t value)
    {
        uint32_t result = 1;
        while (result < value && result < 0x80000000u)
            result <<= 1;
        return result;
    }

    void InitMetalCaps(MetalDevice& device)
    {
        ConsolePrintf("Initializing Metal device caps: %s\n", device.name().c_str());
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.rendererString = device.name();
        caps.vendorString = "Apple";
        caps.driverVersionString = caps.deviceVersionString = caps.driverString = "Metal";
        caps.shaderLevel = 30;
        caps.defaultedVertexChannels = 134;
        caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
        caps.maxAnisotropy = 16;
        caps.maxTextureUnits = caps.maxTextureImageUnits = caps.maxTextureCoords = 16;
        caps.maxMRTs = 4;
        const uint32_t memory = s_Shell.getPhysicalMemoryMB != nullptr ? s_Shell.getPhysicalMemoryMB() : 0;
        caps.videoMemoryMB = float(RoundUpToPowerOfTwo(memory)) / 4.0f;
        caps.hasMultiSample = true;
        caps.hasColorFactorBlend = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = caps.hasBlendMinMax = true;
        caps.hasTimerQuery = false;
        caps.hasSRGBReadWrite = true;
        caps.hasNativePartialClear = false;
        caps.hasMipMaxLevel = true;
        caps.npotSupport = caps.npotRenderTextureSupport = 2;
        caps.has3DTextures = true;
        caps.hasNativeDepthTexture = caps.hasStencilInDepthTexture = caps.hasNativeShadowMaps = true;
        caps.hasShadows = true;
        caps.hasHalfVertexFormat = true;
        caps.hasTransformFeedback = false;
        caps.hasRenderTextures = caps.hasRenderToCubemap = caps.hasStencil = caps.hasRenderTargetStencil = true;
        caps.hasViewportClear = false;
        caps.hasTwoSidedStencil = caps.hasDepthCubeTextures = true;
        caps.isDesktopGL = false;
        caps.usesOpenGLES = false;
        caps.isOpenGLES2 = false;
        for (int f : {9, 10, 11, 12, 28, 29, 34, 35, 36})
            caps.supportsTextureFormat[f] = false;
        // ASTC is decompressed on this device.
        for (int f = 48; f <= 59; ++f)
            caps.supportsTextureFormat[f] = false;
        for (int f = 14; f <= 20; ++f)
            caps.supportsTextureFormat[f] = true;
        for (int f : {30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47})
            caps.supportsTextureFormat[f] = true;
        for (int f : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
            caps.supportsRenderTextureFormat[f] = true;
        // Bit n: n samples.
        uint32_t mask = 0;
        if (device.respondsToSupportsTextureSampleCount())
        {
            for (uint32_t samples : {2u, 4u, 8u})
                if (device.supportsTextureSampleCount(samples))
                    mask |= 1u << samples;
        }
        else
            mask = (1u << 2) | (1u << 4);
        s_Context.sampleCountMask = mask;
    }

    MetalTexture* SurfaceTexture(const RenderSurface* surface)
    {
        return surface != nullptr ? static_cast<const RenderSurfaceMetal*>(surface)->metalTexture : nullptr;
    }
}

void SetMetalShellInterface(const MetalShellInterface& shell) { s_Shell = shell; }
const MetalShellInterface& GetMetalShellInterface() { return s_Shell; }
MetalContext& GetMetalContext() { return s_Context; }

MetalBuffer* CreateMetalBuffer(const void* bytes, uint64_t length)
{
    if (s_Context.device == nullptr || length == 0)
        return nullptr;
    return bytes != nullptr ? s_Context.device->newBufferWithBytes(bytes, length, 0) : s_Context.device->newBufferWithLength(length, 0);
}

GfxDeviceMetal::GfxDeviceMetal() : GfxDeviceNull(kGfxRendererMetal), m_Context(s_Context)
{
    std::memset(static_cast<void*>(m_Textures), 0xFF, sizeof(m_Textures));
    m_Viewport = RectInt();
    m_Scissor = RectInt();
    for (RenderSurfaceMetal* surface : {&m_BackColor, &m_BackDepth})
    {
        std::memset(static_cast<void*>(surface), 0, sizeof(RenderSurfaceMetal));
        surface->samples = 1;
        surface->dimension = 2;
        surface->backBuffer = 1;
    }
    m_BackColor.colorSurface = 1;
    m_BackBufferColor = &m_BackColor;
    m_BackBufferDepth = &m_BackDepth;
    InvalidateState();
    ResetFrameStats();
    m_GlobalDepthBias = m_GlobalSlopeDepthBias = 0.0f;
    m_UserBackfaceMode = false;
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_DefaultStream = CreateMetalBuffer(ones, sizeof(ones));
    m_DefaultStream->setLabel("DefaultVertexStream");
    m_Ring.reset(new ConstantBufferRing(m_Context));
    m_Context.framePhase = kMetalFrameNone;
    SetMetalGpuProgramCreator(&CreateGpuProgramMetal);
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    SetMetalGpuProgramCreator(nullptr);
    // The dynamic vertex memory's buffers, the immediate-mode buffers and the default streams are
    // this device's: they go while it is still whole, through its own DeleteBuffer (the base's
    // destructor would hand them to the null device's, which does not own them).
    ReleaseDynamicVBO();
    ReleaseDeviceResources();
    EndRenderPassMetal();
    // Work encoded but never committed (a frame the process ended in) still reaches the GPU and
    // its drawables the screen; the device waits for it before its objects go.
    if (m_Context.commandBuffer != nullptr)
    {
        m_Context.commandBuffer->commit();
        m_Context.commandBuffer->waitUntilCompleted();
    }
    // The records the device made go with it; the handles leave the engine's map.
    TextureIdMap* map = GetTextureIdMap();
    for (auto& entry : m_TextureRecords)
    {
        MetalRelease(entry.second->texture);
        m_RecordPool.Free(entry.second);
        if (map != nullptr)
            map->Remove(entry.first);
    }
    m_TextureRecords.clear();
    m_Samplers.Clear();
    m_Ring.reset();
    for (auto& entry : m_Pipelines)
        MetalRelease(entry.second);
    for (auto& entry : m_DepthStencils)
        MetalRelease(entry.second);
    for (auto& entry : m_BlendCache)
        delete entry.second;
    for (auto& entry : m_DepthCache)
        delete entry.second;
    for (auto& entry : m_StencilCache)
        delete entry.second;
    for (auto& entry : m_RasterCache)
        delete entry.second;
    MetalRelease(m_DefaultStream);
    VEXEL_DELETE(m_ClearVertex, kMemGfxDevice);
    VEXEL_DELETE(m_ClearFragment, kMemGfxDevice);
    ReleaseSurfaceTextures(m_BackColor);
    ReleaseSurfaceTextures(m_BackDepth);
    m_BackBufferColor = m_BackBufferDepth = nullptr;
    MetalRelease(m_Context.commandBuffer);
    m_Context.renderEncoder = nullptr;
    m_Context.passOpen = false;
    m_Context.framePhase = kMetalFrameNone;
    m_Context.activeSetup = RenderTargetSetup();
    m_Context.activeViewport = m_Context.activeScissor = RectInt();
    MetalRelease(m_Context.commandQueue);
    MetalRelease(m_Context.device);
}

GfxDevice* CreateGfxDeviceMetal()
{
    const bool haveClasses = LoadMetalClasses();
    if (s_Shell.initRendering != nullptr)
        s_Shell.initRendering();
    uint32_t width = 0, height = 0;
    if (s_Shell.getScreenSize != nullptr)
        s_Shell.getScreenSize(width, height);
    ConsolePrintf("Init: screen size %ux%u\n", width, height);
    MetalDevice* device = s_Shell.getDevice != nullptr ? s_Shell.getDevice() : nullptr;
    if (device == nullptr)
        return nullptr;
    // Without every descriptor class nothing could be built: no device rather than one that fails later.
    if (!haveClasses)
    {
        ErrorString("Metal: the framework bundle lacks a descriptor class");
        return nullptr;
    }
    MetalAssign(s_Context.device, device);
    InitMetalCaps(*device);
    return VEXEL_NEW(GfxDeviceMetal, kMemGfxDevice);
}

GfxDeviceMetal* GetGfxDeviceMetal()
{
    GfxDevice* device = GetRealGfxDevice();
    return device != nullptr && device->GetRenderer() == kGfxRendererMetal ? static_cast<GfxDeviceMetal*>(device) : nullptr;
}

// ---- Frames ------------------------------------------------------------------------------------

void GfxDeviceMetal::AcquireCommandBufferMetal()
{
    MetalCommandQueue* queue = s_Shell.getCommandQueue != nullptr ? s_Shell.getCommandQueue() : nullptr;
    MetalAssign(m_Context.commandQueue, queue);
    if (m_Context.commandBuffer == nullptr && m_Context.commandQueue != nullptr)
        m_Context.commandBuffer = m_Context.commandQueue->commandBuffer();
}

bool GfxDeviceMetal::CheckFramePhaseMetal(MetalFramePhase phase, const char* what)
{
    if (m_Context.framePhase == phase)
        return true;
    ErrorString(FormatString("Metal: %s needs a frame %s, but the frame is %s", what, FramePhaseName(phase),
                             FramePhaseName(m_Context.framePhase))
                    .c_str());
    return false;
}

void GfxDeviceMetal::BeginFrameMetal(RenderSurface* color, RenderSurface* depth)
{
    // A frame that was never ended keeps its command buffer: the new frame goes on in it.
    CheckFramePhaseMetal(kMetalFrameNone, "beginning a frame");
    m_Context.framePhase = kMetalFrameRendering;
    m_Context.frameCounter.fetch_add(1, std::memory_order_seq_cst);
    m_Ring->StepFrame();
    AcquireCommandBufferMetal();
    SetBackBufferColorDepthSurface(color, depth);
    m_BackColor.loadAction = 1;
    m_BackDepth.loadAction = 1;
    RenderSurface* colors[1] = {&m_BackColor};
    SetRenderTargets(MakeRenderTargetSetup(1, colors, &m_BackDepth, 0, -1, 0));
}

void GfxDeviceMetal::BeginFrame()
{
    const uint32_t frame = m_Context.frameCounter.load(std::memory_order_relaxed);
    if (int32_t(frame) != m_LastRefreshedFrame)
    {
        if (s_Shell.startFrameRendering != nullptr)
            s_Shell.startFrameRendering();
        RenderSurface* color = s_Shell.getMainColorSurface != nullptr ? s_Shell.getMainColorSurface() : nullptr;
        RenderSurface* depth = s_Shell.getMainDepthSurface != nullptr ? s_Shell.getMainDepthSurface() : nullptr;
        CopyRenderSurfaceDesc(&m_BackColor, color);
        CopyRenderSurfaceDesc(&m_BackDepth, depth);
        m_BackColor.backBuffer = m_BackDepth.backBuffer = 1;
        m_LastRefreshedFrame = int32_t(frame);
    }
    m_InsideFrame = true;
    AcquireCommandBufferMetal();
}

void GfxDeviceMetal::EndFrame() { m_InsideFrame = false; }

void GfxDeviceMetal::PresentFrame()
{
    EndRenderPassMetal();
    // The shell prepares and presents its displays now (the final blit among them); draws after
    // the present go on in passes of their own.
    const bool framed = m_Context.framePhase == kMetalFrameRendering;
    if (framed)
        m_Context.framePhase = kMetalFramePresenting;
    if (s_Shell.notifyPresent != nullptr)
        s_Shell.notifyPresent();
    EndRenderPassMetal();
    InvalidateState();
}

MetalCommandBuffer* GfxDeviceMetal::EndFrameMetal()
{
    if (m_Context.framePhase == kMetalFrameNone)
        ErrorString("Metal: a frame ended that never began");
    EndRenderPassMetal();
    m_Context.framePhase = kMetalFrameNone;
    MetalCommandBuffer* buffer = m_Context.commandBuffer;
    m_Context.commandBuffer = nullptr;
    if (buffer != nullptr)
    {
        // The handler runs on the platform's thread; it only publishes the finished frame.
        const uint32_t frame = m_Context.frameCounter.load(std::memory_order_relaxed);
        std::atomic<uint32_t>* completed = &m_Context.completedFrame;
        buffer->addCompletedHandler([completed, frame](MetalCommandBuffer*) {
            uint32_t seen = completed->load(std::memory_order_relaxed);
            // Buffers may finish out of order; the completed frame only moves forward.
            while (int32_t(frame - seen) > 0 && !completed->compare_exchange_weak(seen, frame, std::memory_order_release))
            {
            }
        });
    }
    return buffer;
}

// ---- Render targets and passes -----------------------------------------------------------------

void GfxDeviceMetal::SetRenderTargets(const RenderTargetSetup& setup)
{
    const RenderTargetSetup& active = m_Context.activeSetup;
    bool same = setup.depth == active.depth && setup.colorCount == active.colorCount && setup.mipLevel == active.mipLevel &&
                setup.cubeFace == active.cubeFace && setup.flags == active.flags;
    for (int i = 0; same && i < kMaxSupportedRenderTargets; ++i)
        same = setup.color[i] == active.color[i];
    if (same)
        return;
    m_Stats.renderTargetChanges++;
    InvalidateState();
    ApplyRenderTargetsMetal(setup);
}

void GfxDeviceMetal::FullTargetRect(RectInt& rect) const
{
    // A depth-only target (a shadow map) has no colour surface 0: its size is the depth surface's.
    const RenderTargetSetup& setup = m_Context.activeSetup;
    const RenderSurface* sized = setup.colorCount > 0 && setup.color[0] != nullptr ? setup.color[0] : setup.depth;
    rect = RectInt();
    if (sized != nullptr)
    {
        rect.width = std::max(1, sized->width >> setup.mipLevel);
        rect.height = std::max(1, sized->height >> setup.mipLevel);
    }
}

void GfxDeviceMetal::ApplyRenderTargetsMetal(const RenderTargetSetup& setup)
{
    EndRenderPassMetal();
    m_Context.activeSetup = setup;
    m_Context.activeSetup.colorCount = std::clamp(setup.colorCount, 0, int32_t(kMaxSupportedRenderTargets));
    m_Context.passOpen = false;
    FullTargetRect(m_Context.activeViewport);
    m_Context.activeScissor = m_Context.activeViewport;
}

void GfxDeviceMetal::EnsureRenderPassMetal()
{
    if (!m_Context.passOpen)
        BeginRenderPassMetal(0, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 0, 1.0f);
}

void GfxDeviceMetal::BeginRenderPassMetal(uint32_t clearFlags, const ColorRGBA& color, int32_t stencil, float depth)
{
    if (m_Context.commandBuffer == nullptr)
        AcquireCommandBufferMetal();
    const RenderTargetSetup& setup = m_Context.activeSetup;
    // A pass needs something to render into: before the first frame's targets there is none.
    bool anyAttachment = SurfaceTexture(setup.depth) != nullptr;
    for (int32_t i = 0; i < setup.colorCount; ++i)
        anyAttachment = anyAttachment || SurfaceTexture(setup.color[i]) != nullptr;
    if (!anyAttachment)
        return;
    const uint64_t slice = uint64_t(std::clamp(setup.cubeFace, 0, 5));
    MetalRenderPassDescriptor* pass = NewDescriptor<MetalRenderPassDescriptor>();
    if (pass == nullptr || m_Context.commandBuffer == nullptr)
    {
        MetalRelease(pass);
        return;
    }
    for (int32_t i = 0; i < setup.colorCount; ++i)
    {
        const RenderSurfaceMetal* surface = static_cast<const RenderSurfaceMetal*>(setup.color[i]);
        if (surface == nullptr || surface->metalTexture == nullptr)
            continue;
        MetalRenderPassColorAttachmentDescriptor* a = NewDescriptor<MetalRenderPassColorAttachmentDescriptor>();
        a->setTexture(surface->metalTexture);
        a->setSlice(slice);
        a->setClearColor({double(color.r), double(color.g), double(color.b), double(color.a)});
        a->setLevel(uint64_t(std::max(0, setup.mipLevel)));
        if (clearFlags & kGfxClearColor)
            a->setLoadAction(kMetalLoadActionClear);
        else
            a->setLoadAction(setup.colorLoadAction[i] == 2 ? kMetalLoadActionDontCare : kMetalLoadActionLoad);
        if (surface->samples >= 2)
        {
            // A multisampled surface always resolves, whatever its store code says.
            a->setStoreAction(kMetalStoreActionMultisampleResolve);
            a->setResolveTexture(surface->resolveTexture);
        }
        else
            a->setStoreAction(setup.colorStoreAction[i] == 1 ? kMetalStoreActionDontCare : kMetalStoreActionStore);
        pass->colorAttachments().setObject(a, uint64_t(i));
        a->release();
    }
    const RenderSurfaceMetal* depthSurface = static_cast<const RenderSurfaceMetal*>(setup.depth);
    auto depthActions = [&](MetalRenderPassAttachmentDescriptor* a, bool clear) {
        a->setSlice(slice);
        a->setLevel(uint64_t(std::max(0, setup.mipLevel)));
        if (clear || setup.depthLoadAction == 1)
            a->setLoadAction(kMetalLoadActionClear);
        else
            a->setLoadAction(setup.depthLoadAction == 2 ? kMetalLoadActionDontCare : kMetalLoadActionLoad);
        a->setStoreAction(setup.depthStoreAction == 1 || depthSurface->samples >= 2 ? kMetalStoreActionDontCare
                                                                                    : kMetalStoreActionStore);
    };
    if (depthSurface != nullptr && depthSurface->metalTexture != nullptr)
    {
        MetalRenderPassDepthAttachmentDescriptor* a = NewDescriptor<MetalRenderPassDepthAttachmentDescriptor>();
        a->setTexture(depthSurface->metalTexture);
        a->setClearDepth(double(depth));
        depthActions(a, (clearFlags & kGfxClearDepth) != 0);
        pass->setDepthAttachment(a);
        a->release();
    }
    if (depthSurface != nullptr && depthSurface->stencilTexture != nullptr)
    {
        MetalRenderPassStencilAttachmentDescriptor* a = NewDescriptor<MetalRenderPassStencilAttachmentDescriptor>();
        a->setTexture(depthSurface->stencilTexture);
        a->setClearStencil(uint32_t(stencil));
        depthActions(a, (clearFlags & kGfxClearStencil) != 0);
        pass->setStencilAttachment(a);
        a->release();
    }
    m_Context.renderEncoder = m_Context.commandBuffer->renderCommandEncoderWithDescriptor(pass);
    pass->release();
    m_Context.passOpen = m_Context.renderEncoder != nullptr;
    // A new encoder holds no state: everything the draws send goes again.
    m_BoundPipeline = nullptr;
    for (int32_t i = 0; i < 4; ++i)
    {
        m_BoundVertexBuffers[i] = nullptr;
        m_BoundVertexOffsets[i] = -1;
    }
    m_RasterDirty = m_DepthStencilDirty = m_TexturesDirty = true;
    SendViewportAndScissor();
}

void GfxDeviceMetal::SendViewportAndScissor()
{
    if (!m_Context.passOpen)
        return;
    const RectInt& v = m_Context.activeViewport;
    m_Context.renderEncoder->setViewport({double(v.x), double(v.y), double(v.width), double(v.height), 0.0, 1.0});
    const RectInt& s = m_Context.activeScissor;
    m_Context.renderEncoder->setScissorRect({uint64_t(std::max(0, s.x)), uint64_t(std::max(0, s.y)),
                                             uint64_t(std::max(0, s.width)), uint64_t(std::max(0, s.height))});
}

void GfxDeviceMetal::EndRenderPassMetal()
{
    if (!m_Context.passOpen)
        return;
    m_Context.renderEncoder->endEncoding();
    m_Context.renderEncoder = nullptr;
    const RenderTargetSetup& setup = m_Context.activeSetup;
    const RenderSurface* color0 = setup.colorCount > 0 ? setup.color[0] : nullptr;
    MetalTexture* texture = SurfaceTexture(color0);
    const uint32_t mips = kRenderSurfaceMipMapped | kRenderSurfaceAutoMips;
    if (texture != nullptr && (color0->flags & mips) == mips && m_Context.commandBuffer != nullptr)
        if (MetalBlitCommandEncoder* blit = m_Context.commandBuffer->blitCommandEncoder())
        {
            blit->generateMipmapsForTexture(texture);
            blit->endEncoding();
        }
    // Fall back to the back buffer. Its own load and store codes go back to keep and store, so
    // that a later pass on it neither clears nor discards what this frame drew.
    RenderTargetSetup fallback;
    fallback.colorCount = 1;
    fallback.color[0] = &m_BackColor;
    fallback.depth = &m_BackDepth;
    m_Context.activeSetup = fallback;
    FullTargetRect(m_Context.activeViewport);
    m_Context.activeScissor = m_Context.activeViewport;
    m_Context.passOpen = false;
}

RenderSurface* GfxDeviceMetal::GetActiveRenderColorSurface(int32_t index)
{
    if (index < 0 || index >= kMaxSupportedRenderTargets)
        return nullptr;
    return m_Context.activeSetup.color[index];
}

RenderSurface* GfxDeviceMetal::GetActiveRenderDepthSurface() { return m_Context.activeSetup.depth; }
int32_t GfxDeviceMetal::GetActiveRenderSurfaceCount() { return m_Context.activeSetup.colorCount; }

// ---- Clear, viewport, scissor ------------------------------------------------------------------

void GfxDeviceMetal::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    if (!m_Context.passOpen)
        BeginRenderPassMetal(clearFlags, color, stencil, depth);
    else
        ClearByDrawing(clearFlags, color, depth, stencil);
}

RectInt GfxDeviceMetal::ToAttachmentRect(const RectInt& rect) const
{
    const RenderSurface* color0 = m_Context.activeSetup.colorCount > 0 ? m_Context.activeSetup.color[0] : nullptr;
    if (color0 == nullptr || !color0->backBuffer)
        return rect;
    const int32_t h = color0->height;
    RectInt out = rect;
    out.y = std::max(0, h - rect.y - rect.height);
    out.height = std::max(0, (h - rect.y) - out.y);
    return out;
}

void GfxDeviceMetal::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    m_Context.activeViewport = ToAttachmentRect(rect);
    if (m_Context.passOpen)
    {
        const RectInt& v = m_Context.activeViewport;
        m_Context.renderEncoder->setViewport({double(v.x), double(v.y), double(v.width), double(v.height), 0.0, 1.0});
    }
}

void GfxDeviceMetal::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    // Clipped to the attachment, which Metal requires of every scissor rectangle.
    RectInt full;
    FullTargetRect(full);
    RectInt s = ToAttachmentRect(rect);
    const int32_t x0 = std::clamp(s.x, 0, full.width), y0 = std::clamp(s.y, 0, full.height);
    const int32_t x1 = std::clamp(s.x + std::max(0, s.width), x0, full.width);
    const int32_t y1 = std::clamp(s.y + std::max(0, s.height), y0, full.height);
    m_Context.activeScissor = {x0, y0, x1 - x0, y1 - y0};
    if (m_Context.passOpen)
        SendViewportAndScissor();
}

void GfxDeviceMetal::DisableScissor()
{
    FullTargetRect(m_Context.activeScissor);
    if (m_Context.passOpen)
        SendViewportAndScissor();
}

// ---- Invalidation ------------------------------------------------------------------------------

void GfxDeviceMetal::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_RasterDirty = m_DepthStencilDirty = m_TexturesDirty = true;
    for (int i = 0; i < 4; ++i)
    {
        m_BoundVertexBuffers[i] = nullptr;
        m_BoundVertexOffsets[i] = -1;
    }
    m_BoundPipeline = nullptr;
    // The stencil reference the caller gave stays: it is sent again with the next draw's
    // depth-stencil state rather than replaced by -1, which the next draw would send as 0xFFFFFFFF.
}

void GfxDeviceMetal::SetFlipProjectionY(bool flip)
{
    if (flip == m_FlipProjectionY)
        return;
    GfxDevice::SetFlipProjectionY(flip);
    m_RasterDirty = m_DepthStencilDirty = true;
}

// ---- Matrices ----------------------------------------------------------------------------------

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_WorldChanged = true;
}

void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    // A new view starts from an identity world.
    m_ViewMatrix = matrix;
    m_ViewProjection = m_DeviceProjection * m_ViewMatrix;
    m_WorldMatrix.SetIdentity();
    m_WorldChanged = m_ViewChanged = true;
    m_BuiltinParamValues.matrices[kShaderMatView] = matrix;
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_CallerProjection = matrix;
    m_DeviceProjection = matrix;
    CalculateDeviceProjectionMatrix(m_DeviceProjection, GetGraphicsCaps().usesOpenGLES, m_FlipProjectionY);
    m_ProjectionChanged = true;
    m_BuiltinParamValues.matrices[kShaderMatProj] = m_DeviceProjection;
}

const Matrix4x4f& GfxDeviceMetal::GetWorldViewMatrix()
{
    if (m_WorldChanged || m_ViewChanged)
    {
        m_WorldViewMatrix = m_ViewMatrix * m_WorldMatrix;
        m_WorldChanged = m_ViewChanged = false;
    }
    return m_WorldViewMatrix;
}

// ---- The shell's frame entries -----------------------------------------------------------------

void BeginFrameMetal(RenderSurface* color, RenderSurface* depth)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->BeginFrameMetal(color, depth);
}

MetalCommandBuffer* EndFrameMetal()
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    return device != nullptr ? device->EndFrameMetal() : nullptr;
}

MetalCommandBuffer* GetMetalFrameCommandBuffer() { return s_Context.commandBuffer; }

void ResizeBackBufferMetal(RenderSurface* color, RenderSurface* depth)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->SetBackBufferColorDepthSurface(color, depth);
}

void ApplyRenderTargetsMetal(const RenderTargetSetup& setup)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->ApplyRenderTargetsMetal(setup);
}
