#include "Runtime/Objects/Misc/UTF16ToUTF8.h"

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
        if (c < 0x80)
            out[written++] = char(c);
        else if (c < 0x800)
        {
            out[written++] = char(0xC0 | (c >> 6));
            out[written++] = char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out[written++] = char(0xE0 | (c >> 12));
            out[written++] = char(0x80 | ((c >> 6) & 0x3F));
            out[written++] = char(0x80 | (c & 0x3F));
        }
        else
        {
            out[written++] = char(0xF0 | (c >> 18));
            out[written++] = char(0x80 | ((c >> 12) & 0x3F));
            out[written++] = char(0x80 | ((c >> 6) & 0x3F));
            out[written++] = char(0x80 | (c & 0x3F));
        }
    }
    if (length != nullptr)
        *length = written;
    return true;
}
