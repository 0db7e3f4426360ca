// The Game Center side of the iOS platform services: the achievement table and its progress
// reports, leaderboard pages, the player's own rank and score submission, through
// VexelEngine.Social and its Game Center platform.
#include <algorithm>
#include <array>
#include <limits>
#include "Game/Core/GameSession.h"
#include "Game/Core/OutsideLimits.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/StatCategories.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Social/Social.h"

using namespace VexelEngine;
using namespace VexelEngine::SocialPlatforms;

ManagedClassRecord AchievementGoal_Class;

namespace
{
    constexpr const char* kTableBuildingMessage = "IosPlatformServices: building the achievement table.";
    constexpr const char* kTableBuiltMessage = "IosPlatformServices: the achievement table is built.";
    constexpr const char* kUnknownGoalMessage = "IosPlatformServices: an achievement with no category: ";
    constexpr const char* kNoGoalsMessage = "IosPlatformServices: no achievements for the stat ";
    constexpr const char* kSignedOutMessage = "IosPlatformServices: signed out, no achievement progress reported for ";
    constexpr const char* kProgressLogText = " progress ";
    constexpr const char* kScoresFailedText = "The scores could not be loaded.";
    constexpr const char* kRankLookupMessage = "IosPlatformServices: looking up the player's rank on ";
    constexpr const char* kRankTimedOutMessage = "IosPlatformServices: no answer to the rank lookup in time.";
    constexpr const char* kRankFailedMessage = "IosPlatformServices: the player's rank could not be read.";
    constexpr const char* kDailyRankFailedMessage = "IosPlatformServices: the rank of the day could not be read.";

    ManagedClassRecord* s_TableClass;
    ManagedClassRecord* s_LookupClass;
    ManagedClassRecord* s_GoalListClass;
    ManagedClassRecord s_Reported_Class;
    ManagedClassRecord s_PageLoad_Class;
    ManagedClassRecord s_Rank_Class;
    ManagedClassRecord s_Submit_Class;

    ManagedString* LeaderboardId(ManagedObjectHeader* entry)
    {
        auto* world = static_cast<WorldEntry_Instance*>(CastClass(entry, &WorldEntry_Class));
        return Game::Text(Game::Utf8(WorldEntry_GetFileName(world, nullptr)) + kLeaderboardSuffix);
    }

    Leaderboard_Instance* NewBoard(ManagedString* id)
    {
        auto* board = CastClass<Leaderboard_Instance>(Social_CreateLeaderboard(nullptr, nullptr), &Leaderboard_Class);
        NullCheck(board);
        board->id = id;
        return board;
    }

    // A user filter that holds only the local user's id.
    void FilterToLocalUser(Leaderboard_Instance* board)
    {
        ManagedObjectHeader* user = Social_get_localUser(nullptr, nullptr);
        ManagedArray* ids = NewManagedArray(ArrayClassOf(&::String_Class), 1);
        ArrayStoreReference(ids, 0, InterfaceCall<ManagedString*>(&IUserProfile_Class, kProfileId, user));
        Leaderboard_SetUserFilter(board, ids, nullptr);
    }

    ManagedArray* BoardScores(Leaderboard_Instance* board) { return board->scores; }
    ManagedString* ScoreUser(ManagedObjectHeader* score) { return InterfaceCall<ManagedString*>(&IScore_Class, kScoreUserID, score); }
    int64_t ScoreValue(ManagedObjectHeader* score) { return InterfaceCall<int64_t>(&IScore_Class, kScoreValue, score); }
    int32_t ScoreRank(ManagedObjectHeader* score) { return InterfaceCall<int32_t>(&IScore_Class, kScoreRank, score); }

    bool SameText(ManagedString* a, ManagedString* b) { return a != nullptr && b != nullptr && Game::Utf8(a) == Game::Utf8(b); }

    // ---- the completion every progress report passes: the outcome is not used ----
    void Reported_OnDone(ManagedObjectHeader*, ManagedBool, const MethodRecord*) {}
    ManagedClassRecord* const s_BoolParameter[] = {&::Boolean_Class};
    MethodRecord s_ReportedDone = WithParameterClasses(MakeMethod<&Reported_OnDone>("OnDone"), s_BoolParameter);

    ManagedDelegate* ProgressReported()
    {
        IosPlatformServices_Statics* statics = IosPlatformServicesStatics();
        if (statics->progressReported == nullptr)
            statics->progressReported = NewDelegate(&Action1_Class, NewManagedObject(&s_Reported_Class), &s_ReportedDone);
        return statics->progressReported;
    }

