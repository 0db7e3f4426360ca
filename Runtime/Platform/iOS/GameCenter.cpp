#include "Runtime/Platform/iOS/GameCenter.h"
#include <atomic>
#include <ctime>
#include <map>
#include <set>
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    const int32_t kNoArgument = GameCenterReportQueue::kNoArgument;
    const int kARGB32 = 5;

    GameCenterScriptCalls* s_Calls = nullptr;

    // GameKit is looked up once, at the first use of any of its classes; the flag is set also when
    // the framework is missing, after which every class reads as absent.
    struct ClassTable
    {
        bool loaded = false;
        bool present = false;
    };
    ClassTable s_Classes;

    struct GameCenterState
    {
        bool created = false;
        bool available = false;
        // By instance id: the texture may be unloaded while the state lives on.
        InstanceID userImage = 0;
        ScriptingDomainPtr domain = nullptr;
    };
    GameCenterState s_State;

    // The achievements loaded (identifier to achievement), from the first successful load on.
    std::unique_ptr<std::map<std::string, std::shared_ptr<GKAchievement>>> s_AchievementCache;
    bool s_ShowBanner = false;
    bool s_LoginViewShown = false;
    std::atomic<int> s_PhotoCounter{0};
    std::atomic<int> s_DescriptionImageCounter{0};
    std::unique_ptr<GKGameCenterViewController> s_AchievementsView;
    std::unique_ptr<GKGameCenterViewController> s_LeaderboardView;

    bool GameKitPresent()
    {
        if (!s_Classes.loaded)
        {
            s_Classes.loaded = true;
            s_Classes.present = GameKitLoadFramework();
        }
        return s_Classes.present;
    }

    GameCenterState& State()
    {
        if (!s_State.created)
        {
            s_State.created = true;
            s_State.available = GameKitPresent();
            s_State.domain = ScriptingGetDomain();
        }
        return s_State;
    }

    // A thread other than the main one is attached to the recorded domain while it calls scripts.
    class ScriptingThreadAttachScope
    {
    public:
        ScriptingThreadAttachScope()
        {
            if (!CurrentThread::IsMainThread() && ScriptingThreadIsAttached() == nullptr && State().domain != nullptr)
                m_Thread = ScriptingThreadAttach(State().domain);
        }
        ~ScriptingThreadAttachScope()
        {
            if (m_Thread != nullptr)
                ScriptingThreadDetach(m_Thread);
        }
        ScriptingThreadAttachScope(const ScriptingThreadAttachScope&) = delete;
        ScriptingThreadAttachScope& operator=(const ScriptingThreadAttachScope&) = delete;

    private:
        ScriptingThreadPtr m_Thread = nullptr;
    };

    template<class F> void Now(F call)
    {
        if (s_Calls == nullptr)
            return;
        ScriptingThreadAttachScope scope;
        call(*s_Calls);
    }
    void CallNow(const char* method, int32_t argument) { Now([&](GameCenterScriptCalls& c) { c.Call(method, argument); }); }
    void Queue(const char* method, int32_t argument = kNoArgument) { GameCenterReportQueue::Push(method, argument); }

    // An image from the service as a new texture of its size, filled from its PNG form.
    Texture2D* TextureFromImage(const GKImagePtr& image)
    {
        if (image == nullptr)
            return nullptr;
        Texture2D* texture = CreateTexture2DForScript(int32_t(image->width), int32_t(image->height), kARGB32, false, false, 0);
        if (texture != nullptr && !image->png.empty())
            texture->LoadImage(image->png.data(), image->png.size(), false, false);
        return texture;
    }

    // A photo that came is used even with an error; an error without one gives the default image.
    Texture2D* PhotoOrDefault(const GKImagePtr& photo)
    {
        Texture2D* texture = TextureFromImage(photo);
        return texture != nullptr ? texture : GameCenter::NewDefaultImage();
    }

    int32_t Seconds(int64_t since1970) { return int32_t(since1970); }

    // A date as the platform prints one: "2026-01-02 03:04:05 +0000" (UTC).
    std::string DateText(int64_t since1970)
    {
        const time_t seconds = time_t(since1970);
        struct tm utc = {};
        char text[40] = {};
        if (gmtime_r(&seconds, &utc) == nullptr || std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &utc) == 0)
            return "(invalid date)";
        return text;
    }

    GcScoreRecord ScoreRecord(const GKScore& score)
    {
        const uint64_t value = uint64_t(score.value);
        return GcScoreRecord{score.leaderboardIdentifier, int32_t(uint32_t(value & 0xFFFFFFFFu)), int32_t(uint32_t(value >> 32)), Seconds(score.date),
                             score.formattedValue, score.player.playerID, int32_t(score.rank)};
    }

    GcAchievementRecord AchievementRecord(const GKAchievement& a)
    {
        return GcAchievementRecord{a.identifier, a.percentComplete, a.completed ? 1 : 0, a.hidden ? 1 : 0, Seconds(a.lastReportedDate)};
    }

    // ---- Players ---------------------------------------------------------------------------------

    void TriggerUsers(int condition)
    {
        if (condition == 1)
            Queue("TriggerFriendsCallbackWrapper", 1);
        else
            Queue("TriggerUsersCallbackWrapper");
    }

    void ProcessUsers(const std::vector<GKPlayer>& players, int condition, std::function<bool(const GKPlayer&)> isFriend)
    {
        const int32_t count = int32_t(players.size());
        CallNow(condition == 1 ? "ClearFriends" : "ClearUsers", count);
        if (count == 0)
            return TriggerUsers(condition);
        for (int32_t i = 0; i < count; ++i)
        {
            const GKPlayer& player = players[size_t(i)];
            const GcUserProfileRecord record{player.alias, player.playerID, isFriend(player) ? 1 : 0, GameCenter::NewDefaultImage()};
            Now([&](GameCenterScriptCalls& c) { c.CallWithProfile(condition == 1 ? "SetFriends" : "SetUser", record, i); });
            player.LoadPhotoForSize(0, [condition, i, count](GKImagePtr photo, const GKError*) {
                Texture2D* image = PhotoOrDefault(photo);
                Now([&](GameCenterScriptCalls& c) { c.CallWithImage(condition == 1 ? "SetFriendImage" : "SetUserImage", image, i); });
                if (s_PhotoCounter.fetch_add(1) + 1 == count)
                {
                    s_PhotoCounter.store(0);
                    TriggerUsers(condition);
                }
            });
        }
    }

    void LoadUserIds(const std::vector<std::string>& ids, int condition)
    {
        if (ids.empty())
            return TriggerUsers(condition);
        GKPlayer::LoadPlayersForIdentifiers(ids, [condition](const std::vector<GKPlayer>& players, const GKError* error) {
            if (error != nullptr || players.empty())
                return TriggerUsers(condition);
            if (condition == 1)
                return ProcessUsers(players, 1, [](const GKPlayer&) { return true; });
            GKLocalPlayer::LocalPlayer().LoadFriendPlayers([players](const std::vector<GKPlayer>& friends, const GKError*) {
                std::set<std::string> ids;
                for (const GKPlayer& f : friends)
                    ids.insert(f.playerID);
                ProcessUsers(players, 0, [ids](const GKPlayer& p) { return ids.count(p.playerID) != 0; });
            });
        });
    }

    // ---- Achievements ----------------------------------------------------------------------------

    void BuildCache(const std::vector<std::shared_ptr<GKAchievement>>& achievements)
    {
        s_AchievementCache.reset(new std::map<std::string, std::shared_ptr<GKAchievement>>());
        for (const auto& achievement : achievements)
            (*s_AchievementCache)[achievement->identifier] = achievement;
    }

    // After a report the service refused: the cache goes back to what the service holds, so that
    // the same progress reported again is sent (an entry the report added goes, a moved percentage
    // goes back), unless a later report has changed the entry since. Completions of GameKit reach
    // the cache on the main thread, as those of the achievement load do.
    void ForgetRefusedProgress(const std::string& identifier, const std::weak_ptr<GKAchievement>& reported, bool added, double previous,
                               double progress)
    {
        const std::shared_ptr<GKAchievement> achievement = reported.lock();
        if (s_AchievementCache == nullptr || achievement == nullptr)
            return;
        auto found = s_AchievementCache->find(identifier);
        if (found == s_AchievementCache->end() || found->second != achievement || achievement->percentComplete != progress)
            return;
        if (added)
            s_AchievementCache->erase(found);
        else
            achievement->percentComplete = previous;
    }

    void ReportProgressWithCache(const std::string& identifier, double progress)
    {
        std::shared_ptr<GKAchievement> achievement;
        auto found = s_AchievementCache->find(identifier);
        const bool added = found == s_AchievementCache->end();
        if (!added)
        {
            // A cached achievement is reported only when the report moves it forward.
            if (found->second->percentComplete < 100.0 && found->second->percentComplete < progress)
                achievement = found->second;
        }
        else
        {
            achievement = std::make_shared<GKAchievement>(identifier);
            (*s_AchievementCache)[identifier] = achievement;
        }
        if (achievement == nullptr)
            return Queue("ProgressCallbackWrapper", 0);
        const double previous = achievement->percentComplete;
        achievement->showsCompletionBanner = s_ShowBanner;
        achievement->percentComplete = progress;
        std::weak_ptr<GKAchievement> reported = achievement;
        achievement->Report([identifier, reported, added, previous, progress](const GKError* error) {
            if (error != nullptr)
                ForgetRefusedProgress(identifier, reported, added, previous, progress);
            Queue("ProgressCallbackWrapper", error == nullptr ? 1 : 0);
        });
    }

    // ---- Scores ----------------------------------------------------------------------------------

    void LoadScoresFor(const std::shared_ptr<GKLeaderboard>& leaderboard, uint32_t scriptLeaderboard)
    {
        std::weak_ptr<GKLeaderboard> weak = leaderboard;
        leaderboard->LoadScores([weak, scriptLeaderboard](const std::vector<GKScore>& scores, const GKError* error) {
            std::vector<GcScoreRecord> records;
            if (error != nullptr)
            {
                ErrorString(("Failed to load scores " + error->localizedDescription + "\n").c_str());
                if (scriptLeaderboard != 0)
                    Queue("LeaderboardCallbackWrapper", 0);
            }
            else
                for (size_t i = 0; i < scores.size(); ++i)
                {
                    const GKScore& score = scores[i];
                    ConsolePrintf("Nr %d: %s - %s - %s\n", int(i), score.player.playerID.c_str(), score.formattedValue.c_str(),
                                  DateText(score.date).c_str());
                    records.push_back(ScoreRecord(score));
                }
            if (scriptLeaderboard == 0)
                return Now([&](GameCenterScriptCalls& c) { c.CallWithScores("ScoreLoaderCallbackWrapper", records); });
            std::shared_ptr<GKLeaderboard> board = weak.lock();
            if (error != nullptr || board == nullptr)
                return;
            Now([&](GameCenterScriptCalls& c) {
                c.CallLeaderboardScores(scriptLeaderboard, records);
                if (board->LocalPlayerScore() != nullptr)
                    c.CallLeaderboardLocalScore(scriptLeaderboard, ScoreRecord(*board->LocalPlayerScore()));
                c.CallLeaderboardMaxRange(scriptLeaderboard, uint32_t(board->MaxRange()));
                c.CallLeaderboardTitle(scriptLeaderboard, board->Title());
            });
            Queue("LeaderboardCallbackWrapper", 1);
        });
    }

    // ---- User interface --------------------------------------------------------------------------

    class ViewFinisher : public GKGameCenterViewControllerDelegate
    {
    public:
        void GameCenterViewControllerDidFinish(GKGameCenterViewController* controller) override
        {
            if (UIViewController* root = static_cast<UIViewController*>(ShellGetRootViewController()); root != nullptr && root->GetPresentedViewController() == controller)
                root->SetPresentedViewController(nullptr);
            EngineSetFocus(true);
            // The wrapper lives while its view is shown.
            if (s_AchievementsView.get() == controller)
                s_AchievementsView.reset();
            else if (s_LeaderboardView.get() == controller)
                s_LeaderboardView.reset();
        }
    };
    ViewFinisher s_ViewFinisher;

    void Present(std::unique_ptr<GKGameCenterViewController>& slot, int viewState)
    {
        if (slot == nullptr)
            slot.reset(new GKGameCenterViewController());
        slot->viewState = viewState;
        slot->gameCenterDelegate = &s_ViewFinisher;
        if (UIViewController* root = static_cast<UIViewController*>(ShellGetRootViewController()))
            root->SetPresentedViewController(slot.get());
        EngineSetFocus(false);
    }
}

