// The depths of field and the ambient occlusion effects on Mesa: their clamps written back, the
// passes each configuration draws (read from the GL program current at every draw call, named by
// drawing each pass of the effect's shader once through the engine's blit), the sizes they draw at,
// and their images against the CPU where the result is plain: everything in focus is the source,
// and a flat plane is not occluded.
#include <map>
#include "Game/Effects/AmbientOcclusionEffects.h"
#include "Game/Effects/DepthOfFieldDeprecatedEffect.h"
#include "Game/Effects/DepthOfFieldScatterEffect.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "tests/Game/Effects/LookEffectsGLES.h"

namespace
{
using gamefx::Image;
using namespace VexelEngine;

enum : int64_t { kFourPassOcclusionShaderPathID = 131 };

// "Test/FourPassOcclusion": the occlusion shader without its composite pass.
std::vector<uint8_t> FourPassOcclusionStream()
{
    for (const BuiltinShaderContent& shader : MakeBuiltinShaders())
        if (shader.name == "Hidden/Effects/AmbientOcclusion")
        {
            std::string text = shader.text;
            const size_t last = text.rfind("    Pass {\n"), end = text.rfind("  }\n  Fallback Off");
            text = text.substr(0, last) + text.substr(end);
            text.replace(text.find(shader.name), shader.name.size(), "Test/FourPassOcclusion");
            return MakeShaderObjectStream("Test/FourPassOcclusion", text, uint32_t(shader.blob.size()), CompressShaderBlob(shader.blob), {}, true);
        }
    return {};
}

// One draw call: the program GL had current and the viewport it drew into.
struct DepthFxDraw
{
    uint32_t program;
    int32_t width, height;
};
std::vector<DepthFxDraw> g_DepthFxDraws;
EntryPointsGLES g_DepthFxRealGL;

void RecordDepthFxDraw()
{
    GLint program = 0, viewport[4] = {};
    g_DepthFxRealGL.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    g_DepthFxRealGL.glGetIntegerv(GL_VIEWPORT, viewport);
    g_DepthFxDraws.push_back({uint32_t(program), viewport[2], viewport[3]});
}
void GL_APIENTRY DepthFxDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    RecordDepthFxDraw();
    g_DepthFxRealGL.glDrawArrays(mode, first, count);
}
void GL_APIENTRY DepthFxDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    RecordDepthFxDraw();
    g_DepthFxRealGL.glDrawElements(mode, count, type, indices);
}
void GL_APIENTRY DepthFxDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint baseVertex)
{
    RecordDepthFxDraw();
    g_DepthFxRealGL.glDrawElementsBaseVertex(mode, count, type, indices, baseVertex);
}

class DepthOcclusionGLES : public lookfx::LookEffectsGLES
{
protected:
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> ExtraShaders() const override
    {
        return {{kFourPassOcclusionShaderPathID, FourPassOcclusionStream()}};
    }
    void SetUp() override
    {
        LookEffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        GetGraphicsCaps().supportsRenderTextureFormat[kEffectDepthFormat] = true;
        EntryPointsGLES& gl = Api().gl;
        g_DepthFxRealGL = gl;
        gl.glDrawArrays = &DepthFxDrawArrays;
        gl.glDrawElements = &DepthFxDrawElements;
        if (gl.glDrawElementsBaseVertex != nullptr)
            gl.glDrawElementsBaseVertex = &DepthFxDrawElementsBaseVertex;
        g_DepthFxDraws.clear();
        // Linear depth 1 / (x d + y) for a near plane of 1 and a far plane of 50.
        m_Camera->SetNear(1.0f);
        m_Camera->SetFar(50.0f);
        SetBuiltin("_ZBufferParams", 1.0f - 50.0f, 50.0f, (1.0f - 50.0f) / 50.0f, 1.0f);
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
            Api().gl = g_DepthFxRealGL;
        if (GlobalShaderState* state = GetGlobalShaderState())
            state->properties.SetTexture(PropertyNameToID("_CameraDepthNormalsTexture"), nullptr);
        LookEffectsGLES::TearDown();
    }

