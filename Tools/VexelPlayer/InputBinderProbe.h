// "Driven.InputBinderProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0
// object kInputBinderProbeObjectName. In Awake it defines, through the game's input binder, the
// button "Sink" (the S key), the button "Rise" (Space, and controller 1's axis 1 positive) and the
// axis "Lift" from them, and keeps the single controllers' buttons out of rebinding as the
// controls do. In the LateUpdate of the frame its key kInputBinderProbeRebindKey goes down it
// starts listening for Sink's secondary slot (until then no input is taken from the game). Every
// LateUpdate logs one line:
//   Driven.InputBinderProbe: frame <n> dt <s> space <0|1> stick <v> button <0|1> lift <v> raw <v>
//   listening <0|1> sink2 <text>
// with the engine's own reads of the Space key, controller 1's axis 1 and the any-controller A
// button beside the binder's axis values (%.9g) and the text of Sink's secondary slot.
#pragma once

struct ManagedImage;

constexpr const char* kInputBinderProbeLogPrefix = "Driven.InputBinderProbe: ";
constexpr const char* kInputBinderProbeObjectName = "InputBinderProbe";
constexpr int kInputBinderProbeRebindKey = 296;  // F15: apart from the other probes' keys

void DefineInputBinderProbeClass(ManagedImage* image);
