#include "ScriptApi/Social/Social.h"
#include <ctime>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "ScriptApi/Social/GameCenterPlatform.h"

namespace VexelEngine
{
    ManagedClassRecord Social_Class;
}

namespace VexelEngine::SocialPlatforms
{
    ManagedClassRecord ActivePlatform_Class;
    ManagedClassRecord ISocialPlatform_Class;
    ManagedClassRecord IUserProfile_Class;
    ManagedClassRecord ILocalUser_Class;
    ManagedClassRecord IAchievement_Class;
    ManagedClassRecord IAchievementDescription_Class;
    ManagedClassRecord IScore_Class;
    ManagedClassRecord ILeaderboard_Class;
    ManagedClassRecord UserProfile_Class;
    ManagedClassRecord LocalUser_Class;
    ManagedClassRecord Achievement_Class;
    ManagedClassRecord AchievementDescription_Class;
    ManagedClassRecord Score_Class;
    ManagedClassRecord Leaderboard_Class;
    ManagedClassRecord Range_Class;
    ManagedClassRecord UserScope_Class;
    ManagedClassRecord TimeScope_Class;
    ManagedClassRecord UserState_Class;

    namespace
    {
        std::atomic<uint8_t> s_DefaultsFlag;

        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_DefaultsFlag, kUsage_SocialDefaults);
            return MetadataSlotValue<ManagedString>(slot);
        }

        ActivePlatform_Statics* ActiveStatics()
        {
            EnsureClassLayout(&ActivePlatform_Class);
            return static_cast<ActivePlatform_Statics*>(ActivePlatform_Class.staticFields);
        }

        // A new Texture2D of the given size, as "new Texture2D(w, h)".
        Object_Instance* NewTexture(int32_t width, int32_t height)
        {
            auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
            Texture2D_ctor(texture, width, height, nullptr);
            return texture;
        }

        // Now in local time: the C library's clock and the time zone's offset.
        ManagedDateTime LocalNow()
        {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            constexpr int64_t kUnixEpochTicks = 621355968000000000;
            const int64_t seconds = int64_t(now) + int64_t(local.tm_gmtoff);
            ManagedDateTime date{};
            DateTime_ctor_Int64_Kind(&date, kUnixEpochTicks + seconds * kDateTimeTicksPerSecond, DateTimeKind_Local, nullptr);
            return date;
        }

        ManagedDateTime MinDate()
        {
            ManagedDateTime date{};
            DateTime_ctor_Int64(&date, 0, nullptr);
            return date;
        }

        ManagedArray* EmptyArray(ManagedClassRecord* element) { return NewManagedArray(ArrayClassOf(element), 0); }
    }

    ManagedString* DefaultUserName() { return Literal(kSlot_SocialDefaultUserName); }
    ManagedString* DefaultUserIdentifier() { return Literal(kSlot_SocialDefaultUserIdentifier); }
    ManagedString* DefaultAchievementIdentifier() { return Literal(kSlot_SocialDefaultAchievementIdentifier); }
    ManagedString* DefaultLeaderboardIdentifier() { return Literal(kSlot_SocialDefaultLeaderboardIdentifier); }

    ManagedObjectHeader* ActivePlatform_get_Instance(void*, const MethodRecord*)
    {
        ActivePlatform_Statics* statics = ActiveStatics();
        if (statics->_active == nullptr)
            // The only platform of this system; nothing replaces it.
            statics->_active = NewManagedObject(&GameCenter::GameCenterPlatform_Class);
        return statics->_active;
    }

    // ---- Constructors ----------------------------------------------------------------------------

    void UserProfile_ctor(UserProfile_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->userName = DefaultUserName();
        self->id = DefaultUserIdentifier();
        self->isFriend = 0;
        self->state = 3;
        self->image = NewTexture(32, 32);
    }

    void UserProfile_ctor_Values(UserProfile_Instance* self, ManagedString* userName, ManagedString* id, ManagedBool isFriend, int32_t state,
                                 Object_Instance* image, const MethodRecord*)
    {
        NullCheck(self);
        self->userName = userName;
        self->id = id;
        self->isFriend = isFriend;
        self->state = state;
        self->image = image;
    }

    void LocalUser_ctor(LocalUser_Instance* self, const MethodRecord*)
    {
        UserProfile_ctor(self, nullptr);
        self->friends = EmptyArray(&UserProfile_Class);
        self->authenticated = 0;
        self->underage = 0;
    }

    void Achievement_ctor(Achievement_Instance* self, const MethodRecord*)
    {
        Achievement_ctor_IdProgress(self, DefaultAchievementIdentifier(), 0.0, nullptr);
    }

    void Achievement_ctor_IdProgress(Achievement_Instance* self, ManagedString* id, double percent, const MethodRecord*)
    {
        Achievement_ctor_Values(self, id, percent, 0, 0, MinDate(), nullptr);
    }

    void Achievement_ctor_Values(Achievement_Instance* self, ManagedString* id, double percent, ManagedBool completed, ManagedBool hidden,
                                 ManagedDateTime lastReportedDate, const MethodRecord*)
    {
        NullCheck(self);
        self->id = id;
        self->percentCompleted = percent;
        self->completed = completed;
        self->hidden = hidden;
        self->lastReportedDate = lastReportedDate;
    }

    void AchievementDescription_ctor(AchievementDescription_Instance* self, ManagedString* id, ManagedString* title, Object_Instance* image,
                                     ManagedString* achievedDescription, ManagedString* unachievedDescription, ManagedBool hidden,
                                     int32_t points, const MethodRecord*)
    {
        NullCheck(self);
        self->id = id;
        self->title = title;
        self->image = image;
        self->achievedDescription = achievedDescription;
        self->unachievedDescription = unachievedDescription;
        self->hidden = hidden;
        self->points = points;
    }

    void Score_ctor(Score_Instance* self, ManagedString* leaderboardID, int64_t value, const MethodRecord*)
    {
        Score_ctor_Values(self, leaderboardID, value, DefaultUserIdentifier(), LocalNow(), String_get_Empty(nullptr, nullptr), -1, nullptr);
    }

    void Score_ctor_Values(Score_Instance* self, ManagedString* leaderboardID, int64_t value, ManagedString* userID, ManagedDateTime date,
                           ManagedString* formattedValue, int32_t rank, const MethodRecord*)
    {
        NullCheck(self);
        self->leaderboardID = leaderboardID;
        self->value = value;
        self->userID = userID;
        self->date = date;
        self->formattedValue = formattedValue;
        self->rank = rank;
    }

    void Leaderboard_ctor(Leaderboard_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->id = DefaultLeaderboardIdentifier();
        self->range = Range{1, 10};
        self->userScope = 0;
        self->timeScope = 2;
        self->loading = 0;
        self->localUserScore = NewScore(self->id, 0);
        self->maxRange = 0;
        self->scores = EmptyArray(&IScore_Class);
        self->title = self->id;
        self->userIDs = EmptyArray(&::String_Class);
    }

    void Range_ctor(Range* self, int32_t from, int32_t count, const MethodRecord*)
    {
        self->from = from;
        self->count = count;
    }
    void Range_MarshalToNative(const Range* managed, void* native) { *static_cast<Range*>(native) = *managed; }
    void Range_MarshalFromNative(const void* native, Range* managed) { *managed = *static_cast<const Range*>(native); }
    void Range_MarshalCleanup(void*) {}

    UserProfile_Instance* NewUserProfile(ManagedString* userName, ManagedString* id, bool isFriend, int32_t state, Object_Instance* image)
    {
        auto* profile = static_cast<UserProfile_Instance*>(NewManagedObject(&UserProfile_Class));
        UserProfile_ctor_Values(profile, userName, id, ManagedBool(isFriend ? 1 : 0), state, image, nullptr);
        return profile;
    }
    LocalUser_Instance* NewLocalUser()
    {
        auto* user = static_cast<LocalUser_Instance*>(NewManagedObject(&LocalUser_Class));
        LocalUser_ctor(user, nullptr);
        return user;
    }
    Achievement_Instance* NewAchievement()
    {
        auto* achievement = static_cast<Achievement_Instance*>(NewManagedObject(&Achievement_Class));
        Achievement_ctor(achievement, nullptr);
        return achievement;
    }
    Score_Instance* NewScore(ManagedString* leaderboardID, int64_t value)
    {
        auto* score = static_cast<Score_Instance*>(NewManagedObject(&Score_Class));
        Score_ctor(score, leaderboardID, value, nullptr);
        return score;
    }
    Leaderboard_Instance* NewLeaderboard()
    {
        auto* board = static_cast<Leaderboard_Instance*>(NewManagedObject(&Leaderboard_Class));
        Leaderboard_ctor(board, nullptr);
        return board;
    }

    // ---- Operations that reach the platform ------------------------------------------------------

    void LocalUser_Authenticate(LocalUser_Instance* self, ManagedDelegate* callback, const MethodRecord*)
    {
        InterfaceCall<void, ManagedObjectHeader*, ManagedDelegate*>(&ISocialPlatform_Class, kPlatformAuthenticate,
                                                                    ActivePlatform_get_Instance(nullptr, nullptr), self, callback);
    }

    void Leaderboard_LoadScores(Leaderboard_Instance* self, ManagedDelegate* callback, const MethodRecord*)
    {
        InterfaceCall<void, ManagedObjectHeader*, ManagedDelegate*>(&ISocialPlatform_Class, kPlatformLoadScoresForLeaderboard,
                                                                    ActivePlatform_get_Instance(nullptr, nullptr), self, callback);
    }

    void Leaderboard_SetUserFilter(Leaderboard_Instance* self, ManagedArray* userIDs, const MethodRecord*)
    {
        NullCheck(self);
        self->userIDs = userIDs;
    }
    ManagedArray* Leaderboard_GetUserFilter(Leaderboard_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->userIDs;
    }

    // ---- Accessors -------------------------------------------------------------------------------

    namespace
    {
#define VEXEL_SOCIAL_GETTER(Class, Type, field) \
    Type Class##_get_##field(Class##_Instance* self, const MethodRecord*) \
    { \
        NullCheck(self); \
        return self->field; \
    }
#define VEXEL_SOCIAL_SETTER(Class, Type, field) \
    void Class##_set_##field(Class##_Instance* self, Type value, const MethodRecord*) \
    { \
        NullCheck(self); \
        self->field = value; \
    }
        VEXEL_SOCIAL_GETTER(UserProfile, ManagedString*, userName)
        VEXEL_SOCIAL_GETTER(UserProfile, ManagedString*, id)
        VEXEL_SOCIAL_GETTER(UserProfile, ManagedBool, isFriend)
        VEXEL_SOCIAL_GETTER(UserProfile, int32_t, state)
        VEXEL_SOCIAL_GETTER(UserProfile, Object_Instance*, image)
        VEXEL_SOCIAL_SETTER(UserProfile, ManagedString*, userName)
        VEXEL_SOCIAL_SETTER(UserProfile, ManagedString*, id)
        VEXEL_SOCIAL_SETTER(UserProfile, Object_Instance*, image)
        VEXEL_SOCIAL_GETTER(LocalUser, ManagedArray*, friends)
        VEXEL_SOCIAL_GETTER(LocalUser, ManagedBool, authenticated)
        VEXEL_SOCIAL_GETTER(LocalUser, ManagedBool, underage)
        VEXEL_SOCIAL_SETTER(LocalUser, ManagedArray*, friends)
        VEXEL_SOCIAL_SETTER(LocalUser, ManagedBool, authenticated)
        VEXEL_SOCIAL_SETTER(LocalUser, ManagedBool, underage)
        VEXEL_SOCIAL_GETTER(Achievement, ManagedString*, id)
        VEXEL_SOCIAL_SETTER(Achievement, ManagedString*, id)
        VEXEL_SOCIAL_GETTER(Achievement, double, percentCompleted)
        VEXEL_SOCIAL_SETTER(Achievement, double, percentCompleted)
        VEXEL_SOCIAL_GETTER(Achievement, ManagedBool, completed)
        VEXEL_SOCIAL_GETTER(Achievement, ManagedBool, hidden)
        VEXEL_SOCIAL_GETTER(Achievement, ManagedDateTime, lastReportedDate)
        VEXEL_SOCIAL_GETTER(AchievementDescription, ManagedString*, id)
        VEXEL_SOCIAL_SETTER(AchievementDescription, ManagedString*, id)
        VEXEL_SOCIAL_GETTER(AchievementDescription, ManagedString*, title)
        VEXEL_SOCIAL_GETTER(AchievementDescription, Object_Instance*, image)
        VEXEL_SOCIAL_SETTER(AchievementDescription, Object_Instance*, image)
        VEXEL_SOCIAL_GETTER(AchievementDescription, ManagedString*, achievedDescription)
        VEXEL_SOCIAL_GETTER(AchievementDescription, ManagedString*, unachievedDescription)
        VEXEL_SOCIAL_GETTER(AchievementDescription, ManagedBool, hidden)
        VEXEL_SOCIAL_GETTER(AchievementDescription, int32_t, points)
        VEXEL_SOCIAL_GETTER(Score, ManagedString*, leaderboardID)
        VEXEL_SOCIAL_SETTER(Score, ManagedString*, leaderboardID)
        VEXEL_SOCIAL_GETTER(Score, int64_t, value)
        VEXEL_SOCIAL_SETTER(Score, int64_t, value)
        VEXEL_SOCIAL_GETTER(Score, ManagedDateTime, date)
        VEXEL_SOCIAL_GETTER(Score, ManagedString*, formattedValue)
        VEXEL_SOCIAL_GETTER(Score, ManagedString*, userID)
        VEXEL_SOCIAL_GETTER(Score, int32_t, rank)
        VEXEL_SOCIAL_GETTER(Leaderboard, ManagedString*, id)
        VEXEL_SOCIAL_SETTER(Leaderboard, ManagedString*, id)
        VEXEL_SOCIAL_GETTER(Leaderboard, int32_t, userScope)
        VEXEL_SOCIAL_SETTER(Leaderboard, int32_t, userScope)
        VEXEL_SOCIAL_GETTER(Leaderboard, Range, range)
        VEXEL_SOCIAL_SETTER(Leaderboard, Range, range)
        VEXEL_SOCIAL_GETTER(Leaderboard, int32_t, timeScope)
        VEXEL_SOCIAL_SETTER(Leaderboard, int32_t, timeScope)
        VEXEL_SOCIAL_GETTER(Leaderboard, ManagedBool, loading)
        VEXEL_SOCIAL_GETTER(Leaderboard, ManagedObjectHeader*, localUserScore)
        VEXEL_SOCIAL_SETTER(Leaderboard, ManagedObjectHeader*, localUserScore)
        VEXEL_SOCIAL_GETTER(Leaderboard, uint32_t, maxRange)
        VEXEL_SOCIAL_SETTER(Leaderboard, uint32_t, maxRange)
        VEXEL_SOCIAL_GETTER(Leaderboard, ManagedArray*, scores)
        VEXEL_SOCIAL_SETTER(Leaderboard, ManagedArray*, scores)
        VEXEL_SOCIAL_GETTER(Leaderboard, ManagedString*, title)
        VEXEL_SOCIAL_SETTER(Leaderboard, ManagedString*, title)
#undef VEXEL_SOCIAL_GETTER
#undef VEXEL_SOCIAL_SETTER
        int32_t Range_get_from(Range* self, const MethodRecord*) { return self->from; }
        int32_t Range_get_count(Range* self, const MethodRecord*) { return self->count; }
    }
}

