// GameKit, loaded at run time: the local player and its authentication, other players, scores and
// leaderboards, achievements and their descriptions, and the Game Center view controller. Behind
// the classes stands a local service that tests drive: whether the framework is installed, the
// local player, how the next authentication ends (signed in, refused with an error, or through the
// login view the test then finishes), the achievements the game defines, and the scores stored.
// Nothing contacts a network. Completion handlers run on the main run loop's next turn, as the
// platform's may run on any thread at any later time. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/UIKit/UIViewController.h"

struct GKError
{
    int code;
    std::string localizedDescription;
};

enum GKErrorCode
{
    GKErrorUnknown = 1,
    GKErrorCancelled = 2,
    GKErrorNotAuthenticated = 6,
    GKErrorInvalidParameter = 17
};

// An image the service hands out (a UIImage): its size in points and its PNG representation.
struct GKImage
{
    double width = 0, height = 0;
    std::vector<uint8_t> png;
};
typedef std::shared_ptr<const GKImage> GKImagePtr;

// NSBundle bundleWithPath: "/System/Library/Frameworks/GameKit.framework" followed by load: false
// when the framework is not installed (tests decide).
bool GameKitLoadFramework();

class GKPlayer
{
public:
    std::string playerID;
    std::string alias;
    // The photo of the small size (0) or the normal size (1); the service may answer an image, an
    // error, or both.
    void LoadPhotoForSize(int size, std::function<void(GKImagePtr, const GKError*)> completion) const;
    // GKPlayer loadPlayersForIdentifiers:withCompletionHandler:
    static void LoadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                                          std::function<void(const std::vector<GKPlayer>&, const GKError*)> completion);
};

class GKLocalPlayer : public GKPlayer
{
public:
    static GKLocalPlayer& LocalPlayer();
    bool IsAuthenticated() const { return m_Authenticated; }
    bool IsUnderage() const { return m_Underage; }
    // The platform calls the handler whenever authentication changes: with a view controller to
    // present for the login, or without one once the outcome is known (error or none).
    void SetAuthenticateHandler(std::function<void(UIViewController*, const GKError*)> handler);
    void LoadFriendPlayers(std::function<void(const std::vector<GKPlayer>&, const GKError*)> completion) const;

private:
    friend struct GameKitServiceAccess;
    bool m_Authenticated = false;
    bool m_Underage = false;
    std::function<void(UIViewController*, const GKError*)> m_Handler;
};

class GKScore
{
public:
    GKScore() = default;
    explicit GKScore(const std::string& leaderboardIdentifier) : leaderboardIdentifier(leaderboardIdentifier) {}
    std::string leaderboardIdentifier;
    int64_t value = 0;
    std::string formattedValue;
    int64_t date = 0;  // seconds since 1970
    int64_t rank = 0;
    GKPlayer player;
    // GKScore reportScores:withCompletionHandler: an unknown leaderboard or a player not signed in
    // fails the whole report.
    static void ReportScores(const std::vector<GKScore>& scores, std::function<void(const GKError*)> completion);
};

class GKAchievement
{
public:
    GKAchievement() = default;
    explicit GKAchievement(const std::string& identifier) : identifier(identifier) {}
    std::string identifier;
    double percentComplete = 0;
    bool completed = false;
    bool hidden = false;
    int64_t lastReportedDate = 0;
    bool showsCompletionBanner = false;
    // reportAchievementWithCompletionHandler: an identifier the game does not define fails.
    void Report(std::function<void(const GKError*)> completion) const;
    static void LoadAchievements(std::function<void(const std::vector<std::shared_ptr<GKAchievement>>&, const GKError*)> completion);
    static void ResetAchievements(std::function<void(const GKError*)> completion);
};

class GKAchievementDescription
{
public:
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int64_t maximumPoints = 0;
    GKImagePtr image;
    void LoadImage(std::function<void(GKImagePtr, const GKError*)> completion) const;
    static void LoadAchievementDescriptions(std::function<void(const std::vector<GKAchievementDescription>&, const GKError*)> completion);
};

