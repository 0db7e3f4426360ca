#include "ScriptApi/Rendering/Texture.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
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

    namespace
    {
        MethodRecord s_Texture_Methods[] = {
            MakeMethod<&Texture_ctor>(".ctor"),
            MakeMethod<&Texture_get_width>("get_width", kMethodVirtual, &Int32_Class),
            MakeMethod<&Texture_set_width>("set_width", kMethodVirtual),
            MakeMethod<&Texture_get_height>("get_height", kMethodVirtual, &Int32_Class),
            MakeMethod<&Texture_set_height>("set_height", kMethodVirtual),
            MakeMethod<&Texture_set_filterMode>("set_filterMode"),
            MakeMethod<&Texture_set_anisoLevel>("set_anisoLevel"),
            MakeMethod<&Texture_set_wrapMode>("set_wrapMode"),
            MakeMethod<&Texture_get_texelSize>("get_texelSize", 0, &Vector2_Class),
        };
        MethodRecord s_Texture2D_Methods[] = {
            MakeMethod<&Texture2D_ctor>(".ctor"),
            MakeMethod<&Texture2D_ctor_Format>(".ctor"),
            MakeMethod<&Texture2D_ctor_Linear>(".ctor"),
            MakeMethod<&Texture2D_Apply>("Apply"),
            MakeMethod<&Texture2D_Apply_Default>("Apply"),
        };
    }

    void DefineTextureClasses(ManagedImage* image)
    {
        ManagedClassBuilder texture(image, Texture_Class, "VexelEngine", "Texture", &Object_Class, sizeof(Object_Instance));
        for (MethodRecord& method : s_Texture_Methods)
            texture.Method(method);
        ManagedClassBuilder texture2D(image, Texture2D_Class, "VexelEngine", "Texture2D", &Texture_Class, sizeof(Object_Instance));
        texture2D.Sealed();
        for (MethodRecord& method : s_Texture2D_Methods)
            texture2D.Method(method);
    }
}
