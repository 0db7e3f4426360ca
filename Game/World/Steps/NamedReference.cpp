#include "Game/World/Steps/NamedReference.h"

ManagedClassRecord NamedReference_Class;

namespace
{
    ManagedClassRecord* const s_Values[] = {&::String_Class, &::Object_Class};
    ManagedClassRecord* const s_Owner[] = {&::Object_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&NamedReference_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&NamedReference_ctor_Values>(".ctor"), s_Values),
        WithParameterClasses(MakeMethod<&NamedReference_ctor_Owner>(".ctor"), s_Owner),
    };
}

void NamedReference_ctor(NamedReference_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->text = Game::Text("");
    self->reference = nullptr;
}

void NamedReference_ctor_Values(NamedReference_Instance* self, ManagedString* text, ManagedObjectHeader* reference, const MethodRecord*)
{
    NullCheck(self);
    self->text = text;
    self->reference = reference;
}

void NamedReference_ctor_Owner(NamedReference_Instance* self, ManagedObjectHeader*, const MethodRecord* method)
{
    NamedReference_ctor(self, method);
}

void DefineNamedReferenceClass(ManagedImage* image)
{
    using T = NamedReference_Instance;
    ManagedClassBuilder builder(image, NamedReference_Class, "", "NamedReference", &::Object_Class, sizeof(T));
    builder.TypeAttributes(kTypeAttrSerializable)
        .Field("text", offsetof(T, text), kTypeString, &::String_Class)
        .Field("reference", offsetof(T, reference), kTypeObject, &::Object_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
