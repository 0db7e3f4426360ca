#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "tests/Foundation/Math/MathTestHelpers.h"

namespace
{
Matrix4x4f RandomMatrix(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    Matrix4x4f m;
    for (float& f : m.m_Data)
        f = d(rng);
    return m;
}

Matrix4x4f RotationTranslation(const Vector3f& axis, float angle, const Vector3f& position)
{
    Vector3f a = Normalize(axis);
    float s = std::sin(angle * 0.5f);
    Matrix4x4f m;
    m.SetTR(position, Quaternionf(a.x * s, a.y * s, a.z * s, std::cos(angle * 0.5f)));
    return m;
}
} // namespace

TEST(Matrix4x4, ProductMatchesGlmAndAllowsAliasing)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 50; ++i)
    {
        Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng);
        glm::mat4 expected = ToGlm(a) * ToGlm(b);
        EXPECT_TRUE(MatrixNear(a * b, expected, 1e-5f));
        Matrix4x4f inPlaceA = a;
        Matrix4x4Product(inPlaceA, b, inPlaceA);
        EXPECT_TRUE(MatrixNear(inPlaceA, expected, 1e-5f));
        Matrix4x4f inPlaceB = b;
        Matrix4x4Product(a, inPlaceB, inPlaceB);
        EXPECT_TRUE(MatrixNear(inPlaceB, expected, 1e-5f));
    }
}

