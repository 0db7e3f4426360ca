#include "Game/Menus/ResultsScreen.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ScoreFormat.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Menus/LeaderboardScreen.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/RunHudScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord ResultsScreen_Class;

namespace
{
    using Screen = ResultsScreen_Instance;

    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session : nullptr;
    }

    // The run's craft; another component in the session's slot counts as none.
    PlayerCraft_Instance* Craft()
    {
        Component_Instance* craft = MenuScreen_GetCraft(nullptr, nullptr);
        return WidgetKit::Alive(craft) ? static_cast<PlayerCraft_Instance*>(IsInst(craft, &PlayerCraft_Class)) : nullptr;
    }

    // The run's score: 0 for a craft that was never handed a run's counters.
    int64_t ScoreOf(PlayerCraft_Instance* craft) { return craft->stats != nullptr ? PlayerCraft_GetScoreKeeperValue(craft, nullptr) : 0; }

    bool Debug() { return Debug_get_isDebugBuild(nullptr, nullptr) != 0; }

    void SetText(UILabel_Instance* label, ManagedString* text)
    {
        if (WidgetKit::Alive(label))
            UILabel_set_text(label, text, nullptr);
    }

    ManagedString* Concat(const char* prefix, ManagedString* text) { return String_Concat(nullptr, Game::Text(prefix), text != nullptr ? text : Game::Text(""), nullptr); }

    // A text of the text table, the empty text when the key is missing.
    ManagedString* TableText(const char* key)
    {
        ManagedString* text = TextTable_Get(nullptr, Game::Text(key), 1, nullptr);
        return text != nullptr ? text : Game::Text("");
    }

    ManagedString* Formatted(ManagedString* format, std::initializer_list<ManagedObjectHeader*> arguments)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&::Object_Class), int32_t(arguments.size()));
        int32_t i = 0;
        for (ManagedObjectHeader* argument : arguments)
            ArrayStoreReference(array, i++, argument);
        return String_Format(nullptr, format, array, nullptr);
    }

    ManagedObjectHeader* Boxed(int64_t value) { return BoxValue(&::Int64_Class, &value); }
    ManagedObjectHeader* Boxed(int32_t value) { return BoxValue(&::Int32_Class, &value); }

    GameObject_Instance* GetDefaultControl(Screen* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->buttonsReady != 0 ? self->defaultButton : nullptr;
    }

    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    ManagedClassRecord* const s_SetupParams[] = {&::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_MessageParams[] = {&::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_SessionParam[] = {&MonoBehaviour_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    MethodRecord s_Ctor = MakeMethod<&ResultsScreen_ctor>(".ctor");
    MethodRecord s_GetDefaultControl = MakeMethod<&GetDefaultControl>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_ReplayClicked = WithParameterClasses(MakeMethod<&ResultsScreen_OnReplayClicked>("OnReplayClicked"), s_Sender);
    MethodRecord s_MenuClicked = WithParameterClasses(MakeMethod<&ResultsScreen_OnMenuClicked>("OnMenuClicked"), s_Sender);
    MethodRecord s_LeaderboardClicked = WithParameterClasses(MakeMethod<&ResultsScreen_OnLeaderboardClicked>("OnLeaderboardClicked"), s_Sender);
    MethodRecord s_ShareClicked = WithParameterClasses(MakeMethod<&ResultsScreen_OnShareClicked>("OnShareClicked"), s_Sender);
    MethodRecord s_ViewModeClicked = WithParameterClasses(MakeMethod<&ResultsScreen_OnViewModeClicked>("OnViewModeClicked"), s_Sender);
    MethodRecord s_TouchSettingClicked = WithParameterClasses(MakeMethod<&ResultsScreen_OnTouchSettingClicked>("OnTouchSettingClicked"), s_Sender);
    // The score submission's three actions: sent (no argument), the rank, and a failure's text.
    MethodRecord s_Submitted = MakeMethod<&ResultsScreen_ShowSubmitMessage>("ShowSubmitMessage");
    MethodRecord s_Rank = WithParameterClasses(MakeMethod<&ResultsScreen_ShowRank>("ShowRank"), s_Int);
    MethodRecord s_Failure = WithParameterClasses(MakeMethod<&ResultsScreen_ShowFailureMessage>("ShowFailureMessage"), s_Text);
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&ResultsScreen_Setup>("Setup"), s_SetupParams),
        MakeMethod<&ResultsScreen_OnEnable>("OnEnable"),
        MakeMethod<&ResultsScreen_OnDisable>("OnDisable"),
        MakeMethod<&ResultsScreen_Update>("Update"),
        WithParameterClasses(MakeMethod<&ResultsScreen_SetMessage>("SetMessage"), s_MessageParams),
        WithParameterClasses(MakeMethod<&ResultsScreen_UpdateScore>("UpdateScore"), s_SessionParam),
        MakeMethod<&ResultsScreen_ActivateButtons>("ActivateButtons"),
        MakeMethod<&ResultsScreen_UpdateLeaderboardButton>("UpdateLeaderboardButton"),
        MakeMethod<&ResultsScreen_UpdateViewModeLabel>("UpdateViewModeLabel"),
        MakeMethod<&ResultsScreen_UpdateTouchSettingLabel>("UpdateTouchSettingLabel"),
        WithParameterClasses(MakeMethod<&ResultsScreen_ShowErrorText>("ShowErrorText"), s_Text),
        WithParameterClasses(MakeMethod<&ResultsScreen_ShowText>("ShowText"), s_Text),
        MakeMethod<&ResultsScreen_OnScoreSubmitted>("OnScoreSubmitted"),
        MakeMethod<&ResultsScreen_OnHighlightDismissed>("OnHighlightDismissed"),
        MakeMethod<&ResultsScreen_ResetHighlightDismissed>("ResetHighlightDismissed"),
    };
}

