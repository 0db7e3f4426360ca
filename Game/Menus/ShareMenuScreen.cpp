#include "Game/Menus/ShareMenuScreen.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/LocalizedEnumEntry.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Platform/WidgetKit/EventDelegate.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"

using namespace VexelEngine;

ManagedClassRecord ShareMenuScreen_Class;

namespace
{
    using Share = ShareMenuScreen_Instance;

    KitTween_Instance* TweenAt(Share* self, int32_t index)
    {
        if (self->tweens == nullptr || index < 0 || index >= int32_t(self->tweens->GetLength()))
            return nullptr;
        auto* tween = ArrayElement<KitTween_Instance*>(self->tweens, index);
        return WidgetKit::Alive(tween) ? tween : nullptr;
    }

    void PlayAll(Share* self, bool forward)
    {
        for (int32_t i = 0, count = self->tweens != nullptr ? int32_t(self->tweens->GetLength()) : 0; i < count; ++i)
            if (KitTween_Instance* tween = TweenAt(self, i))
                KitTween_Play(tween, forward ? 1 : 0, nullptr);
    }

    void ShowVirtual(Share* self, const MethodRecord*) { ShareMenuScreen_Show(self, nullptr); }
    GameObject_Instance* GetDefaultControlVirtual(Share* self, const MethodRecord*) { return ShareMenuScreen_GetDefaultControl(self, nullptr); }

    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    MethodRecord s_Ctor = MakeMethod<&MenuScreen_ctor>(".ctor");
    MethodRecord s_Show = MakeMethod<&ShowVirtual>("Show", kMethodVirtual);
    MethodRecord s_GetDefaultControl = MakeMethod<&GetDefaultControlVirtual>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_OnTweenFinished = MakeMethod<&ShareMenuScreen_OnTweenFinished>("OnTweenFinished");
    MethodRecord s_ShareUnlock = WithParameterClasses(MakeMethod<&ShareMenuScreen_ShareUnlock>("ShareUnlock"), s_Sender);
    MethodRecord s_Methods[] = {
        MakeMethod<&ShareMenuScreen_Setup>("Start"),
        MakeMethod<&ShareMenuScreen_Hide>("Hide"),
    };
}

void ShareMenuScreen_Setup(Share* self, const MethodRecord*)
{
    NullCheck(self);
    KitTween_Instance* first = TweenAt(self, 0);
    // The scene must give the screen its first tween: without it nothing takes the panel out.
    NullCheck(first);
    EventDelegate_Add(nullptr, first->onFinished, NewDelegate(&EventDelegateCallback_Class, self, &s_OnTweenFinished), 0, nullptr);
    if (WidgetKit::Alive(self->shareButton))
    {
        KitEventListener_Instance* listener = KitEventListener_Get(nullptr, self->shareButton, nullptr);
        listener->onClick = DelegateCombine(listener->onClick, NewKitClickDelegate(self, &s_ShareUnlock));
    }
}

void ShareMenuScreen_Show(Share* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 1, nullptr);
    PlayAll(self, true);
}

void ShareMenuScreen_Hide(Share* self, const MethodRecord*)
{
    NullCheck(self);
    PlayAll(self, false);
}

void ShareMenuScreen_OnTweenFinished(Share* self, const MethodRecord*)
{
    NullCheck(self);
    KitTween_Instance* first = TweenAt(self, 0);
    auto* panel = first != nullptr ? WidgetKit::FindComponent<KitPanel_Instance>(WidgetKit::GameObjectOf(first), &KitPanel_Class) : nullptr;
    // The callback runs after both directions: only the faded-out end takes the panel away.
    if (panel != nullptr && KitPanel_get_alpha(panel, nullptr) == 0.0f)
        GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
}

GameObject_Instance* ShareMenuScreen_GetDefaultControl(Share* self, const MethodRecord*)
{
    NullCheck(self);
    return self->focusControl;
}

void ShareMenuScreen_ShareUnlock(Share* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (!WidgetKit::Alive(session) || !WidgetKit::Alive(session->craft) || !WidgetKit::Alive(session->progression) || session->progress == nullptr)
        return;
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    auto* panel = WidgetKit::Alive(hub) ? IsInst<ProgressPanel_Instance>(hub->progressPanel, &ProgressPanel_Class) : nullptr;
    // The panel's index already points past the item on display; 0: nothing presented yet.
    const int32_t index = panel != nullptr ? panel->unlockIndex : 0;
    if (index <= 0)
        return;
    LevelEntry_Instance* entry = ProgressionCatalog_GetLevelEntry(session->progression, session->progress, session->progress->level - 2, nullptr);
    NullCheck(entry);
    // An index past the entry's items raises the runtime's index error, as a broken panel should.
    const int32_t item = ArrayElement<int32_t>(entry->items, index - 1);
    ItemDefinition_Instance* definition = ProgressionCatalog_GetItemDefinition(session->progression, item, nullptr);
    if (definition == nullptr || !WidgetKit::Alive(session->shareSheet))
    {
        Game::LogWarning(definition == nullptr ? kShareMenuNoItem + std::to_string(item) : std::string(kShareMenuNoSheet));
        return;
    }
    const std::string text = kShareMenuPrefix + Game::Utf8(LocalizedEnumEntry_GetTitle(definition, nullptr)) + kShareMenuSuffix;
    Game::Log(kShareMenuLogPrefix + text);
    ShareSheet_Share(session->shareSheet, Game::Text(text), Game::Text(kGameShareLink), GameSession_GetSecondDataFilePath(session, nullptr), nullptr);
    StaticConstructorGuard(&UICamera_Class);
    UICameraStatics()->inputBlocked = 1;
}

void DefineShareMenuScreenClass(ManagedImage* image)
{
    using T = ShareMenuScreen_Instance;
    ManagedClassBuilder builder(image, ShareMenuScreen_Class, "", "ShareMenuScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("focusControl", offsetof(T, focusControl), kTypeClass, &GameObject_Class)
        .Field("shareButton", offsetof(T, shareButton), kTypeClass, &GameObject_Class)
        .Field("tweens", offsetof(T, tweens), kTypeSzArray, ArrayClassOf(&KitTween_Class))
        .Method(s_Ctor)
        .Method(s_OnTweenFinished)
        .Method(s_ShareUnlock)
        .Virtual(kSlotMenuScreenShow, s_Show)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
