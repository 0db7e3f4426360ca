#include "Game/World/Editor/WorldEditor.h"
#include <array>
#include "Game/Core/MenuHub.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Editor/WorldEditorParts.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/WorldDocument.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Objects/ScriptableObject.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord WorldEditor_Class;
ManagedClassRecord WorldEditorPickedHandler_Class;

namespace
{
    ManagedClassRecord* s_ObjectNamesClass;

    constexpr const char* kEditorStartMessage = "WorldEditor: started.";
    constexpr const char* kGuiPendingMessage = "WorldEditor: PushGuiEnabled while an earlier value waits for PopGuiEnabled.";
    constexpr const char* kOpenFailedMessage = "WorldEditor: the world cannot be opened: ";
    constexpr const char* kLoadFailedMessage = "WorldEditor: LoadWorld failed for folder ";
    constexpr const char* kFileLabel = ", file ";
    constexpr const char* kSavingMessage = "WorldEditor: saving the world ";
    constexpr const char* kFolderLabel = " into the folder ";
    constexpr const char* kClosingMessage = "WorldEditor: closing to the menus with the world ";
    constexpr const char* kNameRefusedMessage = "WorldEditor: refused world name ";
    constexpr int32_t kTipBoxKind = 1;
    constexpr int32_t kExitBoxKind = 3;

    using namespace WorldEditorParts;

    void DoNothing(WorldEditor_Instance*, const MethodRecord*) {}
    MethodRecord s_DoNothing = MakeMethod<&DoNothing>("DoNothing", kMethodStatic);
    MethodRecord s_OpenHelpPage = MakeMethod<&WorldEditor_OpenHelpPage>("OpenHelpPage");
    MethodRecord s_DismissTip = MakeMethod<&WorldEditor_DismissTip>("DismissTip");
    MethodRecord s_ExitSaving = MakeMethod<&WorldEditor_ExitSaving>("ExitSaving");
    MethodRecord s_ExitDiscarding = MakeMethod<&WorldEditor_ExitDiscarding>("ExitDiscarding");

    WorldEditor_Statics* Guarded()
    {
        StaticConstructorGuard(&WorldEditor_Class);
        return WorldEditorStatics();
    }

    // A callback that does nothing, made once into its static slot.
    ManagedDelegate* EmptyCallback(ManagedDelegate*& slot)
    {
        if (slot == nullptr)
            slot = NewDelegate(&UiCallback_Class, nullptr, &s_DoNothing);
        return slot;
    }

    ManagedString* Key(const char* key) { return TextTable_Get(nullptr, Game::Text(key), 1, nullptr); }

