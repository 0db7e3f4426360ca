// The camera's render set-up and the clear the render loops call back, on the recording device:
// which buffers each clear mode clears, the keywords and built-in constants of the set-up, the
// rectangle it draws into and the questions the render loops ask before drawing.
#include <cmath>
#include <functional>
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "tests/Camera/CameraRenderTestSupport.h"
#include "tests/Camera/CullingTestSupport.h"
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

TEST_F(CameraRenderTest, InvalidCamerasAreNeitherCulledNorRenderedAndSayNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(Camera&)> spoil;
    } cases[] = {
        {"viewport width 0", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.0f, 1.0f)); }},
        {"viewport height 0", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 0.0f)); }},
        {"viewport right of the screen", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(1.0f, 0.0f, 0.5f, 1.0f)); }},
        {"viewport below the screen", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(0.0f, -1.0f, 1.0f, 1.0f)); }},
        {"far before near", [](Camera& c) { c.SetFar(0.1f); }},
        {"perspective near 0", [](Camera& c) { c.SetNear(0.0f); }},
        {"field of view 0", [](Camera& c) { c.SetFieldOfView(0.0f); }},
        {"orthographic size 0", [](Camera& c) { c.SetOrthographic(true), c.SetOrthographicSize(0.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& camera = NewProbedCamera(c.name);
        ASSERT_TRUE(camera.IsValidToRender());
        c.spoil(camera);
        EXPECT_FALSE(camera.IsValidToRender());
        CullResults results;
        camera.Cull(results);
        EXPECT_FALSE(results.isValid);
        // Even from results that say they are valid, the camera does not render.
        results.isValid = true;
        camera.Render(results, State(), nullptr, kRenderFlagSetRenderTarget);
    }
    EXPECT_TRUE(CameraProbe::Messages().empty());
    EXPECT_TRUE(RecordedRenderLoops::Get().runs.empty());
    EXPECT_TRUE(Logged().empty());
}

TEST_F(CameraRenderTest, ARenderRunsTheLoopWithTheCullResultsPathBetweenTheScriptMessages)
{
    Camera& camera = NewProbedCamera("Main");
    RecordedRenderLoops& loops = RecordedRenderLoops::Get();
    loops.onRun = [](Camera&) { CameraProbe::Messages().push_back("run"); };
    CullResults results;
    camera.Cull(results);
    ASSERT_TRUE(results.isValid);
    EXPECT_EQ(results.renderPath, Camera::kPathForward);
    camera.Render(results, State(), nullptr, kRenderFlagSetRenderTarget);
    EXPECT_EQ(CameraProbe::Messages(), (std::vector<std::string>{"OnPreCull:Main", "OnPreRender:Main", "run", "OnPostRender:Main"}));
    ASSERT_EQ(loops.runs.size(), 1u);
    EXPECT_EQ(loops.runs[0].camera, &camera);
    EXPECT_EQ(loops.runs[0].path, results.renderPath);
    EXPECT_EQ(loops.runs[0].results, &results);
    EXPECT_EQ(loops.runs[0].shadowCache, &camera.GetShadowCache());
    EXPECT_FALSE(loops.runs[0].skipQueueRenderables);
    // The final image-effect stage into the camera's target (the back buffer), then the clean-up.
    ASSERT_EQ(loops.stages.size(), 1u);
    EXPECT_FALSE(loops.stages[0].opaque);
    EXPECT_EQ(loops.stages[0].target, nullptr);
    EXPECT_EQ(loops.released, 1);
    EXPECT_FALSE(camera.IsRendering());
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), &camera);
    EXPECT_EQ(m_Device->GetViewport(), (RectInt{0, 0, 1000, 500}));

    // One loop for the camera's lifetime, given back when the camera goes.
    CullAndRender(camera);
    EXPECT_EQ(loops.runs.size(), 2u);
    EXPECT_EQ(loops.created, 1);
    EXPECT_TRUE(Logged().empty());
    DestroyObjectHighLevel(&camera.GetGameObject());
    m_GameObjects.clear();
    EXPECT_EQ(loops.destroyed, 1);
}

TEST_F(CameraRenderTest, FlagThirtyTwoSendsNeitherRenderMessage)
{
    Camera& camera = NewProbedCamera("Main");
    CullAndRender(camera, kRenderFlagSetRenderTarget | kRenderFlagDontSendScriptMessages);
    EXPECT_EQ(CameraProbe::Messages(), (std::vector<std::string>{"OnPreCull:Main"}));
    EXPECT_EQ(RecordedRenderLoops::Get().runs.size(), 1u);
}

