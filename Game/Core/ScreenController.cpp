#include "Game/Core/ScreenController.h"
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/NameMaps.h"
#include "Game/Core/SkyController.h"
#include "Game/Menus/RunHudScreen.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Transforms/Transform.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace VexelEngine;

ManagedClassRecord ScreenController_Class;
ManagedClassRecord ScreenMessage_Class;

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_CameraParam[] = {&Camera_Class};
    ManagedClassRecord* const s_ComponentParam[] = {&Component_Class};
    ManagedClassRecord* const s_FlashParams[] = {&::String_Class, &::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class,
                                                 &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_MessageParams[] = {&::String_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_TwoFloats[] = {&::Single_Class, &::Single_Class};
    MethodRecord s_Ctor = MakeMethod<&ScreenController_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&ScreenController_GetInstance>("GetInstance", kStatic, &ScreenController_Class),
        MakeMethod<&ScreenController_Init>("Init"),
        MakeMethod<&ScreenController_UpdateGuiScale>("UpdateGuiScale"),
        WithParameterClasses(MakeMethod<&ScreenController_OnStateChanged>("OnStateChanged"), s_Int),
        MakeMethod<&ScreenController_Update>("Update"),
        WithParameterClasses(MakeMethod<&ScreenController_OnApplicationFocus>("OnApplicationFocus"), s_Bool),
        WithParameterClasses(MakeMethod<&ScreenController_SetFullScreen>("SetFullScreen"), s_Bool),
        WithParameterClasses(MakeMethod<&ScreenController_FitCameraToScreen>("FitCameraToScreen", kStatic), s_CameraParam),
        WithParameterClasses(MakeMethod<&ScreenController_FlashScreen>("FlashScreen", kStatic), s_FlashParams),
        MakeMethod<&ScreenController_WhiteFlash>("WhiteFlash", kStatic),
        MakeMethod<&ScreenController_GetSolidTexture>("GetSolidTexture", 0, &Texture2D_Class),
        WithParameterClasses(MakeMethod<&ScreenController_ClearFlash>("ClearFlash", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&ScreenController_AddMessage>("AddMessage"), s_MessageParams),
        MakeMethod<&ScreenController_UpdateMessages>("UpdateMessages"),
        WithParameterClasses(MakeMethod<&ScreenController_DrawMessages>("DrawMessages"), s_TwoFloats),
        WithParameterClasses(MakeMethod<&ScreenController_SetStatusKey>("SetStatusKey"), s_Text),
        MakeMethod<&ScreenController_RefreshStatusText>("RefreshStatusText"),
        WithParameterClasses(MakeMethod<&ScreenController_FadeValueA>("FadeValueA", 0, &IEnumerator_Class), s_TwoFloats),
        WithParameterClasses(MakeMethod<&ScreenController_FadeValueB>("FadeValueB", 0, &IEnumerator_Class), s_TwoFloats),
        MakeMethod<&ScreenController_WaitForRelease>("WaitForRelease", 0, &IEnumerator_Class),
        MakeMethod<&ScreenController_WaitWhileBusy>("WaitWhileBusy", 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&ScreenController_FocusControl>("FocusControl"), s_Text),
        MakeMethod<&ScreenController_GetFocusedControl>("GetFocusedControl", 0, &::String_Class),
        WithParameterClasses(MakeMethod<&ScreenController_IsConfirmOn>("IsConfirmOn", 0, &::Boolean_Class), s_Text),
        WithParameterClasses(MakeMethod<&ScreenController_SetCraft>("SetCraft"), s_ComponentParam),
        MakeMethod<&ScreenController_CaptureScreenshot>("CaptureScreenshot", kStatic),
        WithParameterClasses(MakeMethod<&ScreenController_OpenExternalLink>("OpenExternalLink", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&ScreenController_GetPageName>("GetPageName", kStatic, &::String_Class), s_Text),
        MakeMethod<&ScreenController_Replay>("Replay", kStatic),
    };

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }
    float DeltaTime() { return VEXEL_ICALL(Time_get_deltaTime)(); }

    bool InRun(ScreenController_Instance* self) { return WidgetKit::Alive(self->gameManager) && self->gameManager->state == 1; }

    bool Button(ManagedBool (*read)(void*, ManagedString*, const MethodRecord*), const char* name)
    {
        return read(nullptr, Game::Text(name), nullptr) != 0;
    }

    // The camera whose rect the GUI follows: the game manager's own, else the main camera.
    Camera_Instance* GuiCamera(ScreenController_Instance* self)
    {
        if (WidgetKit::Alive(self->gameManager))
            if (auto* camera = WidgetKit::FindComponent<Camera_Instance>(WidgetKit::GameObjectOf(self->gameManager), &Camera_Class))
                return camera;
        Camera_Instance* main = Camera_get_main(nullptr, nullptr);
        return WidgetKit::Alive(main) ? main : nullptr;
    }

    bool Contains(ManagedString* text, const char* part) { return String_Contains(text, Game::Text(part), nullptr) != 0; }

    Transform_Instance* NamedTransform(const char* name)
    {
        GameObject_Instance* object = GameObject_Find(nullptr, Game::Text(name), nullptr);
        return WidgetKit::Alive(object) ? WidgetKit::TransformOf(object) : nullptr;
    }

    // The debug free-look: the key toggles it (the smoothed delta starts again from zero); while
    // it is on the pivot turns with the cursor and the camera moves on its line to the pivot.
    void FreeLook(ScreenController_Instance* self)
    {
        if (Input_GetKeyDownInt(nullptr, kScreenFreeLookKey, nullptr) != 0)
        {
            self->freeLook = self->freeLook != 0 ? 0 : 1;
            self->smoothedCursorDelta = Vector3{0.0f, 0.0f, 0.0f};
        }
        if (self->freeLook == 0)
            return;
        Transform_Instance* pivot = NamedTransform(kScreenFreeLookPivotName);
        if (pivot != nullptr)
        {
            Transform_Rotate_Axis(pivot, Vector3{1.0f, 0.0f, 0.0f}, self->smoothedCursorDelta.y * kScreenFreeLookDegreesPerUnit, nullptr);
            Transform_Rotate_Axis(pivot, Vector3{0.0f, 1.0f, 0.0f}, self->smoothedCursorDelta.x * kScreenFreeLookDegreesPerUnit, nullptr);
        }
        const float zoom = InputBinder_GetAxis(nullptr, Game::Text(kScreenFreeLookZoomAxis), nullptr);
        Transform_Instance* camera = NamedTransform(kScreenFreeLookCameraName);
        // The camera's line needs the pivot's position: without a pivot it stays.
        if (camera == nullptr || pivot == nullptr || zoom == 0.0f)
            return;
        const Vector3 at = Transform_get_position(camera, nullptr);
        Vector3 away = Vector3_op_Subtraction(nullptr, at, Transform_get_position(pivot, nullptr), nullptr);
        away = Vector3_get_normalized(&away, nullptr);
        Transform_set_position(camera, Vector3_op_Addition(nullptr, at, Vector3_op_Multiply(nullptr, away, -zoom, nullptr), nullptr), nullptr);
    }

    std::string TimeStampName()
    {
        ManagedDateTime now = DateTime_get_Now(nullptr, nullptr);
        char name[64];
        std::snprintf(name, sizeof(name), "%04d-%02d-%02d_%02d-%02d-%02d", DateTime_get_Year(&now, nullptr), DateTime_get_Month(&now, nullptr),
                      DateTime_get_Day(&now, nullptr), DateTime_get_Hour(&now, nullptr), DateTime_get_Minute(&now, nullptr),
                      DateTime_get_Second(&now, nullptr));
        return name;
    }
}

ScreenController_Statics* ScreenControllerStatics() { return WidgetKit::StaticsOf<ScreenController_Statics>(ScreenController_Class); }

void ScreenController_ctor(ScreenController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_ctor(self, nullptr);
    self->constructed = 1;
    self->infoRect = Rect{1135.0f, 10.0f, 100.0f, 70.0f};
    self->nameMaps = NewNameMaps();
    self->messages = WidgetKit::NewList(&ScreenMessage_Class);
}

ScreenController_Instance* ScreenController_GetInstance(void*, const MethodRecord*)
{
    ScreenController_Statics* statics = ScreenControllerStatics();
    if (WidgetKit::Alive(statics->instance))
        return statics->instance;
    statics->instance = nullptr;
    GameObject_Instance* tagged = GameObject_FindGameObjectWithTag(nullptr, Game::Text(kScreenControllerTag), nullptr);
    if (WidgetKit::Alive(tagged))
        statics->instance = WidgetKit::FindComponent<ScreenController_Instance>(tagged, &ScreenController_Class);
    return statics->instance;
}

void ScreenController_Init(ScreenController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (Application_get_isPlaying(nullptr, nullptr) == 0)
        return;
    self->gameManager = GameSession_GetInstance(nullptr, nullptr);
    ScreenController_UpdateGuiScale(self, nullptr);
    self->statusText = nullptr;
    auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(holder, Game::Text(kScreenAuxObjectName), nullptr);
    if (WidgetKit::Alive(self->gameManager) && WidgetKit::Alive(self->gameManager->rootTransform))
        Transform_set_parent(WidgetKit::TransformOf(holder), self->gameManager->rootTransform, nullptr);
    self->auxiliary = GameObject_AddComponent(holder, TypeFromHandle(&MonoBehaviour_Class), nullptr);
    GameObject_SetActive(holder, 0, nullptr);
}

void ScreenController_UpdateGuiScale(ScreenController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t width = VEXEL_ICALL(Screen_get_width)();
    const int32_t height = VEXEL_ICALL(Screen_get_height)();
    self->lastScreenWidth = width;
    self->lastScreenHeight = height;
    Camera_Instance* camera = GuiCamera(self);
    if (camera == nullptr || height <= 0)
        return;
    const Rect rect = Camera_get_rect(camera, nullptr);
    // A zero-height viewport has no GUI to scale; keep the last scale rather than divide by zero.
    if (rect.height <= 0.0f)
        return;
    self->guiScale = float(height) * rect.height / kGuiReferenceHeight;
    self->guiWidth = float(width) / self->guiScale;
    self->guiHeight = float(height) / self->guiScale;
    self->guiRect = Rect{rect.x * self->guiWidth, rect.y * self->guiHeight, rect.width * self->guiWidth + 1.0f, rect.height * self->guiHeight + 1.0f};
    Camera_Instance* main = Camera_get_main(nullptr, nullptr);
    const float h = (WidgetKit::Alive(main) ? Camera_get_rect(main, nullptr).height : rect.height) * float(height);
    self->viewportRect = Rect{0.0f, (float(height) - h) / 2.0f, float(width), h};
}

void ScreenController_OnStateChanged(ScreenController_Instance* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    self->pauseCooldown = RealTime();
    if (state == 0 || state == 3)
        ScreenController_UpdateGuiScale(self, nullptr);
    if (state == 1 || state == 3)
        self->statusText = nullptr;
}

void ScreenController_Update(ScreenController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (VEXEL_ICALL(Screen_get_width)() != self->lastScreenWidth || VEXEL_ICALL(Screen_get_height)() != self->lastScreenHeight)
        ScreenController_UpdateGuiScale(self, nullptr);

    const Vector3 previous = self->cursor;
    const Vector3 mouse = Input_get_mousePosition(nullptr, nullptr);
    const float scale = self->guiScale > 0.0f ? self->guiScale : 1.0f;
    self->cursor = Vector3{mouse.x / scale - self->guiRect.x, self->guiRect.height - (mouse.y / scale - self->guiRect.y), mouse.z};
    self->cursorDelta = Vector3{self->cursor.x - previous.x, self->cursor.y - previous.y, self->cursor.z - previous.z};
    float k = DeltaTime() * 3.0f;
    if (k == 0.0f)
        k = 0.01f;
    const Vector3 d = self->cursorDelta, s = self->smoothedCursorDelta;
    self->smoothedCursorDelta = Vector3{d.x * k + s.x * (1.0f - k), d.y * k + s.y * (1.0f - k), d.z * k + s.z * (1.0f - k)};

    const bool fullScreen = VEXEL_ICALL(Screen_get_fullScreen)() != 0;
    if (!fullScreen && self->windowedAllowed == 0 && self->wasFullScreen != 0 && InRun(self))
    {
        self->wasFullScreen = 0;
        Game::Log(kScreenLeftFullScreenMessage);
        // Pressed as the in-run display's pause button; without a display the session pauses alone.
        MenuHub_Instance* hub = WidgetKit::Alive(self->gameManager) ? self->gameManager->menuHub : nullptr;
        auto* hud = WidgetKit::Alive(hub) ? static_cast<RunHudScreen_Instance*>(IsInst(hub->runHud, &RunHudScreen_Class)) : nullptr;
        if (WidgetKit::Alive(hud) && GameSession_GetInstance(nullptr, nullptr) == self->gameManager)
            RunHudScreen_OnPauseClicked(hud, nullptr, nullptr);
        else
            GameSession_SetPaused(self->gameManager, 1, nullptr);
        self->pauseCooldown = RealTime() + kPauseCooldownAfterWindowed;
    }
    self->wasFullScreen = fullScreen ? 1 : 0;

    self->confirmHeld = Button(&InputBinder_GetButton, kMenuConfirmBinding) ? 1 : 0;
    ScreenController_UpdateMessages(self, nullptr);

    const bool escape = Input_GetKeyDownInt(nullptr, kScreenEscapeKey, nullptr) != 0;
    const bool down = Button(&InputBinder_GetButtonDown, kScreenPauseBinding) || escape;
    const bool up = Button(&InputBinder_GetButtonUp, kScreenBackBinding) || escape;
    if (RealTime() > self->pauseCooldown && (down || (up && self->windowedAllowed != 0)) && InRun(self))
    {
        MenuHub_Instance* hub = WidgetKit::Alive(self->gameManager->menuHub) ? self->gameManager->menuHub : nullptr;
        if (hub != nullptr && MenuHub_IsMessageBoxShown(hub, nullptr) != 0)
            MenuHub_HideMessageBoxes(hub, nullptr);
        else
            GameSession_SetPaused(self->gameManager, self->gameManager->paused != 0 ? 0 : 1, nullptr);
    }

    if (Button(&InputBinder_GetButtonDown, kScreenshotBinding))
        ScreenController_CaptureScreenshot(nullptr, nullptr);

    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        FreeLook(self);
}

void ScreenController_OnApplicationFocus(ScreenController_Instance* self, ManagedBool hasFocus, const MethodRecord*)
{
    NullCheck(self);
    if (Application_get_isEditor(nullptr, nullptr) != 0)
        return;
    if (hasFocus == 0)
    {
        if (MenuHub_IsOverlayOpen(nullptr, nullptr) != 0)
            self->suspendedBeforeFocusLoss = 1;
        else
        {
            self->suspendedBeforeFocusLoss = 0;
            MenuHub_OpenOverlay(nullptr, nullptr);
        }
    }
    else if (self->suspendedBeforeFocusLoss == 0)
        MenuHub_CloseOverlay(nullptr, nullptr);
    if (!WidgetKit::Alive(self->gameManager))
        return;
    if (self->gameManager->state == 1)
    {
        if (hasFocus == 0)
            GameSession_SetPaused(self->gameManager, 1, nullptr);
    }
    else
        GameSession_SetPaused(self->gameManager, hasFocus != 0 ? 0 : 1, nullptr);
}

void ScreenController_SetFullScreen(ScreenController_Instance* self, ManagedBool on, const MethodRecord*)
{
    NullCheck(self);
    self->wasFullScreen = on != 0 ? 1 : 0;
    VEXEL_ICALL(Screen_set_fullScreen)(on != 0 ? 1 : 0);
    if (on != 0)
    {
        const Resolution display = VEXEL_ICALL(Screen_get_currentResolution)();
        Screen_SetResolution(nullptr, display.width, display.height, 1, nullptr);
        AnalyticsTracker_LogScreen(nullptr, Game::Text(kScreenFullScreenName), nullptr);
    }
    Application_set_runInBackground(nullptr, 0, nullptr);
    ScreenController_UpdateGuiScale(self, nullptr);
}

void ScreenController_FitCameraToScreen(void*, Camera_Instance* camera, const MethodRecord*)
{
    NullCheck(camera);
    const int32_t height = VEXEL_ICALL(Screen_get_height)();
    if (height <= 0)
        return;
    const float f = (float(VEXEL_ICALL(Screen_get_width)()) / float(height)) / kCameraFitAspect;
    if (f < 1.0f)
        Camera_set_rect(camera, Rect{0.0f, (1.0f - f) * 0.5f, 1.0f, f}, nullptr);
}

void ScreenController_AddMessage(ScreenController_Instance* self, ManagedString* text, float x, float y, const MethodRecord*)
{
    NullCheck(self);
    StaticConstructorGuard(&ScreenMessage_Class);
    auto* message = static_cast<ScreenMessage_Instance*>(NewManagedObject(&ScreenMessage_Class));
    message->x = x;
    message->y = y;
    message->text = text;
    message->timeLeft = WidgetKit::StaticsOf<ScreenMessage_Statics>(ScreenMessage_Class)->defaultLifetime;
    message->alpha = 1.0f;
    List_Add(self->messages, message);
}

void ScreenController_UpdateMessages(ScreenController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const float dt = DeltaTime();
    for (int32_t i = List_get_Count(self->messages) - 1; i >= 0; --i)
    {
        auto* message = List_get_Item<ScreenMessage_Instance*>(self->messages, i);
        message->timeLeft -= dt;
        if (message->timeLeft <= 0.0f)
            List_RemoveAt<ScreenMessage_Instance*>(self->messages, i);
        else
            message->y -= kScreenMessageRise * dt;
    }
}

void ScreenController_DrawMessages(ScreenController_Instance* self, float width, float height, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = List_get_Count(self->messages);
    if (count == 0)
        return;
    GUIStyle_Instance* style = GUIStyle_op_Implicit(nullptr, Game::Text(kScreenMessageStyle), nullptr);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* message = List_get_Item<ScreenMessage_Instance*>(self->messages, i);
        GUI_Label_TextStyle(nullptr, Rect{message->x * width, message->y * height, kScreenMessageWidth, kScreenMessageHeight}, message->text, style,
                            nullptr);
    }
}

