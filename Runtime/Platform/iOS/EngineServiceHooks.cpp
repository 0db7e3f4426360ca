// Engine entries whose services are not built on this platform yet: Metal display surfaces, the
// on-screen keyboard, touches, motion, location, notifications, web
// transfers and camera frames. Each keeps its argument list and answers as the absent service
// would (nothing registered, nothing pending), so the shell can call every entry already.
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

RenderSurfaceBase* EngineRegisterMetalSurface(RenderSurfaceBase* surface, void*, void*, const RenderSurfaceCreationDesc*) { return surface; }
RenderSurfaceBase* EngineRegisterMetalDepthSurface(RenderSurfaceBase* surface, void*, void*, const RenderSurfaceCreationDesc*) { return surface; }
void EngineSetMetalSurfaceTexture(RenderSurfaceBase*, void*) {}
void EngineUpdateKeyboard() {}
void EngineResizeRenderSurfaces(RenderSurfaceBase*, RenderSurfaceBase*) {}
void EngineBeforeOrientationChange() {}

void EngineTouchesBegan(void*, void*) {}
void EngineTouchesMoved(void*, void*) {}
void EngineTouchesEnded(void*, void*) {}
void EngineTouchesCancelled(void*, void*) {}
void EngineSetViewTouchMode(void*, int) {}
void EngineClearViewTouchMode(void*) {}
void EngineQueueAcceleration(float, float, float, double) {}
void EngineSetRawRotationRate(float, float, float) {}
void EngineSetRotationRate(float, float, float) {}
void EngineSetGravity(float, float, float) {}
void EngineSetUserAcceleration(float, float, float) {}
void EngineSetAttitude(float, float, float, float) {}
void EngineSetJoystickAxis(int, int, float) {}

void EngineSetJoystickButton(int keyCode, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, pressed);
}

int EngineKeyCodeFromName(const char* name) { return name != nullptr ? StringToKey(name) : 0; }

void EngineLocationUpdated(double, float, float, float, float, float) {}
void EngineHeadingUpdated(float, float, float, float, float, double) {}
const char* EngineGetLaunchScreenName() { return nullptr; }
void EngineCameraCaptureFrame(void*, void*) {}

void EngineDidReceiveLocalNotification(void*) {}
void EngineDidReceiveRemoteNotification(void*) {}
void EngineDidRegisterForRemoteNotifications(void*) {}
void EngineDidFailToRegisterForRemoteNotifications(void*) {}

void EngineWWWOnStatus(void*, int, const char*) {}
void EngineWWWOnResponseHeaders(void*, int, int64_t, const char*) {}
void EngineWWWOnData(void*, const void*, int64_t, int64_t) {}
void EngineWWWOnDone(void*) {}
void EngineWWWOnUploadProgress(void*, int64_t, int64_t) {}
