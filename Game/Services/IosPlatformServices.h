// IosPlatformServices: this build's one IPlatformServices, the behaviour component on the first
// scene's platform-services object. It registers with the facade when it wakes, signs the player
// in, turns stat values into achievement progress and reads and writes the leaderboards through
// VexelEngine.Social (IosPlatformServicesGameCenter.cpp), keeps the save file and its cloud copy
// (IosPlatformServicesSave.cpp), and answers the daily challenge clock, the world lists, the tab
// rows and the previews (IosPlatformServicesLists.cpp); the operations with no meaning here answer
// constants. Main thread only: routines, engine messages and the platform's completions.
#pragma once
#include "Game/Core/ScoreFormat.h"
#include "Game/Services/IPlatformServices.h"

namespace VexelEngine
{
    struct Coroutine_Instance;
}

// Appended to the persistent data path, no separator added.
constexpr const char* kIosSaveFileName = "/vexel_progress.xml";
// The routine the pause handler restarts by name.
constexpr const char* kIosResumeSyncRoutineName = "ResumeSyncRoutine";
// The real-time limits of the sign-in and of the player's rank lookup, in seconds.
constexpr float kIosSignInTimeLimit = 10.0f;
constexpr float kIosRankTimeLimit = 5.0f;
// VexelEngine.Application.platform of the iPhone player.
constexpr int32_t kIosIPhonePlayerPlatform = 8;

// A world's leaderboard id: the world's id followed by this.
constexpr const char* kLeaderboardSuffix = ".board";
// The keys of a leaderboard row and the score's number format.
constexpr const char* kScoreRowNameKey = "name";
constexpr const char* kScoreRowScoreKey = "score";
constexpr const char* kScoreRowRankKey = "rank";
constexpr const char* kScoreRowFormat = kScoreNumberFormat;
// The social platform's scopes as numbers.
constexpr int32_t kTimeScopeToday = 0;
constexpr int32_t kTimeScopeAllTime = 2;
constexpr int32_t kUserScopeGlobal = 0;
constexpr int32_t kUserScopeFriendsOnly = 1;

// The 25 achievements in table order: the stat category (StatCategories.h) whose value completes
// each at its threshold.
struct AchievementGoalRow
{
    const char* id;
    int32_t category;
    int32_t threshold;
};
constexpr int32_t kAchievementGoalCount = 25;
constexpr AchievementGoalRow kAchievementGoals[kAchievementGoalCount] = {
    {"vexel.level.3", 0, 3},           {"vexel.level.10", 0, 10},           {"vexel.level.15", 0, 15},          {"vexel.level.20", 0, 20},
    {"vexel.level.25", 0, 25},         {"vexel.score.100k", 1, 100000},     {"vexel.score.500k", 1, 500000},    {"vexel.score.1m", 1, 1000000},
    {"vexel.score.5m", 1, 5000000},    {"vexel.score.10m", 1, 10000000},    {"vexel.gates.1", 2, 1},            {"vexel.gates.2", 2, 2},
    {"vexel.gates.3", 2, 3},           {"vexel.relays.4", 3, 4},            {"vexel.relays.5", 3, 5},           {"vexel.relays.6", 3, 6},
    {"vexel.days.1", 4, 1},            {"vexel.days.4", 4, 4},              {"vexel.days.8", 4, 8},             {"vexel.chain.25", 5, 25},
    {"vexel.chain.50", 5, 50},         {"vexel.chain.100", 5, 100},         {"vexel.landing.3", 6, 3},          {"vexel.landing.6", 6, 6},
    {"vexel.landing.9", 6, 9},
};

// The platform tab's rows: at most six, the first with the number; their three keys.
constexpr int32_t kTabRowCapacity = 6;
// The world list of the player's own worlds (the main menu's "My worlds").
constexpr int32_t kUserWorldsCategory = 1;
constexpr int32_t kTabRowNumber = 45;
constexpr const char* kTabRowNumberKey = "number";
constexpr const char* kTabRowTextKey = "text";
constexpr const char* kTabRowActionKey = "action";
// A built-in world's preview picture in the resources: prefix + world id + suffix.
constexpr const char* kWorldPreviewPrefix = "Previews/";
constexpr const char* kWorldPreviewSuffix = "_preview";

