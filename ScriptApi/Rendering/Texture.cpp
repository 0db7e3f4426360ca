#include "ScriptApi/Rendering/Texture.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

namespace VexelEngine
{
    ManagedClassRecord Texture_Class;
    ManagedClassRecord Texture2D_Class;

    namespace
    {
        [[noreturn]] void RaiseSizeIsReadOnly()
        {
            RaiseManagedException(CreateManagedException(&Exception_Class, "A texture's width and height cannot be set after it is created"));
        }

        const int32_t kDefaultFormat = 5;  // ARGB32
    }

    void Texture_ctor(Object_Instance* self, const MethodRecord*) { Object_ctor(self, nullptr); }
    int32_t Texture_get_width(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Texture_Internal_GetWidth)(self); }
    void Texture_set_width(Object_Instance*, int32_t, const MethodRecord*) { RaiseSizeIsReadOnly(); }
    int32_t Texture_get_height(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Texture_Internal_GetHeight)(self); }
    void Texture_set_height(Object_Instance*, int32_t, const MethodRecord*) { RaiseSizeIsReadOnly(); }
    void Texture_set_filterMode(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Texture_set_filterMode)(self, value); }
    void Texture_set_anisoLevel(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Texture_set_anisoLevel)(self, value); }
    void Texture_set_wrapMode(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Texture_set_wrapMode)(self, value); }

    Vector2 Texture_get_texelSize(Object_Instance* self, const MethodRecord*)
    {
        Vector2 size{};
        VEXEL_ICALL(Texture_INTERNAL_get_texelSize)(self, &size);
        return size;
    }

    void Texture2D_ctor_Linear(Object_Instance* self, int32_t width, int32_t height, int32_t format, ManagedBool mipmap,
                               ManagedBool linear, const MethodRecord*)
    {
        Texture_ctor(self, nullptr);
        VEXEL_ICALL(Texture2D_Internal_Create)(self, width, height, format, mipmap, linear, 0);
    }

    void Texture2D_ctor(Object_Instance* self, int32_t width, int32_t height, const MethodRecord*)
    {
        Texture2D_ctor_Linear(self, width, height, kDefaultFormat, 1, 0, nullptr);
    }

    void Texture2D_ctor_Format(Object_Instance* self, int32_t width, int32_t height, int32_t format, ManagedBool mipmap,
                               const MethodRecord*)
    {
        Texture2D_ctor_Linear(self, width, height, format, mipmap, 0, nullptr);
    }

    void Texture2D_Apply(Object_Instance* self, ManagedBool updateMipmaps, ManagedBool makeNoLongerReadable, const MethodRecord*)
    {
        VEXEL_ICALL(Texture2D_Apply)(self, updateMipmaps, makeNoLongerReadable);
    }

    void Texture2D_Apply_Default(Object_Instance* self, const MethodRecord*) { Texture2D_Apply(self, 1, 0, nullptr); }

    void Texture2D_SetPixel(Object_Instance* self, int32_t x, int32_t y, Color color, const MethodRecord*)
    {
        VEXEL_ICALL(Texture2D_INTERNAL_CALL_SetPixel)(self, x, y, &color);
    }

    ManagedArray* Texture2D_GetPixels(Object_Instance* self, const MethodRecord*) { return Texture2D_GetPixels_Mip(self, 0, nullptr); }

    ManagedArray* Texture2D_GetPixels_Mip(Object_Instance* self, int32_t miplevel, const MethodRecord*)
    {
        int32_t width = VirtualCall<int32_t>(kSlotTextureGetWidth, self) >> (miplevel & 31);
        int32_t height = VirtualCall<int32_t>(kSlotTextureGetHeight, self) >> (miplevel & 31);
        width = width < 1 ? 1 : width;
        height = height < 1 ? 1 : height;
        return VEXEL_ICALL(Texture2D_GetPixels)(self, 0, 0, width, height, miplevel);
    }

    void Texture2D_ReadPixels(Object_Instance* self, Rect source, int32_t destX, int32_t destY, const MethodRecord*)
    {
        VEXEL_ICALL(Texture2D_INTERNAL_CALL_ReadPixels)(self, &source, destX, destY, 1);
    }

    ManagedArray* Texture2D_EncodeToPNG(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Texture2D_EncodeToPNG)(self); }

    namespace
    {
        MethodRecord s_Texture_GetWidth = MakeMethod<&Texture_get_width>("get_width", 0, &Int32_Class);
        MethodRecord s_Texture_SetWidth = MakeMethod<&Texture_set_width>("set_width");
        MethodRecord s_Texture_GetHeight = MakeMethod<&Texture_get_height>("get_height", 0, &Int32_Class);
        MethodRecord s_Texture_SetHeight = MakeMethod<&Texture_set_height>("set_height");
        MethodRecord s_Texture_Methods[] = {
            MakeMethod<&Texture_ctor>(".ctor"),
            MakeMethod<&Texture_set_filterMode>("set_filterMode"),
            MakeMethod<&Texture_set_anisoLevel>("set_anisoLevel"),
            MakeMethod<&Texture_set_wrapMode>("set_wrapMode"),
            MakeMethod<&Texture_get_texelSize>("get_texelSize", 0, &Vector2_Class),
        };
        MethodRecord s_Texture2D_Methods[] = {
            MakeMethod<&Texture2D_ctor>(".ctor"),
            MakeMethod<&Texture2D_ctor_Format>(".ctor"),
            MakeMethod<&Texture2D_ctor_Linear>(".ctor"),
            MakeMethod<&Texture2D_SetPixel>("SetPixel"),
            MakeMethod<&Texture2D_GetPixels>("GetPixels"),
            MakeMethod<&Texture2D_GetPixels_Mip>("GetPixels"),
            MakeMethod<&Texture2D_Apply>("Apply"),
            MakeMethod<&Texture2D_Apply_Default>("Apply"),
            MakeMethod<&Texture2D_ReadPixels>("ReadPixels"),
            MakeMethod<&Texture2D_EncodeToPNG>("EncodeToPNG"),
        };
    }

    void DefineTextureClasses(ManagedImage* image)
    {
        ManagedClassBuilder texture(image, Texture_Class, "VexelEngine", "Texture", &Object_Class, sizeof(Object_Instance));
        texture.Virtual(kSlotTextureGetWidth, s_Texture_GetWidth)
            .Virtual(kSlotTextureSetWidth, s_Texture_SetWidth)
            .Virtual(kSlotTextureGetHeight, s_Texture_GetHeight)
            .Virtual(kSlotTextureSetHeight, s_Texture_SetHeight);
        for (MethodRecord& method : s_Texture_Methods)
            texture.Method(method);
        ManagedClassBuilder texture2D(image, Texture2D_Class, "VexelEngine", "Texture2D", &Texture_Class, sizeof(Object_Instance));
        texture2D.Sealed();
        for (MethodRecord& method : s_Texture2D_Methods)
            texture2D.Method(method);
    }
}
