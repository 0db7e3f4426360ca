#include "Runtime/Foundation/Math/Color.h"
#include <cmath>
#include "Runtime/Foundation/Math/MathUtility.h"

namespace
{
struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};

const NamedColor kNamedColors[] = {
    {"red", {255, 0, 0, 255}},         {"cyan", {0, 255, 255, 255}},     {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},    {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},    {"lime", {0, 255, 0, 255}},       {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}},   {"silver", {192, 192, 192, 255}}, {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},         {"orange", {255, 165, 0, 255}},   {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},      {"green", {0, 128, 0, 255}},      {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},        {"teal", {0, 128, 128, 255}},     {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(const EngineString& text, const char* name)
{
    size_t i = 0;
    for (; name[i] != 0; ++i)
        if (i >= text.size() || ToLowerAscii(text[i]) != name[i])
            return false;
    return i == text.size();
}
} // namespace

ColorRGBA32::ColorRGBA32(const ColorRGBA& c)
    : r(FloatToUInt8Saturate(c.r * 255.0f)), g(FloatToUInt8Saturate(c.g * 255.0f)),
      b(FloatToUInt8Saturate(c.b * 255.0f)), a(FloatToUInt8Saturate(c.a * 255.0f))
{
}

bool ParseColorText(const EngineString& text, ColorRGBA32& out)
{
    out = ColorRGBA32(255, 255, 255, 255);
    if (text.empty() || text[0] != '#')
    {
        for (const NamedColor& named : kNamedColors)
            if (EqualsIgnoringAsciiCase(text, named.name))
            {
                out = named.color;
                return true;
            }
        return false;
    }

    size_t length = text.size();
    if (length > 9)
        return false;
    int digits[8];
    for (size_t i = 1; i < length; ++i)
    {
        digits[i - 1] = HexDigitValue(text[i]);
        if (digits[i - 1] < 0)
            return false;
    }

    // Single digits stand for the digit written twice (#f0a is #ff00aa).
    int pairs[4];
    int pairCount;
    if (length == 4 || length == 5)
    {
        pairCount = int(length - 1);
        for (int i = 0; i < pairCount; ++i)
            pairs[i] = digits[i] * 17;
    }
    else if (length == 7 || length == 9)
    {
        pairCount = int(length - 1) / 2;
        for (int i = 0; i < pairCount; ++i)
            pairs[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    else
        return false;

    ColorRGBA32 c(255, 255, 255, 255);
    for (int i = 0; i < pairCount; ++i)
        c[i] = uint8_t(pairs[i]);
    out = c;
    return true;
}

float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return powf((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    return powf(value, 2.2f);
}

ColorRGBA GammaToLinearSpace(const ColorRGBA& color)
{
    return ColorRGBA(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return powf(value, 0.41666667f) * 1.055f - 0.055f;
    if (value == 1.0f)
        return 1.0f;
    return powf(value, 0.45454547f);
}
