#include "Game/Menus/LeaderboardScreen.h"
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord LeaderboardScreen_Class;
ManagedClassRecord LeaderboardBoardView_Class;

namespace
{
    using Screen = LeaderboardScreen_Instance;
    using View = LeaderboardBoardView_Instance;

    ManagedClassRecord* s_ViewListClass;

    void ShowVirtual(Screen* self, const MethodRecord*) { LeaderboardScreen_Open(self, nullptr); }
    void OnShowAgainVirtual(Screen* self, const MethodRecord*) { LeaderboardScreen_OnShowAgain(self, nullptr); }
    GameObject_Instance* GetDefaultControlVirtual(Screen* self, const MethodRecord*) { return LeaderboardScreen_GetDefaultControl(self, nullptr); }
    // The back button takes the screen off the menu root's stack too, so the screen under it
    // gets the focus back.
    void HideClick(Screen* self, GameObject_Instance*, const MethodRecord*)
    {
        MenuScreen_Close(self, nullptr);
        LeaderboardScreen_Hide(self, nullptr);
    }

    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    ManagedClassRecord* const s_Rows[] = {&::ArrayList_Class};
    MethodRecord s_Ctor = MakeMethod<&LeaderboardScreen_ctor>(".ctor");
    MethodRecord s_Show = MakeMethod<&ShowVirtual>("Show", kMethodVirtual);
    MethodRecord s_OnShowAgain = MakeMethod<&OnShowAgainVirtual>("OnShowAgain", kMethodVirtual);
    MethodRecord s_GetDefaultControl = MakeMethod<&GetDefaultControlVirtual>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_NextDay = WithParameterClasses(MakeMethod<&LeaderboardScreen_NextDay>("NextDay"), s_Sender);
    MethodRecord s_PreviousDay = WithParameterClasses(MakeMethod<&LeaderboardScreen_PreviousDay>("PreviousDay"), s_Sender);
    MethodRecord s_NextBoard = WithParameterClasses(MakeMethod<&LeaderboardScreen_NextBoard>("NextBoard"), s_Sender);
    MethodRecord s_PreviousBoard = WithParameterClasses(MakeMethod<&LeaderboardScreen_PreviousBoard>("PreviousBoard"), s_Sender);
    MethodRecord s_NextPage = WithParameterClasses(MakeMethod<&LeaderboardScreen_NextPage>("NextPage"), s_Sender);
    MethodRecord s_PreviousPage = WithParameterClasses(MakeMethod<&LeaderboardScreen_PreviousPage>("PreviousPage"), s_Sender);
    MethodRecord s_HideClick = WithParameterClasses(MakeMethod<&HideClick>("OnBackClicked"), s_Sender);
    MethodRecord s_OpenDaily = WithParameterClasses(MakeMethod<&LeaderboardScreen_OpenDaily>("OpenDaily"), s_Sender);
    MethodRecord s_FillList = WithParameterClasses(MakeMethod<&LeaderboardScreen_FillList>("FillList"), s_Rows);
    MethodRecord s_Methods[] = {
        MakeMethod<&LeaderboardScreen_Setup>("Awake"),
        MakeMethod<&LeaderboardScreen_HookDayButtons>("HookDayButtons"),
        MakeMethod<&LeaderboardScreen_Hide>("Hide"),
        MakeMethod<&LeaderboardScreen_Update>("Update"),
        MakeMethod<&LeaderboardScreen_RestartLoad>("RestartLoad"),
        MakeMethod<&LeaderboardScreen_ClearList>("ClearList"),
        MakeMethod<&LeaderboardScreen_DisableMatchingRows>("DisableMatchingRows"),
    };

    void Hook(GameObject_Instance* button, Screen* self, const MethodRecord* method)
    {
        if (!WidgetKit::Alive(button))
            return;
        KitEventListener_Instance* listener = KitEventListener_Get(nullptr, button, nullptr);
        listener->onClick = DelegateCombine(listener->onClick, NewKitClickDelegate(self, method));
    }

