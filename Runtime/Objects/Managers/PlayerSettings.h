// The project's player options (identity, default screen and orientations, rendering, iOS switches,
// the default cursor, options carried for other targets, cloud identity, preloaded assets). A global
// manager in manager-table slot 0, read by the shell, the screen manager, graphics, audio and scripts.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Managers/GameManager.h"

// The aspect ratios a standalone player offers; carried through serialization only.
struct AspectRatios
{
    bool aspect4by3 = true;
    bool aspect5by4 = true;
    bool aspect16by10 = true;
    bool aspect16by9 = true;
    bool others = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(aspect4by3, "4:3");
        transfer.Transfer(aspect5by4, "5:4");
        transfer.Transfer(aspect16by10, "16:10");
        transfer.Transfer(aspect16by9, "16:9");
        transfer.Transfer(others, "Others");
        transfer.Align();
    }
};

// What the player settings need from the layers above the object model; installed by them. An
// absent hook answers "no": no sRGB support, no graphics device, no cursor to set.
struct PlayerSettingsHooks
{
    bool (*hasSRGBReadWrite)() = nullptr;
    bool (*isGraphicsDeviceCreated)() = nullptr;
    // Makes the texture (never null) the process-wide default and current cursor and marks the
    // cursor state changed.
    void (*setDefaultCursor)(Object* texture, const Vector2f& hotspot) = nullptr;
};
void SetPlayerSettingsHooks(const PlayerSettingsHooks& hooks);
const PlayerSettingsHooks& GetPlayerSettingsHooks();