class GKLeaderboard
{
public:
    GKLeaderboard() = default;
    // initWithPlayers: scores of these players only.
    explicit GKLeaderboard(const std::vector<std::string>& playerIDs) : playerIDs(playerIDs) {}
    std::string identifier;
    int timeScope = 2;    // 0 today, 1 week, 2 all time
    int playerScope = 0;  // 0 global, 1 friends
    int64_t rangeLocation = 1, rangeLength = 10;
    std::vector<std::string> playerIDs;
    bool IsLoading() const { return *m_Loading; }
    // Results: the scores of the range, best first, ranked from 1; the local player's score, the
    // number of scores and the title come with them.
    void LoadScores(std::function<void(const std::vector<GKScore>&, const GKError*)> completion);
    const std::shared_ptr<GKScore>& LocalPlayerScore() const { return m_LocalPlayerScore; }
    int64_t MaxRange() const { return m_MaxRange; }
    const std::string& Title() const { return m_Title; }

private:
    std::shared_ptr<bool> m_Loading = std::make_shared<bool>(false);
    std::shared_ptr<GKScore> m_LocalPlayerScore;
    int64_t m_MaxRange = 0;
    std::string m_Title;
};

class GKGameCenterViewControllerDelegate;

class GKGameCenterViewController : public UIViewController
{
public:
    // alloc + init: null when the system gives no controller (GameKitFailViewCreationForTests).
    static std::shared_ptr<GKGameCenterViewController> Create();

    int viewState = 0;  // 0 leaderboards, 1 achievements
    std::string leaderboardIdentifier;
    GKGameCenterViewControllerDelegate* gameCenterDelegate = nullptr;
};

class GKGameCenterViewControllerDelegate
{
public:
    virtual ~GKGameCenterViewControllerDelegate() = default;
    virtual void GameCenterViewControllerDidFinish(GKGameCenterViewController* controller) = 0;
};

// ---- The service behind the classes (tests) ------------------------------------------------------

struct GameKitAchievementDefinition
{
    std::string identifier, title, achievedDescription, unachievedDescription;
    bool hidden = false;
    int64_t maximumPoints = 0;
};

enum GameKitAuthenticationOutcome
{
    kGameKitSignsIn,
    kGameKitRefuses,
    kGameKitShowsLogin
};

// Back to an installed framework, a signed-out local player "G:1" ("Player One"), no achievements,
// no leaderboards, no friends; the service clock at 1000 seconds after 1970.
void GameKitResetForTests();
void GameKitSetInstalledForTests(bool installed);
void GameKitSetLocalPlayerForTests(const std::string& playerID, const std::string& alias, bool underage);
void GameKitSetPhotoForTests(GKImagePtr photo);
// How the next authentication ends; a refusal carries that error text.
void GameKitSetAuthenticationOutcomeForTests(GameKitAuthenticationOutcome outcome, const std::string& error = std::string());
// The login view shown for kGameKitShowsLogin finishes: signed in or cancelled.
void GameKitFinishLoginForTests(bool signedIn);
// The controller currently asking the user to sign in, if any.
UIViewController* GameKitLoginViewForTests();
// From now on the Game Center view cannot be created (GKGameCenterViewController::Create answers
// null), or again can.
void GameKitFailViewCreationForTests(bool fails);
// The player closes the Game Center view shown on the key window's root controller: its
// game-center delegate hears it. False when no such view is shown or it has no delegate.
bool GameKitCloseGameCenterViewForTests();
void GameKitDefineAchievementForTests(const GameKitAchievementDefinition& definition);
void GameKitDefineLeaderboardForTests(const std::string& identifier, const std::string& title);
// Hears each request that names an achievement or leaderboard the service does not define (kind
// "achievement" or "leaderboard"), before its failure is answered; an empty function: none.
void GameKitSetUndefinedListenerForTests(std::function<void(const char* kind, const std::string& identifier)> listener);
void GameKitAddFriendForTests(const GKPlayer& player);
// A score stored for another player.
void GameKitAddScoreForTests(const std::string& leaderboard, const GKPlayer& player, int64_t value);
void GameKitSetClockForTests(int64_t secondsSince1970);
// Every service call fails with this error text from now on (empty: none fails).
void GameKitFailEverythingForTests(const std::string& error);
// The achievements and scores the local player has reported (percent by identifier).
double GameKitReportedPercentForTests(const std::string& identifier);
int GameKitReportCountForTests();
