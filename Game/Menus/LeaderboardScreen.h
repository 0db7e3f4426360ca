// LeaderboardScreen: a world's platform leaderboard inside the game's menus. Pages of up to 50
// ranks with entries to page forward and back, up to four board views (the daily board and the
// all-time board, each for everyone and, where the platform offers it, for friends), the day
// navigation of the daily board with the shown day's date, and the time left in the challenge
// period. The opening routine signs the player in, makes sure the daily-challenge record is known
// and opens on the page that holds the player's own rank; the load routine asks the platform
// services for one page at a time. The static time-left text is the results screen's too.
#pragma once
#include "Game/Menus/MenuScreen.h"

struct UILabel_Instance;
struct UiListBuilder_Instance;
struct WorldEntry_Instance;

constexpr int32_t kLeaderboardPageSize = 50;
// The routines' names: both are started and stopped by name.
constexpr const char* kLeaderboardOpenRoutine = "OpenRoutine";
constexpr const char* kLeaderboardLoadRoutine = "LoadRoutine";
constexpr const char* kLeaderboardTimeSeparator = ":";
constexpr const char* kLeaderboardNoTimeLeft = "--:--:--";
constexpr const char* kLeaderboardDateSeparator = "/";
constexpr const char* kLeaderboardToday = "Today";
// The board views' titles in the opening's order: daily, daily for friends, all time, all time for friends.
constexpr const char* kLeaderboardBoardTitles[4] = {"Today", "Today, friends", "All time", "All time, friends"};
constexpr const char* kLeaderboardNextPageText = "Next 50";
constexpr const char* kLeaderboardPreviousPageText = "Previous 50";
constexpr const char* kLeaderboardNoScoresText = "No scores yet.";
constexpr const char* kLeaderboardLoadingText = "Loading the scores...";
constexpr const char* kLeaderboardConnectingText = "Connecting...";
constexpr const char* kLeaderboardFailedPrefix = "The scores could not be loaded: ";
constexpr const char* kLeaderboardBoxTitle = "Leaderboard";
constexpr const char* kLeaderboardWaitText = "Fetching the leaderboard...";
constexpr const char* kLeaderboardUnavailableText = "Sign in and connect to see the daily leaderboard.";
// The child of a score row whose kit button is disabled on the local player's row, which shows
// the button's disabled colour: the row's highlight.
constexpr const char* kLeaderboardMarkChild = "Mark";
constexpr const char* kLeaderboardOpenedLog = "LeaderboardScreen: the leaderboard is open on the page at ";
constexpr const char* kLeaderboardFirstLoadLog = "LeaderboardScreen: the first page is loaded";
constexpr const char* kLeaderboardNoRecordLog = "LeaderboardScreen: no daily-challenge record to go back to today";
constexpr const char* kLeaderboardBadBoardLog = "LeaderboardScreen: a board index outside the views: ";
constexpr const char* kLeaderboardMatchedLog = "LeaderboardScreen: the local player's rows are marked";
constexpr const char* kLeaderboardNoWorldLog = "LeaderboardScreen: no world with a leaderboard to open";

// One board view: scope 0 everyone, 1 friends; kind 1 the daily board (with the day navigation),
// 0 the all-time board.
struct LeaderboardBoardView_Instance : ManagedObjectHeader
{
    int32_t scope;
    int32_t kind;
    ManagedString* title;
};

struct LeaderboardScreen_Instance : MenuScreen_Instance
{
    ManagedBool dayButtonsHooked;
    VexelEngine::GameObject_Instance* listPanel;
    UILabel_Instance* timeLeftLabel;
    VexelEngine::GameObject_Instance* nextDayButton;
    VexelEngine::GameObject_Instance* previousDayButton;
    UILabel_Instance* dateLabel;
    VexelEngine::GameObject_Instance* dayNavigation;
    UiListBuilder_Instance* scoreList;
    UILabel_Instance* statusLabel;
    UILabel_Instance* leaderboardTitleLabel;
    UILabel_Instance* boardTitleLabel;
    VexelEngine::GameObject_Instance* nextBoardArrow;
    VexelEngine::GameObject_Instance* previousBoardArrow;
    WorldEntry_Instance* leaderboardWorld;
    int32_t firstRank;  // 1 at construction
    int32_t selectedDayItem;
    int32_t dayOffset;
    ManagedList* boardViews;  // List<LeaderboardBoardView>
    int32_t boardIndex;
    ManagedBool loading;
    // The scene's controls the set-up hooks besides the day buttons: the button elsewhere in the
    // menus that opens the daily leaderboard, and the screen's back button (both may be unset).
    VexelEngine::GameObject_Instance* openButton;
    VexelEngine::GameObject_Instance* backButton;
    // The load routine's request and rank, kept where the platform's answers reach them.
    ManagedDelegate* loadedAction;  // UiCallback, may be null
    ManagedDelegate* failedAction;  // Action<string>, may be null
    int32_t myRank;
    int32_t lastRank;
    // The opening routine's hand-over: the waiting box's cancel, the first load's outcome, and
    // the opening's own show, which keeps the page found for the player's rank.
    ManagedBool openCancelled;
    ManagedBool firstLoadDone;
    ManagedString* openError;
    ManagedBool keepPageOnShow;
};

// The load routine's argument.
struct LeaderboardLoadRequest_Instance : ManagedObjectHeader
{
    ManagedDelegate* loadedAction;  // UiCallback, may be null
    ManagedDelegate* failedAction;  // Action<string>, may be null
    ManagedBool findMyRank;
};

