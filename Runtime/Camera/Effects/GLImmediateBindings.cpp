#include "Runtime/Camera/Effects/GLImmediateBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"

static_assert(sizeof(ColorRGBA) == 16);

namespace
{
// The scripts' primitive numbers (those of OpenGL) to the device's; -1 for the refused ones.
int32_t DevicePrimitive(int32_t mode)
{
    switch (mode)
    {
        case 1: return 3;  // lines
        case 4: return 0;  // triangles
        case 5: return 1;  // triangle strip
        case 7: return 2;  // quads
        default: return -1;
    }
}
}

namespace GLImmediateBindings
{
void Vertex3(float x, float y, float z)
{
    if (GfxDevice* device = GetGfxDevice())
        device->ImmediateVertex(x, y, z);
}

void TexCoord2(float x, float y)
{
    if (GfxDevice* device = GetGfxDevice())
        device->ImmediateTexCoordAll(x, y, 0.0f);
}

void MultiTexCoord2(int32_t unit, float x, float y)
{
    if (GfxDevice* device = GetGfxDevice())
        device->ImmediateTexCoord(unit, x, y, 0.0f);
}

void Begin(int32_t mode)
{
    const int32_t primitive = DevicePrimitive(mode);
    if (primitive < 0)
        ScriptingRaiseEngineException("Invalid mode for GL.Begin");
    if (GfxDevice* device = GetGfxDevice())
        device->ImmediateBegin(primitive, GetScriptMaterialPass().channels);
}

void End()
{
    if (GfxDevice* device = GetGfxDevice())
        device->ImmediateEnd();
}

void LoadOrtho()
{
    if (GfxDevice* device = GetGfxDevice())
        LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f);
}

void INTERNAL_CALL_LoadProjectionMatrix(VexelEngine::Matrix4x4* matrix)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetProjectionMatrix(ScriptingValue<Matrix4x4f>(matrix));
}

void LoadIdentity()
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetViewMatrix(Matrix4x4f::identity);
}

void INTERNAL_CALL_GetGPUProjectionMatrix(VexelEngine::Matrix4x4* projection, ManagedBool renderIntoTexture, VexelEngine::Matrix4x4* value)
{
    Matrix4x4f matrix = ScriptingValue<Matrix4x4f>(projection);
    // The back end's own conventions decide, not a recording client's.
    if (GfxDevice* device = GetRealGfxDevice())
    {
        const bool openGLClipSpace = GetGraphicsCaps().usesOpenGLES;
        device->CalculateDeviceProjectionMatrix(matrix, openGLClipSpace, !openGLClipSpace && renderIntoTexture != 0);
    }
    ScriptingValue<Matrix4x4f>(value) = matrix;
}

void set_invertCulling(ManagedBool value)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetUserBackfaceMode(value != 0);
}

void INTERNAL_CALL_Internal_Clear(ManagedBool clearDepth, ManagedBool clearColor, VexelEngine::Color* backgroundColor, float depth)
{
    const uint32_t flags = (clearColor != 0 ? 1u : 0u) | (clearDepth != 0 ? 6u : 0u);
    GlobalShaderState* state = GetGlobalShaderState();
    if (GetGfxDevice() == nullptr || state == nullptr)
        return;
    ClearRenderTarget(flags, ScriptingValue<ColorRGBA>(backgroundColor), depth, 0, *state);
}

void ClearWithSkybox(ManagedBool clearDepth, VexelEngine::Camera_Instance* camera)
{
    ::ClearWithSkybox(clearDepth != 0, ScriptingObjectToNativeOrNull<Camera>(camera));
}
}
