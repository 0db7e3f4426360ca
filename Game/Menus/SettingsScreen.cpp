#include "Game/Menus/SettingsScreen.h"
#include <string_view>
#include "Game/Core/GameSession.h"
#include "Game/Core/GameSessionRecords.h"
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/ControllerButtonMap.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Platform/WidgetKit/EventDelegate.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord SettingsScreen_Class;

namespace
{
    using Screen = SettingsScreen_Instance;

    ManagedClassRecord s_Routine_Class;

    enum RoutineKind : int32_t
    {
        kCapture = 0,
        kGuardRelease = 1,
        kSignInWait = 2,
    };

    // The screen's routines: the capture (its label, button, row action and slot), the guard's
    // release two frames after a back press, and the frame's wait before the sign-in line.
    struct SettingsRoutine : ManagedObjectHeader
    {
        Screen* screen;
        UILabel_Instance* label;
        GameObject_Instance* button;
        ManagedString* action;
        ManagedObjectHeader* current;
        int32_t kind;
        int32_t slot;
        int32_t step;
    };

    // The twelve actions of the rows, by the controls' action numbers: the craft's action, the two
    // menu actions (press, then back), the four buttons of the two axes (steer left and right,
    // rise and sink), then the others.
    constexpr int32_t kRowActionNumbers[kSettingsActionCount] = {7, 9, 8, 1, 2, 3, 4, 14, 10, 11, 12, 13};
    static_assert(std::string_view(kControlActionNames[8]) == kScreenBackBinding, "position 3 is the back action");

