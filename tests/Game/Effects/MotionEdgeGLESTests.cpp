// Camera motion blur, crease shading and edge detection on Mesa: the motion blur's velocity limit
// and tile grid, its fallback from the second material, the zero vector of a still camera and the
// pose kept while previewing; the crease's blur steps and its composite over the unblurred half-size
// depth; the edge filters' depth bits, only ever added, and each filter's edges on black against
// the CPU.
#include "Game/Effects/CameraMotionBlurEffect.h"
#include "Game/Effects/EdgeEffects.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Game/Effects/LookEffectsGLES.h"

namespace
{
using gamefx::Image;
using namespace VexelEngine;

// Near 1 and far 50: raw depth d gives the linear 0..1 depth 1 / (-49 d + 50).
constexpr float kMotionNear = 1.0f, kMotionFar = 50.0f;
float LinearDepth01(float raw) { return 1.0f / ((1.0f - kMotionFar / kMotionNear) * raw + kMotionFar / kMotionNear); }

// A raw depth image: a far backdrop with a nearer box in the middle.
Image BoxDepth(int32_t width, int32_t height)
{
    Image depth(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const bool box = x >= width / 4 && x < width * 3 / 4 && y >= height / 4 && y < height * 3 / 4;
            depth.At(x, y)[0] = box ? 217.0f / 255.0f : 242.0f / 255.0f;
            depth.At(x, y)[3] = 1.0f;
        }
    return depth;
}

class MotionEdgeGLES : public lookfx::LookEffectsGLES
{
protected:
    void SetUp() override
    {
        LookEffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        GetGraphicsCaps().supportsRenderTextureFormat[kEffectDepthFormat] = true;
        m_Camera->SetNear(kMotionNear);
        m_Camera->SetFar(kMotionFar);
        const float r = kMotionFar / kMotionNear;
        SetBuiltin("_ZBufferParams", 1.0f - r, r, (1.0f - r) / kMotionFar, r / kMotionFar);
    }
    void TearDown() override
    {
        if (m_Time != nullptr)
        {
            SetManagerInContext(kTimeManager, nullptr);
            Object::DeleteObject(m_Time);
            m_Time = nullptr;
        }
        LookEffectsGLES::TearDown();
    }
    // The effects' half-float textures: without them on this device the motion blur cannot run.
    static bool HalfFloatTargets() { return GetGraphicsCaps().supportsRenderTextureFormat[kEffectHalfFloatFormat]; }
    CameraMotionBlurEffect_Instance* MotionBlur()
    {
        auto* blur = AddEffect<CameraMotionBlurEffect_Instance>(CameraMotionBlurEffect_Class);
        if (blur != nullptr)
        {
            blur->motionShader = ShaderObject("Hidden/Effects/CameraMotionBlur");
            blur->reconstructionShader = ShaderObject("Hidden/Effects/MotionReconstruction");
            blur->velocityOverwriteShader = ShaderObject("Hidden/Effects/VelocityOverwrite");
        }
        return blur;
    }
    CreaseShadingEffect_Instance* Crease()
    {
        auto* crease = AddEffect<CreaseShadingEffect_Instance>(CreaseShadingEffect_Class);
        if (crease != nullptr)
        {
            crease->blurShader = ShaderObject("Hidden/Effects/CreaseBlur");
            crease->depthFetchShader = ShaderObject("Hidden/Effects/CreaseDepthFetch");
            crease->creaseApplyShader = ShaderObject("Hidden/Effects/CreaseApply");
        }
        return crease;
    }
    EdgeDetectionEffect_Instance* Edges()
    {
        auto* edges = AddEffect<EdgeDetectionEffect_Instance>(EdgeDetectionEffect_Class);
        if (edges != nullptr)
            edges->edgeShader = ShaderObject("Hidden/Effects/EdgeDetect");
        return edges;
    }
    Transform& CameraTransform() { return *static_cast<Transform*>(m_CameraObject->FindComponentByClassID(Transform::kClassID)); }
    // A time manager whose frame count the test moves on.
    TimeManager& Time()
    {
        if (m_Time == nullptr)
        {
            m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Time->SetDefaultValues();
            SetManagerInContext(kTimeManager, m_Time);
        }
        return *m_Time;
    }
    static Vector3f Position(const VexelEngine::Vector3& v) { return Vector3f(v.x, v.y, v.z); }

