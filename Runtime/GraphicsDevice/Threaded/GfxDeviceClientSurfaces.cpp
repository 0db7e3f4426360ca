// The client's render surfaces and targets with their usage states, texture uploads, read-backs,
// debug names and the display and upload settings.
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

// Surface states -------------------------------------------------------------------------------------

void GfxDeviceClient::SetActiveSurfaceStates(int32_t state, bool colors, bool depth)
{
    if (colors)
        for (int32_t i = 0; i < m_ActiveColorCount && i < kMaxSupportedRenderTargets; ++i)
            if (m_ActiveColor[i] != nullptr)
                m_ActiveColor[i]->state = state;
    if (depth && m_ActiveDepth != nullptr)
        m_ActiveDepth->state = state;
}

void GfxDeviceClient::BeforeDrawCall()
{
    if (m_TrackRenderTargets)
        SetActiveSurfaceStates(kClientSurfaceDrawn, true, true);
}

void GfxDeviceClient::ResetActiveRenderTargetFlags() { SetActiveSurfaceStates(kClientSurfaceReset, true, true); }

void GfxDeviceClient::ResetRenderSurfaceFlags(RenderSurface* surface)
{
    if (surface != nullptr)
        AsClientSurface(surface)->state = kClientSurfaceReset;
}

RenderSurface* GfxDeviceClient::GetActiveRenderColorSurface(int32_t index)
{
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_ActiveColor[index] : nullptr;
}

RenderSurface* GfxDeviceClient::GetActiveRenderDepthSurface() { return m_ActiveDepth; }
int32_t GfxDeviceClient::GetActiveRenderSurfaceCount() { return m_ActiveColorCount; }

int32_t GfxDeviceClient::GetActiveRenderTargetWidth()
{
    const ClientRenderSurface* surface = m_ActiveColor[0];
    if (surface == nullptr)
        return 0;
    return surface->width != 0 ? surface->width : (surface->real != nullptr ? surface->real->width : 0);
}

int32_t GfxDeviceClient::GetActiveRenderTargetHeight()
{
    const ClientRenderSurface* surface = m_ActiveColor[0];
    if (surface == nullptr)
        return 0;
    return surface->height != 0 ? surface->height : (surface->real != nullptr ? surface->real->height : 0);
}

int32_t GfxDeviceClient::GetRenderSurfaceStructSize() { return int32_t(sizeof(ClientRenderSurface)); }

// Render targets ---------------------------------------------------------------------------------

RenderTargetSetup GfxDeviceClient::ToRealSetup(const RenderTargetSetup& setup) const
{
    RenderTargetSetup real = setup;
    for (int32_t i = 0; i < kMaxSupportedRenderTargets; ++i)
    {
        if (i >= setup.colorCount)
        {
            real.color[i] = nullptr;
            continue;
        }
        RenderSurface* surface = RealSurfaceOf(setup.color[i]);
        real.color[i] = surface != nullptr ? surface : m_Real->GetBackBufferColorSurface();
    }
    RenderSurface* depth = RealSurfaceOf(setup.depth);
    real.depth = depth != nullptr ? depth : m_Real->GetBackBufferDepthSurface();
    return real;
}

