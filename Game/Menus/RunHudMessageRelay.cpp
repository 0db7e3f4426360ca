#include "Game/Menus/RunHudMessageRelay.h"
#include "Game/GameScript.h"
#include "Game/Menus/RunHudScreen.h"

using namespace VexelEngine;

ManagedClassRecord RunHudMessageRelay_Class;

namespace
{
    using Relay = RunHudMessageRelay_Instance;

    // The target must answer the click (as the hub's clicks by name ask of theirs).
    void Click(GameObject_Instance* target)
    {
        if (WidgetKit::Alive(target))
            GameObject_SendMessage(target, Game::Text(WidgetKit::kClickMessage), nullptr, SendMessageOptions_RequireReceiver, nullptr);
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&RunHudMessageRelay_ShowMessagePanel>(kRunHudShowPanelMessage),
        MakeMethod<&RunHudMessageRelay_HideMessagePanel>(kRunHudHidePanelMessage),
        MakeMethod<&RunHudMessageRelay_OnStreakBonus>(kRunHudStreakMessage),
        MakeMethod<&RunHudMessageRelay_OnMultiplierLost>(kRunHudMultiplierLostMessage),
        MakeMethod<&RunHudMessageRelay_ShowPauseHint>(kRunHudPauseHintMessage),
    };
}

void RunHudMessageRelay_ShowMessagePanel(Relay* self, const MethodRecord*)
{
    NullCheck(self);
    Click(self->panelShown);
}

void RunHudMessageRelay_HideMessagePanel(Relay* self, const MethodRecord*)
{
    NullCheck(self);
    Click(self->panelHidden);
}

void RunHudMessageRelay_OnStreakBonus(Relay* self, const MethodRecord*)
{
    NullCheck(self);
    Click(self->streakBonus);
}

void RunHudMessageRelay_OnMultiplierLost(Relay* self, const MethodRecord*)
{
    NullCheck(self);
    Click(self->multiplierLost);
}

void RunHudMessageRelay_ShowPauseHint(Relay* self, const MethodRecord*)
{
    NullCheck(self);
    Click(self->pauseHint);
}

void DefineRunHudMessageRelayClass(ManagedImage* image)
{
    using T = RunHudMessageRelay_Instance;
    ManagedClassBuilder builder(image, RunHudMessageRelay_Class, "", "RunHudMessageRelay", &MonoBehaviour_Class, sizeof(T));
    builder.Field("panelShown", offsetof(T, panelShown), kTypeClass, &GameObject_Class)
        .Field("panelHidden", offsetof(T, panelHidden), kTypeClass, &GameObject_Class)
        .Field("streakBonus", offsetof(T, streakBonus), kTypeClass, &GameObject_Class)
        .Field("multiplierLost", offsetof(T, multiplierLost), kTypeClass, &GameObject_Class)
        .Field("pauseHint", offsetof(T, pauseHint), kTypeClass, &GameObject_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
