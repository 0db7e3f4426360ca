#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord SingleComponentAttribute_Class;
    ManagedClassRecord RequiredComponentsAttribute_Class;
    ManagedClassRecord EditModeExecutionAttribute_Class;

    ManagedArray* GetOwnRequiredComponentsAttributes(ManagedClassRecord* klass)
    {
        return GetClassCustomAttributes(klass, &RequiredComponentsAttribute_Class, false);
    }

    void RequiredComponentsAttribute_ctor(RequiredComponentsAttribute_Instance* self, ManagedObjectHeader* type0, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Type0 = type0;
    }

    void RequiredComponentsAttribute_ctor_TwoTypes(RequiredComponentsAttribute_Instance* self, ManagedObjectHeader* type0, ManagedObjectHeader* type1,
                                                   const MethodRecord*)
    {
        NullCheck(self);
        self->m_Type0 = type0;
        self->m_Type1 = type1;
    }

    namespace
    {
        void Attribute_ctor(ManagedObjectHeader*, const MethodRecord*) {}

        MethodRecord s_SingleComponentAttribute_ctor = MakeMethod<&Attribute_ctor>(".ctor");
        MethodRecord s_EditModeExecutionAttribute_ctor = MakeMethod<&Attribute_ctor>(".ctor");
        ManagedClassRecord* const s_OneType[] = {&Type_Class};
        ManagedClassRecord* const s_TwoTypes[] = {&Type_Class, &Type_Class};
        MethodRecord s_RequiredComponentsAttribute_ctor = WithParameterClasses(MakeMethod<&RequiredComponentsAttribute_ctor>(".ctor"), s_OneType);
        MethodRecord s_RequiredComponentsAttribute_ctor_TwoTypes =
            WithParameterClasses(MakeMethod<&RequiredComponentsAttribute_ctor_TwoTypes>(".ctor"), s_TwoTypes);
    }

    void DefineComponentAttributeClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        ManagedClassBuilder(image, SingleComponentAttribute_Class, ns, "SingleComponentAttribute", &Attribute_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Method(s_SingleComponentAttribute_ctor);
        ManagedClassBuilder(image, RequiredComponentsAttribute_Class, ns, "RequiredComponentsAttribute", &Attribute_Class, sizeof(RequiredComponentsAttribute_Instance))
            .Sealed()
            .Field("m_Type0", offsetof(RequiredComponentsAttribute_Instance, m_Type0), kTypeClass, &Type_Class)
            .Field("m_Type1", offsetof(RequiredComponentsAttribute_Instance, m_Type1), kTypeClass, &Type_Class)
            .Field("m_Type2", offsetof(RequiredComponentsAttribute_Instance, m_Type2), kTypeClass, &Type_Class)
            .Method(s_RequiredComponentsAttribute_ctor)
            .Method(s_RequiredComponentsAttribute_ctor_TwoTypes);
        ManagedClassBuilder(image, EditModeExecutionAttribute_Class, ns, "EditModeExecutionAttribute", &Attribute_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Method(s_EditModeExecutionAttribute_ctor);
    }
}
