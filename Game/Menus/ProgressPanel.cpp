#include "Game/Menus/ProgressPanel.h"
#include <algorithm>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/WholeFileWrite.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Platform/WidgetKit/UITools.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord ProgressPanel_Class;

namespace
{
    using Panel = ProgressPanel_Instance;

    ManagedClassRecord s_Routine_Class;

    enum PanelRoutineKind : int32_t
    {
        kOpenRefresh = 0,
        kGoalAnimation = 1,
        kPipTransfer = 2,
        kLevelUp = 3,
        kRowNotify = 4,
    };

    // One routine of the panel; the kind picks its steps. A routine that runs another keeps it in
    // inner and steps it within its own MoveNext, so nothing depends on which behaviour started it.
    struct PanelRoutine : ManagedObjectHeader
    {
        Panel* panel;
        int32_t kind;
        int32_t state;
        int32_t slot;
        int32_t count;
        int32_t index;
        ManagedBool levelDone;
        GameObject_Instance* pips;  // the transfer's row pips
        struct PanelRoutine* inner;
        ManagedObjectHeader* current;
    };

    int32_t Length(ManagedArray* array) { return array != nullptr ? array->GetLength() : 0; }

    bool Debug() { return Debug_get_isDebugBuild(nullptr, nullptr) != 0; }

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }

    // The session's catalog and record, both or neither.
    bool Progress(ProgressionCatalog_Instance*& catalog, PlayerProgress_Instance*& record)
    {
        GameSession_Instance* session = Session();
        catalog = session != nullptr && WidgetKit::Alive(session->progression) ? session->progression : nullptr;
        record = catalog != nullptr ? session->progress : nullptr;
        return record != nullptr;
    }

    bool HasCraft() { return WidgetKit::Alive(MenuScreen_GetCraft(nullptr, nullptr)); }

    WaitForSeconds_Instance* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    PanelRoutine* NewRoutine(Panel* panel, int32_t kind)
    {
        auto* routine = static_cast<PanelRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->panel = panel;
        routine->kind = kind;
        return routine;
    }

    std::string Name(const char* prefix, int32_t index) { return prefix + std::to_string(index); }

    GameObject_Instance* Element(ManagedArray* objects, int32_t index)
    {
        return objects != nullptr && index >= 0 && index < Length(objects) ? ArrayElement<GameObject_Instance*>(objects, index) : nullptr;
    }

    GameObject_Instance* Child(GameObject_Instance* parent, const char* name)
    {
        if (!WidgetKit::Alive(parent))
            return nullptr;
        Transform_Instance* found = Transform_Find(WidgetKit::TransformOf(parent), Game::Text(name), nullptr);
        return WidgetKit::Alive(found) ? WidgetKit::GameObjectOf(found) : nullptr;
    }

    // The menu root's message, sent straight to an object the panel holds.
    void SendHubMessage(GameObject_Instance* target)
    {
        if (WidgetKit::Alive(target))
            GameObject_SendMessage(target, Game::Text(WidgetKit::kClickMessage), nullptr, SendMessageOptions_ReceiverOptional, nullptr);
    }

    void Reposition(GameObject_Instance* container)
    {
        if (auto* grid = WidgetKit::FindComponent<KitGrid_Instance>(container, &KitGrid_Class))
            KitGrid_Reposition(grid, nullptr);
    }

    // Old pips leave the container at once (a destroyed object goes only at the frame's end), so
    // the layout and the transfer's child count see the new ones only.
    void ClearChildren(GameObject_Instance* container)
    {
        Transform_Instance* transform = WidgetKit::TransformOf(container);
        for (int32_t i = Transform_get_childCount(transform, nullptr) - 1; i >= 0; --i)
        {
            GameObject_Instance* child = WidgetKit::GameObjectOf(Transform_GetChild(transform, i, nullptr));
            GameObject_SetActive(child, 0, nullptr);
            Transform_set_parent(WidgetKit::TransformOf(child), nullptr, nullptr);
            Object_Destroy(nullptr, child, nullptr);
        }
    }

    void PlayOnMainCamera(Object_Instance* clip)
    {
        if (!WidgetKit::Alive(clip))
            return;
        GameSession_Instance* session = Session();
        auto* player = session != nullptr ? IsInst<SoundPlayer_Instance>(session->soundPlayer, &SoundPlayer_Class) : nullptr;
        Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
        AudioSource_Instance* source = WidgetKit::Alive(camera) ? WidgetKit::FindComponent<AudioSource_Instance>(WidgetKit::GameObjectOf(camera), &AudioSource_Class) : nullptr;
        if (WidgetKit::Alive(player))
            SoundPlayer_PlayOneShotScaled(player, static_cast<AudioClip_Instance*>(clip), source, 1.0f, nullptr);
    }

    // The share menu's slide in and out, reached by name on the menu root's share screen: Show and
    // Hide of the screen class it holds.
    void CallShareMenu(const char* operation)
    {
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        if (!WidgetKit::Alive(hub) || !WidgetKit::Alive(hub->shareScreen))
            return;
        const MethodRecord* method = FindMethod(hub->shareScreen->klass, operation, 0, kFindMethodInstanceOnly);
        if (method == nullptr)
        {
            Game::LogWarning(kProgressShareMissing + std::string(operation));
            return;
        }
        InvokeMethod(method, hub->shareScreen, nullptr, nullptr);
    }

    // The unlock popup out of sight: at a level-up the world position (1000, 0, 0), from which its
    // slide-in tween (played as an unlock fills it) takes it onto the screen; after the
    // presentation its tween's start, so it neither covers the panel nor skips the next slide-in
    // (without a tween, the same world position).
    void ParkUnlockPopup(bool presentationDone)
    {
        GameObject_Instance* popup = GameObject_Find(nullptr, Game::Text(kProgressUnlockPopupName), nullptr);
        if (!WidgetKit::Alive(popup))
            return;
        auto* slide = presentationDone ? WidgetKit::FindComponent<KitTween_Instance>(popup, &KitTween_Class) : nullptr;
        if (slide != nullptr)
        {
            Behaviour_set_enabled(slide, 0, nullptr);
            KitTween_Sample(slide, 0.0f, nullptr);
            return;
        }
        Transform_set_position(WidgetKit::TransformOf(popup), Vector3{1000.0f, 0.0f, 0.0f}, nullptr);
    }

    GoalDefinition_Instance* SlotGoal(ProgressionCatalog_Instance* catalog, PlayerProgress_Instance* record, int32_t slot, int32_t* goalIndex)
    {
        ManagedArray* slots = ProgressionCatalog_GetGoalSlots(catalog, record, nullptr);
        const int32_t index = slots != nullptr && slot < Length(slots) ? ArrayElement<int32_t>(slots, slot) : -1;
        *goalIndex = index;
        if (index < 0 || index >= Length(catalog->goals))
            return nullptr;
        return ProgressionCatalog_GetGoalDefinition(catalog, index, nullptr);
    }

    void SetLabel(GameObject_Instance* object, ManagedString* text)
    {
        if (auto* label = WidgetKit::FindComponent<UILabel_Instance>(object, &UILabel_Class))
            UILabel_set_text(label, text, nullptr);
    }

    // ---- the routines' steps ----

    ManagedBool Step(PanelRoutine* self);

    // Steps the inner routine; true while it still runs (its yield is the outer one's).
    bool StepInner(PanelRoutine* self)
    {
        if (self->inner == nullptr)
            return false;
        if (Step(self->inner) != 0)
        {
            self->current = self->inner->current;
            return true;
        }
        self->inner = nullptr;
        return false;
    }

    ManagedBool OpenRefreshStep(PanelRoutine* self)
    {
        if (self->state++ == 0)
            return 1;
        ProgressPanel_UpdateLevel(self->panel, Session(), nullptr);
        ProgressPanel_UpdateGoals(self->panel, nullptr);
        return 0;
    }

    ManagedBool GoalAnimationStep(PanelRoutine* self)
    {
        ProgressPanel_Statics* statics = ProgressPanelStatics();
        if (self->state == 0)
        {
            statics->goalAnimationRunning = 1;
            if (!HasCraft())
            {
                statics->goalAnimationRunning = 0;
                return 0;
            }
            self->state = 1;
        }
        if (StepInner(self))
            return 1;
        ProgressionCatalog_Instance* catalog = nullptr;
        PlayerProgress_Instance* record = nullptr;
        while (self->slot < kProgressSlotCount && Progress(catalog, record))
        {
            int32_t goalIndex = -1;
            GoalDefinition_Instance* goal = SlotGoal(catalog, record, self->slot, &goalIndex);
            if (goal == nullptr || ProgressionCatalog_IsGoalDone(catalog, record, goalIndex, nullptr) == 0)
            {
                ++self->slot;
                continue;
            }
            if (self->index == 0)
            {
                // One pause before the first done goal only.
                self->index = 1;
                self->current = Seconds(kProgressFirstGoalDelay);
                return 1;
            }
            self->inner = static_cast<PanelRoutine*>(ProgressPanel_TransferPips(self->panel, self->slot, goal->reward, nullptr));
            ++self->slot;
            if (StepInner(self))
                return 1;
        }
        statics->goalAnimationRunning = 0;
        return 0;
    }

    ManagedBool PipTransferStep(PanelRoutine* self)
    {
        Panel* panel = self->panel;
        if (self->state == 0)
        {
            const std::string name = Name(kProgressRowPrefix, self->slot) + kProgressRowPipsSuffix;
            GameObject_Instance* pips = GameObject_Find(nullptr, Game::Text(name), nullptr);
            if (!WidgetKit::Alive(pips))
            {
                Game::LogError(kProgressNoRowPips + name);
                return 0;
            }
            const int32_t children = Transform_get_childCount(WidgetKit::TransformOf(pips), nullptr);
            if (children != self->count)
            {
                Game::LogError(kProgressPipCountPrefix + std::to_string(children) + kProgressPipCountInfix + std::to_string(self->count));
                return 0;
            }
            self->pips = pips;
            self->state = 1;
        }
        while (true)
        {
            if (self->state == 1)
            {
                if (self->index >= self->count)
                    return 0;
                ProgressionCatalog_Instance* catalog = nullptr;
                PlayerProgress_Instance* record = nullptr;
                if (Progress(catalog, record))
                    MenuHub_SendMessageToObject(nullptr, Game::Text(Name(kProgressPipPrefix, record->bankedPoints) + kProgressLevelPipSuffix), nullptr);
                Transform_Instance* rowPips = WidgetKit::Alive(self->pips) ? WidgetKit::TransformOf(self->pips) : nullptr;
                if (rowPips != nullptr && self->index < Transform_get_childCount(rowPips, nullptr))
                    SendHubMessage(Child(WidgetKit::GameObjectOf(Transform_GetChild(rowPips, self->index, nullptr)), kProgressPipFillName));
                PlayOnMainCamera(WidgetKit::Alive(panel) ? panel->pipSound : nullptr);
                self->current = Seconds(kProgressPipDelay);
                self->state = 2;
                return 1;
            }
            if (self->state == 2)
            {
                self->inner = static_cast<PanelRoutine*>(ProgressPanel_LevelUpRoutine(panel, nullptr));
                self->state = 3;
            }
            if (StepInner(self))
                return 1;
            ++self->index;
            self->state = 1;
        }
    }

    ManagedBool LevelUpStep(PanelRoutine* self)
    {
        Panel* panel = self->panel;
        ProgressionCatalog_Instance* catalog = nullptr;
        PlayerProgress_Instance* record = nullptr;
        switch (self->state)
        {
        case 0:
            if (Debug())
                Game::Log(kProgressLevelUpStart);
            if (!HasCraft() || !Progress(catalog, record))
                return 0;
            if (record->pendingPoints > 0)
            {
                self->levelDone = ProgressionCatalog_BankPoints(catalog, record, 1, nullptr);
                if (Debug())
                    Game::Log(kProgressCreditedPrefix + std::string(self->levelDone != 0 ? "true" : "false") + kProgressCreditedInfix +
                              std::to_string(record->bankedPoints));
            }
            if (self->levelDone != 0)
            {
                panel->showingUnlocks = 1;
                self->current = Seconds(kProgressUnlockDelay);
                self->state = 1;
                return 1;
            }
            self->state = 2;
            [[fallthrough]];
        case 2:
            if (WidgetKit::Alive(panel) && panel->showingUnlocks != 0)
            {
                self->current = nullptr;
                return 1;
            }
            ProgressPanel_UpdateLevel(panel, Session(), nullptr);
            self->current = Seconds(kProgressAfterLevelDelay);
            self->state = 3;
            return 1;
        case 1:
        {
            if (Progress(catalog, record))
            {
                ProgressionCatalog_ApplyLevelUp(catalog, record, nullptr);
                if (Debug())
                    Game::Log(kProgressLevelApplied + std::to_string(record->level));
                panel->unlockIndex = 0;
                PlayOnMainCamera(panel->levelUpSound);
                CallShareMenu("Show");
                MenuHub_SetLabelTextByName(nullptr, Game::Text(kProgressLevelLabelName), Game::Text(kProgressLevelPrefix + std::to_string(record->level)),
                                           nullptr);
                const int32_t entry = record->level - 2;
                panel->unlockEntry = entry >= 0 && entry < Length(catalog->levels) ? ProgressionCatalog_GetLevelEntry(catalog, record, entry, nullptr) : nullptr;
                ParkUnlockPopup(false);
                // The presentation advances by the next button: it is shown while it runs.
                ProgressPanel_UpdateNextButton(panel, nullptr);
                ProgressPanel_ShowNextUnlock(panel, nullptr);
            }
            else
                panel->showingUnlocks = 0;
            self->state = 2;
            self->current = nullptr;
            return 1;
        }
        default:
            return 0;
        }
    }

    ManagedBool RowNotifyStep(PanelRoutine* self)
    {
        if (WidgetKit::Alive(self->panel) && self->panel->showingUnlocks != 0)
        {
            self->current = nullptr;
            return 1;
        }
        ProgressPanel_NotifyGoalRow(nullptr, self->slot, nullptr);
        return 0;
    }

    ManagedBool Step(PanelRoutine* self)
    {
        self->current = nullptr;
        switch (self->kind)
        {
        case kOpenRefresh: return OpenRefreshStep(self);
        case kGoalAnimation: return GoalAnimationStep(self);
        case kPipTransfer: return PipTransferStep(self);
        case kLevelUp: return LevelUpStep(self);
        case kRowNotify: return RowNotifyStep(self);
        default: return 0;
        }
    }

    ManagedBool Routine_MoveNext(PanelRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return Step(self);
    }
    ManagedObjectHeader* Routine_get_Current(PanelRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(PanelRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedObjectHeader* OpenRefresh(Panel* self, const MethodRecord*)
    {
        NullCheck(self);
        return NewRoutine(self, kOpenRefresh);
    }

    void ShowVirtual(MenuScreen_Instance* self, const MethodRecord* method) { ProgressPanel_Open(static_cast<Panel*>(self), method); }

    ManagedClassRecord* const s_Object[] = {&GameObject_Class};
    ManagedClassRecord* const s_Component[] = {&Component_Class};
    ManagedClassRecord* const s_SessionParam[] = {&GameSession_Class};
    ManagedClassRecord* const s_RowParams[] = {&::Int32_Class, &::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_PipParams[] = {&GameObject_Class, &::Boolean_Class};
    ManagedClassRecord* const s_TransferParams[] = {&::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&ProgressPanel_ctor>(".ctor");
    MethodRecord s_Show = MakeMethod<&ShowVirtual>("Show", kMethodVirtual);
    MethodRecord s_NextClicked = WithParameterClasses(MakeMethod<&ProgressPanel_OnNextClicked>("OnNextClicked"), s_Object);
    MethodRecord s_Methods[] = {
        MakeMethod<&ProgressPanel_Open>("Open"),
        MakeMethod<&ProgressPanel_Refresh>("Refresh"),
        MakeMethod<&ProgressPanel_RefreshItemSlots>("RefreshItemSlots"),
        WithParameterClasses(MakeMethod<&ProgressPanel_ShowItemSlots>("ShowItemSlots"), s_Component),
        WithParameterClasses(MakeMethod<&ProgressPanel_UpdateLevel>("UpdateLevel"), s_SessionParam),
        MakeMethod<&ProgressPanel_UpdateGoals>("UpdateGoals"),
        WithParameterClasses(MakeMethod<&ProgressPanel_ShowGoalRow>("ShowGoalRow"), s_RowParams),
        WithParameterClasses(MakeMethod<&ProgressPanel_CreatePip>("CreatePip", 0, &GameObject_Class), s_PipParams),
        MakeMethod<&ProgressPanel_ShowNextUnlock>("ShowNextUnlock"),
        MakeMethod<&ProgressPanel_OnGoalRowClicked>("OnGoalRowClicked"),
        MakeMethod<&ProgressPanel_CreateGoalAnimation>("CreateGoalAnimation", 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&ProgressPanel_TransferPips>("TransferPips", 0, &IEnumerator_Class), s_TransferParams),
        MakeMethod<&ProgressPanel_LevelUpRoutine>("LevelUpRoutine", 0, &IEnumerator_Class),
        MakeMethod<&OpenRefresh>(kProgressOpenRoutine, 0, &IEnumerator_Class),
        MakeMethod<&ProgressPanel_ReplaceCompletedGoals>("ReplaceCompletedGoals"),
        MakeMethod<&ProgressPanel_UpdateNextButton>("UpdateNextButton"),
        WithParameterClasses(MakeMethod<&ProgressPanel_NotifyGoalRow>("NotifyGoalRow", kMethodStatic), s_Int),
        MakeMethod<&ProgressPanel_BroadcastRefresh>("BroadcastRefresh", kMethodStatic),
        MakeMethod<&ProgressPanel_NotifyRefreshTarget>("NotifyRefreshTarget", kMethodStatic),
    };
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

ProgressPanel_Statics* ProgressPanelStatics() { return WidgetKit::StaticsOf<ProgressPanel_Statics>(ProgressPanel_Class); }

void ResetProgressPanelStatics()
{
    if (ProgressPanel_Class.staticFields != nullptr)
        ProgressPanelStatics()->goalAnimationRunning = 0;
}

void ProgressPanel_ctor(Panel* self, const MethodRecord*)
{
    MenuScreen_ctor(self, nullptr);
    self->goalRows = NewManagedArray(ArrayClassOf(&GameObject_Class), kProgressSlotCount);
    self->slotMarkers = NewManagedArray(ArrayClassOf(&GameObject_Class), kProgressSlotCount);
}

void ProgressPanel_Open(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    // The screen's own opening activates it: the lookups below find active objects only, and its
    // refresh runs as its coroutine.
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 1, nullptr);
    MenuScreen_Push(self, nullptr);
    if (self->initialised == 0)
    {
        self->initialised = 1;
        if (WidgetKit::Alive(self->nextButton))
        {
            KitEventListener_Instance* listener = KitEventListener_Get(nullptr, self->nextButton, nullptr);
            listener->onClick = DelegateCombine(listener->onClick, NewKitClickDelegate(self, &s_NextClicked));
        }
        if (WidgetKit::Alive(self->goalRowPrefab) && WidgetKit::Alive(self->goalRowsGrid))
        {
            GameObject_Instance* grid = WidgetKit::GameObjectOf(self->goalRowsGrid);
            for (int32_t i = 1; i < kProgressSlotCount; ++i)
            {
                GameObject_Instance* row = UITools_AddChild(nullptr, grid, self->goalRowPrefab, nullptr);
                Object_set_name(row, Game::Text(Name(kProgressRowPrefix, i)), nullptr);
            }
            KitGrid_Reposition(self->goalRowsGrid, nullptr);
            for (int32_t i = 0; i < kProgressSlotCount; ++i)
                ArrayStoreReference(self->goalRows, i, Child(grid, Name(kProgressRowPrefix, i).c_str()));
        }
        for (int32_t i = 0; i < kProgressSlotCount; ++i)
            ArrayStoreReference(self->slotMarkers, i, GameObject_Find(nullptr, Game::Text(Name(kProgressMarkerPrefix, i)), nullptr));
    }
    ProgressPanel_ShowItemSlots(self, MenuScreen_GetCraft(nullptr, nullptr), nullptr);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kProgressOpenRoutine), nullptr);
    MonoBehaviour_StartCoroutine_Name(self, Game::Text(kProgressOpenRoutine), nullptr);
    GameSession_Instance* session = Session();
    if (session != nullptr && session->state == 1)
        MenuSetActive(self->nextButton, false);
}

void ProgressPanel_Refresh(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    ProgressPanel_UpdateLevel(self, Session(), nullptr);
    ProgressPanel_UpdateGoals(self, nullptr);
}

void ProgressPanel_RefreshItemSlots(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    Component_Instance* craft = MenuScreen_GetCraft(nullptr, nullptr);
    if (MenuObjectActive(WidgetKit::GameObjectOf(self)) && WidgetKit::Alive(craft))
        ProgressPanel_ShowItemSlots(self, craft, nullptr);
}

void ProgressPanel_ShowItemSlots(Panel* self, Component_Instance* craft, const MethodRecord*)
{
    NullCheck(self);
    ProgressionCatalog_Instance* catalog = nullptr;
    PlayerProgress_Instance* record = nullptr;
    const bool progress = Progress(catalog, record);
    for (int32_t i = 0; i < kProgressSlotCount; ++i)
    {
        GameObject_Instance* marker = Element(self->slotMarkers, i);
        if (!WidgetKit::Alive(marker))
        {
            Game::LogWarning(kProgressMarkerMissing + std::to_string(i));
            continue;
        }
        if (!WidgetKit::Alive(craft) || !progress)
            continue;
        if (ProgressionCatalog_IsUnlocked(catalog, record, kProgressSlotItems[i], nullptr) == 0)
        {
            GameObject_SetActive(marker, 0, nullptr);
            continue;
        }
        GameObject_SetActive(marker, 1, nullptr);
        GameObject_Instance* icon = Child(marker, kProgressMarkerIconName);
        const int32_t option = record->equippedSlots != nullptr && i < Length(record->equippedSlots) ? ArrayElement<int32_t>(record->equippedSlots, i) : -1;
        LoadoutOption_Instance* equipped =
            option >= 0 && option < Length(catalog->loadoutOptions) ? ArrayElement<LoadoutOption_Instance*>(catalog->loadoutOptions, option) : nullptr;
        MenuSetActive(icon, equipped != nullptr);
        if (equipped != nullptr)
            if (auto* sprite = WidgetKit::FindComponent<KitSprite_Instance>(icon, &KitSprite_Class))
                KitSprite_set_spriteName(sprite, equipped->iconName, nullptr);
    }
}

void ProgressPanel_UpdateLevel(Panel* self, GameSession_Instance* session, const MethodRecord*)
{
    NullCheck(self);
    ProgressionCatalog_Instance* catalog = nullptr;
    PlayerProgress_Instance* record = nullptr;
    const bool progress = WidgetKit::Alive(session) && Progress(catalog, record);
    std::string text = kProgressLevelDefault;
    bool atMax = false;
    if (progress)
    {
        atMax = ProgressionCatalog_IsAtMaxLevel(catalog, record, nullptr) != 0;
        text = kProgressLevelPrefix + std::to_string(record->level);
        if (!atMax)
            text += kProgressLevelSeparator + std::to_string(kProgressMaxLevel);
        MenuSetActive(self->maxLevelObject, atMax);
        MenuSetActive(self->levelPips, !atMax);
    }
    MenuHub_SetLabelTextByName(nullptr, Game::Text(kProgressLevelLabelName), Game::Text(text), nullptr);
    int32_t total = kProgressDefaultPipTotal;
    int32_t filled = kProgressDefaultPipFilled;
    if (progress && HasCraft() && !atMax)
    {
        total = ProgressionCatalog_PointsForLevel(catalog, record->level + 1, nullptr);
        filled = record->bankedPoints;
    }
    const bool containerActive = MenuObjectActive(self->levelPips);
    if (!WidgetKit::Alive(self->pipPrefab) || !containerActive)
    {
        Game::LogWarning(kProgressNoPipsPrefix + std::string(WidgetKit::Alive(self->pipPrefab) ? Game::Utf8(Object_get_name(self->pipPrefab, nullptr)) : "none") +
                         kProgressNoPipsInfix + (containerActive ? "true" : "false"));
        return;
    }
    ClearChildren(self->levelPips);
    for (int32_t j = 0; j < total; ++j)
    {
        GameObject_Instance* pip = ProgressPanel_CreatePip(self, self->levelPips, j < filled ? 1 : 0, nullptr);
        Object_set_name(pip, Game::Text(Name(kProgressPipPrefix, j)), nullptr);
    }
    if (auto* grid = WidgetKit::FindComponent<KitGrid_Instance>(self->levelPips, &KitGrid_Class); grid != nullptr && total > 0)
        grid->cellWidth = std::min(kProgressLevelPipCell, kProgressLevelPipsWidth / float(total));
    Reposition(self->levelPips);
}

GameObject_Instance* ProgressPanel_CreatePip(Panel* self, GameObject_Instance* parent, ManagedBool filled, const MethodRecord*)
{
    NullCheck(self);
    auto* pip = static_cast<GameObject_Instance*>(Object_Instantiate(nullptr, self->pipPrefab, nullptr));
    Transform_Instance* transform = WidgetKit::TransformOf(pip);
    Transform_set_parent(transform, WidgetKit::TransformOf(parent), nullptr);
    Transform_set_localScale(transform, Transform_get_localScale(WidgetKit::TransformOf(self->pipPrefab), nullptr), nullptr);
    Component_Instance* widget = GameObject_GetComponentInChildren(pip, TypeFromHandle(&KitWidget_Class), 0, nullptr);
    if (WidgetKit::Alive(widget))
        Behaviour_set_enabled(static_cast<Behaviour_Instance*>(widget), 1, nullptr);
    if (filled != 0)
        SendHubMessage(Child(pip, kProgressPipFillName));
    Vector3 position = Transform_get_localPosition(transform, nullptr);
    position.z = 0.0f;
    Transform_set_localPosition(transform, position, nullptr);
    return pip;
}

void ProgressPanel_UpdateGoals(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session == nullptr)
    {
        for (int32_t i = 0; i < kProgressSlotCount; ++i)
            ProgressPanel_ShowGoalRow(self, i, Game::Text(kProgressGoalPlaceholder), 1, nullptr);
        return;
    }
    WorldEntry_Instance* entry = session->currentEntry;
    if (entry != nullptr && entry->hasLeaderboard != 0 && WorldEntry_IsMainCategory(nullptr, entry, nullptr) != 0)
    {
        ProgressionCatalog_Instance* catalog = nullptr;
        PlayerProgress_Instance* record = nullptr;
        const bool atMax = Progress(catalog, record) && ProgressionCatalog_IsAtMaxLevel(catalog, record, nullptr) != 0;
        for (int32_t i = 0; i < kProgressSlotCount; ++i)
            ProgressPanel_ShowGoalRow(self, i, Game::Text(""), atMax ? 0 : 1, nullptr);
        return;
    }
    for (int32_t i = 0; i < kProgressSlotCount; ++i)
        MenuSetActive(Element(self->goalRows, i), false);
}

