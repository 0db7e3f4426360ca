#include "Classes/Plugins/PluginEntryPoints.h"
#include "Classes/Plugins/Diffusion.h"
#include "Classes/Plugins/GameCenterInterop.h"
#include "Platform/CloudDocs/CloudDocs.h"
#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"

#define VEXEL_REGISTER_PLUGIN_ENTRY(name) RegisterNativeEntryPoint(#name, reinterpret_cast<void*>(&name))

void RegisterNativePluginEntryPoints()
{
    VEXEL_REGISTER_PLUGIN_ENTRY(GameCenterOverlay_SharedInstance);
    VEXEL_REGISTER_PLUGIN_ENTRY(GameCenterOverlay_SetFinishedCallback);
    VEXEL_REGISTER_PLUGIN_ENTRY(GameCenterOverlay_ShowAchievements);
    VEXEL_REGISTER_PLUGIN_ENTRY(GameCenterOverlay_ShowLeaderboard);
    VEXEL_REGISTER_PLUGIN_ENTRY(GameCenterOverlay_Dismiss);
    VEXEL_REGISTER_PLUGIN_ENTRY(ShareSheet_Share);
    VEXEL_REGISTER_PLUGIN_ENTRY(ShareSheet_PostToTwitter);
    VEXEL_REGISTER_PLUGIN_ENTRY(ShareSheet_PostToFacebook);
    VEXEL_REGISTER_PLUGIN_ENTRY(ShareSheet_Prewarm);
    VEXEL_REGISTER_PLUGIN_ENTRY(ShareSheet_AddCustomActivity);
    VEXEL_REGISTER_PLUGIN_ENTRY(ShareSheet_IsFacebookConnected);
    VEXEL_REGISTER_PLUGIN_ENTRY(ShareSheet_IsTwitterConnected);
    CloudDocsRegisterEntryPoints(&RegisterNativeEntryPoint);
}
