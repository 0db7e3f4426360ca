#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& f : m_Data)
        f = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetColumns(const Vector3f& c0, const Vector3f& c1, const Vector3f& c2)
{
    const Vector3f* cols[3] = {&c0, &c1, &c2};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = (*cols[c])[r];
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[4] = s.y;
    m_Data[8] = s.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::Scale(const Vector3f& s)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= s[c];
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    for (int r = 0; r < 3; ++r)
        for (int c = r + 1; c < 3; ++c)
        {
            float t = Get(r, c);
            Get(r, c) = Get(c, r);
            Get(c, r) = t;
        }
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f m(*this);
    bool ok = InvertMatrix4x4Full(m.m_Data, m.m_Data);
    *this = Matrix3x3f(m);
    return ok;
}

bool Matrix3x3f::InvertTranspose()
{
    bool ok = Invert();
    Transpose();
    return ok;
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.Get(row, c) = a.Get(row, 0) * b.Get(0, c) + a.Get(row, 1) * b.Get(1, c) + a.Get(row, 2) * b.Get(2, c);
    return r;
}

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& m)
{
    float x = q.x, y = q.y, z = q.z, w = q.w;
    m.Get(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    m.Get(1, 0) = 2.0f * (x * y + w * z);
    m.Get(2, 0) = 2.0f * (x * z - w * y);
    m.Get(0, 1) = 2.0f * (x * y - w * z);
    m.Get(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    m.Get(2, 1) = 2.0f * (y * z + w * x);
    m.Get(0, 2) = 2.0f * (x * z + w * y);
    m.Get(1, 2) = 2.0f * (y * z - w * x);
    m.Get(2, 2) = 1.0f - 2.0f * (x * x + y * y);
}
