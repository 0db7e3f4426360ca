#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/Intersection.h"
#include "Runtime/Camera/Effects/CubemapFiltering.h"
#include "Runtime/Camera/Effects/ReflectionProbeTextureEntry.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/RotationConstruction.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
ReflectionProbes* s_Manager = nullptr;
// Main thread only: nesting depth of the probes' renders.
int s_RenderingProbe = 0;

constexpr uint32_t kAllFaces = 63;
constexpr int32_t kHiddenDontSave = 61;
constexpr float kMinimumVolume = 0.00001f;

// The render settings' reflection bounce count; one bounce without them.
int32_t ReflectionBounces()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetReflectionBounces() : 1;
}

uint32_t FrameCount()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

bool IsLinear() { return GetActiveColorSpace() == 1; }

float Volume(const MinMaxAABB& box)
{
    const Vector3f d = box.m_Max - box.m_Min;
    return d.x * d.y * d.z;
}

// Mip chains for probes: OpenGL ES 2 needs the texture-LOD lookup the filter shaders sample levels
// with; the other devices a shader level above 2.0.
bool ProbesUseMipMaps()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GfxDevice* device = GetGfxDevice();
    if (device != nullptr && device->GetRenderer() == kGfxRendererOpenGLES20)
        return caps.gles.hasShaderTextureLod;
    return caps.shaderLevel > 20;
}

RenderTexture* MakeProbeTexture(const ReflectionProbeRecord& probe, bool sRGB)
{
    GfxDevice* device = GetGfxDevice();
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr || device == nullptr)
        return texture;
    texture->SetHideFlags(kHiddenDontSave);
    texture->SetName(probe.name.c_str());
    texture->SetWidth(probe.resolution);
    texture->SetHeight(probe.resolution);
    texture->SetColorFormat(probe.hdr ? device->GetDefaultHDRRenderTextureFormat() : device->GetDefaultRenderTextureFormat());
    texture->SetDepthFormat(0);
    texture->SetDimension(probe.type == ReflectionProbeRecord::kTypeCube ? 4 : 2);
    texture->SetSRGBReadWrite(sRGB);
    const bool mips = ProbesUseMipMaps();
    texture->SetMipMap(mips);
    texture->SetGenerateMips(false);
    texture->AwakeAfterLoad(4);
    texture->GetSettings().m_Aniso = 0;
    texture->SetFilterMode(mips ? 2 : 1);
    texture->Create();
    return texture;
}

bool NeedsSRGB(const ReflectionProbeRecord& probe) { return IsLinear() && !probe.hdr; }

void DestroyTexture(RenderTexture*& texture)
{
    if (texture != nullptr)
        DestroyObjectHighLevel(texture);
    texture = nullptr;
}

void ReleasePoolAtSceneChange(RuntimeScene*, RuntimeScene*)
{
    if (s_Manager != nullptr)
        s_Manager->ReleaseRenderDataPool(true);
}

// The probe's data key: a value of the device's texture set-up, type, resolution, hdr, colour space
// and sRGB, hashed in that order.
Hash128 RenderDataKey(const ReflectionProbeRecord& probe)
{
    const GfxDevice* device = GetGfxDevice();
    const uint64_t deviceValue = device != nullptr ? uint64_t(device->GetRenderer()) : 0;
    const int32_t colorSpace = GetActiveColorSpace();
    const uint8_t hdr = probe.hdr ? 1 : 0, sRGB = NeedsSRGB(probe) ? 1 : 0;
    Hash128 key;
    HashBytesInto(&deviceValue, sizeof(deviceValue), key);
    HashBytesInto(&probe.type, sizeof(probe.type), key);
    HashBytesInto(&probe.resolution, sizeof(probe.resolution), key);
    HashBytesInto(&hdr, 1, key);
    HashBytesInto(&colorSpace, sizeof(colorSpace), key);
    HashBytesInto(&sRGB, 1, key);
    return key;
}

