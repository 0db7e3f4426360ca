// The results screen's timed sequence, run once per run over: the score's count-up and the
// rotating statistics, the one-time hint, the goal animation of the progress panel with the
// goals replaced and the progress saved, the level-five reveal, the item slots, and the buttons.
// Every routine is a coroutine of the screen; one routine class serves them all, its kind picking
// the steps.
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/ResultsScreen.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

namespace
{
    using Screen = ResultsScreen_Instance;

    ManagedClassRecord s_Routine_Class;

    enum ResultsRoutineKind : int32_t
    {
        kSequence = 0,
        kCountUp = 1,
        kStatsRotation = 2,
        kHint = 3,
        kLevelFive = 4,
        kDelayedMessage = 5,
    };

    struct ResultsRoutine : ManagedObjectHeader
    {
        Screen* screen;
        int32_t kind;
        int32_t state;
        int64_t value;      // the count-up's target
        float delay;
        float duration;
        float remaining;
        int32_t levelBefore;
        ManagedString* text;  // the delayed message's
        UILabel_Instance* label;
        ManagedObjectHeader* current;
    };

    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session : nullptr;
    }

    bool Debug() { return Debug_get_isDebugBuild(nullptr, nullptr) != 0; }

    // The session's catalog and record, both or neither.
    bool Progress(ProgressionCatalog_Instance*& catalog, PlayerProgress_Instance*& record)
    {
        GameSession_Instance* session = Session();
        catalog = session != nullptr && WidgetKit::Alive(session->progression) ? session->progression : nullptr;
        record = catalog != nullptr ? session->progress : nullptr;
        return record != nullptr;
    }

    ProgressPanel_Instance* Panel(Screen* screen) { return WidgetKit::Alive(screen->progressPanel) ? screen->progressPanel : nullptr; }

    WaitForSeconds_Instance* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    ResultsRoutine* NewRoutine(Screen* screen, int32_t kind)
    {
        auto* routine = static_cast<ResultsRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->screen = screen;
        routine->kind = kind;
        return routine;
    }

    // Waits for a routine started on the screen.
    ManagedObjectHeader* StartOn(Screen* screen, ManagedObjectHeader* routine) { return MonoBehaviour_StartCoroutine(screen, routine, nullptr); }

    // The label's object is sent the menu root's message; a receiver is required.
    void Notify(UILabel_Instance* label)
    {
        if (WidgetKit::Alive(label))
            GameObject_SendMessage(WidgetKit::GameObjectOf(label), Game::Text(WidgetKit::kClickMessage), nullptr, SendMessageOptions_RequireReceiver, nullptr);
    }

    bool HighlightShown() { return MenuHubStatics()->highlightShown != 0; }

    ManagedBool SequenceStep(ResultsRoutine* self)
    {
        Screen* screen = self->screen;
        Component_Instance* craft = nullptr;
        ProgressionCatalog_Instance* catalog = nullptr;
        PlayerProgress_Instance* record = nullptr;
        switch (self->state)
        {
        case 0:
            MenuSetActive(screen->levelFiveObject, false);
            // The panel opens with the results: its rows are set up and filled before the goal
            // animation moves their pips, and it is on screen while it does.
            if (Panel(screen) != nullptr)
            {
                ProgressPanel_Open(Panel(screen), nullptr);
                ProgressPanel_UpdateNextButton(Panel(screen), nullptr);
            }
            MenuHub_SendMessageToObject(nullptr, Game::Text(kResultsShownTargetName), nullptr);
            ResultsScreen_UpdateScore(screen, Session(), nullptr);
            MonoBehaviour_StartCoroutine_Name(screen, Game::Text(kResultsStatsRoutineName), nullptr);
            self->current = Seconds(kResultsFirstWait);
            self->state = 1;
            return 1;
        case 1:
            MenuHub_SendMessageToObject(nullptr, Game::Text(kResultsGoalsTargetName), nullptr);
            screen->runCounter += 1;
            SaveData_SetInt(nullptr, Game::Text(kSaveKeyResultsCounter), screen->runCounter, nullptr);
            self->state = 2;
            if (ScreenController_GetInstance(nullptr, nullptr) != nullptr)
            {
                self->current = StartOn(screen, ResultsScreen_HintRoutine(screen, nullptr));
                return 1;
            }
            [[fallthrough]];
        case 2:
            craft = MenuScreen_GetCraft(nullptr, nullptr);
            if (!WidgetKit::Alive(craft))
            {
                MenuSetActive(screen->levelFiveObject, true);
                ResultsScreen_SetMessage(screen, Game::Text(kResultsNoCraftMessage), 0, nullptr);
                self->state = 5;
                return SequenceStep(self);
            }
            self->state = 3;
            // Without a record or a panel there are no goals to animate.
            if (!Progress(catalog, record) || Panel(screen) == nullptr)
                return SequenceStep(self);
            self->levelBefore = record->level;
            ProgressionCatalog_CheckActiveGoals(catalog, record, nullptr);
            self->current = StartOn(screen, ProgressPanel_CreateGoalAnimation(Panel(screen), nullptr));
            return 1;
        case 3:
            self->state = 4;
            if (Panel(screen) != nullptr)
                ProgressPanel_ReplaceCompletedGoals(Panel(screen), nullptr);
            if (Progress(catalog, record))
            {
                const int32_t levelAfter = record->level;
                ProgressionCatalog_SyncAndSave(catalog, record, 1, nullptr);
                if (Panel(screen) != nullptr)
                    ProgressPanel_UpdateNextButton(Panel(screen), nullptr);
                if (levelAfter >= kResultsLevelFive && self->levelBefore < kResultsLevelFive)
                {
                    self->current = StartOn(screen, ResultsScreen_LevelFiveRoutine(screen, nullptr));
                    return 1;
                }
            }
            [[fallthrough]];
        case 4:
            if (Panel(screen) != nullptr)
                ProgressPanel_ShowItemSlots(Panel(screen), MenuScreen_GetCraft(nullptr, nullptr), nullptr);
            [[fallthrough]];
        case 5:
            self->state = 6;
            ResultsScreen_ActivateButtons(screen, nullptr);
            if (Debug())
                Game::Log(kResultsSequenceDone);
            return 0;
        default:
            return 0;
        }
    }

    ManagedBool CountUpStep(ResultsRoutine* self)
    {
        if (self->state == 0)
        {
            self->state = 1;
            if (self->delay > 0.0f)
            {
                self->current = Seconds(self->delay);
                return 1;
            }
        }
        if (self->state == 1)
        {
            Screen* screen = self->screen;
            Component_Instance* holder = WidgetKit::Alive(screen->scoreLabelHolder) ? screen->scoreLabelHolder : nullptr;
            self->label = holder != nullptr ? WidgetKit::FindComponent<UILabel_Instance>(WidgetKit::GameObjectOf(holder), &UILabel_Class) : nullptr;
            if (self->label == nullptr)
                return 0;
            UILabel_set_text(self->label, Game::Text(kResultsCountInitialText), nullptr);
            self->remaining = self->duration;
            self->state = 2;
        }
        if (!WidgetKit::Alive(self->label))
            return 0;
        // The first counted frame follows the initial text at once.
        if (self->remaining > 0.0f)
        {
            self->remaining -= VEXEL_ICALL(Time_get_deltaTime)();
            const float t = (self->duration - self->remaining) / self->duration;
            const float target = float(self->value);
            const float shown = t < 0.0f ? 0.0f : t > 1.0f ? target : t * target;
            UILabel_set_text(self->label, ResultsScreen_FormatScore(int64_t(shown)), nullptr);
            return 1;
        }
        UILabel_set_text(self->label, ResultsScreen_FormatScore(self->value), nullptr);
        return 0;
    }

    ManagedBool StatsStep(ResultsRoutine* self)
    {
        Screen* screen = self->screen;
        if (self->state == 0)
        {
            screen->statsIndex = 0;
            if (!WidgetKit::Alive(screen->statsLabel))
            {
                Game::Log(kResultsNoStatsLabel);
                return 0;
            }
            self->state = 1;
        }
        if (self->state == 2)
        {
            ManagedArray* lines = screen->statsLines;
            if (lines != nullptr && screen->statsIndex < int32_t(lines->GetLength()) && WidgetKit::Alive(screen->statsLabel))
                UILabel_set_text(screen->statsLabel, ArrayElement<ManagedString*>(lines, screen->statsIndex), nullptr);
            self->current = Seconds(kResultsStatsShown);
            self->state = 1;
            return 1;
        }
        ManagedArray* lines = screen->statsLines;
        if (lines == nullptr || lines->GetLength() == 0)
            return 0;
        screen->statsIndex = (screen->statsIndex + 1) % int32_t(lines->GetLength());
        Notify(screen->statsLabel);
        self->current = Seconds(kResultsStatsGap);
        self->state = 2;
        return 1;
    }

    ManagedBool HintStep(ResultsRoutine* self)
    {
        Screen* screen = self->screen;
        ProgressionCatalog_Instance* catalog = nullptr;
        PlayerProgress_Instance* record = nullptr;
        switch (self->state)
        {
        case 0:
        {
            if (!WidgetKit::Alive(MenuScreen_GetCraft(nullptr, nullptr)) || !Progress(catalog, record))
                return 0;
            const int64_t count = ProgressionCatalog_GetStat(catalog, record, kResultsHintStat, 1, nullptr);
            if (record->level > 1 || screen->hintShown != 0 || count < kResultsHintCount)
                return 0;
            self->current = Seconds(kResultsHintDelay);
            self->state = 1;
            return 1;
        }
        case 1:
        {
            MenuHub_Instance* hub = MenuHubStatics()->instance;
            if (WidgetKit::Alive(hub))
            {
                GameObject_Instance* target = Panel(screen) != nullptr ? Panel(screen)->hintTarget : nullptr;
                MenuHub_ShowHighlight(hub, target, TextTable_Get(nullptr, Game::Text(kTextResultsHint), 1, nullptr), 1, kResultsHintZoom, nullptr);
            }
            screen->hintShown = 1;
            self->state = 2;
            [[fallthrough]];
        }
        default:
            return HighlightShown() ? 1 : 0;
        }
    }

    ManagedBool LevelFiveStep(ResultsRoutine* self)
    {
        Screen* screen = self->screen;
        if (self->state == 0)
        {
            MenuSetActive(screen->levelFiveObject, false);
            self->current = Seconds(kResultsLevelFiveDelay);
            self->state = 1;
            return 1;
        }
        if (self->state == 1)
        {
            self->state = 2;
            MenuSetActive(screen->levelFiveObject, true);
            MenuHub_Instance* hub = MenuHubStatics()->instance;
            if (WidgetKit::Alive(hub))
            {
                MenuHub_ShowHighlight(hub, screen->levelFiveObject, Game::Text(kResultsLevelFiveCaption), 0, kResultsLevelFiveZoom, nullptr);
                MenuHub_SetModalFocus(hub, screen->levelFiveObject, nullptr);
            }
        }
        return HighlightShown() ? 1 : 0;
    }

    ManagedBool DelayedMessageStep(ResultsRoutine* self)
    {
        Screen* screen = self->screen;
        if (self->state == 0)
        {
            Notify(screen->messageLabel);
            self->current = Seconds(kResultsMessageDelay);
            self->state = 1;
            return 1;
        }
        if (WidgetKit::Alive(screen->messageLabel))
            UILabel_set_text(screen->messageLabel, self->text, nullptr);
        return 0;
    }

    ManagedBool Routine_MoveNext(ResultsRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        if (!WidgetKit::Alive(self->screen))
            return 0;
        switch (self->kind)
        {
        case kSequence: return SequenceStep(self);
        case kCountUp: return CountUpStep(self);
        case kStatsRotation: return StatsStep(self);
        case kHint: return HintStep(self);
        case kLevelFive: return LevelFiveStep(self);
        case kDelayedMessage: return DelayedMessageStep(self);
        default: return 0;
        }
    }
    ManagedObjectHeader* Routine_get_Current(ResultsRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(ResultsRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedClassRecord* const s_CountParams[] = {&::Int64_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&ResultsScreen_ResultsRoutine>(kResultsRoutineName, 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&ResultsScreen_CountUpRoutine>("CountUpRoutine", 0, &IEnumerator_Class), s_CountParams),
        MakeMethod<&ResultsScreen_StatsRotationRoutine>(kResultsStatsRoutineName, 0, &IEnumerator_Class),
        MakeMethod<&ResultsScreen_HintRoutine>("HintRoutine", 0, &IEnumerator_Class),
        MakeMethod<&ResultsScreen_LevelFiveRoutine>("LevelFiveRoutine", 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&ResultsScreen_DelayedMessageRoutine>("DelayedMessageRoutine", 0, &IEnumerator_Class), s_Text),
    };
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

ManagedObjectHeader* ResultsScreen_ResultsRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kSequence);
}

