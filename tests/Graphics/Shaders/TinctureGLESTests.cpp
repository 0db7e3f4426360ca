// The builder's built-in shaders on Mesa: parsed for the context's platform, built with one
// subshader, their programs compiled and linked, and a full-target quad drawn through ApplyPass
// reads back the shader's colour; shader assets that cannot be used draw with the error shader's.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/GraphicsDevice/GLES/GLESDeviceFixture.h"

namespace
{
class TinctureGLES : public GLESFixture
{
protected:
    // Parses and builds the builder's shader of that name for the device's renderer.
    Tincture::ParsedShader* BuildBuiltin(const std::string& name, std::vector<uint8_t>& blob, Tincture::ShaderErrorList& errors)
    {
        for (const BuiltinShaderContent& shader : MakeBuiltinShaders())
        {
            if (shader.name != name)
                continue;
            blob = shader.blob;
            Tincture::BlobShaderSource source(shader.name.c_str(), blob.data(), blob.size());
            std::vector<int32_t> dependencies;
            Tincture::ParserShader* tree = nullptr;
            Tincture::ParsedShader* parsed = Tincture::ParseAndBuildShader(
                shader.text.data(), shader.text.size(), dependencies, 0, tree, errors, m_Device->GetRenderer(), &source);
            Tincture::DestroyParserShader(tree);
            return parsed;
        }
        return nullptr;
    }

    // Draws a quad over the whole 16 x 8 target with the pass applied (in the vertices' colour,
    // when given) and reads the target back.
    std::vector<uint8_t> DrawWith(Tincture::ParsedShader& shader, const ShaderPropertySheet& material, int32_t passIndex = 0,
                                  const ColorRGBA* vertexColor = nullptr)
    {
        m_Device->BeginFrame();
        RenderSurface* color = MakeColor(16, 8);
        SetTargets({color}, nullptr);
        m_Device->SetViewport(RectInt{0, 0, 16, 8});
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device->SetWorldMatrix(identity);
        m_Device->SetViewMatrix(identity);
        m_Device->SetProjectionMatrix(identity);
        GlobalShaderState context;
        Tincture::Pass* pass = shader.GetSubShader(0)->GetPass(passIndex);
        const ChannelAssigns* channels = pass->ApplyPass(0, &material, context, &shader, passIndex);
        // Both windings, so that the pass's back-face culling keeps one whichever way the target
        // is oriented.
        m_Device->ImmediateBegin(kPrimitiveQuads, channels);
        if (vertexColor != nullptr)
            m_Device->ImmediateColor(vertexColor->r, vertexColor->g, vertexColor->b, vertexColor->a);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
            m_Device->ImmediateVertex(corners[i][0], corners[i][1], 0.0f);
        for (int i = 3; i >= 0; --i)
            m_Device->ImmediateVertex(corners[i][0], corners[i][1], 0.0f);
        m_Device->ImmediateEnd();
        std::vector<uint8_t> pixels = ReadSurface(color, 16, 8);
        m_Device->DestroyRenderSurface(color);
        m_Device->EndFrame();
        return pixels;
    }
};

void ExpectOneUsableSubShader(Tincture::ParsedShader* shader, const Tincture::ShaderErrorList& errors, int32_t passCount = 1)
{
    ASSERT_NE(shader, nullptr);
    EXPECT_FALSE(errors.HasErrors());
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    ASSERT_EQ(shader->GetSubShader(0)->GetPassCount(), passCount);
    for (int32_t passIndex = 0; passIndex < passCount; ++passIndex)
    {
        SCOPED_TRACE(passIndex);
        Tincture::Program* vertex = shader->GetSubShader(0)->GetPass(passIndex)->GetState().GetProgram(kProgramStageVertex);
        ASSERT_NE(vertex, nullptr);
        // Only the context's own platform is kept, and its program compiled and linked.
        ASSERT_EQ(vertex->GetSubProgramCount(), 1u);
        GpuProgram* gpu = vertex->GetSubProgramAt(0)->GetGpuProgram();
        ASSERT_NE(gpu, nullptr);
        EXPECT_TRUE(gpu->IsSupported());
    }
}
}

TEST_P(TinctureGLES, ErrorShaderDrawsMagenta)
{
    Tincture::ShaderErrorList errors;
    std::vector<uint8_t> blob;
    Tincture::ParsedShader* shader = BuildBuiltin("Internal-ErrorShader", blob, errors);
    ExpectOneUsableSubShader(shader, errors);
    if (shader == nullptr)
        return;
    ShaderPropertySheet material;
    EXPECT_TRUE(AllPixels(DrawWith(*shader, material), 255, 0, 255, 255));
    VEXEL_DELETE(shader, kMemShader);
}