class PlayerSettings : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager, false)
public:
    enum { kClassVersion = 8 };
    enum ColorSpace { kGammaColorSpace = 0, kLinearColorSpace = 1 };
    // "defaultScreenOrientation" values; 0-3 also index the allowed-autorotation flags.
    enum ScreenOrientation { kPortrait = 0, kPortraitUpsideDown = 1, kLandscapeRight = 2, kLandscapeLeft = 3, kAutoRotation = 4 };

    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);

    // The class callbacks: initialisation has nothing to add (the renames of the stored fields are
    // in the engine's rename table), post-initialisation applies the default cursor.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int mode) override;
    // Clamps the rendering path into 0-3 and the colour space into 0-1.
    void CheckConsistency() override;
    // Every field to its default except the names, cloud strings, aspect ratios, "ps3SplashScreen"
    // and the preload list, which keep their values.
    void SetDefaultValues() override;

    // The flag of orientation 0-3; any other index logs "orientation out of range" and gives false.
    bool IsOrientationAllowed(int orientation) const;
    // "m_ActiveColorSpace" when the graphics device reads and writes sRGB, else gamma.
    int GetEffectiveColorSpace() const;
    int GetActiveColorSpace() const { return m_ActiveColorSpace; }
    int GetRenderingPath() const { return m_RenderingPath; }
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    bool GetSubmitAnalytics() const { return m_SubmitAnalytics; }
    // Dereferences "defaultCursor" (loading it when needed); a texture becomes the default cursor
    // with "cursorHotspot", anything else leaves the cursor state as it was.
    void ApplyDefaultCursor();

    const EngineString& GetCompanyName() const { return m_CompanyName; }
    const EngineString& GetProductName() const { return m_ProductName; }
    const EngineString& GetBundleIdentifier() const { return m_BundleIdentifier; }
    const EngineString& GetBundleVersion() const { return m_BundleVersion; }
    const EngineString& GetCloudProjectId() const { return m_CloudProjectId; }
    const EngineString& GetProjectName() const { return m_ProjectName; }
    const EngineString& GetOrganizationId() const { return m_OrganizationId; }
    bool GetCloudEnabled() const { return m_CloudEnabled; }
    // Not serialized: the application's absolute URL, for scripts and the asset-bundle cache.
    const EngineString& GetAbsoluteURL() const { return m_AbsoluteURL; }
    void SetAbsoluteURL(const char* url) { m_AbsoluteURL = url != nullptr ? url : ""; }

    int GetDefaultScreenOrientation() const { return m_DefaultScreenOrientation; }
    int GetDefaultScreenWidth() const { return m_DefaultScreenWidth; }
    int GetDefaultScreenHeight() const { return m_DefaultScreenHeight; }
    bool GetDefaultIsFullScreen() const { return m_DefaultIsFullScreen; }
    bool GetDefaultIsNativeResolution() const { return m_DefaultIsNativeResolution; }
    int GetDisplayResolutionDialog() const { return m_DisplayResolutionDialog; }
    int GetAccelerometerFrequency() const { return m_AccelerometerFrequency; }
    int GetIOSAppInBackgroundBehavior() const { return m_IOSAppInBackgroundBehavior; }
    int GetIOSShowActivityIndicatorOnLoading() const { return m_IOSShowActivityIndicatorOnLoading; }
    bool GetIOSAllowHTTPDownload() const { return m_IOSAllowHTTPDownload; }
    bool GetUseOSAutorotation() const { return m_UseOSAutorotation; }
    bool GetUse32BitDisplayBuffer() const { return m_Use32BitDisplayBuffer; }
    bool GetDisableDepthAndStencilBuffers() const { return m_DisableDepthAndStencilBuffers; }
    bool GetGPUSkinning() const { return m_GPUSkinning; }
    // The content builder's data variants that skin on the GPU set it.
    void SetGPUSkinning(bool value) { m_GPUSkinning = value; }
    bool GetVirtualRealitySupported() const { return m_VirtualRealitySupported; }
    bool GetOverrideIPodMusic() const { return m_OverrideIPodMusic; }
    bool GetPrepareIOSForRecording() const { return m_PrepareIOSForRecording; }
    bool GetUsePlayerLog() const { return m_UsePlayerLog; }
    bool GetMTRendering() const { return m_MTRendering; }
    bool GetMobileMTRendering() const { return m_MobileMTRendering; }

    // The player stores a changed value here; resuming a paused player is the player's part.
    bool GetRunInBackground() const { return m_RunInBackground; }
    void SetRunInBackground(bool value) { m_RunInBackground = value; }

    InstanceID GetDefaultCursorID() const { return m_DefaultCursor; }
    const Vector2f& GetCursorHotspot() const { return m_CursorHotspot; }
    const dynamic_array<InstanceID>& GetPreloadedAssets() const { return m_PreloadedAssets; }

    // Defined with the serialization backends (PlayerSettingsTransfer.h).
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    bool m_AndroidProfiler;
    int m_DefaultScreenOrientation;
    int m_TargetDevice;
    bool m_UseOnDemandResources;
    int m_AccelerometerFrequency;
    EngineString m_CompanyName;
    EngineString m_ProductName;
    InstanceID m_DefaultCursor;
    Vector2f m_CursorHotspot;
    InstanceID m_VirtualRealitySplashScreen;
    int m_DefaultScreenWidth;
    int m_DefaultScreenHeight;
    int m_DefaultScreenWidthWeb;
    int m_DefaultScreenHeightWeb;
    int m_RenderingPath;
    int m_MobileRenderingPath;
    int m_ActiveColorSpace;
    bool m_MTRendering;
    bool m_MobileMTRendering;
    bool m_Stereoscopic3D;
    int m_IOSShowActivityIndicatorOnLoading;
    int m_AndroidShowActivityIndicatorOnLoading;
    int m_IOSAppInBackgroundBehavior;
    int m_DisplayResolutionDialog;
    bool m_IOSAllowHTTPDownload;
    bool m_AllowedAutorotate[4]; // indexed by ScreenOrientation 0-3
    bool m_UseOSAutorotation;
    bool m_Use32BitDisplayBuffer;
    bool m_DisableDepthAndStencilBuffers;
    bool m_DefaultIsFullScreen;
    bool m_DefaultIsNativeResolution;
    bool m_RunInBackground;
    bool m_CaptureSingleScreen;
    bool m_OverrideIPodMusic;
    bool m_PrepareIOSForRecording;
    bool m_SubmitAnalytics;
    bool m_UsePlayerLog;
    bool m_BakeCollisionMeshes;
    bool m_ForceSingleInstance;
    bool m_ResizableWindow;
    bool m_GPUSkinning;
    bool m_XboxPIXTextureCapture;
    bool m_XboxEnableAvatar;
    bool m_XboxEnableKinect;
    bool m_XboxEnableKinectAutoTracking;
    bool m_XboxEnableFitness;
    bool m_VisibleInBackground;
    bool m_AllowFullscreenSwitch;
    int m_MacFullscreenMode;
    int m_D3D9FullscreenMode;
    int m_D3D11FullscreenMode;
    uint32_t m_XboxSpeechDB;
    bool m_XboxEnableHeadOrientation;
    bool m_XboxEnableGuest;
    bool m_XboxEnablePIXSampling;
    bool m_XboxEnableEnableRenderThreadRunsJobs;
    bool m_N3DSDisableStereoscopicView;
    bool m_N3DSEnableSharedListOpt;
    bool m_N3DSEnableVSync;
    bool m_UIUse16BitDepthBuffer;
    bool m_IgnoreAlphaClear;
    int m_XboxOneResolution;
    int m_XboxOneMonoLoggingLevel;
    InstanceID m_PS3SplashScreen;
    int m_VideoMemoryForVertexBuffers;
    int m_PSP2PowerMode;
    bool m_PSP2AcquireBGM;
    int m_WiiUTVResolution;
    int m_WiiUGamePadMSAA;
    bool m_WiiUSupportsNunchuk;
    bool m_WiiUSupportsClassicController;
    bool m_WiiUSupportsBalanceBoard;
    bool m_WiiUSupportsMotionPlus;
    bool m_WiiUSupportsProController;
    bool m_WiiUAllowScreenCapture;
    int m_WiiUControllerCount;
    AspectRatios m_SupportedAspectRatios;
    EngineString m_BundleIdentifier;
    EngineString m_BundleVersion;
    dynamic_array<InstanceID> m_PreloadedAssets;
    bool m_MetroEnableIndependentInputSource;
    bool m_MetroEnableLowLatencyPresentationAPI;
    bool m_XboxOneDisableKinectGpuReservation;
    bool m_VirtualRealitySupported;
    EngineString m_CloudProjectId;
    EngineString m_ProjectName;
    EngineString m_OrganizationId;
    bool m_CloudEnabled;

    EngineString m_AbsoluteURL;
};

// The manager in slot 0; GetPlayerSettingsPtr is null when none is loaded, GetPlayerSettings
// expects one.
PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();

// The colour space rendering uses: -1 without player settings, else their effective colour space,
// which is also kept as the cached value. GetCachedActiveColorSpace answers the value of the last
// GetActiveColorSpace that found player settings (-1 before the first).
int GetActiveColorSpace();
int GetCachedActiveColorSpace();
