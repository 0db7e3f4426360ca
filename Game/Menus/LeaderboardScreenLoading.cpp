// LeaderboardScreen's opening and page loading: two coroutines over the platform services, and
// the actions through which the platform's answers reach them (the loading flag is the hand-over).
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/LeaderboardScreen.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitWidgets.h"

using namespace VexelEngine;

ManagedClassRecord LeaderboardLoadRequest_Class;

namespace
{
    using Screen = LeaderboardScreen_Instance;

    ManagedClassRecord s_Open_Class;
    ManagedClassRecord s_Load_Class;

    // The kit's message box kinds the opening uses: the second button only, and the one-button notice.
    constexpr int32_t kWaitBoxKind = 5;
    constexpr int32_t kNoticeBoxKind = 0;

    void OnRankFound(Screen* self, int32_t rank, int64_t, const MethodRecord*) { LeaderboardScreen_SetMyRank(self, rank, nullptr); }

    ManagedClassRecord* const s_Object[] = {&::Object_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Rank[] = {&::Int32_Class};
    ManagedClassRecord* const s_RankParams[] = {&::Int32_Class, &::Int64_Class};
    MethodRecord s_OpenRoutine = WithParameterClasses(MakeMethod<&LeaderboardScreen_OpenRoutine>(kLeaderboardOpenRoutine, 0, &::IEnumerator_Class), s_Object);
    MethodRecord s_LoadRoutine = WithParameterClasses(MakeMethod<&LeaderboardScreen_LoadRoutine>(kLeaderboardLoadRoutine, 0, &::IEnumerator_Class), s_Object);
    MethodRecord s_OnOpenCancelled = MakeMethod<&LeaderboardScreen_OnOpenCancelled>("OnOpenCancelled");
    MethodRecord s_OnOpenLoaded = MakeMethod<&LeaderboardScreen_OnOpenLoaded>("OnOpenLoaded");
    MethodRecord s_OnOpenFailed = WithParameterClasses(MakeMethod<&LeaderboardScreen_OnOpenFailed>("OnOpenFailed"), s_Text);
    MethodRecord s_SetMyRank = WithParameterClasses(MakeMethod<&LeaderboardScreen_SetMyRank>("SetMyRank"), s_Rank);
    MethodRecord s_OnRankFound = WithParameterClasses(MakeMethod<&OnRankFound>("OnRankFound"), s_RankParams);
    MethodRecord s_OnScoresLoaded = WithParameterClasses(MakeMethod<&LeaderboardScreen_OnScoresLoaded>("OnScoresLoaded"), s_Object);
    MethodRecord s_OnScoresFailed = WithParameterClasses(MakeMethod<&LeaderboardScreen_OnScoresFailed>("OnScoresFailed"), s_Text);

    bool SignedIn() { return PlatformServices_IsAuthenticated(nullptr, nullptr) != 0; }
    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session : nullptr;
    }
    bool HasChallenge() { return Session() != nullptr && Session()->challenge != nullptr; }

