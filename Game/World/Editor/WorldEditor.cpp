#include "Game/World/Editor/WorldEditor.h"
#include <array>
#include "Game/Core/ScreenController.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord WorldEditor_Class;
ManagedClassRecord WorldEditorPickedHandler_Class;

namespace
{
    ManagedClassRecord* s_ObjectNamesClass;

    constexpr const char* kEditorStartMessage = "WorldEditor: started.";
    constexpr const char* kGuiPendingMessage = "WorldEditor: PushGuiEnabled while an earlier value waits for PopGuiEnabled.";

    void WorldEditor_cctor(void*, const MethodRecord*)
    {
        WorldEditor_Statics* statics = WorldEditorStatics();
        statics->pickerWindowId = kEditorPickerWindowId;
        statics->objectEditorWindowId = kEditorObjectEditorWindowId;
        statics->panelWidth = kEditorPanelWidth;
        statics->officialFolderMarker = Game::Text(kEditorOfficialFolderMarker);
        statics->thumbnailSize = kEditorThumbnailSize;
        statics->playTestDone = nullptr;
        statics->playTestFailed = nullptr;
        statics->exitCancel = nullptr;
    }

    void WorldEditor_ctor(WorldEditor_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->modalWindowId = -1;
        self->hoveredEntry = -1;
        self->panelRect = Rect{0.0f, 0.0f, kEditorPanelWidth, kEditorPanelHeight};
        self->statusText = Game::Text("");
        self->previousCell = static_cast<GridPoint_Instance*>(NewManagedObject(&GridPoint_Class));
        GridPoint_ctor(self->previousCell, -1, -1, nullptr);
        self->cursorCell = static_cast<GridPoint_Instance*>(NewManagedObject(&GridPoint_Class));
        GridPoint_ctor(self->cursorCell, -1, -1, nullptr);
        self->patternIndex = -1;
        self->objectPalette = WidgetKit::NewList(&PaletteEntry_Class);
        self->primitivePalette = WidgetKit::NewList(&PaletteEntry_Class);
        self->materialPalette = WidgetKit::NewList(&PaletteEntry_Class);
        self->pickedValue = Game::Text("");
        self->panelSlider = 0.5f;
        self->objectNames = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_ObjectNamesClass));
    }

    void PickedHandler_Invoke(ManagedDelegate* self, int32_t index, const MethodRecord*) { InvokeDelegate<void, int32_t>(self, index); }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    // Previews, thumbnails and pictures.
    ManagedClassRecord* const s_RigParameters[] = {&Vector3_Class, &GameObject_Class, &Camera_Class};
    ManagedClassRecord* const s_FrameParameters[] = {&GameObject_Class, &Camera_Class, &::Single_Class};
    ManagedClassRecord* const s_ThumbnailParameters[] = {&GameObject_Class, &Vector3_Class};
    ManagedClassRecord* const s_PictureFloat[] = {&::Single_Class};
    ManagedClassRecord* const s_PictureTexts[] = {&::String_Class, &::String_Class};
    ManagedClassRecord* const s_PivotParameters[] = {&GameObject_Class, &::Single_Class, &::Single_Class};
    MethodRecord s_Cctor = MakeMethod<&WorldEditor_cctor>(".cctor", kStatic);
    MethodRecord s_HandlerInvoke = WithParameterClasses(MakeMethod<&PickedHandler_Invoke>("Invoke", kMethodVirtual), s_Int);
    MethodRecord s_Methods[] = {
        MakeMethod<&WorldEditor_ctor>(".ctor"),
        // The editing period, modes, saving, play tests and prompts.
        MakeMethod<&WorldEditor_Start>("Start"),
        MakeMethod<&WorldEditor_OnGUI>("OnGUI"),
        MakeMethod<&WorldEditor_PushGuiEnabled>("PushGuiEnabled"),
        MakeMethod<&WorldEditor_PopGuiEnabled>("PopGuiEnabled"),
        MakeMethod<&WorldEditor_GetScreenRect>("GetScreenRect", kStatic, &Rect_Class),
        // Previews, thumbnails and pictures.
        WithParameterClasses(MakeMethod<&WorldEditor_SpawnCameraRig>("SpawnCameraRig", kStatic), s_RigParameters),
        WithParameterClasses(MakeMethod<&WorldEditor_FrameObject>("FrameObject", kStatic), s_FrameParameters),
        WithParameterClasses(MakeMethod<&WorldEditor_RenderThumbnail>("RenderThumbnail", 0, &Texture2D_Class), s_ThumbnailParameters),
        MakeMethod<&WorldEditor_CreateThumbnailTarget>("CreateThumbnailTarget"),
        MakeMethod<&WorldEditor_ReleaseThumbnailTarget>("ReleaseThumbnailTarget"),
        MakeMethod<&WorldEditor_SetupCraftPreview>("SetupCraftPreview"),
        WithParameterClasses(MakeMethod<&WorldEditor_SetCraftScale>("SetCraftScale"), s_PictureFloat),
        MakeMethod<&WorldEditor_ReleaseCraftPreview>("ReleaseCraftPreview"),
        MakeMethod<&WorldEditor_ReleasePreviewTarget>("ReleasePreviewTarget"),
        MakeMethod<&WorldEditor_PoseCraftPreview>("PoseCraftPreview"),
        WithParameterClasses(MakeMethod<&WorldEditor_RenderWorldPicture>("RenderWorldPicture"), s_PictureTexts),
        WithParameterClasses(MakeMethod<&WorldEditor_RotatePivot>("RotatePivot", kStatic), s_PivotParameters),
    };
}

