// The social platform as script code sees it (namespace VexelEngine.SocialPlatforms): the static
// facade VexelEngine.Social over the one active platform, the platform and data interfaces, and
// the plain data classes results arrive in (user profiles, the local user, achievements and their
// descriptions, scores, leaderboards, ranges and scopes). The platform itself is Game Center's
// (GameCenterPlatform.h). Main thread only.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    extern ManagedClassRecord Social_Class;
}

namespace VexelEngine::SocialPlatforms
{
    extern ManagedClassRecord ActivePlatform_Class;
    extern ManagedClassRecord ISocialPlatform_Class;
    extern ManagedClassRecord IUserProfile_Class;
    extern ManagedClassRecord ILocalUser_Class;
    extern ManagedClassRecord IAchievement_Class;
    extern ManagedClassRecord IAchievementDescription_Class;
    extern ManagedClassRecord IScore_Class;
    extern ManagedClassRecord ILeaderboard_Class;
    extern ManagedClassRecord UserProfile_Class;
    extern ManagedClassRecord LocalUser_Class;
    extern ManagedClassRecord Achievement_Class;
    extern ManagedClassRecord AchievementDescription_Class;
    extern ManagedClassRecord Score_Class;
    extern ManagedClassRecord Leaderboard_Class;
    extern ManagedClassRecord Range_Class;
    extern ManagedClassRecord UserScope_Class;
    extern ManagedClassRecord TimeScope_Class;
    extern ManagedClassRecord UserState_Class;

    // Interface method indices (the slot within the interface).
    enum ISocialPlatformSlots
    {
        kPlatformGetLocalUser = 0,
        kPlatformLoadUsers = 1,
        kPlatformReportProgress = 2,
        kPlatformReportScore = 3,
        kPlatformCreateLeaderboard = 4,
        kPlatformAuthenticate = 5,
        kPlatformLoadAchievementDescriptions = 6,
        kPlatformLoadScoresForLeaderboard = 7,
        kPlatformLoadAchievements = 8,
        kPlatformCreateAchievement = 9,
        kPlatformLoadScores = 10,
        kPlatformShowAchievementsUI = 11,
        kPlatformShowLeaderboardUI = 12,
        kPlatformLoadFriends = 13,
        kPlatformGetLoading = 14,
        kPlatformSlotCount = 15
    };
    enum IUserProfileSlots
    {
        kProfileUserName, kProfileId, kProfileIsFriend, kProfileState, kProfileImage, kProfileSlotCount
    };
    enum ILocalUserSlots
    {
        kLocalUserFriends = 0, kLocalUserAuthenticated = 1, kLocalUserUnderage = 2, kLocalUserAuthenticate = 3, kLocalUserSlotCount
    };
    enum IAchievementSlots
    {
        kAchievementId, kAchievementSetId, kAchievementPercent, kAchievementSetPercent, kAchievementCompleted, kAchievementHidden,
        kAchievementLastReportedDate, kAchievementSlotCount
    };
    enum IAchievementDescriptionSlots
    {
        kDescriptionId, kDescriptionSetId, kDescriptionTitle, kDescriptionImage, kDescriptionAchieved, kDescriptionUnachieved,
        kDescriptionHidden, kDescriptionPoints, kDescriptionSlotCount
    };
    enum IScoreSlots
    {
        kScoreLeaderboardID, kScoreSetLeaderboardID, kScoreValue, kScoreSetValue, kScoreDate, kScoreFormattedValue, kScoreUserID,
        kScoreRank, kScoreSlotCount
    };
    enum ILeaderboardSlots
    {
        kLeaderboardSetUserFilter = 0,
        kLeaderboardLoadScores = 1,
        kLeaderboardGetId = 2,
        kLeaderboardSetId = 3,
        kLeaderboardGetUserScope = 4,
        kLeaderboardSetUserScope = 5,
        kLeaderboardGetRange = 6,
        kLeaderboardSetRange = 7,
        kLeaderboardGetTimeScope = 8,
        kLeaderboardSetTimeScope = 9,
        kLeaderboardGetLoading = 10,
        kLeaderboardGetLocalUserScore = 11,
        kLeaderboardGetMaxRange = 12,
        kLeaderboardGetScores = 13,
        kLeaderboardGetTitle = 14,
        kLeaderboardSlotCount
    };

    struct Range
    {
        int32_t from;
        int32_t count;
    };
    static_assert(sizeof(Range) == 8);

    struct UserProfile_Instance : ManagedObjectHeader
    {
        ManagedString* userName;
        ManagedString* id;
        ManagedBool isFriend;
        int32_t state;
        Object_Instance* image;  // a Texture2D
    };

    struct LocalUser_Instance : UserProfile_Instance
    {
        ManagedArray* friends;  // UserProfile[]
        ManagedBool authenticated;
        ManagedBool underage;
    };

    struct Achievement_Instance : ManagedObjectHeader
    {
        ManagedBool completed;
        ManagedBool hidden;
        ManagedDateTime lastReportedDate;
        ManagedString* id;
        double percentCompleted;
    };

    struct AchievementDescription_Instance : ManagedObjectHeader
    {
        ManagedString* title;
        Object_Instance* image;
        ManagedString* achievedDescription;
        ManagedString* unachievedDescription;
        ManagedBool hidden;
        int32_t points;
        ManagedString* id;
    };

