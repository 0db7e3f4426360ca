// Camera-facing strips: the builder's widths, side vectors, colours and texture coordinates, the
// colour keys, and (through a line renderer) the per-camera cache, the shared chunk and the draws.
#include <cmath>
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/Graphics/Renderers/StripTestSupport.h"

namespace
{
using namespace StripTest;

void ExpectPoint(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-5f) << what << " axis " << k;
}

std::vector<StripVertex> Build(const std::vector<Vector3f>& points, LineParameters parameters, const StripCamera& camera)
{
    std::vector<StripVertex> out(2 * points.size());
    parameters.output = out.data();
    parameters.worldToCamera = camera.worldToCamera;
    parameters.cameraToWorld = camera.cameraToWorld;
    BuildLineStrip(parameters, points.data(), uint32_t(points.size()));
    return out;
}

// Each case: points seen by a camera at (0, 0, 10) looking down -z, and the pairs' expected vertices.
struct StripCase
{
    const char* name;
    std::vector<Vector3f> points;
    float startWidth, endWidth;
    std::vector<Vector3f> vertices;
};

TEST(StripBuilder, PairsLieAcrossTheSegmentAndTheLineOfSightWithTheirWidths)
{
    const StripCase cases[] = {
        // Widths 2 to 0: the first pair 2 apart, the last together.
        {"tapering", {{0, 0, 0}, {4, 0, 0}}, 2.0f, 0.0f, {{0, -1, 0}, {0, 1, 0}, {4, 0, 0}, {4, 0, 0}}},
        // A segment straight at the camera has no side: both vertices on the point.
        {"towards the camera", {{0, 0, 0}, {0, 0, 5}}, 2.0f, 2.0f, {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}}},
        // Three collinear points: the middle pair takes the direction to the third, the last the
        // direction of the last segment.
        {"collinear", {{0, 0, 0}, {0, 2, 0}, {0, 6, 0}}, 2.0f, 2.0f,
         {{1, 0, 0}, {-1, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {1, 6, 0}, {-1, 6, 0}}},
        // A bend: the middle pair lies across the second segment, not along a mitre.
        {"bend", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 2.0f, 2.0f,
         {{0, -1, 0}, {0, 1, 0}, {3, 0, 0}, {1, 0, 0}, {3, 2, 0}, {1, 2, 0}}},
    };
    const StripCamera camera = CameraAt(Vector3f(0, 0, 10));
    for (const StripCase& c : cases)
    {
        LineParameters parameters;
        parameters.startWidth = c.startWidth;
        parameters.endWidth = c.endWidth;
        const std::vector<StripVertex> out = Build(c.points, parameters, camera);
        ASSERT_EQ(out.size(), c.vertices.size()) << c.name;
        for (size_t v = 0; v < out.size(); ++v)
            ExpectPoint(out[v].position, c.vertices[v], c.name);
    }
}

TEST(StripBuilder, ColoursAndTextureCoordinatesRunAlongTheStrip)
{
    LineParameters parameters;
    parameters.startColor = ColorRGBA32(255, 255, 255, 255);
    parameters.endColor = ColorRGBA32(0, 0, 0, 0);
    const std::vector<StripVertex> out = Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, parameters, CameraAt(Vector3f(0, 0, 10)));
    const uint8_t expected[3] = {255, 128, 0};  // the middle: truncate(0.5 * 255 + 0.5)
    for (int i = 0; i < 3; ++i)
        for (int v = 0; v < 2; ++v)
        {
            const StripVertex& vertex = out[size_t(2 * i + v)];
            EXPECT_EQ(vertex.color.r, expected[i]);
            EXPECT_EQ(vertex.color.g, expected[i]);
            EXPECT_EQ(vertex.color.b, expected[i]);
            EXPECT_EQ(vertex.color.a, expected[i]);
            EXPECT_EQ(vertex.uv.x, 0.5f * float(i));
            EXPECT_EQ(vertex.uv.y, v == 0 ? 1.0f : 0.0f);
        }
}

