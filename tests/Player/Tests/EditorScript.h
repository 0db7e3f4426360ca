// Input-script lines for the world editor in vexel-player on the default device, opened from world
// selection: taps on the editor's GUI (drawn in pixels from the screen's top left corner, in the
// player's default skin), the board's cells where the editor's view shows them when an editing
// period begins, and the script that makes a world of the player's own there, edits and saves it.
// The script takes the frame its first line falls on and gives the frame after its last, so that
// it can follow another script and be followed.
#pragma once
#include <cmath>
#include <string>
#include <vector>
#include <iterator>
#include "Game/Core/PatternGrid.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameWorldSelectContent.h"
#include "tests/Player/Tests/WorldSelectScript.h"

// A point of the screen in pixels, y down from the top left corner.
struct EditorPoint
{
    float x = 0.0f, y = 0.0f;
};

// The world of the player's own that EditedWorldScript makes, and the board cells (row x stride +
// column, one row in view) it places the world's one object on, in this order.
constexpr const char* kEditedWorldName = "Lagoon";
constexpr int kEditedWorldCells[] = {20 * kPatternStride + 16, 20 * kPatternStride + 22, 20 * kPatternStride + 28};

// The toolbar's exit button (its first row, left half) and two mode buttons, the picker's first
// entry (while the world has no definitions, the new-object entry) and the new-object dialog's OK,
// where the default skin lays them out on the default screen.
constexpr EditorPoint kEditorExitButton{62.5f, 43.0f};
constexpr EditorPoint kEditorObjectsButton{125.0f, 166.0f};
constexpr EditorPoint kEditorPatternsButton{125.0f, 195.0f};
constexpr EditorPoint kEditorPickerFirstEntry{322.0f, 95.0f};
constexpr EditorPoint kEditorNewObjectOk{350.0f, 458.0f};
// The level camera keeps the engine's default field of view (the data sets none).
constexpr float kLevelCameraFieldOfView = 60.0f;
// GUI taps follow each other this many frames apart.
constexpr int kEditorTapStep = 6;

inline DeviceScreen EditorScreen() { return GetDefaultDeviceProfile().screens.at(0); }

inline std::string EditorTap(int frame, int finger, const EditorPoint& p)
{
    const float scale = EditorScreen().scale;
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f %.2f", double(p.x / scale), double(p.y / scale));
    return std::to_string(frame) + " touch " + std::to_string(finger) + " began " + text + "\n" + std::to_string(frame + 2) + " touch " + std::to_string(finger) +
           " ended\n";
}

