// The classes and methods of the engine's script assembly that native code uses, looked up once
// by name at each domain load and kept in one record.
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// Every entry in record order: field, namespace, class, (method,) optional. A missing required
// entry is logged; a missing optional one is silent. The classes of subsystems not built yet (the
// legacy networking's BitStream, NetworkMessageInfo, NetworkPlayer, NetworkViewID and RPC, the
// animator's StateMachineBehaviour) are looked up as optional
// (kLaterSubsystem) until the subsystem that brings them into the script assembly makes them
// required again.
constexpr bool kLaterSubsystem = true;
#define VEXEL_COMMON_SCRIPTING_CLASSES(X_CLASS, X_METHOD) \
    X_CLASS(_AndroidJNIHelper, "VexelEngine", "_AndroidJNIHelper", true) \
    X_CLASS(androidJNIHelper, "VexelEngine", "AndroidJNIHelper", true) \
    X_CLASS(animationCurve, "VexelEngine", "AnimationCurve", false) \
    X_CLASS(animator, "VexelEngine", "Animator", true) \
    X_METHOD(application_CallLogCallback, "VexelEngine", "Application", "CallLogCallback", false) \
    X_CLASS(assemblyIsEditorAssembly, "VexelEngine", "AssemblyIsEditorAssembly", false) \
    X_CLASS(assetBundleCreateRequest, "VexelEngine", "AssetBundleCreateRequest", false) \
    X_CLASS(assetBundleRequest, "VexelEngine", "AssetBundleRequest", false) \
    X_CLASS(asyncOperation, "VexelEngine", "AsyncOperation", false) \
    X_METHOD(attributeHelperEngine_CheckIsEditorScript, "VexelEngine", "AttributeHelperEngine", "CheckIsEditorScript", false) \
    X_METHOD(attributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, "VexelEngine", "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion", false) \
    X_METHOD(attributeHelperEngine_GetRequiredComponents, "VexelEngine", "AttributeHelperEngine", "GetRequiredComponents", false) \
    X_METHOD(audioSettings_InvokeOnAudioConfigurationChanged, "VexelEngine", "AudioSettings", "InvokeOnAudioConfigurationChanged", false) \
    X_CLASS(bitStream, "VexelEngine", "BitStream", kLaterSubsystem) \
    X_CLASS(boneWeight, "VexelEngine", "BoneWeight", true) \
    X_CLASS(bounds, "VexelEngine", "Bounds", true) \
    X_CLASS(cacheIndex, "VexelEngine", "CacheIndex", true) \
    X_CLASS(camera, "VexelEngine", "Camera", true) \
    X_METHOD(camera_FireOnPostRender, "VexelEngine", "Camera", "FireOnPostRender", false) \
    X_METHOD(camera_FireOnPreCull, "VexelEngine", "Camera", "FireOnPreCull", false) \
    X_METHOD(camera_FireOnPreRender, "VexelEngine", "Camera", "FireOnPreRender", false) \
    X_CLASS(color, "VexelEngine", "Color", true) \
    X_CLASS(color32, "VexelEngine", "Color32", true) \
    X_CLASS(component, "VexelEngine", "Component", false) \
    X_CLASS(coroutine, "VexelEngine", "Coroutine", false) \
    X_METHOD(cullingGroup_SendEvents, "VexelEngine", "CullingGroup", "SendEvents", false) \
    X_CLASS(display, "VexelEngine", "Display", true) \
    X_METHOD(display_FireDisplaysUpdated, "VexelEngine", "Display", "FireDisplaysUpdated", false) \
    X_METHOD(display_RecreateDisplayList, "VexelEngine", "Display", "RecreateDisplayList", false) \
    X_CLASS(gradient, "VexelEngine", "Gradient", false) \
    X_CLASS(gradientAlphaKey, "VexelEngine", "GradientAlphaKey", true) \
    X_CLASS(gradientColorKey, "VexelEngine", "GradientColorKey", true) \
    X_CLASS(hideInInspector, "VexelEngine", "HideInInspector", true) \
    X_CLASS(hostData, "VexelEngine", "HostData", false) \
    X_CLASS(imageEffectOpaque, "VexelEngine", "ImageEffectOpaque", true) \
    X_CLASS(imageEffectTransformsToLDR, "VexelEngine", "ImageEffectTransformsToLDR", true) \
    X_CLASS(iSerializationCallbackReceiver, "VexelEngine", "ISerializationCallbackReceiver", false) \
    X_METHOD(iSerializationCallbackReceiver_OnAfterDeserialize, "VexelEngine", "ISerializationCallbackReceiver", "OnAfterDeserialize", true) \
    X_METHOD(iSerializationCallbackReceiver_OnBeforeSerialize, "VexelEngine", "ISerializationCallbackReceiver", "OnBeforeSerialize", true) \
    X_CLASS(keyframe, "VexelEngine", "Keyframe", false) \
    X_CLASS(layerMask, "VexelEngine", "LayerMask", true) \
    X_CLASS(lOD, "VexelEngine", "LOD", true) \
    X_CLASS(matrix4x4, "VexelEngine", "Matrix4x4", true) \
    X_CLASS(monoBehaviour, "VexelEngine", "MonoBehaviour", false) \
    X_CLASS(networkMessageInfo, "VexelEngine", "NetworkMessageInfo", kLaterSubsystem) \
    X_CLASS(networkPlayer, "VexelEngine", "NetworkPlayer", kLaterSubsystem) \
    X_CLASS(networkViewID, "VexelEngine", "NetworkViewID", kLaterSubsystem) \
    X_CLASS(object, "VexelEngine", "Object", false) \
    X_CLASS(proceduralPropertyDescription, "VexelEngine", "ProceduralPropertyDescription", true) \
    X_CLASS(quaternion, "VexelEngine", "Quaternion", true) \
    X_CLASS(rect, "VexelEngine", "Rect", true) \
    X_CLASS(rectOffset, "VexelEngine", "RectOffset", true) \
    X_METHOD(rectTransform_SendReapplyDrivenProperties, "VexelEngine", "RectTransform", "SendReapplyDrivenProperties", false) \
    X_CLASS(renderTexture, "VexelEngine", "RenderTexture", true) \
    X_CLASS(resolution, "VexelEngine", "Resolution", true) \
    X_CLASS(resourceRequest, "VexelEngine", "ResourceRequest", false) \
    X_CLASS(rPC, "VexelEngine", "RPC", kLaterSubsystem) \
    X_CLASS(scriptableObject, "VexelEngine", "ScriptableObject", false) \
    X_METHOD(sendMouseEvents_DoSendMouseEvents, "VexelEngine", "SendMouseEvents", "DoSendMouseEvents", false) \
    X_METHOD(sendMouseEvents_SetMouseMoved, "VexelEngine", "SendMouseEvents", "SetMouseMoved", false) \
    X_CLASS(serializeField, "VexelEngine", "SerializeField", false) \
    X_CLASS(serializePrivateVariables, "VexelEngine", "SerializePrivateVariables", false) \
    X_CLASS(setupCoroutine, "VexelEngine", "SetupCoroutine", false) \
    X_METHOD(setupCoroutine_InvokeMember, "VexelEngine", "SetupCoroutine", "InvokeMember", false) \
    X_METHOD(setupCoroutine_InvokeMoveNext, "VexelEngine", "SetupCoroutine", "InvokeMoveNext", false) \
    X_CLASS(sharedBetweenAnimatorsAttribute, "VexelEngine", "SharedBetweenAnimatorsAttribute", false) \
    X_CLASS(stateMachineBehaviour, "VexelEngine", "StateMachineBehaviour", kLaterSubsystem) \
    X_METHOD(stackTraceUtility_ExtractStackTrace, "VexelEngine", "StackTraceUtility", "ExtractStackTrace", false) \
    X_METHOD(stackTraceUtility_PostprocessStacktrace, "VexelEngine", "StackTraceUtility", "PostprocessStacktrace", false) \
    X_METHOD(stackTraceUtility_ExtractStringFromExceptionInternal, "VexelEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal", false) \
    X_METHOD(stackTraceUtility_SetProjectFolder, "VexelEngine", "StackTraceUtility", "SetProjectFolder", false) \
    X_METHOD(unhandledExceptionHandler_RegisterUECatcher, "VexelEngine", "UnhandledExceptionHandler", "RegisterUECatcher", false) \
    X_CLASS(vexelException, "VexelEngine", "VexelException", false) \
    X_CLASS(vector2, "VexelEngine", "Vector2", true) \
    X_CLASS(vector3, "VexelEngine", "Vector3", true) \
    X_CLASS(vector4, "VexelEngine", "Vector4", true) \
    X_CLASS(waitForEndOfFrame, "VexelEngine", "WaitForEndOfFrame", false) \
    X_CLASS(waitForFixedUpdate, "VexelEngine", "WaitForFixedUpdate", false) \
    X_CLASS(waitForSeconds, "VexelEngine", "WaitForSeconds", false) \
    X_CLASS(wWW, "VexelEngine", "WWW", true) \
    X_CLASS(director_playable, "VexelEngine.Experimental.Director", "Playable", false) \
    X_CLASS(ios_aDBannerView, "VexelEngine.iOS", "ADBannerView", false) \
    X_METHOD(ios_aDBannerView_FireBannerFailedToLoad, "VexelEngine.iOS", "ADBannerView", "FireBannerFailedToLoad", false) \
    X_METHOD(ios_aDBannerView_FireBannerWasClicked, "VexelEngine.iOS", "ADBannerView", "FireBannerWasClicked", false) \
    X_METHOD(ios_aDBannerView_FireBannerWasLoaded, "VexelEngine.iOS", "ADBannerView", "FireBannerWasLoaded", false) \
    X_CLASS(ios_aDInterstitialAd, "VexelEngine.iOS", "ADInterstitialAd", false) \
    X_METHOD(ios_aDInterstitialAd_FireInterstitialWasLoaded, "VexelEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded", false) \
    X_METHOD(ios_aDInterstitialAd_FireInterstitialWasViewed, "VexelEngine.iOS", "ADInterstitialAd", "FireInterstitialWasViewed", false) \
    X_CLASS(ios_localNotification, "VexelEngine.iOS", "LocalNotification", false) \
    X_CLASS(ios_onDemandResourcesRequest, "VexelEngine.iOS", "OnDemandResourcesRequest", true) \
    X_CLASS(ios_remoteNotification, "VexelEngine.iOS", "RemoteNotification", false) \
    X_CLASS(rendering_commandBuffer, "VexelEngine.Rendering", "CommandBuffer", true) \
    X_CLASS(rendering_graphicsDeviceType, "VexelEngine.Rendering", "GraphicsDeviceType", true) \
    X_CLASS(rendering_reflectionProbeBlendInfo, "VexelEngine.Rendering", "ReflectionProbeBlendInfo", true) \
    X_CLASS(rendering_sphericalHarmonicsL2, "VexelEngine.Rendering", "SphericalHarmonicsL2", true) \
    X_CLASS(formerlySerializedAsAttribute, "VexelEngine.Serialization", "FormerlySerializedAsAttribute", false) \
    X_CLASS(gameCenterPlatform, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", false) \
    X_METHOD(gameCenterPlatform_AchievementCallbackWrapper, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "AchievementCallbackWrapper", false) \
    X_METHOD(gameCenterPlatform_AuthenticateCallbackWrapper, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "AuthenticateCallbackWrapper", false) \
    X_METHOD(gameCenterPlatform_ClearAchievementDescriptions, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ClearAchievementDescriptions", false) \
    X_METHOD(gameCenterPlatform_ClearFriends, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ClearFriends", false) \
    X_METHOD(gameCenterPlatform_ClearUsers, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ClearUsers", false) \
    X_METHOD(gameCenterPlatform_LeaderboardCallbackWrapper, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "LeaderboardCallbackWrapper", false) \
    X_METHOD(gameCenterPlatform_PopulateLocalUser, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "PopulateLocalUser", false) \
    X_METHOD(gameCenterPlatform_ProgressCallbackWrapper, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ProgressCallbackWrapper", false) \
    X_METHOD(gameCenterPlatform_SafeSetUserImage, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SafeSetUserImage", false) \
    X_METHOD(gameCenterPlatform_ScoreCallbackWrapper, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ScoreCallbackWrapper", false) \
    X_METHOD(gameCenterPlatform_ScoreLoaderCallbackWrapper, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ScoreLoaderCallbackWrapper", false) \
    X_METHOD(gameCenterPlatform_SetAchievementDescription, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetAchievementDescription", false) \
    X_METHOD(gameCenterPlatform_SetAchievementDescriptionImage, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetAchievementDescriptionImage", false) \
    X_METHOD(gameCenterPlatform_SetFriendImage, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetFriendImage", false) \
    X_METHOD(gameCenterPlatform_SetFriends, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetFriends", false) \
    X_METHOD(gameCenterPlatform_SetUser, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetUser", false) \
    X_METHOD(gameCenterPlatform_SetUserImage, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetUserImage", false) \
    X_METHOD(gameCenterPlatform_TriggerAchievementDescriptionCallback, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "TriggerAchievementDescriptionCallback", false) \
    X_METHOD(gameCenterPlatform_TriggerFriendsCallbackWrapper, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "TriggerFriendsCallbackWrapper", false) \
    X_METHOD(gameCenterPlatform_TriggerResetAchievementCallback, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "TriggerResetAchievementCallback", false) \
    X_METHOD(gameCenterPlatform_TriggerUsersCallbackWrapper, "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "TriggerUsersCallbackWrapper", false) \
    X_CLASS(gcAchievementData, "VexelEngine.SocialPlatforms.GameCenter", "GcAchievementData", false) \
    X_CLASS(gcAchievementDescriptionData, "VexelEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", false) \
    X_CLASS(gcScoreData, "VexelEngine.SocialPlatforms.GameCenter", "GcScoreData", false) \
    X_CLASS(gcUserProfileData, "VexelEngine.SocialPlatforms.GameCenter", "GcUserProfileData", false)

struct CommonScriptingClasses
{
#define VEXEL_DECLARE_CLASS(field, ns, name, optional) ScriptingClassPtr field;
#define VEXEL_DECLARE_METHOD(field, ns, klass, name, optional) ScriptingMethodPtr field;
    VEXEL_COMMON_SCRIPTING_CLASSES(VEXEL_DECLARE_CLASS, VEXEL_DECLARE_METHOD)
#undef VEXEL_DECLARE_CLASS
#undef VEXEL_DECLARE_METHOD
};

// The current record; the first call builds it and registers the rebuild with the module caches.
const CommonScriptingClasses& GetCommonScriptingClasses();