    int32_t Length(ManagedArray* array) { return array != nullptr ? array->GetLength() : 0; }

    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session : nullptr;
    }

    MenuHub_Instance* Hub()
    {
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(hub) ? hub : nullptr;
    }

    SettingsScreen_Statics* Statics()
    {
        StaticConstructorGuard(&SettingsScreen_Class);
        return SettingsScreenStatics();
    }

    ManagedString* ActionName(int32_t position) { return ArrayElement<ManagedString*>(Statics()->actionNames, position); }

    ManagedString* Table(const char* key) { return TextTable_Get(nullptr, Game::Text(key), 1, nullptr); }

    void SetLabel(UILabel_Instance* label, ManagedString* text)
    {
        if (WidgetKit::Alive(label))
            UILabel_set_text(label, text, nullptr);
    }

    void SetEnabled(Behaviour_Instance* behaviour, bool on)
    {
        if (WidgetKit::Alive(behaviour))
            Behaviour_set_enabled(behaviour, on ? 1 : 0, nullptr);
    }

    // The back handler and the second behaviour on its object go off and on together.
    void SetBackHandlerEnabled(Screen* self, bool on)
    {
        if (!WidgetKit::Alive(self->backHandler))
            return;
        SetEnabled(self->backHandler, on);
        ManagedArray* behaviours = GameObject_GetComponents(WidgetKit::GameObjectOf(self->backHandler), TypeFromHandle(&Behaviour_Class), nullptr);
        for (int32_t i = 0, n = Length(behaviours); i < n; ++i)
        {
            auto* other = ArrayElement<Behaviour_Instance*>(behaviours, i);
            if (other != self->backHandler)
            {
                SetEnabled(other, on);
                return;
            }
        }
    }

    // The button's collider, and the message it hears as a capture starts and ends.
    void SetButtonCapturing(GameObject_Instance* button, bool capturing)
    {
        if (!WidgetKit::Alive(button))
            return;
        auto* collider = static_cast<Collider_Instance*>(IsInst(GameObject_GetComponent(button, TypeFromHandle(&Collider_Class), nullptr), &Collider_Class));
        if (collider != nullptr)
            Collider_set_enabled(collider, capturing ? 0 : 1, nullptr);
        GameObject_SendMessage(button, Game::Text(kSettingsCaptureMessage), nullptr, SendMessageOptions_ReceiverOptional, nullptr);
    }

    GameObject_Instance* NamedChild(GameObject_Instance* parent, const std::string& name)
    {
        if (!WidgetKit::Alive(parent))
            return nullptr;
        Transform_Instance* found = Transform_Find(WidgetKit::TransformOf(parent), Game::Text(name), nullptr);
        return WidgetKit::Alive(found) ? WidgetKit::GameObjectOf(found) : nullptr;
    }

    UILabel_Instance* CaptionOf(GameObject_Instance* button)
    {
        if (!WidgetKit::Alive(button))
            return nullptr;
        GameObject_Instance* child = NamedChild(button, Game::Utf8(Object_get_name(button, nullptr)) + kSettingsCaptionSuffix);
        return WidgetKit::FindComponent<UILabel_Instance>(child, &UILabel_Class);
    }

    // A key's or a controller's name as the player reads it: the text table's "keys." entry of
    // the name where it has one (an unbound slot's "Not set"), a letter key's letter, the name
    // itself otherwise.
    ManagedString* ShownName(ManagedString* name)
    {
        if (name == nullptr || name->length == 0)
            return name;
        const std::string text = Game::Utf8(name);
        ManagedString* shown = TextTable_Get(nullptr, Game::Text(kSettingsKeyTextPrefix + text), 0, nullptr);
        if (shown != nullptr)
            return shown;
        if (text.size() == kSettingsLetterKeyPrefixLength + 1 && text.rfind(kSettingsLetterKeyPrefix, 0) == 0)
            return Game::Text(text.substr(kSettingsLetterKeyPrefixLength));
        return name;
    }

    ManagedString* KeyText(ManagedString* action, int32_t slot)
    {
        return ControllerButtonMap_DescribeBinding(nullptr, ControlsManager_GetActiveLayout(nullptr, nullptr),
                                                   InputBinder_GetBindingText(nullptr, action, slot, nullptr), slot == 2 ? 1 : 0, nullptr);
    }

    SettingsRoutine* NewRoutine(Screen* screen, int32_t kind)
    {
        auto* routine = static_cast<SettingsRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->screen = screen;
        routine->kind = kind;
        return routine;
    }

    // The capture: the screen's back key and the button off while the binder listens, the new
    // key's text on the button after. The guard stays set and the back handler off until the next
    // back press (Update).
    ManagedBool Capture_Step(SettingsRoutine* self)
    {
        Screen* screen = self->screen;
        if (self->step == 0)
        {
            self->step = 1;
            SetBackHandlerEnabled(screen, false);
            screen->captureGuard = 1;
            MenuHub_SendMessageToObject(nullptr, Game::Text(kSettingsCaptureStartObject), nullptr);
            SetLabel(self->label, Game::Text(kSettingsWaitingText));
            SetButtonCapturing(self->button, true);
            MenuHub_SelectObject(nullptr, nullptr, nullptr);
            return 1;
        }
        if (InputBinder_IsListening(nullptr, nullptr) != 0)
            return 1;
        ManagedString* text = KeyText(self->action, self->slot);
        SetLabel(self->label, ShownName(text));
        Game::Log(kSettingsCapturedLog + Game::Utf8(self->action) + " " + std::to_string(self->slot) + " " + Game::Utf8(text));
        screen->captureGuard = 1;
        SetButtonCapturing(self->button, false);
        if (WidgetKit::Alive(self->button))
            MenuHub_SelectObject(nullptr, self->button, nullptr);
        MenuHub_SendMessageToObject(nullptr, Game::Text(kSettingsCaptureEndObject), nullptr);
        return 0;
    }

    ManagedBool Routine_MoveNext(SettingsRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Screen* screen = self->screen;
        if (!WidgetKit::Alive(screen))
            return 0;
        switch (self->kind)
        {
            case kCapture:
                return Capture_Step(self);
            case kGuardRelease:
                if (self->step == 0)
                {
                    Game::Log(kSettingsGuardLog);
                    screen->captureGuard = 0;
                }
                if (self->step++ < 2)
                    return 1;
                SetBackHandlerEnabled(screen, true);
                return 0;
            default:
                if (self->step++ == 0)
                    return 1;
                SettingsScreen_UpdateSignIn(screen, nullptr);
                return 0;
        }
    }
    ManagedObjectHeader* Routine_get_Current(SettingsRoutine* self, const MethodRecord*) { return NullCheck(self), self->current; }
    void Routine_Reset(SettingsRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    void Start(SettingsRoutine* routine) { MonoBehaviour_StartCoroutine(routine->screen, routine, nullptr); }

    // The choosers: next wraps past the last (a count of 0 only counts up), previous wraps from
    // the first (or below) to the last.
    int32_t NextIndex(int32_t index, int32_t count) { return count > 0 ? (index + 1) % count : index + 1; }
    int32_t PreviousIndex(int32_t index, int32_t count) { return index <= 0 ? count - 1 : index - 1; }

    ManagedBool PlatformReady()
    {
        if (PlatformServices_IsAvailable(nullptr, nullptr) == 0)
            return 0;
        NullableBool state = PlatformServices_GetReadyState(nullptr, nullptr);
        return state.hasValue != 0 && state.value != 0 ? 1 : 0;
    }

    void ShowBox(ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* yes, ManagedDelegate* no)
    {
        if (MenuHub_Instance* hub = Hub())
            MenuHub_ShowMessageBox(hub, title, text, kind, yes, no, nullptr, nullptr);
    }

    void SettingsScreen_cctor(void*, const MethodRecord*)
    {
        SettingsScreen_Statics* statics = SettingsScreenStatics();
        statics->actionNames = NewManagedArray(ArrayClassOf(&::String_Class), kSettingsActionCount);
        for (int32_t i = 0; i < kSettingsActionCount; ++i)
            ArrayStoreReference(statics->actionNames, i, Game::Text(kControlActionNames[kRowActionNumbers[i]]));
    }

    void SettingsScreen_Start(Screen* self, const MethodRecord*) { SettingsScreen_DetectResolution(self, nullptr); }
    void ShowVirtual(Screen* self, const MethodRecord*) { SettingsScreen_Open(self, nullptr); }

    // The click handlers (the clicked object).
    void OnBack(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_Close(self, nullptr); }
    void OnSignInClicked(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_SignIn(self, nullptr); }
    void OnPreviousResolution(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_PreviousResolution(self, nullptr); }
    void OnNextResolution(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_NextResolution(self, nullptr); }
    void OnPreviousOption(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_PreviousOption(self, nullptr); }
    void OnNextOption(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_NextOption(self, nullptr); }
    void OnPreviousLayout(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_PreviousLayout(self, nullptr); }
    void OnNextLayout(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_NextLayout(self, nullptr); }
    void OnResetBindings(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_ResetBindings(self, nullptr); }
    void OnResetProgress(Screen* self, GameObject_Instance*, const MethodRecord*) { SettingsScreen_AskResetProgress(self, nullptr); }
    void SetLevelOne(Screen* self, const MethodRecord*)
    {
        NullCheck(self);
        if (GameSession_Instance* session = Session(); session != nullptr && WidgetKit::Alive(session->progression) && session->progress != nullptr)
            ProgressionCatalog_AdvanceToLevel(session->progression, session->progress, 1, nullptr);
    }

    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};

    MethodRecord s_Cctor = MakeMethod<&SettingsScreen_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Ctor = MakeMethod<&SettingsScreen_ctor>(".ctor");
    MethodRecord s_Show = MakeMethod<&ShowVirtual>("Open", kMethodVirtual);
    MethodRecord s_GetDefaultControl = MakeMethod<&SettingsScreen_GetDefaultControl>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_MusicChanged = MakeMethod<&SettingsScreen_OnMusicChanged>("OnMusicChanged");
    MethodRecord s_EffectsChanged = MakeMethod<&SettingsScreen_OnEffectsChanged>("OnEffectsChanged");
    MethodRecord s_RebindPrimary = WithParameterClasses(MakeMethod<&SettingsScreen_RebindPrimary>("RebindPrimary"), s_Sender);
    MethodRecord s_RebindSecondary = WithParameterClasses(MakeMethod<&SettingsScreen_RebindSecondary>("RebindSecondary"), s_Sender);
    MethodRecord s_SignInClicked = WithParameterClasses(MakeMethod<&OnSignInClicked>("OnSignInClicked"), s_Sender);
    MethodRecord s_ResetConfirmation = MakeMethod<&SettingsScreen_ShowResetConfirmation>("ShowResetConfirmation");
    MethodRecord s_ResetProgress = MakeMethod<&SettingsScreen_ResetProgress>("ResetProgress");
    MethodRecord s_SetLevelOne = MakeMethod<&SetLevelOne>("SetLevelOne");
    MethodRecord s_LevelEntered = WithParameterClasses(MakeMethod<&SettingsScreen_OnLevelEntered>("OnLevelEntered", 0, &::String_Class), s_Text);

    // The screen's own buttons, found by name below the screen's object.
    struct ButtonHook
    {
        const char* name;
        MethodRecord method;
    };
    ButtonHook s_Buttons[] = {
        {kSettingsBackButton, WithParameterClasses(MakeMethod<&OnBack>("OnBack"), s_Sender)},
        {kSettingsPreviousResolutionButton, WithParameterClasses(MakeMethod<&OnPreviousResolution>("OnPreviousResolution"), s_Sender)},
        {kSettingsNextResolutionButton, WithParameterClasses(MakeMethod<&OnNextResolution>("OnNextResolution"), s_Sender)},
        {kSettingsPreviousOptionButton, WithParameterClasses(MakeMethod<&OnPreviousOption>("OnPreviousOption"), s_Sender)},
        {kSettingsNextOptionButton, WithParameterClasses(MakeMethod<&OnNextOption>("OnNextOption"), s_Sender)},
        {kSettingsPreviousLayoutButton, WithParameterClasses(MakeMethod<&OnPreviousLayout>("OnPreviousLayout"), s_Sender)},
        {kSettingsNextLayoutButton, WithParameterClasses(MakeMethod<&OnNextLayout>("OnNextLayout"), s_Sender)},
        {kSettingsResetBindingsButton, WithParameterClasses(MakeMethod<&OnResetBindings>("OnResetBindings"), s_Sender)},
        {kSettingsResetProgressButton, WithParameterClasses(MakeMethod<&OnResetProgress>("OnResetProgress"), s_Sender)},
    };

    MethodRecord s_Methods[] = {
        MakeMethod<&SettingsScreen_Start>("Start"),
        MakeMethod<&SettingsScreen_Update>("Update"),
        MakeMethod<&SettingsScreen_Close>("Close"),
        MakeMethod<&SettingsScreen_DetectResolution>("DetectResolution"),
        WithParameterClasses(MakeMethod<&SettingsScreen_SetResolutionIndex>("SetResolutionIndex"), s_Int),
        MakeMethod<&SettingsScreen_NextResolution>("NextResolution"),
        MakeMethod<&SettingsScreen_PreviousResolution>("PreviousResolution"),
        WithParameterClasses(MakeMethod<&SettingsScreen_SetOptionIndex>("SetOptionIndex"), s_Int),
        MakeMethod<&SettingsScreen_NextOption>("NextOption"),
        MakeMethod<&SettingsScreen_PreviousOption>("PreviousOption"),
        WithParameterClasses(MakeMethod<&SettingsScreen_SetLayoutIndex>("SetLayoutIndex"), s_Int),
        MakeMethod<&SettingsScreen_NextLayout>("NextLayout"),
        MakeMethod<&SettingsScreen_PreviousLayout>("PreviousLayout"),
        MakeMethod<&SettingsScreen_ResetBindings>("ResetBindings"),
        MakeMethod<&SettingsScreen_LoadLayouts>("LoadLayouts"),
        MakeMethod<&SettingsScreen_UpdateLayoutLabel>("UpdateLayoutLabel"),
        MakeMethod<&SettingsScreen_BuildBindingsList>("BuildBindingsList"),
        MakeMethod<&SettingsScreen_RefreshBindings>("RefreshBindings"),
        MakeMethod<&SettingsScreen_UpdateSignIn>("UpdateSignIn"),
        MakeMethod<&SettingsScreen_SignIn>("SignIn"),
        MakeMethod<&SettingsScreen_OnSignInChanged>("OnSignInChanged"),
        MakeMethod<&SettingsScreen_UpdateControllerName>("UpdateControllerName"),
        MakeMethod<&SettingsScreen_AskResetProgress>("AskResetProgress"),
        MakeMethod<&SettingsScreen_OpenLevelBox>("OpenLevelBox"),
    };
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    // Up and down through the rows: each button's up neighbour is the same column's button of the
    // row above (the list's own up neighbour for the first row), which takes it as its down
    // neighbour where it has none; the last row's buttons lead to the list's own down neighbour.
    void LinkRows(Screen* self)
    {
        GameObject_Instance* list = WidgetKit::GameObjectOf(self->bindingsList);
        auto* own = WidgetKit::FindComponent<KitKeyNavigation_Instance>(list, &KitKeyNavigation_Class);
        Transform_Instance* rows = WidgetKit::TransformOf(list);
        const int32_t count = Transform_get_childCount(rows, nullptr);
        GameObject_Instance* above[2] = {};
        KitKeyNavigation_Instance* last[2] = {};
        for (int32_t i = 0; i < count; ++i)
        {
            GameObject_Instance* row = WidgetKit::GameObjectOf(Transform_GetChild(rows, i, nullptr));
            for (int32_t column = 0; column < 2; ++column)
            {
                GameObject_Instance* button = NamedChild(row, column == 0 ? kSettingsPrimaryButtonName : kSettingsSecondaryButtonName);
                auto* navigation = WidgetKit::FindComponent<KitKeyNavigation_Instance>(button, &KitKeyNavigation_Class);
                if (navigation == nullptr)
                    continue;
                navigation->onUp = above[column] != nullptr ? above[column] : (own != nullptr ? own->onUp : nullptr);
                if (auto* up = WidgetKit::FindComponent<KitKeyNavigation_Instance>(above[column], &KitKeyNavigation_Class); up != nullptr && up->onDown == nullptr)
                    up->onDown = button;
                above[column] = button;
                last[column] = navigation;
            }
        }
        for (KitKeyNavigation_Instance* navigation : last)
            if (navigation != nullptr)
                navigation->onDown = own != nullptr ? own->onDown : nullptr;
    }

    // Each row's two buttons start a capture of their slot.
    void HookRowButtons(Screen* self)
    {
        Transform_Instance* rows = WidgetKit::TransformOf(WidgetKit::GameObjectOf(self->bindingsList));
        for (int32_t i = 0, count = Transform_get_childCount(rows, nullptr); i < count; ++i)
        {
            GameObject_Instance* row = WidgetKit::GameObjectOf(Transform_GetChild(rows, i, nullptr));
            if (GameObject_Instance* primary = NamedChild(row, kSettingsPrimaryButtonName))
                MenuScreen_SetClick(primary, self, &s_RebindPrimary);
            if (GameObject_Instance* secondary = NamedChild(row, kSettingsSecondaryButtonName))
                MenuScreen_SetClick(secondary, self, &s_RebindSecondary);
        }
    }
}