    // The effect from the image into a target of its size, recording only the effect's draws.
    Image RunFx(ManagedObjectHeader* effect, const Image& image)
    {
        RenderTexture* from = SourceTexture(image);
        RenderTexture* to = Target(image.width, image.height);
        g_DepthFxDraws.clear();
        RenderImage(effect, from, to);
        Image result = ReadImage(to);
        Release(to);
        Release(from);
        return result;
    }
    // Each pass of the shader drawn once through the engine's blit, its program named "tag/pass".
    void Learn(const char* tag, const char* shaderName)
    {
        Object_Instance* material = NewEffectMaterial(ShaderObject(shaderName), kEffectHideFlags);
        ASSERT_NE(material, nullptr) << shaderName;
        RenderTexture* from = Target(4, 4);
        RenderTexture* to = Target(4, 4);
        for (int32_t pass = 0; pass < Material_get_passCount(material, nullptr); ++pass)
        {
            const size_t before = g_DepthFxDraws.size();
            Graphics_Blit_Pass(nullptr, ScriptObject(from), ScriptObject(to), material, pass, nullptr);
            ASSERT_EQ(g_DepthFxDraws.size(), before + 1) << shaderName << " " << pass;
            m_PassNames[g_DepthFxDraws.back().program] = std::string(tag) + "/" + std::to_string(pass);
        }
        RenderTexture::SetActive(nullptr);
        Release(from);
        Release(to);
        Object_DestroyImmediate(nullptr, material, nullptr);
        g_DepthFxDraws.clear();
    }
    // The passes drawn since the last call, in order ("copy" for a program of no learnt shader).
    std::vector<std::string> Drawn()
    {
        std::vector<std::string> names;
        for (const DepthFxDraw& draw : g_DepthFxDraws)
        {
            const auto found = m_PassNames.find(draw.program);
            names.push_back(found != m_PassNames.end() ? found->second : "copy");
        }
        g_DepthFxDraws.clear();
        return names;
    }
    static size_t CountOf(const std::vector<std::string>& names, const std::string& name)
    {
        return size_t(std::count(names.begin(), names.end(), name));
    }
    // The draws of one pass, with their sizes.
    static std::vector<DepthFxDraw> DrawsOf(const std::vector<DepthFxDraw>& draws, const std::map<uint32_t, std::string>& names, const std::string& name)
    {
        std::vector<DepthFxDraw> out;
        for (const DepthFxDraw& draw : draws)
            if (const auto found = names.find(draw.program); found != names.end() && found->second == name)
                out.push_back(draw);
        return out;
    }

    // Raw depth in red, the same everywhere but for an optional nearer box.
    static Image FlatDepth(int32_t width, int32_t height, float raw, float boxRaw = -1.0f)
    {
        Image depth(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const bool box = boxRaw >= 0.0f && x >= width / 4 && x < width / 2 && y >= height / 4 && y < height * 3 / 4;
                depth.At(x, y)[0] = box ? boxRaw : raw;
                depth.At(x, y)[3] = 1.0f;
            }
        return depth.Stored();
    }
    // The depth-normals encoding of a view-facing surface at the linear depth, with an optional box.
    void SetDepthNormals(int32_t width, int32_t height, float depth01, float boxDepth01 = -1.0f)
    {
        Image encoded(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const bool box = boxDepth01 >= 0.0f && x >= width / 4 && x < width / 2 && y >= height / 4 && y < height * 3 / 4;
                const float d = box ? boxDepth01 : depth01;
                float* p = encoded.At(x, y);
                p[0] = p[1] = 0.5f;
                p[2] = d;
                p[3] = 0.0f;
            }
        GetGlobalShaderState()->properties.SetTexture(PropertyNameToID("_CameraDepthNormalsTexture"), UploadImage(encoded.Stored(), true));
    }

    DepthOfFieldScatterEffect_Instance* Scatter()
    {
        auto* dof = AddEffect<DepthOfFieldScatterEffect_Instance>(DepthOfFieldScatterEffect_Class);
        if (dof != nullptr)
        {
            dof->depthOfFieldShader = ShaderObject("Hidden/Effects/DepthOfFieldScatter");
            dof->bokehShader = ShaderObject("Hidden/Effects/BokehScatter");
        }
        return dof;
    }
    DepthOfFieldDeprecatedEffect_Instance* Classic()
    {
        auto* dof = AddEffect<DepthOfFieldDeprecatedEffect_Instance>(DepthOfFieldDeprecatedEffect_Class);
        if (dof != nullptr)
        {
            dof->depthOfFieldShader = ShaderObject("Hidden/Effects/DepthOfFieldClassic");
            dof->blurShader = ShaderObject("Hidden/Effects/DepthOfFieldClassicBlur");
            dof->bokehShader = ShaderObject("Hidden/Effects/DepthOfFieldClassicBokeh");
        }
        return dof;
    }
    AmbientOcclusionEffect_Instance* Occlusion()
    {
        auto* ssao = AddEffect<AmbientOcclusionEffect_Instance>(AmbientOcclusionEffect_Class);
        if (ssao != nullptr)
            ssao->occlusionShader = ShaderObject("Hidden/Effects/AmbientOcclusion");
        return ssao;
    }
    AmbientObscuranceEffect_Instance* Obscurance()
    {
        auto* obscurance = AddEffect<AmbientObscuranceEffect_Instance>(AmbientObscuranceEffect_Class);
        if (obscurance != nullptr)
            obscurance->obscuranceShader = ShaderObject("Hidden/Effects/AmbientObscurance");
        return obscurance;
    }
    Transform& CameraTransform() { return *static_cast<Transform*>(m_CameraObject->FindComponentByClassID(Transform::kClassID)); }

