#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GraphicsDevice/GLES/EnumTranslationGLES.h"
#include "Runtime/GraphicsDevice/GLES/FormatTableGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
constexpr uint32_t U = kGLESUnsupported;

struct Table
{
    const char* name;
    uint32_t (*lookup)(int32_t);
    std::vector<uint32_t> values;  // by engine value
};

TEST(EnumTranslationGLES, EveryEngineValueMapsToItsGLValue)
{
    const Table tables[] = {
        {"buffer target", &GLESBufferTargetValue,
         {GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER, GL_COPY_WRITE_BUFFER, GL_COPY_READ_BUFFER, GL_PIXEL_PACK_BUFFER,
          GL_PIXEL_UNPACK_BUFFER, GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER, 0x80EE, 0x9192,
          GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER, GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER}},
        {"compare function", &GLESCompareFunction,
         {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS}},
        {"stencil operation", &GLESStencilOperation,
         {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP}},
        {"blend factor", &GLESBlendFactor,
         {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
          GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA}},
        {"blend equation", &GLESBlendEquation,
         {0x8006, 0x800A, 0x800B, 0x8007, 0x8008, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U,
          0x9294, 0x9295, 0x9296, 0x9297, 0x9298, 0x9299, 0x929A, 0x929B, 0x929C, 0x929E, 0x92A0, 0x92AD,
          0x92AE, 0x92AF, 0x92B0}},
        {"topology", &GLESTopology, {GL_TRIANGLES, GL_TRIANGLE_STRIP, U, GL_LINES, GL_LINE_STRIP, GL_POINTS}},
        {"capability", &GLESCapabilityValue,
         {0x0BE2, 0x0BF2, 0x0B44, 0x92E0, 0x8242, 0x864F, 0x0B71, 0x0BD0, 0x8DB9, 0x0B20, 0x809D, 0x8037, 0x2A02,
          0x2A01, 0x0B41, 0x8F9D, 0x8D69, 0x8C89, 0x809E, 0x809F, 0x80A0, 0x8C36, 0x8E51, 0x0C11, 0x0B90, 0x884F,
          0x8642}},
        {"memory barrier", &GLESBarrierBit,
         {0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000}},
        {"usage hint", &GLESBufferUsageHint,
         {GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW, GL_STATIC_COPY, GL_STATIC_DRAW, GL_DYNAMIC_DRAW,
          GL_STREAM_DRAW, GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW}},
    };
    for (const Table& table : tables)
    {
        SCOPED_TRACE(table.name);
        for (size_t i = 0; i < table.values.size(); ++i)
            EXPECT_EQ(table.lookup(int32_t(i)), table.values[i]) << "engine value " << i;
        EXPECT_EQ(table.lookup(-1), kGLESOutOfTable);
        EXPECT_EQ(table.lookup(int32_t(table.values.size())), kGLESOutOfTable);
        EXPECT_EQ(table.lookup(0x7FFFFFFF), kGLESOutOfTable);
    }
    EXPECT_EQ(int32_t(kGLESCapCount), 27);
    EXPECT_EQ(GLESCapabilityValue(kGLESCapScissorTest), GLenum(GL_SCISSOR_TEST));
    EXPECT_EQ(GLESCapabilityValue(kGLESCapProgramPointSize), 0x8642u);
}

TEST(EnumTranslationGLES, UploadTargetOfEachUsageFollowsTheDriverFlags)
{
    GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    const GraphicsCapsGLES saved = g;
    struct Case { bool ownTarget, copyBuffer; uint32_t vertex, index, other; };
    const Case cases[] = {
        {false, true, kGLESTargetCopyWrite, kGLESTargetCopyWrite, kGLESTargetCopyWrite},
        {false, false, kGLESTargetArray, kGLESTargetElementArray, kGLESTargetArray},
        {true, true, kGLESTargetArray, kGLESTargetElementArray, kGLESTargetCopyWrite},
        {true, false, kGLESTargetArray, kGLESTargetElementArray, kGLESTargetArray},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "own " << c.ownTarget << " copy " << c.copyBuffer);
        g.bindBuffersToOwnTarget = c.ownTarget;
        g.hasCopyBuffer = c.copyBuffer;
        for (int32_t usage : {0, 1, 2})
            EXPECT_EQ(GLESBufferUploadTarget(usage), c.vertex) << usage;
        for (int32_t usage : {4, 5, 6})
            EXPECT_EQ(GLESBufferUploadTarget(usage), c.index) << usage;
        for (int32_t usage : {3, 7, 8, 9, 10})
            EXPECT_EQ(GLESBufferUploadTarget(usage), c.other) << usage;
        EXPECT_EQ(GLESBufferUploadTarget(11), kGLESOutOfTable);
        EXPECT_EQ(GLESBufferUploadTarget(-1), kGLESOutOfTable);
    }
    g = saved;
}

