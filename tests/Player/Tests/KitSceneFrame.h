// The frame level0 of the "kit" data should show, computed from the scene's description alone
// (Tools/ContentBuilder/KitSceneContent.h): the main camera's background, and over it, in depth
// order, each box widget's rectangle in its colour (the picture's: each texel of its texture over
// its quarter, times the picture's colour) blended by its alpha times the panel's. The label's
// glyph boxes (placed as the kit places a label's text: its block centred on the label on whole
// pixels, from the baked font's metrics) are masked: they show the background here and are skipped
// by the comparison, and a drawn frame is checked for text-coloured pixels inside them. Rows run
// top down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/KitSceneContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

struct KitSceneFrame : ExpectedFrame
{
    // A rectangle of pixels, right and bottom exclusive.
    struct Box
    {
        int32_t left, top, right, bottom;
        bool Contains(uint32_t x, uint32_t y) const { return int32_t(x) >= left && int32_t(x) < right && int32_t(y) >= top && int32_t(y) < bottom; }
    };
    static constexpr uint8_t kBackgroundSurface = 0;
    static constexpr uint8_t kGlyphSurface = 255;
    // Per pixel: what its centre shows: the background, KitWidgetSurface of the widget on top (and
    // of the picture's texel there), or a glyph box.
    std::vector<uint8_t> surface;
    std::vector<Box> widgetBoxes;  // by Widgets()
    std::vector<Box> glyphBoxes;   // in the text's order
    // A fully inked glyph pixel's colour: the label's colour blended over the background.
    uint8_t textColor[3] = {};
    uint8_t backgroundColor[3] = {};
    float panelAlpha = 1.0f;
};

// The drawn box widgets in their depth order: the red box, the picture, the green and blue boxes,
// then the button.
std::vector<const KitScene::Widget*> KitFrameWidgets();
// The surface of the i-th of KitFrameWidgets() (of its texel, for the picture): later widgets have
// larger surfaces.
uint8_t KitWidgetSurface(size_t widget, int32_t texel = 0);
// The widget's texel (row from the top times kSwatchSize plus column) at the point (u, v) of it,
// from its bottom-left corner: 0 for a widget without a texture of its own.
int32_t KitWidgetTexel(const KitScene::Widget& widget, float u, float v);
// The colour the widget draws at (u, v): its colour, times its texel for the picture.
ColorRGBA KitWidgetColorAt(const KitScene::Widget& widget, float u, float v);

KitSceneFrame ComputeKitSceneFrame(uint32_t width, uint32_t height, float panelAlpha);
// How far a drawn pixel lies from the background towards the frame's text colour (0 the
// background, 1 a fully inked glyph pixel), when its channels lie on that line within a few steps;
// a negative value when they do not (another colour).
float TextShare(const KitSceneFrame& frame, const uint8_t* pixel);
// The drawn pixels inside the glyph boxes whose text share is at least `share`, and the largest
// text share there.
size_t CountTextColoredPixels(const KitSceneFrame& frame, const std::vector<uint8_t>& drawn, float share);
float LargestTextShare(const KitSceneFrame& frame, const std::vector<uint8_t>& drawn);

// The expected image (the panel at full alpha) beside the player tests.
std::string KitSceneExpectedImagePath();