// One achievement: complete when its category's stat reaches the threshold.
struct AchievementGoal_Instance : ManagedObjectHeader
{
    ManagedString* id;
    int32_t threshold;
};

struct IosPlatformServices_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedString* savePath;       // persistent data path + kIosSaveFileName, set on wake
    ManagedBool initialised;       // the end of the wake-up reached
    int32_t spareNumber;           // never written; Operation19 shows it
    NullableBool readyState;       // unset until the first sign-in ends
    ManagedDictionary* achievementTable;  // Dictionary<string, List<AchievementGoal>>, made empty
    VexelEngine::Coroutine_Instance* resumeSync;  // the sync started on resume, null when none
};

struct IosPlatformServices_Statics
{
    ManagedDelegate* shareCompleted;    // ShareSheet/ActivityHandler, made once
    ManagedDelegate* shareCancelled;    // ShareSheet/CancelHandler, made once
    ManagedDictionary* categoryLookup;  // Dictionary<string, int>: goal id to category, on first use
    ManagedDelegate* progressReported;  // the completion every progress report passes
};

extern ManagedClassRecord IosPlatformServices_Class;
extern ManagedClassRecord AchievementGoal_Class;

IosPlatformServices_Statics* IosPlatformServicesStatics();

void IosPlatformServices_ctor(IosPlatformServices_Instance* self, const MethodRecord* method);

// Every operation of the interface, IosPlatformServices_<operation>(self, arguments..., method).
#define VEXEL_IOS_PLATFORM_SERVICE_DECLARATION(slot, name, form, member, R, ...) \
    R IosPlatformServices_##name(IosPlatformServices_Instance* self __VA_OPT__(, ) __VA_ARGS__, const MethodRecord* method);
VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_IOS_PLATFORM_SERVICE_DECLARATION)
#undef VEXEL_IOS_PLATFORM_SERVICE_DECLARATION

// Engine messages and the component's own members.
void IosPlatformServices_OnApplicationFocus(IosPlatformServices_Instance* self, ManagedBool hasFocus, const MethodRecord* method);
void IosPlatformServices_OnApplicationPause(IosPlatformServices_Instance* self, ManagedBool paused, const MethodRecord* method);
// Clears the widget kit's input-blocked flag (the overlay's Finished handler; the share sheet's
// two handlers do the same).
void IosPlatformServices_ResumeUiInput(IosPlatformServices_Instance* self, const MethodRecord* method);
// After the game's start-up: stops and restarts ResumeSyncRoutine by name.
void IosPlatformServices_RestartResumeSync(IosPlatformServices_Instance* self, const MethodRecord* method);

// Game Center (IosPlatformServicesGameCenter.cpp).
void IosPlatformServices_BuildAchievementTable(IosPlatformServices_Instance* self, const MethodRecord* method);
// Dictionary<string, List<AchievementGoal>>, the table's class.
ManagedClassRecord* AchievementTableClass();
void DefineIosPlatformServicesGameCenterClasses(ManagedImage* image);

// The challenge clock's and the world services' routines (IosPlatformServicesLists.cpp).
void DefineIosPlatformServicesListClasses(ManagedImage* image);

// The save file and its cloud copy (IosPlatformServicesSave.cpp).
ManagedObjectHeader* IosPlatformServices_ResumeSyncRoutine(IosPlatformServices_Instance* self, const MethodRecord* method);
ManagedObjectHeader* IosPlatformServices_AdoptCloudSaveRoutine(IosPlatformServices_Instance* self, ManagedDictionary* merged, const MethodRecord* method);
// The save side's own classes (its routines), defined with the component.
void DefineIosPlatformServicesSaveClasses(ManagedImage* image);

// A routine that ends in its first step (the operations that end at once here).
ManagedObjectHeader* NewIosEndedRoutine();

void ResetIosPlatformServicesStatics();
void DefineIosPlatformServicesClasses(ManagedImage* image);
