#include "Runtime/Graphics/Shaders/ShaderTimeValues.h"
#include <algorithm>
#include <cmath>
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
enum
{
    kVecTime = 70,
    kVecSinTime = 71,
    kVecCosTime = 72,
    kVecPiTime = 73,
    kVecDeltaTime = 74,
    kVecColorSpaceGrey = 84,
    kVecColorSpaceDouble = 85,
    kVecColorSpaceLuminance = 86,
    kVecColorSpaceDielectricSpec = 97
};

void Set(BuiltinShaderParams& block, int index, float x, float y, float z, float w)
{
    float* v = block.GetVector(index);
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}
}

void WriteShaderTimeValues(BuiltinShaderParams& block, float t, float deltaTime, float smoothDeltaTime,
                           bool linearColorSpace)
{
    const float pi = 3.14159274f;
    // Clamped so that a paused, first or stalled frame never hands shaders 0 or a huge step (and
    // NaN falls to the lower bound).
    auto clampDelta = [](float d) { return d > 0.005f ? std::min(d, 0.2f) : 0.005f; };
    const float d = clampDelta(deltaTime);
    const float s = clampDelta(smoothDeltaTime);
    Set(block, kVecTime, t * 0.05f, t, 2.0f * t, 3.0f * t);
    Set(block, kVecSinTime, std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    Set(block, kVecCosTime, std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    Set(block, kVecPiTime, std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi), std::fmod(4.0f * t, pi));
    Set(block, kVecDeltaTime, d, 1.0f / d, s, 1.0f / s);
    if (linearColorSpace)
    {
        Set(block, kVecColorSpaceGrey, 0.214041144f, 0.214041144f, 0.214041144f, 0.5f);
        Set(block, kVecColorSpaceDouble, 4.5947938f, 4.5947938f, 4.5947938f, 2.0f);
        const float e = 0.0399999842f;
        Set(block, kVecColorSpaceDielectricSpec, e, e, e, 1.0f - e);
        Set(block, kVecColorSpaceLuminance, 0.0396819152f, 0.45802179f, 0.00609653955f, 1.0f);
    }
    else
    {
        Set(block, kVecColorSpaceGrey, 0.5f, 0.5f, 0.5f, 0.5f);
        Set(block, kVecColorSpaceDouble, 2.0f, 2.0f, 2.0f, 2.0f);
        const float e = 0.220916301f;
        Set(block, kVecColorSpaceDielectricSpec, e, e, e, 1.0f - e);
        Set(block, kVecColorSpaceLuminance, 0.219999999f, 0.707000017f, 0.0710000023f, 0.0f);
    }
}

void SetShaderTimeValues(double time)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    TimeManager* timeManager = GetTimeManagerPtr();
    float t = time >= 0.0 ? float(time) : 0.0f;
    float delta = 0.0f, smooth = 0.0f;
    if (timeManager != nullptr)
    {
        if (time < 0.0)
            t = float(timeManager->GetTimeSinceLevelLoad());
        delta = timeManager->GetDeltaTime();
        smooth = timeManager->GetSmoothDeltaTime();
    }
    PlayerSettings* settings = GetPlayerSettingsPtr();
    WriteShaderTimeValues(device->GetBuiltinParamValues(), t, delta, smooth,
                          settings != nullptr && settings->GetActiveColorSpace() == 1);
}
