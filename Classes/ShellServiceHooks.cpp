// Shell functions of services whose shell side is not built yet: display surfaces, views and
// orientation, motion sensors and controllers, the on-screen keyboard and web transfers. Each keeps
// its argument list and answers as the absent service would (no surface, no controller, no
// keyboard, no request). The GL context calls and the display count are real.
#include <cstring>
#include "Classes/ShellEntryPoints.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/UIKit/UIDevice.h"

void ShellInitRendering() {}
void* ShellGetMetalCommandQueue() { return nullptr; }
RenderSurfaceBase* ShellGetMainDisplayColorSurface() { return nullptr; }
RenderSurfaceBase* ShellGetMainDisplayDepthSurface() { return nullptr; }

void* ShellGetRootViewController() { return nullptr; }
void* ShellGetMainView() { return nullptr; }
int ShellGetContentOrientation() { return 0; }
void ShellAttemptRotationToDeviceOrientation() {}

void ShellStartMotionSensors() {}
void ShellStopMotionSensors() {}
void ShellProcessMotionInput() {}
void ShellProcessJoystickInput() {}
int ShellGetJoystickCount() { return 0; }

void ShellGetJoystickName(int, char* buffer, int bufferSize)
{
    if (buffer != nullptr && bufferSize > 0)
        buffer[0] = '\0';
}

void ShellMakeGLContextCurrent(void* context) { EAGLContext::SetCurrentContext(static_cast<EAGLContext*>(context)); }
void* ShellGetCurrentGLContext() { return EAGLContext::CurrentContext(); }
// The main display renders with the context chosen at launch until displays have their own.
void* ShellGetMainScreenGLContext() { return ShellGetGLContext(); }
void* ShellGetMainDisplayGLContext() { return ShellGetGLContext(); }
void ShellStartFrameRendering() {}
int ShellGetDisplayCount() { return int(UIScreenScreens().size()); }
bool ShellIsDisplayAvailable(void*) { return false; }

void ShellGetDisplayRenderingSize(void*, int* width, int* height)
{
    if (width != nullptr)
        *width = 0;
    if (height != nullptr)
        *height = 0;
}

void ShellKeyboardSetParams(int, bool, bool, bool, bool, const char*, const char*) {}
void ShellKeyboardShow() {}
void ShellKeyboardHide() {}
void ShellKeyboardSetText(const char*) {}
const char* ShellKeyboardGetText() { return ""; }
bool ShellKeyboardIsActive() { return false; }
bool ShellKeyboardIsDone() { return false; }
bool ShellKeyboardWasCanceled() { return false; }
void ShellKeyboardSetInputHidden(bool) {}

void* ShellWWWCreateRequest(void*, const char*, const char*, const void*, size_t, const char* const*, int) { return nullptr; }
void ShellWWWStartRequest(void*) {}
bool ShellWWWIsDone(void*) { return true; }
void ShellWWWWaitForCompletion(void*) {}
void ShellWWWAbort(void*) {}
void ShellWWWDestroy(void*) {}

// Objects handed to the engine are owned by the shell here; nothing is retained for the engine.
void ShellReleaseObject(void*) {}
void ShellReleaseObjectIfAny(void*) {}
