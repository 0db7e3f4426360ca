#include "tests/Player/Tests/KitSceneFrame.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"

namespace
{
    // A rectangle of the panel (centre, size in units) in pixels: one unit is height / (2 x the
    // orthographic size) pixels, the panel's origin at the screen's centre, y up.
    KitSceneFrame::Box KitPixelBox(uint32_t width, uint32_t height, float x, float y, float w, float h)
    {
        const float scale = float(height) / (2.0f * KitScene::kOrthographicSize);
        const float cx = float(width) * 0.5f, cy = float(height) * 0.5f;
        return KitSceneFrame::Box{int32_t(std::lround(cx + (x - w * 0.5f) * scale)), int32_t(std::lround(cy - (y + h * 0.5f) * scale)),
                                  int32_t(std::lround(cx + (x + w * 0.5f) * scale)), int32_t(std::lround(cy - (y - h * 0.5f) * scale))};
    }

    // The glyph boxes of the label's text in the panel: the text's block (its advances wide, one
    // line high) centred on the label on whole units, each glyph at the pen plus its offset.
    std::vector<KitSceneFrame::Box> KitGlyphBoxes(uint32_t width, uint32_t height)
    {
        KitAtlasBake bake;
        std::string error;
        EXPECT_TRUE(BakeKitAtlas(bake, error)) << error;
        auto glyphOf = [&bake](char c) -> const KitAtlasBakedGlyph* {
            for (const KitAtlasBakedGlyph& glyph : bake.fonts[kKitAtlasSmallFont].glyphs)
                if (glyph.character == c)
                    return &glyph;
            return nullptr;
        };
        int32_t textWidth = 0;
        for (const char* c = KitScene::kLabelText; *c != 0; ++c)
            if (const KitAtlasBakedGlyph* glyph = glyphOf(*c))
                textWidth += glyph->advance;
        const float left = std::floor(-float(textWidth) * 0.5f), top = std::floor(float(bake.fonts[kKitAtlasSmallFont].lineHeight) * 0.5f);
        std::vector<KitSceneFrame::Box> boxes;
        float pen = left;
        for (const char* c = KitScene::kLabelText; *c != 0; ++c)
        {
            const KitAtlasBakedGlyph* glyph = glyphOf(*c);
            if (glyph == nullptr)
                continue;
            if (glyph->width > 0 && glyph->height > 0)
            {
                const float x0 = pen + float(glyph->offsetX), y1 = top - float(glyph->offsetY);
                boxes.push_back(KitPixelBox(width, height, KitScene::kLabel.x + x0 + float(glyph->width) * 0.5f, KitScene::kLabel.y + y1 - float(glyph->height) * 0.5f,
                                         float(glyph->width), float(glyph->height)));
            }
            pen += float(glyph->advance);
        }
        return boxes;
    }

    // One blend of the panel's shader into the stored frame: source colour times its alpha plus
    // the stored colour times one minus it, stored as bytes.
    void KitBlend(uint8_t* pixel, const ColorRGBA& color, float alpha)
    {
        const uint8_t a = ChannelByte(alpha);
        for (int c = 0; c < 3; ++c)
        {
            const float source = float(ChannelByte(color[c])) / 255.0f, stored = float(pixel[c]) / 255.0f;
            pixel[c] = ChannelByte(source * (float(a) / 255.0f) + stored * (1.0f - float(a) / 255.0f));
        }
    }
}

std::vector<const KitScene::Widget*> KitFrameWidgets()
{
    return {&KitScene::kSprites[0], &KitScene::kPicture, &KitScene::kSprites[1], &KitScene::kSprites[2], &KitScene::kButton};
}

uint8_t KitWidgetSurface(size_t widget, int32_t texel) { return uint8_t(1 + widget * KitScene::kSwatchSize * KitScene::kSwatchSize + size_t(texel)); }

int32_t KitWidgetTexel(const KitScene::Widget& widget, float u, float v)
{
    if (&widget != &KitScene::kPicture)
        return 0;
    const int32_t n = KitScene::kSwatchSize;
    const int32_t column = std::clamp(int32_t(std::floor(u * float(n))), 0, n - 1);
    const int32_t row = std::clamp(int32_t(std::floor((1.0f - v) * float(n))), 0, n - 1);
    return row * n + column;
}

ColorRGBA KitWidgetColorAt(const KitScene::Widget& widget, float u, float v)
{
    if (&widget != &KitScene::kPicture)
        return widget.color;
    const int32_t texel = KitWidgetTexel(widget, u, v);
    const uint8_t* rgb = KitScene::kSwatchTexels[texel / KitScene::kSwatchSize][texel % KitScene::kSwatchSize];
    return ColorRGBA(float(rgb[0]) / 255.0f * widget.color.r, float(rgb[1]) / 255.0f * widget.color.g, float(rgb[2]) / 255.0f * widget.color.b,
                     widget.color.a);
}

