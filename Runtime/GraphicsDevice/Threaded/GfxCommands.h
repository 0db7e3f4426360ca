// The threaded device's command stream, shared by the writers (the client, its display lists and
// its dynamic vertex buffer) and the reader (the worker): the command ids, taken from the device
// operation list, the payload records with their sizes pinned, the one rule by which both sides
// reserve and read items, and the memory labels of the client objects that commands carry.
//
// A command is its 32-bit id followed by payload items. Every item is reserved and read with the
// stream's own rule (CommandStreamBuffer::GetWriteDataPointer / GetReadDataPointer) at the size and
// alignment of its C++ type: 4-byte values and records of 4-byte fields at the current position,
// pointers, 64-bit values and records holding them rounded up to 8. Both sides go through
// WriteCommandItem / ReadCommandItem below, so they advance by the same amounts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Memory/MemoryLabels.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDeviceOperations.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GfxDeviceStats;

// Command ids. The id of each recorded operation is the one the operation list gives it
// (kGfxCommand_<operation>; 0 for the operations the client answers itself). The commands that
// replay no operation of the list follow.
enum GfxCommandId : uint32_t
{
#define GFX_COMMAND_ID(name, ret, params, args, kind, cmd) kGfxCommand_##name = cmd,
    GFX_DEVICE_OPERATIONS(GFX_COMMAND_ID)
#undef GFX_COMMAND_ID
    kGfxCommandQuit = 10094,
    kGfxCommandDynamicChunkRelease = 10102,
    kGfxCommandDynamicChunkDraw = 10103,
    kGfxCommandCallDisplayList = 10105,
    kGfxCommandEndDisplayList = 10106,
    kGfxCommandEnterSecondaryStream = 10154,
    kGfxCommandLeaveSecondaryStream = 10155,

    kGfxCommandFirst = 10001,
    kGfxCommandLast = 10163,
    kGfxCommandRange = kGfxCommandLast - kGfxCommandFirst + 1
};

// The ids that name no command: a reader that meets one reports it.
inline constexpr uint32_t kGfxUndefinedCommands[] = {10002, 10092, 10107, 10108, 10109, 10110, 10111, 10112, 10118,
                                                     10119, 10120, 10121, 10122, 10123, 10124, 10125, 10126, 10148};

// Every id the operation list gives, in slot order (0 for unrecorded operations).
inline constexpr uint32_t kGfxListedCommands[] = {
#define GFX_LISTED_COMMAND(name, ret, params, args, kind, cmd) cmd,
    GFX_DEVICE_OPERATIONS(GFX_LISTED_COMMAND)
#undef GFX_LISTED_COMMAND
};

inline constexpr uint32_t kGfxCommandsWithoutOperation[] = {
    kGfxCommandQuit, kGfxCommandDynamicChunkRelease, kGfxCommandDynamicChunkDraw, kGfxCommandCallDisplayList,
    kGfxCommandEndDisplayList, kGfxCommandEnterSecondaryStream, kGfxCommandLeaveSecondaryStream};

constexpr bool IsUndefinedGfxCommand(uint32_t id)
{
    for (uint32_t undefined : kGfxUndefinedCommands)
        if (undefined == id)
            return true;
    return false;
}

// True for the ids a reader runs: inside 10001..10163 and not one of the undefined ids.
constexpr bool IsDefinedGfxCommand(uint32_t id)
{
    return id - uint32_t(kGfxCommandFirst) < uint32_t(kGfxCommandRange) && !IsUndefinedGfxCommand(id);
}

namespace gfxcommands_detail
{
// The listed ids and the extra ones together cover exactly the defined ids, each once.
constexpr bool ListCoversDefinedIds()
{
    int32_t seen[kGfxCommandRange] = {};
    for (uint32_t id : kGfxListedCommands)
        if (id != 0)
        {
            if (!IsDefinedGfxCommand(id))
                return false;
            ++seen[id - kGfxCommandFirst];
        }
    for (uint32_t id : kGfxCommandsWithoutOperation)
        ++seen[id - kGfxCommandFirst];
    for (uint32_t i = 0; i < kGfxCommandRange; ++i)
        if (seen[i] != (IsDefinedGfxCommand(kGfxCommandFirst + i) ? 1 : 0))
            return false;
    return true;
}
}
static_assert(gfxcommands_detail::ListCoversDefinedIds(), "every defined command id comes from the operation list or the extra ids, once");

