// GameSession: the game manager, one script component of the first scene. It holds the game state
// (0 menus, 1 run, 2 run over, 3 world editor) and the pause flag, the menu root, the sound player,
// the challenge and the run's named values, runs the per-frame work (debug keys, the hidden key
// sequence) and the small operations others call, and hosts the coroutines of services without a
// component of their own (the save routine). Main thread only.
#pragma once
#include "Game/Core/GameSessionRecords.h"
#include "Game/Core/MenuHub.h"
#include "Game/Services/DailyChallengeInfo.h"
#include "Game/World/Steps/GameRules.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Text/TextClasses.h"

namespace VexelEngine
{
    struct AudioClip_Instance;
}

// The layers of the session's statics; the craft, the pickups, the sky and the menus' previews read them.
constexpr int32_t kWorldLayer = 10;
constexpr int32_t kWorldLayer2 = 12;
constexpr int32_t kSkyLayer = 14;
constexpr int32_t kPreviewLayer = 17;
constexpr const char* kBuiltInWorldsFolder = "BuiltInWorlds";
constexpr const char* kResultsImageFileName = "/run_result.png";
constexpr const char* kShareImageFileName = "/run_share.png";
// The hidden key sequence: "g", "l", "o", "w".
constexpr int32_t kKeySequenceLength = 4;
constexpr int32_t kKeySequence[kKeySequenceLength] = {103, 108, 111, 119};
// The debug keys: "r" wipes the save store, "p" starts a detour during a run, "h" hides the menus.
constexpr int32_t kDebugWipeKey = 114;
constexpr int32_t kDebugDetourKey = 112;
constexpr int32_t kDebugHideMenusKey = 104;
// The menu root's screen that must be active for the sequence to raise the level in the menus.
constexpr const char* kLevelUpScreenName = "MainMenuScreen";
// The object and message that resume the in-run display.
constexpr const char* kResumeTargetName = "RunHudResume";
constexpr const char* kResumeMessage = WidgetKit::kClickMessage;
// The message the save store sends when data was attached, answered by ApplyAnalyticsSetting.
constexpr const char* kSaveAttachedMessage = "ApplyAnalyticsSetting";
// Save keys of the session's own toggles (not registered).
constexpr const char* kSaveKeyPressureTouch = "OptionPressureTouch";
constexpr const char* kSaveKeyAnalytics = "OptionAnalytics";
// The answers of the hidden sequence.
constexpr const char* kKeySequenceRunMessage = "GameSession: hidden sequence: a goal is completed.";
constexpr const char* kKeySequenceMenuMessage = "GameSession: hidden sequence: the level goes up.";
constexpr const char* kQuitMessage = "GameSession: quitting.";
// Every SetState, once its hearers have heard it: "GameSession: state <n> at <seconds> s (frame <n>);
// the top screen is <name>" ("none" without one).
constexpr const char* kStateMessage = "GameSession: state ";
constexpr const char* kStateTopScreenMessage = "; the top screen is ";
constexpr const char* kSessionStartedMessage = "GameSession: started, version ";

struct GameSession_Statics
{
    int32_t worldLayer;
    int32_t worldLayer2;
    int32_t skyLayer;
    int32_t previewLayer;
    ManagedString* versionText;
    int64_t dailySeed;  // -1 until first use
    ManagedString* builtInWorldsFolder;
    ManagedString* worldFileSuffix;
    ManagedString* worldsFolder;
    ManagedString* worldsFolderCopy;
    ManagedBool isReady;
    struct GameSession_Instance* instance;
    // Scores and the daily challenge.
    ManagedDictionary* mainWorldIndex;  // Dictionary<string, int>: the three main world ids to 0..2, made on first use
};

