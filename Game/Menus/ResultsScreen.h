// ResultsScreen: the screen of a run that is over (game state 2), held by the menu root in its
// results slot and shown and pushed by it at that state. It shows the cause of the end, the score
// counting up, a new best, a rotating line of run statistics, the time left in the challenge
// period and the score submission's outcome, and then drives the progress panel through the goals
// and levels the run earned; its buttons replay, go back to the menus, open the leaderboard, share
// the run and switch the view mode and the touch-pressure steering. ResultsScreen.cpp holds the
// screen, its buttons and messages; ResultsSequence.cpp the timed sequence that runs once per run
// over and its routines. Main thread only.
#pragma once
#include "Game/Menus/MenuScreen.h"

struct UILabel_Instance;
struct ProgressPanel_Instance;

// Objects the screen finds or tells by name (each is sent the menu root's message).
constexpr const char* kResultsScoreLabelName = "ResultsScore";
constexpr const char* kResultsReplayButtonName = "ResultsReplay";
constexpr const char* kResultsMenuButtonName = "ResultsMenu";
constexpr const char* kResultsShownTargetName = "ResultsShown";      // the sequence's start
constexpr const char* kResultsGoalsTargetName = "ResultsGoals";      // after the first second
constexpr const char* kResultsButtonsTargetName = "ResultsButtons";  // as the buttons activate
constexpr const char* kResultsNewBestTargetName = "ResultsNewBest";
// Coroutines started and stopped by name.
constexpr const char* kResultsRoutineName = "ResultsRoutine";
constexpr const char* kResultsStatsRoutineName = "StatsRotationRoutine";
// The score's placeholder without a craft, the count-up's initial text and timings.
constexpr int64_t kResultsPlaceholderScore = 12121212;
constexpr const char* kResultsCountInitialText = "0";
constexpr float kResultsCountDuration = 2.0f;
constexpr float kResultsFirstWait = 1.0f;
constexpr float kResultsMessageDelay = 0.25f;
constexpr float kResultsStatsGap = 0.25f;
constexpr float kResultsStatsShown = 3.0f;
constexpr float kResultsHintDelay = 0.5f;
constexpr float kResultsLevelFiveDelay = 0.75f;
constexpr float kResultsHintZoom = 0.6f;
constexpr float kResultsLevelFiveZoom = 0.5f;
constexpr int32_t kResultsLevelFive = 5;
constexpr int32_t kResultsHintStat = 6;  // the hint shows from this count on, at level 1
constexpr int32_t kResultsHintCount = 2;
// Texts of the screen's own.
constexpr const char* kResultsSubmitting = "Sending your score...";
constexpr const char* kResultsSubmitted = "Score sent";
constexpr const char* kResultsNoRank = "No rank yet";
constexpr const char* kResultsRankPrefix = "Today's rank: ";
constexpr const char* kResultsNotSent = "The score could not be sent";
constexpr const char* kResultsErrorPrefix = "Error: ";
constexpr const char* kResultsNoCraftMessage = "Play a run to earn goals";
constexpr const char* kResultsNewBestText = "New best!";
constexpr const char* kResultsTimeLeftPrefix = "Next challenge in ";
constexpr const char* kResultsLevelFiveCaption = "Level 5: a new world opens";
constexpr const char* kResultsShareSeparator = " ";
// The statistics lines: with a craft the region and four run figures, without one four texts.
inline constexpr const char* kResultsStatsPrefixes[5] = {"Region reached: ", "Best multiplier: ", "Coins: ", "Bonus points: ", "Distance: "};
inline constexpr const char* kResultsNoCraftStats[4] = {"No run yet", "Fly far", "Take the coins", "Beat your best"};
// Log texts.
constexpr const char* kResultsFailureLog = "ResultsScreen: the score was not sent: ";
constexpr const char* kResultsErrorLog = "ResultsScreen: ";
constexpr const char* kResultsSubmittedLog = "ResultsScreen: score submitted";
constexpr const char* kResultsNewBestLog = "ResultsScreen: a new best";
// "ResultsScreen: the run ended, score <score>: <the cause shown>".
constexpr const char* kResultsCauseLog = "ResultsScreen: the run ended, score ";
constexpr const char* kResultsNoStatsLabel = "ResultsScreen: no statistics label";
constexpr const char* kResultsSequenceDone = "ResultsScreen: the results sequence is done";

