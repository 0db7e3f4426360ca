#include "Game/Menus/RunHudScreen.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/TouchJoystick.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/ScoreFormat.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UITools.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord RunHudScreen_Class;
ManagedClassRecord RunHudCounterRow_Class;
ManagedClassRecord RunHudGoalRow_Class;

namespace
{
    using Hud = RunHudScreen_Instance;

    constexpr int32_t kHudRowCount = 3;
    constexpr int32_t kHudStreakItem = 2;

    ManagedClassRecord s_LightCell_Class;
    ManagedClassRecord s_Sequence_Class;

    struct HudStatics
    {
        ManagedDelegate* declineQuit;  // UiCallback of the quit question's no, made on first use
        ManagedString* playMessage;    // the menu root's click message, made once
    };
    HudStatics* Statics() { return WidgetKit::StaticsOf<HudStatics>(RunHudScreen_Class); }

    struct LightCellRoutine : ManagedObjectHeader
    {
        Hud* hud;
        int32_t index;
    };

    struct SequenceRoutine : ManagedObjectHeader
    {
        Hud* hud;
        WaitForSeconds_Instance* wait;
        int32_t index;
        int32_t state;
    };

    ManagedString* PlayMessage()
    {
        HudStatics* statics = Statics();
        if (statics->playMessage == nullptr)
            statics->playMessage = Game::Text(WidgetKit::kClickMessage);
        return statics->playMessage;
    }

    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session : nullptr;
    }

    PlayerCraft_Instance* Craft()
    {
        Component_Instance* craft = MenuScreen_GetCraft(nullptr, nullptr);
        return WidgetKit::Alive(craft) ? static_cast<PlayerCraft_Instance*>(craft) : nullptr;
    }

    void Play(GameObject_Instance* target)
    {
        if (WidgetKit::Alive(target))
            GameObject_SendMessage(target, PlayMessage(), nullptr, SendMessageOptions_RequireReceiver, nullptr);
    }

    GameObject_Instance* SubObject(Transform_Instance* cell, const char* name)
    {
        if (!WidgetKit::Alive(cell))
            return nullptr;
        Transform_Instance* found = Transform_Find(cell, Game::Text(name), nullptr);
        return WidgetKit::Alive(found) ? WidgetKit::GameObjectOf(found) : nullptr;
    }

    Transform_Instance* ContainerTransform(Hud* self)
    {
        return WidgetKit::Alive(self->cellContainer) ? WidgetKit::TransformOf(self->cellContainer) : nullptr;
    }

    // The craft's static constructor sets the strip's length.
    int32_t CellCount()
    {
        StaticConstructorGuard(&PlayerCraft_Class);
        return PlayerCraftStatics()->streakLength;
    }

    void Reposition(MonoBehaviour_Instance* container)
    {
        if (auto* grid = static_cast<KitGrid_Instance*>(IsInst(container, &KitGrid_Class)))
            KitGrid_Reposition(grid, nullptr);
        else if (auto* table = static_cast<KitTable_Instance*>(IsInst(container, &KitTable_Class)))
            KitTable_Reposition(table, nullptr);
    }

    // A row of the array, null past it or unset.
    template<class Row>
    Row* RowAt(ManagedArray* rows, int32_t index)
    {
        if (rows == nullptr || index < 0 || index >= int32_t(rows->length))
            return nullptr;
        return ArrayElement<Row*>(rows, index);
    }

    void SetText(UILabel_Instance* label, ManagedString* text)
    {
        if (WidgetKit::Alive(label))
            UILabel_set_text(label, text, nullptr);
    }

    ManagedBool LightCell_MoveNext(LightCellRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Hud* hud = self->hud;
        if (!WidgetKit::Alive(hud))
            return 0;
        // A step during the sequence waits for its end, a frame at a time.
        if (hud->cellSequence != 0)
            return 1;
        Play(SubObject(RunHudScreen_CellAt(hud, self->index), kRunHudCellPlayName));
        return 0;
    }
    ManagedObjectHeader* LightCell_get_Current(LightCellRoutine*, const MethodRecord*) { return nullptr; }

    ManagedBool Sequence_MoveNext(SequenceRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Hud* hud = self->hud;
        if (!WidgetKit::Alive(hud))
            return 0;
        if (self->state == 0)
        {
            self->state = 1;
            hud->cellSequence = 1;
            self->index = 0;
        }
        else
            self->index += 1;
        Transform_Instance* container = ContainerTransform(hud);
        if (container != nullptr && self->index < Transform_get_childCount(container, nullptr))
        {
            Play(SubObject(RunHudScreen_CellAt(hud, self->index), kRunHudCellSequenceName));
            if (self->wait == nullptr)
            {
                self->wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
                self->wait->m_WaitSeconds = kRunHudSequenceStep;
            }
            return 1;
        }
        hud->cellSequence = 0;
        return 0;
    }
    ManagedObjectHeader* Sequence_get_Current(SequenceRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->wait;
    }

    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    GameObject_Instance* GetDefaultControl(Hud* self, const MethodRecord*)
    {
        NullCheck(self);
        GameSession_Instance* session = Session();
        return session != nullptr && GameSession_IsPaused(session, nullptr) != 0 ? self->resumeControl : nullptr;
    }

    void DeclineQuit(void*, const MethodRecord*) {}

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_RowParams[] = {&::Int32_Class, &::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    ManagedClassRecord* const s_PressParams[] = {&GameObject_Class, &::Boolean_Class};
    MethodRecord s_Ctor = MakeMethod<&RunHudScreen_ctor>(".ctor");
    MethodRecord s_GetDefaultControl = MakeMethod<&GetDefaultControl>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_PauseClicked = WithParameterClasses(MakeMethod<&RunHudScreen_OnPauseClicked>("OnPauseClicked"), s_Sender);
    MethodRecord s_ResumeClicked = WithParameterClasses(MakeMethod<&RunHudScreen_OnResumeClicked>("OnResumeClicked"), s_Sender);
    MethodRecord s_ViewClicked = WithParameterClasses(MakeMethod<&RunHudScreen_OnViewClicked>("OnViewClicked"), s_Sender);
    MethodRecord s_SettingClicked = WithParameterClasses(MakeMethod<&RunHudScreen_OnSettingClicked>("OnSettingClicked"), s_Sender);
    MethodRecord s_QuitClicked = WithParameterClasses(MakeMethod<&RunHudScreen_OnQuitClicked>("OnQuitClicked"), s_Sender);
    MethodRecord s_UseItemPressed = WithParameterClasses(MakeMethod<&RunHudScreen_OnUseItemPressed>("OnUseItemPressed"), s_PressParams);
    MethodRecord s_QuitRun = MakeMethod<&RunHudScreen_QuitRun>("QuitRun");
    MethodRecord s_DeclineQuit = MakeMethod<&DeclineQuit>("DeclineQuit", kMethodStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&RunHudScreen_Setup>("Start"),
        MakeMethod<&RunHudScreen_Update>("Update"),
        MakeMethod<&RunHudScreen_BuildCells>("BuildCells"),
        MakeMethod<&RunHudScreen_FillCells>("FillCells"),
        MakeMethod<&RunHudScreen_FillGoalRows>("FillGoalRows"),
        MakeMethod<&RunHudScreen_ResetCells>("ResetCells"),
        MakeMethod<&RunHudScreen_Restore>("Restore"),
        MakeMethod<&RunHudScreen_Refresh>("Refresh"),
        MakeMethod<&RunHudScreen_RefreshViewLabel>("RefreshViewLabel"),
        MakeMethod<&RunHudScreen_RefreshSettingLabel>("RefreshSettingLabel"),
        MakeMethod<&RunHudScreen_StepCoroutine>("StepCoroutine"),
        WithParameterClasses(MakeMethod<&RunHudScreen_LightCell>("LightCell", 0, &IEnumerator_Class), s_Int),
        MakeMethod<&RunHudScreen_PlayCellSequence>(kRunHudSequenceRoutine, 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&RunHudScreen_SetRow>("SetRow"), s_RowParams),
        MakeMethod<&RunHudScreen_UpdateUseItemButton>("UpdateUseItemButton"),
        WithParameterClasses(MakeMethod<&RunHudScreen_ShowValuePopup>("ShowValuePopup"), s_Int),
        MakeMethod<&RunHudScreen_KeepScoreAligned>("KeepScoreAligned"),
        MakeMethod<&RunHudScreen_ShowMobileHints>("ShowMobileHints"),
        MakeMethod<&RunHudScreen_HideExtraObject>("HideExtraObject"),
        MakeMethod<&RunHudScreen_IsMobilePlatform>("IsMobilePlatform", kMethodStatic, &::Boolean_Class),
    };
    MethodRecord s_LightMoveNext = MakeMethod<&LightCell_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_LightCurrent = MakeMethod<&LightCell_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_LightReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    MethodRecord s_SequenceMoveNext = MakeMethod<&Sequence_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SequenceCurrent = MakeMethod<&Sequence_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_SequenceReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    void SetPress(GameObject_Instance* object, Hud* self)
    {
        if (KitEventListener_Instance* listener = KitEventListener_Get(nullptr, object, nullptr))
            listener->onPress = NewKitPressDelegate(self, &s_UseItemPressed);
    }
}

