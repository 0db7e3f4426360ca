// One sequence of draws, the content builder's quad mesh drawn with the builder's built-in shaders
// (several passes, states, matrices and index ranges), through the Metal device over the stand-in
// and through the OpenGL ES device on Mesa: what each back end hands to its API is read back into
// one device-neutral draw list (topology, index range, base vertex, the pass whose programs are
// bound, blending and colour mask, depth test and write, culling, stencil: DeviceDrawList.h), and
// the two lists are equal. Level0's frame through its camera is compared the same way in
// tests/Camera/RenderLoops/Level0FrameMetalTests.cpp.
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "tests/Graphics/Shaders/DeviceDrawList.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
using drawlist::DrawRecord;
using drawlist::Describe;

// The draws of the sequence: which pass of which shader, with which material colour, world offset
// and index ranges (the quad's six indices whole or in two halves).
struct SceneStep
{
    const char* shader;
    int32_t pass;
    float x;
    bool split;
};
const SceneStep kScene[] = {
    {"Unlit/Color", 0, -0.5f, false},
    {"Internal-ErrorShader", 0, 0.25f, true},
    {"Hidden/Internal-Clear", 3, 0.0f, false},  // colour and depth written, depth always passes, no culling
    {"Hidden/Internal-Clear", 6, 0.0f, true},   // depth and stencil written, no colour
    {"Unlit/Color", 0, 0.5f, true},
};

// The builder's shaders parsed and built for one renderer, and a label for each program they made.
class SceneShaders
{
public:
    explicit SceneShaders(int32_t renderer)
    {
        for (const BuiltinShaderContent& content : MakeBuiltinShaders())
        {
            m_Blobs.push_back(content.blob);
            Tincture::BlobShaderSource source(content.name.c_str(), m_Blobs.back().data(), m_Blobs.back().size());
            std::vector<int32_t> dependencies;
            Tincture::ParserShader* tree = nullptr;
            Tincture::ShaderErrorList errors;
            Tincture::ParsedShader* shader = Tincture::ParseAndBuildShader(content.text.data(), content.text.size(), dependencies, 0,
                                                                           tree, errors, renderer, &source);
            Tincture::DestroyParserShader(tree);
            EXPECT_FALSE(errors.HasErrors()) << content.name;
            if (shader == nullptr)
                continue;
            m_Shaders[content.name] = shader;
            for (int32_t p = 0; p < shader->GetSubShader(0)->GetPassCount(); ++p)
                for (int32_t stage : {int32_t(kProgramStageVertex), int32_t(kProgramStageFragment)})
                    if (Tincture::Program* program = shader->GetSubShader(0)->GetPass(p)->GetState().GetProgram(stage))
                        program->GetSubProgramAt(0)->CreateGpuProgram();
            m_Labels.AddMadePrograms(*shader, content.name);
        }
    }
    ~SceneShaders()
    {
        for (auto& entry : m_Shaders)
            VEXEL_DELETE(entry.second, kMemShader);
    }
    Tincture::ParsedShader* Get(const char* name) const
    {
        auto found = m_Shaders.find(name);
        return found != m_Shaders.end() ? found->second : nullptr;
    }
    const drawlist::ProgramLabels& Labels() const { return m_Labels; }

private:
    std::vector<std::vector<uint8_t>> m_Blobs;
    std::map<std::string, Tincture::ParsedShader*> m_Shaders;
    drawlist::ProgramLabels m_Labels;
};

