#include "Runtime/Objects/Misc/TriangleStrips.h"

namespace
{
    template<class Out>
    void ConvertStrip(const uint16_t* indices, size_t count, Out* out)
    {
        for (size_t k = 0; k + 2 < count; ++k)
        {
            const uint16_t a = indices[k], b = indices[k + 1], c = indices[k + 2];
            if (a == b || b == c || a == c)
                continue;
            // Odd positions in the strip have the opposite winding.
            if ((k & 1) == 0)
            {
                *out++ = a;
                *out++ = b;
            }
            else
            {
                *out++ = b;
                *out++ = a;
            }
            *out++ = c;
        }
    }
}

size_t CountStripTriangles(const uint16_t* indices, size_t count)
{
    size_t triangles = 0;
    for (size_t k = 0; k + 2 < count; ++k)
    {
        const uint16_t a = indices[k], b = indices[k + 1], c = indices[k + 2];
        if (a != b && b != c && a != c)
            ++triangles;
    }
    return triangles;
}

void StripToTriangleList(const uint16_t* indices, size_t count, uint16_t* out) { ConvertStrip(indices, count, out); }
void StripToTriangleList32(const uint16_t* indices, size_t count, uint32_t* out) { ConvertStrip(indices, count, out); }

void AppendStripAsTriangleList(const uint16_t* indices, size_t count, std::vector<uint32_t>& out)
{
    const size_t start = out.size();
    out.resize(start + 3 * CountStripTriangles(indices, count));
    if (out.size() > start)
        ConvertStrip(indices, count, out.data() + start);
}
