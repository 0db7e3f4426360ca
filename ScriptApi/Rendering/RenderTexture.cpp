#include "ScriptApi/Rendering/RenderTexture.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/Rendering/Texture.h"

namespace VexelEngine
{
    ManagedClassRecord RenderBuffer_Class;
    ManagedClassRecord RenderTexture_Class;
    ManagedClassRecord Texture3D_Class;

    void RenderTexture_ctor(Object_Instance* self, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite,
                            const MethodRecord*)
    {
        Texture_ctor(self, nullptr);
        VEXEL_ICALL(RenderTexture_Internal_CreateRenderTexture)(self);
        VEXEL_ICALL(RenderTexture_Internal_SetWidth)(self, width);
        VEXEL_ICALL(RenderTexture_Internal_SetHeight)(self, height);
        RenderTexture_set_depth(self, depth, nullptr);
        RenderTexture_set_format(self, format, nullptr);
        const bool sRGB = readWrite != kRenderTextureReadWriteDefault
                              ? readWrite == kRenderTextureReadWriteSRGB
                              : QualitySettings_get_activeColorSpace(nullptr, nullptr) == kColorSpaceLinear;
        VEXEL_ICALL(RenderTexture_Internal_SetSRGBReadWrite)(self, sRGB ? 1 : 0);
    }

    void RenderTexture_ctor_Format(Object_Instance* self, int32_t width, int32_t height, int32_t depth, int32_t format, const MethodRecord*)
    {
        RenderTexture_ctor(self, width, height, depth, format, kRenderTextureReadWriteDefault, nullptr);
    }

    void RenderTexture_ctor_Depth(Object_Instance* self, int32_t width, int32_t height, int32_t depth, const MethodRecord*)
    {
        RenderTexture_ctor(self, width, height, depth, kRenderTextureFormatDefault, kRenderTextureReadWriteDefault, nullptr);
    }

