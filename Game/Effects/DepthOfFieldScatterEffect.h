// DepthOfFieldScatterEffect: blurs the image by distance from a focal plane. The circle of confusion
// is written into the source's alpha from the depth texture and a focus curve, then the image is
// blurred with a disc filter; on compute devices, with bokehMode 1, bright out-of-focus pixels are
// also appended to a point buffer and drawn as sprites with an indirect procedural draw.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Camera.h"

struct DepthOfFieldScatterEffect_Instance : CameraEffectBase_Instance
{
    ManagedBool showFocus;
    float focusDistance;
    float focusRange;      // kept in [0, 2]
    float apertureSize;    // raised to 0
    VexelEngine::Object_Instance* focusTarget;
    float blurWidthLimit;  // raised to 0.1
    ManagedBool fullResolution;
    int32_t bokehMode;     // 0 disc blur, 1 with scattered bokeh
    int32_t sampleQuality; // 0 low, 1 medium, 2 high
    ManagedBool blurForeground;
    float foregroundSpread;
    VexelEngine::Object_Instance* depthOfFieldShader;
    VexelEngine::Object_Instance* depthOfFieldMaterial;
    VexelEngine::Object_Instance* bokehShader;
    VexelEngine::Object_Instance* bokehMaterial;
    float bokehThreshold;
    float bokehSpawnHeuristic;
    VexelEngine::Object_Instance* bokehTexture;
    float bokehScale;
    float bokehIntensity;
    float focusDepth01;
    ManagedObjectHeader* drawArgsBuffer;   // VexelEngine.ComputeBuffer
    ManagedObjectHeader* bokehPointBuffer; // VexelEngine.ComputeBuffer
    float blurWidth;
};

constexpr const char* kScatterCurveProperty = "_CurveParams";
constexpr const char* kScatterOffsetsProperty = "_Offsets";
constexpr const char* kScatterOverlapProperty = "_FgOverlap";
constexpr const char* kScatterLowRezProperty = "_LowRez";
constexpr const char* kBokehBlurredProperty = "_BlurredColor";
constexpr const char* kBokehSpawnProperty = "_SpawnHeuristic";
constexpr const char* kBokehParamsProperty = "_BokehParams";
constexpr const char* kBokehMaskProperty = "_FgCocMask";
constexpr const char* kBokehPointsProperty = "pointBuffer";
constexpr const char* kBokehScreenProperty = "_Screen";
enum : int32_t
{
    kScatterCirclePass = 0,
    kScatterMaskBlurPass = 2,
    kScatterMergePass = 3,
    kScatterMaskPass = 4,
    kScatterBlurPass = 5,
    kScatterDownsamplePass = 6,
    kScatterCombinePass = 9,
    kScatterDiscLowPass = 11,
    kScatterCombineLowPass = 12,
    kScatterCircleOverlapPass = 13,
    kScatterBokehSourcePass = 15,
    kScatterFocusPass = 16,
    kScatterDiscHighPass = 17,
    kScatterCombineHighPass = 18,
    kScatterSmallBlurPass = 19,
    kScatterFullFirstPass = 20,
    kScatterFullSecondPass = 21,
};
enum : int32_t { kBokehAppendPass = 0, kBokehHalfSpritePass = 1, kBokehFullSpritePass = 2 };
// The point buffer: 90000 points of 28 bytes, appendable; the arguments: one of 16 bytes, indirect.
enum : int32_t { kBokehPointCount = 90000, kBokehPointStride = 28, kComputeBufferAppend = 2, kComputeBufferIndirect = 256 };

extern ManagedClassRecord DepthOfFieldScatterEffect_Class;

// The disc blur's pass for the sample quality (17 for 1 and 2, else 11) and the combine after it
// (18 for 2, else 12).
int32_t DepthOfFieldScatterDiscPass(int32_t sampleQuality);
int32_t DepthOfFieldScatterCombinePass(int32_t sampleQuality);
// The viewport depth of the point d - near along the camera's forward, over far - near (both depths of field).
float DepthOfFieldFocusDepth01(VexelEngine::Camera_Instance* camera, float distance);
float DepthOfFieldScatterEffect_FocusDepth01(DepthOfFieldScatterEffect_Instance* self, float distance, const MethodRecord* method);
void DepthOfFieldScatterEffect_CreateComputeBuffers(DepthOfFieldScatterEffect_Instance* self, const MethodRecord* method);
void DepthOfFieldScatterEffect_ReleaseComputeBuffers(DepthOfFieldScatterEffect_Instance* self, const MethodRecord* method);

void DefineDepthOfFieldScatterEffectClass(ManagedImage* image);
