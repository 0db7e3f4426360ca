// The client's creation and destruction, the real device's attachment, the recording rules,
// display lists, frames, CPU fences, ownership of the GPU context, statistics and the queries it
// answers itself.
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include <atomic>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDynamicVBO.h"

namespace
{
// The worker reads display lists nested this deep.
constexpr int32_t kDisplayListLevels = 4;
}

GfxDevice* CreateGfxDeviceClient(int32_t renderer, int32_t flags)
{
    // A client that does not install itself has no worker either.
    if ((flags & kGfxCreateDontInstall) != 0)
        flags |= kGfxCreateNoWorker;
    // Nothing would ever read the ring of a threaded client without a render thread, and its
    // first synchronous call would wait for ever: such a client calls the real device directly.
    bool threaded = (flags & kGfxCreateThreaded) != 0;
    if (threaded && (flags & kGfxCreateNoRenderThread) != 0 && (flags & kGfxCreateNoWorker) == 0)
        threaded = false;
    ConsolePrintf("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    GfxDeviceClient* client = VEXEL_NEW(GfxDeviceClient, kMemGfxDevice, threaded, flags);
    if (client == nullptr)
        return nullptr;
    if ((flags & kGfxCreateNoWorker) != 0)
        return client;
    GfxDevice* real = client->GetWorker()->Startup(renderer, threaded, flags & kGfxCreatePassThrough);
    if (real == nullptr)
    {
        VEXEL_DELETE(client, kMemGfxDevice);
        return nullptr;
    }
    client->SetRealDevice(real);
    client->AcquireThreadOwnership();
    if (real->IsThreadable())
        static_cast<GfxThreadableDevice*>(real)->OnRenderThreadStart(false);
    client->ReleaseThreadOwnership();
    return client;
}

GfxDeviceClient::GfxDeviceClient(bool threaded, int32_t flags)
    : m_CreationFlags(flags), m_Threaded(threaded), m_Serializing(threaded)
{
    for (int32_t mask = 0; mask < 16; ++mask)
    {
        m_DefaultBlendStates[mask].desc = GfxBlendStateDesc();
        m_DefaultBlendStates[mask].desc.renderTargetWriteMask = mask;
    }
    for (int32_t write = 0; write < 2; ++write)
        for (int32_t func = 0; func < 9; ++func)
        {
            m_DefaultDepthStates[write][func].desc.depthWrite = uint8_t(write);
            m_DefaultDepthStates[write][func].desc.depthFunc = uint8_t(func);
        }
    for (int32_t cull = 0; cull < 3; ++cull)
    {
        m_DefaultRasterStates[cull].desc = GfxRasterStateDesc();
        m_DefaultRasterStates[cull].desc.cullMode = cull;
    }
    // Direct, the main stream stays unset and is never written.
    CommandStreamBuffer* main = threaded ? VEXEL_NEW(CommandStreamBuffer, kMemGfxThread, CommandStreamBuffer::kModeThreaded, kMainStreamSize)
                                         : VEXEL_NEW(CommandStreamBuffer, kMemGfxThread);
    CommandStreamBuffer* recording = VEXEL_NEW(CommandStreamBuffer, kMemGfxThread, CommandStreamBuffer::kModeGrowable, 0u);
    m_Levels[0] = VEXEL_NEW(ClientRecordingLevel, kMemGfxThread, main);
    m_Levels[1] = VEXEL_NEW(ClientRecordingLevel, kMemGfxThread, recording);
    m_CurrentLevel = m_Levels[0];
    m_CurrentStream = &m_Levels[0]->GetStream();
    ResetTransformMirrors();
    if ((flags & (kGfxCreateNoWorker | kGfxCreateDontInstall)) == 0)
        m_Worker = VEXEL_NEW(GfxDeviceWorker, kMemGfxThread, kDisplayListLevels, threaded ? main : nullptr);
    m_BackBufferColor = AllocClientRenderSurface(true);
    m_BackBufferDepth = AllocClientRenderSurface(false);
    for (RenderSurface* surface : {m_BackBufferColor, m_BackBufferDepth})
        if (surface != nullptr)
            surface->backBuffer = 1;
    // The back buffer is the active target until a caller sets another.
    m_ActiveColor[0] = AsClientSurface(m_BackBufferColor);
    m_ActiveDepth = AsClientSurface(m_BackBufferDepth);
}

GfxDeviceClient::~GfxDeviceClient()
{
    // The base clean-up first: the dynamic buffer and the default buffers go through this client.
    if (m_DynamicVBO != nullptr)
    {
        VEXEL_DELETE(m_DynamicVBO, kMemGfxDevice);
        m_DynamicVBO = nullptr;
    }
    ReleaseDeviceResources();
    if (m_RecordingDepth > 0)
    {
        m_RecordingDepth = 0;
        m_CurrentLevel = m_Levels[0];
        m_CurrentStream = &m_Levels[0]->GetStream();
    }
    if (m_Threaded && m_Real != nullptr && m_Worker != nullptr && !m_Worker->HasQuit())
    {
        CommandStreamBuffer& main = m_Levels[0]->GetStream();
        WriteCommandValue<uint32_t>(main, kGfxCommandQuit);
        main.SubmitWrites();
        m_Worker->WaitForReply();
    }
    m_VertexDeclarations.Clear();
    m_CurrentStream = nullptr;
    m_CurrentLevel = nullptr;
    // The worker destroys the real device and joins the render thread.
    if (m_Worker != nullptr)
        VEXEL_DELETE(m_Worker, kMemGfxThread);
    m_Worker = nullptr;
    m_Real = nullptr;
    for (auto& entry : m_BlendStates)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    for (auto& entry : m_DepthStates)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    for (auto& entry : m_StencilStates)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    for (auto& entry : m_RasterStates)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    for (auto& entry : m_ConstantBufferCells)
        VEXEL_DELETE(entry.second, kGfxClientProxyLabel);
    for (ClientRecordingLevel*& level : m_Levels)
    {
        VEXEL_DELETE(level, kMemGfxThread);
        level = nullptr;
    }
    FreeClientRenderSurface(m_BackBufferColor);
    FreeClientRenderSurface(m_BackBufferDepth);
    m_BackBufferColor = m_BackBufferDepth = nullptr;
}

void GfxDeviceClient::SetRealDevice(GfxDevice* device)
{
    m_Real = device;
    if (device == nullptr)
    {
        m_AuxiliaryOption = 0;
        m_RenderTextureKeyBits = 0;
        return;
    }
    // Everything is asked of the real device while this thread owns it.
    AcquireThreadOwnership();
    m_AuxiliaryOption = device->GetAuxiliaryOption();
    m_Renderer = device->GetRenderer();
    m_ReadbackFlipsImage = device->GetReadbackFlipsImage();
    m_RenderTextureKeyBits = device->GetRenderTextureKeyBits(nullptr);
    AsClientSurface(m_BackBufferColor)->real = device->GetBackBufferColorSurface();
    AsClientSurface(m_BackBufferDepth)->real = device->GetBackBufferDepthSurface();
    FillDefaultStateTables();
    ReleaseThreadOwnership();
}

void GfxDeviceClient::FillDefaultStateTables()
{
    for (ClientRasterState& state : m_DefaultRasterStates)
        state.real = m_Real->CreateRasterState(state.desc);
    for (auto& row : m_DefaultDepthStates)
        for (ClientDepthState& state : row)
            state.real = m_Real->CreateDepthState(state.desc);
    for (ClientBlendState& state : m_DefaultBlendStates)
        state.real = m_Real->CreateBlendState(state.desc);
}

void GfxDeviceClient::ResetTransformMirrors()
{
    for (Matrix4x4f* m : {&m_World, &m_View, &m_Projection, &m_DeviceProjection, &m_ViewProjection, &m_WorldView})
        m->SetIdentity();
    m_TransformDirty = 7;
}

// Recording rules ---------------------------------------------------------------------------------

void GfxDeviceClient::SubmitCommands() { m_CurrentStream->SubmitWrites(); }

void GfxDeviceClient::WaitForRenderThread()
{
    if (m_Threaded && m_Worker != nullptr && (m_CreationFlags & kGfxCreateDontInstall) == 0)
        m_Worker->WaitForReply();
}

void GfxDeviceClient::WriteBufferData(const void* data, size_t size, bool byReference)
{
    CommandStreamBuffer& stream = *m_CurrentStream;
    if (byReference)
    {
        WriteCommandValue<const void*>(stream, data);
        return;
    }
    VEXEL_ASSERT(size <= 0xFFFFFFFFu);
    if (size > stream.GetHalfSize() && m_RecordingDepth == 0)
    {
        stream.WriteStreamingData(data, uint32_t(size), kGfxStreamingAlignment, kGfxStreamingChunkSize);
        return;
    }
    stream.SubmitWrites();
    void* block = stream.GetWriteDataPointer(uint32_t(size), kGfxStreamingAlignment);
    if (size != 0)
        std::memcpy(block, data, size);
    stream.SubmitWrites();
}

void GfxDeviceClient::WriteName(const char* name)
{
    const size_t length = std::strlen(name) + 1;
    void* block = m_CurrentStream->GetWriteDataPointer(uint32_t(length), 4);
    std::memcpy(block, name, length);
}

bool GfxDeviceClient::BeginResultCommand(uint32_t id)
{
    const bool switched = m_RecordingDepth > 0;
    if (switched)
        m_CurrentStream = &m_Levels[0]->GetStream();
    BeginCommand(id);
    return switched;
}

void GfxDeviceClient::EndResultCommand(bool switched)
{
    SubmitCommands();
    WaitForRenderThread();
    if (switched)
        m_CurrentStream = &m_Levels[1]->GetStream();
}

// Display lists ----------------------------------------------------------------------------------

bool GfxDeviceClient::BeginRecording()
{
    if (m_RecordingDepth > 0)
    {
        ErrorString("A display list is being recorded already; a recording cannot be nested");
        return false;
    }
    ++m_RecordingDepth;
    m_RecordingDisplayList = true;
    ClientRecordingLevel& level = *m_Levels[1];
    std::memcpy(level.stageFlags, m_CurrentLevel->stageFlags, sizeof(level.stageFlags));
    level.stageFlagsValid = false;
    level.stencilReferenceBits = 0;
    m_CurrentLevel = &level;
    m_CurrentStream = &level.GetStream();
    m_Serializing = true;
    return true;
}

bool GfxDeviceClient::EndRecording(GfxDisplayList** outList, const void* properties)
{
    if (outList != nullptr)
        *outList = nullptr;
    if (m_RecordingDepth == 0)
    {
        ErrorString("No display list is being recorded");
        return false;
    }
    ClientRecordingLevel& level = *m_Levels[1];
    CommandStreamBuffer& stream = level.GetStream();
    WriteCommandValue<uint32_t>(stream, kGfxCommandEndDisplayList);
    const bool replayable = !level.notReplayable;
    ThreadedDisplayList* list =
        VEXEL_NEW(ThreadedDisplayList, kMemGfxDevice, *this, stream.GetBuffer(), stream.GetCurrentSize(), level);
    level.Reset();
    m_RecordingDepth = 0;
    m_RecordingDisplayList = false;
    m_Serializing = m_Threaded && m_OwnershipDepth == 0;
    m_CurrentLevel = m_Levels[0];
    m_CurrentStream = &m_Levels[0]->GetStream();
    if (list == nullptr)
        return false;
    // The recorded work takes effect now, whether or not it can be repeated later.
    list->Call(properties);
    if (!replayable)
    {
        list->Release();
        return false;
    }
    if (outList != nullptr)
        *outList = list;
    else
        list->Release();
    return true;
}

// Frames --------------------------------------------------------------------------------------------

bool GfxDeviceClient::QueryFrameStatsMode() { return m_Threaded ? true : (m_Real != nullptr && m_Real->QueryFrameStatsMode()); }

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    if (S())
    {
        // No VR device interface exists here, so a pending present is always waited for.
        if (m_PresentPending && m_Threaded && m_Worker != nullptr)
            m_Worker->WaitForSignal(GfxDeviceWorker::kSignalPresent);
        m_PresentPending = false;
        RecordCommand(kGfxCommand_BeginFrame);
    }
    else if (m_Real != nullptr)
        m_Real->BeginFrame();
    // The real device is asked on this thread only while it is not the render thread's.
    if (m_Real != nullptr && !S())
        m_RenderTextureKeyBits = m_Real->GetRenderTextureKeyBits(nullptr);
}