// The reservation rule. A type of alignment 8 starts at a multiple of 8; everything else at the
// current (4-aligned) position. Every size is padded to 4 by the stream.
template<class T> constexpr uint32_t GfxCommandAlignment() { return alignof(T) > 4 ? 8u : 4u; }

template<class T> T* WriteCommandItem(CommandStreamBuffer& stream)
{
    static_assert(alignof(T) <= 8, "items align to 4 or 8");
    static_assert(std::is_trivially_copyable_v<T>, "items are copied as bytes");
    void* item = stream.GetWriteDataPointer(uint32_t(sizeof(T)), GfxCommandAlignment<T>());
    if constexpr (std::is_trivially_default_constructible_v<T>)
        return static_cast<T*>(item);
    else
        return new (item) T;
}
template<class T> void WriteCommandValue(CommandStreamBuffer& stream, const T& value)
{
    *WriteCommandItem<T>(stream) = value;
}
// Null when a view (a display list) ends before the item.
template<class T> const T* ReadCommandItem(CommandStreamBuffer& stream)
{
    return static_cast<const T*>(stream.GetReadDataPointer(uint32_t(sizeof(T)), GfxCommandAlignment<T>()));
}
// An array of `count` items as one block, at the alignment of one item.
template<class T> T* WriteCommandArray(CommandStreamBuffer& stream, uint32_t count)
{
    return static_cast<T*>(stream.GetWriteDataPointer(uint32_t(sizeof(T)) * count, GfxCommandAlignment<T>()));
}
template<class T> const T* ReadCommandArray(CommandStreamBuffer& stream, uint32_t count)
{
    return static_cast<const T*>(stream.GetReadDataPointer(uint32_t(sizeof(T)) * count, GfxCommandAlignment<T>()));
}

// A 4-byte item whose first byte is a flag (the other three are zero).
struct GfxCmdByteFlag
{
    uint8_t value;
    uint8_t padding[3];
};
static_assert(sizeof(GfxCmdByteFlag) == 4 && alignof(GfxCmdByteFlag) == 1, "a 4-byte item");

// Variable-length data blocks: blocks of at most half the stream (and every block while a display
// list is recorded) go inline, larger ones in the stream's chunked form; 4096-byte chunks.
enum : uint32_t
{
    kGfxStreamingChunkSize = 4096,
    kGfxStreamingAlignment = 4
};

// Memory labels of the client objects, for their allocation by the client and their release by
// the worker after a delete command.
inline constexpr MemoryLabel kGfxClientProxyLabel = kMemGfxThread;        // buffers, pose buffers, compute cells
inline constexpr MemoryLabel kGfxClientSurfaceLabel = kMemGfxDevice;      // ClientRenderSurface records

// Payload records ------------------------------------------------------------------------------

struct GfxCmdClear            // 10004
{
    uint32_t clearFlags;
    float color[4];
    float depth;
    int32_t stencil;
};
static_assert(sizeof(GfxCmdClear) == 28, "rec 28");

struct GfxCmdSetTextures      // 10026, then count TextureBinding records
{
    int32_t stage;
    int32_t count;
};
static_assert(sizeof(GfxCmdSetTextures) == 8 && sizeof(TextureBinding) == 12, "rec 8, then 12 per binding");

struct GfxCmdSetTextureParams // 10027
{
    TextureHandle texture;
    int32_t dimension;
    int32_t filterMode;
    int32_t wrapMode;
    int32_t anisotropy;
    float mipBias;
    uint8_t hasMipMaps;
    uint8_t padding[3];
    int32_t colorSpace;
    int32_t usage;
};
static_assert(sizeof(GfxCmdSetTextureParams) == 36, "rec 36");

struct GfxCmdCreateGpuProgram // 10030
{
    int32_t programType;
    uint32_t padding0;
    const char* source;
    uint32_t sourceLength;
    uint32_t padding1;
    CreateGpuProgramOutput* output;
    GpuProgram** result;
};
static_assert(sizeof(GfxCmdCreateGpuProgram) == 40 && alignof(GfxCmdCreateGpuProgram) == 8, "rec8 40");

