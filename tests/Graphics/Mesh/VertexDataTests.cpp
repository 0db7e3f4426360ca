#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"

namespace
{
    const uint32_t kPositionNormalUV = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);

    // One channel of dimension components converted from the source format into the destination.
    std::vector<uint8_t> Convert(ShaderChannel channel, const void* source, uint8_t sourceFormat, uint8_t sourceDimension,
                                 uint8_t destinationFormat, uint8_t destinationDimension)
    {
        VertexData from, to;
        from.InitExternal(const_cast<void*>(source), 1, channel, sourceFormat, sourceDimension);
        std::vector<uint8_t> out(size_t(destinationDimension) * GetChannelFormatSize(destinationFormat), 0xCD);
        to.InitExternal(out.data(), 1, channel, destinationFormat, destinationDimension);
        CopyChannels(1, 1u << channel, from, to);
        return out;
    }

    std::vector<float> Floats(const std::vector<uint8_t>& bytes)
    {
        std::vector<float> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return out;
    }
}

TEST(VertexDataLayout, AddingNormalsToPositionsInterleavesThemInStreamZero)
{
    VertexData vd;
    vd.Resize(3, 1u << kShaderChannelVertex, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    vd.Resize(3, 1u << kShaderChannelNormal, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    EXPECT_EQ(vd.GetStream(0).stride, 24);
    EXPECT_EQ(vd.GetChannel(kShaderChannelVertex).offset, 0);
    EXPECT_EQ(vd.GetChannel(kShaderChannelNormal).offset, 12);
    EXPECT_EQ(vd.GetDataSize(), 72u);
}

TEST(VertexDataLayout, SkinnedMasksSplitPositionsAndTexCoordsIntoAlignedStreams)
{
    VertexData vd;
    vd.Resize(10, kPositionNormalUV, 0, kSkinnedStreamMasks, kDefaultChannelFormats);
    EXPECT_EQ(vd.GetStream(0).stride, 24);
    EXPECT_EQ(vd.GetStream(0).offset, 0u);
    EXPECT_EQ(vd.GetStream(1).stride, 8);
    EXPECT_EQ(vd.GetStream(1).offset, 240u);
    EXPECT_EQ(vd.GetDataSize(), 320u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vd.GetDataPtr()) % 32, 0u);

    // 5 vertices: stream 0 ends at 120, so stream 1 starts at the next multiple of 16.
    vd.Resize(5, 0, 0, kSkinnedStreamMasks, kDefaultChannelFormats);
    EXPECT_EQ(vd.GetStream(1).offset, 128u);
}

TEST(VertexDataLayout, ResizeKeepsTheSurvivingVerticesInOneAndInTwoStreams)
{
    for (const uint32_t* masks : {kDefaultStreamMasks, kSkinnedStreamMasks})
    {
        VertexData vd;
        vd.Resize(4, kPositionNormalUV, 0, masks, kDefaultChannelFormats);
        StrideIterator<Vector3f> p = vd.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
        StrideIterator<Vector2f> uv = vd.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0, kChannelFormatFloat, 2);
        for (int i = 0; i < 4; ++i)
        {
            p[i] = Vector3f(float(i), 1, 2);
            uv[i] = Vector2f(float(i) * 0.5f, 7);
        }
        vd.Resize(2, 0, 0, masks, kDefaultChannelFormats);
        p = vd.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
        uv = vd.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0, kChannelFormatFloat, 2);
        ASSERT_FALSE(p.IsNull());
        EXPECT_EQ(p[1].x, 1.0f);
        EXPECT_EQ(uv[1].x, 0.5f);
        EXPECT_EQ(uv[1].y, 7.0f);
        vd.Resize(0, 0, 0, masks, kDefaultChannelFormats);
        EXPECT_EQ(vd.GetDataPtr(), nullptr);
        EXPECT_EQ(vd.GetChannelMask(), kPositionNormalUV);
    }
}

