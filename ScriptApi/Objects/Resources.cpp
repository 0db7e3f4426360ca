#include "ScriptApi/Objects/Resources.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ObjectClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord Resources_Class;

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
        MethodRecord s_Resources_CastObjectArray_Generic =
            MakeMethod<&Resources_CastObjectArray_Generic>("CastObjectArray", kMethodStatic | kMethodGenericDefinition);
    }

    void DefineResourcesClass(ManagedImage* image)
    {
        // A static class: abstract and sealed, never instantiated.
        ManagedClassBuilder(image, Resources_Class, "VexelEngine", "Resources", &::Object_Class, sizeof(ManagedObjectHeader))
            .Abstract()
            .Sealed()
            .Method(s_Resources_CastObjectArray_Generic);
    }
}
