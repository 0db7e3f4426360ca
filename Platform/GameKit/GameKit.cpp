#include "Platform/GameKit/GameKit.h"
#include <algorithm>
#include <map>
#include "Platform/Foundation/RunLoop.h"

namespace
{
    struct StoredScore
    {
        GKPlayer player;
        int64_t value;
        int64_t date;
    };

    struct Leaderboard
    {
        std::string title;
        std::vector<StoredScore> scores;
    };

    struct Service
    {
        bool installed = true;
        GameKitAuthenticationOutcome outcome = kGameKitSignsIn;
        std::string refusal;
        GKImagePtr photo;
        std::unique_ptr<UIViewController> loginView;
        std::vector<GameKitAchievementDefinition> definitions;
        std::map<std::string, GKAchievement> achievements;
        std::map<std::string, Leaderboard> leaderboards;
        std::vector<GKPlayer> friends;
        int64_t clock = 1000;
        std::string failEverything;
        int reports = 0;
        bool viewCreationFails = false;
        std::function<void(const char*, const std::string&)> undefinedListener;
    };

    Service& State()
    {
        static Service service;
        return service;
    }

    // Completions run on a later turn, never inside the call that asked.
    void Later(std::function<void()> work) { RunLoop::Main().DispatchAsync(std::move(work)); }

    std::shared_ptr<GKError> Error(int code, const std::string& text) { return std::make_shared<GKError>(GKError{code, text}); }

    // The answer to a request naming an achievement or leaderboard the service does not define.
    std::shared_ptr<GKError> Undefined(const char* kind, const std::string& identifier)
    {
        if (State().undefinedListener)
            State().undefinedListener(kind, identifier);
        return Error(GKErrorInvalidParameter, std::string("The requested ") + kind + " could not be found.");
    }

    // The error a call gets before it reaches its own checks.
    std::shared_ptr<GKError> CommonFailure(bool needsSignIn)
    {
        if (!State().failEverything.empty())
            return Error(GKErrorUnknown, State().failEverything);
        if (needsSignIn && !GKLocalPlayer::LocalPlayer().IsAuthenticated())
            return Error(GKErrorNotAuthenticated, "The requested operation could not be completed because local player has not been authenticated.");
        return nullptr;
    }

    const GameKitAchievementDefinition* FindDefinition(const std::string& identifier)
    {
        for (const GameKitAchievementDefinition& definition : State().definitions)
            if (definition.identifier == identifier)
                return &definition;
        return nullptr;
    }
}

struct GameKitServiceAccess
{
    static void SetAuthenticated(bool authenticated) { GKLocalPlayer::LocalPlayer().m_Authenticated = authenticated; }
    static void SetUnderage(bool underage) { GKLocalPlayer::LocalPlayer().m_Underage = underage; }
    static void CallHandler(UIViewController* view, std::shared_ptr<GKError> error)
    {
        auto handler = GKLocalPlayer::LocalPlayer().m_Handler;
        if (handler)
            handler(view, error.get());
    }
};

bool GameKitLoadFramework() { return State().installed; }

void GKPlayer::LoadPhotoForSize(int, std::function<void(GKImagePtr, const GKError*)> completion) const
{
    std::shared_ptr<GKError> failure = CommonFailure(false);
    GKImagePtr photo = playerID == GKLocalPlayer::LocalPlayer().playerID ? State().photo : nullptr;
    if (failure == nullptr && photo == nullptr)
        failure = Error(GKErrorUnknown, "The player has no photo.");
    Later([completion, photo, failure] { completion(photo, failure.get()); });
}

void GKPlayer::LoadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                                         std::function<void(const std::vector<GKPlayer>&, const GKError*)> completion)
{
    std::shared_ptr<GKError> failure = CommonFailure(true);
    std::vector<GKPlayer> players;
    if (failure == nullptr)
        for (const std::string& id : identifiers)
        {
            GKPlayer player;
            player.playerID = id;
            player.alias = id;
            // The service knows the aliases of the local player, of friends and of every player
            // with a stored score.
            if (id == GKLocalPlayer::LocalPlayer().playerID)
                player = GKLocalPlayer::LocalPlayer();
            for (const GKPlayer& known : State().friends)
                if (known.playerID == id)
                    player = known;
            for (const auto& [name, board] : State().leaderboards)
                for (const StoredScore& stored : board.scores)
                    if (stored.player.playerID == id)
                        player = stored.player;
            players.push_back(player);
        }
    Later([completion, players, failure] { completion(players, failure.get()); });
}

GKLocalPlayer& GKLocalPlayer::LocalPlayer()
{
    static GKLocalPlayer player;
    return player;
}