void ScreenController_SetStatusKey(ScreenController_Instance* self, ManagedString* key, const MethodRecord*)
{
    NullCheck(self);
    self->statusText = nullptr;
    if (key == nullptr || self->nameMaps == nullptr)
        return;
    if (NameMapEntry_Instance* entry = NameMaps_Lookup(self->nameMaps, key, nullptr))
        self->statusText = IsInst<ManagedString>(ArrayElement<ManagedObjectHeader*>(entry->values, 0), &::String_Class);
}

void ScreenController_RefreshStatusText(ScreenController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    std::string key;
    if (self->busy != 0)
        key = kScreenStatusBusyKey;
    else if (WidgetKit::Alive(self->gameManager))
        switch (self->gameManager->state)
        {
            case 0: key = std::string(kScreenStatusMenuKey) + "0"; break;
            case 2: key = kScreenStatusRunOverKey; break;
            case 1:
            case 3:
                if (self->windowedAllowed != 0)
                    key = kScreenStatusWindowedKey;
                break;
            default: break;
        }
    ScreenController_SetStatusKey(self, key.empty() ? nullptr : Game::Text(key), nullptr);
}

void ScreenController_FocusControl(ScreenController_Instance* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    self->focusedControl = name;
}

ManagedString* ScreenController_GetFocusedControl(ScreenController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->focusedControl;
}

