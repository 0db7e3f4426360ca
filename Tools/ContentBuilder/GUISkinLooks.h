// The looks of the built-in GUI skin's 26 backgrounds (GUISkinContent.h), in path-id order from
// 11001, and how one is drawn: the skin's textures and the player tests' expected frames share them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/GUISkinContent.h"

namespace GUISkinLooks
{
    struct Rgba
    {
        uint8_t r, g, b, a;
    };

    // What a background looks like: a panel of the fill colour inside a one-pixel edge, with its
    // corner pixels left clear. A band keeps only the middle rows (or columns) of the panel, a
    // slider's track; a title band fills the top rows with its own colour; a check draws a cross
    // of the mark colour in the middle.
    struct PanelLook
    {
        const char* name;  // the resource name without "GameSkin/" and ".png"
        int32_t width, height;
        Rgba fill, edge;
        enum Shape { kPanel, kHorizontalBand, kVerticalBand } shape = kPanel;
        int32_t titleRows = 0;
        Rgba title{0, 0, 0, 0};
        bool check = false;
        // Columns on the right and rows at the bottom left clear: a toggle's box is its fixed
        // top-left corner, and what its style stretches beside and below the box must be empty.
        int32_t clear = 0;
    };

    inline constexpr Rgba kMark{225, 225, 225, 255};

    // In path-id order from 11001.
    inline const PanelLook kLooks[kBuiltinSkinTextureCount] = {
        {"box", 12, 12, {40, 40, 40, 200}, {90, 90, 90, 255}},
        {"button active", 12, 12, {48, 48, 56, 255}, {120, 130, 200, 255}},
        {"button hover", 12, 12, {92, 92, 92, 255}, {30, 30, 30, 255}},
        {"button on hover", 12, 12, {84, 104, 134, 255}, {30, 30, 30, 255}},
        {"button on", 12, 12, {62, 82, 112, 255}, {30, 30, 30, 255}},
        {"button", 12, 12, {72, 72, 72, 255}, {24, 24, 24, 255}},
        {"horizontal scrollbar thumb", 16, 13, {112, 112, 112, 255}, {40, 40, 40, 255}},
        {"horizontal scrollbar", 16, 15, {30, 30, 30, 200}, {62, 62, 62, 255}},
        {"horizontalslider", 12, 12, {84, 84, 84, 255}, {36, 36, 36, 255}, PanelLook::kHorizontalBand},
        {"slider thumb active", 10, 12, {190, 190, 230, 255}, {40, 40, 60, 255}},
        {"slider thumb", 10, 12, {150, 150, 150, 255}, {40, 40, 40, 255}},
        {"slidert humb hover", 10, 12, {172, 172, 172, 255}, {40, 40, 40, 255}},
        {"toggle active", 16, 16, {36, 36, 36, 255}, {150, 160, 220, 255}, PanelLook::kPanel, 0, {}, false, 2},
        {"toggle hover", 16, 16, {60, 60, 60, 255}, {160, 160, 160, 255}, PanelLook::kPanel, 0, {}, false, 2},
        {"toggle on hover", 16, 16, {60, 60, 60, 255}, {160, 160, 160, 255}, PanelLook::kPanel, 0, {}, true, 2},
        {"toggle on", 16, 16, {50, 50, 50, 255}, {120, 120, 120, 255}, PanelLook::kPanel, 0, {}, true, 2},
        {"toggle on active", 16, 16, {36, 36, 36, 255}, {150, 160, 220, 255}, PanelLook::kPanel, 0, {}, true, 2},
        {"toggle", 16, 16, {50, 50, 50, 255}, {120, 120, 120, 255}, PanelLook::kPanel, 0, {}, false, 2},
        {"vertical scrollbar thumb", 13, 16, {112, 112, 112, 255}, {40, 40, 40, 255}},
        {"vertical scrollbar", 15, 16, {30, 30, 30, 200}, {62, 62, 62, 255}},
        {"verticalslider", 12, 12, {84, 84, 84, 255}, {36, 36, 36, 255}, PanelLook::kVerticalBand},
        {"window on", 16, 28, {32, 32, 32, 235}, {96, 110, 140, 255}, PanelLook::kPanel, 18, {70, 86, 112, 255}},
        {"window", 16, 28, {32, 32, 32, 235}, {80, 80, 80, 255}, PanelLook::kPanel, 18, {54, 54, 54, 255}},
        {"textfield", 12, 12, {20, 20, 20, 255}, {80, 80, 80, 255}},
        {"textfield on", 12, 12, {20, 20, 20, 255}, {140, 160, 220, 255}},
        {"textfield hover", 12, 12, {26, 26, 26, 255}, {112, 112, 112, 255}},
    };

    // Draws the look into width x height RGBA texels, rows from the bottom.
    void DrawPanel(const PanelLook& look, uint8_t* pixels);
    // The texels of the background "GameSkin/<name>.png"; false for a name the skin has no
    // background of.
    bool DrawBackground(const std::string& name, int32_t& width, int32_t& height, std::vector<uint8_t>& rgba);
}