SettingsScreen_Statics* SettingsScreenStatics() { return WidgetKit::StaticsOf<SettingsScreen_Statics>(SettingsScreen_Class); }

void ResetSettingsScreenStatics()
{
    if (SettingsScreen_Class.staticFields != nullptr)
        SettingsScreen_cctor(nullptr, nullptr);
}

void SettingsScreen_ctor(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_ctor(self, nullptr);
    self->resolutionIndex = -1;
    self->rowActions = NewManagedArray(ArrayClassOf(&::String_Class), 0);
}

void SettingsScreen_Open(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_ShowBase(self, nullptr);
    if (MenuHub_GetTopScreen(nullptr, nullptr) != self)
        MenuScreen_Push(self, nullptr);
    MenuSetActive(self->hiddenPanelB, false);
    MenuSetActive(self->hiddenPanelC, false);
    MenuSetActive(self->hiddenPanelA, false);
    SetEnabled(self->idleBehaviour, false);
    SettingsScreen_BuildBindingsList(self, nullptr);
    if (WidgetKit::Alive(self->signInFallback))
        MenuScreen_SetClick(WidgetKit::GameObjectOf(self->signInFallback), self, &s_SignInClicked);
    self->resolutionChanged = 0;
    self->optionChanged = 0;
    if (GameSession_Instance* session = Session(); session != nullptr && session->settings != nullptr)
    {
        if (WidgetKit::Alive(self->musicSlider))
            KitSlider_set_value(self->musicSlider, session->settings->musicVolume, nullptr);
        if (WidgetKit::Alive(self->effectsSlider))
            KitSlider_set_value(self->effectsSlider, session->settings->effectsVolume, nullptr);
    }
    if (WidgetKit::Alive(self->signInButton))
        MenuScreen_SetClick(WidgetKit::GameObjectOf(self->signInButton), self, &s_SignInClicked);
    SettingsScreen_UpdateSignIn(self, nullptr);
    if (WidgetKit::Alive(self->musicSlider))
        EventDelegate_Add(nullptr, self->musicSlider->onChange, NewDelegate(&EventDelegateCallback_Class, self, &s_MusicChanged), 0, nullptr);
    if (WidgetKit::Alive(self->effectsSlider))
        EventDelegate_Add(nullptr, self->effectsSlider->onChange, NewDelegate(&EventDelegateCallback_Class, self, &s_EffectsChanged), 0, nullptr);
    if (WidgetKit::Alive(self->cloudToggle))
        MenuSetActive(WidgetKit::GameObjectOf(self->cloudToggle), PlatformServices_IsAvailable(nullptr, nullptr) != 0 &&
                                                                  PlatformServices_IsCloudAvailable(nullptr, nullptr) != 0);
    SetLabel(self->cloudLabel, Table(kTextSettingsCloud));
    if (WidgetKit::Alive(self->optionsGrid))
        KitGrid_Reposition(self->optionsGrid, nullptr);
    if (WidgetKit::Alive(self->cloudToggle))
        KitToggle_set_value(self->cloudToggle, SaveData_GetInt(nullptr, Game::Text(kSaveKeySkipCloudLoad), 0, nullptr) == 1 ? 1 : 0, nullptr);
    // The second switch shows what is stored, so that closing stores it unchanged.
    if (WidgetKit::Alive(self->secondToggle))
        KitToggle_set_value(self->secondToggle, SaveData_GetInt(nullptr, Game::Text(kSaveKeyVSyncOff), 0, nullptr) == 1 ? 1 : 0, nullptr);
    for (ButtonHook& hook : s_Buttons)
        if (GameObject_Instance* button = NamedChild(WidgetKit::GameObjectOf(self), hook.name))
            MenuScreen_SetClick(button, self, &hook.method);
    SettingsScreen_LoadLayouts(self, nullptr);
    SettingsScreen_UpdateLayoutLabel(self, nullptr);
    SettingsScreen_UpdateControllerName(self, nullptr);
}

