#include "ScriptApi/Rendering/Graphics.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/Rendering/ComputeBuffer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Texture.h"

namespace VexelEngine
{
    ManagedClassRecord Graphics_Class;
    ManagedClassRecord MeshTopology_Class;
    ManagedClassRecord CubemapFace_Class;

    void Graphics_DrawMeshNow(void*, Object_Instance* mesh, Matrix4x4 matrix, const MethodRecord*)
    {
        Graphics_Internal_DrawMeshNow2(nullptr, mesh, matrix, -1, nullptr);
    }

    void Graphics_Internal_DrawMeshNow2(void*, Object_Instance* mesh, Matrix4x4 matrix, int32_t materialIndex, const MethodRecord*)
    {
        VEXEL_ICALL(Graphics_INTERNAL_CALL_Internal_DrawMeshNow2)(mesh, &matrix, materialIndex);
    }

    void Graphics_DrawProceduralIndirect(void*, int32_t topology, ManagedObjectHeader* bufferWithArgs, int32_t argsOffset, const MethodRecord*)
    {
        VEXEL_ICALL(Graphics_DrawProceduralIndirect)(topology, bufferWithArgs, argsOffset);
    }

    void Graphics_DrawTexture(void*, InternalDrawTextureArguments* arguments, const MethodRecord*) { VEXEL_ICALL(Graphics_DrawTexture)(arguments); }

    void Graphics_Blit(void*, Object_Instance* source, Object_Instance* dest, const MethodRecord*) { VEXEL_ICALL(Graphics_Blit)(source, dest); }

    void Graphics_Blit_Material(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, const MethodRecord*)
    {
        Graphics_Internal_BlitMaterial(nullptr, source, dest, material, -1, 1, nullptr);
    }

    void Graphics_Blit_Pass(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, int32_t pass, const MethodRecord*)
    {
        Graphics_Internal_BlitMaterial(nullptr, source, dest, material, pass, 1, nullptr);
    }

    void Graphics_Internal_BlitMaterial(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, int32_t pass,
                                        ManagedBool setRT, const MethodRecord*)
    {
        VEXEL_ICALL(Graphics_Internal_BlitMaterial)(source, dest, material, pass, setRT);
    }

    void Graphics_BlitMultiTap(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, ManagedArray* offsets,
                               const MethodRecord*)
    {
        Graphics_Internal_BlitMultiTap(nullptr, source, dest, material, offsets, nullptr);
    }

    void Graphics_Internal_BlitMultiTap(void*, Object_Instance* source, Object_Instance* dest, Object_Instance* material, ManagedArray* offsets,
                                        const MethodRecord*)
    {
        VEXEL_ICALL(Graphics_Internal_BlitMultiTap)(source, dest, material, offsets);
    }

    void Graphics_SetRenderTarget(void*, Object_Instance* rt, const MethodRecord*) { Graphics_SetRenderTargetFromTexture(nullptr, rt, 0, -1, nullptr); }

    void Graphics_SetRenderTargetFromTexture(void*, Object_Instance* rt, int32_t mipLevel, int32_t face, const MethodRecord*)
    {
        // A null reference, or one whose engine texture is gone, targets the back buffer.
        if (!Object_op_Implicit(nullptr, rt, nullptr))
        {
            Graphics_Internal_SetNullRT(nullptr, nullptr);
            return;
        }
        RenderBuffer color = RenderTexture_get_colorBuffer(rt, nullptr);
        RenderBuffer depth = RenderTexture_get_depthBuffer(rt, nullptr);
        Graphics_Internal_SetRTSimple(nullptr, &color, &depth, mipLevel, face, nullptr);
    }

    void Graphics_SetRenderTargetFromBuffers(void*, RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, int32_t face,
                                             const MethodRecord*)
    {
        Graphics_Internal_SetRTSimple(nullptr, &colorBuffer, &depthBuffer, mipLevel, face, nullptr);
    }

    void Graphics_Internal_SetRTSimple(void*, RenderBuffer* color, RenderBuffer* depth, int32_t mipLevel, int32_t face, const MethodRecord*)
    {
        VEXEL_ICALL(Graphics_Internal_SetRTSimple)(color, depth, mipLevel, face);
    }

    void Graphics_Internal_SetNullRT(void*, const MethodRecord*) { VEXEL_ICALL(Graphics_Internal_SetNullRT)(); }

    void Graphics_SetRandomWriteTarget(void*, int32_t index, ManagedObjectHeader* uav, const MethodRecord*)
    {
        Graphics_Internal_SetRandomWriteTargetBuffer(nullptr, index, uav, nullptr);
    }

    void Graphics_Internal_SetRandomWriteTargetBuffer(void*, int32_t index, ManagedObjectHeader* uav, const MethodRecord*)
    {
        VEXEL_ICALL(Graphics_Internal_SetRandomWriteTargetBuffer)(index, uav);
    }

