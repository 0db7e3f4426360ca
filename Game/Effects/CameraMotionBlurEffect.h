// CameraMotionBlurEffect: blurs the image along the camera's motion over one frame. Mode 0 derives
// one blur vector from the change of orientation and position; the others render a velocity buffer
// from the depth texture and the two frames' view-projections, reduce it to tiles of maximum
// velocity and their neighbourhood, and reconstruct the blur from them. Objects of the ignored
// layers are drawn again over the velocity buffer by a hidden helper camera with the overwrite
// shader.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include <string>
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
struct Camera_Instance;
struct GameObject_Instance;
}

struct CameraMotionBlurEffect_Instance : CameraEffectBase_Instance
{
    int32_t blurMode;
    ManagedBool previewEnabled;
    VexelEngine::Vector3 previewMotion;
    float translationWeight;
    float rotationWeight;
    float velocityLimit;  // at least 2; at most the tile radius in the tile modes (stored back)
    float velocityFloor;
    float velocityWeight;
    float depthSoftness;  // sent as at least 0.00025
    int32_t velocityDownscale;
    int32_t ignoredLayers;  // LayerMask
    VexelEngine::GameObject_Instance* helperCameraObject;
    VexelEngine::Object_Instance* motionShader;
    VexelEngine::Object_Instance* reconstructionShader;
    VexelEngine::Object_Instance* velocityOverwriteShader;
    VexelEngine::Object_Instance* motionMaterial;
    VexelEngine::Object_Instance* reconstructionMaterial;
    VexelEngine::Object_Instance* jitterTexture;  // Texture2D
    float jitterAmount;
    ManagedBool displayVelocity;
    float velocityDisplayScale;
    VexelEngine::Matrix4x4 currentViewProjection;
    VexelEngine::Matrix4x4 previousViewProjection;
    int32_t lastFrameIndex;
    ManagedBool activeLastFrame;
    VexelEngine::Vector3 lastForward;
    VexelEngine::Vector3 lastUp;
    VexelEngine::Vector3 lastPosition;
    VexelEngine::Camera_Instance* cameraRef;
};

constexpr float kMotionMaxTileRadius = 10.0f;
// Formats of the velocity buffer: two-channel half float, else four-channel.
enum : int32_t { kVelocityFormatRG = 13, kVelocityFormatRGBA = 2 };

enum MotionBlurPass : int32_t
{
    kMotionVelocityPass = 0,
    kMotionDisplayPass = 1,
    kMotionTileMaxPass = 2,
    kMotionNeighbourPass = 3,
    kMotionReconstructPass = 4,
    kMotionVelocityBlurPass = 5,
    kMotionVectorPass = 6,
    kMotionReconstructVariantPass = 7,
};
enum ReconstructionPass : int32_t { kReconstructionTileMaxPass = 0, kReconstructionNeighbourPass = 1, kReconstructionPass = 2 };

constexpr const char* kMotionInverseViewProjection = "_InverseViewProjection";
constexpr const char* kMotionPreviousViewProjection = "_PreviousViewProjection";
constexpr const char* kMotionPreviousFromCurrent = "_PreviousFromCurrent";
constexpr const char* kMotionVelocityMax = "_VelocityMax";
constexpr const char* kMotionRadiusMax = "_RadiusMax";
constexpr const char* kMotionVelocityMin = "_VelocityMin";
constexpr const char* kMotionVelocityScale = "_VelocityScale";
constexpr const char* kMotionJitter = "_Jitter";
constexpr const char* kMotionSoftDepth = "_SoftDepth";
constexpr const char* kMotionDisplayScale = "_DisplayScale";
constexpr const char* kMotionJitterTexture = "_JitterTex";
constexpr const char* kMotionVelocityTexture = "_VelocityTex";
constexpr const char* kMotionNeighbourTexture = "_NeighbourMaxTex";
constexpr const char* kMotionTileTexture = "_TileMaxTex";
constexpr const char* kMotionBlurVector = "_BlurVector";

extern ManagedClassRecord CameraMotionBlurEffect_Class;

// The velocity buffer and tile grid of a source: the buffer is the source divided by the
// downscale rounded up; tiles of the limit's whole texels, rounded up; the tile size in texels.
struct MotionTileGrid
{
    int32_t velocityWidth, velocityHeight;
    int32_t tileWidth, tileHeight;
    int32_t tileSize;
};
int32_t MotionDivideRoundUp(int32_t x, int32_t d);
MotionTileGrid MotionTiles(int32_t sourceWidth, int32_t sourceHeight, int32_t downscale, float velocityLimit);
// The helper camera's object name for a camera's object name.
std::string MotionHelperCameraName(const std::string& cameraName);

void DefineCameraMotionBlurEffectClass(ManagedImage* image);
