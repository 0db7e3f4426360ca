// WorldEditor: the in-game world editor, the game session's state 3. One script component on the
// editor prefab that GameSession::OpenWorldEditor instantiates: it loads one world file, edits the
// world's records in memory (attributes, object definitions, stage patterns, step events) and
// writes the world back to its folder. The component spans several files, one topic each:
// WorldEditor.cpp (the editing period, modes, saving, play tests, prompts, the class definition),
// WorldEditorBoard.cpp (the pattern board of mode 3), WorldEditorPalettes.cpp (definitions,
// palettes, picker), WorldEditorPictures.cpp (previews, thumbnails, world pictures) and
// WorldEditorPanels.cpp (the panels). Main thread only.
#pragma once
#include "Game/Core/EditorRecords.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/GameSessionRecords.h"
#include "Game/Core/Input/ControlActions.h"
#include "Game/World/AssetLink.h"
#include "Game/World/PatternData.h"
#include "Game/World/PatternSet.h"
#include "Game/World/Steps/GridPoint.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldObjectDef.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

struct ScreenController_Instance;
struct StepEditorPanel_Instance;

constexpr int32_t kEditorPickerWindowId = 1;
constexpr int32_t kEditorObjectEditorWindowId = 2;
constexpr float kEditorPanelWidth = 250.0f;
constexpr float kEditorPanelHeight = 320.0f;
// The folder text of the official worlds: the session's built-in worlds folder.
constexpr const char* kEditorOfficialFolderMarker = kBuiltInWorldsFolder;
constexpr int32_t kEditorThumbnailSize = 128;
constexpr int32_t kEditorPreviewWidth = 512;
constexpr int32_t kEditorPreviewHeight = 320;
constexpr int32_t kEditorModeNone = 0;
constexpr int32_t kEditorModeWorld = 1;
constexpr int32_t kEditorModeObjects = 2;
constexpr int32_t kEditorModePatterns = 3;
constexpr int32_t kEditorModeSteps = 4;
constexpr int32_t kEditorToolPlace = 0;
constexpr int32_t kEditorToolErase = 1;
constexpr int32_t kEditorToolPick = 2;
// The board: 64 x 64 cells of 15 units from its origin, far from the play area.
constexpr int32_t kEditorBoardCells = 4096;
constexpr float kEditorCellSize = 15.0f;
constexpr float kEditorBoardX = -10000.0f;
constexpr float kEditorRayLength = 10000.0f;
// The main camera over the board as an editing period begins: this far back from the board's near
// edge and this high, at the middle of the pattern's width, looking at the board's centre line this
// fraction of the width along it.
constexpr float kEditorViewBack = 100.0f;
constexpr float kEditorViewHeight = 900.0f;
constexpr float kEditorViewTargetFraction = 0.35f;
constexpr int32_t kEditorRightArrowKey = 275;
constexpr int32_t kEditorLeftArrowKey = 276;
constexpr int32_t kEditorPanButton = 2;
constexpr float kEditorZoomFactor = 10.0f;
constexpr float kEditorShadowDistance = 4000.0f;
// The zoom axis: the controls' scroll axis (the mouse wheel).
constexpr const char* kEditorZoomAxis = kControlScrollAxis;
constexpr const char* kEditorFixedAuthor = "Vexel Studio";
constexpr const char* kEditorHelpAddress = "https://vexel.example/editor-help";
constexpr const char* kEditorSkyMessage = "OnWorldApplied";
constexpr const char* kEditorNewObjectName = "+ New object";
// A new object added without a name is named this text, a space and the first number from 1 that
// no definition of the world has yet.
constexpr const char* kEditorDefaultObjectName = "Object";
constexpr const char* kEditorCursorSuffix = " (cursor)";
constexpr const char* kEditorDefaultMaterialName = "Default";

struct WorldEditor_Statics
{
    int32_t pickerWindowId;
    int32_t objectEditorWindowId;
    float panelWidth;
    ManagedString* officialFolderMarker;
    int32_t thumbnailSize;
    ManagedDelegate* playTestDone;    // UiCallback, made on first use; does nothing
    ManagedDelegate* playTestFailed;  // UiCallback, made on first use; does nothing
    ManagedDelegate* exitCancel;      // UiCallback, made on first use; does nothing
};

