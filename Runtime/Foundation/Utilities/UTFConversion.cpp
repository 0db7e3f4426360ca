#include "Runtime/Foundation/Utilities/UTFConversion.h"

bool ConvertUTF8toUTF16(const char* utf8, size_t length, uint16_t* out, int32_t* count)
{
    // Smallest code point of each sequence length; anything below is an overlong form.
    static const uint32_t kMinimum[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    const uint8_t* p = reinterpret_cast<const uint8_t*>(utf8);
    const uint8_t* end = p + length;
    int32_t written = 0;
    while (p < end)
    {
        const uint8_t lead = *p;
        int extra;
        uint32_t value;
        if (lead < 0x80) { extra = 0; value = lead; }
        else if (lead < 0xC0) { *count = 0; return false; }
        else if (lead < 0xE0) { extra = 1; value = lead & 0x1F; }
        else if (lead < 0xF0) { extra = 2; value = lead & 0x0F; }
        else if (lead < 0xF8) { extra = 3; value = lead & 0x07; }
        else if (lead < 0xFC) { extra = 4; value = lead & 0x03; }
        else if (lead < 0xFE) { extra = 5; value = lead & 0x01; }
        else { *count = 0; return false; }

        if (end - p <= extra)
            break;  // cut off by the end of the input
        for (int i = 1; i <= extra; ++i)
        {
            const uint8_t c = p[i];
            if (c < 0x80 || c > 0xBF)
            {
                *count = 0;
                return false;
            }
            value = (value << 6) | (c & 0x3F);
        }
        if (value < kMinimum[extra + 1] || value > 0x7FFFFFFF)
        {
            *count = 0;
            return false;
        }
        p += extra + 1;
        if (value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF))
            value = 0xFFFD;
        out[written++] = uint16_t(value);
    }
    *count = written;
    return true;
}

size_t EncodeUTF8(uint32_t c, char* out)
{
    if (c < 0x80)
    {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800)
    {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000)
    {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

bool ConvertUTF16toUTF8(const uint16_t* utf16, size_t count, char* out, size_t* length)
{
    size_t written = 0;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(utf16[i + 1]) - 0xDC00);
            ++i;
        }
        written += EncodeUTF8(c, out + written);
    }
    if (length != nullptr)
        *length = written;
    return true;
}