void SetGameCenterScriptCalls(GameCenterScriptCalls* calls) { s_Calls = calls; }
GameCenterScriptCalls* GetGameCenterScriptCalls() { return s_Calls; }

namespace GameCenter
{
    bool IsAvailable() { return State().available; }

    Texture2D* NewDefaultImage() { return CreateTexture2DForScript(76, 76, kARGB32, false, false, 0); }

    void Authenticate()
    {
        if (!IsAvailable())
            return CallNow("AuthenticateCallbackWrapper", 0);
        GKLocalPlayer& local = GKLocalPlayer::LocalPlayer();
        if (local.IsAuthenticated())
            return CallNow("AuthenticateCallbackWrapper", 1);
        local.SetAuthenticateHandler([](UIViewController* view, const GKError*) {
            if (view != nullptr)
            {
                if (UIViewController* root = static_cast<UIViewController*>(ShellGetRootViewController()))
                    root->SetPresentedViewController(view);
                s_LoginViewShown = true;
                EngineSetFocus(false);
                return;
            }
            if (s_LoginViewShown)
            {
                if (UIViewController* root = static_cast<UIViewController*>(ShellGetRootViewController()))
                    root->SetPresentedViewController(nullptr);
                EngineSetFocus(true);
                s_LoginViewShown = false;
            }
            GKLocalPlayer& player = GKLocalPlayer::LocalPlayer();
            if (!player.IsAuthenticated())
                return Queue("AuthenticateCallbackWrapper", 0);
            player.LoadPhotoForSize(0, [](GKImagePtr photo, const GKError*) {
                Texture2D* image = PhotoOrDefault(photo);
                State().userImage = image != nullptr ? image->GetInstanceID() : 0;
                Queue("AuthenticateCallbackWrapper", 1);
            });
        });
    }