Transform_Instance* RunHudScreen_CellAt(Hud* self, int32_t index)
{
    Transform_Instance* container = ContainerTransform(self);
    if (container == nullptr || index < 0 || index >= Transform_get_childCount(container, nullptr))
        return nullptr;
    return Transform_GetChild(container, index, nullptr);
}

void RunHudScreen_ctor(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_ctor(self, nullptr);
    self->counterRows = NewManagedArray(ArrayClassOf(&RunHudCounterRow_Class), kHudRowCount);
    self->goalRows = NewManagedArray(ArrayClassOf(&RunHudGoalRow_Class), kHudRowCount);
    self->cellScale = Vector3{1.0f, 1.0f, 1.0f};
}

void RunHudScreen_Setup(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_Push(self, nullptr);
    RunHudScreen_BuildCells(self, nullptr);
    if (GameSession_Instance* session = Session())
    {
        const bool unlocked = session->progression != nullptr && session->progress != nullptr &&
                              ProgressionCatalog_IsUnlocked(session->progression, session->progress, kHudStreakItem, nullptr) != 0;
        MenuSetActive(self->unlockObject, unlocked);
    }
    else
    {
        RunHudScreen_FillGoalRows(self, nullptr);
        RunHudScreen_ResetCells(self, nullptr);
    }
    MenuSetActive(self->pauseButton, true);
    MenuScreen_SetClick(self->pauseButton, self, &s_PauseClicked);
    MenuScreen_SetClick(self->resumeControl, self, &s_ResumeClicked);
    MenuScreen_SetClick(self->viewButton, self, &s_ViewClicked);
    MenuScreen_SetClick(self->quitButton, self, &s_QuitClicked);
    if (WidgetKit::Alive(self->useItemButton))
        SetPress(WidgetKit::GameObjectOf(self->useItemButton), self);
    MenuScreen_SetClick(self->pressureButton, self, &s_SettingClicked);
    if (WidgetKit::Alive(self->valuePopupTemplate) && GameObject_get_activeSelf(self->valuePopupTemplate, nullptr) != 0)
        GameObject_SetActive(self->valuePopupTemplate, 0, nullptr);
    if (Input_get_touchPressureSupported(nullptr, nullptr) != 0)
        MenuSetActive(self->pressureButton, true);
}

