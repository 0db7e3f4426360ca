#include "Game/Core/MenuHub.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/TextTable.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "ScriptApi/Physics/Colliders.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Menus/OptionScreens.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/RunHudScreen.h"
#include "Game/Menus/TextInputScreen.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/SendMessageOptions.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Rect.h"

using namespace VexelEngine;

ManagedClassRecord MenuHub_Class;

namespace
{
    bool SameObject(Object_Instance* a, Object_Instance* b) { return a == b; }

    ManagedList* ScreenStack()
    {
        MenuHub_Statics* statics = MenuHubStatics();
        if (statics->screenStack == nullptr)
            statics->screenStack = WidgetKit::NewList(&MenuScreen_Class);
        return statics->screenStack;
    }

    MenuScreen_Instance* Top(ManagedList* stack) { return List_get_Item<MenuScreen_Instance*>(stack, List_get_Count(stack) - 1); }

    bool ScreenActive(MenuScreen_Instance* screen) { return WidgetKit::Alive(screen) && MenuObjectActive(WidgetKit::GameObjectOf(screen)); }

    // A box or panel opened over a screen leaves it drawn; every other screen replaces the one
    // below it.
    bool IsOverlay(MenuHub_Instance* hub, MenuScreen_Instance* screen)
    {
        if (IsInst(screen, &MessageBox_Class) != nullptr || IsInst(screen, &TextInputScreen_Class) != nullptr)
            return true;
        if (hub == nullptr)
            return false;
        const Object_Instance* overlays[] = {hub->sliderBox, hub->thirdPanel, hub->controlsScreen, hub->progressPanel, hub->shareScreen};
        for (const Object_Instance* overlay : overlays)
            if (overlay != nullptr && overlay == screen)
                return true;
        return false;
    }

    // The screens the run's states show and hide, and a screen held inside the one pushed over it
    // (the results' progress panel, opened as the results open), are not hidden by that push.
    bool StaysUncovered(MenuHub_Instance* hub, MenuScreen_Instance* top, MenuScreen_Instance* pushed)
    {
        if (Transform_IsChildOf(WidgetKit::TransformOf(top), WidgetKit::TransformOf(pushed), nullptr) != 0)
            return true;
        return hub != nullptr && (SameObject(top, hub->resultsScreen) || SameObject(top, hub->pauseScreen) || SameObject(top, hub->runHud));
    }

    void Uncover(MenuScreen_Instance* screen)
    {
        screen->covered = 0;
        GameObject_SetActive(WidgetKit::GameObjectOf(screen), 1, nullptr);
    }

    void Send(const char* objectName) { MenuHub_SendMessageToObject(nullptr, Game::Text(objectName), nullptr); }

    bool HasGameManager(MenuHub_Instance* self) { return WidgetKit::Alive(self->gameManager); }

    void HideScreen(MonoBehaviour_Instance* screen)
    {
        if (WidgetKit::Alive(screen))
            GameObject_SetActive(WidgetKit::GameObjectOf(screen), 0, nullptr);
    }

