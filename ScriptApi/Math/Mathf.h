// VexelEngine.Mathf: the script-facing float functions (a value type without instance fields,
// every member static) and its one static field Epsilon, the smallest normal float, which its
// static constructor reads from VexelEngine.FloatLimits. Trigonometry, powers, logarithms and
// rounding go through double precision; everything else stays in single precision.
#pragma once
#include <bit>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord Mathf_Class;
    extern ManagedClassRecord FloatLimits_Class;

    // Both fields are volatile: a full memory barrier before each store and after each load.
    struct Mathf_Statics
    {
        float Epsilon;  // readonly
    };
    struct FloatLimits_Statics
    {
        float minNormal;
    };

    constexpr float kFloatMinNormal = std::bit_cast<float>(0x00800000u);          // 1.17549435e-38
    constexpr float kApproximatelyRelative = std::bit_cast<float>(0x358637BDu);   // 1e-06
    constexpr float kApproximatelyEpsilonFactor = 8.0f;

    // Mathf.Epsilon after Mathf's static constructor has run.
    float Mathf_ReadEpsilon();

    // Static members; callers outside Mathf first run StaticConstructorGuard(&Mathf_Class).
    int32_t Mathf_Abs_Int(void* receiver, int32_t value, const MethodRecord* method);
    float Mathf_Abs(void* receiver, float f, const MethodRecord* method);
    float Mathf_Sqrt(void* receiver, float f, const MethodRecord* method);
    float Mathf_Sin(void* receiver, float f, const MethodRecord* method);
    float Mathf_Cos(void* receiver, float f, const MethodRecord* method);
    float Mathf_Tan(void* receiver, float f, const MethodRecord* method);
    float Mathf_Acos(void* receiver, float f, const MethodRecord* method);
    float Mathf_Pow(void* receiver, float f, float p, const MethodRecord* method);
    float Mathf_Log(void* receiver, float f, const MethodRecord* method);
    // ln(f) / ln(p) in double; a zero quotient of either sign is +0.
    float Mathf_Log_Base(void* receiver, float f, float p, const MethodRecord* method);
    float Mathf_Ceil(void* receiver, float f, const MethodRecord* method);
    float Mathf_Floor(void* receiver, float f, const MethodRecord* method);
    // To nearest, exact ties to even (0.5 -> 0, 1.5 -> 2, -0.5 -> -0).
    float Mathf_Round(void* receiver, float f, const MethodRecord* method);
    // The integer conversions saturate; NaN gives 0.
    int32_t Mathf_CeilToInt(void* receiver, float f, const MethodRecord* method);
    int32_t Mathf_FloorToInt(void* receiver, float f, const MethodRecord* method);
    int32_t Mathf_RoundToInt(void* receiver, float f, const MethodRecord* method);
    // f >= 0 ? 1 : -1 (-0 gives 1, NaN gives -1).
    float Mathf_Sign(void* receiver, float f, const MethodRecord* method);
    // The minimum is tested first.
    int32_t Mathf_Clamp_Int(void* receiver, int32_t value, int32_t min, int32_t max, const MethodRecord* method);
    // NaN stays NaN, -0 stays -0.
    float Mathf_Clamp01(void* receiver, float value, const MethodRecord* method);
    // System.Single[]: null raises NullReferenceException, empty gives 0; a NaN never replaces.
    float Mathf_Min_Array(void* receiver, ManagedArray* values, const MethodRecord* method);
    float Mathf_Max_Array(void* receiver, ManagedArray* values, const MethodRecord* method);
    float Mathf_SmoothStep(void* receiver, float from, float to, float t, const MethodRecord* method);
    // |b - a| < max(1e-06 · max(|a|, |b|), Epsilon · 8).
    ManagedBool Mathf_Approximately(void* receiver, float a, float b, const MethodRecord* method);
    // System.Random r: eight random bytes through its NextBytes slot (a subclass's override
    // included), read little-endian, top bit cleared.
    int64_t Mathf_RandomToLong(void* receiver, ManagedObjectHeader* r, const MethodRecord* method);

    // The members of Mathf that the immediate-mode GUI also uses.
    float Mathf_ClampFloat(void* receiver, float value, float min, float max, const MethodRecord* method);
    float Mathf_MinFloat(void* receiver, float a, float b, const MethodRecord* method);
    float Mathf_MaxFloat(void* receiver, float a, float b, const MethodRecord* method);
    int32_t Mathf_MinInt(void* receiver, int32_t a, int32_t b, const MethodRecord* method);
    int32_t Mathf_MaxInt(void* receiver, int32_t a, int32_t b, const MethodRecord* method);
    // (b - a) · Clamp01(t) + a.
    float Mathf_LerpFloat(void* receiver, float a, float b, float t, const MethodRecord* method);

    void DefineMathfClasses(ManagedImage* image);
}
