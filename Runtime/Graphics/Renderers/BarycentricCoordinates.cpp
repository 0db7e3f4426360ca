#include "Runtime/Graphics/Renderers/BarycentricCoordinates.h"
#include <cmath>

namespace
{
    // Twice the signed area of a, b, c in the plane of coordinates s and t.
    float DoubledArea(const Vector3f& a, const Vector3f& b, const Vector3f& c, int s, int t)
    {
        return (a[s] - b[s]) * (b[t] - c[t]) - (b[s] - c[s]) * (a[t] - b[t]);
    }
}

Vector3f BarycentricCoordinates(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p)
{
    const Vector3f n = Cross(p1 - p0, p2 - p0);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int s, t;
    float d;
    if (ax >= ay && ax >= az)
        s = 1, t = 2, d = n.x;
    else if (ay >= ax && ay >= az)
        s = 0, t = 2, d = -n.y;
    else
        s = 0, t = 1, d = n.z;
    const float r = 1.0f / d;
    // The weights reach light-probe sampling: a triangle without area must not make them infinite.
    if (!std::isfinite(r))
        return Vector3f(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    const float u = DoubledArea(p, p1, p2, s, t) * r;
    const float v = DoubledArea(p, p2, p0, s, t) * r;
    return Vector3f(u, v, (1.0f - u) - v);
}
