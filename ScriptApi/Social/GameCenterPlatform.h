// VexelEngine.SocialPlatforms.GameCenter: the Game Center platform behind the social facade. Each
// request keeps its callback in a static field (the latest request of a kind wins) and becomes
// an internal call; the engine answers later through the named static methods below, passing the
// plain records (GcUserProfileData, GcAchievementData, GcAchievementDescriptionData, GcScoreData),
// textures or flags, which are turned into the social data classes for the callback. A
// GcLeaderboard pairs a script Leaderboard with the engine's native request while its scores load.
#pragma once
#include "ScriptApi/Social/Social.h"

namespace VexelEngine::SocialPlatforms::GameCenter
{
    extern ManagedClassRecord GameCenterPlatform_Class;
    extern ManagedClassRecord GcLeaderboard_Class;
    extern ManagedClassRecord GcUserProfileData_Class;
    extern ManagedClassRecord GcAchievementData_Class;
    extern ManagedClassRecord GcAchievementDescriptionData_Class;
    extern ManagedClassRecord GcScoreData_Class;

    struct GcUserProfileData
    {
        ManagedString* userName;
        ManagedString* userID;
        int32_t isFriend;
        Object_Instance* image;
    };

    struct GcAchievementData
    {
        ManagedString* m_Identifier;
        double m_PercentCompleted;
        int32_t m_Completed;
        int32_t m_Hidden;
        int32_t m_LastReportedDate;
    };

    struct GcAchievementDescriptionData
    {
        ManagedString* m_Identifier;
        ManagedString* m_Title;
        Object_Instance* m_Image;
        ManagedString* m_AchievedDescription;
        ManagedString* m_UnachievedDescription;
        int32_t m_Hidden;
        int32_t m_Points;
    };

    struct GcScoreData
    {
        ManagedString* m_Category;
        int32_t m_ValueLow;
        int32_t m_ValueHigh;
        int32_t m_Date;
        ManagedString* m_FormattedValue;
        ManagedString* m_PlayerID;
        int32_t m_Rank;
    };

    // The native forms the copying marshaling stubs write: strings as UTF-8 copies.
    struct GcAchievementDataNative
    {
        char* m_Identifier;
        double m_PercentCompleted;
        int32_t m_Completed;
        int32_t m_Hidden;
        int32_t m_LastReportedDate;
    };
    struct GcScoreDataNative
    {
        char* m_Category;
        int32_t m_ValueLow;
        int32_t m_ValueHigh;
        int32_t m_Date;
        char* m_FormattedValue;
        char* m_PlayerID;
        int32_t m_Rank;
    };

    struct GcLeaderboard_Instance : ManagedObjectHeader
    {
        void* m_InternalLeaderboard;  // the engine's request, from a load until Dispose
        Leaderboard_Instance* m_GenericLeaderboard;
    };
    static_assert(offsetof(GcLeaderboard_Instance, m_InternalLeaderboard) == 16);

    struct GameCenterPlatform_Statics
    {
        ManagedDelegate* authenticateCallback;
        ManagedDelegate* friendsCallback;
        ManagedDelegate* descriptionsCallback;
        ManagedDelegate* achievementsCallback;
        ManagedDelegate* progressCallback;
        ManagedDelegate* scoreCallback;
        ManagedDelegate* scoresCallback;
        ManagedDelegate* leaderboardCallback;
        ManagedDelegate* usersCallback;
        ManagedArray* descriptionCache; // AchievementDescription[]
        ManagedArray* friendProfiles;   // UserProfile[]
        ManagedArray* userProfiles;     // UserProfile[]
        ManagedDelegate* resetCallback;
        LocalUser_Instance* currentLocalUser;
        ManagedObjectHeader* pendingLeaderboards;  // List<GcLeaderboard>
    };
    GameCenterPlatform_Statics* GameCenterStatics();

    // Conversions of the records.
    Achievement_Instance* GcAchievementData_ToAchievement(GcAchievementData* self, const MethodRecord* method);
    AchievementDescription_Instance* GcAchievementDescriptionData_ToAchievementDescription(GcAchievementDescriptionData* self,
                                                                                           const MethodRecord* method);
    Score_Instance* GcScoreData_ToScore(GcScoreData* self, const MethodRecord* method);
    // A null array raises NullReferenceException; an index outside it is logged and ignored.
    void GcUserProfileData_AddToArray(GcUserProfileData* self, ManagedArray** array, int32_t index, const MethodRecord* method);