struct WorldEditor_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t modalWindowId;  // -1: no editor window holds the input
    int32_t tool;           // 0 place, 1 erase, 2 pick
    VexelEngine::GameObject_Instance* hoveredObject;
    int32_t hoveredEntry;  // position in the current pattern's cell list; -1 none
    VexelEngine::Component_Instance* companionPrefab;  // inspector
    VexelEngine::Component_Instance* companionInstance;
    int32_t mode;  // 0 none, 1 world, 2 objects, 3 patterns, 4 steps
    WorldData_Instance* world;
    ManagedString* worldName;
    ManagedString* worldFolder;
    StepEditorPanel_Instance* stepPanel;
    VexelEngine::Component_Instance* objectEditor;
    PatternData_Instance* currentPattern;
    PatternSet_Instance* patternSet;
    float patternCost;
    VexelEngine::GameObject_Instance* board;
    VexelEngine::GameObject_Instance* cursor;
    VexelEngine::GameObject_Instance* markerPrefab;
    VexelEngine::GameObject_Instance* fallbackObject;
    VexelEngine::GameObject_Instance* previewRig;
    VexelEngine::GameObject_Instance* previewCraft;
    VexelEngine::Object_Instance* previewTarget;    // RenderTexture, 512 x 320
    VexelEngine::Object_Instance* thumbnailTarget;  // RenderTexture, square
    ManagedBool savedGuiEnabled;
    ManagedBool guiEnabledPending;
    PlayRequest_Instance* playDialog;  // null while the play dialog is closed
    VexelEngine::Rect panelRect;
    VexelEngine::Rect dialogRect;
    ManagedArray* placed;  // GameObject[4096] by grid index; made when mode 3 is entered
    int32_t selectedObject;
    ManagedString* statusText;  // not empty: the cursor is the red marker
    ManagedString* selectedName;
    VexelEngine::Vector3 lastMouse;
    GridPoint_Instance* previousCell;
    GridPoint_Instance* cursorCell;
    int32_t patternIndex;
    int32_t placedCount;
    VexelEngine::Vector2 worldScroll;
    VexelEngine::Vector2 pickerScroll;
    VexelEngine::Vector3 guiMouse;
    ManagedBool cameraControl;  // inspector
    ScreenController_Instance* screen;
    ManagedList* objectPalette;     // List<PaletteEntry>
    ManagedList* primitivePalette;  // List<PaletteEntry>
    ManagedList* materialPalette;   // List<PaletteEntry>
    ManagedList* pickerList;        // null while the picker is closed
    ManagedBool pickerCloseButton;
    ManagedString* hoveredName;
    ManagedString* pickedValue;
    ManagedBool newObjectDialog;
    ManagedString* newObjectName;
    AssetLink_Instance* materialTarget;
    float panelSlider;
    ManagedDictionary* objectNames;  // Dictionary<int, string>
    ManagedDelegate* picked;         // WorldEditor/PickedHandler (int)
};

extern ManagedClassRecord WorldEditor_Class;
extern ManagedClassRecord WorldEditorPickedHandler_Class;

WorldEditor_Statics* WorldEditorStatics();
void ResetWorldEditorStatics();
void DefineWorldEditorClass(ManagedImage* image);
// The material pick's routine class (WorldEditorPalettes.cpp), defined with the editor.
void DefineWorldEditorPaletteRoutines(ManagedImage* image);
extern ManagedClassRecord WorldEditorPickMaterialRoutine_Class;
// The panels' methods (WorldEditorPanels.cpp), added to the editor's class.
void AddWorldEditorPanelMethods(ManagedClassBuilder& builder);