    ManagedDictionary* CategoryLookup()
    {
        IosPlatformServices_Statics* statics = IosPlatformServicesStatics();
        if (statics->categoryLookup == nullptr)
        {
            statics->categoryLookup = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_LookupClass));
            for (const AchievementGoalRow& row : kAchievementGoals)
                Dictionary_set_Item<ManagedString*, int32_t>(statics->categoryLookup, Game::Text(row.id), row.category);
        }
        return statics->categoryLookup;
    }

    // ---- one leaderboard page (LoadScores) ----
    struct PageLoad : ManagedObjectHeader
    {
        Leaderboard_Instance* board;
        ManagedDelegate* rowsCallback;     // Action<ArrayList>
        ManagedDelegate* failureCallback;  // Action<string>
    };

    void InvokeRows(PageLoad* self, ManagedList* rows) { InvokeDelegate<void, ManagedObjectHeader*>(self->rowsCallback, rows); }

    ManagedList* NewRows()
    {
        auto* rows = static_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
        ArrayList_ctor(rows, nullptr);
        return rows;
    }

    void PageLoad_OnUsers(PageLoad* self, ManagedArray* profiles, const MethodRecord*)
    {
        NullCheck(self);
        ManagedArray* scores = BoardScores(self->board);
        ManagedList* rows = NewRows();
        // Bounded before rows are built: one page's rows at most, each name shortened.
        const int32_t profileCount = profiles != nullptr ? int32_t(profiles->GetLength()) : 0;
        for (int32_t p = 0; p < profileCount && List_get_Count(rows) < kOutsideScoreMaxRows; ++p)
        {
            ManagedObjectHeader* profile = ArrayElement<ManagedObjectHeader*>(profiles, p);
            ManagedString* id = InterfaceCall<ManagedString*>(&IUserProfile_Class, kProfileId, profile);
            ManagedObjectHeader* match = nullptr;
            for (int32_t s = 0; scores != nullptr && s < int32_t(scores->GetLength()) && match == nullptr; ++s)
                if (SameText(ScoreUser(ArrayElement<ManagedObjectHeader*>(scores, s)), id))
                    match = ArrayElement<ManagedObjectHeader*>(scores, s);
            // A profile no loaded score belongs to has no row.
            if (match == nullptr)
                continue;
            auto* row = static_cast<ManagedDictionary*>(NewManagedObject(&::Hashtable_Class));
            Hashtable_ctor(row, nullptr);
            int64_t value = ScoreValue(match);
            int32_t rank = ScoreRank(match);
            Hashtable_set_Item(row, Game::Text(kScoreRowNameKey),
                               Game::Shortened(InterfaceCall<ManagedString*>(&IUserProfile_Class, kProfileUserName, profile), kOutsideNameMaxLength), nullptr);
            Hashtable_set_Item(row, Game::Text(kScoreRowScoreKey), Int64_ToString_Format(&value, Game::Text(kScoreRowFormat), nullptr), nullptr);
            Hashtable_set_Item(row, Game::Text(kScoreRowRankKey), Int32_ToString(&rank, nullptr), nullptr);
            ArrayList_Add(rows, row, nullptr);
        }
        InvokeRows(self, rows);
    }
    ManagedClassRecord* const s_ProfilesParameter[] = {&::Object_Class};
    MethodRecord s_PageUsers = WithParameterClasses(MakeMethod<&PageLoad_OnUsers>("OnUsers"), s_ProfilesParameter);

    void PageLoad_OnScores(PageLoad* self, ManagedBool success, const MethodRecord*)
    {
        NullCheck(self);
        if (success == 0)
        {
            InvokeDelegate<void, ManagedString*>(self->failureCallback, Game::Text(kScoresFailedText));
            return;
        }
        ManagedArray* scores = BoardScores(self->board);
        const int32_t count = scores != nullptr ? std::min(int32_t(scores->GetLength()), kOutsideScoreMaxRows) : 0;
        if (count == 0)
        {
            InvokeRows(self, NewRows());
            return;
        }
        ManagedArray* ids = NewManagedArray(ArrayClassOf(&::String_Class), count);
        for (int32_t i = 0; i < count; ++i)
            ArrayStoreReference(ids, i, ScoreUser(ArrayElement<ManagedObjectHeader*>(scores, i)));
        Social_LoadUsers(nullptr, ids, NewDelegate(&Action1_Class, self, &s_PageUsers), nullptr);
    }
    MethodRecord s_PageScores = WithParameterClasses(MakeMethod<&PageLoad_OnScores>("OnScores"), s_BoolParameter);

    // ---- the player's rank (LoadPlayerRank) ----
    struct RankRoutine : ManagedObjectHeader
    {
        ManagedObjectHeader* entry;
        ManagedDelegate* callback;  // Action<int, long>
        Leaderboard_Instance* board;
        NullableBool result;
        float elapsed;  // real seconds waited
        int32_t state;  // 0 first step, 1 waiting, 2 finished
    };

    void Rank_OnScores(RankRoutine* self, ManagedBool success, const MethodRecord*)
    {
        NullCheck(self);
        self->result = NullableBool{1, ManagedBool(success != 0 ? 1 : 0)};
    }
    MethodRecord s_RankScores = WithParameterClasses(MakeMethod<&Rank_OnScores>("OnScores"), s_BoolParameter);

    void FinishRank(RankRoutine* self)
    {
        int32_t rank = 0;
        int64_t score = 0;
        ManagedArray* scores = self->result.hasValue != 0 && self->result.value != 0 ? BoardScores(self->board) : nullptr;
        if (scores != nullptr && scores->GetLength() > 0)
        {
            rank = ScoreRank(ArrayElement<ManagedObjectHeader*>(scores, 0));
            score = ScoreValue(ArrayElement<ManagedObjectHeader*>(scores, 0));
        }
        else
            Game::LogWarning(kRankFailedMessage);
        self->state = 2;
        InvokeDelegate<void, int32_t, int64_t>(self->callback, rank, score);
    }

    ManagedBool Rank_MoveNext(RankRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            auto* world = static_cast<WorldEntry_Instance*>(CastClass(self->entry, &WorldEntry_Class));
            NullCheck(world);
            Game::Log(kRankLookupMessage + Game::LogText(world->title));
            self->board = NewBoard(LeaderboardId(self->entry));
            FilterToLocalUser(self->board);
            self->result = NullableBool{};
            self->elapsed = 0.0f;
            self->state = 1;
            Leaderboard_LoadScores(self->board, NewDelegate(&Action1_Class, self, &s_RankScores), nullptr);
            return 1;
        }
        if (self->state != 1)
            return 0;
        if (self->result.hasValue == 0)
        {
            self->elapsed += WidgetKit::RealDeltaTime();
            if (self->elapsed <= kIosRankTimeLimit)
                return 1;
            Game::Log(kRankTimedOutMessage);
        }
        FinishRank(self);
        return 0;
    }

    // ---- score submission (SubmitWorldScore) ----
    struct SubmitRoutine : ManagedObjectHeader
    {
        ManagedObjectHeader* entry;
        ManagedDelegate* reportedCallback;  // UiCallback-shaped: no arguments
        ManagedDelegate* rankCallback;      // Action<int>
        Leaderboard_Instance* board;
        int64_t score;
        ManagedBool reportDone;
        int32_t state;  // 0 first step, 1 waiting for the report, 2 finished
    };

    void Submit_OnReported(SubmitRoutine* self, ManagedBool, const MethodRecord*)
    {
        NullCheck(self);
        self->reportDone = 1;
    }
    MethodRecord s_SubmitReported = WithParameterClasses(MakeMethod<&Submit_OnReported>("OnReported"), s_BoolParameter);

    void Submit_OnRank(SubmitRoutine* self, ManagedBool success, const MethodRecord*)
    {
        NullCheck(self);
        int32_t rank = -1;
        if (success != 0)
        {
            // A board without the local user's score gives -1 too.
            ManagedObjectHeader* mine = self->board->localUserScore;
            if (mine != nullptr)
                rank = ScoreRank(mine);
        }
        else
            Game::Log(kDailyRankFailedMessage);
        InvokeDelegate<void, int32_t>(self->rankCallback, rank);
    }
    MethodRecord s_SubmitRank = WithParameterClasses(MakeMethod<&Submit_OnRank>("OnRank"), s_BoolParameter);

    ManagedBool Submit_MoveNext(SubmitRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->reportDone = 0;
            self->state = 1;
            Social_ReportScore(nullptr, self->score, LeaderboardId(self->entry), NewDelegate(&Action1_Class, self, &s_SubmitReported), nullptr);
        }
        if (self->state != 1)
            return 0;
        if (self->reportDone == 0)
            return 1;
        self->state = 2;
        if (self->reportedCallback != nullptr)
            InvokeDelegate<void>(self->reportedCallback);
        self->board = NewBoard(LeaderboardId(self->entry));
        self->board->timeScope = kTimeScopeToday;
        FilterToLocalUser(self->board);
        Leaderboard_LoadScores(self->board, NewDelegate(&Action1_Class, self, &s_SubmitRank), nullptr);
        return 0;
    }

    ManagedObjectHeader* Null_get_Current(ManagedObjectHeader*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_RankMoveNext = MakeMethod<&Rank_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SubmitMoveNext = MakeMethod<&Submit_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Null_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    MethodRecord s_RankCurrent = s_Current;
    MethodRecord s_RankReset = s_Reset;

}

