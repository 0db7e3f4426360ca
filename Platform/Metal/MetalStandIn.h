// The Linux stand-in of the Metal interface. It rasterises nothing: buffers and textures live in
// host memory, encoders record every call and the state bound at each draw, and a committed
// command buffer performs its clears, resolves, blit copies and mipmap generation (box filter,
// RGBA8 and BGRA8) and fills contents the pass did not need with 0xCD. Completion handlers run on
// a completion thread of the stand-in. Misuse that the platform's validation layer would report
// goes into a validation log that tests read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/Metal/MetalApi.h"

enum MetalStandInCompletion : int32_t
{
    kMetalCompleteAtOnce = 0,       // a committed buffer completes right away
    kMetalCompleteOnDemand = 1,     // buffers complete when MetalStandInCompletePending runs
    kMetalCompleteFramesBehind = 2  // a buffer completes once `framesBehind` later ones were committed
};

struct MetalStandInSettings
{
    MetalStandInCompletion completion = kMetalCompleteAtOnce;
    uint32_t framesBehind = 2;
    // Libraries fail to compile (with an error naming the reason).
    bool failLibraries = false;
    // Every pipeline is refused, as a device refuses one it cannot build.
    bool refusePipelines = false;
    // Whether the device answers `supportsTextureSampleCount:`, and which counts it accepts (bit n: n samples).
    bool answersSampleCountQuery = true;
    uint32_t sampleCountMask = (1u << 1) | (1u << 2) | (1u << 4);
};

// Settings of devices made from now on and of completion; the defaults until changed.
void MetalStandInConfigure(const MetalStandInSettings& settings);
const MetalStandInSettings& MetalStandInGetSettings();

// The framework bundle: answers `classNamed:` for the 14 descriptor classes.
const MetalBundle* MetalStandInBundle();
// "MTLCreateSystemDefaultDevice": a new device owned by the caller.
MetalDevice* MetalStandInCreateSystemDefaultDevice();

// Completes every committed buffer still waiting (on-demand and frames-behind modes).
void MetalStandInCompletePending();
// Waits until the handlers of every buffer already due to complete have run.
void MetalStandInWaitForHandlers();
// Completes everything and waits until every completion handler has run.
void MetalStandInWaitIdle();

// The validation log: one line per misuse, in order.
std::vector<std::string> MetalStandInValidationLog();
void MetalStandInClearValidationLog();

// What encoders recorded. A call: its selector and up to four arguments as integers (objects as
// their addresses, floats by value bits).
struct MetalRecordedCall
{
    const char* selector;
    uint64_t args[4];
};

struct MetalRecordedBuffer
{
    const MetalBuffer* buffer = nullptr;
    uint64_t offset = 0;
};

// The state bound at one draw.
struct MetalRecordedDraw
{
    const MetalRenderPipelineState* pipeline = nullptr;
    const MetalDepthStencilState* depthStencil = nullptr;
    uint32_t stencilReference = 0;
    MetalCullMode cullMode = kMetalCullModeNone;
    MetalWinding winding = kMetalWindingClockwise;
    float depthBias = 0.0f, slopeScale = 0.0f, clamp = 0.0f;
    MetalTriangleFillMode fillMode = kMetalTriangleFillModeFill;
    MetalViewport viewport;
    MetalScissorRect scissor;
    MetalRecordedBuffer vertexBuffers[kMetalMaxBufferIndex + 1];
    MetalRecordedBuffer fragmentBuffers[kMetalMaxBufferIndex + 1];
    const MetalTexture* fragmentTextures[32] = {};
    const MetalSamplerState* fragmentSamplers[32] = {};
    MetalPrimitiveType primitive = kMetalPrimitiveTypeTriangle;
    bool indexed = false;
    uint64_t count = 0;       // index count or vertex count
    uint64_t first = 0;       // vertex start or index buffer offset
    const MetalBuffer* indexBuffer = nullptr;
};