// Puts the probe's settings on the hidden camera for one render; the quality level's shadow
// distance is the probe's until the scope ends.
class ProbeCameraScope
{
public:
    ProbeCameraScope(Camera& camera, const ReflectionProbeRecord& probe) : m_Quality(GetQualitySettingsPtr())
    {
        ++s_RenderingProbe;
        if (m_Quality != nullptr)
        {
            m_ShadowDistance = m_Quality->GetShadowDistance();
            m_Quality->SetShadowDistance(probe.shadowDistance);
        }
        const ColorRGBA32 quantised = ColorRGBA32(probe.backgroundColor);
        camera.SetBackgroundColor(ColorRGBA(quantised.r / 255.0f, quantised.g / 255.0f, quantised.b / 255.0f, 1.0f));
        camera.SetNear(probe.nearClip);
        camera.SetFar(probe.farClip);
        camera.SetCullingMask(probe.cullingMask);
        camera.SetClearFlags(probe.clearFlags);
        camera.SetOcclusionCulling(probe.useOcclusionCulling);
    }
    ~ProbeCameraScope()
    {
        if (m_Quality != nullptr)
            m_Quality->SetShadowDistance(m_ShadowDistance);
        --s_RenderingProbe;
    }
    ProbeCameraScope(const ProbeCameraScope&) = delete;
    ProbeCameraScope& operator=(const ProbeCameraScope&) = delete;

private:
    QualitySettings* m_Quality;
    float m_ShadowDistance = 0.0f;
};
}

// ReflectionProbeTextureEntry ------------------------------------------------------------------

void ReflectionProbeTextureEntry::RenderProbe(ReflectionProbeRecord& probe, uint32_t faceMask, bool occlusionCulling)
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    Camera* camera = manager != nullptr ? manager->GetRenderCamera() : nullptr;
    if (camera == nullptr || first == nullptr)
        return;
    Transform& transform = camera->GetGameObject().GetTransform();
    if (probe.type == ReflectionProbeRecord::kTypeCube)
    {
        // Colour is discarded only when every face is drawn again.
        RenderTexture::DiscardSurfaces(first, (faceMask & kAllFaces) == kAllFaces, true);
        transform.SetPositionAndRotation(probe.position, Quaternionf::identity());
        camera->SetOrthographic(false);
        ProbeCameraScope scope(*camera, probe);
        camera->SetOcclusionCulling(occlusionCulling);
        camera->SetAspect(1.0f);
        camera->RenderToCubemap(first, faceMask);
        return;
    }
    if (probe.type != ReflectionProbeRecord::kTypeCard)
        return;
    // A card looks back along its forward axis from `near` in front of it, upside down, over its
    // scaled rectangle.
    const Vector3f forward = RotateVectorByQuat(probe.rotation, Vector3f(0.0f, 0.0f, 1.0f));
    const Vector3f up = RotateVectorByQuat(probe.rotation, Vector3f(0.0f, 1.0f, 0.0f));
    Quaternionf look;
    LookRotationToQuaternion(forward * -1.0f, up * -1.0f, look);
    transform.SetPositionAndRotation(probe.position + forward * probe.nearClip, look);
    ProbeCameraScope scope(*camera, probe);
    camera->SetOcclusionCulling(occlusionCulling);
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    camera->SetOrthographic(true);
    const float height = std::max(0.01f, probe.lossyScale.y);
    camera->SetOrthographicSize(height);
    camera->SetAspect(std::max(0.01f, probe.lossyScale.x) / height);
    camera->SetTargetTexture(first, first->GetColorSurface(), first->GetDepthSurface());
    camera->StandaloneRender(0, nullptr, "");
    camera->SetTargetTexture(nullptr, nullptr, nullptr);
}

int ReflectionProbeTextureEntry::BlurMips(uint32_t flags, uint32_t faceMask, int32_t firstMip, int32_t lastMip, bool complete)
{
    if (first == nullptr || !first->HasMipLevels())
        return 0;
    return ConvolveCubemap(first, second, flags, faceMask, firstMip, lastMip, complete);
}

// ReflectionProbes -----------------------------------------------------------------------------