ManagedClassRecord* AchievementTableClass() { return s_TableClass; }

void IosPlatformServices_BuildAchievementTable(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kTableBuildingMessage);
    ManagedDictionary* lookup = CategoryLookup();
    auto* table = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_TableClass));
    self->achievementTable = table;
    for (const AchievementGoalRow& row : kAchievementGoals)
    {
        auto* goal = static_cast<AchievementGoal_Instance*>(NewManagedObject(&AchievementGoal_Class));
        goal->id = Game::Text(row.id);
        goal->threshold = row.threshold;
        int32_t category = -1;
        if (Dictionary_TryGetValue<ManagedString*, int32_t>(lookup, goal->id, &category) == 0 || category < 0 || category >= kStatCategoryCount)
        {
            Game::Log(kUnknownGoalMessage + Game::LogText(goal->id));
            continue;
        }
        ManagedString* key = Game::Text(kStatCategoryKeys[category]);
        ManagedObjectHeader* goals = nullptr;
        if (Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(table, key, &goals) == 0 || goals == nullptr)
        {
            goals = CreateInstanceOfClass(s_GoalListClass);
            Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(table, key, goals);
        }
        List_Add<ManagedObjectHeader*>(static_cast<ManagedList*>(goals), goal);
    }
    Game::Log(kTableBuiltMessage);
}

