#include "Runtime/Camera/Culling/LODGroupManager.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
LODGroupManager* g_LODGroupManager = nullptr;

uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

bool IsAnimatedFade(float parameter)
{
    const uint32_t bits = FloatBits(parameter);
    return bits == kAnimatedFade || bits == kAnimatedFadeFromFiner;
}

constexpr uint32_t kNegativeZeroBits = 0x80000000u;

// The animated cross-fade of LOD bit b from the current mask; false when it does not apply.
bool AnimateFade(uint32_t b, float parameter, float step, uint8_t& mask, float& fade)
{
    if (step <= 0.0f)
        return false;
    const uint32_t current = mask;
    if ((FloatBits(parameter) & 2u) != 0)
    {
        const uint32_t finer = b >> 1;
        if (current == finer)
        {
            mask = uint8_t(b | finer);
            fade = 1.0f;
            return true;
        }
        if (current == (b | finer))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                mask = uint8_t(b);
                fade = 0.0f;
            }
            return true;
        }
    }
    const uint32_t coarser = b << 1;
    if (current == coarser)
    {
        mask = uint8_t(b | coarser);
        fade = 0.0f;
        return true;
    }
    if (current == (b | coarser))
    {
        fade += step;
        if (fade >= 1.0f)
        {
            mask = uint8_t(b);
            fade = 0.0f;
        }
        return true;
    }
    return false;
}
}

float LODFadeParameterFromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

LODGroupManager::LODGroupManager() : m_Groups(1), m_Time(&GetSecondsSinceStart) {}

uint16_t LODGroupManager::AddGroup(const LODGroupData& group)
{
    m_Groups.push_back(group);
    m_Groups.back().lodCount = std::clamp(group.lodCount, 0, kMaximumLODLevels);
    return uint16_t(m_Groups.size() - 1);
}

void LODGroupManager::SelectGroup(const LODGroupData& group, float measure, float step, uint8_t& mask, float& fade) const
{
    if (group.forcedMask != 0)
    {
        mask = uint8_t(group.forcedMask);
        fade = 0.0f;
        return;
    }
    const int count = group.lodCount;
    if (m_MaximumLODLevel >= uint32_t(count) || measure >= group.cullLimit)
    {
        // Culled; an animated last LOD fades out through a mask bit that no renderer carries.
        const uint32_t last = count > 0 ? 1u << (count - 1) : 0u;
        const uint32_t beyond = count < kMaximumLODLevels ? 1u << count : 0u;
        if (count > 0 && IsAnimatedFade(group.fadeParameters[count - 1]) && step > 0.0f)
        {
            if (mask == last)
            {
                mask = uint8_t(beyond | last);
                fade = 1.0f;
                return;
            }
            if (mask == (beyond | last))
            {
                fade -= step;
                if (fade > 0.0f)
                    return;
            }
        }
        mask = uint8_t(count > 0 && IsAnimatedFade(group.fadeParameters[count - 1]) ? beyond : 0u);
        fade = 0.0f;
        return;
    }
    int lod = int(m_MaximumLODLevel);
    while (lod < count && measure >= group.limits[lod])
        ++lod;
    if (lod >= count)
    {
        mask = 0;
        fade = 0.0f;
        return;
    }
    const uint32_t bit = 1u << lod;
    const float w = group.fadeParameters[lod];
    const float limit = group.limits[lod];
    if (w > 0.0f)
    {
        if (w > limit - measure)
        {
            mask = uint8_t(bit | (bit << 1));
            fade = (limit - measure) / w;
        }
        else
        {
            mask = uint8_t(bit);
            fade = 0.0f;
        }
        return;
    }
    if (FloatBits(w) == kNegativeZeroBits)
    {
        const float previous = lod == 0 ? group.lod0Start : group.limits[lod - 1];
        mask = uint8_t(bit);
        fade = limit != previous ? (measure - previous) / (limit - previous) : 0.0f;
        return;
    }
    if (IsAnimatedFade(w) && AnimateFade(bit, w, step, mask, fade))
        return;
    mask = uint8_t(bit);
    fade = 0.0f;
}

