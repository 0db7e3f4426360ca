#include <vector>
#include "Runtime/GraphicsDevice/GLES/UniformCacheGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

// Recording wrappers in place of the uniform entry points: the calls the cache lets through.
struct UniformCall
{
    int components;
    bool integer;
    GLint location;
    float f[4];
    GLint i[4];
};
std::vector<UniformCall> g_Calls;
template<int N>
void GL_APIENTRY RecordFloat(GLint location, GLsizei, const GLfloat* v)
{
    UniformCall call{N, false, location, {}, {}};
    for (int k = 0; k < N; ++k)
        call.f[k] = v[k];
    g_Calls.push_back(call);
}
template<int N>
void GL_APIENTRY RecordInt(GLint location, GLsizei, const GLint* v)
{
    UniformCall call{N, true, location, {}, {}};
    for (int k = 0; k < N; ++k)
        call.i[k] = v[k];
    g_Calls.push_back(call);
}

class UniformCacheGLES : public BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Saved = Api().gl;
        EntryPointsGLES& gl = Api().gl;
        gl.glUniform1fv = &RecordFloat<1>;
        gl.glUniform2fv = &RecordFloat<2>;
        gl.glUniform3fv = &RecordFloat<3>;
        gl.glUniform4fv = &RecordFloat<4>;
        gl.glUniform1iv = &RecordInt<1>;
        gl.glUniform2iv = &RecordInt<2>;
        gl.glUniform3iv = &RecordInt<3>;
        gl.glUniform4iv = &RecordInt<4>;
        g_Calls.clear();
    }
    void TearDown() override
    {
        GlslUniformCache::Free(m_Cache);
        if (m_Device != nullptr)
            Api().gl = m_Saved;
        BackEndTest::TearDown();
    }
    EntryPointsGLES m_Saved;
    GlslUniformCache m_Cache;
};

TEST_P(UniformCacheGLES, SizedByTheHighestSingleVectorLocation)
{
    GpuProgramParameters none;
    none.AddMatrixParam(9, kShaderParamFloat, "m", 4, 4, -1);    // matrices do not count
    none.AddVectorParam("arr", 12, kShaderParamFloat, 0, -1, 3);  // nor arrays
    GlslUniformCache::Create(m_Cache, none);
    EXPECT_EQ(m_Cache.count, 0u);
    EXPECT_EQ(m_Cache.values, nullptr);

    GpuProgramParameters some;
    some.AddVectorParam("a", 2, kShaderParamFloat, 4, -1);
    some.AddVectorParam("b", 5, kShaderParamInt, 1, -1);
    some.AddMatrixParam(30, kShaderParamFloat, "m", 4, 4, -1);
    GlslUniformCache::Create(m_Cache, some);
    ASSERT_EQ(m_Cache.count, 6u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m_Cache.values) % 16, 0u);
    for (uint32_t w = 0; w < 6 * 4; ++w)
        EXPECT_EQ(m_Cache.values[w], 0xFFFFFFFFu);
    GlslUniformCache::Free(m_Cache);
    EXPECT_EQ(m_Cache.count, 0u);
    EXPECT_EQ(m_Cache.values, nullptr);
}

TEST_P(UniformCacheGLES, UnchangedValuesAreNotSentAgain)
{
    GpuProgramParameters parameters;
    parameters.AddVectorParam("v", 3, kShaderParamFloat, 2, -1);
    GlslUniformCache::Create(m_Cache, parameters);
    const float a[4] = {1, 2, 3, 4};
    const float onlyFourthDiffers[4] = {1, 2, 3, 99};
    const float b[4] = {1, 5, 3, 4};
    SetCachedUniform2(m_Cache, kShaderParamFloat, 3, a);
    SetCachedUniform2(m_Cache, kShaderParamFloat, 3, a);
    SetCachedUniform2(m_Cache, kShaderParamFloat, 3, onlyFourthDiffers);  // beyond the two components
    ASSERT_EQ(g_Calls.size(), 1u);
    EXPECT_EQ(g_Calls[0].components, 2);
    EXPECT_EQ(g_Calls[0].location, 3);
    EXPECT_EQ(g_Calls[0].f[1], 2.0f);
    SetCachedUniform2(m_Cache, kShaderParamFloat, 3, b);
    ASSERT_EQ(g_Calls.size(), 2u);
    EXPECT_EQ(g_Calls[1].f[1], 5.0f);
    // -0.0 and 0.0 are different bit patterns: the cache compares bits, so both are sent.
    const float zero[4] = {0.0f}, negativeZero[4] = {-0.0f};
    SetCachedUniform1(m_Cache, kShaderParamFloat, 0, zero);
    SetCachedUniform1(m_Cache, kShaderParamFloat, 0, negativeZero);
    EXPECT_EQ(g_Calls.size(), 4u);
}

TEST_P(UniformCacheGLES, IntegerTypesAreTruncatedTowardZero)
{
    GpuProgramParameters parameters;
    parameters.AddVectorParam("i", 1, kShaderParamInt, 4, -1);
    GlslUniformCache::Create(m_Cache, parameters);
    const float values[4] = {2.9f, -2.9f, 1e20f, -1e20f};
    SetCachedUniform4(m_Cache, kShaderParamBool, 1, values);
    ASSERT_EQ(g_Calls.size(), 1u);
    EXPECT_TRUE(g_Calls[0].integer);
    EXPECT_EQ(g_Calls[0].i[0], 2);
    EXPECT_EQ(g_Calls[0].i[1], -2);
    EXPECT_EQ(g_Calls[0].i[2], 2147483647);  // out-of-range values clamp instead of overflowing
    EXPECT_EQ(g_Calls[0].i[3], -2147483647 - 1);
}

TEST_P(UniformCacheGLES, LocationsOutsideTheCacheAreRefused)
{
    GpuProgramParameters parameters;
    parameters.AddVectorParam("v", 1, kShaderParamFloat, 4, -1);
    GlslUniformCache::Create(m_Cache, parameters);
    const float v[4] = {1, 1, 1, 1};
    SetCachedUniform4(m_Cache, kShaderParamFloat, 2, v);
    SetCachedUniform4(m_Cache, kShaderParamFloat, -7, v);
    EXPECT_EQ(glestest::g_Errors, 2);
    SetCachedUniform4(m_Cache, kShaderParamFloat, -1, v);  // a uniform the driver dropped: quietly nothing
    EXPECT_EQ(glestest::g_Errors, 2);
    EXPECT_TRUE(g_Calls.empty());
}

INSTANTIATE_TEST_SUITE_P(API, UniformCacheGLES, ::testing::Values(3, 2));
}
