// The script GL and Graphics classes over the engine's rows on Mesa: a script's PushMatrix,
// LoadOrtho, material SetPass and a lines primitive drawing a polyline (consecutive segments)
// that reads back on its segments and nowhere else; a mesh drawn with the script pass in the
// current camera's view; the refusals of the rows (Begin's modes,
// a blit without material or offsets, a mesh draw without a live pass, a random-write target
// without buffer); render targets from a live, a missing and a destroyed render texture; the
// device projection by clip-space convention and render-into-texture flag.
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "tests/Camera/CameraScriptRuntime.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
using VexelEngine::Object_Instance;

Object_Instance* Wrapper(Object& object) { return reinterpret_cast<Object_Instance*>(GetManagedWrapper(&object)); }

// The class and message of the managed exception the call raised; empty when it raised none.
std::pair<ManagedClassRecord*, std::string> Raised(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const KavrelExceptionWrapper& raised)
    {
        return {raised.exception->klass, ScriptingStringToUtf8(raised.exception->message).c_str()};
    }
    return {nullptr, ""};
}

class GLGraphicsScriptGLES : public effectstest::EffectsGLES
{
protected:
    static void SetUpTestSuite()
    {
        EffectsGLES::SetUpTestSuite();
        ASSERT_TRUE(StartCameraTestsScriptRuntime());
        RegisterCameraInternalCalls();
        RegisterGraphicsInternalCalls();
        RegisterMaterialInternalCalls();
        RegisterTextureInternalCalls();
    }
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        RenderTexture::SetActive(nullptr);
        m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    }
    Vexel::Material* ColorMaterial(const ColorRGBA& color)
    {
        Vexel::Material* material = MakeMaterial(m_Mapper->FindShader("Unlit/Color"));
        material->SetColor(PropertyNameToID("_Color"), color);
        return material;
    }
};

TEST_P(GLGraphicsScriptGLES, ALinesPrimitiveDrawsAPolylineOnItsSegmentsOnly)
{
    Vexel::Material* material = ColorMaterial(ColorRGBA(0, 1, 0, 1));
    // The script: GL.Clear(true, true, Color.black); GL.PushMatrix(); GL.LoadOrtho();
    // material.SetPass(0); GL.Begin(GL.LINES); ... The lines lie at depth 0.01 and pass the
    // material's depth test only over the clear's depth of 1.
    m_Device->Clear(kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 0.0f, 0);
    VexelEngine::GL_Clear(nullptr, 1, 1, VexelEngine::Color{0, 0, 0, 1}, nullptr);
    VexelEngine::GL_PushMatrix(nullptr, nullptr);
    VexelEngine::GL_LoadOrtho(nullptr, nullptr);
    ASSERT_TRUE(VexelEngine::Material_SetPass(Wrapper(*material), 0, nullptr));
    VexelEngine::GL_Begin(nullptr, 1, nullptr);
    // Through pixel centres of the 16 x 8 display, in the orthographic unit square: along row 2
    // from x = 1 to column 13, then up column 13 to row 6, each segment its own pair of vertices.
    const auto vertex = [](float px, float py) { VexelEngine::GL_Vertex3(nullptr, px / 16.0f, py / 8.0f, 0.0f, nullptr); };
    vertex(1.0f, 2.5f);
    vertex(13.5f, 2.5f);
    vertex(13.5f, 2.5f);
    vertex(13.5f, 6.5f);
    VexelEngine::GL_End(nullptr, nullptr);
    VexelEngine::GL_PopMatrix(nullptr, nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    // Inner pixels of each segment are lit; the ends' pixels may go either way under the
    // rasteriser's rule; every other pixel keeps the clear colour.
    std::set<std::pair<int32_t, int32_t>> lit, ends = {{0, 2}, {1, 2}, {13, 2}, {13, 6}};
    for (int32_t x = 2; x <= 12; ++x)
        lit.insert({x, 2});
    for (int32_t y = 3; y <= 5; ++y)
        lit.insert({13, y});
    const std::vector<uint8_t> pixels = Read(nullptr);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            if (ends.count({x, y}) != 0)
                continue;
            const bool on = lit.count({x, y}) != 0;
            EXPECT_EQ(At(pixels, x, y), on ? effectstest::RGBA(0, 255, 0) : effectstest::RGBA(0, 0, 0)) << x << "," << y;
        }
}