    void SetText(UILabel_Instance* label, ManagedString* text)
    {
        if (WidgetKit::Alive(label))
            UILabel_set_text(label, text, nullptr);
    }

    GameObject_Instance* FirstRow(Screen* self)
    {
        if (!WidgetKit::Alive(self->scoreList))
            return nullptr;
        Transform_Instance* list = WidgetKit::TransformOf(self->scoreList);
        return Transform_get_childCount(list, nullptr) > 0 ? WidgetKit::GameObjectOf(Transform_GetChild(list, 0, nullptr)) : nullptr;
    }

    int32_t ViewCount(Screen* self) { return self->boardViews != nullptr ? List_get_Count(self->boardViews) : 0; }

    // The current view after GetBoardKind's check of the index; null without views.
    View* CurrentView(Screen* self)
    {
        LeaderboardScreen_GetBoardKind(self, nullptr);
        return ViewCount(self) > 0 ? List_get_Item<View*>(self->boardViews, self->boardIndex) : nullptr;
    }

    DailyChallengeInfo_Instance* Challenge()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session->challenge : nullptr;
    }

    // A row of the three columns: the platform's row or a page entry.
    ListItem_Instance* NewRow(ManagedString* player, ManagedString* score, ManagedString* rank)
    {
        auto* item = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
        ListItem_ctor(item, nullptr);
        ListItem_Set(item, Game::Text(kScoreRowNameKey), player, nullptr);
        ListItem_Set(item, Game::Text(kScoreRowScoreKey), score, nullptr);
        ListItem_Set(item, Game::Text(kScoreRowRankKey), rank, nullptr);
        return item;
    }

    ManagedString* Column(ManagedObjectHeader* row, const char* key)
    {
        auto* table = static_cast<ManagedDictionary*>(IsInst(row, &::Hashtable_Class));
        auto* value = table != nullptr ? Hashtable_get_Item(table, Game::Text(key), nullptr) : nullptr;
        return value != nullptr && value->klass == &::String_Class ? static_cast<ManagedString*>(value) : Game::Text("");
    }

    ListItem_Instance* PageEntry(Screen* self, const char* text, const MethodRecord* method)
    {
        ListItem_Instance* entry = NewRow(Game::Text(""), Game::Text(text), Game::Text(""));
        ListItem_Set(entry, Game::Text(kListClickKey), NewKitClickDelegate(self, method), nullptr);
        return entry;
    }

    // The path below the row template of the list's binding of the key (null when none).
    ManagedString* BindingPath(Screen* self, const char* key)
    {
        ManagedArray* bindings = WidgetKit::Alive(self->scoreList) ? self->scoreList->bindings : nullptr;
        for (int32_t i = 0, count = bindings != nullptr ? int32_t(bindings->GetLength()) : 0; i < count; ++i)
        {
            auto* binding = ArrayElement<ListBinding_Instance*>(bindings, i);
            if (binding != nullptr && Game::Utf8(binding->key) == key)
                return binding->path;
        }
        return nullptr;
    }
}

void LeaderboardScreen_ctor(Screen* self, const MethodRecord*)
{
    MenuScreen_ctor(self, nullptr);
    self->firstRank = 1;
    self->boardViews = static_cast<ManagedList*>(CreateInstanceOfClass(s_ViewListClass));
    self->openError = Game::Text("");
}

void LeaderboardScreen_Setup(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    LeaderboardScreen_HookDayButtons(self, nullptr);
    Hook(self->nextBoardArrow, self, &s_NextBoard);
    Hook(self->previousBoardArrow, self, &s_PreviousBoard);
    Hook(self->backButton, self, &s_HideClick);
    Hook(self->openButton, self, &s_OpenDaily);
}

void LeaderboardScreen_HookDayButtons(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->dayButtonsHooked != 0)
        return;
    self->dayButtonsHooked = 1;
    Hook(self->nextDayButton, self, &s_NextDay);
    Hook(self->previousDayButton, self, &s_PreviousDay);
}

