// "Driven.TouchControlsProbe" of the script assembly "DrivenScripts.dll", on the "touch-controls"
// data's level0 object TouchControls::kProbeName (Tools/ContentBuilder/TouchControlsContent.h).
// In Awake it sets the menu's tint to opaque white (the skin's backgrounds as they are) and
// defines the menu's five bindings through the game's input binder (kTouchControlsBindings, one
// key each); in LateUpdate of frame kTouchControlsMenuFrame it shows the binding page. Every
// LateUpdate logs one line:
//   Driven.TouchControlsProbe: frame <n> pad <x> <y> taps <n> pitch <deg> shown <0|1> prompt <0|1>
//   listening <0|1> slot <text> stored <text>
// with the touch pad's value (%.9g), the cube's local pitch, whether the page and the menu's
// calibration prompt are shown, the text of binding 0's primary slot
// and the stored preference of every primary slot (the binder's "InputLivePrimaries").
#pragma once

struct ManagedImage;

constexpr const char* kTouchControlsProbeLogPrefix = "Driven.TouchControlsProbe: ";
constexpr int kTouchControlsMenuFrame = 20;
struct TouchControlsBinding
{
    const char* name;
    const char* key;
};
constexpr TouchControlsBinding kTouchControlsBindings[5] = {
    {"Fire", "Space"}, {"Jump", "LetterW"}, {"Left", "LetterA"}, {"Right", "LetterD"}, {"Pause", "LetterP"}};

void DefineTouchControlsProbeClass(ManagedImage* image);