struct GameSession_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Transform_Instance* craftStartPoint;  // scene
    VexelEngine::Component_Instance* craft;            // the run's craft, set by its set-up
    struct RunStats_Instance* runRecord;               // the counters of the current run
    int32_t viewMode;
    int32_t pressureTouchOption;
    VexelEngine::GameObject_Instance* analyticsPrefab;  // scene
    VexelEngine::GameObject_Instance* analyticsObject;
    float sunEndAngle;    // scene
    float sunStartAngle;  // scene
    ManagedBool secondWorldGoal;
    int32_t seedOverride;  // 0 or more replaces the daily seed
    int32_t state;
    VexelEngine::Component_Instance* sky;  // the SkyController
    VexelEngine::GameObject_Instance* menuRootObject;
    int32_t runCount;
    VexelEngine::MonoBehaviour_Instance* soundPlayer;  // SoundPlayer
    int64_t challengeEndMs;
    float challengeReceivedAt;
    VexelEngine::Transform_Instance* rootTransform;
    MenuHub_Instance* menuHub;
    GameSettings_Instance* settings;
    ManagedBool updateAvailable;
    ManagedBool updateCheckDone;
    VexelEngine::Vector3 startPosition;
    VexelEngine::Quaternion startRotation;
    VexelEngine::Transform_Instance* startMarker;  // scene
    float savedShadowDistance;
    PlayRequest_Instance* pendingRequest;
    ManagedDictionary* runValues;  // Dictionary<string, object>
    DailyChallengeInfo_Instance* challenge;
    ManagedBool inDetour;
    ManagedBool returningFromDetour;
    ManagedBool paused;
    int32_t keySequenceIndex;
    ManagedArray* keySequence;  // int[4]
    struct ShareSheet_Instance* shareSheet;  // scene: the share sheet on "Diffusion"
    struct ProgressionCatalog_Instance* progression;  // scene
    struct PlayerProgress_Instance* progress;         // made with the catalog's start
    ManagedList* mainWorlds;  // List<WorldEntry>: the main world list, null until the start-up sequence builds it
    ManagedArray* craftPrefabs;  // scene: GameObject[]; the world controller makes the run's craft from element 0
    ManagedArray* craftCatalog;  // scene: CraftDefinition[]; the saved selected-craft index picks the one whose sound the hidden sequence plays
    // The run flow's and the start-up's objects: prefabs and scene references (scene), and what the
    // session makes from them.
    VexelEngine::Component_Instance* worldControllerPrefab;  // scene
    struct WorldController_Instance* worldController;
    VexelEngine::Component_Instance* worldEditorPrefab;  // scene
    VexelEngine::MonoBehaviour_Instance* worldEditor;   // the editor while the state is 3
    VexelEngine::Component_Instance* skyPrefab;          // scene
    VexelEngine::Component_Instance* soundPlayerPrefab;  // scene
    VexelEngine::AudioClip_Instance* menuMusicClip;      // scene: the clip the sound player loops after the craft's death
    VexelEngine::Component_Instance* startupPrefab;      // scene
    VexelEngine::GameObject_Instance* cameraRoot;        // scene: the main camera's object
    VexelEngine::TextMesh_Instance* worldTitleText;      // scene
    VexelEngine::GameObject_Instance* namedWorldObject;  // found by name at start-up
    VexelEngine::Component_Instance* stepOwner;          // added at start-up; the run start event's owner
    struct StepRegistry_Instance* stepRegistry;          // scene: the named assets steps and the sound player find
    ManagedDictionary* builtInWorlds;                    // Dictionary<string, WorldData>, filled at start-up
    struct WorldData_Instance* currentWorld;             // the world being played
    struct WorldEntry_Instance* currentEntry;            // its list entry
    ManagedList* dailyWorlds;                            // List<WorldEntry>, built at start-up
    struct ReturnPoint_Instance* returnPoint;            // where a detour returns to
    // The world editor's scene objects: its board prefab, the cell marker, the object shown for a
    // cell whose definition is missing, and the play world's object, off while the editor is open.
    VexelEngine::GameObject_Instance* editorBoardPrefab;     // scene
    VexelEngine::GameObject_Instance* markerPrefab;          // scene
    VexelEngine::GameObject_Instance* editorFallbackObject;  // scene
    VexelEngine::GameObject_Instance* playWorldObject;       // scene
    // The camera rig of the editor's thumbnails, previews and world pictures: a pivot child that
    // carries the camera child.
    VexelEngine::GameObject_Instance* cameraRigPrefab;  // scene
    // The three ground-level scene objects: the base object (the ground under a run; a world's
    // showBaseObject shows it), the second object (its showSecondObject) and the ground plane the
    // craft's planar shadow falls on. The world controller's new world shows or hides the first
    // two and its origin shift moves them; the craft keeps the first and the third under the
    // camera every frame.
    VexelEngine::GameObject_Instance* baseObject;         // scene
    VexelEngine::GameObject_Instance* secondObject;       // scene
    VexelEngine::GameObject_Instance* groundPlaneObject;  // scene
};