struct MetalRecordedAttachment
{
    const MetalTexture* texture = nullptr;
    const MetalTexture* resolveTexture = nullptr;
    MetalPixelFormat format = kMetalPixelFormatInvalid;
    uint64_t level = 0, slice = 0;
    MetalLoadAction loadAction = kMetalLoadActionDontCare;
    MetalStoreAction storeAction = kMetalStoreActionDontCare;
    MetalClearColor clearColor;
    double clearDepth = 1.0;
    uint32_t clearStencil = 0;
};

// One encoder: a render pass (with its attachments) or a blit pass.
struct MetalRecordedPass
{
    bool blit = false;
    MetalRecordedAttachment colors[kMetalMaxColorAttachments];
    MetalRecordedAttachment depth;
    MetalRecordedAttachment stencil;
    std::vector<MetalRecordedCall> calls;
    std::vector<MetalRecordedDraw> draws;

    int32_t CountCalls(const char* selector) const;
};

// Every pass encoded since the last clear, in encoding order, and the bytes recorded for them.
const std::vector<MetalRecordedPass>& MetalStandInRecordedPasses();
uint64_t MetalStandInRecordedBytes();
void MetalStandInClearRecording();
// Empties the calls and draws recorded so far but keeps the passes, so open encoders go on recording.
void MetalStandInTrimRecording();

// Stand-in views of the objects the device made, for tests.
struct MetalPipelineSnapshot
{
    struct Color
    {
        MetalPixelFormat pixelFormat;
        bool blendingEnabled;
        uint64_t rgbBlendOperation, alphaBlendOperation;
        uint64_t sourceRGBBlendFactor, sourceAlphaBlendFactor, destinationRGBBlendFactor, destinationAlphaBlendFactor;
        uint64_t writeMask;
    };
    struct Attribute { MetalVertexFormat format; uint64_t offset, bufferIndex; };
    struct Layout { uint64_t stride; MetalVertexStepFunction stepFunction; uint64_t stepRate; };
    int32_t colorCount = 0;  // attachments set
    Color colors[kMetalMaxColorAttachments] = {};
    bool hasAttribute[kMetalMaxVertexAttributes] = {};
    Attribute attributes[kMetalMaxVertexAttributes] = {};
    bool hasLayout[kMetalMaxBufferIndex + 1] = {};
    Layout layouts[kMetalMaxBufferIndex + 1] = {};
    MetalPixelFormat depthFormat = kMetalPixelFormatInvalid;
    MetalPixelFormat stencilFormat = kMetalPixelFormatInvalid;
    uint64_t sampleCount = 1;
    std::string vertexFunction, fragmentFunction;
    // Which functions the pipeline was made from, for identity only (not held).
    const MetalFunction* vertex = nullptr;
    const MetalFunction* fragment = nullptr;
};
const MetalPipelineSnapshot* MetalStandInPipelineSnapshot(const MetalRenderPipelineState* state);

struct MetalStencilSnapshot
{
    bool present = false;
    uint64_t compare = 0, fail = 0, depthFail = 0, pass = 0;
    uint32_t readMask = 0, writeMask = 0;
};
struct MetalDepthStencilSnapshot
{
    uint64_t depthCompareFunction = 0;
    bool depthWriteEnabled = false;
    MetalStencilSnapshot front, back;
};
const MetalDepthStencilSnapshot* MetalStandInDepthStencilSnapshot(const MetalDepthStencilState* state);

struct MetalSamplerSnapshot
{
    uint64_t minFilter, magFilter, mipFilter, sAddressMode, tAddressMode, rAddressMode, maxAnisotropy;
};
const MetalSamplerSnapshot* MetalStandInSamplerSnapshot(const MetalSamplerState* state);

// Bytes per pixel of a pixel format the stand-in stores (0: a block format or one it does not store).
uint32_t MetalStandInBytesPerPixel(MetalPixelFormat format);
// How the stand-in stores a format: block size in texels (1 x 1 for pixel formats), bytes per block
// (0: not stored) and the fewest blocks a level's side holds.
struct MetalStandInFormatInfo
{
    uint32_t blockWidth = 1, blockHeight = 1, bytesPerBlock = 0, minBlocks = 1;
};
MetalStandInFormatInfo MetalStandInGetFormatInfo(MetalPixelFormat format);
