#include "Runtime/Foundation/Math/Quaternion.h"

void QuaternionMultiply(const Quaternionf& a, const Quaternionf& b, const Quaternionf& c, Quaternionf& out)
{
    out = (a * b) * c;
}

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    Quaternionf r = q * Quaternionf(v.x, v.y, v.z, 0.0f) * Conjugate(q);
    return Vector3f(r.x, r.y, r.z);
}

Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& inB, float t)
{
    Quaternionf b = inB;
    float d = Dot(a, b);
    if (d < 0.0f)
    {
        b = -b;
        d = -d;
    }
    if (d < 0.95f)
    {
        float theta = std::acos(d);
        float s = std::sin(theta);
        return (b * std::sin(t * theta) + a * std::sin((1.0f - t) * theta)) / s;
    }
    Quaternionf r = a + (b - a) * t;
    return r / Magnitude(r);
}