void RunHudScreen_Update(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RunHudScreen_KeepScoreAligned(self, nullptr);
}

void RunHudScreen_BuildCells(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->cellTemplate))
        return;
    Transform_Instance* cell = WidgetKit::TransformOf(self->cellTemplate);
    if (!WidgetKit::Alive(Transform_get_parent(cell, nullptr)))
        return;
    // Detaching keeps the world scale: the template's own scale is what every cell gets.
    self->cellScale = Transform_get_localScale(cell, nullptr);
    Transform_set_parent(cell, nullptr, nullptr);
    Transform_set_localScale(cell, self->cellScale, nullptr);
    GameObject_SetActive(self->cellTemplate, 0, nullptr);
    RunHudScreen_FillCells(self, nullptr);
}

void RunHudScreen_FillCells(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* container = ContainerTransform(self);
    if (container == nullptr || !WidgetKit::Alive(self->cellTemplate))
        return;
    GameObject_Instance* parent = WidgetKit::GameObjectOf(container);
    for (int32_t i = Transform_get_childCount(container, nullptr); i < CellCount(); ++i)
    {
        GameObject_Instance* cell = UITools_AddChild(nullptr, parent, self->cellTemplate, nullptr);
        GameObject_SetActive(cell, 1, nullptr);
    }
    Reposition(self->cellContainer);
}

