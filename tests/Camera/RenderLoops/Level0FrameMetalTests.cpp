// Level0's frame as the player draws it (Level0Scene.h: the loaded scene's camera culled and
// rendered by the render manager's passes) on the Metal device over the stand-in and on the OpenGL
// ES 3 device on Mesa. The Metal passes worked out on the CPU (RecordedFlatColorFrame.h) and the GL
// frame read back are each the frame the player tests expect of level0 (CubeSceneFrame.h, computed
// from the scene's description), and what the two devices hand their APIs is one draw list
// (DeviceDrawList.h): the two cubes, each the whole built-in cube through its own
// material's "Unlit/Color" pass, over the camera's clear.
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "tests/Camera/Level0Scene.h"
#include "tests/Graphics/Shaders/DeviceDrawList.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"
#include "tests/GraphicsDevice/Metal/RecordedFlatColorFrame.h"
#include "tests/Player/Tests/CubeSceneFrame.h"

namespace
{
class Level0FrameMetal : public MetalDeviceTest
{
protected:
    static void SetUpTestSuite() { CameraRenderEnvironment::RegisterPlayerClassesOnce(); }
};
}

TEST_F(Level0FrameMetal, TheCameraDrawsTheExpectedFrameWithTheDrawsOfTheGLESDevice)
{
    ASSERT_TRUE(EAGLIsAvailable());
    const CubeSceneFrame expected = ComputeCubeSceneFrame(kWidth, kHeight);
    ClearLogged();
    std::vector<drawlist::DrawRecord> metal, gles;
    {
        SetGfxDevice(device.get());
        Level0Scene scene(kWidth, kHeight);
        ASSERT_TRUE(scene.IsReady());
        Frame();
        MetalStandInClearRecording();
        scene.RenderCameras();
        FinishFrame();
        // The camera's clear is the back buffer pass's load action.
        ASSERT_FALSE(Passes().empty());
        EXPECT_EQ(Passes().front().colors[0].texture, color->metalTexture);
        EXPECT_EQ(Passes().front().colors[0].loadAction, kMetalLoadActionClear);
        const metaltest::FlatColorFrame drawn = metaltest::DrawRecordedFlatColorPasses(color->metalTexture);
        ASSERT_EQ(drawn.error, "");
        EXPECT_EQ(CountPixelsUnlikeTheFrame(expected, drawn.rgba), 0u);
        drawlist::ProgramLabels labels;
        labels.AddLoadedShaders();
        metal = drawlist::MetalDraws(labels);
        MetalStandInClearRecording();
    }
    SetGfxDevice(nullptr);
    {
        drawlist::GLESDrawListDevice gl(kWidth, kHeight);
        ASSERT_NE(gl.Device(), nullptr);
        Level0Scene scene(kWidth, kHeight);
        ASSERT_TRUE(scene.IsReady());
        gl.BeginRecording();
        gl.Device()->BeginFrame();
        scene.RenderCameras();
        const std::vector<uint8_t> pixels = scene.ReadBackBuffer(*gl.Device());
        gl.Device()->EndFrame();
        gl.EndRecording();
        EXPECT_EQ(CountPixelsUnlikeTheFrame(expected, pixels), 0u);
        drawlist::ProgramLabels labels;
        labels.AddLoadedShaders();
        gles = gl.Draws(labels);
    }
    EXPECT_EQ(Logged(), std::vector<std::string>());

    // One draw per cube, each the whole cube through its own material's pass.
    ASSERT_EQ(metal.size(), std::size(CubeScene::kCubes));
    EXPECT_EQ(drawlist::Describe(metal), drawlist::Describe(gles));
    Mesh* cube = MakeBuiltinCubeMesh();
    ASSERT_NE(cube, nullptr);
    const SubMesh subMesh = cube->GetSubMesh(0, false);
    Object::DeleteObject(cube);
    for (const drawlist::DrawRecord& draw : metal)
    {
        EXPECT_EQ(draw.pass, "Unlit/Color#0");
        EXPECT_EQ(draw.topology, "triangles");
        EXPECT_EQ(draw.firstIndex, subMesh.firstByte / 2);
        EXPECT_EQ(draw.indexCount, subMesh.indexCount);
        EXPECT_EQ(draw.depthTest, "lessequal");
        EXPECT_TRUE(draw.depthWrite);
        EXPECT_EQ(draw.cull, "back");
        EXPECT_EQ(draw.blend, "off");
    }
}
