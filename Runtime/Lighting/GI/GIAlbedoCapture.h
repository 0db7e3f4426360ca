// The albedo and emission of a realtime-GI system's surfaces, rendered with each material's meta
// pass in the system's realtime lightmap space, read back, dilated across chart gaps and box
// filtered down; and the CPU half of it (dilation and downsampling) on its own. Main thread only.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Vector4.h"

// One renderer drawn into a system's capture.
struct GIRendererAlbedoRecord
{
    int32_t instanceId = 0;
    float lightmapST[4] = {1, 1, 0, 0};   // the renderer's scale and offset in the system
    float secondST[4] = {1, 1, 0, 0};     // a terrain chunk's; 1, 1, 0, 0 otherwise
};
static_assert(sizeof(GIRendererAlbedoRecord) == 36, "36-byte albedo records");

// Meta pass control flags.
enum GIMetaControlFlags : uint32_t
{
    kGIMetaAlbedo = 1 << 0,
    kGIMetaRealtimeEmission = 1 << 1,
    kGIMetaBakedEmission = 1 << 2,
    kGIMetaStaticLightmapUV = 1 << 3
};

// The vectors the meta pass reads: vertex control (1, 0, 0, 0) for the static lightmap
// coordinates, else (0, 1, 0, 0); fragment control (albedo, emission, 0, 0).
Vector4f GIMetaVertexControl(uint32_t flags);
Vector4f GIMetaFragmentControl(uint32_t flags, bool albedoKind);
// Whether an emission capture with these flags draws a material with these lightmap flags
// (bit 0 realtime, bit 1 baked, bit 2 black).
bool GIEmissionDrawsMaterial(uint32_t controlFlags, uint32_t lightmapFlags);

// One dilation pass over RGBA8 texels: covered texels (alpha not 0) are copied; each other texel
// takes the alpha-weighted mean of the covered texels around it (3 x 3, clipped at the edges),
// only of its own chart when a chart map (one id per texel) is given; with none it is not written.
void GIDilatePass(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, const uint32_t* chartMap);
// A chart map of chartWidth x chartHeight ids resampled to width x height (nearest: each texel takes
// the id under its centre), for a capture rendered larger than its chart map.
void GIScaleChartMap(const uint32_t* charts, int32_t chartWidth, int32_t chartHeight, int32_t width, int32_t height, uint32_t* out);
// `passes` dilation passes, then `downsamples` 2 x 2 box steps (truncated means); the final
// (width >> downsamples) x (height >> downsamples) texels go to the destination.
void GIDilateAndDownsample(const uint8_t* image, int32_t width, int32_t height, int32_t downsamples, int32_t passes,
                           const uint32_t* chartMap, uint8_t* destination);

// Renders the records' meta passes at width x height and writes the processed texels (or, without
// the process flag, the image as rendered) to the destination. Albedo needs a real graphics
// device: on the null device the error is logged and false returned. False, destination untouched,
// without a temporary render texture or when the read-back fails.
bool CaptureGIAlbedo(int32_t width, int32_t height, const GIRendererAlbedoRecord* records, int32_t recordCount, uint8_t* destination,
                     int32_t downsamples, int32_t passes, uint32_t controlFlags, bool process, const uint32_t* chartMap);
bool CaptureGIEmission(int32_t width, int32_t height, const GIRendererAlbedoRecord* records, int32_t recordCount, uint8_t* destination,
                       int32_t downsamples, int32_t passes, uint32_t controlFlags, bool process, const uint32_t* chartMap);