    void DestroyObject(GameObject_Instance* object)
    {
        if (WidgetKit::Alive(object))
            Object_Destroy(nullptr, object, nullptr);
    }

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }

    // Whether a name may be written: a name other than the open world's (typed into a dialog) takes
    // the whole world-name test, the open world's own name the form test; a refused name shows the
    // validator's message.
    bool AcceptWorldName(WorldEditor_Instance* self, ManagedString* name, ManagedString* folder)
    {
        const bool own = self->worldName != nullptr && name != nullptr && String_op_Equality(nullptr, name, self->worldName, nullptr) != 0 &&
                         String_op_Equality(nullptr, folder, self->worldFolder, nullptr) != 0;
        ManagedString* message = nullptr;
        const bool accepted = own ? GameRules_CheckWorldNameForm(name, &message) != 0 : GameRules_ValidateWorldName(nullptr, name, &message, nullptr) != 0;
        if (accepted)
            return true;
        Game::LogWarning(kNameRefusedMessage + Game::Utf8(name) + ": " + Game::Utf8(message));
        if (MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr))
            MenuHub_ShowMessageBox(hub, Key(kTextEditorNameRefusedTitle), message, 0, nullptr, nullptr, nullptr, nullptr);
        return false;
    }

    // Mode 4's panel over the world's step collection.
    void CreateStepPanel(WorldEditor_Instance* self)
    {
        auto* panel = static_cast<StepEditorPanel_Instance*>(ScriptableObject_CreateInstance_Type(nullptr, TypeFromHandle(&StepEditorPanel_Class), nullptr));
        if (panel != nullptr)
            panel->steps = self->world != nullptr ? self->world->steps : nullptr;
        self->stepPanel = panel;
    }

    void DestroyStepPanel(WorldEditor_Instance* self)
    {
        if (WidgetKit::Alive(self->stepPanel))
            Object_Destroy(nullptr, self->stepPanel, nullptr);
        self->stepPanel = nullptr;
    }

    void EnterWorldMode(WorldEditor_Instance* self)
    {
        WorldEditor_SetupCraftPreview(self, nullptr);
        if (self->world != nullptr && self->world->craft != nullptr)
            WorldEditor_SetCraftScale(self, self->world->craft->player_scale, nullptr);
    }

    void LeaveMode(WorldEditor_Instance* self, int32_t mode)
    {
        switch (mode)
        {
        case kEditorModeWorld:
            WorldEditor_ReleaseCraftPreview(self, nullptr);
            break;
        case kEditorModeObjects:
            WorldEditor_BuildObjectPalette(self, nullptr);
            WorldEditor_CloseObjectEditor(self, nullptr);
            break;
        case kEditorModePatterns:
            WorldEditor_ClearBoard(self, nullptr);
            break;
        case kEditorModeSteps:
            DestroyStepPanel(self);
            break;
        default:
            break;
        }
    }

    void EnterMode(WorldEditor_Instance* self, int32_t mode)
    {
        switch (mode)
        {
        case kEditorModeWorld:
            EnterWorldMode(self);
            break;
        case kEditorModeObjects:
            WorldEditor_OpenPicker(self, self->objectPalette, 0, nullptr, nullptr);
            break;
        case kEditorModePatterns:
            if (self->world == nullptr)
                break;
            self->placed = NewManagedArray(ArrayClassOf(&GameObject_Class), kEditorBoardCells);
            if (self->patternIndex == -1)
                self->patternIndex = 0;
            WorldEditor_SelectPattern(self, self->patternIndex, nullptr);
            break;
        case kEditorModeSteps:
            CreateStepPanel(self);
            break;
        default:
            break;
        }
    }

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
    ManagedClassRecord* const s_TwoInts[] = {&::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_TwoBools[] = {&::Boolean_Class, &::Boolean_Class};
    ManagedClassRecord* const s_TwoTexts[] = {&::String_Class, &::String_Class};
    ManagedClassRecord* const s_FourTexts[] = {&::String_Class, &::String_Class, &::String_Class, &::String_Class};
    ManagedClassRecord* const s_OpenParams[] = {&::String_Class, &::String_Class, &PlayRequest_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Object[] = {&GameObject_Class};
    ManagedClassRecord* const s_Pattern[] = {&PatternData_Class};
    ManagedClassRecord* const s_Definition[] = {&WorldObjectDef_Class};
    ManagedClassRecord* const s_Link[] = {&AssetLink_Class};
    ManagedClassRecord* const s_Color[] = {&Color_Class};
    ManagedClassRecord* const s_TwoCells[] = {&GridPoint_Class, &GridPoint_Class};
    ManagedClassRecord* const s_CellPosition[] = {&GridPoint_Class, &Vector3_Class};
    ManagedClassRecord* const s_IndexOrigin[] = {&::Int32_Class, &Vector3_Class};
    ManagedClassRecord* const s_Handler[] = {&WorldEditorPickedHandler_Class};
    ManagedClassRecord* const s_PickerParams[] = {&::Object_Class, &::Boolean_Class, &WorldEditorPickedHandler_Class};
    ManagedClassRecord* const s_PickMaterialParams[] = {&Component_Class, &::String_Class, &AssetLink_Class};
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
        MakeMethod<&WorldEditor_Init>("Init"),
        WithParameterClasses(MakeMethod<&WorldEditor_OpenWorld>("OpenWorld", 0, &::Boolean_Class), s_OpenParams),
        WithParameterClasses(MakeMethod<&WorldEditor_LoadWorld>("LoadWorld", 0, &::Boolean_Class), s_TwoTexts),
        WithParameterClasses(MakeMethod<&WorldEditor_SetMode>("SetMode"), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_CloseEditor>("CloseEditor"), s_TwoBools),
        WithParameterClasses(MakeMethod<&WorldEditor_SaveWorldAs>("SaveWorldAs", 0, &::Boolean_Class), s_TwoTexts),
        WithParameterClasses(MakeMethod<&WorldEditor_PlayTest>("PlayTest"), s_TwoInts),
        WithParameterClasses(MakeMethod<&WorldEditor_CopyWorld>("CopyWorld", 0, &::Boolean_Class), s_FourTexts),
        MakeMethod<&WorldEditor_ConfirmExit>("ConfirmExit"),
        MakeMethod<&WorldEditor_ShowFirstRunTip>("ShowFirstRunTip"),
        MakeMethod<&WorldEditor_PushGuiEnabled>("PushGuiEnabled"),
        MakeMethod<&WorldEditor_PopGuiEnabled>("PopGuiEnabled"),
        MakeMethod<&WorldEditor_GetScreenRect>("GetScreenRect", kStatic, &Rect_Class),
        MakeMethod<&WorldEditor_CurrentPlayerName>("CurrentPlayerName", kStatic, &::String_Class),
        // The pattern board.
        MakeMethod<&WorldEditor_Update>("Update"),
        WithParameterClasses(MakeMethod<&WorldEditor_PlaceAt>("PlaceAt"), s_CellPosition),
        WithParameterClasses(MakeMethod<&WorldEditor_EraseEntry>("EraseEntry"), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_SelectPattern>("SelectPattern"), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_BuildPattern>("BuildPattern"), s_Pattern),
        MakeMethod<&WorldEditor_ShowFirstPattern>("ShowFirstPattern"),
        WithParameterClasses(MakeMethod<&WorldEditor_InsertPattern>("InsertPattern"), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_DeletePattern>("DeletePattern"), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_SpawnObjectInstance>("SpawnObjectInstance", 0, &GameObject_Class), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_ActivateObject>("ActivateObject", kStatic), s_Object),
        WithParameterClasses(MakeMethod<&WorldEditor_FindPlacedEntry>("FindPlacedEntry", 0, &::Int32_Class), s_Object),
        WithParameterClasses(MakeMethod<&WorldEditor_UpdatePatternCost>("UpdatePatternCost"), s_Pattern),
        MakeMethod<&WorldEditor_DestroyPlacedObjects>("DestroyPlacedObjects"),
        MakeMethod<&WorldEditor_ClearBoard>("ClearBoard"),
        WithParameterClasses(MakeMethod<&WorldEditor_CellEquals>("CellEquals", kStatic, &::Boolean_Class), s_TwoCells),
        WithParameterClasses(MakeMethod<&WorldEditor_CopyCell>("CopyCell", kStatic), s_TwoCells),
        WithParameterClasses(MakeMethod<&WorldEditor_CellCenter>("CellCenter", kStatic, &Vector3_Class), s_IndexOrigin),
        // Definitions, palettes and picker.
        WithParameterClasses(MakeMethod<&WorldEditor_SelectObject>("SelectObject"), s_Int),
        MakeMethod<&WorldEditor_UpdateCursor>("UpdateCursor"),
        WithParameterClasses(MakeMethod<&WorldEditor_SpawnMarker>("SpawnMarker", 0, &GameObject_Class), s_Color),
        MakeMethod<&WorldEditor_GetSelectedTemplate>("GetSelectedTemplate", 0, &GameObject_Class),
        WithParameterClasses(MakeMethod<&WorldEditor_IsValidObjectIndex>("IsValidObjectIndex", 0, &::Boolean_Class), s_Int),
        MakeMethod<&WorldEditor_RefillObjectNames>("RefillObjectNames"),
        WithParameterClasses(MakeMethod<&WorldEditor_AddObject>("AddObject"), s_Text),
        WithParameterClasses(MakeMethod<&WorldEditor_OpenObjectEditor>("OpenObjectEditor"), s_Int),
        MakeMethod<&WorldEditor_CloseObjectEditor>("CloseObjectEditor"),
        MakeMethod<&WorldEditor_ReleasePalettes>("ReleasePalettes"),
        WithParameterClasses(MakeMethod<&WorldEditor_RemoveObjectAt>("RemoveObjectAt"), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_RemoveObject>("RemoveObject"), s_Definition),
        WithParameterClasses(MakeMethod<&WorldEditor_FindObjectIndex>("FindObjectIndex", 0, &::Int32_Class), s_Text),
        MakeMethod<&WorldEditor_BuildPalettes>("BuildPalettes"),
        MakeMethod<&WorldEditor_BuildObjectPalette>("BuildObjectPalette"),
        WithParameterClasses(MakeMethod<&WorldEditor_UpdateObjectThumbnail>("UpdateObjectThumbnail"), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_OpenPicker>("OpenPicker"), s_PickerParams),
        MakeMethod<&WorldEditor_ClosePicker>("ClosePicker"),
        MakeMethod<&WorldEditor_IsPickerOpen>("IsPickerOpen", 0, &::Boolean_Class),
        MakeMethod<&WorldEditor_OpenObjectPicker>("OpenObjectPicker"),
        MakeMethod<&WorldEditor_OpenPrimitivePicker>("OpenPrimitivePicker"),
        MakeMethod<&WorldEditor_ShowPrimitivePalette>("ShowPrimitivePalette"),
        WithParameterClasses(MakeMethod<&WorldEditor_ApplyPick>("ApplyPick"), s_Int),
        WithParameterClasses(MakeMethod<&WorldEditor_SetHoveredName>("SetHoveredName"), s_Text),
        WithParameterClasses(MakeMethod<&WorldEditor_add_Picked>("add_Picked"), s_Handler),
        WithParameterClasses(MakeMethod<&WorldEditor_remove_Picked>("remove_Picked"), s_Handler),
        WithParameterClasses(MakeMethod<&WorldEditor_PickMaterial>("PickMaterial", 0, &IEnumerator_Class), s_PickMaterialParams),
        WithParameterClasses(MakeMethod<&WorldEditor_GetMaterialTexture>("GetMaterialTexture", kStatic, &Texture_Class), s_Definition),
        WithParameterClasses(MakeMethod<&WorldEditor_GetLinkTexture>("GetLinkTexture", kStatic, &Texture_Class), s_Link),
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

void WorldEditor_Init(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->companionPrefab))
    {
        auto* copy = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, WidgetKit::GameObjectOf(self->companionPrefab), nullptr), &GameObject_Class);
        self->companionInstance = WidgetKit::FindComponent<Component_Instance>(copy, self->companionPrefab->klass);
    }
    StaticConstructorGuard(&PatternGrid_Class);
    const float width = kPatternWidth;
    self->screen = ScreenController_GetInstance(nullptr, nullptr);
    GameSession_Instance* session = Session();
    if (session != nullptr && WidgetKit::Alive(session->editorBoardPrefab))
    {
        self->board = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, session->editorBoardPrefab, nullptr), &GameObject_Class);
        if (auto* renderer = WidgetKit::FindComponent<Renderer_Instance>(self->board, &Renderer_Class))
            Renderer_set_enabled(renderer, 1, nullptr);
        if (WidgetKit::FindComponent<Component_Instance>(self->board, &Collider_Class) == nullptr)
        {
            auto* collider = static_cast<MeshCollider_Instance*>(GameObject_AddComponent(self->board, TypeFromHandle(&MeshCollider_Class), nullptr));
            auto* filter = WidgetKit::FindComponent<MeshFilter_Instance>(self->board, &MeshFilter_Class);
            if (collider != nullptr && filter != nullptr)
                MeshCollider_set_sharedMesh(collider, MeshFilter_get_sharedMesh(filter, nullptr), nullptr);
        }
    }
    if (session != nullptr && WidgetKit::Alive(session->playWorldObject))
        GameObject_SetActive(session->playWorldObject, 0, nullptr);
    if (WidgetKit::Alive(self->board))
        Transform_set_position(WidgetKit::TransformOf(self->board), Vector3{kEditorBoardX, 0.0f, 0.0f}, nullptr);
    if (Camera_Instance* camera = Camera_get_main(nullptr, nullptr))
    {
        Transform_Instance* view = WidgetKit::TransformOf(camera);
        Transform_set_position(view, Vector3{kEditorBoardX - kEditorViewBack, kEditorViewHeight, width * 0.5f}, nullptr);
        Transform_LookAt_Position(view, Vector3{kEditorBoardX + width * kEditorViewTargetFraction, 0.0f, width * 0.5f}, nullptr);
    }
    VEXEL_ICALL(RenderSettings_set_fog)(0);
    if (session != nullptr)
    {
        self->markerPrefab = session->markerPrefab;
        self->fallbackObject = session->editorFallbackObject;
    }
    QualitySettings_set_shadowDistance(nullptr, kEditorShadowDistance, nullptr);
    // The flag is the save's registered first-use key, so merges with the cloud copy keep it.
    if (SaveData_GetInt(nullptr, Game::Text(kSaveKeyEditorHelpShown), 0, nullptr) == 0)
    {
        WorldEditor_ShowFirstRunTip(self, nullptr);
        SaveData_SetInt(nullptr, Game::Text(kSaveKeyEditorHelpShown), 1, nullptr);
        SaveData_StartSave(nullptr, 0, 0, 0, nullptr);
    }
}

