// The menu screens' expected frames in the player tests: the default device's screen in pixels,
// widget rectangles from their panel-unit layout, filling and masking them in an ExpectedFrame, and
// the main menu's and the results screen's frames from their layouts.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <functional>
#include <utility>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Math/Color.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Game/Menus/ProgressPanel.h"
#include "Tools/ContentBuilder/GameProgressPanelContent.h"
#include "Tools/ContentBuilder/GameResultsContent.h"

inline int MenuScreenWidth()
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    return int(std::lround(screen.widthPoints * screen.scale));
}
inline int MenuScreenHeight()
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    return int(std::lround(screen.heightPoints * screen.scale));
}

// A widget's rectangle in pixels (rows top down, ends exclusive) from its centre and size in
// panel units (y up, a unit a pixel, the origin at the screen's centre).
struct PixelRect
{
    int x0, y0, x1, y1;
};
inline PixelRect ToPixels(float x, float y, int width, int height)
{
    const float left = float(MenuScreenWidth()) * 0.5f + x - float(width) * 0.5f;
    const float top = float(MenuScreenHeight()) * 0.5f - y - float(height) * 0.5f;
    return {int(std::lround(left)), int(std::lround(top)), int(std::lround(left)) + width, int(std::lround(top)) + height};
}

inline void Fill(ExpectedFrame& frame, const PixelRect& r, const ColorRGBA& colour)
{
    for (int y = std::max(0, r.y0); y < std::min(int(frame.height), r.y1); ++y)
        for (int x = std::max(0, r.x0); x < std::min(int(frame.width), r.x1); ++x)
        {
            uint8_t* p = &frame.rgba[(size_t(y) * frame.width + size_t(x)) * 4];
            p[0] = ChannelByte(colour.r);
            p[1] = ChannelByte(colour.g);
            p[2] = ChannelByte(colour.b);
            p[3] = 255;
        }
}
inline void Mask(ExpectedFrame& frame, const PixelRect& r, int margin, uint8_t masked)
{
    for (int y = std::max(0, r.y0 - margin); y < std::min(int(frame.height), r.y1 + margin); ++y)
        for (int x = std::max(0, r.x0 - margin); x < std::min(int(frame.width), r.x1 + margin); ++x)
            frame.nearOutline[size_t(y) * frame.width + size_t(x)] = masked;
}
// A rectangle's rim, where the atlas sprite's filtering meets its neighbours.
inline void MaskRim(ExpectedFrame& frame, const PixelRect& r)
{
    Mask(frame, {r.x0, r.y0, r.x1, r.y0}, 2, 1);
    Mask(frame, {r.x0, r.y1, r.x1, r.y1}, 2, 1);
    Mask(frame, {r.x0, r.y0, r.x0, r.y1}, 2, 1);
    Mask(frame, {r.x1, r.y0, r.x1, r.y1}, 2, 1);
}

// An input script's tap (began, then ended two frames on) at a panel point (units are pixels, y up,
// the origin at the screen's centre), given in the main view's points as touches are.
inline std::string MenuTap(int frame, int finger, float x, float y)
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    char line[128];
    std::snprintf(line, sizeof(line), "%d touch %d began %.2f %.2f\n%d touch %d ended\n", frame, finger,
                  (double(MenuScreenWidth()) * 0.5 + double(x)) / double(screen.scale), (double(MenuScreenHeight()) * 0.5 - double(y)) / double(screen.scale),
                  frame + 2, finger);
    return line;
}

// The button rectangles of the column: the four entries, then the quit button.
inline std::vector<PixelRect> ColumnButtons()
{
    using namespace GameMainMenu;
    std::vector<PixelRect> buttons;
    for (int i = 0; i <= kEntryCount; ++i)
    {
        const float y = i < kEntryCount ? kListY - kEntryStep * float(i) : kQuitY;
        buttons.push_back(ToPixels(kColumnX, y, GameMenu::kButtonWidth, GameMenu::kButtonHeight));
    }
    return buttons;
}

// A frame of the screen's size, all masked: each expected frame unmasks what it describes.
inline ExpectedFrame MaskedScreen()
{
    ExpectedFrame frame;
    frame.width = uint32_t(MenuScreenWidth());
    frame.height = uint32_t(MenuScreenHeight());
    frame.rgba.assign(size_t(frame.width) * frame.height * 4, 0);
    frame.nearOutline.assign(size_t(frame.width) * frame.height, 1);
    return frame;
}