void ProgressPanel_ShowGoalRow(Panel* self, int32_t slot, ManagedString* text, ManagedBool shown, const MethodRecord*)
{
    NullCheck(self);
    int32_t pips = kProgressPlaceholderPips;
    bool show = shown != 0;
    if (HasCraft())
    {
        ProgressionCatalog_Instance* catalog = nullptr;
        PlayerProgress_Instance* record = nullptr;
        int32_t goalIndex = -1;
        GoalDefinition_Instance* goal = Progress(catalog, record) ? SlotGoal(catalog, record, slot, &goalIndex) : nullptr;
        if (goal == nullptr)
            show = false;
        else
        {
            pips = goal->reward;
            int32_t value = 0;
            ManagedBool done = 0;
            ProgressionCatalog_GetGoalProgress(catalog, record, goal, goalIndex, slot, &value, &done, nullptr);
            if (done != 0)
                text = Game::Text(kProgressGoalDone);
            else
            {
                text = ProgressionCatalog_GetGoalText(catalog, goal, nullptr);
                // A goal counted over runs always shows its numbers; a one-run goal only during a run.
                GameSession_Instance* session = Session();
                if (goal->usesSlotCounter != 0 || (session != nullptr && session->state == 1))
                {
                    ManagedString* parts[] = {text,
                                              Game::Text(kProgressNumbersOpen),
                                              ProgressionCatalog_FormatCount(catalog, value, nullptr),
                                              Game::Text(kProgressNumbersSeparator),
                                              ProgressionCatalog_FormatCount(catalog, goal->target, nullptr),
                                              Game::Text(kProgressNumbersClose)};
                    for (int32_t k = 1; k < 6; ++k)
                        text = String_Concat(nullptr, text, parts[k], nullptr);
                }
            }
        }
    }
    GameObject_Instance* row = Element(self->goalRows, slot);
    MenuSetActive(row, show);
    if (!show || !WidgetKit::Alive(row))
        return;
    GameObject_Instance* label = Child(row, kProgressRowLabelName);
    if (label == nullptr)
    {
        Game::LogError(kProgressNoLabel + Game::Utf8(Object_get_name(row, nullptr)));
        return;
    }
    SetLabel(label, text);
    GameObject_Instance* pipsObject = Child(row, kProgressRowPipsName);
    if (pipsObject == nullptr || !WidgetKit::Alive(self->pipPrefab))
        return;
    ClearChildren(pipsObject);
    for (int32_t j = 0; j < pips; ++j)
    {
        // Named by index alone: a path to a level pip never finds a row's.
        GameObject_Instance* pip = ProgressPanel_CreatePip(self, pipsObject, 0, nullptr);
        Object_set_name(pip, Game::Text(std::to_string(j)), nullptr);
    }
    Reposition(pipsObject);
}

