// The session's score and challenge coroutines: the main worlds' synchronisation with the platform
// bests, the current world's score list, the challenge timer, and the callbacks they hand out.
#include "Game/Core/FloatingScorePopup.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

using namespace VexelEngine;

namespace
{
    constexpr const char* kSyncAskingMessage = "GameSession: asking the platform for the best score of ";
    constexpr const char* kSyncAskingSuffix = " to keep the local best in line.";
    constexpr const char* kSyncAnsweredMessage = "GameSession: the platform answered the best score request.";
    constexpr const char* kUnreadableScoreMessage = "GameSession: a leaderboard score that is no number is left out: ";
    constexpr const char* kScoreRowSeparator = " - ";
    constexpr const char* kScoreRowNameSeparator = ":";
    constexpr const char* kScoreRowSuffix = ":";
    constexpr int32_t kPassMessagePriority = 10;
    constexpr float kPassMessageSeconds = 3.0f;
    // Leading and trailing white space and sign, decimal point, thousands separators.
    constexpr int32_t kScoreNumberStyle = 111;

    ManagedClassRecord s_ScorePasses_Class;
    ManagedClassRecord s_SyncMain_Class;
    ManagedClassRecord s_SyncWorld_Class;
    ManagedClassRecord s_ScoreList_Class;
    ManagedClassRecord s_ChallengeTimer_Class;
    ManagedClassRecord* s_RowListClass;