TEST_P(GLGraphicsScriptGLES, RowsRefuseWhatTheyCannotDraw)
{
    Vexel::Material* material = ColorMaterial(ColorRGBA(1, 1, 1, 1));
    Vexel::Material* gone = ColorMaterial(ColorRGBA(1, 1, 1, 1));
    Object_Instance* goneWrapper = Wrapper(*gone);
    RenderTexture* texture = PooledTexture();
    Object_Instance* target = Wrapper(*texture);
    ManagedArray* taps = NewManagedArray(ArrayClassOf(&VexelEngine::Vector2_Class), 2);
    ManagedClassRecord* engineException = ClassFromName(GetImageByName("VexelEngine.dll"), "VexelEngine", "VexelException");
    ASSERT_NE(engineException, nullptr);
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), gone));
    Object::DeleteObject(gone);

    struct Case
    {
        const char* what;
        std::function<void()> call;
        ManagedClassRecord* klass;
        const char* message;
    };
    std::vector<Case> cases;
    for (int32_t mode : {0, 2, 3, 6})
        cases.push_back({"GL.Begin", [mode] { VexelEngine::GL_Begin(nullptr, mode, nullptr); }, engineException, "Invalid mode for GL.Begin"});
    cases.push_back({"Blit with a null material", [&] { VexelEngine::Graphics_Blit_Material(nullptr, nullptr, target, nullptr, nullptr); },
                     &ArgumentException_Class, "material is null"});
    cases.push_back({"Blit with a destroyed material", [&] { VexelEngine::Graphics_Blit_Pass(nullptr, nullptr, target, goneWrapper, 0, nullptr); },
                     &ArgumentException_Class, "material is null"});
    cases.push_back({"BlitMultiTap with a null material",
                     [&] { VexelEngine::Graphics_BlitMultiTap(nullptr, nullptr, target, nullptr, taps, nullptr); }, &ArgumentException_Class,
                     "material is null"});
    cases.push_back({"BlitMultiTap without offsets",
                     [&] { VexelEngine::Graphics_BlitMultiTap(nullptr, nullptr, target, Wrapper(*material), nullptr, nullptr); },
                     &ArgumentException_Class, "offsets is null"});
    cases.push_back({"SetRandomWriteTarget without buffer", [] { VexelEngine::Graphics_SetRandomWriteTarget(nullptr, 1, nullptr, nullptr); },
                     &NullReferenceException_Class, "GetRef"});
    for (const Case& c : cases)
    {
        const auto [klass, message] = Raised(c.call);
        EXPECT_EQ(klass, c.klass) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
    // Nothing was begun by the refused modes: a valid primitive still begins and ends cleanly.
    VexelEngine::GL_Begin(nullptr, 4, nullptr);
    VexelEngine::GL_End(nullptr, nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    // A mesh draw whose pass material is gone logs and draws nothing.
    Vexel::Material* passMaterial = ColorMaterial(ColorRGBA(1, 0, 0, 1));
    ASSERT_TRUE(VexelEngine::Material_SetPass(Wrapper(*passMaterial), 0, nullptr));
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), passMaterial));
    Object::DeleteObject(passMaterial);
    AddQuadObject("Quad", material, Vector3f(0, 0, 2), Vector3f(1, 1, 1));
    VexelEngine::Matrix4x4 identity{};
    identity.m00 = identity.m11 = identity.m22 = identity.m33 = 1.0f;
    const int32_t draws = m_Device->GetFrameStats().drawCalls;
    VexelEngine::Graphics_DrawMeshNow(nullptr, Wrapper(*m_FacingQuad), identity, nullptr);
    EXPECT_EQ(glestest::g_LastError, "DrawMesh requires material.SetPass before!");
    EXPECT_EQ(m_Device->GetFrameStats().drawCalls, draws);

    // So does one whose live material's shader has dropped the parsed form the pass's channels
    // lived in.
    ASSERT_TRUE(VexelEngine::Material_SetPass(Wrapper(*material), 0, nullptr));
    ForgetScriptMaterialPassOf(GetScriptMaterialPass().parsed);
    glestest::g_LastError.clear();
    VexelEngine::Graphics_DrawMeshNow(nullptr, Wrapper(*m_FacingQuad), identity, nullptr);
    EXPECT_EQ(glestest::g_LastError, "DrawMesh requires material.SetPass before!");
    EXPECT_EQ(m_Device->GetFrameStats().drawCalls, draws);
}

