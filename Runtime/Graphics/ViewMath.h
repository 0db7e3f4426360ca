// Small view functions shared by cameras, culling, blits and GUI drawing: rectangle rounding and
// clipping, frustum planes of a clip matrix, the camera clip-plane constants, pixel and
// full-screen orthographic matrices, and scopes that save and restore the device's matrices.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Plane.h"
#include "Runtime/Foundation/Math/Rect.h"

class GfxDevice;

// A pixel rectangle (origin bottom left).
struct PixelRect
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

PixelRect RoundToPixelRect(const Rectf& rect);
// Intersects rect with bounds in place; a negative width or height becomes 0.
void ClipRectToRect(Rectf& rect, const Rectf& bounds);
// Left, right, bottom, top, near, far planes of a clip matrix, pointing inwards.
void ExtractProjectionPlanes(const Matrix4x4f& clip, Plane planes[6]);
// The planes of the device's projection times its view, into the built-in clip-plane vectors.
void SetCameraWorldClipPlanes(GfxDevice& device);
void SetViewportFromRect(GfxDevice& device, const Rectf& rect);
Matrix4x4f MakePixelOrthoMatrix(const Rectf& rect);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView);
void LoadFullScreenOrthoMatrix(GfxDevice& device, float nearDistance, float farDistance);
void SetupFullScreenPixelMatrix(GfxDevice& device);

// Restores the device's projection, view and world matrices (and the clip planes) on exit.
class DeviceMatrixScope
{
public:
    explicit DeviceMatrixScope(GfxDevice& device);
    ~DeviceMatrixScope();
    DeviceMatrixScope(const DeviceMatrixScope&) = delete;
    DeviceMatrixScope& operator=(const DeviceMatrixScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

// Restores the device's projection and view matrices (and the clip planes) on exit.
class DeviceViewProjectionScope
{
public:
    explicit DeviceViewProjectionScope(GfxDevice& device);
    ~DeviceViewProjectionScope();
    DeviceViewProjectionScope(const DeviceViewProjectionScope&) = delete;
    DeviceViewProjectionScope& operator=(const DeviceViewProjectionScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View, m_Projection;
};