void GfxDeviceClient::EndFrame()
{
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    if (S())
        RecordCommand(kGfxCommand_EndFrame);
    else if (m_Real != nullptr)
        m_Real->EndFrame();
}

void GfxDeviceClient::PresentFrame() { PresentFrameWithStats(nullptr); }

void GfxDeviceClient::PresentFrameWithStats(const void* statistics)
{
    AsClientSurface(m_BackBufferColor)->state = kClientSurfaceReset;
    AsClientSurface(m_BackBufferDepth)->state = kClientSurfaceReset;
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->PresentFrameWithStats(statistics);
        return;
    }
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentsIssued;
    BeginCommand(kGfxCommand_PresentFrameWithStats);
    GfxCmdPresent* r = Record<GfxCmdPresent>();
    r->signal = wasPending ? 0 : 1;
    r->withStatistics = statistics != nullptr ? 1 : 0;
    r->padding[0] = r->padding[1] = 0;
    r->presentCount = m_PresentsIssued;
    if (statistics != nullptr)
        std::memcpy(Record<GfxCmdPresentStatistics>(), statistics, kGfxPresentStatisticsSize);
    SubmitCommands();
}

void GfxDeviceClient::AdvanceFrame(uint16_t frameIndex)
{
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->AdvanceFrame(frameIndex);
    if (T())
    {
        RecordCommand<uint32_t>(kGfxCommand_AdvanceFrame, frameIndex);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
        m_Real->AdvanceFrame(frameIndex);
}

void GfxDeviceClient::FlushCommands()
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->FlushCommands();
        return;
    }
    RecordCommand(kGfxCommand_FlushCommands);
    SubmitCommands();
    // Inside a recording the flush runs when the list does; nothing answers before.
    if (m_RecordingDepth == 0)
        WaitForRenderThread();
}

