// StatsPanel: the statistics page of the loadout screen: one row per statistic (its name from the
// text table and its value), built afresh from the saved data and the player's record on every
// refresh (the loadout screen's opening, and whenever the page is enabled).
#pragma once
#include "Game/GameScript.h"

// The row template's name among the list's children, its two labels, the value formats (whole
// numbers, and the play time in hours with one decimal), the items that add the second and third
// rows, and the line logged when the list holds no row template.
constexpr const char* kStatsRowName = "StatRow";
constexpr const char* kStatsNameLabel = "StatName";
constexpr const char* kStatsValueLabel = "StatValue";
constexpr const char* kStatsNumberFormat = "F0";
constexpr const char* kStatsHoursFormat = "F1";
constexpr double kStatsSecondsPerHour = 3600.0;
constexpr int32_t kStatsSecondRowItem = 20;
constexpr int32_t kStatsThirdRowItem = 46;
constexpr const char* kStatsNoTemplateMessage = "StatsPanel: the list holds no row template ";

struct StatsPanel_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::GameObject_Instance* rowTemplate;  // found on the first refresh, then kept detached and inactive
    VexelEngine::Component_Instance* listContainer;  // the rows' parent, with the kit's layout
};

extern ManagedClassRecord StatsPanel_Class;

// Nothing without a live session: the rows replaced, linked for navigation and laid out.
void StatsPanel_Refresh(StatsPanel_Instance* self, const MethodRecord* method);
void StatsPanel_AddRow(StatsPanel_Instance* self, ManagedString* displayName, ManagedString* value, const MethodRecord* method);
void StatsPanel_FocusList(StatsPanel_Instance* self, const MethodRecord* method);
void StatsPanel_OnEnabled(StatsPanel_Instance* self, const MethodRecord* method);

void DefineStatsPanelClass(ManagedImage* image);