void SettingsScreen_Close(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_Close(self, nullptr);
    if (WidgetKit::Alive(self->cloudToggle))
        SaveData_SetInt(nullptr, Game::Text(kSaveKeySkipCloudLoad), KitToggle_get_value(self->cloudToggle, nullptr) != 0 ? 1 : 0, nullptr);
    if (WidgetKit::Alive(self->secondToggle))
        SaveData_SetInt(nullptr, Game::Text(kSaveKeyVSyncOff), KitToggle_get_value(self->secondToggle, nullptr) != 0 ? 1 : 0, nullptr);
    InputBinder_DefineAxisDefaults(nullptr, Game::Text(kControlSteerAxis), ActionName(3), ActionName(4), nullptr);
    InputBinder_DefineAxisDefaults(nullptr, Game::Text(kControlRiseAxis), ActionName(6), ActionName(5), nullptr);
    ControlsManager_UpdateControlTexts(nullptr, nullptr);
    if (GameSession_Instance* session = Session(); session != nullptr && session->settings != nullptr)
    {
        GameSession_SyncVolumeSettings(session, 1, nullptr);
        GameSession_ApplyAnalyticsSetting(session, nullptr);
    }
    // The menu root's coroutine for this moment: no Part gives it behaviour, so it is recorded.
    RecordStandInCall("MenuHub.SettingsClosedRoutine");
    MenuSetActive(WidgetKit::GameObjectOf(self), false);
}

