// ScreenManager: the engine's interface to the screen. Resolution and full-screen changes are
// requested and applied once per frame; cursor, sleep, DPI, stereo and orientation state sit
// behind virtual operations that the platform's subclass overrides. One instance, made at engine
// initialisation by the factory the platform shell installs.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Object;

struct ScreenResolution
{
    int32_t width;
    int32_t height;
    int32_t refreshRate;
};
typedef dynamic_array<ScreenResolution> ScreenResolutions;

enum ScreenOrientation : int32_t
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5
};

// Bit (orientation - 1) of the orientation-enabled mask.
enum : uint32_t
{
    kPortraitMask = 1u << (kPortrait - 1),
    kPortraitUpsideDownMask = 1u << (kPortraitUpsideDown - 1),
    kLandscapeLeftMask = 1u << (kLandscapeLeft - 1),
    kLandscapeRightMask = 1u << (kLandscapeRight - 1)
};

enum { kCursorLockNone = 0, kCursorLocked = 1 };

// The player settings' auto-rotation flags, read by the start-up that enables orientations.
struct AutorotationSettings
{
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
};

class ScreenManager
{
public:
    ScreenManager();
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Requests stay pending until the next ApplyRequestedResolution; -1 leaves a field as it is.
    virtual void RequestResolution(int width, int height, int fullscreen, int preferredRefreshRate);
    // Applies the pending request through SetResolutionImmediate; false when nothing was pending.
    virtual bool ApplyRequestedResolution();
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    virtual void PrepareDisplayForRender(int displayIndex) { (void)displayIndex; }
    virtual ScreenResolutions GetResolutions() const { return ScreenResolutions(kMemManager); }
    virtual ScreenResolution QueryCurrentResolution() const { return GetCurrentResolution(); }
    virtual ScreenResolution GetCurrentResolution() const { return ScreenResolution{GetWidth(), GetHeight(), 0}; }
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool show) { (void)show; }
    virtual int GetCursorLockMode() const { return kCursorLockNone; }
    virtual void SetCursorLockMode(int mode) { (void)mode; }
    virtual bool GetSpareFlagA() const { return true; }
    virtual void SetSpareFlagA(bool flag) { (void)flag; }
    // Seconds of idle before the screen dims; -1 never.
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int timeout) { (void)timeout; }
    virtual bool GetSpareFlagB() const { return true; }
    virtual void SetSpareFlagB(bool flag) { (void)flag; }
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    // Stores the flag and hides the cursor when it is hidden or locked.
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Re-issues the current (or pending) state as a request, for the next apply.
    virtual bool ReRequestResolution();
    virtual float GetDPI() const { return 0.0f; }
    virtual bool GetIsFullscreen() const { return m_Fullscreen; }
    virtual bool GetIsStereoscopic() const { return false; }
    virtual bool GetSpareQuery() const { return false; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // Enables or disables auto-rotation to the orientations of the mask bits, then lets the shell
    // re-evaluate the interface orientation.
    virtual void SetIsOrientationEnabled(uint32_t maskBits, bool enabled);
    virtual void SpareHook() {}

    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    uint32_t GetEnabledOrientations() const { return m_EnabledOrientations; }
    bool IsOrientationEnabled(int orientation) const;
    void EnableOrientationsFromSettings(const AutorotationSettings& settings);
    // "defaultScreenOrientation" 0-3 to portrait, upside down, landscape right, landscape left.
    void RequestDefaultOrientation(int settingValue);
    int GetRequestedOrientation() const { return m_RequestedOrientation; }

    // What the script's Screen.fullScreen setter does: a request only when the value differs from
    // the pending request, or from the current state when nothing is pending.
    void RequestFullscreenIfChanged(bool fullscreen);
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    int GetRequestedFullscreen() const { return m_RequestedFullscreen; }
    int GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }

    // The texture through which the display code presents a render surface, made on first use
    // from the registered class "LowerResBlitTexture"; null while no such class is registered.
    Object* GetLowerResBlitTexture();

protected:
    void SetFullscreenFlag(bool fullscreen) { m_Fullscreen = fullscreen; }

private:
    // The four values a request resolves to: pending fields, else the current state.
    void ResolveRequest(int& width, int& height, bool& fullscreen, int& refreshRate) const;

    int32_t m_RequestedWidth;
    int32_t m_RequestedHeight;
    int32_t m_RequestedFullscreen;
    int32_t m_RequestedRefreshRate;
    bool m_AllowCursorLock;
    bool m_CursorInsideWindow;
    bool m_Fullscreen;
    uint32_t m_EnabledOrientations;
    int32_t m_ScreenOrientation;
    int32_t m_RequestedOrientation;
    // Held by id: the texture is an engine object that unloading may destroy on its own.
    InstanceID m_LowerResBlitTexture;
};

// The platform shell installs how its screen manager is made before engine initialisation; the
// factory allocates it with VEXEL_NEW under kMemManager, ReleaseScreenManager deletes it so.
typedef ScreenManager* (*ScreenManagerFactory)();
void SetScreenManagerFactory(ScreenManagerFactory factory);
// The shell's re-evaluation of the interface orientation; nothing happens while none is installed.
typedef void (*AttemptRotationHook)();
void SetShellAttemptRotationHook(AttemptRotationHook hook);

// One display as the platform reports it: the size the engine renders it at, in pixels.
struct DisplayRecord
{
    int32_t renderingWidth;
    int32_t renderingHeight;
};
// The platform's display query: the record of display `index` (its index in the platform's screen
// list), or null for a display the platform does not know. Main thread only.
typedef const DisplayRecord* (*DisplayRecordQuery)(int index);
void SetDisplayRecordQuery(DisplayRecordQuery query);
// Null while no query is installed.
const DisplayRecord* QueryDisplayRecord(int index);

// Engine initialisation makes the global instance through the installed factory (none without
// one); cleanup destroys it.
void InitScreenManager();
void ReleaseScreenManager();
// Null before InitScreenManager, after ReleaseScreenManager, and when no factory is installed.
ScreenManager* GetScreenManager();
// Creates one registered object of the class, with defaults, woken as a newly created object.
Object* CreateLowerResBlitTexture(int classID);
