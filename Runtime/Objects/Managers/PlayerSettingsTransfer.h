// The serialized fields of PlayerSettings (class version 8), shared by every transfer backend. The
// backends instantiate it where the class list registers its transfers.
#pragma once
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Managers/StoredReference.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"

template<class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    const TransferMetaFlags kAlign = kTransferMetaAlignBytes;

    transfer.Transfer(m_AndroidProfiler, "AndroidProfiler", kAlign);
    transfer.Transfer(m_DefaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(m_TargetDevice, "targetDevice");
    transfer.Transfer(m_UseOnDemandResources, "useOnDemandResources", kAlign);
    transfer.Transfer(m_AccelerometerFrequency, "accelerometerFrequency", kAlign);
    transfer.Transfer(m_CompanyName, "companyName");
    transfer.Transfer(m_ProductName, "productName");
    TransferStoredReference<StoredTexture2D>(m_DefaultCursor, "defaultCursor", transfer);
    transfer.Transfer(m_CursorHotspot, "cursorHotspot");
    TransferStoredReference<StoredTexture2D>(m_VirtualRealitySplashScreen, "m_VirtualRealitySplashScreen", transfer);
    transfer.Transfer(m_DefaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(m_DefaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(m_DefaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(m_DefaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D", kAlign);
    transfer.Transfer(m_IOSShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(m_AndroidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(m_IOSAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(m_DisplayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(m_IOSAllowHTTPDownload, "iosAllowHTTPDownload");
    transfer.Transfer(m_AllowedAutorotate[kPortrait], "allowedAutorotateToPortrait");
    transfer.Transfer(m_AllowedAutorotate[kPortraitUpsideDown], "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(m_AllowedAutorotate[kLandscapeRight], "allowedAutorotateToLandscapeRight");
    transfer.Transfer(m_AllowedAutorotate[kLandscapeLeft], "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(m_UseOSAutorotation, "useOSAutorotation");
    transfer.Transfer(m_Use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(m_DisableDepthAndStencilBuffers, "disableDepthAndStencilBuffers", kAlign);
    transfer.Transfer(m_DefaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(m_DefaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(m_RunInBackground, "runInBackground");
    transfer.Transfer(m_CaptureSingleScreen, "captureSingleScreen");
    transfer.Transfer(m_OverrideIPodMusic, "Override IPod Music");
    transfer.Transfer(m_PrepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(m_SubmitAnalytics, "submitAnalytics");
    transfer.Transfer(m_UsePlayerLog, "usePlayerLog");
    transfer.Transfer(m_BakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(m_ForceSingleInstance, "forceSingleInstance");
    transfer.Transfer(m_ResizableWindow, "resizableWindow");
    transfer.Transfer(m_GPUSkinning, "gpuSkinning");
    transfer.Transfer(m_XboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(m_XboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(m_XboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(m_XboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(m_XboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(m_VisibleInBackground, "visibleInBackground");
    transfer.Transfer(m_AllowFullscreenSwitch, "allowFullscreenSwitch", kAlign);
    transfer.Transfer(m_MacFullscreenMode, "macFullscreenMode");
    transfer.Transfer(m_D3D9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(m_D3D11FullscreenMode, "d3d11FullscreenMode", kAlign);
    transfer.Transfer(m_XboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(m_XboxEnableHeadOrientation, "xboxEnableHeadOrientation", kAlign);
    transfer.Transfer(m_XboxEnableGuest, "xboxEnableGuest", kAlign);
    transfer.Transfer(m_XboxEnablePIXSampling, "xboxEnablePIXSampling", kAlign);
    transfer.Transfer(m_XboxEnableEnableRenderThreadRunsJobs, "xboxEnableEnableRenderThreadRunsJobs", kAlign);
    transfer.Transfer(m_N3DSDisableStereoscopicView, "n3dsDisableStereoscopicView");
    transfer.Transfer(m_N3DSEnableSharedListOpt, "n3dsEnableSharedListOpt");
    transfer.Transfer(m_N3DSEnableVSync, "n3dsEnableVSync");
    transfer.Transfer(m_UIUse16BitDepthBuffer, "uiUse16BitDepthBuffer");
    transfer.Transfer(m_IgnoreAlphaClear, "ignoreAlphaClear", kAlign);
    transfer.Transfer(m_XboxOneResolution, "xboxOneResolution");
    transfer.Transfer(m_XboxOneMonoLoggingLevel, "xboxOneMonoLoggingLevel");
    TransferStoredReference<StoredTexture2D>(m_PS3SplashScreen, "ps3SplashScreen", transfer);
    transfer.Transfer(m_VideoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(m_PSP2PowerMode, "psp2PowerMode");
    transfer.Transfer(m_PSP2AcquireBGM, "psp2AcquireBGM", kAlign);
    transfer.Transfer(m_WiiUTVResolution, "wiiUTVResolution");
    transfer.Transfer(m_WiiUGamePadMSAA, "wiiUGamePadMSAA");
    transfer.Transfer(m_WiiUSupportsNunchuk, "wiiUSupportsNunchuk");
    transfer.Transfer(m_WiiUSupportsClassicController, "wiiUSupportsClassicController");
    transfer.Transfer(m_WiiUSupportsBalanceBoard, "wiiUSupportsBalanceBoard");
    transfer.Transfer(m_WiiUSupportsMotionPlus, "wiiUSupportsMotionPlus");
    transfer.Transfer(m_WiiUSupportsProController, "wiiUSupportsProController");
    transfer.Transfer(m_WiiUAllowScreenCapture, "wiiUAllowScreenCapture", kAlign);
    transfer.Transfer(m_WiiUControllerCount, "wiiUControllerCount");
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(m_BundleIdentifier, "bundleIdentifier");
    transfer.Transfer(m_BundleVersion, "bundleVersion");
    TransferStoredReferenceArray<StoredObject>(m_PreloadedAssets, "preloadedAssets", transfer);
    transfer.Transfer(m_MetroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(m_MetroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Transfer(m_XboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation", kAlign);
    transfer.Transfer(m_VirtualRealitySupported, "virtualRealitySupported", kAlign);
    transfer.Transfer(m_CloudProjectId, "cloudProjectId");
    transfer.Transfer(m_ProjectName, "projectName");
    transfer.Transfer(m_OrganizationId, "organizationId");
    transfer.Transfer(m_CloudEnabled, "cloudEnabled");
}