    struct Score_Instance : ManagedObjectHeader
    {
        ManagedDateTime date;
        ManagedString* formattedValue;
        ManagedString* userID;
        int32_t rank;
        ManagedString* leaderboardID;
        int64_t value;
    };

    struct Leaderboard_Instance : ManagedObjectHeader
    {
        ManagedBool loading;
        ManagedObjectHeader* localUserScore;  // IScore
        uint32_t maxRange;
        ManagedArray* scores;   // IScore[]
        ManagedString* title;
        ManagedArray* userIDs;  // string[]: the user filter
        ManagedString* id;
        int32_t userScope;
        Range range;
        int32_t timeScope;
    };

    struct ActivePlatform_Statics
    {
        ManagedObjectHeader* _active;  // ISocialPlatform
    };

    // The placeholder texts every new profile, score and leaderboard starts with.
    ManagedString* DefaultUserName();
    ManagedString* DefaultUserIdentifier();
    ManagedString* DefaultAchievementIdentifier();
    ManagedString* DefaultLeaderboardIdentifier();

    // ActivePlatform.Instance: the platform, made on first use and kept.
    ManagedObjectHeader* ActivePlatform_get_Instance(void*, const MethodRecord* method);

    // Constructors.
    void UserProfile_ctor(UserProfile_Instance* self, const MethodRecord* method);
    void UserProfile_ctor_Values(UserProfile_Instance* self, ManagedString* userName, ManagedString* id, ManagedBool isFriend, int32_t state,
                                 Object_Instance* image, const MethodRecord* method);
    void LocalUser_ctor(LocalUser_Instance* self, const MethodRecord* method);
    void Achievement_ctor(Achievement_Instance* self, const MethodRecord* method);
    void Achievement_ctor_IdProgress(Achievement_Instance* self, ManagedString* id, double percent, const MethodRecord* method);
    void Achievement_ctor_Values(Achievement_Instance* self, ManagedString* id, double percent, ManagedBool completed, ManagedBool hidden,
                                 ManagedDateTime lastReportedDate, const MethodRecord* method);
    void AchievementDescription_ctor(AchievementDescription_Instance* self, ManagedString* id, ManagedString* title, Object_Instance* image,
                                     ManagedString* achievedDescription, ManagedString* unachievedDescription, ManagedBool hidden,
                                     int32_t points, const MethodRecord* method);
    void Score_ctor(Score_Instance* self, ManagedString* leaderboardID, int64_t value, const MethodRecord* method);
    void Score_ctor_Values(Score_Instance* self, ManagedString* leaderboardID, int64_t value, ManagedString* userID, ManagedDateTime date,
                           ManagedString* formattedValue, int32_t rank, const MethodRecord* method);
    void Leaderboard_ctor(Leaderboard_Instance* self, const MethodRecord* method);
    void Range_ctor(Range* self, int32_t from, int32_t count, const MethodRecord* method);
    // The copying marshaling stubs of Range: both fields.
    void Range_MarshalToNative(const Range* managed, void* native);
    void Range_MarshalFromNative(const void* native, Range* managed);
    void Range_MarshalCleanup(void* native);

    // New objects made by their constructors (what script code's "new" gives).
    UserProfile_Instance* NewUserProfile(ManagedString* userName, ManagedString* id, bool isFriend, int32_t state, Object_Instance* image);
    LocalUser_Instance* NewLocalUser();
    Achievement_Instance* NewAchievement();
    Score_Instance* NewScore(ManagedString* leaderboardID, int64_t value);
    Leaderboard_Instance* NewLeaderboard();

    // Operations that reach the platform.
    void LocalUser_Authenticate(LocalUser_Instance* self, ManagedDelegate* callback, const MethodRecord* method);
    void Leaderboard_LoadScores(Leaderboard_Instance* self, ManagedDelegate* callback, const MethodRecord* method);
    void Leaderboard_SetUserFilter(Leaderboard_Instance* self, ManagedArray* userIDs, const MethodRecord* method);
    ManagedArray* Leaderboard_GetUserFilter(Leaderboard_Instance* self, const MethodRecord* method);

    // Text forms: the fields in a fixed order between the separator or label literals; an enumeration
    // shows its member's name. A leaderboard whose scores or user filter is null raises
    // NullReferenceException.
    ManagedString* UserProfile_ToString(UserProfile_Instance* self, const MethodRecord* method);
    ManagedString* Achievement_ToString(Achievement_Instance* self, const MethodRecord* method);
    ManagedString* AchievementDescription_ToString(AchievementDescription_Instance* self, const MethodRecord* method);
    ManagedString* Score_ToString(Score_Instance* self, const MethodRecord* method);
    ManagedString* Leaderboard_ToString(Leaderboard_Instance* self, const MethodRecord* method);

    void DefineSocialDataClasses(ManagedImage* image);
}

namespace VexelEngine
{
    // The facade: every member goes through ActivePlatform's instance.
    ManagedObjectHeader* Social_get_Active(void*, const MethodRecord* method);
    ManagedObjectHeader* Social_get_localUser(void*, const MethodRecord* method);
    void Social_LoadUsers(void*, ManagedArray* userIDs, ManagedDelegate* callback, const MethodRecord* method);
    void Social_ReportProgress(void*, ManagedString* achievementID, double progress, ManagedDelegate* callback, const MethodRecord* method);
    void Social_ReportScore(void*, int64_t score, ManagedString* board, ManagedDelegate* callback, const MethodRecord* method);
    ManagedObjectHeader* Social_CreateLeaderboard(void*, const MethodRecord* method);
}
