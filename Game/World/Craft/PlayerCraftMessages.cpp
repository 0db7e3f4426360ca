// The craft's display message: one at a time, by priority, each shown by its own routine that
// clears it on expiry only while it is still the newest; the blink routine; hiding the panel; the
// hit-recover routine that takes the multiplier after a scrape.
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/TouchJoystick.h"
#include "Game/Menus/RunHudScreen.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/PlayerCraftRunParts.h"
#include "Game/World/Craft/RunStats.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"

using namespace VexelEngine;

namespace
{
    using Craft = PlayerCraft_Instance;

    ManagedClassRecord s_Message_Class;
    ManagedClassRecord s_Blink_Class;
    ManagedClassRecord s_Recover_Class;

    struct MessageRoutine : ManagedObjectHeader
    {
        Craft* craft;
        ManagedString* text;
        WaitForSeconds_Instance* wait;
        int32_t serial;
        ManagedBool blink;
        float duration;
        int32_t state;
    };

    struct BlinkRoutine : ManagedObjectHeader
    {
        Craft* craft;
        ManagedString* text;
        WaitForSeconds_Instance* wait;
        int32_t state;
    };

    struct RecoverRoutine : ManagedObjectHeader
    {
        Craft* craft;
        WaitForSeconds_Instance* wait;
        int32_t state;
    };

    RunHudScreen_Instance* Hud(Craft* self) { return WidgetKit::Alive(self->hud) ? static_cast<RunHudScreen_Instance*>(self->hud) : nullptr; }

    // The display's message is its blink label's text.
    void SetMessageText(RunHudScreen_Instance* hud, ManagedString* text)
    {
        if (WidgetKit::Alive(hud->blinkLabel))
            UILabel_set_text(hud->blinkLabel, text, nullptr);
    }

