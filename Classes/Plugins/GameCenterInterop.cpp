#include "Classes/Plugins/GameCenterInterop.h"
#include <mutex>
#include "Platform/Foundation/Log.h"
#include "Platform/ObjCRuntime/ObjCRuntime.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    const int kViewStateLeaderboards = 0;
    const int kViewStateAchievements = 1;

    // The controller of the latest show; each show replaces it and nothing else clears it.
    std::shared_ptr<GKGameCenterViewController> s_LatestController;

    UIViewController* RootController() { return static_cast<UIViewController*>(ShellGetRootViewController()); }

    void* AllocateInterop() { return new GameCenterInterop(); }
}

void GameCenterInterop::Present(std::shared_ptr<GKGameCenterViewController> controller)
{
    controller->gameCenterDelegate = this;
    if (UIViewController* root = RootController())
        root->PresentViewController(controller, true, nullptr);
}

void GameCenterInterop::ShowGameCenterAchievements()
{
    s_LatestController = GKGameCenterViewController::Create();
    if (s_LatestController == nullptr)
        return;
    s_LatestController->viewState = kViewStateAchievements;
    Present(s_LatestController);
}

void GameCenterInterop::ShowGameCenterLeaderboards(const std::string& leaderboardIdentifier)
{
    s_LatestController = GKGameCenterViewController::Create();
    if (s_LatestController == nullptr)
        return;
    s_LatestController->leaderboardIdentifier = leaderboardIdentifier;
    s_LatestController->viewState = kViewStateLeaderboards;
    Present(s_LatestController);
}

void GameCenterInterop::KillGameCenterOverlay()
{
    if (s_LatestController != nullptr)
        s_LatestController->DismissViewControllerAnimated(false, nullptr);
    if (onGameCenterFinished != nullptr)
        onGameCenterFinished();
}

void GameCenterInterop::GameCenterViewControllerDidFinish(GKGameCenterViewController*)
{
    if (UIViewController* root = RootController())
        root->DismissViewControllerAnimated(true, nullptr);
    NSLog("gameCenterViewControllerDidFinish.");
    if (onGameCenterFinished != nullptr)
        onGameCenterFinished();
}

GKGameCenterViewController* GameCenterInteropLatestControllerForTests() { return s_LatestController.get(); }

void GameCenterInteropResetForTests()
{
    s_LatestController.reset();
    GameCenterOverlay_SharedInstance()->onGameCenterFinished = nullptr;
}

extern "C" GameCenterInterop* GameCenterOverlay_SharedInstance()
{
    static std::once_flag once;
    static GameCenterInterop* instance = nullptr;
    std::call_once(once, [] {
        ObjCClass* cls = ObjCRegisterClass("GameCenterInterop", ObjCRegisterClass("NSObject", nullptr));
        ObjCClassSetAllocator(cls, &AllocateInterop);
        instance = static_cast<GameCenterInterop*>(ObjCClassCreateInstance(cls));
    });
    return instance;
}

extern "C" void GameCenterOverlay_SetFinishedCallback(GameCenterFinishedCallback callback) { GameCenterOverlay_SharedInstance()->onGameCenterFinished = callback; }
extern "C" void GameCenterOverlay_ShowAchievements() { GameCenterOverlay_SharedInstance()->ShowGameCenterAchievements(); }

extern "C" void GameCenterOverlay_ShowLeaderboard(const char* leaderboardIdentifier)
{
    GameCenterOverlay_SharedInstance()->ShowGameCenterLeaderboards(leaderboardIdentifier != nullptr ? leaderboardIdentifier : "");
}

extern "C" void GameCenterOverlay_Dismiss() { GameCenterOverlay_SharedInstance()->KillGameCenterOverlay(); }
