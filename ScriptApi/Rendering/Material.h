// VexelEngine.Material: the engine's materials seen from scripts. The constructors create the
// engine material from a shader or a source material; property members take a name (turned into
// an id by Shader.PropertyToID) or an id; texture offset, scale and buffers go by name. Every
// operation is an internal call of the graphics library's material layer.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    extern ManagedClassRecord Material_Class;

    void Material_ctor_Shader(Object_Instance* self, Object_Instance* shader, const MethodRecord* method);
    void Material_ctor_Material(Object_Instance* self, Object_Instance* source, const MethodRecord* method);
    Object_Instance* Material_get_shader(Object_Instance* self, const MethodRecord* method);
    void Material_set_shader(Object_Instance* self, Object_Instance* shader, const MethodRecord* method);
    // The main colour and main texture properties.
    Color Material_get_color(Object_Instance* self, const MethodRecord* method);
    void Material_set_color(Object_Instance* self, Color value, const MethodRecord* method);
    Object_Instance* Material_get_mainTexture(Object_Instance* self, const MethodRecord* method);
    void Material_set_mainTexture(Object_Instance* self, Object_Instance* texture, const MethodRecord* method);
    void Material_set_mainTextureOffset(Object_Instance* self, Vector2 value, const MethodRecord* method);
    void Material_set_mainTextureScale(Object_Instance* self, Vector2 value, const MethodRecord* method);
    Color Material_GetColor(Object_Instance* self, int32_t nameID, const MethodRecord* method);
    Color Material_GetColor_Name(Object_Instance* self, ManagedString* name, const MethodRecord* method);
    void Material_SetColor(Object_Instance* self, int32_t nameID, Color color, const MethodRecord* method);
    void Material_SetColor_Name(Object_Instance* self, ManagedString* name, Color color, const MethodRecord* method);
    Vector4 Material_GetVector_Name(Object_Instance* self, ManagedString* name, const MethodRecord* method);
    void Material_SetVector(Object_Instance* self, int32_t nameID, Vector4 vector, const MethodRecord* method);
    void Material_SetVector_Name(Object_Instance* self, ManagedString* name, Vector4 vector, const MethodRecord* method);
    Object_Instance* Material_GetTexture(Object_Instance* self, int32_t nameID, const MethodRecord* method);
    Object_Instance* Material_GetTexture_Name(Object_Instance* self, ManagedString* name, const MethodRecord* method);
    void Material_SetTexture(Object_Instance* self, int32_t nameID, Object_Instance* texture, const MethodRecord* method);
    void Material_SetTexture_Name(Object_Instance* self, ManagedString* name, Object_Instance* texture, const MethodRecord* method);
    Vector2 Material_GetTextureOffset(Object_Instance* self, ManagedString* name, const MethodRecord* method);
    void Material_SetTextureOffset(Object_Instance* self, ManagedString* name, Vector2 offset, const MethodRecord* method);
    void Material_SetTextureScale(Object_Instance* self, ManagedString* name, Vector2 scale, const MethodRecord* method);
    void Material_SetMatrix(Object_Instance* self, int32_t nameID, Matrix4x4 matrix, const MethodRecord* method);
    void Material_SetMatrix_Name(Object_Instance* self, ManagedString* name, Matrix4x4 matrix, const MethodRecord* method);
    float Material_GetFloat(Object_Instance* self, int32_t nameID, const MethodRecord* method);
    float Material_GetFloat_Name(Object_Instance* self, ManagedString* name, const MethodRecord* method);
    void Material_SetFloat(Object_Instance* self, int32_t nameID, float value, const MethodRecord* method);
    void Material_SetFloat_Name(Object_Instance* self, ManagedString* name, float value, const MethodRecord* method);
    ManagedBool Material_HasProperty(Object_Instance* self, int32_t nameID, const MethodRecord* method);
    ManagedBool Material_HasProperty_Name(Object_Instance* self, ManagedString* name, const MethodRecord* method);
    void Material_SetBuffer(Object_Instance* self, ManagedString* name, ManagedObjectHeader* buffer, const MethodRecord* method);
    // With the empty string as the default.
    ManagedString* Material_GetTag(Object_Instance* self, ManagedString* tag, ManagedBool searchFallbacks, const MethodRecord* method);
    ManagedString* Material_GetTag_Default(Object_Instance* self, ManagedString* tag, ManagedBool searchFallbacks,
                                           ManagedString* defaultValue, const MethodRecord* method);
    int32_t Material_get_passCount(Object_Instance* self, const MethodRecord* method);
    ManagedBool Material_SetPass(Object_Instance* self, int32_t pass, const MethodRecord* method);
    int32_t Material_get_renderQueue(Object_Instance* self, const MethodRecord* method);
    void Material_set_renderQueue(Object_Instance* self, int32_t value, const MethodRecord* method);
    void Material_CopyPropertiesFromMaterial(Object_Instance* self, Object_Instance* other, const MethodRecord* method);
    void Material_EnableKeyword(Object_Instance* self, ManagedString* keyword, const MethodRecord* method);
    ManagedArray* Material_get_shaderKeywords(Object_Instance* self, const MethodRecord* method);

    void DefineMaterialClass(ManagedImage* image);
}
