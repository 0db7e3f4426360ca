// The engine side of the script classes GameCenterPlatform and GcLeaderboard (namespace
// VexelEngine.SocialPlatforms.GameCenter): their rows of the iOS layer's binding block. Strings
// come in as UTF-8 (null as empty) and go out as new managed strings; a GcLeaderboard holds its
// native record in its first field from a load until Dispose.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace GameCenterPlatformScriptBindings
{
    void Internal_Authenticate();
    ManagedBool Internal_Authenticated();
    ManagedString* Internal_UserName();
    ManagedString* Internal_UserID();
    ManagedBool Internal_Underage();
    VexelEngine::Object_Instance* Internal_UserImage();
    void Internal_LoadFriends();
    void Internal_LoadAchievementDescriptions();
    void Internal_LoadAchievements();
    void Internal_ReportProgress(ManagedString* identifier, double progress);
    void Internal_ReportScore(int64_t score, ManagedString* leaderboard);
    void Internal_LoadScores(ManagedString* leaderboard);
    void Internal_ShowAchievementsUI();
    void Internal_ShowLeaderboardUI();
    // A null array loads no one.
    void Internal_LoadUsers(ManagedArray* userIDs);
    void Internal_ResetAllAchievements();
    void Internal_ShowDefaultAchievementBanner(ManagedBool show);
    void Internal_ShowSpecificLeaderboardUI(ManagedString* leaderboard, int32_t timeScope);
}

namespace GcLeaderboardScriptBindings
{
    using VexelEngine::SocialPlatforms::GameCenter::GcLeaderboard_Instance;
    // Each load makes a new record; the one held before is not released (as the platform does).
    void Internal_LoadScores(GcLeaderboard_Instance* self, ManagedString* leaderboard, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    void Internal_LoadScoresWithUsers(GcLeaderboard_Instance* self, ManagedString* leaderboard, int32_t timeScope, ManagedArray* userIDs);
    ManagedBool Loading(GcLeaderboard_Instance* self);
    // Releases the record once; a second call does nothing. May run on the finalizer thread.
    void Dispose(GcLeaderboard_Instance* self);
}

// The script API as the receiver of the bridge's immediate calls and queued reports; the
// no-graphics start installs it.
void InstallManagedGameCenterCalls();