ReflectionProbes::ReflectionProbes()
    : m_Probes(kMemRenderer), m_RenderDataPool(kMemRenderer), m_ImmediateRequests(kMemRenderer), m_CubeBoxes(kMemRenderer),
      m_CubeData(kMemRenderer), m_CardFrames(kMemRenderer), m_CardData(kMemRenderer)
{
    RebuildDefaultBlendInfo();
}

ReflectionProbes::~ReflectionProbes()
{
    // The textures are left to the object clean-up that follows; the hidden camera is the manager's.
    ReleaseRenderDataPool(false);
    if (Camera* camera = PPtr<Camera>(m_RenderCamera).Get())
        DestroyObjectHighLevel(camera->GetGameObjectPtr());
}

bool ReflectionProbes::IsRenderingProbe() { return s_RenderingProbe > 0; }

void ReflectionProbes::AddProbe(ReflectionProbeRecord& probe)
{
    if (!IsRegistered(probe))
        m_Probes.push_back(&probe);
}

void ReflectionProbes::RemoveProbe(ReflectionProbeRecord& probe)
{
    m_Probes.resize_uninitialized(size_t(std::remove(m_Probes.begin(), m_Probes.end(), &probe) - m_Probes.begin()));
    // Requests of a probe that went must not run.
    m_ImmediateRequests.resize_uninitialized(size_t(std::remove_if(m_ImmediateRequests.begin(), m_ImmediateRequests.end(),
                                                                   [&](const Request& r) { return r.probe == &probe; }) -
                                                    m_ImmediateRequests.begin()));
    m_TimeSlicedRequests.erase(std::remove_if(m_TimeSlicedRequests.begin(), m_TimeSlicedRequests.end(),
                                              [&](const Request& r) { return r.probe == &probe; }),
                               m_TimeSlicedRequests.end());
    ReturnRenderData(probe);
    DestroyTexture(probe.realtimeTexture);
    probe.hasRealtimeTexture = false;
    probe.pending = probe.renderPending = false;
    RebuildDataArrays();
}

bool ReflectionProbes::IsRegistered(const ReflectionProbeRecord& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

void ReflectionProbes::SetDefaultReflection(Texture* texture, float intensity)
{
    m_DefaultReflection = texture != nullptr ? texture->GetInstanceID() : 0;
    m_DefaultIntensity = intensity;
    RebuildDataArrays();
}

Vector4f ReflectionProbes::GetTextureDecodeValues(const Texture* texture, float intensity)
{
    if (texture == nullptr)
        return GetDefaultTextureDecodeValues(0, false);
    // The intensity scales the encoded brightness before the conversion to linear space.
    return ::GetTextureDecodeValues(texture->GetLightmapFormat(), IsLinear() && texture->GetStoredColorSpace() != 0, intensity);
}

AABB ReflectionProbes::GetProbeWorldBox(const ReflectionProbeRecord& probe)
{
    const Vector3f& s = probe.size;
    return AABB(probe.position + probe.centerOffset, Vector3f(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)) * 0.5f);
}

ProbeSample ReflectionProbes::DefaultSample() const
{
    const Texture* texture = PPtr<Texture>(m_DefaultReflection).Get();
    ProbeSample sample;
    const float infinity = std::numeric_limits<float>::infinity();
    sample.boxExtents = Vector3f(infinity, infinity, infinity);
    sample.textureID = texture != nullptr ? int32_t(texture->GetTextureHandle()) : int32_t(GetBlackCubeTextureHandle());
    sample.hdrDecode = GetTextureDecodeValues(texture, m_DefaultIntensity);
    return sample;
}

void ReflectionProbes::RebuildDefaultBlendInfo()
{
    m_DefaultBlendInfo.samples[0] = m_DefaultBlendInfo.samples[1] = DefaultSample();
    m_DefaultBlendInfo.blend = 0.0f;
}

