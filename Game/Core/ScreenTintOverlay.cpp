#include "Game/Core/ScreenTintOverlay.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SkyController.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/IMGUI/GUI.h"

using namespace VexelEngine;

ManagedClassRecord ScreenTintOverlay_Class;

namespace
{
    ScreenTintOverlay_Statics* Guarded() { return ScreenTintOverlayStatics(); }

    MethodRecord s_Awake = MakeMethod<&ScreenTintOverlay_Awake>("Awake");
    MethodRecord s_OnGUI = MakeMethod<&ScreenTintOverlay_OnGUI>("OnGUI");
}

ScreenTintOverlay_Statics* ScreenTintOverlayStatics() { return WidgetKit::StaticsOf<ScreenTintOverlay_Statics>(ScreenTintOverlay_Class); }

ScreenTintOverlay_Instance* ScreenTintOverlay_GetRegistered(void*, const MethodRecord*)
{
    ScreenTintOverlay_Instance* overlay = Guarded()->instance;
    return WidgetKit::Alive(overlay) ? overlay : nullptr;
}

void ScreenTintOverlay_Awake(ScreenTintOverlay_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Guarded()->instance = self;
}

void ScreenTintOverlay_OnGUI(ScreenTintOverlay_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    auto* sky = session != nullptr ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
    if (!WidgetKit::Alive(sky))
        return;
    const Color tint = SkyController_ApplyScreenOverrides(sky, sky->baseScreenColor, nullptr);
    if (tint.a != 0.0f)
    {
        // The screen controller hands out the solid texture; without one there is nothing to draw with.
        ScreenController_Instance* screen = ScreenController_GetInstance(nullptr, nullptr);
        if (screen == nullptr)
            return;
        const Color before = GUI_get_color(nullptr, nullptr);
        GUI_set_color(nullptr, tint, nullptr);
        const Rect area{0.0f, 0.0f, float(VEXEL_ICALL(Screen_get_width)()), float(VEXEL_ICALL(Screen_get_height)())};
        GUI_DrawTexture(nullptr, area, ScreenController_GetSolidTexture(screen, nullptr), nullptr);
        GUI_set_color(nullptr, before, nullptr);
    }
    else
        GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
}

void ResetScreenTintOverlayStatics()
{
    ScreenTintOverlay_Statics* statics = Guarded();
    statics->instance = nullptr;
}

void DefineScreenTintOverlayClass(ManagedImage* image)
{
    using S = ScreenTintOverlay_Statics;
    ManagedClassBuilder(image, ScreenTintOverlay_Class, "", "ScreenTintOverlay", &MonoBehaviour_Class, sizeof(ScreenTintOverlay_Instance))
        .StaticField("instance", offsetof(S, instance), kTypeClass, &ScreenTintOverlay_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .Method(s_Awake)
        .Method(s_OnGUI);
}
