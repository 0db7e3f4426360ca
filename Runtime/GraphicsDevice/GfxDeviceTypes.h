// The records that cross the graphics device interface: handles, render surfaces, state
// descriptors, render-target set-ups, vertex streams, draw ranges and buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

typedef int32_t TextureHandle;
typedef int32_t ComputeBufferID;
typedef void* ComputeProgramHandle;

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5
};

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4
};

enum ShaderStage : int32_t
{
    kShaderVertex = 0,
    kShaderFragment,
    kShaderHull,
    kShaderDomain,
    kShaderGeometry,
    kShaderCompute,
    kShaderStageCount
};

// Integer rectangle: x, y, width, height.
struct RectInt
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const RectInt& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

enum RenderSurfaceFlags : uint32_t
{
    kRenderSurfaceCreationFailed = 0x40
};

// One colour or depth render target. Back ends may append fields; the base copies and frees
// records with GetRenderSurfaceStructSize bytes.
struct RenderSurface
{
    TextureHandle texture;
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t samples;
    uint32_t flags;
    int32_t dimension;
    uint8_t loadAction;
    uint8_t storeAction;
    uint8_t colorSurface;
    uint8_t backBuffer;
};

enum { kMaxSupportedRenderTargets = 8 };

enum RenderTargetSetupFlags : uint32_t
{
    kRenderTargetForceSet = 0x10
};

struct RenderTargetSetup
{
    RenderSurface* color[kMaxSupportedRenderTargets] = {};
    RenderSurface* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;
    uint32_t flags = 0;
    uint8_t colorLoadAction[kMaxSupportedRenderTargets] = {};
    uint8_t colorStoreAction[kMaxSupportedRenderTargets] = {};
    uint8_t depthLoadAction = 0;
    uint8_t depthStoreAction = 0;
};

// Builds a set-up for the given surfaces, moving their pending load and store actions into it.
RenderTargetSetup MakeRenderTargetSetup(int32_t colorCount, RenderSurface** colors, RenderSurface* depth,
                                        int32_t mipLevel, int32_t cubeFace, uint32_t flags);

struct GfxBlendStateDesc
{
    int32_t renderTargetWriteMask = 0xF;
    uint8_t srcBlend = 1, dstBlend = 0, srcBlendAlpha = 1, dstBlendAlpha = 0;
    uint8_t blendOp = 0, blendOpAlpha = 0;
    uint8_t alphaToMask = 0;
    uint8_t padding = 0;
    bool operator==(const GfxBlendStateDesc& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};

struct GfxDepthStateDesc
{
    uint8_t depthWrite = 1;
    uint8_t depthFunc = 4;
    bool operator==(const GfxDepthStateDesc& o) const { return depthWrite == o.depthWrite && depthFunc == o.depthFunc; }
};

struct GfxStencilStateDesc
{
    uint8_t stencilEnable = 0, readMask = 0xFF, writeMask = 0xFF;
    uint8_t stencilFuncFront = 8, stencilPassOpFront = 0, stencilFailOpFront = 0, stencilZFailOpFront = 0;
    uint8_t stencilFuncBack = 8, stencilPassOpBack = 0, stencilFailOpBack = 0, stencilZFailOpBack = 0;
    bool operator==(const GfxStencilStateDesc& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};

struct GfxRasterStateDesc
{
    int32_t cullMode = 2;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
    bool operator==(const GfxRasterStateDesc& o) const
    {
        return cullMode == o.cullMode && depthBias == o.depthBias && slopeScaledDepthBias == o.slopeScaledDepthBias;
    }
};

// Cached state objects: each begins with its descriptor, so equal descriptors share one object.
struct GfxBlendState { GfxBlendStateDesc desc; };
struct GfxDepthState { GfxDepthStateDesc desc; };
struct GfxStencilState { GfxStencilStateDesc desc; };
struct GfxRasterState { GfxRasterStateDesc desc; };

// Where a program takes one built-in per-object matrix; index -1 when it does not use it.
struct BuiltinMatrixBinding
{
    int32_t index = -1;
    int16_t rowCount = 0;
    int16_t columnCount = 0;
    int32_t constantBuffer = 0;
};

enum { kBuiltinInstanceMatrixCount = 6 };

struct TextureBinding
{
    int32_t unit;
    int32_t sampler;
    TextureHandle texture;
};

// Buffers that the device creates: kind 0 vertex buffers, 1 index buffers. Each is linked into
// the device's live list of its kind.
class GfxBuffer
{
public:
    enum Kind : int32_t { kVertexBuffer = 0, kIndexBuffer = 1 };