WorldEditor_Statics* WorldEditorStatics() { return WidgetKit::StaticsOf<WorldEditor_Statics>(WorldEditor_Class); }

void WorldEditor_Start(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kEditorStartMessage);
}

Rect WorldEditor_GetScreenRect(void*, const MethodRecord*)
{
    ScreenController_Instance* screen = ScreenController_GetInstance(nullptr, nullptr);
    return screen != nullptr ? screen->guiRect : Rect{};
}

void WorldEditor_OnGUI(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    // The panels take their rectangles as arguments; this pass only brackets the screen's GUI rect.
    GUI_BeginGroup(nullptr, WorldEditor_GetScreenRect(nullptr, nullptr), nullptr);
    GUI_EndGroup(nullptr, nullptr);
}

void WorldEditor_PushGuiEnabled(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->guiEnabledPending != 0)
        Game::LogError(kGuiPendingMessage);
    self->guiEnabledPending = 1;
    self->savedGuiEnabled = GUI_get_enabled(nullptr, nullptr);
}

void WorldEditor_PopGuiEnabled(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->guiEnabledPending = 0;
    GUI_set_enabled(nullptr, self->savedGuiEnabled, nullptr);
}

void ResetWorldEditorStatics()
{
    StaticConstructorGuard(&WorldEditor_Class);
    WorldEditor_cctor(nullptr, nullptr);
}