GameObject_Instance* SettingsScreen_GetDefaultControl(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return WidgetKit::Alive(self->musicSlider) ? WidgetKit::GameObjectOf(self->musicSlider) : nullptr;
}

void SettingsScreen_Update(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (Input_GetKeyInt(nullptr, kSettingsLevelKeys[0], nullptr) != 0 && Input_GetKeyInt(nullptr, kSettingsLevelKeys[1], nullptr) != 0)
        if (MenuHub_Instance* hub = Hub(); hub != nullptr && MenuHub_IsMessageBoxShown(hub, nullptr) == 0)
            SettingsScreen_OpenLevelBox(self, nullptr);
    if (self->captureGuard == 0)
        return;
    if (Input_GetKeyUpInt(nullptr, kSettingsEscapeKey, nullptr) != 0 || InputBinder_GetButtonUp(nullptr, ActionName(2), nullptr) != 0)
        Start(NewRoutine(self, kGuardRelease));
}

void SettingsScreen_DetectResolution(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    self->resolutionIndex = -1;
    const int32_t width = VEXEL_ICALL(Screen_get_width)();
    const int32_t height = VEXEL_ICALL(Screen_get_height)();
    for (int32_t i = 0, count = Length(self->resolutions); i < count; ++i)
    {
        const Resolution& entry = ArrayElement<Resolution>(self->resolutions, i);
        if (entry.width == width && entry.height == height)
        {
            SettingsScreen_SetResolutionIndex(self, i, nullptr);
            return;
        }
    }
    Game::LogWarning(kSettingsResolutionWarning + std::to_string(width) + kSettingsResolutionSeparator + std::to_string(height));
    self->resolutionIndex = 0;
}

void SettingsScreen_SetResolutionIndex(Screen* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    self->resolutionIndex = index;
    if (index < 0 || index >= Length(self->resolutions))
    {
        Game::LogWarning(kSettingsNoEntryLog + std::to_string(index));
        return;
    }
    const Resolution& entry = ArrayElement<Resolution>(self->resolutions, index);
    SetLabel(self->resolutionLabel, Game::Text(std::to_string(entry.width) + kSettingsResolutionSeparator + std::to_string(entry.height)));
}

void SettingsScreen_NextResolution(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    SettingsScreen_SetResolutionIndex(self, NextIndex(self->resolutionIndex, Length(self->resolutions)), nullptr);
    self->resolutionChanged = 1;
}

void SettingsScreen_PreviousResolution(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    SettingsScreen_SetResolutionIndex(self, PreviousIndex(self->resolutionIndex, Length(self->resolutions)), nullptr);
    self->resolutionChanged = 1;
}

void SettingsScreen_SetOptionIndex(Screen* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    self->optionIndex = index;
    if (index < 0 || index >= Length(self->optionTexts))
    {
        Game::LogWarning(kSettingsNoEntryLog + std::to_string(index));
        return;
    }
    SetLabel(self->optionLabel, ArrayElement<ManagedString*>(self->optionTexts, index));
}

