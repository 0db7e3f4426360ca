#include "Runtime/Foundation/Math/Vector3.h"

Vector3f PerpendicularUnitVector(const Vector3f& n)
{
    if (std::fabs(n.z) > 0.70710677f)
    {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    if (lengthA < 0.00001f || lengthB < 0.00001f)
        return Lerp(a, b, t);
    const Vector3f from = a / lengthA;
    const Vector3f to = b / lengthB;
    const float cosine = Dot(from, to);
    if (cosine > 0.99999f)
        return Lerp(a, b, t);
    const float length = lengthA * (1.0f - t) + lengthB * t;
    // The axis is perpendicular to from, so the turn is from * cos + (axis x from) * sin.
    Vector3f axis;
    float angle;
    if (cosine < -0.99999f)
    {
        axis = PerpendicularUnitVector(from);
        angle = 3.14159265f * t;
    }
    else
    {
        axis = Normalize(Cross(from, to));
        angle = std::acos(cosine) * t;
    }
    const Vector3f turned = from * std::cos(angle) + Cross(axis, from) * std::sin(angle);
    return turned * length;
}

Vector3f NormalizeByLargestComponent(const Vector3f& v, float& outR, float& outM)
{
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::fabs(v[i]) <= 0.00001f ? 0.0f : v[i];

    int largest = 0;
    if (std::fabs(c[1]) > std::fabs(c[largest]))
        largest = 1;
    if (std::fabs(c[2]) > std::fabs(c[largest]))
        largest = 2;

    float m = std::fabs(c[largest]);
    if (m == 0.0f)
    {
        outR = 0.0f;
        outM = 1.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    int other0 = (largest + 1) % 3;
    int other1 = (largest + 2) % 3;
    float a = c[other0] / m;
    float b = c[other1] / m;
    float r = static_cast<float>(1.0 / std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b + 1.0));

    Vector3f result;
    result[largest] = c[largest] < 0.0f ? -r : r;
    result[other0] = a * r;
    result[other1] = b * r;
    outR = r;
    outM = m;
    return result;
}

Vector3f NormalizeByLargestComponent(const Vector3f& v, float& outInverseLength)
{
    float r, m;
    Vector3f result = NormalizeByLargestComponent(v, r, m);
    outInverseLength = r / m;
    return result;
}
