#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/Color.h"

TEST(Color, ParseColorTextCases)
{
    struct Case
    {
        const char* text;
        bool ok;
        ColorRGBA32 expected;
    };
    const ColorRGBA32 white(255, 255, 255, 255);
    const Case cases[] = {
        {"#f00", true, {255, 0, 0, 255}},
        {"#FF0000", true, {255, 0, 0, 255}},
        {"#e008", true, {238, 0, 0, 136}},
        {"#ff000080", true, {255, 0, 0, 128}},
        {"#ff00", true, {255, 255, 0, 0}}, // four single digits
        {"#1a2B3c", true, {0x1a, 0x2b, 0x3c, 255}},
        {"#fff0000", false, white},
        {"#12345678a", false, white},
        {"#gg0000", false, white},
        {"#", false, white},
        {"#12", false, white},
        {"", false, white},
        {"red", true, {255, 0, 0, 255}},
        {"RED", true, {255, 0, 0, 255}},
        {"Red", true, {255, 0, 0, 255}},
        {"gray", false, white},
        {"grey", true, {128, 128, 128, 255}},
        {"LightBlue", true, {173, 216, 230, 255}},
        {"magenta", true, {255, 0, 255, 255}},
        {"reddish", false, white},
        {"re", false, white},
    };
    for (const Case& c : cases)
    {
        ColorRGBA32 out(1, 2, 3, 4);
        EXPECT_EQ(ParseColorText(EngineString(c.text), out), c.ok) << c.text;
        EXPECT_EQ(out.GetPacked(), c.expected.GetPacked()) << c.text;
    }
}

TEST(Color, PackedOrderAndSaturatingConversion)
{
    ColorRGBA32 c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c.GetPacked(), 0x44332211u);
    EXPECT_EQ(ColorRGBA32::FromPacked(0x44332211u), c);

    ColorRGBA32 converted(ColorRGBA(2.0f, -1.0f, std::nanf(""), 0.5f));
    EXPECT_EQ(converted, ColorRGBA32(255, 0, 0, 127));
}
