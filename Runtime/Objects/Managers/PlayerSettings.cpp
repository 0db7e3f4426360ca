#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace
{
    PlayerSettingsHooks s_Hooks;
}

void SetPlayerSettingsHooks(const PlayerSettingsHooks& hooks) { s_Hooks = hooks; }
const PlayerSettingsHooks& GetPlayerSettingsHooks() { return s_Hooks; }

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_DefaultCursor(0)
    , m_VirtualRealitySplashScreen(0)
    , m_PS3SplashScreen(0)
    , m_PreloadedAssets(kMemDynamicArray)
{
    // The constructor owns only the names, references, aspect ratios and preload list; the other
    // fields take the table defaults so that a file lacking one still leaves a defined value.
    SetDefaultValues();
}

void PlayerSettings::InitializeClass() {}

void PlayerSettings::PostInitializeClass()
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}

void PlayerSettings::CleanupClass() {}

void PlayerSettings::SetDefaultValues()
{
    m_AndroidProfiler = false;
    m_DefaultScreenOrientation = kAutoRotation;
    m_TargetDevice = 2;
    m_UseOnDemandResources = false;
    m_AccelerometerFrequency = 60;
    m_DefaultCursor = 0;
    m_CursorHotspot = Vector2f(0.0f, 0.0f);
    m_VirtualRealitySplashScreen = 0;
    m_DefaultScreenWidth = 1024;
    m_DefaultScreenHeight = 768;
    m_DefaultScreenWidthWeb = 960;
    m_DefaultScreenHeightWeb = 600;
    m_RenderingPath = 1;
    m_MobileRenderingPath = 1;
    m_ActiveColorSpace = kGammaColorSpace;
    m_MTRendering = true;
    m_MobileMTRendering = false;
    m_Stereoscopic3D = false;
    m_IOSShowActivityIndicatorOnLoading = -1;
    m_AndroidShowActivityIndicatorOnLoading = -1;
    m_IOSAppInBackgroundBehavior = 0;
    m_DisplayResolutionDialog = 1;
    m_IOSAllowHTTPDownload = true;
    for (bool& allowed : m_AllowedAutorotate)
        allowed = true;
    m_UseOSAutorotation = true;
    m_Use32BitDisplayBuffer = true;
    m_DisableDepthAndStencilBuffers = false;
    m_DefaultIsFullScreen = true;
    m_DefaultIsNativeResolution = true;
    m_RunInBackground = false;
    m_CaptureSingleScreen = false;
    m_OverrideIPodMusic = false;
    m_PrepareIOSForRecording = false;
    m_SubmitAnalytics = true;
    m_UsePlayerLog = true;
    m_BakeCollisionMeshes = false;
    m_ForceSingleInstance = false;
    m_ResizableWindow = false;
    m_GPUSkinning = false;
    m_XboxPIXTextureCapture = false;
    m_XboxEnableAvatar = false;
    m_XboxEnableKinect = false;
    m_XboxEnableKinectAutoTracking = false;
    m_XboxEnableFitness = false;
    m_VisibleInBackground = false;
    m_AllowFullscreenSwitch = true;
    m_MacFullscreenMode = 2;
    m_D3D9FullscreenMode = 1;
    m_D3D11FullscreenMode = 1;
    m_XboxSpeechDB = 0;
    m_XboxEnableHeadOrientation = false;
    m_XboxEnableGuest = false;
    m_XboxEnablePIXSampling = false;
    m_XboxEnableEnableRenderThreadRunsJobs = false;
    m_N3DSDisableStereoscopicView = false;
    m_N3DSEnableSharedListOpt = true;
    m_N3DSEnableVSync = false;
    m_UIUse16BitDepthBuffer = false;
    m_IgnoreAlphaClear = false;
    m_XboxOneResolution = 0;
    m_XboxOneMonoLoggingLevel = 0;
    m_VideoMemoryForVertexBuffers = 0;
    m_PSP2PowerMode = 0;
    m_PSP2AcquireBGM = true;
    m_WiiUTVResolution = 0;
    m_WiiUGamePadMSAA = 1;
    m_WiiUSupportsNunchuk = false;
    m_WiiUSupportsClassicController = false;
    m_WiiUSupportsBalanceBoard = false;
    m_WiiUSupportsMotionPlus = false;
    m_WiiUSupportsProController = false;
    m_WiiUAllowScreenCapture = true;
    m_WiiUControllerCount = 0;
    m_BundleIdentifier = "com.Company.ProductName";
    m_BundleVersion = "1.0";
    m_MetroEnableIndependentInputSource = false;
    m_MetroEnableLowLatencyPresentationAPI = false;
    m_XboxOneDisableKinectGpuReservation = false;
    m_VirtualRealitySupported = false;
    m_CloudEnabled = false;
}

void PlayerSettings::CheckConsistency()
{
    m_RenderingPath = m_RenderingPath < 0 ? 0 : (m_RenderingPath > 3 ? 3 : m_RenderingPath);
    m_ActiveColorSpace = m_ActiveColorSpace < 0 ? 0 : (m_ActiveColorSpace > 1 ? 1 : m_ActiveColorSpace);
}

void PlayerSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode == 1 || mode == 2) && s_Hooks.isGraphicsDeviceCreated != nullptr && s_Hooks.isGraphicsDeviceCreated())
        ApplyDefaultCursor();
}

void PlayerSettings::ApplyDefaultCursor()
{
    Object* texture = IDToPointer(m_DefaultCursor);
    if (texture == nullptr || !texture->IsDerivedFrom(kClassID_Texture2D) || s_Hooks.setDefaultCursor == nullptr)
        return;
    s_Hooks.setDefaultCursor(texture, m_CursorHotspot);
}

bool PlayerSettings::IsOrientationAllowed(int orientation) const
{
    if (orientation < 0 || orientation > 3)
    {
        ErrorStringObject("orientation out of range", GetInstanceID());
        return false;
    }
    return m_AllowedAutorotate[orientation];
}

int PlayerSettings::GetEffectiveColorSpace() const
{
    const bool sRGB = s_Hooks.hasSRGBReadWrite != nullptr && s_Hooks.hasSRGBReadWrite();
    return sRGB ? m_ActiveColorSpace : int(kGammaColorSpace);
}

PlayerSettings& GetPlayerSettings() { return *GetPlayerSettingsPtr(); }

PlayerSettings* GetPlayerSettingsPtr() { return static_cast<PlayerSettings*>(GetManagerFromContext(kPlayerSettings)); }

namespace
{
// Main thread only.
int s_CachedActiveColorSpace = -1;
}

int GetActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return -1;
    s_CachedActiveColorSpace = settings->GetEffectiveColorSpace();
    return s_CachedActiveColorSpace;
}

int GetCachedActiveColorSpace() { return s_CachedActiveColorSpace; }