TEST(StripBuilder, ColourKeysAreEvenlySpacedWithEightBitWeights)
{
    const ColorRGBA32 keys[5] = {{0, 0, 0, 0}, {100, 0, 0, 255}, {200, 0, 0, 255}, {0, 40, 0, 255}, {255, 255, 255, 255}};
    struct KeyCase
    {
        uint32_t position;
        ColorRGBA32 expected;
    };
    const KeyCase cases[] = {
        {0, keys[0]},                           // key 0 itself
        {0x10000, keys[1]},                     // a quarter: key 1
        {0x8000, {50, 0, 0, 127}},              // half way from key 0 to key 1 (weight 128)
        {0x20000 + 0x4000, {150, 10, 0, 255}},  // a quarter of the way from key 2 to key 3 (weight 64)
        {262143, {254, 254, 254, 255}},         // the end: interval 3, weight 255, almost key 4
    };
    for (const KeyCase& c : cases)
    {
        const ColorRGBA32 got = EvaluatePackedColorKeys(keys, c.position);
        EXPECT_EQ(got.r, c.expected.r) << c.position;
        EXPECT_EQ(got.g, c.expected.g) << c.position;
        EXPECT_EQ(got.b, c.expected.b) << c.position;
        EXPECT_EQ(got.a, c.expected.a) << c.position;
    }
    // The builder takes the keys by truncate(t * 262143) when asked to.
    LineParameters parameters;
    std::memcpy(parameters.colorKeys, keys, sizeof(keys));
    parameters.useColorKeys = true;
    const std::vector<StripVertex> out = Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, parameters, CameraAt(Vector3f(0, 0, 10)));
    EXPECT_EQ(out[2].color.r, EvaluatePackedColorKeys(keys, 131071).r);
    EXPECT_EQ(out[4].color.g, 254);
}

TEST(StripBuilder, PackedChannelsSaturateAndRound)
{
    const ColorRGBA32 c = PackStripColor(-0.5f, 1.5f, 0.5f, std::nanf(""));
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 128);
    EXPECT_EQ(c.a, 0);
}

// Lines prepared and drawn on the recording device ------------------------------------------

class StripBatch : public RendererTest::RendererFixture
{
protected:
    LineRenderer& MakeLine(std::vector<Vector3f> points)
    {
        GameObject& gameObject = Make({"LineRenderer"});
        LineRenderer& line = *gameObject.QueryComponent<LineRenderer>();
        line.SetPositions(points.data(), uint32_t(points.size()));
        return line;
    }
    CurrentStripDevice m_Device;
};

TEST_F(StripBatch, StripIsBuiltOncePerCameraAndFrame)
{
    LineRenderer& line = MakeLine({{0, 0, 0}, {1, 0, 0}});
    LineRenderer* lines[] = {&line};
    const StripCamera camera = CameraAt(Vector3f(0, 0, 10));
    LineRenderer::PrepareGeometryBatch(lines, 1, camera);
    const uint32_t built = line.GetStripCache().chunk.id;
    ASSERT_NE(built, 0u);
    // Drawn twice for one camera: built once.
    LineRenderer::PrepareGeometryBatch(lines, 1, camera);
    EXPECT_EQ(line.GetStripCache().chunk.id, built);
    // Another camera's matrix or culling mask, or the next frame, builds again.
    LineRenderer::PrepareGeometryBatch(lines, 1, CameraAt(Vector3f(0, 1, 10)));
    const uint32_t second = line.GetStripCache().chunk.id;
    EXPECT_NE(second, built);
    LineRenderer::PrepareGeometryBatch(lines, 1, CameraAt(Vector3f(0, 1, 10), 1u));
    const uint32_t third = line.GetStripCache().chunk.id;
    EXPECT_NE(third, second);
    m_Device.AdvanceFrame(1);
    LineRenderer::PrepareGeometryBatch(lines, 1, CameraAt(Vector3f(0, 1, 10), 1u));
    EXPECT_NE(line.GetStripCache().chunk.id, third);
    EXPECT_EQ(line.GetStripCache().chunk.frame, 1u);
}

