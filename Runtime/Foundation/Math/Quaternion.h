// Rotation quaternion (x, y, z, w) with the Hamilton product; in a·b the rotation b acts first.
#pragma once
#include <cmath>
#include <cstddef>
#include "Runtime/Foundation/Math/Vector3.h"

struct Quaternionf
{
    float x, y, z, w;

    constexpr Quaternionf() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternionf(float ix, float iy, float iz, float iw) : x(ix), y(iy), z(iz), w(iw) {}

    static const char* GetTypeString() { return "Quaternionf"; }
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
    bool operator==(const Quaternionf& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Quaternionf& o) const { return !(*this == o); }

    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }
};

static_assert(sizeof(Quaternionf) == 16 && offsetof(Quaternionf, x) == 0 && offsetof(Quaternionf, w) == 12,
              "Quaternionf layout is shared with scripts");

// Hamilton product a·b.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                       a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Quaternionf operator-(const Quaternionf& a) { return Quaternionf(-a.x, -a.y, -a.z, -a.w); }
inline Quaternionf operator*(const Quaternionf& a, float s) { return Quaternionf(a.x * s, a.y * s, a.z * s, a.w * s); }
inline Quaternionf operator/(const Quaternionf& a, float s) { return Quaternionf(a.x / s, a.y / s, a.z / s, a.w / s); }

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }

// out = a·b·c.
void QuaternionMultiply(const Quaternionf& a, const Quaternionf& b, const Quaternionf& c, Quaternionf& out);

// Rotates v by the unit quaternion q (q·v·q⁻¹).
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);

// Shorter-arc spherical interpolation; near-parallel inputs are blended linearly and normalised.
// t is not clamped.
Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t);