void ResultsScreen_ctor(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_ctor(self, nullptr);
    // The first run over always runs the sequence.
    self->lastState = kMenuModeNone;
}

ManagedString* ResultsScreen_FormatNumber(void*, int64_t value, const MethodRecord*) { return Int64_ToString_Format(&value, Game::Text(kScoreNumberFormat), nullptr); }

ManagedString* ResultsScreen_FormatScore(int64_t value) { return Game::Text(GroupedScoreText(value)); }

void ResultsScreen_Setup(Screen* self, ManagedString* cause, ManagedBool newBest, const MethodRecord*)
{
    NullCheck(self);
    self->newBest = newBest != 0 ? 1 : 0;
    SetText(self->causeLabel, cause);
    GameSession_Instance* session = Session();
    PlayerCraft_Instance* craft = Craft();
    Game::Log(kResultsCauseLog + (craft != nullptr ? std::to_string(ScoreOf(craft)) : std::string("none")) + ": " +
              (cause != nullptr ? Game::Utf8(cause) : std::string()));
    const bool submit = PlatformServices_IsAvailable(nullptr, nullptr) != 0 && session != nullptr && GameSession_IsLeaderboardWorldCurrent(session, nullptr) != 0;
    if (!submit)
    {
        ResultsScreen_SetMessage(self, Game::Text(""), 1, nullptr);
        return;
    }
    ResultsScreen_SetMessage(self, Game::Text(kResultsSubmitting), 1, nullptr);
    ManagedObjectHeader* routine = PlatformServices_CreateSubmitWorldScoreRoutine(
        nullptr, reinterpret_cast<ManagedObjectHeader*>(session->currentEntry), craft != nullptr ? ScoreOf(craft) : 0, NewDelegate(&UiCallback_Class, self, &s_Submitted),
        NewDelegate(&Action1_Class, self, &s_Rank), NewDelegate(&Action1_Class, self, &s_Failure), nullptr);
    MonoBehaviour_StartCoroutine(session, routine, nullptr);
}

void ResultsScreen_OnEnable(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    // The menu root shows and pushes the screen at the run's end: a screen pushes itself where it
    // is opened, never as it becomes enabled.
    GameSession_Instance* session = Session();
    MenuHub_Instance* hub = MenuHubStatics()->instance;
    const int32_t state = session != nullptr ? session->state : WidgetKit::Alive(hub) ? hub->mode : kMenuModeNone;
    if (state != 2)
        return;
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kResultsRoutineName), nullptr);
    MenuSetActive(self->viewModeButton, false);
    MenuSetActive(self->touchSettingButton, false);
    if (self->buttonsHooked == 0)
    {
        self->buttonsHooked = 1;
        for (auto [button, method] : {std::pair{self->leaderboardButton, &s_LeaderboardClicked}, std::pair{self->shareButton, &s_ShareClicked}})
            if (KitEventListener_Instance* listener = WidgetKit::Alive(button) ? KitEventListener_Get(nullptr, button, nullptr) : nullptr)
                listener->onClick = DelegateCombine(listener->onClick, NewKitClickDelegate(self, method));
    }
    ResultsScreen_UpdateLeaderboardButton(self, nullptr);
    // Once per run over: only hiding the screen lets the last state move on.
    if (self->lastState == 2)
        return;
    self->lastState = 2;
    MonoBehaviour_StartCoroutine_Name(self, Game::Text(kResultsRoutineName), nullptr);
}

