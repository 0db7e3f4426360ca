// LineRenderer: a new line's values, SetPosition and its error, the bounds (without the width),
// lines in local space following their transform, the serialized form (its field order, the old
// field name, both byte orders) and the two script calls.
#include <algorithm>
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Renderers/RendererTransfer.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/Graphics/Renderers/StripTestSupport.h"

namespace
{
using namespace StripTest;

class LineRendererTest : public RendererTest::RendererFixture
{
protected:
    LineRenderer& MakeLine() { return *Make({"LineRenderer"}).QueryComponent<LineRenderer>(); }
};

int CountErrors(const LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.type == kLogTypeError && message.message.find(text) != std::string::npos;
    return count;
}

void ExpectVector(const Vector3f& a, const Vector3f& b)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(a[k], b[k]) << k;
}

TEST_F(LineRendererTest, NewLineHasTwoWhitePointsOfWidthOneInWorldSpace)
{
    LineRenderer& line = MakeLine();
    ASSERT_EQ(line.GetPositions().size(), 2u);
    ExpectVector(line.GetPositions()[0], Vector3f(0, 0, 0));
    ExpectVector(line.GetPositions()[1], Vector3f(0, 0, 1));
    EXPECT_EQ(line.GetParameters().startWidth, 1.0f);
    EXPECT_EQ(line.GetParameters().endWidth, 1.0f);
    for (const ColorRGBA32 c : {line.GetParameters().startColor, line.GetParameters().endColor})
        EXPECT_TRUE(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255);
    EXPECT_TRUE(line.GetUseWorldSpace());
    EXPECT_TRUE(line.IsRenderable());
}

TEST_F(LineRendererTest, SetPositionOutsideThePointsLogsAndStoresNothing)
{
    LineRenderer& line = MakeLine();
    Renderer::UpdatePendingRenderers(true);
    LogCapture log;
    for (int32_t index : {2, -1})
    {
        line.SetPosition(index, Vector3f(5, 5, 5));
        EXPECT_TRUE(line.IsPendingRegistration());
        EXPECT_TRUE(line.m_BoundsDirty);
        Renderer::UpdatePendingRenderers(true);
    }
    EXPECT_EQ(CountErrors(log, "LineRenderer.SetPosition index out of bounds!"), 2);
    ExpectVector(line.GetPositions()[0], Vector3f(0, 0, 0));
    ExpectVector(line.GetPositions()[1], Vector3f(0, 0, 1));
    line.SetPosition(1, Vector3f(7, 0, 0));
    ExpectVector(line.GetPositions()[1], Vector3f(7, 0, 0));
    EXPECT_EQ(CountErrors(log, "LineRenderer"), 2);
}

TEST_F(LineRendererTest, BoundsHoldThePointsAndNotTheWidth)
{
    LineRenderer& line = MakeLine();
    line.GetGameObject().GetTransform().SetPosition(Vector3f(0, 0, 4));
    const Vector3f points[2] = {{0, 0, 0}, {10, 0, 0}};
    line.SetPositions(points, 2);
    line.SetWidth(5.0f, 5.0f);
    ExpectVector(line.GetWorldAABB().m_Center, Vector3f(5, 0, 0));
    ExpectVector(line.GetWorldAABB().m_Extent, Vector3f(5, 0, 0));
    // World space: the local bounds are the world bounds seen from the transform.
    ExpectVector(line.GetLocalAABB().m_Center, Vector3f(5, 0, -4));
    // Local space: the points are carried by the transform.
    line.SetUseWorldSpace(false);
    ExpectVector(line.GetWorldAABB().m_Center, Vector3f(5, 0, 4));
    ExpectVector(line.GetLocalAABB().m_Center, Vector3f(5, 0, 0));
}

