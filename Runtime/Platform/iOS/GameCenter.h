// The native side of the script API's Game Center platform: each internal call of the script
// classes GameCenterPlatform and GcLeaderboard reaches one function here, which talks to GameKit
// (loaded at run time; without it the application runs on and answers as a player who cannot sign
// in). Results go back to script code as calls of named static methods of GameCenterPlatform (and,
// for a leaderboard, of its GcLeaderboard object): some at once, inside a thread-attach scope,
// others through the report queue the player loop sends one a frame. Main thread, except for
// completions, which may come on any thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture2D;
class GKLeaderboard;

// The records handed to script code, in the script API's field order.
struct GcUserProfileRecord
{
    std::string userName;
    std::string userID;
    int32_t isFriend;
    Texture2D* image;
};

struct GcAchievementDescriptionRecord
{
    std::string identifier;
    std::string title;
    Texture2D* image;
    std::string achievedDescription;
    std::string unachievedDescription;
    int32_t hidden;
    int32_t points;
};

struct GcAchievementRecord
{
    std::string identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate;
};

struct GcScoreRecord
{
    std::string category;
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    std::string formattedValue;
    std::string playerID;
    int32_t rank;
};

// Where the bridge's immediate calls go: the script API by default (InstallManagedGameCenterCalls);
// tests may install a recorder. `leaderboard` is the collector handle of the script GcLeaderboard an
// instance call is for.
class GameCenterScriptCalls
{
public:
    virtual ~GameCenterScriptCalls() = default;
    // GameCenterReportQueue::kNoArgument calls the method without an argument.
    virtual void Call(const char* method, int32_t argument) = 0;
    virtual void CallWithProfile(const char* method, const GcUserProfileRecord& record, int32_t index) = 0;
    virtual void CallWithImage(const char* method, Texture2D* image, int32_t index) = 0;
    virtual void CallWithDescription(const char* method, const GcAchievementDescriptionRecord& record, int32_t index) = 0;
    virtual void CallWithAchievements(const char* method, const std::vector<GcAchievementRecord>& records) = 0;
    virtual void CallWithScores(const char* method, const std::vector<GcScoreRecord>& records) = 0;
    // Instance calls on a script GcLeaderboard: "SetScores", "SetLocalScore", "SetMaxRange", "SetTitle".
    virtual void CallLeaderboardScores(uint32_t leaderboard, const std::vector<GcScoreRecord>& records) = 0;
    virtual void CallLeaderboardLocalScore(uint32_t leaderboard, const GcScoreRecord& record) = 0;
    virtual void CallLeaderboardMaxRange(uint32_t leaderboard, uint32_t maxRange) = 0;
    virtual void CallLeaderboardTitle(uint32_t leaderboard, const std::string& title) = 0;
};

// The calls in use (null: the results are dropped); the caller keeps the object alive.
void SetGameCenterScriptCalls(GameCenterScriptCalls* calls);
GameCenterScriptCalls* GetGameCenterScriptCalls();

// The native record behind a script GcLeaderboard while its scores load.
// The script object is held through a collector handle, which the record's owner frees.
struct GcLeaderboardRecord
{
    std::shared_ptr<GKLeaderboard> leaderboard;
    uint32_t scriptHandle;
};

namespace GameCenter
{
    // Whether GameKit's local-player class was found (the framework is loaded on first use).
    bool IsAvailable();
    void Authenticate();
    bool IsAuthenticated();
    std::string GetUserName();
    std::string GetUserID();
    bool IsUnderage();
    // The stored image while signed in, else a new default image, which is stored.
    Texture2D* GetUserImage();
    void LoadFriends();
    void LoadUsers(const std::vector<std::string>& userIDs);
    void LoadAchievementDescriptions();
    void LoadAchievements();
    void ReportProgress(const std::string& identifier, double progress);
    void ReportScore(int64_t score, const std::string& leaderboard);
    void LoadScores(const std::string& leaderboard);
    void ShowAchievementsUI();
    void ShowLeaderboardUI(const std::string& leaderboard, int32_t timeScope);
    void ResetAllAchievements();
    void SetShowDefaultAchievementBanner(bool show);

    // A new record for the script leaderboard, with a request of its own.
    GcLeaderboardRecord* CreateLeaderboard(uint32_t scriptHandle);
    void LoadLeaderboardScores(GcLeaderboardRecord* record, const std::string& identifier, int32_t from, int32_t count, int32_t playerScope,
                               int32_t timeScope);
    void LoadLeaderboardScoresWithUsers(GcLeaderboardRecord* record, const std::string& identifier, int32_t timeScope,
                                        const std::vector<std::string>& userIDs);
    bool IsLeaderboardLoading(const GcLeaderboardRecord* record);
    void ReleaseLeaderboard(GcLeaderboardRecord* record);

    // The default image: an empty 76 x 76 ARGB32 texture.
    Texture2D* NewDefaultImage();
    // Everything forgotten: the class table, the state, the achievement cache, the counters (tests).
    void ResetForTests();
}