    TimeManager* m_Time = nullptr;
};

TEST_P(MotionEdgeGLES, TheMotionTilesFollowTheBufferAndTheLimit)
{
    struct Case
    {
        int32_t width, height, downscale;
        float limit;
        MotionTileGrid grid;
    };
    for (const Case& c : {Case{1920, 1080, 1, 8.0f, {1920, 1080, 240, 135, 8}}, Case{1920, 1080, 2, 8.0f, {960, 540, 120, 68, 8}},
                          Case{100, 50, 1, 8.0f, {100, 50, 13, 7, 7}}, Case{33, 17, 3, 2.5f, {11, 6, 6, 3, 1}}})
    {
        const MotionTileGrid g = MotionTiles(c.width, c.height, c.downscale, c.limit);
        EXPECT_EQ(g.velocityWidth, c.grid.velocityWidth) << c.width << "/" << c.downscale;
        EXPECT_EQ(g.velocityHeight, c.grid.velocityHeight) << c.width << "/" << c.downscale;
        EXPECT_EQ(g.tileWidth, c.grid.tileWidth) << c.width << "/" << c.downscale;
        EXPECT_EQ(g.tileHeight, c.grid.tileHeight) << c.width << "/" << c.downscale;
        EXPECT_EQ(g.tileSize, c.grid.tileSize) << c.width << "/" << c.downscale;
    }
    // A downscale of 0 counts as 1 instead of dividing by zero.
    EXPECT_EQ(MotionTiles(64, 32, 0, 8.0f).velocityWidth, 64);
    if (!HalfFloatTargets())
        GTEST_SKIP() << "no half-float render textures";
    // The full-size source sends its tile size as the largest velocity and radius.
    auto* blur = MotionBlur();
    ASSERT_NE(blur, nullptr);
    SetDepthTexture(BoxDepth(8, 8));
    RenderTexture* source = Target(1920, 1080);
    RenderTexture* destination = Target(1920, 1080);
    RenderImage(blur, source, destination);
    EXPECT_FLOAT_EQ(FloatOf(blur->motionMaterial, kMotionVelocityMax), 8.0f);
    EXPECT_FLOAT_EQ(FloatOf(blur->motionMaterial, kMotionRadiusMax), 8.0f);
    Release(destination);
    Release(source);
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(MotionEdgeGLES, TheVelocityLimitIsRaisedAndLimitedByModeAndModeThreeFallsBackWithoutCompute)
{
    if (!HalfFloatTargets())
        GTEST_SKIP() << "no half-float render textures";
    struct Case
    {
        int32_t mode;
        float limit, stored;
        int32_t draws;  // velocity, tiles, neighbourhood, final; or velocity and final
    };
    const Image pattern = gamefx::Pattern(32, 16);
    SetDepthTexture(BoxDepth(32, 16));
    for (const Case& c : {Case{2, 1.0f, 2.0f, 4}, Case{2, 25.0f, 10.0f, 4}, Case{4, 12.0f, 10.0f, 4}, Case{3, 25.0f, 10.0f, 4},
                          Case{1, 25.0f, 25.0f, 2}, Case{0, 0.5f, 2.0f, 1}})
    {
        auto* blur = MotionBlur();
        ASSERT_NE(blur, nullptr);
        blur->blurMode = c.mode;
        blur->velocityLimit = c.limit;
        int32_t draws = 0;
        Run(blur, pattern, &draws);
        EXPECT_FLOAT_EQ(blur->velocityLimit, c.stored) << c.mode << " " << c.limit;
        Run(blur, pattern);
        EXPECT_FLOAT_EQ(blur->velocityLimit, c.stored) << "kept, " << c.mode;
        EXPECT_EQ(draws, c.draws) << c.mode;
        EXPECT_TRUE(Native(blur).GetEnabled()) << c.mode;
        // Without compute support the second material is never made.
        EXPECT_EQ(blur->reconstructionMaterial, nullptr) << c.mode;
        EXPECT_NE(m_Camera->GetDepthTextureMode() & kDepthTextureModeDepth, 0);
        Native(blur).SetEnabled(false);
        // Disabling destroys the materials.
        EXPECT_EQ(blur->motionMaterial, nullptr) << c.mode;
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(MotionEdgeGLES, ReconstructionLeavesAStillImageAloneAndModeThreeDrawsModeTwosPass)
{
    if (!HalfFloatTargets())
        GTEST_SKIP() << "no half-float render textures";
    const Image pattern = gamefx::Pattern(32, 16);
    SetDepthTexture(BoxDepth(32, 16));
    struct Case
    {
        int32_t mode;
        bool preview;
    };
    std::vector<Image> moving;
    for (const Case& c : {Case{2, false}, Case{2, true}, Case{3, true}, Case{4, true}, Case{1, true}})
    {
        auto* blur = MotionBlur();
        ASSERT_NE(blur, nullptr);
        blur->blurMode = c.mode;
        blur->previewEnabled = c.preview ? 1 : 0;
        blur->previewMotion = VexelEngine::Vector3{3.0f, 0.0f, 0.0f};
        const Image result = Run(blur, pattern);
        if (!c.preview)
            EXPECT_LE(gamefx::MaxDifference(result, pattern), 0.0f) << "a still camera leaves every pixel";
        else
        {
            EXPECT_GT(gamefx::MaxDifference(result, pattern), 10.0f) << c.mode;
            moving.push_back(result);
        }
        Native(blur).SetEnabled(false);
    }
    // Mode 3 without the second material draws exactly what mode 2 does (pass 4).
    ASSERT_EQ(moving.size(), 4u);
    EXPECT_LE(gamefx::MaxDifference(moving[0], moving[1]), 0.0f);
    // With compute support mode 3 makes the second material and draws its three passes, which
    // reconstruct as pass 4 does.
    GetGraphicsCaps().shaderLevel = 50;
    GetGraphicsCaps().hasComputeShaders = true;
    auto* blur = MotionBlur();
    ASSERT_NE(blur, nullptr);
    blur->blurMode = 3;
    blur->velocityLimit = 25.0f;
    blur->previewEnabled = 1;
    blur->previewMotion = VexelEngine::Vector3{3.0f, 0.0f, 0.0f};
    int32_t draws = 0;
    const Image second = Run(blur, pattern, &draws);
    ASSERT_NE(blur->reconstructionMaterial, nullptr);
    EXPECT_NE(blur->reconstructionMaterial, blur->motionMaterial);
    EXPECT_EQ(draws, 4);
    // Without the fallback the limit is only raised, not held to the tile radius.
    EXPECT_FLOAT_EQ(blur->velocityLimit, 25.0f);
    EXPECT_FLOAT_EQ(FloatOf(blur->reconstructionMaterial, kMotionSoftDepth), 0.005f);
    EXPECT_GT(gamefx::MaxDifference(second, pattern), 10.0f);
    Native(blur).SetEnabled(false);
    EXPECT_EQ(blur->reconstructionMaterial, nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(MotionEdgeGLES, AStillCameraSendsTheZeroVectorAndATurnedOneDoesNot)
{
    if (!HalfFloatTargets())
        GTEST_SKIP() << "no half-float render textures";
    const Image pattern = gamefx::Pattern(32, 16);
    SetDepthTexture(BoxDepth(32, 16));
    auto* blur = MotionBlur();
    ASSERT_NE(blur, nullptr);
    blur->blurMode = 0;
    blur->translationWeight = 1.0f;
    const Image still = Run(blur, pattern);
    EXPECT_EQ(VectorOf(blur->motionMaterial, kMotionBlurVector), ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_LE(gamefx::MaxDifference(still, pattern), 0.0f);
    // Turned about the up axis: the forward axis changes, the up axis does not.
    Time().Update();
    CameraTransform().SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.1f, 0.0f), 4));
    const Image turned = Run(blur, pattern);
    const ColorRGBA vector = VectorOf(blur->motionMaterial, kMotionBlurVector);
    EXPECT_NEAR(vector.r, 0.0f, 1e-3f);
    EXPECT_GT(vector.g, 1.0f);
    EXPECT_GT(gamefx::MaxDifference(turned, pattern), 10.0f);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(MotionEdgeGLES, PreviewingKeepsTheRememberedPose)
{
    if (!HalfFloatTargets())
        GTEST_SKIP() << "no half-float render textures";
    const Image pattern = gamefx::Pattern(16, 8);
    SetDepthTexture(BoxDepth(16, 8));
    struct Case
    {
        bool preview;
        Vector3f remembered;
    };
    for (const Case& c : {Case{true, Vector3f(0.0f, 0.0f, 0.0f)}, Case{false, Vector3f(2.0f, 0.0f, 0.0f)}})
    {
        CameraTransform().SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        auto* blur = MotionBlur();
        ASSERT_NE(blur, nullptr);
        blur->previewEnabled = c.preview ? 1 : 0;
        Run(blur, pattern);
        CameraTransform().SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
        Time().Update();
        Run(blur, pattern);
        EXPECT_EQ(Position(blur->lastPosition), c.remembered) << c.preview;
        Native(blur).SetEnabled(false);
    }
}

TEST_P(MotionEdgeGLES, IgnoredLayersAreDrawnByOneHiddenHelperCameraThatGoesWithTheEffect)
{
    if (!HalfFloatTargets())
        GTEST_SKIP() << "no half-float render textures";
    const Image pattern = gamefx::Pattern(16, 8);
    SetDepthTexture(BoxDepth(16, 8));
    struct Case
    {
        int32_t layers;
        bool overwriteShader;
        bool helper;
    };
    for (const Case& c : {Case{0, true, false}, Case{1 << 4, false, false}, Case{1 << 4, true, true}})
    {
        auto* blur = MotionBlur();
        ASSERT_NE(blur, nullptr);
        blur->ignoredLayers = c.layers;
        if (!c.overwriteShader)
            blur->velocityOverwriteShader = nullptr;
        Run(blur, pattern);
        EXPECT_EQ(blur->helperCameraObject != nullptr, c.helper) << c.layers;
        if (!c.helper)
        {
            Native(blur).SetEnabled(false);
            continue;
        }
        auto* holder = NativeOf<GameObject>(blur->helperCameraObject);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(std::string(holder->GetName()), MotionHelperCameraName(m_CameraObject->GetName()));
        EXPECT_EQ(int32_t(holder->GetHideFlags()), kEffectHideFlags);
        Camera* helper = holder->QueryComponent<Camera>();
        ASSERT_NE(helper, nullptr);
        // A copy of the camera that draws nothing of its own: disabled, clearing nothing, no depth.
        EXPECT_FALSE(helper->GetEnabled());
        EXPECT_EQ(helper->GetClearFlags(), 4u);
        EXPECT_EQ(helper->GetDepthTextureMode(), 0);
        EXPECT_EQ(helper->GetCullingMask(), uint32_t(c.layers));
        EXPECT_FLOAT_EQ(helper->GetFar(), kMotionFar);
        // The next frame reuses it; disabling the effect destroys it.
        Run(blur, pattern);
        EXPECT_EQ(NativeOf<GameObject>(blur->helperCameraObject), holder);
        const InstanceID id = holder->GetInstanceID();
        Native(blur).SetEnabled(false);
        EXPECT_EQ(blur->helperCameraObject, nullptr);
        EXPECT_EQ(IDToPointer(id), nullptr);
    }
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(MotionEdgeGLES, TheMotionBlurNeedsHalfFloatTargetsAndPassesTheImageOtherwise)
{
    GetGraphicsCaps().supportsRenderTextureFormat[kEffectHalfFloatFormat] = false;
    auto* blur = MotionBlur();
    ASSERT_NE(blur, nullptr);
    const Image pattern = gamefx::Pattern(16, 8);
    int32_t draws = 0;
    EXPECT_LE(gamefx::MaxDifference(Run(blur, pattern, &draws), pattern), 0.0f);
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(Native(blur).GetEnabled());
    EXPECT_EQ(blur->isSupported, 0);
}

// ---- crease shading ----

// The crease composite from the raw depth on the CPU: the linear depth stored in 8 bits, its
// half-size copy (the mean of each 2 x 2 block, stored), sampled back bilinearly.
Image CreaseReference(const Image& image, const Image& depth, float intensity)
{
    Image high(depth.width, depth.height);
    for (int32_t y = 0; y < depth.height; ++y)
        for (int32_t x = 0; x < depth.width; ++x)
            for (int c = 0; c < 4; ++c)
                high.At(x, y)[c] = LinearDepth01(depth.At(x, y)[0]);
    high = high.Stored();
    Image low(depth.width / 2, depth.height / 2);
    for (int32_t y = 0; y < low.height; ++y)
        for (int32_t x = 0; x < low.width; ++x)
            for (int c = 0; c < 4; ++c)
                low.At(x, y)[c] = 0.25f * (high.At(2 * x, 2 * y)[c] + high.At(2 * x + 1, 2 * y)[c] + high.At(2 * x, 2 * y + 1)[c] +
                                           high.At(2 * x + 1, 2 * y + 1)[c]);
    low = low.Stored();
    return lookfx::EachPixel(image.width, image.height, [&](float u, float v, float* out) {
        float lowDepth[4];
        low.Sample(u, v, lowDepth);
        const int32_t x = int32_t(u * float(image.width)), y = int32_t(v * float(image.height));
        const float factor = std::clamp(1.0f + (lowDepth[0] - high.At(x, y)[0]) * intensity * 32.0f, 0.0f, 2.0f);
        for (int c = 0; c < 4; ++c)
            out[c] = image.At(x, y)[c] * factor;
    });
}

TEST_P(MotionEdgeGLES, CreaseShadingBlursTheHalfSizeDepthSoftnessTimesAndWithoutStepsUsesItUnblurred)
{
    const Image pattern = gamefx::Pattern(32, 16);
    const Image depth = BoxDepth(32, 16);
    SetDepthTexture(depth);
    struct Case
    {
        int32_t softness;
        int32_t draws;  // fetch, half-size copy, two blurs a step, composite
    };
    std::vector<Image> results;
    for (const Case& c : {Case{0, 3}, Case{1, 5}, Case{3, 9}})
    {
        auto* crease = Crease();
        ASSERT_NE(crease, nullptr);
        crease->softness = c.softness;
        crease->creaseIntensity = 0.05f;
        // A texel of the half-size depth across.
        crease->spread = 32.0f;
        int32_t draws = 0;
        results.push_back(Run(crease, pattern, &draws));
        EXPECT_EQ(draws, c.draws) << c.softness;
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
        EXPECT_NE(m_Camera->GetDepthTextureMode() & kDepthTextureModeDepth, 0);
        Native(crease).SetEnabled(false);
    }
    EXPECT_LE(gamefx::MaxDifference(results[0], CreaseReference(pattern, depth, 0.05f)), gamefx::kTolerance);
    // The box's rim is a crease that the blur widens.
    EXPECT_GT(gamefx::MaxDifference(results[0], results[1]), 2.0f);
    EXPECT_GT(gamefx::MaxDifference(results[0], pattern), 5.0f);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(MotionEdgeGLES, AnEffectWithAnEmptyShaderFieldSwitchesOffAndDeliversTheFrameUnchanged)
{
    const Image pattern = gamefx::Pattern(16, 8);
    SetDepthTexture(BoxDepth(16, 8));
    for (int32_t which = 0; which < 3; ++which)
    {
        ManagedObjectHeader* effect = nullptr;
        if (which == 0)
        {
            auto* crease = Crease();
            ASSERT_NE(crease, nullptr);
            crease->depthFetchShader = nullptr;
            effect = crease;
        }
        else if (which == 1)
        {
            auto* edges = Edges();
            ASSERT_NE(edges, nullptr);
            edges->edgeShader = nullptr;
            effect = edges;
        }
        else
        {
            auto* blur = MotionBlur();
            ASSERT_NE(blur, nullptr);
            blur->motionShader = nullptr;
            effect = blur;
        }
        int32_t draws = 0;
        EXPECT_LE(gamefx::MaxDifference(Run(effect, pattern, &draws), pattern), 0.0f) << which;
        EXPECT_EQ(draws, 1) << which;
        EXPECT_FALSE(Native(effect).GetEnabled()) << which;
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u) << which;
    }
}

// ---- edge detection ----

TEST_P(MotionEdgeGLES, EdgeModesOnlyEverAddTheirDepthBits)
{
    for (const auto& [mode, bit] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 1}, std::pair{4, 0}, std::pair{7, 0}, std::pair{-1, 0}})
        EXPECT_EQ(EdgeModeDepthBit(mode), bit) << mode;
    m_Camera->SetDepthTextureMode(0);
    auto* edges = Edges();
    ASSERT_NE(edges, nullptr);
    // OnEnable asked for the default mode's depth bit.
    EXPECT_EQ(m_Camera->GetDepthTextureMode(), kDepthTextureModeDepth);
    edges->edgeMode = 4;
    const Image pattern = gamefx::Pattern(16, 8);
    Run(edges, pattern);
    EXPECT_EQ(m_Camera->GetDepthTextureMode(), kDepthTextureModeDepth);
    // 4 to 0 adds the depth-and-normals bit on the next frame; going back removes nothing.
    edges->edgeMode = 0;
    Run(edges, pattern);
    EXPECT_EQ(m_Camera->GetDepthTextureMode(), kDepthTextureModeDepth | kDepthTextureModeDepthNormals);
    edges->edgeMode = 4;
    Run(edges, pattern);
    EXPECT_EQ(m_Camera->GetDepthTextureMode(), kDepthTextureModeDepth | kDepthTextureModeDepthNormals);
    EXPECT_EQ(edges->lastEdgeMode, 4);
    // A mode without a filter delivers the image unchanged and asks for nothing.
    for (int32_t mode : {5, -1})
    {
        edges->edgeMode = mode;
        int32_t draws = 0;
        EXPECT_LE(gamefx::MaxDifference(Run(edges, pattern, &draws), pattern), 0.0f) << mode;
        EXPECT_EQ(draws, 1) << mode;
        EXPECT_EQ(m_Camera->GetDepthTextureMode(), kDepthTextureModeDepth | kDepthTextureModeDepthNormals);
    }
    EXPECT_EQ(LoggedWith("Invalid pass"), 0u);
}

// The five filters on the CPU, with the samples clamped to the edges as the sampler does.
struct EdgeInputs
{
    const Image* image;
    const Image* depth;    // raw depth in red
    const Image* normals;  // depth and normals
};

float EdgeStrength(const EdgeInputs& in, int32_t mode, int32_t x, int32_t y, float threshold)
{
    const Image& image = *in.image;
    auto at = [&](const Image& from, int32_t dx, int32_t dy) {
        return from.At(std::clamp(x + dx, 0, from.width - 1), std::clamp(y + dy, 0, from.height - 1));
    };
    auto depth = [&](int32_t dx, int32_t dy) { return LinearDepth01(at(*in.depth, dx, dy)[0]); };
    auto same = [&](const float* a, const float* b) {
        const float dn = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]);
        const float za = a[2] + a[3] / 255.0f, zb = b[2] + b[3] / 255.0f;
        return (dn < 0.1f && std::fabs(za - zb) < 0.09f * za) ? 1.0f : 0.0f;
    };
    const Image& n = *in.normals;
    switch (mode)
    {
        case 0:
            return 1.0f - same(at(n, 0, 0), at(n, 1, 0)) * same(at(n, 0, 0), at(n, 0, 1));
        case 1:
            return 1.0f - same(at(n, -1, 1), at(n, 1, -1)) * same(at(n, 1, 1), at(n, -1, -1));
        case 2:
        {
            float gx = 0.0f, gy = 0.0f;
            for (int32_t j = -1; j <= 1; ++j)
                for (int32_t i = -1; i <= 1; ++i)
                {
                    gx += depth(i, j) * float(i) * (j == 0 ? 2.0f : 1.0f);
                    gy += depth(i, j) * float(j) * (i == 0 ? 2.0f : 1.0f);
                }
            return std::sqrt(gx * gx + gy * gy) / depth(0, 0);
        }
        case 3:
            return std::fabs(4.0f * depth(0, 0) - depth(1, 0) - depth(-1, 0) - depth(0, 1) - depth(0, -1)) / depth(0, 0);
        default:
        {
            float low = 1e9f, high = -1e9f;
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            {
                const float l = lookfx::Luminance(at(image, dx, dy));
                low = std::min(low, l);
                high = std::max(high, l);
            }
            return (high - low - threshold) / (1.0f - threshold);
        }
    }
}

// Edges only over black: white ink wherever the filter finds an edge.
Image EdgesOnBlackReference(const EdgeInputs& in, int32_t mode, float threshold)
{
    Image out(in.image->width, in.image->height);
    for (int32_t y = 0; y < out.height; ++y)
        for (int32_t x = 0; x < out.width; ++x)
        {
            const float e = std::clamp(EdgeStrength(in, mode, x, y, threshold), 0.0f, 1.0f);
            float* o = out.At(x, y);
            o[0] = o[1] = o[2] = e;
            o[3] = in.image->At(x, y)[3];
        }
    return out.Stored();
}

TEST_P(MotionEdgeGLES, EachEdgeFilterWithEdgesOnlyOverBlackShowsOnlyTheEdgesAsTheCpuDoes)
{
    const Image pattern = gamefx::Pattern(32, 16);
    const Image depth = BoxDepth(32, 16);
    // Depth and normals: a floor facing up in the lower half, a wall behind, a box nearer in front.
    Image normals(32, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x)
        {
            float* p = normals.At(x, y);
            const bool box = x >= 10 && x < 20 && y >= 4 && y < 12;
            p[0] = 128.0f / 255.0f;
            p[1] = box ? 128.0f / 255.0f : (y < 8 ? 180.0f / 255.0f : 128.0f / 255.0f);
            p[2] = box ? 40.0f / 255.0f : (y < 8 ? 60.0f / 255.0f : 120.0f / 255.0f);
            p[3] = 0.0f;
        }
    GetGlobalShaderState()->properties.SetTexture(PropertyNameToID("_CameraDepthNormalsTexture"), UploadImage(normals, true));
    SetDepthTexture(depth);
    const EdgeInputs inputs{&pattern, &depth, &normals};
    for (int32_t mode = 0; mode < 5; ++mode)
    {
        auto* edges = Edges();
        ASSERT_NE(edges, nullptr);
        edges->edgeMode = mode;
        edges->edgesOnly = 1.0f;
        edges->edgesOnlyColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
        const Image result = Run(edges, pattern);
        const Image expected = EdgesOnBlackReference(inputs, mode, edges->luminanceThreshold);
        EXPECT_LE(gamefx::MaxDifference(result, expected), gamefx::kTolerance) << mode;
        // Some pixels are edges, and everything else is black.
        size_t lit = 0, black = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 32; ++x)
            {
                lit += result.At(x, y)[0] > 0.5f ? 1 : 0;
                black += result.At(x, y)[0] == 0.0f && result.At(x, y)[1] == 0.0f && result.At(x, y)[2] == 0.0f ? 1 : 0;
            }
        EXPECT_GT(lit, 0u) << mode;
        EXPECT_GT(black, 32u * 16u / 3u) << mode;
        Native(edges).SetEnabled(false);
    }
    GetGlobalShaderState()->properties.SetTexture(PropertyNameToID("_CameraDepthNormalsTexture"), nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(MotionEdgeGLES, EdgesOverTheImageDarkenItWhereTheFilterFindsThem)
{
    const Image pattern = gamefx::Pattern(32, 16);
    auto* edges = Edges();
    ASSERT_NE(edges, nullptr);
    edges->edgeMode = 4;
    const Image result = Run(edges, pattern);
    const EdgeInputs inputs{&pattern, &pattern, &pattern};
    const Image expected = lookfx::EachPixel(32, 16, [&](float u, float v, float* out) {
        const int32_t x = int32_t(u * 32.0f), y = int32_t(v * 16.0f);
        const float e = std::clamp(EdgeStrength(inputs, 4, x, y, 0.2f), 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c)
            out[c] = pattern.At(x, y)[c] * (1.0f - e);
        out[3] = pattern.At(x, y)[3];
    });
    EXPECT_LE(gamefx::MaxDifference(result, expected), gamefx::kTolerance);
    EXPECT_EQ(VectorOf(edges->edgeMaterial, kEdgeSensitivityProperty), ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(VectorOf(edges->edgeMaterial, kEdgeBackgroundColorProperty), ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, MotionEdgeGLES, testing::Values(3, 2));
}