    // The two pass callbacks the rows share, made once.
    struct ScorePasses_Statics
    {
        ManagedDelegate* bestPassed;
        ManagedDelegate* platformPassed;
    };
    ScorePasses_Statics* Passes() { return WidgetKit::StaticsOf<ScorePasses_Statics>(s_ScorePasses_Class); }

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }

    bool Platform() { return PlatformServices_IsAvailable(nullptr, nullptr) != 0; }

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }

    void ShowPassMessage(const char* text)
    {
        GameSession_Instance* session = Session();
        if (session == nullptr)
            return;
        auto* craft = IsInst<PlayerCraft_Instance>(session->craft, &PlayerCraft_Class);
        if (WidgetKit::Alive(craft))
            PlayerCraft_ShowMessage(craft, Game::Text(text), kPassMessagePriority, 1, kPassMessageSeconds, nullptr);
    }
    void BestPassed(void*, const MethodRecord*) { ShowPassMessage(kBestPassedMessage); }
    void PlatformBestPassed(void*, const MethodRecord*) { ShowPassMessage(kPlatformBestPassedMessage); }
    MethodRecord s_BestPassed = MakeMethod<&BestPassed>("BestPassed", kMethodStatic);
    MethodRecord s_PlatformBestPassed = MakeMethod<&PlatformBestPassed>("PlatformBestPassed", kMethodStatic);

    ManagedDelegate* BestPassedCallback()
    {
        ScorePasses_Statics* statics = Passes();
        if (statics->bestPassed == nullptr)
            statics->bestPassed = NewDelegate(&UiCallback_Class, nullptr, &s_BestPassed);
        return statics->bestPassed;
    }
    ManagedDelegate* PlatformPassedCallback()
    {
        ScorePasses_Statics* statics = Passes();
        if (statics->platformPassed == nullptr)
            statics->platformPassed = NewDelegate(&UiCallback_Class, nullptr, &s_PlatformBestPassed);
        return statics->platformPassed;
    }

    // The challenge request's answer: the record and a flag the session does not use.
    void ChallengeAnswered(GameSession_Instance* session, DailyChallengeInfo_Instance* challenge, ManagedBool, const MethodRecord*)
    {
        GameSession_OnChallengeReceived(session, challenge, nullptr);
    }
    ManagedClassRecord* const s_AnswerParams[] = {&DailyChallengeInfo_Class, &::Boolean_Class};
    MethodRecord s_ChallengeAnswered = WithParameterClasses(MakeMethod<&ChallengeAnswered>("OnChallengeAnswered"), s_AnswerParams);
    ManagedClassRecord* const s_TextParam[] = {&::String_Class};
    MethodRecord s_ChallengeFailed = WithParameterClasses(MakeMethod<&GameSession_OnChallengeFailed>("OnChallengeFailed"), s_TextParam);

    ManagedObjectHeader* StartOn(GameSession_Instance* session, ManagedObjectHeader* routine) { return MonoBehaviour_StartCoroutine(session, routine, nullptr); }

    ManagedObjectHeader* NoCurrent(ManagedObjectHeader*, const MethodRecord*) { return nullptr; }
    void NotResettable(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    // ---- the three main worlds in turn ----
    struct SyncMainRoutine : ManagedObjectHeader
    {
        GameSession_Instance* session;
        ManagedBool force;
        int32_t world;  // the next main world, 0..3
        ManagedObjectHeader* current;
    };

    ManagedBool SyncMain_MoveNext(SyncMainRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        if (self->world >= 3)
            return 0;
        ManagedString* id = Game::Text(kScoredWorldIds[self->world++]);
        self->current = StartOn(self->session, GameSession_SyncWorldScore(self->session, id, self->force, nullptr));
        return 1;
    }
    ManagedObjectHeader* SyncMain_Current(SyncMainRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }

    // ---- one world ----
    struct SyncWorldRoutine : ManagedObjectHeader
    {
        int64_t periodBest;
        int64_t best;
        ManagedString* worldId;
        ManagedBool exists;
        ManagedBool force;
        WorldEntry_Instance* entry;
        ManagedString* playedKey;
        int32_t state;  // 0 first step, 1 after the platform's answer, 2 finished
        GameSession_Instance* session;
        ManagedObjectHeader* current;
    };

    WorldEntry_Instance* MainWorldOf(GameSession_Instance* session, ManagedString* worldId)
    {
        ManagedList* worlds = session->mainWorlds;
        const int32_t count = worlds != nullptr ? List_get_Count(worlds) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* entry = static_cast<WorldEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(worlds, i));
            if (entry != nullptr && entry->location != nullptr &&
                String_op_Equality(nullptr, WorldEntry_GetFileName(entry, nullptr), worldId, nullptr) != 0)
                return entry;
        }
        return nullptr;
    }

    // The platform's (rank, score) of the player.
    void SyncWorld_OnScore(SyncWorldRoutine* self, int32_t count, int64_t score, const MethodRecord*)
    {
        NullCheck(self);
        Game::Log(kSyncAnsweredMessage);
        if (count <= 0 || score <= self->best)
            return;
        self->best = score;
        ManagedString* bestKey = nullptr;
        ManagedString* periodKey = nullptr;
        if (GameSession_GetScoreKeys(self->session, self->entry, &bestKey, &periodKey, nullptr) != 0)
            SaveData_SetLong(nullptr, bestKey, score, nullptr);
    }
    ManagedClassRecord* const s_ScoreParams[] = {&::Int32_Class, &::Int64_Class};
    MethodRecord s_SyncWorldOnScore = WithParameterClasses(MakeMethod<&SyncWorld_OnScore>("OnScore"), s_ScoreParams);

    ManagedBool SyncWorld_MoveNext(SyncWorldRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        if (self->state == 0)
        {
            self->exists = SaveData_GetWorldScores(nullptr, self->worldId, &self->periodBest, &self->best, nullptr);
            if (self->exists != 0 && (self->best == 0 || self->force != 0))
            {
                Game::Log(kSyncAskingMessage + Game::Utf8(self->worldId) + kSyncAskingSuffix);
                self->entry = MainWorldOf(self->session, self->worldId);
                ManagedDelegate* onScore = NewDelegate(&::MulticastDelegate_Class, self, &s_SyncWorldOnScore);
                self->current = StartOn(self->session, PlatformServices_CreateLoadPlayerRankRoutine(nullptr, self->entry, 0, onScore, nullptr));
                self->state = 1;
                return 1;
            }
        }
        if (self->state > 1)
            return 0;
        self->state = 2;
        if (self->best > 0)
        {
            self->playedKey = Game::Text(kPlayedKeyPrefix + Game::Utf8(self->worldId));
            SaveData_SetInt(nullptr, self->playedKey, 1, nullptr);
        }
        return 0;
    }
    ManagedObjectHeader* SyncWorld_Current(SyncWorldRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }

    // ---- the current world's score list ----
    struct ScoreListRoutine : ManagedObjectHeader
    {
        WorldEntry_Instance* entry;
        ManagedList* rows;  // List<FloatingScoreData>
        ManagedString* bestText;
        ManagedString* platformText;
        ManagedString* playerText;
        ManagedString* worldId;
        int64_t periodBest;
        int64_t best;
        int64_t platformScore;
        ManagedBool signedIn;
        ManagedBool done;
        ManagedDelegate* callback;
        int32_t state;  // 0 first step, 1 waiting for the scores, 2 finished
        GameSession_Instance* session;
    };

    void AddRow(ScoreListRoutine* self, ManagedString* label, int64_t value, ManagedBool own, ManagedBool platform, ManagedDelegate* onPass)
    {
        FloatingScoreData row{};
        row.label = label;
        row.value = value;
        row.onPass = onPass;
        row.ownEntry = own;
        row.platformEntry = platform;
        List_Add<FloatingScoreData>(self->rows, row);
    }

    ManagedString* OwnLabel(ScoreListRoutine* self, ManagedString* kind)
    {
        return Game::Text(Game::Utf8(self->playerText) + kScoreRowSeparator + Game::Utf8(kind) + kScoreRowSuffix);
    }

    ManagedString* RowText(ManagedDictionary* row, const char* key)
    {
        return IsInst<ManagedString>(Hashtable_get_Item(row, Game::Text(key), nullptr), &::String_Class);
    }

    void ScoreList_OnScores(ScoreListRoutine* self, ManagedObjectHeader* scores, const MethodRecord*)
    {
        NullCheck(self);
        auto* list = static_cast<ManagedList*>(scores);
        ManagedString* localName = PlatformServices_GetLocalUserName(nullptr, nullptr);
        const int32_t count = list != nullptr ? List_get_Count(list) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* row = IsInst<ManagedDictionary>(List_get_Item<ManagedObjectHeader*>(list, i), &::Hashtable_Class);
            if (row == nullptr)
                continue;
            ManagedString* name = RowText(row, kScoreRowNameKey);
            ManagedString* text = RowText(row, kScoreRowScoreKey);
            int64_t value = 0;
            // A score that does not read as a number is left out instead of ending the list.
            if (text == nullptr ||
                Int64_TryParse_Style(nullptr, text, kScoreNumberStyle, CultureInfo_get_InvariantCulture(nullptr, nullptr), &value, nullptr) == 0)
            {
                Game::LogWarning(kUnreadableScoreMessage + Game::Utf8(text));
                continue;
            }
            if (name != nullptr && localName != nullptr && String_op_Equality(nullptr, name, localName, nullptr) != 0)
                self->platformScore = value;
            else
                AddRow(self, Game::Text(Game::Utf8(name) + kScoreRowNameSeparator), value, 0, 1, nullptr);
        }
        self->done = 1;
    }
    ManagedClassRecord* const s_ScoresParam[] = {&::Object_Class};
    MethodRecord s_ScoreListOnScores = WithParameterClasses(MakeMethod<&ScoreList_OnScores>("OnScores"), s_ScoresParam);

    void ScoreList_OnFailed(ScoreListRoutine* self, ManagedString* text, const MethodRecord*)
    {
        NullCheck(self);
        Game::LogWarning(kScoreListFailedMessage + Game::Utf8(text));
        self->done = 1;
    }
    MethodRecord s_ScoreListOnFailed = WithParameterClasses(MakeMethod<&ScoreList_OnFailed>("OnFailed"), s_TextParam);

    void FinishList(ScoreListRoutine* self)
    {
        if (self->platformScore > 0 && self->platformScore != self->best)
            AddRow(self, OwnLabel(self, self->platformText), self->platformScore, 1, 1, PlatformPassedCallback());
        self->state = 2;
        InvokeDelegate<void, ManagedObjectHeader*>(self->callback, self->rows);
    }

    ManagedBool ScoreList_MoveNext(ScoreListRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->entry = self->session->currentEntry;
            self->rows = static_cast<ManagedList*>(CreateInstanceOfClass(s_RowListClass));
            if (self->entry == nullptr || self->entry->hasLeaderboard == 0)
            {
                self->state = 2;
                InvokeDelegate<void, ManagedObjectHeader*>(self->callback, self->rows);
                return 0;
            }
            self->bestText = TextTable_Get(nullptr, Game::Text(kTextScoreBest), 1, nullptr);
            self->platformText = TextTable_Get(nullptr, Game::Text(kTextScoreLeaderboard), 1, nullptr);
            self->playerText = TextTable_Get(nullptr, Game::Text(kTextScoreYou), 1, nullptr);
            self->worldId = self->entry->location != nullptr ? WorldEntry_GetFileName(self->entry, nullptr) : nullptr;
            SaveData_GetWorldScores(nullptr, self->worldId, &self->periodBest, &self->best, nullptr);
            if (self->best > 0)
                AddRow(self, OwnLabel(self, self->bestText), self->best, 1, 0, BestPassedCallback());
            // Without platform services nobody is signed in.
            self->signedIn = Platform() && PlatformServices_HasLeaderboards(nullptr, nullptr) != 0 ? 1 : 0;
            if (self->signedIn == 0)
            {
                FinishList(self);
                return 0;
            }
            self->state = 1;
            PlatformServices_LoadScores(nullptr, self->entry, kScoreListTimeMode, kScoreListFirst, kScoreListLast, kScoreListScope,
                                        NewDelegate(&Action1_Class, self, &s_ScoreListOnScores),
                                        NewDelegate(&PlatformTextCallback_Class, self, &s_ScoreListOnFailed), nullptr);
        }
        if (self->state != 1)
            return 0;
        if (self->done == 0)
            return 1;
        FinishList(self);
        return 0;
    }

    // ---- the challenge timer ----
    struct ChallengeTimerRoutine : ManagedObjectHeader
    {
        GameSession_Instance* session;
        float waitStart;  // real time
        int32_t state;    // 0 read the time left, 1 after a request, 2 waiting
        ManagedObjectHeader* current;
    };

    ManagedBool ChallengeTimer_MoveNext(ChallengeTimerRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        for (;;)
        {
            if (self->state == 0)
            {
                self->state = 1;
                // Below -1: expired (exactly -1 is no challenge, which is not asked for).
                if (GameSession_GetChallengeTimeLeft(self->session, nullptr) < -1 && Platform())
                {
                    self->current = StartOn(self->session, PlatformServices_CreateLoadDailyChallengeRoutine(nullptr, GameSessionChallengeReceivedCallback(self->session),
                                                                                                          GameSessionChallengeFailedCallback(self->session), nullptr));
                    return 1;
                }
            }
            if (self->state == 1)
            {
                // Ten seconds of real time, so the renewal does not wait while the game is paused.
                self->waitStart = RealTime();
                self->state = 2;
                return 1;
            }
            if (RealTime() - self->waitStart < kChallengeTimerSeconds)
                return 1;
            self->state = 0;
        }
    }
    ManagedObjectHeader* ChallengeTimer_Current(ChallengeTimerRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }

    MethodRecord s_SyncMainMoveNext = MakeMethod<&SyncMain_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SyncMainCurrent = MakeMethod<&SyncMain_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_SyncWorldMoveNext = MakeMethod<&SyncWorld_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SyncWorldCurrent = MakeMethod<&SyncWorld_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_ScoreListMoveNext = MakeMethod<&ScoreList_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_ScoreListCurrent = MakeMethod<&NoCurrent>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_TimerMoveNext = MakeMethod<&ChallengeTimer_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_TimerCurrent = MakeMethod<&ChallengeTimer_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset[4] = {MakeMethod<&NotResettable>("Reset", kMethodVirtual), MakeMethod<&NotResettable>("Reset", kMethodVirtual),
                               MakeMethod<&NotResettable>("Reset", kMethodVirtual), MakeMethod<&NotResettable>("Reset", kMethodVirtual)};

}

