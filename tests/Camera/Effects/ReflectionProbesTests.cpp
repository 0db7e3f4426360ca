// The reflection probes' manager over probe records (no probe component exists): the blend record a
// renderer gets from the probes its box overlaps (weights by overlap volume, importance, nesting,
// the default reflection and the skybox blend), box projection, the anchor's probe, the texture of
// each probe mode with its decode values, and the scheduling and time slicing of realtime renders,
// which wait while the quality level has realtime probes off.
#include <cmath>
#include <limits>
#include <memory>
#include "Runtime/Camera/Effects/ReflectionProbeTextureEntry.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "tests/Camera/CameraRenderTestSupport.h"
#include "tests/Camera/Effects/ReflectionProbesTestAccess.h"
#include "tests/Graphics/ShaderTestSupport.h"

namespace
{
ReflectionProbeRecord CubeProbe(const Vector3f& centre, const Vector3f& size, int32_t importance = 1)
{
    ReflectionProbeRecord probe;
    probe.position = centre;
    probe.size = size;
    probe.importance = importance;
    return probe;
}

class ReflectionProbesTest : public CameraRenderTest
{
protected:
    void TearDown() override
    {
        m_Probes.ReleaseRenderDataPool(true);
        CameraRenderTest::TearDown();
    }
    void Add(ReflectionProbeRecord& probe) { ReflectionProbesTestAccess::Add(m_Probes, probe); }
    ReflectionProbeBlendInfo Blend(const AABB& bounds, int32_t usage, const Transform* anchor = nullptr)
    {
        m_Probes.Update();
        ReflectionProbeBlendInfo out;
        m_Probes.GetBlendInfo(bounds, anchor, usage, out);
        return out;
    }