    bool IsAuthenticated() { return IsAvailable() && GKLocalPlayer::LocalPlayer().IsAuthenticated(); }
    std::string GetUserName() { return IsAvailable() ? GKLocalPlayer::LocalPlayer().alias : std::string(); }
    std::string GetUserID() { return IsAvailable() ? GKLocalPlayer::LocalPlayer().playerID : std::string(); }
    bool IsUnderage() { return IsAvailable() && GKLocalPlayer::LocalPlayer().IsUnderage(); }

    Texture2D* GetUserImage()
    {
        GameCenterState& state = State();
        if (IsAuthenticated() && state.userImage != 0)
            if (Texture2D* stored = dynamic_cast<Texture2D*>(IDToPointer(state.userImage)))
                return stored;
        Texture2D* image = NewDefaultImage();
        state.userImage = image != nullptr ? image->GetInstanceID() : 0;
        return image;
    }

    void LoadFriends()
    {
        if (!IsAuthenticated())
            return CallNow("FriendsCallbackWrapper", 0);
        GKLocalPlayer::LocalPlayer().LoadFriendPlayers([](const std::vector<GKPlayer>& players, const GKError* error) {
            if (error != nullptr)
                return TriggerUsers(1);
            ProcessUsers(players, 1, [](const GKPlayer&) { return true; });
        });
    }

