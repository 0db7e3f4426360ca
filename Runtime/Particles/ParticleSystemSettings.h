// ParticleSystemSettings: a particle system's own stored settings (cycle length, start delay,
// speed, seed, looping, prewarm, play on awake, simulation space, scaling mode) and their
// validation, which keeps whatever was stored inside the ranges the simulation relies on.
#pragma once
#include <cstdint>
#include "Runtime/Particles/MinMaxCurve.h"

// value inside [low, high]; NaN gives low.
inline float ClampSetting(float value, float low, float high) { return !(value >= low) ? low : (value > high ? high : value); }
// value at least low; NaN gives low.
inline float AtLeast(float value, float low) { return !(value >= low) ? low : value; }

enum ParticleScalingMode : int32_t
{
    kScalingHierarchy = 0,   // the whole hierarchy's scale
    kScalingLocal = 1,       // the transform's local scale only
    kScalingShapeOnly = 2    // (and any other value) the shape takes the world scale
};

struct ParticleSystemSettings
{
    // Evaluated once per start; never negative.
    MinMaxCurve startDelay;
    float lengthInSec = 5.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    // Particles live in the emitter's local space.
    bool moveWithTransform = true;
    int32_t scalingMode = kScalingLocal;

    ParticleSystemSettings() { startDelay.scalar = 0.0f; startDelay.BuildFastCurves(); }

    // lengthInSec in [0.1, 100000], the start delay's constant and the speed at least 0.
    void CheckConsistency()
    {
        lengthInSec = ClampSetting(lengthInSec, 0.1f, 100000.0f);
        startDelay.scalar = AtLeast(startDelay.scalar, 0.0f);
        startDelay.BuildFastCurves();
        speed = AtLeast(speed, 0.0f);
    }

    // Stored directly under the system, in this order. Data of version 1 stored the start delay
    // as a plain float, which becomes the curve's constant.
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            float delay = startDelay.scalar;
            transfer.Transfer(delay, "startDelay");
            startDelay.scalar = delay;
            startDelay.minMaxState = kMinMaxConstant;
        }
        else
            transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
        transfer.Transfer(scalingMode, "scalingMode");
    }
};