TEST_F(StripBatch, LinesPreparedTogetherShareAChunkAndOneDrawWithARangeEach)
{
    LineRenderer& a = MakeLine({{0, 0, 0}, {1, 0, 0}});
    LineRenderer& b = MakeLine({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    LineRenderer& single = MakeLine({{0, 0, 0}});
    LineRenderer* lines[] = {&a, &single, &b};
    const StripCamera camera = CameraAt(Vector3f(0, 0, 10));
    LineRenderer::PrepareGeometryBatch(lines, 3, camera);
    EXPECT_EQ(a.GetStripCache().chunk.id, b.GetStripCache().chunk.id);
    EXPECT_EQ(a.GetStripCache().firstVertexOffset, 0u);
    EXPECT_EQ(b.GetStripCache().firstVertexOffset, 48u * 2u);  // after a's two points
    EXPECT_EQ(single.GetStripCache().chunk.id, 0u);            // one point: no strip at all

    // b's vertices are the builder's.
    LineParameters parameters = b.GetParameters();
    const std::vector<StripVertex> expected = Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, parameters, camera);
    EXPECT_EQ(Bytes(CachedVertices(b.GetStripCache(), 6)), Bytes(expected));

    const BatchItem items[3] = {{Matrix4x4f(), &a, -1, 0, 0}, {Matrix4x4f(), &single, -1, 0, 0}, {Matrix4x4f(), &b, -1, 0, 0}};
    const uint32_t before = m_Device.GetFrameStats().drawBufferCalls;
    a.RenderMultiple(BatchDesc{items, 3, 0}, ChannelAssigns());
    EXPECT_EQ(m_Device.GetFrameStats().drawBufferCalls, before + 1);
    const auto& draws = m_Device.Buffer().GetDraws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[draws.size() - 2].vertexCount, 4u);
    EXPECT_EQ(draws.back().vertexCount, 6u);
    EXPECT_EQ(draws.back().topology, int32_t(kPrimitiveTriangleStrip));
    EXPECT_EQ(m_Device.GetWorldMatrix().m_Data[12], 0.0f);
}

TEST_F(StripBatch, StripsOfDifferentPreparationsAreDrawnFromTheirOwnChunks)
{
    LineRenderer& a = MakeLine({{0, 0, 0}, {1, 0, 0}});
    LineRenderer& b = MakeLine({{0, 0, 0}, {1, 0, 0}});
    LineRenderer* first[] = {&a};
    LineRenderer* second[] = {&b};
    LineRenderer::PrepareGeometryBatch(first, 1, CameraAt(Vector3f(0, 0, 10)));
    LineRenderer::PrepareGeometryBatch(second, 1, CameraAt(Vector3f(0, 0, 10)));
    ASSERT_NE(a.GetStripCache().chunk.id, b.GetStripCache().chunk.id);
    const BatchItem items[2] = {{Matrix4x4f(), &a, -1, 0, 0}, {Matrix4x4f(), &b, -1, 0, 0}};
    const uint32_t before = m_Device.GetFrameStats().drawBufferCalls;
    a.RenderMultiple(BatchDesc{items, 2, 0}, ChannelAssigns());
    // One draw per chunk: b's range is never read out of a's chunk.
    EXPECT_EQ(m_Device.GetFrameStats().drawBufferCalls, before + 2);
}

