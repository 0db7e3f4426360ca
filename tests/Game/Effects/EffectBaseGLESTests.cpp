// The camera effect base and the drawing routines on Mesa: the support check's capability flags and
// depth bit, the strict and lenient material steps, the pass-through of an unsupported shader, the
// one-pixel frame and the quad routines drawn once per material pass.
#include "Game/Effects/CameraEffectBase.h"
#include "Game/Effects/EffectDrawHelper.h"
#include "Game/Effects/OneBlitEffects.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "ScriptApi/Rendering/Camera.h"
#include "tests/Game/Effects/GameEffectsGLES.h"

namespace
{
enum : int64_t { kQuarterShaderPathID = 131 };

// "Test/AddQuarter": three passes, each adding 0.25 to every channel of the target.
std::vector<uint8_t> QuarterShaderStream()
{
    std::string text = "Shader \"Test/AddQuarter\" {\n  SubShader {\n";
    for (int pass = 0; pass < 3; ++pass)
        text += "    Pass {\n      ZTest Always Cull Off ZWrite Off\n      Blend One One\n"
                "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } SubProgram \"gles \" { GpuProgramIndex 2 } }\n"
                "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } SubProgram \"gles \" { GpuProgramIndex 3 } }\n    }\n";
    text += "  }\n}\n";
    const char* gles3 =
        "#version 300 es\n#ifdef VERTEX\nin highp vec4 in_POSITION0;\nuniform highp mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n#ifdef FRAGMENT\n"
        "layout(location = 0) out mediump vec4 SV_Target0;\nvoid main() { SV_Target0 = vec4(0.25); }\n#endif\n";
    const char* gles2 =
        "#version 100\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
        "void main() { gl_FragColor = vec4(0.25); }\n#endif\n";
    const std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(effectstest::kGLES3Program, gles3), MakeBinaryShaderRecord(effectstest::kGLES3Program, ""),
                                                          MakeBinaryShaderRecord(effectstest::kGLES2Program, gles2), MakeBinaryShaderRecord(effectstest::kGLES2Program, "")});
    return MakeShaderObjectStream("Test/AddQuarter", text, uint32_t(blob.size()), CompressShaderBlob(blob), {}, true);
}

class EffectBaseGLES : public gamefx::GameEffectsGLES
{
protected:
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> ExtraShaders() const override { return {{kQuarterShaderPathID, QuarterShaderStream()}}; }
    void SetUp() override
    {
        GameEffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        m_Quarter = m_Resources->Load(kQuarterShaderPathID);
        ASSERT_NE(m_Quarter, nullptr);
        m_QuarterMaterial = MakeMaterial(m_Quarter);
    }
    // A shader with programs for Metal only: not supported on this device.
    VexelEngine::Object_Instance* UnsupportedShader()
    {
        Shader* shader = m_Resources->FromText(
            "Shader \"Test/MetalOnly\" {\n  SubShader {\n    Pass {\n"
            "      Program \"vp\" { SubProgram \"metal \" { GpuProgramIndex 0 } }\n"
            "      Program \"fp\" { SubProgram \"metal \" { GpuProgramIndex 1 } }\n    }\n  }\n  Fallback Off\n}\n");
        EXPECT_FALSE(shader->IsSupported());
        return ScriptObject(shader);
    }
    Shader* m_Quarter = nullptr;
    Vexel::Material* m_QuarterMaterial = nullptr;
};

TEST_P(EffectBaseGLES, TheSupportCheckSetsComputeFromLevelFiftyAndRefusesDevicesWithoutImageEffects)
{
    auto* effect = AddEffect<ScreenOverlayEffect_Instance>(ScreenOverlayEffect_Class);
    ASSERT_NE(effect, nullptr);
    struct Case
    {
        int32_t level;
        bool compute;
        bool halfFloat;
        bool expectedCompute;
    };
    const Case cases[] = {{50, true, true, true}, {49, true, true, false}, {50, false, false, false}, {60, true, false, true}};
    for (const Case& c : cases)
    {
        GetGraphicsCaps().shaderLevel = c.level;
        GetGraphicsCaps().hasComputeShaders = c.compute;
        GetGraphicsCaps().supportsRenderTextureFormat[kEffectHalfFloatFormat] = c.halfFloat;
        EXPECT_EQ(CameraEffectBase_CheckPlatformSupport(effect, nullptr), 1) << c.level;
        EXPECT_EQ(effect->supportsCompute, c.expectedCompute ? 1 : 0) << c.level;
        EXPECT_EQ(CameraEffectBase_SupportsCompute(effect, nullptr), c.expectedCompute ? 1 : 0);
        EXPECT_EQ(effect->supportsHdrTextures, c.halfFloat ? 1 : 0) << c.level;
        // The two-flag check refuses an HDR effect on a device without half-float textures.
        EXPECT_EQ(CameraEffectBase_CheckPlatformSupport_DepthHdr(effect, 0, 1, nullptr), c.halfFloat ? 1 : 0) << c.level;
        EXPECT_EQ(Native(effect).GetEnabled(), c.halfFloat) << c.level;
        Native(effect).SetEnabled(true);
    }
    // Without image effects the check disables the component, the flags already brought up to date.
    GetGraphicsCaps().npotRenderTextureSupport = 0;
    GetGraphicsCaps().shaderLevel = 50;
    GetGraphicsCaps().hasComputeShaders = true;
    effect->supportsCompute = 0;
    EXPECT_EQ(CameraEffectBase_CheckPlatformSupport(effect, nullptr), 0);
    EXPECT_EQ(effect->supportsCompute, 1);
    EXPECT_EQ(effect->isSupported, 0);
    EXPECT_FALSE(Native(effect).GetEnabled());
}

