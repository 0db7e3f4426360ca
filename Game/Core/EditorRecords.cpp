#include "Game/Core/EditorRecords.h"
#include "ScriptApi/Rendering/Texture.h"

ManagedClassRecord StepEditorKey_Class;
ManagedClassRecord WeightedIndex_Class;
ManagedClassRecord LabelledObject_Class;
ManagedClassRecord PaletteEntry_Class;

namespace
{
    ManagedClassRecord* const s_KeyParameters[] = {&::Object_Class, &::String_Class};
    ManagedClassRecord* const s_IndexParameters[] = {&::Int32_Class, &::Single_Class};
    ManagedClassRecord* const s_LabelParameters[] = {&::String_Class, &::Object_Class};
    MethodRecord s_KeyCtor = WithParameterClasses(MakeMethod<&StepEditorKey_ctor>(".ctor"), s_KeyParameters);
    MethodRecord s_IndexCtor = WithParameterClasses(MakeMethod<&WeightedIndex_ctor>(".ctor"), s_IndexParameters);
    MethodRecord s_LabelCtor = WithParameterClasses(MakeMethod<&LabelledObject_ctor>(".ctor"), s_LabelParameters);
    ManagedClassRecord* const s_PaletteParameters[] = {&::String_Class, &VexelEngine::Texture2D_Class};
    MethodRecord s_PaletteCtor = WithParameterClasses(MakeMethod<&PaletteEntry_ctor>(".ctor"), s_PaletteParameters);

    // The boxed layout of the value type, for the field offsets.
    struct StepEditorKeyBox : ManagedObjectHeader
    {
        StepEditorKey value;
    };
}

void StepEditorKey_ctor(StepEditorKey* self, ManagedObjectHeader* owner, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    self->owner = owner;
    self->name = name;
}

void WeightedIndex_ctor(WeightedIndex_Instance* self, int32_t index, float weight, const MethodRecord*)
{
    NullCheck(self);
    self->index = index;
    self->weight = weight;
}

void LabelledObject_ctor(LabelledObject_Instance* self, ManagedString* label, ManagedObjectHeader* value, const MethodRecord*)
{
    NullCheck(self);
    self->label = label;
    self->value = value;
}

void PaletteEntry_ctor(PaletteEntry_Instance* self, ManagedString* name, VexelEngine::Object_Instance* texture, const MethodRecord*)
{
    NullCheck(self);
    self->name = name;
    self->texture = texture;
}

PaletteEntry_Instance* NewPaletteEntry(ManagedString* name, VexelEngine::Object_Instance* texture)
{
    auto* entry = static_cast<PaletteEntry_Instance*>(NewManagedObject(&PaletteEntry_Class));
    PaletteEntry_ctor(entry, name, texture, nullptr);
    return entry;
}

void DefineEditorRecordClasses(ManagedImage* image)
{
    using K = StepEditorKeyBox;
    ManagedClassBuilder(image, StepEditorKey_Class, "", "StepEditorKey", &::ValueType_Class, 0, kTypeValueType)
        .ValueType(sizeof(StepEditorKey))
        .Field("owner", offsetof(K, value.owner), kTypeObject, &::Object_Class)
        .Field("name", offsetof(K, value.name), kTypeString, &::String_Class)
        .Method(s_KeyCtor);
    ManagedClassBuilder(image, WeightedIndex_Class, "", "WeightedIndex", &::Object_Class, sizeof(WeightedIndex_Instance))
        .Field("index", offsetof(WeightedIndex_Instance, index), kTypeI4, &::Int32_Class)
        .Field("weight", offsetof(WeightedIndex_Instance, weight), kTypeR4, &::Single_Class)
        .Method(s_IndexCtor);
    ManagedClassBuilder(image, LabelledObject_Class, "", "LabelledObject", &::Object_Class, sizeof(LabelledObject_Instance))
        .Field("label", offsetof(LabelledObject_Instance, label), kTypeString, &::String_Class)
        .Field("value", offsetof(LabelledObject_Instance, value), kTypeObject, &::Object_Class)
        .Method(s_LabelCtor);
    ManagedClassBuilder(image, PaletteEntry_Class, "", "PaletteEntry", &::Object_Class, sizeof(PaletteEntry_Instance))
        .Field("name", offsetof(PaletteEntry_Instance, name), kTypeString, &::String_Class)
        .Field("texture", offsetof(PaletteEntry_Instance, texture), kTypeClass, &VexelEngine::Texture2D_Class)
        .Method(s_PaletteCtor);
}
