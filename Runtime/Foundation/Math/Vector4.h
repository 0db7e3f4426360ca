// Four-component float vector: homogeneous points, packed parameters and tangents.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Vector3.h"

struct Vector4f
{
    float x, y, z, w;

    constexpr Vector4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vector4f(float ix, float iy, float iz, float iw) : x(ix), y(iy), z(iz), w(iw) {}
    constexpr Vector4f(const Vector3f& v, float iw) : x(v.x), y(v.y), z(v.z), w(iw) {}

    static const char* GetTypeString() { return "Vector4f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    bool operator==(const Vector4f& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Vector4f& o) const { return !(*this == o); }
};

static_assert(sizeof(Vector4f) == 16 && offsetof(Vector4f, w) == 12, "Vector4f layout is shared with scripts");

inline Vector4f operator+(const Vector4f& a, const Vector4f& b) { return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Vector4f operator-(const Vector4f& a, const Vector4f& b) { return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vector4f operator*(const Vector4f& a, float s) { return Vector4f(a.x * s, a.y * s, a.z * s, a.w * s); }
inline float Dot(const Vector4f& a, const Vector4f& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