TEST(Matrix4x4, ArrayProductsWithBaseInPlace)
{
    std::mt19937 rng(9);
    Matrix4x4f base = RandomMatrix(rng);
    Matrix4x4f a[3] = {RandomMatrix(rng), RandomMatrix(rng), RandomMatrix(rng)};
    Matrix4x4f b[3] = {RandomMatrix(rng), RandomMatrix(rng), RandomMatrix(rng)};
    glm::mat4 expected[3];
    for (int i = 0; i < 3; ++i)
        expected[i] = ToGlm(base) * ToGlm(a[i]) * ToGlm(b[i]);
    Matrix4x4ProductArrayWithBase(base, a, b, a, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(MatrixNear(a[i], expected[i], 1e-4f)) << i;

    Matrix4x4f out[3];
    Matrix4x4ProductArray(b, b, out, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(MatrixNear(out[i], ToGlm(b[i]) * ToGlm(b[i]), 1e-5f));
}

TEST(Matrix4x4, AffineProductMatchesFullProductOfAffineMatrices)
{
    Matrix4x4f a = RotationTranslation({1, 2, 3}, 0.7f, {1, -2, 3});
    a.Scale(Vector3f(2, 3, 0.5f));
    Matrix4x4f b = RotationTranslation({-1, 0, 1}, 1.9f, {-4, 0.5f, 2});
    Matrix4x4f out;
    AffineMatrixProduct(a, b, out);
    EXPECT_TRUE(MatrixNear(out, ToGlm(a) * ToGlm(b), 1e-5f));
}

TEST(Matrix4x4, FullInverseCases)
{
    Matrix4x4f out;
    EXPECT_TRUE(InvertMatrix4x4Full(Matrix4x4f::identity, out));
    EXPECT_TRUE(MatricesNearlyEqual(out, Matrix4x4f::identity, 0.0f));

    Matrix4x4f singular = Matrix4x4f::identity;
    for (int c = 0; c < 4; ++c)
        singular.Get(2, c) = 0.0f;
    out = Matrix4x4f::identity;
    EXPECT_FALSE(InvertMatrix4x4Full(singular, out));
    for (float f : out.m_Data)
        EXPECT_EQ(f, 0.0f);

    // In place on a rotation gives its transpose.
    Matrix4x4f rotation = RotationTranslation({1, 1, 0}, 1.2f, {0, 0, 0});
    Matrix4x4f transposed = rotation;
    transposed.Transpose();
    EXPECT_TRUE(InvertMatrix4x4Full(rotation, rotation));
    EXPECT_TRUE(MatricesNearlyEqual(rotation, transposed, 1e-6f));

    // General matrices against glm, including one that needs row exchanges (zero top-left).
    std::mt19937 rng(21);
    for (int i = 0; i < 50; ++i)
    {
        Matrix4x4f m = RandomMatrix(rng);
        if (i == 0)
            m.Get(0, 0) = 0.0f;
        if (std::fabs(m.GetDeterminant()) < 0.05f)
            continue;
        ASSERT_TRUE(InvertMatrix4x4Full(m, out));
        EXPECT_TRUE(MatrixNear(out, glm::inverse(ToGlm(m)), 2e-3f)) << i;
        EXPECT_TRUE(MatricesNearlyEqual(m * out, Matrix4x4f::identity, 1e-4f));
    }
}

TEST(Matrix4x4, AffineInverseAndItsSingularThreshold)
{
    Matrix4x4f m = RotationTranslation({0, 1, 1}, 0.8f, {3, -1, 2});
    m.Scale(Vector3f(2, 0.5f, 4));
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix3D(m, inverse));
    EXPECT_TRUE(MatrixNear(inverse, glm::inverse(ToGlm(m)), 1e-5f));

    struct Case
    {
        Vector3f scale;
        bool ok;
    };
    for (Case c : {Case{{0.0001f, 0.0001f, 0.0001f}, true}, Case{{0.00001f, 0.0001f, 0.0001f}, false}})
    {
        Matrix4x4f s;
        s.SetScale(c.scale);
        inverse.SetIdentity();
        EXPECT_EQ(InvertMatrix3D(s, inverse), c.ok);
        if (!c.ok)
        {
            for (float f : inverse.m_Data)
                EXPECT_EQ(f, 0.0f);
        }
    }
}

TEST(Matrix4x4, ProjectionsMatchTheDocumentedElements)
{
    Matrix4x4f p;
    p.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    EXPECT_NEAR(p[0], 1.7320508f, 1e-6f);
    EXPECT_NEAR(p[5], 1.7320508f, 1e-6f);
    EXPECT_NEAR(p[10], -1.0006002f, 1e-6f);
    EXPECT_NEAR(p[14], -0.6001800f, 1e-6f);
    EXPECT_EQ(p[11], -1.0f);
    EXPECT_EQ(p[15], 0.0f);
    EXPECT_TRUE(MatrixNear(p, glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f), 1e-5f));

    p.SetPerspective(45.0f, 16.0f / 9.0f, 0.1f, 50.0f);
    EXPECT_TRUE(MatrixNear(p, glm::perspective(glm::radians(45.0f), 16.0f / 9.0f, 0.1f, 50.0f), 1e-5f));

    p.SetFrustum(-1.0f, 2.0f, -0.5f, 1.5f, 0.5f, 20.0f);
    EXPECT_TRUE(MatrixNear(p, glm::frustum(-1.0f, 2.0f, -0.5f, 1.5f, 0.5f, 20.0f), 1e-6f));

    p.SetOrtho(-1, 1, -1, 1, -1, 1);
    Matrix4x4f expected = Matrix4x4f::identity;
    expected[10] = -1.0f;
    EXPECT_TRUE(MatricesNearlyEqual(p, expected, 0.0f));
    p.SetOrtho(0, 320, 0, 480, 0.1f, 100);
    EXPECT_TRUE(MatrixNear(p, glm::ortho(0.0f, 320.0f, 0.0f, 480.0f, 0.1f, 100.0f), 1e-6f));
}

TEST(Matrix4x4, TRSAndInverseTR)
{
    Quaternionf q = Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f));
    Vector3f t(1, 2, 3), s(2, -1, 0.5f);
    Matrix4x4f trs;
    trs.SetTRS(t, q, s);
    glm::mat4 expected = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)) * glm::mat4_cast(ToGlm(q)) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(2, -1, 0.5f));
    EXPECT_TRUE(MatrixNear(trs, expected, 1e-6f));
    EXPECT_EQ(trs.Get(3, 0), 0.0f);
    EXPECT_EQ(trs.Get(3, 3), 1.0f);

    Matrix4x4f tr, inverse;
    tr.SetTR(t, q);
    inverse.SetTRInverse(t, q);
    EXPECT_TRUE(MatricesNearlyEqual(tr * inverse, Matrix4x4f::identity, 1e-6f));

    // Scale and Translate right-multiply; Scale touches row 3 as well.
    Matrix4x4f m = Matrix4x4f::identity;
    m[3] = 1.0f;
    m.Scale(Vector3f(2, 3, 4));
    EXPECT_EQ(m[3], 2.0f);
    m.SetTR(t, q);
    m.Translate(Vector3f(0, 0, 5));
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(0, 0, 5));
    EXPECT_TRUE(MatricesNearlyEqual(m, tr * translate, 1e-6f));
    // Element "e03" (row 0, column 3) is the x translation.
    EXPECT_EQ(translate.Get(0, 3), 0.0f);
    translate.SetTranslate(Vector3f(7, 0, 0));
    EXPECT_EQ(translate.Get(0, 3), 7.0f);
}