extern ManagedClassRecord GameSession_Class;

GameSession_Statics* GameSessionStatics();

// The seam of the local date the daily seed reads (DateTime.Now by default); null restores it.
using GameLocalClock = ManagedDateTime (*)();
void SetGameLocalClock(GameLocalClock clock);

// The cached session while it lives; else the first in the scene (cached); else null, silently.
GameSession_Instance* GameSession_GetInstance(void*, const MethodRecord* method);
void GameSession_Start(GameSession_Instance* self, const MethodRecord* method);
void GameSession_Update(GameSession_Instance* self, const MethodRecord* method);
// The screen controller (when there is one), then the sound player (when there is one), then the menu root (when
// there is one) hear the new state, in that order.
void GameSession_SetState(GameSession_Instance* self, int32_t state, const MethodRecord* method);
void GameSession_SetPaused(GameSession_Instance* self, ManagedBool paused, const MethodRecord* method);
void GameSession_TogglePause(GameSession_Instance* self, const MethodRecord* method);
ManagedBool GameSession_IsPaused(GameSession_Instance* self, const MethodRecord* method);
void GameSession_OnApplicationPause(GameSession_Instance* self, ManagedBool pausing, const MethodRecord* method);
// Only on a frame where a key went down: the next key of the sequence advances it, any other
// restarts it; the fourth runs OnKeySequence.
void GameSession_CheckKeySequence(GameSession_Instance* self, const MethodRecord* method);
// During a run the next open goal is completed; in the menus, only while the level-up screen is
// active, the level goes up.
void GameSession_OnKeySequence(GameSession_Instance* self, const MethodRecord* method);
ManagedString* GameSession_GetDataFilePath(GameSession_Instance* self, const MethodRecord* method);
ManagedString* GameSession_GetSecondDataFilePath(GameSession_Instance* self, const MethodRecord* method);
void GameSession_GetStartPose(GameSession_Instance* self, VexelEngine::Vector3* position, VexelEngine::Quaternion* rotation, const MethodRecord* method);
float GameSession_GetSunProgress(GameSession_Instance* self, const MethodRecord* method);
// seedOverride when 0 or more; else the day of the year of the local date, kept from the first
// call until a challenge replaces it; its low 32 bits.
int32_t GameSession_GetDailySeed(GameSession_Instance* self, const MethodRecord* method);
// Whether the current world's entry has its leaderboard flag (false without a current entry).
ManagedBool GameSession_IsLeaderboardWorldCurrent(GameSession_Instance* self, const MethodRecord* method);
// The first main world whose world id is the text (ordinal), null when none is or the lists are not built.
WorldEntry_Instance* GameSession_FindMainWorld(GameSession_Instance* self, ManagedString* worldId, const MethodRecord* method);
// Whether the current entry lies in the built-in folder (false without a current entry).
ManagedBool GameSession_IsMainWorldCurrent(GameSession_Instance* self, const MethodRecord* method);
void GameSession_SetRunValue(GameSession_Instance* self, ManagedString* name, ManagedObjectHeader* value, const MethodRecord* method);
ManagedObjectHeader* GameSession_TryGetRunValue(GameSession_Instance* self, ManagedString* name, const MethodRecord* method);
ManagedBool GameSession_CountsForSecondWorldGoal(GameSession_Instance* self, const MethodRecord* method);
// The session's step registry; without one (a scene that names none) the scene's first.
struct StepRegistry_Instance* GameSession_GetStepRegistry(GameSession_Instance* self, const MethodRecord* method);
// 0 and 1 swap (any other value stays), stored under its key, and a save started.
void GameSession_ToggleSetting(GameSession_Instance* self, const MethodRecord* method);
// The two volumes as whole percentages under their keys (default 100): written and saved with
// save set, else read back into the settings.
void GameSession_SyncVolumeSettings(GameSession_Instance* self, ManagedBool save, const MethodRecord* method);
// Logs, tells the platform services (Shutdown) when there are any and, outside the editor, kills
// the process (the class library's Process.Kill, behind its seam).
void GameSession_Quit(GameSession_Instance* self, const MethodRecord* method);
void GameSession_SetAnalyticsEnabled(GameSession_Instance* self, ManagedBool on, const MethodRecord* method);
void GameSession_ApplyAnalyticsSetting(GameSession_Instance* self, const MethodRecord* method);
ManagedString* GameSession_GetBuildTag(GameSession_Instance* self, const MethodRecord* method);
// The news request's second form value, a fixed text.
constexpr const char* kNewsFormValue = "vexel-run/ios";
ManagedString* GameSession_GetNewsFormValue(GameSession_Instance* self, const MethodRecord* method);
// A fresh run's statics, as the static constructor leaves them.
void ResetGameSessionStatics();