int32_t ReflectionProbes::ProbeTextureID(const ReflectionProbeRecord& probe, const Texture*& texture) const
{
    texture = nullptr;
    switch (probe.mode)
    {
        case ReflectionProbeRecord::kModeBaked: texture = PPtr<Texture>(probe.bakedTexture).Get(); break;
        case ReflectionProbeRecord::kModeRealtime:
            texture = probe.hasRealtimeTexture ? probe.realtimeTexture : PPtr<Texture>(m_DefaultReflection).Get();
            break;
        case ReflectionProbeRecord::kModeCustom: texture = PPtr<Texture>(probe.customTexture).Get(); break;
        // Rebuilt every frame: the error is logged once per mode.
        default: LogMessageOnce(FormatString("Unknown probe mode: %d", probe.mode), kLogModeError, 0); break;
    }
    if (texture != nullptr)
        return int32_t(texture->GetTextureHandle());
    return probe.type == ReflectionProbeRecord::kTypeCube ? int32_t(GetBlackCubeTextureHandle()) : int32_t(GetBlackTextureHandle());
}

void ReflectionProbes::RebuildDataArrays()
{
    m_CubeBoxes.clear();
    m_CubeData.clear();
    m_CardFrames.clear();
    m_CardData.clear();
    m_CubeBoxes.reserve(m_Probes.size());
    m_CubeData.reserve(m_Probes.size());
    m_CardFrames.reserve(m_Probes.size());
    m_CardData.reserve(m_Probes.size());
    RebuildDefaultBlendInfo();
    for (ReflectionProbeRecord* probe : m_Probes)
    {
        const Texture* texture = nullptr;
        const int32_t textureID = ProbeTextureID(*probe, texture);
        const Vector4f decode = GetTextureDecodeValues(texture, probe->intensity);
        if (probe->type == ReflectionProbeRecord::kTypeCube)
        {
            probe->dataIndex = int32_t(m_CubeBoxes.size());
            m_CubeBoxes.push_back(GetProbeWorldBox(*probe));
            m_CubeData.push_back({textureID, decode, probe->position, probe->boxProjection ? 1.0f : 0.0f, probe->importance});
        }
        else
        {
            probe->dataIndex = int32_t(m_CardFrames.size());
            const Vector3f right = RotateVectorByQuat(probe->rotation, Vector3f(1.0f, 0.0f, 0.0f));
            const Vector3f up = RotateVectorByQuat(probe->rotation, Vector3f(0.0f, 1.0f, 0.0f));
            m_CardFrames.push_back({probe->position, RotateVectorByQuat(probe->rotation, Vector3f(0.0f, 0.0f, 1.0f))});
            m_CardData.push_back({right / std::max(0.01f, probe->lossyScale.x), up / std::max(0.01f, probe->lossyScale.y), textureID, decode});
        }
    }
}

void ReflectionProbes::SetAllProbesBlack()
{
    for (CubeData& data : m_CubeData)
    {
        data.textureID = int32_t(GetBlackCubeTextureHandle());
        data.hdrDecode = GetTextureDecodeValues(nullptr, 1.0f);
    }
    for (CardData& data : m_CardData)
    {
        data.textureID = int32_t(GetBlackTextureHandle());
        data.hdrDecode = GetTextureDecodeValues(nullptr, 1.0f);
    }
}

ProbeSample ReflectionProbes::CubeSample(int32_t index) const
{
    const AABB& box = m_CubeBoxes[size_t(index)];
    const CubeData& data = m_CubeData[size_t(index)];
    ProbeSample sample;
    sample.boxCenter = box.m_Center;
    sample.boxExtents = box.m_Extent;
    sample.textureID = data.textureID;
    sample.hdrDecode = data.hdrDecode;
    sample.probePosition = Vector4f(data.position, data.boxProjection);
    return sample;
}

