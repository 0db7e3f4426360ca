// VexelEngine.Texture and VexelEngine.Texture2D: the engine's textures seen from scripts. Texture
// reads the stored size (width and height are virtual; setting them raises), sets the sampler
// settings and reads the texel size; Texture2D's constructors create the engine texture and Apply
// uploads it. Every operation is an internal call.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    struct Vector2;

    extern ManagedClassRecord Texture_Class;
    extern ManagedClassRecord Texture2D_Class;

    void Texture_ctor(Object_Instance* self, const MethodRecord* method);
    int32_t Texture_get_width(Object_Instance* self, const MethodRecord* method);
    void Texture_set_width(Object_Instance* self, int32_t value, const MethodRecord* method);
    int32_t Texture_get_height(Object_Instance* self, const MethodRecord* method);
    void Texture_set_height(Object_Instance* self, int32_t value, const MethodRecord* method);
    void Texture_set_filterMode(Object_Instance* self, int32_t value, const MethodRecord* method);
    void Texture_set_anisoLevel(Object_Instance* self, int32_t value, const MethodRecord* method);
    void Texture_set_wrapMode(Object_Instance* self, int32_t value, const MethodRecord* method);
    Vector2 Texture_get_texelSize(Object_Instance* self, const MethodRecord* method);

    // new Texture2D(width, height): ARGB32 (5) with mip levels, gamma storage.
    void Texture2D_ctor(Object_Instance* self, int32_t width, int32_t height, const MethodRecord* method);
    void Texture2D_ctor_Format(Object_Instance* self, int32_t width, int32_t height, int32_t format, ManagedBool mipmap,
                               const MethodRecord* method);
    void Texture2D_ctor_Linear(Object_Instance* self, int32_t width, int32_t height, int32_t format, ManagedBool mipmap,
                               ManagedBool linear, const MethodRecord* method);
    void Texture2D_Apply(Object_Instance* self, ManagedBool updateMipmaps, ManagedBool makeNoLongerReadable, const MethodRecord* method);
    void Texture2D_Apply_Default(Object_Instance* self, const MethodRecord* method);

    void DefineTextureClasses(ManagedImage* image);
}