ManagedObjectHeader* ResultsScreen_CountUpRoutine(Screen* self, int64_t value, float delay, float duration, const MethodRecord*)
{
    NullCheck(self);
    ResultsRoutine* routine = NewRoutine(self, kCountUp);
    routine->value = value;
    routine->delay = delay;
    routine->duration = duration;
    return routine;
}

ManagedObjectHeader* ResultsScreen_StatsRotationRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kStatsRotation);
}

ManagedObjectHeader* ResultsScreen_HintRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kHint);
}

ManagedObjectHeader* ResultsScreen_LevelFiveRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kLevelFive);
}

ManagedObjectHeader* ResultsScreen_DelayedMessageRoutine(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    ResultsRoutine* routine = NewRoutine(self, kDelayedMessage);
    routine->text = text;
    return routine;
}

void AddResultsSequenceMethods(ManagedClassBuilder& builder)
{
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}

void DefineResultsSequenceRoutines(ManagedImage* image)
{
    using R = ResultsRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "", "ResultsScreen/<ResultsRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("screen", offsetof(R, screen), kTypeClass, &ResultsScreen_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("value", offsetof(R, value), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("delay", offsetof(R, delay), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("duration", offsetof(R, duration), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("remaining", offsetof(R, remaining), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("levelBefore", offsetof(R, levelBefore), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("text", offsetof(R, text), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("label", offsetof(R, label), kTypeClass, &UILabel_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
