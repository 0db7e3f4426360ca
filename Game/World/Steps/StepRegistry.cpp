#include "Game/World/Steps/StepRegistry.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord RegistryEntry_Class;
ManagedClassRecord MaterialRegistryEntry_Class;
ManagedClassRecord StepRegistry_Class;

namespace
{
    ManagedClassRecord* s_EntryList;
    ManagedClassRecord* s_MaterialList;

    int32_t IndexIn(ManagedList* list, ManagedString* name)
    {
        const int32_t count = list != nullptr ? List_get_Count(list) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* entry = static_cast<RegistryEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
            if (entry != nullptr && String_op_Equality(nullptr, entry->name, name, nullptr) != 0)
                return i;
        }
        return -1;
    }

    RegistryEntry_Instance* EntryIn(ManagedList* list, ManagedString* name)
    {
        const int32_t index = IndexIn(list, name);
        return index < 0 ? nullptr : static_cast<RegistryEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, index));
    }

    Object_Instance* AssetIn(ManagedList* list, ManagedString* name)
    {
        RegistryEntry_Instance* entry = EntryIn(list, name);
        return entry != nullptr ? entry->asset : nullptr;
    }

    void StepRegistry_ctor(StepRegistry_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->prefabs = static_cast<ManagedList*>(CreateInstanceOfClass(s_EntryList));
        self->sounds = static_cast<ManagedList*>(CreateInstanceOfClass(s_EntryList));
        self->music = static_cast<ManagedList*>(CreateInstanceOfClass(s_EntryList));
        self->materials = static_cast<ManagedList*>(CreateInstanceOfClass(s_MaterialList));
    }
    void Entry_ctor(RegistryEntry_Instance* self, const MethodRecord*) { NullCheck(self); }

    ManagedClassRecord* const s_String[] = {&::String_Class};
    MethodRecord s_EntryCtor = MakeMethod<&Entry_ctor>(".ctor");
    MethodRecord s_MaterialEntryCtor = MakeMethod<&Entry_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&StepRegistry_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&StepRegistry_FindAsset>("FindAsset", 0, &VexelEngine::Object_Class), s_String),
        WithParameterClasses(MakeMethod<&StepRegistry_FindSound>("FindSound", 0, &VexelEngine::Object_Class), s_String),
        WithParameterClasses(MakeMethod<&StepRegistry_FindMusic>("FindMusic", 0, &VexelEngine::Object_Class), s_String),
        WithParameterClasses(MakeMethod<&StepRegistry_FindMaterial>("FindMaterial", 0, &VexelEngine::Object_Class), s_String),
        WithParameterClasses(MakeMethod<&StepRegistry_IndexOfAsset>("IndexOfAsset", 0, &::Int32_Class), s_String),
        WithParameterClasses(MakeMethod<&StepRegistry_FindMaterialEntry>("FindMaterialEntry", 0, &MaterialRegistryEntry_Class), s_String),
    };
}

Object_Instance* StepRegistry_FindAsset(StepRegistry_Instance* self, ManagedString* name, const MethodRecord*) { NullCheck(self); return AssetIn(self->prefabs, name); }
Object_Instance* StepRegistry_FindSound(StepRegistry_Instance* self, ManagedString* name, const MethodRecord*) { NullCheck(self); return AssetIn(self->sounds, name); }
Object_Instance* StepRegistry_FindMusic(StepRegistry_Instance* self, ManagedString* name, const MethodRecord*) { NullCheck(self); return AssetIn(self->music, name); }
Object_Instance* StepRegistry_FindMaterial(StepRegistry_Instance* self, ManagedString* name, const MethodRecord*) { NullCheck(self); return AssetIn(self->materials, name); }
int32_t StepRegistry_IndexOfAsset(StepRegistry_Instance* self, ManagedString* name, const MethodRecord*) { NullCheck(self); return IndexIn(self->prefabs, name); }
MaterialRegistryEntry_Instance* StepRegistry_FindMaterialEntry(StepRegistry_Instance* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    return static_cast<MaterialRegistryEntry_Instance*>(EntryIn(self->materials, name));
}

RegistryEntry_Instance* NewRegistryEntry(ManagedClassRecord* klass, const char* name, Object_Instance* asset)
{
    auto* entry = static_cast<RegistryEntry_Instance*>(NewManagedObject(klass));
    entry->name = Game::Text(name);
    entry->asset = asset;
    return entry;
}

StepRegistry_Instance* StepRegistry_FindInScene()
{
    auto* found = VexelEngine::Object_FindObjectOfType(nullptr, TypeFromHandle(&StepRegistry_Class), nullptr);
    return WidgetKit::Alive(found) ? static_cast<StepRegistry_Instance*>(found) : nullptr;
}

void DefineStepRegistryClasses(ManagedImage* image)
{
    // Serializable: the scene's registry holds its entries as field values.
    ManagedClassBuilder(image, RegistryEntry_Class, "", "RegistryEntry", &::Object_Class, sizeof(RegistryEntry_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("name", offsetof(RegistryEntry_Instance, name), kTypeString, &::String_Class)
        .Field("asset", offsetof(RegistryEntry_Instance, asset), kTypeClass, &VexelEngine::Object_Class)
        .Method(s_EntryCtor);
    ManagedClassBuilder(image, MaterialRegistryEntry_Class, "", "MaterialRegistryEntry", &RegistryEntry_Class, sizeof(MaterialRegistryEntry_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("textureProperty", offsetof(MaterialRegistryEntry_Instance, textureProperty), kTypeString, &::String_Class)
        .Method(s_MaterialEntryCtor);
    s_EntryList = WidgetKit::ListClassOf(&RegistryEntry_Class);
    s_MaterialList = WidgetKit::ListClassOf(&MaterialRegistryEntry_Class);
    using T = StepRegistry_Instance;
    ManagedClassBuilder builder(image, StepRegistry_Class, "", "StepRegistry", &MonoBehaviour_Class, sizeof(T));
    builder.Field("prefabs", offsetof(T, prefabs), kTypeGenericInst, s_EntryList)
        .Field("sounds", offsetof(T, sounds), kTypeGenericInst, s_EntryList)
        .Field("music", offsetof(T, music), kTypeGenericInst, s_EntryList)
        .Field("materials", offsetof(T, materials), kTypeGenericInst, s_MaterialList);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