// ---- Text forms ------------------------------------------------------------------------------------

namespace VexelEngine::SocialPlatforms
{
    namespace
    {
        std::atomic<uint8_t> s_ProfileTextFlag, s_AchievementTextFlag, s_DescriptionTextFlag, s_ScoreTextFlag, s_LeaderboardTextFlag;

        // string.Concat(string[]), as a longer concatenation compiles: null parts add nothing.
        ManagedString* Concat(std::initializer_list<ManagedString*> parts)
        {
            auto* builder = static_cast<ManagedStringBuilder*>(NewManagedObject(&::StringBuilder_Class));
            StringBuilder_ctor(builder, nullptr);
            for (ManagedString* part : parts)
                StringBuilder_Append(builder, part, nullptr);
            return StringBuilder_ToString(builder, nullptr);
        }

        ManagedString* Text(ManagedBool value) { return Boolean_ToString(&value, nullptr); }
        ManagedString* Text(int32_t value) { return Int32_ToString(&value, nullptr); }
        ManagedString* Text(uint32_t value) { return UInt32_ToString(&value, nullptr); }
        ManagedString* Text(int64_t value) { return Int64_ToString(&value, nullptr); }
        ManagedString* Text(double value) { return Double_ToString(&value, nullptr); }
        ManagedString* Text(ManagedDateTime value) { return DateTime_ToString(&value, nullptr); }
        // An enumeration field concatenated: boxed, then its virtual ToString (the member's name).
        ManagedString* EnumText(ManagedClassRecord* klass, int32_t value)
        {
            return VirtualCall<ManagedString*>(kSlotToString, BoxValue(klass, &value));
        }
        // The length of an array field (ldlen): null raises NullReferenceException.
        int32_t Length(ManagedArray* array)
        {
            NullCheck(array);
            return array->GetLength();
        }
        ManagedString* Separator() { return MetadataSlotValue<ManagedString>(kSlot_SocialTextSeparator); }
    }

