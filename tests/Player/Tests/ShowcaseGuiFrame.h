// The showcase's text and GUI (Tools/ContentBuilder/ShowcaseGuiContent.h) in its computed frame:
// the GUI texture's checker over its pixel rect (bilinear, the texel itself: the element's grey
// 0.5 doubled), the HUD panel's skin backgrounds (GUISkinLooks, the builder's own texels) laid
// nine-slice over their rects and blended by their alpha, the slider's thumb masked (it stands at
// a fraction of a pixel), and the text: every text's glyphs are FreeType's rendering of DejaVu Sans
// (the built-in font's file) at the font's size, placed as the text is anchored in its content
// rect (for the text mesh: around its position, at its character size, projected). The glyph boxes
// (each text's block, grown by a few pixels) are masked: the device's placement and filtering of
// the atlas differ from this by fractions of a pixel; the drawn frame is held to the text's
// FreeType coverage inside each box instead (ShowcaseTextInkIsLikeItsGlyphs).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "tests/Player/Tests/ShowcaseFrame.h"

// Paints the text mesh, the GUI texture and the HUD panel over the frame, leaves their edges out
// of comparisons and fills frame.textBoxes.
void AddShowcaseGuiToFrame(ShowcaseFrame& frame);

// Leaves out of comparisons every pixel of `frame` (its size set, nearOutline sized) that the GUI's
// painter changes or masks, for corner frames that do not model the GUI; answers how many.
size_t MaskShowcaseGui(ExpectedFrame& frame);

// The painters the showcase's GUI is drawn with, for other GUI frames: a skin background (its look
// in GUISkinLooks) laid nine-slice over the rect with its style's border, its rim masked; a text
// placed in its content rect by the style's alignment (0 upper left, 1 upper centre, 4 middle
// centre) in the ink grey, its glyph box masked and listed in frame.textBoxes.
void PaintGuiBackground(ShowcaseFrame& frame, const char* look, const Rectf& r, int left, int right, int top, int bottom);
void PaintGuiText(ShowcaseFrame& frame, const std::string& text, const Rectf& content, int alignment, uint8_t ink);

// How many of the box's pixels in `rgba` (the frame's size, rows top down) lie at least a quarter
// of the way from its background towards its ink colour.
size_t CountInkedPixels(const ShowcaseTextBox& box, uint32_t width, const std::vector<uint8_t>& rgba);