    void ShowBox(const char* text, int32_t kind, ManagedDelegate* second)
    {
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        if (WidgetKit::Alive(hub) && WidgetKit::Alive(hub->messageBox))
            MenuHub_ShowMessageBox(hub, Game::Text(kLeaderboardBoxTitle), Game::Text(text), kind, nullptr, second, nullptr, nullptr);
    }
    void HideBoxes()
    {
        if (MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr); WidgetKit::Alive(hub))
            MenuHub_HideMessageBoxes(hub, nullptr);
    }

    void AddView(Screen* self, int32_t scope, int32_t kind, const char* title)
    {
        auto* view = static_cast<LeaderboardBoardView_Instance*>(NewManagedObject(&LeaderboardBoardView_Class));
        view->scope = scope;
        view->kind = kind;
        view->title = Game::Text(title);
        List_Add<LeaderboardBoardView_Instance*>(self->boardViews, view);
    }

    // ---- the opening ----
    struct OpenRoutine : ManagedObjectHeader
    {
        Screen* screen;
        WorldEntry_Instance* world;
        ManagedBool secondScope;  // the friends' boards are offered
        ManagedObjectHeader* current;
        int32_t state;  // 0 sign-in, 1 challenge record, 2 first load started, 3 waiting, 4 finished
    };

    ManagedBool Open_MoveNext(OpenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Screen* screen = self->screen;
        self->current = nullptr;
        if (self->state == 0)
        {
            GameObject_SetActive(WidgetKit::GameObjectOf(screen), 1, nullptr);
            MenuSetActive(screen->listPanel, false);
            screen->openCancelled = 0;
            ShowBox(kLeaderboardWaitText, kWaitBoxKind, NewDelegate(&UiCallback_Class, screen, &s_OnOpenCancelled));
            self->state = 1;
            if (PlatformServices_IsAvailable(nullptr, nullptr) != 0 && !SignedIn())
            {
                self->current = MonoBehaviour_StartCoroutine(screen, PlatformServices_CreateAuthenticateRoutine(nullptr, nullptr), nullptr);
                return 1;
            }
        }
        if (self->state == 1)
        {
            self->state = 2;
            if (GameSession_Instance* session = Session(); session != nullptr && session->challenge == nullptr)
            {
                self->current = MonoBehaviour_StartCoroutine(screen, PlatformServices_CreateLoadDailyChallengeRoutine(nullptr, GameSessionChallengeReceivedCallback(session),
                                                                                                                      GameSessionChallengeFailedCallback(session), nullptr),
                                                             nullptr);
                return 1;
            }
        }
        if (self->state == 2)
        {
            if (!HasChallenge() || !SignedIn())
            {
                ShowBox(kLeaderboardUnavailableText, kNoticeBoxKind, nullptr);
                GameObject_SetActive(WidgetKit::GameObjectOf(screen), 0, nullptr);
                self->state = 4;
                return 0;
            }
            screen->boardIndex = 0;
            screen->leaderboardWorld = self->world;
            if (WidgetKit::Alive(screen->leaderboardTitleLabel))
                UILabel_set_text(screen->leaderboardTitleLabel, self->world != nullptr ? self->world->title : Game::Text(""), nullptr);
            screen->dayOffset = 0;
            LeaderboardScreen_ResetToToday(screen, nullptr);
            self->secondScope = PlatformServices_HasLeaderboards(nullptr, nullptr);
            List_Clear<LeaderboardBoardView_Instance*>(screen->boardViews);
            AddView(screen, 0, 1, kLeaderboardBoardTitles[0]);
            if (self->secondScope != 0)
                AddView(screen, 1, 1, kLeaderboardBoardTitles[1]);
            AddView(screen, 0, 0, kLeaderboardBoardTitles[2]);
            if (self->secondScope != 0)
                AddView(screen, 1, 0, kLeaderboardBoardTitles[3]);
            screen->firstLoadDone = 0;
            screen->openError = Game::Text("");
            self->state = 3;
            MonoBehaviour_StartCoroutine_NameValue(screen, Game::Text(kLeaderboardLoadRoutine),
                                                   NewLeaderboardLoadRequest(NewDelegate(&UiCallback_Class, screen, &s_OnOpenLoaded),
                                                                             NewDelegate(&Action1_Class, screen, &s_OnOpenFailed), true),
                                                   nullptr);
        }
        if (self->state != 3)
            return 0;
        if (screen->loading != 0)
        {
            if (screen->openCancelled == 0)
                return 1;
            MonoBehaviour_StopCoroutine_Name(screen, Game::Text(kLeaderboardLoadRoutine), nullptr);
            screen->loading = 0;
            GameObject_SetActive(WidgetKit::GameObjectOf(screen), 0, nullptr);
            self->state = 4;
            return 0;
        }
        self->state = 4;
        if (screen->firstLoadDone != 0)
        {
            HideBoxes();
            MenuSetActive(screen->listPanel, true);
            // The screen is active, so the show below runs OnShowAgain: it must keep this page.
            screen->keepPageOnShow = 1;
            LeaderboardScreen_Open(screen, nullptr);
            screen->keepPageOnShow = 0;
            LeaderboardScreen_UpdateDateLabel(screen, nullptr);
            Game::Log(kLeaderboardOpenedLog + std::to_string(screen->firstRank));
            return 0;
        }
        GameObject_SetActive(WidgetKit::GameObjectOf(screen), 0, nullptr);
        HideBoxes();
        ShowBox((kLeaderboardFailedPrefix + Game::Utf8(screen->openError)).c_str(), kNoticeBoxKind, nullptr);
        return 0;
    }
    ManagedObjectHeader* Open_Current(OpenRoutine* self, const MethodRecord*) { return self->current; }

    // ---- one page ----
    struct LoadRoutine : ManagedObjectHeader
    {
        Screen* screen;
        LeaderboardLoadRequest_Instance* request;
        ManagedObjectHeader* current;
        int32_t state;  // 0 sign-in, 1 rank search, 2 page request, 3 waiting, 4 finished
    };

    ManagedBool Load_MoveNext(LoadRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Screen* screen = self->screen;
        self->current = nullptr;
        if (self->state == 0)
        {
            screen->loading = 1;
            screen->loadedAction = self->request->loadedAction;
            screen->failedAction = self->request->failedAction;
            self->state = 1;
            if (!SignedIn())
            {
                self->current = MonoBehaviour_StartCoroutine(screen, PlatformServices_CreateAuthenticateRoutine(nullptr, nullptr), nullptr);
                return 1;
            }
        }
        if (self->state == 1)
        {
            LeaderboardScreen_ClearList(screen, nullptr);
            LeaderboardScreen_UpdateDateLabel(screen, nullptr);
            const int32_t views = screen->boardViews != nullptr ? List_get_Count(screen->boardViews) : 0;
            MenuSetActive(screen->nextBoardArrow, screen->boardIndex < views - 1);
            MenuSetActive(screen->previousBoardArrow, screen->boardIndex > 0);
            if (WidgetKit::Alive(screen->boardTitleLabel))
                UILabel_set_text(screen->boardTitleLabel, LeaderboardScreen_GetBoardTitle(screen, nullptr), nullptr);
            self->state = 2;
            if (self->request->findMyRank != 0)
            {
                screen->myRank = 0;
                ManagedDelegate* found = NewDelegate(&::MulticastDelegate_Class, screen, &s_OnRankFound);
                self->current = MonoBehaviour_StartCoroutine(
                    screen, PlatformServices_CreateLoadPlayerRankRoutine(nullptr, screen->leaderboardWorld, LeaderboardScreen_GetBoardKind(screen, nullptr), found, nullptr), nullptr);
                return 1;
            }
        }
        if (self->state == 2)
        {
            if (self->request->findMyRank != 0)
                screen->firstRank = LeaderboardScreen_PageStart(screen->myRank);
            screen->lastRank = screen->firstRank + kLeaderboardPageSize - 1;
            self->state = 3;
            // The platform's page runs after its first argument up to its last: ranks first to
            // last asks for (first - 1, last).
            PlatformServices_LoadScores(nullptr, screen->leaderboardWorld, LeaderboardScreen_GetBoardKind(screen, nullptr), screen->firstRank - 1, screen->lastRank,
                                        LeaderboardScreen_GetBoardScope(screen, nullptr), NewDelegate(&Action1_Class, screen, &s_OnScoresLoaded),
                                        NewDelegate(&Action1_Class, screen, &s_OnScoresFailed), nullptr);
        }
        if (self->state != 3)
            return 0;
        if (screen->loading != 0)
            return 1;
        self->state = 4;
        return 0;
    }
    ManagedObjectHeader* Load_Current(LoadRoutine* self, const MethodRecord*) { return self->current; }

    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_OpenMoveNext = MakeMethod<&Open_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_OpenCurrent = MakeMethod<&Open_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_LoadMoveNext = MakeMethod<&Load_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_LoadCurrent = MakeMethod<&Load_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset[2] = {MakeMethod<&Routine_Reset>("Reset", kMethodVirtual), MakeMethod<&Routine_Reset>("Reset", kMethodVirtual)};

}

