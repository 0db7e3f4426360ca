// Three-component float vector: positions, directions, scales and Euler angles.
#pragma once
#include <cmath>
#include <cstddef>

struct Vector3f
{
    float x, y, z;

    constexpr Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3f(float ix, float iy, float iz) : x(ix), y(iy), z(iz) {}

    static const char* GetTypeString() { return "Vector3f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector3f& operator+=(const Vector3f& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3f& operator-=(const Vector3f& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const Vector3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3f& o) const { return !(*this == o); }

    static const Vector3f zero;
    static const Vector3f one;
};

static_assert(sizeof(Vector3f) == 12 && offsetof(Vector3f, y) == 4 && offsetof(Vector3f, z) == 8,
              "Vector3f layout is shared with scripts");

inline constexpr Vector3f Vector3f::zero = Vector3f(0.0f, 0.0f, 0.0f);
inline constexpr Vector3f Vector3f::one = Vector3f(1.0f, 1.0f, 1.0f);

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator-(const Vector3f& a) { return Vector3f(-a.x, -a.y, -a.z); }
inline Vector3f operator*(const Vector3f& a, float s) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator*(float s, const Vector3f& a) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator/(const Vector3f& a, float s) { return Vector3f(a.x / s, a.y / s, a.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& a) { return Dot(a, a); }
inline float Magnitude(const Vector3f& a) { return std::sqrt(SqrMagnitude(a)); }
inline Vector3f Normalize(const Vector3f& a) { return a / Magnitude(a); }
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector3f Abs(const Vector3f& a) { return Vector3f(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)); }
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a * (1.0f - t) + b * t; }

// A unit vector perpendicular to the unit vector n, stable for every direction.
Vector3f PerpendicularUnitVector(const Vector3f& n);

// The vector t (0..1) of the way from a to b: a's direction turned toward b's by t times their
// angle, its length blended linearly between the two lengths. Vectors shorter than 1e-5, or
// nearly parallel ones, blend linearly; opposite ones turn about an axis perpendicular to a.
Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t);

// Normalises without overflow or underflow by dividing by the largest component first.
// Components of magnitude 0.00001 or less count as zero; the zero vector gives (0, 1, 0).
// outR is 1/sqrt(a² + b² + 1) for the two scaled smaller components, outM the largest magnitude.
Vector3f NormalizeByLargestComponent(const Vector3f& v, float& outR, float& outM);
// Same, returning the inverse of the input's length (0 for the zero vector).
Vector3f NormalizeByLargestComponent(const Vector3f& v, float& outInverseLength);