ManagedDelegate* GameSessionChallengeReceivedCallback(GameSession_Instance* session)
{
    return NewDelegate(&PlatformResultCallback_Class, session, &s_ChallengeAnswered);
}

ManagedDelegate* GameSessionChallengeFailedCallback(GameSession_Instance* session)
{
    return NewDelegate(&PlatformTextCallback_Class, session, &s_ChallengeFailed);
}

ManagedObjectHeader* GameSession_SyncMainWorldScores(GameSession_Instance* self, ManagedBool force, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<SyncMainRoutine*>(NewManagedObject(&s_SyncMain_Class));
    routine->session = self;
    routine->force = force != 0 ? 1 : 0;
    return routine;
}

ManagedObjectHeader* GameSession_SyncWorldScore(GameSession_Instance* self, ManagedString* worldId, ManagedBool force, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<SyncWorldRoutine*>(NewManagedObject(&s_SyncWorld_Class));
    routine->session = self;
    routine->worldId = worldId;
    routine->force = force != 0 ? 1 : 0;
    return routine;
}

ManagedObjectHeader* GameSession_LoadScoreList(GameSession_Instance* self, ManagedDelegate* callback, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<ScoreListRoutine*>(NewManagedObject(&s_ScoreList_Class));
    routine->session = self;
    routine->callback = callback;
    return routine;
}

