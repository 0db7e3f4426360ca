// CharacterInfo: one glyph of a font: its table index, its rectangle in the font texture, its quad
// around the pen position, its advance and whether its image lies rotated. Size, style and the
// last frame it was asked for matter to dynamic fonts only and are not stored.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Rect.h"

struct CharacterInfo
{
    enum : uint32_t { kEmptyIndex = 0xFFFFFFFFu };

    uint32_t index = kEmptyIndex;  // character code minus the font's start offset
    Rectf uv;                      // texture coordinates, y up; the height may be negative
    Rectf vert;                    // x to the left edge, y to the top edge, height downward (negative)
    float advance = 0.0f;          // pen advance, before the font's tracking
    int32_t size = 0;              // 0: the font's own size
    int32_t style = 0;             // FontStyle bits
    int32_t lastUsedFrame = 0;
    bool flipped = false;          // stored rotated by 90 degrees

    bool IsEmpty() const { return index == kEmptyIndex; }

    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The glyph rectangles are stored as "Rectf" of version 2 whatever form other classes give that type.
struct CharacterInfoRect
{
    Rectf& rect;

    static const char* GetTypeString() { return "Rectf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(rect.x, "x");
        transfer.Transfer(rect.y, "y");
        transfer.Transfer(rect.width, "width");
        transfer.Transfer(rect.height, "height");
    }
};

template<class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    CharacterInfoRect uvRect{uv}, vertRect{vert};
    transfer.Transfer(uvRect, "uv");
    transfer.Transfer(vertRect, "vert");
    transfer.Transfer(advance, "advance");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}
