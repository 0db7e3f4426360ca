#include "Runtime/Foundation/Math/RotationConstruction.h"
#include <cmath>
#include "Runtime/Foundation/Math/MathUtility.h"

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        float f = 0.5f / s;
        q.x = f * (m.Get(2, 1) - m.Get(1, 2));
        q.y = f * (m.Get(0, 2) - m.Get(2, 0));
        q.z = f * (m.Get(1, 0) - m.Get(0, 1));
    }
    else
    {
        static const int kNext[3] = {1, 2, 0};
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        float f = 0.5f / s;
        q.w = f * (m.Get(k, j) - m.Get(j, k));
        q[j] = f * (m.Get(j, i) + m.Get(i, j));
        q[k] = f * (m.Get(k, i) + m.Get(i, k));
    }
    q = Normalize(q);
}

void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& q) { MatrixToQuaternion(Matrix3x3f(m), q); }

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out)
{
    float viewLength = Magnitude(view);
    if (viewLength < 0.00001f)
    {
        out.SetIdentity();
        return false;
    }
    Vector3f z = view / viewLength;
    Vector3f x = Cross(up, z);
    float xLength = Magnitude(x);
    if (xLength < 0.00001f)
    {
        out.SetIdentity();
        return false;
    }
    x /= xLength;
    Vector3f y = Cross(z, x);
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) <= 0.000001f))
        return false;
    out.SetColumns(x, y, z);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    double e = static_cast<double>(Dot(from, to));
    if (e > 0.999999)
        return SetIdentity();

    if (e < -0.999999)
    {
        // Opposite directions: a half-turn about an axis perpendicular to from.
        Vector3f a(0.0f, from.z, -from.y);
        if (static_cast<double>(from.y) * from.y + static_cast<double>(from.z) * from.z < 0.000001)
            a = Vector3f(-from.z, 0.0f, from.x);
        a = Normalize(a);
        Vector3f u = Cross(a, from);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Get(r, c) = u[r] * u[c] - from[r] * from[c] - a[r] * a[c];
        return *this;
    }

    float ef = static_cast<float>(e);
    Vector3f v = Cross(from, to);
    float h = (1.0f - ef) / Dot(v, v);
    float hvx = h * v.x, hvz = h * v.z, hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    Get(0, 0) = ef + hvx * v.x;
    Get(1, 1) = ef + h * v.y * v.y;
    Get(2, 2) = ef + hvz * v.z;
    Get(0, 1) = hvxy - v.z;
    Get(1, 0) = hvxy + v.z;
    Get(0, 2) = hvxz + v.y;
    Get(2, 0) = hvxz - v.y;
    Get(1, 2) = hvyz - v.x;
    Get(2, 1) = hvyz + v.x;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = c + t * x * x;
    Get(1, 1) = c + t * y * y;
    Get(2, 2) = c + t * z * z;
    Get(0, 1) = t * x * y - s * z;
    Get(1, 0) = t * x * y + s * z;
    Get(0, 2) = t * x * z + s * y;
    Get(2, 0) = t * x * z - s * y;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 1) = t * y * z + s * x;
    return *this;
}

void EulerToMatrix(const Vector3f& v, Matrix3x3f& m)
{
    float sx = std::sin(v.x), cx = std::cos(v.x);
    float sy = std::sin(v.y), cy = std::cos(v.y);
    float sz = std::sin(v.z), cz = std::cos(v.z);
    m.Get(0, 0) = cy * cz + sx * sy * sz;
    m.Get(1, 0) = cx * sz;
    m.Get(2, 0) = sx * cy * sz - sy * cz;
    m.Get(0, 1) = sx * sy * cz - cy * sz;
    m.Get(1, 1) = cx * cz;
    m.Get(2, 1) = sx * cy * cz + sy * sz;
    m.Get(0, 2) = cx * sy;
    m.Get(1, 2) = -sx;
    m.Get(2, 2) = cx * cy;
}

Vector3f Vector3SphericalInterpolate(const Vector3f& from, const Vector3f& to, float t)
{
    float lf = Magnitude(from);
    float lt = Magnitude(to);
    if (lf < 0.00001f || lt < 0.00001f)
        return from * (1.0f - t) + to * t;

    float c = Dot(from, to) / (lf * lt);
    if (c > 0.99999f)
        return from * (1.0f - t) + to * t;

    Vector3f u = from / lf;
    Matrix3x3f r;
    if (c < -0.99999f)
        r.SetAxisAngle(PerpendicularUnitVector(u), t * kPI);
    else
        r.SetAxisAngle(Normalize(Cross(from, to)), t * std::acos(c));
    return r.MultiplyVector3(u) * ((1.0f - t) * lf + t * lt);
}