void RunHudScreen_FillGoalRows(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    PlayerCraft_Instance* craft = Craft();
    GameSession_Instance* session = Session();
    ProgressionCatalog_Instance* catalog = session != nullptr ? session->progression : nullptr;
    PlayerProgress_Instance* progress = session != nullptr ? session->progress : nullptr;
    const bool fromProgress = craft != nullptr && catalog != nullptr && progress != nullptr;
    const int32_t slots = fromProgress ? ProgressionCatalog_GetUsableSlotCount(catalog, progress, nullptr) : kHudRowCount;
    for (int32_t i = 0; i < kHudRowCount; ++i)
    {
        ManagedString* icon = nullptr;
        if (!fromProgress)
            icon = Game::Text(kRunHudPlaceholderSprite);
        else if (progress->goalSlots != nullptr && i < int32_t(progress->goalSlots->length))
        {
            const int32_t goal = ArrayElement<int32_t>(progress->goalSlots, i);
            // A goal index past the catalog raises the runtime's index error, as a bad table should.
            if (goal >= 0)
                if (GoalDefinition_Instance* definition = ArrayElement<GoalDefinition_Instance*>(catalog->goals, goal))
                    icon = definition->iconName;
        }
        RunHudGoalRow_Instance* row = RowAt<RunHudGoalRow_Instance>(self->goalRows, i);
        if (row == nullptr)
            continue;
        if (WidgetKit::Alive(row->goalIcon))
        {
            const bool show = icon != nullptr && icon->length > 0;
            if (show)
                KitSprite_set_spriteName(row->goalIcon, icon, nullptr);
            GameObject_SetActive(WidgetKit::GameObjectOf(row->goalIcon), show ? 1 : 0, nullptr);
        }
        MenuSetActive(row->row, i < slots);
    }
}

void RunHudScreen_ResetCells(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    RunHudScreen_BuildCells(self, nullptr);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kRunHudSequenceRoutine), nullptr);
    // The stopped sequence never reaches its end: without this a later step would wait on it for
    // the rest of the run.
    self->cellSequence = 0;
    for (int32_t i = 0; i < CellCount(); ++i)
    {
        Transform_Instance* cell = RunHudScreen_CellAt(self, i);
        if (cell == nullptr)
            continue;
        MenuSetActive(SubObject(cell, kRunHudCellLitName), false);
        if (auto* base = WidgetKit::FindComponent<KitWidget_Instance>(SubObject(cell, kRunHudCellBaseName), &KitWidget_Class))
        {
            KitWidget_set_color(base, Color{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
            GameObject_SetActive(WidgetKit::GameObjectOf(base), 1, nullptr);
        }
        Transform_set_localScale(cell, self->cellScale, nullptr);
    }
    self->cellStep = 0;
}

void RunHudScreen_Restore(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->flashWidget))
    {
        // The flash is animated by kit tweens: each is stopped where it stands.
        ManagedArray* tweens = GameObject_GetComponents(WidgetKit::GameObjectOf(self->flashWidget), TypeFromHandle(&KitTween_Class), nullptr);
        for (int32_t i = 0; tweens != nullptr && i < int32_t(tweens->length); ++i)
            if (auto* tween = static_cast<MonoBehaviour_Instance*>(ArrayElement<Component_Instance*>(tweens, i)); WidgetKit::Alive(tween))
            {
                MonoBehaviour_StopAllCoroutines(tween, nullptr);
                Behaviour_set_enabled(tween, 0, nullptr);
            }
        KitWidget_set_color(self->flashWidget, Color{1.0f, 1.0f, 1.0f, 1.0f}, nullptr);
    }
    MenuHub_SendMessageToObject(nullptr, Game::Text(kRunHudRestoreTargetName), nullptr);
    if (WidgetKit::Alive(self->slidePanel))
        Transform_set_localPosition(self->slidePanel, kRunHudSlideRest, nullptr);
    RunHudScreen_ResetCells(self, nullptr);
    self->cellSequence = 0;
}

void RunHudScreen_Refresh(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_SendMessageToObject(nullptr, Game::Text(kRunHudPauseTargetName), nullptr);
    MenuHub_SelectObject(nullptr, self->resumeControl, nullptr);
    RunHudScreen_RefreshViewLabel(self, nullptr);
    RunHudScreen_RefreshSettingLabel(self, nullptr);
}