    ManagedClassRecord* const s_ShowScreenParams[] = {&MenuScreen_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_TwoTexts[] = {&::String_Class, &::String_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_HighlightParams[] = {&GameObject_Class, &::String_Class, &::Boolean_Class, &::Single_Class};
    ManagedClassRecord* const s_Object[] = {&GameObject_Class};
    ManagedClassRecord* const s_BoxParams[] = {&::String_Class, &::String_Class, &::Int32_Class, &UiCallback_Class, &UiCallback_Class, &UiCallback_Class};
    ManagedClassRecord* const s_BoxExParams[] = {&::String_Class, &::String_Class, &::Int32_Class, &MessageBoxTextCheck_Class, &UiCallback_Class};
    ManagedClassRecord* const s_SliderParams[] = {&::String_Class, &::Int32_Class, &FloatCallback_Class, &UiCallback_Class,
                                                  &::Single_Class, &::Single_Class, &::Single_Class};
    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_Ctor = MakeMethod<&MenuHub_ctor>(".ctor");
    MethodRecord s_OnHighlightButton = WithParameterClasses(MakeMethod<&MenuHub_OnHighlightButton>("OnHighlightButton"), s_Object);
    MethodRecord s_Methods[] = {
        MakeMethod<&MenuHub_GetInstance>("GetInstance", kStatic, &MenuHub_Class),
        WithParameterClasses(MakeMethod<&MenuHub_ShowScreen>("ShowScreen", kStatic), s_ShowScreenParams),
        MakeMethod<&MenuHub_GetTopScreen>("GetTopScreen", kStatic, &MenuScreen_Class),
        MakeMethod<&MenuHub_GetSelectedWorld>("GetSelectedWorld", kStatic, &WorldEntry_Class),
        MakeMethod<&MenuHub_RestoreTopScreenFocus>("RestoreTopScreenFocus", kStatic),
        WithParameterClasses(MakeMethod<&MenuHub_SendMessageToObject>("SendMessageToObject", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&MenuHub_SetLabelTextByName>("SetLabelTextByName", kStatic), s_TwoTexts),
        MakeMethod<&MenuHub_IsOverlayOpen>("IsOverlayOpen", kStatic, &::Boolean_Class),
        MakeMethod<&MenuHub_IsPromptActive>("IsPromptActive", kStatic, &::Boolean_Class),
        MakeMethod<&MenuHub_EndNotice>("EndNotice", kStatic),
        MakeMethod<&MenuHub_Init>("Init"),
        MakeMethod<&MenuHub_Start>("Start"),
        MakeMethod<&MenuHub_Update>("Update"),
        WithParameterClasses(MakeMethod<&MenuHub_OnGameStateChanged>("OnGameStateChanged"), s_Int),
        WithParameterClasses(MakeMethod<&MenuHub_ShowHighlight>("ShowHighlight"), s_HighlightParams),
        MakeMethod<&MenuHub_HideHighlight>("HideHighlight"),
        WithParameterClasses(MakeMethod<&MenuHub_ShowNotice>("ShowNotice"), s_TwoTexts),
        MakeMethod<&MenuHub_BroadcastToMenus>("BroadcastToMenus"),
        MakeMethod<&MenuHub_HideSidePanel>("HideSidePanel"),
        MakeMethod<&MenuHub_TakeDetachedObject>("TakeDetachedObject", 0, &GameObject_Class),
        MakeMethod<&MenuHub_GetCraft>("GetCraft", 0, &Component_Class),
        MakeMethod<&MenuHub_ActivateHeldPanel>("ActivateHeldPanel"),
        WithParameterClasses(MakeMethod<&MenuHub_ShowMessageBox>("ShowMessageBox"), s_BoxParams),
        WithParameterClasses(MakeMethod<&MenuHub_ShowMessageBoxEx>("ShowMessageBoxEx"), s_BoxExParams),
        MakeMethod<&MenuHub_IsMessageBoxShown>("IsMessageBoxShown", 0, &::Boolean_Class),
        MakeMethod<&MenuHub_HideMessageBoxes>("HideMessageBoxes"),
        WithParameterClasses(MakeMethod<&MenuHub_ShowSliderBox>("ShowSliderBox"), s_SliderParams),
    };
}

MenuHub_Statics* MenuHubStatics() { return WidgetKit::StaticsOf<MenuHub_Statics>(MenuHub_Class); }

ManagedString* MenuHubSteerAxisName()
{
    MenuHub_Statics* statics = MenuHubStatics();
    if (statics->steerAxisName == nullptr)
        statics->steerAxisName = Game::Text(kControlSteerAxis);
    return statics->steerAxisName;
}

ManagedString* MenuHubRiseAxisName()
{
    MenuHub_Statics* statics = MenuHubStatics();
    if (statics->riseAxisName == nullptr)
        statics->riseAxisName = Game::Text(kControlRiseAxis);
    return statics->riseAxisName;
}

void ResetMenuHubStatics()
{
    if (MenuHub_Class.staticFields == nullptr)
        return;
    *MenuHubStatics() = MenuHub_Statics{};
}

MenuHub_Instance* MenuHub_FindInstance()
{
    MenuHub_Statics* statics = MenuHubStatics();
    if (WidgetKit::Alive(statics->instance))
        return statics->instance;
    GameObject_Instance* root = GameObject_Find(nullptr, Game::Text(kMenuRootObjectName), nullptr);
    statics->instance = WidgetKit::FindComponent<MenuHub_Instance>(root, &MenuHub_Class);
    if (!WidgetKit::Alive(statics->instance))
        statics->instance = nullptr;
    return statics->instance;
}

MenuHub_Instance* MenuHub_GetInstance(void*, const MethodRecord*)
{
    MenuHub_Instance* hub = MenuHub_FindInstance();
    if (hub == nullptr)
        Game::LogError(kMenuRootMissing);
    return hub;
}

void MenuHub_ShowScreen(void*, MenuScreen_Instance* screen, ManagedBool push, const MethodRecord*)
{
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    if (screen == nullptr || (hub != nullptr && SameObject(screen, hub->pauseScreen)))
        return;
    ManagedList* stack = ScreenStack();
    if (push != 0)
    {
        if (List_get_Count(stack) > 0)
            if (MenuScreen_Instance* top = Top(stack); WidgetKit::Alive(top))
            {
                MenuScreen_RememberSelection(top, MenuHubStatics()->selectedObject, nullptr);
                // The screen underneath is neither drawn nor touched while the new one replaces it.
                if (top != screen && ScreenActive(top) && !IsOverlay(hub, screen) && !StaysUncovered(hub, top, screen))
                {
                    top->covered = 1;
                    GameObject_SetActive(WidgetKit::GameObjectOf(top), 0, nullptr);
                }
            }
        screen->covered = 0;
        List_Add<ManagedObjectHeader*>(stack, screen);
        MenuScreen_SelectDefaultControl(screen, nullptr);
        return;
    }
    // A closed screen is no longer shown again when the screens above it close.
    if (WidgetKit::Alive(screen))
        screen->covered = 0;
    while (List_get_Count(stack) > 0)
    {
        MenuScreen_Instance* top = Top(stack);
        // Another live screen on top: the closed one stays until it surfaces.
        if (top != screen && ScreenActive(top))
            return;
        // The screen the closed ones replaced comes back, with its focus.
        if (top != screen && WidgetKit::Alive(top) && top->covered != 0)
        {
            Uncover(top);
            MenuScreen_SelectDefaultControl(top, nullptr);
            return;
        }
        List_RemoveAt<ManagedObjectHeader*>(stack, List_get_Count(stack) - 1);
        if (List_get_Count(stack) > 0 && ScreenActive(Top(stack)))
            MenuScreen_SelectDefaultControl(Top(stack), nullptr);
    }
}

MenuScreen_Instance* MenuHub_GetTopScreen(void*, const MethodRecord*)
{
    ManagedList* stack = ScreenStack();
    return List_get_Count(stack) > 0 ? Top(stack) : nullptr;
}

void MenuHub_RestoreTopScreenFocus(void*, const MethodRecord*)
{
    ManagedList* stack = ScreenStack();
    if (List_get_Count(stack) > 0 && ScreenActive(Top(stack)))
        MenuScreen_SelectDefaultControl(Top(stack), nullptr);
}

void MenuHub_SendMessageToObject(void*, ManagedString* objectName, const MethodRecord*)
{
    if (objectName == nullptr)
        return;
    GameObject_Instance* object = GameObject_Find(nullptr, objectName, nullptr);
    if (WidgetKit::Alive(object))
        GameObject_SendMessage(object, Game::Text(WidgetKit::kClickMessage), nullptr, SendMessageOptions_RequireReceiver, nullptr);
}

void MenuHub_SetLabelTextByName(void*, ManagedString* objectName, ManagedString* text, const MethodRecord*)
{
    GameObject_Instance* object = objectName != nullptr ? GameObject_Find(nullptr, objectName, nullptr) : nullptr;
    if (!WidgetKit::Alive(object))
    {
        Game::LogWarning(kMenuLabelMissing + Game::Utf8(objectName));
        return;
    }
    auto* label = static_cast<UILabel_Instance*>(IsInst(GameObject_GetComponentInChildren(object, TypeFromHandle(&UILabel_Class), 0, nullptr), &UILabel_Class));
    if (label != nullptr)
        UILabel_set_text(label, text, nullptr);
}

ManagedBool MenuHub_IsOverlayOpen(void*, const MethodRecord*) { return MenuHubStatics()->overlayOpen; }

ManagedBool MenuHub_IsPromptActive(void*, const MethodRecord*)
{
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    if (hub == nullptr)
        return 0;
    return MenuObjectActive(MenuScreenObject(hub->messageBox)) ? 1 : 0;
}

void MenuHub_EndNotice(void*, const MethodRecord*) { Send(kMenuNoticeEndName); }

void MenuHub_ctor(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_ctor(self, nullptr);
    self->disabledColliders = WidgetKit::NewList(&Collider_Class);
    self->savedTargets = NewManagedArray(ArrayClassOf(&GameObject_Class), 4);
    self->mode = kMenuModeNone;
    self->previewMode = kMenuModeNone;
}

void MenuHub_Init(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->initialised != 0)
        return;
    GameObject_Instance* root = WidgetKit::GameObjectOf(self);
    MenuHub_StartSubmitKeySync(self, nullptr);
    MenuHubStatics()->hubLayer = GameObject_get_layer(root, nullptr);
    GameObject_Instance* screensRoot = GameObject_Find(nullptr, Game::Text(kMenuScreensRootName), nullptr);
    if (!WidgetKit::Alive(self->resultsScreen))
        self->resultsScreen = WidgetKit::FindComponent<MenuScreen_Instance>(GameObject_Find(nullptr, Game::Text(kMenuResultsScreenName), nullptr), &MenuScreen_Class);
    self->modePanel = MenuScreenObject(self->resultsScreen);
    if (WidgetKit::Alive(screensRoot))
    {
        Transform_Instance* screens = WidgetKit::TransformOf(screensRoot);
        for (int32_t i = 0, count = Transform_get_childCount(screens, nullptr); i < count; ++i)
        {
            GameObject_Instance* child = WidgetKit::GameObjectOf(Transform_GetChild(screens, i, nullptr));
            if (GameObject_get_activeSelf(child, nullptr) != 0)
                GameObject_SetActive(child, 0, nullptr);
        }
    }
    self->gameManager = GameSession_GetInstance(nullptr, nullptr);
    if (!HasGameManager(self))
    {
        MenuHub_OnGameStateChanged(self, self->previewMode, nullptr);
        // The main menu opens as a screen of its own.
        if (WidgetKit::Alive(self->mainMenuScreen))
        {
            MenuScreen_Show(self->mainMenuScreen);
            MenuScreen_Push(self->mainMenuScreen, nullptr);
        }
    }
    self->eventCamera = WidgetKit::FindComponentInParents<UICamera_Instance>(root, &UICamera_Class);
    MenuHub_InstallKitHooks();
    self->initialised = 1;
}

void MenuHub_Start(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(GameSession_GetInstance(nullptr, nullptr)))
    {
        MenuHub_Init(self, nullptr);
        Game::LogWarning(kMenuSceneAlone);
        TextTable_Load(nullptr, 10, nullptr);
    }
    self->lastMousePosition = Input_get_mousePosition(nullptr, nullptr);
}

void MenuHub_Update(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Statics* statics = MenuHubStatics();
    if (!HasGameManager(self) && self->mode != self->previewMode)
        MenuHub_OnGameStateChanged(self, self->previewMode, nullptr);
    const int32_t width = VEXEL_ICALL(Screen_get_width)();
    const int32_t height = VEXEL_ICALL(Screen_get_height)();
    if (width != self->lastScreenWidth || height != self->lastScreenHeight)
    {
        GameObject_SendMessage(WidgetKit::GameObjectOf(self), Game::Text(kMenuScreenSizeMessage), nullptr, SendMessageOptions_ReceiverOptional, nullptr);
        self->lastScreenWidth = width;
        self->lastScreenHeight = height;
    }
    if (statics->overlayOpen != 0 && statics->selectedObject != nullptr)
    {
        Game::LogWarning(kMenuOverlaySelection);
        statics->lastSelection = statics->selectedObject;
        MenuHub_SelectObject(nullptr, nullptr, nullptr);
    }
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0 && !HasGameManager(self) && Input_GetKeyUpInt(nullptr, kMenuDebugHighlightKey, nullptr) != 0)
    {
        GameObject_Instance* pause = MenuScreenObject(self->pauseScreen);
        Transform_Instance* pauseTransform = pause != nullptr ? WidgetKit::TransformOf(pause) : nullptr;
        if (pauseTransform != nullptr && Transform_get_childCount(pauseTransform, nullptr) > 0)
            MenuHub_ShowHighlight(self, WidgetKit::GameObjectOf(Transform_GetChild(pauseTransform, 0, nullptr)), Game::Text(kMenuDebugHighlightCaption), 1, 0.6f,
                                  nullptr);
    }
    if (statics->selectedObject != nullptr)
        statics->lastSelection = statics->selectedObject;
    const float x = MenuHub_GetAxis(nullptr, MenuHubSteerAxisName(), nullptr);
    const float y = MenuHub_GetAxis(nullptr, MenuHubRiseAxisName(), nullptr);
    if (x != self->lastAxisValue || y != self->lastAxisValue)
    {
        self->lastAxisValue = x;
        MenuHub_SetControllerMode(self, 1, nullptr);
    }
}