void ReflectionProbes::GetBlendInfo(const AABB& bounds, const Transform* anchor, int32_t usage, ReflectionProbeBlendInfo& out) const
{
    if (m_CubeBoxes.empty())
    {
        out = m_DefaultBlendInfo;
        return;
    }
    struct Candidate
    {
        int32_t index;
        float weight;
        int32_t importance;
    };
    dynamic_array<Candidate> candidates(kMemTempAlloc);
    AABB box = bounds;
    bool anchored = false;
    if (anchor != nullptr)
    {
        const GameObject* owner = anchor->GetGameObjectPtr();
        const InstanceID ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
        for (const ReflectionProbeRecord* probe : m_Probes)
            if (ownerID != 0 && probe->gameObject == ownerID && probe->type == ReflectionProbeRecord::kTypeCube && probe->dataIndex >= 0 &&
                size_t(probe->dataIndex) < m_CubeData.size())
            {
                candidates.push_back({probe->dataIndex, 1.0f, m_CubeData[size_t(probe->dataIndex)].importance});
                usage = 3;
                anchored = true;
                break;
            }
        // Terrains would lend their bounds here; this system has none.
        if (!anchored)
            box.m_Center = anchor->GetPosition();
    }
    if (!anchored)
    {
        const MinMaxAABB rendererBox(box);
        for (size_t i = 0; i < m_CubeBoxes.size(); ++i)
        {
            MinMaxAABB overlap;
            if (IntersectionMinMaxAABB(rendererBox, MinMaxAABB(m_CubeBoxes[i]), overlap))
                candidates.push_back({int32_t(i), std::max(Volume(overlap), kMinimumVolume), m_CubeData[i].importance});
        }
    }
    if (candidates.empty())
    {
        out = m_DefaultBlendInfo;
        return;
    }
    std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.importance != b.importance)
            return a.importance > b.importance;
        const float difference = a.weight - b.weight;
        if (difference * difference > kMinimumVolume)
            return a.weight > b.weight;
        return SqrMagnitude(m_CubeBoxes[size_t(a.index)].m_Center - box.m_Center) <
               SqrMagnitude(m_CubeBoxes[size_t(b.index)].m_Center - box.m_Center);
    });

    const bool second = candidates.size() > 1;
    out.samples[0] = CubeSample(candidates[0].index);
    out.samples[1] = second ? CubeSample(candidates[1].index) : DefaultSample();

    const float w0 = candidates[0].weight;
    float weight = 1.0f;
    if (usage != 3)
    {
        const float r = w0 / std::max(Volume(MinMaxAABB(box)), kMinimumVolume);
        const float w1 = second ? candidates[1].weight : 0.0f;
        if (second && w1 > 0.0f)
        {
            const AABB& box0 = m_CubeBoxes[size_t(candidates[0].index)];
            const AABB& box1 = m_CubeBoxes[size_t(candidates[1].index)];
            if (candidates[1].importance < candidates[0].importance || IsAABBInsideAABB(box0, box1))
                weight = r;
            else if (!IsAABBInsideAABB(box1, box0))
                weight = w0 / (w0 + w1);
            else
                weight = 1.0f - w1 / std::max(Volume(MinMaxAABB(box)), kMinimumVolume);
        }
        else if (!second && usage == 2)
            weight = std::clamp(r, 0.0f, 1.0f);
    }
    out.blend = weight;

    // A box-projected slot's box grows to hold the renderer.
    for (int slot = 0; slot < (second ? 2 : 1); ++slot)
    {
        ProbeSample& sample = out.samples[slot];
        if (sample.probePosition.w == 0.0f)
            continue;
        const Vector3f lo = Min(sample.boxCenter - sample.boxExtents, box.GetMin());
        const Vector3f hi = Max(sample.boxCenter + sample.boxExtents, box.GetMax());
        sample.boxCenter = (lo + hi) * 0.5f;
        sample.boxExtents = (hi - lo) * 0.5f;
    }
}

void ReflectionProbes::GetBlendInfo(const BaseRenderer& renderer, const AABB& bounds, ReflectionProbeBlendInfo& out) const
{
    if (renderer.m_ReflectionProbeUsage == 0)
    {
        out = m_DefaultBlendInfo;
        return;
    }
    const Transform* anchor = renderer.m_ProbeAnchor != 0 ? PPtr<Transform>(renderer.m_ProbeAnchor).Get() : nullptr;
    GetBlendInfo(bounds, anchor, renderer.m_ReflectionProbeUsage, out);
}

