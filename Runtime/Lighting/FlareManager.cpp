#include "Runtime/Lighting/FlareManager.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Ray.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Modules/RaycastHitRecords.h"
#include "Runtime/Objects/Time/TimeManager.h"

using Vexel::Material;

namespace
{
    FlareManager* s_FlareManager = nullptr;  // main thread only
    InstanceID s_FlareMaterial = 0;

    void DestroyFlareManager(void*)
    {
        VEXEL_DELETE(s_FlareManager, kMemRenderer);
        s_FlareManager = nullptr;
        s_FlareMaterial = 0;
    }
    const StaticCallbackRegistrar s_FlareManagerCleanup(nullptr, &DestroyFlareManager, 0);

    constexpr int32_t kFlaresPerVisibilityJob = 10;

    struct FlareVisibilityEntry
    {
        const FlareRecord* record;
        float* brightness;
        Vector3f viewport;
    };

    struct FlareVisibilityBatch
    {
        FlareVisibilityEntry entries[kFlaresPerVisibilityJob];
        int32_t count;
        float farClip;
        Vector3f cameraPosition;
        float deltaTime;
        IRaycast* raycast;
    };

    void UpdateFlareVisibility(void* data)
    {
        FlareVisibilityBatch* batch = static_cast<FlareVisibilityBatch*>(data);
        for (int32_t i = 0; i < batch->count; ++i)
        {
            const FlareVisibilityEntry& entry = batch->entries[i];
            const FlareRecord& record = *entry.record;
            const Vector3f& v = entry.viewport;
            float target = 0.0f;
            // A source behind the camera has a negative depth; the perspective divide mirrors it into
            // the viewport, so it is off screen whatever its x and y.
            if (v.z > 0.0f && (record.directional || v.z < batch->farClip) && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f)
            {
                target = 1.0f;
                if (batch->raycast != nullptr)
                {
                    Ray ray;
                    float distance;
                    ray.origin = batch->cameraPosition;
                    if (record.directional)
                    {
                        ray.direction = -record.position;
                        distance = 10000.0f;
                    }
                    else
                    {
                        const Vector3f offset = record.position - batch->cameraPosition;
                        distance = Magnitude(offset);
                        ray.direction = distance > 0.0f ? offset / distance : Vector3f(0.0f, 0.0f, 1.0f);
                    }
                    RaycastHit hit;
                    if (batch->raycast->Raycast(ray, ~record.ignoreLayers, 0, hit, distance))
                        target = 0.0f;
                }
            }
            float& b = *entry.brightness;
            const float step = record.fadeSpeed * batch->deltaTime;
            // Float steps leave a rounding rest (3.7e-7 after 40 steps of 1/40): a value that
            // close to its end has reached it.
            constexpr float kReached = 1e-5f;
            if (target > b)
                b = b + step >= 1.0f - kReached ? 1.0f : b + step;
            if (target < b)
                b = b - step * 0.5f <= kReached ? 0.0f : b - step * 0.5f;
        }
        VEXEL_DELETE(batch, kMemTempJobAlloc);
    }

    // Quads of consecutive drawn flares that share a texture go out in one draw.
    struct DrawnFlare
    {
        InstanceID flare;
        uint32_t elementCount;
    };
}

FlareManager::FlareManager() { GetFlareMaterial(); }

FlareManager& FlareManager::Get()
{
    if (s_FlareManager == nullptr)
        s_FlareManager = VEXEL_NEW(FlareManager, kMemRenderer);
    return *s_FlareManager;
}

FlareManager* FlareManager::GetIfExists() { return s_FlareManager; }

int32_t FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (!m_Records[i].used)
        {
            m_Records[i].used = true;
            for (CameraMap::value_type& camera : m_Cameras)
                camera.second[i] = 0.0f;
            return int32_t(i);
        }
    FlareRecord record{};
    record.layerMask = -1;
    record.ignoreLayers = ~0u;
    record.fadeSpeed = 3.0f;
    record.used = true;
    m_Records.push_back(record);
    for (CameraMap::value_type& camera : m_Cameras)
        camera.second.push_back(0.0f);
    return int32_t(m_Records.size() - 1);
}

void FlareManager::UpdateFlare(int32_t handle, const Flare* flare, const Vector3f& position, bool directional, const ColorRGBA& color,
                               int32_t layerMask, uint32_t ignoreLayers, float brightness, float fadeSpeed)
{
    if (handle < 0 || size_t(handle) >= m_Records.size())
        return;
    FlareRecord& record = m_Records[handle];
    record.flare = flare != nullptr ? flare->GetInstanceID() : 0;
    record.position = position;
    record.directional = directional;
    record.color = color;
    record.layerMask = layerMask;
    record.ignoreLayers = ignoreLayers;
    record.brightness = brightness;
    record.fadeSpeed = fadeSpeed;
}

void FlareManager::DeleteFlare(int32_t handle)
{
    if (handle >= 0 && size_t(handle) < m_Records.size())
        m_Records[handle].used = false;
}

