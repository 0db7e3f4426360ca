#include "Runtime/Camera/CameraRenderLoop.h"

static const CameraRenderLoopFunctions* s_RenderLoopFunctions = nullptr;

void SetCameraRenderLoopFunctions(const CameraRenderLoopFunctions* functions) { s_RenderLoopFunctions = functions; }

const CameraRenderLoopFunctions* GetCameraRenderLoopFunctions() { return s_RenderLoopFunctions; }

static CameraGUILayerRender s_GUILayerRender = nullptr;

void SetCameraGUILayerRender(CameraGUILayerRender render) { s_GUILayerRender = render; }

CameraGUILayerRender GetCameraGUILayerRender() { return s_GUILayerRender; }
