#include "ScriptApi/Objects/Resources.h"
#include <atomic>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Objects/ObjectClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Resources_Class;

    namespace
    {
    }

    Object_Instance* Resources_Load(void*, ManagedString* path, ManagedObjectHeader* systemTypeInstance, const MethodRecord*)
    {
        return VEXEL_ICALL(Resources_Load)(path, systemTypeInstance);
    }

    Object_Instance* Resources_Load_Path(void*, ManagedString* path, const MethodRecord*)
    {
        return Resources_Load(nullptr, path, TypeFromHandle(&Object_Class), nullptr);
    }

    Object_Instance* Resources_Load_Generic(void*, ManagedString* path, const MethodRecord* method)
    {
        ManagedClassRecord* type = EngineTypeArgument(method, 0, &Object_Class);
        return CastClass<Object_Instance>(Resources_Load(nullptr, path, TypeFromHandle(type), nullptr), type);
    }

    ManagedArray* Resources_FindObjectsOfTypeAll(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        return VEXEL_ICALL(Resources_FindObjectsOfTypeAll)(type);
    }

    AsyncOperation_Instance* Resources_UnloadUnusedAssets(void*, const MethodRecord*)
    {
        return VEXEL_ICALL(Resources_UnloadUnusedAssets)();
    }

    ManagedString* Resources_SourceFileOf(void*, Object_Instance* asset, const MethodRecord*)
    {
        return VEXEL_ICALL(Resources_SourceFileOf)(asset);
    }

    ManagedArray* Resources_CastObjectArray_Generic(void*, ManagedArray* objects, const MethodRecord* method)
    {
        ManagedClassRecord* type = EngineTypeArgument(method, 0, &Object_Class);
        if (objects == nullptr)
            return nullptr;
        int32_t length = objects->GetLength();
        ManagedArray* result = NewManagedArray(ArrayClassOf(type), length);
        for (int32_t i = 0; i < length; ++i)
        {
            ManagedObjectHeader* element = ArrayElement<ManagedObjectHeader*>(objects, i);
            ArrayStoreReference(result, i, CastClass(element, type));
        }
        return result;
    }

    namespace
    {
        ManagedClassRecord* const s_PathTypeParameters[] = {&String_Class, &Type_Class};
        ManagedClassRecord* const s_PathParameter[] = {&String_Class};
        ManagedClassRecord* const s_TypeParameter[] = {&Type_Class};

        MethodRecord s_Resources_Load =
            WithParameterClasses(MakeMethod<&Resources_Load>("Load", kMethodStatic, &Object_Class), s_PathTypeParameters);
        MethodRecord s_Resources_Load_Path = WithParameterClasses(MakeMethod<&Resources_Load_Path>("Load", kMethodStatic, &Object_Class), s_PathParameter);
        MethodRecord s_Resources_Load_Generic =
            WithParameterClasses(MakeMethod<&Resources_Load_Generic>("Load", kMethodStatic | kMethodGenericDefinition, &Object_Class), s_PathParameter);
        MethodRecord s_Resources_FindObjectsOfTypeAll =
            WithParameterClasses(MakeMethod<&Resources_FindObjectsOfTypeAll>("FindObjectsOfTypeAll", kMethodStatic), s_TypeParameter);
        MethodRecord s_Resources_UnloadUnusedAssets =
            MakeMethod<&Resources_UnloadUnusedAssets>("UnloadUnusedAssets", kMethodStatic, &AsyncOperation_Class);
        ManagedClassRecord* const s_ObjectParameter[] = {&Object_Class};
        MethodRecord s_Resources_SourceFileOf =
            WithParameterClasses(MakeMethod<&Resources_SourceFileOf>("SourceFileOf", kMethodStatic, &String_Class), s_ObjectParameter);
        MethodRecord s_Resources_CastObjectArray_Generic =
            MakeMethod<&Resources_CastObjectArray_Generic>("CastObjectArray", kMethodStatic | kMethodGenericDefinition);
    }

    void DefineResourcesClass(ManagedImage* image)
    {
        // A static class: abstract and sealed, never instantiated.
        ManagedClassBuilder(image, Resources_Class, "VexelEngine", "Resources", &::Object_Class, sizeof(ManagedObjectHeader))
            .Abstract()
            .Sealed()
            .Method(s_Resources_Load)
            .Method(s_Resources_Load_Path)
            .Method(s_Resources_Load_Generic)
            .Method(s_Resources_FindObjectsOfTypeAll)
            .Method(s_Resources_UnloadUnusedAssets)
            .Method(s_Resources_SourceFileOf)
            .Method(s_Resources_CastObjectArray_Generic);
    }
}