    // Marshaling stubs.
    void GcAchievementData_MarshalToNative(const GcAchievementData* managed, GcAchievementDataNative* native);
    void GcAchievementData_MarshalFromNative(const GcAchievementDataNative* native, GcAchievementData* managed);
    void GcAchievementData_MarshalCleanup(GcAchievementDataNative* native);
    void GcScoreData_MarshalToNative(const GcScoreData* managed, GcScoreDataNative* native);
    void GcScoreData_MarshalFromNative(const GcScoreDataNative* native, GcScoreData* managed);
    void GcScoreData_MarshalCleanup(GcScoreDataNative* native);
    [[noreturn]] void GcAchievementDescriptionData_MarshalToNative(const GcAchievementDescriptionData* managed, void* native);
    [[noreturn]] void GcAchievementDescriptionData_MarshalFromNative(const void* native, GcAchievementDescriptionData* managed);
    void GcAchievementDescriptionData_MarshalCleanup(void* native);
    [[noreturn]] void GcUserProfileData_MarshalToNative(const GcUserProfileData* managed, void* native);
    [[noreturn]] void GcUserProfileData_MarshalFromNative(const void* native, GcUserProfileData* managed);
    void GcUserProfileData_MarshalCleanup(void* native);
    [[noreturn]] void GcLeaderboard_MarshalToNative(const GcLeaderboard_Instance* managed, void* native);
    [[noreturn]] void GcLeaderboard_MarshalFromNative(const void* native, GcLeaderboard_Instance* managed);
    void GcLeaderboard_MarshalCleanup(void* native);

    // The platform's operations (its ISocialPlatform implementation); receiver the platform object.
    typedef ManagedObjectHeader Platform;
    void GameCenterPlatform_Authenticate(Platform* self, ManagedObjectHeader* user, ManagedDelegate* callback, const MethodRecord* method);
    void GameCenterPlatform_LoadFriends(Platform* self, ManagedObjectHeader* user, ManagedDelegate* callback, const MethodRecord* method);
    ManagedObjectHeader* GameCenterPlatform_get_localUser(Platform* self, const MethodRecord* method);
    void GameCenterPlatform_LoadUsers(Platform* self, ManagedArray* userIDs, ManagedDelegate* callback, const MethodRecord* method);
    void GameCenterPlatform_ReportProgress(Platform* self, ManagedString* id, double progress, ManagedDelegate* callback,
                                           const MethodRecord* method);
    void GameCenterPlatform_LoadAchievementDescriptions(Platform* self, ManagedDelegate* callback, const MethodRecord* method);
    void GameCenterPlatform_LoadAchievements(Platform* self, ManagedDelegate* callback, const MethodRecord* method);
    ManagedObjectHeader* GameCenterPlatform_CreateAchievement(Platform* self, const MethodRecord* method);
    void GameCenterPlatform_ReportScore(Platform* self, int64_t score, ManagedString* board, ManagedDelegate* callback, const MethodRecord* method);
    void GameCenterPlatform_LoadScores(Platform* self, ManagedString* category, ManagedDelegate* callback, const MethodRecord* method);
    void GameCenterPlatform_LoadScores_Leaderboard(Platform* self, ManagedObjectHeader* board, ManagedDelegate* callback, const MethodRecord* method);
    ManagedBool GameCenterPlatform_GetLoading(Platform* self, ManagedObjectHeader* board, const MethodRecord* method);
    ManagedObjectHeader* GameCenterPlatform_CreateLeaderboard(Platform* self, const MethodRecord* method);
    void GameCenterPlatform_ShowAchievementsUI(Platform* self, const MethodRecord* method);
    void GameCenterPlatform_ShowLeaderboardUI(Platform* self, const MethodRecord* method);
    // Static operations for scripts.
    void GameCenterPlatform_ResetAllAchievements(void*, ManagedDelegate* callback, const MethodRecord* method);
    void GameCenterPlatform_ShowDefaultAchievementCompletionBanner(void*, ManagedBool value, const MethodRecord* method);
    void GameCenterPlatform_ShowLeaderboardUI_Scope(void*, ManagedString* board, int32_t timeScope, const MethodRecord* method);

