// SunShaftsEffect: light shafts from the sun's place on screen. A mask of the bright sky (from the
// depth texture, or against a render of the skybox) is blurred radially towards the sun in growing
// steps at a reduced size, its border blanked, and blended over the image.
#pragma once
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector4.h"

struct SunShaftsEffect_Instance : CameraEffectBase_Instance
{
    int32_t workingSize;    // 0: a quarter, 1: half, 2: full size
    int32_t compositeMode;  // 0: pass 0, else pass 4
    VexelEngine::Object_Instance* sunAnchor;  // a Transform
    int32_t blurRounds;     // limited to 1 .. 4 every frame
    VexelEngine::Color shaftTint;
    VexelEngine::Color maskThreshold;
    float blurStep;
    float shaftStrength;
    float shaftReach;
    ManagedBool maskFromDepth;
    VexelEngine::Object_Instance* shaftsShader;
    VexelEngine::Object_Instance* shaftsMaterial;
    VexelEngine::Object_Instance* clearShader;
    VexelEngine::Object_Instance* clearMaterial;
};

constexpr const char* kShaftsBlurRadiusProperty = "_BlurRadius4";
constexpr const char* kShaftsSunPositionProperty = "_SunPosition";
constexpr const char* kShaftsThresholdProperty = "_SunThreshold";
constexpr const char* kShaftsColorProperty = "_SunColor";
constexpr const char* kShaftsSkyboxProperty = "_Skybox";
constexpr const char* kShaftsTextureProperty = "_ColorBuffer";
enum : int32_t { kShaftsScreenPass = 0, kShaftsBlurPass = 1, kShaftsDepthMaskPass = 2, kShaftsSkyMaskPass = 3, kShaftsAddPass = 4 };

extern ManagedClassRecord SunShaftsEffect_Class;

// The working textures' size divisor of a working size.
int32_t SunShaftsDivider(int32_t workingSize);
// The radial blur's radius for blur blit `index` (0 the first; the vector is left at index 2 x rounds).
float SunShaftsBlurRadius(float blurStep, int32_t index);
// The shafts' colour: tint x strength with the sun in front (z >= 0), else zero.
VexelEngine::Vector4 SunShaftsColor(VexelEngine::Color tint, float strength, float sunZ);

void DefineSunShaftsEffectClass(ManagedImage* image);
