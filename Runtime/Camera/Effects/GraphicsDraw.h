// The draw and render-target calls behind the script Graphics class and the command buffers:
// procedural geometry without vertex buffers (direct, or with arguments from a GPU buffer) and
// script render buffers made the active targets after they are checked; the script class's mesh
// draws, blits and random-write targets. Main thread only.
#pragma once
#include <cstdint>

struct RenderSurface;

// A script render buffer: its render texture's instance id (0 without one) and the device surface.
struct GraphicsRenderBuffer
{
    int32_t renderTextureID;
    RenderSurface* surface;
};

namespace Graphics
{
// Refused (with an error) for more than one instance without instancing.
void DrawProcedural(int32_t topology, int32_t vertexCount, int32_t instanceCount);
// Refused (with an error) without instancing or compute shaders, then for a zero buffer handle.
void DrawProceduralIndirect(int32_t topology, uint32_t bufferHandle, int32_t argumentOffset);
// The message of the first misuse of the buffers (the script call raises it as ArgumentException),
// null when they may be set. Only the first 8 colour buffers are looked at.
const char* CheckRenderTargetBuffers(int32_t colorCount, const GraphicsRenderBuffer* colors, const GraphicsRenderBuffer* depth);
// Makes the buffers active (the back buffer when the first has no render texture or is the
// screen's, or the device has no render-texture targets), with the load and store actions the
// surfaces were waiting for; every passed surface's pending actions are cleared.
void SetRenderTargetBuffers(int32_t colorCount, const GraphicsRenderBuffer* colors, const GraphicsRenderBuffer& depth, int32_t mipLevel,
                            int32_t cubeFace);
}

namespace VexelEngine
{
struct Matrix4x4;
struct Object_Instance;
struct RenderBuffer;
}
struct ManagedArray;
struct ManagedObjectHeader;
typedef uint8_t ManagedBool;

// The engine side of the script Graphics class's internal calls.
namespace GraphicsBindings
{
using VexelEngine::Matrix4x4;
using VexelEngine::Object_Instance;
// Draws with the current script material pass; without one logs "DrawMesh requires
// material.SetPass before!" and draws nothing. A null mesh raises the null-reference exception.
void INTERNAL_CALL_Internal_DrawMeshNow2(Object_Instance* mesh, Matrix4x4* matrix, int32_t materialIndex);
void Blit(Object_Instance* source, Object_Instance* dest);
// A null or destroyed material raises ArgumentException "material is null"; so does a null
// offsets array of the multi-tap blit ("offsets is null").
void Internal_BlitMaterial(Object_Instance* source, Object_Instance* dest, Object_Instance* material, int32_t pass, ManagedBool setRT);
void Internal_BlitMultiTap(Object_Instance* source, Object_Instance* dest, Object_Instance* material, ManagedArray* offsets);
void Internal_SetRTSimple(VexelEngine::RenderBuffer* color, VexelEngine::RenderBuffer* depth, int32_t mipLevel, int32_t cubeFace);
void Internal_SetNullRT();
void DrawProceduralIndirect(int32_t topology, ManagedObjectHeader* buffer, int32_t argumentOffset);
void ClearRandomWriteTargets();
// A missing buffer or native record raises NullReferenceException "GetRef".
void Internal_SetRandomWriteTargetBuffer(int32_t index, ManagedObjectHeader* buffer);
}

// Registers the rows of VEXEL_RENDER_LOOPS_INTERNAL_CALL_BINDINGS; the player runs it at start-up.
void RegisterGraphicsInternalCalls();
