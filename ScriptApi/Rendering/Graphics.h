// VexelEngine.Graphics: mesh draws with the current material pass (DrawMeshNow draws every
// submesh, index -1), procedural and texture draws, blits (with a material and no pass: every
// pass, into the destination made the active target), multi-tap blits, render targets from a
// render texture or its buffers (a missing or destroyed texture makes the back buffer the target)
// and random-write targets; with the engine's MeshTopology and CubemapFace enumerations. Static
// members, internal calls.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/RenderTexture.h"

namespace VexelEngine
{
    struct InternalDrawTextureArguments;

    extern ManagedClassRecord Graphics_Class;
    extern ManagedClassRecord MeshTopology_Class;
    extern ManagedClassRecord CubemapFace_Class;

    void Graphics_DrawMeshNow(void*, Object_Instance* mesh, Matrix4x4 matrix, const MethodRecord* method);
    void Graphics_Internal_DrawMeshNow2(void*, Object_Instance* mesh, Matrix4x4 matrix, int32_t materialIndex, const MethodRecord* method);
    void Graphics_DrawProceduralIndirect(void*, int32_t topology, ManagedObjectHeader* bufferWithArgs, int32_t argsOffset, const MethodRecord* method);
    void Graphics_DrawTexture(void*, InternalDrawTextureArguments* arguments, const MethodRecord* method);
    void Graphics_Blit(void*, Object_Instance* source, Object_Instance* dest, const MethodRecord* method);
    void Graphics_Blit_Material(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, const MethodRecord* method);
    void Graphics_Blit_Pass(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, int32_t pass, const MethodRecord* method);
    void Graphics_Internal_BlitMaterial(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, int32_t pass,
                                        ManagedBool setRT, const MethodRecord* method);
    void Graphics_BlitMultiTap(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, ManagedArray* offsets,
                               const MethodRecord* method);
    void Graphics_Internal_BlitMultiTap(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, ManagedArray* offsets,
                                        const MethodRecord* method);
    void Graphics_SetRenderTarget(void*, Object_Instance* rt, const MethodRecord* method);
    void Graphics_SetRenderTargetFromTexture(void*, Object_Instance* rt, int32_t mipLevel, int32_t face, const MethodRecord* method);
    void Graphics_SetRenderTargetFromBuffers(void*, RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, int32_t face,
                                             const MethodRecord* method);
    void Graphics_Internal_SetRTSimple(void*, RenderBuffer* color, RenderBuffer* depth, int32_t mipLevel, int32_t face, const MethodRecord* method);
    void Graphics_Internal_SetNullRT(void*, const MethodRecord* method);
    void Graphics_SetRandomWriteTarget(void*, int32_t index, ManagedObjectHeader* uav, const MethodRecord* method);
    void Graphics_Internal_SetRandomWriteTargetBuffer(void*, int32_t index, ManagedObjectHeader* uav, const MethodRecord* method);
    void Graphics_ClearRandomWriteTargets(void*, const MethodRecord* method);

    void DefineGraphicsClasses(ManagedImage* image);
}
