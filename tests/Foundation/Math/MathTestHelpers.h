// Tolerant comparisons and glm conversions shared by the math tests.
#pragma once
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

inline ::testing::AssertionResult Vector3Near(const Vector3f& a, const Vector3f& b, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                                 << b.y << ", " << b.z << ")";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult QuaternionNear(const Quaternionf& a, const Quaternionf& b, float tolerance)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                                 << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
    return ::testing::AssertionSuccess();
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const Quaternionf& a, const Quaternionf& b, float tolerance)
{
    if (QuaternionNear(a, b, tolerance) || QuaternionNear(a, -b, tolerance))
        return ::testing::AssertionSuccess();
    return QuaternionNear(a, b, tolerance);
}

inline ::testing::AssertionResult MatrixNear(const Matrix4x4f& a, const glm::mat4& b, float tolerance)
{
    const float* g = glm::value_ptr(b);
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - g[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m_Data[i] << " vs " << g[i];
    return ::testing::AssertionSuccess();
}

inline glm::mat4 ToGlm(const Matrix4x4f& m) { return glm::make_mat4(m.m_Data); }
inline glm::quat ToGlm(const Quaternionf& q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline Quaternionf FromGlm(const glm::quat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