    void LoadUsers(const std::vector<std::string>& userIDs)
    {
        if (!IsAvailable())
            return;
        LoadUserIds(userIDs, 0);
    }

    void LoadAchievementDescriptions()
    {
        if (!IsAvailable())
            return;
        GKAchievementDescription::LoadAchievementDescriptions([](const std::vector<GKAchievementDescription>& list, const GKError* error) {
            if (error != nullptr)
            {
                ErrorString(("Failed to load achievement descriptions " + error->localizedDescription + "\n").c_str());
                Queue("ClearAchievementDescriptions", 0);
                return Queue("TriggerAchievementDescriptionCallback");
            }
            const int32_t count = int32_t(list.size());
            CallNow("ClearAchievementDescriptions", count);
            if (count == 0)
                return Queue("TriggerAchievementDescriptionCallback");
            for (int32_t i = 0; i < count; ++i)
            {
                const GKAchievementDescription& d = list[size_t(i)];
                const GcAchievementDescriptionRecord record{d.identifier, d.title, nullptr, d.achievedDescription, d.unachievedDescription,
                                                            d.hidden ? 1 : 0, int32_t(d.maximumPoints)};
                Now([&](GameCenterScriptCalls& c) { c.CallWithDescription("SetAchievementDescription", record, i); });
                d.LoadImage([i, count](GKImagePtr image, const GKError* imageError) {
                    const int done = s_DescriptionImageCounter.fetch_add(1) + 1;
                    if (imageError == nullptr)
                    {
                        Texture2D* texture = TextureFromImage(image);
                        Now([&](GameCenterScriptCalls& c) { c.CallWithImage("SetAchievementDescriptionImage", texture, i); });
                    }
                    if (done == count)
                    {
                        s_DescriptionImageCounter.store(0);
                        Queue("TriggerAchievementDescriptionCallback");
                    }
                });
            }
        });
    }

