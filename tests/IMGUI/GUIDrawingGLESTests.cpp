// GUI drawing on Mesa (OpenGL ES 3 and 2) through the content builder's GUI shaders: a box style's
// nine-slice background and label, a rect snapped to whole pixels, a legacy GUI texture drawn by
// its camera's GUI layer, the refusal of a null texture, and a text field's cursor, selection and
// composition underline. Each read-back equals an expected image made from the scene's description
// (nine-slice cells, snapped rects, the text module's own glyph quads over its atlas).
#include <cmath>
#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "tests/IMGUI/GUIDrawingTestSupport.h"

using namespace imguitest;

namespace
{
// Read-backs may differ from the description by the blend's rounding at the glyphs' edges.
constexpr int kTolerance = 3;

float Snap(float v) { return std::floor(v + 0.5f); }
// The rect DrawGUITexture fills for a GUI rect: every edge snapped.
Rectf Snapped(const Rectf& r)
{
    const float x0 = Snap(r.x), y0 = Snap(r.y);
    return Rectf(x0, y0, Snap(r.x + r.width) - x0, Snap(r.y + r.height) - y0);
}

// The box's texels: nine regions (8-texel borders of a 64 x 64 texture), each its own colour, so
// that every cell of the nine-slice and its orientation show. Region 0 is the left column or the
// bottom row (texture row 0).
int Region(int t) { return t < 8 ? 0 : (t < 56 ? 1 : 2); }
ColorRGBA32 RegionColor(int column, int row) { return ColorRGBA32(uint8_t(30 + 90 * column), uint8_t(30 + 90 * row), 150, 255); }

const ColorRGBA32 kBlack(0, 0, 0, 255);
const ColorRGBA32 kOrange(250, 140, 20, 255);
const ColorRGBA32 kWhite(255, 255, 255, 255);

using GUIStyleDrawingGLES = GUIDrawingGLES;

TEST_P(GUIStyleDrawingGLES, BoxWithBordersAndLabelAndASnappedRect)
{
    std::vector<ColorRGBA32> texels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texels[size_t(y * 64 + x)] = RegionColor(Region(x), Region(y));
    Texture2D* box = MakeTexture(64, 64, texels);
    Texture2D* solid = MakeTexture(2, 2, std::vector<ColorRGBA32>(4, kOrange));
    ASSERT_NE(BuiltinFont(), nullptr);

    GUIStyle boxStyle;
    boxStyle.m_States[GUIStyle::kNormal].background = box->GetInstanceID();
    boxStyle.m_States[GUIStyle::kNormal].textColor = ColorRGBA(1, 1, 1, 1);
    boxStyle.m_Border = RectOffset{8, 8, 8, 8};
    boxStyle.m_Alignment = 4;
    GUIStyle plain;
    plain.m_States[GUIStyle::kNormal].background = solid->GetInstanceID();
    GUIContent label;
    label.text = UTF16String("Vexel");
    const Rectf boxRect(100, 14, 200, 100);

    BeginRepaint(kBlack);
    boxStyle.Draw(m_State, boxRect, label, false, false, false, false);
    plain.Draw(m_State, Rectf(10.4f, 20.6f, 30.3f, 10.2f), GUIContent(), false, false, false, false);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    // The nine-slice: corner cells 8 x 8, the inner columns from u 0.125 to 0.875 (texels 8 to 55);
    // the top cells (GUI y down) show the texture's top rows.
    GUIImage expected(320, 128, kBlack);
    const float xs[4] = {100, 108, 292, 300}, ys[4] = {14, 22, 106, 114};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            expected.Fill(Rectf(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]), RegionColor(column, 2 - row));
    // The label: the text module's glyphs centred in the rect, white over the middle cell.
    TextMeshGenerator* generator = LabelGenerator(label.text, 4);
    ASSERT_NE(generator, nullptr);
    ASSERT_GT(generator->rect.width, 10.0f);
    Rectf imageRect, textRect;
    Vector2f total;
    boxStyle.CalcContentRects(boxRect, Vector2f(0, 0), Vector2f(generator->rect.width, generator->rect.height), imageRect, textRect, total);
    ASSERT_NE(FontTexture(), nullptr);
    expected.DrawText(*generator, generator->GetTextOffset(textRect), *FontTexture(), kWhite);
    // (10.4, 20.6, 30.3, 10.2) lands on (10, 21, 31, 10).
    EXPECT_EQ(plain.GetDrawRect(Rectf(10.4f, 20.6f, 30.3f, 10.2f)), Rectf(10, 21, 31, 10));
    expected.Fill(Rectf(10, 21, 31, 10), kOrange);
    ExpectGUIImage("gui-box-label", expected, pixels, kTolerance);
}

