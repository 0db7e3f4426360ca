#include "Runtime/Foundation/Math/EulerAngles.h"
#include <cmath>
#include "Runtime/Foundation/Math/MathUtility.h"

namespace
{
// Pairwise products of the quaternion's components.
struct QuatProducts
{
    float xx, xy, xz, xw, yy, yz, yw, zz, zw, ww;
    explicit QuatProducts(const Quaternionf& q)
        : xx(q.x * q.x), xy(q.x * q.y), xz(q.x * q.z), xw(q.x * q.w), yy(q.y * q.y), yz(q.y * q.z),
          yw(q.y * q.w), zz(q.z * q.z), zw(q.z * q.w), ww(q.w * q.w)
    {
    }
};

typedef float (*AngleFunction)(const QuatProducts& p);

float ClampedAsin(float v)
{
    double d = static_cast<double>(v);
    d = d < -1.0 ? -1.0 : (d > 1.0 ? 1.0 : d);
    return static_cast<float>(std::asin(d));
}

float Zero(const QuatProducts&) { return 0.0f; }

// Order 0
float X0(const QuatProducts& p) { return std::atan2(2.0f * (p.yz + p.xw), p.ww - p.xx - p.yy + p.zz); }
float Y0(const QuatProducts& p) { return -ClampedAsin(2.0f * (p.xz - p.yw)); }
float Z0(const QuatProducts& p) { return std::atan2(2.0f * (p.xy + p.zw), p.ww + p.xx - p.yy - p.zz); }
float M0(const QuatProducts& p) { return p.xz - p.yw; }
float Z0Lock(const QuatProducts& p)
{
    return std::atan2((p.xz - p.yw) * (p.xw - p.yz) + (p.yz + p.xw) * (p.xz + p.yw),
                      (p.yz + p.xw) * (p.xw - p.yz) - (p.xz - p.yw) * (p.xz + p.yw));
}
// Order 1
float X1(const QuatProducts& p) { return std::atan2(2.0f * (p.xw - p.yz), p.ww - p.xx + p.yy - p.zz); }
float Y1(const QuatProducts& p) { return std::atan2(2.0f * (p.yw - p.xz), p.ww + p.xx - p.yy - p.zz); }
float Z1(const QuatProducts& p) { return ClampedAsin(2.0f * (p.xy + p.zw)); }
float M1(const QuatProducts& p) { return p.xy + p.zw; }
float Y1Lock(const QuatProducts& p)
{
    return std::atan2((p.xy + p.zw) * (p.yz + p.xw) + (p.xw - p.yz) * (p.xy - p.zw),
                      (p.xw - p.yz) * (p.yz + p.xw) - (p.xy + p.zw) * (p.xy - p.zw));
}
// Order 2
float X2(const QuatProducts& p) { return std::atan2(2.0f * (p.yz + p.xw), p.ww - p.xx + p.yy - p.zz); }
float Y2(const QuatProducts& p) { return std::atan2(2.0f * (p.xz + p.yw), p.ww + p.xx - p.yy - p.zz); }
float Z2(const QuatProducts& p) { return -ClampedAsin(2.0f * (p.xy - p.zw)); }
float M2(const QuatProducts& p) { return p.xy - p.zw; }
float X2Lock(const QuatProducts& p)
{
    return std::atan2((p.xy - p.zw) * (p.yw - p.xz) + (p.xz + p.yw) * (p.xy + p.zw),
                      (p.xz + p.yw) * (p.yw - p.xz) - (p.xy - p.zw) * (p.xy + p.zw));
}
// Order 3
float X3(const QuatProducts& p) { return ClampedAsin(2.0f * (p.yz + p.xw)); }
float Y3(const QuatProducts& p) { return std::atan2(2.0f * (p.yw - p.xz), p.ww - p.xx - p.yy + p.zz); }
float Z3(const QuatProducts& p) { return std::atan2(2.0f * (p.zw - p.xy), p.ww - p.xx + p.yy - p.zz); }
float M3(const QuatProducts& p) { return p.yz + p.xw; }
float Z3Lock(const QuatProducts& p)
{
    return std::atan2((p.yz + p.xw) * (p.xz + p.yw) + (p.yw - p.xz) * (p.yz - p.xw),
                      (p.yw - p.xz) * (p.xz + p.yw) - (p.yz + p.xw) * (p.yz - p.xw));
}
// Order 4
float X4(const QuatProducts& p) { return -ClampedAsin(2.0f * (p.yz - p.xw)); }
float Y4(const QuatProducts& p) { return std::atan2(2.0f * (p.xz + p.yw), p.ww - p.xx - p.yy + p.zz); }
float Z4(const QuatProducts& p) { return std::atan2(2.0f * (p.xy + p.zw), p.ww - p.xx + p.yy - p.zz); }
float M4(const QuatProducts& p) { return p.yz - p.xw; }
float Y4Lock(const QuatProducts& p)
{
    return std::atan2((p.xy + p.zw) * (p.yz + p.xw) + (p.xw - p.yz) * (p.xy - p.zw),
                      (p.xw - p.yz) * (p.yz + p.xw) - (p.xy + p.zw) * (p.xy - p.zw));
}
// Order 5
float X5(const QuatProducts& p) { return std::atan2(2.0f * (p.xw - p.yz), p.ww - p.xx - p.yy + p.zz); }
float Y5(const QuatProducts& p) { return ClampedAsin(2.0f * (p.xz + p.yw)); }
float Z5(const QuatProducts& p) { return std::atan2(2.0f * (p.zw - p.xy), p.ww + p.xx - p.yy - p.zz); }
float M5(const QuatProducts& p) { return p.xz + p.yw; }
float X5Lock(const QuatProducts& p)
{
    return std::atan2((p.xz + p.yw) * (p.xy + p.zw) + (p.zw - p.xy) * (p.xz - p.yw),
                      (p.zw - p.xy) * (p.xy + p.zw) - (p.xz + p.yw) * (p.xz - p.yw));
}

struct EulerSolver
{
    AngleFunction angle[3];       // X, Y, Z
    AngleFunction lockedAngle[3]; // X, Y, Z when gimbal-locked
    AngleFunction middleTerm;
};

const EulerSolver kSolvers[kRotationOrderCount] = {
    {{X0, Y0, Z0}, {Zero, Y0, Z0Lock}, M0},
    {{X1, Y1, Z1}, {Zero, Y1Lock, Z1}, M1},
    {{X2, Y2, Z2}, {X2Lock, Zero, Z2}, M2},
    {{X3, Y3, Z3}, {X3, Zero, Z3Lock}, M3},
    {{X4, Y4, Z4}, {X4, Y4Lock, Zero}, M4},
    {{X5, Y5, Z5}, {X5Lock, Y5, Zero}, M5},
};

float BringIntoTurn(float a)
{
    if (a < -0.0001f)
        return a + kTwoPI;
    if (a > 6.2830853f)
        return a - kTwoPI;
    return a;
}
} // namespace

