#include "Runtime/Objects/Screen/ScreenManager.h"
#include <atomic>
#include "Runtime/Objects/BaseClasses/Object.h"

namespace
{
    // Main thread only, but kept atomic: the shell installs its hooks before the engine starts.
    std::atomic<ScreenManagerFactory> s_Factory{nullptr};
    std::atomic<AttemptRotationHook> s_AttemptRotation{nullptr};
    std::atomic<DisplayRecordQuery> s_DisplayRecordQuery{nullptr};
    ScreenManager* s_ScreenManager = nullptr;

    // Hidden, not saved, not unloaded by the unused-asset sweep (0x3D).
    const int kLowerResBlitTextureHideFlags = 61;
    // Awake mode of objects made at run time.
    const int kAwakeFromCreation = 4;
}

ScreenManager::ScreenManager()
    : m_RequestedWidth(-1), m_RequestedHeight(-1), m_RequestedFullscreen(-1), m_RequestedRefreshRate(-1), m_AllowCursorLock(true),
      m_CursorInsideWindow(false), m_Fullscreen(false), m_EnabledOrientations(0), m_ScreenOrientation(kPortrait),
      m_RequestedOrientation(kOrientationUnknown), m_LowerResBlitTexture(0)
{
}

ScreenManager::~ScreenManager() = default;

void ScreenManager::RequestResolution(int width, int height, int fullscreen, int preferredRefreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = preferredRefreshRate;
}

void ScreenManager::ResolveRequest(int& width, int& height, bool& fullscreen, int& refreshRate) const
{
    width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    fullscreen = m_RequestedFullscreen != -1 ? m_RequestedFullscreen == 1 : GetIsFullscreen();
    refreshRate = m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolution().refreshRate;
}

bool ScreenManager::ApplyRequestedResolution()
{
    if (m_RequestedWidth == -1 && m_RequestedHeight == -1 && m_RequestedFullscreen == -1 && m_RequestedRefreshRate == -1)
        return false;
    int width, height, refreshRate;
    bool fullscreen;
    ResolveRequest(width, height, fullscreen, refreshRate);
    SetResolutionImmediate(width, height, fullscreen, refreshRate);
    // The request is consumed even when the platform refused it: it is not retried every frame.
    m_RequestedWidth = m_RequestedHeight = m_RequestedFullscreen = m_RequestedRefreshRate = -1;
    return true;
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int) { return false; }

bool ScreenManager::ReRequestResolution()
{
    int width, height, refreshRate;
    bool fullscreen;
    ResolveRequest(width, height, fullscreen, refreshRate);
    RequestResolution(width, height, fullscreen ? 1 : 0, refreshRate);
    return true;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    SetShowCursor(GetShowCursor() && GetCursorLockMode() != kCursorLocked);
}

void ScreenManager::SetIsOrientationEnabled(uint32_t maskBits, bool enabled)
{
    if (enabled)
        m_EnabledOrientations |= maskBits;
    else
        m_EnabledOrientations &= ~maskBits;
    if (AttemptRotationHook hook = s_AttemptRotation.load(std::memory_order_acquire))
        hook();
}

bool ScreenManager::IsOrientationEnabled(int orientation) const
{
    if (orientation < kPortrait || orientation > kLandscapeRight)
        return false;
    return (m_EnabledOrientations >> (orientation - 1)) & 1u;
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetCursorLockMode(kCursorLockNone);
}

void ScreenManager::EnableOrientationsFromSettings(const AutorotationSettings& settings)
{
    SetIsOrientationEnabled(kPortraitMask, settings.allowedAutorotateToPortrait);
    SetIsOrientationEnabled(kPortraitUpsideDownMask, settings.allowedAutorotateToPortraitUpsideDown);
    SetIsOrientationEnabled(kLandscapeRightMask, settings.allowedAutorotateToLandscapeRight);
    SetIsOrientationEnabled(kLandscapeLeftMask, settings.allowedAutorotateToLandscapeLeft);
}

void ScreenManager::RequestDefaultOrientation(int settingValue)
{
    static const int kOrientationOfSetting[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    if (settingValue >= 0 && settingValue < 4)
        RequestOrientation(kOrientationOfSetting[settingValue]);
}

void ScreenManager::RequestFullscreenIfChanged(bool fullscreen)
{
    const bool current = m_RequestedFullscreen != -1 ? m_RequestedFullscreen == 1 : GetIsFullscreen();
    if (current != fullscreen)
        m_RequestedFullscreen = fullscreen ? 1 : 0;
}

Object* ScreenManager::GetLowerResBlitTexture()
{
    if (Object* existing = m_LowerResBlitTexture != 0 ? IDToPointer(m_LowerResBlitTexture) : nullptr)
        return existing;
    // The texture class belongs to the graphics layer above this library; it is found by name.
    const int classID = StringToClassID("LowerResBlitTexture");
    if (classID < 0)
        return nullptr;
    Object* texture = CreateLowerResBlitTexture(classID);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kLowerResBlitTextureHideFlags);
    m_LowerResBlitTexture = texture->GetInstanceID();
    return texture;
}

Object* CreateLowerResBlitTexture(int classID)
{
    Object* texture = Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking);
    if (texture == nullptr)
        return nullptr;
    texture->SetDefaultValues();
    texture->AwakeAfterLoad(kAwakeFromCreation);
    return texture;
}

void SetScreenManagerFactory(ScreenManagerFactory factory) { s_Factory.store(factory, std::memory_order_release); }
void SetShellAttemptRotationHook(AttemptRotationHook hook) { s_AttemptRotation.store(hook, std::memory_order_release); }

void SetDisplayRecordQuery(DisplayRecordQuery query) { s_DisplayRecordQuery.store(query, std::memory_order_release); }

const DisplayRecord* QueryDisplayRecord(int index)
{
    DisplayRecordQuery query = s_DisplayRecordQuery.load(std::memory_order_acquire);
    return query != nullptr ? query(index) : nullptr;
}

void InitScreenManager()
{
    ReleaseScreenManager();
    if (ScreenManagerFactory factory = s_Factory.load(std::memory_order_acquire))
        s_ScreenManager = factory();
}

void ReleaseScreenManager()
{
    VEXEL_DELETE(s_ScreenManager, kMemManager);
    s_ScreenManager = nullptr;
}

ScreenManager* GetScreenManager() { return s_ScreenManager; }