// The menu's column as the open menu shows it: within the backdrop left of the centre line,
// the box colour with the five buttons in the button colour; the captions, title and info
// line (whole label rectangles) and every rim masked, everything outside the column too.
inline ExpectedFrame MainMenuFrame()
{
    using namespace GameMainMenu;
    ExpectedFrame frame = MaskedScreen();
    const float columnLeft = -float(kBackWidth) * 0.5f + 4.0f;
    const float columnRight = kColumnX + float(kColumnWidth) * 0.5f + 8.0f;
    const float columnTop = kTitleY + 80.0f;
    const float columnBottom = kInfoY - 40.0f;
    const PixelRect column = ToPixels((columnLeft + columnRight) * 0.5f, (columnTop + columnBottom) * 0.5f, int(columnRight - columnLeft),
                                      int(columnTop - columnBottom));
    Fill(frame, column, GameMenu::kBoxColour);
    Mask(frame, column, 0, 0);
    for (const PixelRect& button : ColumnButtons())
    {
        Fill(frame, button, GameMenu::kButtonColour);
        MaskRim(frame, button);
        // The caption's glyph box, the label's rectangle at the button's centre.
        const int cx = (button.x0 + button.x1) / 2, cy = (button.y0 + button.y1) / 2;
        const int w = GameMenu::kButtonWidth - 20;
        Mask(frame, {cx - w / 2, cy - kLabelHeight / 2, cx + w / 2, cy + kLabelHeight / 2}, 2, 1);
    }
    Mask(frame, ToPixels(kColumnX, kTitleY, kColumnWidth, kLabelHeight), 2, 1);
    Mask(frame, ToPixels(kColumnX, kInfoY, kColumnWidth, kLabelHeight), 2, 1);
    return frame;
}

// The progress panel the results hold, as a run leaves it: the level's pips (how many, how many
// done) and each goal row's pips (how many, how many done), top down.
struct ResultsPanelPips
{
    int levelPips = 0;
    int levelDone = 0;
    std::vector<std::pair<int, int>> rows;
};

