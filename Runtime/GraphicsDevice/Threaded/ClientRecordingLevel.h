// One recording level of the threaded client: the stream its operations are written to, the
// parameter patches of a display list being recorded, and the state a list carries to its callers
// (the stage flags of the last shaders and the last stencil reference).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

// Patches are kept in one list per kind (GpuProgramPatchKind), in that order, as their values
// travel. The bytes one patch writes: a float, four floats, a matrix, a texture (two words of the binding
// and the texture id), a buffer handle.
inline constexpr uint32_t kDisplayListPatchValueSize[kPatchKindCount] = {4, 16, 64, 12, 4};

// A place in a display list's bytes where a shader property value was recorded.
struct DisplayListPatch
{
    int32_t valueOffset;    // offset of the value in the property sheet, or -1: find it by name
    int32_t nameId;         // property name id; a built-in id (top two bits not both 0) reads the built-ins
    uint64_t targetOffset;  // where the value goes in the list's bytes
    uint32_t textureA;      // texture patches: the first two words of the value written
    uint32_t textureB;
};
static_assert(sizeof(DisplayListPatch) == 24, "24-byte patches");

// True for the ids of built-in device parameters (vectors, matrices, textures).
inline bool IsBuiltinPropertyId(int32_t nameId) { return nameId != -1 && (uint32_t(nameId) & 0xC0000000u) != 0; }

class ClientRecordingLevel
{
public:
    // The level owns the stream it is given (allocated under kMemGfxThread).
    explicit ClientRecordingLevel(CommandStreamBuffer* stream);
    ~ClientRecordingLevel();
    ClientRecordingLevel(const ClientRecordingLevel&) = delete;
    ClientRecordingLevel& operator=(const ClientRecordingLevel&) = delete;

    // Empties the stream (keeping its memory), the patches, the called lists and the flags.
    void Reset();

    CommandStreamBuffer& GetStream() { return *m_Stream; }
    dynamic_array<DisplayListPatch>& GetPatches(int32_t kind) { return m_Patches[kind]; }
    const dynamic_array<DisplayListPatch>& GetPatches(int32_t kind) const { return m_Patches[kind]; }

    // The lists called while this level recorded, one reference each, which the new list takes over.
    dynamic_array<GfxDisplayList*> calledLists{kMemDynamicArray};
    bool notReplayable = false;
    bool stageFlagsValid = false;
    uint8_t stageFlags[kShaderStageCount] = {};
    int32_t stencilReferenceBits = 0;

private:
    CommandStreamBuffer* m_Stream;
    dynamic_array<DisplayListPatch> m_Patches[kPatchKindCount];
};