Quaternionf EulerToQuaternion(const Vector3f& euler, int order)
{
    float hx = euler.x * 0.5f, hy = euler.y * 0.5f, hz = euler.z * 0.5f;
    Quaternionf qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quaternionf qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quaternionf qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    Quaternionf r;
    switch (order)
    {
    case kOrderXYZ: QuaternionMultiply(qz, qy, qx, r); break;
    case kOrderXZY: QuaternionMultiply(qy, qz, qx, r); break;
    case kOrderYZX: QuaternionMultiply(qx, qz, qy, r); break;
    case kOrderYXZ: QuaternionMultiply(qz, qx, qy, r); break;
    case kOrderZXY: QuaternionMultiply(qy, qx, qz, r); break;
    case kOrderZYX: QuaternionMultiply(qx, qy, qz, r); break;
    default: r = Quaternionf::identity(); break;
    }
    return r;
}

Vector3f QuaternionToEuler(const Quaternionf& q, int order)
{
    if (order < 0 || order >= kRotationOrderCount)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const EulerSolver& solver = kSolvers[order];
    QuatProducts p(q);
    const AngleFunction* f = std::fabs(solver.middleTerm(p)) >= 0.4999989867f ? solver.lockedAngle : solver.angle;
    return Vector3f(BringIntoTurn(f[0](p)), BringIntoTurn(f[1](p)), BringIntoTurn(f[2](p)));
}