// The GUI layer draws after the scene and the final image-effect stage, for an enabled camera or
// an explicit render, never with flag 32.
TEST_F(CameraRenderTest, TheGUILayerDrawsAfterTheSceneUnlessFlagThirtyTwo)
{
    static std::vector<Camera*> drawn;
    drawn.clear();
    const CameraGUILayerRender saved = GetCameraGUILayerRender();
    SetCameraGUILayerRender([](Camera& c) {
        drawn.push_back(&c);
        CameraProbe::Messages().push_back("GUILayer");
    });
    Camera& camera = NewProbedCamera("Main");
    CullAndRender(camera);
    EXPECT_EQ(CameraProbe::Messages(), (std::vector<std::string>{"OnPreCull:Main", "OnPreRender:Main", "OnPostRender:Main", "GUILayer"}));
    EXPECT_EQ(drawn, (std::vector<Camera*>{&camera}));
    CullAndRender(camera, kRenderFlagSetRenderTarget | kRenderFlagDontSendScriptMessages);
    EXPECT_EQ(drawn.size(), 1u);

    camera.SetEnabled(false);
    CullResults results;
    camera.CullWithReplacement(nullptr, "", results);
    camera.Render(results, State(), nullptr, kRenderFlagSetRenderTarget);
    EXPECT_EQ(drawn.size(), 1u);
    camera.Render(results, State(), nullptr, kRenderFlagSetRenderTarget | kRenderFlagExplicitRender);
    EXPECT_EQ(drawn.size(), 2u);
    SetCameraGUILayerRender(saved);
}

