// What one renderer's geometry job works from: the camera and emitter terms, a copy of the
// renderer's settings and the per-particle values the render-time modules give.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"

class Mesh;

struct ParticleGeometryParams
{
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;      // by the job
    Matrix4x4f simulationToWorld;  // the emitter matrix when moving with the transform, else identity
    Matrix4x4f modelView;          // by the job
    Matrix4x4f emitterRotation;
    Vector3f cameraVelocity = Vector3f(0.0f, 0.0f, 0.0f);  // world space; the job turns it into camera space
    uint16_t tilesX = 1;
    // tilesY in the low 15 bits, the sheet-animation flag in the top bit.
    uint16_t tilesYAndSheetFlag = 1;
    float minSizePerDepth = 0.0f;
    float maxSizePerDepth = 0.0f;
    float minSizeConstant = 0.0f;
    float maxSizeConstant = 0.0f;
    float totalFrames = 1.0f;
    float tileWidth = 1.0f;
    float tileHeight = 1.0f;
    Vector3f axisRight = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f axisUp = Vector3f(0.0f, 0.0f, 0.0f);
    float normalCornerWeight = 0.0f;
    Vector3f normalBias = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    bool sameRotation = false;
    bool moveWithTransform = true;

    static constexpr uint16_t kSheetFlag = 0x8000;
    uint16_t GetTilesY() const { return uint16_t(tilesYAndSheetFlag & 0x7FFF); }
    bool HasSheet() const { return (tilesYAndSheetFlag & kSheetFlag) != 0; }
};

// The renderer's settings as the job reads them.
struct ParticleRenderSettings
{
    uint16_t renderMode = 0;
    uint16_t sortMode = 0;
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    float normalDirection = 1.0f;
    int32_t renderAlignment = 0;
    Vector3f pivot = Vector3f(0.0f, 0.0f, 0.0f);
    float meshBoundsRadius = 0.0f;
    Mesh* cachedMeshes[4] = {};
};

// Per particle: colour, size and sheet position (the last only with the texture sheet on); one
// block of count × 4 bytes an array.
struct ParticleRenderData
{
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    float* sheetPositions = nullptr;
    uint32_t count = 0;
};
