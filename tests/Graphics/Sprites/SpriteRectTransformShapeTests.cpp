// A rect transform added to a sprite renderer's game object takes the sprite's size in units and
// puts its pivot at the sprite's pivot point; without a sprite the size is (1, 1); a zero-sized
// sprite leaves the pivot; elsewhere the reset keeps the rect transform's defaults.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Graphics/Sprites/SpriteRectTransformShape.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/Graphics/Sprites/SpriteTestSupport.h"

namespace
{
using RendererTest::RendererFixture;
using SpriteTest::SpriteObjects;

class SpriteRectTransformShapeTest : public RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        m_PreviousHook = GetRectTransformSpriteShapeHook();
        InstallSpriteRectTransformShape();
    }
    void TearDown() override
    {
        SetRectTransformSpriteShapeHook(m_PreviousHook);
        RendererFixture::TearDown();
    }
    // Adds a rect transform the way scripts and the loader's add-component path do.
    RectTransform& AddRectTransform(GameObject& gameObject)
    {
        EngineString error;
        Component* added = AddComponent(gameObject, RectTransform::kClassID, nullptr, &error);
        EXPECT_NE(added, nullptr) << error.c_str();
        RectTransform* rect = DynamicCastToRectTransform(gameObject.GetTransformPtr());
        EXPECT_NE(rect, nullptr);
        return *rect;
    }
    GameObject& SpriteObject(Sprite* sprite)
    {
        GameObject& gameObject = Make({"SpriteRenderer"});
        if (sprite != nullptr)
            gameObject.QueryComponent<SpriteRenderer>()->SetSprite(sprite->GetInstanceID());
        return gameObject;
    }

    SpriteObjects m_Sprites;
    RectTransformSpriteShapeHook m_PreviousHook = nullptr;
};

TEST_F(SpriteRectTransformShapeTest, SizeAndPivotComeFromTheSprite)
{
    struct Case
    {
        const char* name;
        float width, height, pixelsToUnits;
        Vector2f offset;  // pixels from the sprite's centre to its pivot, negated
        Vector2f size, pivot;
    };
    const Case cases[] = {
        {"centred", 200, 100, 100, Vector2f(0, 0), Vector2f(2, 1), Vector2f(0.5f, 0.5f)},
        {"pivot left of centre", 100, 50, 100, Vector2f(-25, 0), Vector2f(1, 0.5f), Vector2f(0.25f, 0.5f)},
        {"pivot at the bottom-left corner", 64, 32, 32, Vector2f(-32, -16), Vector2f(2, 1), Vector2f(0, 0)},
        {"pivot above the top", 10, 10, 10, Vector2f(0, 10), Vector2f(1, 1), Vector2f(0.5f, 1.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite& sprite = m_Sprites.MakeQuadSprite(c.width, c.height);
        sprite.m_PixelsToUnits = c.pixelsToUnits;
        sprite.m_Offset = c.offset;
        RectTransform& rect = AddRectTransform(SpriteObject(&sprite));
        EXPECT_NEAR(rect.GetSizeDelta().x, c.size.x, 1e-6f);
        EXPECT_NEAR(rect.GetSizeDelta().y, c.size.y, 1e-6f);
        EXPECT_NEAR(rect.GetPivot().x, c.pivot.x, 1e-6f);
        EXPECT_NEAR(rect.GetPivot().y, c.pivot.y, 1e-6f);
    }
}

TEST_F(SpriteRectTransformShapeTest, MissingZeroSizedAndUnusableSpritesAndOtherObjects)
{
    // No sprite: size (1, 1), pivot left at its default.
    RectTransform& empty = AddRectTransform(SpriteObject(nullptr));
    EXPECT_EQ(empty.GetSizeDelta(), Vector2f(1, 1));
    EXPECT_EQ(empty.GetPivot(), Vector2f(0.5f, 0.5f));

    // A zero-wide sprite: its size, and the pivot alone.
    Sprite& flat = m_Sprites.MakeQuadSprite(0, 40);
    flat.m_Offset = Vector2f(0, -20);
    RectTransform& zero = AddRectTransform(SpriteObject(&flat));
    EXPECT_EQ(zero.GetSizeDelta(), Vector2f(0, 0.4f));
    EXPECT_EQ(zero.GetPivot(), Vector2f(0.5f, 0.5f));

    // Zero pixels per unit gives no size in units: treated as no sprite, never an infinite size.
    Sprite& broken = m_Sprites.MakeQuadSprite(10, 10);
    broken.m_PixelsToUnits = 0;
    RectTransform& unusable = AddRectTransform(SpriteObject(&broken));
    EXPECT_EQ(unusable.GetSizeDelta(), Vector2f(1, 1));
    EXPECT_TRUE(std::isfinite(unusable.GetPivot().x) && std::isfinite(unusable.GetPivot().y));

    // Without a sprite renderer the reset keeps the rect transform's defaults.
    RectTransform& plain = AddRectTransform(Make({}));
    EXPECT_EQ(plain.GetSizeDelta(), Vector2f(100, 100));
    EXPECT_EQ(plain.GetPivot(), Vector2f(0.5f, 0.5f));

    // And so does a reset while the sprite module has not installed its answer.
    SetRectTransformSpriteShapeHook(nullptr);
    Sprite& sprite = m_Sprites.MakeQuadSprite(200, 100);
    RectTransform& unhooked = AddRectTransform(SpriteObject(&sprite));
    EXPECT_EQ(unhooked.GetSizeDelta(), Vector2f(100, 100));
}
}
