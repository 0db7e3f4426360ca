// The GUI drawing tests' set-up on Mesa: the built-in resources file as the content builder writes
// it (the GUI shaders, the font "Arial.ttf") loaded through a persistent manager of its own, the
// text module and the built-in textures, a screen of the target's size, and a colour target of
// that size. Expected images are described in GUI pixels (y down) and compared within a tolerance.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/RectOffset.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

class Font;
class Texture2D;
class TextMeshGenerator;
struct RenderSurface;

namespace imguitest
{
// RGBA pixels of a target, rows bottom-up as the device reads them back, addressed in GUI pixels.
struct GUIImage
{
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;

    GUIImage(int32_t w, int32_t h, ColorRGBA32 background);
    uint8_t* At(int32_t x, int32_t guiY) { return &rgba[(size_t(height - 1 - guiY) * size_t(width) + size_t(x)) * 4]; }
    // Every pixel whose centre lies in the rect (GUI pixels) takes the colour.
    void Fill(const Rectf& rect, ColorRGBA32 color);
    // Blends `color` with alpha `alpha` over a pixel as the GUI shaders' blend does (alpha too).
    void Blend(int32_t x, int32_t guiY, ColorRGBA32 color, float alpha);
    // The generator's glyph quads, moved by `offset`, blended in the colour with the atlas's alpha
    // sampled as the device samples the font texture.
    void DrawText(const TextMeshGenerator& generator, Vector2f offset, const Texture2D& atlas, ColorRGBA32 color);
    // An RGBA texture stretched over the rect (whole GUI pixels) in nine cells with the borders (in
    // pixels and texels), sampled as the device samples it and blended by its alpha.
    void DrawNineSlice(const Rectf& rect, const Texture2D& texture, const RectOffset& border);
};

// Compares the read-back with the expected image `name`.png beside the tests, which must be the
// description's own rendering; VEXEL_WRITE_EXPECTED_IMAGES=1 writes it from the description.
void ExpectGUIImage(const std::string& name, const GUIImage& described, const std::vector<uint8_t>& readBack, int tolerance);

class GUIDrawingGLES : public glestest::BackEndTest
{
protected:
    // The target's size; the screen is the same size, so the GUI's pixels are the target's.
    virtual Vector2f TargetSize() const { return Vector2f(320, 128); }
    void SetUp() override;
    void TearDown() override;

    // An RGBA texture of the texels (bottom row first), point filtered and clamped, deleted at the end.
    Texture2D* MakeTexture(int32_t width, int32_t height, const std::vector<ColorRGBA32>& texels);
    // Starts a repaint on the state: target bound and cleared to the colour, the clip pass begun.
    void BeginRepaint(ColorRGBA32 clear);
    std::vector<uint8_t> ReadBack();
    // The generator a style without font lays the content's text out with (no wrapping, the packed
    // text colour), and the built-in font's texture.
    TextMeshGenerator* LabelGenerator(const UTF16String& text, int32_t alignment, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255));
    Font* BuiltinFont();
    Texture2D* FontTexture();

    GlobalGUIState m_Global;
    GUIState m_State{0, m_Global};
    RenderSurface* m_Target = nullptr;
    std::vector<Object*> m_Objects;
    std::string m_Folder;
    ::IPersistentManager* m_PreviousManager = nullptr;
    bool m_Loaded = false;
};
}