struct ResultsScreen_Instance : MenuScreen_Instance
{
    int32_t runCounter;
    ProgressPanel_Instance* progressPanel;
    VexelEngine::Component_Instance* scoreLabelHolder;
    ManagedBool buttonsHooked;
    ManagedBool newBest;
    ManagedBool highlightDismissed;
    int32_t lastState;  // 4 from the constructor
    ManagedBool hintShown;
    VexelEngine::GameObject_Instance* levelFiveObject;
    VexelEngine::GameObject_Instance* defaultButton;
    VexelEngine::GameObject_Instance* leaderboardButton;
    VexelEngine::GameObject_Instance* shareButton;
    UILabel_Instance* messageLabel;
    UILabel_Instance* timeLeftLabel;
    UILabel_Instance* statsLabel;
    UILabel_Instance* causeLabel;
    UILabel_Instance* newBestLabel;
    VexelEngine::GameObject_Instance* touchSettingButton;
    UILabel_Instance* touchSettingLabel;
    VexelEngine::GameObject_Instance* viewModeButton;
    UILabel_Instance* viewModeLabel;
    ManagedBool buttonsReady;
    ManagedArray* statsLines;  // string[]
    int32_t statsIndex;
};

extern ManagedClassRecord ResultsScreen_Class;

void ResultsScreen_ctor(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_Setup(ResultsScreen_Instance* self, ManagedString* cause, ManagedBool newBest, const MethodRecord* method);
void ResultsScreen_OnEnable(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_OnDisable(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_Update(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_SetMessage(ResultsScreen_Instance* self, ManagedString* text, ManagedBool immediate, const MethodRecord* method);
void ResultsScreen_UpdateScore(ResultsScreen_Instance* self, VexelEngine::MonoBehaviour_Instance* session, const MethodRecord* method);
void ResultsScreen_ActivateButtons(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_UpdateLeaderboardButton(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_UpdateViewModeLabel(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_UpdateTouchSettingLabel(ResultsScreen_Instance* self, const MethodRecord* method);

// The message operations (the score submission's actions among them).
void ResultsScreen_ShowRank(ResultsScreen_Instance* self, int32_t rank, const MethodRecord* method);
void ResultsScreen_ShowSubmitMessage(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_ShowFailureMessage(ResultsScreen_Instance* self, ManagedString* text, const MethodRecord* method);
void ResultsScreen_ShowErrorText(ResultsScreen_Instance* self, ManagedString* text, const MethodRecord* method);
void ResultsScreen_ShowText(ResultsScreen_Instance* self, ManagedString* text, const MethodRecord* method);
void ResultsScreen_OnScoreSubmitted(ResultsScreen_Instance* self, const MethodRecord* method);

// Click actions (the kit passes the clicked object).
void ResultsScreen_OnReplayClicked(ResultsScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void ResultsScreen_OnMenuClicked(ResultsScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void ResultsScreen_OnLeaderboardClicked(ResultsScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void ResultsScreen_OnShareClicked(ResultsScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void ResultsScreen_OnViewModeClicked(ResultsScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void ResultsScreen_OnTouchSettingClicked(ResultsScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void ResultsScreen_OnHighlightDismissed(ResultsScreen_Instance* self, const MethodRecord* method);
void ResultsScreen_ResetHighlightDismissed(ResultsScreen_Instance* self, const MethodRecord* method);

// The sequence and its routines (ResultsSequence.cpp), each an IEnumerator to start on the screen.
ManagedObjectHeader* ResultsScreen_ResultsRoutine(ResultsScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* ResultsScreen_CountUpRoutine(ResultsScreen_Instance* self, int64_t value, float delay, float duration, const MethodRecord* method);
ManagedObjectHeader* ResultsScreen_StatsRotationRoutine(ResultsScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* ResultsScreen_HintRoutine(ResultsScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* ResultsScreen_LevelFiveRoutine(ResultsScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* ResultsScreen_DelayedMessageRoutine(ResultsScreen_Instance* self, ManagedString* text, const MethodRecord* method);
// The score as the screen formats every number.
ManagedString* ResultsScreen_FormatNumber(void*, int64_t value, const MethodRecord* method);
// The score as the in-run display shows it: digits grouped in threes.
ManagedString* ResultsScreen_FormatScore(int64_t value);

// The sequence's method records and its routine class (ResultsSequence.cpp).
void DefineResultsSequenceRoutines(ManagedImage* image);
void AddResultsSequenceMethods(ManagedClassBuilder& builder);

void DefineResultsScreenClass(ManagedImage* image);
