// The engine's side of the boundary between the application shell and the engine: every function
// the shell calls. The shell sees no engine class, only these functions; platform objects cross as
// opaque handles that the engine stores and returns. Everything is called on the main thread except
// the web callbacks (the shell's transfer queues) and EngineQueueAcceleration (the motion queue).
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

struct RenderSurfaceBase;
struct RenderSurfaceCreationDesc;
class DisplaySurfaceGL;

typedef int (*ShellConsolePrintHookFunction)(int level, const char* format, va_list args);

// Start-up and lifecycle.
void EngineParseCommandLine(int argc, const char* const* argv);
void SetShellConsolePrintHook(ShellConsolePrintHookFunction hook);
// Both end the process with status 1 when the engine cannot start.
void EngineInitNoGraphics(const char* bundlePath);
void EngineInitGraphics();
void EngineLoadFirstScene();
// Runs once; later calls do nothing. No other entry point may be called afterwards.
void EngineCleanup();
void EngineSetFocus(bool focused);
void EngineSetPaused(bool paused);
bool EngineIsPaused();
void EngineWillResignActive();
void EngineDidBecomeActive();
int EngineGetBackgroundBehavior();

// Frames and rendering.
void EnginePlayerLoopStep();
void EngineUpdateInput();
// Renderers of the build settings as shell rendering APIs (4 Metal, 3 OpenGL ES 3, 2 OpenGL ES 2),
// at most `capacity`; the single entry 2 when none is usable. Returns the count written, at least 1:
// without room (capacity below 1 or no array) the single entry 2 is counted and not written.
int EngineGetRenderingAPIs(int capacity, int* apis);
// 1..60: a target of 0 or less counts as 30.
int EngineGetTargetFrameRate();
int EngineGetSurfaceCreationSetting();
int EngineGetQualityAntiAliasing(int defaultSamples);
bool EngineIsLinearColorSpace();
bool EngineUseAnimatedAutorotation();
int EngineGetAccelerometerFrequency();
bool EngineGLESHasExtension(const char* name);
void EngineGLESBindFramebuffer(int kind, uint32_t framebuffer);
// The GL operations of the shell's display code, over the OpenGL ES back end; null while no OpenGL
// ES device exists.
DisplaySurfaceGL* EngineGetDisplaySurfaceGL();
// The shell made another GL context current: the back end follows with that context's state.
void EngineGLESContextChanged();
void* EngineGetMainGLContext();
void EngineBeginFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void EngineEndFrame();
RenderSurfaceBase* EngineRegisterGLESSurface(RenderSurfaceBase* surface, bool color, uint32_t texture, uint32_t renderbuffer,
                                             uint32_t format, const RenderSurfaceCreationDesc* desc);
void EngineGLESRegisterFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
RenderSurfaceBase* EngineRegisterMetalSurface(RenderSurfaceBase* surface, void* texture, void* resolveTexture, const RenderSurfaceCreationDesc* desc);
RenderSurfaceBase* EngineRegisterMetalDepthSurface(RenderSurfaceBase* surface, void* depthTexture, void* stencilTexture, const RenderSurfaceCreationDesc* desc);
// A Metal texture of the shell as an engine surface of its own (colour or depth), the record made
// when null; the Register forms add the colour surface's resolve texture or the depth surface's
// stencil texture. Textures are MetalTexture objects.
RenderSurfaceBase* EngineSetMetalSurfaceTexture(RenderSurfaceBase* surface, bool color, void* texture, const RenderSurfaceCreationDesc* desc);
// The Metal frame's command buffer (a MetalCommandBuffer), null outside a frame or without Metal.
void* EngineGetMetalCommandBuffer();
RenderSurfaceBase* EngineCreateRenderSurface(RenderSurfaceBase* surface, bool color, const RenderSurfaceCreationDesc* desc);
void EngineDestroyRenderSurface(RenderSurfaceBase* surface);
void EngineOnRenderSurfaceDestroyed(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void EnginePreparePresent(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth);
void EngineMetalPreparePresent(RenderSurfaceBase* color, RenderSurfaceBase* depth);
bool EngineIsScreenshotPending();
void EngineCaptureScreenshot();
void EngineUpdateDisplayList(void* displayManager);
void EngineUpdateKeyboard();

// Views, orientation and input.
void EngineGetRequestedResolution(int* width, int* height);
bool EngineIsOrientationEnabled(int orientation);
int EngineGetRequestedOrientation();
bool EngineIsAutorotating();
int EngineUpdateSurfaceSize(int width, int height, int orientation);
void EngineResizeRenderSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void EngineBeforeOrientationChange();
void EngineTouchesBegan(void* touches, void* event);
void EngineTouchesMoved(void* touches, void* event);
void EngineTouchesEnded(void* touches, void* event);
void EngineTouchesCancelled(void* touches, void* event);
void EngineSetViewTouchMode(void* view, int mode);
void EngineClearViewTouchMode(void* view);
void EngineQueueAcceleration(float x, float y, float z, double timestamp);
void EngineSetRawRotationRate(float x, float y, float z);
void EngineSetRotationRate(float x, float y, float z);
void EngineSetGravity(float x, float y, float z);
void EngineSetUserAcceleration(float x, float y, float z);
void EngineSetAttitude(float x, float y, float z, float w);
void EngineSetJoystickAxis(int joystick, int axis, float value);
void EngineSetJoystickButton(int keyCode, bool pressed);
int EngineKeyCodeFromName(const char* name);
void EngineLocationUpdated(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy, float verticalAccuracy);
void EngineHeadingUpdated(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp);
const char* EngineGetLaunchScreenName();
void EngineCameraCaptureFrame(void* nativeTexture, void* cameraTexture);

// Services.
// The notification entries (Notifications.h): a UILocalNotification, a payload PlistValue
// dictionary, a device token std::vector<uint8_t> and a UIApplicationError, each copied.
void EngineDidReceiveLocalNotification(void* notification);
void EngineDidReceiveRemoteNotification(void* payload);
void EngineDidRegisterForRemoteNotifications(void* deviceToken);
void EngineDidFailToRegisterForRemoteNotifications(void* error);
void EngineAdBannerLoaded();
void EngineAdBannerFailed();
void EngineAdBannerActionFinished();
void EngineInterstitialLoaded();
void EngineInterstitialActionBegan();
// Web transfers (WebRequestTransport.cpp): called on the shell's transfer threads with the user
// data given to ShellWWWCreateRequest.
void EngineWWWOnStatus(void* request, int status, const char* error);
void EngineWWWOnResponseHeaders(void* request, int status, int64_t expectedLength, const char* headers);
void EngineWWWOnData(void* request, const void* data, int64_t length, int64_t expectedLength);
void EngineWWWOnDone(void* request);
void EngineWWWOnUploadProgress(void* request, int64_t bytesSent, int64_t bytesExpected);
// EngineCrashReporterInit and EngineCrashReporterAddCallback belong to the shell's crash-report glue.

// Called by the player loop in its platform-callback phase: raises the pending platform events.
void DispatchPendingPlatformEvents();
// The ad events waiting for the next step, as "loaded", "failed", "clicked", "interstitial loaded"
// and "interstitial viewed" joined by ';' in that order (tests).
std::string PendingAdEventsForTests();
// The OpenGL ES context glue of the OpenGL ES device.
bool CreateMasterGLContext();
bool IsGLContextValid();
bool QueryGLContextLost(bool* lost);
bool MakeMainGLContextCurrent();
void ClearCurrentGLContext();
void* GetCurrentGLContext();
void ReleaseMasterGLContext();
void NotifyFramePresented();
int GetSelectedRenderingAPI();
