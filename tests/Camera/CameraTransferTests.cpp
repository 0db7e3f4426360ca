// The camera's stored fields: defaults, the three readers, the old field name, the consistency
// repairs and what CopyFrom leaves alone; the keywords the class start-up registers.
#include <cstring>
#include <string>
#include <utility>
#include "Runtime/Camera/CameraTransfer.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Camera/CameraTestSupport.h"

namespace
{
    template<class Reader>
    bool ReadWith(Object& object, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(flags, object.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size());
        TransferObject(object, reader);
        reader.EndReading();
        return !reader.IsOutOfBounds();
    }

    bool MatchRead(Object& object, dynamic_array<uint8_t>& bytes, const TypeTree& stored)
    {
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(0, object.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
        TransferObject(object, reader);
        reader.EndReading();
        return !reader.IsOutOfBounds();
    }

    // The stream's values by width, in order (padding as single bytes), byte-swapped in place.
    bool SwapCameraStream(dynamic_array<uint8_t>& bytes)
    {
        const std::vector<size_t> sizes = {4, 8, 1, 1, 1, 1,           // game object, enabled, align
                                           4, 4, 4, 4, 4, 4, 4, 4, 4,  // clear flags, colour, rect
                                           4, 4, 4, 1, 1, 1, 1,        // near, far, field of view, orthographic
                                           4, 4, 4, 4, 4, 8, 4, 4,     // size, depth, mask, path, texture, display, eye
                                           1, 1, 1, 1, 4, 4, 1};       // HDR, occlusion, align, stereo
        size_t position = 0;
        for (size_t size : sizes)
        {
            if (position + size > bytes.size())
                return false;
            for (size_t i = 0; i < size / 2; ++i)
                std::swap(bytes[position + i], bytes[position + size - 1 - i]);
            position += size;
        }
        // The writer may close the object with alignment.
        return bytes.size() - position < 4;
    }

    void Customize(Camera& camera)
    {
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
        camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
        camera.SetNear(2.0f);
        camera.SetFar(300.0f);
        camera.SetFieldOfView(45.0f);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(7.5f);
        camera.SetDepth(3.0f);
        camera.SetCullingMask(0x00FF00F0u);
        camera.SetTargetDisplay(2);
        camera.SetHDR(true);
    }

    void ExpectCustomized(const Camera& camera, const std::string& reader)
    {
        SCOPED_TRACE(reader);
        EXPECT_EQ(uint32_t(Camera::kClearSolidColor), camera.GetClearFlags());
        EXPECT_EQ(ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f), camera.GetBackgroundColor());
        EXPECT_EQ(Rectf(0.5f, 0.0f, 0.5f, 1.0f), camera.GetNormalizedViewportRect());
        EXPECT_EQ(2.0f, camera.GetNearSetting());
        EXPECT_EQ(300.0f, camera.GetFarSetting());
        EXPECT_EQ(45.0f, camera.GetFieldOfView());
        EXPECT_TRUE(camera.GetOrthographic());
        EXPECT_EQ(7.5f, camera.GetOrthographicSize());
        EXPECT_EQ(3.0f, camera.GetDepth());
        EXPECT_EQ(0x00FF00F0u, camera.GetCullingMask());
        EXPECT_EQ(2, camera.GetTargetDisplay());
        EXPECT_EQ(3, camera.GetTargetEye());
        EXPECT_TRUE(camera.GetHDR());
        EXPECT_TRUE(camera.GetOcclusionCulling());
        EXPECT_EQ(0.022f, camera.GetStereoSeparation());
        EXPECT_EQ(10.0f, camera.GetStereoConvergence());
    }

    std::vector<std::string> FieldsOf(TypeTreeIterator parent)
    {
        std::vector<std::string> out;
        for (TypeTreeIterator it = parent.Children(); it; it = it.Next())
            out.push_back(std::string(it.Name()) + ":" + it.Type() + ":" + std::to_string(it.GetNode().m_MetaFlag & ~0xC000u));
        return out;
    }
}