extern ManagedClassRecord LeaderboardScreen_Class;
extern ManagedClassRecord LeaderboardBoardView_Class;
extern ManagedClassRecord LeaderboardLoadRequest_Class;

void LeaderboardScreen_ctor(LeaderboardScreen_Instance* self, const MethodRecord* method);
// Once per screen object (its Awake, while the scene still shows it): the day buttons, the board
// arrows, the back button and the opener.
void LeaderboardScreen_Setup(LeaderboardScreen_Instance* self, const MethodRecord* method);
void LeaderboardScreen_HookDayButtons(LeaderboardScreen_Instance* self, const MethodRecord* method);
// The opening operation (MenuScreen's Show slot): pushed, then shown.
void LeaderboardScreen_Open(LeaderboardScreen_Instance* self, const MethodRecord* method);
void LeaderboardScreen_OnShowAgain(LeaderboardScreen_Instance* self, const MethodRecord* method);
VexelEngine::GameObject_Instance* LeaderboardScreen_GetDefaultControl(LeaderboardScreen_Instance* self, const MethodRecord* method);
void LeaderboardScreen_Hide(LeaderboardScreen_Instance* self, const MethodRecord* method);
void LeaderboardScreen_Update(LeaderboardScreen_Instance* self, const MethodRecord* method);
// False (the text empty) without a session or while no challenge period runs; else true with the
// text "hh:mm:ss", negative milliseconds counting as 0 and the hours counted in full.
ManagedBool LeaderboardScreen_GetTimeLeftText(void*, ManagedString** text, const MethodRecord* method);

void LeaderboardScreen_NextDay(LeaderboardScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void LeaderboardScreen_PreviousDay(LeaderboardScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void LeaderboardScreen_ChangeDay(LeaderboardScreen_Instance* self, int32_t delta, const MethodRecord* method);
void LeaderboardScreen_ResetToToday(LeaderboardScreen_Instance* self, const MethodRecord* method);
void LeaderboardScreen_UpdateDateLabel(LeaderboardScreen_Instance* self, const MethodRecord* method);
void LeaderboardScreen_NextBoard(LeaderboardScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void LeaderboardScreen_PreviousBoard(LeaderboardScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void LeaderboardScreen_ChangeBoard(LeaderboardScreen_Instance* self, int32_t delta, const MethodRecord* method);
void LeaderboardScreen_NextPage(LeaderboardScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void LeaderboardScreen_PreviousPage(LeaderboardScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void LeaderboardScreen_RestartLoad(LeaderboardScreen_Instance* self, const MethodRecord* method);
// rows: an ArrayList of the platform's rows (Hashtables under the three column keys).
void LeaderboardScreen_FillList(LeaderboardScreen_Instance* self, ManagedList* rows, const MethodRecord* method);
void LeaderboardScreen_ClearList(LeaderboardScreen_Instance* self, const MethodRecord* method);
// Null hides the status label; any other text shows it.
void LeaderboardScreen_SetStatus(LeaderboardScreen_Instance* self, ManagedString* text, const MethodRecord* method);
int32_t LeaderboardScreen_GetBoardKind(LeaderboardScreen_Instance* self, const MethodRecord* method);
int32_t LeaderboardScreen_GetBoardScope(LeaderboardScreen_Instance* self, const MethodRecord* method);
ManagedString* LeaderboardScreen_GetBoardTitle(LeaderboardScreen_Instance* self, const MethodRecord* method);
// Disables the mark of every row whose player is the local player.
void LeaderboardScreen_DisableMatchingRows(LeaderboardScreen_Instance* self, const MethodRecord* method);

// Opening and loading (LeaderboardScreenLoading.cpp).
ManagedObjectHeader* LeaderboardScreen_OpenRoutine(LeaderboardScreen_Instance* self, ManagedObjectHeader* world, const MethodRecord* method);
ManagedObjectHeader* LeaderboardScreen_LoadRoutine(LeaderboardScreen_Instance* self, ManagedObjectHeader* request, const MethodRecord* method);
// The opener's click: activates the screen and starts the opening for the first main world
// with a leaderboard.
void LeaderboardScreen_OpenDaily(LeaderboardScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void LeaderboardScreen_OnOpenCancelled(LeaderboardScreen_Instance* self, const MethodRecord* method);
void LeaderboardScreen_OnOpenLoaded(LeaderboardScreen_Instance* self, const MethodRecord* method);
void LeaderboardScreen_OnOpenFailed(LeaderboardScreen_Instance* self, ManagedString* text, const MethodRecord* method);
void LeaderboardScreen_SetMyRank(LeaderboardScreen_Instance* self, int32_t rank, const MethodRecord* method);
void LeaderboardScreen_OnScoresLoaded(LeaderboardScreen_Instance* self, ManagedObjectHeader* rows, const MethodRecord* method);
void LeaderboardScreen_OnScoresFailed(LeaderboardScreen_Instance* self, ManagedString* text, const MethodRecord* method);
// The first rank of the page that holds the rank (0: no rank, the first page).
int32_t LeaderboardScreen_PageStart(int32_t rank);
LeaderboardLoadRequest_Instance* NewLeaderboardLoadRequest(ManagedDelegate* loadedAction, ManagedDelegate* failedAction, bool findMyRank);

void DefineLeaderboardScreenClasses(ManagedImage* image);
// The routines' classes and the loading methods (LeaderboardScreenLoading.cpp).
void DefineLeaderboardLoadingClasses(ManagedImage* image);
void AddLeaderboardLoadingMethods(ManagedClassBuilder& builder);
