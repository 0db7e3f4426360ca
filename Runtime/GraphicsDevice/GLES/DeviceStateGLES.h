// GLESDeviceState: the OpenGL ES device's cached render state. It owns the immutable state objects
// (one per distinct descriptor), remembers the current ones, the bound program with its built-in
// matrix slots, the texture units and the matrices, so that the device skips every GL call that
// would change nothing. The helpers below bind programs and textures through it and reset it.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GLES/EnumTranslationGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"

class GpuProgram;
class GfxDeviceGLES;

// GL forms of the depth and raster objects (blend and stencil forms live with the enum tables).
struct GfxDepthStateGLES : GfxDepthState
{
    uint16_t function;  // GL compare enum; unused when the descriptor's function is 0 (no test)
};
struct GfxRasterStateGLES : GfxRasterState
{
};

// The six built-in matrices a program may take, in slot order.
enum GLESBuiltinMatrix : int32_t
{
    kGLESMatrixMVP = 0,                // "glstate_matrix_mvp"
    kGLESMatrixModelView = 1,          // "glstate_matrix_modelview0"
    kGLESMatrixObject2World = 2,       // "_Object2World"
    kGLESMatrixWorld2Object = 3,       // "_World2Object"
    kGLESMatrixTransModelView = 4,     // "glstate_matrix_transpose_modelview0"
    kGLESMatrixInvTransModelView = 5,  // "glstate_matrix_invtrans_modelview0"
    kGLESBuiltinMatrixCount = 6
};

// Where a program takes one built-in matrix: a uniform location (constant buffer key 0) or an
// offset into the constant buffer of the key (name ID in the low 16 bits, size in the high 16).
// A negative location means the program does not use the matrix.
struct GLESBuiltinMatrixSlot
{
    int32_t location = -1;
    int32_t constantBuffer = 0;
};

enum GLESMatrixDirtyBits : uint32_t
{
    kGLESWorldDirty = 1,
    kGLESViewDirty = 2,
    kGLESProjectionDirty = 4,
    kGLESAllMatricesDirty = 7
};

// A texture unit as the device last bound it.
struct GLESTextureUnitRecord
{
    uint32_t texture = kGLESNoObject;  // all ones: unknown
    uint32_t samplerIndex = 4;         // 0 to 3 the device's sampler objects, 4 none
    uint32_t dimension = 0;
};

enum { kGLESSamplerStateNone = 4, kGLESSamplerStateCount = 4, kGLESRandomWriteCount = 8 };

struct GLESDeviceState
{
    GLESApi* api = nullptr;

    Matrix4x4f world, projection, worldView;
    uint32_t matrixDirty = kGLESAllMatricesDirty;

    GLESTextureUnitRecord units[kGLESTextureUnitCount];
    int32_t unitsInUse = 0;
    int32_t activeUnit = -1;
    uint32_t samplers[kGLESSamplerStateCount] = {};

    // The bound program: its GL name (0 none), the engine program behind it (may be null when GL
    // code binds a program of its own), the stages it has and its built-in matrix slots.
    uint32_t program = 0;
    GpuProgram* gpuProgram = nullptr;
    uint32_t programStages = 0;  // bit n: ShaderStage n
    GLESBuiltinMatrixSlot matrixSlots[kGLESBuiltinMatrixCount];
    uint32_t matrixSlotMask = 0;  // bit n: matrix slot n has a location

    const GfxDepthStateGLES* depth = nullptr;
    const GfxStencilStateGLES* stencil = nullptr;
    const GfxBlendStateGLES* blend = nullptr;
    const GfxRasterStateGLES* raster = nullptr;
    const GfxRasterStateGLES* requestedRaster = nullptr;  // before the global bias and cull override

    const GfxDepthStateGLES* depthDisabled = nullptr;
    const GfxBlendStateGLES* noColorWrite = nullptr;

    RectInt viewport, scissor;
    int32_t stencilReference = -1;
    uint8_t negativeScaleFlip = 0;
    uint8_t scissorEnabled = 0;
    uint8_t srgbWriteRequested = 0;
    int32_t srgbWriteApplied = -1;
    int32_t targetIsLinear = -1;

    // Random writes and barrier epochs: kept for the compute path, which binds and reads them.
    int32_t highestRandomWrite = -1;
    int32_t randomWriteTextures[kGLESRandomWriteCount] = {};
    int32_t randomWriteBuffers[kGLESRandomWriteCount] = {};
    uint64_t barrierEpochs[kGLESBarrierKindCount] = {};
    uint64_t currentEpoch = 1;
    uint32_t pendingBarriers = 0;
    uint32_t barrierMask = 0;
};

// The four state sets: each object stored once, keyed by its descriptor's bytes, freed with the set.
class GLESStateObjectSets
{
public:
    GLESStateObjectSets() = default;
    ~GLESStateObjectSets();
    GLESStateObjectSets(const GLESStateObjectSets&) = delete;
    GLESStateObjectSets& operator=(const GLESStateObjectSets&) = delete;

    // Null, with an error logged, for a descriptor holding a value outside its GL table.
    const GfxBlendStateGLES* Blend(const GfxBlendStateDesc& desc);
    const GfxDepthStateGLES* Depth(const GfxDepthStateDesc& desc);
    const GfxStencilStateGLES* Stencil(const GfxStencilStateDesc& desc);
    const GfxRasterStateGLES* Raster(const GfxRasterStateDesc& desc);
    size_t Count() const { return m_Blend.size() + m_Depth.size() + m_Stencil.size() + m_Raster.size(); }

private:
    template<class Desc> using Key = std::array<uint8_t, sizeof(Desc)>;
    template<class Desc> static Key<Desc> MakeKey(const Desc& desc);
    std::map<Key<GfxBlendStateDesc>, GfxBlendStateGLES*> m_Blend;
    std::map<Key<GfxDepthStateDesc>, GfxDepthStateGLES*> m_Depth;
    std::map<Key<GfxStencilStateDesc>, GfxStencilStateGLES*> m_Stencil;
    std::map<Key<GfxRasterStateDesc>, GfxRasterStateGLES*> m_Raster;
};

// Makes the program current (a program already current is bound again only where the driver needs
// it), sets its patch size with tessellation, and marks the built-in matrices dirty so they are
// uploaded to it before the next draw.
void UseProgramForDevice(GLESDeviceState& state, uint32_t program, bool hasTessellation, int32_t patchVertices);
// Binds the texture (GL name, dimension 2 3 or 4) on the unit with sampler-state index 0 to 4,
// issuing only the unit change, sampler bind and texture bind that differ from the unit's record.
// An out-of-range unit or sampler index is refused with an error and no GL call.
bool SetTextureForDevice(GLESDeviceState& state, uint32_t texture, int32_t dimension, int32_t unit, int32_t samplerIndex);
// Resets GL and the call layer's caches to their defaults and makes the default state objects current.
void ResetDeviceState(GLESDeviceState& state, GLESStateObjectSets& sets);
// Forgets every cached unit, program and render-state value, then ResetDeviceState.
void InvalidateDeviceState(GLESDeviceState& state, GLESStateObjectSets& sets);
// Deletes the device's sampler objects (the context is current).
void DeleteDeviceSamplers(GLESDeviceState& state);

// The device state of the running GLES device; null when none runs.
GLESDeviceState* GetCurrentGLESDeviceState();
void SetCurrentGLESDeviceState(GLESDeviceState* state);