// A draw sets one property block: lines of one chunk share a draw only while their blocks hold the
// same values (0: no block; otherwise a block of its own holding that value).
TEST_F(StripBatch, StripsOfOneChunkShareADrawOnlyWithTheSameBlockValues)
{
    struct Case
    {
        const char* name;
        std::vector<int> blocks;
        uint32_t draws;
    };
    const Case cases[] = {
        {"no blocks", {0, 0, 0}, 1},
        {"a block between two without", {0, 1, 0}, 3},
        {"three blocks of one value", {1, 1, 1}, 1},
        {"blocks of two values", {1, 1, 2}, 2},
    };
    const int32_t tint = PropertyNameToID("_StripTint");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<LineRenderer*> lines;
        std::vector<BatchItem> items;
        for (int value : c.blocks)
        {
            LineRenderer& line = MakeLine({{0, 0, 0}, {1, 0, 0}});
            if (value != 0)
            {
                ShaderPropertySheet& block = line.GetWritablePropertySheet();
                block.SetVector(tint, Vector4f(float(value), 0, 0, 1));
                block.UpdateHash();
            }
            lines.push_back(&line);
            items.push_back(BatchItem{Matrix4x4f(), &line, -1, 0, 0});
        }
        LineRenderer::PrepareGeometryBatch(lines.data(), uint32_t(lines.size()), CameraAt(Vector3f(0, 0, 10)));
        const uint32_t before = m_Device.GetFrameStats().drawBufferCalls;
        lines[0]->RenderMultiple(BatchDesc{items.data(), int32_t(items.size()), 0}, ChannelAssigns());
        EXPECT_EQ(m_Device.GetFrameStats().drawBufferCalls, before + c.draws);
    }
}

TEST_F(StripBatch, DeviceWithoutDynamicMemoryBuildsAndDrawsNothing)
{
    LineRenderer& line = MakeLine({{0, 0, 0}, {1, 0, 0}});
    LineRenderer* lines[] = {&line};
    m_Device.Buffer().SetRefuseChunks(true);
    LineRenderer::PrepareGeometryBatch(lines, 1, CameraAt(Vector3f(0, 0, 10)));
    const size_t draws = m_Device.Buffer().GetDraws().size();
    line.Render(0, ChannelAssigns());
    EXPECT_EQ(m_Device.Buffer().GetDraws().size(), draws);
}

// The same lines built with 0 and with 4 workers give the same bytes.
class StripWorkers : public StripBatch, public testing::WithParamInterface<uint32_t>
{
};

std::vector<uint8_t> BuildManyLines(std::vector<LineRenderer*>& lines, uint32_t workers)
{
    JobWorkers scope(workers);
    LineRenderer::PrepareGeometryBatch(lines.data(), uint32_t(lines.size()), CameraAt(Vector3f(1, 2, 30)));
    std::vector<uint8_t> bytes;
    for (LineRenderer* line : lines)
    {
        const std::vector<uint8_t> one = Bytes(CachedVertices(line->GetStripCache(), line->GetDrawVertexCount()));
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

TEST_P(StripWorkers, JobWrittenBytesDoNotDependOnTheWorkers)
{
    std::vector<LineRenderer*> lines;
    for (int i = 0; i < 40; ++i)
    {
        std::vector<Vector3f> points;
        for (int p = 0; p < 2 + i % 7; ++p)
            points.push_back(Vector3f(float(i) + 0.5f * float(p), std::sin(float(p + i)), 0.25f * float(p)));
        LineRenderer& line = MakeLine(points);
        line.SetWidth(0.1f * float(i + 1), 0.05f);
        line.SetColors(ColorRGBA32(uint8_t(i * 5), 200, 10, 255), ColorRGBA32(0, uint8_t(i), 255, 0));
        lines.push_back(&line);
    }
    const std::vector<uint8_t> none = BuildManyLines(lines, 0);
    m_Device.AdvanceFrame(uint16_t(m_Device.GetDynamicVBO().GetFrame() + 1));
    const std::vector<uint8_t> some = BuildManyLines(lines, GetParam());
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(none, some);
}

INSTANTIATE_TEST_SUITE_P(Workers, StripWorkers, testing::Values(4u));
}