TEST_F(CameraRenderTest, RenderingTheCameraFromItsOwnOnPreRenderIsRefusedAndTheOuterRenderCompletes)
{
    Camera& camera = NewProbedCamera("Main");
    CameraProbe::s_OnMessage = [this, &camera](const std::string& message, GameObject&) {
        if (message != "OnPreRender" || CameraProbe::Messages().size() > 2)
            return;
        CullResults inner;
        camera.Cull(inner);
        camera.Render(inner, State(), nullptr, kRenderFlagSetRenderTarget);
    };
    CullAndRender(camera);
    EXPECT_EQ(CountLogged("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                          "(Camera.CopyFrom) if you wish to do this."),
              1u);
    EXPECT_EQ(Logged().size(), 1u);
    EXPECT_EQ(RecordedRenderLoops::Get().runs.size(), 1u);
    EXPECT_EQ(CameraProbe::Messages().back(), "OnPostRender:Main");
    EXPECT_FALSE(camera.IsRendering());
}

TEST_F(CameraRenderTest, ACullInsideACullOfTheSameCameraIsRefused)
{
    Camera& camera = NewProbedCamera("Main");
    static Camera* s_Camera;
    static int s_InnerValid;
    s_Camera = &camera;
    s_InnerValid = 0;
    auto cullAgain = [] {
        CullResults inner;
        s_Camera->Cull(inner);
        s_InnerValid += inner.isValid ? 1 : 0;
    };
    // From the after-culling callbacks, and from OnPreCull.
    void (*afterCulling)(CullingData*) = [](CullingData*) {
        CullResults inner;
        s_Camera->Cull(inner);
        s_InnerValid += inner.isValid ? 1 : 0;
    };
    GetEngineEventCallbacks().cullingAndShadowSetup.Register(afterCulling);
    CullResults outer;
    camera.Cull(outer);
    GetEngineEventCallbacks().cullingAndShadowSetup.Unregister(afterCulling);
    EXPECT_TRUE(outer.isValid);

    CameraProbe::s_OnMessage = [&cullAgain](const std::string& message, GameObject&) {
        if (message == "OnPreCull")
            cullAgain();
    };
    CullResults second;
    camera.Cull(second);
    EXPECT_TRUE(second.isValid);
    EXPECT_EQ(s_InnerValid, 0);
    EXPECT_EQ(CountLogged("Recursive culling with the same camera is not possible."), 2u);
    EXPECT_FALSE(camera.IsCulling());
}

TEST_F(CameraRenderTest, ADisabledCameraIsCulledOnlyOnRequestAndThenRendersLikeAnEnabledOneWithFlagOne)
{
    Camera& camera = NewProbedCamera("Main");
    camera.SetEnabled(false);
    CullResults results;
    camera.Cull(results);
    EXPECT_FALSE(results.isValid);
    // OnPreCull is sent before the enabled test.
    EXPECT_EQ(CameraProbe::Messages(), (std::vector<std::string>{"OnPreCull:Main"}));

    camera.CullWithReplacement(nullptr, "", results);
    ASSERT_TRUE(results.isValid);
    EXPECT_EQ(results.replacementTag, -1);
    RecordedRenderLoops& loops = RecordedRenderLoops::Get();
    camera.Render(results, State(), nullptr, kRenderFlagSetRenderTarget);
    EXPECT_EQ(loops.runs.size(), 1u);
    EXPECT_TRUE(loops.stages.empty());
    camera.Render(results, State(), nullptr, kRenderFlagSetRenderTarget | kRenderFlagExplicitRender);
    EXPECT_EQ(loops.runs.size(), 2u);
    EXPECT_EQ(loops.stages.size(), 1u);
}

TEST_F(CameraRenderTest, VelocityComesFromThePositionsOfTwoRenders)
{
    TimeManager* time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    time->SetDefaultValues();
    m_Objects.push_back(time);
    GameManager* previous = GetManagerFromContext(kTimeManager);
    SetManagerInContext(kTimeManager, time);
    time->SetCaptureFrameRate(50);
    time->Update();
    time->Update();
    ASSERT_FLOAT_EQ(time->GetInvDeltaTime(), 50.0f);

    Camera& camera = NewCamera("Main", 0.0f, Vector3f(1.0f, 0.0f, 0.0f));
    camera.GetGameObject().GetTransform().SetPosition(Vector3f(1.0f, 0.0f, 2.0f));
    CullAndRender(camera);
    EXPECT_NEAR(camera.GetVelocity().z, 100.0f, 1e-3f);
    EXPECT_NEAR(camera.GetVelocity().x, 0.0f, 1e-3f);
    camera.GetGameObject().GetTransform().SetPosition(Vector3f(1.5f, 0.0f, 2.0f));
    CullAndRender(camera);
    EXPECT_NEAR(camera.GetVelocity().x, 25.0f, 1e-3f);
    EXPECT_NEAR(camera.GetVelocity().z, 0.0f, 1e-3f);
    SetManagerInContext(kTimeManager, previous);
}

TEST_F(CameraRenderTest, TheBeforeRenderEventAndTheRenderManagersCurrentCamera)
{
    Camera& first = NewCamera("first", 0.0f);
    Camera& second = NewCamera("second", 1.0f);
    static std::vector<Camera*> s_Events;
    s_Events.clear();
    void (*record)(Camera*, void*) = [](Camera* camera, void*) { s_Events.push_back(camera); };
    GetEngineEventCallbacks().cameraRender.Register(record);
    // The player's camera step: each camera of the pass is culled, then rendered.
    SetCameraPassEntry(&RunCameraPassStage);
    GetRenderManager().RenderCameras(0);
    GetEngineEventCallbacks().cameraRender.Unregister(record);
    EXPECT_EQ(s_Events, (std::vector<Camera*>{&first, &second}));
    const RecordedRenderLoops& loops = RecordedRenderLoops::Get();
    ASSERT_EQ(loops.runs.size(), 2u);
    EXPECT_EQ(loops.runs[0].camera, &first);
    EXPECT_EQ(loops.runs[1].camera, &second);
    EXPECT_EQ(loops.runs[1].path, Camera::kPathForward);
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), &second);
}

namespace
{
struct DepthPassCall
{
    CameraDepthPassKind kind;
    bool softParticles;
    Shader* replacement;
};
std::vector<DepthPassCall> s_DepthPasses;
void RecordDepthPass(Camera&, CullResults&, GlobalShaderState& state, CameraDepthPassKind kind, Shader* replacement)
{
    s_DepthPasses.push_back({kind, (state.stateWord & kShaderStateSoftParticlesBit) != 0, replacement});
}

int32_t BoundTexture(GlobalShaderState& state, const char* name)
{
    const int32_t offset = state.properties.FindTextureProperty(PropertyNameToID(name));
    return offset < 0 ? -1 : state.properties.GetTextureAtOffset(offset).textureId;
}
}

