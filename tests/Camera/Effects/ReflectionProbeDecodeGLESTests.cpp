// A custom reflection probe on Mesa, in linear colour space: a quad whose only light is the probe's
// cube (a test shader writes the cube's texel scaled by the probe's decode values, as a shader's
// reflection term does) shows the probe's intensity converted to linear space, toLinear(0.5), and
// not the intensity applied after the conversion (0.5 times toLinear(1)).
#include <cmath>
#include <cstdlib>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"
#include "tests/Camera/Effects/ReflectionProbesTestAccess.h"
#include "tests/Graphics/ShaderTestSupport.h"

namespace
{
enum : int64_t { kProbeDecodeShaderPathID = 131 };

// "Test/ProbeDecode": the first probe cube's texel along -z, decoded as the probe's values say.
const char kProbeDecodeText[] =
    "Shader \"Test/ProbeDecode\" {\n"
    "  SubShader {\n"
    "    Pass {\n"
    "      Cull Off ZWrite Off\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } }\n"
    "    }\n"
    "  }\n"
    "}\n";
const char kProbeDecodeGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform lowp samplerCube vexel_SpecCube0;\n"
    "uniform highp vec4 vexel_SpecCube0_HDR;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main()\n"
    "{\n"
    "    vec4 texel = texture(vexel_SpecCube0, vec3(0.0, 0.0, -1.0));\n"
    "    SV_Target0 = vec4(vexel_SpecCube0_HDR.x * pow(texel.a, vexel_SpecCube0_HDR.y) * texel.rgb, 1.0);\n"
    "}\n"
    "#endif\n";

std::vector<uint8_t> ProbeDecodeShaderStream()
{
    const std::vector<uint8_t> blob =
        MakeSubProgramBlob({MakeBinaryShaderRecord(effectstest::kGLES3Program, kProbeDecodeGLES3), MakeBinaryShaderRecord(effectstest::kGLES3Program, "")});
    return MakeShaderObjectStream("Test/ProbeDecode", kProbeDecodeText, uint32_t(blob.size()), CompressShaderBlob(blob), {}, true);
}

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

class ReflectionProbeDecodeGLES : public effectstest::EffectsGLES
{
protected:
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> ExtraShaders() const override
    {
        return {{kProbeDecodeShaderPathID, ProbeDecodeShaderStream()}};
    }
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        SetDirtyRendererUpdate(&Renderer::UpdatePendingRenderers);
        m_OwnProbes = GetReflectionProbesPtr() == nullptr;
        if (m_OwnProbes)
            CreateReflectionProbes();
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(4.0f);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        m_Ready = true;
    }
    void TearDown() override
    {
        if (m_Ready)
        {
            if (m_Registered)
                ReflectionProbesTestAccess::Remove(*GetReflectionProbesPtr(), m_Probe);
            for (GameObject* quad : m_QuadObjects)
                DestroyObjectHighLevel(quad);
            m_QuadObjects.clear();
            Renderer::UpdatePendingRenderers(true);
            if (m_OwnProbes)
                DestroyReflectionProbes();
            SetDirtyRendererUpdate(nullptr);
        }
        EffectsGLES::TearDown();
    }

    bool m_Ready = false, m_OwnProbes = false, m_Registered = false;
    ReflectionProbeRecord m_Probe;
};

TEST_P(ReflectionProbeDecodeGLES, ACustomProbeOfIntensityHalfInLinearSpaceLightsAsItsDecodeValuesSay)
{
    LinearColorSpaceScope linear;
    // A white sRGB cube: its texels read 1 whether or not the sampler converts them.
    Cubemap* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(cube);
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    std::fill(cube->GetTextureData()->GetData().begin(), cube->GetTextureData()->GetData().end(), uint8_t(255));
    cube->SetStoredColorSpaceNoApply(1);
    cube->Apply(false, false);

    Shader* shader = m_Resources->Load(kProbeDecodeShaderPathID);
    ASSERT_NE(shader, nullptr);
    Vexel::Material* material = MakeMaterial(shader);
    MeshRenderer& renderer = AddQuadObject("Probe Lit Quad", material, Vector3f(0, 0, 5), Vector3f(20, 10, 1));
    renderer.m_ReflectionProbeUsage = 1;

    m_Probe.position = Vector3f(0, 0, 5);
    m_Probe.size = Vector3f(40, 40, 40);
    m_Probe.importance = 1;
    m_Probe.mode = ReflectionProbeRecord::kModeCustom;
    m_Probe.customTexture = cube->GetInstanceID();
    m_Probe.intensity = 0.5f;
    ReflectionProbesTestAccess::Add(*GetReflectionProbesPtr(), m_Probe);
    m_Registered = true;
    GetReflectionProbesPtr()->Update();

    CullResults results;
    m_Camera->Cull(results);
    m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
    RenderTexture::SetActive(nullptr);
    const std::vector<uint8_t> pixels = Read(nullptr);

    // The back buffer stores the linear value: toLinear(0.5) = 0.214 is 55 of 255; the intensity
    // applied after the conversion would give 0.5, 128. Every pixel of the quad shows it, and it is
    // the probe's light: the default reflection is the black cube.
    const int expected = int(std::lround(ToLinear(0.5f) * 255.0f));
    ASSERT_EQ(expected, 55);
    ASSERT_GT(std::lround(0.5f * ToLinear(1.0f) * 255.0f) - expected, 60);
    int off = 0;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            const std::vector<uint8_t> p = At(pixels, x, y);
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(int(p[size_t(c)]) - expected) <= 1;
            if (!near && off++ == 0)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << ", expected " << expected;
        }
    EXPECT_EQ(off, 0) << "pixels of 128 off the decoded light";
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, ReflectionProbeDecodeGLES, ::testing::Values(3));
}
