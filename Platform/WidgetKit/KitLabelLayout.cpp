#include "Platform/WidgetKit/KitLabelLayout.h"
#include <algorithm>
#include "Platform/WidgetKit/KitBitmapFont.h"

namespace
{
    int32_t Advance(KitBitmapFont_Instance* font, ManagedChar character)
    {
        KitGlyph_Instance* glyph = KitBitmapFont_GetGlyph(font, character, nullptr);
        return glyph != nullptr ? glyph->advance : 0;
    }

    // Adds the lines of one paragraph [begin, end) (no line break inside it): whole, or broken at
    // its spaces into lines no wider than `limit` where a word allows (a longer word keeps a line
    // of its own).
    void AddParagraph(KitBitmapFont_Instance* font, const ManagedChar* chars, int32_t begin, int32_t end, int32_t limit, KitLabelLayout& layout)
    {
        if (limit <= 0)
        {
            int32_t width = 0;
            for (int32_t i = begin; i < end; ++i)
                width += Advance(font, chars[i]);
            layout.lines.push_back(KitLabelLine{begin, end, width});
            return;
        }
        int32_t lineBegin = begin, lineWidth = 0;
        int32_t i = begin;
        while (i < end)
        {
            // The next word and the spaces before it.
            int32_t spaceWidth = 0, j = i;
            while (j < end && chars[j] == u' ')
                spaceWidth += Advance(font, chars[j++]);
            int32_t wordWidth = 0, k = j;
            while (k < end && chars[k] != u' ')
                wordWidth += Advance(font, chars[k++]);
            if (lineWidth > 0 && lineWidth + spaceWidth + wordWidth > limit)
            {
                layout.lines.push_back(KitLabelLine{lineBegin, i, lineWidth});
                lineBegin = j;
                lineWidth = wordWidth;
            }
            else
                lineWidth += spaceWidth + wordWidth;
            i = k;
        }
        layout.lines.push_back(KitLabelLine{lineBegin, end, lineWidth});
    }
}

void KitLabelLayout_Compute(UILabel_Instance* label, KitLabelLayout& layout)
{
    layout.lines.clear();
    layout.blockWidth = layout.blockHeight = 0;
    layout.scale = 1.0f;
    NullCheck(label);
    KitBitmapFont_Instance* font = label->font;
    ManagedString* text = label->text;
    if (font == nullptr || text == nullptr || text->length == 0)
        return;
    const int32_t limit = label->overflow == kKitLabelWrap ? label->width : 0;
    for (int32_t begin = 0, i = 0; i <= text->length; ++i)
        if (i == text->length || text->chars[i] == u'\n')
        {
            AddParagraph(font, text->chars, begin, i, limit, layout);
            begin = i + 1;
        }
    for (const KitLabelLine& line : layout.lines)
        layout.blockWidth = std::max(layout.blockWidth, line.width);
    layout.blockHeight = int32_t(layout.lines.size()) * font->lineHeight;
    if (label->overflow == kKitLabelFree)
        return;
    // Shrunk to fit both sides, never grown.
    if (layout.blockWidth > label->width && layout.blockWidth > 0)
        layout.scale = std::min(layout.scale, float(label->width) / float(layout.blockWidth));
    if (layout.blockHeight > label->height && layout.blockHeight > 0)
        layout.scale = std::min(layout.scale, float(label->height) / float(layout.blockHeight));
}