    WaitForSeconds_Instance* Wait(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    void StopBlink(Craft* self) { MonoBehaviour_StopCoroutine_Name(self, Game::Text(kCraftBlinkRoutine), nullptr); }

    // The first step shows the message; with a duration, the second clears it unless a newer
    // message has come since.
    ManagedBool Message_MoveNext(MessageRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Craft* craft = self->craft;
        if (self->state == 0)
        {
            self->state = 1;
            RunHudScreen_Instance* hud = Hud(craft);
            if (hud == nullptr)
            {
                Game::LogError(kCraftNoHudMessage);
                return 0;
            }
            SetMessageText(hud, self->text);
            if (self->text != nullptr)
                CraftSendToMenu(kRunHudShowPanelMessage);
            StopBlink(craft);
            if (self->blink != 0)
                MonoBehaviour_StartCoroutine_Name(craft, Game::Text(kCraftBlinkRoutine), nullptr);
            if (self->duration > 0.0f)
            {
                // Shown from now: a clear asked for while it is up finds it.
                craft->currentMessage = self->text;
                self->wait = Wait(self->duration);
                return 1;
            }
            if (self->text == nullptr && craft->currentMessage != nullptr)
                PlayerCraft_HideMessagePanel(craft, nullptr);
            craft->currentMessage = self->text;
            return 0;
        }
        if (self->state == 1)
        {
            self->state = 2;
            self->wait = nullptr;
            // A newer message owns the label, its priority and its blinking now.
            if (craft->messageSerial != self->serial)
                return 0;
            RunHudScreen_Instance* hud = Hud(craft);
            StopBlink(craft);
            if (hud != nullptr)
                SetMessageText(hud, Game::Text(""));
            craft->currentMessage = nullptr;
            craft->messagePriority = -1;
            PlayerCraft_HideMessagePanel(craft, nullptr);
        }
        return 0;
    }
    ManagedObjectHeader* Message_get_Current(MessageRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->wait;
    }

    // Shown half a second, empty half a second, until stopped.
    ManagedBool Blink_MoveNext(BlinkRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        RunHudScreen_Instance* hud = Hud(self->craft);
        if (hud == nullptr)
            return 0;
        SetMessageText(hud, self->state % 2 == 0 ? self->text : Game::Text(""));
        self->state += 1;
        return 1;
    }
    ManagedObjectHeader* Blink_get_Current(BlinkRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->wait;
    }

    // A tenth of a second after a scrape, unless the shield has caught the craft by then.
    ManagedBool Recover_MoveNext(RecoverRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ == 0)
            return 1;
        Craft* craft = self->craft;
        if (self->state == 2 && craft->frozenByShield == 0 && craft->stats != nullptr)
            PlayerCraft_ResetMultiplier(craft, craft->destroyed == 0 ? 1 : 0, nullptr);
        return 0;
    }
    ManagedObjectHeader* Recover_get_Current(RecoverRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->state == 1 ? self->wait : nullptr;
    }

    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    MethodRecord s_MessageMoveNext = MakeMethod<&Message_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_MessageCurrent = MakeMethod<&Message_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_MessageReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    MethodRecord s_BlinkMoveNext = MakeMethod<&Blink_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_BlinkCurrent = MakeMethod<&Blink_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_BlinkReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    MethodRecord s_RecoverMoveNext = MakeMethod<&Recover_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_RecoverCurrent = MakeMethod<&Recover_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_RecoverReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    // The routine classes' reference fields are declared so that the collector keeps them.
    ManagedClassBuilder& Enumerator(ManagedClassBuilder& builder, MethodRecord& moveNext, MethodRecord& current, MethodRecord& reset)
    {
        return builder.Sealed()
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, moveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
}

void PlayerCraft_ShowMessage(Craft* self, ManagedString* text, int32_t priority, ManagedBool blink, float duration, const MethodRecord*)
{
    NullCheck(self);
    if (text != nullptr)
    {
        if (IsTouchPlatform() && self->stats != nullptr && self->stats->jumps >= 1)
            return;
        if (self->messagePriority > priority)
            return;
    }
    self->messageSerial += 1;
    self->messagePriority = priority;
    auto* routine = static_cast<MessageRoutine*>(NewManagedObject(&s_Message_Class));
    routine->craft = self;
    routine->text = text;
    routine->serial = self->messageSerial;
    routine->blink = blink;
    routine->duration = duration;
    MonoBehaviour_StartCoroutine(self, routine, nullptr);
}

ManagedObjectHeader* PlayerCraft_BlinkMessage(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<BlinkRoutine*>(NewManagedObject(&s_Blink_Class));
    routine->craft = self;
    RunHudScreen_Instance* hud = Hud(self);
    routine->text = hud != nullptr && WidgetKit::Alive(hud->blinkLabel) ? UILabel_get_text(hud->blinkLabel, nullptr) : nullptr;
    routine->wait = Wait(0.5f);
    return routine;
}

void PlayerCraft_HideMessagePanel(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    RunHudScreen_Instance* hud = Hud(self);
    if (hud != nullptr && MenuObjectActive(hud->extraObject))
        CraftSendToMenu(kRunHudHidePanelMessage);
    else if (hud != nullptr)
        RunHudScreen_HideExtraObject(hud, nullptr);
}

void PlayerCraft_StartHitRecover(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<RecoverRoutine*>(NewManagedObject(&s_Recover_Class));
    routine->craft = self;
    routine->wait = Wait(0.1f);
    MonoBehaviour_StartCoroutine(self, routine, nullptr);
}

void DefinePlayerCraftRunRoutines(ManagedImage* image)
{
    {
        using T = MessageRoutine;
        ManagedClassBuilder builder(image, s_Message_Class, "", "PlayerCraft/<ShowMessageRoutine>", &::Object_Class, sizeof(T));
        builder.Field("craft", offsetof(T, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
            .Field("text", offsetof(T, text), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("wait", offsetof(T, wait), kTypeClass, &WaitForSeconds_Class, kFieldAttrPrivate);
        Enumerator(builder, s_MessageMoveNext, s_MessageCurrent, s_MessageReset);
    }
    {
        using T = BlinkRoutine;
        ManagedClassBuilder builder(image, s_Blink_Class, "", "PlayerCraft/<BlinkMessage>", &::Object_Class, sizeof(T));
        builder.Field("craft", offsetof(T, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
            .Field("text", offsetof(T, text), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("wait", offsetof(T, wait), kTypeClass, &WaitForSeconds_Class, kFieldAttrPrivate);
        Enumerator(builder, s_BlinkMoveNext, s_BlinkCurrent, s_BlinkReset);
    }
    {
        using T = RecoverRoutine;
        ManagedClassBuilder builder(image, s_Recover_Class, "", "PlayerCraft/<HitRecover>", &::Object_Class, sizeof(T));
        builder.Field("craft", offsetof(T, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
            .Field("wait", offsetof(T, wait), kTypeClass, &WaitForSeconds_Class, kFieldAttrPrivate);
        Enumerator(builder, s_RecoverMoveNext, s_RecoverCurrent, s_RecoverReset);
    }
}