void GfxDeviceClient::SetRenderTargets(const RenderTargetSetup& setup)
{
    const int32_t count = std::clamp<int32_t>(setup.colorCount, 0, kMaxSupportedRenderTargets);
    ClientRenderSurface* depth = AsClientSurface(setup.depth);
    if (m_TrackRenderTargets)
    {
        // Surfaces left while they held content are switched away from.
        for (int32_t i = 0; i < kMaxSupportedRenderTargets; ++i)
        {
            ClientRenderSurface* active = m_ActiveColor[i];
            const RenderSurface* next = i < count ? setup.color[i] : nullptr;
            if (active != nullptr && active != next && active->state != kClientSurfaceReset)
                active->state = kClientSurfaceSwitchedAway;
        }
        if (m_ActiveDepth != nullptr && m_ActiveDepth != depth && m_ActiveDepth->state != kClientSurfaceReset)
            m_ActiveDepth->state = kClientSurfaceSwitchedAway;
    }
    for (int32_t i = 0; i < kMaxSupportedRenderTargets; ++i)
        m_ActiveColor[i] = i < count ? AsClientSurface(setup.color[i]) : nullptr;
    m_ActiveDepth = depth;
    m_ActiveColorCount = count;
    m_ActiveCubeFace = setup.cubeFace;
    const ClientRenderSurface* color0 = m_ActiveColor[0];
    if (color0 != nullptr && !color0->backBuffer && depth != nullptr &&
        (color0->width != depth->width || color0->height != depth->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");
    if (S())
    {
        BeginCommand(kGfxCommand_SetRenderTargets);
        *Record<RenderTargetSetup>() = setup;
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        m_Real->SetRenderTargets(ToRealSetup(setup));
}

void GfxDeviceClient::ResolveColorSurface(RenderSurface* source, RenderSurface* destination)
{
    if (S())
    {
        RecordCommand(kGfxCommand_ResolveColorSurface, source);
        RecordValue(destination);
    }
    else if (m_Real != nullptr)
        m_Real->ResolveColorSurface(RealSurfaceOf(source), RealSurfaceOf(destination));
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurface* color, RenderSurface* depth)
{
    if (S())
        RecordCommand(kGfxCommand_ResolveDepthIntoTexture, GfxCmdSurfacePair{color, depth});
    else if (m_Real != nullptr)
        m_Real->ResolveDepthIntoTexture(RealSurfaceOf(color), RealSurfaceOf(depth));
}

void GfxDeviceClient::DiscardContents(RenderSurface*& surface)
{
    if (surface == nullptr)
        return;
    AsClientSurface(surface)->state = kClientSurfaceReset;
    if (S())
        RecordCommand(kGfxCommand_DiscardContents, surface);
    else if (m_Real != nullptr)
    {
        RenderSurface* real = RealSurfaceOf(surface);
        m_Real->DiscardContents(real);
    }
}

void GfxDeviceClient::SetBackBufferColorDepthSurface(RenderSurface* color, RenderSurface* depth)
{
    if (S())
    {
        RecordCommand(kGfxCommand_SetBackBufferColorDepthSurface, color);
        RecordValue(depth);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        m_Real->SetBackBufferColorDepthSurface(RealSurfaceOf(color), RealSurfaceOf(depth));
    GfxDevice::SetBackBufferColorDepthSurface(color, depth);
    // Direct, the back-buffer records name the real device's own back buffer as it is now.
    if (!S() && m_Real != nullptr)
    {
        AsClientSurface(m_BackBufferColor)->real = m_Real->GetBackBufferColorSurface();
        AsClientSurface(m_BackBufferDepth)->real = m_Real->GetBackBufferDepthSurface();
    }
}

// Render surfaces --------------------------------------------------------------------------------

RenderSurface* GfxDeviceClient::AllocRenderSurface(bool color)
{
    ClientRenderSurface* surface = AllocClientRenderSurface(color);
    if (surface == nullptr)
        return nullptr;
    if (S())
    {
        MarkNotReplayable();
        RecordCommand<RenderSurface*>(kGfxCommand_AllocRenderSurface, surface);
        RecordValue(GfxCmdByteFlag{uint8_t(color ? 1 : 0), {0, 0, 0}});
    }
    else if (m_Real != nullptr)
        surface->real = m_Real->AllocRenderSurface(color);
    return surface;
}

void GfxDeviceClient::DeallocRenderSurface(RenderSurface* surface)
{
    if (surface == nullptr)
        return;
    // No mirror may keep naming a record that goes.
    for (ClientRenderSurface*& active : m_ActiveColor)
        if (active == surface)
            active = nullptr;
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    if (S())
    {
        MarkNotReplayable();
        RecordCommand(kGfxCommand_DeallocRenderSurface, surface);
        return;
    }
    if (RenderSurface* real = RealSurfaceOf(surface); real != nullptr && m_Real != nullptr)
        m_Real->DeallocRenderSurface(real);
    FreeClientRenderSurface(surface);
}

bool GfxDeviceClient::CreateSurface(RenderSurface* surface, int32_t format, bool color)
{
    if (surface == nullptr)
        return false;
    if (S())
    {
        RecordCommand(color ? kGfxCommand_CreateColorSurface : kGfxCommand_CreateDepthSurface, surface);
        RecordValue<int32_t>(format);
        return true;
    }
    RenderSurface* real = RealSurfaceOf(surface);
    if (real == nullptr || m_Real == nullptr)
        return false;
    // The record's leading fields are the real surface's before it is created.
    std::memcpy(static_cast<void*>(real), static_cast<const RenderSurface*>(surface), sizeof(RenderSurface));
    return color ? m_Real->CreateColorSurface(real, format) : m_Real->CreateDepthSurface(real, format);
}

bool GfxDeviceClient::CreateColorSurface(RenderSurface* surface, int32_t format) { return CreateSurface(surface, format, true); }
bool GfxDeviceClient::CreateDepthSurface(RenderSurface* surface, int32_t format) { return CreateSurface(surface, format, false); }

void GfxDeviceClient::ReleaseRenderSurface(RenderSurface* surface)
{
    if (surface == nullptr)
        return;
    if (S())
        RecordCommand(kGfxCommand_ReleaseRenderSurface, surface);
    else if (RenderSurface* real = RealSurfaceOf(surface); real != nullptr && m_Real != nullptr)
        m_Real->ReleaseRenderSurface(real);
}

void GfxDeviceClient::CopyRenderSurfaceDesc(RenderSurface* destination, const RenderSurface* source)
{
    if (destination == nullptr || source == nullptr || destination == source)
        return;
    ClientRenderSurface* target = AsClientSurface(destination);
    RenderSurface* keep = target->real;
    std::memcpy(static_cast<void*>(target), source, sizeof(ClientRenderSurface));
    target->real = keep;
    if (S())
    {
        RecordCommand(kGfxCommand_CopyRenderSurfaceDesc, destination);
        RecordValue(const_cast<RenderSurface*>(source));
        return;
    }
    RenderSurface* realSource = RealSurfaceOf(const_cast<RenderSurface*>(source));
    if (keep != nullptr && realSource != nullptr && m_Real != nullptr)
        m_Real->CopyRenderSurfaceDesc(keep, realSource);
}

void GfxDeviceClient::SetRenderSurfaceFlagBits(RenderSurface* surface, int32_t value, int32_t mask)
{
    if (surface == nullptr)
        return;
    if (S())
        RecordCommand(kGfxCommand_SetRenderSurfaceFlagBits, GfxCmdSurfaceFlagBits{surface, value, mask});
    else if (RenderSurface* real = RealSurfaceOf(surface); real != nullptr && m_Real != nullptr)
        m_Real->SetRenderSurfaceFlagBits(real, value, mask);
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurface* surface, const char* name)
{
    MarkNotReplayable();
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->SetRenderSurfaceName(RealSurfaceOf(surface), name);
        return;
    }
    if (name == nullptr)
        name = "";
    BeginCommand(kGfxCommand_SetRenderSurfaceName);
    *Record<GfxCmdObjectName>() = GfxCmdObjectName{surface, uint32_t(std::strlen(name) + 1), 0};
    WriteName(name);
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurface* surface, RenderSurface* resolveSurface, int32_t x, int32_t y,
                                            int32_t width, int32_t height)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->GrabIntoRenderTexture(RealSurfaceOf(surface), RealSurfaceOf(resolveSurface), x, y, width, height);
        return;
    }
    RecordCommand(kGfxCommand_GrabIntoRenderTexture, GfxCmdGrab{surface, resolveSurface, x, y, width, height});
    SubmitCommands();
}

// Textures ---------------------------------------------------------------------------------------------

void GfxDeviceClient::RegisterNativeTexture(TextureHandle texture, intptr_t nativeTexture, int32_t dimension)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->RegisterNativeTexture(texture, nativeTexture, dimension);
        return;
    }
    RecordCommand(kGfxCommand_RegisterNativeTexture, GfxCmdRegisterNativeTexture{texture, 0, nativeTexture, dimension, 0, {0, 0, 0}});
    SubmitCommands();
}

