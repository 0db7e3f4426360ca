// The shell's side of the boundary between the application shell and the engine: every function
// the engine calls, implemented by the shell. Platform objects cross as opaque handles. All are
// main-thread calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Platform/iOS/ShellInterface/ShellDeviceQueries.h"  // device, folder and identity queries

struct RenderSurfaceBase;

// Shell rendering APIs.
enum RenderingAPI : int32_t
{
    apiNone = 0,
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4
};

// What the engine reports with every presented frame; the shell does not read it.
struct VexelFrameStats
{
    uint64_t timings[9];
    int32_t counts[2];
    uint64_t frameTicks;
    int32_t drawCounts[3];
    uint64_t gpuTicks;
    int32_t deviceCounts[8];
};

// Rendering.
void ShellNotifyGfxInited();
void ShellNotifyPresent(const VexelFrameStats* stats);
void ShellNotifyFramerateChange(int frameRate);
void ShellInitRendering();
// One engine frame: input, begin frame, player-loop step, end frame, then input accepted once.
void ShellRunFrame();
RenderingAPI VexelSelectedRenderingAPI();
void* ShellGetGLContext();
void* ShellGetMetalBundle();
void* ShellGetMetalDevice();
void* ShellGetMetalCommandQueue();
RenderSurfaceBase* ShellGetMainDisplayColorSurface();
RenderSurfaceBase* ShellGetMainDisplayDepthSurface();
// Does not return when no quit handler is set.
void ShellQuitApplication();

// Views and orientation.
void* ShellGetRootViewController();
void* ShellGetMainView();
int ShellGetContentOrientation();
void ShellAttemptRotationToDeviceOrientation();

// Motion sensors and controllers.
void ShellStartMotionSensors();
void ShellStopMotionSensors();
void ShellProcessMotionInput();
void ShellProcessJoystickInput();
int ShellGetJoystickCount();
void ShellGetJoystickName(int index, char* buffer, int bufferSize);

// GL contexts and displays.
void ShellMakeGLContextCurrent(void* context);
void* ShellGetCurrentGLContext();
void* ShellGetMainScreenGLContext();
void* ShellGetMainDisplayGLContext();
void ShellStartFrameRendering();
int ShellGetDisplayCount();
// Display `index` (in the order the screens were registered) takes part in rendering: it has a
// surface. False for an index outside the list.
bool ShellIsDisplayActive(int index);
bool ShellIsDisplayAvailable(void* screen);
void ShellGetDisplayRenderingSize(void* screen, int* width, int* height);

// On-screen keyboard.
void ShellKeyboardSetParams(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                            const char* placeholder);
void ShellKeyboardShow();
void ShellKeyboardHide();
void ShellKeyboardSetText(const char* text);
const char* ShellKeyboardGetText();
bool ShellKeyboardIsActive();
bool ShellKeyboardIsDone();
bool ShellKeyboardWasCanceled();
void ShellKeyboardSetInputHidden(bool hidden);

// String dictionaries (Classes/Vexel/StringDictionary), the platform's dictionary of strings that
// request headers travel in: a new dictionary with room for `capacity` entries, owned by the caller
// until ShellReleaseStringDictionary; a value stored under a key already there replaces it.
void* CreateStringDictionary(int capacity);
void SetStringDictionaryValue(void* dictionary, const char* key, const char* value);
void ShellReleaseStringDictionary(void* dictionary);

// Web transfers (Classes/Vexel/VexelWWWConnectionDelegate). `headers` is the platform's dictionary
// of header names to values (a URLHeaderFields of Platform/Foundation); `userData` comes back in
// every engine callback. The request is returned owned; ShellWWWDestroy releases it.
void* ShellWWWCreateRequest(void* userData, const char* method, const void* headers, const char* url);
// Attaches the body (none when null or empty) and starts the transfer; with handleRedirect a
// redirect is reported instead of followed and the call returns once the request has finished.
void ShellWWWStartRequest(void* request, const void* body, uint32_t length, bool handleRedirect);
bool ShellWWWIsDone(void* request);
void ShellWWWWaitForCompletion(void* request);
void ShellWWWAbort(void* request);
void ShellWWWDestroy(void* request);

// Opens the URL (UTF-8) in the platform's default handler (Classes/UI/ActivityIndicator); no
// result is reported.
void OpenURL(const char* url);

// The scripts' crash reporting (Classes/CrashReporting): the first call starts the crash collector
// unless the shell's start already did, records the project id and version (UTF-8; null as empty)
// in the identity record appended to a crash report, logs the start and answers true; later calls
// change nothing and answer false.
bool ShellStartScriptCrashReporting(const char* projectId, const char* version, const char* extra);

// Executes a trap instruction; never returns.
[[noreturn]] void ShellForceCrash();

// Objects handed to the engine (ads among them): the engine's release ends the shell's hold on one
// handed over with ShellHandObjectToEngine; other objects stay the shell's. The second form
// accepts null.
void ShellReleaseObject(void* object);
void ShellReleaseObjectIfAny(void* object);

// Shell-internal, listed with the boundary: notifications posted for native plugins.
void ShellPostAppNotification(const char* name, const void* userInfo);