    int32_t RenderTexture_get_width(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RenderTexture_Internal_GetWidth)(self); }
    void RenderTexture_set_width(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(RenderTexture_Internal_SetWidth)(self, value); }
    int32_t RenderTexture_get_height(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RenderTexture_Internal_GetHeight)(self); }
    void RenderTexture_set_height(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(RenderTexture_Internal_SetHeight)(self, value); }
    void RenderTexture_set_depth(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(RenderTexture_set_depth)(self, value); }
    int32_t RenderTexture_get_format(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RenderTexture_get_format)(self); }
    void RenderTexture_set_format(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(RenderTexture_set_format)(self, value); }
    void RenderTexture_set_isPowerOfTwo(Object_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(RenderTexture_set_isPowerOfTwo)(self, value);
    }
    ManagedBool RenderTexture_Create(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RenderTexture_INTERNAL_CALL_Create)(self); }
    void RenderTexture_Release(Object_Instance* self, const MethodRecord*) { VEXEL_ICALL(RenderTexture_INTERNAL_CALL_Release)(self); }
    void RenderTexture_DiscardContents(Object_Instance* self, const MethodRecord*) { VEXEL_ICALL(RenderTexture_INTERNAL_CALL_DiscardContents)(self); }
    void RenderTexture_MarkRestoreExpected(Object_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(RenderTexture_INTERNAL_CALL_MarkRestoreExpected)(self);
    }

    RenderBuffer RenderTexture_get_colorBuffer(Object_Instance* self, const MethodRecord*)
    {
        RenderBuffer buffer{};
        VEXEL_ICALL(RenderTexture_GetColorBuffer)(self, &buffer);
        return buffer;
    }

    RenderBuffer RenderTexture_get_depthBuffer(Object_Instance* self, const MethodRecord*)
    {
        RenderBuffer buffer{};
        VEXEL_ICALL(RenderTexture_GetDepthBuffer)(self, &buffer);
        return buffer;
    }

    void RenderTexture_set_active(void*, Object_Instance* value, const MethodRecord*) { VEXEL_ICALL(RenderTexture_set_active)(value); }

    Object_Instance* RenderTexture_GetTemporary(void*, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite,
                                                int32_t antiAliasing, const MethodRecord*)
    {
        return VEXEL_ICALL(RenderTexture_GetTemporary)(width, height, depth, format, readWrite, antiAliasing);
    }
    Object_Instance* RenderTexture_GetTemporary_Format(void*, int32_t width, int32_t height, int32_t depth, int32_t format, const MethodRecord*)
    {
        return RenderTexture_GetTemporary(nullptr, width, height, depth, format, kRenderTextureReadWriteDefault, 1, nullptr);
    }
    Object_Instance* RenderTexture_GetTemporary_Depth(void*, int32_t width, int32_t height, int32_t depth, const MethodRecord*)
    {
        return RenderTexture_GetTemporary(nullptr, width, height, depth, kRenderTextureFormatDefault, kRenderTextureReadWriteDefault, 1,
                                          nullptr);
    }
    Object_Instance* RenderTexture_GetTemporary_Size(void*, int32_t width, int32_t height, const MethodRecord*)
    {
        return RenderTexture_GetTemporary_Depth(nullptr, width, height, 0, nullptr);
    }
    void RenderTexture_ReleaseTemporary(void*, Object_Instance* temp, const MethodRecord*) { VEXEL_ICALL(RenderTexture_ReleaseTemporary)(temp); }

    void Texture3D_ctor(Object_Instance* self, int32_t width, int32_t height, int32_t depth, int32_t format, ManagedBool mipmap,
                        const MethodRecord*)
    {
        Texture_ctor(self, nullptr);
        VEXEL_ICALL(Texture3D_Internal_Create)(self, width, height, depth, format, mipmap);
    }
    void Texture3D_SetPixels(Object_Instance* self, ManagedArray* colors, int32_t miplevel, const MethodRecord*)
    {
        VEXEL_ICALL(Texture3D_SetPixels)(self, colors, miplevel);
    }
    void Texture3D_SetPixels_Level0(Object_Instance* self, ManagedArray* colors, const MethodRecord*) { Texture3D_SetPixels(self, colors, 0, nullptr); }
    void Texture3D_Apply(Object_Instance* self, ManagedBool updateMipmaps, const MethodRecord*) { VEXEL_ICALL(Texture3D_Apply)(self, updateMipmaps); }
    void Texture3D_Apply_Default(Object_Instance* self, const MethodRecord*) { Texture3D_Apply(self, 1, nullptr); }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        MethodRecord s_RenderTexture_GetWidth = MakeMethod<&RenderTexture_get_width>("get_width", 0, &Int32_Class);
        MethodRecord s_RenderTexture_SetWidth = MakeMethod<&RenderTexture_set_width>("set_width");
        MethodRecord s_RenderTexture_GetHeight = MakeMethod<&RenderTexture_get_height>("get_height", 0, &Int32_Class);
        MethodRecord s_RenderTexture_SetHeight = MakeMethod<&RenderTexture_set_height>("set_height");
        MethodRecord s_RenderTexture_Methods[] = {
            MakeMethod<&RenderTexture_ctor>(".ctor"),
            MakeMethod<&RenderTexture_ctor_Format>(".ctor"),
            MakeMethod<&RenderTexture_ctor_Depth>(".ctor"),
            MakeMethod<&RenderTexture_set_depth>("set_depth"),
            MakeMethod<&RenderTexture_get_format>("get_format", 0, &Int32_Class),
            MakeMethod<&RenderTexture_set_format>("set_format"),
            MakeMethod<&RenderTexture_set_isPowerOfTwo>("set_isPowerOfTwo"),
            MakeMethod<&RenderTexture_Create>("Create", 0, &Boolean_Class),
            MakeMethod<&RenderTexture_Release>("Release"),
            MakeMethod<&RenderTexture_DiscardContents>("DiscardContents"),
            MakeMethod<&RenderTexture_MarkRestoreExpected>("MarkRestoreExpected"),
            MakeMethod<&RenderTexture_get_colorBuffer>("get_colorBuffer", 0, &RenderBuffer_Class),
            MakeMethod<&RenderTexture_get_depthBuffer>("get_depthBuffer", 0, &RenderBuffer_Class),
            MakeMethod<&RenderTexture_set_active>("set_active", kStatic),
            MakeMethod<&RenderTexture_GetTemporary>("GetTemporary", kStatic, &RenderTexture_Class),
            MakeMethod<&RenderTexture_GetTemporary_Format>("GetTemporary", kStatic, &RenderTexture_Class),
            MakeMethod<&RenderTexture_GetTemporary_Depth>("GetTemporary", kStatic, &RenderTexture_Class),
            MakeMethod<&RenderTexture_GetTemporary_Size>("GetTemporary", kStatic, &RenderTexture_Class),
            MakeMethod<&RenderTexture_ReleaseTemporary>("ReleaseTemporary", kStatic),
        };
        MethodRecord s_Texture3D_Methods[] = {
            MakeMethod<&Texture3D_ctor>(".ctor"),
            MakeMethod<&Texture3D_SetPixels>("SetPixels"),
            MakeMethod<&Texture3D_SetPixels_Level0>("SetPixels"),
            MakeMethod<&Texture3D_Apply>("Apply"),
            MakeMethod<&Texture3D_Apply_Default>("Apply"),
        };
    }

    void DefineRenderTextureClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, RenderBuffer_Class, "VexelEngine", "RenderBuffer", &ValueType_Class, 0)
            .ValueType(sizeof(RenderBuffer), alignof(RenderBuffer))
            .Field("m_RenderTextureInstanceID", BoxedFieldOffset(offsetof(RenderBuffer, m_RenderTextureInstanceID)), kTypeI4, &Int32_Class,
                   kFieldAttrPrivate)
            .Field("m_BufferPtr", BoxedFieldOffset(offsetof(RenderBuffer, m_BufferPtr)), kTypeI, &IntPtr_Class, kFieldAttrPrivate);

        ManagedClassBuilder renderTexture(image, RenderTexture_Class, "VexelEngine", "RenderTexture", &Texture_Class, sizeof(Object_Instance));
        renderTexture.Sealed()
            .Virtual(kSlotTextureGetWidth, s_RenderTexture_GetWidth)
            .Virtual(kSlotTextureSetWidth, s_RenderTexture_SetWidth)
            .Virtual(kSlotTextureGetHeight, s_RenderTexture_GetHeight)
            .Virtual(kSlotTextureSetHeight, s_RenderTexture_SetHeight);
        for (MethodRecord& method : s_RenderTexture_Methods)
            renderTexture.Method(method);

        ManagedClassBuilder texture3D(image, Texture3D_Class, "VexelEngine", "Texture3D", &Texture_Class, sizeof(Object_Instance));
        texture3D.Sealed();
        for (MethodRecord& method : s_Texture3D_Methods)
            texture3D.Method(method);
    }
}
