#include "tests/Player/Tests/ShowcaseGuiFrame.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include "Tools/ContentBuilder/FontContent.h"
#include "Tools/ContentBuilder/GUISkinLooks.h"
#include "Tools/ContentBuilder/ShowcaseGuiContent.h"
#include "tests/Player/Tests/ShowcaseSamples.h"

namespace
{
using namespace ShowcaseGui;

// The built-in font's size, and the skin's text greys by style (GUISkinContent.cpp).
constexpr int kFontPixels = 16;
constexpr uint8_t kBoxInk = 204, kLabelInk = 230, kButtonInk = 230, kFieldInk = 204, kWindowInk = 255;
// How far a glyph box reaches beyond the text's block.
constexpr int kGlyphBoxMargin = 3;

struct Glyph
{
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> coverage;
};

// FreeType's own rendering of a text's glyphs, unhinted and grey as the font renders them.
struct FaceGlyphs
{
    int ascender = 0, lineHeight = 0;
    std::vector<Glyph> glyphs;
    int Width() const
    {
        int width = 0;
        for (const Glyph& g : glyphs)
            width += g.advance;
        return width;
    }
};

FaceGlyphs RenderText(const std::string& text)
{
    FaceGlyphs result;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return result;
    if (FT_New_Face(library, GetBuiltinFontFilePath(), 0, &face) == 0)
    {
        FT_Set_Char_Size(face, 0, kFontPixels * 64, 72, 72);
        result.ascender = int((face->size->metrics.ascender + 32) / 64);
        result.lineHeight = int((face->size->metrics.height + 32) / 64);
        for (char c : text)
        {
            Glyph glyph;
            if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0)
            {
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                glyph.width = int(bitmap.width);
                glyph.rows = int(bitmap.rows);
                glyph.left = face->glyph->bitmap_left;
                glyph.top = face->glyph->bitmap_top;
                glyph.advance = int((face->glyph->advance.x + 32) / 64);
                for (int r = 0; r < glyph.rows; ++r)
                    glyph.coverage.insert(glyph.coverage.end(), bitmap.buffer + r * bitmap.pitch, bitmap.buffer + r * bitmap.pitch + glyph.width);
            }
            result.glyphs.push_back(std::move(glyph));
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return result;
}

struct Painter
{
    ShowcaseFrame& frame;

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < int(frame.width) && y < int(frame.height); }
    size_t Index(int x, int y) const { return size_t(y) * frame.width + size_t(x); }
    // Blends an RGBA colour (0..255 floats) over the pixel.
    void Blend(int x, int y, const float rgba[4])
    {
        if (!Inside(x, y))
            return;
        uint8_t* p = &frame.rgba[Index(x, y) * 4];
        const float a = rgba[3] / 255.0f;
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(std::lround(std::clamp(rgba[c] * a + float(p[c]) * (1.0f - a), 0.0f, 255.0f)));
    }
    void Mask(int x0, int y0, int x1, int y1, bool unmodelled)
    {
        for (int y = std::max(0, y0); y < std::min(int(frame.height), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(int(frame.width), x1); ++x)
            {
                frame.nearOutline[Index(x, y)] = 1;
                if (unmodelled)
                    frame.unmodelled[Index(x, y)] = 1;
            }
    }
    // The rect's rim, `reach` pixels each side of its edges, where the rasteriser's rounding and
    // the filtering of the background's edge texels decide.
    void MaskRim(const Rectf& r, int reach)
    {
        const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y)), x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
        Mask(x0 - reach, y0 - reach, x1 + reach, y0 + reach, false);
        Mask(x0 - reach, y1 - reach, x1 + reach, y1 + reach, false);
        Mask(x0 - reach, y0 - reach, x0 + reach, y1 + reach, false);
        Mask(x1 - reach, y0 - reach, x1 + reach, y1 + reach, false);
    }
};

