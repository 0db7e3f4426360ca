// Four-wide float lanes for the hot matrix and vertex loops. GCC vector extensions map to
// SSE on the host and NEON on the device; -ffp-contract=off keeps multiply and add separate.
#pragma once
#include <cstring>

typedef float float4 __attribute__((vector_size(16)));

inline float4 LoadFloat4(const float* p)
{
    float4 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline void StoreFloat4(float* p, float4 v) { std::memcpy(p, &v, sizeof(v)); }

// Stores lanes x, y, z only.
inline void StoreFloat3(float* p, float4 v)
{
    p[0] = v[0];
    p[1] = v[1];
    p[2] = v[2];
}

inline float4 Splat(float f) { return float4{f, f, f, f}; }

// x·c0 + y·c1 + z·c2 + c3, summed in that order.
inline float4 TransformPoint4(float4 c0, float4 c1, float4 c2, float4 c3, float x, float y, float z)
{
    return c0 * Splat(x) + c1 * Splat(y) + c2 * Splat(z) + c3;
}

// x·c0 + y·c1 + z·c2.
inline float4 TransformVector4(float4 c0, float4 c1, float4 c2, float x, float y, float z)
{
    return c0 * Splat(x) + c1 * Splat(y) + c2 * Splat(z);
}
