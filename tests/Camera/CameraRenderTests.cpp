// The camera's render set-up and the clear the render loops call back, on the recording device:
// which buffers each clear mode clears, the keywords and built-in constants of the set-up, the
// rectangle it draws into and the questions the render loops ask before drawing.
#include <cmath>
#include "Runtime/Graphics/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "tests/Camera/CameraRenderTestSupport.h"
#include "tests/Graphics/ShaderTestSupport.h"

namespace
{
const float* BuiltinVector(GfxDevice& device, const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(IsBuiltinVectorParam(name, index)) << name;
    return device.GetBuiltinParamValues().GetVector(index < 0 ? 0 : index);
}

const Matrix4x4f& BuiltinMatrix(GfxDevice& device, const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(IsBuiltinMatrixParam(name, index)) << name;
    return device.GetBuiltinParamValues().GetMatrix(index < 0 ? 0 : index);
}

void ExpectVector(const float* v, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(v[0], x);
    EXPECT_FLOAT_EQ(v[1], y);
    EXPECT_FLOAT_EQ(v[2], z);
    EXPECT_FLOAT_EQ(v[3], w);
}
}

TEST_F(CameraRenderTest, EachClearModeClearsItsBuffersInsideTheRenderRectangle)
{
    Camera& camera = NewCamera("Main");
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    camera.SetBackgroundColor(ColorRGBA(0.25f, 0.5f, 0.75f, 0.4f));
    struct Case
    {
        uint32_t clearFlags;
        bool colourOnly;
        int32_t deviceFlags;  // -1: no clear
    } cases[] = {
        {0, false, -1}, {1, false, 7}, {2, false, 7}, {3, false, 6}, {4, false, -1},
        {9, false, 7},  {2, true, 1},  {3, true, -1}, {1, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "clear flags " << c.clearFlags << (c.colourOnly ? ", colour only" : ""));
        m_Device->clears.clear();
        camera.SetClearFlags(c.clearFlags);
        camera.Clear(c.colourOnly);
        EXPECT_FALSE(m_Device->ScissorOn());
        if (c.deviceFlags < 0)
        {
            EXPECT_TRUE(m_Device->clears.empty());
            continue;
        }
        ASSERT_EQ(m_Device->clears.size(), 1u);
        const CameraRecordingDevice::ClearCall& call = m_Device->clears[0];
        EXPECT_EQ(call.flags, uint32_t(c.deviceFlags));
        EXPECT_TRUE(call.scissorOn);
        EXPECT_EQ(call.scissor, (RectInt{500, 0, 500, 250}));
        EXPECT_FLOAT_EQ(call.color.r, 0.25f);
        EXPECT_FLOAT_EQ(call.color.a, 0.4f);
    }
}

TEST_F(CameraRenderTest, InLinearSpaceTheBackgroundIsClearedInLinearColour)
{
    LinearColorSpaceScope linear;
    Camera& camera = NewCamera("Main");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBA(0.02f, 0.5f, 1.0f, 0.3f));
    camera.Clear(false);
    ASSERT_EQ(m_Device->clears.size(), 1u);
    const ColorRGBA& c = m_Device->clears[0].color;
    EXPECT_FLOAT_EQ(c.r, 0.02f / 12.92f);
    EXPECT_NEAR(c.g, std::pow((0.5 + 0.055) / 1.055, 2.4), 1e-6);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 0.3f);
}

TEST_F(CameraRenderTest, SetupSwitchesTheHDRAndColourSpaceKeywords)
{
    Camera& camera = NewCamera("Main");
    GetGraphicsCaps().supportsRenderTextureFormat[m_Device->GetDefaultHDRRenderTextureFormat()] = true;
    const int32_t hdr = Camera::GetHDRKeyword(), gamma = Camera::GetColorSpaceGammaKeyword();
    ASSERT_GE(hdr, 0);
    ASSERT_GE(gamma, 0);

    camera.SetHDR(true);
    Quality().antiAliasing = 0;
    camera.SetupRender(State(), 0);
    EXPECT_TRUE(State().keywords.IsEnabled(hdr));
    EXPECT_TRUE(State().keywords.IsEnabled(gamma));

    // Anti-aliasing on the forward path turns HDR off; so does a device that cannot render HDR.
    Quality().antiAliasing = 4;
    camera.SetupRender(State(), 0);
    EXPECT_FALSE(State().keywords.IsEnabled(hdr));
    Quality().antiAliasing = 0;
    GetGraphicsCaps().supportsRenderTextureFormat[m_Device->GetDefaultHDRRenderTextureFormat()] = false;
    camera.SetupRender(State(), 0);
    EXPECT_FALSE(State().keywords.IsEnabled(hdr));

    LinearColorSpaceScope linear;
    camera.SetupRender(State(), 0);
    EXPECT_FALSE(State().keywords.IsEnabled(gamma));
}