void ResultsScreen_OnDisable(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        self->lastState = session->state;
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kResultsStatsRoutineName), nullptr);
    self->buttonsReady = 0;
}

void ResultsScreen_Update(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* left = nullptr;
    if (LeaderboardScreen_GetTimeLeftText(nullptr, &left, nullptr) != 0)
        SetText(self->timeLeftLabel, Concat(kResultsTimeLeftPrefix, left));
    else
        SetText(self->timeLeftLabel, Game::Text(""));
}

void ResultsScreen_SetMessage(Screen* self, ManagedString* text, ManagedBool immediate, const MethodRecord*)
{
    NullCheck(self);
    if (immediate == 0 && MenuObjectActive(WidgetKit::GameObjectOf(self)))
        MonoBehaviour_StartCoroutine(self, ResultsScreen_DelayedMessageRoutine(self, text, nullptr), nullptr);
    else
        SetText(self->messageLabel, text);
}

void ResultsScreen_UpdateScore(Screen* self, MonoBehaviour_Instance*, const MethodRecord*)
{
    NullCheck(self);
    PlayerCraft_Instance* craft = Craft();
    const int64_t score = craft != nullptr ? ScoreOf(craft) : kResultsPlaceholderScore;
    MenuHub_SetLabelTextByName(nullptr, Game::Text(kResultsScoreLabelName), ResultsScreen_FormatScore(score), nullptr);
    MonoBehaviour_StartCoroutine(self, ResultsScreen_CountUpRoutine(self, score, 0.0f, kResultsCountDuration, nullptr), nullptr);
    if (craft == nullptr)
    {
        self->statsLines = NewManagedArray(ArrayClassOf(&::String_Class), 4);
        for (int32_t i = 0; i < 4; ++i)
            ArrayStoreReference(self->statsLines, i, Game::Text(kResultsNoCraftStats[i]));
        return;
    }
    RunStats_Instance* stats = craft->stats;
    const int64_t figures[5] = {PlayerCraft_GetRegionIndex(craft, nullptr), stats != nullptr ? stats->bestMultiplier : 0, stats != nullptr ? stats->coins : 0,
                                stats != nullptr ? stats->bonusPoints : 0, stats != nullptr ? int64_t(stats->distance) : 0};
    self->statsLines = NewManagedArray(ArrayClassOf(&::String_Class), 5);
    for (int32_t i = 0; i < 5; ++i)
        ArrayStoreReference(self->statsLines, i, Concat(kResultsStatsPrefixes[i], ResultsScreen_FormatNumber(nullptr, figures[i], nullptr)));
    if (self->newBest != 0)
    {
        if (Debug())
            Game::Log(kResultsNewBestLog);
        MenuHub_SendMessageToObject(nullptr, Game::Text(kResultsNewBestTargetName), nullptr);
        SetText(self->newBestLabel, Game::Text(kResultsNewBestText));
    }
    else
        SetText(self->newBestLabel, Game::Text(""));
}

void ResultsScreen_ActivateButtons(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_SendMessageToObject(nullptr, Game::Text(kResultsButtonsTargetName), nullptr);
    GameObject_Instance* replay = GameObject_Find(nullptr, Game::Text(kResultsReplayButtonName), nullptr);
    if (WidgetKit::Alive(replay))
    {
        MenuScreen_SetClick(replay, self, &s_ReplayClicked);
        self->buttonsReady = 1;
        if (self->highlightDismissed == 0 && MenuHubStatics()->highlightShown == 0)
            MenuHub_SelectObject(nullptr, replay, nullptr);
    }
    if (Session() != nullptr)
        ResultsScreen_UpdateLeaderboardButton(self, nullptr);
    GameObject_Instance* menu = GameObject_Find(nullptr, Game::Text(kResultsMenuButtonName), nullptr);
    if (WidgetKit::Alive(menu))
        MenuScreen_SetClick(menu, self, &s_MenuClicked);
    if (WidgetKit::Alive(self->viewModeButton))
        MenuScreen_SetClick(self->viewModeButton, self, &s_ViewModeClicked);
    ResultsScreen_UpdateViewModeLabel(self, nullptr);
    MenuSetActive(self->viewModeButton, true);
    if (WidgetKit::Alive(self->touchSettingButton))
        MenuScreen_SetClick(self->touchSettingButton, self, &s_TouchSettingClicked);
    ResultsScreen_UpdateTouchSettingLabel(self, nullptr);
    MenuSetActive(self->touchSettingButton, Input_get_touchPressureSupported(nullptr, nullptr) != 0);
}