    ManagedString* UserProfile_ToString(UserProfile_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_ProfileTextFlag, kUsage_SocialSeparatedText);
        return Concat({self->id, Separator(), self->userName, Separator(), Text(self->isFriend), Separator(), EnumText(&UserState_Class, self->state)});
    }

    ManagedString* Achievement_ToString(Achievement_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_AchievementTextFlag, kUsage_SocialSeparatedText);
        return Concat({self->id, Separator(), Text(self->percentCompleted), Separator(), Text(self->completed), Separator(), Text(self->hidden),
                       Separator(), Text(self->lastReportedDate)});
    }

    ManagedString* AchievementDescription_ToString(AchievementDescription_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_DescriptionTextFlag, kUsage_SocialSeparatedText);
        return Concat({self->id, Separator(), self->title, Separator(), self->achievedDescription, Separator(), self->unachievedDescription,
                       Separator(), Text(self->points), Separator(), Text(self->hidden)});
    }

    ManagedString* Score_ToString(Score_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_ScoreTextFlag, kUsage_SocialScoreText);
        auto label = [](ScriptApiMetadataSlot slot) { return MetadataSlotValue<ManagedString>(slot); };
        return Concat({label(kSlot_ScoreRankLabel), Text(self->rank), label(kSlot_ScoreValueLabel), Text(self->value),
                       label(kSlot_ScoreLeaderboardLabel), self->leaderboardID, label(kSlot_ScoreUserLabel), self->userID,
                       label(kSlot_ScoreDateLabel), Text(self->date)});
    }

    ManagedString* Leaderboard_ToString(Leaderboard_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_LeaderboardTextFlag, kUsage_SocialLeaderboardText);
        auto label = [](ScriptApiMetadataSlot slot) { return MetadataSlotValue<ManagedString>(slot); };
        return Concat({label(kSlot_LeaderboardIdLabel), self->id, label(kSlot_LeaderboardTitleLabel), self->title,
                       label(kSlot_LeaderboardLoadingLabel), Text(self->loading), label(kSlot_LeaderboardRangeFromLabel), Text(self->range.from),
                       label(kSlot_LeaderboardRangeCountLabel), Text(self->range.count), label(kSlot_LeaderboardMaxRangeLabel),
                       Text(self->maxRange), label(kSlot_LeaderboardScoresLabel), Text(Length(self->scores)),
                       label(kSlot_LeaderboardUserScopeLabel), EnumText(&UserScope_Class, self->userScope),
                       label(kSlot_LeaderboardTimeScopeLabel), EnumText(&TimeScope_Class, self->timeScope),
                       label(kSlot_LeaderboardUserFilterLabel), Text(Length(self->userIDs))});
    }
}

