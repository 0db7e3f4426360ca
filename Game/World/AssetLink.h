// AssetLink: a named asset of the world (skybox, materials): the name is stored (attribute
// "name"), the asset is resolved from it through the step registry when the world is prepared.
#pragma once
#include "Game/GameScript.h"

struct AssetLink_Instance : ManagedObjectHeader
{
    ManagedString* name;
    ManagedObjectHeader* asset;  // VexelEngine.Object; not stored
};

extern ManagedClassRecord AssetLink_Class;

// A link with the given name (null: the empty name).
AssetLink_Instance* NewAssetLink(const char* name = nullptr);

void DefineAssetLinkClass(ManagedImage* image);
