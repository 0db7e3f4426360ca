#include "Runtime/Camera/CameraRenderLoop.h"

static const CameraRenderLoopFunctions* s_RenderLoopFunctions = nullptr;

void SetCameraRenderLoopFunctions(const CameraRenderLoopFunctions* functions) { s_RenderLoopFunctions = functions; }

const CameraRenderLoopFunctions* GetCameraRenderLoopFunctions() { return s_RenderLoopFunctions; }
