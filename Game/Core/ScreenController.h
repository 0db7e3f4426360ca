// ScreenController: the game's view of the screen. It scales the immediate-mode GUI against a
// reference height of 800 pixels and the camera's viewport, follows the cursor in GUI units with a
// smoothed delta, fits cameras to the screen's aspect, handles the pause key (with its cooldown
// after a state change or leaving full screen), application focus and the menu overlay,
// full screen, screenshots into the documents folder, external links, floating text messages
// drawn as GUI labels, the status text, the confirm-held flag of the focused control, flashes of
// the whole screen through the sky's screen-colour overrides, a debug free-look camera and the
// fade and wait routines callers start on it. One instance, found through its tag.
#pragma once
#include "Game/Core/Input/ControlActions.h"
#include "Game/GameScript.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"

struct GameSession_Instance;
struct NameMaps_Instance;
namespace VexelEngine
{
    struct Camera_Instance;
}

constexpr const char* kScreenControllerTag = "GameController";
constexpr float kGuiReferenceHeight = 800.0f;
// Screens narrower than this aspect get a letterboxed camera.
constexpr float kCameraFitAspect = 1.6f;
// After leaving full screen the pause key is ignored for this long (real seconds).
constexpr float kPauseCooldownAfterWindowed = 0.1f;
constexpr float kScreenMessageLifetime = 0.75f;
constexpr float kScreenMessageRise = 0.1f;
constexpr float kWhiteFlashHold = 0.5f;
constexpr float kWhiteFlashFadeOut = 1.0f;
// A flash is blended this far on push so its first frame already shows it.
constexpr float kFlashFirstBlend = 0.01f;
// The bindings and keys Update reads.
constexpr const char* kScreenPauseBinding = "ScreenPress";
constexpr const char* kScreenBackBinding = "ScreenHold";
constexpr const char* kScreenshotBinding = "ScreenKey";
constexpr int32_t kScreenEscapeKey = 27;
constexpr int32_t kScreenRightShiftKey = 303;
constexpr int32_t kScreenLeftShiftKey = 304;
constexpr const char* kScreenshotFolderName = "Vexel Screenshots";
constexpr const char* kScreenshotExtension = ".png";
constexpr const char* kScreenAuxObjectName = "ScreenControllerAux";
constexpr const char* kScreenFullScreenName = "FullScreen";
constexpr const char* kScreenLeftFullScreenMessage = "ScreenController: left full screen, pausing.";
constexpr const char* kScreenshotShiftMessage = "ScreenController: shift held, screenshot at twice the size.";
constexpr const char* kScreenshotFolderMessage = "ScreenController: creating the screenshot folder ";
constexpr const char* kScreenOpenLinkMessage = "ScreenController: opening ";
// External links opened from a browser page carry the page's name after this marker.
constexpr const char* kLinkPageMarker = "vexel-link";
constexpr const char* kLinkQueryStart = "?";
constexpr const char* kLinkQuerySeparator = "&";
constexpr const char* kLinkPageParameter = "from=";
constexpr const char* kLinkSchemeSeparator = "://";
// Messages are labels of this size (GUI units) in the skin's style of this name.
constexpr const char* kScreenMessageStyle = "label";
constexpr float kScreenMessageWidth = 100.0f;
constexpr float kScreenMessageHeight = 50.0f;
// The status text's keys in the name maps; the menu state's key gets the state's digit appended.
constexpr const char* kScreenStatusBusyKey = "StatusBusy";
constexpr const char* kScreenStatusMenuKey = "StatusMenu";
constexpr const char* kScreenStatusRunOverKey = "StatusRunOver";
constexpr const char* kScreenStatusWindowedKey = "StatusWindowed";
// Debug builds: this key toggles the free-look, which turns the pivot by the smoothed cursor delta
// and moves the camera along its line to the pivot by the zoom axis.
constexpr int32_t kScreenFreeLookKey = 46;  // Period
constexpr float kScreenFreeLookDegreesPerUnit = 0.5f;
constexpr const char* kScreenFreeLookPivotName = "FreeLookPivot";
constexpr const char* kScreenFreeLookCameraName = "FreeLookCamera";
constexpr const char* kScreenFreeLookZoomAxis = kControlScrollAxis;

// One floating text: position as fractions of the GUI size, the text and its time left.
struct ScreenMessage_Instance : ManagedObjectHeader
{
    float x;
    float y;
    ManagedString* text;
    float timeLeft;
    float alpha;
};

struct ScreenMessage_Statics
{
    float defaultLifetime;
};

struct ScreenController_Statics
{
    struct ScreenController_Instance* instance;
};

struct ScreenController_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Vector3 cursor;
    VexelEngine::Vector3 cursorDelta;
    VexelEngine::Vector3 smoothedCursorDelta;
    ManagedBool freeLook;
    NameMaps_Instance* nameMaps;  // the status text's source; empty at construction
    ManagedString* statusText;
    VexelEngine::Object_Instance* solidTexture;  // white, 1 x 1, made on first request
    VexelEngine::Component_Instance* auxiliary;
    ManagedBool constructed;
    VexelEngine::Component_Instance* craft;
    GameSession_Instance* gameManager;
    VexelEngine::Rect infoRect;
    VexelEngine::Rect viewportRect;
    ManagedBool confirmHeld;
    float fadeValueA;
    float fadeValueB;
    ManagedBool windowedAllowed;
    ManagedBool waiting;
    ManagedBool busy;
    int32_t lastScreenWidth;
    int32_t lastScreenHeight;
    ManagedBool wasFullScreen;
    float pauseCooldown;
    float guiScale;
    float guiWidth;
    float guiHeight;
    VexelEngine::Rect guiRect;
    ManagedString* focusedControl;
    ManagedBool suspendedBeforeFocusLoss;
    ManagedList* messages;  // List<ScreenMessage>
};