// ---- The facade ----------------------------------------------------------------------------------

namespace VexelEngine
{
    using namespace SocialPlatforms;

    ManagedObjectHeader* Social_get_Active(void*, const MethodRecord*) { return ActivePlatform_get_Instance(nullptr, nullptr); }

    ManagedObjectHeader* Social_get_localUser(void*, const MethodRecord*)
    {
        return InterfaceCall<ManagedObjectHeader*>(&ISocialPlatform_Class, kPlatformGetLocalUser, Social_get_Active(nullptr, nullptr));
    }

    void Social_LoadUsers(void*, ManagedArray* userIDs, ManagedDelegate* callback, const MethodRecord*)
    {
        InterfaceCall<void, ManagedArray*, ManagedDelegate*>(&ISocialPlatform_Class, kPlatformLoadUsers, Social_get_Active(nullptr, nullptr),
                                                             userIDs, callback);
    }

    void Social_ReportProgress(void*, ManagedString* achievementID, double progress, ManagedDelegate* callback, const MethodRecord*)
    {
        InterfaceCall<void, ManagedString*, double, ManagedDelegate*>(&ISocialPlatform_Class, kPlatformReportProgress,
                                                                      Social_get_Active(nullptr, nullptr), achievementID, progress, callback);
    }

    void Social_ReportScore(void*, int64_t score, ManagedString* board, ManagedDelegate* callback, const MethodRecord*)
    {
        InterfaceCall<void, int64_t, ManagedString*, ManagedDelegate*>(&ISocialPlatform_Class, kPlatformReportScore,
                                                                       Social_get_Active(nullptr, nullptr), score, board, callback);
    }

    ManagedObjectHeader* Social_CreateLeaderboard(void*, const MethodRecord*)
    {
        return InterfaceCall<ManagedObjectHeader*>(&ISocialPlatform_Class, kPlatformCreateLeaderboard, Social_get_Active(nullptr, nullptr));
    }
}

// ---- Class definitions ---------------------------------------------------------------------------

namespace VexelEngine::SocialPlatforms
{
    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        constexpr uint32_t kAbstract = kMethodVirtual | kMethodAbstract;
        // First virtual slot of each implemented interface, behind System.Object's slots.
        constexpr int32_t kProfileFirst = kObjectVirtualSlotCount;
        constexpr int32_t kLocalUserFirst = kProfileFirst + kProfileSlotCount;
        constexpr int32_t kOwnFirst = kObjectVirtualSlotCount;