TEST_P(EffectBaseGLES, TheDepthCheckAddsTheDepthBitAndKeepsTheOthers)
{
    auto* effect = AddEffect<ScreenOverlayEffect_Instance>(ScreenOverlayEffect_Class);
    ASSERT_NE(effect, nullptr);
    GetGraphicsCaps().supportsRenderTextureFormat[kEffectDepthFormat] = true;
    m_Camera->SetDepthTextureMode(2);  // depth and normals
    EXPECT_EQ(CameraEffectBase_CheckPlatformSupport_Depth(effect, 1, nullptr), 1);
    EXPECT_EQ(m_Camera->GetDepthTextureMode(), 3);
    EXPECT_TRUE(Native(effect).GetEnabled());
    // Without depth textures the effect is refused and the camera left alone.
    m_Camera->SetDepthTextureMode(0);
    GetGraphicsCaps().supportsRenderTextureFormat[kEffectDepthFormat] = false;
    EXPECT_EQ(CameraEffectBase_CheckPlatformSupport_Depth(effect, 1, nullptr), 0);
    EXPECT_EQ(m_Camera->GetDepthTextureMode(), 0);
    EXPECT_EQ(effect->isSupported, 0);
    EXPECT_FALSE(Native(effect).GetEnabled());
}

TEST_P(EffectBaseGLES, TheStrictStepReusesItsMaterialAndDisablesForAMissingOrUnsupportedShader)
{
    auto* effect = AddEffect<ScreenOverlayEffect_Instance>(ScreenOverlayEffect_Class);
    ASSERT_NE(effect, nullptr);
    VexelEngine::Object_Instance* overlay = ShaderObject("Hidden/Effects/ScreenOverlay");
    VexelEngine::Object_Instance* first = CameraEffectBase_EnsureMaterial(effect, overlay, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(VexelEngine::Object_get_hideFlags(first, nullptr), kEffectHideFlags);
    EXPECT_EQ(CameraEffectBase_EnsureMaterial(effect, overlay, first, nullptr), first) << "every frame makes a new material";
    // Made from another shader: a new one; the old one stays alive for its owner.
    VexelEngine::Object_Instance* sepia = CameraEffectBase_EnsureMaterial(effect, ShaderObject("Hidden/Effects/SepiaTone"), first, nullptr);
    ASSERT_NE(sepia, nullptr);
    EXPECT_NE(sepia, first);
    EXPECT_TRUE(WidgetKit::Alive(first));
    // The lenient step keeps the component on either way.
    EXPECT_EQ(CameraEffectBase_CreateMaterialIfSupported(effect, nullptr, first, nullptr), nullptr);
    EXPECT_EQ(CameraEffectBase_CreateMaterialIfSupported(effect, UnsupportedShader(), first, nullptr), nullptr);
    EXPECT_TRUE(Native(effect).GetEnabled());
    EXPECT_EQ(LoggedWith("Image effect without a shader"), 1u);

    // An empty field disables through the strict step and clears the support flag, so the frame
    // that found it passes its image through.
    EXPECT_EQ(CameraEffectBase_EnsureMaterial(effect, nullptr, first, nullptr), nullptr);
    EXPECT_FALSE(Native(effect).GetEnabled());
    EXPECT_EQ(effect->isSupported, 0);
    EXPECT_EQ(LoggedWith("Image effect without a shader"), 2u);
    Native(effect).SetEnabled(true);
    EXPECT_EQ(CameraEffectBase_EnsureMaterial(effect, UnsupportedShader(), first, nullptr), nullptr);
    EXPECT_FALSE(Native(effect).GetEnabled());
    EXPECT_EQ(effect->isSupported, 0);
    EXPECT_EQ(LoggedWith("is not supported on this device"), 1u);
}

TEST_P(EffectBaseGLES, AnUnsupportedShaderPassesTheImageThroughByteForByte)
{
    auto* effect = AddEffect<ScreenOverlayEffect_Instance>(ScreenOverlayEffect_Class);
    ASSERT_NE(effect, nullptr);
    effect->overlayBlendShader = UnsupportedShader();
    const gamefx::Image pattern = gamefx::Pattern(32, 16);
    RenderTexture* source = SourceTexture(pattern);
    RenderTexture* destination = Target(32, 16);
    RenderImage(effect, source, destination);
    EXPECT_EQ(ReadSurface(destination->GetColorSurface(), 32, 16), ReadSurface(source->GetColorSurface(), 32, 16));
    EXPECT_FALSE(Native(effect).GetEnabled());
    EXPECT_EQ(effect->isSupported, 0);
    // Once from Start's preparation, once from the frame's.
    EXPECT_EQ(LoggedWith("is switched off: this device cannot run it"), 2u);
    Release(source);
    Release(destination);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(EffectBaseGLES, BorderQuadsTouchOnlyTheOnePixelFrameOncePerPass)
{
    auto* effect = AddEffect<ScreenOverlayEffect_Instance>(ScreenOverlayEffect_Class);
    ASSERT_NE(effect, nullptr);
    RenderTexture* target = Target(256, 128);
    Fill(target, ColorRGBA(0, 0, 0, 0));
    CameraEffectBase_DrawBorderQuads(effect, ScriptObject(target), ScriptObject(m_QuarterMaterial), nullptr);
    RenderTexture::SetActive(nullptr);
    const gamefx::Image image = ReadImage(target);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 256; ++x)
        {
            const bool frame = x == 0 || x == 255 || y == 0 || y == 127;
            const bool corner = (x == 0 || x == 255) && (y == 0 || y == 127);
            // Three passes of a quarter each; the corners lie in two strips.
            const float expected = frame ? (corner ? 1.0f : 0.75f) : 0.0f;
            wrong += std::fabs(image.At(x, y)[0] - expected) > 1.5f / 255.0f;
        }
    EXPECT_EQ(wrong, 0);
    Release(target);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(EffectBaseGLES, TheQuadRoutinesDrawOncePerPassAndThePlaneSpansTheCamerasView)
{
    RenderTexture* target = Target(32, 16);
    Fill(target, ColorRGBA(0, 0, 0, 0));
    EffectDrawHelper_DrawScreenQuad(nullptr, 0.25f, 0.75f, 0.0f, 0.5f, nullptr, ScriptObject(target), ScriptObject(m_QuarterMaterial), nullptr);
    RenderTexture::SetActive(nullptr);
    gamefx::Image image = ReadImage(target);
    EXPECT_NEAR(image.At(16, 4)[0], 0.75f, 1.5f / 255.0f) << "three passes of a quarter";
    EXPECT_NEAR(image.At(2, 4)[0], 0.0f, 1.5f / 255.0f);
    EXPECT_NEAR(image.At(16, 12)[0], 0.0f, 1.5f / 255.0f);

    const CameraPlaneCorners corners = ComputeCameraPlaneCorners(60.0f, 1.5f, 2.0f);
    EXPECT_NEAR(corners.x1, -1.732f, 1e-3f);
    EXPECT_NEAR(corners.x2, 1.732f, 1e-3f);
    EXPECT_NEAR(corners.y1, -1.155f, 1e-3f);
    EXPECT_NEAR(corners.y2, 1.155f, 1e-3f);
    EXPECT_EQ(corners.z, -2.0f);
    // Drawn through a camera of that view, the plane covers the whole target and nothing more.
    m_Camera->SetFieldOfView(60.0f);
    m_Camera->SetAspect(1.5f);
    Fill(target, ColorRGBA(0, 0, 0, 0));
    EffectDrawHelper_DrawCameraPlane(nullptr, 2.0f, nullptr, ScriptObject(target), ScriptObject(m_QuarterMaterial),
                                     static_cast<VexelEngine::Camera_Instance*>(ScriptObject(m_Camera)), nullptr);
    RenderTexture::SetActive(nullptr);
    image = ReadImage(target);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 15}, std::pair{31, 15}, std::pair{16, 8}})
        EXPECT_NEAR(image.At(x, y)[0], 0.75f, 1.5f / 255.0f) << x << ", " << y;
    Release(target);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, EffectBaseGLES, testing::Values(3, 2));
}
