// FrameCounters: the engine's per-frame work that vexel-player reports at exit beside its frame
// counts: the skin jobs against the visible skinned renderers of each frame, the particle updates
// against the playing particle systems of each frame, the particle geometry jobs against the
// particle renderers the cameras found visible, and when the device's
// dynamic geometry buffers last had to grow, the device's statistics of the last frame presented
// before the last step, how many temporary render textures were still lent when a frame ended, and
// the bytes the managed heap had handed out by the end of the last frame counted; the objects
// drawn with a forward base pass in the frame the device's statistics are of, and the shadow maps
// rendered through the last frame counted.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class PlayerFrameCounters
{
public:
    // At the start of every player-loop step, with the presented frame the step renders (the last
    // presented one's number when the step presents none).
    void StepStarted(long frame);
    // At the start of the last step: the skinning of the steps before it, and the dynamic buffers'
    // reallocations so far (the device is direct: every call has run by then).
    void Finish();
    // After the rendering of the frame before the last, before it is presented: keeps the device's
    // statistics of that frame (a threaded device's once its render thread has caught up).
    void CaptureDeviceStats(long frame);
    // The report's lines, after Finish.
    void Print() const;

private:
    std::vector<long> m_FrameOfStep;  // by the frames advanced before the step
    uint64_t m_JobsAtLastStep = 0;
    uint64_t m_Visible = 0, m_Jobs = 0;
    uint64_t m_ParticleUpdates = 0, m_PlayingParticleSystems = 0;  // through m_Through
    uint64_t m_ParticleGeometryJobs = 0, m_VisibleParticleRenderers = 0;  // through m_Through
    long m_FramesUnlike = 0;  // steps whose skin jobs were not one per visible skinned renderer
    long m_Through = 0;       // the last frame counted
    size_t m_ManagedBytes = 0;  // the collector's bytes allocated since the start, at m_Through's end
    bool m_Finished = false;
    uint64_t m_Reallocations = 0;
    long m_LastReallocationFrame = 0;
    long m_StatsFrame = 0;  // 0: none kept
    // The temporaries lent between two steps: the most, and the first frame that left that many.
    size_t m_MostLent = 0;
    long m_MostLentFrame = 0;
    int32_t m_DrawCalls = 0, m_Draws = 0, m_Batches = 0, m_BatchedDraws = 0, m_DrawBufferCalls = 0;
    int32_t m_Primitives = 0, m_Vertices = 0;
    uint64_t m_ForwardBaseAtStep = 0, m_ForwardBaseDraws = 0;
    uint64_t m_ShadowMaps = 0;
};
