#include <random>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Foundation/Math/RotationConstruction.h"
#include "tests/Foundation/Math/MathTestHelpers.h"

TEST(RotationConstruction, LookRotationCases)
{
    struct Case
    {
        Vector3f view, up;
        bool ok;
        Quaternionf expected;
    };
    const Quaternionf untouched(9, 9, 9, 9);
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, true, Quaternionf(0, 0, 0, 1)},
        {{1, 0, 0}, {0, 1, 0}, true, Quaternionf(0, 0.7071068f, 0, 0.7071068f)},
        {{0, 0, 5}, {0, 3, 0}, true, Quaternionf(0, 0, 0, 1)},  // lengths do not matter
        {{0, 1, 0}, {0, 1, 0}, false, untouched},               // view parallel to up
        {{0, -2, 0}, {0, 1, 0}, false, untouched},              // anti-parallel
        {{0, 0, 0}, {0, 1, 0}, false, untouched},               // zero view
        {{0, 0, 1}, {0, 0, 0}, false, untouched},               // zero up
        {{0.000001f, 0, 0}, {0, 1, 0}, false, untouched},       // below the length threshold
    };
    for (const Case& c : cases)
    {
        Quaternionf q = untouched;
        EXPECT_EQ(LookRotationToQuaternion(c.view, c.up, q), c.ok);
        EXPECT_TRUE(QuaternionNear(q, c.expected, 1e-6f));

        Matrix3x3f m;
        m.Get(0, 1) = 5.0f;
        EXPECT_EQ(LookRotationToMatrix(c.view, c.up, m), c.ok);
        if (!c.ok)
        {
            EXPECT_TRUE(MatricesNearlyEqual(Matrix4x4f(m), Matrix4x4f::identity, 0.0f)); // identity written
        }
    }
}

TEST(RotationConstruction, LookRotationMatchesGlmQuatLookAt)
{
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int i = 0; i < 50; ++i)
    {
        Vector3f view(d(rng), d(rng), d(rng)), up(d(rng), d(rng), d(rng));
        Quaternionf q;
        if (!LookRotationToQuaternion(view, up, q))
            continue;
        EXPECT_TRUE(Vector3Near(RotateVectorByQuat(q, {0, 0, 1}), Normalize(view), 1e-5f));
        // glm::quatLookAtLH builds the same left-handed basis (Z forward, Y up).
        Quaternionf g = FromGlm(glm::quatLookAtLH(glm::normalize(glm::vec3(view.x, view.y, view.z)), glm::vec3(up.x, up.y, up.z)));
        EXPECT_TRUE(SameRotation(q, g, 1e-5f));
    }
}

TEST(RotationConstruction, FromToRotation)
{
    Matrix3x3f m;
    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(0, 1, 0));
    EXPECT_FLOAT_EQ(m.Get(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(m.Get(0, 1), -1.0f);
    EXPECT_FLOAT_EQ(m.Get(2, 2), 1.0f);

    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    const float halfTurnY[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m[i], halfTurnY[i], 1e-6f) << i;

    m.SetFromToRotation(Vector3f(0, 0.6f, 0.8f), Vector3f(0, 0.6f, 0.8f));
    EXPECT_TRUE(MatricesNearlyEqual(Matrix4x4f(m), Matrix4x4f::identity, 0.0f));

    std::mt19937 rng(8);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int i = 0; i < 50; ++i)
    {
        Vector3f from = Normalize(Vector3f(d(rng), d(rng), d(rng)));
        Vector3f to = i % 5 == 0 ? -from : Normalize(Vector3f(d(rng), d(rng), d(rng)));
        m.SetFromToRotation(from, to);
        EXPECT_TRUE(Vector3Near(m.MultiplyVector3(from), to, 1e-5f)) << i;
        Matrix3x3f product = m;
        product.Transpose();
        product = product * m;
        EXPECT_TRUE(MatricesNearlyEqual(Matrix4x4f(product), Matrix4x4f::identity, 1e-5f));
    }
}

TEST(RotationConstruction, AxisAngleEulerAndMatrixToQuaternion)
{
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    for (int i = 0; i < 50; ++i)
    {
        Vector3f axis = Normalize(Vector3f(d(rng), d(rng), d(rng)));
        float angle = d(rng);
        Matrix3x3f m;
        m.SetAxisAngle(axis, angle);
        glm::quat g = glm::angleAxis(angle, glm::vec3(axis.x, axis.y, axis.z));
        Quaternionf q;
        MatrixToQuaternion(m, q);
        EXPECT_TRUE(SameRotation(q, FromGlm(g), 1e-5f)) << i;

        Vector3f euler(d(rng), d(rng), d(rng));
        EulerToMatrix(euler, m);
        Matrix3x3f fromQuaternion;
        QuaternionToMatrix3x3(EulerToQuaternion(euler, kOrderZXY), fromQuaternion);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(m[k], fromQuaternion[k], 2e-6f);
    }
    // Trace -1 takes the largest-diagonal branch.
    Matrix3x3f flip;
    flip.SetScale(Vector3f(1, -1, -1));
    Quaternionf q;
    MatrixToQuaternion(flip, q);
    EXPECT_TRUE(QuaternionNear(q, Quaternionf(1, 0, 0, 0), 0.0f));
}

TEST(RotationConstruction, VectorSlerp)
{
    EXPECT_TRUE(Vector3Near(Vector3SphericalInterpolate({2, 0, 0}, {0, 4, 0}, 0.5f),
                            {3 * 0.7071068f, 3 * 0.7071068f, 0}, 1e-5f));
    EXPECT_TRUE(Vector3Near(Vector3SphericalInterpolate({1, 0, 0}, {-1, 0, 0}, 0.5f), {0, 0, -1}, 1e-6f));
    // Degenerate and parallel inputs blend linearly.
    EXPECT_TRUE(Vector3Near(Vector3SphericalInterpolate({0, 0, 0}, {0, 4, 0}, 0.25f), {0, 1, 0}, 0.0f));
    EXPECT_TRUE(Vector3Near(Vector3SphericalInterpolate({1, 0, 0}, {3, 0, 0}, 0.5f), {2, 0, 0}, 0.0f));
}