ManagedBool WorldEditor_OpenWorld(WorldEditor_Instance* self, ManagedString* name, ManagedString* folder, PlayRequest_Instance* resume, const MethodRecord*)
{
    NullCheck(self);
    WorldDocument_Instance* root = WorldFiles_LoadWorldFile(nullptr, name, 1, folder, 1, nullptr);
    if (root == nullptr || root->world == nullptr)
    {
        Game::LogError(kOpenFailedMessage + Game::Utf8(folder) + "/" + Game::Utf8(name));
        return 0;
    }
    self->world = root->world;
    self->patternSet = self->world->patterns;
    self->worldName = name;
    self->worldFolder = folder;
    GameSession_Instance* session = Session();
    if (session != nullptr && WidgetKit::Alive(session->sky))
    {
        if (auto* sky = IsInst<SkyController_Instance>(session->sky, &SkyController_Class))
            SkyController_SetupFromWorld(sky, self->world, nullptr);
        Component_SendMessage_Name(session->sky, Game::Text(kEditorSkyMessage), nullptr);
    }
    WorldEditor_BuildPalettes(self, nullptr);
    WorldEditor_SelectObject(self, 0, nullptr);
    WorldEditor_UpdateCursor(self, nullptr);
    if (StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr))
        StepRunner_SetWorld(runner, self->world, nullptr);
    if (resume != nullptr)
    {
        WorldEditor_SetMode(self, resume->mode, nullptr);
        if (resume->pattern >= 0)
            WorldEditor_SelectPattern(self, resume->pattern, nullptr);
    }
    WorldEditor_RefillObjectNames(self, nullptr);
    return 1;
}

