// Small vector and rotation helpers of the kit's value types.
#pragma once
#include <cmath>
#include "Platform/PhysicsKit/PhysicsKit.h"

namespace PhysicsKit
{
inline Vec3 Add(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 Scale(const Vec3& a, float s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

inline Quat Multiply(const Quat& a, const Quat& b)
{
    return Quat{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Vec3 Rotate(const Quat& q, const Vec3& v)
{
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Scale(Cross(u, v), 2.0f);
    return Add(Add(v, Scale(t, q.w)), Cross(u, t));
}

// a applied after b: the pose of b's frame expressed in a's parent.
inline Pose Multiply(const Pose& a, const Pose& b) { return Pose{Multiply(a.q, b.q), Add(a.p, Rotate(a.q, b.p))}; }

// The half extents of the box with these half extents turned by q.
inline Vec3 RotatedExtents(const Quat& q, const Vec3& e)
{
    const Vec3 ax = Rotate(q, Vec3{e.x, 0, 0});
    const Vec3 ay = Rotate(q, Vec3{0, e.y, 0});
    const Vec3 az = Rotate(q, Vec3{0, 0, e.z});
    return Vec3{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
}
} // namespace PhysicsKit