TEST_F(LineRendererTest, LocalSpaceLineFollowsItsTransformWithoutNewPoints)
{
    CurrentStripDevice device;
    LineRenderer& line = MakeLine();
    const Vector3f points[2] = {{0, 0, 0}, {1, 0, 0}};
    line.SetPositions(points, 2);
    line.SetUseWorldSpace(false);
    LineRenderer* lines[] = {&line};
    const StripCamera camera = CameraAt(Vector3f(0, 0, 10));
    LineRenderer::PrepareGeometryBatch(lines, 1, camera);
    const std::vector<StripVertex> before = CachedVertices(line.GetStripCache(), 4);
    line.GetGameObject().GetTransform().SetPosition(Vector3f(0, 3, 0));
    device.AdvanceFrame(1);
    LineRenderer::PrepareGeometryBatch(lines, 1, camera);
    const std::vector<StripVertex> after = CachedVertices(line.GetStripCache(), 4);
    for (size_t v = 0; v < 4; ++v)
    {
        EXPECT_FLOAT_EQ(after[v].position.x, before[v].position.x);
        EXPECT_FLOAT_EQ(after[v].position.y, before[v].position.y + 3.0f);
        EXPECT_FLOAT_EQ(after[v].position.z, before[v].position.z);
    }
}

TEST_F(LineRendererTest, StoredFormKeepsItsOrderReadsTheOldNameAndBothByteOrders)
{
    LineRenderer& source = MakeLine();
    const Vector3f points[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    source.SetPositions(points, 3);
    source.SetWidth(0.25f, 2.0f);
    source.SetColors(ColorRGBA32(0xFF, 0x00, 0x00, 0x80), ColorRGBA32(1, 2, 3, 4));
    source.SetUseWorldSpace(false);

    TypeTree tree;
    GenerateTypeTree(source, tree);
    std::vector<std::string> fields;
    TypeTreeIterator it = tree.Root().Children();
    for (; it; it = it.Next())
        fields.push_back(std::string(it.Name()) + ":" + it.Type());
    const std::vector<std::string> tail(fields.end() - 3, fields.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"m_Positions:vector", "m_Parameters:LineParameters", "m_UseWorldSpace:bool"}));
    std::vector<std::string> parameterFields;
    TypeTreeIterator parametersNode = tree.Root().Children();
    while (parametersNode && std::string(parametersNode.Name()) != "m_Parameters")
        parametersNode = parametersNode.Next();
    ASSERT_TRUE(parametersNode);
    EXPECT_EQ(parametersNode.GetNode().m_MetaFlag & 0x800, 0x800);
    for (TypeTreeIterator child = parametersNode.Children(); child; child = child.Next())
        parameterFields.push_back(std::string(child.Name()) + ":" + child.Type());
    EXPECT_EQ(parameterFields, (std::vector<std::string>{"startWidth:float", "endWidth:float", "m_StartColor:ColorRGBA", "m_EndColor:ColorRGBA"}));

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes);
    auto expectCopy = [&](LineRenderer& copy) {
        ASSERT_EQ(copy.GetPositions().size(), 3u);
        ExpectVector(copy.GetPositions()[2], Vector3f(7, 8, 9));
        EXPECT_EQ(copy.GetParameters().startWidth, 0.25f);
        EXPECT_EQ(copy.GetParameters().endWidth, 2.0f);
        const ColorRGBA32 c = copy.GetParameters().startColor;
        EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 0 && c.a == 128);
        EXPECT_EQ(copy.GetParameters().endColor.b, 3);
        EXPECT_FALSE(copy.GetUseWorldSpace());
    };
    LineRenderer& streamed = MakeLine();
    ReadObjectFromVector(streamed, bytes);
    expectCopy(streamed);

    // The other byte order: every scalar reversed but the colours, whose bytes a file keeps in
    // the order r, g, b, a whatever its byte order.
    dynamic_array<uint8_t> big = bytes;
    MeshTest::SwapStream(tree, big);
    for (const uint8_t* colour : {(const uint8_t*)"\x80\x00\x00\xFF", (const uint8_t*)"\x04\x03\x02\x01"})
    {
        const uint8_t* at = std::search(big.begin(), big.end(), colour, colour + 4);
        ASSERT_NE(at, big.end());
        std::reverse(big.begin() + (at - big.begin()), big.begin() + (at - big.begin()) + 4);
    }
    LineRenderer& swapped = MakeLine();
    {
        MemoryCacheReader cacher(big);
        SwappedStreamedDataReader reader(kSwapEndianess, swapped.GetMemoryLabel());
        reader.SetupRead(cacher, 0, big.size());
        TransferObject(swapped, reader);
        reader.EndReading();
        EXPECT_FALSE(reader.IsOutOfBounds());
    }
    expectCopy(swapped);

    // A file written with the old name "m_WorldSpace".
    TypeTree old = tree;
    for (TypeTreeIterator field = old.Root().Children(); field; field = field.Next())
        if (std::string(field.Name()) == "m_UseWorldSpace")
            old.SetName(field, "m_WorldSpace");
    LineRenderer& renamed = MakeLine();
    ASSERT_TRUE(renamed.GetUseWorldSpace());
    {
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(0, renamed.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size(), old.Root());
        TransferObject(renamed, reader);
        reader.EndReading();
    }
    expectCopy(renamed);
}

