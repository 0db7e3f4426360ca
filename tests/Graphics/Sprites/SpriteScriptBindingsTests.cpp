// The script calls of Sprite and SpriteRenderer: the rectangles, the texture, the packing check of
// the texture-rectangle queries, the renderer's sprite and tint, and a null object.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/SpriteScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/Graphics/Sprites/SpriteTestSupport.h"

namespace
{
using SpriteTest::SpriteObjects;

// The message of the managed exception a call raises, or "" when it raises none.
std::string RaisedMessage(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        EngineString text = ScriptingStringToUtf8(wrapper.exception->message);
        return std::string(text.c_str(), text.size());
    }
    return "";
}

ManagedObjectHeader* Wrapper(Object& object) { return static_cast<ManagedObjectHeader*>(GetManagedWrapper(&object)); }

class SpriteScriptBindingsTest : public RendererTest::RendererFixture
{
};

TEST_F(SpriteScriptBindingsTest, TextureRectanglesAreAnsweredOnlyForRectanglePackedSprites)
{
    struct Case
    {
        uint32_t settings;
        bool refused;
    } const cases[] = {
        {0, false},                                                       // not packed
        {kSpritePacked, true},                                            // packed tightly
        {kSpritePacked | kSpritePackingRectangle, false},                 // packed as a rectangle
        {kSpritePacked | (3u << kSpritePackingRotationShift), true},      // tight, rotated
    };
    for (const Case& c : cases)
    {
        SpriteObjects objects;
        Sprite& sprite = objects.MakeQuadSprite(100, 50);
        SpriteRenderData& data = sprite.GetSpriteRenderData();
        data.settingsRaw = c.settings;
        data.textureRect = Rectf(8, 16, 100, 50);
        data.textureRectOffset = Vector2f(2, 3);
        ManagedObjectHeader* self = Wrapper(sprite);
        ASSERT_NE(self, nullptr);

        Rectf rect(-1, -1, -1, -1);
        Vector2f offset(-1, -1);
        const std::string rectError = RaisedMessage(
            [&] { SpriteScriptBindings::INTERNAL_get_textureRect(self, reinterpret_cast<VexelEngine::Rect*>(&rect)); });
        const std::string offsetError = RaisedMessage(
            [&] { SpriteScriptBindings::Internal_GetTextureRectOffset(self, reinterpret_cast<VexelEngine::Vector2*>(&offset)); });
        if (c.refused)
        {
            EXPECT_EQ(rectError, "Sprite is not rectangle-packed. TextureRect is invalid.") << c.settings;
            EXPECT_EQ(offsetError, "Sprite is not rectangle-packed. TextureRectOffset is invalid.") << c.settings;
            EXPECT_EQ(rect, Rectf(-1, -1, -1, -1)) << "nothing is written";
        }
        else
        {
            EXPECT_EQ(rectError, "") << c.settings;
            EXPECT_EQ(offsetError, "") << c.settings;
            EXPECT_EQ(rect, Rectf(8, 16, 100, 50)) << c.settings;
            EXPECT_EQ(offset, Vector2f(2, 3)) << c.settings;
        }
        // The sprite's own rectangle is answered however it was packed.
        Rectf own;
        SpriteScriptBindings::INTERNAL_get_rect(self, reinterpret_cast<VexelEngine::Rect*>(&own));
        EXPECT_EQ(own, Rectf(0, 0, 100, 50));
    }
}

TEST_F(SpriteScriptBindingsTest, TextureIsTheWrapperOfTheSpritesTextureOrNull)
{
    SpriteObjects objects;
    Sprite& sprite = objects.MakeQuadSprite(16, 16);
    ManagedObjectHeader* self = Wrapper(sprite);
    EXPECT_EQ(SpriteScriptBindings::get_texture(self), nullptr);
    Texture2D& texture = objects.MakeTexture(16, 16);
    sprite.GetSpriteRenderData().texture = texture.GetInstanceID();
    EXPECT_EQ(SpriteScriptBindings::get_texture(self), Wrapper(texture));
    sprite.GetSpriteRenderData().texture = 123456789;  // names no object
    EXPECT_EQ(SpriteScriptBindings::get_texture(self), nullptr);
}

TEST_F(SpriteScriptBindingsTest, RendererTakesItsSpriteAndTintFromScripts)
{
    SpriteObjects objects;
    Sprite& sprite = objects.MakeQuadSprite(32, 32);
    SpriteRenderer& renderer = *Make({"SpriteRenderer"}).QueryComponent<SpriteRenderer>();
    ManagedObjectHeader* self = Wrapper(renderer);
    ASSERT_NE(self, nullptr);

    SpriteRendererScriptBindings::SetSprite_INTERNAL(self, Wrapper(sprite));
    EXPECT_EQ(renderer.GetSpriteReference(), sprite.GetInstanceID());
    SpriteRendererScriptBindings::SetSprite_INTERNAL(self, nullptr);
    EXPECT_EQ(renderer.GetSpriteReference(), 0);

    ColorRGBA tint(0.25f, 0.5f, 0.75f, 0.5f);
    SpriteRendererScriptBindings::INTERNAL_set_color(self, reinterpret_cast<VexelEngine::Color*>(&tint));
    EXPECT_EQ(renderer.GetColor(), tint);
    ColorRGBA read(0, 0, 0, 0);
    SpriteRendererScriptBindings::INTERNAL_get_color(self, reinterpret_cast<VexelEngine::Color*>(&read));
    EXPECT_EQ(read, tint);
}

TEST_F(SpriteScriptBindingsTest, ANullObjectRaisesInsteadOfBeingRead)
{
    const auto raises = [](const std::function<void()>& call) {
        try
        {
            call();
        }
        catch (const KavrelExceptionWrapper&)
        {
            return true;
        }
        return false;
    };
    Rectf rect;
    ColorRGBA color;
    EXPECT_TRUE(raises([&] { SpriteScriptBindings::INTERNAL_get_rect(nullptr, reinterpret_cast<VexelEngine::Rect*>(&rect)); }));
    EXPECT_TRUE(raises([&] { SpriteScriptBindings::get_texture(nullptr); }));
    EXPECT_TRUE(raises([&] { SpriteRendererScriptBindings::INTERNAL_get_color(nullptr, reinterpret_cast<VexelEngine::Color*>(&color)); }));
    EXPECT_TRUE(raises([&] { SpriteRendererScriptBindings::SetSprite_INTERNAL(nullptr, nullptr); }));
}
}
