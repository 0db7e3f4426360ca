#include "Tools/ContentBuilder/GUISkinLooks.h"

namespace GUISkinLooks
{
    void DrawPanel(const PanelLook& look, uint8_t* pixels)
    {
        const int32_t w = look.width, h = look.height;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
            {
                int32_t left = 0, right = w - 1 - look.clear, bottom = look.clear, top = h - 1;
                if (look.shape == PanelLook::kHorizontalBand)
                    bottom = h / 2 - 2, top = h / 2 + 1;
                else if (look.shape == PanelLook::kVerticalBand)
                    left = w / 2 - 2, right = w / 2 + 1;
                Rgba colour{0, 0, 0, 0};
                const bool inside = x >= left && x <= right && y >= bottom && y <= top;
                const bool corner = (x == left || x == right) && (y == bottom || y == top);
                if (inside && !corner)
                {
                    const bool edge = x == left || x == right || y == bottom || y == top;
                    colour = edge ? look.edge : (y > top - look.titleRows ? look.title : look.fill);
                    const int32_t cx = x - (w - look.clear) / 2, cy = y - look.clear - (h - look.clear) / 2;
                    if (look.check && !edge && cx >= -3 && cx <= 2 && cy >= -3 && cy <= 2 && (cx == cy || cx == -cy - 1))
                        colour = kMark;
                }
                uint8_t* p = pixels + (y * w + x) * 4;
                p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
            }
    }

    bool DrawBackground(const std::string& name, int32_t& width, int32_t& height, std::vector<uint8_t>& rgba)
    {
        for (const PanelLook& look : kLooks)
            if (name == look.name)
            {
                width = look.width;
                height = look.height;
                rgba.assign(size_t(width) * size_t(height) * 4, 0);
                DrawPanel(look, rgba.data());
                return true;
            }
        return false;
    }
}