void GKLocalPlayer::SetAuthenticateHandler(std::function<void(UIViewController*, const GKError*)> handler)
{
    m_Handler = std::move(handler);
    if (!m_Handler)
        return;
    Later([] {
        Service& service = State();
        if (!service.failEverything.empty())
            return GameKitServiceAccess::CallHandler(nullptr, Error(GKErrorUnknown, service.failEverything));
        switch (service.outcome)
        {
            case kGameKitSignsIn:
                GameKitServiceAccess::SetAuthenticated(true);
                return GameKitServiceAccess::CallHandler(nullptr, nullptr);
            case kGameKitRefuses:
                GameKitServiceAccess::SetAuthenticated(false);
                return GameKitServiceAccess::CallHandler(nullptr, Error(GKErrorCancelled, service.refusal.empty() ? "The requested operation has been cancelled." : service.refusal));
            case kGameKitShowsLogin:
                service.loginView.reset(new UIViewController());
                return GameKitServiceAccess::CallHandler(service.loginView.get(), nullptr);
        }
    });
}

void GKLocalPlayer::LoadFriendPlayers(std::function<void(const std::vector<GKPlayer>&, const GKError*)> completion) const
{
    std::shared_ptr<GKError> failure = CommonFailure(true);
    const std::vector<GKPlayer> friends = failure == nullptr ? State().friends : std::vector<GKPlayer>();
    Later([completion, friends, failure] { completion(friends, failure.get()); });
}

void GKScore::ReportScores(const std::vector<GKScore>& scores, std::function<void(const GKError*)> completion)
{
    std::shared_ptr<GKError> failure = CommonFailure(true);
    for (const GKScore& score : scores)
        if (failure == nullptr && State().leaderboards.count(score.leaderboardIdentifier) == 0)
            failure = Undefined("leaderboard", score.leaderboardIdentifier);
    if (failure == nullptr)
        for (const GKScore& score : scores)
        {
            StoredScore stored{GKLocalPlayer::LocalPlayer(), score.value, State().clock};
            std::vector<StoredScore>& list = State().leaderboards[score.leaderboardIdentifier].scores;
            list.erase(std::remove_if(list.begin(), list.end(), [&](const StoredScore& s) { return s.player.playerID == stored.player.playerID && s.value <= stored.value; }),
                       list.end());
            if (std::none_of(list.begin(), list.end(), [&](const StoredScore& s) { return s.player.playerID == stored.player.playerID; }))
                list.push_back(stored);
            ++State().reports;
        }
    Later([completion, failure] { completion(failure.get()); });
}

void GKAchievement::Report(std::function<void(const GKError*)> completion) const
{
    std::shared_ptr<GKError> failure = CommonFailure(true);
    if (failure == nullptr && FindDefinition(identifier) == nullptr)
        failure = Undefined("achievement", identifier);
    if (failure == nullptr)
    {
        GKAchievement stored = *this;
        stored.percentComplete = std::clamp(percentComplete, 0.0, 100.0);
        stored.completed = stored.percentComplete >= 100.0;
        stored.lastReportedDate = State().clock;
        State().achievements[identifier] = stored;
        ++State().reports;
    }
    Later([completion, failure] { completion(failure.get()); });
}

void GKAchievement::LoadAchievements(std::function<void(const std::vector<std::shared_ptr<GKAchievement>>&, const GKError*)> completion)
{
    std::shared_ptr<GKError> failure = CommonFailure(true);
    std::vector<std::shared_ptr<GKAchievement>> list;
    if (failure == nullptr)
        for (const auto& entry : State().achievements)
            list.push_back(std::make_shared<GKAchievement>(entry.second));
    Later([completion, list, failure] { completion(list, failure.get()); });
}

void GKAchievement::ResetAchievements(std::function<void(const GKError*)> completion)
{
    std::shared_ptr<GKError> failure = CommonFailure(true);
    if (failure == nullptr)
        State().achievements.clear();
    Later([completion, failure] { completion(failure.get()); });
}

void GKAchievementDescription::LoadImage(std::function<void(GKImagePtr, const GKError*)> completion) const
{
    std::shared_ptr<GKError> failure = CommonFailure(false);
    GKImagePtr picture = image;
    if (failure == nullptr && picture == nullptr)
        failure = Error(GKErrorUnknown, "The achievement has no image.");
    Later([completion, picture, failure] { completion(picture, failure.get()); });
}

void GKAchievementDescription::LoadAchievementDescriptions(std::function<void(const std::vector<GKAchievementDescription>&, const GKError*)> completion)
{
    std::shared_ptr<GKError> failure = CommonFailure(true);
    std::vector<GKAchievementDescription> list;
    if (failure == nullptr)
        for (const GameKitAchievementDefinition& d : State().definitions)
        {
            GKAchievementDescription description;
            description.identifier = d.identifier;
            description.title = d.title;
            description.achievedDescription = d.achievedDescription;
            description.unachievedDescription = d.unachievedDescription;
            description.hidden = d.hidden;
            description.maximumPoints = d.maximumPoints;
            list.push_back(description);
        }
    Later([completion, list, failure] { completion(list, failure.get()); });
}