// The start-up sequence: from the first scene to the main menu.
constexpr const char* kWipeSwitch = "-wipe-preferences";
constexpr const char* kWipeSwitchMessage = "GameSession: the wipe switch: every player preference is deleted.";
constexpr const char* kCommandLineMessage = "GameSession: command line: ";
// The switch whose value becomes the settings' news address.
constexpr const char* kNewsAddressSwitch = "-news-url";
constexpr const char* kNewsAddressMessage = "GameSession: the news address is ";
constexpr const char* kStartMessage = "GameSession: Start at ";
// Every step of the start-up logs a line that begins with this and its number and ends with the
// frame: "GameSession: start-up step <n>: <what> (frame <f>)".
constexpr const char* kStartupStepMessage = "GameSession: start-up step ";
// Step 8's line once the sound player has heard the menu state.
constexpr const char* kStartupSoundStepText = "the sound player hears the menu state";
constexpr const char* kCrashReportingProjectId = "vexel-skyrunner";
constexpr const char* kGameRootFolderName = "VexelGame";
constexpr const char* kWorldsFolderName = "Worlds";
constexpr const char* kNoDocumentsFolderMessage = "GameSession: no documents folder; the persistent data path is ";
constexpr const char* kWorldsFolderMessage = "GameSession: the worlds folder is ";
constexpr int32_t kHeapGrowthSlots = 20480;
constexpr int32_t kHeapGrowthSlotBytes = 1024;
constexpr const char* kSpeakerModeMessage = "GameSession: the speaker mode is ";
// The bridge to a hosting web page, made under the root at start-up and told to register itself.
constexpr const char* kNamedObjectName = "VexelPageBridge";
constexpr const char* kNamedObjectMessage = "Awake";
constexpr const char* kNamedObjectCreatedMessage = "GameSession: the page bridge is made.";
// The component on the menu root that only lays the menus out in the builder; gone at start-up.
constexpr const char* kMenuRootLayoutOnlyComponent = "MenuLayoutGuide";
// The camera root's quality components: the first for newer devices, the second for older ones,
// the typed one (AntialiasingEffect) for newer devices above the lowest quality level.
constexpr const char* kNewDeviceEffectName = "BloomEffect";
constexpr const char* kOldDeviceEffectName = "BloomOptimizedEffect";
constexpr int32_t kNewDeviceGeneration = 18;
constexpr const char* kNoSkyPrefabMessage = "GameSession: the sky prefab is no game object; there is no sky.";
constexpr const char* kNoProgressMessage = "GameSession: there is no player progress after the start-up.";
constexpr const char* kBuiltInWorldMissingMessage = "GameSession: the built-in world could not be loaded: ";
constexpr const char* kBuiltInWorldsMessage = "GameSession: built-in worlds loaded: ";
constexpr float kStartupMinimumSeconds = 4.0f;
constexpr int32_t kStepMoverPoolSize = 350;
constexpr const char* kAnalyticsUserIdSeparator = "-";
constexpr const char* kReadyMessage = "GameSession: isReady at ";
constexpr const char* kReadyElapsedMessage = "; the steps took ";
// The version service: empty, so the update check asks nobody and only marks itself done.
constexpr const char* kVersionServiceAddress = "";
constexpr const char* kVersionFormField = "game";
constexpr const char* kVersionFormValue = "vexel-skyrunner";
constexpr const char* kVersionPlatformField = "platform";
constexpr const char* kUpdateAvailableMessage = "GameSession: an update is available.";
constexpr const char* kUpToDateMessage = "GameSession: up to date, version ";
constexpr int32_t kVersionNumberStyle = 167;
// The world lists' main-list entries by number (1 to 11) and the daily list's entries (main-list numbers).
constexpr int32_t kMainWorldCount = 11;
constexpr int32_t kDailyWorldCount = 5;
constexpr int32_t kDailyWorldEntries[kDailyWorldCount] = {6, 7, 8, 9, 10};
// Which main-list entries have a leaderboard (the rows of the start-up's list are checked against it).
constexpr bool kMainWorldLeaderboards[kMainWorldCount] = {true, true, true, false, true, false, false, false, false, false, false};

