// The record one cull is asked with (SceneCullingParameters) and the record it fills (CullResults).
#pragma once
#include <cstdint>
#include "Runtime/Camera/Culling/Intersection.h"
#include "Runtime/Camera/Culling/LightCulling.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"

class Camera;
class Shader;
struct CullJobStorage;

enum RendererListIndex
{
    kStaticRenderers = 0,
    kDynamicRenderers = 1,
    kFrameIntermediateRenderers = 2,
    kCameraIntermediateRenderers = 3,
    kExtensionRenderers = 4,
    kRendererListCount = 5
};

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2
};

constexpr int kMaxCullingPlanes = 10;
constexpr int kMaxOptimizedPlaneGroups = 3;

struct RendererList
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    size_t count = 0;
};

// One LOD group manager's selection for the camera: a mask and a fade per group.
struct LODDataArrayEntry
{
    const uint8_t* masks = nullptr;
    const float* fades = nullptr;
    size_t count = 0;
};

struct VisibleIndexList
{
    int32_t* indices = nullptr;
    size_t count = 0;
    size_t capacity = 0;
};

typedef size_t (*CustomCullCallback)(const SceneNode* nodes, const AABB* bounds, int32_t* indices, size_t count, void* userData);

struct SceneCullingParameters
{
    bool orthographic = false;
    Vector3f lodPosition;
    float lodFieldOfView = 60.0f;
    float lodOrthoSize = 5.0f;
    int32_t cameraPixelHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerFarCullDistances[32] = {};
    int32_t layerCullMode = kLayerCullNone;
    Vector3f shadowCullDirection;
    OptimizedPlaneGroup optimizedPlanes[kMaxOptimizedPlaneGroups] = {};
    int32_t optimizedPlaneCount = 0;
    Matrix4x4f worldToClipMatrix;
    Vector3f position;
    RendererList rendererLists[kRendererListCount];
    const LODDataArrayEntry* lodDataArray = nullptr;
    size_t lodDataCount = 0;
    bool isForward = true;
    bool cullLights = false;
    int32_t renderingPath = 1;
    int32_t stereoViewMode = 0;
    // What the light set-up reads of the camera and the quality level.
    Vector3f viewDirection = Vector3f(0.0f, 0.0f, 1.0f);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 0.0f;
    int32_t qualityShadows = 0;
    CustomCullCallback customCullCallback = nullptr;
    void* customCullUserData = nullptr;
};

// One light that needs shadow casters for this cull (a shadowed directional light, or an
// on-screen spot or point light while the quality level has shadows): its active light, per
// renderer list the indices of the nodes that may cast its shadow (complete once `fence` was
// waited for) and the parameters they were culled with. The active light links to it by index.
struct ShadowedLight
{
    int32_t activeLight = -1;
    VisibleIndexList casters[kRendererListCount];
    JobSyncPoint fence;
    SceneCullingParameters cullingParameters;
    // The culling extension's occlusion data for the light; this system has no extension.
    void* occlusionHandle = nullptr;
};

struct ShadowCullData;

// Handed to the after-culling callbacks.
struct CullingData
{
    const VisibleIndexList* visibleLists;
    const RendererList* rendererLists;
};

struct VisibleRendererData
{
    TransformInfo transform;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
    uint8_t offscreenLit = 0;
};

struct CullResults
{
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // Waits for every fence before the results are read.
    void SyncFences();
    // Waits for the shadowed lights' caster jobs, frees their lists and empties the array.
    void ClearShadowedLights();

    // Set by Camera::Cull once the cull ran: a camera renders only from valid results.
    bool isValid = false;
    // The render path the cull was made for (0 vertex-lit, 1 forward, 2 legacy deferred, 3
    // deferred), and the replacement shader and tag the render loop draws with (null, -1: none).
    int32_t renderPath = 1;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;

    JobSyncPoint sceneCullingFence;
    JobSyncPoint outputFence;
    VisibleIndexList visibleNodes[kRendererListCount];
    dynamic_array<VisibleRendererData> visibleRenderers;
    dynamic_array<BaseRenderer*> onWillRenderObjectRenderers;
    dynamic_array<RenderNodeData> visibleRenderersByType[kRendererTypeCount];
    SceneCullingParameters sceneCullingParameters;
    dynamic_array<LODDataArrayEntry> lodDataArray;
    // With cullLights: the lights in their sections, and per visible renderer i its lights
    // perObjectLightIndices[perObjectLightOffsets[i] .. perObjectLightOffsets[i + 1]).
    ActiveLights activeLights;
    LocalLightLists lightLists;
    JobSyncPoint perObjectLightsFence;
    dynamic_array<PerObjectLightEntry> perObjectLightIndices{kMemTempJobAlloc};
    dynamic_array<int32_t> perObjectLightOffsets{kMemTempJobAlloc};
    // With cullLights: the camera's shadow record (made by Camera::Cull, freed here) and the
    // shadowed lights, reserved for every usable light before their caster jobs start.
    ShadowCullData* shadowCullData = nullptr;
    dynamic_array<ShadowedLight> shadowedLights{kMemTempJobAlloc};
    // Whether a spot light's caster jobs read renderers' transform data: the transform refresh
    // after culling waits for them.
    bool shadowCastersReadTransforms = false;
    // The culling and output jobs' data, kept until the fences have been waited for.
    CullJobStorage* m_Jobs = nullptr;
};