void LeaderboardScreen_Open(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_Push(self, nullptr);
    MenuScreen_ShowBase(self, nullptr);
}

void LeaderboardScreen_OnShowAgain(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    // The opening's own show keeps the page it found for the player's rank.
    if (self->keepPageOnShow != 0)
    {
        self->keepPageOnShow = 0;
        return;
    }
    if (!MenuObjectActive(WidgetKit::GameObjectOf(self)))
        return;
    self->dayOffset = 0;
    LeaderboardScreen_ResetToToday(self, nullptr);
    LeaderboardScreen_UpdateDateLabel(self, nullptr);
    LeaderboardScreen_RestartLoad(self, nullptr);
}

GameObject_Instance* LeaderboardScreen_GetDefaultControl(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return FirstRow(self);
}

void LeaderboardScreen_Hide(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
}

void LeaderboardScreen_Update(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* left = nullptr;
    if (LeaderboardScreen_GetTimeLeftText(nullptr, &left, nullptr) == 0)
        left = Game::Text(kLeaderboardNoTimeLeft);
    SetText(self->timeLeftLabel, left);
}

ManagedBool LeaderboardScreen_GetTimeLeftText(void*, ManagedString** text, const MethodRecord*)
{
    *text = Game::Text("");
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (!WidgetKit::Alive(session))
        return 0;
    int64_t ms = GameSession_GetChallengeTimeLeft(session, nullptr);
    if (ms == -1)
        return 0;
    if (ms < 0)
        ms = 0;
    const int64_t seconds = ms / 1000;
    // Two digits each, as a clock shows them; the hours in full, so a period of more than a day
    // does not read as one of an hour.
    char parts[3][24];
    std::snprintf(parts[0], sizeof(parts[0]), "%02lld", static_cast<long long>(seconds / 3600));
    std::snprintf(parts[1], sizeof(parts[1]), "%02d", int((seconds / 60) % 60));
    std::snprintf(parts[2], sizeof(parts[2]), "%02d", int(seconds % 60));
    *text = Game::Text(std::string(parts[0]) + kLeaderboardTimeSeparator + parts[1] + kLeaderboardTimeSeparator + parts[2]);
    return 1;
}

void LeaderboardScreen_NextDay(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    self->firstRank = 1;
    LeaderboardScreen_ChangeDay(self, 1, nullptr);
    LeaderboardScreen_RestartLoad(self, nullptr);
    LeaderboardScreen_UpdateDateLabel(self, nullptr);
}

void LeaderboardScreen_PreviousDay(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    self->firstRank = 1;
    LeaderboardScreen_ChangeDay(self, -1, nullptr);
    LeaderboardScreen_RestartLoad(self, nullptr);
    LeaderboardScreen_UpdateDateLabel(self, nullptr);
}

void LeaderboardScreen_ChangeDay(Screen* self, int32_t delta, const MethodRecord*)
{
    NullCheck(self);
    self->dayOffset += delta;
    const int32_t count = PlatformServices_GetItemCount(nullptr, nullptr);
    DailyChallengeInfo_Instance* challenge = Challenge();
    // Without a record the day counts from item 0.
    int32_t item = (challenge != nullptr ? challenge->weekdayIndex : 0) + self->dayOffset;
    if (item < 0)
        item += count;
    self->selectedDayItem = count == 0 ? item : item % count;
    PlatformServices_SelectItem(nullptr, self->selectedDayItem, nullptr);
}

void LeaderboardScreen_ResetToToday(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    DailyChallengeInfo_Instance* challenge = Challenge();
    if (challenge == nullptr)
    {
        Game::LogWarning(kLeaderboardNoRecordLog);
        return;
    }
    self->dayOffset = 0;
    self->selectedDayItem = challenge->weekdayIndex;
    PlatformServices_SelectItem(nullptr, self->selectedDayItem, nullptr);
    self->firstRank = 1;
}

