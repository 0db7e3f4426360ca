#include "Game/Core/SaveEntry.h"

ManagedClassRecord SaveEntry_Class;

namespace
{
    ManagedClassRecord* s_ListClass;

    void SaveEntry_ctor_Default(SaveEntry_Instance* self, const MethodRecord*) { NullCheck(self); }

    ManagedClassRecord* const s_CtorParameters[] = {&::String_Class, &::Object_Class};
    MethodRecord s_CtorDefault = MakeMethod<&SaveEntry_ctor_Default>(".ctor");
    MethodRecord s_Ctor = WithParameterClasses(MakeMethod<&SaveEntry_ctor>(".ctor"), s_CtorParameters);
}

void SaveEntry_ctor(SaveEntry_Instance* self, ManagedString* key, ManagedObjectHeader* value, const MethodRecord*)
{
    NullCheck(self);
    self->key = key;
    self->value = value;
}

SaveEntry_Instance* NewSaveEntry(ManagedString* key, ManagedObjectHeader* value)
{
    auto* entry = static_cast<SaveEntry_Instance*>(NewManagedObject(&SaveEntry_Class));
    SaveEntry_ctor(entry, key, value, nullptr);
    return entry;
}

ManagedClassRecord* SaveEntryListClass() { return s_ListClass; }

void DefineSaveEntryClass(ManagedImage* image)
{
    // The snapshot keeps the serializer's default form: the two public fields as child elements.
    using T = SaveEntry_Instance;
    ManagedClassBuilder(image, SaveEntry_Class, "", "SaveEntry", &::Object_Class, sizeof(T))
        .Field("key", offsetof(T, key), kTypeString, &::String_Class)
        .Field("value", offsetof(T, value), kTypeObject, &::Object_Class)
        .Method(s_CtorDefault)
        .Method(s_Ctor);
    s_ListClass = WidgetKit::ListClassOf(&SaveEntry_Class);
}