bool GfxDeviceClient::IsValidState()
{
    return m_Real == nullptr || AskRealDevice([&] { return m_Real->IsValidState(); });
}

bool GfxDeviceClient::HandleInvalidState()
{
    if (IsValidState())
        return true;
    EndGeometryJobFrame();
    const bool endedFrame = m_InsideFrame;
    if (endedFrame)
        EndFrame();
    AcquireThreadOwnership();
    const bool ok = m_Real == nullptr || m_Real->HandleInvalidState();
    ReleaseThreadOwnership();
    if (endedFrame && ok)
        BeginFrame();
    return ok;
}

void GfxDeviceClient::FrameBoundaryHook()
{
    GfxDevice* real = GetRealGfxDevice();
    if (real != nullptr && real != this)
        AskRealDevice([&] { real->FrameBoundaryHook(); });
}

// CPU fences and the GPU context -------------------------------------------------------------

uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    // Fences count the main stream's commands: a list replayed twice would count twice.
    CommandStreamBuffer& main = m_Levels[0]->GetStream();
    WriteCommandValue<uint32_t>(main, kGfxCommand_InsertCPUFence);
    main.SubmitWrites();
    return uint32_t(++m_CPUFenceCounter);
}

uint32_t GfxDeviceClient::GetNextCPUFence() { return m_Threaded ? uint32_t(m_CPUFenceCounter + 1) : 0; }

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded)
        return;
    if (IsCPUFenceAhead(fence, uint32_t(m_CPUFenceCounter)))
    {
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    if (m_Worker != nullptr && (m_CreationFlags & kGfxCreateDontInstall) == 0)
        m_Worker->WaitForCPUFence(fence);
}