    void LoadAchievements()
    {
        if (!IsAvailable())
            return;
        GKAchievement::LoadAchievements([](const std::vector<std::shared_ptr<GKAchievement>>& list, const GKError* error) {
            std::vector<GcAchievementRecord> records;
            if (error != nullptr)
            {
                ErrorString(("Failed to load achievements " + error->localizedDescription + "\n").c_str());
                return Now([&](GameCenterScriptCalls& c) { c.CallWithAchievements("AchievementCallbackWrapper", records); });
            }
            BuildCache(list);
            for (size_t i = 0; i < list.size(); ++i)
            {
                const GKAchievement& achievement = *list[i];
                ConsolePrintf("Nr %d: %s - %d - %s\n", int(i), achievement.identifier.c_str(), achievement.completed ? 1 : 0,
                              DateText(achievement.lastReportedDate).c_str());
                records.push_back(AchievementRecord(achievement));
            }
            Now([&](GameCenterScriptCalls& c) { c.CallWithAchievements("AchievementCallbackWrapper", records); });
        });
    }

    void ReportProgress(const std::string& identifier, double progress)
    {
        if (!IsAvailable())
            return;
        if (s_AchievementCache != nullptr)
            return ReportProgressWithCache(identifier, progress);
        // The cache comes from a first load; when that fails nothing is reported.
        GKAchievement::LoadAchievements([identifier, progress](const std::vector<std::shared_ptr<GKAchievement>>& list, const GKError* error) {
            if (error != nullptr)
                return;
            if (s_AchievementCache == nullptr)
                BuildCache(list);
            ReportProgressWithCache(identifier, progress);
        });
    }

