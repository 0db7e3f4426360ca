#include "Runtime/Platform/iOS/GameCenterScriptBindings.h"
#include <string>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/GameCenterReportQueue.h"

namespace
{
    std::string Utf8(ManagedString* text)
    {
        if (text == nullptr)
            return std::string();
        const EngineString utf8 = ScriptingStringToUtf8(text);
        return std::string(utf8.c_str());
    }

    std::vector<std::string> Strings(ManagedArray* array)
    {
        std::vector<std::string> result;
        const int32_t count = array != nullptr ? array->GetLength() : 0;
        for (int32_t i = 0; i < count; ++i)
            result.push_back(Utf8(array->At<ManagedString*>(uint32_t(i))));
        return result;
    }

    ManagedBool Bool(bool value) { return ManagedBool(value ? 1 : 0); }

    void*& RecordField(GcLeaderboardScriptBindings::GcLeaderboard_Instance* self)
    {
        return reinterpret_cast<ScriptingNativeRecordWrapper*>(ScriptingCheckNotNull(self))->nativeRecord;
    }

    GcLeaderboardRecord* NewRecord(GcLeaderboardScriptBindings::GcLeaderboard_Instance* self)
    {
        GcLeaderboardRecord* record = GameCenter::CreateLeaderboard(ScriptingGCHandleNew(reinterpret_cast<ScriptingObject>(self)));
        RecordField(self) = record;
        return record;
    }

