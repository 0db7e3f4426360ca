// MenuHub: the script component on the menu interface's root object, the one place the game
// reaches its menus through. It holds the screens and modal panels of the scene, keeps the stack
// of open screens (ShowScreen), turns game state changes into clicks on the six state objects,
// presses named objects and sets named labels, shows the highlight overlay, and forwards the
// message box and the slider box. Beside the kit's selection it keeps its own selected object
// (MenuHubFocus.cpp): the switch into controller navigation, the selections saved while the
// application is covered, the modal focus, the named input block and the submit keys copied from
// the bindings.
#pragma once
#include "Game/Core/Input/ControlActions.h"
#include "Game/GameScript.h"
#include "Game/Menus/MenuScreen.h"
#include "ScriptApi/Math/Vector3.h"

struct UILabel_Instance;
struct KitTextureWidget_Instance;
struct UICamera_Instance;
struct GameSession_Instance;
struct MessageBox_Instance;
struct OptionSliderScreen_Instance;

// Fixed names of the menu interface (objects, messages, coroutines, texts).
constexpr const char* kMenuRootObjectName = "MenuRoot";
constexpr const char* kMenuScreensRootName = "Screens";
constexpr const char* kMenuResultsScreenName = "ResultsScreen";
constexpr const char* kMenuLeaveMenusName = "StateLeaveMenus";
constexpr const char* kMenuLeaveRunName = "StateLeaveRun";
constexpr const char* kMenuLeaveRunOverName = "StateLeaveRunOver";
constexpr const char* kMenuEnterMenusName = "StateEnterMenus";
constexpr const char* kMenuEnterRunName = "StateEnterRun";
constexpr const char* kMenuRunOverName = "StateRunOver";
constexpr const char* kMenuHighlightClosedName = "HighlightClosed";
constexpr const char* kMenuNoticeName = "NoticeShow";
constexpr const char* kMenuNoticeEndName = "NoticeEnd";
constexpr const char* kMenuOverlayOpenName = "OverlayOpen";
constexpr const char* kMenuOverlayCloseName = "OverlayClose";
constexpr const char* kMenuScreenSizeMessage = "OnScreenSizeChanged";
constexpr const char* kMenuBroadcastMessage = "OnMenusRefresh";
constexpr const char* kMenuInputBlockRoutine = "BlockInput";
constexpr const char* kMenuRootMissing = "MenuHub: no menu root in the scene";
constexpr const char* kMenuLabelMissing = "MenuHub: no label object named ";
constexpr const char* kMenuSceneAlone = "MenuHub: the menu scene runs without a game session";
constexpr const char* kMenuOverlaySelection = "MenuHub: selection cleared while the overlay is open";
constexpr const char* kMenuPushSelection = "MenuHub: saving selection ";
constexpr const char* kMenuDebugHighlightCaption = "Highlight";
// The binding whose two keys become the kit's submit keys (the menus' press action).
constexpr const char* kMenuConfirmBinding = "MenuPress";
constexpr int32_t kMenuDebugHighlightKey = 104;
constexpr int32_t kMenuModeNone = 4;

