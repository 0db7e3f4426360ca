#include <glm/gtx/euler_angles.hpp>
#include <random>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "tests/Foundation/Math/MathTestHelpers.h"

namespace
{
// The composed rotation of each order, built from glm's single-axis matrices.
glm::mat4 GlmEulerMatrix(const Vector3f& e, int order)
{
    glm::mat4 x = glm::eulerAngleX(e.x), y = glm::eulerAngleY(e.y), z = glm::eulerAngleZ(e.z);
    switch (order)
    {
    case 0: return z * y * x;
    case 1: return y * z * x;
    case 2: return x * z * y;
    case 3: return z * x * y;
    case 4: return y * x * z;
    default: return x * y * z;
    }
}

float IntoTurn(float a) { return a < -0.0001f ? a + kTwoPI : a; }

// Angle difference modulo a full turn.
float AngleDistance(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), kTwoPI);
    return std::fmin(d, kTwoPI - d);
}
} // namespace

TEST(EulerAngles, ZeroAndIdentityInEveryOrder)
{
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        EXPECT_EQ(EulerToQuaternion(Vector3f(0, 0, 0), order), Quaternionf::identity()) << order;
        EXPECT_EQ(QuaternionToEuler(Quaternionf::identity(), order), Vector3f(0, 0, 0)) << order;
    }
}

TEST(EulerAngles, ToQuaternionMatchesGlmMatricesForAllOrders)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    for (int order = 0; order < kRotationOrderCount; ++order)
        for (int i = 0; i < 40; ++i)
        {
            Vector3f e(d(rng), d(rng), d(rng));
            glm::mat4 fromQuaternion = glm::mat4_cast(ToGlm(EulerToQuaternion(e, order)));
            glm::mat4 expected = GlmEulerMatrix(e, order);
            for (int k = 0; k < 16; ++k)
                EXPECT_NEAR(glm::value_ptr(fromQuaternion)[k], glm::value_ptr(expected)[k], 2e-6f) << order;
        }
}

TEST(EulerAngles, RoundTripForAllOrders)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-1.2f, 1.2f);
    for (int order = 0; order < kRotationOrderCount; ++order)
        for (int i = 0; i < 200; ++i)
        {
            Vector3f e(d(rng), d(rng), d(rng));
            Vector3f back = QuaternionToEuler(EulerToQuaternion(e, order), order);
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_GE(back[k], -0.0001f);
                EXPECT_LT(back[k], kTwoPI);
                EXPECT_NEAR(back[k], IntoTurn(e[k]), 2e-4f) << "order " << order << " axis " << k;
            }
        }
}

TEST(EulerAngles, GimbalLockSetsFirstAxisToZeroAndKeepsTheRotation)
{
    // Middle axis and first-applied axis per order.
    const int middle[6] = {1, 2, 2, 0, 0, 1};
    const int first[6] = {0, 0, 1, 1, 2, 2};
    for (int order = 0; order < kRotationOrderCount; ++order)
        for (float sign : {1.0f, -1.0f})
        {
            Vector3f e(0.4f, -0.7f, 1.1f);
            e[middle[order]] = sign * kPI / 2;
            Quaternionf q = EulerToQuaternion(e, order);
            Vector3f locked = QuaternionToEuler(q, order);
            EXPECT_EQ(locked[first[order]], 0.0f) << order;
            EXPECT_NEAR(AngleDistance(locked[middle[order]], e[middle[order]]), 0.0f, 2e-3f) << order;
            EXPECT_TRUE(SameRotation(EulerToQuaternion(locked, order), q, 1e-3f)) << "order " << order;
        }
}

TEST(EulerAngles, SmallNegativeAngleIsNotWrapped)
{
    Quaternionf q(std::sin(-0.000025f), 0.0f, 0.0f, std::cos(-0.000025f));
    Vector3f e = QuaternionToEuler(q, kOrderZXY);
    EXPECT_NEAR(e.x, -0.00005f, 1e-9f);
    EXPECT_EQ(e.y, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
    // A larger negative angle is brought into [0, 2π).
    Vector3f wrapped = QuaternionToEuler(EulerToQuaternion(Vector3f(-0.5f, 0, 0), kOrderZXY), kOrderZXY);
    EXPECT_NEAR(wrapped.x, kTwoPI - 0.5f, 1e-5f);
}