    void Graphics_ClearRandomWriteTargets(void*, const MethodRecord*) { VEXEL_ICALL(Graphics_ClearRandomWriteTargets)(); }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_MeshMatrix[] = {&Mesh_Class, &Matrix4x4_Class};
        ManagedClassRecord* const s_MeshMatrixIndex[] = {&Mesh_Class, &Matrix4x4_Class, &::Int32_Class};
        ManagedClassRecord* const s_Procedural[] = {&MeshTopology_Class, &ComputeBuffer_Class, &::Int32_Class};
        ManagedClassRecord* const s_Blit[] = {&Texture_Class, &RenderTexture_Class};
        ManagedClassRecord* const s_BlitMaterial[] = {&Texture_Class, &RenderTexture_Class, &Material_Class};
        ManagedClassRecord* const s_BlitPass[] = {&Texture_Class, &RenderTexture_Class, &Material_Class, &::Int32_Class};
        ManagedClassRecord* const s_BlitTarget[] = {&Texture_Class, &RenderTexture_Class, &Material_Class, &::Int32_Class, &::Boolean_Class};
        ManagedClassRecord* const s_Target[] = {&RenderTexture_Class};
        ManagedClassRecord* const s_TargetLevel[] = {&RenderTexture_Class, &::Int32_Class, &CubemapFace_Class};
        ManagedClassRecord* const s_Buffers[] = {&RenderBuffer_Class, &RenderBuffer_Class, &::Int32_Class, &CubemapFace_Class};
        ManagedClassRecord* const s_RandomWrite[] = {&::Int32_Class, &ComputeBuffer_Class};

        // SetRenderTarget's three overloads share the name; the C++ functions are told apart by suffix.
        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&Graphics_DrawMeshNow>("DrawMeshNow", kStatic), s_MeshMatrix),
            WithParameterClasses(MakeMethod<&Graphics_Internal_DrawMeshNow2>("Internal_DrawMeshNow2", kStatic), s_MeshMatrixIndex),
            WithParameterClasses(MakeMethod<&Graphics_DrawProceduralIndirect>("DrawProceduralIndirect", kStatic), s_Procedural),
            MakeMethod<&Graphics_DrawTexture>("DrawTexture", kStatic),
            WithParameterClasses(MakeMethod<&Graphics_Blit>("Blit", kStatic), s_Blit),
            WithParameterClasses(MakeMethod<&Graphics_Blit_Material>("Blit", kStatic), s_BlitMaterial),
            WithParameterClasses(MakeMethod<&Graphics_Blit_Pass>("Blit", kStatic), s_BlitPass),
            WithParameterClasses(MakeMethod<&Graphics_Internal_BlitMaterial>("Internal_BlitMaterial", kStatic), s_BlitTarget),
            MakeMethod<&Graphics_BlitMultiTap>("BlitMultiTap", kStatic),
            MakeMethod<&Graphics_Internal_BlitMultiTap>("Internal_BlitMultiTap", kStatic),
            WithParameterClasses(MakeMethod<&Graphics_SetRenderTarget>("SetRenderTarget", kStatic), s_Target),
            WithParameterClasses(MakeMethod<&Graphics_SetRenderTargetFromTexture>("SetRenderTarget", kStatic), s_TargetLevel),
            WithParameterClasses(MakeMethod<&Graphics_SetRenderTargetFromBuffers>("SetRenderTarget", kStatic), s_Buffers),
            MakeMethod<&Graphics_Internal_SetRTSimple>("Internal_SetRTSimple", kStatic),
            MakeMethod<&Graphics_Internal_SetNullRT>("Internal_SetNullRT", kStatic),
            WithParameterClasses(MakeMethod<&Graphics_SetRandomWriteTarget>("SetRandomWriteTarget", kStatic), s_RandomWrite),
            WithParameterClasses(MakeMethod<&Graphics_Internal_SetRandomWriteTargetBuffer>("Internal_SetRandomWriteTargetBuffer", kStatic),
                                 s_RandomWrite),
            MakeMethod<&Graphics_ClearRandomWriteTargets>("ClearRandomWriteTargets", kStatic),
        };

        // The engine's primitive and cube-face numbers.
        const ManagedEnumMember kMeshTopologyMembers[] = {{"Triangles", 0}, {"Quads", 2}, {"Lines", 3}, {"LineStrip", 4}, {"Points", 5}};
        const ManagedEnumMember kCubemapFaceMembers[] = {{"PositiveX", 0}, {"NegativeX", 1}, {"PositiveY", 2},
                                                         {"NegativeY", 3}, {"PositiveZ", 4}, {"NegativeZ", 5}};
    }

    void DefineGraphicsClasses(ManagedImage* image)
    {
        DefineEngineInt32Enum(image, MeshTopology_Class, "MeshTopology", kMeshTopologyMembers);
        DefineEngineInt32Enum(image, CubemapFace_Class, "CubemapFace", kCubemapFaceMembers);
        ManagedClassBuilder builder(image, Graphics_Class, "VexelEngine", "Graphics", &::Object_Class, sizeof(ManagedObjectHeader));
        builder.Sealed();
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