void MenuHub_OnGameStateChanged(MenuHub_Instance* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    const int32_t previous = self->mode;
    self->mode = state;
    MenuSetActive(self->modePanel, false);
    if (state == 2)
    {
        self->modePanel = MenuScreenObject(self->resultsScreen);
        if (!HasGameManager(self))
            Send(kMenuRunOverName);
    }
    switch (previous)
    {
        case 0: Send(kMenuLeaveMenusName); break;
        case 1: Send(kMenuLeaveRunName); break;
        case 2: Send(kMenuLeaveRunOverName); break;
        default: break;
    }
    // The run over's screen: shown and stacked by the root (a screen pushes where it is opened).
    if (state == 2 && HasGameManager(self) && WidgetKit::Alive(self->resultsScreen))
    {
        GameObject_SetActive(MenuScreenObject(self->resultsScreen), 1, nullptr);
        MenuScreen_Push(self->resultsScreen, nullptr);
    }
    if (state == 1 && !HasGameManager(self))
        Send(kMenuEnterRunName);
    if (state == 0)
    {
        Send(kMenuEnterMenusName);
        MenuHub_Statics* statics = MenuHubStatics();
        if (WidgetKit::Alive(statics->returnTarget))
        {
            if (statics->returnTarget == MenuScreenObject(self->worldSelectScreen))
                MenuScreen_Show(self->worldSelectScreen);
            else
                GameObject_SetActive(statics->returnTarget, 1, nullptr);
        }
        statics->returnTarget = nullptr;
    }
}

