// The "input-probe" player data: the cube data's level0 (the two-cube scene of CubeSceneContent.h,
// the same shared assets) whose script manager also opens "DrivenScripts.dll", the script assembly
// vexel-player links, and whose "Main Camera" holds the script "Driven.InputProbe"
// (Tools/VexelPlayer/InputProbe.h), which logs the touches, controllers, keys and clock of each
// frame and shows the clock in the camera's background. The script asset sits at path id 2 of the
// global managers' assets and is listed in their preload data. The component stores the probe's
// fields: the key codes and the input axes below, which it watches.
#pragma once
#include <cstdint>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"

class Object;
class SerializedFileWriter;

// Escape, the first mouse button (a touch holds it), A of any controller and of the first one
// (joystick button 14).
constexpr int32_t kInputProbeWatchedKeys[] = {27, kFirstMouseButtonKey, kFirstAnyJoystickButtonKey + 14, kFirstJoystickButtonKey + 14};
// The default axes a controller's thumbstick or d-pad moves (and the arrow keys).
constexpr const char* kInputProbeWatchedAxes[] = {"Horizontal", "Vertical"};

// The script asset of "Driven.InputProbe"; the caller owns it.
Object* MakeInputProbeScript();
// Has every component of the script (its asset's instance id) that the writer adds store the
// probe's fields: kInputProbeWatchedKeys and kInputProbeWatchedAxes.
void SetInputProbeFields(SerializedFileWriter& writer, InstanceID script);
