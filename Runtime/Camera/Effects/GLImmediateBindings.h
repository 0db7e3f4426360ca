// The engine side of the script GL class's immediate drawing: primitives begun with the current
// script material pass's channels (modes 1, 4, 5 and 7 only), their vertices and texture
// coordinates, the full-screen orthographic and given projections, the device's projection form,
// user back-face inversion and clearing of the active target. Calls without a device do nothing.
// Main thread only; the matrix stacks are Runtime/Camera/Services/GLMatrixBindings.h.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace GLImmediateBindings
{
void Vertex3(float x, float y, float z);
void TexCoord2(float x, float y);
void MultiTexCoord2(int32_t unit, float x, float y);
// Raises the engine exception "Invalid mode for GL.Begin" for any mode but 1, 4, 5 and 7.
void Begin(int32_t mode);
void End();
void LoadOrtho();
void INTERNAL_CALL_LoadProjectionMatrix(VexelEngine::Matrix4x4* matrix);
void LoadIdentity();
void INTERNAL_CALL_GetGPUProjectionMatrix(VexelEngine::Matrix4x4* projection, ManagedBool renderIntoTexture, VexelEngine::Matrix4x4* value);
void set_invertCulling(ManagedBool value);
// Clears colour (flag 1) and depth with stencil (flags 6) of the active target, as asked.
void INTERNAL_CALL_Internal_Clear(ManagedBool clearDepth, ManagedBool clearColor, VexelEngine::Color* backgroundColor, float depth);
void ClearWithSkybox(ManagedBool clearDepth, VexelEngine::Camera_Instance* camera);
}