ManagedBool IosPlatformServices_ReportStat(IosPlatformServices_Instance* self, ManagedString* category, int32_t value, ManagedBool report, const MethodRecord*)
{
    NullCheck(self);
    if (report == 0)
        return 1;
    ManagedObjectHeader* goals = nullptr;
    if (category == nullptr || Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(self->achievementTable, category, &goals) == 0 || goals == nullptr)
    {
        Game::Log(kNoGoalsMessage + Game::Utf8(category));
        return 0;
    }
    // Signed out, every report would be refused with a line of its own: one line says it.
    if (InterfaceCall<ManagedBool>(&ILocalUser_Class, kLocalUserAuthenticated, Social_get_localUser(nullptr, nullptr)) == 0)
    {
        Game::Log(kSignedOutMessage + Game::Utf8(category));
        return 0;
    }
    auto* list = static_cast<ManagedList*>(goals);
    const bool debug = Debug_get_isDebugBuild(nullptr, nullptr) != 0;
    for (int32_t i = 0; i < List_get_Count(list); ++i)
    {
        auto* goal = static_cast<AchievementGoal_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
        const float percent = std::clamp(float(value) / float(goal->threshold) * 100.0f, 0.0f, 100.0f);
        if (debug)
        {
            float shown = percent;
            Game::Log(Game::LogText(goal->id) + kProgressLogText + Game::Utf8(Single_ToString(&shown, nullptr)));
        }
        Social_ReportProgress(nullptr, goal->id, double(percent), ProgressReported(), nullptr);
    }
    return 0;
}

void IosPlatformServices_ReportPlayerProgress(IosPlatformServices_Instance* self, ManagedObjectHeader* progress, const MethodRecord*)
{
    NullCheck(self);
    if (self->initialised == 0)
        return;
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session == nullptr)
        RaiseNullReference();
    ProgressionCatalog_Instance* catalog = session->progression;
    NullCheck(catalog);
    auto* record = static_cast<PlayerProgress_Instance*>(CastClass(progress, &PlayerProgress_Class));
    NullCheck(record);
    for (int32_t stat = 0; stat < catalog->statCount; ++stat)
        ProgressionCatalog_ReportStatToPlatform(catalog, record, stat, 1, nullptr);
    PlatformServices_ReportStat(nullptr, Game::Text(kStatCategoryKeys[kStatCategoryLevel]), record->level, 1, nullptr);
    const int64_t best = SaveData_GetLong(nullptr, Game::Text(kSaveKeyBestScore[0]), 0, nullptr);
    PlatformServices_ReportStat(nullptr, Game::Text(kStatCategoryKeys[kStatCategoryScore]), int32_t(std::min<int64_t>(best, std::numeric_limits<int32_t>::max())), 1,
                                nullptr);
}