void ProgressPanel_ShowNextUnlock(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    LevelEntry_Instance* entry = self->unlockEntry;
    const int32_t itemCount = entry != nullptr ? Length(entry->items) : 0;
    Game::Log(kProgressNextPrefix + std::to_string(self->unlockIndex) + kProgressNextInfix + std::to_string(itemCount));
    ProgressionCatalog_Instance* catalog = nullptr;
    PlayerProgress_Instance* record = nullptr;
    if (self->unlockIndex < itemCount && HasCraft() && Progress(catalog, record))
    {
        const int32_t item = ArrayElement<int32_t>(entry->items, self->unlockIndex);
        ItemDefinition_Instance* definition = ProgressionCatalog_GetItemDefinition(catalog, item, nullptr);
        GameObject_Instance* popup = GameObject_Find(nullptr, Game::Text(kProgressUnlockPopupName), nullptr);
        if (definition == nullptr)
            Game::LogError(kProgressNoItem + std::to_string(item));
        else if (!WidgetKit::Alive(popup))
            Game::LogWarning(kProgressNoPopup);
        else
        {
            // An item without a picture hides the picture box rather than show the widget's
            // default texture.
            if (auto* picture = WidgetKit::FindComponent<KitTextureWidget_Instance>(Child(popup, kProgressUnlockPictureName), &KitTextureWidget_Class))
            {
                KitTextureWidget_set_mainTexture(picture, definition->asset, nullptr);
                KitWidget_set_alpha(picture, WidgetKit::Alive(definition->asset) ? 1.0f : 0.0f, nullptr);
            }
            SetLabel(Child(popup, kProgressUnlockTitleName), LocalizedEnumEntry_GetTitle(definition, nullptr));
            SetLabel(Child(popup, kProgressUnlockDescriptionName), LocalizedEnumEntry_GetDescription(definition, nullptr));
            // The filled popup slides onto the screen from where it was parked (a popup already
            // in keeps its place).
            if (auto* slide = WidgetKit::FindComponent<KitTween_Instance>(popup, &KitTween_Class))
                KitTween_PlayForward(slide, nullptr);
        }
        Object_Instance* texture = definition != nullptr && WidgetKit::Alive(definition->asset) ? IsInst<Object_Instance>(definition->asset, &Texture2D_Class) : nullptr;
        ManagedArray* png = texture != nullptr ? Texture2D_EncodeToPNG(texture, nullptr) : nullptr;
        if (png != nullptr)
        {
            ManagedString* path = GameSession_GetSecondDataFilePath(Session(), nullptr);
            // Replaced whole; a write that fails (a full or unwritable disk) is logged and the
            // presentation goes on.
            std::string error;
            if (Game::WriteWholeFile(path, png, &error))
                MenuHub_SendMessageToObject(nullptr, Game::Text(kProgressUnlockShownName), nullptr);
            else
                Game::LogError(kProgressPictureFailed + Game::Utf8(path) + ": " + error);
        }
    }
    if (self->unlockIndex >= itemCount)
    {
        Game::Log(kProgressUnlocksDone);
        CallShareMenu("Hide");
        self->showingUnlocks = 0;
        ParkUnlockPopup(true);
        ProgressPanel_UpdateNextButton(self, nullptr);
        ProgressPanel_UpdateLevel(self, Session(), nullptr);
    }
    self->unlockIndex += 1;
}

