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