void RunHudScreen_RefreshViewLabel(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (!WidgetKit::Alive(self->viewLabel) || session == nullptr)
        return;
    if (session->viewMode == 1)
        UILabel_set_text(self->viewLabel, Game::Text(kRunHudViewTexts[0]), nullptr);
    else if (session->viewMode == 0)
        UILabel_set_text(self->viewLabel, Game::Text(kRunHudViewTexts[1]), nullptr);
}

void RunHudScreen_RefreshSettingLabel(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session != nullptr)
        SetText(self->settingLabel, PlayerCraft_GetModeText(nullptr, session->pressureTouchOption, nullptr));
}

void RunHudScreen_StepCoroutine(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StartCoroutine(self, RunHudScreen_LightCell(self, self->cellStep, nullptr), nullptr);
    self->cellStep += 1;
    if (self->cellStep == CellCount())
    {
        MonoBehaviour_StartCoroutine_Name(self, Game::Text(kRunHudSequenceRoutine), nullptr);
        self->cellStep = 0;
    }
}

ManagedObjectHeader* RunHudScreen_LightCell(Hud* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<LightCellRoutine*>(NewManagedObject(&s_LightCell_Class));
    routine->hud = self;
    routine->index = index;
    return routine;
}

ManagedObjectHeader* RunHudScreen_PlayCellSequence(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<SequenceRoutine*>(NewManagedObject(&s_Sequence_Class));
    routine->hud = self;
    return routine;
}

void RunHudScreen_SetRow(Hud* self, int32_t row, int32_t current, int32_t capacity, const MethodRecord*)
{
    NullCheck(self);
    RunHudCounterRow_Instance* entry = RowAt<RunHudCounterRow_Instance>(self->counterRows, row);
    if (entry == nullptr || !WidgetKit::Alive(entry->countLabel) || !WidgetKit::Alive(entry->icon))
    {
        Game::LogError(kRunHudRowErrorStart + std::to_string(row) + kRunHudRowErrorEnd);
        return;
    }
    GameObject_SetActive(entry->icon, current > 0 ? 1 : 0, nullptr);
    GameObject_SetActive(WidgetKit::GameObjectOf(entry->countLabel), current > 0 ? 1 : 0, nullptr);
    UILabel_set_text(entry->countLabel, Game::Text(std::to_string(current) + kRunHudRowSeparator + std::to_string(capacity)), nullptr);
    MenuSetActive(entry->capacity, capacity > 0);
}

void RunHudScreen_UpdateUseItemButton(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    PlayerCraft_Instance* craft = Craft();
    if (craft == nullptr || RunHudScreen_IsMobilePlatform(nullptr, nullptr) == 0 || !WidgetKit::Alive(self->useItemButton))
        return;
    GameObject_SetActive(WidgetKit::GameObjectOf(self->useItemButton), craft->stats != nullptr && PlayerCraft_GetJumpCount(craft, nullptr) > 0 ? 1 : 0, nullptr);
}

void RunHudScreen_ShowValuePopup(Hud* self, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->valuePopupTemplate))
        return;
    Transform_Instance* source = WidgetKit::TransformOf(self->valuePopupTemplate);
    auto* popup = static_cast<GameObject_Instance*>(Object_Instantiate_PositionRotation(
        nullptr, self->valuePopupTemplate, Transform_get_position(source, nullptr), Transform_get_rotation(source, nullptr), nullptr));
    if (!WidgetKit::Alive(popup))
        return;
    Transform_set_parent(WidgetKit::TransformOf(popup), Transform_get_parent(source, nullptr), nullptr);
    GameObject_SetActive(popup, 1, nullptr);
    if (auto* label = static_cast<UILabel_Instance*>(IsInst(GameObject_GetComponentInChildren(popup, TypeFromHandle(&UILabel_Class), 1, nullptr), &UILabel_Class)))
        UILabel_set_text(label, Int32_ToString_Format(&value, Game::Text(kScoreNumberFormat), nullptr), nullptr);
    Play(popup);
    Object_Destroy_Delay(nullptr, popup, kRunHudPopupSeconds, nullptr);
}

