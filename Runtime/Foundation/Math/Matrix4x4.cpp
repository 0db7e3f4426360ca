#include "Runtime/Foundation/Math/Matrix4x4.h"
#include <cmath>
#include <utility>
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Foundation/Math/SimdFloat4.h"

namespace
{
constexpr float kIdentityData[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Constant-initialised, so it is valid before any static constructor runs.
constinit const Matrix4x4f Matrix4x4f::identity(kIdentityData);

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
        Get(3, c) = 0.0f;
        Get(c, 3) = 0.0f;
    }
    m_Data[15] = 1.0f;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    std::memcpy(m_Data, kIdentityData, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& f : m_Data)
        f = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    return SetBasisAndPosition(Vector3f(0.0f, 0.0f, 0.0f), x, y, z);
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f* rows[3] = {&a, &b, &c};
    SetZero();
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            Get(r, col) = (*rows[r])[col];
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisAndPosition(const Vector3f& p, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* cols[4] = {&x, &y, &z, &p};
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = (*cols[c])[r];
        Get(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            Get(r, c) *= s[c];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    m_Data[12] = t.x;
    m_Data[13] = t.y;
    m_Data[14] = t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    for (int r = 0; r < 4; ++r)
        Get(r, 3) = Get(r, 3) + Get(r, 0) * t.x + Get(r, 1) * t.y + Get(r, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, *this);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= scale[c];
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    Translate(-position);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    Matrix4x4Transposed(m_Data, m_Data);
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& b)
{
    Matrix4x4Product(m_Data, b.m_Data, m_Data);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar)
{
    float h = fieldOfViewDegrees * 0.5f / 360.0f * 2.0f * kPI;
    float cotangent = std::cos(h) / std::sin(h);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float c, float n, float f)
{
    SetZero();
    m_Data[0] = c;
    m_Data[5] = c;
    m_Data[10] = (n + f) / (n - f);
    m_Data[14] = 2.0f * n * f / (n - f);
    m_Data[11] = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float l, float r, float b, float t, float n, float f)
{
    SetZero();
    m_Data[0] = 2.0f * n / (r - l);
    m_Data[8] = (r + l) / (r - l);
    m_Data[5] = 2.0f * n / (t - b);
    m_Data[9] = (t + b) / (t - b);
    m_Data[10] = -(f + n) / (f - n);
    m_Data[14] = -2.0f * f * n / (f - n);
    m_Data[11] = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float l, float r, float b, float t, float n, float f)
{
    SetZero();
    m_Data[0] = 2.0f / (r - l);
    m_Data[12] = -(r + l) / (r - l);
    m_Data[5] = 2.0f / (t - b);
    m_Data[13] = -(t + b) / (t - b);
    m_Data[10] = -2.0f / (f - n);
    m_Data[14] = -(f + n) / (f - n);
    m_Data[15] = 1.0f;
    return *this;
}

float Matrix4x4f::GetDeterminant() const
{
    double m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = m_Data[i];
    auto e = [&](int r, int c) { return m[c * 4 + r]; };
    // Laplace expansion along the first two rows through 2x2 minors (the 24 terms grouped).
    double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(q, r);
    out = Matrix4x4f(r);
}

void Matrix4x4Product(const float* a, const float* b, float* out)
{
    // All of a and each column of b are read before the matching column of out is stored,
    // so out may alias either input.
    float4 a0 = LoadFloat4(a), a1 = LoadFloat4(a + 4), a2 = LoadFloat4(a + 8), a3 = LoadFloat4(a + 12);
    for (int j = 0; j < 4; ++j)
    {
        float4 bj = LoadFloat4(b + j * 4);
        float4 r = a0 * Splat(bj[0]) + a1 * Splat(bj[1]) + a2 * Splat(bj[2]) + a3 * Splat(bj[3]);
        StoreFloat4(out + j * 4, r);
    }
}

void AffineMatrixProduct(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    float r[16];
    for (int c = 0; c < 4; ++c)
    {
        for (int row = 0; row < 3; ++row)
        {
            float v = a.Get(row, 0) * b.Get(0, c) + a.Get(row, 1) * b.Get(1, c) + a.Get(row, 2) * b.Get(2, c);
            if (c == 3)
                v += a.Get(row, 3);
            r[c * 4 + row] = v;
        }
        r[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
    }
    std::memcpy(out.m_Data, r, sizeof(r));
}

void Matrix4x4ProductArray(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Matrix4x4Product(a[i].m_Data, b[i].m_Data, out[i].m_Data);
}

void Matrix4x4ProductArrayWithBase(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                   size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        float t[16];
        Matrix4x4Product(base.m_Data, a[i].m_Data, t);
        Matrix4x4Product(t, b[i].m_Data, out[i].m_Data);
    }
}

void CopyMatrix4x4(const float* source, float* destination) { std::memmove(destination, source, 16 * sizeof(float)); }

void Matrix4x4Transposed(const float* source, float* destination)
{
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[r * 4 + c] = source[c * 4 + r];
    std::memcpy(destination, t, sizeof(t));
}

bool InvertMatrix4x4Full(const float* m, float* out)
{
    float wtmp[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            wtmp[r][c] = m[c * 4 + r];
            wtmp[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
    float* r0 = wtmp[0];
    float* r1 = wtmp[1];
    float* r2 = wtmp[2];
    float* r3 = wtmp[3];

    auto fail = [out]() {
        for (int i = 0; i < 16; ++i)
            out[i] = 0.0f;
        return false;
    };
    auto eliminate = [](float* row, const float* pivotRow, int column) {
        float factor = row[column] / pivotRow[column];
        for (int j = column + 1; j < 8; ++j)
            row[j] -= factor * pivotRow[j];
    };

    if (std::fabs(r3[0]) > std::fabs(r2[0])) std::swap(r3, r2);
    if (std::fabs(r2[0]) > std::fabs(r1[0])) std::swap(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0])) std::swap(r1, r0);
    if (r0[0] == 0.0f)
        return fail();
    eliminate(r1, r0, 0);
    eliminate(r2, r0, 0);
    eliminate(r3, r0, 0);

    if (std::fabs(r3[1]) > std::fabs(r2[1])) std::swap(r3, r2);
    if (std::fabs(r2[1]) > std::fabs(r1[1])) std::swap(r2, r1);
    if (r1[1] == 0.0f)
        return fail();
    eliminate(r2, r1, 1);
    eliminate(r3, r1, 1);

    if (std::fabs(r3[2]) > std::fabs(r2[2])) std::swap(r3, r2);
    if (r2[2] == 0.0f)
        return fail();
    eliminate(r3, r2, 2);
    if (r3[3] == 0.0f)
        return fail();

    // Back-substitution: normalise each pivot row and clear its column from the rows above.
    float s = 1.0f / r3[3];
    for (int j = 4; j < 8; ++j) r3[j] *= s;

    float m2 = r2[3];
    s = 1.0f / r2[2];
    for (int j = 4; j < 8; ++j) r2[j] = s * (r2[j] - r3[j] * m2);
    float m1 = r1[3];
    for (int j = 4; j < 8; ++j) r1[j] -= r3[j] * m1;
    float m0 = r0[3];
    for (int j = 4; j < 8; ++j) r0[j] -= r3[j] * m0;

    m1 = r1[2];
    s = 1.0f / r1[1];
    for (int j = 4; j < 8; ++j) r1[j] = s * (r1[j] - r2[j] * m1);
    m0 = r0[2];
    for (int j = 4; j < 8; ++j) r0[j] -= r2[j] * m0;

    m0 = r0[1];
    s = 1.0f / r0[0];
    for (int j = 4; j < 8; ++j) r0[j] = s * (r0[j] - r1[j] * m0);

    const float* rows[4] = {r0, r1, r2, r3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = rows[r][4 + c];
    return true;
}

bool InvertMatrix3D(const float* in, float* out)
{
    auto e = [in](int r, int c) { return in[c * 4 + r]; };
    float pos = 0.0f, neg = 0.0f;
    auto accumulate = [&pos, &neg](float t) {
        if (t >= 0.0f)
            pos += t;
        else
            neg += t;
    };
    accumulate(e(0, 0) * e(1, 1) * e(2, 2));
    accumulate(e(1, 0) * e(2, 1) * e(0, 2));
    accumulate(e(2, 0) * e(0, 1) * e(1, 2));
    accumulate(-e(2, 0) * e(1, 1) * e(0, 2));
    accumulate(-e(1, 0) * e(0, 1) * e(2, 2));
    accumulate(-e(0, 0) * e(2, 1) * e(1, 2));
    float det = pos + neg;

    if (static_cast<double>(det) * static_cast<double>(det) < 1e-25)
    {
        for (int i = 0; i < 16; ++i)
            out[i] = 0.0f;
        return false;
    }

    float inv = 1.0f / det;
    auto o = [out](int r, int c) -> float& { return out[c * 4 + r]; };
    o(0, 0) = (e(1, 1) * e(2, 2) - e(2, 1) * e(1, 2)) * inv;
    o(0, 1) = -(e(0, 1) * e(2, 2) - e(2, 1) * e(0, 2)) * inv;
    o(0, 2) = (e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2)) * inv;
    o(1, 0) = -(e(1, 0) * e(2, 2) - e(2, 0) * e(1, 2)) * inv;
    o(1, 1) = (e(0, 0) * e(2, 2) - e(2, 0) * e(0, 2)) * inv;
    o(1, 2) = -(e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2)) * inv;
    o(2, 0) = (e(1, 0) * e(2, 1) - e(2, 0) * e(1, 1)) * inv;
    o(2, 1) = -(e(0, 0) * e(2, 1) - e(2, 0) * e(0, 1)) * inv;
    o(2, 2) = (e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1)) * inv;