        MethodRecord s_ISocialPlatformMethods[] = {
            MakeMethodWithoutCode("get_localUser", kAbstract, 0), MakeMethodWithoutCode("LoadUsers", kAbstract, 2),
            MakeMethodWithoutCode("ReportProgress", kAbstract, 3), MakeMethodWithoutCode("ReportScore", kAbstract, 3),
            MakeMethodWithoutCode("CreateLeaderboard", kAbstract, 0), MakeMethodWithoutCode("Authenticate", kAbstract, 2),
            MakeMethodWithoutCode("LoadAchievementDescriptions", kAbstract, 1), MakeMethodWithoutCode("LoadScores", kAbstract, 2),
            MakeMethodWithoutCode("LoadAchievements", kAbstract, 1), MakeMethodWithoutCode("CreateAchievement", kAbstract, 0),
            MakeMethodWithoutCode("LoadScores", kAbstract, 2), MakeMethodWithoutCode("ShowAchievementsUI", kAbstract, 0),
            MakeMethodWithoutCode("ShowLeaderboardUI", kAbstract, 0), MakeMethodWithoutCode("LoadFriends", kAbstract, 2),
            MakeMethodWithoutCode("GetLoading", kAbstract, 1),
        };
        static_assert(std::size(s_ISocialPlatformMethods) == kPlatformSlotCount);
        MethodRecord s_IUserProfileMethods[] = {
            MakeMethodWithoutCode("get_userName", kAbstract, 0), MakeMethodWithoutCode("get_id", kAbstract, 0),
            MakeMethodWithoutCode("get_isFriend", kAbstract, 0), MakeMethodWithoutCode("get_state", kAbstract, 0),
            MakeMethodWithoutCode("get_image", kAbstract, 0),
        };
        MethodRecord s_ILocalUserMethods[] = {
            MakeMethodWithoutCode("get_friends", kAbstract, 0), MakeMethodWithoutCode("get_authenticated", kAbstract, 0),
            MakeMethodWithoutCode("get_underage", kAbstract, 0), MakeMethodWithoutCode("Authenticate", kAbstract, 1),
        };
        MethodRecord s_IAchievementMethods[] = {
            MakeMethodWithoutCode("get_id", kAbstract, 0), MakeMethodWithoutCode("set_id", kAbstract, 1),
            MakeMethodWithoutCode("get_percentCompleted", kAbstract, 0), MakeMethodWithoutCode("set_percentCompleted", kAbstract, 1),
            MakeMethodWithoutCode("get_completed", kAbstract, 0), MakeMethodWithoutCode("get_hidden", kAbstract, 0),
            MakeMethodWithoutCode("get_lastReportedDate", kAbstract, 0),
        };
        MethodRecord s_IAchievementDescriptionMethods[] = {
            MakeMethodWithoutCode("get_id", kAbstract, 0), MakeMethodWithoutCode("set_id", kAbstract, 1),
            MakeMethodWithoutCode("get_title", kAbstract, 0), MakeMethodWithoutCode("get_image", kAbstract, 0),
            MakeMethodWithoutCode("get_achievedDescription", kAbstract, 0), MakeMethodWithoutCode("get_unachievedDescription", kAbstract, 0),
            MakeMethodWithoutCode("get_hidden", kAbstract, 0), MakeMethodWithoutCode("get_points", kAbstract, 0),
        };
        MethodRecord s_IScoreMethods[] = {
            MakeMethodWithoutCode("get_leaderboardID", kAbstract, 0), MakeMethodWithoutCode("set_leaderboardID", kAbstract, 1),
            MakeMethodWithoutCode("get_value", kAbstract, 0), MakeMethodWithoutCode("set_value", kAbstract, 1),
            MakeMethodWithoutCode("get_date", kAbstract, 0), MakeMethodWithoutCode("get_formattedValue", kAbstract, 0),
            MakeMethodWithoutCode("get_userID", kAbstract, 0), MakeMethodWithoutCode("get_rank", kAbstract, 0),
        };
        MethodRecord s_ILeaderboardMethods[] = {
            MakeMethodWithoutCode("SetUserFilter", kAbstract, 1), MakeMethodWithoutCode("LoadScores", kAbstract, 1),
            MakeMethodWithoutCode("get_id", kAbstract, 0), MakeMethodWithoutCode("set_id", kAbstract, 1),
            MakeMethodWithoutCode("get_userScope", kAbstract, 0), MakeMethodWithoutCode("set_userScope", kAbstract, 1),
            MakeMethodWithoutCode("get_range", kAbstract, 0), MakeMethodWithoutCode("set_range", kAbstract, 1),
            MakeMethodWithoutCode("get_timeScope", kAbstract, 0), MakeMethodWithoutCode("set_timeScope", kAbstract, 1),
            MakeMethodWithoutCode("get_loading", kAbstract, 0), MakeMethodWithoutCode("get_localUserScore", kAbstract, 0),
            MakeMethodWithoutCode("get_maxRange", kAbstract, 0), MakeMethodWithoutCode("get_scores", kAbstract, 0),
            MakeMethodWithoutCode("get_title", kAbstract, 0),
        };
        static_assert(std::size(s_ILeaderboardMethods) == kLeaderboardSlotCount);

