// StepRegistry: the scene's named assets the steps and the world builder find by name: prefabs,
// sounds, music and materials (a material entry also names the texture property whose texture the
// editor shows). The first entry with exactly the name wins; an unknown name finds nothing.
#pragma once
#include "Game/GameScript.h"

struct RegistryEntry_Instance : ManagedObjectHeader
{
    ManagedString* name;
    VexelEngine::Object_Instance* asset;
};

struct MaterialRegistryEntry_Instance : RegistryEntry_Instance
{
    ManagedString* textureProperty;
};

struct StepRegistry_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedList* prefabs;    // List<RegistryEntry>
    ManagedList* sounds;     // List<RegistryEntry>
    ManagedList* music;      // List<RegistryEntry>
    ManagedList* materials;  // List<MaterialRegistryEntry>
};

extern ManagedClassRecord RegistryEntry_Class;
extern ManagedClassRecord MaterialRegistryEntry_Class;
extern ManagedClassRecord StepRegistry_Class;

VexelEngine::Object_Instance* StepRegistry_FindAsset(StepRegistry_Instance* self, ManagedString* name, const MethodRecord* method);
VexelEngine::Object_Instance* StepRegistry_FindSound(StepRegistry_Instance* self, ManagedString* name, const MethodRecord* method);
VexelEngine::Object_Instance* StepRegistry_FindMusic(StepRegistry_Instance* self, ManagedString* name, const MethodRecord* method);
VexelEngine::Object_Instance* StepRegistry_FindMaterial(StepRegistry_Instance* self, ManagedString* name, const MethodRecord* method);
int32_t StepRegistry_IndexOfAsset(StepRegistry_Instance* self, ManagedString* name, const MethodRecord* method);
MaterialRegistryEntry_Instance* StepRegistry_FindMaterialEntry(StepRegistry_Instance* self, ManagedString* name, const MethodRecord* method);
// The scene's first registry, or null.
StepRegistry_Instance* StepRegistry_FindInScene();
RegistryEntry_Instance* NewRegistryEntry(ManagedClassRecord* klass, const char* name, VexelEngine::Object_Instance* asset);

void DefineStepRegistryClasses(ManagedImage* image);
