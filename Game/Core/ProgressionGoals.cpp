// The goals of ProgressionCatalog: counting events into the run, lifetime and slot counters,
// completion, the scored choice of a slot's next goal and forced completion.
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/TextTable.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"

using namespace VexelEngine;

namespace
{
    using Catalog = ProgressionCatalog_Instance;
    using Record = PlayerProgress_Instance;

    constexpr const char* kGoalReachedMessage = "ProgressionCatalog: goal reached on ";
    constexpr const char* kGoalPendingMessage = "ProgressionCatalog: pending points: ";

    // Goals on these statistics are offered only once their item is unlocked.
    struct GatedStat
    {
        int32_t stat;
        int32_t item;
    };
    constexpr GatedStat kGatedStats[] = {{8, 1}, {9, 3}, {15, 23}, {22, 11}, {28, 20}};

    int32_t Length(ManagedArray* array) { return array != nullptr ? array->GetLength() : 0; }
    int32_t Slot(Record* record, int32_t slot) { return ArrayElement<int32_t>(record->goalSlots, slot); }

    GoalDefinition_Instance* Goal(Catalog* self, int32_t index)
    {
        if (index < 0 || index >= Length(self->goals))
            return nullptr;
        return ArrayElement<GoalDefinition_Instance*>(self->goals, index);
    }

    bool Done(Record* record, int32_t index) { return index >= 0 && index < Length(record->goalDone) && ArrayElement<ManagedBool>(record->goalDone, index) != 0; }
}

void ProgressionCatalog_ReportGoalEvent(Catalog* self, Record* record, int32_t stat, int32_t amount, const MethodRecord*)
{
    NullCheck(self);
    if (record == nullptr)
    {
        Game::LogError(kProgressNoRecordMessage);
        return;
    }
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session != nullptr && (session->state == 1 || session->state == 2) && !ProgressWorldCountsNow())
        return;
    ArrayElement<int64_t>(record->eventCounts, stat) += int64_t(amount);
    ArrayElement<int64_t>(record->lifetimeEventCounts, stat) += int64_t(amount);
    if (stat == kStatBounces && amount != 0)
        record->scrapedInRegion = 1;
    if (stat == kStatLandings && amount != 0)
    {
        if (record->scrapedInRegion == 0)
            ProgressionCatalog_ReportGoalEvent(self, record, kStatCleanLandings, 1, nullptr);
        record->scrapedInRegion = 0;
    }
    ProgressionCatalog_ReportStatToPlatform(self, record, stat, 1, nullptr);
    for (int32_t slot = 0; slot < kProgressSlotCount; ++slot)
    {
        const int32_t index = Slot(record, slot);
        GoalDefinition_Instance* goal = Goal(self, index);
        if (goal == nullptr || goal->stat != stat || Done(record, index))
            continue;
        ArrayElement<int64_t>(record->goalSlotProgress, slot) += int64_t(amount);
        if (ProgressionCatalog_CheckGoal(self, record, goal, index, slot, nullptr) != 0)
            ProgressionCatalog_TryBankLevel(self, record, nullptr);
    }
}

ManagedBool ProgressionCatalog_CheckGoal(Catalog*, Record* record, GoalDefinition_Instance* goal, int32_t goalIndex, int32_t slot, const MethodRecord*)
{
    NullCheck(record);
    NullCheck(goal);
    const int64_t counter = goal->usesSlotCounter != 0 ? ArrayElement<int64_t>(record->goalSlotProgress, slot) : ArrayElement<int64_t>(record->eventCounts, goal->stat);
    if (counter < goal->target)
        return 0;
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kGoalReachedMessage + Game::Utf8(ProgressStatName(goal->stat)));
    if (Done(record, goalIndex))
        return 1;
    ArrayElement<ManagedBool>(record->goalDone, goalIndex) = 1;
    record->pendingPoints += goal->reward;
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kGoalPendingMessage + std::to_string(record->pendingPoints));
    return 1;
}

void ProgressionCatalog_CheckActiveGoals(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(record);
    for (int32_t slot = 0; slot < kProgressSlotCount; ++slot)
    {
        const int32_t index = Slot(record, slot);
        if (GoalDefinition_Instance* goal = Goal(self, index))
            ProgressionCatalog_CheckGoal(self, record, goal, index, slot, nullptr);
    }
}

