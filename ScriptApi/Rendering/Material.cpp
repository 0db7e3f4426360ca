#include "ScriptApi/Rendering/Material.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

namespace VexelEngine
{
    ManagedClassRecord Material_Class;

    namespace
    {
        // The script's two fixed property names.
        ManagedString* MainColorName() { return StringFromUtf8("_Color"); }
        ManagedString* MainTextureName() { return StringFromUtf8("_MainTex"); }
        int32_t ID(ManagedString* name) { return Shader_PropertyToID(nullptr, name, nullptr); }
    }

    void Material_ctor_Shader(Object_Instance* self, Object_Instance* shader, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
        VEXEL_ICALL(Material_Internal_CreateWithShader)(self, shader);
    }

    void Material_ctor_Material(Object_Instance* self, Object_Instance* source, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
        VEXEL_ICALL(Material_Internal_CreateWithMaterial)(self, source);
    }

    Object_Instance* Material_get_shader(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Material_get_shader)(self); }
    void Material_set_shader(Object_Instance* self, Object_Instance* shader, const MethodRecord*) { VEXEL_ICALL(Material_set_shader)(self, shader); }

    Color Material_get_color(Object_Instance* self, const MethodRecord*) { return Material_GetColor_Name(self, MainColorName(), nullptr); }
    void Material_set_color(Object_Instance* self, Color value, const MethodRecord*) { Material_SetColor_Name(self, MainColorName(), value, nullptr); }

    Object_Instance* Material_get_mainTexture(Object_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Material_GetTexture)(self, ID(MainTextureName()));
    }

    void Material_set_mainTexture(Object_Instance* self, Object_Instance* texture, const MethodRecord*)
    {
        VEXEL_ICALL(Material_SetTexture)(self, ID(MainTextureName()), texture);
    }

    void Material_set_mainTextureOffset(Object_Instance* self, Vector2 value, const MethodRecord*)
    {
        VEXEL_ICALL(Material_INTERNAL_CALL_SetTextureOffset)(self, MainTextureName(), &value);
    }

    void Material_set_mainTextureScale(Object_Instance* self, Vector2 value, const MethodRecord*)
    {
        VEXEL_ICALL(Material_INTERNAL_CALL_SetTextureScale)(self, MainTextureName(), &value);
    }

    Color Material_GetColor(Object_Instance* self, int32_t nameID, const MethodRecord*)
    {
        Color color{};
        VEXEL_ICALL(Material_INTERNAL_CALL_GetColor)(self, nameID, &color);
        return color;
    }
    Color Material_GetColor_Name(Object_Instance* self, ManagedString* name, const MethodRecord*) { return Material_GetColor(self, ID(name), nullptr); }

    void Material_SetColor(Object_Instance* self, int32_t nameID, Color color, const MethodRecord*)
    {
        VEXEL_ICALL(Material_INTERNAL_CALL_SetColor)(self, nameID, &color);
    }
    void Material_SetColor_Name(Object_Instance* self, ManagedString* name, Color color, const MethodRecord*)
    {
        Material_SetColor(self, ID(name), color, nullptr);
    }

    Vector4 Material_GetVector_Name(Object_Instance* self, ManagedString* name, const MethodRecord*)
    {
        const Color c = Material_GetColor_Name(self, name, nullptr);
        return Vector4{c.r, c.g, c.b, c.a};
    }
    void Material_SetVector(Object_Instance* self, int32_t nameID, Vector4 v, const MethodRecord*)
    {
        Material_SetColor(self, nameID, Color{v.x, v.y, v.z, v.w}, nullptr);
    }
    void Material_SetVector_Name(Object_Instance* self, ManagedString* name, Vector4 v, const MethodRecord*)
    {
        Material_SetColor_Name(self, name, Color{v.x, v.y, v.z, v.w}, nullptr);
    }

    Object_Instance* Material_GetTexture(Object_Instance* self, int32_t nameID, const MethodRecord*) { return VEXEL_ICALL(Material_GetTexture)(self, nameID); }
    Object_Instance* Material_GetTexture_Name(Object_Instance* self, ManagedString* name, const MethodRecord*)
    {
        return Material_GetTexture(self, ID(name), nullptr);
    }
    void Material_SetTexture(Object_Instance* self, int32_t nameID, Object_Instance* texture, const MethodRecord*)
    {
        VEXEL_ICALL(Material_SetTexture)(self, nameID, texture);
    }
    void Material_SetTexture_Name(Object_Instance* self, ManagedString* name, Object_Instance* texture, const MethodRecord*)
    {
        Material_SetTexture(self, ID(name), texture, nullptr);
    }

    Vector2 Material_GetTextureOffset(Object_Instance* self, ManagedString* name, const MethodRecord*)
    {
        Vector4 scaleOffset{};
        VEXEL_ICALL(Material_Internal_GetTextureScaleAndOffset)(self, name, &scaleOffset);
        return Vector2{scaleOffset.z, scaleOffset.w};
    }
    void Material_SetTextureOffset(Object_Instance* self, ManagedString* name, Vector2 offset, const MethodRecord*)
    {
        VEXEL_ICALL(Material_INTERNAL_CALL_SetTextureOffset)(self, name, &offset);
    }
    void Material_SetTextureScale(Object_Instance* self, ManagedString* name, Vector2 scale, const MethodRecord*)
    {
        VEXEL_ICALL(Material_INTERNAL_CALL_SetTextureScale)(self, name, &scale);
    }

    void Material_SetMatrix(Object_Instance* self, int32_t nameID, Matrix4x4 matrix, const MethodRecord*)
    {
        VEXEL_ICALL(Material_INTERNAL_CALL_SetMatrix)(self, nameID, &matrix);
    }
    void Material_SetMatrix_Name(Object_Instance* self, ManagedString* name, Matrix4x4 matrix, const MethodRecord*)
    {
        Material_SetMatrix(self, ID(name), matrix, nullptr);
    }

    float Material_GetFloat(Object_Instance* self, int32_t nameID, const MethodRecord*) { return VEXEL_ICALL(Material_GetFloat)(self, nameID); }
    float Material_GetFloat_Name(Object_Instance* self, ManagedString* name, const MethodRecord*) { return Material_GetFloat(self, ID(name), nullptr); }
    void Material_SetFloat(Object_Instance* self, int32_t nameID, float value, const MethodRecord*) { VEXEL_ICALL(Material_SetFloat)(self, nameID, value); }
    void Material_SetFloat_Name(Object_Instance* self, ManagedString* name, float value, const MethodRecord*)
    {
        Material_SetFloat(self, ID(name), value, nullptr);
    }

    ManagedBool Material_HasProperty(Object_Instance* self, int32_t nameID, const MethodRecord*) { return VEXEL_ICALL(Material_HasProperty)(self, nameID); }
    ManagedBool Material_HasProperty_Name(Object_Instance* self, ManagedString* name, const MethodRecord*)
    {
        return Material_HasProperty(self, ID(name), nullptr);
    }

    void Material_SetBuffer(Object_Instance* self, ManagedString* name, ManagedObjectHeader* buffer, const MethodRecord*)
    {
        VEXEL_ICALL(Material_SetBuffer)(self, name, buffer);
    }

    ManagedString* Material_GetTag(Object_Instance* self, ManagedString* tag, ManagedBool searchFallbacks, const MethodRecord*)
    {
        return VEXEL_ICALL(Material_GetTag)(self, tag, searchFallbacks, StringFromUtf8(""));
    }
    ManagedString* Material_GetTag_Default(Object_Instance* self, ManagedString* tag, ManagedBool searchFallbacks, ManagedString* defaultValue,
                                           const MethodRecord*)
    {
        return VEXEL_ICALL(Material_GetTag)(self, tag, searchFallbacks, defaultValue);
    }

    int32_t Material_get_passCount(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Material_get_passCount)(self); }
    ManagedBool Material_SetPass(Object_Instance* self, int32_t pass, const MethodRecord*) { return VEXEL_ICALL(Material_SetPass)(self, pass); }
    int32_t Material_get_renderQueue(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Material_get_renderQueue)(self); }
    void Material_set_renderQueue(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Material_set_renderQueue)(self, value); }
    void Material_CopyPropertiesFromMaterial(Object_Instance* self, Object_Instance* other, const MethodRecord*)
    {
        VEXEL_ICALL(Material_CopyPropertiesFromMaterial)(self, other);
    }
    void Material_EnableKeyword(Object_Instance* self, ManagedString* keyword, const MethodRecord*) { VEXEL_ICALL(Material_EnableKeyword)(self, keyword); }
    ManagedArray* Material_get_shaderKeywords(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Material_get_shaderKeywords)(self); }

    namespace
    {
        MethodRecord s_Methods[] = {
            MakeMethod<&Material_ctor_Shader>(".ctor"),
            MakeMethod<&Material_ctor_Material>(".ctor"),
            MakeMethod<&Material_get_shader>("get_shader", 0, &Shader_Class),
            MakeMethod<&Material_set_shader>("set_shader"),
            MakeMethod<&Material_get_color>("get_color", 0, &Color_Class),
            MakeMethod<&Material_set_color>("set_color"),
            MakeMethod<&Material_get_mainTexture>("get_mainTexture", 0, &Texture_Class),
            MakeMethod<&Material_set_mainTexture>("set_mainTexture"),
            MakeMethod<&Material_set_mainTextureOffset>("set_mainTextureOffset"),
            MakeMethod<&Material_set_mainTextureScale>("set_mainTextureScale"),
            MakeMethod<&Material_GetColor>("GetColor", 0, &Color_Class),
            MakeMethod<&Material_GetColor_Name>("GetColor", 0, &Color_Class),
            MakeMethod<&Material_SetColor>("SetColor"),
            MakeMethod<&Material_SetColor_Name>("SetColor"),
            MakeMethod<&Material_GetVector_Name>("GetVector", 0, &Vector4_Class),
            MakeMethod<&Material_SetVector>("SetVector"),
            MakeMethod<&Material_SetVector_Name>("SetVector"),
            MakeMethod<&Material_GetTexture>("GetTexture", 0, &Texture_Class),
            MakeMethod<&Material_GetTexture_Name>("GetTexture", 0, &Texture_Class),
            MakeMethod<&Material_SetTexture>("SetTexture"),
            MakeMethod<&Material_SetTexture_Name>("SetTexture"),
            MakeMethod<&Material_GetTextureOffset>("GetTextureOffset", 0, &Vector2_Class),
            MakeMethod<&Material_SetTextureOffset>("SetTextureOffset"),
            MakeMethod<&Material_SetTextureScale>("SetTextureScale"),
            MakeMethod<&Material_SetMatrix>("SetMatrix"),
            MakeMethod<&Material_SetMatrix_Name>("SetMatrix"),
            MakeMethod<&Material_GetFloat>("GetFloat", 0, &Single_Class),
            MakeMethod<&Material_GetFloat_Name>("GetFloat", 0, &Single_Class),
            MakeMethod<&Material_SetFloat>("SetFloat"),
            MakeMethod<&Material_SetFloat_Name>("SetFloat"),
            MakeMethod<&Material_HasProperty>("HasProperty", 0, &Boolean_Class),
            MakeMethod<&Material_HasProperty_Name>("HasProperty", 0, &Boolean_Class),
            MakeMethod<&Material_SetBuffer>("SetBuffer"),
            MakeMethod<&Material_GetTag>("GetTag", 0, &String_Class),
            MakeMethod<&Material_GetTag_Default>("GetTag", 0, &String_Class),
            MakeMethod<&Material_get_passCount>("get_passCount", 0, &Int32_Class),
            MakeMethod<&Material_SetPass>("SetPass", 0, &Boolean_Class),
            MakeMethod<&Material_get_renderQueue>("get_renderQueue", 0, &Int32_Class),
            MakeMethod<&Material_set_renderQueue>("set_renderQueue"),
            MakeMethod<&Material_CopyPropertiesFromMaterial>("CopyPropertiesFromMaterial"),
            MakeMethod<&Material_EnableKeyword>("EnableKeyword"),
            MakeMethod<&Material_get_shaderKeywords>("get_shaderKeywords"),
        };
    }

    void DefineMaterialClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, Material_Class, "VexelEngine", "Material", &Object_Class, sizeof(Object_Instance));
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