ManagedBool WorldEditor_LoadWorld(WorldEditor_Instance* self, ManagedString* fileName, ManagedString* folder, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(fileName);
    const int32_t dot = String_IndexOf(fileName, ManagedChar('.'), nullptr);
    ManagedString* name = dot >= 0 ? String_Substring(fileName, 0, dot, nullptr) : fileName;
    if (WorldEditor_OpenWorld(self, name, folder, nullptr, nullptr) != 0)
    {
        WorldEditor_SetMode(self, kEditorModeWorld, nullptr);
        return 1;
    }
    Game::LogError(kLoadFailedMessage + Game::Utf8(folder) + kFileLabel + Game::Utf8(fileName));
    return 0;
}

void WorldEditor_SetMode(WorldEditor_Instance* self, int32_t mode, const MethodRecord*)
{
    NullCheck(self);
    WorldEditor_ClosePicker(self, nullptr);
    if (mode == self->mode)
        return;
    LeaveMode(self, self->mode);
    EnterMode(self, mode);
    self->mode = mode;
}

void WorldEditor_CloseEditor(WorldEditor_Instance* self, ManagedBool save, ManagedBool toMenu, const MethodRecord*)
{
    NullCheck(self);
    WorldEditor_SetMode(self, kEditorModeNone, nullptr);
    DestroyObject(self->cursor);
    self->cursor = nullptr;
    VEXEL_ICALL(RenderSettings_set_fog)(1);
    if (save != 0)
    {
        WorldEditor_SaveWorldAs(self, self->worldName, self->worldFolder, nullptr);
        if (toMenu != 0)
        {
            Game::Log(kClosingMessage + Game::Utf8(self->worldName) + kFolderLabel + Game::Utf8(self->worldFolder));
            WorldEditor_ShowFirstPattern(self, nullptr);
            ManagedString* marker = Guarded()->officialFolderMarker;
            if (self->worldFolder == nullptr || String_Contains(self->worldFolder, marker, nullptr) == 0)
                WorldEditor_RenderWorldPicture(self, self->worldName, self->worldFolder, nullptr);
        }
    }
    WorldEditor_CloseObjectEditor(self, nullptr);
    if (WidgetKit::Alive(self->companionInstance))
        DestroyObject(WidgetKit::GameObjectOf(self->companionInstance));
    DestroyObject(self->board);
    if (self->placed != nullptr)
        for (int32_t i = 0; i < int32_t(self->placed->GetLength()); ++i)
            DestroyObject(ArrayElement<GameObject_Instance*>(self->placed, i));
    if (self->world != nullptr)
        WorldData_DestroyAllObjects(self->world, nullptr);
    WorldEditor_ClearBoard(self, nullptr);
    WorldEditor_ReleasePreviewTarget(self, nullptr);
    WorldEditor_ReleasePalettes(self, nullptr);
    // The play world's object comes back for the menus and the next run.
    GameSession_Instance* session = Session();
    if (session != nullptr && WidgetKit::Alive(session->playWorldObject))
        GameObject_SetActive(session->playWorldObject, 1, nullptr);
    if (session != nullptr)
        GameSession_CloseWorldEditor(session, toMenu, nullptr);
}