// 10031: the six stages' programs and parameters; then per stage with a program its block size
// and block.
struct GfxCmdSetShaders
{
    GpuProgram* programs[kShaderStageCount];
    const GpuProgramParameters* parameters[kShaderStageCount];
};
static_assert(sizeof(GfxCmdSetShaders) == 96 && alignof(GfxCmdSetShaders) == 8, "rec8 96");

struct GfxCmdUpdateBuffer     // 10098, then the data when dataPresent
{
    GfxBuffer* buffer;
    int32_t usage;
    int32_t mode;
    uint64_t size;
    uint32_t flags;
    uint32_t dataPresent;
};
static_assert(sizeof(GfxCmdUpdateBuffer) == 32 && alignof(GfxCmdUpdateBuffer) == 8, "rec8 32");
// Bit 0 of the update flags: the caller keeps the data alive, so only its address travels.
enum : uint32_t { kGfxUpdateBufferByReference = 1 };

struct GfxCmdEndBufferWrite   // 10099, then `size` bytes
{
    GfxBuffer* buffer;
    uint64_t offset;
    uint64_t size;
};
static_assert(sizeof(GfxCmdEndBufferWrite) == 24 && alignof(GfxCmdEndBufferWrite) == 8, "rec8 24");

struct GfxCmdDrawBuffers      // 10101, then streams and ranges
{
    IndexBuffer* indices;
    uint32_t streamCount;
    uint32_t rangeCount;
    VertexDeclaration* declaration;
    ChannelAssigns channels;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdDrawBuffers) == 64 && alignof(GfxCmdDrawBuffers) == 8, "rec8 64");
static_assert(offsetof(GfxCmdDrawBuffers, channels) == 24, "the channel map after the declaration");
static_assert(sizeof(VertexStream) == 16 && alignof(VertexStream) == 8, "rec8 16 per vertex stream");
static_assert(sizeof(DrawRange) == 28, "rec 28 per draw range");
// The worker's fixed array of streams per draw.
enum : uint32_t { kGfxMaxDrawStreams = 8 };

struct GfxCmdBeginDynamicBatching // 10038
{
    ChannelAssigns channels;
    uint32_t sourceChannels;
    uint32_t stride;
    uint32_t padding0;
    VertexDeclaration* declaration;
    uint64_t maxVertices;
    uint64_t maxIndices;
    int32_t topology;
    uint32_t padding1;
};
static_assert(sizeof(GfxCmdBeginDynamicBatching) == 80 && alignof(GfxCmdBeginDynamicBatching) == 8, "rec8 80");

struct GfxCmdStatsTriple      // 10039, 10042
{
    int32_t primitives;
    int32_t vertices;
    int32_t drawCalls;
};
static_assert(sizeof(GfxCmdStatsTriple) == 12, "rec 12");

struct GfxCmdDynamicBatchMesh // 10040
{
    Matrix4x4f matrix;
    BatchVertexData vertices;
    uint32_t firstVertex;
    uint32_t vertexCount;
    const uint16_t* indices;
    uint32_t indexCount;
    int32_t transformType;
};
static_assert(sizeof(Matrix4x4f) == 64 && alignof(Matrix4x4f) == 4, "a matrix is 16 floats");
static_assert(sizeof(GfxCmdDynamicBatchMesh) == 112 && alignof(GfxCmdDynamicBatchMesh) == 8, "rec8 112");

struct GfxCmdSkinOnGPU        // 10050
{
    VertexStream source;
    VertexBuffer* skinStream;
    GPUSkinPoseBuffer* pose;
    VertexBuffer* destination;
    int32_t vertexCount;
    int32_t bonesPerVertex;
    uint32_t channelMask;
    uint8_t flush;
    uint8_t padding[3];
};
static_assert(sizeof(GfxCmdSkinOnGPU) == 56 && alignof(GfxCmdSkinOnGPU) == 8, "rec8 56");

static_assert(sizeof(RenderSurface) == 32, "the leading 32 bytes of a render-surface record");
static_assert(sizeof(RenderTargetSetup) == 112 && alignof(RenderTargetSetup) == 8, "rec8 112");

struct GfxCmdSurfacePair      // 10057
{
    RenderSurface* first;
    RenderSurface* second;
};
static_assert(sizeof(GfxCmdSurfacePair) == 16, "rec8 16");

struct GfxCmdSurfaceFlagBits  // 10058
{
    RenderSurface* surface;
    int32_t value;
    int32_t mask;
};
static_assert(sizeof(GfxCmdSurfaceFlagBits) == 16 && alignof(GfxCmdSurfaceFlagBits) == 8, "rec8 16");

