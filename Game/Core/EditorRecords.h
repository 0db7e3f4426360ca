// Four plain records of the editors: StepEditorKey (a value type keying the step editor panel's
// editing state by owner and name), WeightedIndex (the world builder's placement choice),
// LabelledObject (an entry of the world editor's lists) and PaletteEntry (a picture of the world
// editor's palettes: a definition id, primitive or material name and its thumbnail, or null).
// Their constructors store their arguments.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Objects/Object.h"

struct StepEditorKey
{
    ManagedObjectHeader* owner;
    ManagedString* name;
};

struct WeightedIndex_Instance : ManagedObjectHeader
{
    int32_t index;
    float weight;
};

struct LabelledObject_Instance : ManagedObjectHeader
{
    ManagedString* label;
    ManagedObjectHeader* value;
};

struct PaletteEntry_Instance : ManagedObjectHeader
{
    ManagedString* name;
    VexelEngine::Object_Instance* texture;  // Texture2D or null
};

extern ManagedClassRecord StepEditorKey_Class;
extern ManagedClassRecord WeightedIndex_Class;
extern ManagedClassRecord LabelledObject_Class;
extern ManagedClassRecord PaletteEntry_Class;

void StepEditorKey_ctor(StepEditorKey* self, ManagedObjectHeader* owner, ManagedString* name, const MethodRecord* method);
void WeightedIndex_ctor(WeightedIndex_Instance* self, int32_t index, float weight, const MethodRecord* method);
void LabelledObject_ctor(LabelledObject_Instance* self, ManagedString* label, ManagedObjectHeader* value, const MethodRecord* method);
void PaletteEntry_ctor(PaletteEntry_Instance* self, ManagedString* name, VexelEngine::Object_Instance* texture, const MethodRecord* method);
// A new entry of the name and texture.
PaletteEntry_Instance* NewPaletteEntry(ManagedString* name, VexelEngine::Object_Instance* texture);

void DefineEditorRecordClasses(ManagedImage* image);