    void ReportScore(int64_t value, const std::string& leaderboard)
    {
        if (!IsAvailable())
            return;
        GKScore score(leaderboard);
        score.value = value;
        GKScore::ReportScores({score}, [](const GKError* error) { Queue("ScoreCallbackWrapper", error == nullptr ? 1 : 0); });
    }

    void LoadScores(const std::string& identifier)
    {
        if (!IsAvailable())
            return;
        auto leaderboard = std::make_shared<GKLeaderboard>();
        leaderboard->identifier = identifier;
        leaderboard->timeScope = 2;
        leaderboard->rangeLocation = 1;
        leaderboard->rangeLength = 1;
        LoadScoresFor(leaderboard, 0);
    }

    void ShowAchievementsUI()
    {
        if (IsAvailable())
            Present(s_AchievementsView, 1);
    }

    // The identifier and time scope are not applied to the view, as on the device.
    void ShowLeaderboardUI(const std::string&, int32_t)
    {
        if (IsAvailable())
            Present(s_LeaderboardView, 0);
    }

    void ResetAllAchievements()
    {
        if (!IsAvailable())
            return;
        GKAchievement::ResetAchievements([](const GKError* error) { Queue("TriggerResetAchievementCallback", error == nullptr ? 1 : 0); });
    }

    void SetShowDefaultAchievementBanner(bool show) { s_ShowBanner = show; }

    GcLeaderboardRecord* CreateLeaderboard(uint32_t scriptHandle) { return new GcLeaderboardRecord{std::make_shared<GKLeaderboard>(), scriptHandle}; }

    void LoadLeaderboardScores(GcLeaderboardRecord* record, const std::string& identifier, int32_t from, int32_t count, int32_t playerScope,
                               int32_t timeScope)
    {
        if (record == nullptr || !IsAvailable())
            return;
        GKLeaderboard& board = *record->leaderboard;
        board.identifier = identifier;
        board.timeScope = timeScope;
        board.playerScope = playerScope;
        board.rangeLocation = from;
        board.rangeLength = count;
        LoadScoresFor(record->leaderboard, record->scriptHandle);
    }

    void LoadLeaderboardScoresWithUsers(GcLeaderboardRecord* record, const std::string& identifier, int32_t timeScope,
                                        const std::vector<std::string>& userIDs)
    {
        if (record == nullptr || !IsAvailable())
            return;
        std::weak_ptr<GKLeaderboard> weak = record->leaderboard;
        const uint32_t script = record->scriptHandle;
        GKPlayer::LoadPlayersForIdentifiers(userIDs, [weak, script, identifier, timeScope](const std::vector<GKPlayer>& players, const GKError* error) {
            std::shared_ptr<GKLeaderboard> board = weak.lock();
            if (board == nullptr)
                return;
            board->playerIDs.clear();
            if (error != nullptr)
                ErrorString(("Failed to init leaderboard with player ids " + error->localizedDescription + "\n").c_str());
            else
                for (const GKPlayer& player : players)
                    board->playerIDs.push_back(player.playerID);
            board->identifier = identifier;
            board->rangeLocation = 1;
            board->rangeLength = 10;
            board->playerScope = 0;
            board->timeScope = timeScope;
            LoadScoresFor(board, script);
        });
    }

    bool IsLeaderboardLoading(const GcLeaderboardRecord* record) { return record != nullptr && record->leaderboard != nullptr && record->leaderboard->IsLoading(); }

    void ReleaseLeaderboard(GcLeaderboardRecord* record) { delete record; }

    void ResetForTests()
    {
        s_Classes = ClassTable();
        s_State = GameCenterState();
        s_AchievementCache.reset();
        s_ShowBanner = false;
        s_LoginViewShown = false;
        s_PhotoCounter.store(0);
        s_DescriptionImageCounter.store(0);
        s_AchievementsView.reset();
        s_LeaderboardView.reset();
    }
}
