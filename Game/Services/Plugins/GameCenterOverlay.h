// GameCenterOverlay: the static script side of the Game Center overlay plugin. It calls the
// native half's entry points (on the iPhone player; elsewhere it only logs) and turns the native
// "closed" callback into the Finished event, which starts as an empty handler so raising it never
// finds null. The pointer Initialise hands over is a plain native function that enters the
// runtime and raises the event, so no delegate object needs to stay alive for it.
#pragma once
#include "Game/GameScript.h"

struct GameCenterOverlay_Statics
{
    ManagedDelegate* finished;       // GameCenterOverlay/FinishedHandler
    ManagedDelegate* nativeHandler;  // the handler of SetFinishedCallback, kept alive while set
};

extern ManagedClassRecord GameCenterOverlay_Class;
extern ManagedClassRecord GameCenterOverlayFinishedHandler_Class;

constexpr const char* kGameCenterOverlayOffDeviceMessage = "GameCenterOverlay: the Game Center screen exists only on the iPhone player; ";

GameCenterOverlay_Statics* GameCenterOverlayStatics();

void GameCenterOverlayFinishedHandler_Invoke(ManagedDelegate* self, const MethodRecord* method);

void GameCenterOverlay_ShowAchievements(void*, const MethodRecord* method);
void GameCenterOverlay_ShowLeaderboard(void*, ManagedString* leaderboardIdentifier, const MethodRecord* method);
void GameCenterOverlay_Dismiss(void*, const MethodRecord* method);
void GameCenterOverlay_SetFinishedCallback(void*, ManagedDelegate* handler, const MethodRecord* method);
void GameCenterOverlay_Initialise(void*, const MethodRecord* method);
void GameCenterOverlay_OnNativeFinished(void*, const MethodRecord* method);
void GameCenterOverlay_add_Finished(void*, ManagedDelegate* handler, const MethodRecord* method);
void GameCenterOverlay_remove_Finished(void*, ManagedDelegate* handler, const MethodRecord* method);

// The native function Initialise registers (tests compare against it).
extern "C" void GameCenterOverlayNativeFinishedEntry();

void ResetGameCenterOverlayStatics();
void DefineGameCenterOverlayClasses(ManagedImage* image);