LODDataArrayEntry LODGroupManager::UpdateCamera(const LODCameraParameters& parameters, const void* camera, float deltaTime)
{
    CameraLODData* data = nullptr;
    for (const std::unique_ptr<CameraLODData>& entry : m_CameraData)
        if (entry->camera == camera)
            data = entry.get();
    const double now = m_Time();
    if (data == nullptr)
    {
        m_CameraData.push_back(std::make_unique<CameraLODData>());
        data = m_CameraData.back().get();
        data->camera = camera;
        data->lastUpdate = -1.0;
    }
    // Groups may have been added since the camera's data was made: the arrays follow the count.
    data->masks.resize(m_Groups.size(), 0);
    data->fades.resize(m_Groups.size(), 0.0f);
    if (now - data->lastUpdate > 0.001)
    {
        data->lastUpdate = now;
        const float bias = m_LODBias > 0.0f ? m_LODBias : 1.0f;
        const float c = parameters.orthographic ? 2.0f * parameters.orthographicSize / bias
                                                : 2.0f * std::tan(parameters.fieldOfView * 0.5f * float(M_PI / 180.0)) / bias;
        const float step = m_CrossFadeDuration > 0.0f ? deltaTime / m_CrossFadeDuration : 0.0f;
        for (size_t g = 1; g < m_Groups.size(); ++g)
        {
            const float measure = parameters.orthographic ? c : c * Magnitude(m_Groups[g].referencePoint - parameters.position);
            SelectGroup(m_Groups[g], measure, step, data->masks[g], data->fades[g]);
        }
        data->masks[0] = 0;
        data->fades[0] = 0.0f;
    }
    return LODDataArrayEntry{data->masks.data(), data->fades.data(), data->masks.size()};
}

void LODGroupManager::RemoveStaleCameras()
{
    const double now = m_Time();
    for (size_t i = 0; i < m_CameraData.size();)
    {
        if (now - m_CameraData[i]->lastUpdate > m_CrossFadeDuration)
        {
            std::swap(m_CameraData[i], m_CameraData.back());
            m_CameraData.pop_back();
        }
        else
            ++i;
    }
}

void LODGroupManager::RemoveCamera(const void* camera)
{
    for (size_t i = 0; i < m_CameraData.size(); ++i)
        if (m_CameraData[i]->camera == camera)
        {
            std::swap(m_CameraData[i], m_CameraData.back());
            m_CameraData.pop_back();
            return;
        }
}

float GetLODFade(size_t g, uint32_t rendererMask, const uint8_t* masks, const float* fades)
{
    if (rendererMask == 0)
        return 0.0f;
    const uint32_t b = masks[g];
    const int bits = std::popcount(b);
    if (bits == 1)
        return fades[g] < 0.0f ? 0.0f : -fades[g];
    if (bits != 2 || (b & rendererMask) == b)
        return 0.0f;
    float v = fades[g];
    const uint32_t finer = b & (~b + 1u);
    if ((rendererMask & finer) == 0)
        v = 1.0f - v;
    return v <= 0.5f ? std::clamp(v, 0.0001f, 0.4999f) : std::clamp(v, 0.5001f, 0.9999f);
}

LODGroupManager* GetLODGroupManagerPtr() { return g_LODGroupManager; }

void CreateLODGroupManager()
{
    if (g_LODGroupManager == nullptr)
        g_LODGroupManager = new LODGroupManager();
}

void DestroyLODGroupManager()
{
    delete g_LODGroupManager;
    g_LODGroupManager = nullptr;
}

void ApplyQualityLevelToLODGroups(const QualitySetting& level, int strippedMaximumLODLevel)
{
    if (g_LODGroupManager == nullptr)
        return;
    g_LODGroupManager->SetLODBias(level.lodBias);
    g_LODGroupManager->SetMaximumLODLevel(uint32_t(std::max(level.maximumLODLevel, strippedMaximumLODLevel)));
}

namespace
{
void InitLODGroupManager(void*) { CreateLODGroupManager(); }
void CleanupLODGroupManager(void*) { DestroyLODGroupManager(); }
StaticCallbackRegistrar s_LODGroupManagerRegistrar(&InitLODGroupManager, &CleanupLODGroupManager, 0, nullptr);
}