TEST(Matrix4x4, ClassifyScaleAndDeterminant)
{
    struct Case
    {
        Vector3f lengths;
        int expected;
    };
    const Case cases[] = {
        {{0, 1, 1}, kNonUniformScaleClass},
        {{2, 2, 2}, kUniformScaleClass},
        {{1.000005f, 1, 0.999995f}, kNoScaleClass},
        {{1, 2, 1}, kNonUniformScaleClass},
    };
    Quaternionf q = Normalize(Quaternionf(0.3f, 0.1f, -0.2f, 0.9f));
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(1, 2, 3), q, c.lengths);
        EXPECT_EQ(ClassifyMatrixScale(m, 0.00001f), c.expected) << c.lengths.x << " " << c.lengths.y;
    }
    Matrix4x4f zeroColumn = Matrix4x4f::identity;
    zeroColumn[0] = 0.0f;
    EXPECT_EQ(ClassifyMatrixScale(zeroColumn, 0.00001f), kNonUniformScaleClass);
    Matrix4x4f nanColumn = Matrix4x4f::identity;
    nanColumn[5] = std::nanf("");
    EXPECT_EQ(ClassifyMatrixScale(nanColumn, 0.00001f), kNonUniformScaleClass);

    std::mt19937 rng(4);
    for (int i = 0; i < 20; ++i)
    {
        Matrix4x4f m = RandomMatrix(rng);
        EXPECT_NEAR(m.GetDeterminant(), glm::determinant(ToGlm(m)), 1e-4f);
    }
}

TEST(Matrix4x4, NearlyEqualTreatsNaNAsDifferent)
{
    Matrix4x4f a = Matrix4x4f::identity, b = Matrix4x4f::identity;
    b[7] = 0.001f;
    EXPECT_TRUE(MatricesNearlyEqual(a, b, 0.001f));
    EXPECT_FALSE(MatricesNearlyEqual(a, b, 0.0005f));
    b[7] = std::nanf("");
    EXPECT_FALSE(MatricesNearlyEqual(a, b, 1.0f));
}

TEST(Matrix4x4, TransformPointsStrided)
{
    Matrix4x4f m = RotationTranslation({0, 0, 1}, kPI / 2, {10, 0, 0});
    struct Vertex
    {
        Vector3f p;
        float pad;
    };
    Vertex in[2] = {{{1, 0, 0}, 0}, {{0, 2, 0}, 0}};
    Vector3f out[2];
    TransformPointsAffine(m, &in[0].p, sizeof(Vertex), out, sizeof(Vector3f), 2);
    EXPECT_TRUE(Vector3Near(out[0], {10, 1, 0}, 1e-6f));
    EXPECT_TRUE(Vector3Near(out[1], {8, 0, 0}, 1e-6f));
    TransformPoints3x3(m, &in[0].p, sizeof(Vertex), out, sizeof(Vector3f), 2);
    EXPECT_TRUE(Vector3Near(out[0], {0, 1, 0}, 1e-6f));
}

TEST(Matrix3x3, InvertAndInvertTranspose)
{
    Matrix3x3f m;
    m.SetScale(Vector3f(2, 4, 8));
    Matrix3x3f inverse = m;
    EXPECT_TRUE(inverse.Invert());
    EXPECT_FLOAT_EQ(inverse.Get(1, 1), 0.25f);

    Matrix3x3f singular;
    singular.SetScale(Vector3f(1, 0, 1));
    EXPECT_FALSE(singular.Invert());
    for (float f : singular.m_Data)
        EXPECT_EQ(f, 0.0f);

    Matrix3x3f shear;
    shear.Get(0, 1) = 0.5f;
    Matrix3x3f normalMatrix = shear;
    EXPECT_TRUE(normalMatrix.InvertTranspose());
    EXPECT_FLOAT_EQ(normalMatrix.Get(1, 0), -0.5f);
    EXPECT_FLOAT_EQ(normalMatrix.Get(0, 1), 0.0f);
}