WorldEditor_Instance* WorldEditor_OfSession()
{
    GameSession_Instance* session = Session();
    return session != nullptr && WidgetKit::Alive(session->worldEditor) ? IsInst<WorldEditor_Instance>(session->worldEditor, &WorldEditor_Class) : nullptr;
}

ManagedString* WorldEditor_CurrentPlayerName(void*, const MethodRecord*)
{
    if (PlatformServices_IsAvailable(nullptr, nullptr) == 0)
        return nullptr;
    ManagedString* name = PlatformServices_GetPlayerName(nullptr, nullptr);
    return String_IsNullOrEmpty(nullptr, name, nullptr) != 0 ? nullptr : name;
}

ManagedBool WorldEditor_SaveWorldAs(WorldEditor_Instance* self, ManagedString* name, ManagedString* folder, const MethodRecord*)
{
    NullCheck(self);
    if (self->world == nullptr || !AcceptWorldName(self, name, folder))
        return 0;
    WorldDocument_Instance* root = NewWorldDocument(self->world);
    Game::Log(kSavingMessage + Game::Utf8(name) + kFolderLabel + Game::Utf8(folder));
    if (ManagedString* player = WorldEditor_CurrentPlayerName(nullptr, nullptr))
        self->world->world_author = player;
    if (String_op_Equality(nullptr, folder, Guarded()->officialFolderMarker, nullptr) != 0)
        self->world->world_author = Game::Text(kEditorFixedAuthor);
    return WorldFiles_WriteWorld(nullptr, name, folder, root, nullptr);
}

