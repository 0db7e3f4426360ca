#include "ScriptApi/Application/ApplicationAttributes.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

namespace VexelEngine
{
    ManagedClassRecord PropertyAttribute_Class;
    ManagedClassRecord AssemblyIsEditorAssembly_Class;
    ManagedClassRecord RunInEditModeAttribute_Class;
    ManagedClassRecord FieldTooltipAttribute_Class;
    ManagedClassRecord ComponentMenuCommandAttribute_Class;

    namespace
    {
        // System.Attribute's constructor does nothing.
        void MarkerAttribute_ctor(ManagedObjectHeader* self, const MethodRecord*) { NullCheck(self); }

        MethodRecord s_PropertyAttributeCtor = MakeMethod<&MarkerAttribute_ctor>(".ctor");
        ManagedClassRecord* const s_OneString[] = {&::String_Class};
        MethodRecord s_AssemblyIsEditorAssemblyCtor = MakeMethod<&MarkerAttribute_ctor>(".ctor");
        MethodRecord s_RunInEditModeCtor = MakeMethod<&MarkerAttribute_ctor>(".ctor");
        MethodRecord s_FieldTooltipCtor = WithParameterClasses(MakeMethod<&FieldTooltipAttribute_ctor>(".ctor"), s_OneString);
        MethodRecord s_ComponentMenuCommandCtor = WithParameterClasses(MakeMethod<&ComponentMenuCommandAttribute_ctor>(".ctor"), s_OneString);
    }

    void FieldTooltipAttribute_ctor(FieldTooltipAttribute_Instance* self, ManagedString* tooltip, const MethodRecord*)
    {
        NullCheck(self);
        // The property-attribute base constructor does nothing.
        self->tooltip = tooltip;
    }

    void ComponentMenuCommandAttribute_ctor(ComponentMenuCommandAttribute_Instance* self, ManagedString* menuItem, const MethodRecord*)
    {
        NullCheck(self);
        self->menuItem = menuItem;
    }

    void DefineApplicationAttributeClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, PropertyAttribute_Class, "VexelEngine", "PropertyAttribute", &::Attribute_Class, sizeof(ManagedObjectHeader))
            .Abstract()
            .Method(s_PropertyAttributeCtor);
        ManagedClassBuilder(image, AssemblyIsEditorAssembly_Class, "VexelEngine", "AssemblyIsEditorAssembly", &::Attribute_Class,
                            sizeof(ManagedObjectHeader))
            .Method(s_AssemblyIsEditorAssemblyCtor);
        ManagedClassBuilder(image, RunInEditModeAttribute_Class, "VexelEngine", "RunInEditModeAttribute", &::Attribute_Class,
                            sizeof(ManagedObjectHeader))
            .Sealed()
            .Method(s_RunInEditModeCtor);
        ManagedClassBuilder(image, FieldTooltipAttribute_Class, "VexelEngine", "FieldTooltipAttribute", &PropertyAttribute_Class,
                            sizeof(FieldTooltipAttribute_Instance))
            .Field("tooltip", offsetof(FieldTooltipAttribute_Instance, tooltip), kTypeString, &::String_Class, kFieldAttrPublic | kFieldAttrInitOnly)
            .Method(s_FieldTooltipCtor);
        ManagedClassBuilder(image, ComponentMenuCommandAttribute_Class, "VexelEngine", "ComponentMenuCommandAttribute", &::Attribute_Class,
                            sizeof(ComponentMenuCommandAttribute_Instance))
            .Field("menuItem", offsetof(ComponentMenuCommandAttribute_Instance, menuItem), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Method(s_ComponentMenuCommandCtor);
    }
}
