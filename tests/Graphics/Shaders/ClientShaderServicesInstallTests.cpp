// The shader layer's services to the threaded device client, and what they let the client do on
// Mesa: the builder's quad drawn with "Unlit/Color" over a clear, and level0's frame (its camera
// and two cubes), each once on the OpenGL ES device directly and once through a threaded client
// whose render thread drives that device, read back pixel for pixel.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Shaders/ClientShaderServicesInstall.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Threaded/ClientShaderServices.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "tests/Graphics/Shaders/Level0FrameDrawing.h"
#include "tests/Graphics/Shaders/ThreadedGLESTestSupport.h"

namespace
{
class ClientShaderServicesGLES : public glestest::ThreadedOrDirectTest
{
protected:
    enum Scene
    {
        kQuadScene,    // 16 x 8: the quad with one colour over the clear
        kLevel0Scene   // 64 x 48: level0's frame
    };
    static int32_t WidthOf(Scene scene) { return scene == kQuadScene ? 16 : 64; }
    static int32_t HeightOf(Scene scene) { return scene == kQuadScene ? 8 : 48; }

    // One frame: drawn, read back, presented.
    std::vector<uint8_t> DrawScene(bool threaded, Scene scene = kQuadScene)
    {
        const int32_t width = WidthOf(scene), height = HeightOf(scene);
        std::vector<uint8_t> pixels(size_t(width * height * 4), 7);
        GfxDevice* device = BeginScene(threaded, width, height);
        if (device == nullptr)
        {
            EndScene();
            return pixels;
        }
        const int32_t renderer = GetParam() == 3 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLES20;

        Tincture::ShaderErrorList errors;
        Tincture::ParsedShader* shader = Build("Unlit/Color", errors, renderer);
        EXPECT_NE(shader, nullptr);
        Mesh* quad = scene == kQuadScene ? MakeBuiltinQuadMesh() : MakeBuiltinCubeMesh();
        if (shader != nullptr && quad != nullptr && scene == kLevel0Scene)
        {
            device->BeginFrame();
            level0test::DrawLevel0Frame(*device, *shader, *quad, width, height);
            EXPECT_TRUE(device->ReadPixels(0, 0, width, height, pixels.data()));
            device->PresentFrame();
            device->EndFrame();
        }
        else if (shader != nullptr && quad != nullptr)
        {
            device->BeginFrame();
            device->SetViewport(RectInt{0, 0, 16, 8});
            device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
            Matrix4x4f identity;
            device->SetWorldMatrix(identity);
            device->SetViewMatrix(identity);
            device->SetProjectionMatrix(identity);
            ShaderPropertySheet material;
            material.SetVector(PropertyNameToID("_Color"), Vector4f(1.0f, 0.5f, 0.25f, 1.0f));
            GlobalShaderState context;
            Tincture::Pass* pass = shader->GetSubShader(0)->GetPass(0);
            const ChannelAssigns* channels = pass->ApplyPass(0, &material, context, shader, 0);
            EXPECT_NE(channels, nullptr);
            // The pass culls back faces: drawn without culling, the quad shows whichever way it faces.
            GfxRasterStateDesc noCull;
            noCull.cullMode = 0;
            device->SetRasterState(device->CreateRasterState(noCull));
            MeshBuffers buffers;
            EXPECT_TRUE(quad->PrepareDrawBuffers(*device, buffers, channels != nullptr ? channels->sourceMask : 1u));
            const SubMesh sm = quad->GetSubMesh(0, false);
            DrawRange range;
            range.topology = kPrimitiveTriangles;
            range.firstIndexByte = sm.firstByte;
            range.indexCount = sm.indexCount;
            range.vertexCount = quad->GetVertexCount();
            if (channels != nullptr)
                device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1,
                                    buffers.declaration, *channels);
            EXPECT_TRUE(device->ReadPixels(0, 0, 16, 8, pixels.data()));
            device->PresentFrame();
            device->EndFrame();
        }
        if (quad != nullptr)
            Object::DeleteObject(quad);
        if (shader != nullptr)
            VEXEL_DELETE(shader, kMemShader);
        EndScene();
        return pixels;
    }

    static Tincture::ParsedShader* Build(const std::string& name, Tincture::ShaderErrorList& errors, int32_t renderer)
    {
        for (const BuiltinShaderContent& content : MakeBuiltinShaders())
        {
            if (content.name != name)
                continue;
            Tincture::BlobShaderSource source(content.name.c_str(), content.blob.data(), content.blob.size());
            std::vector<int32_t> dependencies;
            Tincture::ParserShader* tree = nullptr;
            Tincture::ParsedShader* parsed = Tincture::ParseAndBuildShader(
                content.text.data(), content.text.size(), dependencies, 0, tree, errors, renderer, &source);
            Tincture::DestroyParserShader(tree);
            return parsed;
        }
        return nullptr;
    }
};

