// KitAtlas: a texture with named rectangles (sprites) cut from it, each with its 9-slice borders.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"

struct KitAtlasSprite_Instance : ManagedObjectHeader
{
    ManagedString* name;
    int32_t x, y, width, height;  // pixels, from the texture's top-left corner
    int32_t borderLeft, borderRight, borderTop, borderBottom;
};

struct KitAtlas_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedObjectHeader* texture;  // VexelEngine.Texture
    ManagedList* sprites;          // List<KitAtlasSprite>
};

extern ManagedClassRecord KitAtlas_Class;
extern ManagedClassRecord KitAtlasSprite_Class;

// The sprite of that name; null when the atlas has none (or the name is null).
KitAtlasSprite_Instance* KitAtlas_GetSprite(KitAtlas_Instance* self, ManagedString* name, const MethodRecord* method);
ManagedObjectHeader* KitAtlas_get_texture(KitAtlas_Instance* self, const MethodRecord* method);
// Adds a sprite (the content builder's and the tests' way of filling an atlas).
KitAtlasSprite_Instance* KitAtlas_AddSprite(KitAtlas_Instance* self, ManagedString* name, int32_t x, int32_t y, int32_t width, int32_t height,
                                            const MethodRecord* method);

void DefineKitAtlasClasses(ManagedImage* image);
