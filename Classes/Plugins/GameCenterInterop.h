// GameCenterInterop: the native half of the Game Center overlay. It shows the Game Center view on
// its achievements page or on one leaderboard from the shell's root view controller, removes it,
// and calls its one C callback whenever the view closes or is removed. The instance is shared and
// lives to the end of the process; the controller of the latest show is kept until the next show.
// Main thread only (the shared instance is made once, thread-safely).
#pragma once
#include <memory>
#include <string>
#include "Platform/GameKit/GameKit.h"

extern "C" typedef void (*GameCenterFinishedCallback)();

class GameCenterInterop : public GKGameCenterViewControllerDelegate
{
public:
    GameCenterFinishedCallback onGameCenterFinished = nullptr;

    void ShowGameCenterAchievements();
    void ShowGameCenterLeaderboards(const std::string& leaderboardIdentifier);
    // Dismisses the latest controller without animation (when one was ever made), then calls back.
    void KillGameCenterOverlay();
    // The player closed the view: the root dismisses it animated, the line is logged, then the
    // callback runs.
    void GameCenterViewControllerDidFinish(GKGameCenterViewController* controller) override;

private:
    void Present(std::shared_ptr<GKGameCenterViewController> controller);
};

// The latest controller a show made (tests).
GKGameCenterViewController* GameCenterInteropLatestControllerForTests();
// Forgets the latest controller and the callback (tests; the instance itself stays).
void GameCenterInteropResetForTests();

extern "C"
{
    GameCenterInterop* GameCenterOverlay_SharedInstance();
    void GameCenterOverlay_SetFinishedCallback(GameCenterFinishedCallback callback);
    void GameCenterOverlay_ShowAchievements();
    void GameCenterOverlay_ShowLeaderboard(const char* leaderboardIdentifier);
    void GameCenterOverlay_Dismiss();
}
