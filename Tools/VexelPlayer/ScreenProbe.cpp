#include "Tools/VexelPlayer/ScreenProbe.h"
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/ScreenTintOverlay.h"
#include "Game/Core/SkyController.h"
#include "Game/GameScript.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_ScreenProbe_Class;

    struct ScreenProbe_Instance : MonoBehaviour_Instance
    {
        int32_t checkFrame;
        ManagedBool flashed;
        ManagedBool tintGone;  // the flash's tint has faded to nothing
    };

    void ProbeLog(const std::string& line) { Game::Log(kScreenProbeLogPrefix + line); }

    int32_t FrameCount()
    {
        StaticConstructorGuard(&Time_Class);
        return int32_t(VEXEL_ICALL(Time_get_frameCount)());
    }

    SkyController_Instance* SessionSky()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        auto* sky = session != nullptr ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
        return WidgetKit::Alive(sky) ? sky : nullptr;
    }

    // The controller the session's start-up made from its start-up prefab, found by its tag.
    bool FindScreen()
    {
        ScreenController_Instance* screen = ScreenController_GetInstance(nullptr, nullptr);
        if (screen == nullptr)
        {
            ProbeLog("no tagged screen controller");
            return false;
        }
        ProbeLog("screen up: " + Game::Utf8(Object_get_name(WidgetKit::GameObjectOf(screen), nullptr)));
        return true;
    }

    void ScreenProbe_LateUpdate(ScreenProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (self->flashed != 0 || session == nullptr || session->state != 1)
            return;
        self->flashed = 1;
        if (!FindScreen())
            return;
        ScreenController_WhiteFlash(nullptr, nullptr);
        ProbeLog(FormatString("white flash at frame %d", FrameCount()));
    }

    void LogPass(float alpha, ScreenTintOverlay_Instance* overlay)
    {
        const Color set{kScreenProbeGuiColour[0], kScreenProbeGuiColour[1], kScreenProbeGuiColour[2], kScreenProbeGuiColour[3]};
        GUI_set_color(nullptr, set, nullptr);
        ScreenTintOverlay_OnGUI(overlay, nullptr);
        const Color after = GUI_get_color(nullptr, nullptr);
        const int active = GameObject_get_activeSelf(WidgetKit::GameObjectOf(overlay), nullptr) != 0 ? 1 : 0;
        ProbeLog(FormatString("pass tint %.6f active %d colour %.6f %.6f %.6f %.6f", double(alpha), active, double(after.r), double(after.g),
                              double(after.b), double(after.a)));
    }

    void ScreenProbe_OnGUI(ScreenProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (Event_get_type(Event_get_current(nullptr, nullptr), nullptr) != kEventRepaint)
            return;
        SkyController_Instance* sky = SessionSky();
        if (sky == nullptr)
            return;
        const int32_t frame = FrameCount();
        if (self->flashed != 0 && self->tintGone == 0)
        {
            const Color tint = SkyController_ApplyScreenOverrides(sky, sky->baseScreenColor, nullptr);
            ProbeLog(FormatString("frame %d tint %.6f %.6f %.6f %.6f", frame, double(tint.r), double(tint.g), double(tint.b), double(tint.a)));
            self->tintGone = tint.a == 0.0f ? 1 : 0;
        }
        ScreenTintOverlay_Instance* overlay = ScreenTintOverlay_GetRegistered(nullptr, nullptr);
        if (frame != self->checkFrame || self->tintGone == 0 || overlay == nullptr)
            return;
        // The overlay's own passes: a faint tint on a switched-on overlay, then none.
        const Color base = sky->baseScreenColor;
        GameObject_SetActive(WidgetKit::GameObjectOf(overlay), 1, nullptr);
        sky->baseScreenColor = Color{1.0f, 1.0f, 1.0f, kScreenProbeFaintAlpha};
        LogPass(kScreenProbeFaintAlpha, overlay);
        sky->baseScreenColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
        LogPass(0.0f, overlay);
        sky->baseScreenColor = base;
    }

    MethodRecord s_LateUpdate = MakeMethod<&ScreenProbe_LateUpdate>("LateUpdate");
    MethodRecord s_OnGUI = MakeMethod<&ScreenProbe_OnGUI>("OnGUI");
}

void DefineScreenProbeClass(ManagedImage* image)
{
    using T = ScreenProbe_Instance;
    ManagedClassBuilder(image, s_ScreenProbe_Class, "Driven", "ScreenProbe", &MonoBehaviour_Class, sizeof(T))
        .Field("checkFrame", offsetof(T, checkFrame), kTypeI4, &::Int32_Class)
        .Field("flashed", offsetof(T, flashed), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("tintGone", offsetof(T, tintGone), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Method(s_LateUpdate)
        .Method(s_OnGUI);
}
