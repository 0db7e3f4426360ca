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