void GfxDeviceClient::UnregisterNativeTexture(TextureHandle texture)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->UnregisterNativeTexture(texture);
        return;
    }
    RecordCommand<TextureHandle>(kGfxCommand_UnregisterNativeTexture, texture);
    SubmitCommands();
}

bool GfxDeviceClient::UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize,
                                      int32_t width, int32_t height, int32_t format, int32_t mipCount,
                                      uint32_t uploadFlags, int32_t imageVariant, int32_t colorSpace)
{
    MarkNotReplayable();
    if (!S())
        return m_Real != nullptr && m_Real->UploadTexture2D(texture, dimension, data, dataSize, width, height, format,
                                                            mipCount, uploadFlags, imageVariant, colorSpace);
    const int32_t size = data != nullptr && dataSize > 0 ? dataSize : 0;
    RecordCommand(kGfxCommand_UploadTexture2D, GfxCmdUploadTexture2D{texture, dimension, size, width, height, format,
                                                                     mipCount, uploadFlags, imageVariant, colorSpace});
    if (size != 0)
        WriteBufferData(data, size_t(size), false);
    return true;
}

void GfxDeviceClient::UploadTextureSubData2D(TextureHandle texture, const void* data, int32_t dataSize, int32_t mipLevel,
                                             int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                             int32_t colorSpace)
{
    MarkNotReplayable();
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace);
        return;
    }
    const int32_t size = data != nullptr && dataSize > 0 ? dataSize : 0;
    RecordCommand(kGfxCommand_UploadTextureSubData2D,
                  GfxCmdUploadTextureSubData2D{texture, size, mipLevel, x, y, width, height, format, colorSpace});
    if (size != 0)
        WriteBufferData(data, size_t(size), false);
}