        // Interface implementations, in the interface's slot order.
        MethodRecord s_UserProfileSlots[] = {
            MakeMethod<&UserProfile_get_userName>("get_userName"), MakeMethod<&UserProfile_get_id>("get_id"),
            MakeMethod<&UserProfile_get_isFriend>("get_isFriend", 0, &::Boolean_Class),
            MakeMethod<&UserProfile_get_state>("get_state", 0, &UserState_Class), MakeMethod<&UserProfile_get_image>("get_image"),
        };
        MethodRecord s_UserProfileMethods[] = {
            MakeMethod<&UserProfile_ctor>(".ctor"), MakeMethod<&UserProfile_ctor_Values>(".ctor"),
            MakeMethod<&UserProfile_set_userName>("SetUserName"), MakeMethod<&UserProfile_set_id>("SetUserID"),
            MakeMethod<&UserProfile_set_image>("SetImage"),
        };
        MethodRecord s_LocalUserSlots[] = {
            MakeMethod<&LocalUser_get_friends>("get_friends"),
            MakeMethod<&LocalUser_get_authenticated>("get_authenticated", 0, &::Boolean_Class),
            MakeMethod<&LocalUser_get_underage>("get_underage", 0, &::Boolean_Class), MakeMethod<&LocalUser_Authenticate>("Authenticate"),
        };
        MethodRecord s_LocalUserMethods[] = {
            MakeMethod<&LocalUser_ctor>(".ctor"), MakeMethod<&LocalUser_set_friends>("SetFriends"),
            MakeMethod<&LocalUser_set_authenticated>("SetAuthenticated"), MakeMethod<&LocalUser_set_underage>("SetUnderage"),
        };
        MethodRecord s_AchievementSlots[] = {
            MakeMethod<&Achievement_get_id>("get_id"), MakeMethod<&Achievement_set_id>("set_id"),
            MakeMethod<&Achievement_get_percentCompleted>("get_percentCompleted", 0, &::Double_Class),
            MakeMethod<&Achievement_set_percentCompleted>("set_percentCompleted"),
            MakeMethod<&Achievement_get_completed>("get_completed", 0, &::Boolean_Class),
            MakeMethod<&Achievement_get_hidden>("get_hidden", 0, &::Boolean_Class),
            MakeMethod<&Achievement_get_lastReportedDate>("get_lastReportedDate", 0, &::DateTime_Class),
        };
        MethodRecord s_AchievementMethods[] = {
            MakeMethod<&Achievement_ctor>(".ctor"), MakeMethod<&Achievement_ctor_IdProgress>(".ctor"),
            MakeMethod<&Achievement_ctor_Values>(".ctor"),
        };
        MethodRecord s_DescriptionSlots[] = {
            MakeMethod<&AchievementDescription_get_id>("get_id"), MakeMethod<&AchievementDescription_set_id>("set_id"),
            MakeMethod<&AchievementDescription_get_title>("get_title"), MakeMethod<&AchievementDescription_get_image>("get_image"),
            MakeMethod<&AchievementDescription_get_achievedDescription>("get_achievedDescription"),
            MakeMethod<&AchievementDescription_get_unachievedDescription>("get_unachievedDescription"),
            MakeMethod<&AchievementDescription_get_hidden>("get_hidden", 0, &::Boolean_Class),
            MakeMethod<&AchievementDescription_get_points>("get_points", 0, &::Int32_Class),
        };
        MethodRecord s_DescriptionMethods[] = {
            MakeMethod<&AchievementDescription_ctor>(".ctor"), MakeMethod<&AchievementDescription_set_image>("SetImage"),
        };
        MethodRecord s_ScoreSlots[] = {
            MakeMethod<&Score_get_leaderboardID>("get_leaderboardID"), MakeMethod<&Score_set_leaderboardID>("set_leaderboardID"),
            MakeMethod<&Score_get_value>("get_value", 0, &::Int64_Class), MakeMethod<&Score_set_value>("set_value"),
            MakeMethod<&Score_get_date>("get_date", 0, &::DateTime_Class), MakeMethod<&Score_get_formattedValue>("get_formattedValue"),
            MakeMethod<&Score_get_userID>("get_userID"), MakeMethod<&Score_get_rank>("get_rank", 0, &::Int32_Class),
        };
        MethodRecord s_ScoreMethods[] = {
            MakeMethod<&Score_ctor>(".ctor"), MakeMethod<&Score_ctor_Values>(".ctor"),
        };
        MethodRecord s_LeaderboardSlots[] = {
            MakeMethod<&Leaderboard_SetUserFilter>("SetUserFilter"), MakeMethod<&Leaderboard_LoadScores>("LoadScores"),
            MakeMethod<&Leaderboard_get_id>("get_id"), MakeMethod<&Leaderboard_set_id>("set_id"),
            MakeMethod<&Leaderboard_get_userScope>("get_userScope", 0, &UserScope_Class), MakeMethod<&Leaderboard_set_userScope>("set_userScope"),
            MakeMethod<&Leaderboard_get_range>("get_range", 0, &Range_Class), MakeMethod<&Leaderboard_set_range>("set_range"),
            MakeMethod<&Leaderboard_get_timeScope>("get_timeScope", 0, &TimeScope_Class), MakeMethod<&Leaderboard_set_timeScope>("set_timeScope"),
            MakeMethod<&Leaderboard_get_loading>("get_loading", 0, &::Boolean_Class),
            MakeMethod<&Leaderboard_get_localUserScore>("get_localUserScore"),
            MakeMethod<&Leaderboard_get_maxRange>("get_maxRange", 0, &::UInt32_Class), MakeMethod<&Leaderboard_get_scores>("get_scores"),
            MakeMethod<&Leaderboard_get_title>("get_title"),
        };
        static_assert(std::size(s_LeaderboardSlots) == kLeaderboardSlotCount);
        MethodRecord s_LeaderboardMethods[] = {
            MakeMethod<&Leaderboard_ctor>(".ctor"), MakeMethod<&Leaderboard_GetUserFilter>("GetUserFilter"),
            MakeMethod<&Leaderboard_set_localUserScore>("SetLocalUserScore"), MakeMethod<&Leaderboard_set_maxRange>("SetMaxRange"),
            MakeMethod<&Leaderboard_set_scores>("SetScores"), MakeMethod<&Leaderboard_set_title>("SetTitle"),
        };
        MethodRecord s_RangeMethods[] = {
            MakeMethod<&Range_ctor>(".ctor"), MakeMethod<&Range_get_from>("get_from", 0, &::Int32_Class),
            MakeMethod<&Range_get_count>("get_count", 0, &::Int32_Class),
        };
        MethodRecord s_UserProfileToString = MakeMethod<&UserProfile_ToString>("ToString", 0, &::String_Class);
        MethodRecord s_AchievementToString = MakeMethod<&Achievement_ToString>("ToString", 0, &::String_Class);
        MethodRecord s_DescriptionToString = MakeMethod<&AchievementDescription_ToString>("ToString", 0, &::String_Class);
        MethodRecord s_ScoreToString = MakeMethod<&Score_ToString>("ToString", 0, &::String_Class);
        MethodRecord s_LeaderboardToString = MakeMethod<&Leaderboard_ToString>("ToString", 0, &::String_Class);
        MethodRecord s_ActiveMethods[] = {MakeMethod<&ActivePlatform_get_Instance>("get_Instance", kStatic, &ISocialPlatform_Class)};
        MethodRecord s_SocialMethods[] = {
            MakeMethod<&Social_get_Active>("get_Active", kStatic, &ISocialPlatform_Class),
            MakeMethod<&Social_get_localUser>("get_localUser", kStatic, &ILocalUser_Class),
            MakeMethod<&Social_LoadUsers>("LoadUsers", kStatic), MakeMethod<&Social_ReportProgress>("ReportProgress", kStatic),
            MakeMethod<&Social_ReportScore>("ReportScore", kStatic),
            MakeMethod<&Social_CreateLeaderboard>("CreateLeaderboard", kStatic, &ILeaderboard_Class),
        };