int32_t LeaderboardScreen_PageStart(int32_t rank)
{
    // The page that holds the rank: ranks 1 to 50 open the first page, 51 to 100 the second.
    return rank <= 0 ? 1 : kLeaderboardPageSize * ((rank - 1) / kLeaderboardPageSize) + 1;
}

LeaderboardLoadRequest_Instance* NewLeaderboardLoadRequest(ManagedDelegate* loadedAction, ManagedDelegate* failedAction, bool findMyRank)
{
    auto* request = static_cast<LeaderboardLoadRequest_Instance*>(NewManagedObject(&LeaderboardLoadRequest_Class));
    request->loadedAction = loadedAction;
    request->failedAction = failedAction;
    request->findMyRank = findMyRank ? 1 : 0;
    return request;
}

ManagedObjectHeader* LeaderboardScreen_OpenRoutine(Screen* self, ManagedObjectHeader* world, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<OpenRoutine*>(NewManagedObject(&s_Open_Class));
    routine->screen = self;
    routine->world = static_cast<WorldEntry_Instance*>(CastClass(world, &WorldEntry_Class));
    return routine;
}

ManagedObjectHeader* LeaderboardScreen_LoadRoutine(Screen* self, ManagedObjectHeader* request, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<LoadRoutine*>(NewManagedObject(&s_Load_Class));
    routine->screen = self;
    routine->request = static_cast<LeaderboardLoadRequest_Instance*>(CastClass(request, &LeaderboardLoadRequest_Class));
    // A start by name without a request loads as RestartLoad does.
    if (routine->request == nullptr)
        routine->request = NewLeaderboardLoadRequest(nullptr, nullptr, false);
    return routine;
}

