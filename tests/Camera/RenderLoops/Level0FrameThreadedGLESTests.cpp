// Level0's frame as the player draws it (Level0Scene.h: the loaded scene's camera culled and
// rendered by the render manager's passes) on Mesa at OpenGL ES 3 and 2, once on the OpenGL ES
// device directly and once through a threaded client whose render thread drives that device
// (ThreadedGLESTestSupport.h): both are the frame the player tests expect of level0
// (CubeSceneFrame.h, computed from the scene's description), pixel for pixel the same, and flat:
// every pixel the background or a cube's colour.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "tests/Camera/Level0Scene.h"
#include "tests/Graphics/Shaders/ThreadedGLESTestSupport.h"
#include "tests/Player/Tests/CubeSceneFrame.h"

namespace
{
constexpr int32_t kWidth = 64, kHeight = 48;

class Level0FrameThreadedGLES : public glestest::ThreadedOrDirectTest
{
protected:
    static void SetUpTestSuite() { CameraRenderEnvironment::RegisterPlayerClassesOnce(); }

    // One frame: the level loaded on the device, its camera rendered, the back buffer read back
    // (top down), the frame presented. 7s where nothing was read.
    std::vector<uint8_t> DrawFrame(bool threaded)
    {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4, 7);
        GfxDevice* device = BeginScene(threaded, kWidth, kHeight);
        if (device != nullptr)
        {
            Level0Scene scene(kWidth, kHeight);
            EXPECT_TRUE(scene.IsReady());
            if (scene.IsReady())
            {
                device->BeginFrame();
                scene.RenderCameras();
                pixels = scene.ReadBackBuffer(*device);
                device->PresentFrame();
                device->EndFrame();
            }
        }
        EndScene();
        return pixels;
    }
};

// The pixels within one step per channel of an 8-bit colour.
size_t CountNear(const std::vector<uint8_t>& pixels, const ColorRGBA& color)
{
    const int want[3] = {ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b)};
    size_t count = 0;
    for (size_t at = 0; at + 3 < pixels.size(); at += 4)
        if (std::abs(pixels[at] - want[0]) <= 1 && std::abs(pixels[at + 1] - want[1]) <= 1 && std::abs(pixels[at + 2] - want[2]) <= 1)
            ++count;
    return count;
}
}

TEST_P(Level0FrameThreadedGLES, TheCameraDrawsTheExpectedFrameThreadedAndDirect)
{
    const CubeSceneFrame expected = ComputeCubeSceneFrame(kWidth, kHeight);
    ClearLogged();
    const std::vector<uint8_t> direct = DrawFrame(false);
    const std::vector<uint8_t> threaded = DrawFrame(true);
    EXPECT_EQ(Logged(), std::vector<std::string>());
    EXPECT_EQ(CountPixelsUnlikeTheFrame(expected, direct), 0u);
    EXPECT_EQ(CountPixelsUnlikeTheFrame(expected, threaded), 0u);
    const size_t flat = CountNear(direct, CubeScene::kBackground) + CountNear(direct, CubeScene::kCubes[0].color) +
                        CountNear(direct, CubeScene::kCubes[1].color);
    EXPECT_EQ(flat, direct.size() / 4) << "flat colours only, at the outlines too";
    EXPECT_TRUE(threaded == direct) << "the threaded frame differs from the direct one";
}

INSTANTIATE_TEST_SUITE_P(API, Level0FrameThreadedGLES, ::testing::Values(3, 2));
