// VexelEngine.RenderTexture, VexelEngine.Texture3D and the VexelEngine.RenderBuffer handle: render
// textures created from scripts (width, height, depth bits, format and read-write mode; the sRGB
// flag follows the read-write mode or, by default, the active colour space), their sizes as
// Texture's virtual size members, formats, surfaces and temporaries; volume textures with level
// writes and Apply. Every operation is an internal call of the texture library.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    struct Color;

    // The owning render texture's instance id (0 without one) and the engine's surface.
    struct RenderBuffer
    {
        int32_t m_RenderTextureInstanceID;
        void* m_BufferPtr;
    };
    static_assert(offsetof(RenderBuffer, m_BufferPtr) == 8 && sizeof(RenderBuffer) == 16);

    extern ManagedClassRecord RenderBuffer_Class;
    extern ManagedClassRecord RenderTexture_Class;
    extern ManagedClassRecord Texture3D_Class;

    enum : int32_t
    {
        kRenderTextureFormatDefault = 7,
        kRenderTextureReadWriteDefault = 0,
        kRenderTextureReadWriteSRGB = 2,
        kColorSpaceLinear = 1
    };

    void RenderTexture_ctor(Object_Instance* self, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite,
                            const MethodRecord* method);
    void RenderTexture_ctor_Format(Object_Instance* self, int32_t width, int32_t height, int32_t depth, int32_t format,
                                   const MethodRecord* method);
    void RenderTexture_ctor_Depth(Object_Instance* self, int32_t width, int32_t height, int32_t depth, const MethodRecord* method);
    int32_t RenderTexture_get_width(Object_Instance* self, const MethodRecord* method);
    void RenderTexture_set_width(Object_Instance* self, int32_t value, const MethodRecord* method);
    int32_t RenderTexture_get_height(Object_Instance* self, const MethodRecord* method);
    void RenderTexture_set_height(Object_Instance* self, int32_t value, const MethodRecord* method);
    void RenderTexture_set_depth(Object_Instance* self, int32_t value, const MethodRecord* method);
    int32_t RenderTexture_get_format(Object_Instance* self, const MethodRecord* method);
    void RenderTexture_set_format(Object_Instance* self, int32_t value, const MethodRecord* method);
    void RenderTexture_set_isPowerOfTwo(Object_Instance* self, ManagedBool value, const MethodRecord* method);
    ManagedBool RenderTexture_Create(Object_Instance* self, const MethodRecord* method);
    void RenderTexture_Release(Object_Instance* self, const MethodRecord* method);
    void RenderTexture_DiscardContents(Object_Instance* self, const MethodRecord* method);
    void RenderTexture_MarkRestoreExpected(Object_Instance* self, const MethodRecord* method);
    RenderBuffer RenderTexture_get_colorBuffer(Object_Instance* self, const MethodRecord* method);
    RenderBuffer RenderTexture_get_depthBuffer(Object_Instance* self, const MethodRecord* method);
    void RenderTexture_set_active(void*, Object_Instance* value, const MethodRecord* method);
    Object_Instance* RenderTexture_GetTemporary(void*, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite,
                                                int32_t antiAliasing, const MethodRecord* method);
    Object_Instance* RenderTexture_GetTemporary_Format(void*, int32_t width, int32_t height, int32_t depth, int32_t format,
                                                       const MethodRecord* method);
    Object_Instance* RenderTexture_GetTemporary_Depth(void*, int32_t width, int32_t height, int32_t depth, const MethodRecord* method);
    Object_Instance* RenderTexture_GetTemporary_Size(void*, int32_t width, int32_t height, const MethodRecord* method);
    void RenderTexture_ReleaseTemporary(void*, Object_Instance* temp, const MethodRecord* method);

    void Texture3D_ctor(Object_Instance* self, int32_t width, int32_t height, int32_t depth, int32_t format, ManagedBool mipmap,
                        const MethodRecord* method);
    void Texture3D_SetPixels(Object_Instance* self, ManagedArray* colors, int32_t miplevel, const MethodRecord* method);
    void Texture3D_SetPixels_Level0(Object_Instance* self, ManagedArray* colors, const MethodRecord* method);
    void Texture3D_Apply(Object_Instance* self, ManagedBool updateMipmaps, const MethodRecord* method);
    void Texture3D_Apply_Default(Object_Instance* self, const MethodRecord* method);

    void DefineRenderTextureClasses(ManagedImage* image);
}