void LeaderboardScreen_UpdateDateLabel(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = PlatformServices_GetItemCount(nullptr, nullptr);
    if (count < 2 || LeaderboardScreen_GetBoardKind(self, nullptr) != 1)
    {
        MenuSetActive(self->dayNavigation, false);
        return;
    }
    MenuSetActive(self->dayNavigation, true);
    MenuSetActive(self->nextDayButton, self->dayOffset < 0);
    MenuSetActive(self->previousDayButton, self->dayOffset > 1 - count);
    if (self->dayOffset == 0)
    {
        SetText(self->dateLabel, Game::Text(kLeaderboardToday));
        return;
    }
    DailyChallengeInfo_Instance* challenge = Challenge();
    ManagedDateTime date{};
    if (challenge != nullptr)
        date = DateTime_AddDays(&challenge->utcNow, double(self->dayOffset), nullptr);
    else
    {
        ManagedDateTime now = DateTime_get_UtcNow(nullptr, nullptr);
        ManagedDateTime day = DateTime_AddDays(&now, double(self->dayOffset), nullptr);
        date = DateTime_AddHours(&day, -5.0, nullptr);
    }
    const std::string text = std::to_string(DateTime_get_Month(&date, nullptr)) + kLeaderboardDateSeparator + std::to_string(DateTime_get_Day(&date, nullptr));
    SetText(self->dateLabel, Game::Text(text));
}

void LeaderboardScreen_NextBoard(Screen* self, GameObject_Instance*, const MethodRecord*) { LeaderboardScreen_ChangeBoard(self, 1, nullptr); }
void LeaderboardScreen_PreviousBoard(Screen* self, GameObject_Instance*, const MethodRecord*) { LeaderboardScreen_ChangeBoard(self, -1, nullptr); }

void LeaderboardScreen_ChangeBoard(Screen* self, int32_t delta, const MethodRecord*)
{
    NullCheck(self);
    const int32_t last = ViewCount(self) - 1;
    int32_t index = self->boardIndex + delta;
    index = index > last ? last : index;
    index = index < 0 ? 0 : index;
    if (index == self->boardIndex)
        return;
    self->boardIndex = index;
    self->firstRank = 1;
    LeaderboardScreen_RestartLoad(self, nullptr);
}

void LeaderboardScreen_NextPage(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    self->firstRank += kLeaderboardPageSize;
    LeaderboardScreen_RestartLoad(self, nullptr);
}

void LeaderboardScreen_PreviousPage(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    self->firstRank = self->firstRank - kLeaderboardPageSize < 1 ? 1 : self->firstRank - kLeaderboardPageSize;
    LeaderboardScreen_RestartLoad(self, nullptr);
}

void LeaderboardScreen_RestartLoad(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kLeaderboardLoadRoutine), nullptr);
    MonoBehaviour_StartCoroutine_NameValue(self, Game::Text(kLeaderboardLoadRoutine), NewLeaderboardLoadRequest(nullptr, nullptr, false), nullptr);
}

void LeaderboardScreen_FillList(Screen* self, ManagedList* rows, const MethodRecord*)
{
    NullCheck(self);
    const int32_t received = rows != nullptr ? ArrayList_get_Count(rows, nullptr) : 0;
    LeaderboardScreen_SetStatus(self, Game::Text(received > 0 ? "" : kLeaderboardNoScoresText), nullptr);
    ManagedList* items = WidgetKit::NewList(&ListItem_Class);
    if (self->firstRank >= 2)
        List_Add<ListItem_Instance*>(items, PageEntry(self, kLeaderboardPreviousPageText, &s_PreviousPage));
    for (int32_t i = 0; i < received; ++i)
    {
        ManagedObjectHeader* row = ArrayList_get_Item(rows, i, nullptr);
        List_Add<ListItem_Instance*>(items, NewRow(Column(row, kScoreRowNameKey), Column(row, kScoreRowScoreKey), Column(row, kScoreRowRankKey)));
    }
    if (received >= kLeaderboardPageSize)
        List_Add<ListItem_Instance*>(items, PageEntry(self, kLeaderboardNextPageText, &s_NextPage));
    NullCheck(self->scoreList);
    UiListBuilder_Populate(self->scoreList, items, nullptr);
    Transform_Instance* parent = Transform_get_parent(WidgetKit::TransformOf(self->scoreList), nullptr);
    if (auto* scroll = parent != nullptr ? WidgetKit::FindComponent<KitScrollView_Instance>(WidgetKit::GameObjectOf(parent), &KitScrollView_Class) : nullptr)
        KitScrollView_ResetPosition(scroll, nullptr);
    if (received > 0)
        MenuHub_SelectObject(nullptr, FirstRow(self), nullptr);
}

