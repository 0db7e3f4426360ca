#include "Game/Menus/StatsPanel.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UITools.h"

using namespace VexelEngine;

ManagedClassRecord StatsPanel_Class;

namespace
{
    using Panel = StatsPanel_Instance;

    // A row's value: a saved value, or a lifetime counter of the record.
    struct StatRow
    {
        const char* textKey;
        const char* saveKey;  // null: the counter
        int32_t counter;
        int32_t requiredItem;  // 0: always shown
        bool hours;
    };
    const StatRow kRows[] = {
        {kTextStatsBestFirst, kSaveKeyBestScore[0], 0, 0, false},
        {kTextStatsBestSecond, kSaveKeyBestScore[1], 0, kStatsSecondRowItem, false},
        {kTextStatsBestThird, kSaveKeyBestScore[2], 0, kStatsThirdRowItem, false},
        {kTextStatsBoosts, nullptr, 6, 0, false},
        {kTextStatsPlayTime, nullptr, kStatPlaySeconds, 0, true},
        {kTextStatsRuns, nullptr, 1, 0, false},
        {kTextStatsDistance, nullptr, 2, 0, false},
        {kTextStatsLandings, nullptr, kStatLandings, 0, false},
        {kTextStatsWarps, nullptr, 8, 0, false},
        {kTextStatsFlips, nullptr, 24, 0, false},
        {kTextStatsSlowPickups, nullptr, 9, 0, false},
        {kTextStatsDays, nullptr, kStatDaysPlayed, 0, false},
        {kTextStatsSunsets, nullptr, 16, 0, false},
    };

    UILabel_Instance* LabelUnder(GameObject_Instance* row, const char* name)
    {
        Transform_Instance* child = Transform_Find(WidgetKit::TransformOf(row), Game::Text(name), nullptr);
        return WidgetKit::Alive(child) ? WidgetKit::FindComponent<UILabel_Instance>(WidgetKit::GameObjectOf(child), &UILabel_Class) : nullptr;
    }

    void StatsPanel_ctor(Panel* self, const MethodRecord*)
    {
        NullCheck(self);
        MonoBehaviour_ctor(self, nullptr);
    }

    ManagedClassRecord* const s_RowParams[] = {&::String_Class, &::String_Class};
    MethodRecord s_Ctor = MakeMethod<&StatsPanel_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&StatsPanel_Refresh>("Refresh"),
        WithParameterClasses(MakeMethod<&StatsPanel_AddRow>("AddRow"), s_RowParams),
        MakeMethod<&StatsPanel_FocusList>("FocusList"),
        MakeMethod<&StatsPanel_OnEnabled>("OnEnable"),
    };
}

void StatsPanel_Refresh(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (!WidgetKit::Alive(session) || !WidgetKit::Alive(session->progression) || session->progress == nullptr || !WidgetKit::Alive(self->listContainer))
        return;
    GameObject_Instance* container = WidgetKit::GameObjectOf(self->listContainer);
    if (!WidgetKit::Alive(self->rowTemplate))
    {
        Transform_Instance* found = Transform_Find(WidgetKit::TransformOf(container), Game::Text(kStatsRowName), nullptr);
        if (!WidgetKit::Alive(found))
        {
            Game::LogError(kStatsNoTemplateMessage + Game::Utf8(Object_get_name(container, nullptr)));
            return;
        }
        self->rowTemplate = WidgetKit::GameObjectOf(found);
        Transform_set_parent(found, nullptr, nullptr);
        GameObject_SetActive(self->rowTemplate, 0, nullptr);
    }
    UiListBuilder_ClearChildren(nullptr, container, nullptr);
    ProgressionCatalog_Instance* catalog = session->progression;
    PlayerProgress_Instance* record = session->progress;
    for (const StatRow& row : kRows)
    {
        if (row.requiredItem != 0 && ProgressionCatalog_IsUnlocked(catalog, record, row.requiredItem, nullptr) == 0)
            continue;
        ManagedString* value;
        if (row.saveKey != nullptr)
        {
            int64_t saved = SaveData_GetLong(nullptr, Game::Text(row.saveKey), 0, nullptr);
            value = Int64_ToString_Format(&saved, Game::Text(kStatsNumberFormat), nullptr);
        }
        else if (row.hours)
        {
            double hours = double(ProgressionCatalog_GetStat(catalog, record, row.counter, 1, nullptr)) / kStatsSecondsPerHour;
            value = Double_ToString_Format(&hours, Game::Text(kStatsHoursFormat), nullptr);
        }
        else
        {
            int64_t count = ProgressionCatalog_GetStat(catalog, record, row.counter, 1, nullptr);
            value = Int64_ToString_Format(&count, Game::Text(kStatsNumberFormat), nullptr);
        }
        StatsPanel_AddRow(self, TextTable_Get(nullptr, Game::Text(row.textKey), 1, nullptr), value, nullptr);
    }
    if (auto* builder = WidgetKit::FindComponent<UiListBuilder_Instance>(container, &UiListBuilder_Class))
        UiListBuilder_WireNavigation(builder, nullptr);
    if (auto* grid = WidgetKit::FindComponent<KitGrid_Instance>(container, &KitGrid_Class))
        KitGrid_Reposition(grid, nullptr);
    else if (auto* table = WidgetKit::FindComponent<KitTable_Instance>(container, &KitTable_Class))
        KitTable_Reposition(table, nullptr);
}

void StatsPanel_AddRow(Panel* self, ManagedString* displayName, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* row = UITools_AddChild(nullptr, WidgetKit::GameObjectOf(self->listContainer), self->rowTemplate, nullptr);
    NullCheck(row);
    GameObject_SetActive(row, 1, nullptr);
    Object_set_name(row, displayName, nullptr);
    if (UILabel_Instance* name = LabelUnder(row, kStatsNameLabel))
        UILabel_set_text(name, displayName, nullptr);
    if (UILabel_Instance* shown = LabelUnder(row, kStatsValueLabel))
        UILabel_set_text(shown, value, nullptr);
}

void StatsPanel_FocusList(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->listContainer))
        MenuHub_SelectObject(nullptr, WidgetKit::GameObjectOf(self->listContainer), nullptr);
}

void StatsPanel_OnEnabled(Panel* self, const MethodRecord*) { StatsPanel_Refresh(self, nullptr); }

void DefineStatsPanelClass(ManagedImage* image)
{
    using T = StatsPanel_Instance;
    ManagedClassBuilder builder(image, StatsPanel_Class, "", "StatsPanel", &MonoBehaviour_Class, sizeof(T));
    builder.Field("rowTemplate", offsetof(T, rowTemplate), kTypeClass, &GameObject_Class)
        .Field("listContainer", offsetof(T, listContainer), kTypeClass, &Component_Class)
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