void RunHudScreen_KeepScoreAligned(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->scoreLabel) || !WidgetKit::Alive(self->scoreAnchor))
        return;
    ManagedString* text = UILabel_get_text(self->scoreLabel, nullptr);
    const int32_t length = text != nullptr ? text->length : 0;
    if (length <= self->scoreLengthThreshold)
        return;
    const Vector3 at = Transform_get_localPosition(self->scoreAnchor, nullptr);
    Transform_set_localPosition(self->scoreAnchor, Vector3{float(length - self->scoreLengthThreshold) * self->scoreShiftStep, at.y, 0.0f}, nullptr);
}

void RunHudScreen_ShowMobileHints(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    MenuSetActive(self->mobileHint, RunHudScreen_IsMobilePlatform(nullptr, nullptr) != 0);
}

void RunHudScreen_HideExtraObject(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    MenuSetActive(self->extraObject, false);
}

ManagedBool RunHudScreen_IsMobilePlatform(void*, const MethodRecord*) { return IsTouchPlatform() ? 1 : 0; }

void RunHudScreen_OnPauseClicked(Hud* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        GameSession_SetPaused(session, 1, nullptr);
}

void RunHudScreen_OnResumeClicked(Hud* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        GameSession_SetPaused(session, 0, nullptr);
}

void RunHudScreen_OnViewClicked(Hud* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    PlayerCraft_Instance* craft = Craft();
    if (craft == nullptr)
        return;
    PlayerCraft_OnActionButton(craft, nullptr);
    RunHudScreen_RefreshViewLabel(self, nullptr);
}

void RunHudScreen_OnSettingClicked(Hud* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        GameSession_ToggleSetting(session, nullptr);
    RunHudScreen_RefreshSettingLabel(self, nullptr);
}

void RunHudScreen_OnQuitClicked(Hud* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    if (!WidgetKit::Alive(hub))
        return;
    HudStatics* statics = Statics();
    if (statics->declineQuit == nullptr)
        statics->declineQuit = NewDelegate(&UiCallback_Class, nullptr, &s_DeclineQuit);
    ManagedString* title = TextTable_Get(nullptr, Game::Text(kTextRunQuitTitle), 1, nullptr);
    ManagedString* text = TextTable_Get(nullptr, Game::Text(kTextRunQuitText), 1, nullptr);
    MenuHub_ShowMessageBox(hub, title, text, 1, NewDelegate(&UiCallback_Class, self, &s_QuitRun), statics->declineQuit, nullptr, nullptr);
}

void RunHudScreen_QuitRun(Hud* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session == nullptr)
        return;
    GameSession_SetPaused(session, 0, nullptr);
    GameSession_ReturnToMenu(session, 1, nullptr);
}

void RunHudScreen_OnUseItemPressed(Hud* self, GameObject_Instance*, ManagedBool pressed, const MethodRecord*)
{
    NullCheck(self);
    if (pressed == 0)
        return;
    // The craft's held items are its jumps: using one is a jump.
    if (PlayerCraft_Instance* craft = Craft())
        PlayerCraft_Jump(craft, nullptr);
}

