// "Driven.ScreenProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0
// object kScreenProbeObjectName (Tools/ContentBuilder/GameScreenContent.h writes its field: the
// frame of the tint check). When the session first enters the run state it finds the screen
// controller the session's start-up made from its start-up prefab (by the controller's tag) and
// flashes the screen white as a run start does (ScreenController::WhiteFlash):
//   Driven.ScreenProbe: screen up: <the controller's object name>
//   Driven.ScreenProbe: white flash at frame <n>
// (or the reason the screen is not up), and from then on, in each repaint until the tint is gone,
// logs the tint the overlay draws:
//   Driven.ScreenProbe: frame <n> tint <r> <g> <b> <a>
// In the repaint of the check frame, once the flash's tint is gone, it runs the overlay's pass
// twice, with the sky's base screen colour at alpha kScreenProbeFaintAlpha and then at 0, each
// inside a GUI colour of its own (kScreenProbeGuiColour), and logs the overlay's object state and
// the GUI colour after each:
//   Driven.ScreenProbe: pass tint <a> active <0|1> colour <r> <g> <b> <a>
// Without a run it does nothing, so the menus' own start of the controls stays the first.
#pragma once
#include <cstdint>

struct ManagedImage;

constexpr const char* kScreenProbeLogPrefix = "Driven.ScreenProbe: ";
constexpr const char* kScreenProbeObjectName = "ScreenProbe";
constexpr float kScreenProbeFaintAlpha = 0.001f;
constexpr float kScreenProbeGuiColour[4] = {0.25f, 0.5f, 0.75f, 0.875f};

void DefineScreenProbeClass(ManagedImage* image);