void LeaderboardScreen_OpenDaily(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    WorldEntry_Instance* world = session != nullptr ? GameSession_FindMainWorld(session, Game::Text(kScoredWorldIds[0]), nullptr) : nullptr;
    if (world == nullptr || world->hasLeaderboard == 0)
    {
        Game::LogWarning(kLeaderboardNoWorldLog);
        return;
    }
    // The routine runs on the screen, which must be active to run it.
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 1, nullptr);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kLeaderboardOpenRoutine), nullptr);
    MonoBehaviour_StartCoroutine_NameValue(self, Game::Text(kLeaderboardOpenRoutine), world, nullptr);
}

void LeaderboardScreen_OnOpenCancelled(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    self->openCancelled = 1;
}

void LeaderboardScreen_OnOpenLoaded(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    self->firstLoadDone = 1;
    Game::Log(kLeaderboardFirstLoadLog);
}

void LeaderboardScreen_OnOpenFailed(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    self->openError = text != nullptr ? text : Game::Text("");
}

void LeaderboardScreen_SetMyRank(Screen* self, int32_t rank, const MethodRecord*)
{
    NullCheck(self);
    self->myRank = rank;
}

void LeaderboardScreen_OnScoresLoaded(Screen* self, ManagedObjectHeader* rows, const MethodRecord*)
{
    NullCheck(self);
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 1, nullptr);
    MenuSetActive(self->listPanel, true);
    LeaderboardScreen_FillList(self, static_cast<ManagedList*>(IsInst(rows, &::ArrayList_Class)), nullptr);
    LeaderboardScreen_DisableMatchingRows(self, nullptr);
    if (self->loadedAction != nullptr)
        UiCallback_Invoke(self->loadedAction, nullptr);
    self->loading = 0;
}

void LeaderboardScreen_OnScoresFailed(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    LeaderboardScreen_SetStatus(self, Game::Text(kLeaderboardFailedPrefix + Game::Utf8(text)), nullptr);
    if (self->failedAction != nullptr)
        InvokeDelegate<void, ManagedString*>(self->failedAction, text != nullptr ? text : Game::Text(""));
    self->loading = 0;
}

void AddLeaderboardLoadingMethods(ManagedClassBuilder& builder)
{
    builder.Method(s_OpenRoutine)
        .Method(s_LoadRoutine)
        .Method(s_OnOpenCancelled)
        .Method(s_OnOpenLoaded)
        .Method(s_OnOpenFailed)
        .Method(s_SetMyRank)
        .Method(s_OnRankFound)
        .Method(s_OnScoresLoaded)
        .Method(s_OnScoresFailed);
}

void DefineLeaderboardLoadingClasses(ManagedImage* image)
{
    using Q = LeaderboardLoadRequest_Instance;
    ManagedClassBuilder(image, LeaderboardLoadRequest_Class, "", "LeaderboardLoadRequest", &::Object_Class, sizeof(Q))
        .Field("loadedAction", offsetof(Q, loadedAction), kTypeClass, &::MulticastDelegate_Class)
        .Field("failedAction", offsetof(Q, failedAction), kTypeClass, &::MulticastDelegate_Class)
        .Field("findMyRank", offsetof(Q, findMyRank), kTypeBoolean, &::Boolean_Class);
    using O = OpenRoutine;
    ManagedClassBuilder open(image, s_Open_Class, "", "LeaderboardScreen/<OpenRoutine>", &::Object_Class, sizeof(O));
    open.Sealed()
        .Field("screen", offsetof(O, screen), kTypeClass, &LeaderboardScreen_Class, kFieldAttrPrivate)
        .Field("world", offsetof(O, world), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("secondScope", offsetof(O, secondScope), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("current", offsetof(O, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("state", offsetof(O, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
    Game::AddEnumerator(open, s_OpenMoveNext, s_OpenCurrent, s_Reset[0]);
    using L = LoadRoutine;
    ManagedClassBuilder load(image, s_Load_Class, "", "LeaderboardScreen/<LoadRoutine>", &::Object_Class, sizeof(L));
    load.Sealed()
        .Field("screen", offsetof(L, screen), kTypeClass, &LeaderboardScreen_Class, kFieldAttrPrivate)
        .Field("request", offsetof(L, request), kTypeClass, &LeaderboardLoadRequest_Class, kFieldAttrPrivate)
        .Field("current", offsetof(L, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("state", offsetof(L, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
    Game::AddEnumerator(load, s_LoadMoveNext, s_LoadCurrent, s_Reset[1]);
}