// Whether Start starts the start-up coroutine (true by default). A test seam: the game tests' scene
// turns it off for sessions that only host coroutines and answer calls.
void SetGameSessionStartupEnabled(bool enabled);
void GameSession_Awake(GameSession_Instance* self, const MethodRecord* method);
void GameSession_ApplyCommandLine(GameSession_Instance* self, const MethodRecord* method);
// The start-up coroutine (GameSessionStartupRoutine.cpp), started by Start on the session.
ManagedObjectHeader* GameSession_SetupRoutine(GameSession_Instance* self, const MethodRecord* method);
// The folder that holds the game's own user data: under the persistent data path (writable on the
// device), plus kGameRootFolderName.
ManagedString* GameSession_GetGameRootFolder(void*, const MethodRecord* method);
// worldsFolder and its copy, and the world files' root folder set to the game root folder.
void GameSession_BuildWorldFolders(void*, const MethodRecord* method);
void GameSession_LoadTextTable(void*, const MethodRecord* method);
void GameSession_GrowHeap(void*, const MethodRecord* method);
void GameSession_SetupScene(GameSession_Instance* self, const MethodRecord* method);
void GameSession_ApplyDeviceQuality(GameSession_Instance* self, const MethodRecord* method);
void GameSession_BuildWorldLists(GameSession_Instance* self, const MethodRecord* method);
// Every built-in main-list entry's world (a world that cannot be loaded is logged and left out).
void GameSession_LoadBuiltInWorlds(GameSession_Instance* self, const MethodRecord* method);
void GameSession_LogSpeakerMode(void*, const MethodRecord* method);
void GameSession_CreateSoundPlayer(GameSession_Instance* self, const MethodRecord* method);
void GameSession_CreateNamedObject(GameSession_Instance* self, const MethodRecord* method);
ManagedObjectHeader* GameSession_CheckForUpdateRoutine(GameSession_Instance* self, const MethodRecord* method);
// The update check's answer: a reply above versionText sets updateAvailable; the done flag is set
// in every case.
void GameSession_ApplyUpdateReply(GameSession_Instance* self, ManagedString* reply, ManagedString* error, const MethodRecord* method);
void DefineGameSessionStartupRoutines(ManagedImage* image);
// World loading and the run flow (GameSessionRun.cpp, the coroutines in GameSessionRunRoutines.cpp).
constexpr int32_t kLoadingBoxKind = 6;  // the message box without buttons
constexpr const char* kLoadingBoxTitle = "Loading";
constexpr const char* kLoadingBoxText = "Preparing the world...";
constexpr const char* kLoadingBoxBuildText = "Building the world...";
constexpr const char* kRunStartEventName = "RunStart";
constexpr const char* kRunTickRoutineName = "RunTickRoutine";
constexpr const char* kSunSetWatchRoutineName = "SunSetWatchRoutine";
constexpr const char* kDetourFlashTag = "DetourFlash";
constexpr const char* kWorldTitleDefault = "Unnamed world";
constexpr const char* kMenuActivityText = "menus";
constexpr const char* kDetourFailedReason = "the detour world did not load";
constexpr const char* kNoDetourWorldReason = "no detour world is offered";
constexpr int32_t kPlayingTimeStat = 10;
constexpr int32_t kRunStartedStat = 6;
constexpr int32_t kRunTierStat = 21;
constexpr const char* kLoadingNoProgressMessage = "GameSession: loading a world without a progress record.";
constexpr const char* kLoadingRequestMessage = "GameSession: loading with a request from region ";
constexpr const char* kLoadingBuiltInMessage = "GameSession: loading the built-in world ";
constexpr const char* kLoadingNoBuiltInMessage = "GameSession: no built-in world data for ";
constexpr const char* kLoadingBusyMessage = "GameSession: a world is already loading; the second load is not started.";
constexpr const char* kLoadedMessage = "GameSession: world loaded in seconds: ";
constexpr const char* kRunRecordMessage = "GameSession: a new run record.";
constexpr const char* kReplayRequestMessage = "GameSession: replay with a request from region ";
constexpr const char* kReplayReturnMessage = "GameSession: replay goes back to ";
constexpr const char* kOpenEditorMessage = "GameSession: opening the world editor.";
constexpr const char* kDetourMessage = "GameSession: a detour starts.";
constexpr const char* kDetourWorldMessage = "GameSession: the detour world is ";
constexpr const char* kDailyWorldMessage = "GameSession: playing the daily world: ";
constexpr const char* kNoDailyWorldsMessage = "GameSession: there are no daily worlds to play.";
constexpr const char* kDailyLoadFailedMessage = "GameSession: the daily world did not load.";
constexpr const char* kWorldTitleMessage = "GameSession: the world title is shown.";
constexpr const char* kReturnedMessage = "GameSession: back from the detour.";
constexpr const char* kReturnFailedMessage = "GameSession: the world the detour left did not load.";