void ProgressPanel_OnNextClicked(Panel* self, GameObject_Instance*, const MethodRecord*) { ProgressPanel_ShowNextUnlock(self, nullptr); }

void ProgressPanel_OnGoalRowClicked(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    self->skipCounter -= 1;
    ProgressionCatalog_Instance* catalog = nullptr;
    PlayerProgress_Instance* record = nullptr;
    if (Progress(catalog, record) && ProgressionCatalog_IsAtMaxLevel(catalog, record, nullptr) != 0)
        return;
    GameObject_Instance* clicked = UICameraStatics()->currentObject;
    if (!WidgetKit::Alive(clicked))
        return;
    for (int32_t i = 0; i < kProgressSlotCount; ++i)
    {
        GameObject_Instance* row = Element(self->goalRows, i);
        if (!WidgetKit::Alive(row) || Transform_IsChildOf(WidgetKit::TransformOf(clicked), WidgetKit::TransformOf(row), nullptr) == 0)
            continue;
        ProgressPanel_ShowGoalRow(self, i, Game::Text(kProgressGoalSkipped), 1, nullptr);
        PanelRoutine* routine = NewRoutine(self, kRowNotify);
        routine->slot = i;
        MonoBehaviour_StartCoroutine(self, routine, nullptr);
        return;
    }
}

