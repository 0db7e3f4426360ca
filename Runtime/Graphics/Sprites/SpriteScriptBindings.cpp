#include "Runtime/Graphics/Sprites/SpriteScriptBindings.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace
{
    // A tightly packed sprite's rectangle inside its texture means nothing: its mesh is cut to the
    // image's outline, so the queries refuse it.
    const SpriteRenderData& RectanglePackedData(ManagedObjectHeader* self, const char* what)
    {
        const SpriteRenderData& data = ScriptingObjectToNative<Sprite>(self).GetSpriteRenderData();
        if (data.IsTightlyPacked())
            ScriptingRaiseEngineException("Sprite is not rectangle-packed. %s is invalid.", what);
        return data;
    }
}

namespace SpriteScriptBindings
{
    void INTERNAL_get_rect(ManagedObjectHeader* self, VexelEngine::Rect* value)
    {
        ScriptingValue<Rectf>(value) = ScriptingObjectToNative<Sprite>(self).m_Rect;
    }

    ManagedObjectHeader* get_texture(ManagedObjectHeader* self)
    {
        const InstanceID texture = ScriptingObjectToNative<Sprite>(self).GetSpriteRenderData().texture;
        return static_cast<ManagedObjectHeader*>(ScriptingWrapperForInstanceID(texture, 0));
    }

    void INTERNAL_get_textureRect(ManagedObjectHeader* self, VexelEngine::Rect* value)
    {
        ScriptingValue<Rectf>(value) = RectanglePackedData(self, "TextureRect").textureRect;
    }

    void Internal_GetTextureRectOffset(ManagedObjectHeader* sprite, VexelEngine::Vector2* output)
    {
        ScriptingValue<Vector2f>(output) = RectanglePackedData(sprite, "TextureRectOffset").textureRectOffset;
    }
}

namespace SpriteRendererScriptBindings
{
    void SetSprite_INTERNAL(ManagedObjectHeader* self, ManagedObjectHeader* sprite)
    {
        SpriteRenderer& renderer = ScriptingObjectToNative<SpriteRenderer>(self);
        renderer.SetSprite(sprite != nullptr ? ScriptingObjectGetInstanceID(static_cast<ScriptingObject>(sprite)) : 0);
    }

    void INTERNAL_get_color(ManagedObjectHeader* self, VexelEngine::Color* value)
    {
        ScriptingValue<ColorRGBA>(value) = ScriptingObjectToNative<SpriteRenderer>(self).GetColor();
    }

    // The next draw packs the new tint; nothing else changes.
    void INTERNAL_set_color(ManagedObjectHeader* self, VexelEngine::Color* value)
    {
        ScriptingObjectToNative<SpriteRenderer>(self).SetColor(ScriptingValue<ColorRGBA>(value));
    }
}