void GfxDeviceClient::AcquireThreadOwnership()
{
    if (!m_Threaded)
        return;
    if (m_OwnershipDepth++ != 0)
        return;
    CommandStreamBuffer& main = m_Levels[0]->GetStream();
    WriteCommandValue<uint32_t>(main, kGfxCommand_ReleaseThreadOwnership);
    main.SubmitWrites();
    if (m_Worker != nullptr && (m_CreationFlags & kGfxCreateDontInstall) == 0)
        m_Worker->WaitForReply();
    if (m_Real != nullptr)
        m_Real->AcquireThreadOwnership();
    SetRenderThread();
    m_Serializing = m_RecordingDepth > 0;
}

void GfxDeviceClient::ReleaseThreadOwnership()
{
    if (!m_Threaded || m_OwnershipDepth == 0)
        return;
    if (--m_OwnershipDepth != 0)
        return;
    if (m_Real != nullptr)
    {
        // Whatever this thread did with the device may have replaced its back-buffer records.
        AsClientSurface(m_BackBufferColor)->real = m_Real->GetBackBufferColorSurface();
        AsClientSurface(m_BackBufferDepth)->real = m_Real->GetBackBufferDepthSurface();
        m_Real->ReleaseThreadOwnership();
    }
    m_Serializing = true;
    CommandStreamBuffer& main = m_Levels[0]->GetStream();
    WriteCommandValue<uint32_t>(main, kGfxCommand_AcquireThreadOwnership);
    main.SubmitWrites();
    if (m_Worker != nullptr && (m_CreationFlags & kGfxCreateDontInstall) == 0)
        m_Worker->WaitForReply();
}