ManagedObjectHeader* ProgressPanel_CreateGoalAnimation(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kGoalAnimation);
}

ManagedObjectHeader* ProgressPanel_TransferPips(Panel* self, int32_t slot, int32_t pipCount, const MethodRecord*)
{
    NullCheck(self);
    PanelRoutine* routine = NewRoutine(self, kPipTransfer);
    routine->slot = slot;
    routine->count = pipCount;
    return routine;
}

ManagedObjectHeader* ProgressPanel_LevelUpRoutine(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kLevelUp);
}

void ProgressPanel_ReplaceCompletedGoals(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    ProgressionCatalog_Instance* catalog = nullptr;
    PlayerProgress_Instance* record = nullptr;
    if (!HasCraft() || !Progress(catalog, record))
        return;
    ManagedArray* slots = ProgressionCatalog_GetGoalSlots(catalog, record, nullptr);
    for (int32_t i = 0; slots != nullptr && i < Length(slots); ++i)
    {
        const int32_t goalIndex = ArrayElement<int32_t>(slots, i);
        const bool atMax = ProgressionCatalog_IsAtMaxLevel(catalog, record, nullptr) != 0;
        if (!atMax && (goalIndex < 0 || ProgressionCatalog_IsGoalDone(catalog, record, goalIndex, nullptr) == 0))
            continue;
        ProgressionCatalog_ReassignSlot(catalog, record, i, nullptr);
        ProgressPanel_NotifyGoalRow(nullptr, i, nullptr);
        self->skipCounter += 1;
    }
}

