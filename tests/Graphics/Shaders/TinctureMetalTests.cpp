// The builder's built-in shaders on the Metal device over the stand-in: parsed for Metal, only their
// "metal " programs kept and compiled, a keyword variant picked by its keyword, a pass applied
// before a draw puts the material's colour and the built-in matrix into the draw's constant blocks,
// and every pass with Metal programs draws the builder's cube.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
class TinctureMetal : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        SetGfxDevice(device.get());
    }
    void TearDown() override
    {
        VEXEL_DELETE(m_Shader, kMemShader);
        m_Shader = nullptr;
        SetGfxDevice(nullptr);
        MetalDeviceTest::TearDown();
    }

    Tincture::ParsedShader* Build(const std::string& name)
    {
        for (const BuiltinShaderContent& shader : MakeBuiltinShaders())
            if (shader.name == name)
            {
                m_Blob = shader.blob;
                Tincture::BlobShaderSource source(shader.name.c_str(), m_Blob.data(), m_Blob.size());
                std::vector<int32_t> dependencies;
                Tincture::ParserShader* tree = nullptr;
                Tincture::ShaderErrorList errors;
                m_Shader = Tincture::ParseAndBuildShader(shader.text.data(), shader.text.size(), dependencies, 0, tree, errors,
                                                         kGfxRendererMetal, &source);
                Tincture::DestroyParserShader(tree);
                EXPECT_FALSE(errors.HasErrors());
                return m_Shader;
            }
        return nullptr;
    }

    // Applies the pass and draws a triangle; the values of the draw's blocks of both stages.
    void DrawWith(Tincture::ParsedShader& shader, const ShaderPropertySheet& material, float (&mvp)[16], float (&color)[4])
    {
        Frame();
        Matrix4x4f identity;
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        GlobalShaderState context;
        Tincture::Pass* pass = shader.GetSubShader(0)->GetPass(0);
        pass->ApplyPass(0, &material, context, &shader, 0);
        MetalStandInTrimRecording();
        Draw();
        ASSERT_FALSE(Passes().empty());
        const MetalRecordedPass& recorded = Passes().back();
        for (const MetalRecordedCall& call : recorded.calls)
        {
            const bool vertex = std::strcmp(call.selector, "setVertexBuffer") == 0, fragment = std::strcmp(call.selector, "setFragmentBuffer") == 0;
            if ((!vertex && !fragment) || call.args[2] != 0)
                continue;
            const uint8_t* at = static_cast<const uint8_t*>(reinterpret_cast<MetalBuffer*>(call.args[0])->contents()) + call.args[1];
            if (vertex)
                std::memcpy(mvp, at, sizeof(mvp));
            else
                std::memcpy(color, at, sizeof(color));
        }
        FinishFrame();
    }

    Tincture::ParsedShader* m_Shader = nullptr;
    std::vector<uint8_t> m_Blob;
};
}

TEST_F(TinctureMetal, OnlyTheMetalProgramsAreKeptAndCompiled)
{
    for (const char* name : {"Internal-ErrorShader", "Unlit/Color"})
    {
        SCOPED_TRACE(name);
        Tincture::ParsedShader* shader = Build(name);
        ASSERT_NE(shader, nullptr);
        for (int32_t stage : {int32_t(kProgramStageVertex), int32_t(kProgramStageFragment)})
        {
            Tincture::Program* program = shader->GetSubShader(0)->GetPass(0)->GetState().GetProgram(stage);
            ASSERT_NE(program, nullptr);
            ASSERT_EQ(program->GetSubProgramCount(), 1u);
            Tincture::SubProgram* sub = program->GetSubProgramAt(0);
            sub->CreateGpuProgram();
            ASSERT_NE(sub->GetGpuProgram(), nullptr);
            EXPECT_EQ(sub->GetGpuProgram()->GetKind(), kGpuProgramKindMetal);
            EXPECT_TRUE(sub->GetGpuProgram()->IsSupported());
            EXPECT_EQ(static_cast<GpuProgramMetal*>(sub->GetGpuProgram())->GetStage(),
                      stage == kProgramStageVertex ? kShaderVertex : kShaderFragment);
        }
        VEXEL_DELETE(m_Shader, kMemShader);
        m_Shader = nullptr;
    }
}

