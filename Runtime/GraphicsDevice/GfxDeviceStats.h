// Per-frame rendering statistics of a device: render counters (changed by the back end),
// main-thread counters, the estimated screen memory and timed sections.
#pragma once
#include <cstdint>

class GfxDeviceStats
{
public:
    GfxDeviceStats();
    virtual ~GfxDeviceStats() {}
    virtual void SetScreenParams(int32_t width, int32_t height, int32_t backBytes, int32_t frontBytes,
                                 int32_t depthBytes, int32_t samples);

    void AddDrawCall(int32_t primitives, int32_t vertices, int32_t drawCalls);
    void AddBatch(int32_t primitives, int32_t vertices, int32_t drawCalls);
    void ResetFrame();
    void ResetMainThreadCounters();
    void CopyRenderCounters(const GfxDeviceStats& from);
    void CopyMainThreadCounters(const GfxDeviceStats& from);
    void BeginTiming();
    void EndTiming();
    void EndRenderThreadTiming();

    // Render counters.
    int32_t renderTargetChanges;
    int32_t vertexBufferUploads;
    int32_t vertexBufferUploadBytes;
    int32_t indexBufferUploads;
    int32_t indexBufferUploadBytes;
    int32_t drawBufferCalls;
    int32_t drawRanges;
    int32_t rangePrimitives;
    int32_t rangePrimitives2;
    int32_t rangeVertices;
    int32_t drawCalls;
    int32_t draws;
    int32_t primitives;
    int32_t vertices;
    int32_t batches;
    int32_t batchedDraws;
    int32_t batchedPrimitives;
    int32_t batchedVertices;
    int32_t counter;
    int64_t reportedValueA;
    int64_t dynamicBatchingTicks;
    int64_t reservedCounter;
    // Main-thread counters.
    int32_t shadowCasters;
    int64_t reportedValueB;
    int64_t clearTicks;
    // Screen memory.
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t frontBytesPerPixel;
    int32_t backBytesPerPixel;
    int32_t depthBytesPerPixel;
    int32_t samples;
    int32_t screenBytes;
    int64_t renderTextureBytes;
    uint8_t furtherRenderCounters[64];
    double timerStart;
    float timedSeconds;
    float renderThreadTimedSeconds;
    bool timing;

private:
    void RecomputeScreenBytes();
};