void WorldEditor_PlayTest(WorldEditor_Instance* self, int32_t patternIndex, int32_t stage, const MethodRecord*)
{
    NullCheck(self);
    auto* resume = static_cast<PlayRequest_Instance*>(NewManagedObject(&PlayRequest_Class));
    PlayRequest_ctor(resume, nullptr);
    resume->stage = stage;
    resume->pattern = patternIndex;
    resume->worldName = self->worldName;
    resume->worldFolder = self->worldFolder;
    resume->mode = kEditorModePatterns;
    WorldEntry_Instance* entry = NewWorldEntry();
    entry->location->fileName = self->worldName;
    entry->location->folder = self->worldFolder;
    WorldEditor_CloseEditor(self, 1, 0, nullptr);
    WorldEditor_Statics* statics = Guarded();
    if (GameSession_Instance* session = Session())
        GameSession_PlayWorld(session, entry, resume, EmptyCallback(statics->playTestDone), EmptyCallback(statics->playTestFailed), nullptr);
}

ManagedBool WorldEditor_CopyWorld(WorldEditor_Instance* self, ManagedString* name, ManagedString* folder, ManagedString* newName, ManagedString* newFolder,
                                  const MethodRecord*)
{
    NullCheck(self);
    if (!AcceptWorldName(self, newName, newFolder))
        return 0;
    WorldDocument_Instance* root = WorldFiles_LoadWorldFile(nullptr, name, 1, folder, 1, nullptr);
    if (root == nullptr)
        return 0;
    WorldFiles_WriteWorld(nullptr, newName, newFolder, root, nullptr);
    return 1;
}