TEST_F(CameraTest, DefaultsFollowTheTable)
{
    Camera& camera = NewBareCamera();
    EXPECT_EQ(1u, camera.GetClearFlags());
    EXPECT_EQ(ColorRGBA(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f), camera.GetBackgroundColor());
    EXPECT_EQ(Rectf(0.0f, 0.0f, 1.0f, 1.0f), camera.GetNormalizedViewportRect());
    EXPECT_EQ(0.3f, camera.GetNearSetting());
    EXPECT_EQ(1000.0f, camera.GetFarSetting());
    EXPECT_EQ(60.0f, camera.GetFieldOfView());
    EXPECT_FALSE(camera.GetOrthographic());
    EXPECT_EQ(5.0f, camera.GetOrthographicSize());
    EXPECT_EQ(0xFFFFFFFFu, camera.GetCullingMask());
    EXPECT_EQ(-1, camera.GetRenderingPathSetting());
    EXPECT_EQ(0, camera.GetTargetTextureID());
    EXPECT_EQ(0, camera.GetTargetDisplay());
    EXPECT_EQ(3, camera.GetTargetEye());
    EXPECT_FALSE(camera.GetHDR());
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_FALSE(camera.GetStereoMirrorMode());
}

// The player's class start-up gives the camera its keywords: the built-in HDR keyword keeps its
// index and the gamma keyword gets one of the new indices.
TEST_F(CameraTest, ClassStartUpRegistersTheCameraKeywords)
{
    EXPECT_EQ(ShaderKeywordMap::Create("VEXEL_HDR_ON"), 28);
    EXPECT_EQ(Camera::GetHDRKeyword(), 28);
    const int32_t gamma = Camera::GetColorSpaceGammaKeyword();
    ASSERT_GE(gamma, 32);
    EXPECT_STREQ(ShaderKeywordMap::GetName(gamma), "VEXEL_COLORSPACE_GAMMA");
}

TEST_F(CameraTest, StoredFieldsRoundTripThroughEveryReader)
{
    Camera& source = NewBareCamera();
    Customize(source);
    TypeTree tree;
    GenerateTypeTree(source, tree);
    EXPECT_STREQ("Camera", tree.Root().Type());
    EXPECT_EQ((std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601", "m_Enabled:UInt8:0", "m_ClearFlags:unsigned int:2048",
                                        "m_BackGroundColor:ColorRGBA:2048", "m_NormalizedViewPortRect:Rectf:0", "near clip plane:float:0",
                                        "far clip plane:float:0", "field of view:float:2048", "orthographic:bool:0",
                                        "orthographic size:float:0", "m_Depth:float:0", "m_CullingMask:BitField:0", "m_RenderingPath:int:0",
                                        "m_TargetTexture:PPtr<RenderTexture>:0", "m_TargetDisplay:int:0", "m_TargetEye:int:0",
                                        "m_HDR:bool:0", "m_OcclusionCulling:bool:0", "m_StereoConvergence:float:0",
                                        "m_StereoSeparation:float:0", "m_StereoMirrorMode:bool:0"}),
              FieldsOf(tree.Root()));
    TypeTreeIterator bits = TypeTree::FindNodeByPath(tree.Root(), "m_CullingMask.m_Bits");
    ASSERT_TRUE(bool(bits));
    EXPECT_EQ(0x400001u, bits.GetNode().m_MetaFlag & ~0xC000u);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes);
    dynamic_array<uint8_t> swapped(kMemTempAlloc);
    swapped.assign(bytes.begin(), bytes.end());
    ASSERT_TRUE(SwapCameraStream(swapped));

    Camera& streamed = NewBareCamera();
    ASSERT_TRUE(ReadWith<StreamedDataReader>(streamed, bytes, 0));
    ExpectCustomized(streamed, "streamed");
    Camera& fromSwapped = NewBareCamera();
    ASSERT_TRUE(ReadWith<SwappedStreamedDataReader>(fromSwapped, swapped, kSwapEndianess));
    ExpectCustomized(fromSwapped, "swapped");
    Camera& matched = NewBareCamera();
    ASSERT_TRUE(MatchRead(matched, bytes, tree));
    ExpectCustomized(matched, "type tree");
}

