#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord SingleComponentAttribute_Class;
    ManagedClassRecord RequiredComponentsAttribute_Class;
    ManagedClassRecord EditModeExecutionAttribute_Class;

    namespace
    {
        // Linked at image definition, before any reader runs; read-only afterwards.
        RequiredComponentsDeclaration* s_FirstDeclaration = nullptr;
        RequiredComponentsDeclaration* s_LastDeclaration = nullptr;
    }

    void DeclareRequiredComponents(ManagedClassBuilder& builder, ManagedClassRecord& owner, RequiredComponentsDeclaration& declaration)
    {
        // A declaration links once; declaring it again would make the list a cycle.
        if (declaration.owner != nullptr)
            return;
        builder.Attribute(&RequiredComponentsAttribute_Class);
        declaration.owner = &owner;
        declaration.next = nullptr;
        if (s_LastDeclaration != nullptr)
            s_LastDeclaration->next = &declaration;
        else
            s_FirstDeclaration = &declaration;
        s_LastDeclaration = &declaration;
    }

    ManagedArray* GetOwnRequiredComponentsAttributes(ManagedClassRecord* klass)
    {
        int32_t count = 0;
        for (const RequiredComponentsDeclaration* d = s_FirstDeclaration; d != nullptr; d = d->next)
            if (d->owner == klass)
                ++count;
        ManagedArray* attributes = NewManagedArray(ArrayClassOf(&RequiredComponentsAttribute_Class), count);
        int32_t index = 0;
        for (const RequiredComponentsDeclaration* d = s_FirstDeclaration; d != nullptr; d = d->next)
        {
            if (d->owner != klass)
                continue;
            auto* attribute = static_cast<RequiredComponentsAttribute_Instance*>(NewManagedObject(&RequiredComponentsAttribute_Class));
            RequiredComponentsAttribute_ctor(attribute, TypeFromHandle(d->types[0]), TypeFromHandle(d->types[1]), TypeFromHandle(d->types[2]), nullptr);
            ArrayStoreReference(attributes, index++, attribute);
        }
        return attributes;
    }

    void RequiredComponentsAttribute_ctor(RequiredComponentsAttribute_Instance* self, ManagedObjectHeader* type0, ManagedObjectHeader* type1, ManagedObjectHeader* type2,
                                          const MethodRecord*)
    {
        self->m_Type0 = type0;
        self->m_Type1 = type1;
        self->m_Type2 = type2;
    }

    namespace
    {
        void Attribute_ctor(ManagedObjectHeader*, const MethodRecord*) {}

        MethodRecord s_SingleComponentAttribute_ctor = MakeMethod<&Attribute_ctor>(".ctor");
        MethodRecord s_EditModeExecutionAttribute_ctor = MakeMethod<&Attribute_ctor>(".ctor");
        MethodRecord s_RequiredComponentsAttribute_ctor = MakeMethod<&RequiredComponentsAttribute_ctor>(".ctor");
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
            .Method(s_RequiredComponentsAttribute_ctor);
        ManagedClassBuilder(image, EditModeExecutionAttribute_Class, ns, "EditModeExecutionAttribute", &Attribute_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Method(s_EditModeExecutionAttribute_ctor);
    }
}