ManagedBool ScreenController_IsConfirmOn(ScreenController_Instance* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    return String_op_Equality(nullptr, self->focusedControl, name, nullptr) != 0 && self->confirmHeld != 0 ? 1 : 0;
}

void ScreenController_SetCraft(ScreenController_Instance* self, Component_Instance* craft, const MethodRecord*)
{
    NullCheck(self);
    self->craft = craft;
}

void ScreenController_CaptureScreenshot(void*, const MethodRecord*)
{
    int32_t superSize = 1;
    for (int32_t key : {kScreenLeftShiftKey, kScreenRightShiftKey})
        if (Input_GetKeyInt(nullptr, key, nullptr) != 0)
        {
            Game::Log(kScreenshotShiftMessage);
            superSize = 2;
        }
    ManagedString* documents = Environment_GetFolderPath(nullptr, SpecialFolder_Personal, nullptr);
    ManagedString* folder = Path_Combine(nullptr, documents, Game::Text(kScreenshotFolderName), nullptr);
    if (Directory_Exists(nullptr, folder, nullptr) == 0)
    {
        Game::Log(kScreenshotFolderMessage + Game::Utf8(folder));
        Directory_CreateDirectory(nullptr, folder, nullptr);
    }
    // The engine writes into the documents folder itself, so it takes the name inside it.
    const std::string name = std::string(kScreenshotFolderName) + "/" + TimeStampName() + kScreenshotExtension;
    Application_CaptureScreenshot(nullptr, Game::Text(name), superSize, nullptr);
}

