// Native GUI styles: which state is drawn for the flags (a state counts only with a background),
// the pixel-snapped rect with fixed sizes, and the placement of image and text in the content rect.
#include <gtest/gtest.h>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "tests/IMGUI/IMGUITestSupport.h"

using namespace imguitest;

namespace
{
    class GUIStyleTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            for (Object* object : m_Objects)
                Object::DeleteObject(object);
        }
        InstanceID Background()
        {
            Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
            texture->SetDefaultValues();
            m_Objects.push_back(texture);
            return texture->GetInstanceID();
        }
        InstanceID Image(int32_t width, int32_t height)
        {
            Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
            texture->SetDefaultValues();
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
            m_Objects.push_back(texture);
            return texture->GetInstanceID();
        }
        const GUIStyleState* Chosen(bool hover, bool active, bool on, bool focus)
        {
            return &m_Style.GetStyleState(m_State, hover, active, on, focus);
        }

        std::vector<Object*> m_Objects;
        GlobalGUIState m_Global;
        GUIState m_State{0, m_Global};
        GUIStyle m_Style;
    };
}

TEST_F(GUIStyleTest, OnlyStatesWithABackgroundAreDrawn)
{
    m_Style.m_States[GUIStyle::kNormal].background = Background();
    m_Style.m_States[GUIStyle::kActive].background = Background();
    m_Style.m_States[GUIStyle::kOnNormal].background = Background();
    m_Style.m_States[GUIStyle::kFocused].background = Background();
    const GUIStyleState* normal = &m_Style.m_States[GUIStyle::kNormal];
    const struct
    {
        bool hover, active, on, focus, disabled;
        const GUIStyleState* expected;
    } cases[] = {
        {true, false, false, false, false, normal},  // hover has no background: normal
        {true, true, false, false, false, &m_Style.m_States[GUIStyle::kActive]},
        {false, true, false, false, false, normal},  // active only counts while hovered
        {false, false, false, true, false, &m_Style.m_States[GUIStyle::kFocused]},
        {true, true, true, false, false, &m_Style.m_States[GUIStyle::kOnNormal]},  // no on-active: on normal
        {true, true, false, false, true, normal},
        {false, false, true, false, true, &m_Style.m_States[GUIStyle::kOnNormal]},  // a disabled toggle that is on
    };
    for (const auto& c : cases)
    {
        m_State.m_Enabled = c.disabled ? 0 : 1;
        EXPECT_EQ(Chosen(c.hover, c.active, c.on, c.focus), c.expected)
            << c.hover << c.active << c.on << c.focus << c.disabled;
    }
}

TEST_F(GUIStyleTest, DrawnRectsSnapToPixelsAndTakeFixedSizes)
{
    const Rectf r = m_Style.GetDrawRect(Rectf(10.4f, 20.6f, 30.3f, 10.2f));
    EXPECT_EQ(r.x, 10.0f);
    EXPECT_EQ(r.y, 21.0f);
    EXPECT_EQ(r.width, 31.0f);
    EXPECT_EQ(r.height, 10.0f);
    m_Style.m_FixedWidth = 100;
    EXPECT_EQ(m_Style.GetDrawRect(Rectf(0, 0, 7, 7)).width, 100.0f);
}

TEST_F(GUIStyleTest, ContentIsPlacedByAlignmentAndImagesShrinkToFit)
{
    Rectf image, text;
    Vector2f total;
    m_Style.m_ImagePosition = GUIStyle::kTextOnly;
    m_Style.m_Alignment = 4;  // middle centre
    m_Style.CalcContentRects(Rectf(0, 0, 100, 30), Vector2f(0, 0), Vector2f(40, 10), image, text, total);
    EXPECT_EQ(text.x, 30.0f);
    EXPECT_EQ(text.y, 10.0f);
    EXPECT_EQ(image.width, 0.0f);

    // Image left of text in a rect too narrow for both: the image shrinks, never below 0.
    m_Style.m_ImagePosition = GUIStyle::kImageLeft;
    m_Style.m_Alignment = 0;
    m_Style.CalcContentRects(Rectf(0, 0, 60, 40), Vector2f(40, 40), Vector2f(40, 10), image, text, total);
    EXPECT_EQ(image.width, 20.0f);
    EXPECT_EQ(image.height, 20.0f);
    EXPECT_EQ(text.x, 21.0f);
    EXPECT_EQ(total.x, 60.0f);
    m_Style.CalcContentRects(Rectf(0, 0, 30, 40), Vector2f(40, 40), Vector2f(40, 10), image, text, total);
    EXPECT_EQ(image.width, 0.0f);
    // A roomy rect keeps the image at its own size.
    m_Style.CalcContentRects(Rectf(0, 0, 500, 400), Vector2f(40, 40), Vector2f(40, 10), image, text, total);
    EXPECT_EQ(image.width, 40.0f);
}

TEST_F(GUIStyleTest, ImagesAreMeasuredWithPaddingLimitsAndFixedSizes)
{
    GUIContent content;
    content.image = Image(64, 32);
    m_Style.m_ImagePosition = GUIStyle::kImageOnly;
    m_Style.m_Padding.left = 2;
    m_Style.m_Padding.right = 3;
    m_Style.m_Padding.top = 4;
    Vector2f size = m_Style.GetContentSize(m_State, content);
    EXPECT_EQ(size.x, 69.0f);
    EXPECT_EQ(size.y, 36.0f);
    EXPECT_EQ(m_Style.GetContentHeight(m_State, content, 10), 36.0f);

    // Above the text with only a width limit: an image wider than the limit scales down to it.
    m_Style.m_ImagePosition = GUIStyle::kImageAbove;
    size = m_Style.GetContentSize(m_State, content, Vector2f(32, 0));
    EXPECT_EQ(size.x, 37.0f);
    EXPECT_EQ(size.y, 20.0f);
    // Left of the text with a height limit: fitted to the height.
    m_Style.m_ImagePosition = GUIStyle::kImageLeft;
    size = m_Style.GetContentSize(m_State, content, Vector2f(0, 16));
    EXPECT_EQ(size.x, 37.0f);
    EXPECT_EQ(size.y, 20.0f);

    m_Style.m_FixedWidth = 100;
    EXPECT_EQ(m_Style.GetContentSize(m_State, content).x, 100.0f);
    m_Style.m_FixedHeight = 7;
    EXPECT_EQ(m_Style.GetContentSize(m_State, content), Vector2f(100, 7));
    EXPECT_EQ(m_Style.GetContentHeight(m_State, content, 10), 7.0f);
    float minWidth = -1, maxWidth = -1;
    m_Style.GetContentMinMaxWidth(m_State, content, minWidth, maxWidth);
    EXPECT_EQ(minWidth, 100.0f);
    EXPECT_EQ(maxWidth, 100.0f);
}
