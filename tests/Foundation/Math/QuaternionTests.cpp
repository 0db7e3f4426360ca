#include <random>
#include "Runtime/Foundation/Math/Quaternion.h"
#include "tests/Foundation/Math/MathTestHelpers.h"

namespace
{
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    Vector3f a = Normalize(axis);
    float s = std::sin(angle * 0.5f);
    return Quaternionf(a.x * s, a.y * s, a.z * s, std::cos(angle * 0.5f));
}

Quaternionf RandomUnitQuaternion(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    return Normalize(Quaternionf(d(rng), d(rng), d(rng), d(rng)));
}
} // namespace

TEST(Quaternion, ProductMatchesGlmAndBActsFirst)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 50; ++i)
    {
        Quaternionf a = RandomUnitQuaternion(rng), b = RandomUnitQuaternion(rng), c = RandomUnitQuaternion(rng);
        EXPECT_TRUE(QuaternionNear(a * b, FromGlm(ToGlm(a) * ToGlm(b)), 1e-6f));
        Quaternionf abc;
        QuaternionMultiply(a, b, c, abc);
        EXPECT_TRUE(QuaternionNear(abc, FromGlm(ToGlm(a) * ToGlm(b) * ToGlm(c)), 1e-5f));

        Vector3f v(0.3f, -1.2f, 2.0f);
        glm::vec3 g = ToGlm(a) * (ToGlm(b) * glm::vec3(v.x, v.y, v.z));
        EXPECT_TRUE(Vector3Near(RotateVectorByQuat(a * b, v), Vector3f(g.x, g.y, g.z), 1e-5f));
    }
    // 90° about Z takes X to Y.
    EXPECT_TRUE(Vector3Near(RotateVectorByQuat(AxisAngle({0, 0, 1}, kPI / 2), {1, 0, 0}), {0, 1, 0}, 1e-6f));
}

TEST(Quaternion, SlerpEndsAndOppositeInputs)
{
    Quaternionf a = AxisAngle({0, 1, 0}, 0.3f);
    Quaternionf b = AxisAngle({1, 0, 1}, 2.0f);
    EXPECT_TRUE(QuaternionNear(QuaternionSlerp(a, b, 0.0f), a, 1e-6f));
    EXPECT_TRUE(QuaternionNear(QuaternionSlerp(a, b, 1.0f), Dot(a, b) < 0 ? -b : b, 1e-6f));
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_TRUE(QuaternionNear(QuaternionSlerp(a, -a, t), a, 1e-6f)) << t;
    // Negative dot product takes the shorter arc: the end is -b.
    Quaternionf c = -AxisAngle({0, 1, 0}, 0.5f);
    EXPECT_TRUE(QuaternionNear(QuaternionSlerp(a, c, 1.0f), -c, 1e-6f));
}

TEST(Quaternion, SlerpLinearAboveDot095SineWeightedBelow)
{
    struct Case
    {
        float dot;
        bool linear;
    };
    for (Case c : {Case{0.96f, true}, Case{0.9f, false}, Case{0.2f, false}})
    {
        // Two rotations about Y whose dot product is c.dot.
        Quaternionf a = Quaternionf::identity();
        Quaternionf b = AxisAngle({0, 1, 0}, 2.0f * std::acos(c.dot));
        ASSERT_NEAR(Dot(a, b), c.dot, 1e-6f);
        for (float t : {0.25f, 0.5f, 0.8f})
        {
            Quaternionf r = QuaternionSlerp(a, b, t);
            EXPECT_NEAR(Magnitude(r), 1.0f, 1e-6f);
            Quaternionf expected = FromGlm(glm::slerp(ToGlm(a), ToGlm(b), t));
            EXPECT_TRUE(QuaternionNear(r, expected, c.linear ? 1e-3f : 1e-6f)) << c.dot << " " << t;
            if (c.linear)
            {
                Quaternionf lerp = a + (b - a) * t;
                EXPECT_TRUE(QuaternionNear(r, lerp / Magnitude(lerp), 1e-7f));
            }
        }
    }
}
