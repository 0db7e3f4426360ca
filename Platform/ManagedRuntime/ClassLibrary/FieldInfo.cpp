#include "Platform/ManagedRuntime/ClassLibrary/FieldInfo.h"
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord DescriptionAttribute_Class;
ManagedClassRecord FieldInfo_Class;

namespace
{
    ManagedDescriptionAttribute* NewDescription(const char* text)
    {
        auto* attribute = static_cast<ManagedDescriptionAttribute*>(NewManagedObject(&DescriptionAttribute_Class));
        attribute->description = StringFromUtf8(text);
        return attribute;
    }

    void DescriptionAttribute_ctor_Default(ManagedDescriptionAttribute* self, const MethodRecord* method)
    {
        DescriptionAttribute_ctor(self, StringFromUtf8(""), method);
    }
}

void DescriptionAttribute_ctor(ManagedDescriptionAttribute* self, ManagedString* description, const MethodRecord*)
{
    NullCheck(self);
    self->description = description;
}

ManagedString* DescriptionAttribute_get_Description(ManagedDescriptionAttribute* self, const MethodRecord*)
{
    NullCheck(self);
    return self->description;
}

ManagedFieldInfo* Type_GetField(ManagedObjectHeader* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    if (name == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: name"));
    ManagedClassRecord* klass = ClassFromSystemType(self);
    if (klass == nullptr)
        return nullptr;
    EnsureClassLayout(klass);
    const FieldRecord* field = nullptr;
    int32_t member = -1;
    for (int32_t i = 0; i < klass->enumMemberCount && member < 0; ++i)
        if (StringEqualsUtf8(name, klass->enumMembers[i].name))
            member = i;
    if (member < 0)
    {
        char* utf8 = StringToUtf8(name);
        field = FindField(klass, utf8);
        FreeNative(utf8);
        if (field == nullptr)
            return nullptr;
    }
    auto* info = static_cast<ManagedFieldInfo*>(NewManagedObject(&FieldInfo_Class));
    info->declaringClass = klass;
    info->field = field;
    info->enumMember = member;
    return info;
}

ManagedString* FieldInfo_get_Name(ManagedFieldInfo* self, const MethodRecord*)
{
    NullCheck(self);
    return StringFromUtf8(self->field != nullptr ? self->field->name : self->declaringClass->enumMembers[self->enumMember].name);
}

ManagedArray* FieldInfo_GetCustomAttributes(ManagedFieldInfo* self, ManagedObjectHeader* attributeType, ManagedBool, const MethodRecord*)
{
    NullCheck(self);
    if (attributeType == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: attributeType"));
    ManagedClassRecord* filter = ClassFromSystemType(attributeType);
    if (filter == nullptr)
        RaiseManagedException(GetArgumentException("Type must be a type provided by the runtime.\nParameter name: attributeType"));
    if (self->field != nullptr)
        return GetFieldCustomAttributes(self->field, filter);
    const char* description = self->declaringClass->enumMembers[self->enumMember].description;
    const bool admitted = description != nullptr && IsAssignableFrom(filter, &DescriptionAttribute_Class);
    ManagedArray* attributes = NewManagedArray(ArrayClassOf(filter), admitted ? 1 : 0);
    if (admitted)
        attributes->At<ManagedObjectHeader*>(0) = NewDescription(description);
    return attributes;
}

namespace
{
    MethodRecord s_DescriptionCtorDefault = MakeMethod<&DescriptionAttribute_ctor_Default>(".ctor");
    MethodRecord s_DescriptionCtor = MakeMethod<&DescriptionAttribute_ctor>(".ctor");
    MethodRecord s_DescriptionGet = MakeMethod<&DescriptionAttribute_get_Description>("get_Description", 0, &String_Class);
    MethodRecord s_GetField = MakeMethod<&Type_GetField>("GetField", 0, &FieldInfo_Class);
    MethodRecord s_FieldGetName = MakeMethod<&FieldInfo_get_Name>("get_Name", 0, &String_Class);
    MethodRecord s_FieldGetCustomAttributes = MakeMethod<&FieldInfo_GetCustomAttributes>("GetCustomAttributes");
}

void DefineFieldInfoClasses(ManagedImage* image)
{
    ManagedRuntimeInternal::AttachMethod(Type_Class, s_GetField);
    ManagedClassBuilder(image, DescriptionAttribute_Class, "System.ComponentModel", "DescriptionAttribute", &Attribute_Class,
                        sizeof(ManagedDescriptionAttribute))
        .Field("description", offsetof(ManagedDescriptionAttribute, description), kTypeString, &String_Class, kFieldAttrPrivate)
        .Method(s_DescriptionCtorDefault)
        .Method(s_DescriptionCtor)
        .Method(s_DescriptionGet);
    ManagedClassBuilder(image, FieldInfo_Class, "System.Reflection", "FieldInfo", &Object_Class, sizeof(ManagedFieldInfo))
        .Method(s_FieldGetName)
        .Method(s_FieldGetCustomAttributes);
}