void IosPlatformServices_LoadScores(IosPlatformServices_Instance* self, ManagedObjectHeader* entry, int32_t timeMode, int32_t first, int32_t last, int32_t scope,
                                    ManagedDelegate* rowsCallback, ManagedDelegate* failureCallback, const MethodRecord*)
{
    NullCheck(self);
    auto* load = static_cast<PageLoad*>(NewManagedObject(&s_PageLoad_Class));
    load->rowsCallback = rowsCallback;
    load->failureCallback = failureCallback;
    load->board = NewBoard(LeaderboardId(entry));
    load->board->range = Range{first + 1, last - first};
    if (timeMode == 1)
        load->board->timeScope = kTimeScopeToday;
    else if (timeMode == 0)
        load->board->timeScope = kTimeScopeAllTime;
    if (scope == 1)
        load->board->userScope = kUserScopeFriendsOnly;
    else if (scope == 2)
        FilterToLocalUser(load->board);
    else
        load->board->userScope = kUserScopeGlobal;
    Leaderboard_LoadScores(load->board, NewDelegate(&Action1_Class, load, &s_PageScores), nullptr);
}

ManagedObjectHeader* IosPlatformServices_LoadPlayerRank(IosPlatformServices_Instance* self, ManagedObjectHeader* entry, int32_t, ManagedDelegate* callback,
                                                        const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<RankRoutine*>(NewManagedObject(&s_Rank_Class));
    routine->entry = entry;
    routine->callback = callback;
    return routine;
}

ManagedObjectHeader* IosPlatformServices_SubmitWorldScore(IosPlatformServices_Instance* self, ManagedObjectHeader* entry, int64_t score, ManagedDelegate* reported,
                                                          ManagedDelegate* rank, ManagedDelegate*, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<SubmitRoutine*>(NewManagedObject(&s_Submit_Class));
    routine->entry = entry;
    routine->score = score;
    routine->reportedCallback = reported;
    routine->rankCallback = rank;
    return routine;
}

ManagedString* IosPlatformServices_GetLocalUserName(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return InterfaceCall<ManagedString*>(&IUserProfile_Class, kProfileUserName, Social_get_localUser(nullptr, nullptr));
}

void DefineIosPlatformServicesGameCenterClasses(ManagedImage* image)
{
    using G = AchievementGoal_Instance;
    ManagedClassBuilder(image, AchievementGoal_Class, "", "AchievementGoal", &::Object_Class, sizeof(G))
        .Field("id", offsetof(G, id), kTypeString, &::String_Class)
        .Field("threshold", offsetof(G, threshold), kTypeI4, &::Int32_Class);
    s_GoalListClass = WidgetKit::ListClassOf(&AchievementGoal_Class);
    s_TableClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, s_GoalListClass}.data(), 2);
    s_LookupClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Int32_Class}.data(), 2);
    ManagedClassBuilder(image, s_Reported_Class, "", "IosPlatformServices/<ProgressReported>", &::Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .Method(s_ReportedDone);
    using P = PageLoad;
    ManagedClassBuilder(image, s_PageLoad_Class, "", "IosPlatformServices/<ScorePage>", &::Object_Class, sizeof(P))
        .Sealed()
        .Field("board", offsetof(P, board), kTypeClass, &Leaderboard_Class, kFieldAttrPrivate)
        .Field("rowsCallback", offsetof(P, rowsCallback), kTypeClass, &Action1_Class, kFieldAttrPrivate)
        .Field("failureCallback", offsetof(P, failureCallback), kTypeClass, &Action1_Class, kFieldAttrPrivate)
        .Method(s_PageScores)
        .Method(s_PageUsers);
    using R = RankRoutine;
    ManagedClassBuilder rank(image, s_Rank_Class, "", "IosPlatformServices/<PlayerRank>", &::Object_Class, sizeof(R));
    rank.Sealed()
        .Field("entry", offsetof(R, entry), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("callback", offsetof(R, callback), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("board", offsetof(R, board), kTypeClass, &Leaderboard_Class, kFieldAttrPrivate)
        .Field("elapsed", offsetof(R, elapsed), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_RankScores);
    Game::AddEnumerator(rank, s_RankMoveNext, s_RankCurrent, s_RankReset);
    using U = SubmitRoutine;
    ManagedClassBuilder submit(image, s_Submit_Class, "", "IosPlatformServices/<SubmitScore>", &::Object_Class, sizeof(U));
    submit.Sealed()
        .Field("entry", offsetof(U, entry), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("reportedCallback", offsetof(U, reportedCallback), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("rankCallback", offsetof(U, rankCallback), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("board", offsetof(U, board), kTypeClass, &Leaderboard_Class, kFieldAttrPrivate)
        .Field("score", offsetof(U, score), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("state", offsetof(U, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_SubmitReported)
        .Method(s_SubmitRank);
    Game::AddEnumerator(submit, s_SubmitMoveNext, s_Current, s_Reset);
}