// Statistics -----------------------------------------------------------------------------------

void GfxDeviceClient::ResetFrameStats()
{
    m_Stats.ResetMainThreadCounters();
    if (S())
        RecordCommand(kGfxCommand_ResetFrameStats);
    else if (m_Real != nullptr)
        m_Real->ResetFrameStats();
}

void GfxDeviceClient::BeginStats()
{
    m_Stats.BeginTiming();
    AsClientSurface(m_BackBufferColor)->state = kClientSurfaceReset;
    AsClientSurface(m_BackBufferDepth)->state = kClientSurfaceReset;
    m_WriterWaitAtBeginStats = m_CurrentStream->GetWriterSleepSeconds();
    if (S())
        RecordCommand(kGfxCommand_BeginStats);
    else if (m_Real != nullptr)
        m_Real->BeginStats();
}

void GfxDeviceClient::EndStats()
{
    m_Stats.EndTiming();
    // Time spent waiting for room in the ring is not the frame's own.
    m_Stats.timedSeconds -= float(m_CurrentStream->GetWriterSleepSeconds() - m_WriterWaitAtBeginStats);
    if (S())
        RecordCommand(kGfxCommand_EndStats);
    else if (m_Real != nullptr)
        m_Real->EndStats();
}

void GfxDeviceClient::SaveStats()
{
    m_SavedStats.CopyMainThreadCounters(m_Stats);
    if (S())
        RecordCommand(kGfxCommand_SaveStats);
    else if (m_Real != nullptr)
        m_Real->SaveStats();
}

void GfxDeviceClient::RestoreStats()
{
    m_Stats.CopyMainThreadCounters(m_SavedStats);
    if (S())
        RecordCommand(kGfxCommand_RestoreStats);
    else if (m_Real != nullptr)
        m_Real->RestoreStats();
}