// Bilinear lookup at texel coordinates (x across, y from the bottom), clamped to the edge.
void SampleClamped(const std::vector<uint8_t>& rgba, int w, int h, float sx, float sy, float out[4])
{
    const float tx = sx - 0.5f, ty = sy - 0.5f;
    const float fx = std::floor(tx), fy = std::floor(ty);
    const float ax = tx - fx, ay = ty - fy;
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return float(rgba[(size_t(y) * w + x) * 4 + c]);
    };
    const int x = int(fx), y = int(fy);
    for (int c = 0; c < 4; ++c)
        out[c] = (at(x, y, c) * (1 - ax) + at(x + 1, y, c) * ax) * (1 - ay) + (at(x, y + 1, c) * (1 - ax) + at(x + 1, y + 1, c) * ax) * ay;
}

// A distance into the rect along one axis, as the nine-slice maps it to texels: the borders one
// to one, the middle stretched.
float SliceTexel(float t, float extent, int lowBorder, int highBorder, int texels)
{
    if (t < float(lowBorder))
        return t;
    if (t > extent - float(highBorder))
        return float(texels) - (extent - t);
    const float middle = extent - float(lowBorder + highBorder);
    return float(lowBorder) + (t - float(lowBorder)) / middle * float(texels - lowBorder - highBorder);
}

// A skin background over the rect (GUI pixels, rows top down) with its style's border.
void DrawBackground(Painter& painter, const char* look, const Rectf& r, int left, int right, int top, int bottom)
{
    int32_t w = 0, h = 0;
    std::vector<uint8_t> texels;
    if (!GUISkinLooks::DrawBackground(look, w, h, texels))
        return;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x)
        {
            // The GUI's draws stand half a pixel right of and below their rects (the skin's
            // textures are read at the texel corners): the pixel's left and top edge is its sample.
            const float u = SliceTexel(float(x) - r.x, r.width, left, right, w);
            const float fromTop = SliceTexel(float(y) - r.y, r.height, top, bottom, h);
            float colour[4];
            SampleClamped(texels, w, h, u, float(h) - fromTop, colour);
            painter.Blend(x, y, colour);
        }
    painter.MaskRim(r, 2);
}

// The text's glyphs in the ink colour, `scale` screen pixels a font pixel, the block's top left at
// (x, y); its glyph box masked and listed.
void DrawText(Painter& painter, const std::string& text, float x, float y, float scale, uint8_t ink)
{
    const FaceGlyphs glyphs = RenderText(text);
    ShowcaseTextBox box;
    box.text = text;
    box.x0 = int(std::floor(x)) - kGlyphBoxMargin;
    box.y0 = int(std::floor(y)) - kGlyphBoxMargin;
    box.x1 = int(std::ceil(x + float(glyphs.Width()) * scale)) + kGlyphBoxMargin;
    box.y1 = int(std::ceil(y + float(glyphs.lineHeight) * scale)) + kGlyphBoxMargin;
    box.ink = ColorRGBA32(ink, ink, ink, 255);
    const int cx = std::clamp(box.x0, 0, int(painter.frame.width) - 1), cy = std::clamp(box.y0, 0, int(painter.frame.height) - 1);
    const uint8_t* under = &painter.frame.rgba[painter.Index(cx, cy) * 4];
    box.background = ColorRGBA32(under[0], under[1], under[2], 255);
    float pen = 0.0f;
    const float baseline = float(glyphs.ascender);
    for (const Glyph& g : glyphs.glyphs)
    {
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
            {
                const uint8_t coverage = g.coverage[size_t(gy) * g.width + gx];
                if (coverage >= 64)
                    box.glyphPixels += size_t(std::lround(scale * scale));
                const float colour[4] = {float(ink), float(ink), float(ink), float(coverage)};
                const float fx = x + (pen + float(g.left + gx)) * scale, fy = y + (baseline - float(g.top) + float(gy)) * scale;
                for (int py = int(std::floor(fy)); py < int(std::floor(fy + scale)); ++py)
                    for (int px = int(std::floor(fx)); px < int(std::floor(fx + scale)); ++px)
                        painter.Blend(px, py, colour);
            }
        pen += float(g.advance);
    }
    painter.Mask(box.x0, box.y0, box.x1, box.y1, true);
    painter.frame.textBoxes.push_back(box);
}