void MenuHub_ShowHighlight(MenuHub_Instance* self, GameObject_Instance* target, ManagedString* caption, ManagedBool showButton, float zoom, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->highlightPanel))
        return;
    GameObject_SetActive(self->highlightPanel, 1, nullptr);
    GameObject_SendMessage(self->highlightPanel, Game::Text(WidgetKit::kClickMessage), nullptr, SendMessageOptions_ReceiverOptional, nullptr);
    MenuScreen_SetClick(self->highlightButton, self, &s_OnHighlightButton);
    if (WidgetKit::Alive(target) && WidgetKit::Alive(self->highlightFrame))
    {
        const Vector3 world = Transform_get_position(WidgetKit::TransformOf(target), nullptr);
        const Vector3 local = Transform_InverseTransformPoint(WidgetKit::TransformOf(self->highlightPanel), world, nullptr);
        Transform_set_localPosition(WidgetKit::TransformOf(self->highlightFrame), Vector3{local.x, local.y, 0.0f}, nullptr);
    }
    MenuHubStatics()->highlightShown = 1;
    // A square of side u centred on the texture: zoom 4 shows it whole.
    const float u = 1.0f / (zoom * 0.25f);
    if (WidgetKit::Alive(self->highlightTexture))
        KitTextureWidget_set_uvRect(self->highlightTexture, Rect{0.5f - 0.5f * u, 0.5f - 0.5f * u, u, u}, nullptr);
    if (WidgetKit::Alive(self->highlightZoom))
        Transform_set_localScale(WidgetKit::TransformOf(self->highlightZoom), Vector3{4.0f, 4.0f, 1.0f}, nullptr);
    MenuSetActive(self->highlightButton, showButton != 0);
    if (WidgetKit::Alive(self->highlightCaption))
        UILabel_set_text(self->highlightCaption, caption, nullptr);
    if (showButton != 0)
        MenuHub_SelectObject(nullptr, self->highlightButton, nullptr);
}

