// A panel's vertex array: quads in panel space ordered by depth, nine slices for bordered sprites,
// the drawn alpha in the colours, and no collector allocation on a frame where nothing changed. A
// label's overflow mode: free text keeps its size, a shrinking label scales its block down to fit,
// a wrapping one breaks at spaces into centred lines and shrinks only what is still too tall.
#include <vector>
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitBitmapFont.h"
#include "Platform/WidgetKit/KitLabelLayout.h"
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Texture.h"
#include "tests/Platform/WidgetKit/KitTestScene.h"

using namespace VexelEngine;

namespace
{
    class KitPanelGeometryTest : public KitSceneTest
    {
    };
}

TEST_F(KitPanelGeometryTest, WidgetsBecomeQuadsInPanelSpaceByDepth)
{
    GameObject_Instance* root = MakeObject("Panel");
    Transform_set_position(WidgetKit::TransformOf(root), Vector3{100.0f, 50.0f, 0.0f}, nullptr);
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    auto* atlas = Add<KitAtlas_Instance>(root, &KitAtlas_Class);
    ASSERT_TRUE(panel && atlas);
    KitAtlasSprite_Instance* frameRect = KitAtlas_AddSprite(atlas, StringFromUtf8("frame"), 0, 0, 16, 16, nullptr);
    frameRect->borderLeft = frameRect->borderRight = frameRect->borderTop = frameRect->borderBottom = 4;

    // Made in the reverse of their depth order; a label without a font adds no quads.
    auto* flat = Add<KitSprite_Instance>(MakeObject("Flat", root), &KitSprite_Class);
    auto* frame = Add<KitSprite_Instance>(MakeObject("Frame", root), &KitSprite_Class);
    auto* picture = Add<KitTextureWidget_Instance>(MakeObject("Picture", root), &KitTextureWidget_Class);
    auto* label = Add<UILabel_Instance>(MakeObject("Caption", root), &UILabel_Class);
    ASSERT_TRUE(flat && frame && picture && label);
    KitWidget_set_depth(flat, 2, nullptr);
    KitWidget_set_depth(frame, 1, nullptr);
    frame->atlas = atlas;
    KitSprite_set_spriteName(frame, StringFromUtf8("frame"), nullptr);
    KitWidget_set_width(frame, 40, nullptr);
    KitWidget_set_height(frame, 30, nullptr);
    Transform_set_localPosition(WidgetKit::TransformOf(picture), Vector3{10.0f, 0.0f, 0.0f}, nullptr);
    KitWidget_set_width(picture, 20, nullptr);
    KitWidget_set_height(picture, 10, nullptr);
    KitTextureWidget_set_uvRect(picture, Rect{0.25f, 0.5f, 0.5f, 0.25f}, nullptr);
    KitWidget_set_color(flat, Color{1.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    KitPanel_set_alpha(panel, 0.5f, nullptr);
    KitTestDriver::Step(0.0f, 0.0f);

    ASSERT_EQ(4 + 9 * 4 + 4, panel->vertexCount);
    const Vector3* positions = panel->vertices->Data<Vector3>();
    const Color32* colors = panel->colors->Data<Color32>();
    const Vector2* uvs = panel->uvs->Data<Vector2>();
    // Depth 0: the picture, in panel space (the panel's own position does not count).
    struct Corner
    {
        float x, y, u, v;
    };
    const Corner picture4[4] = {{0.0f, -5.0f, 0.25f, 0.5f}, {0.0f, 5.0f, 0.25f, 0.75f}, {20.0f, 5.0f, 0.75f, 0.75f}, {20.0f, -5.0f, 0.75f, 0.5f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(picture4[i].x, positions[i].x) << "vertex " << i;
        EXPECT_EQ(picture4[i].y, positions[i].y) << "vertex " << i;
        EXPECT_EQ(picture4[i].u, uvs[i].x) << "vertex " << i;
        EXPECT_EQ(picture4[i].v, uvs[i].y) << "vertex " << i;
        EXPECT_EQ(128, colors[i].a) << "panel alpha 0.5 halves the widget's";
    }
    // Depth 1: the frame's nine slices keep 4-pixel borders: its first quad is the bottom-left corner.
    EXPECT_EQ(-20.0f, positions[4].x);
    EXPECT_EQ(-15.0f, positions[4].y);
    EXPECT_EQ(-16.0f, positions[6].x);
    EXPECT_EQ(-11.0f, positions[6].y);
    // Its last quad ends at the top-right corner.
    EXPECT_EQ(20.0f, positions[4 + 35 - 1].x);
    EXPECT_EQ(15.0f, positions[4 + 35 - 1].y);
    // Depth 2: the red sprite last.
    EXPECT_EQ(255, colors[40].r);
    EXPECT_EQ(0, colors[40].g);
    EXPECT_EQ(128, colors[40].a);

    // A sprite the atlas lacks draws nothing; hiding a widget takes its quads away.
    KitSprite_set_spriteName(frame, StringFromUtf8("missing"), nullptr);
    GameObject_SetActive(WidgetKit::GameObjectOf(picture), 0, nullptr);
    KitWidget_MarkAsChanged(flat, nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    EXPECT_EQ(4, panel->vertexCount);
}

TEST_F(KitPanelGeometryTest, AnUnchangedFrameAllocatesNothingOnTheCollector)
{
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    ASSERT_NE(nullptr, panel);
    for (int i = 0; i < 20; ++i)
        Add<KitSprite_Instance>(MakeObject("Box", root), &KitSprite_Class);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    ASSERT_EQ(20 * 4, panel->vertexCount);
    const int32_t rebuilds = KitTestDriver::RebuildCount(panel);

    const size_t before = GCGetTotalAllocatedBytes();
    for (int frame = 0; frame < 10; ++frame)
        KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(before, GCGetTotalAllocatedBytes());
    EXPECT_EQ(rebuilds, KitTestDriver::RebuildCount(panel));

    // A change rebuilds into the same arrays.
    ManagedArray* vertices = panel->vertices;
    KitPanel_SetDirty(panel, nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(rebuilds + 1, KitTestDriver::RebuildCount(panel));
    EXPECT_EQ(vertices, panel->vertices);
}

// A label in a bitmap font on an atlas: one quad per glyph with an area, the text's block centred
// on the label on whole pixels, lines down by the line height, the glyphs' atlas rectangles as
// texture coordinates with y flipped, the label's colour with its drawn alpha; characters the font
// lacks are skipped, and a label batches with the sprites of its font's atlas.
TEST_F(KitPanelGeometryTest, ALabelGivesAQuadPerGlyphOfItsFont)
{
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    auto* atlas = Add<KitAtlas_Instance>(root, &KitAtlas_Class);
    auto* font = Add<KitBitmapFont_Instance>(root, &KitBitmapFont_Class);
    ASSERT_TRUE(panel && atlas && font);
    auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
    Texture2D_ctor(texture, 64, 32, nullptr);
    ASSERT_TRUE(WidgetKit::Alive(texture));
    m_Owned.push_back(texture->m_ObjectInstanceID);
    atlas->texture = texture;
    KitAtlas_AddSprite(atlas, StringFromUtf8("box"), 16, 0, 4, 4, nullptr);
    font->atlas = atlas;
    font->lineHeight = 10;
    KitBitmapFont_AddGlyph(font, 'A', 0, 0, 6, 8, 1, 1, 8, nullptr);
    KitBitmapFont_AddGlyph(font, 'B', 8, 0, 5, 8, 0, 2, 6, nullptr);
    KitBitmapFont_AddGlyph(font, ' ', 0, 0, 0, 0, 0, 0, 4, nullptr);

    auto* label = Add<UILabel_Instance>(MakeObject("Caption", root), &UILabel_Class);
    auto* box = Add<KitSprite_Instance>(MakeObject("Box", root), &KitSprite_Class);
    ASSERT_TRUE(label && box);
    box->atlas = atlas;
    KitSprite_set_spriteName(box, StringFromUtf8("box"), nullptr);
    KitWidget_set_depth(box, 1, nullptr);
    UILabel_set_font(label, font, nullptr);
    // '~' is not in the font: no quad and no advance.
    UILabel_set_text(label, StringFromUtf8("AB~ A\nB"), nullptr);
    KitWidget_set_color(label, Color{0.0f, 0.0f, 1.0f, 0.5f}, nullptr);
    KitTestDriver::Step(0.0f, 0.0f);

    // Four glyphs, then the box.
    ASSERT_EQ(5 * 4, panel->vertexCount);
    const Vector3* positions = panel->vertices->Data<Vector3>();
    const Vector2* uvs = panel->uvs->Data<Vector2>();
    const Color32* colors = panel->colors->Data<Color32>();
    // The block is 26 x 20 (the first line's advances, two lines): its top-left at (-13, 10).
    struct Quad
    {
        float left, bottom, right, top;
    };
    const Quad glyphs[4] = {{-12.0f, 1.0f, -6.0f, 9.0f}, {-5.0f, 0.0f, 0.0f, 8.0f}, {6.0f, 1.0f, 12.0f, 9.0f}, {-13.0f, -10.0f, -8.0f, -2.0f}};
    for (int q = 0; q < 4; ++q)
    {
        SCOPED_TRACE(q);
        EXPECT_EQ(glyphs[q].left, positions[q * 4].x);
        EXPECT_EQ(glyphs[q].bottom, positions[q * 4].y);
        EXPECT_EQ(glyphs[q].right, positions[q * 4 + 2].x);
        EXPECT_EQ(glyphs[q].top, positions[q * 4 + 2].y);
        EXPECT_EQ(255, colors[q * 4].b);
        EXPECT_EQ(128, colors[q * 4].a);
    }
    // 'A' is the atlas's top-left 6 x 8 pixels: y flipped, it is the top quarter of the texture.
    EXPECT_FLOAT_EQ(0.0f, uvs[0].x);
    EXPECT_FLOAT_EQ(0.75f, uvs[0].y);
    EXPECT_FLOAT_EQ(6.0f / 64.0f, uvs[2].x);
    EXPECT_FLOAT_EQ(1.0f, uvs[2].y);
    EXPECT_FLOAT_EQ(8.0f / 64.0f, uvs[4].x);

    // A label without a font, or with an empty text, gives no quads.
    UILabel_set_text(label, StringFromUtf8(""), nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    EXPECT_EQ(4, panel->vertexCount);
    UILabel_set_text(label, StringFromUtf8("AB"), nullptr);
    UILabel_set_font(label, nullptr, nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    EXPECT_EQ(4, panel->vertexCount);
    const int32_t rebuilds = KitTestDriver::RebuildCount(panel);
    UILabel_set_font(label, nullptr, nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    EXPECT_EQ(rebuilds, KitTestDriver::RebuildCount(panel)) << "the same font changes nothing";
}

TEST_F(KitPanelGeometryTest, ALabelShrinksOrWrapsItsTextAsItsOverflowSays)
{
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    auto* atlas = Add<KitAtlas_Instance>(root, &KitAtlas_Class);
    auto* font = Add<KitBitmapFont_Instance>(root, &KitBitmapFont_Class);
    ASSERT_TRUE(panel && atlas && font);
    auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
    Texture2D_ctor(texture, 64, 32, nullptr);
    m_Owned.push_back(texture->m_ObjectInstanceID);
    atlas->texture = texture;
    font->atlas = atlas;
    font->lineHeight = 10;
    // Every letter 10 wide, a space 5.
    KitBitmapFont_AddGlyph(font, 'A', 0, 0, 10, 8, 0, 1, 10, nullptr);
    KitBitmapFont_AddGlyph(font, ' ', 0, 0, 0, 0, 0, 0, 5, nullptr);
    auto* label = Add<UILabel_Instance>(MakeObject("Caption", root), &UILabel_Class);
    ASSERT_NE(nullptr, label);
    UILabel_set_font(label, font, nullptr);

    struct Case
    {
        const char* what;
        int32_t overflow, width, height;
        const char* text;
        std::vector<int32_t> lineWidths;
        float scale;
        float firstLeft, firstTop;  // the first glyph's quad, in panel units
    };
    const Case cases[] = {
        {"free: wider than the label, drawn whole", kKitLabelFree, 20, 40, "AAAA", {40}, 1.0f, -20.0f, 4.0f},
        {"shrink: fits already, not grown", kKitLabelShrink, 100, 40, "AAAA", {40}, 1.0f, -20.0f, 4.0f},
        {"shrink: twice too wide, half the size", kKitLabelShrink, 20, 40, "AAAA", {40}, 0.5f, -10.0f, 2.0f},
        {"shrink: too tall, scaled to the height", kKitLabelShrink, 100, 10, "AA\nAA", {20, 20}, 0.5f, -5.0f, 4.5f},
        {"wrap: broken at the space into two centred lines", kKitLabelWrap, 30, 40, "AA AA", {20, 20}, 1.0f, -10.0f, 9.0f},
        {"wrap: a long word keeps its own line, shrunk to the width", kKitLabelWrap, 30, 40, "AAAA A", {40, 10}, 0.75f, -15.0f, 6.75f},
        {"wrap: still too tall, shrunk", kKitLabelWrap, 30, 10, "AA AA", {20, 20}, 0.5f, -5.0f, 4.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        KitWidget_set_width(label, c.width, nullptr);
        KitWidget_set_height(label, c.height, nullptr);
        UILabel_set_overflow(label, c.overflow, nullptr);
        UILabel_set_text(label, StringFromUtf8(c.text), nullptr);
        KitLabelLayout layout;
        KitLabelLayout_Compute(label, layout);
        std::vector<int32_t> widths;
        for (const KitLabelLine& line : layout.lines)
            widths.push_back(line.width);
        EXPECT_EQ(c.lineWidths, widths);
        EXPECT_FLOAT_EQ(c.scale, layout.scale);
        KitTestDriver::Step(0.0f, 0.0f);
        ASSERT_GT(panel->vertexCount, 0);
        const Vector3* positions = panel->vertices->Data<Vector3>();
        EXPECT_FLOAT_EQ(c.firstLeft, positions[0].x);
        EXPECT_FLOAT_EQ(c.firstTop, positions[2].y);
        EXPECT_FLOAT_EQ(10.0f * c.scale, positions[2].x - positions[0].x) << "a glyph drawn at the scale";
    }
}
