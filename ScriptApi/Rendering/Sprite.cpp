#include "ScriptApi/Rendering/Sprite.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/Texture.h"

namespace VexelEngine
{
    ManagedClassRecord Sprite_Class;
    ManagedClassRecord SpriteRenderer_Class;

    Rect Sprite_get_rect(Sprite_Instance* self, const MethodRecord*)
    {
        Rect value{};
        VEXEL_ICALL(Sprite_INTERNAL_get_rect)(self, &value);
        return value;
    }
    Object_Instance* Sprite_get_texture(Sprite_Instance* self, const MethodRecord*)
    {
        return static_cast<Object_Instance*>(VEXEL_ICALL(Sprite_get_texture)(self));
    }
    Rect Sprite_get_textureRect(Sprite_Instance* self, const MethodRecord*)
    {
        Rect value{};
        VEXEL_ICALL(Sprite_INTERNAL_get_textureRect)(self, &value);
        return value;
    }
    Vector2 Sprite_get_textureRectOffset(Sprite_Instance* self, const MethodRecord*)
    {
        Vector2 value{};
        VEXEL_ICALL(Sprite_Internal_GetTextureRectOffset)(self, &value);
        return value;
    }

    void SpriteRenderer_set_sprite(SpriteRenderer_Instance* self, Object_Instance* value, const MethodRecord*)
    {
        VEXEL_ICALL(SpriteRenderer_SetSprite_INTERNAL)(self, value);
    }
    Color SpriteRenderer_get_color(SpriteRenderer_Instance* self, const MethodRecord*)
    {
        Color value{};
        VEXEL_ICALL(SpriteRenderer_INTERNAL_get_color)(self, &value);
        return value;
    }
    void SpriteRenderer_set_color(SpriteRenderer_Instance* self, Color value, const MethodRecord*)
    {
        VEXEL_ICALL(SpriteRenderer_INTERNAL_set_color)(self, &value);
    }

    namespace
    {
        MethodRecord s_Sprite[] = {
            MakeMethod<&Sprite_get_rect>("get_rect", 0, &Rect_Class),
            MakeMethod<&Sprite_get_texture>("get_texture", 0, &Texture2D_Class),
            MakeMethod<&Sprite_get_textureRect>("get_textureRect", 0, &Rect_Class),
            MakeMethod<&Sprite_get_textureRectOffset>("get_textureRectOffset", 0, &Vector2_Class),
        };
        MethodRecord s_SpriteRenderer[] = {
            MakeMethod<&SpriteRenderer_set_sprite>("set_sprite"),
            MakeMethod<&SpriteRenderer_get_color>("get_color", 0, &Color_Class),
            MakeMethod<&SpriteRenderer_set_color>("set_color"),
        };

        template<size_t N>
        void Define(ManagedImage* image, ManagedClassRecord& record, const char* name, ManagedClassRecord* parent, MethodRecord (&methods)[N])
        {
            ManagedClassBuilder builder(image, record, "VexelEngine", name, parent, sizeof(Object_Instance));
            builder.Sealed();
            for (MethodRecord& method : methods)
                builder.Method(method);
        }
    }

    void DefineSpriteClasses(ManagedImage* image)
    {
        Define(image, Sprite_Class, "Sprite", &VexelEngine::Object_Class, s_Sprite);
        Define(image, SpriteRenderer_Class, "SpriteRenderer", &Renderer_Class, s_SpriteRenderer);
    }
}