TEST_P(GUIStyleDrawingGLES, NullTextureIsRefusedAndDrawsNothing)
{
    BeginRepaint(kBlack);
    DrawGUITexture(Rectf(10, 10, 50, 50), nullptr, kWhite, nullptr);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(glestest::g_Errors, 1);
    EXPECT_EQ(glestest::g_LastError, "DrawGUITexture: texture is null");
    EXPECT_TRUE(AllPixels(pixels, 0, 0, 0, 255));
}

// A clipping style cuts a text wider than its rect at the rect's edges: the clip texture through
// its matrix.
TEST_P(GUIStyleDrawingGLES, ClippingCutsTheTextAtTheContentRect)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].textColor = ColorRGBA(1, 1, 1, 1);
    style.m_Clipping = 1;
    GUIContent label;
    label.text = UTF16String("Vexel");
    const Rectf rect(20, 30, 20, 40);
    TextMeshGenerator* generator = LabelGenerator(label.text, 0);
    ASSERT_GT(generator->rect.width, rect.width + 8);

    BeginRepaint(kBlack);
    style.Draw(m_State, rect, label, false, false, false, false);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    GUIImage unclipped(320, 128, kBlack), expected(320, 128, kBlack);
    unclipped.DrawText(*generator, generator->GetTextOffset(rect), *FontTexture(), kWhite);
    for (int32_t y = 30; y < 70; ++y)
        for (int32_t x = 20; x < 40; ++x)
            std::memcpy(expected.At(x, y), unclipped.At(x, y), 4);
    ExpectGUIImage("gui-clipped-label", expected, pixels, kTolerance);
}

// Cursor, selection and composition of a label "Vexel" (white, top left in its rect): what each
// draws lies exactly over the cursor rects the text module gives for the indices.
TEST_P(GUIStyleDrawingGLES, CursorSelectionAndCompositionCoverTheirCursorRects)
{
    const ColorRGBA cursorColor(1, 0, 0, 1), selectionColor(0, 1, 0, 1);
    const ColorRGBA32 red(255, 0, 0, 255), green(0, 255, 0, 255);
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].textColor = ColorRGBA(1, 1, 1, 1);
    GUIContent label;
    label.text = UTF16String("Vexel");
    const Rectf rect(20, 30, 200, 40);
    Font* font = BuiltinFont();
    ASSERT_NE(font, nullptr);
    const float L = font->GetLineSpacing(0);
    ASSERT_GT(L, 4.0f);
    TextMeshGenerator* generator = LabelGenerator(label.text, 0);
    const Vector2f offset = generator->GetTextOffset(rect);
    auto cursor = [&](int index) { return generator->GetCursorPositions()[size_t(index)] + offset; };
    ASSERT_LT(cursor(1).x, cursor(3).x);

    enum Kind { kSelection, kCursor, kComposition, kNothing };
    const struct
    {
        const char* name;
        int first, last;
        bool composition, focus, enabled;
        Kind kind;
    } cases[] = {
        {"selection 1-3", 1, 3, false, true, true, kSelection},
        {"selection 3-1", 3, 1, false, true, true, kSelection},
        {"cursor 2", 2, 2, false, true, true, kCursor},
        {"composition 1-3", 1, 3, true, true, true, kComposition},
        {"without keyboard focus", 1, 3, false, false, true, kNothing},
        {"disabled", 1, 3, false, true, false, kNothing},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_State.m_Enabled = c.enabled ? 1 : 0;
        BeginRepaint(kBlack);
        style.DrawWithTextSelection(m_State, rect, label, false, false, false, c.focus, c.composition, c.first, c.last, cursorColor,
                                    selectionColor);
        const std::vector<uint8_t> pixels = ReadBack();
        EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
        m_State.m_Enabled = 1;

        GUIImage expected(320, 128, kBlack);
        const Vector2f p1 = cursor(std::min(c.first, c.last)), p2 = cursor(std::max(c.first, c.last));
        if (c.kind == kSelection)
            expected.Fill(Snapped(Rectf(p1.x, p1.y, p2.x - p1.x + 1, L)), green);
        if (c.kind == kCursor)
            expected.Fill(Snapped(Rectf(p1.x, p1.y, 1, L)), red);
        if (c.kind == kComposition)
        {
            // The underline in the text colour under characters 1 to 3, then the cursor at the last.
            const float T = std::max(0.03f * L, 1.0f);
            expected.Fill(Snapped(Rectf(p1.x, p1.y + 0.95f * L - T, p2.x + 1 - p1.x, T)), kWhite);
            expected.Fill(Snapped(Rectf(p2.x, p2.y, 1, L)), red);
        }
        // The label is drawn last, also without focus; disabled, at half alpha.
        const ColorRGBA32 text = c.enabled ? kWhite : ColorRGBA32(255, 255, 255, 127);
        expected.DrawText(*LabelGenerator(label.text, 0, text), offset, *FontTexture(), text);
        ExpectGUIImage(std::string("gui-text-selection-") + std::to_string(int(&c - cases)), expected, pixels, kTolerance);
    }
}