void SettingsScreen_NextOption(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    SettingsScreen_SetOptionIndex(self, NextIndex(self->optionIndex, Length(self->optionTexts)), nullptr);
    self->optionChanged = 1;
}

void SettingsScreen_PreviousOption(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    SettingsScreen_SetOptionIndex(self, PreviousIndex(self->optionIndex, Length(self->optionTexts)), nullptr);
    self->optionChanged = 1;
}

void SettingsScreen_SetLayoutIndex(Screen* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    self->layoutIndex = index;
    if (index < 0 || index >= Length(self->layoutKeys))
    {
        Game::LogWarning(kSettingsNoEntryLog + std::to_string(index));
        return;
    }
    ControlsManager_SetLayout(nullptr, ArrayElement<ManagedString*>(self->layoutKeys, index), 1, nullptr);
    SettingsScreen_UpdateLayoutLabel(self, nullptr);
    ControlsManager_UpdateControlTexts(nullptr, nullptr);
    SettingsScreen_BuildBindingsList(self, nullptr);
}

void SettingsScreen_NextLayout(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    SettingsScreen_SetLayoutIndex(self, NextIndex(self->layoutIndex, Length(self->layoutKeys)), nullptr);
}

void SettingsScreen_PreviousLayout(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    SettingsScreen_SetLayoutIndex(self, PreviousIndex(self->layoutIndex, Length(self->layoutKeys)), nullptr);
}

void SettingsScreen_ResetBindings(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ControlsManager_ApplyBindings(nullptr, 1, nullptr);
    SettingsScreen_UpdateLayoutLabel(self, nullptr);
    ControlsManager_UpdateControlTexts(nullptr, nullptr);
    SettingsScreen_BuildBindingsList(self, nullptr);
}

void SettingsScreen_LoadLayouts(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    self->layoutNames = ControllerButtonMap_GetLayoutDisplayNames(nullptr, nullptr);
    self->layoutKeys = ControllerButtonMap_GetLayoutKeys(nullptr, nullptr);
    self->layoutIndex = 0;
}

void SettingsScreen_UpdateLayoutLabel(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* key = ControlsManager_GetActiveLayoutKey(nullptr, nullptr);
    for (int32_t i = 0, count = Length(self->layoutKeys); i < count; ++i)
        if (String_op_Equality(nullptr, ArrayElement<ManagedString*>(self->layoutKeys, i), key, nullptr) != 0)
            self->layoutIndex = i;
    if (self->layoutIndex >= 0 && self->layoutIndex < Length(self->layoutNames))
        SetLabel(self->layoutLabel, ArrayElement<ManagedString*>(self->layoutNames, self->layoutIndex));
}

void SettingsScreen_OnMusicChanged(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    KitSlider_Instance* slider = KitSlider_get_current(nullptr, nullptr);
    if (!WidgetKit::Alive(slider))
        slider = self->musicSlider;
    GameSession_Instance* session = Session();
    if (!WidgetKit::Alive(slider) || session == nullptr)
        return;
    const float value = KitSlider_get_value(slider, nullptr);
    if (auto* sound = static_cast<SoundPlayer_Instance*>(session->soundPlayer); WidgetKit::Alive(sound))
    {
        sound->musicSetting = value;
        SoundPlayer_UpdateMusicVolume(sound, nullptr);
    }
    if (session->settings != nullptr)
        session->settings->musicVolume = value;
}

void SettingsScreen_OnEffectsChanged(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    KitSlider_Instance* slider = KitSlider_get_current(nullptr, nullptr);
    if (!WidgetKit::Alive(slider))
        slider = self->effectsSlider;
    GameSession_Instance* session = Session();
    if (!WidgetKit::Alive(slider) || session == nullptr)
        return;
    const float value = KitSlider_get_value(slider, nullptr);
    if (auto* sound = static_cast<SoundPlayer_Instance*>(session->soundPlayer); WidgetKit::Alive(sound))
        SoundPlayer_SetEffectsVolume(sound, value, nullptr);
    if (session->settings != nullptr)
        session->settings->effectsVolume = value;
}

void SettingsScreen_BuildBindingsList(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedList* rows = WidgetKit::NewList(&ListItem_Class);
    ManagedList* actions = WidgetKit::NewList(&::String_Class);
    const bool logRows = Debug_get_isDebugBuild(nullptr, nullptr) != 0;
    for (int32_t i = 0; i < kSettingsActionCount; ++i)
    {
        ManagedString* action = ActionName(i);
        if (InputBinder_IsButtonDefined(nullptr, action, nullptr) == 0)
            continue;
        auto* row = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
        ListItem_ctor(row, nullptr);
        ManagedString* primary = KeyText(action, 1);
        ManagedString* secondary = KeyText(action, 2);
        ListItem_Set(row, Game::Text(kSettingsRowActionKey), Table((kSettingsActionTextPrefix + Game::Utf8(action)).c_str()), nullptr);
        ListItem_Set(row, Game::Text(kSettingsRowPrimaryKey), ShownName(primary), nullptr);
        ListItem_Set(row, Game::Text(kSettingsRowSecondaryKey), ShownName(secondary), nullptr);
        if (logRows)
            Game::Log(kSettingsRowLog + std::to_string(List_get_Count(actions)) + " " + Game::Utf8(action) + " " + Game::Utf8(primary) + " " +
                      Game::Utf8(secondary));
        List_Add<ListItem_Instance*>(rows, row);
        List_Add<ManagedObjectHeader*>(actions, action);
    }
    self->rowActions = NewManagedArray(ArrayClassOf(&::String_Class), List_get_Count(actions));
    for (int32_t i = 0, count = List_get_Count(actions); i < count; ++i)
        ArrayStoreReference(self->rowActions, i, List_get_Item<ManagedString*>(actions, i));
    if (!WidgetKit::Alive(self->bindingsList))
        return;
    UiListBuilder_Populate(self->bindingsList, rows, nullptr);
    HookRowButtons(self);
    LinkRows(self);
}

