#include "ScriptApi/IMGUI/GUITargetAttribute.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"

namespace VexelEngine
{
    ManagedClassRecord GUITargetAttribute_Class;

    void GUITargetAttribute_ctor(GUITargetAttribute_Instance* self, const MethodRecord*)
    {
        // The attribute base constructor does nothing.
        NullCheck(self);
    }

    int32_t GUITargetAttribute_GetGUITargetAttrValue(void*, ManagedObjectHeader* type, ManagedString* methodName, const MethodRecord*)
    {
        ManagedClassRecord* klass = type != nullptr ? ClassFromSystemType(type) : nullptr;
        if (klass == nullptr || methodName == nullptr)
            return -1;
        char* name = StringToUtf8(methodName);
        const MethodRecord* method = FindMethod(klass, name, -1, kFindMethodInstanceOnly);
        FreeNative(name);
        if (method == nullptr)
            return -1;
        ManagedArray* attributes = GetMethodCustomAttributes(method, nullptr);
        if (attributes == nullptr)
            return -1;
        for (int32_t i = 0; i < attributes->GetLength(); ++i)
        {
            ManagedObjectHeader* attribute = attributes->At<ManagedObjectHeader*>(i);
            if (attribute != nullptr && attribute->klass == &GUITargetAttribute_Class)
                return static_cast<GUITargetAttribute_Instance*>(attribute)->displayMask;
        }
        return -1;
    }

    namespace
    {
        ManagedClassRecord* const s_LookupParameters[] = {&::Type_Class, &::String_Class};
        MethodRecord s_Ctor = MakeMethod<&GUITargetAttribute_ctor>(".ctor");
        MethodRecord s_Lookup = WithParameterClasses(
            MakeMethod<&GUITargetAttribute_GetGUITargetAttrValue>("GetGUITargetAttrValue", kMethodStatic, &::Int32_Class), s_LookupParameters);
    }

    void DefineGUITargetAttributeClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, GUITargetAttribute_Class, "VexelEngine", "GUITargetAttribute", &::Attribute_Class,
                            sizeof(GUITargetAttribute_Instance))
            .Sealed()
            .Field("displayMask", offsetof(GUITargetAttribute_Instance, displayMask), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Method(s_Ctor)
            .Method(s_Lookup);
    }
}
