#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Runtime/Graphics/Shaders/ShaderTimeValues.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

TEST(ShaderTimeValues, TimeVectorsAtTen)
{
    BuiltinShaderParams block;
    InitBuiltinParamsBlock(block);
    WriteShaderTimeValues(block, 10.0f, 0.02f, 0.03f, false);
    const float* time = block.GetVector(70);
    EXPECT_FLOAT_EQ(time[0], 0.5f);
    EXPECT_FLOAT_EQ(time[1], 10.0f);
    EXPECT_FLOAT_EQ(time[2], 20.0f);
    EXPECT_FLOAT_EQ(time[3], 30.0f);
    EXPECT_FLOAT_EQ(block.GetVector(73)[0], std::fmod(10.0f, 3.14159274f));
    EXPECT_NEAR(block.GetVector(73)[0], 0.575222f, 1e-5f);
    EXPECT_FLOAT_EQ(block.GetVector(71)[3], std::sin(10.0f));
    EXPECT_FLOAT_EQ(block.GetVector(72)[0], std::cos(10.0f / 8.0f));
    EXPECT_FLOAT_EQ(block.GetVector(84)[0], 0.5f);  // gamma grey
    WriteShaderTimeValues(block, 10.0f, 0.02f, 0.03f, true);
    EXPECT_FLOAT_EQ(block.GetVector(84)[0], 0.214041144f);
    EXPECT_FLOAT_EQ(block.GetVector(86)[3], 1.0f);
}

TEST(ShaderTimeValues, DeltasStayWithinTheirBounds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float delta; float expected; };
    const Case cases[] = {{-1.0f, 0.005f}, {0.0f, 0.005f}, {1e9f, 0.2f}, {nan, 0.005f},
                          {std::numeric_limits<float>::infinity(), 0.2f}, {0.05f, 0.05f}};
    for (const Case& c : cases)
    {
        BuiltinShaderParams block;
        WriteShaderTimeValues(block, 1.0f, c.delta, c.delta, false);
        const float* delta = block.GetVector(74);
        EXPECT_FLOAT_EQ(delta[0], c.expected) << c.delta;
        EXPECT_FLOAT_EQ(delta[1], 1.0f / c.expected) << c.delta;
        EXPECT_FLOAT_EQ(delta[2], c.expected) << c.delta;
        EXPECT_GE(delta[3], 5.0f);
        EXPECT_LE(delta[3], 200.0f);
    }
}