// The centre of board cell `index` (row x stride + column) on the screen as the editor's view shows
// it when an editing period begins: the main camera where the editor puts it, looking at the board's
// centre line with the world's up as its up, in perspective over the whole screen.
inline EditorPoint EditorCellPoint(int index)
{
    struct V
    {
        float x, y, z;
    };
    auto sub = [](V a, V b) { return V{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto dot = [](V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto cross = [](V a, V b) { return V{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    auto unit = [&](V a) {
        const float length = std::sqrt(dot(a, a));
        return V{a.x / length, a.y / length, a.z / length};
    };
    const V eye{kEditorBoardX - kEditorViewBack, kEditorViewHeight, kPatternWidth * 0.5f};
    const V target{kEditorBoardX + kPatternWidth * kEditorViewTargetFraction, 0.0f, kPatternWidth * 0.5f};
    const float half = kEditorCellSize * 0.5f;
    const V cell{kEditorBoardX + half + kEditorCellSize * float(index / kPatternStride), 0.0f, half + kEditorCellSize * float(index % kPatternStride)};
    const V forward = unit(sub(target, eye));
    const V right = unit(cross(V{0.0f, 1.0f, 0.0f}, forward));
    const V up = cross(forward, right);
    const V to = sub(cell, eye);
    const DeviceScreen screen = EditorScreen();
    const float width = std::round(screen.widthPoints * screen.scale), height = std::round(screen.heightPoints * screen.scale);
    const float slope = std::tan(kLevelCameraFieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float nx = dot(to, right) / dot(to, forward) / (slope * width / height);
    const float ny = dot(to, up) / dot(to, forward) / slope;
    return EditorPoint{(nx + 1.0f) * 0.5f * width, (1.0f - ny) * 0.5f * height};
}

// A part of an input script and the first frame after it.
struct ScriptPart
{
    std::string text;
    int end = 0;
};

// From world selection showing the player's own worlds: the "New world" row, the name typed into
// its box (the world is written and opens in the editor) and the editor's first-run tip dismissed.
// With cells given, a new object is added in the objects mode (its window builds it from the
// first primitive) and placed in pattern 0 on each cell. Then the toolbar's exit and its question's
// first button, save and exit: the world is saved (the file it replaces kept as its backup) with
// its picture, and world selection comes back.
inline ScriptPart EditNewWorldScript(int start, const std::string& name, const std::vector<int>& cells)
{
    ScriptPart part;
    int frame = start;
    part.text += WorldSelectTap(frame, 1, GameWorldSelect::kColumnX, GameWorldSelect::kDetailsY);
    frame += kMenuShownFrames;
    part.text += WorldSelectTypeName(frame, 2, name);
    // The box's OK ends two frames after it begins, ten after the field's tap: the editor opens.
    frame += 12 + kMenuShownFrames;
    part.text += BoxButtonTap(frame, 4, 1);
    frame += kMenuShownFrames;
    if (!cells.empty())
    {
        for (const EditorPoint& button : {kEditorObjectsButton, kEditorPickerFirstEntry, kEditorNewObjectOk, kEditorPatternsButton})
        {
            part.text += EditorTap(frame, 1, button);
            frame += kEditorTapStep;
        }
        int finger = 2;
        for (int cell : cells)
        {
            part.text += EditorTap(frame, finger, EditorCellPoint(cell));
            finger = finger % 4 + 2;
            frame += kEditorTapStep;
        }
    }
    part.text += EditorTap(frame, 1, kEditorExitButton);
    frame += 2 + kMenuShownFrames;
    part.text += BoxButtonTap(frame, 2, 0);
    part.end = frame + 2 + kMenuShownFrames;
    return part;
}

// The editor half of the game's scripted run, from the ready main menu: its "My worlds" entry opens
// the player's own worlds, where the world kEditedWorldName is made, its one new object placed in
// pattern 0 on kEditedWorldCells and the world saved on leaving the editor (EditNewWorldScript);
// then the world selection's Back brings back the main menu it replaced, whose quit ends the run,
// by the frame the part ends on.
inline ScriptPart EditedWorldScript(int start)
{
    ScriptPart part;
    part.text = WorldSelectTap(start, 1, GameMainMenu::kColumnX, GameMainMenu::kListY - GameMainMenu::kEntryStep);
    const ScriptPart edit = EditNewWorldScript(start + kMenuShownFrames, kEditedWorldName, {std::begin(kEditedWorldCells), std::end(kEditedWorldCells)});
    part.text += edit.text;
    constexpr int kBackIndex = int(std::size(GameWorldSelect::kButtons)) - 1;
    part.text += WorldSelectTap(edit.end, 4, GameWorldSelect::kColumnX, GameWorldSelect::kButtonsY - GameWorldSelect::kRowStep * float(kBackIndex));
    const int quit = edit.end + 2 + kMenuShownFrames;
    part.text += WorldSelectTap(quit, 3, GameMainMenu::kColumnX, GameMainMenu::kQuitY);
    // The quit waits its delay (at 30 frames a second) after the tap's end; the player stops after
    // the frame that quits.
    part.end = quit + 2 + int(std::lround(kMainMenuQuitDelay * 30.0f)) + 3;
    return part;
}
