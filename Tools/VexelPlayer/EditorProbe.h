// "Driven.EditorProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0 object
// kEditorProbeObjectName. There is no world selection screen yet: on kEditorProbeOpenKey, once the
// session's start-up has named its worlds folder, the probe writes a user world there (making the folder)
// (kEditorProbeWorldName: the definitions kEditorProbeDefinitions, one empty pattern) and does what
// that screen does with it: the session opens the editor (GameSession::OpenWorldEditor) and the
// editor loads the file (WorldEditor::LoadWorld); then the probe enters the pattern mode as its mode
// button does. It logs where the board's cells kEditorProbeCells lie on the screen, so that a script
// can touch them. kEditorProbeBudgetKey opens it the same way on a world near the cost budget
// instead: its first definition costs kEditorProbeNearBudgetCost and stands in cell
// kEditorProbeCells[3], the others cost kEditorProbeTopUpCost. kEditorProbeCoverKey opens it on a
// world whose cells kEditorProbeCells[3] and [4] hold the first and second definitions, and sets a
// copy of the first definition on the default layer between the view and cell [3], covering it. On kEditorProbeReloadKey, once the editor has closed, the probe loads the saved
// world back through WorldFiles (without building it), logs its definitions and cells in file
// order, and writes it again as kEditorProbeResavedName beside it, so that the two files can be
// compared byte for byte. On kEditorProbeFarEdgeKey, with the editor open, the probe pans its view
// as a middle-button drag does, by kEditorProbeFarPan along the columns, so that the board's far
// edge comes into view, and logs a point there. Lines, each with the frame (Time.frameCount):
//   Driven.EditorProbe: opened <0|1> mode <m> folder <worlds folder> frame <n>
//   Driven.EditorProbe: cell <grid index> screen <x> <y> frame <n>      (pixels, y up)
//   Driven.EditorProbe: edge left screen <x> <y> frame <n>   (half a unit left of the board's near
//       edge, on the centre line of column 3)
//   Driven.EditorProbe: edge far screen <x> <y> frame <n>    (after the pan: half a unit inside
//       the board's far edge, on the centre line of row 3)
//   Driven.EditorProbe: placed <instances> cells <pattern cells> cost <cost> selected <k> cursor <row> <column> frame <n>
//       (at every change)
//   Driven.EditorProbe: closed frame <n>
//   Driven.EditorProbe: reloaded <0|1> definitions <id>,... cells <grid index>:<object index>,... resaved <0|1> frame <n>
// Each press of kEditorProbeBuiltInKey instead loads the next built-in world (WorldXml::kBuiltInWorldIds
// in order) into the session's editor, as the world selection's edit button loads an entry:
//   Driven.EditorProbe: opening built-in <id> frame <n>
//   Driven.EditorProbe: built-in <id> opened <0|1> mode <m> definitions <n> patterns <n> frame <n>
#pragma once
#include <cstdint>

struct ManagedImage;

constexpr const char* kEditorProbeLogPrefix = "Driven.EditorProbe: ";
constexpr const char* kEditorProbeObjectName = "EditorProbe";
constexpr int32_t kEditorProbeOpenKey = 101;  // E
constexpr const char* kEditorProbeWorldName = "ProbeWorld";
constexpr int32_t kEditorProbeReloadKey = 114;  // R
constexpr int32_t kEditorProbeBudgetKey = 107;  // K
constexpr int32_t kEditorProbeFarEdgeKey = 102;  // F
constexpr int32_t kEditorProbeCoverKey = 99;     // C
constexpr int32_t kEditorProbeBuiltInKey = 110;  // N: apart from the menu probe's box key (B)
constexpr float kEditorProbeFarPan = 720.0f;     // three quarters of the board's side
constexpr float kEditorProbeNearBudgetCost = 99.5f;
constexpr float kEditorProbeTopUpCost = 5.5f;
constexpr const char* kEditorProbeResavedName = "ProbeWorldResaved";
// The definitions' ids, each built from the registry's primitive of the same name.
constexpr const char* kEditorProbeDefinitions[] = {"Cube", "Cylinder", "Ramp"};
// Board cells (row x 64 + column) whose screen points are logged: a row of free cells in view.
constexpr int32_t kEditorProbeCells[] = {20 * 64 + 16, 20 * 64 + 22, 20 * 64 + 28, 24 * 64 + 16, 24 * 64 + 22, 24 * 64 + 28};

void DefineEditorProbeClass(ManagedImage* image);
