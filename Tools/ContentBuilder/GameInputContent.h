// The "game" data's input settings: beside the engine's default axes, the engine axes the game's
// input binder reads: axes 1 to 10 of controllers 1 to 4 ("Pad<j>Axis<k>") and of any controller
// ("PadAnyAxis<k>"), fed by the shell's controller samples without a dead zone of their own (the
// binder applies its own), and the further axes its calibration snapshot names. The mouse axes are
// among the defaults.
#pragma once

class Object;

// Adds the axes when the manager is the input manager; false otherwise.
bool FillGameInputAxes(Object& manager);
