// Input-script lines for the game's menus in vexel-player on the default device: taps at points of
// the menu panel (units are pixels, y up from the screen's centre), a name typed into the message
// box's field, and the frames the menus need between them. Each helper takes the frame its first
// line falls on, so that scripts can be joined one after another.
#pragma once
#include <cstdio>
#include <string>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMenuContent.h"

// The menu is ready on frame 121 of a 30-frame-a-second run; a script starts after it.
constexpr int kWorldSelectReadyFrame = 130;
// A screen or box that comes up blocks the menus' input for 0.4 s: a tap waits this many frames
// (at 30 a second) after what showed it.
constexpr int kMenuShownFrames = 15;
// The message box's name field, below its prompt.
constexpr float kBoxFieldY = -30.0f;

// A point of the menu panel as the input script's point of the main view (y down from its top left
// corner).
inline std::string WorldSelectTouchAt(float x, float y)
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f %.2f", double(screen.widthPoints * 0.5f + x / screen.scale), double(screen.heightPoints * 0.5f - y / screen.scale));
    return text;
}

// A finger down at the point and up two frames later.
inline std::string WorldSelectTap(int frame, int finger, float x, float y)
{
    return std::to_string(frame) + " touch " + std::to_string(finger) + " began " + WorldSelectTouchAt(x, y) + "\n" + std::to_string(frame + 2) + " touch " +
           std::to_string(finger) + " ended\n";
}

// A tap on the box's name field, the text typed on the keyboard it opens and the keyboard's
// return, then the box's OK (ten frames after the field's tap).
inline std::string WorldSelectTypeName(int frame, int finger, const std::string& name)
{
    return WorldSelectTap(frame, finger, 0.0f, kBoxFieldY) + std::to_string(frame + 4) + " keyboard type " + name + "\n" + std::to_string(frame + 6) +
           " keyboard return\n" + WorldSelectTap(frame + 10, finger + 1, GameMenu::kBoxButtonsX, GameMenu::kBoxButtonsY);
}

// A tap on the message box's button of a cell of its grid (0 the first).
inline std::string BoxButtonTap(int frame, int finger, int cell)
{
    return WorldSelectTap(frame, finger, GameMenu::kBoxButtonsX + float(cell) * GameMenu::kBoxButtonCell, GameMenu::kBoxButtonsY);
}
