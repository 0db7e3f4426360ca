// Two-component float vector: 2D positions, sizes and texture coordinates.
#pragma once
#include <cmath>
#include <cstddef>

struct Vector2f
{
    float x, y;

    constexpr Vector2f() : x(0.0f), y(0.0f) {}
    constexpr Vector2f(float ix, float iy) : x(ix), y(iy) {}

    static const char* GetTypeString() { return "Vector2f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector2f& operator+=(const Vector2f& o) { x += o.x; y += o.y; return *this; }
    Vector2f& operator-=(const Vector2f& o) { x -= o.x; y -= o.y; return *this; }
    Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2f& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const Vector2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2f& o) const { return !(*this == o); }
};

static_assert(sizeof(Vector2f) == 8 && offsetof(Vector2f, y) == 4, "Vector2f layout is shared with scripts");

inline Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }
inline Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
inline Vector2f operator-(const Vector2f& a) { return Vector2f(-a.x, -a.y); }
inline Vector2f operator*(const Vector2f& a, float s) { return Vector2f(a.x * s, a.y * s); }
inline Vector2f operator*(float s, const Vector2f& a) { return Vector2f(a.x * s, a.y * s); }
inline Vector2f operator/(const Vector2f& a, float s) { return Vector2f(a.x / s, a.y / s); }
inline float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
inline float SqrMagnitude(const Vector2f& a) { return Dot(a, a); }
inline float Magnitude(const Vector2f& a) { return std::sqrt(SqrMagnitude(a)); }
inline Vector2f Scale(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x * b.x, a.y * b.y); }
