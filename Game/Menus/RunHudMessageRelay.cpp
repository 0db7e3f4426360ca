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

    // A message's handler: clicks the target in that field.
    template<GameObject_Instance* Relay::*Target>
    void ClickTarget(Relay* self, const MethodRecord*)
    {
        NullCheck(self);
        Click(self->*Target);
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&ClickTarget<&Relay::panelShown>>(kRunHudShowPanelMessage),
        MakeMethod<&ClickTarget<&Relay::panelHidden>>(kRunHudHidePanelMessage),
        MakeMethod<&ClickTarget<&Relay::streakBonus>>(kRunHudStreakMessage),
        MakeMethod<&ClickTarget<&Relay::multiplierLost>>(kRunHudMultiplierLostMessage),
        MakeMethod<&ClickTarget<&Relay::pauseHint>>(kRunHudPauseHintMessage),
    };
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
