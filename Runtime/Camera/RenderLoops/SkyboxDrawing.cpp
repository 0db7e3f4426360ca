#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/ForwardLightPasses.h"
#include "Runtime/Camera/RenderLoops/PerObjectProperties.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
constexpr int32_t kCubeVertexCount = 36;
constexpr uint32_t kCubeStride = 24;    // position, colour, two texture coordinates
constexpr uint32_t kSphereStride = 28;  // position, colour, three texture coordinates
constexpr uint32_t kSkyChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

struct SkyBuffer
{
    VertexBuffer* buffer = nullptr;
    uint32_t vertexCount = 0;
};

// Main thread only; the buffers belong to the device that made them.
GfxDevice* s_BufferDevice = nullptr;
SkyBuffer s_Cube, s_Sphere;
bool s_ListeningForShutdown = false;

void DeleteBuffers()
{
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && device == s_BufferDevice)
        for (SkyBuffer* sky : {&s_Cube, &s_Sphere})
            if (sky->buffer != nullptr)
                device->DeleteBuffer(sky->buffer);
    s_Cube = SkyBuffer();
    s_Sphere = SkyBuffer();
    s_BufferDevice = nullptr;
}

// A device going down takes the sky's buffers with it: they are deleted while it still exists, so
// that a later device never meets their stale addresses.
void DeleteBuffersOfClosingDevice(int32_t eventType, int32_t)
{
    if (eventType == kGfxDeviceEventShutdown)
        DeleteBuffers();
}

void PutVertex(uint8_t* out, const Vector3f& position, const float* uv, int uvCount)
{
    std::memcpy(out, &position, 12);
    std::memset(out + 12, 0xFF, 4);
    std::memcpy(out + 16, uv, size_t(uvCount) * 4);
}

bool Upload(GfxDevice& device, SkyBuffer& target, const dynamic_array<uint8_t>& bytes, uint32_t vertexCount)
{
    VertexBuffer* buffer = device.CreateVertexBuffer();
    if (buffer == nullptr)
        return false;
    device.UpdateBuffer(buffer, 0, 0, bytes.size(), bytes.data(), 0);
    if (!s_ListeningForShutdown)
        s_ListeningForShutdown = GetEngineEventCallbacks().gfxDeviceEvent.Register(&DeleteBuffersOfClosingDevice);
    target.buffer = buffer;
    target.vertexCount = vertexCount;
    return true;
}

// Buffers of another device are that device's to free; they are forgotten here.
void ForgetBuffersOfOtherDevice(GfxDevice& device)
{
    if (s_BufferDevice == &device)
        return;
    s_Cube = SkyBuffer();
    s_Sphere = SkyBuffer();
    s_BufferDevice = &device;
}

const SkyBuffer* GetCube(GfxDevice& device)
{
    ForgetBuffersOfOtherDevice(device);
    if (s_Cube.buffer != nullptr)
        return &s_Cube;
    static const float kCorners[6][6][3] = {
        {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},
        {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
        {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, 1, 1}, {1, -1, -1}, {1, -1, 1}},
        {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    };
    static const float kUV[6][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_initialized(size_t(kCubeVertexCount) * kCubeStride, 0);
    for (int face = 0; face < 6; ++face)
        for (int k = 0; k < 6; ++k)
        {
            const float* c = kCorners[face][k];
            PutVertex(bytes.data() + size_t(face * 6 + k) * kCubeStride, Vector3f(c[0], c[1], c[2]), kUV[k], 2);
        }
    return Upload(device, s_Cube, bytes, kCubeVertexCount) ? &s_Cube : nullptr;
}

const SkyBuffer* GetSphere(GfxDevice& device)
{
    ForgetBuffersOfOtherDevice(device);
    if (s_Sphere.buffer != nullptr)
        return &s_Sphere;
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    BuildSkyboxSphere(positions);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_initialized(positions.size() * kSphereStride, 0);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const float uv[3] = {positions[i].x, positions[i].y, positions[i].z};
        PutVertex(bytes.data() + i * kSphereStride, positions[i], uv, 3);
    }
    return Upload(device, s_Sphere, bytes, uint32_t(positions.size())) ? &s_Sphere : nullptr;
}

MeshVertexFormat* GetSkyFormat(int32_t texCoordDimension)
{
    ChannelInfo channels[kShaderChannelCount];
    channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
    channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kChannelFormatFloat, uint8_t(texCoordDimension)};
    return GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
}

