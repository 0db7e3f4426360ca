// vexel-player's input script (-input <file>): frame-stamped touches, game controllers and keys,
// one event a line. Frames are the player's presented-frame numbers (those of -frames and the
// screenshot switches); the events of frame N reach the game before the step that presents frame
// N, in file order. Input reaches the game from frame 2: the shell presents frame 1 straight after
// its first, unpresented step, with no turn of the run loop between them. Fields are separated by
// spaces or tabs; blank lines and lines starting with '#' are skipped.
//   <frame> touch <id> began <x> <y> [<taps>]   a finger down at (x, y) points of the main view
//   <frame> touch <id> moved <x> <y>
//   <frame> touch <id> stationary | ended | cancelled
//   <frame> controller <id> connect extended|gamepad wired|wireless <vendor name>
//   <frame> controller <id> disconnect | pause
//   <frame> controller <id> button <buttonA|buttonB|buttonX|buttonY|leftShoulder|rightShoulder|
//                                   leftTrigger|rightTrigger> <value 0..1>
//   <frame> controller <id> stick <dpad|leftThumbstick|rightThumbstick> <x -1..1> <y -1..1>
//   <frame> key <code 1..569> down | up
//   <frame> sheet finish <activity type>   the shown activity sheet completes with that activity
//                                          (a shown compose sheet posts)
//   <frame> sheet cancel                   the shown activity or compose sheet is cancelled
//   <frame> gamecenter close               the player closes the shown Game Center view
//   <frame> keyboard type <text>                typed on the on-screen keyboard (the rest of the line)
//   <frame> keyboard return                     its return key
// Touch and controller ids name them within the file only: the engine numbers fingers by its
// touch slots and controllers in connection order. The triggers and thumbsticks belong to the
// extended profile. A d-pad set by `stick` presses its direction buttons by the signs of x and y.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

enum class InputEventKind : uint8_t
{
    kTouchBegan,
    kTouchMoved,
    kTouchStationary,
    kTouchEnded,
    kTouchCancelled,
    kControllerConnect,
    kControllerDisconnect,
    kControllerPause,
    kControllerButton,
    kControllerStick,
    kKeyDown,
    kKeyUp,
    kSheetFinish,
    kSheetCancel,
    kGameCenterClose,
    kKeyboardType,
    kKeyboardReturn
};

// The controller elements a script sets, named as the gamepad profiles name them.
enum class ControllerElement : uint8_t
{
    kNone,
    kButtonA,
    kButtonB,
    kButtonX,
    kButtonY,
    kLeftShoulder,
    kRightShoulder,
    kLeftTrigger,
    kRightTrigger,
    kDpad,
    kLeftThumbstick,
    kRightThumbstick
};

struct InputScriptEvent
{
    long frame = 0;
    int line = 0;
    InputEventKind kind = InputEventKind::kTouchBegan;
    // The touch's or controller's id in the file, or the key code.
    int32_t id = 0;
    ControllerElement element = ControllerElement::kNone;
    // A touch's position in points, a stick's x and y, a button's value in x.
    float x = 0.0f, y = 0.0f;
    int32_t taps = 1;
    // Connections: the profile, how it is attached and the vendor's name.
    bool extended = false;
    bool attached = false;
    std::string vendor;
    // A sheet's finishing activity type.
    std::string activityType;
    // What the on-screen keyboard types.
    std::string text;
};

struct InputScript
{
    std::string fileName;  // as given, for messages
    std::vector<InputScriptEvent> events;  // in file order, frames never decreasing
};

// The earliest frame an event may name.
constexpr long kInputScriptFirstFrame = 2;

// Parses a whole script; false with "<fileName>:<line>: <reason>" in error at the first line that
// does not parse, names an unknown element or event, goes back in frames, refers to a touch that
// has not begun (or begins one twice) or a controller that is not connected, or sets an element
// its controller's profile lacks. Nothing is kept from a refused script.
bool ParseInputScript(const std::string& text, const std::string& fileName, InputScript& script, std::string& error);
// Reads and parses the file, which must be a regular file of at most kInputScriptMaximumBytes.
bool ReadInputScript(const std::filesystem::path& file, InputScript& script, std::string& error);

constexpr size_t kInputScriptMaximumBytes = 64u << 20;