void DefineRunHudScreenClasses(ManagedImage* image)
{
    {
        using T = RunHudCounterRow_Instance;
        ManagedClassBuilder(image, RunHudCounterRow_Class, "", "CounterRow", &::Object_Class, sizeof(T))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("icon", offsetof(T, icon), kTypeClass, &GameObject_Class)
            .Field("countLabel", offsetof(T, countLabel), kTypeClass, &UILabel_Class)
            .Field("capacity", offsetof(T, capacity), kTypeClass, &GameObject_Class);
    }
    {
        using T = RunHudGoalRow_Instance;
        ManagedClassBuilder(image, RunHudGoalRow_Class, "", "GoalRow", &::Object_Class, sizeof(T))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("goalIcon", offsetof(T, goalIcon), kTypeClass, &KitSprite_Class)
            .Field("row", offsetof(T, row), kTypeClass, &GameObject_Class);
    }
    auto enumerator = [](ManagedClassBuilder& builder, MethodRecord& moveNext, MethodRecord& current, MethodRecord& reset) -> ManagedClassBuilder& {
        return builder.Sealed()
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, moveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    };
    {
        using T = LightCellRoutine;
        ManagedClassBuilder builder(image, s_LightCell_Class, "", "RunHudScreen/<LightCell>", &::Object_Class, sizeof(T));
        builder.Field("hud", offsetof(T, hud), kTypeClass, &RunHudScreen_Class, kFieldAttrPrivate);
        enumerator(builder, s_LightMoveNext, s_LightCurrent, s_LightReset);
    }
    {
        using T = SequenceRoutine;
        ManagedClassBuilder builder(image, s_Sequence_Class, "", "RunHudScreen/<PlayCellSequence>", &::Object_Class, sizeof(T));
        builder.Field("hud", offsetof(T, hud), kTypeClass, &RunHudScreen_Class, kFieldAttrPrivate)
            .Field("wait", offsetof(T, wait), kTypeClass, &WaitForSeconds_Class, kFieldAttrPrivate);
        enumerator(builder, s_SequenceMoveNext, s_SequenceCurrent, s_SequenceReset);
    }
    using T = RunHudScreen_Instance;
    using S = HudStatics;
    ManagedClassBuilder builder(image, RunHudScreen_Class, "", "RunHudScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("extraObject", offsetof(T, extraObject), kTypeClass, &GameObject_Class)
        .Field("slidePanel", offsetof(T, slidePanel), kTypeClass, &Transform_Class)
        .Field("cellTemplate", offsetof(T, cellTemplate), kTypeClass, &GameObject_Class)
        .Field("cellContainer", offsetof(T, cellContainer), kTypeClass, &MonoBehaviour_Class)
        .Field("flashWidget", offsetof(T, flashWidget), kTypeClass, &KitWidget_Class)
        .Field("scoreLabel", offsetof(T, scoreLabel), kTypeClass, &UILabel_Class)
        .Field("setCountLabel", offsetof(T, setCountLabel), kTypeClass, &UILabel_Class)
        .Field("blinkLabel", offsetof(T, blinkLabel), kTypeClass, &UILabel_Class)
        .Field("unlockObject", offsetof(T, unlockObject), kTypeClass, &GameObject_Class)
        .Field("pauseButton", offsetof(T, pauseButton), kTypeClass, &GameObject_Class)
        .Field("resumeControl", offsetof(T, resumeControl), kTypeClass, &GameObject_Class)
        .Field("viewButton", offsetof(T, viewButton), kTypeClass, &GameObject_Class)
        .Field("quitButton", offsetof(T, quitButton), kTypeClass, &GameObject_Class)
        .Field("sessionFlagObject", offsetof(T, sessionFlagObject), kTypeClass, &GameObject_Class)
        .Field("viewLabel", offsetof(T, viewLabel), kTypeClass, &UILabel_Class)
        .Field("pressureButton", offsetof(T, pressureButton), kTypeClass, &GameObject_Class)
        .Field("settingLabel", offsetof(T, settingLabel), kTypeClass, &UILabel_Class)
        .Field("valuePopupTemplate", offsetof(T, valuePopupTemplate), kTypeClass, &GameObject_Class)
        .Field("scoreAnchor", offsetof(T, scoreAnchor), kTypeClass, &Transform_Class)
        .Field("scoreShiftStep", offsetof(T, scoreShiftStep), kTypeR4, &::Single_Class)
        .Field("scoreLengthThreshold", offsetof(T, scoreLengthThreshold), kTypeI4, &::Int32_Class)
        .Field("useItemButton", offsetof(T, useItemButton), kTypeClass, &MonoBehaviour_Class)
        .Field("counterRows", offsetof(T, counterRows), kTypeSzArray, ArrayClassOf(&RunHudCounterRow_Class))
        .Field("goalRows", offsetof(T, goalRows), kTypeSzArray, ArrayClassOf(&RunHudGoalRow_Class))
        .Field("cellStep", offsetof(T, cellStep), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("cellSequence", offsetof(T, cellSequence), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("mobileHint", offsetof(T, mobileHint), kTypeClass, &GameObject_Class)
        .Field("cellScale", offsetof(T, cellScale), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .StaticField("declineQuit", offsetof(S, declineQuit), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticField("playMessage", offsetof(S, playMessage), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .Method(s_Ctor)
        .Method(s_PauseClicked)
        .Method(s_ResumeClicked)
        .Method(s_ViewClicked)
        .Method(s_SettingClicked)
        .Method(s_QuitClicked)
        .Method(s_UseItemPressed)
        .Method(s_QuitRun)
        .Method(s_DeclineQuit)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