uint32_t ReflectionProbes::ScheduleRender(ReflectionProbeRecord& probe, int32_t timeSlicing, InstanceID target, uint32_t flags)
{
    if (probe.pending && (flags & 1u) == 0)
        return probe.lastRequestFrame;
    // A render in flight is dropped: its entry goes back to the pool and its queued steps with it.
    m_TimeSlicedRequests.erase(std::remove_if(m_TimeSlicedRequests.begin(), m_TimeSlicedRequests.end(),
                                              [&](const Request& r) { return r.probe == &probe; }),
                               m_TimeSlicedRequests.end());
    ReturnRenderData(probe);
    probe.pending = false;
    probe.targetTexture = target;
    const bool registered = IsRegistered(probe);
    if (timeSlicing == ReflectionProbeRecord::kTimeSliceNone)
    {
        probe.renderPending = true;
        if (probe.mode == ReflectionProbeRecord::kModeRealtime && registered)
        {
            const bool queued = std::any_of(m_ImmediateRequests.begin(), m_ImmediateRequests.end(),
                                            [&](const Request& r) { return r.probe == &probe; });
            if (!queued)
                m_ImmediateRequests.push_back({kRequestComplete, &probe, kAllFaces});
            probe.pending = true;
        }
    }
    else if (registered)
    {
        if (timeSlicing == ReflectionProbeRecord::kTimeSliceIndividualFaces)
            for (uint32_t face = 0; face < 6; ++face)
                m_TimeSlicedRequests.push_back({kRequestRenderFaces, &probe, 1u << face});
        else
            m_TimeSlicedRequests.push_back({kRequestRenderFaces, &probe, kAllFaces});
        m_TimeSlicedRequests.push_back({kRequestFilterFirstMip, &probe, kAllFaces});
        m_TimeSlicedRequests.push_back({kRequestFilterAndFinish, &probe, kAllFaces});
        probe.pending = true;
    }
    probe.lastRequestFrame = FrameCount();
    return probe.lastRequestFrame;
}

void ReflectionProbes::Update()
{
    for (ReflectionProbeRecord* probe : m_Probes)
        if (probe->refreshMode == ReflectionProbeRecord::kRefreshEveryFrame && probe->mode == ReflectionProbeRecord::kModeRealtime)
            ScheduleRender(*probe, probe->timeSlicingMode, 0, 0);
    RebuildDataArrays();
    ProcessRequests();
}

void ReflectionProbes::ProcessRequests()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool realtime = quality != nullptr && quality->GetCurrent().realtimeReflectionProbes;
    m_LastRealtimeSetting = realtime ? 1 : 0;
    if (!realtime)
        return;
    dynamic_array<Request> immediate(kMemTempAlloc);
    immediate.swap(m_ImmediateRequests);
    for (const Request& request : immediate)
        RunRequest(request);
    if (!m_TimeSlicedRequests.empty())
    {
        const Request request = m_TimeSlicedRequests.front();
        m_TimeSlicedRequests.pop_front();
        RunRequest(request);
    }
}

ReflectionProbeTextureEntry* ReflectionProbes::AcquireRenderData(const ReflectionProbeRecord& probe)
{
    const Hash128 key = RenderDataKey(probe);
    for (ReflectionProbeTextureEntry* entry : m_RenderDataPool)
        if (entry->available && entry->key == key)
        {
            entry->available = false;
            return entry;
        }
    ReflectionProbeTextureEntry* entry = VEXEL_NEW(ReflectionProbeTextureEntry, kMemRenderer);
    entry->key = key;
    entry->available = false;
    entry->first = MakeProbeTexture(probe, NeedsSRGB(probe));
    entry->second = MakeProbeTexture(probe, NeedsSRGB(probe));
    entry->ownsTextures = true;
    m_RenderDataPool.push_back(entry);
    return entry;
}

void ReflectionProbes::ReturnRenderData(ReflectionProbeRecord& probe)
{
    if (probe.renderData != nullptr)
        probe.renderData->available = true;
    probe.renderData = nullptr;
}