// Starts LoadWorldRoutine on the session; null (and nothing started) while another load runs.
ManagedObjectHeader* GameSession_PlayWorld(GameSession_Instance* self, struct WorldEntry_Instance* entry, PlayRequest_Instance* request,
                                           ManagedDelegate* onSuccess, ManagedDelegate* onFailure, const MethodRecord* method);
// The loading coroutine (callbacks are UiCallbacks, each may be null). A built-in entry without
// data and a world that does not load hide the loading box and run the failure callback.
ManagedObjectHeader* GameSession_LoadWorldRoutine(GameSession_Instance* self, struct WorldEntry_Instance* entry, PlayRequest_Instance* request,
                                                  ManagedDelegate* onSuccess, ManagedDelegate* onFailure, const MethodRecord* method);
// A run of currentWorld; a fresh run (neither in nor returning from a detour) gets a new record.
void GameSession_StartRun(GameSession_Instance* self, const MethodRecord* method);
// State 2 once: nothing when the state is 2 already.
void GameSession_EndRun(GameSession_Instance* self, const MethodRecord* method);
void GameSession_OnCraftDestroyed(GameSession_Instance* self, const MethodRecord* method);
// Only in state 2: the same world again, or the world a detour left, reloaded from its start.
void GameSession_Replay(GameSession_Instance* self, const MethodRecord* method);
// To state 0 (or back to the editor after a test play), the run's world removed, music stopped.
void GameSession_ReturnToMenu(GameSession_Instance* self, ManagedBool fade, const MethodRecord* method);
void GameSession_CleanupRun(GameSession_Instance* self, const MethodRecord* method);
// False when the editor cannot open the requested world (the state stays).
ManagedBool GameSession_OpenWorldEditor(GameSession_Instance* self, const MethodRecord* method);
void GameSession_EnsureWorldEditor(GameSession_Instance* self, const MethodRecord* method);
void GameSession_CloseWorldEditor(GameSession_Instance* self, ManagedBool toMenu, const MethodRecord* method);
void GameSession_StartDetour(GameSession_Instance* self, const MethodRecord* method);
ManagedObjectHeader* GameSession_DetourRoutine(GameSession_Instance* self, const MethodRecord* method);
// The world controller asks before each ordinary stage change: true lets it advance; with a
// return point the return starts (once) and the answer is false.
ManagedBool GameSession_TryReturnFromDetour(GameSession_Instance* self, const MethodRecord* method);
ManagedObjectHeader* GameSession_ReturnFromDetourRoutine(GameSession_Instance* self, const MethodRecord* method);
// The daily entry at the seed modulo the list's size, continuing from the return point's region.
void GameSession_PlayDailyWorld(GameSession_Instance* self, ManagedString* reason, const MethodRecord* method);
void GameSession_ShowWorldTitle(GameSession_Instance* self, const MethodRecord* method);
ManagedObjectHeader* GameSession_WorldTitleRoutine(GameSession_Instance* self, const MethodRecord* method);
// Statistic 10 once a second while the state is 1 (checked first when it starts).
ManagedObjectHeader* GameSession_RunTickRoutine(GameSession_Instance* self, const MethodRecord* method);
// Ends one frame after the sun has set (or at once without a sky).
ManagedObjectHeader* GameSession_SunSetWatchRoutine(GameSession_Instance* self, const MethodRecord* method);
// Forgets a load in progress (the statics' reset).
void ResetGameSessionRunState();
void DefineGameSessionRunRoutines(ManagedImage* image);