bool GfxDeviceClient::UploadTextureCube(TextureHandle texture, const void* data, int32_t dataSize, int32_t faceDataSize,
                                        int32_t faceWidth, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                        int32_t colorSpace)
{
    MarkNotReplayable();
    if (!S())
        return m_Real != nullptr && m_Real->UploadTextureCube(texture, data, dataSize, faceDataSize, faceWidth, format,
                                                              mipCount, uploadFlags, colorSpace);
    const int32_t size = data != nullptr && dataSize > 0 ? dataSize : 0;
    RecordCommand(kGfxCommand_UploadTextureCube, GfxCmdUploadTextureCube{texture, size, faceDataSize, faceWidth, format,
                                                                         mipCount, uploadFlags, colorSpace});
    if (size != 0)
        WriteBufferData(data, size_t(size), false);
    return true;
}

bool GfxDeviceClient::UploadTexture3D(TextureHandle texture, const void* data, int32_t dataSize, int32_t width,
                                      int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags)
{
    MarkNotReplayable();
    if (!S())
        return m_Real != nullptr &&
               m_Real->UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
    const int32_t size = data != nullptr && dataSize > 0 ? dataSize : 0;
    RecordCommand(kGfxCommand_UploadTexture3D,
                  GfxCmdUploadTexture3D{texture, size, width, height, depth, format, mipCount, uploadFlags});
    if (size != 0)
        WriteBufferData(data, size_t(size), false);
    return true;
}

void GfxDeviceClient::DeleteTexture(TextureHandle texture)
{
    if (S())
        RecordCommand<TextureHandle>(kGfxCommand_DeleteTexture, texture);
    else if (m_Real != nullptr)
        m_Real->DeleteTexture(texture);
}

SparseTextureInfo GfxDeviceClient::CreateSparseTexture(TextureHandle texture, int32_t width, int32_t height,
                                                       int32_t format, int32_t mipCount, int32_t colorSpace)
{
    MarkNotReplayable();
    if (!T())
        return m_Real != nullptr ? m_Real->CreateSparseTexture(texture, width, height, format, mipCount, colorSpace)
                                 : SparseTextureInfo();
    SparseTextureInfo result;  // a 1 x 1 tile until the render thread answers
    const bool switched = BeginResultCommand(kGfxCommand_CreateSparseTexture);
    *Record<GfxCmdCreateSparseTexture>() =
        GfxCmdCreateSparseTexture{texture, width, height, format, mipCount, colorSpace, &result};
    EndResultCommand(switched);
    return result;
}

