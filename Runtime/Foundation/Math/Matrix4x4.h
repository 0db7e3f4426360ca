// Column-major 4x4 float matrix (row r, column c at index c·4 + r); points are column
// vectors, p' = M·p. Construction, products, inverses, projections and point transforms.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"

class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() { SetIdentity(); }
    constexpr explicit Matrix4x4f(const float (&data)[16]) : m_Data{}
    {
        for (int i = 0; i < 16; ++i)
            m_Data[i] = data[i];
    }
    explicit Matrix4x4f(const Matrix3x3f& m);

    // Stored row by row as "e00", "e01", … "e33" (e, row digit, column digit).
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
    }

    float& Get(int row, int column) { return m_Data[column * 4 + row]; }
    const float& Get(int row, int column) const { return m_Data[column * 4 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    float GetAxisXLength() const { return Magnitude(GetAxisX()); }
    float GetDeterminant() const;

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetBasisAndPosition(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetScale(const Vector3f& s);
    Matrix4x4f& Scale(const Vector3f& s);
    Matrix4x4f& SetTranslate(const Vector3f& t);
    Matrix4x4f& Translate(const Vector3f& t);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& Transpose();
    Matrix4x4f& operator*=(const Matrix4x4f& b);

    // Projections for a view looking down -Z with clip-space depth -1..1.
    Matrix4x4f& SetPerspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    Vector4f MultiplyVector4(const Vector4f& v) const
    {
        Vector4f r;
        for (int i = 0; i < 4; ++i)
            r[i] = m_Data[i] * v.x + m_Data[4 + i] * v.y + m_Data[8 + i] * v.z + m_Data[12 + i] * v.w;
        return r;
    }

    static const Matrix4x4f identity;
};

static_assert(sizeof(Matrix4x4f) == 64 && offsetof(Matrix4x4f, m_Data) == 0, "Matrix4x4f layout is shared with scripts");

// Scale classification used to decide how normals are transformed.
enum TransformScaleClass
{
    kNoScaleClass = 0,
    kUniformScaleClass = 1,
    kNonUniformScaleClass = 2
};

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);

// out = a·b; out may be a or b.
void Matrix4x4Product(const float* a, const float* b, float* out);
inline void Matrix4x4Product(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4Product(a.m_Data, b.m_Data, out.m_Data);
}
inline Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r;
    Matrix4x4Product(a, b, r);
    return r;
}
// Product of two affine matrices from their upper 3x4 parts; row 3 of out is (0, 0, 0, 1).
void AffineMatrixProduct(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// out[i] = a[i]·b[i]; count >= 1.
void Matrix4x4ProductArray(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
// out[i] = (base·a[i])·b[i]; out may be the same array as a. count >= 1.
void Matrix4x4ProductArrayWithBase(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                   size_t count);

void CopyMatrix4x4(const float* source, float* destination);
// destination may be source.
void Matrix4x4Transposed(const float* source, float* destination);

// Gauss-Jordan inverse with partial pivoting; source and destination may be the same.
// A singular matrix gives all zeros and false.
bool InvertMatrix4x4Full(const float* source, float* destination);
inline bool InvertMatrix4x4Full(const Matrix4x4f& source, Matrix4x4f& destination)
{
    return InvertMatrix4x4Full(source.m_Data, destination.m_Data);
}
// Inverse of an affine matrix; source and destination must differ. A near-singular upper
// 3x3 (squared determinant below 1e-25) gives all zeros and false.
bool InvertMatrix3D(const float* source, float* destination);
inline bool InvertMatrix3D(const Matrix4x4f& source, Matrix4x4f& destination)
{
    return InvertMatrix3D(source.m_Data, destination.m_Data);
}

// Returns kNoScaleClass, kUniformScaleClass or kNonUniformScaleClass.
int ClassifyMatrixScale(const Matrix4x4f& m, float epsilon);

bool MatricesNearlyEqual(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance);

// Upper 3x3 times each point (no translation).
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, size_t count);
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        size_t count);
// Upper 3x4 times (point, 1).
void TransformPointsAffine(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                           size_t count);
