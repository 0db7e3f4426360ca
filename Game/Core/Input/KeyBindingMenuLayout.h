// The key-binding page's layout: where KeyBindingMenu draws its windows, buttons, labels, list and
// cells, from the screen size, the window's maximum size, the skin and the allowed pages. Plain
// arithmetic, so that the player tests compute the frame they expect from the same rectangles.
#pragma once
#include <algorithm>
#include <cstdint>
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

constexpr int32_t kBindingWindowId = 0;
constexpr int32_t kCalibrationPromptId = 1;
constexpr float kBindingMenuClickGuard = 0.15f;
constexpr float kBindingMenuButtonWidth = 128.0f;
constexpr float kBindingMenuButtonHeight = 35.0f;
constexpr float kBindingMenuCellWidth = 153.6f;
constexpr float kBindingMenuCellHeight = 35.0f;
constexpr float kBindingMenuPromptWidth = 512.0f;
constexpr float kBindingMenuPromptHeight = 350.0f;

constexpr const char* kBindingMenuTopText = "Controls";
constexpr const char* kBindingMenuPage0Text = "Options";
constexpr const char* kBindingMenuPage2Text = "Extras";
constexpr const char* kBindingMenuCalibrateText = "Calibrate";
constexpr const char* kBindingMenuResetText = "Defaults";
constexpr const char* kBindingMenuCloseText = "Close";
constexpr const char* kBindingMenuTitleText = "Key bindings";
constexpr const char* kBindingMenuHeaderTexts[3] = {"Action", "Primary", "Secondary"};
constexpr const char* kBindingMenuPromptText = "Let every stick and trigger rest, then press Done.";
constexpr const char* kBindingMenuPromptButtonText = "Done";
constexpr const char* kBindingMenuTopControl = "BindingMenuTop";
// The game's wider skin, which starts the left column lower.
constexpr const char* kBindingMenuAltSkinName = "BindingSkinWide";
constexpr const char* kBindingMenuLabelStyle = "label";
// Slot button, prompt window and prompt button styles: the game skin's own, or the default skin's.
constexpr const char* kBindingMenuSkinStyles[3] = {"BindingSlot", "BindingPrompt", "BindingPromptButton"};
constexpr const char* kBindingMenuDefaultStyles[3] = {"button", "window", "button"};

constexpr float kBindingMenuColumnFractions[3] = {0.2f, 0.5f, 0.8f};

// Where the binding page draws, from the screen, the settings and the binding count: the two
// windows in screen coordinates, everything else in the binding window's own. Cells of row i lie
// at y = i x 35 inside the scroll view's content.
struct KeyBindingMenuLayout
{
    VexelEngine::Rect window;
    VexelEngine::Rect prompt;
    VexelEngine::Rect top;
    bool hasPage0;
    VexelEngine::Rect page0;
    bool hasPage2;
    VexelEngine::Rect page2;
    VexelEngine::Rect calibrate;
    VexelEngine::Rect reset;
    VexelEngine::Rect close;
    VexelEngine::Rect list;
    VexelEngine::Rect title;
    VexelEngine::Rect headers[3];
    VexelEngine::Rect scrollPosition;
    VexelEngine::Rect scrollContent;
    float cellX[3];  // name, primary, secondary
    VexelEngine::Rect Cell(int32_t row, int32_t column) const
    {
        return VexelEngine::Rect{cellX[column], float(row) * kBindingMenuCellHeight, kBindingMenuCellWidth, kBindingMenuCellHeight};
    }
    // The prompt's field and button, in the prompt window's coordinates.
    static constexpr VexelEngine::Rect kPromptField{40.0f, 100.0f, 450.0f, 95.0f};
    static constexpr VexelEngine::Rect kPromptButton{150.0f, 284.0f, 200.0f, 35.0f};
};


inline KeyBindingMenuLayout ComputeKeyBindingMenuLayout(int32_t screenWidth, int32_t screenHeight, VexelEngine::Vector2 maxSize, bool altSkin, bool page0Allowed,
                                                 bool page2Allowed, int32_t bindingCount)
{
    KeyBindingMenuLayout layout{};
    const float sw = float(screenWidth), sh = float(screenHeight);
    const float H = sh - maxSize.y < 0.0f ? sh : maxSize.y;
    const float W = sw - maxSize.x < 0.0f ? sw : maxSize.x;
    layout.window = VexelEngine::Rect{(sw - W) * 0.5f, (sh - H) * 0.5f, W, H};
    // The prompt's corner in whole pixels, halves truncated toward zero.
    layout.prompt = VexelEngine::Rect{float((screenWidth - int32_t(kBindingMenuPromptWidth)) / 2), float((screenHeight - int32_t(kBindingMenuPromptHeight)) / 2),
                         kBindingMenuPromptWidth, kBindingMenuPromptHeight};

    const float x = W / 26.5f;
    const float y0 = altSkin ? H / 6.0f : H / 7.0f;
    auto button = [&](float y) { return VexelEngine::Rect{x, y, kBindingMenuButtonWidth, kBindingMenuButtonHeight}; };
    layout.top = button(y0);
    layout.hasPage0 = page0Allowed;
    layout.page0 = button(y0 + 50.0f);
    layout.hasPage2 = page2Allowed;
    layout.page2 = button(page0Allowed ? y0 + 100.0f : y0 + 50.0f);
    const float yb = H + H / -6.0f;
    layout.calibrate = button(yb - 100.0f);
    layout.reset = button(yb - 50.0f);
    layout.close = button(yb);

    layout.list = VexelEngine::Rect{W / 3.6f, (H / 9.0f) * 2.2f, W * 0.67f, H};
    const VexelEngine::Rect& L = layout.list;
    layout.title = VexelEngine::Rect{L.x + L.width * 0.5f - 64.0f, H / 6.5f, 128.0f, 35.0f};
    for (int32_t f = 0; f < 3; ++f)
    {
        layout.cellX[f] = L.x + L.width * kBindingMenuColumnFractions[f] - kBindingMenuCellWidth * 0.5f;
        layout.headers[f] = VexelEngine::Rect{layout.cellX[f], L.y, kBindingMenuCellWidth, kBindingMenuCellHeight};
    }
    // The view reaches from the name cells' left end (left of a third of the window on narrow
    // screens) to past the secondary cells' right end, within the window, so that every cell of a
    // row is inside it and none is clipped.
    const float viewLeft = std::max(0.0f, std::min(W / 3.0f, layout.cellX[0]));
    const float viewRight = std::min(W, std::max(W / 3.0f + (W / 1.8f) * 1.1f, layout.cellX[2] + kBindingMenuCellWidth));
    layout.scrollPosition = VexelEngine::Rect{viewLeft, (H / 9.0f) * 3.0f, viewRight - viewLeft, H * 0.58f};
    // Up to five bindings the content's height is zero or less, so the list does not scroll. The
    // content starts where the view does: the cells' x are the window's.
    layout.scrollContent = VexelEngine::Rect{viewLeft, 0.0f, std::min(W / 1.8f, viewRight - viewLeft), float(bindingCount - 5) * 60.0f};
    return layout;
}