void GfxDeviceClient::SynchronizeStats()
{
    if (T())
    {
        if (m_Worker != nullptr)
        {
            GfxDeviceStats published;
            m_Worker->GetLastFrameStats(published);
            m_Stats.CopyRenderCounters(published);
        }
        RecordCommand(kGfxCommand_SynchronizeStats);
    }
    else if (m_Real != nullptr)
        m_Stats.CopyRenderCounters(m_Real->GetFrameStats());
}

// Answered on the calling thread ------------------------------------------------------------------

void GfxDeviceClient::BeforePluginRender() {}
void GfxDeviceClient::AfterPluginRender() {}
void GfxDeviceClient::RestoreDeviceResources() {}
int32_t GfxDeviceClient::GetDeviceLevel()
{
    return m_Real != nullptr ? AskRealDevice([&] { return m_Real->GetDeviceLevel(); }) : 0;
}

void GfxDeviceClient::SetStencilReferenceBits(int32_t value)
{
    m_StencilReferenceBits = value;
    m_CurrentLevel->stencilReferenceBits = value;
}

bool GfxDeviceClient::GetSRGBWrite() { return m_SRGBWrite != 0; }
bool GfxDeviceClient::GetWireframe() { return m_Wireframe != 0; }

bool GfxDeviceClient::CheckRenderTargetSize(int32_t width, int32_t height, int32_t colorFormat, int32_t depthFormat)
{
    if (m_Real == nullptr)
        return GfxDevice::CheckRenderTargetSize(width, height, colorFormat, depthFormat);
    return AskRealDevice([&] { return m_Real->CheckRenderTargetSize(width, height, colorFormat, depthFormat); });
}

int32_t GfxDeviceClient::GetDefaultRenderTextureFormat()
{
    if (m_Real == nullptr)
        return GfxDevice::GetDefaultRenderTextureFormat();
    return AskRealDevice([&] { return m_Real->GetDefaultRenderTextureFormat(); });
}

int32_t GfxDeviceClient::GetDefaultHDRRenderTextureFormat()
{
    if (m_Real == nullptr)
        return GfxDevice::GetDefaultHDRRenderTextureFormat();
    return AskRealDevice([&] { return m_Real->GetDefaultHDRRenderTextureFormat(); });
}

bool GfxDeviceClient::QueryDeviceFlag()
{
    return m_Real != nullptr ? AskRealDevice([&] { return m_Real->QueryDeviceFlag(); }) : GfxDevice::QueryDeviceFlag();
}

void* GfxDeviceClient::GetNativeDevicePointer()
{
    if (m_Real == nullptr)
        return nullptr;
    return AskRealDevice([&] { return m_Real->GetNativeDevicePointer(); });
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureHandle texture)
{
    if (m_Real == nullptr)
        return nullptr;
    return AskRealDevice([&] { return m_Real->GetNativeTexturePointer(texture); });
}

int64_t GfxDeviceClient::GetRenderTextureKeyBits(const void*) { return m_RenderTextureKeyBits; }

bool GfxDeviceClient::HasRandomWriteTargets() { return GetGraphicsCaps().hasComputeShaders && m_RandomWriteTargets; }

void GfxDeviceClient::SetBuiltinParamsBlock(const BuiltinShaderParams* block)
{
    if (block == nullptr || block == &m_BuiltinParamValues)
        return;
    std::memcpy(static_cast<void*>(&m_BuiltinParamValues), block, sizeof(BuiltinShaderParams));
    for (ClientRenderSurface*& surface : m_ActiveColor)
        surface = nullptr;
    m_ActiveDepth = nullptr;
    m_ActiveColorCount = 0;
}

void GfxDeviceClient::DeviceResourceHook()
{
    // Publishing between commands is always safe, and it wakes a render thread that waits.
    if (m_Threaded)
        m_Levels[0]->GetStream().SubmitWrites();
}

DynamicVBO* GfxDeviceClient::CreateDynamicVBO() { return VEXEL_NEW(ThreadedDynamicVBO, kMemGfxDevice, *this); }
