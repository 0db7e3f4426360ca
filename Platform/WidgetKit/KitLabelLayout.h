// How a label's text lies on the label: its lines (the text's own line breaks, and for a wrapped
// label the spaces it breaks at), each line's width in the font's pixels, and the scale its
// overflow mode draws the block at (KitLabelOverflow). The panel's geometry draws from it.
#pragma once
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"

struct KitLabelLine
{
    int32_t begin;  // the first character, an index into the text
    int32_t end;    // one past the last drawn character (a space it broke at, or a line break, excluded)
    int32_t width;  // the advances of its characters, in the font's pixels
};

struct KitLabelLayout
{
    dynamic_array<KitLabelLine> lines{kMemTempAlloc};
    int32_t blockWidth = 0;   // the widest line, in the font's pixels
    int32_t blockHeight = 0;  // the lines times the font's line height
    float scale = 1.0f;       // 1, or less where the label shrinks its text to fit
};

// The layout of the label's text in its font; no line without a font or a text.
void KitLabelLayout_Compute(UILabel_Instance* label, KitLabelLayout& layout);
