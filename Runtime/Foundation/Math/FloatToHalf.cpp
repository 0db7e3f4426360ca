#include "Runtime/Foundation/Math/FloatToHalf.h"

void FloatToHalfTable::Build()
{
    for (int i = 0; i < 256; ++i)
    {
        int e = i - 127;
        if (e < -24)
        {
            base[i] = 0;
            shift[i] = 24;
        }
        else if (e <= -15)
        {
            // Subnormal halves: the implicit one lands inside the ten mantissa bits.
            base[i] = static_cast<uint16_t>(1024 >> (-e - 14));
            shift[i] = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            base[i] = static_cast<uint16_t>((e + 15) << 10);
            shift[i] = 13;
        }
        else if (e <= 127)
        {
            base[i] = 31744;
            shift[i] = 24;
        }
        else
        {
            // Infinity and NaN keep the top ten mantissa bits.
            base[i] = 31744;
            shift[i] = 13;
        }
    }
    built = 1;
}

const FloatToHalfTable& GetFloatToHalfTable()
{
    // A function-local static is initialised exactly once even when threads race to it.
    static const FloatToHalfTable table = [] {
        FloatToHalfTable t;
        t.Build();
        return t;
    }();
    return table;
}