TEST(VertexDataConversion, FloatToNormalisedBytesRoundsAndClamps)
{
    const float source[3] = {0.5f, -2.0f, 3.0f};
    EXPECT_EQ(Convert(kShaderChannelNormal, source, kChannelFormatFloat, 3, kChannelFormatColor, 3), (std::vector<uint8_t>{128, 0, 255}));
    const std::vector<uint8_t> bytes = Convert(kShaderChannelNormal, source, kChannelFormatFloat, 3, kChannelFormatByte, 3);
    EXPECT_EQ((std::vector<int8_t>(bytes.begin(), bytes.end())), (std::vector<int8_t>{64, -127, 127}));
    // The fill of a missing fourth component of a position is 1, which becomes the byte maximum.
    EXPECT_EQ(Convert(kShaderChannelVertex, source, kChannelFormatFloat, 3, kChannelFormatColor, 4)[3], 255);
}

TEST(VertexDataConversion, WideningFillsWWithOneForPositionsAndZeroElsewhere)
{
    const float source[3] = {1, 2, 3};
    EXPECT_EQ(Floats(Convert(kShaderChannelVertex, source, kChannelFormatFloat, 3, kChannelFormatFloat, 4)), (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ(Floats(Convert(kShaderChannelNormal, source, kChannelFormatFloat, 3, kChannelFormatFloat, 4)), (std::vector<float>{1, 2, 3, 0}));
    // Another format widened the same way: bytes to floats.
    const uint8_t colour[2] = {255, 51};
    EXPECT_EQ(Floats(Convert(kShaderChannelVertex, colour, kChannelFormatColor, 2, kChannelFormatFloat, 4)), (std::vector<float>{1, 0.2f, 0, 1}));
}

TEST(VertexDataConversion, HalfFloatsConvertExactly)
{
    struct Row { uint16_t half; float value; };
    const Row rows[] = {{0x3C00, 1.0f}, {0xC000, -2.0f}, {0x0001, 5.9604645e-08f}, {0x8000, -0.0f}, {0x7BFF, 65504.0f}, {0x3555, 0.33325195f}};
    for (const Row& row : rows)
    {
        const std::vector<float> out = Floats(Convert(kShaderChannelTexCoord0, &row.half, kChannelFormatFloat16, 1, kChannelFormatFloat, 1));
        EXPECT_EQ(out[0], row.value) << std::hex << row.half;
        EXPECT_EQ(std::signbit(out[0]), std::signbit(row.value));
    }
    EXPECT_TRUE(std::isinf(HalfToFloat(0x7C00)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
}

TEST(VertexDataConversion, UnsupportedPairLogsAndLeavesTheDestination)
{
    LogCapture log;
    const uint8_t source[2] = {1, 2};
    EXPECT_EQ(Convert(kShaderChannelTexCoord0, source, kChannelFormatColor, 2, kChannelFormatByte, 2), (std::vector<uint8_t>{0xCD, 0xCD}));
    EXPECT_EQ(MeshTest::CountErrors(log, "Unsupported conversion of vertex formats"), 1);
}

TEST(VertexDataLayout, DefaultValuesAndByteSwapTouchOnlyWhatTheyShould)
{
    VertexData vd;
    vd.Resize(2, (1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 0, kDefaultStreamMasks, kDefaultChannelFormats);
    vd.InitDefaultValues(1, 1, 0xFF);
    const uint8_t* colour = vd.GetChannelPointer(kShaderChannelColor);
    EXPECT_EQ(colour[0], 0);
    EXPECT_EQ(colour[vd.GetChannelStride(kShaderChannelColor)], 0xFF);
    StrideIterator<Vector3f> p = vd.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    p[0] = Vector3f(1, 0, 0);
    std::memset(vd.GetChannelPointer(kShaderChannelColor), 0x12, 1);
    vd.SwapEndianness();
    uint32_t word;
    std::memcpy(&word, &p[0].x, 4);
    EXPECT_EQ(word, 0x0000803Fu);
    EXPECT_EQ(vd.GetChannelPointer(kShaderChannelColor)[0], 0x12);
}