void ScreenController_OpenExternalLink(void*, ManagedString* url, const MethodRecord*)
{
    NullCheck(url);
    Game::Log(kScreenOpenLinkMessage + Game::Utf8(url));
    if (Application_get_isWebPlayer(nullptr, nullptr) != 0)
    {
        ManagedString* page = Application_get_absoluteURL(nullptr, nullptr);
        if (String_IsNullOrEmpty(nullptr, page, nullptr) == 0 && Contains(url, kLinkPageMarker))
        {
            const char* separator = Contains(url, kLinkQueryStart) ? kLinkQuerySeparator : kLinkQueryStart;
            url = String_Concat3(nullptr, url, Game::Text(std::string(separator) + kLinkPageParameter), ScreenController_GetPageName(nullptr, page, nullptr),
                                 nullptr);
        }
    }
    Application_OpenURL(nullptr, url, nullptr);
}

namespace
{
    // The session's sky while both live, else null.
    SkyController_Instance* SessionSky()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr)
            return nullptr;
        auto* sky = IsInst<SkyController_Instance>(session->sky, &SkyController_Class);
        return WidgetKit::Alive(sky) ? sky : nullptr;
    }

    int32_t ToChannel(float value) { return int32_t(std::lround(value * 255.0f)); }
}

void ScreenController_FlashScreen(void*, ManagedString* tag, float r, float g, float b, float a, float blendIn, float duration,
                                  float blendOut, const MethodRecord*)
{
    SkyController_Instance* sky = SessionSky();
    if (sky == nullptr)
        return;
    ColorOverride_Instance* request = NewColorOverride();
    request->screencolor = NewColorData(ToChannel(r), ToChannel(g), ToChannel(b), ToChannel(a));
    request->override_screencolor = 1;
    request->duration = duration;
    request->blendweight = 1.0f;
    request->blendintime = blendIn;
    request->blendouttime = blendOut;
    if (tag != nullptr)
        request->tag = tag;
    SkyController_PushOverride(sky, request, nullptr);
    SkyController_Blend(sky, kFlashFirstBlend, nullptr);
}