void GKLeaderboard::LoadScores(std::function<void(const std::vector<GKScore>&, const GKError*)> completion)
{
    std::shared_ptr<GKError> failure = CommonFailure(true);
    auto board = State().leaderboards.find(identifier);
    if (failure == nullptr && board == State().leaderboards.end())
        failure = Undefined("leaderboard", identifier);
    std::vector<GKScore> result;
    if (failure == nullptr)
    {
        std::vector<StoredScore> sorted = board->second.scores;
        std::stable_sort(sorted.begin(), sorted.end(), [](const StoredScore& a, const StoredScore& b) { return a.value > b.value; });
        m_Title = board->second.title;
        m_LocalPlayerScore.reset();
        // Every score keeps its rank on the whole board; a load for some players takes theirs
        // and counts the range over them.
        int64_t taken = 0;
        for (size_t i = 0; i < sorted.size(); ++i)
        {
            if (!playerIDs.empty() && std::find(playerIDs.begin(), playerIDs.end(), sorted[i].player.playerID) == playerIDs.end())
                continue;
            GKScore score(identifier);
            score.value = sorted[i].value;
            score.formattedValue = std::to_string(sorted[i].value);
            score.date = sorted[i].date;
            score.rank = int64_t(i) + 1;
            score.player = sorted[i].player;
            if (score.player.playerID == GKLocalPlayer::LocalPlayer().playerID)
                m_LocalPlayerScore = std::make_shared<GKScore>(score);
            const int64_t position = ++taken;
            if (position >= rangeLocation && position < rangeLocation + rangeLength)
                result.push_back(score);
        }
        m_MaxRange = taken;
    }
    *m_Loading = true;
    std::shared_ptr<bool> loading = m_Loading;
    Later([completion, result, failure, loading] {
        *loading = false;
        completion(result, failure.get());
    });
}

// ---- Test controls -----------------------------------------------------------------------------

void GameKitResetForTests()
{
    State() = Service();
    GKLocalPlayer& local = GKLocalPlayer::LocalPlayer();
    local.SetAuthenticateHandler(nullptr);
    GameKitServiceAccess::SetAuthenticated(false);
    GameKitSetLocalPlayerForTests("G:1", "Player One", false);
}

void GameKitSetInstalledForTests(bool installed) { State().installed = installed; }

void GameKitSetUndefinedListenerForTests(std::function<void(const char* kind, const std::string& identifier)> listener)
{
    State().undefinedListener = std::move(listener);
}

void GameKitSetLocalPlayerForTests(const std::string& playerID, const std::string& alias, bool underage)
{
    GKLocalPlayer::LocalPlayer().playerID = playerID;
    GKLocalPlayer::LocalPlayer().alias = alias;
    GameKitServiceAccess::SetUnderage(underage);
}

void GameKitSetPhotoForTests(GKImagePtr photo) { State().photo = std::move(photo); }

void GameKitSetAuthenticationOutcomeForTests(GameKitAuthenticationOutcome outcome, const std::string& error)
{
    State().outcome = outcome;
    State().refusal = error;
}

void GameKitFinishLoginForTests(bool signedIn)
{
    if (State().loginView == nullptr)
        return;
    GameKitServiceAccess::SetAuthenticated(signedIn);
    Later([signedIn] {
        GameKitServiceAccess::CallHandler(nullptr, signedIn ? nullptr : Error(GKErrorCancelled, "The requested operation has been cancelled."));
        State().loginView.reset();
    });
}

UIViewController* GameKitLoginViewForTests() { return State().loginView.get(); }
void GameKitDefineAchievementForTests(const GameKitAchievementDefinition& definition) { State().definitions.push_back(definition); }
void GameKitDefineLeaderboardForTests(const std::string& identifier, const std::string& title) { State().leaderboards[identifier].title = title; }
void GameKitAddFriendForTests(const GKPlayer& player) { State().friends.push_back(player); }

void GameKitAddScoreForTests(const std::string& leaderboard, const GKPlayer& player, int64_t value)
{
    State().leaderboards[leaderboard].scores.push_back(StoredScore{player, value, State().clock});
}

void GameKitSetClockForTests(int64_t secondsSince1970) { State().clock = secondsSince1970; }
void GameKitFailEverythingForTests(const std::string& error) { State().failEverything = error; }

double GameKitReportedPercentForTests(const std::string& identifier)
{
    auto found = State().achievements.find(identifier);
    return found != State().achievements.end() ? found->second.percentComplete : -1.0;
}

int GameKitReportCountForTests() { return State().reports; }

std::shared_ptr<GKGameCenterViewController> GKGameCenterViewController::Create()
{
    if (State().viewCreationFails)
        return nullptr;
    return std::make_shared<GKGameCenterViewController>();
}

void GameKitFailViewCreationForTests(bool fails) { State().viewCreationFails = fails; }

bool GameKitCloseGameCenterViewForTests()
{
    UIWindow* window = UIWindow::KeyWindow();
    UIViewController* root = window != nullptr ? window->GetRootViewController() : nullptr;
    auto* view = root != nullptr ? dynamic_cast<GKGameCenterViewController*>(root->GetPresentedViewController()) : nullptr;
    if (view == nullptr || view->gameCenterDelegate == nullptr)
        return false;
    view->gameCenterDelegate->GameCenterViewControllerDidFinish(view);
    return true;
}
