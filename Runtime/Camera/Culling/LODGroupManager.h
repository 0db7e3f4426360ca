// Level-of-detail selection: per camera and at most once a millisecond, an 8-bit LOD mask and a
// fade value for every LOD group, which culling meets against each renderer's LOD mask.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"

constexpr int kMaximumLODLevels = 8;

struct LODGroupData
{
    Vector3f referencePoint;
    float lod0Start = 0.0f;
    float cullLimit = 0.0f;
    int32_t lodCount = 0;
    float limits[kMaximumLODLevels] = {};
    // Read as bit patterns: above 0 a cross-fade width; -0.0 the per-LOD fade; kAnimatedFade or
    // kAnimatedFadeFromFiner an animated cross-fade; anything else no fade.
    float fadeParameters[kMaximumLODLevels] = {};
    int32_t forcedMask = 0;
};

constexpr uint32_t kAnimatedFade = 0x80000001u;
constexpr uint32_t kAnimatedFadeFromFiner = 0x80000003u;

float LODFadeParameterFromBits(uint32_t bits);

// What the LOD selection needs of a camera.
struct LODCameraParameters
{
    bool orthographic = false;
    Vector3f position;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
};

class LODGroupManager
{
public:
    // The clock the update gate and the stale-camera check read, in seconds; tests give their own.
    typedef double (*TimeFunction)();

    LODGroupManager();

    // Group 0 is a placeholder; returns the new group's index.
    uint16_t AddGroup(const LODGroupData& group);
    LODGroupData& GetGroup(uint16_t index) { return m_Groups[index]; }
    size_t GetGroupCount() const { return m_Groups.size(); }

    void SetLODBias(float bias) { m_LODBias = bias; }
    float GetLODBias() const { return m_LODBias; }
    void SetMaximumLODLevel(uint32_t level) { m_MaximumLODLevel = level; }
    uint32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetCrossFadeDuration(float seconds) { m_CrossFadeDuration = seconds; }
    void SetTimeFunction(TimeFunction function) { m_Time = function; }

    // The camera's masks and fades, reselected when more than a millisecond has passed.
    LODDataArrayEntry UpdateCamera(const LODCameraParameters& parameters, const void* camera, float deltaTime);
    void RemoveStaleCameras();
    void RemoveCamera(const void* camera);
    bool HasCamera(const void* camera) const;

private:
    struct CameraLODData
    {
        const void* camera;
        double lastUpdate;
        std::vector<uint8_t> masks;
        std::vector<float> fades;
    };

    void SelectGroup(const LODGroupData& group, float measure, float step, uint8_t& mask, float& fade) const;

    std::vector<LODGroupData> m_Groups;
    float m_LODBias = 1.0f;
    uint32_t m_MaximumLODLevel = 0;
    float m_CrossFadeDuration = 0.5f;
    std::vector<std::unique_ptr<CameraLODData>> m_CameraData;
    TimeFunction m_Time;
};

// The fade stored with a visible renderer of group g whose LOD mask is rendererMask.
float GetLODFade(size_t g, uint32_t rendererMask, const uint8_t* masks, const float* fades);

// The global manager (index 0); null before start-up.
LODGroupManager* GetLODGroupManagerPtr();
void CreateLODGroupManager();
void DestroyLODGroupManager();
// The quality level's LOD bias and maximum LOD level, given to the global manager.
struct QualitySetting;
void ApplyQualityLevelToLODGroups(const QualitySetting& level, int strippedMaximumLODLevel);