TEST_P(TinctureGLES, UnlitColorDrawsItsColourAndItsShadowCasterNone)
{
    Tincture::ShaderErrorList errors;
    std::vector<uint8_t> blob;
    Tincture::ParsedShader* shader = BuildBuiltin("Unlit/Color", blob, errors);
    // The colour pass, then the depth-only shadow caster.
    ExpectOneUsableSubShader(shader, errors, 2);
    if (shader == nullptr)
        return;
    // The declared default is white; the material's value replaces it.
    ShaderPropertySheet* defaults = shader->CreatePropertySheet();
    EXPECT_TRUE(AllPixels(DrawWith(*shader, *defaults), 255, 255, 255, 255));
    defaults->Release();
    ShaderPropertySheet material;
    material.SetVector(PropertyNameToID("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(AllPixels(DrawWith(*shader, material), 0, 255, 0, 255));
    EXPECT_TRUE(AllPixels(DrawWith(*shader, material, 1), 0, 0, 0, 0));
    VEXEL_DELETE(shader, kMemShader);
}

// The clear shader's eight passes: pass 1 writes the quad's vertex colour, pass 0 writes no colour.
TEST_P(TinctureGLES, ClearShaderWritesTheVertexColourOnlyInItsColourPasses)
{
    Tincture::ShaderErrorList errors;
    std::vector<uint8_t> blob;
    Tincture::ParsedShader* shader = BuildBuiltin("Hidden/Internal-Clear", blob, errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_FALSE(errors.HasErrors());
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    ASSERT_EQ(shader->GetSubShader(0)->GetPassCount(), 8);
    ShaderPropertySheet material;
    const ColorRGBA blue(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(AllPixels(DrawWith(*shader, material, 1, &blue), 0, 0, 255, 255));
    EXPECT_TRUE(AllPixels(DrawWith(*shader, material, 0, &blue), 0, 0, 0, 0));
    EXPECT_TRUE(AllPixels(DrawWith(*shader, material, 7, &blue), 0, 0, 255, 255));
    VEXEL_DELETE(shader, kMemShader);
}

// Shader assets loaded from the built-in resources file on this device as the player loads them:
// a source that does not parse and a blob cut short both draw with the error shader's passes, while
// the usable shader beside them draws its own colour.
TEST_P(TinctureGLES, UnusableShaderAssetsDrawWithTheErrorShadersPasses)
{
    const BuiltinShaderContent& color = BuiltinShader("Unlit/Color");
    std::vector<uint8_t> cut = CompressShaderBlob(color.blob);
    cut.resize(cut.size() / 2);
    BuiltinShaderResources resources;
    ASSERT_TRUE(resources.WriteAndLoad(
        {{101, MakeShaderObjectStream("Test/Cut", color.text, uint32_t(color.blob.size()), cut, {}, true)}}));
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    Shader* usable = resources.Load(kUnlitColorShaderPathID);
    Shader* truncated = resources.Load(101);
    Shader* broken = resources.FromText("Shader \"Test/Broken\" { SubShader { Pass { ZWrite Sometimes } } }");
    ASSERT_NE(usable, nullptr);
    ASSERT_NE(truncated, nullptr);
    for (Shader* shader : {truncated, broken})
    {
        SCOPED_TRACE(shader->GetName());
        EXPECT_FALSE(shader->IsSupported());
        ASSERT_EQ(shader->GetParsedForm(), error->GetParsedForm());
        ShaderPropertySheet material;
        EXPECT_TRUE(AllPixels(DrawWith(*shader->GetParsedForm(), material), 255, 0, 255, 255));
    }
    ASSERT_TRUE(usable->IsSupported());
    ShaderPropertySheet* defaults = usable->MakeDefaultPropertiesCopy(kMemShader);
    EXPECT_TRUE(AllPixels(DrawWith(*usable->GetParsedForm(), *defaults), 255, 255, 255, 255));
    defaults->Release();
}

INSTANTIATE_TEST_SUITE_P(ES, TinctureGLES, ::testing::Values(3, 2), [](const auto& info) {
    return std::string("ES") + std::to_string(info.param);
});

TEST(TinctureGLSL, BuilderGlslPassesTheValidatorAndBrokenGlslDoesNot)
{
    std::string error;
    const std::string broken = "#version 300 es\n#ifdef VERTEX\nvoid main() { gl_Position = undefinedThing; }\n#endif\n"
                               "#ifdef FRAGMENT\nvoid main() {}\n#endif\n";
    EXPECT_FALSE(CheckGlslWithValidator(broken, error));
    EXPECT_NE(error.find("do not compile"), std::string::npos) << error;
    EXPECT_TRUE(CheckBuiltinShaders(error)) << error;
}