// Scores and the daily challenge (GameSessionScores.cpp, its coroutines in GameSessionScoreRoutines.cpp).
constexpr const char* kPlayedKeyPrefix = "Played.";
constexpr const char* kChallengeTimerRoutineName = "ChallengeTimerRoutine";
constexpr const char* kChallengeChangedMessage = "OnChallengeChanged";
constexpr const char* kBestPassedMessage = "Your best!";
constexpr const char* kPlatformBestPassedMessage = "Your leaderboard score!";
constexpr const char* kChallengeFailedMessage = "GameSession: the daily challenge could not be loaded: ";
constexpr const char* kNoChallengeMessage = "GameSession: a daily challenge arrived without its record.";
constexpr const char* kScoreListFailedMessage = "GameSession: the leaderboard scores could not be loaded: ";
constexpr const char* kLeaderboardSignedOutTitle = "Leaderboards";
constexpr int32_t kDayLengthMs = 86400000;
constexpr float kChallengeTimerSeconds = 10.0f;
// The score request of a world's list: today's first 25 among friends.
constexpr int32_t kScoreListTimeMode = 1;
constexpr int32_t kScoreListFirst = 0;
constexpr int32_t kScoreListLast = 25;
constexpr int32_t kScoreListScope = 1;
// The save keys of a main world's best and period best. Both start as the empty text; false for a
// null entry, one outside the built-in folder, one without a world id or whose id is no main
// world's.
ManagedBool GameSession_GetScoreKeys(GameSession_Instance* self, struct WorldEntry_Instance* entry, ManagedString** bestKey, ManagedString** periodKey,
                                     const MethodRecord* method);