void MenuHub_HideHighlight(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MenuSetActive(self->highlightPanel, false);
    MenuHubStatics()->highlightShown = 0;
    Send(kMenuHighlightClosedName);
}

void MenuHub_OnHighlightButton(MenuHub_Instance* self, GameObject_Instance*, const MethodRecord*) { MenuHub_HideHighlight(self, nullptr); }

void MenuHub_ShowNotice(MenuHub_Instance* self, ManagedString* title, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->noticeTitle))
        UILabel_set_text(self->noticeTitle, title, nullptr);
    if (text != nullptr && WidgetKit::Alive(self->noticeText))
        UILabel_set_text(self->noticeText, text, nullptr);
    else if (WidgetKit::Alive(self->noticeText))
        GameObject_SetActive(WidgetKit::GameObjectOf(self->noticeText), 0, nullptr);
    Send(kMenuNoticeName);
}

void MenuHub_BroadcastToMenus(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_BroadcastMessage(WidgetKit::GameObjectOf(self), Game::Text(kMenuBroadcastMessage), nullptr, SendMessageOptions_ReceiverOptional, nullptr);
}

void MenuHub_HideSidePanel(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MenuSetActive(self->sidePanel, false);
}

GameObject_Instance* MenuHub_TakeDetachedObject(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->detached == 0 && WidgetKit::Alive(self->detachable))
    {
        GameObject_SetActive(self->detachable, 0, nullptr);
        Transform_set_parent(WidgetKit::TransformOf(self->detachable), nullptr, nullptr);
        self->detached = 1;
    }
    return self->detachable;
}