TEST_P(GLGraphicsScriptGLES, AMeshDrawsWithTheScriptPassInTheCurrentCamerasView)
{
    // GL.LoadProjectionMatrix(camera.projectionMatrix); material.SetPass(0);
    // Graphics.DrawMeshNow(quad, Matrix4x4.TRS(0, 0, 2)): the camera at the origin looks along +z
    // at the unit quad, which covers the middle of the display only.
    // The fixture's quad object brings the quad mesh; nothing renders the object itself.
    AddQuadObject("Quad", ColorMaterial(ColorRGBA(1, 1, 1, 1)), Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    VexelEngine::Matrix4x4 projection;
    const Matrix4x4f cameraProjection = m_Camera->GetProjectionMatrix();
    std::memcpy(&projection, &cameraProjection[0], sizeof(projection));
    VexelEngine::GL_LoadProjectionMatrix(nullptr, projection, nullptr);
    ASSERT_TRUE(VexelEngine::Material_SetPass(Wrapper(*ColorMaterial(ColorRGBA(1, 0, 0, 1))), 0, nullptr));
    VexelEngine::Matrix4x4 placed{};
    placed.m00 = placed.m11 = placed.m22 = placed.m33 = 1.0f;
    placed.m23 = 2.0f;
    VexelEngine::Graphics_DrawMeshNow(nullptr, Wrapper(*m_FacingQuad), placed, nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    const std::vector<uint8_t> pixels = Read(nullptr);
    EXPECT_EQ(At(pixels, 8, 4), effectstest::RGBA(255, 0, 0));
    EXPECT_EQ(At(pixels, 7, 3), effectstest::RGBA(255, 0, 0));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 7}, std::pair{0, 7}, std::pair{15, 0}})
        EXPECT_EQ(At(pixels, x, y), effectstest::RGBA(0, 0, 0)) << x << "," << y;
}

TEST_P(GLGraphicsScriptGLES, RenderTargetsComeFromLiveTexturesOnly)
{
    RenderTexture* texture = PooledTexture(2);  // with a 24-bit depth buffer
    ASSERT_NE(texture, nullptr);
    Object_Instance* live = Wrapper(*texture);
    VexelEngine::Graphics_SetRenderTarget(nullptr, live, nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    VexelEngine::Graphics_SetRenderTarget(nullptr, nullptr, nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    // A destroyed texture's wrapper targets the back buffer too.
    RenderTexture* doomed = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    Object_Instance* destroyed = Wrapper(*doomed);
    Object::DeleteObject(doomed);
    VexelEngine::Graphics_SetRenderTarget(nullptr, live, nullptr);
    ASSERT_EQ(RenderTexture::GetActive(), texture);
    VexelEngine::Graphics_SetRenderTarget(nullptr, destroyed, nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_P(GLGraphicsScriptGLES, TheDeviceProjectionFollowsTheClipSpaceAndTheTextureFlip)
{
    VexelEngine::Matrix4x4 projection{};
    float* element = &projection.m00;
    for (int32_t i = 0; i < 16; ++i)
        element[i] = float(i + 1);  // column-major: row r of column c is element 4c + r
    struct Case
    {
        bool openGLES, intoTexture, flipY, halfDepth;
    };
    const Case cases[] = {{true, true, false, false}, {true, false, false, false}, {false, true, true, true}, {false, false, false, true}};
    for (const Case& c : cases)
    {
        GetGraphicsCaps().usesOpenGLES = c.openGLES;
        const VexelEngine::Matrix4x4 result = VexelEngine::GL_GetGPUProjectionMatrix(nullptr, projection, c.intoTexture, nullptr);
        const float* out = &result.m00;
        for (int32_t column = 0; column < 4; ++column)
        {
            const float* in = element + 4 * column;
            EXPECT_EQ(out[4 * column + 0], in[0]) << c.openGLES << c.intoTexture;
            EXPECT_EQ(out[4 * column + 1], c.flipY ? -in[1] : in[1]) << c.openGLES << c.intoTexture;
            EXPECT_EQ(out[4 * column + 2], c.halfDepth ? 0.5f * in[2] + 0.5f * in[3] : in[2]) << c.openGLES << c.intoTexture;
            EXPECT_EQ(out[4 * column + 3], in[3]) << c.openGLES << c.intoTexture;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(API, GLGraphicsScriptGLES, testing::Values(3, 2));
}