// The main world ids mapped to 0, 1, 2 (mainWorldIndex, made on first use with capacity 3), and its class.
ManagedDictionary* GameSession_GetMainWorldIndex(void*, const MethodRecord* method);
ManagedClassRecord* GameSessionMainWorldIndexClass();
// Coroutines (IEnumerator): the three main worlds' SyncWorldScore in turn; one world's platform
// best adopted when higher than the local best (asked only when the local best is 0 or forced).
ManagedObjectHeader* GameSession_SyncMainWorldScores(GameSession_Instance* self, ManagedBool force, const MethodRecord* method);
ManagedObjectHeader* GameSession_SyncWorldScore(GameSession_Instance* self, ManagedString* worldId, ManagedBool force, const MethodRecord* method);
// Coroutine: the current world's score rows (List<FloatingScoreData>, unsorted) handed to the
// callback (an Action taking the list): the local best, the player's platform score when it
// differs, every other player's platform score.
ManagedObjectHeader* GameSession_LoadScoreList(GameSession_Instance* self, ManagedDelegate* callback, const MethodRecord* method);
// Signed out: the menu root's message box; else the entry's platform leaderboard view, with the
// kit's input blocked until the view closes.
void GameSession_ShowLeaderboard(GameSession_Instance* self, struct WorldEntry_Instance* entry, const MethodRecord* method);
// Keeps the challenge (a null one is logged and changes nothing), its time left from now in real
// time, its day as the daily seed; tells the menus, selects the item and restarts the timer.
void GameSession_OnChallengeReceived(GameSession_Instance* self, DailyChallengeInfo_Instance* challenge, const MethodRecord* method);
void GameSession_OnChallengeFailed(GameSession_Instance* self, ManagedString* text, const MethodRecord* method);
// Milliseconds left: -1 without a challenge, else the received time left less the whole seconds of
// real time since it arrived (a paused game does not hold the clock).
int64_t GameSession_GetChallengeTimeLeft(GameSession_Instance* self, const MethodRecord* method);
// Coroutine: every 10 seconds of real time, an expired challenge (time left below -1) is asked for again.
ManagedObjectHeader* GameSession_ChallengeTimerRoutine(GameSession_Instance* self, const MethodRecord* method);
int32_t GameSession_GetDayLength(GameSession_Instance* self, const MethodRecord* method);
// The two callbacks of a challenge request (CreateLoadDailyChallengeRoutine): OnChallengeReceived
// and OnChallengeFailed of the session.
ManagedDelegate* GameSessionChallengeReceivedCallback(GameSession_Instance* session);
ManagedDelegate* GameSessionChallengeFailedCallback(GameSession_Instance* session);
void DefineGameSessionScoreRoutines(ManagedImage* image);
void ResetGameSessionScoreStatics();

// The world-list refresh (GameSessionWorldListRefresh.cpp), an IEnumerator: the entries of each of
// the three location kinds (the built-in worlds folder, the player's worlds folder, the world
// selection's template location) in the session's main and daily lists and on the world
// selection's cards are marked not loaded, one kind a step with `frames` frames between, so their
// cards are read again; then ProgressionCatalog_RefreshWorldList.
constexpr int32_t kWorldListLocationKinds = 3;
ManagedObjectHeader* GameSession_WorldListRefreshRoutine(GameSession_Instance* self, int32_t frames, const MethodRecord* method);
void DefineGameSessionWorldListRefresh(ManagedImage* image);

void DefineGameSessionClass(ManagedImage* image);
