// The shader layer's services to the threaded device client, and what they let the client do on
// Mesa: the builder's quad drawn with "Unlit/Color" over a clear, once on the OpenGL ES device
// directly and once through a threaded client whose render thread drives that device, read back
// pixel for pixel. Level0's frame through its camera is drawn the same two ways in
// tests/Camera/RenderLoops/Level0FrameThreadedGLESTests.cpp.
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
#include "tests/Graphics/Shaders/ThreadedGLESTestSupport.h"

namespace
{
class ClientShaderServicesGLES : public glestest::ThreadedOrDirectTest
{
protected:
    // One frame of the 16 x 8 quad scene: drawn, read back, presented.
    std::vector<uint8_t> DrawScene(bool threaded)
    {
        std::vector<uint8_t> pixels(size_t(16 * 8 * 4), 7);
        GfxDevice* device = BeginScene(threaded, 16, 8);
        if (device == nullptr)
        {
            EndScene();
            return pixels;
        }
        const int32_t renderer = GetParam() == 3 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLES20;

        Tincture::ShaderErrorList errors;
        Tincture::ParsedShader* shader = Build("Unlit/Color", errors, renderer);
        EXPECT_NE(shader, nullptr);
        Mesh* quad = MakeBuiltinQuadMesh();
        if (shader != nullptr && quad != nullptr)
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
