#include "Tools/VexelPlayer/FrameCounters.h"
#include <cstdio>
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/Shadows/ShadowMapRendering.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystemManager.h"

void PlayerFrameCounters::StepStarted(long frame)
{
    // The skin jobs since the last step's start are that step's; the skinning list then holds the
    // renderers its culling found visible.
    const uint64_t jobs = SkinnedMeshRenderer::GetSkinJobCount();
    if (!m_FrameOfStep.empty())
    {
        const uint64_t visible = SkinnedMeshRenderer::GetActiveSkinList().size(), stepJobs = jobs - m_JobsAtLastStep;
        m_Visible += visible;
        m_Jobs += stepJobs;
        m_FramesUnlike += visible != stepJobs ? 1 : 0;
        m_Through = m_FrameOfStep.back();
        // The last step's particle jobs have all ended by its particle-end hook.
        m_ParticleUpdates = ParticleSystemManager::GetUpdateJobCount();
        m_PlayingParticleSystems = ParticleSystemManager::GetPlayingSystemFrames();
        // Every camera's preparation of the last step has run by its start.
        m_ParticleGeometryJobs = ParticleGeometryCounters::GetJobCount();
        m_VisibleParticleRenderers = ParticleGeometryCounters::GetVisibleRendererCount();
        m_ManagedBytes = GCGetTotalAllocatedBytes();
        // The last step's frame is over: everything it borrowed from the pool is due back.
        if (const TempRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            if (pool->GetUsedCount() > m_MostLent)
            {
                m_MostLent = pool->GetUsedCount();
                m_MostLentFrame = m_FrameOfStep.back();
            }
    }
    m_JobsAtLastStep = jobs;
    m_ForwardBaseAtStep = GetForwardBaseDrawCount();
    m_FrameOfStep.push_back(frame);
}

void PlayerFrameCounters::Finish()
{
    m_Finished = true;
    m_ShadowMaps = GetShadowMapsRenderedCount();
    // The player's device is direct, so every reallocation of the steps before has happened.
    const GenericDynamicVBO::ReallocationFigures figures = GenericDynamicVBO::GetProcessReallocationFigures();
    m_Reallocations = figures.count;
    // Every step advances the device's frame once at its end: the reallocation came in the step
    // that had that many before it.
    if (!m_FrameOfStep.empty())
        m_LastReallocationFrame = figures.framesAdvancedAtLast < m_FrameOfStep.size() ? m_FrameOfStep[figures.framesAdvancedAtLast]
                                                                                      : m_FrameOfStep.back();
}

void PlayerFrameCounters::CaptureDeviceStats(long frame)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // A threaded device publishes its render thread's statistics at the synchronising command and
    // hands over the last published ones: publish this frame's, wait until the render thread is
    // past that, and take them. A direct device copies its counters at once.
    device->SynchronizeStats();
    device->WaitOnCPUFence(device->InsertCPUFence());
    device->SynchronizeStats();
    const GfxDeviceStats& stats = device->GetFrameStats();
    m_StatsFrame = frame;
    m_DrawCalls = stats.drawCalls;
    m_Draws = stats.draws;
    m_Batches = stats.batches;
    m_BatchedDraws = stats.batchedDraws;
    m_DrawBufferCalls = stats.drawBufferCalls;
    m_Primitives = stats.primitives;
    m_Vertices = stats.vertices;
    m_ForwardBaseDraws = GetForwardBaseDrawCount() - m_ForwardBaseAtStep;
}

void PlayerFrameCounters::Print() const
{
    if (!m_Finished)
        return;
    std::printf("player: through frame %ld, %llu skin jobs for %llu visible skinned renderers, %ld frames without one job per visible renderer\n",
                m_Through, static_cast<unsigned long long>(m_Jobs), static_cast<unsigned long long>(m_Visible), m_FramesUnlike);
    std::printf("player: through frame %ld, %llu particle updates for %llu playing systems\n", m_Through,
                static_cast<unsigned long long>(m_ParticleUpdates), static_cast<unsigned long long>(m_PlayingParticleSystems));
    std::printf("player: through frame %ld, %llu particle geometry jobs for %llu visible particle renderers\n", m_Through,
                static_cast<unsigned long long>(m_ParticleGeometryJobs), static_cast<unsigned long long>(m_VisibleParticleRenderers));
    std::printf("player: managed heap bytes allocated through frame %ld: %zu\n", m_Through, m_ManagedBytes);
    if (m_Reallocations == 0)
        std::printf("player: dynamic geometry buffers never reallocated\n");
    else
        std::printf("player: dynamic geometry buffers reallocated %llu times, the last in frame %ld\n",
                    static_cast<unsigned long long>(m_Reallocations), m_LastReallocationFrame);
    if (m_MostLent == 0)
        std::printf("player: temporary render textures lent at a frame's end: 0\n");
    else
        std::printf("player: temporary render textures lent at a frame's end: %zu, first after frame %ld\n", m_MostLent, m_MostLentFrame);
    // Draw calls and draws are the device's batched draws (a dynamic batch is one call of its meshes),
    // batches and batched draws its static batches, buffer draws every draw issued to the back end.
    if (m_StatsFrame > 0)
        std::printf("player: device statistics of frame %ld: draw calls %d, draws %d, primitives %d, vertices %d, batches %d, batched draws %d, "
                    "buffer draws %d\n",
                    m_StatsFrame, m_DrawCalls, m_Draws, m_Primitives, m_Vertices, m_Batches, m_BatchedDraws, m_DrawBufferCalls);
    if (m_StatsFrame > 0)
        std::printf("player: objects drawn with a forward base pass in frame %ld: %llu\n", m_StatsFrame,
                    static_cast<unsigned long long>(m_ForwardBaseDraws));
    std::printf("player: shadow maps rendered through frame %ld: %llu\n", m_Through, static_cast<unsigned long long>(m_ShadowMaps));
}