TEST_F(TinctureMetal, TheColourAndTheMatrixReachTheDrawsConstantBlocks)
{
    Tincture::ParsedShader* shader = Build("Unlit/Color");
    ASSERT_NE(shader, nullptr);
    ShaderPropertySheet material;
    material.SetVector(PropertyNameToID("_Color"), Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    float mvp[16] = {}, color[4] = {};
    DrawWith(*shader, material, mvp, color);
    EXPECT_EQ(std::vector<float>(color, color + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The device projection of the identity: depth mapped from [-1, 1] to [0, 1].
    EXPECT_EQ(mvp[0], 1.0f);
    EXPECT_EQ(mvp[10], 0.5f);
    EXPECT_EQ(mvp[14], 0.5f);
    EXPECT_EQ(mvp[15], 1.0f);
}

// "Sprites/Default" keeps one vertex program and a fragment variant per keyword set: with
// "ETC1_EXTERNAL_ALPHA" requested the pick is the variant that binds "_AlphaTex" beside
// "_MainTex", without it the one that binds "_MainTex" alone; both compile.
TEST_F(TinctureMetal, TheSpriteShaderPicksTheExternalAlphaVariantByItsKeyword)
{
    Tincture::ParsedShader* shader = Build("Sprites/Default");
    ASSERT_NE(shader, nullptr);
    const Tincture::PassState& state = shader->GetSubShader(0)->GetPass(0)->GetState();
    Tincture::Program* vertex = state.GetProgram(kProgramStageVertex);
    Tincture::Program* fragment = state.GetProgram(kProgramStageFragment);
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(vertex->GetSubProgramCount(), 1u);
    ASSERT_EQ(fragment->GetSubProgramCount(), 2u);
    const int32_t keyword = ShaderKeywordMap::Create("ETC1_EXTERNAL_ALPHA");
    const int32_t mainTex = PropertyNameToID("_MainTex"), alphaTex = PropertyNameToID("_AlphaTex");
    for (const bool external : {false, true, false})
    {
        SCOPED_TRACE(external ? "with the keyword" : "without it");
        ShaderKeywordSet requested, actual;
        if (external)
            requested.Enable(keyword);
        int32_t status = -1;
        Tincture::SubProgram* sub = fragment->GetSubProgram(requested, actual, status);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(actual.IsEnabled(keyword), external);
        EXPECT_EQ(sub->GetKeywords().IsEnabled(keyword), external);
        sub->CreateGpuProgram();
        ASSERT_NE(sub->GetGpuProgram(), nullptr);
        EXPECT_TRUE(sub->GetGpuProgram()->IsSupported());
        std::vector<int32_t> textures;
        for (const auto& texture : sub->GetParameters().GetTextureParams())
            textures.push_back(texture.nameId);
        std::vector<int32_t> expected = {mainTex};
        if (external)
            expected.push_back(alphaTex);
        std::sort(textures.begin(), textures.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(textures, expected);
        // The vertex program is shared by both.
        ShaderKeywordSet vertexActual;
        EXPECT_NE(vertex->GetSubProgram(requested, vertexActual, status), nullptr);
    }
}

// Every pass of the built-in shaders that has Metal programs (of those that build on their own)
// draws the builder's cube through the Metal device: each vertex program's inputs are bound to the
// mesh's channels (or the device's default stream), so the stand-in, which refuses a pipeline
// without the description of an attribute its vertex function reads, makes every pipeline and no
// draw is skipped.
TEST_F(TinctureMetal, EveryMetalPassOfTheBuiltinShadersDrawsTheCube)
{
    Mesh* cube = MakeBuiltinCubeMesh();
    ASSERT_NE(cube, nullptr);
    const SubMesh subMesh = cube->GetSubMesh(0, false);
    Frame();
    MetalStandInClearRecording();
    int32_t drawn = 0;
    std::vector<std::string> withoutPasses;
    for (const BuiltinShaderContent& content : MakeBuiltinShaders())
    {
        Tincture::ParsedShader* shader = Build(content.name);
        // A shader that takes a pass of another builds only with that one at hand, and one without
        // Metal programs (the game's image effects) does not build for Metal at all.
        if (shader == nullptr)
        {
            EXPECT_TRUE(content.text.find("UsePass") != std::string::npos || content.text.find("SubProgram \"metal ") == std::string::npos)
                << content.name << " has Metal programs and does not build for Metal";
            continue;
        }
        Tincture::SubShader* sub = shader->GetSubShader(0);
        int32_t shaderDraws = 0;
        for (int32_t p = 0; sub != nullptr && p < sub->GetPassCount(); ++p)
        {
            SCOPED_TRACE(content.name + " pass " + std::to_string(p));
            if (sub->GetPass(p)->GetState().GetProgram(kProgramStageVertex) == nullptr)
                continue;
            ShaderPropertySheet material;
            GlobalShaderState context;
            const ChannelAssigns* channels = sub->GetPass(p)->ApplyPass(0, &material, context, shader, p);
            if (channels == nullptr)
                continue;
            MeshBuffers buffers;
            ASSERT_TRUE(cube->PrepareDrawBuffers(*device, buffers, channels->sourceMask));
            DrawRange range;
            range.topology = kPrimitiveTriangles;
            range.firstIndexByte = subMesh.firstByte;
            range.indexCount = subMesh.indexCount;
            range.vertexCount = cube->GetVertexCount();
            device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, *channels);
            ++shaderDraws;
        }
        if (shaderDraws == 0)
            withoutPasses.push_back(content.name);
        drawn += shaderDraws;
        VEXEL_DELETE(m_Shader, kMemShader);
        m_Shader = nullptr;
    }
    EXPECT_EQ(device->GetSkippedDrawCount(), 0);
    int32_t recorded = 0;
    for (const MetalRecordedPass& pass : Passes())
        recorded += int32_t(pass.draws.size());
    EXPECT_EQ(recorded, drawn);
    // The colour shader is among the shaders drawn.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(std::count(withoutPasses.begin(), withoutPasses.end(), "Unlit/Color"), 0);
    FinishFrame();
    Object::DeleteObject(cube);
}