TEST_F(LineRendererTest, AwakeMakesALineOfOnePointUnrenderable)
{
    LineRenderer& line = MakeLine();
    const Vector3f one(1, 1, 1);
    line.SetPositions(&one, 1);
    line.AwakeAfterLoad(0);
    EXPECT_FALSE(line.IsRenderable());
    const Vector3f two[2] = {{0, 0, 0}, {1, 0, 0}};
    line.SetPositions(two, 2);
    line.AwakeAfterLoad(0);
    EXPECT_TRUE(line.IsRenderable());
}

TEST_F(LineRendererTest, ScriptCallsSetTheWidthsAndAPoint)
{
    LineRenderer& line = MakeLine();
    ManagedObjectHeader* self = static_cast<ManagedObjectHeader*>(GetManagedWrapper(&line));
    ASSERT_NE(self, nullptr);
    LineRendererScriptBindings::INTERNAL_CALL_SetWidth(self, 0.5f, 3.0f);
    EXPECT_EQ(line.GetParameters().startWidth, 0.5f);
    EXPECT_EQ(line.GetParameters().endWidth, 3.0f);
    VexelEngine::Vector3 position{4.0f, 5.0f, 6.0f};
    LineRendererScriptBindings::INTERNAL_CALL_SetPosition(self, 0, &position);
    ExpectVector(line.GetPositions()[0], Vector3f(4, 5, 6));
    LogCapture log;
    LineRendererScriptBindings::INTERNAL_CALL_SetPosition(self, 9, &position);
    EXPECT_EQ(CountErrors(log, "LineRenderer.SetPosition index out of bounds!"), 1);
}

// Through the script class, which is the line's wrapper class: the widths in order and a point.
TEST_F(LineRendererTest, TheScriptLineRendererWrapsTheLineAndReachesItsCalls)
{
    LineRenderer& line = MakeLine();
    auto* self = reinterpret_cast<VexelEngine::LineRenderer_Instance*>(GetManagedWrapper(&line));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->klass, &VexelEngine::LineRenderer_Class);
    VexelEngine::LineRenderer_SetWidth(self, 0.25f, 2.0f, nullptr);
    EXPECT_EQ(line.GetParameters().startWidth, 0.25f);
    EXPECT_EQ(line.GetParameters().endWidth, 2.0f);
    VexelEngine::LineRenderer_SetPosition(self, 1, VexelEngine::Vector3{7.0f, 8.0f, 9.0f}, nullptr);
    ExpectVector(line.GetPositions()[1], Vector3f(7, 8, 9));
    ExpectVector(line.GetPositions()[0], Vector3f(0, 0, 0));
}
}
