#include "Runtime/Graphics/ViewMath.h"
#include <cmath>
#include <cstring>
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

namespace
{
    int32_t RoundOrigin(float v)
    {
        const float shifted = v + 0.5f;
        return shifted >= 0.0f ? int32_t(shifted) : int32_t(shifted - 0.99999994f);
    }

    // A far edge is truncated as unsigned: a negative one becomes 0.
    int32_t RoundFarEdge(float v)
    {
        const float shifted = v + 0.5f;
        return shifted > 0.0f ? int32_t(uint32_t(shifted)) : 0;
    }

    int FindBuiltinVector(const char* name)
    {
        for (int i = 0; i < kBuiltinVectorCount; ++i)
            if (std::strcmp(kBuiltinVectorNames[i], name) == 0)
                return i;
        return -1;
    }

    RectInt ToRectInt(const PixelRect& r) { return RectInt{r.x, r.y, r.width, r.height}; }
}

PixelRect RoundToPixelRect(const Rectf& rect)
{
    PixelRect out;
    out.x = RoundOrigin(rect.x);
    out.y = RoundOrigin(rect.y);
    out.width = RoundFarEdge(rect.x + rect.width) - out.x;
    out.height = RoundFarEdge(rect.y + rect.height) - out.y;
    return out;
}

void ClipRectToRect(Rectf& rect, const Rectf& bounds)
{
    const float xMax = std::min(rect.x + rect.width, bounds.x + bounds.width);
    const float yMax = std::min(rect.y + rect.height, bounds.y + bounds.height);
    rect.x = std::max(rect.x, bounds.x);
    rect.y = std::max(rect.y, bounds.y);
    rect.width = std::max(xMax - rect.x, 0.0f);
    rect.height = std::max(yMax - rect.y, 0.0f);
}

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    // Row i of the column-major matrix is (m[i], m[i + 4], m[i + 8], m[i + 12]).
    const float* r3 = &m[3];
    for (int i = 0; i < 6; ++i)
    {
        const float* row = &m[i / 2];
        const float sign = (i % 2) == 0 ? 1.0f : -1.0f;
        const float a = r3[0] + sign * row[0];
        const float b = r3[4] + sign * row[4];
        const float c = r3[8] + sign * row[8];
        const float d = r3[12] + sign * row[12];
        const float k = 1.0f / std::sqrt(a * a + b * b + c * c);
        planes[i].normal = Vector3f(a * k, b * k, c * k);
        planes[i].distance = d * k;
    }
}

void SetCameraWorldClipPlanes(GfxDevice& device)
{
    static const int first = FindBuiltinVector("vexel_CameraWorldClipPlanes0");
    if (first < 0)
        return;
    Plane planes[6];
    ExtractProjectionPlanes(device.GetDeviceProjectionMatrix() * device.GetViewMatrix(), planes);
    BuiltinShaderParams& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
    {
        float* v = values.GetVector(first + i);
        v[0] = planes[i].normal.x;
        v[1] = planes[i].normal.y;
        v[2] = planes[i].normal.z;
        v[3] = planes[i].distance;
    }
}

void SetViewportFromRect(GfxDevice& device, const Rectf& rect) { device.SetViewport(ToRectInt(RoundToPixelRect(rect))); }

Matrix4x4f MakePixelOrthoMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return m;
}

// The devices of this platform rasterise texel centres on pixel centres: the pixel matrices take
// no half-texel offset.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView)
{
    device.SetProjectionMatrix(MakePixelOrthoMatrix(rect));
    if (setIdentityView)
        device.SetViewMatrix(Matrix4x4f());
}

void LoadFullScreenOrthoMatrix(GfxDevice& device, float nearDistance, float farDistance)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, nearDistance, farDistance);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
}

void SetupFullScreenPixelMatrix(GfxDevice& device)
{
    const ScreenManager* screen = GetScreenManager();
    const Rectf rect(0.0f, 0.0f, screen != nullptr ? float(screen->GetWidth()) : 0.0f, screen != nullptr ? float(screen->GetHeight()) : 0.0f);
    const PixelRect pixels = RoundToPixelRect(rect);
    device.SetViewport(ToRectInt(pixels));
    LoadPixelMatrix(Rectf(float(pixels.x), float(pixels.y), float(pixels.width), float(pixels.height)), device, true);
}

DeviceMatrixScope::DeviceMatrixScope(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

DeviceMatrixScope::~DeviceMatrixScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    SetCameraWorldClipPlanes(m_Device);
}

DeviceViewProjectionScope::DeviceViewProjectionScope(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

DeviceViewProjectionScope::~DeviceViewProjectionScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    SetCameraWorldClipPlanes(m_Device);
}
