#include "Game/Core/NameMaps.h"
#include <array>
#include "ScriptApi/Logging/Debug.h"

ManagedClassRecord NameMapEntry_Class;
ManagedClassRecord NameMaps_Class;

namespace
{
    ManagedClassRecord* s_EntriesClass = nullptr;
    ManagedClassRecord* s_AliasesClass = nullptr;

    void NameMapEntry_ctor(NameMapEntry_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->values = NewManagedArray(ArrayClassOf(&::Object_Class), kNameMapEntryValueCount);
    }

    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* s_NamesIndex[] = {nullptr, &::Int32_Class};
    ManagedClassRecord* const s_Register[] = {&::String_Class, &::Object_Class, &::Object_Class, &::Object_Class, &::Object_Class};
    ManagedClassRecord* const s_Alias[] = {&::String_Class, &::String_Class};
    MethodRecord s_EntryCtor = MakeMethod<&NameMapEntry_ctor>(".ctor");
    MethodRecord s_Ctor = MakeMethod<&NameMaps_ctor>(".ctor");
    MethodRecord s_Lookup = WithParameterClasses(MakeMethod<&NameMaps_Lookup>("Lookup", 0, &NameMapEntry_Class), s_String);
    MethodRecord s_LookupAt = WithParameterClasses(MakeMethod<&NameMaps_LookupAt>("LookupAt", 0, &NameMapEntry_Class), s_NamesIndex);
    MethodRecord s_RegisterMethod = WithParameterClasses(MakeMethod<&NameMaps_Register>("Register"), s_Register);
    MethodRecord s_SetAlias = WithParameterClasses(MakeMethod<&NameMaps_SetAlias>("SetAlias"), s_Alias);
}

NameMaps_Instance* NewNameMaps()
{
    auto* maps = static_cast<NameMaps_Instance*>(NewManagedObject(&NameMaps_Class));
    NameMaps_ctor(maps, nullptr);
    return maps;
}

void NameMaps_ctor(NameMaps_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->entries = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_EntriesClass));
    self->aliases = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_AliasesClass));
}

NameMapEntry_Instance* NameMaps_Lookup(NameMaps_Instance* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    if (name == nullptr)
    {
        VexelEngine::Debug_LogError(nullptr, Game::Text(kNameMapsNullNameMessage), nullptr);
        return nullptr;
    }
    ManagedObjectHeader* target = nullptr;
    if (Dictionary_TryGetValue<ManagedObjectHeader*, ManagedObjectHeader*>(self->aliases, name, &target) != 0)
        name = static_cast<ManagedString*>(target);
    ManagedObjectHeader* entry = nullptr;
    if (name == nullptr || Dictionary_TryGetValue<ManagedObjectHeader*, ManagedObjectHeader*>(self->entries, name, &entry) == 0)
        return nullptr;
    return static_cast<NameMapEntry_Instance*>(entry);
}

NameMapEntry_Instance* NameMaps_LookupAt(NameMaps_Instance* self, ManagedArray* names, int32_t index, const MethodRecord*)
{
    NullCheck(names);
    return NameMaps_Lookup(self, ArrayElement<ManagedString*>(names, index), nullptr);
}

void NameMaps_Register(NameMaps_Instance* self, ManagedString* name, ManagedObjectHeader* a, ManagedObjectHeader* b, ManagedObjectHeader* c,
                       ManagedObjectHeader* d, const MethodRecord*)
{
    NullCheck(self);
    auto* entry = static_cast<NameMapEntry_Instance*>(NewManagedObject(&NameMapEntry_Class));
    NameMapEntry_ctor(entry, nullptr);
    entry->name = name;
    ManagedObjectHeader* const values[] = {a, b, c, d};
    for (int32_t i = 0; i < kNameMapEntryValueCount; ++i)
        ArrayStoreReference(entry->values, i, values[i]);
    Dictionary_Add<ManagedObjectHeader*, ManagedObjectHeader*>(self->entries, name, entry);
}

void NameMaps_SetAlias(NameMaps_Instance* self, ManagedString* alias, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    Dictionary_set_Item<ManagedObjectHeader*, ManagedObjectHeader*>(self->aliases, alias, name);
}

void DefineNameMapsClasses(ManagedImage* image)
{
    s_NamesIndex[0] = ArrayClassOf(&::String_Class);
    ManagedClassBuilder(image, NameMapEntry_Class, "", "NameMapEntry", &::Object_Class, sizeof(NameMapEntry_Instance))
        .Field("name", offsetof(NameMapEntry_Instance, name), kTypeString, &::String_Class)
        .Field("values", offsetof(NameMapEntry_Instance, values), kTypeSzArray, ArrayClassOf(&::Object_Class))
        .Method(s_EntryCtor);
    s_EntriesClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &NameMapEntry_Class}.data(), 2);
    s_AliasesClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::String_Class}.data(), 2);
    ManagedClassBuilder(image, NameMaps_Class, "", "NameMaps", &::Object_Class, sizeof(NameMaps_Instance))
        .Field("entries", offsetof(NameMaps_Instance, entries), kTypeGenericInst, s_EntriesClass, kFieldAttrPrivate)
        .Field("aliases", offsetof(NameMaps_Instance, aliases), kTypeGenericInst, s_AliasesClass, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_Lookup)
        .Method(s_LookupAt)
        .Method(s_RegisterMethod)
        .Method(s_SetAlias);
}
