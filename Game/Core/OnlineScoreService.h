// OnlineScoreService: the local side of an online score service, a singleton component made on
// first use under the game session's root: the best score per board, a second table of numbers,
// the entries it turns into score-list rows, and a state whose changes it announces. It has no
// network side: its routines end without doing anything and no request leaves the device.
#pragma once
#include "Game/GameScript.h"
#include "Game/Services/IosPlatformServices.h"

// The message the menu root broadcasts (no receiver required) on every state change.
constexpr const char* kOnlineScoreStateMessage = "OnOnlineScoreState";
// The stored sign-in's preference keys, deleted by SignOut; the first is the score rows' name key.
constexpr const char* kOnlineScoreNamePref = kScoreRowNameKey;
constexpr const char* kOnlineScoreTokenPref = "onlineScoreToken";
// The rank key's prefix ("#3").
constexpr const char* kOnlineScoreRankPrefix = "#";
constexpr int32_t kOnlineScoreReady = 1;
constexpr int32_t kOnlineScoreSignedOut = 3;

// A score entry: a player's name and score (also the entry BuildRequestText makes).
struct OnlineScoreEntry_Instance : ManagedObjectHeader
{
    ManagedString* name;
    int64_t score;
};

struct OnlineScoreService_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedDictionary* bestScores;  // Dictionary<string, long>
    ManagedDictionary* numbers;     // Dictionary<string, int>
    ManagedList* entries;           // List<OnlineScoreEntry>
    int32_t state;                  // 0 at creation, 1 ready, 3 signed out
    ManagedDelegate* stateChanged;  // OnlineScoreService/StateChangedHandler
};

struct OnlineScoreService_Statics
{
    OnlineScoreService_Instance* instance;
};

extern ManagedClassRecord OnlineScoreService_Class;
extern ManagedClassRecord OnlineScoreEntry_Class;
extern ManagedClassRecord OnlineScoreStateChangedHandler_Class;  // void (OnlineScoreService)

OnlineScoreService_Statics* OnlineScoreServiceStatics();

// The live instance, else a new unnamed game object with the component (parented under the
// session's root transform when there is a session).
OnlineScoreService_Instance* OnlineScoreService_GetInstance(void*, const MethodRecord* method);
// GetInstance (which makes the service when missing) is alive and ready (state 1).
ManagedBool OnlineScoreService_IsReady(void*, const MethodRecord* method);
// -1 for a board with no best / a key with no number.
int64_t OnlineScoreService_GetBest(OnlineScoreService_Instance* self, ManagedString* board, const MethodRecord* method);
int32_t OnlineScoreService_GetNumber(OnlineScoreService_Instance* self, ManagedString* key, const MethodRecord* method);
void OnlineScoreService_ClearTables(OnlineScoreService_Instance* self, const MethodRecord* method);
// Stores the state, raises StateChanged with the service, then the menu root (when there is one)
// broadcasts kOnlineScoreStateMessage.
void OnlineScoreService_SetState(OnlineScoreService_Instance* self, int32_t state, const MethodRecord* method);
// Unless keep, deletes the two sign-in preference keys; then state 3.
void OnlineScoreService_SignOut(OnlineScoreService_Instance* self, ManagedBool keep, const MethodRecord* method);
// False when not ready, when the current world is not a leaderboard world, or when the board's
// best is greater; else the score becomes the best (an equal one is accepted again).
ManagedBool OnlineScoreService_SubmitScore(OnlineScoreService_Instance* self, ManagedString* board, int64_t score, const MethodRecord* method);
// An ArrayList of Hashtable rows (name, score as the score rows format it, rank "#<first + i + 1>").
ManagedList* OnlineScoreService_BuildRows(OnlineScoreService_Instance* self, int32_t first, const MethodRecord* method);
// MD5 of the text's UTF-8 bytes as 32 lowercase hex digits; a null text raises.
ManagedString* OnlineScoreService_Md5Hex(void*, ManagedString* text, const MethodRecord* method);
// entry := (t, a); the request text is the fixed parts joined with u, c and b in decimal.
OnlineScoreEntry_Instance* OnlineScoreService_BuildRequestText(void*, int64_t a, int64_t b, int64_t c, ManagedString* t, ManagedString* u,
                                                               ManagedString** requestText, const MethodRecord* method);
// The two routines: the first ends at once, the second after one frame.
ManagedObjectHeader* OnlineScoreService_SyncRoutine(OnlineScoreService_Instance* self, const MethodRecord* method);
ManagedObjectHeader* OnlineScoreService_RefreshRoutine(OnlineScoreService_Instance* self, const MethodRecord* method);
void OnlineScoreService_add_StateChanged(OnlineScoreService_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
void OnlineScoreService_remove_StateChanged(OnlineScoreService_Instance* self, ManagedDelegate* handler, const MethodRecord* method);

void ResetOnlineScoreServiceStatics();

void DefineOnlineScoreServiceClasses(ManagedImage* image);