void ScreenController_WhiteFlash(void*, const MethodRecord*)
{
    ScreenController_FlashScreen(nullptr, nullptr, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, kWhiteFlashHold, kWhiteFlashFadeOut, nullptr);
}

void ScreenController_ClearFlash(void*, ManagedString* tag, const MethodRecord*)
{
    if (SkyController_Instance* sky = SessionSky())
        SkyController_RemoveOverride(sky, tag, nullptr);
}

void ScreenController_Replay(void*, const MethodRecord*)
{
    if (GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr))
        GameSession_Replay(session, nullptr);
}

ManagedString* ScreenController_GetPageName(void*, ManagedString* url, const MethodRecord*)
{
    NullCheck(url);
    ManagedString* scheme = Game::Text(kLinkSchemeSeparator);
    const int32_t at = String_IndexOf_String(url, scheme, nullptr);
    if (at >= 0)
        url = String_Substring_Start(url, at + String_get_Length(scheme, nullptr), nullptr);
    const int32_t slash = String_IndexOf(url, ManagedChar('/'), nullptr);
    if (slash >= 0)
        url = String_Substring(url, 0, slash, nullptr);
    const int32_t dot = String_LastIndexOf_String(url, Game::Text("."), nullptr);
    if (dot >= 0)
        url = String_Substring(url, 0, dot, nullptr);
    return url;
}

