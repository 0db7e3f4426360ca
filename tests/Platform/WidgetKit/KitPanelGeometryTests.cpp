// A panel's vertex array: quads in panel space ordered by depth, nine slices for bordered sprites,
// the drawn alpha in the colours, and no collector allocation on a frame where nothing changed.
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "ScriptApi/Math/Color.h"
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

    // Made in the reverse of their depth order; the label adds no quads until fonts are drawn.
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
