// "Driven.MenuProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0 object
// kMenuProbeObjectName. The session's start-up defines the controls (ControlsManager::Init) and
// initialises the hub (MenuHub::Init, which hides every screen); the menus come up when the input
// presses kMenuProbeStartKey: the probe finds the hidden test screen below the hub, lifts the kit's
// input block as the main menu does when it opens, shows and pushes the test screen, hooks its
// buttons' clicks and fills its
// list with kMenuProbeListRows rows through the list builder. kMenuProbeBoxKey shows the message
// box of kind 2 with three callbacks, kMenuProbeQuestionKey one of kind 3 and kMenuProbeConfirmKey
// one of kind 1. Lines, each with the frame (Time.frameCount):
//   Driven.MenuProbe: menus up rows <active rows> frame <n>
//   Driven.MenuProbe: focus <selected object or -> frame <n>      (at every change)
//   Driven.MenuProbe: click <button> frame <n>
//   Driven.MenuProbe: box <0|1> frame <n>                         (IsMessageBoxShown, at every change)
//   Driven.MenuProbe: row <caption>@<x> ... frame <n>             (a shown box's buttons left to right)
//   Driven.MenuProbe: callback <1|2|3> frame <n>
#pragma once
#include <cstdint>

struct ManagedImage;

constexpr const char* kMenuProbeLogPrefix = "Driven.MenuProbe: ";
constexpr const char* kMenuProbeObjectName = "MenuProbe";
constexpr int32_t kMenuProbeStartKey = 109;  // M
constexpr int32_t kMenuProbeBoxKey = 98;     // B
constexpr int32_t kMenuProbeQuestionKey = 113;  // Q
constexpr int32_t kMenuProbeConfirmKey = 106;   // J
constexpr int32_t kMenuProbeListRows = 3;
// The objects it reaches: the test screen, its buttons left to right and its list, whose rows
// bind kMenuProbeListLabelKey to their label.
constexpr const char* kMenuProbeTestScreenName = "TestScreen";
constexpr const char* kMenuProbeButtonNames[3] = {"ButtonA", "ButtonB", "ButtonC"};
constexpr const char* kMenuProbeListName = "TestList";
constexpr const char* kMenuProbeListLabelKey = "label";

void DefineMenuProbeClass(ManagedImage* image);