void ResultsScreen_UpdateLeaderboardButton(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session == nullptr)
        return;
    WorldEntry_Instance* entry = session->currentEntry;
    MenuSetActive(self->leaderboardButton, entry != nullptr && entry->hasLeaderboard != 0);
}

void ResultsScreen_UpdateViewModeLabel(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (!WidgetKit::Alive(self->viewModeLabel) || session == nullptr)
        return;
    // The in-run display's two view texts, the same switch.
    if (session->viewMode == 1)
        UILabel_set_text(self->viewModeLabel, Game::Text(kRunHudViewTexts[0]), nullptr);
    else if (session->viewMode == 0)
        UILabel_set_text(self->viewModeLabel, Game::Text(kRunHudViewTexts[1]), nullptr);
}

void ResultsScreen_UpdateTouchSettingLabel(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        SetText(self->touchSettingLabel, PlayerCraft_GetModeText(nullptr, session->pressureTouchOption, nullptr));
}

void ResultsScreen_ShowRank(Screen* self, int32_t rank, const MethodRecord*)
{
    NullCheck(self);
    // 0: not ranked; -1: the platform could not look the rank up.
    ManagedString* text = rank <= 0 ? Game::Text(kResultsNoRank) : Concat(kResultsRankPrefix, ResultsScreen_FormatNumber(nullptr, rank, nullptr));
    ResultsScreen_SetMessage(self, text, 0, nullptr);
}

void ResultsScreen_ShowSubmitMessage(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ResultsScreen_SetMessage(self, Game::Text(kResultsSubmitted), 0, nullptr);
}

void ResultsScreen_ShowFailureMessage(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kResultsFailureLog + Game::Utf8(text));
    ResultsScreen_SetMessage(self, Game::Text(kResultsNotSent), 0, nullptr);
}

void ResultsScreen_ShowErrorText(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kResultsErrorLog + Game::Utf8(text));
    ResultsScreen_SetMessage(self, Concat(kResultsErrorPrefix, text), 0, nullptr);
}

void ResultsScreen_ShowText(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    ResultsScreen_SetMessage(self, text, 0, nullptr);
}

void ResultsScreen_OnScoreSubmitted(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (Debug())
        Game::Log(kResultsSubmittedLog);
}

void ResultsScreen_OnReplayClicked(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        GameSession_Replay(session, nullptr);
}

void ResultsScreen_OnMenuClicked(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        GameSession_ReturnToMenu(session, 1, nullptr);
}

void ResultsScreen_OnLeaderboardClicked(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        GameSession_ShowLeaderboard(session, session->currentEntry, nullptr);
}

void ResultsScreen_OnShareClicked(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    PlayerCraft_Instance* craft = Craft();
    if (session == nullptr || craft == nullptr)
        return;
    const int64_t score = ScoreOf(craft);
    ManagedString* text = nullptr;
    if (self->newBest != 0)
        text = Formatted(TableText(kTextShareBest), {Boxed(score)});
    else
    {
        ManagedString* caption = PlayerCraft_GetDeathCause(craft, nullptr);
        ManagedString* extra = caption != nullptr && caption->length > 0 ? Formatted(TableText(kTextShareExtra), {caption}) : Game::Text("");
        ManagedObjectHeader* first = nullptr;
        const char* key = nullptr;
        switch (Random_Range_Int(nullptr, 0, 3, nullptr))
        {
            case 0:
                first = String_Concat(nullptr, ResultsScreen_FormatNumber(nullptr, PlayerCraft_GetRunDuration(craft, nullptr), nullptr),
                                      Concat(kResultsShareSeparator, TableText(kTextShareSeconds)), nullptr);
                key = kTextShareTime;
                break;
            case 1:
                first = Boxed(PlayerCraft_GetRegionIndex(craft, nullptr));
                key = kTextShareRegion;
                break;
            default:
                first = Boxed(score);
                key = kTextShareScore;
                break;
        }
        text = Formatted(TableText(key), {first, extra});
    }
    PlayerCraft_SaveScreenshot(craft, nullptr);
    if (WidgetKit::Alive(session->shareSheet))
        ShareSheet_Share(session->shareSheet, text, Game::Text(kGameShareLink), GameSession_GetDataFilePath(session, nullptr), nullptr);
    UICameraStatics()->inputBlocked = 1;
}