Component_Instance* MenuHub_GetCraft(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return HasGameManager(self) ? self->gameManager->craft : nullptr;
}

void MenuHub_ActivateHeldPanel(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MenuSetActive(MenuScreenObject(self->thirdPanel), true);
}

void MenuHub_ShowMessageBox(MenuHub_Instance* self, ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* callback1, ManagedDelegate* callback2,
                            ManagedDelegate* callback3, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->messageBox);
    MessageBox_Show(self->messageBox, title, text, kind, callback1, callback2, callback3, nullptr);
}

void MenuHub_ShowMessageBoxEx(MenuHub_Instance* self, ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* validator, ManagedDelegate* cancel,
                              const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->messageBox);
    MessageBox_ShowInput(self->messageBox, title, text, kind, validator, cancel, nullptr);
}

ManagedBool MenuHub_IsMessageBoxShown(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (MenuObjectActive(MenuScreenObject(self->messageBox)))
        return 1;
    return MenuObjectActive(MenuScreenObject(self->sliderBox)) ? 1 : 0;
}

void MenuHub_HideMessageBoxes(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_Instance* panels[] = {self->messageBox, self->sliderBox, self->thirdPanel, self->controlsScreen};
    for (MonoBehaviour_Instance* panel : panels)
        HideScreen(panel);
    // The closed boxes leave the stack, so the screen under them takes the focus back.
    for (MonoBehaviour_Instance* panel : panels)
        if (WidgetKit::Alive(panel) && IsInst(panel, &MenuScreen_Class) != nullptr)
            MenuHub_ShowScreen(nullptr, static_cast<MenuScreen_Instance*>(panel), 0, nullptr);
}