void LeaderboardScreen_ClearList(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->scoreList);
    // A list hidden with its panel (the opening's first load) keeps its rows out of sight until
    // the answer fills it; the list builder fills only a shown list.
    if (MenuObjectActive(WidgetKit::GameObjectOf(self->scoreList)))
        UiListBuilder_Populate(self->scoreList, WidgetKit::NewList(&ListItem_Class), nullptr);
    const NullableBool ready = PlatformServices_GetReadyState(nullptr, nullptr);
    LeaderboardScreen_SetStatus(self, Game::Text(ready.hasValue != 0 && ready.value != 0 ? kLeaderboardLoadingText : kLeaderboardConnectingText), nullptr);
}

void LeaderboardScreen_SetStatus(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->statusLabel))
        return;
    GameObject_Instance* object = WidgetKit::GameObjectOf(self->statusLabel);
    MenuSetActive(object, text != nullptr);
    if (text != nullptr)
        UILabel_set_text(self->statusLabel, text, nullptr);
}

int32_t LeaderboardScreen_GetBoardKind(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = ViewCount(self);
    if (count > 0 && (self->boardIndex < 0 || self->boardIndex >= count))
    {
        Game::LogError(kLeaderboardBadBoardLog + std::to_string(self->boardIndex));
        self->boardIndex = 0;
    }
    // Before an opening there are no views: the daily board.
    return count > 0 ? List_get_Item<View*>(self->boardViews, self->boardIndex)->kind : 1;
}

int32_t LeaderboardScreen_GetBoardScope(Screen* self, const MethodRecord*)
{
    View* view = CurrentView(self);
    return view != nullptr ? view->scope : 0;
}

ManagedString* LeaderboardScreen_GetBoardTitle(Screen* self, const MethodRecord*)
{
    View* view = CurrentView(self);
    return view != nullptr && view->title != nullptr ? view->title : Game::Text("");
}

void LeaderboardScreen_DisableMatchingRows(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    PlatformServices_Operation15(nullptr, nullptr);
    const std::string me = Game::Utf8(PlatformServices_GetLocalUserName(nullptr, nullptr));
    ManagedString* path = BindingPath(self, kScoreRowNameKey);
    Transform_Instance* list = WidgetKit::Alive(self->scoreList) ? WidgetKit::TransformOf(self->scoreList) : nullptr;
    for (int32_t i = 0, count = list != nullptr && path != nullptr && !me.empty() ? Transform_get_childCount(list, nullptr) : 0; i < count; ++i)
    {
        Transform_Instance* row = Transform_GetChild(list, i, nullptr);
        Transform_Instance* player = Transform_Find(row, path, nullptr);
        auto* label = player != nullptr ? WidgetKit::FindComponent<UILabel_Instance>(WidgetKit::GameObjectOf(player), &UILabel_Class) : nullptr;
        if (label == nullptr || Game::Utf8(UILabel_get_text(label, nullptr)) != me)
            continue;
        Transform_Instance* mark = Transform_Find(row, Game::Text(kLeaderboardMarkChild), nullptr);
        if (auto* button = mark != nullptr ? WidgetKit::FindComponent<KitButton_Instance>(WidgetKit::GameObjectOf(mark), &KitButton_Class) : nullptr)
            KitButton_set_isEnabled(button, 0, nullptr);
    }
    Game::Log(kLeaderboardMatchedLog);
    GC_Collect(nullptr, nullptr);
}