void WorldEditor_ShowFirstRunTip(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    if (hub == nullptr)
        return;
    MenuHub_ShowMessageBox(hub, Key(kTextEditorTipTitle), Key(kTextEditorTipText), kTipBoxKind, NewDelegate(&UiCallback_Class, self, &s_OpenHelpPage),
                           NewDelegate(&UiCallback_Class, self, &s_DismissTip), nullptr, nullptr);
}

void WorldEditor_OpenHelpPage(WorldEditor_Instance*, const MethodRecord*) { Application_OpenURL(nullptr, Game::Text(kEditorHelpAddress), nullptr); }

void WorldEditor_DismissTip(WorldEditor_Instance*, const MethodRecord*)
{
    if (MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr))
        MenuHub_HideMessageBoxes(hub, nullptr);
}

void WorldEditor_ConfirmExit(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    if (hub == nullptr)
        return;
    MenuHub_ShowMessageBox(hub, Key(kTextEditorExitTitle), Key(kTextEditorExitText), kExitBoxKind, NewDelegate(&UiCallback_Class, self, &s_ExitSaving),
                           EmptyCallback(Guarded()->exitCancel), NewDelegate(&UiCallback_Class, self, &s_ExitDiscarding), nullptr);
}

void WorldEditor_ExitSaving(WorldEditor_Instance* self, const MethodRecord*) { WorldEditor_CloseEditor(self, 1, 1, nullptr); }

void WorldEditor_ExitDiscarding(WorldEditor_Instance* self, const MethodRecord*) { WorldEditor_CloseEditor(self, 0, 1, nullptr); }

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
        .Field("stepPanel", offsetof(T, stepPanel), kTypeClass, &StepEditorPanel_Class, kPrivate)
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
    builder.Method(s_DoNothing).Method(s_OpenHelpPage).Method(s_DismissTip).Method(s_ExitSaving).Method(s_ExitDiscarding);
    AddWorldEditorPanelMethods(builder);
    DefineWorldEditorPaletteRoutines(image);
}