TEST_F(CameraRenderTest, ADepthTextureModeOneCameraDrawsItsDepthTextureAndGivesItBackAfterTheRender)
{
    const bool ownPool = GetTemporaryRenderTexturePool() == nullptr;
    if (ownPool)
        CreateTemporaryRenderTexturePool();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderTextures = true;
    caps.supportsRenderTextureFormat[1] = true;
    Quality().softParticles = true;
    s_DepthPasses.clear();
    Camera& camera = NewCamera("Main");
    camera.SetDepthTextureMode(1);

    // Without the depth pass no texture is made, but soft particles still hear of the mode.
    CullAndRender(camera);
    EXPECT_TRUE(s_DepthPasses.empty());
    EXPECT_NE(State().stateWord & kShaderStateSoftParticlesBit, 0u);

    SetCameraDepthPassFunction(&RecordDepthPass);
    RenderTexture* during = nullptr;
    int32_t boundDuring = -1, lastBoundDuring = -1;
    RecordedRenderLoops::Get().onRun = [&](Camera& c) {
        during = c.GetDepthTexture();
        boundDuring = BoundTexture(State(), "_CameraDepthTexture");
        lastBoundDuring = BoundTexture(State(), "_LastCameraDepthTexture");
    };
    CullAndRender(camera);
    SetCameraDepthPassFunction(nullptr);
    ASSERT_EQ(s_DepthPasses.size(), 1u);
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(s_DepthPasses[0].kind, kCameraDepthPassDepth);
    EXPECT_TRUE(s_DepthPasses[0].softParticles);
    EXPECT_STREQ(during->GetName(), "Camera DepthTexture");
    EXPECT_EQ(during->GetWidth(), 1000);
    EXPECT_EQ(during->GetHeight(), 500);
    EXPECT_EQ(boundDuring, int32_t(during->GetTextureHandle()));
    EXPECT_EQ(lastBoundDuring, boundDuring);
    // Cleared to white before it was drawn.
    ASSERT_FALSE(m_Device->clears.empty());
    EXPECT_EQ(m_Device->clears[0].flags, 7u);
    EXPECT_FLOAT_EQ(m_Device->clears[0].color.r, 1.0f);

    // After the render the camera holds no depth texture and the pool has it back.
    EXPECT_EQ(camera.GetDepthTexture(), nullptr);
    TempRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    // An orthographic camera reads no depth texture from soft particles.
    camera.SetOrthographic(true);
    CullAndRender(camera);
    EXPECT_EQ(State().stateWord & kShaderStateSoftParticlesBit, 0u);
    if (ownPool)
        DestroyTemporaryRenderTexturePool();
}

TEST_F(CameraRenderTest, ReplacementShadersBuiltinTexturesAndTheIntermediateRenderersARenderLeaves)
{
    Camera& camera = NewCamera("Main");
    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(shader);

    // The request's shader and tag, else the camera's own; an empty tag has id -1.
    CullResults replaced;
    camera.CullWithReplacement(shader, "RenderType", replaced);
    EXPECT_EQ(replaced.replacementShader, shader);
    EXPECT_EQ(replaced.replacementTag, GetShaderTagID("RenderType"));
    CullResults plain;
    camera.Cull(plain);
    EXPECT_EQ(plain.replacementShader, nullptr);
    EXPECT_EQ(plain.replacementTag, -1);
    camera.SetReplacementShader(shader, "");
    CullResults own;
    camera.Cull(own);
    EXPECT_EQ(own.replacementShader, shader);
    EXPECT_EQ(own.replacementTag, -1);
    camera.SetReplacementShader(nullptr, "");

    // Index 2 is the current target; the others come from the loop.
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(texture);
    camera.SetCurrentTargetTexture(texture);
    EXPECT_EQ(camera.GetBuiltinTexture(2), texture);
    EXPECT_EQ(camera.GetBuiltinTexture(4), nullptr);
    camera.SetCurrentTargetTexture(nullptr);

    // The camera's intermediate renderers last one render, or longer with flag 64.
    int destroyed = 0;
    struct Counted : TestRenderer
    {
        explicit Counted(int& n) : count(n) {}
        ~Counted() override { ++count; }
        int& count;
    };
    camera.GetIntermediateRenderers().AddNode().renderer = new Counted(destroyed);
    camera.GetIntermediateRenderers().AddBounds(AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)));
    CullAndRender(camera, kRenderFlagSetRenderTarget | kRenderFlagKeepIntermediateRenderers);
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 1u);
    CullAndRender(camera);
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_EQ(destroyed, 1);
}
