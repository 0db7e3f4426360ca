// The engine side of VexelEngine.Sprite and VexelEngine.SpriteRenderer: the sprite's rectangles
// and texture, the renderer's sprite and tint. A null or destroyed object raises the managed null
// exception; the texture-rectangle queries of a tightly packed sprite raise VexelException.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    struct Color;
    struct Rect;
    struct Vector2;
}

namespace SpriteScriptBindings
{
    void INTERNAL_get_rect(ManagedObjectHeader* self, VexelEngine::Rect* value);
    ManagedObjectHeader* get_texture(ManagedObjectHeader* self);
    void INTERNAL_get_textureRect(ManagedObjectHeader* self, VexelEngine::Rect* value);
    void Internal_GetTextureRectOffset(ManagedObjectHeader* sprite, VexelEngine::Vector2* output);
}

namespace SpriteRendererScriptBindings
{
    void SetSprite_INTERNAL(ManagedObjectHeader* self, ManagedObjectHeader* sprite);
    void INTERNAL_get_color(ManagedObjectHeader* self, VexelEngine::Color* value);
    void INTERNAL_set_color(ManagedObjectHeader* self, VexelEngine::Color* value);
}