void MenuHub_ShowSliderBox(MenuHub_Instance* self, ManagedString* title, int32_t steps, ManagedDelegate* onValue, ManagedDelegate* onCancel, float value, float minimum,
                           float maximum, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->sliderBox);
    OptionSliderScreen_Show(self->sliderBox, title, steps, onValue, onCancel, value, minimum, maximum, nullptr);
}

WorldEntry_Instance* MenuHub_GetSelectedWorld(void*, const MethodRecord*)
{
    WorldSelectScreen_Instance* screen = WorldSelectScreen_OfHub();
    if (screen == nullptr || GameObject_get_activeSelf(WidgetKit::GameObjectOf(screen), nullptr) == 0)
        return nullptr;
    return WorldSelectScreen_GetSelectedWorldQuiet(screen, nullptr);
}

void DefineMenuHubClass(ManagedImage* image)
{
    DefineMenuHubFocusRoutines(image);
    using T = MenuHub_Instance;
    using S = MenuHub_Statics;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder builder(image, MenuHub_Class, "", "MenuHub", &MonoBehaviour_Class, sizeof(T));
    builder.Field("pauseScreen", offsetof(T, pauseScreen), kTypeClass, &MenuScreen_Class)
        .Field("resultsScreen", offsetof(T, resultsScreen), kTypeClass, &MenuScreen_Class)
        .Field("worldSelectScreen", offsetof(T, worldSelectScreen), kTypeClass, &MenuScreen_Class)
        .Field("controlsScreen", offsetof(T, controlsScreen), kTypeClass, &MenuScreen_Class)
        .Field("mainMenuScreen", offsetof(T, mainMenuScreen), kTypeClass, &MenuScreen_Class)
        .Field("shareScreen", offsetof(T, shareScreen), kTypeClass, &MenuScreen_Class)
        .Field("progressPanel", offsetof(T, progressPanel), kTypeClass, &ProgressPanel_Class)
        .Field("modePanel", offsetof(T, modePanel), kTypeClass, &GameObject_Class, kPrivate)
        .Field("eventCamera", offsetof(T, eventCamera), kTypeClass, &UICamera_Class, kPrivate)
        .Field("detachable", offsetof(T, detachable), kTypeClass, &GameObject_Class)
        .Field("detached", offsetof(T, detached), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("lastMousePosition", offsetof(T, lastMousePosition), kTypeValueType, &Vector3_Class, kPrivate)
        .Field("lastAxisValue", offsetof(T, lastAxisValue), kTypeR4, &::Single_Class, kPrivate)
        .Field("disabledColliders", offsetof(T, disabledColliders), kTypeGenericInst, WidgetKit::ListClassOf(&Collider_Class), kPrivate)
        .Field("modalObject", offsetof(T, modalObject), kTypeClass, &GameObject_Class, kPrivate)
        .Field("savedTargets", offsetof(T, savedTargets), kTypeSzArray, ArrayClassOf(&GameObject_Class), kPrivate)
        .Field("gameManager", offsetof(T, gameManager), kTypeClass, &GameSession_Class, kPrivate)
        .Field("mode", offsetof(T, mode), kTypeI4, &::Int32_Class, kPrivate)
        .Field("previewMode", offsetof(T, previewMode), kTypeI4, &::Int32_Class)
        .Field("initialised", offsetof(T, initialised), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("sidePanel", offsetof(T, sidePanel), kTypeClass, &GameObject_Class)
        .Field("messageBox", offsetof(T, messageBox), kTypeClass, &MessageBox_Class)
        .Field("sliderBox", offsetof(T, sliderBox), kTypeClass, &OptionSliderScreen_Class)
        .Field("thirdPanel", offsetof(T, thirdPanel), kTypeClass, &MonoBehaviour_Class)
        .Field("runHud", offsetof(T, runHud), kTypeClass, &RunHudScreen_Class)
        .Field("noticeTitle", offsetof(T, noticeTitle), kTypeClass, &UILabel_Class)
        .Field("noticeText", offsetof(T, noticeText), kTypeClass, &UILabel_Class)
        .Field("lastScreenWidth", offsetof(T, lastScreenWidth), kTypeI4, &::Int32_Class, kPrivate)
        .Field("lastScreenHeight", offsetof(T, lastScreenHeight), kTypeI4, &::Int32_Class, kPrivate)
        .Field("highlightPanel", offsetof(T, highlightPanel), kTypeClass, &GameObject_Class)
        .Field("highlightZoom", offsetof(T, highlightZoom), kTypeClass, &GameObject_Class)
        .Field("highlightFrame", offsetof(T, highlightFrame), kTypeClass, &GameObject_Class)
        .Field("highlightButton", offsetof(T, highlightButton), kTypeClass, &GameObject_Class)
        .Field("highlightCaption", offsetof(T, highlightCaption), kTypeClass, &UILabel_Class)
        .Field("highlightTexture", offsetof(T, highlightTexture), kTypeClass, &KitTextureWidget_Class)
        .Field("screenshotScreen", offsetof(T, screenshotScreen), kTypeClass, &MenuScreen_Class)
        .Field("settingsScreen", offsetof(T, settingsScreen), kTypeClass, &MenuScreen_Class)
        .Field("secondaryScreen", offsetof(T, secondaryScreen), kTypeClass, &MenuScreen_Class)
        .StaticField("overlayOpen", offsetof(S, overlayOpen), kTypeBoolean, &::Boolean_Class)
        .StaticField("highlightShown", offsetof(S, highlightShown), kTypeBoolean, &::Boolean_Class)
        .StaticField("hubLayer", offsetof(S, hubLayer), kTypeI4, &::Int32_Class)
        .StaticField("lastSelection", offsetof(S, lastSelection), kTypeClass, &GameObject_Class)
        .StaticField("ReturnTarget", offsetof(S, returnTarget), kTypeClass, &GameObject_Class)
        .StaticField("selectionStack", offsetof(S, selectionStack), kTypeGenericInst, WidgetKit::ListClassOf(&GameObject_Class), kPrivate)
        .StaticField("selectedObject", offsetof(S, selectedObject), kTypeClass, &GameObject_Class, kPrivate)
        .StaticField("instance", offsetof(S, instance), kTypeClass, &MenuHub_Class, kPrivate)
        .StaticField("screenStack", offsetof(S, screenStack), kTypeGenericInst, WidgetKit::ListClassOf(&MenuScreen_Class), kPrivate)
        .StaticField("steerAxisName", offsetof(S, steerAxisName), kTypeString, &::String_Class, kPrivate)
        .StaticField("riseAxisName", offsetof(S, riseAxisName), kTypeString, &::String_Class, kPrivate)
        .StaticSize(sizeof(S))
        .Method(s_Ctor)
        .Method(s_OnHighlightButton);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    AddMenuHubFocusMethods(builder);
}