    ReflectionProbes m_Probes;
    const AABB m_Unit = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
};

TEST_F(ReflectionProbesTest, WithoutAnOverlappingProbeARendererGetsTheDefaultReflectionAtWeightZero)
{
    const ReflectionProbeBlendInfo none = Blend(m_Unit, 1);
    EXPECT_EQ(none.blend, 0.0f);
    for (const ProbeSample& sample : none.samples)
    {
        EXPECT_EQ(sample.textureID, int32_t(GetBlackCubeTextureHandle()));
        EXPECT_EQ(sample.boxExtents.x, std::numeric_limits<float>::infinity());
        EXPECT_EQ(sample.probePosition.w, 0.0f);
    }
    // A probe far away changes nothing.
    ReflectionProbeRecord far = CubeProbe(Vector3f(10, 0, 0), Vector3f(2, 2, 2));
    Add(far);
    EXPECT_EQ(Blend(m_Unit, 1).blend, 0.0f);
    EXPECT_EQ(Blend(m_Unit, 1).samples[0].boxExtents.x, std::numeric_limits<float>::infinity());
}

TEST_F(ReflectionProbesTest, WeightsFollowOverlapVolumeImportanceAndNesting)
{
    struct Case
    {
        const char* what;
        Vector3f centreA, sizeA;
        int32_t importanceA;
        Vector3f centreB, sizeB;
        int32_t importanceB;
        int32_t usage;
        float weight;
        int32_t first;  // 0: probe A in slot 0, 1: probe B, -1: only one probe overlaps
    };
    // The renderer's box is [-1, 1] on every axis (volume 8).
    const Case cases[] = {
        {"half covered, blended with the sky", {1, 0, 0}, {2, 2, 2}, 1, {20, 0, 0}, {1, 1, 1}, 1, 2, 0.5f, -1},
        {"half covered, probes only", {1, 0, 0}, {2, 2, 2}, 1, {20, 0, 0}, {1, 1, 1}, 1, 1, 1.0f, -1},
        {"one probe simply", {1, 0, 0}, {2, 2, 2}, 1, {20, 0, 0}, {1, 1, 1}, 1, 3, 1.0f, -1},
        // A overlaps 1.5 x 2 x 2 = 6, B 1 x 2 x 2 = 4: they share 6 : 4.
        {"equal importance, neither inside", {-0.75f, 0, 0}, {2.5f, 2, 2}, 1, {1, 0, 0}, {2, 2, 2}, 1, 1, 0.6f, 0},
        // The more important B comes first and takes its own share of the volume.
        {"importance before overlap", {-0.75f, 0, 0}, {2.5f, 2, 2}, 1, {1, 0, 0}, {2, 2, 2}, 2, 1, 0.5f, 1},
        // A small probe inside a large one: the large one first (it overlaps more), less the small
        // one's share.
        {"nested", {0, 0, 0}, {1, 1, 1}, 1, {0, 0, 0}, {8, 8, 8}, 1, 1, 1.0f - 1.0f / 8.0f, 1},
    };
    for (const Case& c : cases)
    {
        // The records outlive the manager that holds them, as registered probes outlive the manager's
        // use of them.
        ReflectionProbeRecord a = CubeProbe(c.centreA, c.sizeA, c.importanceA);
        ReflectionProbeRecord b = CubeProbe(c.centreB, c.sizeB, c.importanceB);
        ReflectionProbes fresh;
        ReflectionProbesTestAccess::Add(fresh, a);
        ReflectionProbesTestAccess::Add(fresh, b);
        fresh.Update();
        ReflectionProbeBlendInfo out;
        fresh.GetBlendInfo(m_Unit, nullptr, c.usage, out);
        EXPECT_NEAR(out.blend, c.weight, 1e-5f) << c.what;
        const ReflectionProbeRecord& first = c.first == 1 ? b : a;
        EXPECT_EQ(out.samples[0].boxCenter.x, first.position.x) << c.what;
        if (c.first < 0)
        {
            EXPECT_EQ(out.samples[1].boxExtents.x, std::numeric_limits<float>::infinity()) << c.what;
        }
    }
}

TEST_F(ReflectionProbesTest, BoxProjectionGrowsTheSlotAndTheAnchorsProbeIsTheOnlyOne)
{
    ReflectionProbeRecord small = CubeProbe(Vector3f(0.5f, 0, 0), Vector3f(1, 1, 1));
    small.boxProjection = true;
    Add(small);
    const ReflectionProbeBlendInfo grown = Blend(m_Unit, 1);
    EXPECT_EQ(grown.samples[0].probePosition.w, 1.0f);
    EXPECT_NEAR(grown.samples[0].boxCenter.x - grown.samples[0].boxExtents.x, -1.0f, 1e-6f);
    EXPECT_NEAR(grown.samples[0].boxCenter.x + grown.samples[0].boxExtents.x, 1.0f, 1e-6f);
    EXPECT_NEAR(grown.samples[0].boxExtents.y, 1.0f, 1e-6f);

    // A renderer anchored on the object that carries a probe gets that probe alone, at full
    // weight, though its box is far from it.
    Camera& carrier = NewCamera("Probe Carrier");
    ReflectionProbeRecord anchored = CubeProbe(Vector3f(30, 0, 0), Vector3f(1, 1, 1), 0);
    anchored.gameObject = carrier.GetGameObject().GetInstanceID();
    Add(anchored);
    const ReflectionProbeBlendInfo out = Blend(m_Unit, 2, &carrier.GetGameObject().GetTransform());
    EXPECT_EQ(out.blend, 1.0f);
    EXPECT_EQ(out.samples[0].boxCenter.x, 30.0f);
    // Anchored elsewhere, the anchor's position moves the renderer's box there.
    Camera& elsewhere = NewCamera("Elsewhere", 0.0f, Vector3f(30, 0, 0));
    const ReflectionProbeBlendInfo moved = Blend(m_Unit, 1, &elsewhere.GetGameObject().GetTransform());
    EXPECT_EQ(moved.samples[0].boxCenter.x, 30.0f);
}

TEST_F(ReflectionProbesTest, EachModeShowsItsTextureAndAnUnknownModeIsBlack)
{
    ReflectionProbeRecord realtime = CubeProbe(Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    realtime.mode = ReflectionProbeRecord::kModeRealtime;
    ReflectionProbeRecord unknown = CubeProbe(Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    unknown.mode = 3;
    Add(realtime);
    Add(unknown);
    ClearLogged();
    m_Probes.Update();
    EXPECT_EQ(CountLogged("Unknown probe mode: 3"), 1u);
    ASSERT_EQ(m_Probes.GetCubeData().size(), 2u);
    // Without a finished render the realtime probe shows the default reflection (none: black).
    EXPECT_EQ(m_Probes.GetCubeData()[0].textureID, int32_t(GetBlackCubeTextureHandle()));
    EXPECT_EQ(m_Probes.GetCubeData()[1].textureID, int32_t(GetBlackCubeTextureHandle()));
    EXPECT_EQ(unknown.dataIndex, 1);
    // Rebuilt every frame, the message is not repeated.
    m_Probes.Update();
    EXPECT_EQ(CountLogged("Unknown probe mode: 3"), 1u);
}

TEST_F(ReflectionProbesTest, SchedulingQueuesTheStepsOnceAndTheyWaitForRealtimeProbes)
{
    ReflectionProbeRecord probe = CubeProbe(Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    probe.mode = ReflectionProbeRecord::kModeRealtime;
    Add(probe);
    // Six single faces, the first-mip filter and the rest.
    const uint32_t frame = m_Probes.ScheduleRender(probe, ReflectionProbeRecord::kTimeSliceIndividualFaces, 0, 0);
    EXPECT_TRUE(probe.pending);
    EXPECT_EQ(m_Probes.GetTimeSlicedRequestCount(), 8u);
    // Pending: the earlier request stands.
    EXPECT_EQ(m_Probes.ScheduleRender(probe, ReflectionProbeRecord::kTimeSliceAllFacesAtOnce, 0, 0), frame);
    EXPECT_EQ(m_Probes.GetTimeSlicedRequestCount(), 8u);
    // Forced: the render starts again instead of running twice.
    m_Probes.ScheduleRender(probe, ReflectionProbeRecord::kTimeSliceAllFacesAtOnce, 0, 1);
    EXPECT_EQ(m_Probes.GetTimeSlicedRequestCount(), 3u);

    Quality().realtimeReflectionProbes = false;
    for (int i = 0; i < 4; ++i)
        m_Probes.Update();
    EXPECT_EQ(m_Probes.GetTimeSlicedRequestCount(), 3u);
    EXPECT_TRUE(probe.pending);

    // One step a frame; the last finishes the probe into its own realtime texture.
    Quality().realtimeReflectionProbes = true;
    m_Probes.Update();
    EXPECT_EQ(m_Probes.GetTimeSlicedRequestCount(), 2u);
    EXPECT_NE(probe.renderData, nullptr);
    m_Probes.Update();
    m_Probes.Update();
    EXPECT_EQ(m_Probes.GetTimeSlicedRequestCount(), 0u);
    EXPECT_FALSE(probe.pending);
    EXPECT_TRUE(probe.hasRealtimeTexture);
    ASSERT_NE(probe.realtimeTexture, nullptr);
    EXPECT_EQ(probe.renderData, nullptr);
    m_Probes.Update();
    EXPECT_EQ(m_Probes.GetCubeData()[0].textureID, int32_t(probe.realtimeTexture->GetTextureHandle()));

    // Without time slicing a realtime probe goes on the immediate list once.
    m_Probes.ScheduleRender(probe, ReflectionProbeRecord::kTimeSliceNone, 0, 0);
    m_Probes.ScheduleRender(probe, ReflectionProbeRecord::kTimeSliceNone, 0, 1);
    EXPECT_EQ(m_Probes.GetImmediateRequestCount(), 1u);
    EXPECT_TRUE(probe.renderPending);
    m_Probes.Update();
    EXPECT_EQ(m_Probes.GetImmediateRequestCount(), 0u);
    EXPECT_FALSE(probe.renderPending);
    ReflectionProbesTestAccess::Remove(m_Probes, probe);
    EXPECT_EQ(probe.realtimeTexture, nullptr);
}
}

TEST_F(ReflectionProbesTest, AProbeOfAnotherTypeRendersNothingAndASingleMipTextureIsNotBlurred)
{
    CreateReflectionProbes();
    RenderTexture* first = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    first->SetWidth(16);
    first->SetHeight(16);
    first->SetDimension(4);
    ReflectionProbeTextureEntry entry;
    entry.first = first;
    Camera* camera = GetReflectionProbesPtr()->GetRenderCamera();
    ASSERT_NE(camera, nullptr);
    const Vector3f before = camera->GetGameObject().GetTransform().GetPosition();
    ReflectionProbeRecord probe = CubeProbe(Vector3f(5, 6, 7), Vector3f(2, 2, 2));
    probe.type = ReflectionProbeRecord::Type(2);
    entry.RenderProbe(probe, 63, false);
    // No camera was placed and nothing was drawn into the texture.
    EXPECT_EQ(camera->GetGameObject().GetTransform().GetPosition(), before);
    EXPECT_FALSE(first->IsCreated());

    ASSERT_FALSE(first->HasMipLevels());
    EXPECT_EQ(entry.BlurMips(1, 63, 1, 1, false), 0);
    Object::DeleteObject(first);
    DestroyReflectionProbes();
}

// A probe's intensity scales the encoded brightness before the conversion to linear space: an
// sRGB probe texture at intensity 0.5 decodes with toLinear(0.5) = 0.21404114 in linear space, and
// an HDR-encoded one with 34.493244 times that.
TEST_F(ReflectionProbesTest, IntensityScalesTheTextureBeforeTheLinearConversion)
{
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
    texture->SetStoredColorSpaceNoApply(1);
    const struct
    {
        int32_t usageMode;
        bool linear;
        Vector4f decode;
    } cases[] = {
        {0, false, Vector4f(0.5f, 0.01f, 0, 0)},
        {0, true, Vector4f(0.21404114f, 0.01f, 0, 0)},
        {2, false, Vector4f(2.5f, 1, 0, 0)},
        {2, true, Vector4f(34.493244f * 0.21404114f, 2.2f, 0, 0)},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<LinearColorSpaceScope> linear(c.linear ? new LinearColorSpaceScope() : nullptr);
        texture->SetLightmapFormat(c.usageMode);
        ReflectionProbeRecord probe = CubeProbe(Vector3f(0, 0, 0), Vector3f(4, 4, 4));
        probe.mode = ReflectionProbeRecord::kModeCustom;
        probe.customTexture = texture->GetInstanceID();
        probe.intensity = 0.5f;
        Add(probe);
        const Vector4f decode = Blend(m_Unit, 1).samples[0].hdrDecode;
        EXPECT_NEAR(decode.x, c.decode.x, 1e-5f) << "mode " << c.usageMode << (c.linear ? " linear" : " gamma");
        EXPECT_EQ(decode.y, c.decode.y) << "mode " << c.usageMode;
        EXPECT_EQ(decode.z, c.decode.z);
        ReflectionProbesTestAccess::Remove(m_Probes, probe);
    }
    Object::DeleteObject(texture);
}

TEST(ReflectionProbeBlendInfo, AnUnfilledRecordHoldsNoTextureNoBoxesAndNoBlend)
{
    const ReflectionProbeBlendInfo info;
    EXPECT_EQ(info.blend, 0.0f);
    for (const ProbeSample& sample : info.samples)
    {
        EXPECT_EQ(sample.textureID, 0);
        EXPECT_EQ(sample.boxCenter, Vector3f(0, 0, 0));
        EXPECT_EQ(sample.boxExtents, Vector3f(0, 0, 0));
        EXPECT_EQ(sample.hdrDecode, Vector4f(0, 0, 0, 0));
        EXPECT_EQ(sample.probePosition, Vector4f(0, 0, 0, 0));
    }
}
