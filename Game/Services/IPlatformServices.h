// IPlatformServices: the one interface through which the game reaches every platform service
// (sign-in, scores, saves and their cloud copy, world previews, the daily challenge, activity
// reports): 64 operations, numbered by their declaration order. One list below declares them; the
// interface's methods, the facade's members and the scripted implementation of the tests come from
// it. An implementation must be a behaviour component: the facade runs its routines on it.
#pragma once
#include "Game/GameScript.h"

// sign-in result: unset while the first attempt runs, then true or false.
struct NullableBool
{
    ManagedBool hasValue;
    ManagedBool value;
};

using Obj = ManagedObjectHeader*;
using Del = ManagedDelegate*;
using Str = ManagedString*;
using Map = ManagedDictionary*;

// X(slot, operation, form, facade member, result, parameters...). Forms: kCall forwards,
// kRoutine wraps (the facade member makes a wrapper routine that stores the arguments), kStarted
// starts the operation's routine on the implementation at once. World entries, progress records,
// rows and textures cross as objects until their classes exist.
#define VEXEL_PLATFORM_SERVICE_OPERATIONS(X) \
    X(0, Awake, kCall, Awake, void) \
    X(1, IsAvailable, kCall, IsAvailable, ManagedBool) \
    X(2, GetReadyState, kCall, GetReadyState, NullableBool) \
    X(3, IsAuthenticated, kCall, IsAuthenticated, ManagedBool) \
    X(4, Authenticate, kRoutine, CreateAuthenticateRoutine, Obj) \
    X(5, Sync, kCall, Sync, void) \
    X(6, Shutdown, kCall, Shutdown, ManagedBool) \
    X(7, Operation07, kCall, Operation07, void) \
    X(8, Operation08, kCall, Operation08, ManagedBool) \
    X(9, Operation09, kCall, Operation09, ManagedBool) \
    X(10, IsActivityReportEnabled, kCall, IsActivityReportEnabled, ManagedBool) \
    X(11, ReportActivity, kRoutine, CreateReportActivityRoutine, Obj, Str) \
    X(12, GetItemCount, kCall, GetItemCount, int32_t) \
    X(13, SelectItem, kCall, SelectItem, void, int32_t) \
    X(14, LoadScores, kCall, LoadScores, void, Obj, int32_t, int32_t, int32_t, int32_t, Del, Del) \
    X(15, Operation15, kCall, Operation15, void) \
    X(16, Operation16, kCall, Operation16, int32_t, Obj) \
    X(17, LoadPlayerRank, kRoutine, CreateLoadPlayerRankRoutine, Obj, Obj, int32_t, Del) \
    X(18, SubmitWorldScore, kRoutine, CreateSubmitWorldScoreRoutine, Obj, Obj, int64_t, Del, Del, Del) \
    X(19, Operation19, kCall, Operation19, Str) \
    X(20, Operation20, kCall, Operation20, Str) \
    X(21, HasLeaderboards, kCall, HasLeaderboards, ManagedBool) \
    X(22, LoadDailyChallenge, kRoutine, CreateLoadDailyChallengeRoutine, Obj, Del, Del) \
    X(23, Operation23, kCall, Operation23, ManagedBool, Obj, int32_t*) \
    X(24, ReportStat, kCall, ReportStat, ManagedBool, Str, int32_t, ManagedBool) \
    X(25, ReportPlayerProgress, kCall, ReportPlayerProgress, void, Obj) \
    X(26, MarkRunBoundary, kCall, MarkRunBoundary, void) \
    X(27, Operation27, kCall, Operation27, ManagedBool, Obj) \
    X(28, PersistSave, kRoutine, CreatePersistRoutine, Obj, Map, Del) \
    X(29, SyncCloudSave, kRoutine, CreateCloudSyncRoutine, Obj, Map, ManagedBool, Del, Del) \
    X(30, LoadLocalSave, kRoutine, CreateLoadLocalSaveRoutine, Obj, Del) \
    X(31, LoadCloudSave, kRoutine, CreateLoadCloudSaveRoutine, Obj, Del, Del) \
    X(32, PlatformFileExists, kCall, PlatformFileExists, ManagedBool, Str) \
    X(33, Operation33, kCall, Operation33, ManagedBool, Obj, int64_t*) \
    X(34, IsCloudAvailable, kCall, IsCloudAvailable, ManagedBool) \
    X(35, PublishWorld, kCall, PublishWorld, Obj, Obj, Obj) \
    X(36, Operation36, kCall, Operation36, ManagedBool, Obj, Obj) \
    X(37, Operation37, kCall, Operation37, ManagedBool) \
    X(38, Operation38, kCall, Operation38, void) \
    X(39, Operation39, kRoutine, CreateRoutine5, Obj, Obj, Obj) \
    X(40, DeletePlatformFile, kCall, DeletePlatformFile, void, Str) \
    X(41, GetPlatformStorageRoot, kCall, GetPlatformStorageRoot, Str) \
    X(42, Operation42, kRoutine, CreateRoutine6, Obj, int32_t) \
    X(43, Operation43, kRoutine, CreateRoutine7, Obj, Obj, float) \
    X(44, Operation44, kCall, Operation44, ManagedBool) \
    X(45, Operation45, kCall, Operation45, ManagedBool) \
    X(46, Operation46, kStarted, Operation46, Obj, Obj, Del, Del) \
    X(47, Operation47, kRoutine, CreateRoutine8, Obj, Obj, Obj, Obj) \
    X(48, Operation48, kRoutine, CreateRoutine9, Obj, Obj, Obj, Obj, Obj) \
    X(49, ListPlatformWorlds, kCall, ListPlatformWorlds, void, int32_t, Del) \
    X(50, LoadWorldPreview, kStarted, LoadWorldPreview, Obj, Obj, Del) \
    X(51, ReleaseWorldPreview, kCall, ReleaseWorldPreview, void, Obj) \
    X(52, GetWorldPreview, kCall, GetWorldPreview, Obj, Obj) \
    X(53, Operation53, kRoutine, CreateRoutine10, Obj) \
    X(54, Operation54, kCall, Operation54, Obj) \
    X(55, GetPlayerName, kCall, GetPlayerName, Str) \
    X(56, BuildWorldTabRows, kCall, BuildWorldTabRows, Obj, Obj, int32_t) \
    X(57, Operation57, kCall, Operation57, ManagedBool) \
    X(58, GetLocalUserName, kCall, GetLocalUserName, Str) \
    X(59, GetWorldId, kCall, GetWorldId, Str, Obj) \
    X(60, Operation60, kCall, Operation60, Str, Str) \
    X(61, Operation61, kRoutine, CreateRoutine15, Obj) \
    X(62, Operation62, kCall, Operation62, ManagedBool, Obj) \
    X(63, Operation63, kCall, Operation63, void, Obj)

enum PlatformServiceSlot : int32_t
{
#define VEXEL_PLATFORM_SERVICE_SLOT(slot, name, form, member, ...) kPlatformService_##name = slot,
    VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_PLATFORM_SERVICE_SLOT)
#undef VEXEL_PLATFORM_SERVICE_SLOT
    kPlatformServiceOperationCount
};
static_assert(kPlatformServiceOperationCount == 64);

// The operation names in slot order.
extern const char* const kPlatformServiceOperationNames[kPlatformServiceOperationCount];

extern ManagedClassRecord IPlatformServices_Class;

void DefineIPlatformServicesClass(ManagedImage* image);