void DrawRangeOf(GfxDevice& device, const SkyBuffer& sky, uint32_t stride, MeshVertexFormat& format, uint32_t first, uint32_t count,
                 const ChannelAssigns& channels)
{
    // A device that has no declaration for the layout (the null device) still counts the draw.
    VertexDeclaration* declaration = format.GetVertexDeclaration(device, kSkyChannels);
    const VertexStream stream{sky.buffer, stride};
    DrawRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = first;
    range.vertexCount = count;
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
}

// The active subshader's pass, null when the material's shader has none at that index.
Tincture::Pass* GetSkyPass(Vexel::Material& material, int32_t index, Shader*& shader)
{
    shader = material.GetShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    Tincture::SubShader* sub = parsed != nullptr && parsed->GetSubShaderCount() > 0 ? parsed->GetActiveSubShader() : nullptr;
    if (sub == nullptr || index < 0 || index >= sub->GetPassCount())
        return nullptr;
    return sub->GetPass(index);
}

Vector3f Midpoint(const Vector3f& a, const Vector3f& b) { return Normalize((a + b) * 0.5f); }

// What the sky shaders read of the scene's lights: the sun's direction and colour (black while a
// reflection probe renders, so the sun is not baked into the probe twice), no vertex lights and
// zero ambient harmonics.
void SetSkyLightValues(GfxDevice& device, GlobalShaderState& state)
{
    const SharedLightData* sun = nullptr;
    if (const RenderSettings* settings = GetRenderSettingsPtr())
    {
        if (const Light* light = settings->GetSun())
            sun = &light->GetLightData();
    }
    else
        sun = FindMainDirectionalLight(GetLightList(), false);
    BuiltinShaderParams& block = device.GetBuiltinParamValues();
    if (sun != nullptr)
    {
        const Vector3f toward = -sun->GetForward();
        SetBuiltinVector(block, "_WorldSpaceLightPos0", Vector4f(toward.x, toward.y, toward.z, 0.0f));
        const ColorRGBA& c = sun->m_FinalColor;
        SetBuiltinVector(block, "_LightColor0",
                         ReflectionProbes::IsRenderingProbe() ? Vector4f(0.0f, 0.0f, 0.0f, 0.0f) : Vector4f(c.r, c.g, c.b, c.a));
    }
    else
    {
        SetBuiltinVector(block, "_WorldSpaceLightPos0", Vector4f(0.0f, 0.0f, -1.0f, 0.0f));
        SetBuiltinVector(block, "_LightColor0", Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    }
    SetupVertexLights(0, nullptr, device, state);
    const float zero[kSHCoefficientCount] = {};
    ShaderPropertySheet sheet(kMemTempAlloc);
    SetSHProperties(sheet, zero);
}
}

void BuildSkyboxSphere(dynamic_array<Vector3f>& out)
{
    struct Triangle
    {
        Vector3f a, b, c;
    };
    const Vector3f top(0, 1, 0), bottom(0, -1, 0), px(1, 0, 0), nx(-1, 0, 0), pz(0, 0, 1), nz(0, 0, -1);
    std::vector<Triangle> triangles = {{top, nz, px},    {top, px, pz},    {top, pz, nx},    {top, nx, nz},
                                       {bottom, px, nz}, {bottom, pz, px}, {bottom, nx, pz}, {bottom, nz, nx}};
    for (int pass = 0; pass < 3; ++pass)
    {
        std::vector<Triangle> next;
        next.reserve(triangles.size() * 4);
        for (const Triangle& t : triangles)
        {
            const Vector3f ab = Midpoint(t.a, t.b), ac = Midpoint(t.a, t.c), bc = Midpoint(t.b, t.c);
            next.push_back({t.a, ab, ac});
            next.push_back({ab, t.b, bc});
            next.push_back({bc, ac, ab});
            next.push_back({t.c, ac, bc});
        }
        triangles.swap(next);
    }
    // The bands near the horizon, where the view mostly looks, get finer triangles.
    for (float threshold : {0.5f, 0.25f})
    {
        std::vector<Triangle> next;
        next.reserve(triangles.size() * 3);
        for (const Triangle& t : triangles)
        {
            if (std::fabs(t.a.y) > threshold || std::fabs(t.b.y) > threshold || std::fabs(t.c.y) > threshold)
            {
                next.push_back(t);
                continue;
            }
            const float ab = std::fabs(t.b.y - t.a.y), bc = std::fabs(t.b.y - t.c.y), ca = std::fabs(t.c.y - t.a.y);
            Vector3f q, p2, p;
            if (ab < bc && ab < ca)
            {
                q = t.c;
                p2 = t.a;
                p = t.b;
            }
            else if (bc < ab && bc < ca)
            {
                q = t.a;
                p2 = t.b;
                p = t.c;
            }
            else
            {
                q = t.b;
                p2 = t.c;
                p = t.a;
            }
            const Vector3f m1 = Midpoint(q, p2), m2 = Midpoint(q, p);
            next.push_back({q, m1, m2});
            if (SqrMagnitude(m2 - p2) > SqrMagnitude(m1 - p))
            {
                next.push_back({m1, p2, p});
                next.push_back({m2, m1, p});
            }
            else
            {
                next.push_back({m2, m1, p2});
                next.push_back({m2, p2, p});
            }
        }
        triangles.swap(next);
    }
    out.clear();
    out.reserve(triangles.size() * 3);
    for (const Triangle& t : triangles)
    {
        out.push_back(t.a);
        out.push_back(t.b);
        out.push_back(t.c);
    }
}

