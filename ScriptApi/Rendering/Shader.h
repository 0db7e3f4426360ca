// VexelEngine.Shader: the engine's shader assets seen from scripts. Scripts find shaders by name,
// ask whether one runs on this device, limit its level of detail, switch global shader keywords,
// set global matrices and turn property names into ids. Every operation is an internal call.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    extern ManagedClassRecord Shader_Class;

    // The shader of that name (or of its newer name), or null.
    Object_Instance* Shader_Find(void* receiver, ManagedString* name, const MethodRecord* method);
    ManagedBool Shader_get_isSupported(Object_Instance* self, const MethodRecord* method);
    void Shader_set_maximumLOD(Object_Instance* self, int32_t value, const MethodRecord* method);
    void Shader_EnableKeyword(void* receiver, ManagedString* keyword, const MethodRecord* method);
    void Shader_DisableKeyword(void* receiver, ManagedString* keyword, const MethodRecord* method);
    int32_t Shader_PropertyToID(void* receiver, ManagedString* name, const MethodRecord* method);
    void Shader_SetGlobalMatrix(void* receiver, int32_t nameID, Matrix4x4 matrix, const MethodRecord* method);
    // The name's id first, then as by id.
    void Shader_SetGlobalMatrix_Name(void* receiver, ManagedString* propertyName, Matrix4x4 matrix, const MethodRecord* method);

    void DefineShaderClass(ManagedImage* image);
}
