#include "ScriptApi/Social/GameCenterPlatform.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine::SocialPlatforms::GameCenter
{
    ManagedClassRecord GameCenterPlatform_Class;
    ManagedClassRecord GcLeaderboard_Class;
    ManagedClassRecord GcUserProfileData_Class;
    ManagedClassRecord GcAchievementData_Class;
    ManagedClassRecord GcAchievementDescriptionData_Class;
    ManagedClassRecord GcScoreData_Class;

    namespace
    {
        std::atomic<uint8_t> s_MessagesFlag;
        std::atomic<uint8_t> s_MarshalFlag;

        ManagedString* Message(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_MessagesFlag, kUsage_GameCenterMessages);
            return MetadataSlotValue<ManagedString>(slot);
        }

        void Log(ScriptApiMetadataSlot slot)
        {
            ManagedString* text = Message(slot);
            StaticConstructorGuard(&Debug_Class);
            Debug_Log(nullptr, text, nullptr);
        }

        [[noreturn]] void RaiseMarshal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_MarshalFlag, kUsage_GameCenterMarshalMessages);
            ManagedException* exception = GetMarshalDirectiveException();
            exception->message = MetadataSlotValue<ManagedString>(slot);
            RaiseManagedException(exception);
        }

        int32_t Length(const ManagedArray* array)
        {
            NullCheck(array);
            return int32_t(array->length);
        }

        ManagedArray* NewArray(ManagedClassRecord* element, int32_t length) { return NewManagedArray(ArrayClassOf(element), length); }

        // 1970-01-01 00:00:00 plus whole seconds, with no time-zone kind.
        ManagedDateTime DateFromSeconds(int32_t seconds)
        {
            ManagedDateTime epoch{};
            DateTime_ctor_Parts(&epoch, 1970, 1, 1, 0, 0, 0, nullptr);
            ManagedDateTime date{};
            DateTime_ctor_Int64(&date, DateTime_get_Ticks(&epoch, nullptr) + int64_t(seconds) * kDateTimeTicksPerSecond, nullptr);
            return date;
        }

        void CallBool(ManagedDelegate* callback, bool value)
        {
            if (callback != nullptr)
                InvokeDelegate<void, ManagedBool>(callback, ManagedBool(value ? 1 : 0));
        }

        // The refusals call the given callback whatever it is: a null one raises NullReferenceException.
        void RefuseBool(ManagedDelegate* callback) { InvokeDelegate<void, ManagedBool>(callback, ManagedBool(0)); }
        void RefuseArray(ManagedDelegate* callback, ManagedClassRecord* element)
        {
            InvokeDelegate<void, ManagedArray*>(callback, NewArray(element, 0));
        }

        void SafeResetArray(ManagedArray** array, int32_t size)
        {
            if (*array == nullptr || Length((*array)) != size)
                *array = NewArray(&UserProfile_Class, size);
        }

        GcLeaderboard_Instance* NewGcLeaderboard(Leaderboard_Instance* board)
        {
            auto* gc = static_cast<GcLeaderboard_Instance*>(NewManagedObject(&GcLeaderboard_Class));
            GcLeaderboard_ctor(gc, board, nullptr);
            return gc;
        }

        ManagedList* PendingLeaderboards() { return reinterpret_cast<ManagedList*>(GameCenterStatics()->pendingLeaderboards); }

        void GameCenterPlatform_cctor(void*, const MethodRecord*)
        {
            GameCenterPlatform_Statics* statics = GameCenterStatics();
            statics->descriptionCache = NewArray(&AchievementDescription_Class, 0);
            statics->friendProfiles = NewArray(&UserProfile_Class, 0);
            statics->userProfiles = NewArray(&UserProfile_Class, 0);
            ManagedClassRecord* element = &GcLeaderboard_Class;
            statics->pendingLeaderboards = NewManagedObject(MakeGenericClass(&List_Class, &element, 1));
        }

        void DisposeLeaderboard(ManagedObjectHeader* self) { GcLeaderboard_Dispose(static_cast<GcLeaderboard_Instance*>(self), nullptr); }

        // Internal-call wrappers of the platform.
        void Internal_Authenticate() { VEXEL_ICALL(GameCenterPlatform_Internal_Authenticate)(); }
        ManagedBool Internal_Authenticated() { return VEXEL_ICALL(GameCenterPlatform_Internal_Authenticated)(); }
        ManagedString* Internal_UserName() { return VEXEL_ICALL(GameCenterPlatform_Internal_UserName)(); }
        ManagedString* Internal_UserID() { return VEXEL_ICALL(GameCenterPlatform_Internal_UserID)(); }
        ManagedBool Internal_Underage() { return VEXEL_ICALL(GameCenterPlatform_Internal_Underage)(); }
        Object_Instance* Internal_UserImage() { return VEXEL_ICALL(GameCenterPlatform_Internal_UserImage)(); }
    }

    GameCenterPlatform_Statics* GameCenterStatics()
    {
        StaticConstructorGuard(&GameCenterPlatform_Class);
        return static_cast<GameCenterPlatform_Statics*>(GameCenterPlatform_Class.staticFields);
    }

    // ---- Records ---------------------------------------------------------------------------------

    Achievement_Instance* GcAchievementData_ToAchievement(GcAchievementData* self, const MethodRecord*)
    {
        auto* achievement = static_cast<Achievement_Instance*>(NewManagedObject(&Achievement_Class));
        Achievement_ctor_Values(achievement, self->m_Identifier, self->m_PercentCompleted, ManagedBool(self->m_Completed != 0 ? 1 : 0),
                                ManagedBool(self->m_Hidden != 0 ? 1 : 0), DateFromSeconds(self->m_LastReportedDate), nullptr);
        return achievement;
    }

    AchievementDescription_Instance* GcAchievementDescriptionData_ToAchievementDescription(GcAchievementDescriptionData* self,
                                                                                           const MethodRecord*)
    {
        auto* description = static_cast<AchievementDescription_Instance*>(NewManagedObject(&AchievementDescription_Class));
        AchievementDescription_ctor(description, self->m_Identifier, self->m_Title, self->m_Image, self->m_AchievedDescription,
                                    self->m_UnachievedDescription, ManagedBool(self->m_Hidden != 0 ? 1 : 0), self->m_Points, nullptr);
        return description;
    }

    Score_Instance* GcScoreData_ToScore(GcScoreData* self, const MethodRecord*)
    {
        const int64_t value = int64_t(self->m_ValueHigh) * (int64_t(1) << 32) + int64_t(uint32_t(self->m_ValueLow));
        auto* score = static_cast<Score_Instance*>(NewManagedObject(&Score_Class));
        Score_ctor_Values(score, self->m_Category, value, self->m_PlayerID, DateFromSeconds(self->m_Date), self->m_FormattedValue, self->m_Rank,
                          nullptr);
        return score;
    }

    void GcUserProfileData_AddToArray(GcUserProfileData* self, ManagedArray** array, int32_t index, const MethodRecord*)
    {
        NullCheck(*array);
        if (index < 0 || index >= Length((*array)))
            return Log(kSlot_GameCenterBadProfileIndex);
        UserProfile_Instance* profile = NewUserProfile(self->userName, self->userID, self->isFriend == 1, 3, self->image);
        ArrayStoreReference(*array, index, profile);
    }

    namespace
    {
        char* Utf8Copy(ManagedString* text) { return StringToUtf8(text); }
        ManagedString* FromUtf8(const char* text) { return text != nullptr ? StringFromUtf8(text) : nullptr; }
    }

    void GcAchievementData_MarshalToNative(const GcAchievementData* managed, GcAchievementDataNative* native)
    {
        native->m_Identifier = Utf8Copy(managed->m_Identifier);
        native->m_PercentCompleted = managed->m_PercentCompleted;
        native->m_Completed = managed->m_Completed;
        native->m_Hidden = managed->m_Hidden;
        native->m_LastReportedDate = managed->m_LastReportedDate;
    }
    void GcAchievementData_MarshalFromNative(const GcAchievementDataNative* native, GcAchievementData* managed)
    {
        managed->m_Identifier = FromUtf8(native->m_Identifier);
        managed->m_PercentCompleted = native->m_PercentCompleted;
        managed->m_Completed = native->m_Completed;
        managed->m_Hidden = native->m_Hidden;
        managed->m_LastReportedDate = native->m_LastReportedDate;
    }
    void GcAchievementData_MarshalCleanup(GcAchievementDataNative* native)
    {
        FreeNative(native->m_Identifier);
        native->m_Identifier = nullptr;
    }

    void GcScoreData_MarshalToNative(const GcScoreData* managed, GcScoreDataNative* native)
    {
        native->m_Category = Utf8Copy(managed->m_Category);
        native->m_ValueLow = managed->m_ValueLow;
        native->m_ValueHigh = managed->m_ValueHigh;
        native->m_Date = managed->m_Date;
        native->m_FormattedValue = Utf8Copy(managed->m_FormattedValue);
        native->m_PlayerID = Utf8Copy(managed->m_PlayerID);
        native->m_Rank = managed->m_Rank;
    }
    void GcScoreData_MarshalFromNative(const GcScoreDataNative* native, GcScoreData* managed)
    {
        managed->m_Category = FromUtf8(native->m_Category);
        managed->m_ValueLow = native->m_ValueLow;
        managed->m_ValueHigh = native->m_ValueHigh;
        managed->m_Date = native->m_Date;
        managed->m_FormattedValue = FromUtf8(native->m_FormattedValue);
        managed->m_PlayerID = FromUtf8(native->m_PlayerID);
        managed->m_Rank = native->m_Rank;
    }
    void GcScoreData_MarshalCleanup(GcScoreDataNative* native)
    {
        FreeNative(native->m_Category);
        FreeNative(native->m_FormattedValue);
        FreeNative(native->m_PlayerID);
        native->m_Category = native->m_FormattedValue = native->m_PlayerID = nullptr;
    }

    void GcAchievementDescriptionData_MarshalToNative(const GcAchievementDescriptionData*, void*)
    {
        RaiseMarshal(kSlot_GcAchievementDescriptionMarshalMessage);
    }
    void GcAchievementDescriptionData_MarshalFromNative(const void*, GcAchievementDescriptionData*)
    {
        RaiseMarshal(kSlot_GcAchievementDescriptionMarshalMessage);
    }
    void GcAchievementDescriptionData_MarshalCleanup(void*) {}
    void GcUserProfileData_MarshalToNative(const GcUserProfileData*, void*) { RaiseMarshal(kSlot_GcUserProfileMarshalMessage); }
    void GcUserProfileData_MarshalFromNative(const void*, GcUserProfileData*) { RaiseMarshal(kSlot_GcUserProfileMarshalMessage); }
    void GcUserProfileData_MarshalCleanup(void*) {}
    void GcLeaderboard_MarshalToNative(const GcLeaderboard_Instance*, void*) { RaiseMarshal(kSlot_GcLeaderboardMarshalMessage); }
    void GcLeaderboard_MarshalFromNative(const void*, GcLeaderboard_Instance*) { RaiseMarshal(kSlot_GcLeaderboardMarshalMessage); }
    void GcLeaderboard_MarshalCleanup(void*) {}

    // ---- Platform operations ---------------------------------------------------------------------

    namespace
    {
        bool CheckAuthenticated()
        {
            ManagedObjectHeader* user = GameCenterPlatform_get_localUser(nullptr, nullptr);
            if (InterfaceCall<ManagedBool>(&ILocalUser_Class, kLocalUserAuthenticated, user) == 0)
            {
                Log(kSlot_GameCenterNotAuthenticated);
                return false;
            }
            return true;
        }
    }

    void GameCenterPlatform_Authenticate(Platform*, ManagedObjectHeader*, ManagedDelegate* callback, const MethodRecord*)
    {
        GameCenterStatics()->authenticateCallback = callback;
        Internal_Authenticate();
    }

    void GameCenterPlatform_LoadFriends(Platform*, ManagedObjectHeader*, ManagedDelegate* callback, const MethodRecord*)
    {
        GameCenterStatics()->friendsCallback = callback;
        VEXEL_ICALL(GameCenterPlatform_Internal_LoadFriends)();
    }

    ManagedObjectHeader* GameCenterPlatform_get_localUser(Platform*, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        if (statics->currentLocalUser == nullptr)
            statics->currentLocalUser = NewLocalUser();
        if (Internal_Authenticated() != 0 &&
            String_op_Equality(nullptr, statics->currentLocalUser->id, DefaultUserIdentifier(), nullptr) != 0)
            GameCenterPlatform_PopulateLocalUser(nullptr, nullptr);
        return statics->currentLocalUser;
    }

    void GameCenterPlatform_LoadUsers(Platform*, ManagedArray* userIDs, ManagedDelegate* callback, const MethodRecord*)
    {
        if (!CheckAuthenticated())
            return RefuseArray(callback, &UserProfile_Class);
        GameCenterStatics()->usersCallback = callback;
        VEXEL_ICALL(GameCenterPlatform_Internal_LoadUsers)(userIDs);
    }

    void GameCenterPlatform_ReportProgress(Platform*, ManagedString* id, double progress, ManagedDelegate* callback, const MethodRecord*)
    {
        if (!CheckAuthenticated())
            return RefuseBool(callback);
        GameCenterStatics()->progressCallback = callback;
        VEXEL_ICALL(GameCenterPlatform_Internal_ReportProgress)(id, progress);
    }

    void GameCenterPlatform_LoadAchievementDescriptions(Platform*, ManagedDelegate* callback, const MethodRecord*)
    {
        if (!CheckAuthenticated())
            return RefuseArray(callback, &AchievementDescription_Class);
        GameCenterStatics()->descriptionsCallback = callback;
        VEXEL_ICALL(GameCenterPlatform_Internal_LoadAchievementDescriptions)();
    }

    void GameCenterPlatform_LoadAchievements(Platform*, ManagedDelegate* callback, const MethodRecord*)
    {
        if (!CheckAuthenticated())
            return RefuseArray(callback, &Achievement_Class);
        GameCenterStatics()->achievementsCallback = callback;
        VEXEL_ICALL(GameCenterPlatform_Internal_LoadAchievements)();
    }

    ManagedObjectHeader* GameCenterPlatform_CreateAchievement(Platform*, const MethodRecord*) { return NewAchievement(); }

    void GameCenterPlatform_ReportScore(Platform*, int64_t score, ManagedString* board, ManagedDelegate* callback, const MethodRecord*)
    {
        if (!CheckAuthenticated())
            return RefuseBool(callback);
        GameCenterStatics()->scoreCallback = callback;
        VEXEL_ICALL(GameCenterPlatform_Internal_ReportScore)(score, board);
    }

    void GameCenterPlatform_LoadScores(Platform*, ManagedString* category, ManagedDelegate* callback, const MethodRecord*)
    {
        if (!CheckAuthenticated())
            return RefuseArray(callback, &Score_Class);
        GameCenterStatics()->scoresCallback = callback;
        VEXEL_ICALL(GameCenterPlatform_Internal_LoadScores)(category);
    }

    void GameCenterPlatform_LoadScores_Leaderboard(Platform*, ManagedObjectHeader* board, ManagedDelegate* callback, const MethodRecord*)
    {
        if (!CheckAuthenticated())
            return RefuseBool(callback);
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        statics->leaderboardCallback = callback;
        auto* leaderboard = CastClass<Leaderboard_Instance>(board, &Leaderboard_Class);
        GcLeaderboard_Instance* gc = NewGcLeaderboard(leaderboard);
        List_Add<ManagedObjectHeader*>(PendingLeaderboards(), gc);
        ManagedArray* filter = Leaderboard_GetUserFilter(leaderboard, nullptr);
        NullCheck(filter);
        auto id = InterfaceCall<ManagedString*>(&ILeaderboard_Class, kLeaderboardGetId, leaderboard);
        auto timeScope = InterfaceCall<int32_t>(&ILeaderboard_Class, kLeaderboardGetTimeScope, leaderboard);
        if (Length(filter) > 0)
            return GcLeaderboard_Internal_LoadScoresWithUsers(gc, id, timeScope, filter, nullptr);
        const Range range = InterfaceCall<Range>(&ILeaderboard_Class, kLeaderboardGetRange, leaderboard);
        const int32_t userScope = InterfaceCall<int32_t>(&ILeaderboard_Class, kLeaderboardGetUserScope, leaderboard);
        GcLeaderboard_Internal_LoadScores(gc, id, range.from, range.count, userScope, timeScope, nullptr);
    }

    ManagedBool GameCenterPlatform_GetLoading(Platform*, ManagedObjectHeader* board, const MethodRecord*)
    {
        if (!CheckAuthenticated())
            return 0;
        ManagedList* pending = PendingLeaderboards();
        for (int32_t i = 0, count = List_get_Count(pending); i < count; ++i)
        {
            auto* entry = static_cast<GcLeaderboard_Instance*>(List_get_Item<ManagedObjectHeader*>(pending, i));
            auto* leaderboard = CastClass<Leaderboard_Instance>(board, &Leaderboard_Class);
            if (GcLeaderboard_IsFor(entry, leaderboard, nullptr) != 0)
                return GcLeaderboard_Loading(entry, nullptr);
        }
        return 0;
    }

    ManagedObjectHeader* GameCenterPlatform_CreateLeaderboard(Platform*, const MethodRecord*) { return NewLeaderboard(); }
    void GameCenterPlatform_ShowAchievementsUI(Platform*, const MethodRecord*) { VEXEL_ICALL(GameCenterPlatform_Internal_ShowAchievementsUI)(); }
    void GameCenterPlatform_ShowLeaderboardUI(Platform*, const MethodRecord*) { VEXEL_ICALL(GameCenterPlatform_Internal_ShowLeaderboardUI)(); }

    void GameCenterPlatform_ResetAllAchievements(void*, ManagedDelegate* callback, const MethodRecord*)
    {
        GameCenterStatics()->resetCallback = callback;
        VEXEL_ICALL(GameCenterPlatform_Internal_ResetAllAchievements)();
    }
    void GameCenterPlatform_ShowDefaultAchievementCompletionBanner(void*, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(GameCenterPlatform_Internal_ShowDefaultAchievementBanner)(value);
    }
    void GameCenterPlatform_ShowLeaderboardUI_Scope(void*, ManagedString* board, int32_t timeScope, const MethodRecord*)
    {
        VEXEL_ICALL(GameCenterPlatform_Internal_ShowSpecificLeaderboardUI)(board, timeScope);
    }

    // ---- The engine's answers --------------------------------------------------------------------

    void GameCenterPlatform_AuthenticateCallbackWrapper(void*, int32_t result, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        // A sign-in through the platform itself may answer before anyone read the local user.
        if (statics->currentLocalUser == nullptr)
            statics->currentLocalUser = NewLocalUser();
        GameCenterPlatform_PopulateLocalUser(nullptr, nullptr);
        if (ManagedDelegate* callback = statics->authenticateCallback)
        {
            statics->authenticateCallback = nullptr;
            CallBool(callback, result == 1);
        }
    }

    void GameCenterPlatform_PopulateLocalUser(void*, const MethodRecord*)
    {
        LocalUser_Instance* user = GameCenterStatics()->currentLocalUser;
        const ManagedBool authenticated = Internal_Authenticated();
        NullCheck(user);
        user->authenticated = authenticated;
        user->userName = Internal_UserName();
        user->id = Internal_UserID();
        user->underage = Internal_Underage();
        user->image = Internal_UserImage();
    }

    void GameCenterPlatform_FriendsCallbackWrapper(void*, int32_t result, const MethodRecord*)
    {
        CallBool(GameCenterStatics()->friendsCallback, result == 1);
    }

    void GameCenterPlatform_ClearFriends(void*, int32_t size, const MethodRecord*) { SafeResetArray(&GameCenterStatics()->friendProfiles, size); }
    void GameCenterPlatform_ClearUsers(void*, int32_t size, const MethodRecord*) { SafeResetArray(&GameCenterStatics()->userProfiles, size); }

    void GameCenterPlatform_SetFriends(void*, GcUserProfileData data, int32_t index, const MethodRecord*)
    {
        GcUserProfileData_AddToArray(&data, &GameCenterStatics()->friendProfiles, index, nullptr);
    }
    void GameCenterPlatform_SetUser(void*, GcUserProfileData data, int32_t index, const MethodRecord*)
    {
        GcUserProfileData_AddToArray(&data, &GameCenterStatics()->userProfiles, index, nullptr);
    }

    void GameCenterPlatform_SetFriendImage(void*, Object_Instance* texture, int32_t index, const MethodRecord*)
    {
        GameCenterPlatform_SafeSetUserImage(nullptr, &GameCenterStatics()->friendProfiles, texture, index, nullptr);
    }
    void GameCenterPlatform_SetUserImage(void*, Object_Instance* texture, int32_t index, const MethodRecord*)
    {
        GameCenterPlatform_SafeSetUserImage(nullptr, &GameCenterStatics()->userProfiles, texture, index, nullptr);
    }

    void GameCenterPlatform_SafeSetUserImage(void*, ManagedArray** array, Object_Instance* texture, int32_t index, const MethodRecord*)
    {
        NullCheck(*array);
        if (index < 0 || index >= Length((*array)))
        {
            Log(kSlot_GameCenterBadImageIndex);
            Log(kSlot_GameCenterBadImageIndexHint);
            return;
        }
        auto* profile = (*array)->At<UserProfile_Instance*>(uint32_t(index));
        NullCheck(profile);
        profile->image = texture;
    }

    void GameCenterPlatform_TriggerFriendsCallbackWrapper(void*, int32_t result, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        // Friends loaded before the local user was first read wait in friendProfiles for it.
        if (statics->friendProfiles != nullptr && statics->currentLocalUser != nullptr)
            statics->currentLocalUser->friends = statics->friendProfiles;
        CallBool(statics->friendsCallback, result == 1);
    }

    void GameCenterPlatform_TriggerUsersCallbackWrapper(void*, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        if (statics->usersCallback != nullptr)
            InvokeDelegate<void, ManagedArray*>(statics->usersCallback, statics->userProfiles);
    }

    void GameCenterPlatform_ClearAchievementDescriptions(void*, int32_t size, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        if (statics->descriptionCache == nullptr || Length(statics->descriptionCache) != size)
            statics->descriptionCache = NewArray(&AchievementDescription_Class, size);
    }

    void GameCenterPlatform_SetAchievementDescription(void*, GcAchievementDescriptionData data, int32_t index, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        BoundsCheck(statics->descriptionCache, index);
        ArrayStoreReference(statics->descriptionCache, index, GcAchievementDescriptionData_ToAchievementDescription(&data, nullptr));
    }

    void GameCenterPlatform_SetAchievementDescriptionImage(void*, Object_Instance* texture, int32_t index, const MethodRecord*)
    {
        ManagedArray* cache = GameCenterStatics()->descriptionCache;
        NullCheck(cache);
        if (index < 0 || index >= Length(cache))
            return Log(kSlot_GameCenterBadDescriptionImageIndex);
        auto* description = cache->At<AchievementDescription_Instance*>(uint32_t(index));
        NullCheck(description);
        description->image = texture;
    }

    void GameCenterPlatform_TriggerAchievementDescriptionCallback(void*, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        if (statics->descriptionsCallback == nullptr || statics->descriptionCache == nullptr)
            return;
        if (Length(statics->descriptionCache) == 0)
            Log(kSlot_GameCenterNoDescriptions);
        InvokeDelegate<void, ManagedArray*>(statics->descriptionsCallback, statics->descriptionCache);
    }

    void GameCenterPlatform_AchievementCallbackWrapper(void*, ManagedArray* result, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        if (statics->achievementsCallback == nullptr)
            return;
        NullCheck(result);
        if (Length(result) == 0)
            Log(kSlot_GameCenterNoAchievements);
        ManagedArray* achievements = NewArray(&Achievement_Class, Length(result));
        for (int32_t i = 0; i < Length(result); ++i)
            ArrayStoreReference(achievements, i, GcAchievementData_ToAchievement(&result->At<GcAchievementData>(uint32_t(i)), nullptr));
        InvokeDelegate<void, ManagedArray*>(statics->achievementsCallback, achievements);
    }

    void GameCenterPlatform_ProgressCallbackWrapper(void*, ManagedBool success, const MethodRecord*)
    {
        CallBool(GameCenterStatics()->progressCallback, success != 0);
    }
    void GameCenterPlatform_ScoreCallbackWrapper(void*, ManagedBool success, const MethodRecord*)
    {
        CallBool(GameCenterStatics()->scoreCallback, success != 0);
    }

    void GameCenterPlatform_ScoreLoaderCallbackWrapper(void*, ManagedArray* result, const MethodRecord*)
    {
        GameCenterPlatform_Statics* statics = GameCenterStatics();
        if (statics->scoresCallback == nullptr)
            return;
        NullCheck(result);
        ManagedArray* scores = NewArray(&Score_Class, Length(result));
        for (int32_t i = 0; i < Length(result); ++i)
            ArrayStoreReference(scores, i, GcScoreData_ToScore(&result->At<GcScoreData>(uint32_t(i)), nullptr));
        InvokeDelegate<void, ManagedArray*>(statics->scoresCallback, scores);
    }

    void GameCenterPlatform_LeaderboardCallbackWrapper(void*, ManagedBool success, const MethodRecord*)
    {
        CallBool(GameCenterStatics()->leaderboardCallback, success != 0);
    }
    void GameCenterPlatform_TriggerResetAchievementCallback(void*, ManagedBool success, const MethodRecord*)
    {
        CallBool(GameCenterStatics()->resetCallback, success != 0);
    }

    // ---- GcLeaderboard ---------------------------------------------------------------------------

    void GcLeaderboard_ctor(GcLeaderboard_Instance* self, Leaderboard_Instance* board, const MethodRecord*)
    {
        NullCheck(self);
        self->m_GenericLeaderboard = board;
    }

    ManagedBool GcLeaderboard_IsFor(GcLeaderboard_Instance* self, Leaderboard_Instance* board, const MethodRecord*)
    {
        NullCheck(self);
        return ManagedBool(self->m_GenericLeaderboard == board ? 1 : 0);
    }

    void GcLeaderboard_SetScores(GcLeaderboard_Instance* self, ManagedArray* scoreDatas, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_GenericLeaderboard == nullptr)
            return;
        NullCheck(scoreDatas);
        ManagedArray* scores = NewArray(&Score_Class, Length(scoreDatas));
        for (int32_t i = 0; i < Length(scoreDatas); ++i)
            ArrayStoreReference(scores, i, GcScoreData_ToScore(&scoreDatas->At<GcScoreData>(uint32_t(i)), nullptr));
        self->m_GenericLeaderboard->scores = scores;
    }

    void GcLeaderboard_SetLocalScore(GcLeaderboard_Instance* self, GcScoreData scoreData, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_GenericLeaderboard != nullptr)
            self->m_GenericLeaderboard->localUserScore = GcScoreData_ToScore(&scoreData, nullptr);
    }

    void GcLeaderboard_SetMaxRange(GcLeaderboard_Instance* self, uint32_t maxRange, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_GenericLeaderboard != nullptr)
            self->m_GenericLeaderboard->maxRange = maxRange;
    }

    void GcLeaderboard_SetTitle(GcLeaderboard_Instance* self, ManagedString* title, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_GenericLeaderboard != nullptr)
            self->m_GenericLeaderboard->title = title;
    }

    void GcLeaderboard_Finalize(GcLeaderboard_Instance* self, const MethodRecord*) { FinalizeAfterRelease(self, &DisposeLeaderboard); }

    void GcLeaderboard_Internal_LoadScores(GcLeaderboard_Instance* self, ManagedString* category, int32_t from, int32_t count,
                                           int32_t playerScope, int32_t timeScope, const MethodRecord*)
    {
        VEXEL_ICALL(GcLeaderboard_Internal_LoadScores)(self, category, from, count, playerScope, timeScope);
    }
    void GcLeaderboard_Internal_LoadScoresWithUsers(GcLeaderboard_Instance* self, ManagedString* category, int32_t timeScope,
                                                    ManagedArray* userIDs, const MethodRecord*)
    {
        VEXEL_ICALL(GcLeaderboard_Internal_LoadScoresWithUsers)(self, category, timeScope, userIDs);
    }
    ManagedBool GcLeaderboard_Loading(GcLeaderboard_Instance* self, const MethodRecord*) { return VEXEL_ICALL(GcLeaderboard_Loading)(self); }
    void GcLeaderboard_Dispose(GcLeaderboard_Instance* self, const MethodRecord*) { VEXEL_ICALL(GcLeaderboard_Dispose)(self); }

    // ---- Class definitions -----------------------------------------------------------------------

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        constexpr int32_t kPlatformFirst = kObjectVirtualSlotCount;
        constexpr uint32_t Boxed(size_t offset) { return uint32_t(sizeof(ManagedObjectHeader) + offset); }

        // The ISocialPlatform implementation, in the interface's slot order.
        MethodRecord s_PlatformSlots[] = {
            MakeMethod<&GameCenterPlatform_get_localUser>("get_localUser", 0, &ILocalUser_Class),
            MakeMethod<&GameCenterPlatform_LoadUsers>("LoadUsers"),
            MakeMethod<&GameCenterPlatform_ReportProgress>("ReportProgress"),
            MakeMethod<&GameCenterPlatform_ReportScore>("ReportScore"),
            MakeMethod<&GameCenterPlatform_CreateLeaderboard>("CreateLeaderboard", 0, &ILeaderboard_Class),
            MakeMethod<&GameCenterPlatform_Authenticate>("Authenticate"),
            MakeMethod<&GameCenterPlatform_LoadAchievementDescriptions>("LoadAchievementDescriptions"),
            MakeMethod<&GameCenterPlatform_LoadScores_Leaderboard>("LoadScores"),
            MakeMethod<&GameCenterPlatform_LoadAchievements>("LoadAchievements"),
            MakeMethod<&GameCenterPlatform_CreateAchievement>("CreateAchievement", 0, &IAchievement_Class),
            MakeMethod<&GameCenterPlatform_LoadScores>("LoadScores"),
            MakeMethod<&GameCenterPlatform_ShowAchievementsUI>("ShowAchievementsUI"),
            MakeMethod<&GameCenterPlatform_ShowLeaderboardUI>("ShowLeaderboardUI"),
            MakeMethod<&GameCenterPlatform_LoadFriends>("LoadFriends"),
            MakeMethod<&GameCenterPlatform_GetLoading>("GetLoading", 0, &::Boolean_Class),
        };
        static_assert(std::size(s_PlatformSlots) == kPlatformSlotCount);

        void GameCenterPlatform_ctor(Platform*, const MethodRecord*) {}

        ManagedClassRecord* const s_UserProfileParameters[] = {&GcUserProfileData_Class, &::Int32_Class};
        ManagedClassRecord* const s_DescriptionParameters[] = {&GcAchievementDescriptionData_Class, &::Int32_Class};
        ManagedClassRecord* const s_ImageParameters[] = {&Texture2D_Class, &::Int32_Class};
        ManagedClassRecord* const s_IntParameter[] = {&::Int32_Class};
        ManagedClassRecord* const s_BoolParameter[] = {&::Boolean_Class};

        MethodRecord s_PlatformMethods[] = {
            MakeMethod<&GameCenterPlatform_ctor>(".ctor"),
            MakeMethod<&GameCenterPlatform_ResetAllAchievements>("ResetAllAchievements", kStatic),
            MakeMethod<&GameCenterPlatform_ShowDefaultAchievementCompletionBanner>("ShowDefaultAchievementCompletionBanner", kStatic),
            MakeMethod<&GameCenterPlatform_ShowLeaderboardUI_Scope>("ShowLeaderboardUI", kStatic),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_AuthenticateCallbackWrapper>("AuthenticateCallbackWrapper", kStatic), s_IntParameter),
            MakeMethod<&GameCenterPlatform_PopulateLocalUser>("PopulateLocalUser", kStatic),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_FriendsCallbackWrapper>("FriendsCallbackWrapper", kStatic), s_IntParameter),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_ClearFriends>("ClearFriends", kStatic), s_IntParameter),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_ClearUsers>("ClearUsers", kStatic), s_IntParameter),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_SetFriends>("SetFriends", kStatic), s_UserProfileParameters),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_SetUser>("SetUser", kStatic), s_UserProfileParameters),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_SetFriendImage>("SetFriendImage", kStatic), s_ImageParameters),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_SetUserImage>("SetUserImage", kStatic), s_ImageParameters),
            MakeMethod<&GameCenterPlatform_SafeSetUserImage>("SafeSetUserImage", kStatic),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_TriggerFriendsCallbackWrapper>("TriggerFriendsCallbackWrapper", kStatic),
                                 s_IntParameter),
            MakeMethod<&GameCenterPlatform_TriggerUsersCallbackWrapper>("TriggerUsersCallbackWrapper", kStatic),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_ClearAchievementDescriptions>("ClearAchievementDescriptions", kStatic),
                                 s_IntParameter),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_SetAchievementDescription>("SetAchievementDescription", kStatic),
                                 s_DescriptionParameters),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_SetAchievementDescriptionImage>("SetAchievementDescriptionImage", kStatic),
                                 s_ImageParameters),
            MakeMethod<&GameCenterPlatform_TriggerAchievementDescriptionCallback>("TriggerAchievementDescriptionCallback", kStatic),
            MakeMethod<&GameCenterPlatform_AchievementCallbackWrapper>("AchievementCallbackWrapper", kStatic),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_ProgressCallbackWrapper>("ProgressCallbackWrapper", kStatic), s_BoolParameter),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_ScoreCallbackWrapper>("ScoreCallbackWrapper", kStatic), s_BoolParameter),
            MakeMethod<&GameCenterPlatform_ScoreLoaderCallbackWrapper>("ScoreLoaderCallbackWrapper", kStatic),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_LeaderboardCallbackWrapper>("LeaderboardCallbackWrapper", kStatic), s_BoolParameter),
            WithParameterClasses(MakeMethod<&GameCenterPlatform_TriggerResetAchievementCallback>("TriggerResetAchievementCallback", kStatic),
                                 s_BoolParameter),
        };
        MethodRecord s_PlatformCctor = MakeMethod<&GameCenterPlatform_cctor>(".cctor", kStatic);

        MethodRecord s_LeaderboardMethods[] = {
            MakeMethod<&GcLeaderboard_ctor>(".ctor"),
            MakeMethod<&GcLeaderboard_IsFor>("IsFor", 0, &::Boolean_Class),
            MakeMethod<&GcLeaderboard_SetScores>("SetScores"),
            MakeMethod<&GcLeaderboard_SetLocalScore>("SetLocalScore"),
            MakeMethod<&GcLeaderboard_SetMaxRange>("SetMaxRange"),
            MakeMethod<&GcLeaderboard_SetTitle>("SetTitle"),
            MakeMethod<&GcLeaderboard_Internal_LoadScores>("Internal_LoadScores"),
            MakeMethod<&GcLeaderboard_Internal_LoadScoresWithUsers>("Internal_LoadScoresWithUsers"),
            MakeMethod<&GcLeaderboard_Loading>("Loading", 0, &::Boolean_Class),
            MakeMethod<&GcLeaderboard_Dispose>("Dispose"),
        };
        MethodRecord s_LeaderboardFinalize = MakeMethod<&GcLeaderboard_Finalize>("Finalize");

        MethodRecord s_AchievementDataMethods[] = {MakeMethod<&GcAchievementData_ToAchievement>("ToAchievement")};
        MethodRecord s_DescriptionDataMethods[] = {MakeMethod<&GcAchievementDescriptionData_ToAchievementDescription>("ToAchievementDescription")};
        MethodRecord s_ScoreDataMethods[] = {MakeMethod<&GcScoreData_ToScore>("ToScore")};
        MethodRecord s_UserProfileDataMethods[] = {MakeMethod<&GcUserProfileData_AddToArray>("AddToArray")};

        template<size_t N>
        void AddMethods(ManagedClassBuilder& builder, MethodRecord (&methods)[N])
        {
            for (MethodRecord& method : methods)
                builder.Method(method);
        }
    }

    void DefineGameCenterClasses(ManagedImage* image)
    {
        constexpr const char* ns = "VexelEngine.SocialPlatforms.GameCenter";
        typedef GcUserProfileData U;
        ManagedClassBuilder profile(image, GcUserProfileData_Class, ns, "GcUserProfileData", &::ValueType_Class, 0);
        profile.ValueType(sizeof(U), alignof(U))
            .Sealed()
            .Field("userName", Boxed(offsetof(U, userName)), kTypeString, &::String_Class)
            .Field("userID", Boxed(offsetof(U, userID)), kTypeString, &::String_Class)
            .Field("isFriend", Boxed(offsetof(U, isFriend)), kTypeI4, &::Int32_Class)
            .Field("image", Boxed(offsetof(U, image)), kTypeClass, &Texture2D_Class);
        AddMethods(profile, s_UserProfileDataMethods);

        typedef GcAchievementData A;
        ManagedClassBuilder achievement(image, GcAchievementData_Class, ns, "GcAchievementData", &::ValueType_Class, 0);
        achievement.ValueType(sizeof(A), alignof(A))
            .Sealed()
            .Field("m_Identifier", Boxed(offsetof(A, m_Identifier)), kTypeString, &::String_Class)
            .Field("m_PercentCompleted", Boxed(offsetof(A, m_PercentCompleted)), kTypeR8, &::Double_Class)
            .Field("m_Completed", Boxed(offsetof(A, m_Completed)), kTypeI4, &::Int32_Class)
            .Field("m_Hidden", Boxed(offsetof(A, m_Hidden)), kTypeI4, &::Int32_Class)
            .Field("m_LastReportedDate", Boxed(offsetof(A, m_LastReportedDate)), kTypeI4, &::Int32_Class);
        AddMethods(achievement, s_AchievementDataMethods);

        typedef GcAchievementDescriptionData D;
        ManagedClassBuilder description(image, GcAchievementDescriptionData_Class, ns, "GcAchievementDescriptionData", &::ValueType_Class, 0);
        description.ValueType(sizeof(D), alignof(D))
            .Sealed()
            .Field("m_Identifier", Boxed(offsetof(D, m_Identifier)), kTypeString, &::String_Class)
            .Field("m_Title", Boxed(offsetof(D, m_Title)), kTypeString, &::String_Class)
            .Field("m_Image", Boxed(offsetof(D, m_Image)), kTypeClass, &Texture2D_Class)
            .Field("m_AchievedDescription", Boxed(offsetof(D, m_AchievedDescription)), kTypeString, &::String_Class)
            .Field("m_UnachievedDescription", Boxed(offsetof(D, m_UnachievedDescription)), kTypeString, &::String_Class)
            .Field("m_Hidden", Boxed(offsetof(D, m_Hidden)), kTypeI4, &::Int32_Class)
            .Field("m_Points", Boxed(offsetof(D, m_Points)), kTypeI4, &::Int32_Class);
        AddMethods(description, s_DescriptionDataMethods);

        typedef GcScoreData S;
        ManagedClassBuilder score(image, GcScoreData_Class, ns, "GcScoreData", &::ValueType_Class, 0);
        score.ValueType(sizeof(S), alignof(S))
            .Sealed()
            .Field("m_Category", Boxed(offsetof(S, m_Category)), kTypeString, &::String_Class)
            .Field("m_ValueLow", Boxed(offsetof(S, m_ValueLow)), kTypeI4, &::Int32_Class)
            .Field("m_ValueHigh", Boxed(offsetof(S, m_ValueHigh)), kTypeI4, &::Int32_Class)
            .Field("m_Date", Boxed(offsetof(S, m_Date)), kTypeI4, &::Int32_Class)
            .Field("m_FormattedValue", Boxed(offsetof(S, m_FormattedValue)), kTypeString, &::String_Class)
            .Field("m_PlayerID", Boxed(offsetof(S, m_PlayerID)), kTypeString, &::String_Class)
            .Field("m_Rank", Boxed(offsetof(S, m_Rank)), kTypeI4, &::Int32_Class);
        AddMethods(score, s_ScoreDataMethods);

        ManagedClassBuilder board(image, GcLeaderboard_Class, ns, "GcLeaderboard", &::Object_Class, sizeof(GcLeaderboard_Instance));
        board.Field("m_InternalLeaderboard", offsetof(GcLeaderboard_Instance, m_InternalLeaderboard), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .Field("m_GenericLeaderboard", offsetof(GcLeaderboard_Instance, m_GenericLeaderboard), kTypeClass, &Leaderboard_Class,
                   kFieldAttrPrivate);
        AddMethods(board, s_LeaderboardMethods);
        board.Virtual(kSlotFinalize, s_LeaderboardFinalize);

        typedef GameCenterPlatform_Statics P;
        ManagedClassBuilder platform(image, GameCenterPlatform_Class, ns, "GameCenterPlatform", &::Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassRecord* callback = &::MulticastDelegate_Class;
        platform.StaticField("authenticateCallback", offsetof(P, authenticateCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("friendsCallback", offsetof(P, friendsCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("descriptionsCallback", offsetof(P, descriptionsCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("achievementsCallback", offsetof(P, achievementsCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("progressCallback", offsetof(P, progressCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("scoreCallback", offsetof(P, scoreCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("scoresCallback", offsetof(P, scoresCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("leaderboardCallback", offsetof(P, leaderboardCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("usersCallback", offsetof(P, usersCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("descriptionCache", offsetof(P, descriptionCache), kTypeSzArray, ArrayClassOf(&AchievementDescription_Class),
                         kFieldAttrPrivate)
            .StaticField("friendProfiles", offsetof(P, friendProfiles), kTypeSzArray, ArrayClassOf(&UserProfile_Class), kFieldAttrPrivate)
            .StaticField("userProfiles", offsetof(P, userProfiles), kTypeSzArray, ArrayClassOf(&UserProfile_Class), kFieldAttrPrivate)
            .StaticField("resetCallback", offsetof(P, resetCallback), kTypeClass, callback, kFieldAttrPrivate)
            .StaticField("currentLocalUser", offsetof(P, currentLocalUser), kTypeClass, &LocalUser_Class, kFieldAttrPrivate)
            .StaticField("pendingLeaderboards", offsetof(P, pendingLeaderboards), kTypeClass, &::List_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(P))
            .StaticConstructor(s_PlatformCctor)
            .Implements(&ISocialPlatform_Class, kPlatformFirst);
        AddMethods(platform, s_PlatformMethods);
        for (size_t i = 0; i < std::size(s_PlatformSlots); ++i)
            platform.Virtual(kPlatformFirst + int32_t(i), s_PlatformSlots[i]);
    }
}