void FlareManager::AddCamera(InstanceID camera)
{
    dynamic_array<float>& values = m_Cameras.try_emplace(camera, kMemRenderer).first->second;
    values.clear();
    values.resize_initialized(m_Records.size(), 0.0f);
}

void FlareManager::RemoveCamera(InstanceID camera) { m_Cameras.erase(camera); }

const dynamic_array<float>* FlareManager::GetBrightness(InstanceID camera) const
{
    CameraMap::const_iterator it = m_Cameras.find(camera);
    return it != m_Cameras.end() ? &it->second : nullptr;
}

void FlareManager::UpdateBrightness(const GlowCameraView& view)
{
    CameraMap::iterator camera = m_Cameras.find(view.camera);
    if (camera == m_Cameras.end())
        return;
    dynamic_array<float>& brightness = camera->second;
    const TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = IsWorldPlaying && time != nullptr ? time->GetDeltaTime() : 1.0f;
    IRaycast* raycast = GetIRaycast();

    dynamic_array<JobDescription> jobs(kMemTempAlloc);
    FlareVisibilityBatch* open = nullptr;
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        if (!record.used)
            continue;
        if (open == nullptr)
        {
            open = VEXEL_NEW(FlareVisibilityBatch, kMemTempJobAlloc);
            open->count = 0;
            open->farClip = view.farClip;
            open->cameraPosition = view.position;
            open->deltaTime = deltaTime;
            open->raycast = raycast;
            jobs.push_back(JobDescription{&UpdateFlareVisibility, open});
        }
        const Vector3f point = record.directional ? view.position + record.position : record.position;
        const Vector3f viewport = view.worldToViewport != nullptr ? view.worldToViewport(view.cameraObject, point) : Vector3f(-1.0f, -1.0f, -1.0f);
        open->entries[open->count++] = FlareVisibilityEntry{&record, &brightness[i], viewport};
        if (open->count == kFlaresPerVisibilityJob)
            open = nullptr;
    }
    if (jobs.empty())
        return;
    // Occlusion asks the physics scene, whose ray queries share the broadphase's traversal stack
    // (the packaged Bullet is built without its thread-safe option): with a ray caster the batches
    // run on this thread.
    if (JobSystemExists() && raycast == nullptr)
    {
        JobSyncPoint fence;
        ScheduleDifferentJobs(fence, jobs.data(), uint32_t(jobs.size()));
        SyncFence(fence);
    }
    else
        for (const JobDescription& job : jobs)
            job.job(job.userData);
}

void FlareManager::RenderFlares(const GlowCameraView& view)
{
    Material* material = GetFlareMaterial();
    if (material == nullptr || material->GetShader() == nullptr || view.camera == 0)
        return;
    CameraMap::iterator camera = m_Cameras.find(view.camera);
    if (camera == m_Cameras.end())
        return;
    UpdateBrightness(view);
    BuildAndDraw(view, camera->second);
}

void FlareManager::BuildAndDraw(const GlowCameraView& view, dynamic_array<float>& brightness)
{
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    Material* material = GetFlareMaterial();
    if (device == nullptr || state == nullptr || material == nullptr)
        return;
    const int32_t subShader = material->GetShader()->GetActiveSubShaderIndex();
    const Matrix4x4f& m = view.worldToCamera;
    const bool linear = GetActiveColorSpace() == 1;
    const RenderSettings* settings = GetRenderSettingsPtr();

    const uint32_t jobID = device->GetGeometryJobs().AllocateHandle();
    dynamic_array<GeometryJobData> jobs(kMemTempAlloc);
    dynamic_array<DrawnFlare> drawn(kMemTempAlloc);
    FlareBatch* open = nullptr;
    auto close = [&]() {
        GeometryJobData job;
        job.handle = jobID;
        job.output = &open->output;
        job.userData = open;
        job.vertexStride = kGlowVertexStride;
        job.vertexCount = uint32_t(open->count) * kFlareVerticesPerElement;
        job.indexCount = 0;
        jobs.push_back(job);
        open = nullptr;
    };
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        if (!record.used || !(brightness[i] > 0.0f))
            continue;
        const Flare* flare = PPtr<Flare>(record.flare).Get();
        const Texture* texture = flare != nullptr ? flare->GetTexture() : nullptr;
        if (texture == nullptr || flare->GetElements().empty())
            continue;
        const Vector3f position = record.directional ? m.MultiplyVector3(record.position) * -(2.0f * view.nearClip)
                                                     : m.MultiplyPoint3(record.position);
        float effective = brightness[i] * record.brightness;
        if (flare->GetUseFog() && settings != nullptr)
            effective *= 1.0f - settings->CalcFogFactor(position.z);
        const float du = texture->GetTexelSizeX() * 0.5f, dv = texture->GetTexelSizeY() * 0.5f;

        // A batch holds 64 elements: a larger flare draws its first 64.
        uint32_t count = uint32_t(flare->GetElements().size());
        if (count > uint32_t(FlareBatch::kCapacity))
        {
            LogMessageOnce(FormatString("Flare '%s' has %u elements; only the first %d are drawn", flare->GetName(), count,
                                        int32_t(FlareBatch::kCapacity)),
                           kLogModeScriptingWarning, flare->GetInstanceID());
            count = FlareBatch::kCapacity;
        }
        if (open != nullptr && uint32_t(open->count) + count > uint32_t(FlareBatch::kCapacity))
            close();
        if (open == nullptr)
        {
            open = VEXEL_NEW(FlareBatch, kMemTempJobAlloc);
            open->count = 0;
            open->linear = linear;
        }
        for (uint32_t e = 0; e < count; ++e)
            open->elements[open->count++] =
                FlareBatchElement{flare->GetElements()[e], effective, record.color, flare->GetTextureLayout(), position, du, dv};
        drawn.push_back(DrawnFlare{record.flare, count});
    }
    if (open != nullptr)
        close();
    if (jobs.empty())
    {
        device->WaitGeometryJob(jobID);
        return;
    }
    DynamicVBOChunkHandle chunk;
    const bool mapped = RunGlowGeometryJobs(*device, &FillFlareBatch, jobs.data(), uint32_t(jobs.size()), kPrimitiveQuads, chunk);
    VertexDeclaration* declaration = GetGlowVertexDeclaration(*device);
    if (!mapped || declaration == nullptr)
        return;

    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    device->SetViewMatrix(Matrix4x4f());
    const int32_t textureProperty = PropertyNameToID("_FlareTexture");
    const ChannelAssigns* channels = nullptr;
    const Texture* current = nullptr;
    uint32_t drawnVertices = 0, gathered = 0;
    auto draw = [&]() {
        if (gathered != 0 && channels != nullptr)
        {
            const DynamicVBODrawRange range{kGlowVertexStride, kGlowVertexStride * drawnVertices, gathered, 0, gathered / 4 * 6};
            device->GetDynamicVBO().DrawChunkRanges(chunk, *channels, kGlowChannelMask, declaration, &range, 1);
        }
        drawnVertices += gathered;
        gathered = 0;
    };
    for (const DrawnFlare& entry : drawn)
    {
        const Flare* flare = PPtr<Flare>(entry.flare).Get();
        const Texture* texture = flare != nullptr ? flare->GetTexture() : nullptr;
        if (texture != current)
        {
            draw();
            current = texture;
            state->properties.SetTexture(textureProperty, texture);
            channels = material->SetPass(0, *state, subShader);
        }
        gathered += kFlareVerticesPerElement * entry.elementCount;
    }
    draw();
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