struct MenuHub_Instance : VexelEngine::MonoBehaviour_Instance
{
    MenuScreen_Instance* pauseScreen;        // never on the screen stack
    MenuScreen_Instance* resultsScreen;      // found by name when unset
    MenuScreen_Instance* worldSelectScreen;
    MenuScreen_Instance* controlsScreen;
    MenuScreen_Instance* mainMenuScreen;
    MenuScreen_Instance* shareScreen;
    VexelEngine::MonoBehaviour_Instance* progressPanel;
    VexelEngine::GameObject_Instance* modePanel;  // hidden at every state change
    UICamera_Instance* eventCamera;
    VexelEngine::GameObject_Instance* detachable;
    ManagedBool detached;
    VexelEngine::Vector3 lastMousePosition;
    float lastAxisValue;
    ManagedList* disabledColliders;           // List<Collider>, made by the constructor
    VexelEngine::GameObject_Instance* modalObject;
    ManagedArray* savedTargets;               // GameObject[4]: left, right, up, down
    GameSession_Instance* gameManager;
    int32_t mode;                             // MenuMode, 4 until the first change
    int32_t previewMode;
    ManagedBool initialised;
    VexelEngine::GameObject_Instance* sidePanel;
    MessageBox_Instance* messageBox;
    OptionSliderScreen_Instance* sliderBox;
    VexelEngine::MonoBehaviour_Instance* thirdPanel;
    VexelEngine::MonoBehaviour_Instance* runHud;  // RunHudScreen
    UILabel_Instance* noticeTitle;
    UILabel_Instance* noticeText;
    int32_t lastScreenWidth;
    int32_t lastScreenHeight;
    VexelEngine::GameObject_Instance* highlightPanel;
    VexelEngine::GameObject_Instance* highlightZoom;
    VexelEngine::GameObject_Instance* highlightFrame;
    VexelEngine::GameObject_Instance* highlightButton;
    UILabel_Instance* highlightCaption;
    KitTextureWidget_Instance* highlightTexture;
    MenuScreen_Instance* screenshotScreen;  // a ScreenshotScreen
    MenuScreen_Instance* settingsScreen;    // the main menu's settings entry opens it
    MenuScreen_Instance* secondaryScreen;   // the main menu's further screen
};

struct MenuHub_Statics
{
    ManagedBool overlayOpen;
    ManagedBool highlightShown;
    int32_t hubLayer;
    VexelEngine::GameObject_Instance* lastSelection;
    VexelEngine::GameObject_Instance* returnTarget;  // ReturnTarget: the screen object the menus reopen after a run or the editor
    ManagedList* selectionStack;  // List<GameObject>, top last
    VexelEngine::GameObject_Instance* selectedObject;
    MenuHub_Instance* instance;
    ManagedList* screenStack;     // List<MenuScreen>, top last
    // The axis names the menus read each frame, made once so a frame allocates nothing.
    ManagedString* steerAxisName;
    ManagedString* riseAxisName;
};

// The cached steering and rise axis names.
ManagedString* MenuHubSteerAxisName();
ManagedString* MenuHubRiseAxisName();

extern ManagedClassRecord MenuHub_Class;

MenuHub_Statics* MenuHubStatics();
void ResetMenuHubStatics();

// Root, screen stack and named objects.
MenuHub_Instance* MenuHub_GetInstance(void*, const MethodRecord* method);
// GetInstance without the missing-root error, for callers to whom a scene without menus is normal.
MenuHub_Instance* MenuHub_FindInstance();
void MenuHub_ShowScreen(void*, MenuScreen_Instance* screen, ManagedBool push, const MethodRecord* method);
MenuScreen_Instance* MenuHub_GetTopScreen(void*, const MethodRecord* method);
void MenuHub_RestoreTopScreenFocus(void*, const MethodRecord* method);
void MenuHub_SendMessageToObject(void*, ManagedString* objectName, const MethodRecord* method);
void MenuHub_SetLabelTextByName(void*, ManagedString* objectName, ManagedString* text, const MethodRecord* method);
ManagedBool MenuHub_IsOverlayOpen(void*, const MethodRecord* method);
ManagedBool MenuHub_IsPromptActive(void*, const MethodRecord* method);
void MenuHub_EndNotice(void*, const MethodRecord* method);
// The world selected on the world selection screen while its object is active itself (read
// quietly), else null.
struct WorldEntry_Instance* MenuHub_GetSelectedWorld(void*, const MethodRecord* method);