extern ManagedClassRecord ScreenController_Class;
extern ManagedClassRecord ScreenMessage_Class;

ScreenController_Statics* ScreenControllerStatics();

void ScreenController_ctor(ScreenController_Instance* self, const MethodRecord* method);
// The cached controller while it lives; else the one on the tagged object (cached); else null.
ScreenController_Instance* ScreenController_GetInstance(void*, const MethodRecord* method);
// Play mode only: caches the game manager, scales the GUI, clears the status text and makes the
// hidden auxiliary object under the game manager's root.
void ScreenController_Init(ScreenController_Instance* self, const MethodRecord* method);
// The GUI scale, size and rect from the screen and the camera of the game manager's object (the
// main camera when it has none), and the main camera's viewport in pixels. No camera: nothing.
void ScreenController_UpdateGuiScale(ScreenController_Instance* self, const MethodRecord* method);
void ScreenController_OnStateChanged(ScreenController_Instance* self, int32_t state, const MethodRecord* method);
void ScreenController_Update(ScreenController_Instance* self, const MethodRecord* method);
void ScreenController_OnApplicationFocus(ScreenController_Instance* self, ManagedBool hasFocus, const MethodRecord* method);
void ScreenController_SetFullScreen(ScreenController_Instance* self, ManagedBool on, const MethodRecord* method);
// Letterboxes the camera for screens narrower than 16:10; wider screens leave it alone.
void ScreenController_FitCameraToScreen(void*, VexelEngine::Camera_Instance* camera, const MethodRecord* method);
// Pushes a screen-colour override (channels x 255) to the session's sky and blends it by 0.01 so
// it shows at once. No sky: nothing. A null tag leaves the request's empty tag.
void ScreenController_FlashScreen(void*, ManagedString* tag, float r, float g, float b, float a, float blendIn, float duration,
                                  float blendOut, const MethodRecord* method);
// White, no blend-in, held 0.5 s, fading out over 1 s: run start and the return to the menus.
void ScreenController_WhiteFlash(void*, const MethodRecord* method);
// The sky drops the most recently added override with that tag.
void ScreenController_ClearFlash(void*, ManagedString* tag, const MethodRecord* method);
void ScreenController_AddMessage(ScreenController_Instance* self, ManagedString* text, float x, float y, const MethodRecord* method);
// Ages the messages by the frame time: expired ones go, the others rise.
void ScreenController_UpdateMessages(ScreenController_Instance* self, const MethodRecord* method);
// Inside a GUI pass: each message as a label at its fractions of width and height, in list order.
void ScreenController_DrawMessages(ScreenController_Instance* self, float width, float height, const MethodRecord* method);
// The status text is the first value of the key's name-map entry when that is a text, else null;
// a null key gives null without a lookup.
void ScreenController_SetStatusKey(ScreenController_Instance* self, ManagedString* key, const MethodRecord* method);
// The status text for the busy flag, else the session's state (menus, run over, the windowed-mode
// text in a run or the editor while windowed mode is allowed, else none).
void ScreenController_RefreshStatusText(ScreenController_Instance* self, const MethodRecord* method);
// Coroutines for the caller to start on a behaviour. A fade eases the value from where it is to
// the target over the duration (frame time), one step per end of frame, ending on the target; a
// duration of 0 or less sets the target at once.
ManagedObjectHeader* ScreenController_FadeValueA(ScreenController_Instance* self, float target, float duration, const MethodRecord* method);
ManagedObjectHeader* ScreenController_FadeValueB(ScreenController_Instance* self, float target, float duration, const MethodRecord* method);
// Sets the waiting flag and runs, a frame at a time, until something clears it.
ManagedObjectHeader* ScreenController_WaitForRelease(ScreenController_Instance* self, const MethodRecord* method);
// Runs, one end of frame at a time, while the busy flag is set.
ManagedObjectHeader* ScreenController_WaitWhileBusy(ScreenController_Instance* self, const MethodRecord* method);
void ScreenController_FocusControl(ScreenController_Instance* self, ManagedString* name, const MethodRecord* method);
ManagedString* ScreenController_GetFocusedControl(ScreenController_Instance* self, const MethodRecord* method);
ManagedBool ScreenController_IsConfirmOn(ScreenController_Instance* self, ManagedString* name, const MethodRecord* method);
void ScreenController_SetCraft(ScreenController_Instance* self, VexelEngine::Component_Instance* craft, const MethodRecord* method);
// A PNG of the next frame into the documents folder's screenshot folder (made when missing), named
// by the local time; twice the screen size while a Shift key is held.
void ScreenController_CaptureScreenshot(void*, const MethodRecord* method);
void ScreenController_OpenExternalLink(void*, ManagedString* url, const MethodRecord* method);
// The host of the url without its scheme, path and last label ("http://a.b.com/x" gives "a.b").
ManagedString* ScreenController_GetPageName(void*, ManagedString* url, const MethodRecord* method);
// Static: the game manager's GameSession::Replay (nothing without a game manager).
void ScreenController_Replay(void*, const MethodRecord* method);
// The texture GUI code draws coloured rectangles with: one white texel, made on first request.
VexelEngine::Object_Instance* ScreenController_GetSolidTexture(ScreenController_Instance* self, const MethodRecord* method);
// The menu root opening its overlay clears the flag.
void ScreenController_ClearConfirmHeld();

void DefineScreenControllerClass(ManagedImage* image);