    // The methods the engine calls by name.
    void GameCenterPlatform_AuthenticateCallbackWrapper(void*, int32_t result, const MethodRecord* method);
    void GameCenterPlatform_PopulateLocalUser(void*, const MethodRecord* method);
    void GameCenterPlatform_FriendsCallbackWrapper(void*, int32_t result, const MethodRecord* method);
    void GameCenterPlatform_ClearFriends(void*, int32_t size, const MethodRecord* method);
    void GameCenterPlatform_ClearUsers(void*, int32_t size, const MethodRecord* method);
    void GameCenterPlatform_SetFriends(void*, GcUserProfileData data, int32_t index, const MethodRecord* method);
    void GameCenterPlatform_SetUser(void*, GcUserProfileData data, int32_t index, const MethodRecord* method);
    void GameCenterPlatform_SetFriendImage(void*, Object_Instance* texture, int32_t index, const MethodRecord* method);
    void GameCenterPlatform_SetUserImage(void*, Object_Instance* texture, int32_t index, const MethodRecord* method);
    void GameCenterPlatform_SafeSetUserImage(void*, ManagedArray** array, Object_Instance* texture, int32_t index, const MethodRecord* method);
    void GameCenterPlatform_TriggerFriendsCallbackWrapper(void*, int32_t result, const MethodRecord* method);
    void GameCenterPlatform_TriggerUsersCallbackWrapper(void*, const MethodRecord* method);
    void GameCenterPlatform_ClearAchievementDescriptions(void*, int32_t size, const MethodRecord* method);
    void GameCenterPlatform_SetAchievementDescription(void*, GcAchievementDescriptionData data, int32_t index, const MethodRecord* method);
    void GameCenterPlatform_SetAchievementDescriptionImage(void*, Object_Instance* texture, int32_t index, const MethodRecord* method);
    void GameCenterPlatform_TriggerAchievementDescriptionCallback(void*, const MethodRecord* method);
    void GameCenterPlatform_AchievementCallbackWrapper(void*, ManagedArray* result, const MethodRecord* method);
    void GameCenterPlatform_ProgressCallbackWrapper(void*, ManagedBool success, const MethodRecord* method);
    void GameCenterPlatform_ScoreCallbackWrapper(void*, ManagedBool success, const MethodRecord* method);
    void GameCenterPlatform_ScoreLoaderCallbackWrapper(void*, ManagedArray* result, const MethodRecord* method);
    void GameCenterPlatform_LeaderboardCallbackWrapper(void*, ManagedBool success, const MethodRecord* method);
    void GameCenterPlatform_TriggerResetAchievementCallback(void*, ManagedBool success, const MethodRecord* method);

    // GcLeaderboard.
    void GcLeaderboard_ctor(GcLeaderboard_Instance* self, Leaderboard_Instance* board, const MethodRecord* method);
    ManagedBool GcLeaderboard_IsFor(GcLeaderboard_Instance* self, Leaderboard_Instance* board, const MethodRecord* method);
    void GcLeaderboard_SetScores(GcLeaderboard_Instance* self, ManagedArray* scoreDatas, const MethodRecord* method);
    void GcLeaderboard_SetLocalScore(GcLeaderboard_Instance* self, GcScoreData scoreData, const MethodRecord* method);
    void GcLeaderboard_SetMaxRange(GcLeaderboard_Instance* self, uint32_t maxRange, const MethodRecord* method);
    void GcLeaderboard_SetTitle(GcLeaderboard_Instance* self, ManagedString* title, const MethodRecord* method);
    void GcLeaderboard_Finalize(GcLeaderboard_Instance* self, const MethodRecord* method);
    // Internal-call wrappers.
    void GcLeaderboard_Internal_LoadScores(GcLeaderboard_Instance* self, ManagedString* category, int32_t from, int32_t count,
                                           int32_t playerScope, int32_t timeScope, const MethodRecord* method);
    void GcLeaderboard_Internal_LoadScoresWithUsers(GcLeaderboard_Instance* self, ManagedString* category, int32_t timeScope,
                                                    ManagedArray* userIDs, const MethodRecord* method);
    ManagedBool GcLeaderboard_Loading(GcLeaderboard_Instance* self, const MethodRecord* method);
    void GcLeaderboard_Dispose(GcLeaderboard_Instance* self, const MethodRecord* method);

    void DefineGameCenterClasses(ManagedImage* image);
}