void SettingsScreen_RefreshBindings(Screen* self, const MethodRecord*) { SettingsScreen_BuildBindingsList(self, nullptr); }

void SettingsScreen_RebindPrimary(Screen* self, GameObject_Instance* button, const MethodRecord*) { SettingsScreen_Rebind(self, button, 1, nullptr); }
void SettingsScreen_RebindSecondary(Screen* self, GameObject_Instance* button, const MethodRecord*) { SettingsScreen_Rebind(self, button, 2, nullptr); }

void SettingsScreen_Rebind(Screen* self, GameObject_Instance* button, int32_t slot, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(button);
    Transform_Instance* parent = Transform_get_parent(WidgetKit::TransformOf(button), nullptr);
    NullCheck(parent);
    // Rows are named by their index; another name raises the runtime's format error.
    const int32_t index = Int32_Parse(nullptr, Object_get_name(WidgetKit::GameObjectOf(parent), nullptr), nullptr);
    if (index < 0 || index >= Length(self->rowActions))
    {
        Game::LogError(kSettingsNoRowLog + std::to_string(index));
        return;
    }
    ManagedString* action = ArrayElement<ManagedString*>(self->rowActions, index);
    // The menu actions would catch the very click that started the capture.
    if (String_op_Equality(nullptr, action, ActionName(1), nullptr) != 0 || String_op_Equality(nullptr, action, ActionName(2), nullptr) != 0)
        InputBinder_ExcludeKey(nullptr, kSettingsMouseButtonKey, nullptr);
    else
        InputBinder_UnexcludeKey(nullptr, kSettingsMouseButtonKey, nullptr);
    InputBinder_StartListeningByName(nullptr, action, slot, nullptr);
    SettingsRoutine* routine = NewRoutine(self, kCapture);
    routine->label = CaptionOf(button);
    routine->button = button;
    routine->action = action;
    routine->slot = slot;
    Start(routine);
}

void SettingsScreen_UpdateSignIn(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->signInButton))
    {
        GameObject_Instance* button = WidgetKit::GameObjectOf(self->signInButton);
        GameObject_SetActive(button, 0, nullptr);
        if (MenuHub_GetSelectedObject(nullptr, nullptr) == button && WidgetKit::Alive(self->signInFallback))
            MenuHub_SelectObject(nullptr, WidgetKit::GameObjectOf(self->signInFallback), nullptr);
    }
    SetLabel(self->signInLabel, Game::Text(PlatformReady() != 0 ? kSettingsSignedInText : kSettingsSignedOutText));
}

void SettingsScreen_SignIn(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (PlatformServices_IsAvailable(nullptr, nullptr) == 0)
        return;
    if (PlatformReady() != 0)
    {
        PlatformServices_Sync(nullptr, nullptr);
        Start(NewRoutine(self, kSignInWait));
        return;
    }
    MonoBehaviour_StartCoroutine(self, PlatformServices_CreateAuthenticateRoutine(nullptr, nullptr), nullptr);
}

void SettingsScreen_OnSignInChanged(Screen* self, const MethodRecord*) { SettingsScreen_UpdateSignIn(self, nullptr); }

void SettingsScreen_UpdateControllerName(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* layout = ControllerButtonMap_GetLayoutName(nullptr, nullptr);
    // Without a controller the binder's no-key name stands for none: the line says so in words.
    ManagedString* name = String_op_Equality(nullptr, layout, InputBinder_KeyName(nullptr, 0, nullptr), nullptr) != 0 ? Table(kTextControllerNone) : ShownName(layout);
    SetLabel(self->controllerNameLabel, Game::Text(kSettingsControllerPrefix + Game::Utf8(name)));
}

void SettingsScreen_AskResetProgress(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    const int32_t level = session != nullptr && session->progress != nullptr ? session->progress->level : 1;
    if (level > 0)
    {
        SettingsScreen_ShowResetConfirmation(self, nullptr);
        return;
    }
    int32_t one = 1;
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 1);
    ArrayStoreReference(arguments, 0, BoxValue(&::Int32_Class, &one));
    ManagedString* text = String_Format(nullptr, Table(kTextSettingsLevelOneText), arguments, nullptr);
    ShowBox(Table(kTextSettingsLevelOneTitle), text, 1, NewDelegate(&UiCallback_Class, self, &s_SetLevelOne),
            NewDelegate(&UiCallback_Class, self, &s_ResetConfirmation));
}

void SettingsScreen_ShowResetConfirmation(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    // Only yes resets: no and a closed box change nothing.
    ShowBox(Table(kTextSettingsResetTitle), Table(kTextSettingsResetText), 1, NewDelegate(&UiCallback_Class, self, &s_ResetProgress), nullptr);
}