// The text placed in its content rect by the style's alignment (0 upper left, 1 upper centre, 4
// middle centre), on whole pixels.
void DrawAlignedText(Painter& painter, const std::string& text, const Rectf& content, int alignment, uint8_t ink)
{
    const FaceGlyphs glyphs = RenderText(text);
    float x = content.x, y = content.y;
    if (alignment == 1 || alignment == 4)
        x = std::floor(content.x + (content.width - float(glyphs.Width())) * 0.5f);
    if (alignment == 4)
        y = std::floor(content.y + (content.height - float(glyphs.lineHeight)) * 0.5f);
    DrawText(painter, text, x, y, 1.0f, ink);
}

Rectf Inner(const Rectf& r, float left, float right, float top, float bottom)
{
    return Rectf(r.x + left, r.y + top, r.width - left - right, r.height - top - bottom);
}
Rectf Offset(const Rectf& r, const Rectf& by) { return Rectf(r.x + by.x, r.y + by.y, r.width, r.height); }
}

void AddShowcaseGuiToFrame(ShowcaseFrame& frame)
{
    Painter painter{frame};

    // The text mesh, drawn with the scene: its block about its position, anchored at its middle,
    // at kCharacterSize times the font's 0.1 units a pixel.
    {
        const FaceGlyphs glyphs = RenderText(kText);
        const Vector2f centre = ProjectShowcasePoint(kTextPosition, frame.width, frame.height);
        const Vector2f unit = ProjectShowcasePoint(kTextPosition + Vector3f(1.0f, 0.0f, 0.0f), frame.width, frame.height);
        const float scale = (unit.x - centre.x) * kCharacterSize * 0.1f;
        DrawText(painter, kText, centre.x - float(glyphs.Width()) * scale * 0.5f, centre.y - float(glyphs.lineHeight) * scale * 0.5f, scale, 255);
    }

    // The GUI texture: the checker, 16 texels across its 64 pixels, repeated and bilinear.
    {
        const float x0 = std::floor(kGUITexturePosition.x * float(frame.width) + kGUITextureInset.x + 0.5f);
        const float bottom = std::floor(kGUITexturePosition.y * float(frame.height) + kGUITextureInset.y + 0.5f);
        const Rectf r(x0, float(frame.height) - bottom - kGUITextureInset.height, kGUITextureInset.width, kGUITextureInset.height);
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
            {
                const float u = (float(x) + 0.5f - r.x) / r.width * Showcase::kCheckerSize - 0.5f;
                const float v = (r.y + r.height - float(y) - 0.5f) / r.height * Showcase::kCheckerSize - 0.5f;
                const int tx = int(std::floor(u)), ty = int(std::floor(v));
                const float ax = u - float(tx), ay = v - float(ty);
                auto grey = [](int gx, int gy) {
                    const int n = Showcase::kCheckerSize;
                    return float(Showcase::CheckerGrey(((gx % n) + n) % n, ((gy % n) + n) % n));
                };
                const float a = grey(tx, ty), b = grey(tx + 1, ty), c = grey(tx, ty + 1), d = grey(tx + 1, ty + 1);
                const float g = (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
                const float colour[4] = {g, g, g, 255.0f};
                painter.Blend(x, y, colour);
                // Between cells the device's ramp is uneven, as on the scene's quads.
                if (a != b || a != c || a != d)
                    painter.Mask(x, y, x + 1, y + 1, false);
            }
        painter.MaskRim(r, 1);
    }

    // The HUD panel in its declaration order; the window last, over the rest.
    DrawBackground(painter, "box", kBoxRect, 6, 6, 6, 6);
    DrawAlignedText(painter, kBoxText, Inner(kBoxRect, 4, 4, 4, 4), 1, kBoxInk);
    DrawAlignedText(painter, kLabelText, Inner(kLabelRect, 3, 3, 3, 3), 0, kLabelInk);
    DrawBackground(painter, "button", kButtonRect, 6, 6, 6, 6);
    DrawAlignedText(painter, kButtonText, Inner(kButtonRect, 6, 6, 3, 3), 4, kButtonInk);

    const Rectf slider = SliderRect();
    DrawBackground(painter, "horizontalslider", slider, 3, 3, 0, 0);
    // The track's four-row band and the thumb (at a fraction of a pixel) land within a pixel of
    // where this puts them: the slider is masked.
    painter.Mask(int(slider.x) - 2, int(slider.y) - 2, int(slider.x + slider.width) + 2, int(slider.y + slider.height) + 2, true);

    const Rectf field = Offset(kFieldRectInArea, kAreaRect);
    DrawBackground(painter, "textfield", field, 4, 4, 4, 4);
    DrawAlignedText(painter, kFieldText, Inner(field, 3, 3, 3, 3), 0, kFieldInk);

    DrawBackground(painter, "window", kWindowRect, 8, 8, 20, 8);
    // The title band's lower edge falls between two texel rows of the background: a ramp.
    painter.Mask(int(kWindowRect.x), int(kWindowRect.y) + 16, int(kWindowRect.x + kWindowRect.width), int(kWindowRect.y) + 20, false);
    // The title in the window's content rect moved up by its content offset (-18).
    DrawAlignedText(painter, kWindowTitle, Offset(Inner(kWindowRect, 8, 8, 20, 8), Rectf(0.0f, -18.0f, 0.0f, 0.0f)), 1, kWindowInk);
    const Rectf button = Offset(kWindowButtonRect, kWindowRect);
    DrawBackground(painter, "button", button, 6, 6, 6, 6);
    DrawAlignedText(painter, kWindowButtonText, Inner(button, 6, 6, 3, 3), 4, kButtonInk);
}

void PaintGuiBackground(ShowcaseFrame& frame, const char* look, const Rectf& r, int left, int right, int top, int bottom)
{
    Painter painter{frame};
    DrawBackground(painter, look, r, left, right, top, bottom);
}

void PaintGuiText(ShowcaseFrame& frame, const std::string& text, const Rectf& content, int alignment, uint8_t ink)
{
    Painter painter{frame};
    DrawAlignedText(painter, text, content, alignment, ink);
}

size_t CountInkedPixels(const ShowcaseTextBox& box, uint32_t width, const std::vector<uint8_t>& rgba)
{
    size_t inked = 0;
    const size_t height = rgba.size() / 4 / width;
    for (int y = std::max(0, box.y0); y < std::min(int(height), box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(int(width), box.x1); ++x)
        {
            const uint8_t* p = &rgba[(size_t(y) * width + size_t(x)) * 4];
            // The share of the way from background to ink, by the channel that moves most.
            const float span = float(box.ink.r) - float(box.background.r);
            if (span != 0.0f && (float(p[0]) - float(box.background.r)) / span >= 0.25f)
                ++inked;
        }
    return inked;
}

size_t MaskShowcaseGui(ExpectedFrame& frame)
{
    // The GUI painted over a frame of one sentinel colour: what it changes or masks is the GUI's.
    const size_t pixels = size_t(frame.width) * frame.height;
    ShowcaseFrame gui;
    gui.width = frame.width;
    gui.height = frame.height;
    gui.nearOutline.assign(pixels, 0);
    gui.unmodelled.assign(pixels, 0);
    gui.rgba.assign(pixels * 4, 7);
    AddShowcaseGuiToFrame(gui);
    size_t masked = 0;
    for (size_t i = 0; i < pixels; ++i)
    {
        const uint8_t* g = &gui.rgba[i * 4];
        if (gui.nearOutline[i] != 0 || gui.unmodelled[i] != 0 || g[0] != 7 || g[1] != 7 || g[2] != 7 || g[3] != 7)
        {
            frame.nearOutline[i] = 1;
            ++masked;
        }
    }
    return masked;
}