    std::map<uint32_t, std::string> m_PassNames;
};

// ---- depth of field with scatter ----

TEST_P(DepthOcclusionGLES, TheScatterDepthOfFieldKeepsItsSettingsInRangeAndSendsThem)
{
    struct Case
    {
        float aperture, range, limit;
        float storedAperture, storedRange, storedLimit;
    };
    const Case cases[] = {
        {-3.0f, 0.05f, 2.0f, 0.0f, 0.05f, 2.0f},
        {11.5f, 5.0f, 2.0f, 11.5f, 2.0f, 2.0f},
        {11.5f, -1.0f, 0.05f, 11.5f, 0.0f, 0.1f},
    };
    SetDepthTexture(FlatDepth(8, 8, 0.9f));
    for (const Case& c : cases)
    {
        auto* dof = Scatter();
        ASSERT_NE(dof, nullptr);
        dof->apertureSize = c.aperture;
        dof->focusRange = c.range;
        dof->blurWidthLimit = c.limit;
        RunFx(dof, gamefx::Pattern(32, 16));
        EXPECT_FLOAT_EQ(dof->apertureSize, c.storedAperture) << c.aperture;
        EXPECT_FLOAT_EQ(dof->focusRange, c.storedRange) << c.range;
        EXPECT_FLOAT_EQ(dof->blurWidthLimit, c.storedLimit) << c.limit;
        EXPECT_FLOAT_EQ(dof->blurWidth, c.storedLimit) << c.limit;
        const ColorRGBA curve = VectorOf(dof->depthOfFieldMaterial, kScatterCurveProperty);
        EXPECT_FLOAT_EQ(curve.r, 1.0f);
        EXPECT_FLOAT_EQ(curve.g, c.storedRange);
        EXPECT_FLOAT_EQ(curve.b, c.storedAperture / 10.0f);
        EXPECT_NE(m_Camera->GetDepthTextureMode() & kDepthTextureModeDepth, 0);
        Native(dof).SetEnabled(false);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DepthOcclusionGLES, TheFocusTargetDividesByTheFarPlaneAndTheFocusDistanceByTheDepthRange)
{
    m_Camera->SetNear(1.0f);
    m_Camera->SetFar(101.0f);
    GameObject& target = NewGameObject("Focus");
    static_cast<Transform*>(target.FindComponentByClassID(Transform::kClassID))->SetPosition(Vector3f(0.0f, 0.0f, 51.0f));
    auto* dof = Scatter();
    ASSERT_NE(dof, nullptr);
    dof->focusDistance = 51.0f;
    SetDepthTexture(FlatDepth(8, 8, 0.9f));
    // Along the camera's forward from the near plane: 51 - 1 = 50 of the range 100.
    EXPECT_NEAR(DepthOfFieldScatterEffect_FocusDepth01(dof, 51.0f, nullptr), 0.5f, 1e-5f);
    RunFx(dof, gamefx::Pattern(16, 8));
    EXPECT_NEAR(dof->focusDepth01, 0.5f, 1e-5f);
    dof->focusTarget = ScriptObject(static_cast<Transform*>(target.FindComponentByClassID(Transform::kClassID)));
    RunFx(dof, gamefx::Pattern(16, 8));
    EXPECT_NEAR(dof->focusDepth01, 51.0f / 101.0f, 1e-5f);
    EXPECT_NEAR(VectorOf(dof->depthOfFieldMaterial, kScatterCurveProperty).a, 51.0f / 101.0f, 1e-5f);
}

TEST_P(DepthOcclusionGLES, TheSampleQualityPicksTheDiscBlurAndItsCombine)
{
    Learn("dof", "Hidden/Effects/DepthOfFieldScatter");
    SetDepthTexture(FlatDepth(8, 8, 0.95f));
    struct Case
    {
        int32_t quality;
        const char* blur;
        const char* combine;
    };
    for (const Case& c : {Case{0, "dof/11", "dof/12"}, Case{1, "dof/17", "dof/12"}, Case{2, "dof/17", "dof/18"}})
    {
        auto* dof = Scatter();
        ASSERT_NE(dof, nullptr);
        dof->sampleQuality = c.quality;
        RunFx(dof, gamefx::Pattern(32, 16));
        EXPECT_EQ(Drawn(), (std::vector<std::string>{"dof/0", "dof/6", c.blur, c.combine})) << c.quality;
        Native(dof).SetEnabled(false);
    }
    // Full resolution blurs straight into the destination at twice the width; the foreground
    // dilates the circle through the mask and its two blurs first.
    auto* dof = Scatter();
    ASSERT_NE(dof, nullptr);
    dof->fullResolution = 1;
    dof->blurForeground = 1;
    RunFx(dof, gamefx::Pattern(32, 16));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"dof/4", "dof/2", "dof/2", "dof/13", "dof/17"}));
    EXPECT_FLOAT_EQ(VectorOf(dof->depthOfFieldMaterial, kScatterOffsetsProperty).a, 4.0f);
    EXPECT_FLOAT_EQ(VectorOf(dof->depthOfFieldMaterial, kScatterOffsetsProperty).b, 0.025f);
    // The focus view: the circle, then the visualisation.
    dof->showFocus = 1;
    dof->blurForeground = 0;
    RunFx(dof, gamefx::Pattern(32, 16));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"dof/0", "dof/16"}));
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DepthOcclusionGLES, BokehNeedsComputeShadersAndOtherwiseTakesTheDiscPath)
{
    Learn("dof", "Hidden/Effects/DepthOfFieldScatter");
    Learn("bokeh", "Hidden/Effects/BokehScatter");
    SetDepthTexture(FlatDepth(8, 8, 0.95f));
    GetGraphicsCaps().shaderLevel = 40;
    auto* dof = Scatter();
    ASSERT_NE(dof, nullptr);
    dof->bokehMode = 1;
    RunFx(dof, gamefx::Pattern(32, 16));
    EXPECT_EQ(dof->bokehMaterial, nullptr);
    EXPECT_EQ(dof->bokehPointBuffer, nullptr);
    EXPECT_EQ(dof->drawArgsBuffer, nullptr);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"dof/0", "dof/6", "dof/17", "dof/18"}));
    EXPECT_TRUE(Native(dof).GetEnabled());
    Native(dof).SetEnabled(false);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    if (!IsES3())
        return;
    // With compute shaders the point buffers are made and the scatter paths run: the points appended
    // while the image is copied, the sprites drawn from the points' count.
    GetGraphicsCaps().shaderLevel = 50;
    GetGraphicsCaps().hasComputeShaders = true;
    struct Case
    {
        bool full;
        std::vector<std::string> passes;
    };
    const Case cases[] = {
        {false, {"dof/0", "dof/6", "dof/15", "dof/19", "dof/19", "bokeh/0", "dof/5", "dof/5", "dof/9"}},
        {true, {"dof/0", "dof/15", "dof/19", "dof/19", "bokeh/0", "dof/20", "dof/5", "dof/21", "copy"}},
    };
    for (const Case& c : cases)
    {
        auto* scatter = Scatter();
        ASSERT_NE(scatter, nullptr);
        scatter->bokehMode = 1;
        scatter->fullResolution = c.full ? 1 : 0;
        RunFx(scatter, gamefx::Pattern(32, 16));
        EXPECT_NE(scatter->bokehMaterial, nullptr) << c.full;
        EXPECT_NE(scatter->bokehPointBuffer, nullptr) << c.full;
        EXPECT_NE(scatter->drawArgsBuffer, nullptr) << c.full;
        EXPECT_EQ(Drawn(), c.passes) << c.full;
        // Disabling releases the buffers and the materials.
        Native(scatter).SetEnabled(false);
        EXPECT_EQ(scatter->bokehPointBuffer, nullptr);
        EXPECT_EQ(scatter->drawArgsBuffer, nullptr);
        EXPECT_EQ(scatter->bokehMaterial, nullptr);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    // The fixture's context refuses the sprites' indirect draw, once a frame, and draws nothing else wrong.
    EXPECT_EQ(glestest::g_Errors, 2) << glestest::g_LastError;
    EXPECT_NE(glestest::g_LastError.find("indirect draws"), std::string::npos) << glestest::g_LastError;
}