void DefineLeaderboardScreenClasses(ManagedImage* image)
{
    using V = View;
    ManagedClassBuilder(image, LeaderboardBoardView_Class, "", "LeaderboardBoardView", &::Object_Class, sizeof(V))
        .Field("scope", offsetof(V, scope), kTypeI4, &::Int32_Class)
        .Field("kind", offsetof(V, kind), kTypeI4, &::Int32_Class)
        .Field("title", offsetof(V, title), kTypeString, &::String_Class);
    s_ViewListClass = WidgetKit::ListClassOf(&LeaderboardBoardView_Class);
    DefineLeaderboardLoadingClasses(image);
    using T = Screen;
    ManagedClassBuilder builder(image, LeaderboardScreen_Class, "", "LeaderboardScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("dayButtonsHooked", offsetof(T, dayButtonsHooked), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("listPanel", offsetof(T, listPanel), kTypeClass, &GameObject_Class)
        .Field("timeLeftLabel", offsetof(T, timeLeftLabel), kTypeClass, &UILabel_Class)
        .Field("nextDayButton", offsetof(T, nextDayButton), kTypeClass, &GameObject_Class)
        .Field("previousDayButton", offsetof(T, previousDayButton), kTypeClass, &GameObject_Class)
        .Field("dateLabel", offsetof(T, dateLabel), kTypeClass, &UILabel_Class)
        .Field("dayNavigation", offsetof(T, dayNavigation), kTypeClass, &GameObject_Class)
        .Field("scoreList", offsetof(T, scoreList), kTypeClass, &UiListBuilder_Class)
        .Field("statusLabel", offsetof(T, statusLabel), kTypeClass, &UILabel_Class)
        .Field("leaderboardTitleLabel", offsetof(T, leaderboardTitleLabel), kTypeClass, &UILabel_Class)
        .Field("boardTitleLabel", offsetof(T, boardTitleLabel), kTypeClass, &UILabel_Class)
        .Field("nextBoardArrow", offsetof(T, nextBoardArrow), kTypeClass, &GameObject_Class)
        .Field("previousBoardArrow", offsetof(T, previousBoardArrow), kTypeClass, &GameObject_Class)
        .Field("leaderboardWorld", offsetof(T, leaderboardWorld), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("firstRank", offsetof(T, firstRank), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("selectedDayItem", offsetof(T, selectedDayItem), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("dayOffset", offsetof(T, dayOffset), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("boardViews", offsetof(T, boardViews), kTypeClass, s_ViewListClass, kFieldAttrPrivate)
        .Field("boardIndex", offsetof(T, boardIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("loading", offsetof(T, loading), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("openButton", offsetof(T, openButton), kTypeClass, &GameObject_Class)
        .Field("backButton", offsetof(T, backButton), kTypeClass, &GameObject_Class)
        .Field("loadedAction", offsetof(T, loadedAction), kTypeClass, &::MulticastDelegate_Class, kFieldAttrPrivate)
        .Field("failedAction", offsetof(T, failedAction), kTypeClass, &::MulticastDelegate_Class, kFieldAttrPrivate)
        .Field("myRank", offsetof(T, myRank), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("lastRank", offsetof(T, lastRank), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("openCancelled", offsetof(T, openCancelled), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("firstLoadDone", offsetof(T, firstLoadDone), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("openError", offsetof(T, openError), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("keepPageOnShow", offsetof(T, keepPageOnShow), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_NextDay)
        .Method(s_PreviousDay)
        .Method(s_NextBoard)
        .Method(s_PreviousBoard)
        .Method(s_NextPage)
        .Method(s_PreviousPage)
        .Method(s_HideClick)
        .Method(s_OpenDaily)
        .Method(s_FillList)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl)
        .Virtual(kSlotMenuScreenShow, s_Show)
        .Virtual(kSlotMenuScreenOnShowAgain, s_OnShowAgain);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    AddLeaderboardLoadingMethods(builder);
}