void GfxDeviceClient::UploadSparseTextureTile(TextureHandle texture, int32_t tileX, int32_t tileY, int32_t mipLevel,
                                              const void* data, int32_t dataSize, int32_t rowPitch)
{
    MarkNotReplayable();
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->UploadSparseTextureTile(texture, tileX, tileY, mipLevel, data, dataSize, rowPitch);
        return;
    }
    const int32_t size = data != nullptr && dataSize > 0 ? dataSize : 0;
    RecordCommand(kGfxCommand_UploadSparseTextureTile,
                  GfxCmdUploadSparseTextureTile{texture, tileX, tileY, mipLevel, size, rowPitch});
    if (size != 0)
        WriteBufferData(data, size_t(size), false);
}

void GfxDeviceClient::SetTextureName(TextureHandle texture, const char* name)
{
    MarkNotReplayable();
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->SetTextureName(texture, name);
        return;
    }
    if (name == nullptr)
        name = "";
    RecordCommand(kGfxCommand_SetTextureName, GfxCmdNameHeader{texture, uint32_t(std::strlen(name) + 1)});
    WriteName(name);
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    MarkNotReplayable();
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->SetGpuProgramName(program, name);
        return;
    }
    if (name == nullptr)
        name = "";
    BeginCommand(kGfxCommand_SetGpuProgramName);
    *Record<GfxCmdObjectName>() = GfxCmdObjectName{program, uint32_t(std::strlen(name) + 1), 0};
    WriteName(name);
}

// Read-backs and waits -----------------------------------------------------------------------------

bool GfxDeviceClient::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination)
{
    if (!T())
        return m_Real != nullptr && m_Real->ReadPixels(x, y, width, height, destination);
    bool result = false;
    const bool switched = BeginResultCommand(kGfxCommand_ReadPixels);
    *Record<GfxCmdReadPixels>() = GfxCmdReadPixels{x, y, width, height, destination, &result};
    EndResultCommand(switched);
    return result;
}

bool GfxDeviceClient::ReadbackImage(void* image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                                    int32_t destY)
{
    if (!T())
        return m_Real != nullptr && m_Real->ReadbackImage(image, x, y, width, height, destX, destY);
    bool result = false;
    const bool switched = BeginResultCommand(kGfxCommand_ReadbackImage);
    *Record<GfxCmdReadbackImage>() = GfxCmdReadbackImage{image, x, y, width, height, destX, destY, &result};
    EndResultCommand(switched);
    return result;
}

void GfxDeviceClient::ResetContextState(const void* stateData)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->ResetContextState(stateData);
        return;
    }
    RecordCommand<const void*>(kGfxCommand_ResetContextState, stateData);
    SubmitCommands();
    if (m_RecordingDepth == 0)
        WaitForRenderThread();
}

bool GfxDeviceClient::SetActiveDisplay(int32_t displayIndex)
{
    if (!S())
        return m_Real != nullptr && m_Real->SetActiveDisplay(displayIndex);
    RecordCommand<int32_t>(kGfxCommand_SetActiveDisplay, displayIndex);
    SubmitCommands();
    return true;
}

void GfxDeviceClient::SetAsyncUploadLimits(int32_t timeSliceMs, int32_t bufferSizeMB)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->SetAsyncUploadLimits(timeSliceMs, bufferSizeMB);
        return;
    }
    RecordCommand<int32_t>(kGfxCommand_SetAsyncUploadLimits, timeSliceMs);
    RecordValue<int32_t>(bufferSizeMB);
    SubmitCommands();
}

bool GfxDeviceClient::WaitForAsyncUpload(TextureHandle texture, AsyncUploadRecord* record, int32_t fence,
                                         int32_t bufferSizeMB)
{
    if (!T())
        return m_Real != nullptr && m_Real->WaitForAsyncUpload(texture, record, fence, bufferSizeMB);
    bool result = false;
    const bool switched = BeginResultCommand(kGfxCommand_WaitForAsyncUpload);
    RecordValue<TextureHandle>(texture);
    *Record<GfxCmdWaitForAsyncUpload>() = GfxCmdWaitForAsyncUpload{record, &result, fence, bufferSizeMB};
    EndResultCommand(switched);
    return result;
}