Object_Instance* ScreenController_GetSolidTexture(ScreenController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->solidTexture))
    {
        auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
        Texture2D_ctor(texture, 1, 1, nullptr);
        Texture2D_SetPixel(texture, 0, 0, Color{1.0f, 1.0f, 1.0f, 1.0f}, nullptr);
        Texture2D_Apply_Default(texture, nullptr);
        self->solidTexture = texture;
    }
    return self->solidTexture;
}

void ScreenController_ClearConfirmHeld()
{
    if (ScreenController_Instance* controller = ScreenController_GetInstance(nullptr, nullptr))
        controller->confirmHeld = 0;
}

namespace
{
    ManagedClassRecord s_Routine_Class;

    enum ScreenRoutineKind : int32_t
    {
        kRoutineFadeA = 0,
        kRoutineFadeB = 1,
        kRoutineWaitForRelease = 2,
        kRoutineWaitWhileBusy = 3,
    };

    struct ScreenRoutine : ManagedObjectHeader
    {
        ScreenController_Instance* controller;
        int32_t kind;
        float target;
        float duration;
        float remaining;
        float start;
        int32_t state;
        ManagedObjectHeader* current;
    };

    ScreenRoutine* NewRoutine(ScreenController_Instance* self, int32_t kind, float target = 0.0f, float duration = 0.0f)
    {
        NullCheck(self);
        auto* routine = static_cast<ScreenRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->controller = self;
        routine->kind = kind;
        routine->target = target;
        routine->duration = duration;
        return routine;
    }

