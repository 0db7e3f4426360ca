// The packing of a dynamic font's texture: the texture is cut into square pages filled one after
// the other; on the current page each glyph rectangle takes the first free corner it fits at (from
// a cursor), slides left and up as far as it fits, and leaves two new corners behind.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"

class GlyphAtlas
{
public:
    struct Rect
    {
        int32_t x, y, width, height;
    };
    struct Corner
    {
        int32_t x, y;
        // By x + y, then by x.
        bool operator<(const Corner& other) const
        {
            const int32_t sum = x + y, otherSum = other.x + other.y;
            return sum != otherSum ? sum < otherSum : x < other.x;
        }
    };
    typedef std::set<Corner, std::less<Corner>, StlLabelAllocator<Corner, kMemFont>> CornerSet;

    GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Empties the current page: no occupied rectangles, the one corner (0, 0), cursor at the start.
    void ResetPage();
    // Empties the page and starts again at page 0.
    void Reset();
    // Places a width x height rectangle on the current page or a later one; its texture position
    // is (x, y). False when no page of the texture has room.
    bool Place(int32_t width, int32_t height, int32_t& x, int32_t& y);
    // Doubles the smaller side (the height when both are equal); the page grows to the smallest
    // power of two not below 4 x largestSize when that is larger, within the texture width.
    void Grow(int32_t largestSize);
    // The page size at a rebuild: the smallest power of two not below 8 x fontSize when larger,
    // within the texture width (fontSize 0 keeps it).
    void SetPageSizeForFont(int32_t fontSize);
    int32_t GetPageCount() const;

    uint32_t textureWidth = 256, textureHeight = 256;
    uint32_t pageSize = 1;
    uint32_t pageIndex = 0;

    const dynamic_array<Rect>& GetOccupied() const { return m_Occupied; }
    const CornerSet& GetCorners() const { return m_Corners; }

private:
    bool Fits(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // Walks the corners from the cursor; the first that fits, or end.
    CornerSet::iterator FindCorner(int32_t width, int32_t height);
    void SetPageSize(uint32_t atLeast);

    dynamic_array<Rect> m_Occupied;
    CornerSet m_Corners;
    CornerSet::iterator m_Cursor;
};
