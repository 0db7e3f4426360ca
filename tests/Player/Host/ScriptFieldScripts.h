// The player host's scripts of the script-field scenario (the "script-fields" data names the
// first): "PlayerTests.FieldHolder", a script component holding one field of every kind a clone
// must copy, and its serializable "PlayerTests.FieldItem"; both receive the serialization
// callbacks and record them. With them the stand-ins of the engine value classes the fields use
// (VexelEngine.Vector3, AnimationCurve over the engine's curve calls, Gradient, RectOffset and
// ISerializationCallbackReceiver).
#pragma once
#include <string>
#include <vector>
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

struct ManagedImage;

// Called from the host image's class definition.
void DefineScriptFieldScripts(ManagedImage* image);

struct FieldHolderVector
{
    float x, y, z;
};
struct FieldHolderItem : ManagedObjectHeader
{
    int32_t value;
    ManagedString* label;
};
// A value wrapper: its engine object comes first.
struct FieldHolderWrapper : ManagedObjectHeader
{
    void* native;
};
struct FieldHolderInstance : ScriptingObjectWrapper
{
    int32_t count;
    ManagedString* title;
    ManagedArray* speeds;
    ManagedObjectHeader* path; // List<Vector3>
    FieldHolderItem* nested;
    ManagedArray* items;
    ManagedObjectHeader* inside;
    ManagedObjectHeader* outside;
    FieldHolderWrapper* curve;
    FieldHolderWrapper* gradient;
    FieldHolderWrapper* offset;
};

// New managed objects of the scenario's classes (constructors run).
FieldHolderItem* NewFieldItem(int32_t value, const char* label);
FieldHolderWrapper* NewFieldCurve();
FieldHolderWrapper* NewFieldGradient();
FieldHolderWrapper* NewFieldOffset();
// A List<Vector3> holding the points, in an item array of capacity entries.
ManagedObjectHeader* NewFieldPath(const std::vector<FieldHolderVector>& points, int32_t capacity);
std::vector<FieldHolderVector> FieldPathPoints(ManagedObjectHeader* path);

// The serialization callbacks in call order: "<Class>.<Method>" and the instance.
struct FieldCallback
{
    std::string text;
    const void* instance;
};
std::vector<FieldCallback>& FieldCallbacks();
// Frees the engine objects of every value wrapper made (after the player has stopped).
void FreeFieldNatives();
