#include "ScriptApi/Rendering/Shader.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Shader_Class;

    Object_Instance* Shader_Find(void*, ManagedString* name, const MethodRecord*) { return VEXEL_ICALL(Shader_Find)(name); }
    ManagedBool Shader_get_isSupported(Object_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Shader_get_isSupported)(self); }
    void Shader_set_maximumLOD(Object_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(Shader_set_maximumLOD)(self, value); }
    void Shader_EnableKeyword(void*, ManagedString* keyword, const MethodRecord*) { VEXEL_ICALL(Shader_EnableKeyword)(keyword); }
    void Shader_DisableKeyword(void*, ManagedString* keyword, const MethodRecord*) { VEXEL_ICALL(Shader_DisableKeyword)(keyword); }
    int32_t Shader_PropertyToID(void*, ManagedString* name, const MethodRecord*) { return VEXEL_ICALL(Shader_PropertyToID)(name); }

    void Shader_SetGlobalMatrix(void*, int32_t nameID, Matrix4x4 matrix, const MethodRecord*)
    {
        VEXEL_ICALL(Shader_INTERNAL_CALL_SetGlobalMatrix)(nameID, &matrix);
    }

    void Shader_SetGlobalMatrix_Name(void* receiver, ManagedString* propertyName, Matrix4x4 matrix, const MethodRecord*)
    {
        Shader_SetGlobalMatrix(receiver, Shader_PropertyToID(receiver, propertyName, nullptr), matrix, nullptr);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Methods[] = {
            MakeMethod<&Shader_Find>("Find", kStatic, &Shader_Class),
            MakeMethod<&Shader_get_isSupported>("get_isSupported", 0, &Boolean_Class),
            MakeMethod<&Shader_set_maximumLOD>("set_maximumLOD"),
            MakeMethod<&Shader_EnableKeyword>("EnableKeyword", kStatic),
            MakeMethod<&Shader_DisableKeyword>("DisableKeyword", kStatic),
            MakeMethod<&Shader_PropertyToID>("PropertyToID", kStatic, &Int32_Class),
            MakeMethod<&Shader_SetGlobalMatrix>("SetGlobalMatrix", kStatic),
            MakeMethod<&Shader_SetGlobalMatrix_Name>("SetGlobalMatrix", kStatic),
        };
    }

    void DefineShaderClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, Shader_Class, "VexelEngine", "Shader", &Object_Class, sizeof(Object_Instance));
        builder.Sealed();
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
