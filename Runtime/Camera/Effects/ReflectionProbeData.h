// The plain records of the reflection probes: what the manager reads of a probe, and the blend
// record that hands a renderer its two probes and the weight between them (the render loops write it
// as the "vexel_SpecCube0/1" built-in properties).
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class RenderTexture;
class ReflectionProbeTextureEntry;

// One probe's sample: its box, cube texture, decode values and position (w: 1 with box projection).
struct ProbeSample
{
    Vector3f boxCenter;
    Vector3f boxExtents;
    int32_t textureID = 0;
    Vector4f hdrDecode = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    Vector4f probePosition = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
};

// The two probes that light one renderer and the weight of the first.
struct ReflectionProbeBlendInfo
{
    ProbeSample samples[2];
    float blend = 0.0f;
};

static_assert(sizeof(ProbeSample) == 60 && sizeof(ReflectionProbeBlendInfo) == 124, "the blend record is handed to shaders as 31 words");
static_assert(offsetof(ProbeSample, textureID) == 24 && offsetof(ProbeSample, probePosition) == 44, "slot word order");

// The fields of a probe the manager reads and the render state it keeps on it. The probe
// component is not part of this system: the manager's registry holds these records.
struct ReflectionProbeRecord
{
    enum Type : int32_t { kTypeCube = 0, kTypeCard = 1 };
    enum Mode : int32_t { kModeBaked = 0, kModeRealtime = 1, kModeCustom = 2 };
    enum { kRefreshEveryFrame = 1 };
    enum TimeSlicing : int32_t { kTimeSliceAllFacesAtOnce = 0, kTimeSliceIndividualFaces = 1, kTimeSliceNone = 2 };

    EngineString name{"Reflection Probe"};
    // The game object that carries the probe (a renderer's anchor finds its probe by it) and its
    // transform's world pose and lossy scale.
    InstanceID gameObject = 0;
    Vector3f position;
    Quaternionf rotation = Quaternionf::identity();
    Vector3f lossyScale = Vector3f(1.0f, 1.0f, 1.0f);

    int32_t type = kTypeCube;
    int32_t mode = kModeBaked;
    int32_t refreshMode = 0;
    int32_t timeSlicingMode = kTimeSliceAllFacesAtOnce;
    int32_t resolution = 128;
    int32_t importance = 1;
    Vector3f size = Vector3f(10.0f, 10.0f, 10.0f);
    Vector3f centerOffset;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 100.0f;
    uint32_t clearFlags = 1;
    uint32_t cullingMask = 0xFFFFFFFFu;
    ColorRGBA backgroundColor = ColorRGBA(0.192f, 0.302f, 0.475f, 0.0f);
    InstanceID bakedTexture = 0;
    InstanceID customTexture = 0;
    float intensity = 1.0f;
    bool hdr = false;
    bool boxProjection = false;
    bool useOcclusionCulling = true;

    // Render state the manager keeps.
    RenderTexture* realtimeTexture = nullptr;
    bool hasRealtimeTexture = false;
    InstanceID targetTexture = 0;
    bool pending = false;
    bool renderPending = false;
    uint32_t lastRequestFrame = 0;
    uint32_t lastRenderFrame = 0;
    int32_t dataIndex = -1;
    ReflectionProbeTextureEntry* renderData = nullptr;
};
