// Rectangle as position and size, as screens, viewports and GUI layouts use it.
#pragma once
#include <cstddef>

struct Rectf
{
    float x, y, width, height;

    constexpr Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr Rectf(float ix, float iy, float w, float h) : x(ix), y(iy), width(w), height(h) {}

    static const char* GetTypeString() { return "Rectf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const Rectf& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

static_assert(sizeof(Rectf) == 16 && offsetof(Rectf, width) == 8 && offsetof(Rectf, height) == 12,
              "Rectf layout is shared with scripts");
