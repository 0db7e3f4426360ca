// The shell's process-wide flags: which system versions are present (set once by ShellInitialize)
// and where the application is in its lifecycle. Main thread only.
#pragma once

struct ShellState
{
    bool osAtLeast70;
    bool osAtLeast80;
    bool osAtLeast81;
    bool osAtLeast82;
    bool osAtLeast90;
    bool osAtLeast91;
    // The graphics device exists and the main display is set up for rendering.
    bool renderingInited;
    // The engine has been started and the game view is shown.
    bool engineStarted;
    // The player was already paused (by the game) when the application resigned active.
    bool wasPausedAtResign;
    // While set, the present callback does nothing.
    bool skipPresent;
    // Inactive or quitting: the display link runs no frame and nothing is presented.
    bool didResignActive;
    bool msaaSupported;
};

extern ShellState gShellState;

// Sets the version flags from a system version text: each is set when the version is equal or
// later, compared numerically per component ("10.2" is later than "9.1").
void SetShellVersionFlags(const char* systemVersion);
// Numeric comparison of dotted version texts: -1, 0 or 1.
int CompareSystemVersions(const char* a, const char* b);