TEST_F(CameraRenderTest, SetupLoadsViewportMatricesAndBuiltinConstants)
{
    Camera& camera = NewCamera("Main", 0.0f, Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0.0f, 0.5f, 1.0f));
    camera.SetNear(0.5f);
    camera.SetFar(200.0f);
    m_Device->SetViewport(RectInt{0, 0, 1, 1});

    // Without flag 2 the viewport stays as it was.
    camera.SetupRender(State(), 0);
    EXPECT_EQ(m_Device->GetViewport(), (RectInt{0, 0, 1, 1}));
    camera.SetupRender(State(), kRenderFlagSetRenderTarget);
    EXPECT_EQ(m_Device->GetViewport(), (RectInt{250, 0, 500, 500}));
    EXPECT_TRUE(MatricesNearlyEqual(m_Device->GetProjectionMatrix(), camera.GetProjectionMatrix(), 1e-6f));
    EXPECT_TRUE(MatricesNearlyEqual(m_Device->GetViewMatrix(), camera.GetWorldToCameraMatrix(), 1e-6f));

    ExpectVector(BuiltinVector(*m_Device, "_WorldSpaceCameraPos"), 1.0f, 2.0f, 3.0f, 0.0f);
    ExpectVector(BuiltinVector(*m_Device, "_ProjectionParams"), 1.0f, 0.5f, 200.0f, 1.0f / 200.0f);
    ExpectVector(BuiltinVector(*m_Device, "_ScreenParams"), 500.0f, 500.0f, 1.0f + 1.0f / 500.0f, 1.0f + 1.0f / 500.0f);
    const float r = 200.0f / 0.5f;
    ExpectVector(BuiltinVector(*m_Device, "_ZBufferParams"), 1.0f - r, r, (1.0f - r) / 200.0f, r / 200.0f);
    ExpectVector(BuiltinVector(*m_Device, "vexel_OrthoParams"), 5.0f * camera.GetAspect(), 5.0f, 0.0f, 0.0f);
    // The camera-to-world matrix puts the camera at its position, looking down +z.
    const Matrix4x4f& cameraToWorld = BuiltinMatrix(*m_Device, "_CameraToWorld");
    EXPECT_NEAR(cameraToWorld.Get(0, 3), 1.0f, 1e-5f);
    EXPECT_NEAR(cameraToWorld.Get(1, 3), 2.0f, 1e-5f);
    EXPECT_NEAR(cameraToWorld.Get(2, 3), 3.0f, 1e-5f);
    EXPECT_NEAR(cameraToWorld.Get(2, 2), 1.0f, 1e-5f);
    Matrix4x4f product = BuiltinMatrix(*m_Device, "vexel_CameraProjection") * BuiltinMatrix(*m_Device, "vexel_CameraInvProjection");
    EXPECT_TRUE(MatricesNearlyEqual(product, Matrix4x4f(), 1e-4f));

    // An orthographic camera flags its projection in the last component.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.0f);
    camera.SetupRender(State(), 0);
    ExpectVector(BuiltinVector(*m_Device, "vexel_OrthoParams"), 3.0f * camera.GetAspect(), 3.0f, 0.0f, 1.0f);
}

TEST_F(CameraRenderTest, TheRenderRectangleIsTheViewportOrTheWholeIntermediateTexture)
{
    Camera& camera = NewCamera("Main");
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(camera.GetRenderRect(), Rectf(0.0f, 250.0f, 500.0f, 250.0f));
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(texture);
    texture->SetWidth(64);
    texture->SetHeight(32);
    camera.SetCurrentTargetTexture(texture);
    EXPECT_EQ(camera.GetRenderRect(), Rectf(0.0f, 0.0f, 64.0f, 32.0f));
    camera.SetCurrentTargetTexture(nullptr);
}

TEST_F(CameraRenderTest, WhatTheRenderLoopsAskBeforeDrawing)
{
    Camera& camera = NewCamera("Main");
    GraphicsCaps& caps = GetGraphicsCaps();
    // Forward cameras need no intermediate texture while no image filter exists.
    EXPECT_FALSE(camera.NeedsIntermediateTexture());
    struct Case
    {
        uint32_t clearFlags;
        bool multiSample;
        int32_t antiAliasing;
        bool straight;
    } cases[] = {
        {Camera::kClearDepthOnly, false, 0, true},  {Camera::kClearNothing, false, 0, true},
        {Camera::kClearSolidColor, false, 0, false}, {Camera::kClearSkybox, false, 0, false},
        {Camera::kClearSolidColor, true, 4, true},   {Camera::kClearSolidColor, true, 1, false},
        {Camera::kClearSolidColor, false, 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "clear " << c.clearFlags << ", multisample " << c.multiSample << ", aa " << c.antiAliasing);
        camera.SetClearFlags(c.clearFlags);
        caps.hasMultiSample = c.multiSample;
        Quality().antiAliasing = c.antiAliasing;
        EXPECT_EQ(camera.DrawsStraightToBackBuffer(), c.straight);
    }

    // Shadow depth: shadows supported and on with a distance, and no oblique near plane.
    caps.hasShadows = caps.hasRenderTextures = caps.hasNativeDepthTexture = true;
    Quality().shadows = 2;
    Quality().shadowDistance = 40.0f;
    EXPECT_TRUE(camera.NeedsShadowDepthTexture());
    Matrix4x4f oblique = camera.GetProjectionMatrix();
    oblique.Get(2, 0) = 0.25f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_FALSE(camera.NeedsShadowDepthTexture());
    camera.ResetProjectionMatrix();
    EXPECT_TRUE(camera.NeedsShadowDepthTexture());
    Quality().shadowDistance = 0.0f;
    EXPECT_FALSE(camera.NeedsShadowDepthTexture());
    Quality().shadowDistance = 40.0f;
    Quality().shadows = 0;
    EXPECT_FALSE(camera.NeedsShadowDepthTexture());
    Quality().shadows = 2;
    caps.hasShadows = false;
    EXPECT_FALSE(camera.NeedsShadowDepthTexture());
}
