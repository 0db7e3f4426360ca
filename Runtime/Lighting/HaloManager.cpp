#include "Runtime/Lighting/HaloManager.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"

using Vexel::Material;

namespace
{
    HaloManager* s_HaloManager = nullptr;  // main thread only
    // An instance id: the material may go with an unload of everything.
    InstanceID s_HaloMaterial = 0;
    void ForgetHaloMaterial(void*) { s_HaloMaterial = 0; }
    const StaticCallbackRegistrar s_HaloMaterialCleanup(nullptr, &ForgetHaloMaterial, 0);

    // The strip order: the centre between every edge point, doubled at both ends so that the
    // strips of successive halos join through degenerate triangles.
    constexpr int8_t kHaloEdges[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

    ColorRGBA32 FadedHaloColor(ColorRGBA32 color, float z, float size)
    {
        if (!(z > -2.0f * size))
            return color;
        float t = -255.0f * z / size - 255.0f + 0.5f;
        if (t < 0.0f)
            t -= 0.99999994f;
        const int32_t scale = int32_t(t) + 1;
        auto fade = [scale](uint8_t byte) { return uint8_t((int32_t(byte) * scale) >> 8); };
        return ColorRGBA32(fade(color.r), fade(color.g), fade(color.b), fade(color.a));
    }
}

int32_t HaloManager::AddHalo()
{
    HaloRecord record{};
    record.color = ColorRGBA32(0, 0, 0, 255);
    record.size = 1.0f;
    record.layerMask = 1;
    record.handle = m_Records.empty() ? 1 : m_Records.back().handle + 1;
    m_Records.push_back(record);
    return record.handle;
}

HaloRecord* HaloManager::Find(int32_t handle)
{
    for (HaloRecord& record : m_Records)
        if (record.handle == handle)
            return &record;
    return nullptr;
}

void HaloManager::UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, int32_t layerMask, float size)
{
    HaloRecord* record = Find(handle);
    if (record == nullptr)
        return;
    record->position = position;
    record->color = color;
    record->layerMask = layerMask;
    record->size = size;
}

void HaloManager::DeleteHalo(int32_t handle)
{
    HaloRecord* record = Find(handle);
    if (record == nullptr)
        return;
    // The others keep their order.
    std::copy(record + 1, m_Records.end(), record);
    m_Records.pop_back();
}

void WriteHaloVertices(const HaloRecord& record, bool linear, GlowVertex* out)
{
    const Vector3f p = record.cameraPosition;
    const float s = record.size;
    ColorRGBA32 color = FadedHaloColor(record.color, p.z, s);
    if (linear)
        color = LinearizeColor32(color);
    const GlowVertex centre{Vector3f(p.x, p.y, p.z + 0.333f * s), color, Vector2f(0.5f, 0.5f)};
    auto edge = [&](int32_t i) {
        const float dx = kHaloEdges[i][0], dy = kHaloEdges[i][1];
        return GlowVertex{Vector3f(p.x + dx * s, p.y + dy * s, p.z), color, Vector2f(0.5f + 0.5f * dx, 0.5f + 0.5f * dy)};
    };
    uint32_t n = 0;
    out[n++] = centre;
    for (int32_t i = 0; i < 8; ++i)
    {
        out[n++] = centre;
        out[n++] = edge(i);
    }
    out[n++] = centre;
    out[n++] = edge(0);
    out[n++] = centre;
    out[n++] = centre;
}

void FillHaloBatch(void* data)
{
    HaloBatch* batch = static_cast<HaloBatch*>(data);
    if (GlowVertex* out = static_cast<GlowVertex*>(batch->output.vertexData))
        for (int32_t i = 0; i < batch->count; ++i)
            WriteHaloVertices(batch->records[i], batch->linear, out + i * kHaloVerticesPerHalo);
    VEXEL_DELETE(batch, kMemTempJobAlloc);
}

void HaloManager::Render(const GlowCameraView& view, bool replacementShader)
{
    if (m_Records.empty() || replacementShader)
        return;
    Material* material = GetHaloMaterial();
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (material == nullptr || material->GetShader() == nullptr || device == nullptr || state == nullptr)
        return;
    const int32_t subShader = material->GetShader()->GetActiveSubShaderIndex();
    const bool linear = GetActiveColorSpace() == 1;

    const uint32_t jobID = device->GetGeometryJobs().AllocateHandle();
    dynamic_array<GeometryJobData> jobs(kMemTempAlloc);
    HaloBatch* open = nullptr;
    uint32_t total = 0;
    auto close = [&]() {
        GeometryJobData job;
        job.handle = jobID;
        job.output = &open->output;
        job.userData = open;
        job.vertexStride = kGlowVertexStride;
        job.vertexCount = uint32_t(open->count) * kHaloVerticesPerHalo;
        job.indexCount = 0;
        jobs.push_back(job);
        open = nullptr;
    };
    for (HaloRecord& record : m_Records)
    {
        record.cameraPosition = view.worldToCamera.MultiplyPoint3(record.position);
        if (record.cameraPosition.z > -record.size || (uint32_t(record.layerMask) & view.cullingMask) == 0)
            continue;
        if (open == nullptr)
        {
            open = VEXEL_NEW(HaloBatch, kMemTempJobAlloc);
            open->count = 0;
            open->linear = linear;
        }
        open->records[open->count++] = record;
        total += kHaloVerticesPerHalo;
        if (open->count == HaloBatch::kCapacity)
            close();
    }
    if (open != nullptr)
        close();
    if (jobs.empty())
    {
        device->WaitGeometryJob(jobID);
        return;
    }
    DynamicVBOChunkHandle chunk;
    const bool mapped = RunGlowGeometryJobs(*device, &FillHaloBatch, jobs.data(), uint32_t(jobs.size()), kPrimitiveTriangleStrip, chunk);
    VertexDeclaration* declaration = GetGlowVertexDeclaration(*device);
    if (!mapped || declaration == nullptr)
        return;
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    device->SetViewMatrix(Matrix4x4f());
    if (const ChannelAssigns* channels = material->SetPass(0, *state, subShader))
    {
        const DynamicVBODrawRange range{kGlowVertexStride, 0, total, 0, 0};
        device->GetDynamicVBO().DrawChunkRanges(chunk, *channels, kGlowChannelMask, declaration, &range, 1);
    }
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

HaloManager* GetHaloManagerPtr() { return s_HaloManager; }

void CreateHaloManager()
{
    if (s_HaloManager == nullptr)
        s_HaloManager = VEXEL_NEW(HaloManager, kMemDefault);
}

void DestroyHaloManager()
{
    VEXEL_DELETE(s_HaloManager, kMemDefault);
    s_HaloManager = nullptr;
}

Material* GetHaloMaterial()
{
    if (Material* material = PPtr<Material>(s_HaloMaterial).Get())
        return material;
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Halo") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, Material::kDefaultMaterialHideFlags);
    s_HaloMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