// The editing period, modes, saving, play tests and prompts.
void WorldEditor_Start(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_OnGUI(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_Init(WorldEditor_Instance* self, const MethodRecord* method);
ManagedBool WorldEditor_OpenWorld(WorldEditor_Instance* self, ManagedString* name, ManagedString* folder, PlayRequest_Instance* resume,
                                  const MethodRecord* method);
ManagedBool WorldEditor_LoadWorld(WorldEditor_Instance* self, ManagedString* fileName, ManagedString* folder, const MethodRecord* method);
void WorldEditor_SetMode(WorldEditor_Instance* self, int32_t mode, const MethodRecord* method);
void WorldEditor_CloseEditor(WorldEditor_Instance* self, ManagedBool save, ManagedBool toMenu, const MethodRecord* method);
// A name the world rules refuse writes nothing: the validator's message is shown and false returned.
ManagedBool WorldEditor_SaveWorldAs(WorldEditor_Instance* self, ManagedString* name, ManagedString* folder, const MethodRecord* method);
void WorldEditor_PlayTest(WorldEditor_Instance* self, int32_t patternIndex, int32_t stage, const MethodRecord* method);
ManagedBool WorldEditor_CopyWorld(WorldEditor_Instance* self, ManagedString* name, ManagedString* folder, ManagedString* newName,
                                  ManagedString* newFolder, const MethodRecord* method);
void WorldEditor_ConfirmExit(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_ExitSaving(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_ExitDiscarding(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_ShowFirstRunTip(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_OpenHelpPage(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_DismissTip(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_PushGuiEnabled(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_PopGuiEnabled(WorldEditor_Instance* self, const MethodRecord* method);
VexelEngine::Rect WorldEditor_GetScreenRect(void*, const MethodRecord* method);
// The session's editor while the session is in its editor state, else null (the step rows reach
// the editor's pickers through it).
WorldEditor_Instance* WorldEditor_OfSession();
// The author a save stamps: the player's name from the platform services when there is one, else null.
ManagedString* WorldEditor_CurrentPlayerName(void*, const MethodRecord* method);

// The pattern board.
void WorldEditor_Update(WorldEditor_Instance* self, const MethodRecord* method);
// The board cell of a hit point relative to the board's origin, each axis truncated toward zero and
// kept within 0..63.
void WorldEditor_CellOfOffset(void*, VexelEngine::Vector3 offset, int32_t* row, int32_t* column, const MethodRecord* method);
void WorldEditor_PlaceAt(WorldEditor_Instance* self, GridPoint_Instance* cell, VexelEngine::Vector3 position, const MethodRecord* method);
void WorldEditor_EraseEntry(WorldEditor_Instance* self, int32_t entry, const MethodRecord* method);
void WorldEditor_SelectPattern(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
void WorldEditor_BuildPattern(WorldEditor_Instance* self, PatternData_Instance* pattern, const MethodRecord* method);
void WorldEditor_ShowFirstPattern(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_InsertPattern(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
void WorldEditor_DeletePattern(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
VexelEngine::GameObject_Instance* WorldEditor_SpawnObjectInstance(WorldEditor_Instance* self, int32_t objectIndex, const MethodRecord* method);
void WorldEditor_ActivateObject(void*, VexelEngine::GameObject_Instance* object, const MethodRecord* method);
int32_t WorldEditor_FindPlacedEntry(WorldEditor_Instance* self, VexelEngine::GameObject_Instance* object, const MethodRecord* method);
void WorldEditor_UpdatePatternCost(WorldEditor_Instance* self, PatternData_Instance* pattern, const MethodRecord* method);
void WorldEditor_DestroyPlacedObjects(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_ClearBoard(WorldEditor_Instance* self, const MethodRecord* method);
ManagedBool WorldEditor_CellEquals(void*, GridPoint_Instance* a, GridPoint_Instance* b, const MethodRecord* method);
void WorldEditor_CopyCell(void*, GridPoint_Instance* from, GridPoint_Instance* to, const MethodRecord* method);
VexelEngine::Vector3 WorldEditor_CellCenter(void*, int32_t index, VexelEngine::Vector3 origin, const MethodRecord* method);

// Definitions, palettes and picker.
// objectNames from the definitions as they are now: (i, id of definition i).
void WorldEditor_RefillObjectNames(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_SelectObject(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
void WorldEditor_UpdateCursor(WorldEditor_Instance* self, const MethodRecord* method);
VexelEngine::GameObject_Instance* WorldEditor_SpawnMarker(WorldEditor_Instance* self, VexelEngine::Color color, const MethodRecord* method);
VexelEngine::GameObject_Instance* WorldEditor_GetSelectedTemplate(WorldEditor_Instance* self, const MethodRecord* method);
ManagedBool WorldEditor_IsValidObjectIndex(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
// A null or empty name takes WorldEditor_DefaultObjectName.
void WorldEditor_AddObject(WorldEditor_Instance* self, ManagedString* name, const MethodRecord* method);
ManagedString* WorldEditor_DefaultObjectName(WorldEditor_Instance* self, const MethodRecord* method);
// Opens the object definition window (window id 2) on definition k as the editor's objectEditor; an
// open window is closed first.
void WorldEditor_OpenObjectEditor(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
// Closes the object definition window without reopening the picker; nothing without one.
void WorldEditor_CloseObjectEditor(WorldEditor_Instance* self, const MethodRecord* method);
// Destroys the palettes' own thumbnails and empties the three palettes (at the end of an editing period).
void WorldEditor_ReleasePalettes(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_RemoveObjectAt(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
void WorldEditor_RemoveObject(WorldEditor_Instance* self, WorldObjectDef_Instance* definition, const MethodRecord* method);
int32_t WorldEditor_FindObjectIndex(WorldEditor_Instance* self, ManagedString* id, const MethodRecord* method);
void WorldEditor_BuildPalettes(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_BuildObjectPalette(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_UpdateObjectThumbnail(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
void WorldEditor_OpenPicker(WorldEditor_Instance* self, ManagedList* list, ManagedBool closeButton, ManagedDelegate* callback,
                            const MethodRecord* method);
void WorldEditor_ClosePicker(WorldEditor_Instance* self, const MethodRecord* method);
ManagedBool WorldEditor_IsPickerOpen(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_OpenObjectPicker(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_OpenPrimitivePicker(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_ShowPrimitivePalette(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_ApplyPick(WorldEditor_Instance* self, int32_t index, const MethodRecord* method);
void WorldEditor_SetHoveredName(WorldEditor_Instance* self, ManagedString* name, const MethodRecord* method);
void WorldEditor_add_Picked(WorldEditor_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
void WorldEditor_remove_Picked(WorldEditor_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
// The material pick's coroutine: IEnumerator over the picker, then the message to the target.
ManagedObjectHeader* WorldEditor_PickMaterial(WorldEditor_Instance* self, VexelEngine::Component_Instance* target, ManagedString* messageName,
                                              AssetLink_Instance* link, const MethodRecord* method);
VexelEngine::Object_Instance* WorldEditor_GetMaterialTexture(void*, WorldObjectDef_Instance* definition, const MethodRecord* method);
// The texture of the registry material a link names (its texture property), or null.
VexelEngine::Object_Instance* WorldEditor_GetLinkTexture(void*, AssetLink_Instance* link, const MethodRecord* method);

// Previews, thumbnails and pictures. The camera rig: its pivot (whose name holds
// kEditorRigKeepText, the text the world picture keeps among the rig's children) carries the camera
// child, found by its path from the rig; the rig's other children are props.
constexpr const char* kEditorRigPivotName = "RigPivot";
constexpr const char* kEditorRigCameraName = "RigCamera";
constexpr const char* kEditorRigCameraPath = "RigPivot/RigCamera";
constexpr const char* kEditorRigKeepText = "Pivot";
constexpr const char* kEditorPictureCameraName = "WorldPictureCamera";
constexpr const char* kEditorNoRigPrefabMessage = "WorldEditor: the session has no camera rig prefab; nothing is rendered.";
constexpr const char* kEditorNoRigCameraMessage = "WorldEditor: the camera rig has no camera child RigPivot/RigCamera; nothing is rendered.";
constexpr const char* kEditorPictureFailedMessage = "WorldEditor: the world picture could not be written: ";
// The world's own 128 x 128 thumbnail beside its picture: the picture's view, square, under the
// world's name plus this text.
constexpr const char* kEditorWorldThumbnailSuffix = "_thumb";
constexpr int32_t kEditorPictureWidth = 800;
constexpr int32_t kEditorPictureHeight = 600;
constexpr int32_t kEditorTargetDepth = 16;
constexpr float kEditorThumbnailFraming = 2.0f;
constexpr float kEditorDegreesToRadians = 0.017453292f;
const VexelEngine::Vector3 kEditorThumbnailRigPosition{-20000.0f, -40000.0f, 0.0f};
const VexelEngine::Vector3 kEditorPictureRigPosition{-9200.0f, 150.0f, 40.0f};
const VexelEngine::Vector3 kEditorPictureRigAngles{30.0f, 320.0f, 0.0f};
void WorldEditor_SpawnCameraRig(void*, VexelEngine::Vector3 position, VexelEngine::GameObject_Instance** rig,
                                VexelEngine::Component_Instance** camera, const MethodRecord* method);
void WorldEditor_FrameObject(void*, VexelEngine::GameObject_Instance* object, VexelEngine::Component_Instance* camera, float factor,
                             const MethodRecord* method);
VexelEngine::Object_Instance* WorldEditor_RenderThumbnail(WorldEditor_Instance* self, VexelEngine::GameObject_Instance* object,
                                                          VexelEngine::Vector3 offset, const MethodRecord* method);
void WorldEditor_CreateThumbnailTarget(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_ReleaseThumbnailTarget(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_SetupCraftPreview(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_SetCraftScale(WorldEditor_Instance* self, float scale, const MethodRecord* method);
void WorldEditor_ReleaseCraftPreview(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_ReleasePreviewTarget(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_RenderWorldPicture(WorldEditor_Instance* self, ManagedString* name, ManagedString* folder, const MethodRecord* method);
void WorldEditor_RotatePivot(void*, VexelEngine::GameObject_Instance* object, float yaw, float pitch, const MethodRecord* method);
// Poses the preview craft's camera mount from the world's craft settings (each frame in mode 1).
void WorldEditor_PoseCraftPreview(WorldEditor_Instance* self, const MethodRecord* method);

// The panels. The host (OnGUI) lays them out over the screen's GUI rectangle: the left column
// (panelRect) holds the toolbar and the mode panel, the rest of the screen (dialogRect) the world
// panel, the step panel, the object window, the picker, the dialogs and the board overlay.
// The host's pass over a screen rectangle (OnGUI passes the screen controller's GUI rectangle).
void WorldEditor_DrawPanels(WorldEditor_Instance* self, VexelEngine::Rect screen, const MethodRecord* method);
void WorldEditor_DrawToolbar(WorldEditor_Instance* self, VexelEngine::Rect rect, const MethodRecord* method);
void WorldEditor_ModeButton(WorldEditor_Instance* self, ManagedString* text, int32_t mode, const MethodRecord* method);
void WorldEditor_DrawModePanel(WorldEditor_Instance* self, VexelEngine::Rect rect, const MethodRecord* method);
void WorldEditor_DrawPatternPanel(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_DrawStepPanel(WorldEditor_Instance* self, float width, float height, const MethodRecord* method);
void WorldEditor_DrawWorldPanel(WorldEditor_Instance* self, float width, float height, const MethodRecord* method);
VexelEngine::Rect WorldEditor_DrawPickerWindow(WorldEditor_Instance* self, VexelEngine::Rect rect, const MethodRecord* method);
void WorldEditor_PickerWindowContents(WorldEditor_Instance* self, int32_t windowId, const MethodRecord* method);
// The picker's buttons per row for a dialog width: (width - 60) / 128, truncated, at least 1.
int32_t WorldEditor_PickerPerRow(float dialogWidth);
// The width of the picker's scroll view: its buttons per row of 128 and 20 for the bar.
float WorldEditor_PickerScrollWidth(float dialogWidth);
ManagedBool WorldEditor_ThumbnailButton(void*, WorldEditor_Instance* editor, VexelEngine::Object_Instance* texture, ManagedString* caption,
                                        ManagedString* label, ManagedBool useTextureSize, const MethodRecord* method);
// An index outside the palette gives a button with no picture and an empty caption.
ManagedBool WorldEditor_PaletteButton(void*, WorldEditor_Instance* editor, ManagedList* palette, int32_t index, ManagedString* label,
                                      ManagedBool useTextureSize, const MethodRecord* method);
void WorldEditor_DrawNewObjectDialog(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_DrawPlayDialog(WorldEditor_Instance* self, const MethodRecord* method);
void WorldEditor_DrawBoardOverlay(WorldEditor_Instance* self, VexelEngine::Rect rect, const MethodRecord* method);
// Whether a GUI point (group coordinates of the screen's GUI rectangle) lies on a panel the board
// must not take clicks through: the left column, the overlay's play button, or anywhere while a
// dialog is shown.
ManagedBool WorldEditor_IsOverPanels(WorldEditor_Instance* self, float x, float y, const MethodRecord* method);
