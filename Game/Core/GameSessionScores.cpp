// The session's scores and the daily challenge: the main worlds' save keys, the platform
// leaderboard view, the challenge as it arrives or fails, and its clock. The coroutines (score
// synchronisation, the score list, the challenge timer) are in GameSessionScoreRoutines.cpp.
#include <array>
#include "Game/Core/GameSession.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/Plugins/GameCenterOverlay.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Social/Social.h"

using namespace VexelEngine;
using namespace VexelEngine::SocialPlatforms;

namespace
{
    GameSession_Statics* Guarded()
    {
        StaticConstructorGuard(&GameSession_Class);
        return GameSessionStatics();
    }

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }

    bool LocalUserSignedIn()
    {
        ManagedObjectHeader* user = Social_get_localUser(nullptr, nullptr);
        return user != nullptr && InterfaceCall<ManagedBool>(&ILocalUser_Class, kLocalUserAuthenticated, user) != 0;
    }
}

ManagedClassRecord* GameSessionMainWorldIndexClass()
{
    static ManagedClassRecord* s_Class = nullptr;
    if (s_Class == nullptr)
        s_Class = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Int32_Class}.data(), 2);
    return s_Class;
}

ManagedDictionary* GameSession_GetMainWorldIndex(void*, const MethodRecord*)
{
    GameSession_Statics* statics = Guarded();
    if (statics->mainWorldIndex == nullptr)
    {
        statics->mainWorldIndex = static_cast<ManagedDictionary*>(CreateInstanceOfClass(GameSessionMainWorldIndexClass()));
        for (int32_t i = 0; i < 3; ++i)
            Dictionary_Add<ManagedString*, int32_t>(statics->mainWorldIndex, Game::Text(kScoredWorldIds[i]), i);
    }
    return statics->mainWorldIndex;
}

ManagedBool GameSession_GetScoreKeys(GameSession_Instance* self, WorldEntry_Instance* entry, ManagedString** bestKey, ManagedString** periodKey,
                                     const MethodRecord*)
{
    NullCheck(self);
    NullCheck(bestKey);
    NullCheck(periodKey);
    *bestKey = Game::Text("");
    *periodKey = Game::Text("");
    if (entry == nullptr || WorldEntry_IsMainCategory(nullptr, entry, nullptr) == 0)
        return 0;
    ManagedString* worldId = entry->location != nullptr ? WorldEntry_GetFileName(entry, nullptr) : nullptr;
    if (worldId == nullptr || String_get_Length(worldId, nullptr) == 0)
        return 0;
    int32_t index = -1;
    if (Dictionary_TryGetValue<ManagedString*, int32_t>(GameSession_GetMainWorldIndex(nullptr, nullptr), worldId, &index) == 0 || index < 0 || index > 2)
        return 0;
    *bestKey = Game::Text(kSaveKeyBestScore[index]);
    *periodKey = Game::Text(kSaveKeyPeriodBest[index]);
    return 1;
}

void GameSession_ShowLeaderboard(GameSession_Instance* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    if (!LocalUserSignedIn())
    {
        // A menu root without its message box tells nobody.
        if (WidgetKit::Alive(self->menuHub) && WidgetKit::Alive(self->menuHub->messageBox))
            MenuHub_ShowMessageBox(self->menuHub, Game::Text(kLeaderboardSignedOutTitle), TextTable_Get(nullptr, Game::Text(kTextLeaderboardSignedOut), 1, nullptr),
                                   0, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    if (entry == nullptr)
        return;
    GameCenterOverlay_ShowLeaderboard(nullptr, Game::Text(Game::Utf8(WorldEntry_GetFileName(entry, nullptr)) + kLeaderboardSuffix), nullptr);
    // The overlay's closing clears the block (the platform services hook it).
    StaticConstructorGuard(&UICamera_Class);
    UICameraStatics()->inputBlocked = 1;
}

void GameSession_OnChallengeReceived(GameSession_Instance* self, DailyChallengeInfo_Instance* challenge, const MethodRecord*)
{
    NullCheck(self);
    // A missing record would leave a challenge without a time or a day: the previous one stays.
    if (challenge == nullptr)
    {
        Game::LogError(kNoChallengeMessage);
        return;
    }
    self->challenge = challenge;
    self->challengeEndMs = challenge->msUntilNextDay;
    // Real time: a paused game (time scale 0) does not hold the challenge's clock.
    self->challengeReceivedAt = RealTime();
    Guarded()->dailySeed = challenge->dayNumber;
    if (WidgetKit::Alive(self->menuRootObject))
        GameObject_BroadcastMessage(self->menuRootObject, Game::Text(kChallengeChangedMessage), nullptr, SendMessageOptions_ReceiverOptional, nullptr);
    // A build without platform services keeps the challenge it was handed.
    const bool platform = PlatformServices_IsAvailable(nullptr, nullptr) != 0;
    if (platform)
        PlatformServices_SelectItem(nullptr, challenge->weekdayIndex, nullptr);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kChallengeTimerRoutineName), nullptr);
    MonoBehaviour_StartCoroutine_Name(self, Game::Text(kChallengeTimerRoutineName), nullptr);
    if (platform)
        MonoBehaviour_StartCoroutine(self, PlatformServices_CreateRoutine10(nullptr, nullptr), nullptr);
}

void GameSession_OnChallengeFailed(GameSession_Instance* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    Game::LogWarning(kChallengeFailedMessage + (text != nullptr ? Game::Utf8(text) : std::string()));
}

int64_t GameSession_GetChallengeTimeLeft(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->challengeEndMs == -1)
        return -1;
    const int64_t seconds = int64_t(RealTime() - self->challengeReceivedAt);
    return self->challengeEndMs - 1000 * seconds;
}

int32_t GameSession_GetDayLength(GameSession_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return kDayLengthMs;
}