        template<size_t N>
        void DefineInterface(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord (&methods)[N])
        {
            ManagedClassBuilder builder(image, klass, "VexelEngine.SocialPlatforms", name, nullptr, 0);
            builder.Interface();
            for (MethodRecord& method : methods)
                builder.Method(method);
        }

        template<size_t N>
        void ImplementSlots(ManagedClassBuilder& builder, ManagedClassRecord* interfaceClass, int32_t first, MethodRecord (&slots)[N])
        {
            builder.Implements(interfaceClass, first);
            for (size_t i = 0; i < N; ++i)
                builder.Virtual(first + int32_t(i), slots[i]);
        }

        template<size_t N>
        void AddMethods(ManagedClassBuilder& builder, MethodRecord (&methods)[N])
        {
            for (MethodRecord& method : methods)
                builder.Method(method);
        }

        const ManagedEnumMember s_UserScopeMembers[] = {{"Global", 0}, {"FriendsOnly", 1}};
        const ManagedEnumMember s_TimeScopeMembers[] = {{"Today", 0}, {"Week", 1}, {"AllTime", 2}};
        const ManagedEnumMember s_UserStateMembers[] = {{"Online", 0}, {"OnlineAndAway", 1}, {"OnlineAndBusy", 2}, {"Offline", 3}, {"Playing", 4}};