struct GfxCmdRegisterNativeTexture // 10059
{
    TextureHandle texture;
    uint32_t padding0;
    intptr_t nativeTexture;
    int32_t dimension;
    uint8_t zero;
    uint8_t padding1[3];
};
static_assert(sizeof(GfxCmdRegisterNativeTexture) == 24 && alignof(GfxCmdRegisterNativeTexture) == 8, "rec8 24");

// Texture uploads. Their data always travels in the stream (inline or streamed), never by
// address: the callers' upload flags give bit 0 other meanings and free their data on return.
struct GfxCmdUploadTexture2D  // 10061, then dataSize bytes
{
    TextureHandle texture;
    int32_t dimension;
    int32_t dataSize;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    int32_t imageVariant;
    int32_t colorSpace;
};
static_assert(sizeof(GfxCmdUploadTexture2D) == 40, "rec 40");

struct GfxCmdUploadTextureSubData2D // 10062
{
    TextureHandle texture;
    int32_t dataSize;
    int32_t mipLevel;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t colorSpace;
};
static_assert(sizeof(GfxCmdUploadTextureSubData2D) == 36, "rec 36");

struct GfxCmdUploadTextureCube // 10063
{
    TextureHandle texture;
    int32_t dataSize;
    int32_t faceDataSize;
    int32_t faceWidth;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    int32_t colorSpace;
};
static_assert(sizeof(GfxCmdUploadTextureCube) == 32, "rec 32");

struct GfxCmdUploadTexture3D  // 10064
{
    TextureHandle texture;
    int32_t dataSize;
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
};
static_assert(sizeof(GfxCmdUploadTexture3D) == 32, "rec 32");

// 10066: the result is a value in the caller's frame, preset to a 1 x 1 tile, that the reader
// fills before it replies.
struct GfxCmdCreateSparseTexture
{
    TextureHandle texture;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    int32_t colorSpace;
    SparseTextureInfo* result;
};
static_assert(sizeof(GfxCmdCreateSparseTexture) == 32 && alignof(GfxCmdCreateSparseTexture) == 8, "rec8 32");
static_assert(sizeof(SparseTextureInfo) == 8, "two 32-bit tile sizes");

// 10067, then dataSize bytes when dataSize is not 0 (a tile without data is sent with size 0).
struct GfxCmdUploadSparseTextureTile
{
    TextureHandle texture;
    int32_t tileX;
    int32_t tileY;
    int32_t mipLevel;
    int32_t dataSize;
    int32_t rowPitch;
};
static_assert(sizeof(GfxCmdUploadSparseTextureTile) == 24, "rec 24");

// 10070, then the 36-byte statistics record when withStatistics is 1.
struct GfxCmdPresent
{
    uint8_t signal;
    uint8_t withStatistics;
    uint8_t padding[2];
    uint32_t presentCount;
};
static_assert(sizeof(GfxCmdPresent) == 8, "rec 8");
enum : uint32_t { kGfxPresentStatisticsSize = 36 };
struct GfxCmdPresentStatistics { uint8_t bytes[kGfxPresentStatisticsSize]; };

struct GfxCmdVector3          // 10074, 10075, 10077
{
    float x, y, z;
};
static_assert(sizeof(GfxCmdVector3) == 12, "rec 12");

struct GfxCmdVector4          // 10076
{
    float x, y, z, w;
};
static_assert(sizeof(GfxCmdVector4) == 16, "rec 16");

struct GfxCmdTexCoord         // 10078
{
    int32_t unit;
    float x, y, z;
};
static_assert(sizeof(GfxCmdTexCoord) == 16, "rec 16");

struct GfxCmdImmediateBegin   // 10079, then the channel map when present
{
    int32_t primitive;
    uint32_t hasChannels;
};
static_assert(sizeof(GfxCmdImmediateBegin) == 8, "rec 8");

struct GfxCmdReadPixels       // 10081
{
    int32_t x, y, width, height;
    uint8_t* destination;
    bool* result;
};
static_assert(sizeof(GfxCmdReadPixels) == 32 && alignof(GfxCmdReadPixels) == 8, "rec8 32");