KitSceneFrame ComputeKitSceneFrame(uint32_t width, uint32_t height, float panelAlpha)
{
    KitSceneFrame frame;
    frame.width = width;
    frame.height = height;
    frame.panelAlpha = panelAlpha;
    const size_t count = size_t(width) * height;
    frame.rgba.assign(count * 4, 255);
    frame.surface.assign(count, KitSceneFrame::kBackgroundSurface);
    frame.nearOutline.assign(count, 0);
    const std::vector<const KitScene::Widget*> widgets = KitFrameWidgets();
    for (const KitScene::Widget* widget : widgets)
        frame.widgetBoxes.push_back(KitPixelBox(width, height, widget->x, widget->y, float(widget->width), float(widget->height)));
    frame.glyphBoxes = KitGlyphBoxes(width, height);

    uint8_t background[4] = {ChannelByte(KitScene::kBackground.r), ChannelByte(KitScene::kBackground.g), ChannelByte(KitScene::kBackground.b), 255};
    uint8_t text[4] = {background[0], background[1], background[2], 255};
    KitBlend(text, KitScene::kLabel.color, KitScene::kLabel.color.a * panelAlpha);
    for (int c = 0; c < 3; ++c)
    {
        frame.textColor[c] = text[c];
        frame.backgroundColor[c] = background[c];
    }
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            uint8_t* pixel = &frame.rgba[i * 4];
            for (int c = 0; c < 3; ++c)
                pixel[c] = background[c];
            // The pixel's centre in the panel's units.
            const float scale = float(height) / (2.0f * KitScene::kOrthographicSize);
            const float px = (float(x) + 0.5f - float(width) * 0.5f) / scale, py = (float(height) * 0.5f - float(y) - 0.5f) / scale;
            for (size_t w = 0; w < widgets.size(); ++w)
                if (frame.widgetBoxes[w].Contains(x, y))
                {
                    const KitScene::Widget& widget = *widgets[w];
                    const float u = (px - (widget.x - float(widget.width) * 0.5f)) / float(widget.width);
                    const float v = (py - (widget.y - float(widget.height) * 0.5f)) / float(widget.height);
                    KitBlend(pixel, KitWidgetColorAt(widget, u, v), widget.color.a * panelAlpha);
                    frame.surface[i] = KitWidgetSurface(w, KitWidgetTexel(widget, u, v));
                }
            for (const KitSceneFrame::Box& box : frame.glyphBoxes)
                if (box.Contains(x, y))
                    frame.surface[i] = KitSceneFrame::kGlyphSurface;
        }
    // A pixel beside another surface may go either way; the glyph boxes and the pixel round them
    // are left out of the comparison.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int64_t nx = int64_t(x) + dx, ny = int64_t(y) + dy;
                    if (nx < 0 || ny < 0 || nx >= int64_t(width) || ny >= int64_t(height))
                        continue;
                    const uint8_t other = frame.surface[size_t(ny) * width + size_t(nx)];
                    if (other != frame.surface[i] || other == KitSceneFrame::kGlyphSurface)
                        frame.nearOutline[i] = 1;
                }
        }
    return frame;
}

float TextShare(const KitSceneFrame& frame, const uint8_t* pixel)
{
    // The share along the channel that moves most, then every channel within three steps of it.
    int widest = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(int(frame.textColor[c]) - int(frame.backgroundColor[c])) > std::abs(int(frame.textColor[widest]) - int(frame.backgroundColor[widest])))
            widest = c;
    const float span = float(frame.textColor[widest]) - float(frame.backgroundColor[widest]);
    if (span == 0.0f)
        return -1.0f;
    const float share = (float(pixel[widest]) - float(frame.backgroundColor[widest])) / span;
    for (int c = 0; c < 3; ++c)
    {
        const float expected = float(frame.backgroundColor[c]) + share * (float(frame.textColor[c]) - float(frame.backgroundColor[c]));
        if (std::fabs(float(pixel[c]) - expected) > 3.0f)
            return -1.0f;
    }
    return share;
}

namespace
{
    template<class Visit>
    void VisitGlyphPixels(const KitSceneFrame& frame, const std::vector<uint8_t>& drawn, Visit visit)
    {
        if (drawn.size() != frame.rgba.size())
            return;
        for (const KitSceneFrame::Box& box : frame.glyphBoxes)
            for (int32_t y = std::max(box.top, 0); y < std::min(box.bottom, int32_t(frame.height)); ++y)
                for (int32_t x = std::max(box.left, 0); x < std::min(box.right, int32_t(frame.width)); ++x)
                    visit(TextShare(frame, &drawn[(size_t(y) * frame.width + size_t(x)) * 4]));
    }
}

size_t CountTextColoredPixels(const KitSceneFrame& frame, const std::vector<uint8_t>& drawn, float share)
{
    size_t count = 0;
    VisitGlyphPixels(frame, drawn, [&](float pixelShare) { count += pixelShare >= share ? 1 : 0; });
    return count;
}

float LargestTextShare(const KitSceneFrame& frame, const std::vector<uint8_t>& drawn)
{
    float largest = -1.0f;
    VisitGlyphPixels(frame, drawn, [&](float pixelShare) { largest = std::max(largest, pixelShare); });
    return largest;
}

std::string KitSceneExpectedImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/KitFrame.png"; }