// Instance operations of the root.
void MenuHub_ctor(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_Init(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_Start(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_Update(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_OnGameStateChanged(MenuHub_Instance* self, int32_t state, const MethodRecord* method);
void MenuHub_ShowHighlight(MenuHub_Instance* self, VexelEngine::GameObject_Instance* target, ManagedString* caption, ManagedBool showButton, float zoom,
                           const MethodRecord* method);
void MenuHub_HideHighlight(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_OnHighlightButton(MenuHub_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MenuHub_ShowNotice(MenuHub_Instance* self, ManagedString* title, ManagedString* text, const MethodRecord* method);
void MenuHub_BroadcastToMenus(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_HideSidePanel(MenuHub_Instance* self, const MethodRecord* method);
VexelEngine::GameObject_Instance* MenuHub_TakeDetachedObject(MenuHub_Instance* self, const MethodRecord* method);
VexelEngine::Component_Instance* MenuHub_GetCraft(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_ActivateHeldPanel(MenuHub_Instance* self, const MethodRecord* method);

// The modal boxes (the message box's kinds are MessageBox's).
void MenuHub_ShowMessageBox(MenuHub_Instance* self, ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* callback1,
                            ManagedDelegate* callback2, ManagedDelegate* callback3, const MethodRecord* method);
// The validator is a MessageBox/TextCheck (entered text -> message text).
void MenuHub_ShowMessageBoxEx(MenuHub_Instance* self, ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* validator,
                              ManagedDelegate* cancel, const MethodRecord* method);
ManagedBool MenuHub_IsMessageBoxShown(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_HideMessageBoxes(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_ShowSliderBox(MenuHub_Instance* self, ManagedString* title, int32_t steps, ManagedDelegate* onValue, ManagedDelegate* onCancel, float value,
                           float minimum, float maximum, const MethodRecord* method);

// Focus and controller navigation (MenuHubFocus.cpp).
VexelEngine::GameObject_Instance* MenuHub_GetSelectedObject(void*, const MethodRecord* method);
void MenuHub_SelectObject(void*, VexelEngine::GameObject_Instance* gameObject, const MethodRecord* method);
void MenuHub_NoteSelection(void*, VexelEngine::GameObject_Instance* gameObject, const MethodRecord* method);
// The kit's navigation axes are answered from the controls' steering and rise axes, the others
// as they are named; all through the controls manager's per-frame cache.
float MenuHub_GetAxis(void*, ManagedString* axisName, const MethodRecord* method);
void MenuHub_SetControllerMode(MenuHub_Instance* self, ManagedBool on, const MethodRecord* method);
void MenuHub_OpenOverlay(void*, const MethodRecord* method);
void MenuHub_CloseOverlay(void*, const MethodRecord* method);
void MenuHub_PushSelection(void*, const MethodRecord* method);
void MenuHub_PopSelection(void*, const MethodRecord* method);
void MenuHub_SetModalFocus(MenuHub_Instance* self, VexelEngine::GameObject_Instance* control, const MethodRecord* method);
void MenuHub_ClearModalFocus(MenuHub_Instance* self, const MethodRecord* method);
ManagedObjectHeader* MenuHub_KeepModalFocus(MenuHub_Instance* self, const MethodRecord* method);
void MenuHub_RestartNamedCoroutine(MenuHub_Instance* self, float seconds, const MethodRecord* method);
ManagedObjectHeader* MenuHub_BlockInput(MenuHub_Instance* self, float seconds, const MethodRecord* method);
void MenuHub_StartSubmitKeySync(MenuHub_Instance* self, const MethodRecord* method);
ManagedObjectHeader* MenuHub_SubmitKeySync(MenuHub_Instance* self, const MethodRecord* method);
// The two kit hooks (selection and axis) the root gives the kit at Init.
void MenuHub_InstallKitHooks();

void DefineMenuHubClass(ManagedImage* image);
// The focus side's method records and its routine classes (MenuHubFocus.cpp).
void DefineMenuHubFocusRoutines(ManagedImage* image);
void AddMenuHubFocusMethods(ManagedClassBuilder& builder);