int32_t ProgressionCatalog_PickNextGoal(Catalog* self, Record* record, int32_t slot, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(record);
    if (record->level >= kProgressMaxLevel || Length(self->goals) == 0)
        return -1;
    int32_t best = -1;
    int32_t bestScore = 0;
    for (int32_t i = 0; i < Length(self->goals); ++i)
    {
        GoalDefinition_Instance* goal = Goal(self, i);
        int32_t score = -10000;
        if (goal != nullptr && ProgressionCatalog_IsGoalAvailable(self, record, i, 0, nullptr) != 0)
        {
            score = 1000;
            for (int32_t k = 0; k < kProgressSlotCount; ++k)
            {
                GoalDefinition_Instance* held = Goal(self, Slot(record, k));
                if (held != nullptr && held->stat == goal->stat)
                    score -= 1;
            }
            const int32_t d = goal->reward - (slot + 1);
            score -= d > 0 ? 2 * d : -d;
        }
        if (score > bestScore)
        {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

ManagedBool ProgressionCatalog_IsGoalAvailable(Catalog* self, Record* record, int32_t goalIndex, ManagedBool allowActive, const MethodRecord*)
{
    NullCheck(record);
    GoalDefinition_Instance* goal = Goal(self, goalIndex);
    if (goal == nullptr || Done(record, goalIndex))
        return 0;
    if (allowActive == 0 && ProgressionCatalog_IsGoalActive(self, record, goalIndex, nullptr) != 0)
        return 0;
    for (const GatedStat& gated : kGatedStats)
        if (gated.stat == goal->stat)
            return ProgressionCatalog_IsUnlocked(self, record, gated.item, nullptr);
    return 1;
}

ManagedBool ProgressionCatalog_IsGoalActive(Catalog*, Record* record, int32_t goalIndex, const MethodRecord*)
{
    NullCheck(record);
    if (goalIndex < 0)
        return 0;
    for (int32_t k = 0; k < kProgressSlotCount; ++k)
        if (Slot(record, k) == goalIndex)
            return 1;
    return 0;
}

int32_t ProgressionCatalog_ReassignSlot(Catalog* self, Record* record, int32_t slot, const MethodRecord*)
{
    NullCheck(record);
    int32_t& held = ArrayElement<int32_t>(record->goalSlots, slot);
    held = -1;
    held = ProgressionCatalog_PickNextGoal(self, record, slot, nullptr);
    ArrayElement<int64_t>(record->goalSlotProgress, slot) = 0;
    return held;
}

ManagedArray* ProgressionCatalog_GetGoalSlots(Catalog*, Record* record, const MethodRecord*)
{
    NullCheck(record);
    return record->goalSlots;
}

GoalDefinition_Instance* ProgressionCatalog_GetGoalDefinition(Catalog* self, int32_t goalIndex, const MethodRecord*)
{
    NullCheck(self);
    if (goalIndex < 0)
        return nullptr;
    return ArrayElement<GoalDefinition_Instance*>(self->goals, goalIndex);
}

ManagedBool ProgressionCatalog_IsGoalDone(Catalog*, Record* record, int32_t goalIndex, const MethodRecord*)
{
    NullCheck(record);
    return Done(record, goalIndex) ? 1 : 0;
}

ManagedBool ProgressionCatalog_GetGoalProgress(Catalog*, Record* record, GoalDefinition_Instance* goal, int32_t goalIndex, int32_t slot, int32_t* value,
                                               ManagedBool* done, const MethodRecord*)
{
    NullCheck(record);
    NullCheck(goal);
    NullCheck(value);
    NullCheck(done);
    *done = Done(record, goalIndex) ? 1 : 0;
    if (*done != 0)
    {
        *value = -1;
        return 1;
    }
    if (goal->usesSlotCounter != 0)
    {
        if (record->goalSlotProgress == nullptr)
        {
            Game::Log(kProgressNoCountersMessage);
            *value = 0;
            return 0;
        }
        *value = int32_t(ArrayElement<int64_t>(record->goalSlotProgress, slot));
    }
    else
        *value = int32_t(ArrayElement<int64_t>(record->eventCounts, goal->stat));
    return 1;
}

ManagedString* ProgressionCatalog_FormatCount(Catalog*, int32_t count, const MethodRecord*)
{
    return Int32_ToString_Format(&count, Game::Text(kGoalCountFormat), nullptr);
}

ManagedString* ProgressionCatalog_GetGoalText(Catalog* self, GoalDefinition_Instance* goal, const MethodRecord*)
{
    NullCheck(goal);
    ManagedString* key = String_Concat(nullptr, ProgressStatName(goal->stat), Game::Text(goal->usesSlotCounter != 0 ? kGoalTextSlotSuffix : kGoalTextRunSuffix),
                                       nullptr);
    ManagedString* format = TextTable_Get(nullptr, key, 1, nullptr);
    // A missing text is logged by the table; the row then shows its key rather than failing.
    if (format == nullptr)
        return key;
    ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 1);
    ArrayStoreReference(arguments, 0, ProgressionCatalog_FormatCount(self, goal->target, nullptr));
    return String_Format(nullptr, format, arguments, nullptr);
}

void ProgressionCatalog_CompleteGoal(Catalog* self, Record* record, int32_t slot, const MethodRecord*)
{
    NullCheck(record);
    for (int32_t i = 0; i < kProgressSlotCount; ++i)
    {
        const int32_t index = Slot(record, i);
        GoalDefinition_Instance* goal = Goal(self, index);
        if (goal == nullptr || (slot != -1 && slot != i) || Done(record, index))
            continue;
        Game::Log(kProgressCheatGoalMessage + std::to_string(i));
        ProgressionCatalog_ReportGoalEvent(self, record, goal->stat, goal->target, nullptr);
        return;
    }
}

int32_t ProgressionCatalog_CompleteSlotGoals(Catalog* self, Record* record, int32_t slot, int32_t maxCount, int32_t targetLevel, const MethodRecord*)
{
    NullCheck(record);
    int32_t completed = 0;
    for (int32_t turn = 0; turn < maxCount; ++turn)
    {
        const int32_t index = Slot(record, slot);
        if (index == -1 || record->level >= targetLevel)
            break;
        GoalDefinition_Instance* goal = Goal(self, index);
        if (goal == nullptr || Done(record, index))
            continue;
        ProgressionCatalog_ReportGoalEvent(self, record, goal->stat, goal->target, nullptr);
        if (Done(record, index))
            ++completed;
        if (record->pendingPoints > 0)
        {
            ProgressionCatalog_BankPoints(self, record, record->pendingPoints, nullptr);
            if (record->levelUpReady != 0)
                ProgressionCatalog_ApplyLevelUp(self, record, nullptr);
        }
        ProgressionCatalog_ReassignSlot(self, record, slot, nullptr);
        ProgressionCatalog_ResetRunStats(self, record, nullptr);
    }
    return completed;
}

void ProgressionCatalog_AdvanceToLevel(Catalog* self, Record* record, int32_t targetLevel, const MethodRecord*)
{
    NullCheck(record);
    const int32_t target = std::min(targetLevel, kProgressMaxLevel);
    while (record->level < target)
    {
        const int32_t before = record->level;
        int32_t completed = ProgressionCatalog_CompleteSlotGoals(self, record, 0, 3, target, nullptr);
        completed += ProgressionCatalog_CompleteSlotGoals(self, record, 1, 2, target, nullptr);
        completed += ProgressionCatalog_CompleteSlotGoals(self, record, 2, 1, target, nullptr);
        if (completed == 0 && record->level == before)
        {
            Game::LogWarning(kProgressAdvanceStuckMessage + std::to_string(record->level));
            break;
        }
    }
    Game::Log(kProgressAdvancedMessage + std::to_string(record->level));
    ProgressionCatalog_SyncProgress(self, record, 1, nullptr);
}

void AddProgressionGoalMethods(ManagedClassBuilder& builder)
{
    static MethodRecord s_Methods[] = {
        MakeMethod<&ProgressionCatalog_ReportGoalEvent>("ReportGoalEvent"),
        MakeMethod<&ProgressionCatalog_CheckGoal>("CheckGoal", 0, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_CheckActiveGoals>("CheckActiveGoals"),
        MakeMethod<&ProgressionCatalog_PickNextGoal>("PickNextGoal", 0, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_IsGoalAvailable>("IsGoalAvailable", 0, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_IsGoalActive>("IsGoalActive", 0, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_ReassignSlot>("ReassignSlot", 0, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_GetGoalSlots>("GetGoalSlots", 0, &::Object_Class),
        MakeMethod<&ProgressionCatalog_GetGoalDefinition>("GetGoalDefinition", 0, &GoalDefinition_Class),
        MakeMethod<&ProgressionCatalog_IsGoalDone>("IsGoalDone", 0, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_GetGoalProgress>("GetGoalProgress", 0, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_GetGoalText>("GetGoalText", 0, &::String_Class),
        MakeMethod<&ProgressionCatalog_GetGoalText>("GetGoalTextOf", 0, &::String_Class),
        MakeMethod<&ProgressionCatalog_FormatCount>("FormatCount", 0, &::String_Class),
        MakeMethod<&ProgressionCatalog_CompleteGoal>("CompleteGoal"),
        MakeMethod<&ProgressionCatalog_AdvanceToLevel>("AdvanceToLevel"),
        MakeMethod<&ProgressionCatalog_CompleteSlotGoals>("CompleteSlotGoals", 0, &::Int32_Class),
    };
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