// The circle of every pixel 0 (the widest sharp range): the disc blur leaves the image as it was,
// its alpha holding the circle; with a focus far in front of a far wall the image changes.
TEST_P(DepthOcclusionGLES, EverythingInFocusIsTheSourceAndAFarWallOutOfFocusIsNot)
{
    const Image pattern = gamefx::Pattern(64, 32);
    SetDepthTexture(FlatDepth(8, 8, 0.98f));
    Image reference = pattern;
    for (size_t i = 3; i < reference.rgba.size(); i += 4)
        reference.rgba[i] = 0.0f;
    for (const int32_t quality : {0, 2})
    {
        auto* dof = Scatter();
        ASSERT_NE(dof, nullptr);
        dof->focusRange = 2.0f;
        dof->sampleQuality = quality;
        EXPECT_LE(gamefx::MaxDifference(RunFx(dof, pattern), reference), gamefx::kTolerance) << quality;
        Native(dof).SetEnabled(false);
    }
    auto* dof = Scatter();
    ASSERT_NE(dof, nullptr);
    dof->focusDistance = 1.5f;
    dof->apertureSize = 30.0f;
    const Image blurred = RunFx(dof, pattern);
    Image blurredRgb = blurred;
    for (size_t i = 3; i < blurredRgb.rgba.size(); i += 4)
        blurredRgb.rgba[i] = 0.0f;
    EXPECT_GT(gamefx::MaxDifference(blurredRgb, reference), 20.0f);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// ---- the older depth of field ----

// A sharp zone wider than the depth range: every circle is 0 and the composite is the source, with
// both stages; a near focus on a far wall changes it.
TEST_P(DepthOcclusionGLES, TheOlderDepthOfFieldWithEverythingSharpIsTheSource)
{
    const Image pattern = gamefx::Pattern(64, 32);
    SetDepthTexture(FlatDepth(8, 8, 0.98f));
    Image reference = pattern;
    for (size_t i = 3; i < reference.rgba.size(); i += 4)
        reference.rgba[i] = 0.0f;
    for (const int32_t quality : {1, 2})
    {
        auto* dof = Classic();
        ASSERT_NE(dof, nullptr);
        dof->qualityMode = quality;
        dof->focusPoint = 5.0f;
        dof->focusSize = 200.0f;
        EXPECT_LE(gamefx::MaxDifference(RunFx(dof, pattern), reference), gamefx::kTolerance) << quality;
        Native(dof).SetEnabled(false);
    }
    auto* dof = Classic();
    ASSERT_NE(dof, nullptr);
    dof->focusPoint = 1.5f;
    dof->smoothness = 0.1f;
    Image blurred = RunFx(dof, pattern);
    for (size_t i = 3; i < blurred.rgba.size(); i += 4)
        blurred.rgba[i] = 0.0f;
    EXPECT_GT(gamefx::MaxDifference(blurred, reference), 20.0f);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DepthOcclusionGLES, TheOlderDepthOfFieldDrawsBokehOnlyWithBitTwoOfItsTarget)
{
    Learn("main", "Hidden/Effects/DepthOfFieldClassic");
    Learn("blur", "Hidden/Effects/DepthOfFieldClassicBlur");
    SetDepthTexture(FlatDepth(8, 8, 0.95f));
    struct Case
    {
        int32_t target;
        size_t points, adds;
    };
    // Foreground and background: each stage extracts points and adds the sprites back.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 2, 2}, Case{3, 2, 2}})
    {
        auto* dof = Classic();
        ASSERT_NE(dof, nullptr);
        dof->bokehEnabled = 1;
        dof->bokehTarget = c.target;
        dof->qualityMode = 2;
        dof->focusPoint = 5.0f;
        RunFx(dof, gamefx::Pattern(64, 32));
        const std::vector<std::string> drawn = Drawn();
        EXPECT_EQ(CountOf(drawn, "main/11"), c.points) << c.target;
        EXPECT_EQ(CountOf(drawn, "main/8"), c.adds) << c.target;
        EXPECT_EQ(CountOf(drawn, "main/4"), 1u) << c.target;
        EXPECT_EQ(dof->bokehEnabled, 1);
        Native(dof).SetEnabled(false);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DepthOcclusionGLES, AFocusPointAtTheNearPlaneDisablesTheForegroundPass)
{
    Learn("main", "Hidden/Effects/DepthOfFieldClassic");
    SetDepthTexture(FlatDepth(8, 8, 0.95f));
    struct Case
    {
        int32_t quality;
        float focusPoint;
        bool foreground;
    };
    for (const Case& c : {Case{2, 5.0f, true}, Case{2, 1.0f, false}, Case{2, 0.5f, false}, Case{1, 5.0f, false}})
    {
        auto* dof = Classic();
        ASSERT_NE(dof, nullptr);
        dof->qualityMode = c.quality;
        dof->focusPoint = c.focusPoint;
        dof->smoothness = 0.0f;
        RunFx(dof, gamefx::Pattern(64, 32));
        const std::vector<std::string> drawn = Drawn();
        EXPECT_EQ(CountOf(drawn, "main/5"), c.foreground ? 1u : 0u) << c.quality << " " << c.focusPoint;
        EXPECT_EQ(CountOf(drawn, "main/4"), c.foreground ? 1u : 0u) << c.quality << " " << c.focusPoint;
        EXPECT_EQ(CountOf(drawn, "main/0"), 1u) << c.quality << " " << c.focusPoint;
        EXPECT_FLOAT_EQ(dof->smoothness, 0.1f);
        Native(dof).SetEnabled(false);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DepthOcclusionGLES, TheOlderDepthOfFieldWorksAtItsDividersAndBlursByItsIterations)
{
    Learn("main", "Hidden/Effects/DepthOfFieldClassic");
    Learn("blur", "Hidden/Effects/DepthOfFieldClassicBlur");
    SetDepthTexture(FlatDepth(8, 8, 0.95f));
    struct Sizes
    {
        int32_t mode;
        int32_t medium, low;
    };
    for (const Sizes& s : {Sizes{4, 32, 16}, Sizes{3, 32, 32}, Sizes{2, 64, 32}})
    {
        auto* dof = Classic();
        ASSERT_NE(dof, nullptr);
        dof->resolutionMode = s.mode;
        RunFx(dof, gamefx::Pattern(64, 32));
        const std::vector<DepthFxDraw> downsamples = DrawsOf(g_DepthFxDraws, m_PassNames, "main/6");
        ASSERT_EQ(downsamples.size(), 2u) << s.mode;
        EXPECT_EQ(downsamples[0].width, s.medium) << s.mode;
        EXPECT_EQ(downsamples[1].width, s.low) << s.mode;
        Drawn();
        Native(dof).SetEnabled(false);
    }
    // The background blur (pass 0): two separable steps, the four-step hexagon, or both.
    struct Blur
    {
        int32_t blurriness;
        size_t steps;
    };
    for (const Blur& b : {Blur{1, 2}, Blur{2, 4}, Blur{4, 6}})
    {
        auto* dof = Classic();
        ASSERT_NE(dof, nullptr);
        dof->blurriness = b.blurriness;
        RunFx(dof, gamefx::Pattern(64, 32));
        const std::vector<std::string> drawn = Drawn();
        EXPECT_EQ(CountOf(drawn, "blur/0"), b.steps) << b.blurriness;
        EXPECT_EQ(CountOf(drawn, "blur/4"), 2u) << b.blurriness;
        EXPECT_EQ(CountOf(drawn, "blur/3"), 1u) << b.blurriness;
        Native(dof).SetEnabled(false);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// ---- ambient occlusion ----

TEST_P(DepthOcclusionGLES, TheOcclusionKeepsItsLimitsAndBlursOnlyWithAnOffset)
{
    Learn("ao", "Hidden/Effects/AmbientOcclusion");
    SetDepthNormals(8, 8, 0.3f);
    struct Case
    {
        int32_t divisor, storedDivisor;
        float falloff, storedFalloff;
        int32_t blurOffset;
        std::vector<std::string> passes;
    };
    const Case cases[] = {
        {0, 1, 0.1f, 0.2f, 0, {"ao/1", "ao/4"}},
        {7, 6, 3.0f, 2.0f, 2, {"ao/1", "ao/3", "ao/3", "ao/4"}},
        {2, 2, 1.0f, 1.0f, 9, {"ao/1", "ao/3", "ao/3", "ao/4"}},
    };
    for (const Case& c : cases)
    {
        auto* ssao = Occlusion();
        ASSERT_NE(ssao, nullptr);
        ssao->sizeDivisor = c.divisor;
        ssao->distanceFalloff = c.falloff;
        ssao->blurOffset = c.blurOffset;
        RunFx(ssao, gamefx::Pattern(48, 24));
        EXPECT_EQ(ssao->sizeDivisor, c.storedDivisor) << c.divisor;
        EXPECT_FLOAT_EQ(ssao->distanceFalloff, c.storedFalloff) << c.falloff;
        EXPECT_EQ(ssao->blurOffset, std::min(c.blurOffset, 4)) << c.blurOffset;
        ASSERT_FALSE(g_DepthFxDraws.empty());
        EXPECT_EQ(g_DepthFxDraws[0].width, 48 / c.storedDivisor) << c.divisor;
        EXPECT_EQ(g_DepthFxDraws[0].height, 24 / c.storedDivisor) << c.divisor;
        EXPECT_EQ(Drawn(), c.passes) << c.divisor;
        const ColorRGBA params = VectorOf(ssao->occlusionMaterial, kOcclusionParamsProperty);
        EXPECT_FLOAT_EQ(params.b, 1.0f / c.storedFalloff) << c.falloff;
        // Without a noise texture the noise scale is the occlusion texture's size.
        const ColorRGBA noise = VectorOf(ssao->occlusionMaterial, kOcclusionNoiseScaleProperty);
        EXPECT_FLOAT_EQ(noise.r, float(48 / c.storedDivisor));
        EXPECT_FLOAT_EQ(noise.g, float(24 / c.storedDivisor));
        EXPECT_NE(m_Camera->GetDepthTextureMode() & kDepthTextureModeDepthNormals, 0);
        Native(ssao).SetEnabled(false);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DepthOcclusionGLES, OnlyAFivePassShaderWithADepthFormatMakesTheOcclusionReady)
{
    SetDepthNormals(8, 8, 0.3f);
    Shader* fourPasses = m_Resources->Load(kFourPassOcclusionShaderPathID);
    ASSERT_NE(fourPasses, nullptr);
    ASSERT_TRUE(fourPasses->IsSupported());
    m_Mapper->GetShaders().Add(PPtr<Shader>(fourPasses), "Test/FourPassOcclusion");
    struct Case
    {
        const char* shader;
        bool depthFormat;
        bool ready;
    };
    for (const Case& c : {Case{"Hidden/Effects/AmbientOcclusion", true, true}, Case{"Test/FourPassOcclusion", true, false}, Case{"Hidden/Effects/BokehScatter", true, false},
                          Case{"Hidden/Effects/AmbientOcclusion", false, false}})
    {
        GetGraphicsCaps().supportsRenderTextureFormat[kEffectDepthFormat] = c.depthFormat;
        auto* ssao = Occlusion();
        ASSERT_NE(ssao, nullptr);
        ssao->occlusionShader = ShaderObject(c.shader);
        RunFx(ssao, gamefx::Pattern(16, 8));
        EXPECT_EQ(ssao->isReady, c.ready ? 1 : 0) << c.shader;
        EXPECT_EQ(Native(ssao).GetEnabled(), c.ready) << c.shader;
        Native(ssao).SetEnabled(false);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
}

// A view-facing plane occludes nothing: the composite is the source. A nearer box darkens the
// plane around it.
TEST_P(DepthOcclusionGLES, AFlatPlaneIsNotOccludedAndABoxOnItIs)
{
    const Image pattern = gamefx::Pattern(64, 32);
    for (const int32_t quality : {0, 1, 2})
    {
        SetDepthNormals(64, 32, 0.3f);
        auto* ssao = Occlusion();
        ASSERT_NE(ssao, nullptr);
        ssao->sampleQuality = quality;
        EXPECT_LE(gamefx::MaxDifference(RunFx(ssao, pattern), pattern), gamefx::kTolerance) << quality;
        Native(ssao).SetEnabled(false);
    }
    SetDepthNormals(64, 32, 0.3f, 0.28f);
    auto* ssao = Occlusion();
    ASSERT_NE(ssao, nullptr);
    ssao->blurOffset = 0;
    ssao->sizeDivisor = 1;
    ssao->radius = 1.0f;
    const Image occluded = RunFx(ssao, pattern);
    // The plane darkens round the box; the box's own face has nothing in front of it.
    EXPECT_GT(gamefx::MaxDifference(occluded, pattern), 4.0f);
    for (int32_t x = 18; x < 30; ++x)
        EXPECT_NEAR(occluded.At(x, 16)[1], pattern.At(x, 16)[1], 2.0f / 255.0f) << x;
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// ---- ambient obscurance ----

TEST_P(DepthOcclusionGLES, TheObscuranceBlursByRoundsAtFullSizeAfterTheHalfSizeTerm)
{
    Learn("obs", "Hidden/Effects/AmbientObscurance");
    SetDepthTexture(FlatDepth(8, 8, 0.95f));
    struct Case
    {
        int32_t rounds, shift;
        int32_t width, height;
        std::vector<std::string> passes;
        int32_t termWidth, termHeight;
    };
    const Case cases[] = {
        {0, 0, 32, 16, {"obs/0", "obs/2"}, 32, 16},
        {2, 0, 32, 16, {"obs/0", "obs/1", "obs/1", "obs/1", "obs/1", "obs/2"}, 32, 16},
        {0, 1, 1023, 767, {"obs/0", "obs/4", "obs/2"}, 511, 383},
    };
    for (const Case& c : cases)
    {
        auto* obscurance = Obscurance();
        ASSERT_NE(obscurance, nullptr);
        obscurance->blurRounds = c.rounds;
        obscurance->sizeShift = c.shift;
        RunFx(obscurance, gamefx::Pattern(c.width, c.height));
        ASSERT_FALSE(g_DepthFxDraws.empty());
        EXPECT_EQ(g_DepthFxDraws.front().width, c.termWidth) << c.width;
        EXPECT_EQ(g_DepthFxDraws.front().height, c.termHeight) << c.width;
        for (size_t i = 1; i < g_DepthFxDraws.size(); ++i)
        {
            EXPECT_EQ(g_DepthFxDraws[i].width, c.width) << i;
            EXPECT_EQ(g_DepthFxDraws[i].height, c.height) << i;
        }
        EXPECT_EQ(Drawn(), c.passes) << c.rounds << " " << c.shift;
        // The projection information follows the 16 x 8 screen, not the source.
        const ColorRGBA info = VectorOf(obscurance->obscuranceMaterial, kObscuranceProjInfoProperty);
        const Matrix4x4f& projection = m_Camera->GetProjectionMatrix();
        EXPECT_NEAR(info.r, -2.0f / (16.0f * projection.Get(0, 0)), 1e-5f);
        EXPECT_NEAR(info.g, -2.0f / (8.0f * projection.Get(1, 1)), 1e-5f);
        EXPECT_FLOAT_EQ(FloatOf(obscurance->obscuranceMaterial, kObscuranceRadius2Property), 0.2f * 0.2f);
        Native(obscurance).SetEnabled(false);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DepthOcclusionGLES, AFlatPlaneHasNoObscuranceAndTheEffectPassesThroughWithoutAShader)
{
    const Image pattern = gamefx::Pattern(64, 32);
    SetDepthTexture(FlatDepth(64, 32, 0.95f));
    for (const int32_t shift : {0, 1})
    {
        auto* obscurance = Obscurance();
        ASSERT_NE(obscurance, nullptr);
        obscurance->sizeShift = shift;
        obscurance->intensity = 3.0f;
        EXPECT_LE(gamefx::MaxDifference(RunFx(obscurance, pattern), pattern), gamefx::kTolerance) << shift;
        Native(obscurance).SetEnabled(false);
    }
    // The projection's pixel steps are the screen's (16 x 8), so the box is drawn at that size.
    SetDepthTexture(FlatDepth(16, 8, 0.95f, 0.945f));
    auto* obscurance = Obscurance();
    ASSERT_NE(obscurance, nullptr);
    obscurance->intensity = 3.0f;
    obscurance->radius = 3.0f;
    obscurance->blurRounds = 0;
    const Image small = gamefx::Pattern(16, 8);
    EXPECT_GT(gamefx::MaxDifference(RunFx(obscurance, small), small), 4.0f);
    Native(obscurance).SetEnabled(false);
    // No shader: switched off, the frame copied.
    auto* bare = AddEffect<AmbientObscuranceEffect_Instance>(AmbientObscuranceEffect_Class);
    ASSERT_NE(bare, nullptr);
    EXPECT_LE(gamefx::MaxDifference(RunFx(bare, pattern), pattern), 0.0f);
    EXPECT_FALSE(Native(bare).GetEnabled());
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, DepthOcclusionGLES, testing::Values(3, 2));
}
