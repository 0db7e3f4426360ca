#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
    // Main thread only.
    PlayerPauseState s_PauseState = kPlayerRunning;
    int s_FocusGate = -1; // -1: not computed yet

    // The packed number (VersionTextToNumber) of version 1.0.0 at its earliest build stage: focus
    // messages exist since this engine's first release.
    constexpr uint32_t kFirstReleaseVersionNumber = 0x01000000u;
}

void SetPlayerPause(PlayerPauseState state, bool sendEvents)
{
    if (state == s_PauseState || (state == kPlayerPaused && s_PauseState == kPlayerPausedInBackground))
        return;
    if (GetBuildSettingsPtr() == nullptr)
        return;
    // The stereo device interface, which could adjust the state, is never published here.
    if (IAudio* audio = GetIAudio())
        audio->SetApplicationPause(state != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetPause(true);
    if (state == kPlayerPausedInBackground)
    {
        if (ScreenManager* screen = GetScreenManager())
        {
            screen->SetCursorInsideWindow(false);
            screen->SetAllowCursorLock(false);
        }
    }
    s_PauseState = state;
    if (state != kPlayerPaused && sendEvents)
        GetEngineEventCallbacks().playerPauseChanged.Invoke(state == kPlayerPausedInBackground);
}

PlayerPauseState GetPlayerPauseState() { return s_PauseState; }

void ForcePlayerPauseState(PlayerPauseState state) { s_PauseState = state; }

void SendApplicationFocus(bool focused)
{
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr)
        return;
    if (s_FocusGate < 0)
        s_FocusGate = uint32_t(build->m_NumericVersion) >= kFirstReleaseVersionNumber ? 1 : 0;
    if (s_FocusGate == 0)
        return;
    MessageData data(kMessageParamBool, focused ? 1 : 0);
    SendMessageToAllActiveGameObjects(kMsgOnApplicationFocus, data);
}

void SetPlayerRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->GetRunInBackground() == runInBackground)
        return;
    settings->SetRunInBackground(runInBackground);
    if (runInBackground)
        SetPlayerPause(kPlayerRunning, true);
}