bool DrawSkyboxFace(Vexel::Material& material, int32_t face)
{
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    Shader* shader = nullptr;
    Tincture::Pass* pass = GetSkyPass(material, face, shader);
    if (device == nullptr || state == nullptr || pass == nullptr || face > 5 || pass->GetType() != Tincture::kPassNormal)
        return false;
    const ChannelAssigns* channels = material.SetPassWithShader(pass, *state, shader, face);
    const SkyBuffer* cube = channels != nullptr ? GetCube(*device) : nullptr;
    MeshVertexFormat* format = GetSkyFormat(2);
    if (cube == nullptr || format == nullptr)
        return false;
    DrawRangeOf(*device, *cube, kCubeStride, *format, uint32_t(face) * 6, 6, *channels);
    return true;
}

int32_t DrawSkyboxSphere(Vexel::Material& material)
{
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    Shader* shader = material.GetShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    Tincture::SubShader* sub = parsed != nullptr && parsed->GetSubShaderCount() > 0 ? parsed->GetActiveSubShader() : nullptr;
    if (device == nullptr || state == nullptr || sub == nullptr)
        return 0;
    MeshVertexFormat* format = GetSkyFormat(3);
    int32_t drawn = 0;
    for (int32_t i = 0; i < sub->GetPassCount(); ++i)
    {
        Tincture::Pass* pass = sub->GetPass(i);
        const int32_t mode = pass->GetLightMode();
        if (pass->GetType() != Tincture::kPassNormal || !(mode == kLightModeAlways || mode == kLightModeVertex || mode == kLightModeForwardBase))
            continue;
        const ChannelAssigns* channels = material.SetPassWithShader(pass, *state, shader, i);
        const SkyBuffer* sphere = channels != nullptr ? GetSphere(*device) : nullptr;
        if (sphere == nullptr || format == nullptr)
            continue;
        DrawRangeOf(*device, *sphere, kSphereStride, *format, 0, sphere->vertexCount, *channels);
        ++drawn;
    }
    return drawn;
}

void DrawSkybox(Vexel::Material* material, const Camera& camera)
{
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (material == nullptr || device == nullptr || state == nullptr)
        return;
    DeviceMatrixScope matrices(*device);

    // Around the camera, inside its far plane, with the far plane taken out of the projection.
    const float n = camera.GetNear() * 0.01f, s = camera.GetFar() * 10.0f;
    Matrix4x4f translate, scale;
    translate.SetTranslate(camera.GetPosition());
    scale.SetScale(Vector3f(s, s, s));
    device->SetWorldMatrix(translate * scale);
    Matrix4x4f projection = camera.GetOrthographic() ? Matrix4x4f() : camera.GetSkyboxProjectionMatrix(n);
    projection.Get(2, 2) = -0.999999f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = -1.999999f * n;
    device->SetProjectionMatrix(projection);

    SetSkyLightValues(*device, *state);
    if (material->GetPassCount() == 6)
    {
        for (int32_t face = 0; face < 6; ++face)
            DrawSkyboxFace(*material, face);
        return;
    }
    DrawSkyboxSphere(*material);
    if (HasCommandLineArgument("runNativeTests"))
        ReleaseSkyboxBuffers();
}

void ReleaseSkyboxBuffers()
{
    DeleteBuffers();
    if (s_ListeningForShutdown)
        GetEngineEventCallbacks().gfxDeviceEvent.Unregister(&DeleteBuffersOfClosingDevice);
    s_ListeningForShutdown = false;
}