TEST(EnumTranslationGLES, VertexComponentTypesAreMadeOncePerProcess)
{
    InitGLESVertexComponentTypes(2);
    const uint32_t half = GLESVertexComponentType(1);
    EXPECT_TRUE(half == GL_HALF_FLOAT || half == GL_HALF_FLOAT_OES);
    InitGLESVertexComponentTypes(half == GL_HALF_FLOAT ? 1 : 2);  // a later level changes nothing
    EXPECT_EQ(GLESVertexComponentType(1), half);
    EXPECT_EQ(GLESVertexComponentType(0), GLenum(GL_FLOAT));
    EXPECT_EQ(GLESVertexComponentType(2), GLenum(GL_UNSIGNED_BYTE));
    EXPECT_EQ(GLESVertexComponentType(3), GLenum(GL_BYTE));
    EXPECT_EQ(GLESVertexComponentType(4), GLenum(GL_UNSIGNED_INT));
    EXPECT_EQ(GLESVertexComponentType(5), kGLESOutOfTable);
}

TEST(EnumTranslationGLES, BlendAndStencilStatesCarryTheirGLValues)
{
    GfxBlendStateDesc blend;
    blend.srcBlend = 5;       // source alpha
    blend.dstBlend = 10;      // one minus source alpha
    blend.srcBlendAlpha = 1;
    blend.dstBlendAlpha = 0;
    blend.blendOp = 0;
    blend.blendOpAlpha = 4;   // max
    GfxBlendStateGLES gles{};
    ASSERT_TRUE(MakeBlendStateGLES(blend, gles));
    EXPECT_EQ(gles.srcFactor, GL_SRC_ALPHA);
    EXPECT_EQ(gles.dstFactor, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(gles.srcFactorAlpha, GL_ONE);
    EXPECT_EQ(gles.dstFactorAlpha, GL_ZERO);
    EXPECT_EQ(gles.colorEquation, GL_FUNC_ADD);
    EXPECT_EQ(gles.alphaEquation, GL_MAX);
    EXPECT_EQ(gles.equationKind, kGLESEquationMinMax);
    blend.blendOp = 21;  // multiply
    ASSERT_TRUE(MakeBlendStateGLES(blend, gles));
    EXPECT_EQ(gles.equationKind, kGLESEquationMinMax | kGLESEquationAdvanced);
    EXPECT_EQ(gles.colorEquation, 0x9294);
    blend.blendOp = 7;  // a logical operation: no GL ES equivalent
    EXPECT_FALSE(MakeBlendStateGLES(blend, gles));
    blend.blendOp = 0;
    blend.srcBlend = 11;
    EXPECT_FALSE(MakeBlendStateGLES(blend, gles));

    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 1;
    stencil.stencilFuncFront = 3;     // equal
    stencil.stencilPassOpFront = 2;   // replace
    stencil.stencilFailOpFront = 1;   // zero
    stencil.stencilZFailOpFront = 6;  // increment with wrap
    stencil.stencilFuncBack = 0;      // disabled: always
    stencil.stencilPassOpBack = 5;
    stencil.stencilFailOpBack = 7;
    stencil.stencilZFailOpBack = 4;
    GfxStencilStateGLES s{};
    ASSERT_TRUE(MakeStencilStateGLES(stencil, s));
    EXPECT_EQ(s.frontFunction, GL_EQUAL);
    EXPECT_EQ(s.frontPass, GL_REPLACE);
    EXPECT_EQ(s.frontFail, GL_ZERO);
    EXPECT_EQ(s.frontDepthFail, GL_INCR_WRAP);
    EXPECT_EQ(s.backFunction, GL_ALWAYS);
    EXPECT_EQ(s.backPass, GL_INVERT);
    EXPECT_EQ(s.backFail, GL_DECR_WRAP);
    EXPECT_EQ(s.backDepthFail, GL_DECR);
    stencil.stencilZFailOpBack = 8;
    EXPECT_FALSE(MakeStencilStateGLES(stencil, s));
}
}