    // The static methods of the script class GameCenterPlatform and the instance methods of its
    // GcLeaderboard, found by name. Methods taking the Game Center records are reached once the
    // script API defines those records; until then such a result is dropped like one whose method
    // is missing.
    class ManagedGameCenterCalls : public GameCenterScriptCalls
    {
    public:
        void Call(const char* method, int32_t argument) override
        {
            ScriptingMethodPtr found = Find(method);
            if (found == nullptr)
                return;
            ScriptingInvocation invocation(found);
            if (argument != GameCenterReportQueue::kNoArgument)
                invocation.Arguments().AddInt(argument);
            invocation.Invoke();
        }
        void CallWithProfile(const char* method, const GcUserProfileRecord&, int32_t) override { Find(method); }
        void CallWithImage(const char* method, Texture2D* image, int32_t index) override
        {
            ScriptingMethodPtr found = Find(method);
            if (found == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.Arguments().AddObject(image != nullptr ? GetManagedWrapper(image) : nullptr);
            invocation.Arguments().AddInt(index);
            invocation.Invoke();
        }
        void CallWithDescription(const char* method, const GcAchievementDescriptionRecord&, int32_t) override { Find(method); }
        void CallWithAchievements(const char* method, const std::vector<GcAchievementRecord>&) override { Find(method); }
        void CallWithScores(const char* method, const std::vector<GcScoreRecord>&) override { Find(method); }
        void CallLeaderboardScores(uint32_t, const std::vector<GcScoreRecord>&) override {}
        void CallLeaderboardLocalScore(uint32_t, const GcScoreRecord&) override {}
        void CallLeaderboardMaxRange(uint32_t leaderboard, uint32_t maxRange) override
        {
            ScriptingObject target = ScriptingGCHandleGetTarget(leaderboard);
            ScriptingMethodPtr found = FindScriptingMethodOptional("VexelEngine.dll", "VexelEngine.SocialPlatforms.GameCenter", "GcLeaderboard", "SetMaxRange");
            if (target == nullptr || found == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.object = target;
            invocation.Arguments().AddInt(int32_t(maxRange));
            invocation.Invoke();
        }
        void CallLeaderboardTitle(uint32_t leaderboard, const std::string& title) override
        {
            ScriptingObject target = ScriptingGCHandleGetTarget(leaderboard);
            ScriptingMethodPtr found = FindScriptingMethodOptional("VexelEngine.dll", "VexelEngine.SocialPlatforms.GameCenter", "GcLeaderboard", "SetTitle");
            if (target == nullptr || found == nullptr)
                return;
            ScriptingInvocation invocation(found);
            invocation.object = target;
            invocation.Arguments().AddObject(reinterpret_cast<ScriptingObject>(ScriptingStringNew(title.c_str())));
            invocation.Invoke();
        }

    private:
        static ScriptingMethodPtr Find(const char* method)
        {
            return FindScriptingMethodOptional("VexelEngine.dll", "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", method);
        }
    };
    ManagedGameCenterCalls s_ManagedCalls;
}

void InstallManagedGameCenterCalls() { SetGameCenterScriptCalls(&s_ManagedCalls); }

namespace GameCenterPlatformScriptBindings
{
    void Internal_Authenticate() { GameCenter::Authenticate(); }
    ManagedBool Internal_Authenticated() { return Bool(GameCenter::IsAuthenticated()); }
    ManagedString* Internal_UserName() { return ScriptingStringNew(GameCenter::GetUserName().c_str()); }
    ManagedString* Internal_UserID() { return ScriptingStringNew(GameCenter::GetUserID().c_str()); }
    ManagedBool Internal_Underage() { return Bool(GameCenter::IsUnderage()); }
    VexelEngine::Object_Instance* Internal_UserImage()
    {
        Texture2D* image = GameCenter::GetUserImage();
        return image != nullptr ? reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(image)) : nullptr;
    }
    void Internal_LoadFriends() { GameCenter::LoadFriends(); }
    void Internal_LoadAchievementDescriptions() { GameCenter::LoadAchievementDescriptions(); }
    void Internal_LoadAchievements() { GameCenter::LoadAchievements(); }
    void Internal_ReportProgress(ManagedString* identifier, double progress) { GameCenter::ReportProgress(Utf8(identifier), progress); }
    void Internal_ReportScore(int64_t score, ManagedString* leaderboard) { GameCenter::ReportScore(score, Utf8(leaderboard)); }
    void Internal_LoadScores(ManagedString* leaderboard) { GameCenter::LoadScores(Utf8(leaderboard)); }
    void Internal_ShowAchievementsUI() { GameCenter::ShowAchievementsUI(); }
    void Internal_ShowLeaderboardUI() { GameCenter::ShowLeaderboardUI(std::string(), 2); }
    void Internal_LoadUsers(ManagedArray* userIDs) { GameCenter::LoadUsers(Strings(userIDs)); }
    void Internal_ResetAllAchievements() { GameCenter::ResetAllAchievements(); }
    void Internal_ShowDefaultAchievementBanner(ManagedBool show) { GameCenter::SetShowDefaultAchievementBanner(show != 0); }
    void Internal_ShowSpecificLeaderboardUI(ManagedString* leaderboard, int32_t timeScope) { GameCenter::ShowLeaderboardUI(Utf8(leaderboard), timeScope); }
}

namespace GcLeaderboardScriptBindings
{
    void Internal_LoadScores(GcLeaderboard_Instance* self, ManagedString* leaderboard, int32_t from, int32_t count, int32_t playerScope, int32_t timeScope)
    {
        GameCenter::LoadLeaderboardScores(NewRecord(self), Utf8(leaderboard), from, count, playerScope, timeScope);
    }

    void Internal_LoadScoresWithUsers(GcLeaderboard_Instance* self, ManagedString* leaderboard, int32_t timeScope, ManagedArray* userIDs)
    {
        GameCenter::LoadLeaderboardScoresWithUsers(NewRecord(self), Utf8(leaderboard), timeScope, Strings(userIDs));
    }

    ManagedBool Loading(GcLeaderboard_Instance* self)
    {
        return Bool(GameCenter::IsLeaderboardLoading(static_cast<const GcLeaderboardRecord*>(RecordField(self))));
    }

    void Dispose(GcLeaderboard_Instance* self)
    {
        GcLeaderboardRecord* record = static_cast<GcLeaderboardRecord*>(RecordField(self));
        if (record == nullptr)
            return;
        RecordField(self) = nullptr;
        if (record->scriptHandle != 0)
            ScriptingGCHandleFree(record->scriptHandle);
        GameCenter::ReleaseLeaderboard(record);
    }
}