void ProgressPanel_UpdateNextButton(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session == nullptr)
        return;
    ProgressionCatalog_Instance* catalog = nullptr;
    PlayerProgress_Instance* record = nullptr;
    const bool unlocked = Progress(catalog, record) && ProgressionCatalog_IsUnlocked(catalog, record, kProgressSlotItems[0], nullptr) != 0;
    MenuSetActive(self->nextButton, session->state != 1 && (unlocked || self->showingUnlocks != 0));
}

void ProgressPanel_NotifyGoalRow(void*, int32_t slot, const MethodRecord*)
{
    MenuHub_SendMessageToObject(nullptr, Game::Text(Name(kProgressRowPrefix, slot) + kProgressRowNotifySuffix), nullptr);
}

void ProgressPanel_BroadcastRefresh(void*, const MethodRecord*)
{
    if (MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr); WidgetKit::Alive(hub))
        MenuHub_BroadcastToMenus(hub, nullptr);
}

void ProgressPanel_NotifyRefreshTarget(void*, const MethodRecord*) { MenuHub_SendMessageToObject(nullptr, Game::Text(kProgressRefreshTarget), nullptr); }

void DefineProgressPanelClass(ManagedImage* image)
{
    using R = PanelRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "", "ProgressPanel/<PanelRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("panel", offsetof(R, panel), kTypeClass, &ProgressPanel_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("slot", offsetof(R, slot), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("count", offsetof(R, count), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("index", offsetof(R, index), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("levelDone", offsetof(R, levelDone), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("pips", offsetof(R, pips), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("inner", offsetof(R, inner), kTypeClass, &s_Routine_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = ProgressPanel_Instance;
    using S = ProgressPanel_Statics;
    ManagedClassBuilder builder(image, ProgressPanel_Class, "", "ProgressPanel", &MenuScreen_Class, sizeof(T));
    builder.Field("nextButton", offsetof(T, nextButton), kTypeClass, &GameObject_Class)
        .Field("pipPrefab", offsetof(T, pipPrefab), kTypeClass, &GameObject_Class)
        .Field("goalRowsGrid", offsetof(T, goalRowsGrid), kTypeClass, &KitGrid_Class)
        .Field("goalRowPrefab", offsetof(T, goalRowPrefab), kTypeClass, &GameObject_Class)
        .Field("pipSound", offsetof(T, pipSound), kTypeClass, &AudioClip_Class)
        .Field("levelUpSound", offsetof(T, levelUpSound), kTypeClass, &AudioClip_Class)
        .Field("maxLevelObject", offsetof(T, maxLevelObject), kTypeClass, &GameObject_Class)
        .Field("levelPips", offsetof(T, levelPips), kTypeClass, &GameObject_Class)
        .Field("unlockIndex", offsetof(T, unlockIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("showingUnlocks", offsetof(T, showingUnlocks), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("skipCounter", offsetof(T, skipCounter), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("unlockEntry", offsetof(T, unlockEntry), kTypeClass, &LevelEntry_Class, kFieldAttrPrivate)
        .Field("initialised", offsetof(T, initialised), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("goalRows", offsetof(T, goalRows), kTypeSzArray, ArrayClassOf(&GameObject_Class), kFieldAttrPrivate)
        .Field("slotMarkers", offsetof(T, slotMarkers), kTypeSzArray, ArrayClassOf(&GameObject_Class), kFieldAttrPrivate)
        .Field("hintTarget", offsetof(T, hintTarget), kTypeClass, &GameObject_Class)
        .StaticField("goalAnimationRunning", offsetof(S, goalAnimationRunning), kTypeBoolean, &::Boolean_Class)
        .StaticSize(sizeof(S))
        .Method(s_Ctor)
        .Method(s_NextClicked)
        .Virtual(kSlotMenuScreenShow, s_Show);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
