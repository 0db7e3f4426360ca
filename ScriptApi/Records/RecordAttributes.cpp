#include "ScriptApi/Records/RecordAttributes.h"
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace VexelEngine
{
    ManagedClassRecord HideInInspector_Class;
    ManagedClassRecord ImageEffectOpaque_Class;
    ManagedClassRecord ImageEffectTransformsToLDR_Class;
    ManagedClassRecord SharedBetweenAnimatorsAttribute_Class;
    ManagedClassRecord ParameterDefaultAttribute_Class;
    ManagedClassRecord DocumentationExcludedAttribute_Class;

    void ParameterDefaultAttribute_ctor(ParameterDefaultAttribute_Instance* self, ManagedString* value, const MethodRecord*)
    {
        NullCheck(self);
        self->value = reinterpret_cast<ManagedObjectHeader*>(value);
    }

    ManagedObjectHeader* ParameterDefaultAttribute_get_value(ParameterDefaultAttribute_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->value;
    }

    ManagedBool ParameterDefaultAttribute_Equals(ParameterDefaultAttribute_Instance* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        NullCheck(self);
        auto* that = IsInstClass<ParameterDefaultAttribute_Instance>(other, &ParameterDefaultAttribute_Class);
        if (that == nullptr)
            return 0;
        if (self->value == nullptr)
            return that->value == nullptr ? 1 : 0;
        return VirtualCall<ManagedBool>(kSlotEquals, self->value, that->value);
    }

    int32_t ParameterDefaultAttribute_GetHashCode(ParameterDefaultAttribute_Instance* self, const MethodRecord*)
    {
        if (self->value == nullptr)
            return BaseCall<int32_t>(&::Attribute_Class, kSlotGetHashCode, self);
        return VirtualCall<int32_t>(kSlotGetHashCode, self->value);
    }

    namespace
    {
        // System.Attribute's constructor does nothing.
        void Attribute_ctor(ManagedObjectHeader* self, const MethodRecord*) { NullCheck(self); }

        MethodRecord s_Ctors[5] = {MakeMethod<&Attribute_ctor>(".ctor"), MakeMethod<&Attribute_ctor>(".ctor"), MakeMethod<&Attribute_ctor>(".ctor"),
                                   MakeMethod<&Attribute_ctor>(".ctor"), MakeMethod<&Attribute_ctor>(".ctor")};
        ManagedClassRecord* const s_StringParameter[] = {&::String_Class};
        ManagedClassRecord* const s_ObjectParameter[] = {&::Object_Class};
        MethodRecord s_DefaultCtor = WithParameterClasses(MakeMethod<&ParameterDefaultAttribute_ctor>(".ctor"), s_StringParameter);
        MethodRecord s_DefaultValue = MakeMethod<&ParameterDefaultAttribute_get_value>("get_value", 0, &::Object_Class);
        MethodRecord s_DefaultEquals =
            WithParameterClasses(MakeMethod<&ParameterDefaultAttribute_Equals>("Equals", kMethodVirtual, &::Boolean_Class), s_ObjectParameter);
        MethodRecord s_DefaultHash = MakeMethod<&ParameterDefaultAttribute_GetHashCode>("GetHashCode", kMethodVirtual, &::Int32_Class);
    }

    void DefineRecordAttributeClasses(ManagedImage* image)
    {
        struct Definition
        {
            ManagedClassRecord* klass;
            const char* name;
        };
        const Definition definitions[4] = {{&HideInInspector_Class, "HideInInspector"},
                                           {&ImageEffectOpaque_Class, "ImageEffectOpaque"},
                                           {&ImageEffectTransformsToLDR_Class, "ImageEffectTransformsToLDR"},
                                           {&SharedBetweenAnimatorsAttribute_Class, "SharedBetweenAnimatorsAttribute"}};
        for (int i = 0; i < 4; ++i)
            ManagedClassBuilder(image, *definitions[i].klass, "VexelEngine", definitions[i].name, &::Attribute_Class, sizeof(ManagedObjectHeader))
                .Sealed()
                .Method(s_Ctors[i]);
        ManagedClassBuilder(image, DocumentationExcludedAttribute_Class, "VexelEngine", "DocumentationExcludedAttribute", &::Attribute_Class,
                            sizeof(ManagedObjectHeader))
            .Method(s_Ctors[4]);
        ManagedClassBuilder(image, ParameterDefaultAttribute_Class, "VexelEngine", "ParameterDefaultAttribute", &::Attribute_Class,
                            sizeof(ParameterDefaultAttribute_Instance))
            .Field("value", offsetof(ParameterDefaultAttribute_Instance, value), kTypeObject, &::Object_Class, kFieldAttrPrivate)
            .Method(s_DefaultCtor)
            .Method(s_DefaultValue)
            .Virtual(kSlotEquals, s_DefaultEquals)
            .Virtual(kSlotGetHashCode, s_DefaultHash);
    }
}
