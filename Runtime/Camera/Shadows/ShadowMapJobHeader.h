// The argument block of one light's shadow work for one camera and frame (ShadowMapJobHeader): the
// casters as render nodes with their caster passes, the cascade layout and split distances, the
// map's size and format, and what the matrices job computes (cascade, cube-face or spot matrices,
// split spheres, caster cascade masks). Reference counted: SetupShadowMap makes it with one
// reference, the render loop drops it after the light is drawn.
#pragma once
#include <cstdint>
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/GraphicsDevice/GfxDeviceAsyncCommand.h"

class RenderTexture;
class SharedLightData;
class Shader;
struct ActiveLight;
struct CullResults;

constexpr int kMaxShadowCascades = 4;

// One caster render node that has at least one shadow-caster pass.
struct ShadowCasterEntry
{
    const AABB* bounds;     // the node's world bounds in the renderer scene
    float lodFade;          // 0 without a LOD group
    uint32_t renderNode;    // index into the header's render nodes
    int32_t cascadeMask;    // bit k: drawn into cascade (or cube face) k
    int64_t firstPass, endPass;
};

// One material slot of a caster node whose shader has a shadow-caster pass.
struct ShadowCasterPass
{
    int32_t subMesh;
    int32_t subShader;
    Shader* shader;                // the replacement shader, else the material's
    SharedMaterialData* material;  // held by the render node
};

struct ShadowCascadeInfo
{
    uint8_t valid = 0;
    Matrix4x4f lightToWorld;    // right, up, forward and the snapped light position
    Matrix4x4f view;            // inverse of light-to-world with its forward column negated
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f worldToShadow;   // texture matrix x projection x view, before tiling
    Vector3f sphereCenter;      // stable fit
    float sphereRadius = -1e9f;
    float texelSizeX = 0.0f, texelSizeY = 0.0f;
    float splitStart = 0.0f, splitEnd = 0.0f;
    float projectionNear = 0.0f, projectionFar = 0.0f;
};

class alignas(16) ShadowMapJobHeader : public GfxDeviceAsyncCommand::Arg
{
public:
    ShadowMapJobHeader(CullResults& cullResults, const ActiveLight& activeLight, const MinMaxAABB& receiverBounds);
    ~ShadowMapJobHeader() override;

    CullResults* cullResults;
    const ActiveLight* activeLight;
    // The light's data, held while the header lives: the drawing runs its command buffers.
    SharedLightData* light = nullptr;
    ShadowCullData cameraData;       // copied at creation
    MinMaxAABB receiverBounds;       // of the visible receivers this light shadows
    int32_t width = 0, height = 0;
    bool cube = false;
    int32_t resolutionShift = 0;
    int32_t format = 3;
    MinMaxAABB casterBounds;
    dynamic_array<ShadowCasterEntry> casters{kMemTempJobAlloc};
    dynamic_array<ShadowCasterPass> casterPasses{kMemTempJobAlloc};
    // Copied from the light by the matrices job.
    int32_t lightType = 0;
    float range = 0.0f;
    int32_t shadowType = 0;
    float bias = 0.0f, normalBias = 0.0f;
    Vector3f lightPosition;
    Vector3f lightDirection = Vector3f(0.0f, 0.0f, 1.0f);
    RenderNodeQueue renderNodes{kMemTempJobAlloc};
    Matrix4x4f worldToShadow[kMaxShadowCascades];  // only the first for spot lights
    RenderTexture* shadowMap = nullptr;
    GlobalShaderState shaderState;
    JobSyncPoint matricesJob;
    ShadowCascadeInfo cascades[kMaxShadowCascades];
    Vector4f splitSpheres[kMaxShadowCascades];  // centre and squared radius
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitFractions[kMaxShadowCascades + 1] = {};
    int32_t atlasColumns = 1, atlasRows = 1;
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t cascadesDone = 0;
    int32_t cascadeCount = 1;
    Matrix4x4f faceViews[6], faceProjections[6];
    Vector3f faceDirections[6];
    Matrix4x4f spotView, spotProjection;
    float cameraFieldOfView = 60.0f, cameraAspect = 1.0f;
    // What the cascades read of the camera and the quality level, taken at set-up.
    bool cameraOrthographic = false;
    float cameraOrthographicSize = 5.0f;
    Matrix4x4f cameraToWorld;
    int32_t shadowProjection = 0;
    float shadowNearPlaneOffset = 0.0f;
};

// The clip-to-texture matrix: x, y and z from -1..1 to 0..1.
Matrix4x4f GetShadowTextureMatrix();
// The box of a header with nothing in it: min +inf, max -inf.
MinMaxAABB EmptyShadowBounds();
// Empty: the minimum is +inf on all three axes or the maximum -inf on all three.
bool IsShadowBoundsEmpty(const MinMaxAABB& box);