TEST_F(CameraTest, DataStoredUnderTheOldOrthographicNameLoads)
{
    Camera& source = NewBareCamera();
    source.SetOrthographic(true);
    source.SetOrthographicSize(2.5f);
    TypeTree tree;
    GenerateTypeTree(source, tree);
    TypeTreeIterator field = TypeTree::FindNodeByPath(tree.Root(), "orthographic");
    ASSERT_TRUE(bool(field));
    tree.SetName(field, "is ortho graphic");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes);

    Camera& read = NewBareCamera();
    ASSERT_TRUE(MatchRead(read, bytes, tree));
    EXPECT_TRUE(read.GetOrthographic());
    EXPECT_EQ(2.5f, read.GetOrthographicSize());
}

TEST_F(CameraTest, ConsistencyRepairsClipPlanesAndRenderingPath)
{
    const struct
    {
        bool orthographic;
        float nearIn, farIn;
        int pathIn;
        float nearOut, farOut;
        int pathOut;
    } cases[] = {
        {false, 0.0f, 1000.0f, 1, 0.01f, 1000.0f, 1}, // perspective near 0 becomes 0.01
        {true, 0.0f, 1000.0f, 1, 0.0f, 1000.0f, 1},   // orthographic keeps 0
        {false, 5.0f, 5.0f, 7, 5.0f, 5.01f, 3},       // far pushed past near; path clamped down
        {true, -2.0f, -3.0f, -4, -2.0f, -1.99f, -1},  // orthographic negative near kept; path up
        {false, 0.3f, 1000.0f, 2, 0.3f, 1000.0f, 2},
    };
    for (const auto& c : cases)
    {
        Camera& camera = NewBareCamera();
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearIn);
        camera.SetFar(c.farIn);
        // The path is only written by a load: go through the stream with a patched value.
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(camera, bytes);
        const size_t pathOffset = 12 + 4 + 4 + 16 + 16 + 12 + 4 + 8 + 4;
        ASSERT_LT(pathOffset + 4, bytes.size());
        std::memcpy(&bytes[pathOffset], &c.pathIn, 4);
        Camera& read = NewBareCamera();
        ASSERT_TRUE(ReadWith<StreamedDataReader>(read, bytes, 0));
        ASSERT_EQ(c.pathIn, read.GetRenderingPathSetting());
        read.CheckConsistency();
        EXPECT_EQ(c.nearOut, read.GetNearSetting()) << c.nearIn;
        EXPECT_FLOAT_EQ(c.farOut, read.GetFarSetting()) << c.farIn;
        EXPECT_EQ(c.pathOut, read.GetRenderingPathSetting()) << c.pathIn;
    }
}

TEST_F(CameraTest, CopyFromTakesTheViewButKeepsHDR)
{
    Camera& source = NewCamera("Source", 4.0f, Vector3f(1.0f, 2.0f, 3.0f));
    Customize(source);
    source.SetHDR(true);
    Camera& copy = NewCamera("Copy");
    copy.SetHDR(false);
    copy.CopyFrom(source);
    EXPECT_FALSE(copy.GetHDR());
    EXPECT_EQ(3.0f, copy.GetDepth());
    EXPECT_EQ(45.0f, copy.GetFieldOfView());
    EXPECT_EQ(0x00FF00F0u, copy.GetCullingMask());
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), copy.GetPosition());

    source.SetHDR(false);
    copy.SetHDR(true);
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.GetHDR());
}