void WriteFlareVertices(const FlareBatchElement& item, bool linear, GlowVertex* out)
{
    const FlareElement& element = item.element;
    const float x = item.position.x, y = item.position.y, z = item.position.z;
    const float len = std::sqrt(x * x + y * y);
    float dx = 1.0f, dy = 0.0f;
    if (len > 1e-5f)
    {
        dx = x / len;
        dy = y / len;
    }
    const FlareImageRect rect = GetFlareImageRect(item.layout, int32_t(element.m_ImageIndex), item.du, item.dv);
    float h = element.m_Size * z * 0.01f;
    if (element.m_Zoom)
        h *= item.brightness;
    float a = h, b = h;
    if (element.m_Rotate)
    {
        const float rotated = 1.4f * h;
        a = dx * rotated;
        b = dy * rotated;
    }
    const float cx = (1.0f - element.m_Position) * x, cy = (1.0f - element.m_Position) * y;
    const float g = LinearToGammaSpace(item.brightness);
    ColorRGBA c;
    if (element.m_UseLightColor)
    {
        c = ColorRGBA(element.m_Color.r * item.color.r, element.m_Color.g * item.color.g, element.m_Color.b * item.color.b,
                      element.m_Color.a * item.color.a);
        if (element.m_Fade)
            c = c.Scaled(g);
    }
    else
        c = element.m_Color.Scaled(g);
    ColorRGBA32 packed = PackColorRounded(c);
    if (linear)
        packed = LinearizeColor32(packed);
    out[0] = GlowVertex{Vector3f(cx - a, cy - b, z), packed, Vector2f(rect.uMax, 1.0f - rect.vMin)};
    out[1] = GlowVertex{Vector3f(cx + b, cy - a, z), packed, Vector2f(rect.uMin, 1.0f - rect.vMin)};
    out[2] = GlowVertex{Vector3f(cx + a, cy + b, z), packed, Vector2f(rect.uMin, 1.0f - rect.vMax)};
    out[3] = GlowVertex{Vector3f(cx - b, cy + a, z), packed, Vector2f(rect.uMax, 1.0f - rect.vMax)};
}

void FillFlareBatch(void* data)
{
    FlareBatch* batch = static_cast<FlareBatch*>(data);
    if (GlowVertex* out = static_cast<GlowVertex*>(batch->output.vertexData))
        for (int32_t i = 0; i < batch->count; ++i)
            WriteFlareVertices(batch->elements[i], batch->linear, out + i * kFlareVerticesPerElement);
    VEXEL_DELETE(batch, kMemTempJobAlloc);
}

Material* GetFlareMaterial()
{
    if (Material* material = PPtr<Material>(s_FlareMaterial).Get())
        return material;
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Flare") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, Material::kDefaultMaterialHideFlags);
    s_FlareMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