        constexpr uint32_t Boxed(size_t offset) { return uint32_t(sizeof(ManagedObjectHeader) + offset); }
    }

    void DefineSocialDataClasses(ManagedImage* image)
    {
        DefineEngineInt32Enum(image, UserScope_Class, "UserScope", s_UserScopeMembers, "VexelEngine.SocialPlatforms");
        DefineEngineInt32Enum(image, TimeScope_Class, "TimeScope", s_TimeScopeMembers, "VexelEngine.SocialPlatforms");
        DefineEngineInt32Enum(image, UserState_Class, "UserState", s_UserStateMembers, "VexelEngine.SocialPlatforms");

        ManagedClassBuilder range(image, Range_Class, "VexelEngine.SocialPlatforms", "Range", &::ValueType_Class, 0);
        range.ValueType(sizeof(Range), alignof(Range))
            .Sealed()
            .Field("from", Boxed(offsetof(Range, from)), kTypeI4, &::Int32_Class)
            .Field("count", Boxed(offsetof(Range, count)), kTypeI4, &::Int32_Class);
        AddMethods(range, s_RangeMethods);

        DefineInterface(image, ISocialPlatform_Class, "ISocialPlatform", s_ISocialPlatformMethods);
        DefineInterface(image, IUserProfile_Class, "IUserProfile", s_IUserProfileMethods);
        DefineInterface(image, ILocalUser_Class, "ILocalUser", s_ILocalUserMethods);
        DefineInterface(image, IAchievement_Class, "IAchievement", s_IAchievementMethods);
        DefineInterface(image, IAchievementDescription_Class, "IAchievementDescription", s_IAchievementDescriptionMethods);
        DefineInterface(image, IScore_Class, "IScore", s_IScoreMethods);
        DefineInterface(image, ILeaderboard_Class, "ILeaderboard", s_ILeaderboardMethods);

        ManagedClassBuilder profile(image, UserProfile_Class, "VexelEngine.SocialPlatforms", "UserProfile", &::Object_Class,
                                    sizeof(UserProfile_Instance));
        profile.Field("userName", offsetof(UserProfile_Instance, userName), kTypeString, &::String_Class, kFieldAttrFamily)
            .Field("id", offsetof(UserProfile_Instance, id), kTypeString, &::String_Class, kFieldAttrFamily)
            .Field("isFriend", offsetof(UserProfile_Instance, isFriend), kTypeBoolean, &::Boolean_Class, kFieldAttrFamily)
            .Field("state", offsetof(UserProfile_Instance, state), kTypeValueType, &UserState_Class, kFieldAttrFamily)
            .Field("image", offsetof(UserProfile_Instance, image), kTypeClass, &Texture2D_Class, kFieldAttrFamily);
        profile.Virtual(kSlotToString, s_UserProfileToString);
        AddMethods(profile, s_UserProfileMethods);
        ImplementSlots(profile, &IUserProfile_Class, kProfileFirst, s_UserProfileSlots);

        ManagedClassBuilder local(image, LocalUser_Class, "VexelEngine.SocialPlatforms", "LocalUser", &UserProfile_Class,
                                  sizeof(LocalUser_Instance));
        local.Field("friends", offsetof(LocalUser_Instance, friends), kTypeSzArray, ArrayClassOf(&UserProfile_Class), kFieldAttrPrivate)
            .Field("authenticated", offsetof(LocalUser_Instance, authenticated), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("underage", offsetof(LocalUser_Instance, underage), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate);
        AddMethods(local, s_LocalUserMethods);
        ImplementSlots(local, &ILocalUser_Class, kLocalUserFirst, s_LocalUserSlots);

        ManagedClassBuilder achievement(image, Achievement_Class, "VexelEngine.SocialPlatforms", "Achievement", &::Object_Class,
                                        sizeof(Achievement_Instance));
        achievement.Field("completed", offsetof(Achievement_Instance, completed), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("hidden", offsetof(Achievement_Instance, hidden), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("lastReportedDate", offsetof(Achievement_Instance, lastReportedDate), kTypeValueType, &::DateTime_Class, kFieldAttrPrivate)
            .Field("id", offsetof(Achievement_Instance, id), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("percentCompleted", offsetof(Achievement_Instance, percentCompleted), kTypeR8, &::Double_Class, kFieldAttrPrivate);
        achievement.Virtual(kSlotToString, s_AchievementToString);
        AddMethods(achievement, s_AchievementMethods);
        ImplementSlots(achievement, &IAchievement_Class, kOwnFirst, s_AchievementSlots);

        ManagedClassBuilder description(image, AchievementDescription_Class, "VexelEngine.SocialPlatforms", "AchievementDescription",
                                        &::Object_Class, sizeof(AchievementDescription_Instance));
        description.Field("title", offsetof(AchievementDescription_Instance, title), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("image", offsetof(AchievementDescription_Instance, image), kTypeClass, &Texture2D_Class, kFieldAttrPrivate)
            .Field("achievedDescription", offsetof(AchievementDescription_Instance, achievedDescription), kTypeString, &::String_Class,
                   kFieldAttrPrivate)
            .Field("unachievedDescription", offsetof(AchievementDescription_Instance, unachievedDescription), kTypeString, &::String_Class,
                   kFieldAttrPrivate)
            .Field("hidden", offsetof(AchievementDescription_Instance, hidden), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("points", offsetof(AchievementDescription_Instance, points), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("id", offsetof(AchievementDescription_Instance, id), kTypeString, &::String_Class, kFieldAttrPrivate);
        description.Virtual(kSlotToString, s_DescriptionToString);
        AddMethods(description, s_DescriptionMethods);
        ImplementSlots(description, &IAchievementDescription_Class, kOwnFirst, s_DescriptionSlots);

        ManagedClassBuilder score(image, Score_Class, "VexelEngine.SocialPlatforms", "Score", &::Object_Class, sizeof(Score_Instance));
        score.Field("date", offsetof(Score_Instance, date), kTypeValueType, &::DateTime_Class, kFieldAttrPrivate)
            .Field("formattedValue", offsetof(Score_Instance, formattedValue), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("userID", offsetof(Score_Instance, userID), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("rank", offsetof(Score_Instance, rank), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("leaderboardID", offsetof(Score_Instance, leaderboardID), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("value", offsetof(Score_Instance, value), kTypeI8, &::Int64_Class, kFieldAttrPrivate);
        score.Virtual(kSlotToString, s_ScoreToString);
        AddMethods(score, s_ScoreMethods);
        ImplementSlots(score, &IScore_Class, kOwnFirst, s_ScoreSlots);

        ManagedClassBuilder board(image, Leaderboard_Class, "VexelEngine.SocialPlatforms", "Leaderboard", &::Object_Class,
                                  sizeof(Leaderboard_Instance));
        board.Field("loading", offsetof(Leaderboard_Instance, loading), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("localUserScore", offsetof(Leaderboard_Instance, localUserScore), kTypeClass, &IScore_Class, kFieldAttrPrivate)
            .Field("maxRange", offsetof(Leaderboard_Instance, maxRange), kTypeU4, &::UInt32_Class, kFieldAttrPrivate)
            .Field("scores", offsetof(Leaderboard_Instance, scores), kTypeSzArray, ArrayClassOf(&IScore_Class), kFieldAttrPrivate)
            .Field("title", offsetof(Leaderboard_Instance, title), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("userIDs", offsetof(Leaderboard_Instance, userIDs), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
            .Field("id", offsetof(Leaderboard_Instance, id), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("userScope", offsetof(Leaderboard_Instance, userScope), kTypeValueType, &UserScope_Class, kFieldAttrPrivate)
            .Field("range", offsetof(Leaderboard_Instance, range), kTypeValueType, &Range_Class, kFieldAttrPrivate)
            .Field("timeScope", offsetof(Leaderboard_Instance, timeScope), kTypeValueType, &TimeScope_Class, kFieldAttrPrivate);
        board.Virtual(kSlotToString, s_LeaderboardToString);
        AddMethods(board, s_LeaderboardMethods);
        ImplementSlots(board, &ILeaderboard_Class, kOwnFirst, s_LeaderboardSlots);

        ManagedClassBuilder active(image, ActivePlatform_Class, "VexelEngine.SocialPlatforms", "ActivePlatform", &::Object_Class,
                                   sizeof(ManagedObjectHeader));
        active.Sealed()
            .StaticField("_active", offsetof(ActivePlatform_Statics, _active), kTypeClass, &ISocialPlatform_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(ActivePlatform_Statics));
        AddMethods(active, s_ActiveMethods);

        ManagedClassBuilder social(image, VexelEngine::Social_Class, "VexelEngine", "Social", &::Object_Class, sizeof(ManagedObjectHeader));
        social.Sealed();
        AddMethods(social, s_SocialMethods);
    }
}