void DefineWorldEditorClass(ManagedImage* image)
{
    s_ObjectNamesClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::Int32_Class, &::String_Class}.data(), 2);
    ManagedClassRecord* paletteList = WidgetKit::ListClassOf(&PaletteEntry_Class);
    ManagedClassBuilder(image, WorldEditorPickedHandler_Class, "", "WorldEditor/PickedHandler", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_HandlerInvoke);
    using T = WorldEditor_Instance;
    using S = WorldEditor_Statics;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder builder(image, WorldEditor_Class, "", "WorldEditor", &MonoBehaviour_Class, sizeof(T));
    builder.Field("modalWindowId", offsetof(T, modalWindowId), kTypeI4, &::Int32_Class, kPrivate)
        .Field("tool", offsetof(T, tool), kTypeI4, &::Int32_Class, kPrivate)
        .Field("hoveredObject", offsetof(T, hoveredObject), kTypeClass, &GameObject_Class, kPrivate)
        .Field("hoveredEntry", offsetof(T, hoveredEntry), kTypeI4, &::Int32_Class, kPrivate)
        .Field("companionPrefab", offsetof(T, companionPrefab), kTypeClass, &Component_Class)
        .Field("companionInstance", offsetof(T, companionInstance), kTypeClass, &Component_Class, kPrivate)
        .Field("mode", offsetof(T, mode), kTypeI4, &::Int32_Class, kPrivate)
        .Field("world", offsetof(T, world), kTypeClass, &WorldData_Class, kPrivate)
        .Field("worldName", offsetof(T, worldName), kTypeString, &::String_Class, kPrivate)
        .Field("worldFolder", offsetof(T, worldFolder), kTypeString, &::String_Class, kPrivate)
        .Field("stepPanel", offsetof(T, stepPanel), kTypeClass, &ScriptableObject_Class, kPrivate)
        .Field("objectEditor", offsetof(T, objectEditor), kTypeClass, &Component_Class, kPrivate)
        .Field("currentPattern", offsetof(T, currentPattern), kTypeClass, &PatternData_Class, kPrivate)
        .Field("patternSet", offsetof(T, patternSet), kTypeClass, &PatternSet_Class, kPrivate)
        .Field("patternCost", offsetof(T, patternCost), kTypeR4, &::Single_Class, kPrivate)
        .Field("board", offsetof(T, board), kTypeClass, &GameObject_Class, kPrivate)
        .Field("cursor", offsetof(T, cursor), kTypeClass, &GameObject_Class, kPrivate)
        .Field("markerPrefab", offsetof(T, markerPrefab), kTypeClass, &GameObject_Class, kPrivate)
        .Field("fallbackObject", offsetof(T, fallbackObject), kTypeClass, &GameObject_Class, kPrivate)
        .Field("previewRig", offsetof(T, previewRig), kTypeClass, &GameObject_Class, kPrivate)
        .Field("previewCraft", offsetof(T, previewCraft), kTypeClass, &GameObject_Class, kPrivate)
        .Field("previewTarget", offsetof(T, previewTarget), kTypeClass, &RenderTexture_Class, kPrivate)
        .Field("thumbnailTarget", offsetof(T, thumbnailTarget), kTypeClass, &RenderTexture_Class, kPrivate)
        .Field("savedGuiEnabled", offsetof(T, savedGuiEnabled), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("guiEnabledPending", offsetof(T, guiEnabledPending), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("playDialog", offsetof(T, playDialog), kTypeClass, &PlayRequest_Class, kPrivate)
        .Field("panelRect", offsetof(T, panelRect), kTypeValueType, &Rect_Class, kPrivate)
        .Field("dialogRect", offsetof(T, dialogRect), kTypeValueType, &Rect_Class, kPrivate)
        .Field("placed", offsetof(T, placed), kTypeSzArray, ArrayClassOf(&GameObject_Class), kPrivate)
        .Field("selectedObject", offsetof(T, selectedObject), kTypeI4, &::Int32_Class, kPrivate)
        .Field("statusText", offsetof(T, statusText), kTypeString, &::String_Class, kPrivate)
        .Field("selectedName", offsetof(T, selectedName), kTypeString, &::String_Class, kPrivate)
        .Field("lastMouse", offsetof(T, lastMouse), kTypeValueType, &Vector3_Class, kPrivate)
        .Field("previousCell", offsetof(T, previousCell), kTypeClass, &GridPoint_Class, kPrivate)
        .Field("cursorCell", offsetof(T, cursorCell), kTypeClass, &GridPoint_Class, kPrivate)
        .Field("patternIndex", offsetof(T, patternIndex), kTypeI4, &::Int32_Class, kPrivate)
        .Field("placedCount", offsetof(T, placedCount), kTypeI4, &::Int32_Class, kPrivate)
        .Field("worldScroll", offsetof(T, worldScroll), kTypeValueType, &Vector2_Class, kPrivate)
        .Field("pickerScroll", offsetof(T, pickerScroll), kTypeValueType, &Vector2_Class, kPrivate)
        .Field("guiMouse", offsetof(T, guiMouse), kTypeValueType, &Vector3_Class, kPrivate)
        .Field("cameraControl", offsetof(T, cameraControl), kTypeBoolean, &::Boolean_Class)
        .Field("screen", offsetof(T, screen), kTypeClass, &ScreenController_Class, kPrivate)
        .Field("objectPalette", offsetof(T, objectPalette), kTypeGenericInst, paletteList, kPrivate)
        .Field("primitivePalette", offsetof(T, primitivePalette), kTypeGenericInst, paletteList, kPrivate)
        .Field("materialPalette", offsetof(T, materialPalette), kTypeGenericInst, paletteList, kPrivate)
        .Field("pickerList", offsetof(T, pickerList), kTypeGenericInst, paletteList, kPrivate)
        .Field("pickerCloseButton", offsetof(T, pickerCloseButton), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("hoveredName", offsetof(T, hoveredName), kTypeString, &::String_Class, kPrivate)
        .Field("pickedValue", offsetof(T, pickedValue), kTypeString, &::String_Class, kPrivate)
        .Field("newObjectDialog", offsetof(T, newObjectDialog), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("newObjectName", offsetof(T, newObjectName), kTypeString, &::String_Class, kPrivate)
        .Field("materialTarget", offsetof(T, materialTarget), kTypeClass, &AssetLink_Class, kPrivate)
        .Field("panelSlider", offsetof(T, panelSlider), kTypeR4, &::Single_Class, kPrivate)
        .Field("objectNames", offsetof(T, objectNames), kTypeGenericInst, s_ObjectNamesClass, kPrivate)
        .Field("Picked", offsetof(T, picked), kTypeClass, &WorldEditorPickedHandler_Class, kPrivate)
        .StaticField("pickerWindowId", offsetof(S, pickerWindowId), kTypeI4, &::Int32_Class)
        .StaticField("objectEditorWindowId", offsetof(S, objectEditorWindowId), kTypeI4, &::Int32_Class)
        .StaticField("panelWidth", offsetof(S, panelWidth), kTypeR4, &::Single_Class)
        .StaticField("officialFolderMarker", offsetof(S, officialFolderMarker), kTypeString, &::String_Class)
        .StaticField("thumbnailSize", offsetof(S, thumbnailSize), kTypeI4, &::Int32_Class)
        .StaticField("playTestDone", offsetof(S, playTestDone), kTypeClass, &UiCallback_Class, kPrivate)
        .StaticField("playTestFailed", offsetof(S, playTestFailed), kTypeClass, &UiCallback_Class, kPrivate)
        .StaticField("exitCancel", offsetof(S, exitCancel), kTypeClass, &UiCallback_Class, kPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