    for (int r = 0; r < 3; ++r)
        o(r, 3) = -(o(r, 0) * e(0, 3) + o(r, 1) * e(1, 3) + o(r, 2) * e(2, 3));
    o(3, 0) = 0.0f;
    o(3, 1) = 0.0f;
    o(3, 2) = 0.0f;
    o(3, 3) = 1.0f;
    return true;
}

int ClassifyMatrixScale(const Matrix4x4f& m, float epsilon)
{
    float a = Magnitude(m.GetAxisX());
    float b = Magnitude(m.GetAxisY());
    float c = Magnitude(m.GetAxisZ());
    if (a != a || b != b || c != c)
        return kNonUniformScaleClass;
    float minLength = std::fmin(a, std::fmin(b, c));
    float maxLength = std::fmax(a, std::fmax(b, c));
    double eps = epsilon;
    if (static_cast<double>(minLength) >= 1.0 - eps && static_cast<double>(maxLength) <= 1.0 + eps)
        return kNoScaleClass;
    if (minLength == 0.0f)
        return kNonUniformScaleClass;
    float ratio = maxLength / minLength;
    if (static_cast<double>(ratio) < 1.0 + eps)
        return kUniformScaleClass;
    return kNonUniformScaleClass;
}

bool MatricesNearlyEqual(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= tolerance))
            return false;
    return true;
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, size_t count)
{
    TransformPoints3x3(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        size_t count)
{
    const unsigned char* src = reinterpret_cast<const unsigned char*>(in);
    unsigned char* dst = reinterpret_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f p;
        std::memcpy(&p, src, sizeof(p));
        Vector3f r = m.MultiplyVector3(p);
        std::memcpy(dst, &r, sizeof(r));
    }
}

void TransformPointsAffine(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                           size_t count)
{
    const unsigned char* src = reinterpret_cast<const unsigned char*>(in);
    unsigned char* dst = reinterpret_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f p;
        std::memcpy(&p, src, sizeof(p));
        Vector3f r = m.MultiplyPoint3(p);
        std::memcpy(dst, &r, sizeof(r));
    }
}