struct GfxCmdReadbackImage    // 10082
{
    void* image;
    int32_t x, y, width, height, destX, destY;
    bool* result;
};
static_assert(sizeof(GfxCmdReadbackImage) == 40 && alignof(GfxCmdReadbackImage) == 8, "rec8 40");

struct GfxCmdGrab             // 10083
{
    RenderSurface* surface;
    RenderSurface* resolveSurface;
    int32_t x, y, width, height;
};
static_assert(sizeof(GfxCmdGrab) == 32 && alignof(GfxCmdGrab) == 8, "rec8 32");

struct GfxCmdNameHeader       // 10156: texture id and name length; then the name
{
    int32_t texture;
    uint32_t length;
};
static_assert(sizeof(GfxCmdNameHeader) == 8, "rec 8");

struct GfxCmdObjectName       // 10157, 10158, 10159: the object and the name length; then the name
{
    const void* object;
    uint32_t length;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdObjectName) == 16 && alignof(GfxCmdObjectName) == 8, "rec8 16");

struct GfxCmdResolveComputeResources // 10137
{
    void* program;  // the program cell
    void* kernel;
    void* constantBufferLayouts;
    void* globalValues;
    uint8_t flags;
    uint8_t padding[7];
};
static_assert(sizeof(GfxCmdResolveComputeResources) == 40 && alignof(GfxCmdResolveComputeResources) == 8, "rec8 40");

// 10142: per constant buffer, its cell and where its bytes lie in the data.
struct GfxCmdConstantBufferUpdate
{
    void* cell;
    uint32_t size;
    uint32_t offset;
    int32_t bindPoint;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdConstantBufferUpdate) == 24 && alignof(GfxCmdConstantBufferUpdate) == 8, "8 + 3 x 4 bytes");
// The worker's fixed arrays of constant buffers and compute bindings per call.
enum : uint32_t { kGfxMaxComputeListEntries = 16 };
// The four lists of 10144: textures, buffers, random-write targets and counters, each a count
// and its entries as the compute kernels hand them over.
static_assert(sizeof(ComputeTextureBinding) == 16 && sizeof(ComputeBufferBinding) == 16, "16-byte entries");

// 10162: the result slot is added so that the caller gets the worker's answer.
struct GfxCmdWaitForAsyncUpload
{
    AsyncUploadRecord* record;
    bool* result;
    int32_t fence;
    int32_t bufferSizeMB;
};
static_assert(sizeof(GfxCmdWaitForAsyncUpload) == 24 && alignof(GfxCmdWaitForAsyncUpload) == 8, "rec8 24");

// 10102, written by ThreadedDynamicVBO: then the vertex bytes and, with indices, the index bytes,
// both streamed.
struct GfxCmdDynamicChunkRelease
{
    uint32_t stride;
    uint32_t vertexCount;
    uint32_t indexCount;
    int32_t topology;
    DynamicVBOChunkHandle chunk;
};
static_assert(sizeof(GfxCmdDynamicChunkRelease) == 40 && alignof(GfxCmdDynamicChunkRelease) == 8, "rec8 40");

// 10103: then rangeCount 20-byte draw parameters.
struct GfxCmdDynamicChunkDraw
{
    ChannelAssigns channels;
    uint32_t sourceChannels;
    VertexDeclaration* declaration;
    DynamicVBOChunkHandle chunk;
    uint32_t rangeCount;
    uint32_t padding;
};
static_assert(sizeof(GfxCmdDynamicChunkDraw) == 80 && alignof(GfxCmdDynamicChunkDraw) == 8, "rec8 80");
static_assert(offsetof(GfxCmdDynamicChunkDraw, declaration) == 40 && offsetof(GfxCmdDynamicChunkDraw, chunk) == 48,
              "declaration and chunk at their places");

// A range of a chunk draw, as the caller gave it (stride, first vertex byte, vertex count, first
// index byte, index count).
typedef DynamicVBODrawRange GfxCmdDynamicDrawRange;
static_assert(sizeof(GfxCmdDynamicDrawRange) == 20 && alignof(GfxCmdDynamicDrawRange) == 4, "rec 20");

static_assert(sizeof(GeometryJobData) == 72 && alignof(GeometryJobData) == 8, "the job records travel whole");
static_assert(sizeof(DynamicVBOChunkHandle) == 24, "rec8 24");
static_assert(sizeof(VertexChannelLayout) == 32, "rec 32");