// The pixel at (x, y) is the colour within one step per channel.
::testing::AssertionResult PixelNear(const std::vector<uint8_t>& pixels, int32_t x, int32_t y, const uint8_t (&rgba)[4])
{
    const size_t at = size_t(y * 16 + x) * 4;
    for (int c = 0; c < 4; ++c)
        if (std::abs(int(pixels[at + size_t(c)]) - int(rgba[c])) > 1)
            return ::testing::AssertionFailure() << "channel " << c << " is " << int(pixels[at + size_t(c)]) << ", not "
                                                 << int(rgba[c]);
    return ::testing::AssertionSuccess();
}

TEST_P(ClientShaderServicesGLES, TheSceneDrawnThreadedMatchesItDrawnDirectly)
{
    const std::vector<uint8_t> direct = DrawScene(false);
    const std::vector<uint8_t> threaded = DrawScene(true);
    // What the scene is: the quad's colour in the middle, the clear colour in the corners.
    EXPECT_TRUE(PixelNear(direct, 8, 4, {255, 128, 64, 255}));
    EXPECT_TRUE(PixelNear(direct, 0, 0, {51, 102, 153, 255}));
    EXPECT_EQ(threaded, direct);
}

// The pixels within one step per channel of an 8-bit colour.
size_t CountNear(const std::vector<uint8_t>& pixels, const ColorRGBA& color)
{
    const int want[3] = {int(color.r * 255.0f + 0.5f), int(color.g * 255.0f + 0.5f), int(color.b * 255.0f + 0.5f)};
    size_t count = 0;
    for (size_t at = 0; at + 3 < pixels.size(); at += 4)
        if (std::abs(pixels[at] - want[0]) <= 1 && std::abs(pixels[at + 1] - want[1]) <= 1 && std::abs(pixels[at + 2] - want[2]) <= 1)
            ++count;
    return count;
}

TEST_P(ClientShaderServicesGLES, Level0sFrameDrawnThreadedMatchesItDrawnDirectly)
{
    const std::vector<uint8_t> direct = DrawScene(false, kLevel0Scene);
    const std::vector<uint8_t> threaded = DrawScene(true, kLevel0Scene);
    // What the frame is: both cubes in their colours over the background, which fills the corners.
    const size_t background = CountNear(direct, CubeScene::kBackground);
    const size_t far = CountNear(direct, CubeScene::kCubes[0].color), near = CountNear(direct, CubeScene::kCubes[1].color);
    EXPECT_TRUE(PixelNear(direct, 0, 0, {51, 102, 153, 255}));
    EXPECT_GT(far, 50u);
    EXPECT_GT(near, 50u);
    EXPECT_EQ(background + far + near, direct.size() / 4) << "flat colours only: no pixel is left of the clear's 7s";
    EXPECT_TRUE(threaded == direct) << "the threaded frame differs from the direct one";
}

INSTANTIATE_TEST_SUITE_P(API, ClientShaderServicesGLES, ::testing::Values(3, 2));

// The installed services read the sheet a display list is called with, or the global one.
TEST(ClientShaderServices, PatchPropertiesAreFoundByNameInTheCallsSheet)
{
    const ClientShaderServices saved = GetClientShaderServices();
    InstallClientShaderServices();
    const ClientShaderServices& services = GetClientShaderServices();
    ASSERT_NE(services.readProperty, nullptr);
    ShaderPropertySheet sheet;
    const int32_t tint = PropertyNameToID("cssi_Tint");
    const int32_t absent = PropertyNameToID("cssi_Absent");
    sheet.SetVector(tint, Vector4f(1, 2, 3, 4));
    float value[16] = {};
    EXPECT_TRUE(services.readProperty(&sheet, kPatchVector, 0, tint, value));
    EXPECT_EQ(value[2], 3.0f);
    EXPECT_FALSE(services.readProperty(&sheet, kPatchVector, 0, absent, value));
    // A texture without its offset is never looked up by name.
    EXPECT_FALSE(services.readProperty(&sheet, kPatchTexture, -1, tint, value));
    // Without a sheet, the global one answers.
    GlobalShaderState* global = GetGlobalShaderState();
    ASSERT_NE(global, nullptr);
    global->properties.SetVector(absent, Vector4f(5, 6, 7, 8));
    EXPECT_TRUE(services.readProperty(nullptr, kPatchVector, -1, absent, value));
    EXPECT_EQ(value[0], 5.0f);
    global->properties.Clear();
    SetClientShaderServices(saved);
}
}