void ResultsScreen_OnViewModeClicked(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    PlayerCraft_Instance* craft = Craft();
    if (craft == nullptr)
        return;
    PlayerCraft_OnActionButton(craft, nullptr);
    ResultsScreen_UpdateViewModeLabel(self, nullptr);
}

void ResultsScreen_OnTouchSettingClicked(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (GameSession_Instance* session = Session())
        GameSession_ToggleSetting(session, nullptr);
    ResultsScreen_UpdateTouchSettingLabel(self, nullptr);
}

void ResultsScreen_OnHighlightDismissed(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    self->highlightDismissed = 1;
    MenuHub_Instance* hub = MenuHubStatics()->instance;
    if (!WidgetKit::Alive(hub))
        return;
    if (ScreenController_GetInstance(nullptr, nullptr) != nullptr)
        MenuHub_HideHighlight(hub, nullptr);
    MenuHub_ClearModalFocus(hub, nullptr);
}

void ResultsScreen_ResetHighlightDismissed(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    self->highlightDismissed = 0;
}

void DefineResultsScreenClass(ManagedImage* image)
{
    DefineResultsSequenceRoutines(image);
    using T = ResultsScreen_Instance;
    ManagedClassBuilder builder(image, ResultsScreen_Class, "", "ResultsScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("runCounter", offsetof(T, runCounter), kTypeI4, &::Int32_Class)
        .Field("progressPanel", offsetof(T, progressPanel), kTypeClass, &ProgressPanel_Class)
        .Field("scoreLabelHolder", offsetof(T, scoreLabelHolder), kTypeClass, &Component_Class)
        .Field("buttonsHooked", offsetof(T, buttonsHooked), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("newBest", offsetof(T, newBest), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("highlightDismissed", offsetof(T, highlightDismissed), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("lastState", offsetof(T, lastState), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("hintShown", offsetof(T, hintShown), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("levelFiveObject", offsetof(T, levelFiveObject), kTypeClass, &GameObject_Class)
        .Field("defaultButton", offsetof(T, defaultButton), kTypeClass, &GameObject_Class)
        .Field("leaderboardButton", offsetof(T, leaderboardButton), kTypeClass, &GameObject_Class)
        .Field("shareButton", offsetof(T, shareButton), kTypeClass, &GameObject_Class)
        .Field("messageLabel", offsetof(T, messageLabel), kTypeClass, &UILabel_Class)
        .Field("timeLeftLabel", offsetof(T, timeLeftLabel), kTypeClass, &UILabel_Class)
        .Field("statsLabel", offsetof(T, statsLabel), kTypeClass, &UILabel_Class)
        .Field("causeLabel", offsetof(T, causeLabel), kTypeClass, &UILabel_Class)
        .Field("newBestLabel", offsetof(T, newBestLabel), kTypeClass, &UILabel_Class)
        .Field("touchSettingButton", offsetof(T, touchSettingButton), kTypeClass, &GameObject_Class)
        .Field("touchSettingLabel", offsetof(T, touchSettingLabel), kTypeClass, &UILabel_Class)
        .Field("viewModeButton", offsetof(T, viewModeButton), kTypeClass, &GameObject_Class)
        .Field("viewModeLabel", offsetof(T, viewModeLabel), kTypeClass, &UILabel_Class)
        .Field("buttonsReady", offsetof(T, buttonsReady), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("statsLines", offsetof(T, statsLines), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .Field("statsIndex", offsetof(T, statsIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_ReplayClicked)
        .Method(s_MenuClicked)
        .Method(s_LeaderboardClicked)
        .Method(s_ShareClicked)
        .Method(s_ViewModeClicked)
        .Method(s_TouchSettingClicked)
        .Method(s_Submitted)
        .Method(s_Rank)
        .Method(s_Failure)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    AddResultsSequenceMethods(builder);
}