// DrawCursor at the end of a text that reaches the rect's right edge moves left by one pixel.
TEST_P(GUIStyleDrawingGLES, CursorAtTheEndOfAFullRectStaysInside)
{
    GUIStyle style;
    GUIContent label;
    label.text = UTF16String("Vexel");
    TextMeshGenerator* generator = LabelGenerator(label.text, 2);  // upper right: the end cursor on the edge
    const Rectf rect(20, 30, 100, 40);
    const Vector2f end = generator->GetCursorPositions()[5] + generator->GetTextOffset(rect);
    ASSERT_GE(end.x, rect.x + rect.width);
    style.m_Alignment = 2;
    const float L = BuiltinFont()->GetLineSpacing(0);

    BeginRepaint(kBlack);
    style.DrawCursor(m_State, rect, label, 5, ColorRGBA(1, 0, 0, 1));
    const std::vector<uint8_t> pixels = ReadBack();
    GUIImage expected(320, 128, kBlack);
    expected.Fill(Snapped(Rectf(end.x - 1, end.y, 1, L)), ColorRGBA32(255, 0, 0, 255));
    ExpectGUIImage("gui-cursor-at-end", expected, pixels, 0);
}

INSTANTIATE_TEST_SUITE_P(API, GUIStyleDrawingGLES, ::testing::Values(3, 2));

// A legacy GUI texture drawn by its camera's GUI layer on a 1024 x 768 screen.
class GUILayerDrawingGLES : public GUIDrawingGLES
{
protected:
    Vector2f TargetSize() const override { return Vector2f(1024, 768); }
};

TEST_P(GUILayerDrawingGLES, TextureAtTheCentreWithAnInsetCoversItsPixels)
{
    // 2 x 2 texels, bottom row first, each a 32 x 32 quarter of the drawn rect.
    const std::vector<ColorRGBA32> texels = {ColorRGBA32(200, 40, 40, 255), ColorRGBA32(40, 200, 40, 255), ColorRGBA32(40, 40, 200, 255),
                                             ColorRGBA32(200, 200, 40, 255)};
    Texture2D* texture = MakeTexture(2, 2, texels);
    static const char* const kCamera[] = {"Transform", "Camera", "GUILayer", nullptr};
    static const char* const kElement[] = {"Transform", "GUITexture", nullptr};
    GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, kCamera);
    GameObject& element = CreateGameObjectWithHideFlags("Element", true, 0, kElement);
    element.GetTransform().SetLocalPosition(Vector3f(0.5f, 0.5f, 0));
    element.GetTransform().SetLocalScale(Vector3f(0, 0, 1));
    GUITexture& guiTexture = *element.QueryComponent<GUITexture>();
    guiTexture.m_PixelInset = Rectf(-32, -32, 64, 64);
    guiTexture.SetTexture(texture);
    EXPECT_EQ(guiTexture.GetScreenRect(cameraObject.QueryComponent<Camera>()->GetScreenViewportRect()), Rectf(480, 352, 64, 64));

    BeginRepaint(kBlack);
    cameraObject.QueryComponent<GUILayer>()->Render();
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    DestroyObjectHighLevel(&element);
    DestroyObjectHighLevel(&cameraObject);
    ApplyGUIElementChanges();

    // The element's grey 0.5 (packed 128) is neutral: the shader doubles the vertex colour.
    auto tinted = [](ColorRGBA32 t) {
        auto channel = [](uint8_t v) { return uint8_t(std::min(255.0f, std::floor(float(v) * 128.0f / 255.0f * 2.0f + 0.5f))); };
        return ColorRGBA32(channel(t.r), channel(t.g), channel(t.b), 255);
    };
    // Pixel rows grow upward from the bottom: texture row 0 is the lower half (GUI y 384 to 416).
    GUIImage expected(1024, 768, kBlack);
    for (int texel = 0; texel < 4; ++texel)
        expected.Fill(Rectf(480.0f + 32.0f * float(texel % 2), 384.0f - 32.0f * float(texel / 2), 32, 32), tinted(texels[size_t(texel)]));
    ExpectGUIImage("gui-layer-texture", expected, pixels, 2);
}

INSTANTIATE_TEST_SUITE_P(API, GUILayerDrawingGLES, ::testing::Values(3, 2));
}
