// Pause, focus and run-in-background notifications from the shell. All do nothing before the
// global managers are loaded.
#pragma once

enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPaused = 1,
    // Paused because the application lost focus or went to the background.
    kPlayerPausedInBackground = 2
};

// Paused (1) never replaces paused-in-background (2); events fire for states 0 and 2 only.
void SetPlayerPause(PlayerPauseState state, bool sendEvents = true);
PlayerPauseState GetPlayerPauseState();
// Sends OnApplicationFocus to every active game object, for data built by any release of this
// engine (version 1.0.0 or later, any build stage); data recording no version gets none.
void SendApplicationFocus(bool focused);
// Stores the setting; enabling it resumes the player.
void SetPlayerRunInBackground(bool runInBackground);

// The shutdown sets the state without the checks above.
void ForcePlayerPauseState(PlayerPauseState state);
