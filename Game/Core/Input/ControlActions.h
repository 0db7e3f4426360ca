// The controls' action names (the controls manager's actions 1 to 14, by number), which the
// controller layouts key their default bindings by.
#pragma once

constexpr const char* kControlActionNames[15] = {
    nullptr,
    "SteerLeft",     // 1: negative button of the steering axis
    "SteerRight",    // 2: its positive button
    "RiseUp",        // 3: positive button of the second axis
    "SinkDown",      // 4: its negative button
    "ScrollUp",      // 5
    "ScrollDown",    // 6
    "CraftAction",   // 7
    "ScreenHold",    // 8
    "MenuPress",     // 9
    "ScreenPress",   // 10
    "ScreenKey",     // 11
    "ControlsA",     // 12
    "ControlsB",     // 13
    "CraftSecond",   // 14
};

// The controls' three axes, each from a negative and a positive action: steering (1, 2; the craft
// and horizontal menu navigation), the second axis (4, 3; vertical menu navigation) and scrolling
// (6, 5).
constexpr const char* kControlSteerAxis = "SteerAxis";
constexpr const char* kControlRiseAxis = "RiseAxis";
constexpr const char* kControlScrollAxis = "ScrollAxis";