    explicit GfxBuffer(Kind kind) : m_Kind(kind) {}
    virtual ~GfxBuffer() {}
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    Kind GetKind() const { return m_Kind; }
    bool IsLinked() const { return m_Next != nullptr; }
    GfxBuffer* GetNextLink() const { return m_Next; }

private:
    friend class GfxDevice;
    GfxBuffer* m_Prev = nullptr;
    GfxBuffer* m_Next = nullptr;
    Kind m_Kind;
};

class VertexBuffer : public GfxBuffer
{
public:
    VertexBuffer() : GfxBuffer(kVertexBuffer) {}
};

class IndexBuffer : public GfxBuffer
{
public:
    IndexBuffer() : GfxBuffer(kIndexBuffer) {}
};

struct VertexStream
{
    VertexBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

struct DrawRange
{
    uint32_t topology = 0;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 1;
};
static_assert(sizeof(DrawRange) == 28, "seven words");

// Which source vertex channel feeds each shader input (-1 none).
struct ChannelAssigns
{
    enum { kInputCount = 28 };
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;
    int8_t sources[kInputCount];

    ChannelAssigns() { std::memset(sources, -1, sizeof(sources)); }
    void Bind(int32_t source, int32_t input)
    {
        sources[input] = int8_t(source);
        targetMask |= 1u << input;
        sourceMask |= 1u << source;
    }
    bool operator==(const ChannelAssigns& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};
static_assert(sizeof(ChannelAssigns) == 36, "the channel map crosses the command stream as 36 bytes");

// A vertex channel layout: per channel a stream, offset, format and dimension, compared byte-wise.
struct VertexChannelLayout
{
    struct Channel { uint8_t stream, offset, format, dimension; };
    Channel channels[8] = {};
    bool operator<(const VertexChannelLayout& o) const { return std::memcmp(this, &o, sizeof(*this)) < 0; }
    bool operator==(const VertexChannelLayout& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};
static_assert(sizeof(VertexChannelLayout) == 32, "32 bytes");

class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() {}
};

// A device's buffer of skinning poses; back ends (and the threaded client) derive their own.
class GPUSkinPoseBuffer
{
public:
    // Bones the buffer holds as last updated (back ends may round the count up).
    virtual int32_t GetBoneCount() const { return 0; }
    virtual ~GPUSkinPoseBuffer() {}
};

class GfxDisplayList;
class ShaderSubProgram;
class GpuProgram;
class GpuProgramParameters;
struct BuiltinShaderParams;
struct CreateGpuProgramOutput;
class DynamicVBO;
struct DynamicVBOChunkHandle;
struct GeometryJobData;
struct AsyncUploadRecord;
struct JobSyncPoint;
typedef JobSyncPoint JobFence;

typedef void (*GeometryJobFunc)(void* output);
typedef void (*GfxPluginCallback)(int32_t eventId);
typedef void (*GfxAsyncCallback)(void* userData);

class ThreadSharedObject;
typedef ThreadSharedObject GfxSharedData;

// Tile size of a sparse texture.
struct SparseTextureInfo
{
    int32_t tileWidth = 1;
    int32_t tileHeight = 1;
};

// The resource lists of one compute dispatch, as the compute kernels hand them over.
// Entries of the binding lists of ComputeResourceBindings. A texture: its handle, dimension,
// texture unit and sampler-state index. A buffer: its ID, the storage binding and its counter's
// binding and byte offset (-1 without a counter). A random-write target is a buffer entry whose
// binding is a storage binding, or, when negative, the image unit (binding & 0x7FFFFFFF) of the
// texture handle in `buffer`.
struct ComputeTextureBinding
{
    TextureHandle texture;
    int32_t dimension;
    int32_t unit;
    int32_t samplerIndex;
};
struct ComputeBufferBinding
{
    ComputeBufferID buffer;
    int32_t binding;
    int32_t counterBinding;
    int32_t counterOffset;
};

struct ComputeResourceBindings
{
    int32_t textureCount = 0;
    const void* textures = nullptr;
    int32_t bufferCount = 0;
    const void* buffers = nullptr;
    int32_t randomWriteCount = 0;
    const void* randomWrites = nullptr;
    int32_t counterCount = 0;
    const void* counters = nullptr;
};

// Vertex data of one mesh handed to dynamic batching: interleaved vertices whose first channel
// is the position (three floats); the other channels are copied as they are.
struct BatchVertexData
{
    const uint8_t* data = nullptr;
    uint32_t stride = 0;
    uint32_t channelMask = 0;
    uint32_t vertexCount = 0;
};