void ReflectionProbes::ReleaseRenderDataPool(bool destroyTextures)
{
    for (ReflectionProbeRecord* probe : m_Probes)
        probe->renderData = nullptr;
    for (ReflectionProbeTextureEntry* entry : m_RenderDataPool)
    {
        if (destroyTextures && entry->ownsTextures)
        {
            DestroyTexture(entry->first);
            DestroyTexture(entry->second);
        }
        VEXEL_DELETE(entry, kMemRenderer);
    }
    m_RenderDataPool.clear();
}

void ReflectionProbes::RunRequest(const Request& request)
{
    ReflectionProbeRecord& probe = *request.probe;
    VEXEL_ASSERT(IsRegistered(probe));
    switch (request.type)
    {
        case kRequestRenderFaces:
        {
            const bool oneBounce = ReflectionBounces() == 1;
            if (oneBounce)
                SetAllProbesBlack();
            if (probe.renderData == nullptr)
                probe.renderData = AcquireRenderData(probe);
            probe.renderData->RenderProbe(probe, request.faceMask, probe.useOcclusionCulling);
            if (oneBounce)
                RebuildDataArrays();
            break;
        }
        case kRequestFilterFirstMip:
            if (probe.renderData != nullptr)
                probe.renderData->BlurMips(1, kAllFaces, 1, 1, false);
            break;
        case kRequestFilterAndFinish:
            if (probe.renderData == nullptr)
                break;
            probe.renderData->BlurMips(1, kAllFaces, 2, -1, true);
            Finish(probe);
            break;
        case kRequestComplete:
            for (int32_t bounce = 0, bounces = ReflectionBounces(); bounce < bounces; ++bounce)
            {
                RunRequest({kRequestRenderFaces, &probe, kAllFaces});
                RunRequest({kRequestFilterFirstMip, &probe, kAllFaces});
                RunRequest({kRequestFilterAndFinish, &probe, kAllFaces});
            }
            break;
    }
}

void ReflectionProbes::Finish(ReflectionProbeRecord& probe)
{
    RenderTexture* rendered = probe.renderData->first;
    if (RenderTexture* target = PPtr<RenderTexture>(probe.targetTexture).Get())
    {
        BlendCubemaps(rendered, rendered, target, 1.0f);
        DestroyTexture(probe.realtimeTexture);
        probe.hasRealtimeTexture = false;
    }
    else
    {
        if (probe.realtimeTexture == nullptr)
            probe.realtimeTexture = MakeProbeTexture(probe, NeedsSRGB(probe));
        BlendCubemaps(rendered, rendered, probe.realtimeTexture, 1.0f);
        probe.hasRealtimeTexture = true;
        probe.pending = false;
        probe.lastRenderFrame = FrameCount();
    }
    probe.renderPending = false;
    ReturnRenderData(probe);
    RebuildDataArrays();
}

Camera* ReflectionProbes::GetRenderCamera()
{
    if (Camera* camera = PPtr<Camera>(m_RenderCamera).Get())
        return camera;
    static const char* const kComponents[] = {"Transform", "Camera", nullptr};
    GameObject& go = CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kHiddenDontSave, kComponents);
    Camera* camera = static_cast<Camera*>(go.FindComponentByClassID(Camera::kClassID));
    if (camera == nullptr)
        return nullptr;
    // Disabled, so that the render manager never draws it; the probes render it explicitly.
    camera->SetEnabled(false);
    m_RenderCamera = camera->GetInstanceID();
    return camera;
}

void CreateReflectionProbes()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = VEXEL_NEW(ReflectionProbes, kMemRenderer);
    GetEngineEventCallbacks().activeSceneChanged.Register(&ReleasePoolAtSceneChange);
}

void DestroyReflectionProbes()
{
    if (s_Manager == nullptr)
        return;
    GetEngineEventCallbacks().activeSceneChanged.Unregister(&ReleasePoolAtSceneChange);
    VEXEL_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}

ReflectionProbes* GetReflectionProbesPtr() { return s_Manager; }

void UpdateReflectionProbes()
{
    if (s_Manager != nullptr)
        s_Manager->Update();
}