    ManagedBool FadeStep(ScreenRoutine* self)
    {
        float& value = self->kind == kRoutineFadeA ? self->controller->fadeValueA : self->controller->fadeValueB;
        if (self->state == 0)
        {
            self->state = 1;
            self->start = value;
            self->remaining = self->duration;
            // No time to fade over: the value is the target at once.
            if (!(self->duration > 0.0f))
            {
                value = self->target;
                return 0;
            }
        }
        if (self->remaining > 0.0f)
        {
            self->remaining = std::max(0.0f, self->remaining - DeltaTime());
            value = Mathf_SmoothStep(nullptr, self->start, self->target, (self->duration - self->remaining) / self->duration, nullptr);
            self->current = NewManagedObject(&WaitForEndOfFrame_Class);
            return 1;
        }
        return 0;
    }

    ManagedBool Routine_MoveNext(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        switch (self->kind)
        {
            case kRoutineFadeA:
            case kRoutineFadeB: return FadeStep(self);
            case kRoutineWaitForRelease:
                if (self->state == 0)
                {
                    self->state = 1;
                    self->controller->waiting = 1;
                }
                return self->controller->waiting;
            default:
                if (self->controller->busy == 0)
                    return 0;
                self->current = NewManagedObject(&WaitForEndOfFrame_Class);
                return 1;
        }
    }
    ManagedObjectHeader* Routine_get_Current(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(ScreenRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

ManagedObjectHeader* ScreenController_FadeValueA(ScreenController_Instance* self, float target, float duration, const MethodRecord*)
{
    return NewRoutine(self, kRoutineFadeA, target, duration);
}

ManagedObjectHeader* ScreenController_FadeValueB(ScreenController_Instance* self, float target, float duration, const MethodRecord*)
{
    return NewRoutine(self, kRoutineFadeB, target, duration);
}

ManagedObjectHeader* ScreenController_WaitForRelease(ScreenController_Instance* self, const MethodRecord*)
{
    return NewRoutine(self, kRoutineWaitForRelease);
}

ManagedObjectHeader* ScreenController_WaitWhileBusy(ScreenController_Instance* self, const MethodRecord*)
{
    return NewRoutine(self, kRoutineWaitWhileBusy);
}

namespace
{
    void ScreenMessage_cctor(void*, const MethodRecord*) { WidgetKit::StaticsOf<ScreenMessage_Statics>(ScreenMessage_Class)->defaultLifetime = kScreenMessageLifetime; }
    MethodRecord s_MessageCctor = MakeMethod<&ScreenMessage_cctor>(".cctor", kStatic);
}

void DefineScreenControllerClass(ManagedImage* image)
{
    {
        using T = ScreenMessage_Instance;
        ManagedClassBuilder(image, ScreenMessage_Class, "", "ScreenMessage", &::Object_Class, sizeof(T))
            .Field("x", offsetof(T, x), kTypeR4, &::Single_Class)
            .Field("y", offsetof(T, y), kTypeR4, &::Single_Class)
            .Field("text", offsetof(T, text), kTypeString, &::String_Class)
            .Field("timeLeft", offsetof(T, timeLeft), kTypeR4, &::Single_Class)
            .Field("alpha", offsetof(T, alpha), kTypeR4, &::Single_Class)
            .StaticField("defaultLifetime", offsetof(ScreenMessage_Statics, defaultLifetime), kTypeR4, &::Single_Class)
            .StaticSize(sizeof(ScreenMessage_Statics))
            .StaticConstructor(s_MessageCctor);
    }
    {
        using R = ScreenRoutine;
        ManagedClassBuilder(image, s_Routine_Class, "", "ScreenController/<Routine>", &::Object_Class, sizeof(R))
            .Sealed()
            .Field("controller", offsetof(R, controller), kTypeClass, &ScreenController_Class, kPrivate)
            .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kPrivate)
            .Field("target", offsetof(R, target), kTypeR4, &::Single_Class, kPrivate)
            .Field("duration", offsetof(R, duration), kTypeR4, &::Single_Class, kPrivate)
            .Field("remaining", offsetof(R, remaining), kTypeR4, &::Single_Class, kPrivate)
            .Field("start", offsetof(R, start), kTypeR4, &::Single_Class, kPrivate)
            .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kPrivate)
            .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kPrivate)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
    using T = ScreenController_Instance;
    ManagedClassBuilder builder(image, ScreenController_Class, "", "ScreenController", &MonoBehaviour_Class, sizeof(T));
    builder.Field("cursor", offsetof(T, cursor), kTypeValueType, &Vector3_Class)
        .Field("cursorDelta", offsetof(T, cursorDelta), kTypeValueType, &Vector3_Class)
        .Field("smoothedCursorDelta", offsetof(T, smoothedCursorDelta), kTypeValueType, &Vector3_Class)
        .Field("freeLook", offsetof(T, freeLook), kTypeBoolean, &::Boolean_Class)
        .Field("nameMaps", offsetof(T, nameMaps), kTypeClass, &NameMaps_Class, kPrivate)
        .Field("statusText", offsetof(T, statusText), kTypeString, &::String_Class)
        .Field("solidTexture", offsetof(T, solidTexture), kTypeClass, &Texture2D_Class, kPrivate)
        .Field("auxiliary", offsetof(T, auxiliary), kTypeClass, &Component_Class, kPrivate)
        .Field("constructed", offsetof(T, constructed), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("craft", offsetof(T, craft), kTypeClass, &Component_Class, kPrivate)
        .Field("gameManager", offsetof(T, gameManager), kTypeClass, &GameSession_Class, kPrivate)
        .Field("infoRect", offsetof(T, infoRect), kTypeValueType, &Rect_Class, kPrivate)
        .Field("viewportRect", offsetof(T, viewportRect), kTypeValueType, &Rect_Class)
        .Field("confirmHeld", offsetof(T, confirmHeld), kTypeBoolean, &::Boolean_Class)
        .Field("fadeValueA", offsetof(T, fadeValueA), kTypeR4, &::Single_Class)
        .Field("fadeValueB", offsetof(T, fadeValueB), kTypeR4, &::Single_Class)
        .Field("windowedAllowed", offsetof(T, windowedAllowed), kTypeBoolean, &::Boolean_Class)
        .Field("waiting", offsetof(T, waiting), kTypeBoolean, &::Boolean_Class)
        .Field("busy", offsetof(T, busy), kTypeBoolean, &::Boolean_Class)
        .Field("lastScreenWidth", offsetof(T, lastScreenWidth), kTypeI4, &::Int32_Class, kPrivate)
        .Field("lastScreenHeight", offsetof(T, lastScreenHeight), kTypeI4, &::Int32_Class, kPrivate)
        .Field("wasFullScreen", offsetof(T, wasFullScreen), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("pauseCooldown", offsetof(T, pauseCooldown), kTypeR4, &::Single_Class, kPrivate)
        .Field("guiScale", offsetof(T, guiScale), kTypeR4, &::Single_Class)
        .Field("guiWidth", offsetof(T, guiWidth), kTypeR4, &::Single_Class)
        .Field("guiHeight", offsetof(T, guiHeight), kTypeR4, &::Single_Class)
        .Field("guiRect", offsetof(T, guiRect), kTypeValueType, &Rect_Class)
        .Field("focusedControl", offsetof(T, focusedControl), kTypeString, &::String_Class, kPrivate)
        .Field("suspendedBeforeFocusLoss", offsetof(T, suspendedBeforeFocusLoss), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("messages", offsetof(T, messages), kTypeGenericInst, WidgetKit::ListClassOf(&ScreenMessage_Class), kPrivate)
        .StaticField("instance", offsetof(ScreenController_Statics, instance), kTypeClass, &ScreenController_Class, kPrivate)
        .StaticSize(sizeof(ScreenController_Statics))
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
