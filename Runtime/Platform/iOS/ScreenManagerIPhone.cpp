#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include <utility>
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    ScreenStateIPhone s_Screen;

    int EffectiveOrientation()
    {
        return s_Screen.requestedOrientation == kAutoRotation ? s_Screen.currentOrientation : s_Screen.requestedOrientation;
    }

    bool IsPortrait(int orientation) { return orientation == kPortrait || orientation == kPortraitUpsideDown; }
    bool IsLandscape(int orientation) { return orientation == kLandscapeLeft || orientation == kLandscapeRight; }
}

ScreenStateIPhone& GetScreenStateIPhone() { return s_Screen; }
void ResetScreenStateIPhone() { s_Screen = ScreenStateIPhone(); }

void FixRequestedSizeForOrientation(int orientation)
{
    int32_t& width = s_Screen.requestedWidth;
    int32_t& height = s_Screen.requestedHeight;
    if (width <= 0 || height <= 0)
        return;
    if ((IsPortrait(orientation) && height < width) || (IsLandscape(orientation) && width < height))
        std::swap(width, height);
}

void SetScreenSizeFromSurface(int width, int height)
{
    s_Screen.screenWidth = width;
    s_Screen.screenHeight = height;
    // Cameras whose aspect follows their pixel rectangle take the new size.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RefreshCameras();
}

void ScreenManagerIPhone::RequestResolution(int width, int height, int fullscreen, int preferredRefreshRate)
{
    ScreenManager::RequestResolution(width, height, fullscreen, preferredRefreshRate);
    s_Screen.requestedWidth = width;
    s_Screen.requestedHeight = height;
    FixRequestedSizeForOrientation(EffectiveOrientation());
}

bool ScreenManagerIPhone::SetResolutionImmediate(int, int, bool, int) { return true; }

ScreenResolution ScreenManagerIPhone::GetCurrentResolution() const { return ScreenResolution{s_Screen.screenWidth, s_Screen.screenHeight, 60}; }

int ScreenManagerIPhone::GetSleepTimeout() const { return GetAllowScreenSleep() ? 15 : -1; }

// Only -1 means never sleep; every other value leaves the idle timer on.
void ScreenManagerIPhone::SetSleepTimeout(int timeout) { SetAllowScreenSleep(timeout != -1); }

int ScreenManagerIPhone::GetWidth() const { return s_Screen.screenWidth; }
int ScreenManagerIPhone::GetHeight() const { return s_Screen.screenHeight; }
float ScreenManagerIPhone::GetDPI() const { return ShellGetScreenDPI(); }

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    ScreenManager::RequestOrientation(orientation);
    s_Screen.requestedOrientation = orientation;
    FixRequestedSizeForOrientation(EffectiveOrientation());
}

int ScreenManagerIPhone::GetScreenOrientation() const { return s_Screen.currentOrientation; }

void ScreenManagerIPhone::SetScreenOrientation(int) { ConsolePrintf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n"); }

ScreenManager* CreateScreenManagerIPhone() { return VEXEL_NEW(ScreenManagerIPhone, kMemManager); }

int EngineUpdateSurfaceSize(int width, int height, int orientation)
{
    s_Screen.surfaceWidth = width;
    s_Screen.surfaceHeight = height;
    s_Screen.currentOrientation = orientation;
    if (orientation == kOrientationUnknown)
        return kOrientationUnknown;
    // The view may report its orientation before its bounds follow: the size decides.
    if (height < width && IsPortrait(orientation))
        s_Screen.currentOrientation = orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    else if (width < height && IsLandscape(orientation))
        s_Screen.currentOrientation = orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    FixRequestedSizeForOrientation(s_Screen.currentOrientation);
    if (s_Screen.requestedOrientation != kAutoRotation)
        s_Screen.requestedOrientation = s_Screen.currentOrientation;
    s_Screen.screenWidth = s_Screen.requestedWidth > 0 ? s_Screen.requestedWidth : width;
    s_Screen.screenHeight = s_Screen.requestedHeight > 0 ? s_Screen.requestedHeight : height;
    return s_Screen.currentOrientation;
}

void EngineGetRequestedResolution(int* width, int* height)
{
    if (width != nullptr)
        *width = s_Screen.requestedWidth > 0 ? s_Screen.requestedWidth : s_Screen.screenWidth;
    if (height != nullptr)
        *height = s_Screen.requestedHeight > 0 ? s_Screen.requestedHeight : s_Screen.screenHeight;
}

int EngineGetRequestedOrientation() { return EffectiveOrientation(); }
bool EngineIsAutorotating() { return s_Screen.requestedOrientation == kAutoRotation; }

bool EngineIsOrientationEnabled(int orientation)
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->IsOrientationEnabled(orientation);
}