ManagedObjectHeader* GameSession_ChallengeTimerRoutine(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<ChallengeTimerRoutine*>(NewManagedObject(&s_ChallengeTimer_Class));
    routine->session = self;
    return routine;
}

void ResetGameSessionScoreStatics()
{
    ScorePasses_Statics* statics = Passes();
    statics->bestPassed = nullptr;
    statics->platformPassed = nullptr;
}

void DefineGameSessionScoreRoutines(ManagedImage* image)
{
    s_RowListClass = WidgetKit::ListClassOf(&FloatingScoreData_Class);
    using P = ScorePasses_Statics;
    ManagedClassBuilder(image, s_ScorePasses_Class, "", "GameSession/<ScorePasses>", &::Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .StaticField("bestPassed", offsetof(P, bestPassed), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticField("platformPassed", offsetof(P, platformPassed), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(P))
        .Method(s_BestPassed)
        .Method(s_PlatformBestPassed);

    using M = SyncMainRoutine;
    ManagedClassBuilder syncMain(image, s_SyncMain_Class, "", "GameSession/<SyncMainWorldScores>", &::Object_Class, sizeof(M));
    syncMain.Sealed()
        .Field("session", offsetof(M, session), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
        .Field("force", offsetof(M, force), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("world", offsetof(M, world), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(M, current), kTypeObject, &::Object_Class, kFieldAttrPrivate);
    Game::AddEnumerator(syncMain, s_SyncMainMoveNext, s_SyncMainCurrent, s_Reset[0]);

    using W = SyncWorldRoutine;
    ManagedClassBuilder syncWorld(image, s_SyncWorld_Class, "", "GameSession/<SyncWorldScore>", &::Object_Class, sizeof(W));
    syncWorld.Sealed()
        .Field("periodBest", offsetof(W, periodBest), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("best", offsetof(W, best), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("worldId", offsetof(W, worldId), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("exists", offsetof(W, exists), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("force", offsetof(W, force), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("entry", offsetof(W, entry), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("playedKey", offsetof(W, playedKey), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("state", offsetof(W, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("session", offsetof(W, session), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
        .Field("current", offsetof(W, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Method(s_SyncWorldOnScore);
    Game::AddEnumerator(syncWorld, s_SyncWorldMoveNext, s_SyncWorldCurrent, s_Reset[1]);

    using L = ScoreListRoutine;
    ManagedClassBuilder list(image, s_ScoreList_Class, "", "GameSession/<LoadScoreList>", &::Object_Class, sizeof(L));
    list.Sealed()
        .Field("entry", offsetof(L, entry), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("rows", offsetof(L, rows), kTypeGenericInst, s_RowListClass, kFieldAttrPrivate)
        .Field("bestText", offsetof(L, bestText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("platformText", offsetof(L, platformText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("playerText", offsetof(L, playerText), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("worldId", offsetof(L, worldId), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("periodBest", offsetof(L, periodBest), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("best", offsetof(L, best), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("platformScore", offsetof(L, platformScore), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("signedIn", offsetof(L, signedIn), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("done", offsetof(L, done), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("callback", offsetof(L, callback), kTypeClass, &Action1_Class, kFieldAttrPrivate)
        .Field("state", offsetof(L, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("session", offsetof(L, session), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
        .Method(s_ScoreListOnScores)
        .Method(s_ScoreListOnFailed);
    Game::AddEnumerator(list, s_ScoreListMoveNext, s_ScoreListCurrent, s_Reset[2]);

    using C = ChallengeTimerRoutine;
    ManagedClassBuilder timer(image, s_ChallengeTimer_Class, "", "GameSession/<ChallengeTimerRoutine>", &::Object_Class, sizeof(C));
    timer.Sealed()
        .Field("session", offsetof(C, session), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
        .Field("waitStart", offsetof(C, waitStart), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("state", offsetof(C, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(C, current), kTypeObject, &::Object_Class, kFieldAttrPrivate);
    Game::AddEnumerator(timer, s_TimerMoveNext, s_TimerCurrent, s_Reset[3]);
}
