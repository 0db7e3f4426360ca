// The engine's screen manager on this platform: the surface size the main view reports, the
// resolution and orientation scripts request, and the size and orientation the engine renders
// with. The screen state is process-wide so the shell can report before the manager exists.
#pragma once
#include <cstdint>
#include "Runtime/Objects/Screen/ScreenManager.h"

struct ScreenStateIPhone
{
    int32_t surfaceWidth = 0;
    int32_t surfaceHeight = 0;
    // 0 or less: no request.
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // 1..4, 0 before the first report.
    int32_t currentOrientation = 0;
    // 1..4, or 5 for auto-rotation.
    int32_t requestedOrientation = 0;
};

// Main thread only.
ScreenStateIPhone& GetScreenStateIPhone();
// Back to the initial state (tests).
void ResetScreenStateIPhone();

class ScreenManagerIPhone : public ScreenManager
{
public:
    void RequestResolution(int width, int height, int fullscreen, int preferredRefreshRate) override;
    // The surface size decides the resolution here; a request always counts as applied.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override;
    ScreenResolution GetCurrentResolution() const override;
    int GetSleepTimeout() const override;
    void SetSleepTimeout(int timeout) override;
    int GetWidth() const override;
    int GetHeight() const override;
    float GetDPI() const override;
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override;
    // Orientation follows the view; this only reports the misuse.
    void SetScreenOrientation(int orientation) override;
};

// The factory installed with SetScreenManagerFactory.
ScreenManager* CreateScreenManagerIPhone();

// Swaps a requested resolution so that it is taller than wide in portrait (1, 2) and wider than
// tall in landscape (3, 4).
void FixRequestedSizeForOrientation(int orientation);
// The screen size after a render-surface resize.
void SetScreenSizeFromSurface(int width, int height);
