#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include <cstring>
#include "Runtime/GraphicsDevice/GfxTime.h"

GfxDeviceStats::GfxDeviceStats()
    : screenWidth(64), screenHeight(64), frontBytesPerPixel(4), backBytesPerPixel(4), depthBytesPerPixel(4),
      samples(0), screenBytes(0xC000), renderTextureBytes(0), timerStart(0.0), timedSeconds(0.0f),
      renderThreadTimedSeconds(0.0f), timing(false)
{
    ResetFrame();
}

void GfxDeviceStats::SetScreenParams(int32_t width, int32_t height, int32_t backBytes, int32_t frontBytes,
                                     int32_t depthBytes, int32_t sampleCount)
{
    screenWidth = width;
    screenHeight = height;
    if (backBytes >= 0)
        backBytesPerPixel = backBytes;
    if (frontBytes >= 0)
        frontBytesPerPixel = frontBytes;
    if (depthBytes >= 0)
        depthBytesPerPixel = depthBytes;
    if (sampleCount >= 0)
        samples = sampleCount;
    RecomputeScreenBytes();
}

void GfxDeviceStats::RecomputeScreenBytes()
{
    int64_t sampleFactor = samples > 1 ? samples : 1;
    int64_t bytes = int64_t(screenWidth) * screenHeight *
                    (frontBytesPerPixel + sampleFactor * (backBytesPerPixel + depthBytesPerPixel));
    screenBytes = int32_t(bytes);
}

void GfxDeviceStats::AddDrawCall(int32_t prims, int32_t verts, int32_t calls)
{
    drawCalls += 1;
    draws += calls;
    primitives += prims;
    vertices += verts;
}

void GfxDeviceStats::AddBatch(int32_t prims, int32_t verts, int32_t calls)
{
    batches += 1;
    batchedDraws += calls;
    batchedPrimitives += prims;
    batchedVertices += verts;
}

void GfxDeviceStats::ResetFrame()
{
    renderTargetChanges = vertexBufferUploads = vertexBufferUploadBytes = 0;
    indexBufferUploads = indexBufferUploadBytes = 0;
    drawBufferCalls = drawRanges = rangePrimitives = rangePrimitives2 = rangeVertices = 0;
    drawCalls = draws = primitives = vertices = 0;
    batches = batchedDraws = batchedPrimitives = batchedVertices = 0;
    counter = 0;
    reportedValueA = dynamicBatchingTicks = reservedCounter = 0;
    shadowCasters = 0;
    reportedValueB = clearTicks = 0;
    std::memset(furtherRenderCounters, 0, sizeof(furtherRenderCounters));
}

void GfxDeviceStats::ResetMainThreadCounters()
{
    shadowCasters = 0;
    reportedValueB = 0;
    clearTicks = 0;
    timedSeconds = 0.0f;
}

void GfxDeviceStats::CopyRenderCounters(const GfxDeviceStats& from)
{
    renderTargetChanges = from.renderTargetChanges;
    vertexBufferUploads = from.vertexBufferUploads;
    vertexBufferUploadBytes = from.vertexBufferUploadBytes;
    indexBufferUploads = from.indexBufferUploads;
    indexBufferUploadBytes = from.indexBufferUploadBytes;
    drawBufferCalls = from.drawBufferCalls;
    drawRanges = from.drawRanges;
    rangePrimitives = from.rangePrimitives;
    rangePrimitives2 = from.rangePrimitives2;
    rangeVertices = from.rangeVertices;
    drawCalls = from.drawCalls;
    draws = from.draws;
    primitives = from.primitives;
    vertices = from.vertices;
    batches = from.batches;
    batchedDraws = from.batchedDraws;
    batchedPrimitives = from.batchedPrimitives;
    batchedVertices = from.batchedVertices;
    counter = from.counter;
    reportedValueA = from.reportedValueA;
    dynamicBatchingTicks = from.dynamicBatchingTicks;
    reservedCounter = from.reservedCounter;
    std::memcpy(furtherRenderCounters, from.furtherRenderCounters, sizeof(furtherRenderCounters));
    renderThreadTimedSeconds = from.renderThreadTimedSeconds;
}

void GfxDeviceStats::CopyMainThreadCounters(const GfxDeviceStats& from)
{
    shadowCasters = from.shadowCasters;
    reportedValueB = from.reportedValueB;
    clearTicks = from.clearTicks;
    timedSeconds = from.timedSeconds;
}

void GfxDeviceStats::BeginTiming()
{
    timing = true;
    timerStart = GetGfxSecondsSinceStart();
}

void GfxDeviceStats::EndTiming()
{
    timing = false;
    timedSeconds += float(GetGfxSecondsSinceStart() - timerStart);
}

void GfxDeviceStats::EndRenderThreadTiming()
{
    timing = false;
    renderThreadTimedSeconds += float(GetGfxSecondsSinceStart() - timerStart);
}