// Runs the sequence on the current device.
void DrawScene(GfxDevice& device, const SceneShaders& shaders, Mesh& quad, int32_t width, int32_t height)
{
    device.SetViewport(RectInt{0, 0, width, height});
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    Matrix4x4f identity;
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    const SubMesh sub = quad.GetSubMesh(0, false);
    for (const SceneStep& step : kScene)
    {
        Tincture::ParsedShader* shader = shaders.Get(step.shader);
        ASSERT_NE(shader, nullptr) << step.shader;
        Matrix4x4f world;
        world.SetTranslate(Vector3f(step.x, 0.0f, 0.0f));
        device.SetWorldMatrix(world);
        ShaderPropertySheet material;
        material.SetVector(PropertyNameToID("_Color"), Vector4f(step.x, 1.0f, 0.5f, 1.0f));
        GlobalShaderState context;
        const ChannelAssigns* channels = shader->GetSubShader(0)->GetPass(step.pass)->ApplyPass(0, &material, context, shader, step.pass);
        ASSERT_NE(channels, nullptr) << step.shader;
        MeshBuffers buffers;
        ASSERT_TRUE(quad.PrepareDrawBuffers(device, buffers, channels->sourceMask));
        DrawRange ranges[2];
        for (DrawRange& range : ranges)
        {
            range.topology = kPrimitiveTriangles;
            range.vertexCount = quad.GetVertexCount();
        }
        ranges[0].firstIndexByte = sub.firstByte;
        ranges[0].indexCount = step.split ? 3 : sub.indexCount;
        ranges[1].firstIndexByte = sub.firstByte + 6;
        ranges[1].indexCount = sub.indexCount - 3;
        device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, ranges, step.split ? 2 : 1, buffers.declaration,
                           *channels);
    }
}

// Draws the sequence on the fixture's Metal device and on an OpenGL ES 3 device on Mesa (a display
// of the same size with its own depth-stencil buffer), each with the builder's shaders built for it
// and the builder's quad, and answers the two draw lists.
class TinctureDrawList : public MetalDeviceTest
{
protected:
    void DrawBoth(std::vector<DrawRecord>& metal, std::vector<DrawRecord>& gles)
    {
        ASSERT_TRUE(EAGLIsAvailable());
        {
            SetGfxDevice(device.get());
            SceneShaders shaders(kGfxRendererMetal);
            Mesh* mesh = MakeBuiltinQuadMesh();
            ASSERT_NE(mesh, nullptr);
            Frame();
            MetalStandInClearRecording();
            DrawScene(*device, shaders, *mesh, kWidth, kHeight);
            FinishFrame();
            metal = drawlist::MetalDraws(shaders.Labels());
            Object::DeleteObject(mesh);
            MetalStandInClearRecording();
        }
        SetGfxDevice(nullptr);

        drawlist::GLESDrawListDevice gl(kWidth, kHeight);
        ASSERT_NE(gl.Device(), nullptr);
        SceneShaders shaders(gl.Device()->GetRenderer());
        Mesh* mesh = MakeBuiltinQuadMesh();
        gl.BeginRecording();
        gl.Device()->BeginFrame();
        DrawScene(*gl.Device(), shaders, *mesh, kWidth, kHeight);
        gl.Device()->EndFrame();
        gl.EndRecording();
        gles = gl.Draws(shaders.Labels());
        Object::DeleteObject(mesh);
    }
};
}

TEST_F(TinctureDrawList, TheBuiltinShadersDrawTheSameListThroughTheMetalAndTheGLESDevice)
{
    std::vector<DrawRecord> metal, gles;
    DrawBoth(metal, gles);

    // Eight draws: one range, two, one, two and two.
    ASSERT_EQ(metal.size(), 8u);
    EXPECT_EQ(Describe(metal), Describe(gles));
    // The list says what the scene asked for, not only that the two agree.
    EXPECT_EQ(metal[0].pass, "Unlit/Color#0");
    EXPECT_EQ(metal[0].indexCount, 6u);
    EXPECT_EQ(metal[0].depthTest, "lessequal");
    EXPECT_TRUE(metal[0].depthWrite);
    EXPECT_EQ(metal[0].cull, "back");
    EXPECT_EQ(metal[2].firstIndex, 3u);
    EXPECT_EQ(metal[3].pass, "Hidden/Internal-Clear#3");
    EXPECT_EQ(metal[3].depthTest, "always");
    EXPECT_EQ(metal[3].cull, "none");
    EXPECT_EQ(metal[4].pass, "Hidden/Internal-Clear#6");
    EXPECT_EQ(metal[4].colorMask, 0u);
    EXPECT_EQ(metal[4].stencil, "always,replace");
}