// The results screen after its count-up, from its layout (Tools/ContentBuilder/GameResultsContent.h)
// alone: the box in the box colour and over it, in depth order, the shown buttons in the
// button colour (a world without a leaderboard hides that one, leaderboardShown false; the device
// reports touch pressure, so the steering button shows), the replay button focused and so in the kit
// button's hover colour (a tenth brighter); the lines' and captions' label rectangles are
// masked (the setting captions' wider than their buttons), and so are a
// pixel and a half around every rectangle's edges. Round the box the backdrop fills the whole
// screen in its colour: nothing of the in-run display or the world shows. With the panel's pips given, the panel inside the box
// (Tools/ContentBuilder/GameProgressPanelContent.h) shows them: each pip's box in the button
// colour, a done pip's fill in the text colour, the level's pips on one centred line whose cells
// narrow to its width (overlapping pips draw as one strip), the level line and the rows' labels
// masked. Panel units map to pixels by the screen's height over the menu camera's view, centred,
// rows top down.
inline ExpectedFrame ResultsScreenFrame(uint32_t width, uint32_t height, bool leaderboardShown, const ResultsPanelPips* panel = nullptr)
{
    ExpectedFrame frame;
    frame.width = width;
    frame.height = height;
    const size_t pixels = size_t(frame.width) * frame.height;
    frame.rgba.assign(pixels * 4, 0);
    frame.nearOutline.assign(pixels, 1);
    const float scale = float(height) / (2.0f * GameMenu::kOrthographicSize);
    struct Box
    {
        float x0, y0, x1, y1;  // pixels, rows down
    };
    auto box = [&](float x, float y, float w, float h) {
        return Box{float(width) * 0.5f + (x - w * 0.5f) * scale, float(height) * 0.5f - (y + h * 0.5f) * scale,
                   float(width) * 0.5f + (x + w * 0.5f) * scale, float(height) * 0.5f - (y - h * 0.5f) * scale};
    };
    auto each = [&](const Box& b, float margin, const std::function<void(size_t)>& visit) {
        for (uint32_t py = 0; py < frame.height; ++py)
            for (uint32_t px = 0; px < frame.width; ++px)
            {
                const float cx = float(px) + 0.5f, cy = float(py) + 0.5f;
                if (cx >= b.x0 - margin && cx < b.x1 + margin && cy >= b.y0 - margin && cy < b.y1 + margin)
                    visit(size_t(py) * frame.width + px);
            }
    };
    auto paint = [&](const Box& b, const ColorRGBA& color) {
        each(b, 0.0f, [&](size_t i) {
            frame.rgba[i * 4 + 0] = ChannelByte(color.r);
            frame.rgba[i * 4 + 1] = ChannelByte(color.g);
            frame.rgba[i * 4 + 2] = ChannelByte(color.b);
            frame.rgba[i * 4 + 3] = 255;
            frame.nearOutline[i] = 0;
        });
    };
    auto mask = [&](const Box& b, float margin) { each(b, margin, [&](size_t i) { frame.nearOutline[i] = 1; }); };
    constexpr float kEdge = 1.5f;
    using namespace GameResults;
    paint(box(0.0f, 0.0f, float(kBackdropWidth), float(kBackdropHeight)), kBackdropColour);
    const Box back = box(0.0f, 0.0f, float(kBoxWidth), float(kBoxHeight));
    paint(back, GameMenu::kBoxColour);
    std::vector<Box> edges = {back};
    const bool shown[6] = {true, true, leaderboardShown, true, true, true};
    const ColorRGBA& c = GameMenu::kButtonColour;
    const ColorRGBA hovered(c.r * 1.1f, c.g * 1.1f, c.b * 1.1f, c.a);
    for (int i = 0; i < 6; ++i)
        if (shown[i])
        {
            const Box button = box(kButtonColumnX[i % 2], kButtonRowY[i / 2], float(GameMenu::kButtonWidth), float(GameMenu::kButtonHeight));
            paint(button, i == 0 ? hovered : GameMenu::kButtonColour);
            edges.push_back(button);
            // The setting labels' texts run wider than their buttons.
            mask(box(kButtonColumnX[i % 2], kButtonRowY[i / 2], float(GameMenu::kButtonWidth + 40), 40.0f), kEdge);
        }
    for (const float y : {kCauseY, kScoreY, kNewBestY, kStatsY, kMessageY, kTimeLeftY})
        mask(box(0.0f, y, float(kLineWidth), 40.0f), kEdge);
    if (panel != nullptr)
    {
        using namespace GameProgress;
        const float levelY = kPanelY + kLevelPipsY;
        // A line of n pips from the first centre x0, a cell apart: one strip where they overlap.
        auto line = [&](float x0, float y, float cell, int n, int size, const ColorRGBA& colour) {
            if (n <= 0)
                return;
            if (cell < float(size))
            {
                const float x1 = x0 + cell * float(n - 1);
                const Box strip = box((x0 + x1) * 0.5f, y, x1 - x0 + float(size), float(size));
                paint(strip, colour);
                edges.push_back(strip);
                return;
            }
            for (int i = 0; i < n; ++i)
            {
                const Box pip = box(x0 + cell * float(i), y, float(size), float(size));
                paint(pip, colour);
                edges.push_back(pip);
            }
        };
        const float levelCell = panel->levelPips > 0 ? std::min(kProgressLevelPipCell, kProgressLevelPipsWidth / float(panel->levelPips)) : 0.0f;
        const float levelX0 = -levelCell * 0.5f * float(panel->levelPips - 1);
        line(levelX0, levelY, levelCell, panel->levelPips, kPipSize, GameMenu::kButtonColour);
        line(levelX0, levelY, levelCell, panel->levelDone, kFillSize, GameMenu::kTextColour);
        mask(box(0.0f, kPanelY + kLevelY, float(GameProgress::kLineWidth), 40.0f), kEdge);
        for (size_t r = 0; r < panel->rows.size(); ++r)
        {
            const float y = kPanelY + kRowsY - kRowHeight * float(r);
            line(kRowsX + kRowPipsX, y, kPipCell, panel->rows[r].first, kPipSize, GameMenu::kButtonColour);
            line(kRowsX + kRowPipsX, y, kPipCell, panel->rows[r].second, kFillSize, GameMenu::kTextColour);
            mask(box(kRowsX + kRowLabelX, y, float(kRowLabelWidth), 40.0f), kEdge);
        }
    }
    for (const Box& b : edges)
    {
        mask(Box{b.x0, b.y0, b.x1, b.y0}, kEdge);
        mask(Box{b.x0, b.y1, b.x1, b.y1}, kEdge);
        mask(Box{b.x0, b.y0, b.x0, b.y1}, kEdge);
        mask(Box{b.x1, b.y0, b.x1, b.y1}, kEdge);
    }
    return frame;
}
