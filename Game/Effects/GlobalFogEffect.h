// GlobalFogEffect: distance fog (the scene's fog mode, density, start and end) and height fog below a
// world height, applied to the image after the opaque geometry from the depth texture. The shader
// gets the frustum's four corner rays at the far plane as matrix rows; each corner of the quad names
// its row in its z.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Vector4.h"

struct GlobalFogEffect_Instance : CameraEffectBase_Instance
{
    ManagedBool applyDistanceFog;
    ManagedBool radialDistance;
    ManagedBool applyHeightFog;
    float fogTop;
    float fogLayerDensity;  // sent halved
    float fogStartOffset;   // negative counts as 0
    VexelEngine::Object_Instance* fogShader;
    VexelEngine::Object_Instance* fogMaterial;
};

constexpr const char* kFogCornersProperty = "_FrustumCornersWS";
constexpr const char* kFogCameraProperty = "_CameraWS";
constexpr const char* kFogHeightProperty = "_HeightParams";
constexpr const char* kFogDistanceProperty = "_DistanceParams";
constexpr const char* kFogSceneProperty = "_SceneFogParams";
constexpr const char* kFogModeProperty = "_SceneFogMode";
enum : int32_t { kFogBothPass = 0, kFogDistancePass = 1, kFogHeightPass = 2 };

extern ManagedClassRecord GlobalFogEffect_Class;

// (top, camera height - top, 1 inside the layer (at or below the top) else 0, density / 2).
VexelEngine::Vector4 GlobalFogHeightParams(float cameraY, float fogTop, float fogLayerDensity);
// The scene fog's factors: (d / sqrt(ln 2), d / ln 2, linear ? -1 / (e - s) : 0, linear ? e / (e - s) : 0),
// a span of at most 0.0001 counting as none.
VexelEngine::Vector4 GlobalFogSceneParams(int32_t mode, float density, float start, float end);
int32_t GlobalFogPass(bool distanceFog, bool heightFog);
void GlobalFogEffect_DrawCornerQuad(void*, VexelEngine::Object_Instance* source, VexelEngine::Object_Instance* destination, VexelEngine::Object_Instance* material,
                                    int32_t pass, const MethodRecord* method);

void DefineGlobalFogEffectClass(ManagedImage* image);
