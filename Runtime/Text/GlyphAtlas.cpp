#include "Runtime/Text/GlyphAtlas.h"

namespace
{
    uint32_t NextPowerOfTwo(uint32_t value)
    {
        uint32_t power = 1;
        while (power < value && power < 0x80000000u)
            power <<= 1;
        return power;
    }
}

GlyphAtlas::GlyphAtlas() : m_Occupied(kMemFont) { ResetPage(); }

void GlyphAtlas::ResetPage()
{
    m_Occupied.clear();
    m_Corners.clear();
    m_Corners.insert(Corner{0, 0});
    m_Cursor = m_Corners.begin();
}

void GlyphAtlas::Reset()
{
    ResetPage();
    pageIndex = 0;
}

int32_t GlyphAtlas::GetPageCount() const
{
    return pageSize == 0 ? 0 : int32_t((textureWidth / pageSize) * (textureHeight / pageSize));
}

bool GlyphAtlas::Fits(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    const int32_t page = int32_t(pageSize);
    if (x < 0 || y < 0 || x + width > page || y + height > page)
        return false;
    for (const Rect& r : m_Occupied)
        if (x < r.x + r.width && r.x < x + width && y < r.y + r.height && r.y < y + height)
            return false;
    return true;
}

GlyphAtlas::CornerSet::iterator GlyphAtlas::FindCorner(int32_t width, int32_t height)
{
    for (CornerSet::iterator it = m_Cursor; it != m_Corners.end(); ++it)
        if (Fits(it->x, it->y, width, height))
            return it;
    return m_Corners.end();
}

bool GlyphAtlas::Place(int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    CornerSet::iterator corner = FindCorner(width, height);
    while (corner == m_Corners.end())
    {
        if (m_Cursor != m_Corners.begin())
            m_Cursor = m_Corners.begin();
        else if (int32_t(pageIndex) + 1 < GetPageCount())
        {
            ++pageIndex;
            ResetPage();
        }
        else
            return false;
        corner = FindCorner(width, height);
    }

    Rect placed{corner->x, corner->y, width, height};
    // Slides never reach column or row 0; a corner already there keeps it.
    while (placed.x - 1 > 0 && Fits(placed.x - 1, placed.y, width, height))
        --placed.x;
    while (placed.y - 1 > 0 && Fits(placed.x, placed.y - 1, width, height))
        --placed.y;
    m_Occupied.push_back(placed);
    m_Cursor = std::next(corner);
    m_Corners.erase(corner);
    // New corners may sort before the cursor; the cursor stays where it is.
    m_Corners.insert(Corner{placed.x + width, placed.y});
    m_Corners.insert(Corner{placed.x, placed.y + height});

    const uint32_t along = pageIndex * pageSize;
    x = int32_t(along % textureWidth) + placed.x;
    y = int32_t(pageSize * (along / textureWidth)) + placed.y;
    return true;
}

void GlyphAtlas::SetPageSize(uint32_t atLeast)
{
    const uint32_t wanted = atLeast > pageSize ? atLeast : pageSize;
    pageSize = wanted < textureWidth ? wanted : textureWidth;
}

void GlyphAtlas::Grow(int32_t largestSize)
{
    if (textureWidth < textureHeight)
        textureWidth *= 2;
    else
        textureHeight *= 2;
    if (largestSize > 0)
        SetPageSize(NextPowerOfTwo(uint32_t(largestSize) * 4));
}

void GlyphAtlas::SetPageSizeForFont(int32_t fontSize)
{
    if (fontSize > 0)
        SetPageSize(NextPowerOfTwo(uint32_t(fontSize) * 8));
}
