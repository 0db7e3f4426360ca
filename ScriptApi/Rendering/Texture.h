// VexelEngine.Texture and VexelEngine.Texture2D: the engine's textures seen from scripts. Texture
// reads the stored size (width and height are virtual; setting them raises), sets the sampler
// settings and reads the texel size; Texture2D's constructors create the engine texture, its pixel
// members read and write the CPU copy, read back the active render target and encode PNG, and
// Apply uploads it. Every operation is an internal call.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    struct Color;
    struct Rect;
    struct Vector2;

    // Texture's virtual slots beyond System.Object's: the size properties (RenderTexture overrides
    // all four).
    enum TextureSlots
    {
        kSlotTextureGetWidth = kObjectVirtualSlotCount,
        kSlotTextureSetWidth,
        kSlotTextureGetHeight,
        kSlotTextureSetHeight,
        kTextureSlotCount
    };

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
    void Texture2D_SetPixel(Object_Instance* self, int32_t x, int32_t y, Color color, const MethodRecord* method);
    // The whole of mip level 0.
    ManagedArray* Texture2D_GetPixels(Object_Instance* self, const MethodRecord* method);
    // The whole of a mip level: width and height (virtual reads) shifted right by the level (its
    // low five bits), at least 1.
    ManagedArray* Texture2D_GetPixels_Mip(Object_Instance* self, int32_t miplevel, const MethodRecord* method);
    // Recalculates the mip levels.
    void Texture2D_ReadPixels(Object_Instance* self, Rect source, int32_t destX, int32_t destY, const MethodRecord* method);
    ManagedArray* Texture2D_EncodeToPNG(Object_Instance* self, const MethodRecord* method);

    void DefineTextureClasses(ManagedImage* image);
}
