// VexelEngine.Sprite (the 2D image asset) and VexelEngine.SpriteRenderer: wrappers whose members
// are internal calls; value types cross through locals.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Renderer.h"

namespace VexelEngine
{
    struct Sprite_Instance : Object_Instance
    {
    };
    struct SpriteRenderer_Instance : Renderer_Instance
    {
    };

    extern ManagedClassRecord Sprite_Class;
    extern ManagedClassRecord SpriteRenderer_Class;

    Rect Sprite_get_rect(Sprite_Instance* self, const MethodRecord* method);
    Object_Instance* Sprite_get_texture(Sprite_Instance* self, const MethodRecord* method);
    // Both raise VexelException for a tightly packed sprite.
    Rect Sprite_get_textureRect(Sprite_Instance* self, const MethodRecord* method);
    Vector2 Sprite_get_textureRectOffset(Sprite_Instance* self, const MethodRecord* method);

    void SpriteRenderer_set_sprite(SpriteRenderer_Instance* self, Object_Instance* value, const MethodRecord* method);
    Color SpriteRenderer_get_color(SpriteRenderer_Instance* self, const MethodRecord* method);
    void SpriteRenderer_set_color(SpriteRenderer_Instance* self, Color value, const MethodRecord* method);

    void DefineSpriteClasses(ManagedImage* image);
}