void SettingsScreen_ResetProgress(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session == nullptr || !WidgetKit::Alive(session->progression) || session->progress == nullptr)
        return;
    ProgressionCatalog_ResetProgress(session->progression, session->progress, nullptr);
    MonoBehaviour_StartCoroutine(session, GameSession_WorldListRefreshRoutine(session, kSettingsWorldListRefreshFrames, nullptr), nullptr);
}

void SettingsScreen_OpenLevelBox(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (MenuHub_Instance* hub = Hub())
        MenuHub_ShowMessageBoxEx(hub, Game::Text(kSettingsLevelTitle), Game::Text(kSettingsLevelPrompt), 1, NewMessageBoxTextCheck(self, &s_LevelEntered),
                                 nullptr, nullptr);
}

ManagedString* SettingsScreen_OnLevelEntered(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    int32_t level = 0;
    GameSession_Instance* session = Session();
    if (Int32_TryParse(nullptr, text, &level, nullptr) != 0 && session != nullptr && WidgetKit::Alive(session->progression) && session->progress != nullptr)
    {
        ProgressionCatalog_AdvanceToLevel(session->progression, session->progress, level, nullptr);
        SaveData_StartSave(nullptr, 0, 0, 0, nullptr);
        ShowBox(Table(kTextSettingsLevelDoneTitle), Game::Text(kSettingsLevelDoneText + std::to_string(session->progress->level)), 0, nullptr, nullptr);
    }
    return Game::Text("");
}

void DefineSettingsScreenClass(ManagedImage* image)
{
    using R = SettingsRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "", "SettingsScreen/<Routine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("screen", offsetof(R, screen), kTypeClass, &SettingsScreen_Class, kFieldAttrPrivate)
        .Field("label", offsetof(R, label), kTypeClass, &UILabel_Class, kFieldAttrPrivate)
        .Field("button", offsetof(R, button), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("action", offsetof(R, action), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = SettingsScreen_Instance;
    using S = SettingsScreen_Statics;
    ManagedClassBuilder builder(image, SettingsScreen_Class, "", "SettingsScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("musicSlider", offsetof(T, musicSlider), kTypeClass, &KitSlider_Class)
        .Field("effectsSlider", offsetof(T, effectsSlider), kTypeClass, &KitSlider_Class)
        .Field("signInButton", offsetof(T, signInButton), kTypeClass, &Component_Class)
        .Field("signInLabel", offsetof(T, signInLabel), kTypeClass, &UILabel_Class)
        .Field("signInFallback", offsetof(T, signInFallback), kTypeClass, &Component_Class)
        .Field("cloudToggle", offsetof(T, cloudToggle), kTypeClass, &KitToggle_Class)
        .Field("cloudLabel", offsetof(T, cloudLabel), kTypeClass, &UILabel_Class)
        .Field("backHandler", offsetof(T, backHandler), kTypeClass, &Behaviour_Class)
        .Field("controllerNameLabel", offsetof(T, controllerNameLabel), kTypeClass, &UILabel_Class)
        .Field("layoutLabel", offsetof(T, layoutLabel), kTypeClass, &UILabel_Class)
        .Field("optionsGrid", offsetof(T, optionsGrid), kTypeClass, &KitGrid_Class)
        .Field("idleBehaviour", offsetof(T, idleBehaviour), kTypeClass, &Behaviour_Class)
        .Field("hiddenPanelA", offsetof(T, hiddenPanelA), kTypeClass, &GameObject_Class)
        .Field("spareObjectA", offsetof(T, spareObjectA), kTypeClass, &GameObject_Class)
        .Field("hiddenPanelB", offsetof(T, hiddenPanelB), kTypeClass, &GameObject_Class)
        .Field("hiddenPanelC", offsetof(T, hiddenPanelC), kTypeClass, &GameObject_Class)
        .Field("resolutions", offsetof(T, resolutions), kTypeSzArray, ArrayClassOf(&Resolution_Class))
        .Field("optionTexts", offsetof(T, optionTexts), kTypeSzArray, ArrayClassOf(&::String_Class))
        .Field("layoutNames", offsetof(T, layoutNames), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .Field("layoutKeys", offsetof(T, layoutKeys), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .Field("resolutionChanged", offsetof(T, resolutionChanged), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("optionChanged", offsetof(T, optionChanged), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("resolutionLabel", offsetof(T, resolutionLabel), kTypeClass, &UILabel_Class)
        .Field("optionLabel", offsetof(T, optionLabel), kTypeClass, &UILabel_Class)
        .Field("spareObjectB", offsetof(T, spareObjectB), kTypeClass, &GameObject_Class)
        .Field("secondToggle", offsetof(T, secondToggle), kTypeClass, &KitToggle_Class)
        .Field("resolutionIndex", offsetof(T, resolutionIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("optionIndex", offsetof(T, optionIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("layoutIndex", offsetof(T, layoutIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("bindingsList", offsetof(T, bindingsList), kTypeClass, &UiListBuilder_Class)
        .Field("captureGuard", offsetof(T, captureGuard), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("rowActions", offsetof(T, rowActions), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticField("actionNames", offsetof(S, actionNames), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_Ctor)
        .Method(s_MusicChanged)
        .Method(s_EffectsChanged)
        .Method(s_RebindPrimary)
        .Method(s_RebindSecondary)
        .Method(s_SignInClicked)
        .Method(s_ResetConfirmation)
        .Method(s_ResetProgress)
        .Method(s_SetLevelOne)
        .Method(s_LevelEntered)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl)
        .Virtual(kSlotMenuScreenShow, s_Show);
    for (ButtonHook& hook : s_Buttons)
        builder.Method(hook.method);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
