// Column-major 3x3 float matrix (row r, column c at index c·3 + r): rotations and the
// matrices that transform normals.
#pragma once
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() { SetIdentity(); }
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    const float& Get(int row, int column) const { return m_Data[column * 3 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }

    Vector3f GetColumn(int c) const { return Vector3f(m_Data[c * 3], m_Data[c * 3 + 1], m_Data[c * 3 + 2]); }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetColumns(const Vector3f& c0, const Vector3f& c1, const Vector3f& c2);
    Matrix3x3f& SetScale(const Vector3f& s);
    Matrix3x3f& Scale(const Vector3f& s);
    Matrix3x3f& Transpose();

    // Singular matrices become all zeros and return false.
    bool Invert();
    // Inverse transposed, the matrix for transforming normals.
    bool InvertTranspose();

    // Rotation taking the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);
    // Rotation by angle radians about the unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
};

static_assert(sizeof(Matrix3x3f) == 36, "Matrix3x3f is nine floats");

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);

// Rotation matrix of the quaternion (not normalised first).
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
