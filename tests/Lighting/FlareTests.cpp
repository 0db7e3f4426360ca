#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/Ray.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/LensFlare.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Modules/RaycastHitRecords.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Lighting/GlowTestSupport.h"
#include "tests/Objects/Time/ManualClock.h"

namespace
{
// A ray-cast module whose answer the test sets; it counts the rays.
class StubRaycast : public IRaycast
{
public:
    bool Raycast(const Ray& ray, uint32_t layerMask, int, RaycastHit&, float maxDistance) override
    {
        ++rays;
        lastRay = ray;
        lastMask = layerMask;
        lastDistance = maxDistance;
        return hits;
    }
    int BatchIntersect(const BatchedSegment*, BatchedSegmentHit*, uint32_t, bool, int, int, bool) override { return 0; }
    void RaycastAll(const Ray&, uint32_t, int, float, std::vector<RaycastHit>&) override {}
    GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

    bool hits = false;
    int rays = 0;
    Ray lastRay;
    uint32_t lastMask = 0;
    float lastDistance = 0.0f;
};

// Viewport points the test chooses, keyed by nothing: every flare gets the current one.
struct FixedViewport
{
    static Vector3f& Point()
    {
        static Vector3f s_Point(0.5f, 0.5f, 10.0f);
        return s_Point;
    }
    static Vector3f Map(const void*, const Vector3f&) { return Point(); }
};

// A time manager in its slot, moved on by hand.
class FlareClock
{
public:
    FlareClock()
    {
        SetRealTimeSource(&ManualClock::Read);
        m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemManager, kRegisterLocking));
        m_Time->SetDefaultValues();
        m_Time->ResetTime(true);
        SetManagerInContext(kTimeManager, m_Time);
    }
    ~FlareClock()
    {
        SetManagerInContext(kTimeManager, nullptr);
        Object::DeleteObject(m_Time);
        SetRealTimeSource(nullptr);
    }
    void Frame(double seconds)
    {
        ManualClock::Now() += seconds;
        m_Time->Update();
    }
    float DeltaTime() const { return m_Time->GetDeltaTime(); }
    // Every frame then lasts exactly 1/rate.
    void SetFrameRate(int32_t rate) { m_Time->SetCaptureFrameRate(rate); }

private:
    TimeManager* m_Time;
};

class FlareTest : public GlowTest
{
protected:
    static constexpr InstanceID kFlareCamera = 424242;

    void SetUp() override
    {
        GlowTest::SetUp();
        FixedViewport::Point() = Vector3f(0.5f, 0.5f, 10.0f);
        IsWorldPlaying = false;
        Flares().AddCamera(kFlareCamera);
    }
    void TearDown() override
    {
        SetIRaycast(nullptr);
        IsWorldPlaying = false;
        for (int32_t handle : m_Handles)
            Flares().DeleteFlare(handle);
        Flares().RemoveCamera(kFlareCamera);
        ClearLogMessagesOnce();
        GlowTest::TearDown();
    }
    static FlareManager& Flares() { return FlareManager::Get(); }

    GlowCameraView View() const
    {
        GlowCameraView view = ViewAtOrigin();
        view.camera = kFlareCamera;
        view.worldToViewport = &FixedViewport::Map;
        return view;
    }
    Texture2D& NewFlareTexture() { return NewTexture(64, 64); }
    Flare& NewFlare(const Texture* texture, int32_t elements = 1)
    {
        Flare& flare = Own(static_cast<Flare*>(Object::Produce(Flare::kClassID, 0, kMemBaseObject, kRegisterLocking)));
        flare.SetDefaultValues();
        flare.SetTextureID(texture != nullptr ? texture->GetInstanceID() : 0);
        flare.GetElements().resize_initialized(size_t(elements));
        return flare;
    }
    int32_t AddSource(const Flare* flare, const Vector3f& position = Vector3f(0, 0, -10), float fadeSpeed = 3.0f)
    {
        const int32_t handle = Flares().AddFlare();
        m_Handles.push_back(handle);
        Flares().UpdateFlare(handle, flare, position, false, ColorRGBA(1, 1, 1, 1), 1, 6, 1.0f, fadeSpeed);
        return handle;
    }
    float Brightness(int32_t handle) const { return (*Flares().GetBrightness(kFlareCamera))[size_t(handle)]; }

    std::vector<int32_t> m_Handles;
};

TEST_F(FlareTest, ImageRectanglesFollowTheLayouts)
{
    const float du = 1.0f / 128.0f, dv = 1.0f / 128.0f;  // half a texel of 64 × 64
    struct Case { int32_t layout, index; FlareImageRect expected; };
    const Case cases[] = {
        {1, 0, {0.0f, 1.0f - du, 0.0f, 0.5f - dv}},
        {1, 2, {0.0f, 0.5f - du, 0.75f, 1.0f - dv}},
        {1, 4, {0.75f + du, 1.0f - du, 0.5f + dv, 0.625f - dv}},
        {0, 0, {du, 1.0f - du, dv, 0.5f - dv}},
        {0, 4, {0.5f + du, 1.0f - du, 0.75f + dv, 1.0f - dv}},
        {2, 0, {du, 1.0f - du, dv, 1.0f - dv}},
        {2, 1, {du, 1.0f - du, 1.0f + dv, 2.0f - dv}},  // past the last image: not clamped
        {4, 5, {2.0f / 3.0f + du, 1.0f - du, 1.0f / 3.0f + dv, 2.0f / 3.0f - dv}},
    };
    for (const Case& c : cases)
    {
        const FlareImageRect r = GetFlareImageRect(c.layout, c.index, du, dv);
        EXPECT_FLOAT_EQ(r.uMin, c.expected.uMin) << c.layout << "/" << c.index;
        EXPECT_FLOAT_EQ(r.uMax, c.expected.uMax) << c.layout << "/" << c.index;
        EXPECT_FLOAT_EQ(r.vMin, c.expected.vMin) << c.layout << "/" << c.index;
        EXPECT_FLOAT_EQ(r.vMax, c.expected.vMax) << c.layout << "/" << c.index;
    }
}

TEST_F(FlareTest, DefaultsLeaveOneDefaultElementAndTheTexture)
{
    Texture2D& texture = NewFlareTexture();
    Flare& flare = NewFlare(&texture, 3);
    flare.GetElements()[0].m_Size = 9.0f;
    flare.SetUseFog(false);
    flare.SetTextureLayout(4);
    flare.SetDefaultValues();
    ASSERT_EQ(flare.GetElements().size(), 1u);
    const FlareElement& e = flare.GetElements()[0];
    EXPECT_EQ(e.m_Size, 0.5f);
    EXPECT_EQ(e.m_Color, ColorRGBA(1, 1, 1, 0));
    EXPECT_TRUE(e.m_UseLightColor && e.m_Zoom && e.m_Fade && !e.m_Rotate);
    EXPECT_TRUE(flare.GetUseFog());
    EXPECT_EQ(flare.GetTextureLayout(), 0);
    EXPECT_EQ(flare.GetTextureID(), texture.GetInstanceID());
}

TEST_F(FlareTest, WithoutTheWorldPlayingABrightnessMovesByTheWholeFadeSpeed)
{
    const int32_t handle = AddSource(nullptr);
    Flares().UpdateBrightness(View());
    EXPECT_EQ(Brightness(handle), 1.0f);
    FixedViewport::Point() = Vector3f(1.5f, 0.5f, 10.0f);
    Flares().UpdateBrightness(View());
    EXPECT_EQ(Brightness(handle), 0.0f);
}

TEST_F(FlareTest, AtSixtyFramesASecondAFlareFadesInOverTwentyFramesAndOutOverForty)
{
    FlareClock clock;
    clock.SetFrameRate(60);
    clock.Frame(1.0 / 60.0);
    ASSERT_NEAR(clock.DeltaTime(), 1.0f / 60.0f, 1e-5f);
    IsWorldPlaying = true;
    const int32_t handle = AddSource(nullptr);
    int32_t frames = 0;
    while (Brightness(handle) < 1.0f && frames < 100)
    {
        clock.Frame(1.0 / 60.0);
        Flares().UpdateBrightness(View());
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    FixedViewport::Point() = Vector3f(0.5f, -0.1f, 10.0f);
    frames = 0;
    while (Brightness(handle) > 0.0f && frames < 100)
    {
        clock.Frame(1.0 / 60.0);
        Flares().UpdateBrightness(View());
        ++frames;
    }
    EXPECT_EQ(frames, 40);
}

TEST_F(FlareTest, OnScreenMeansStrictlyInsideTheViewportInFrontOfTheCameraAndBeforeTheFarPlane)
{
    struct Case { Vector3f point; bool directional; bool visible; };
    const Case cases[] = {
        {Vector3f(0.5f, 0.5f, 10.0f), false, true},
        {Vector3f(0.0f, 0.5f, 10.0f), false, false},
        {Vector3f(1.0f, 0.5f, 10.0f), false, false},
        {Vector3f(0.5f, 0.0f, 10.0f), false, false},
        {Vector3f(0.5f, 1.0f, 10.0f), false, false},
        {Vector3f(0.5f, 0.5f, 1000.0f), false, false},  // at the far plane
        {Vector3f(0.5f, 0.5f, 1000.0f), true, true},    // a directional flare ignores it
        {Vector3f(0.5f, 0.5f, -10.0f), false, false},   // behind the camera: the divide mirrors it inside
        {Vector3f(0.5f, 0.5f, -10.0f), true, false},
        {Vector3f(0.5f, 0.5f, 0.0f), false, false},     // in the camera's plane
    };
    for (const Case& c : cases)
    {
        const int32_t handle = AddSource(nullptr);
        Flares().UpdateFlare(handle, nullptr, Vector3f(0, 0, -1), c.directional, ColorRGBA(1, 1, 1, 1), 1, 6, 1.0f, 3.0f);
        FixedViewport::Point() = c.point;
        Flares().UpdateBrightness(View());
        EXPECT_EQ(Brightness(handle), c.visible ? 1.0f : 0.0f) << c.point.x << "," << c.point.y << "," << c.point.z;
        Flares().DeleteFlare(handle);
    }
}

TEST_F(FlareTest, AHitOfTheOcclusionRayHidesTheFlareAndNoModuleMeansNoOcclusion)
{
    const int32_t point = AddSource(nullptr, Vector3f(0, 0, -10));
    Flares().UpdateBrightness(View());
    EXPECT_EQ(Brightness(point), 1.0f);

    StubRaycast raycast;
    raycast.hits = true;
    SetIRaycast(&raycast);
    Flares().UpdateBrightness(View());
    EXPECT_EQ(Brightness(point), 0.0f);
    EXPECT_EQ(raycast.rays, 1);
    EXPECT_EQ(raycast.lastRay.direction, Vector3f(0, 0, -1));
    EXPECT_FLOAT_EQ(raycast.lastDistance, 10.0f);
    EXPECT_EQ(raycast.lastMask, ~6u);

    // A directional flare casts against its direction for 10000 units.
    Flares().UpdateFlare(point, nullptr, Vector3f(0, 1, 0), true, ColorRGBA(1, 1, 1, 1), 1, 6, 1.0f, 3.0f);
    raycast.hits = false;
    Flares().UpdateBrightness(View());
    EXPECT_EQ(Brightness(point), 1.0f);
    EXPECT_EQ(raycast.lastRay.direction, Vector3f(0, -1, 0));
    EXPECT_EQ(raycast.lastDistance, 10000.0f);
}

TEST_F(FlareTest, AddingACameraAgainRestartsItsFlaresAndAFreedSlotIsTakenFirst)
{
    const int32_t a = AddSource(nullptr), b = AddSource(nullptr);
    Flares().UpdateBrightness(View());
    EXPECT_EQ(Brightness(b), 1.0f);
    Flares().AddCamera(kFlareCamera);
    EXPECT_EQ(Brightness(a), 0.0f);
    EXPECT_EQ(Brightness(b), 0.0f);
    Flares().UpdateBrightness(View());
    Flares().DeleteFlare(a);
    EXPECT_EQ(Flares().AddFlare(), a);
    EXPECT_EQ(Brightness(a), 0.0f);
    EXPECT_EQ(Brightness(b), 1.0f);
}

TEST_F(FlareTest, FlaresSharingATextureShareADrawInSlotOrder)
{
    Texture2D& t1 = NewFlareTexture();
    Texture2D& t2 = NewFlareTexture();
    Flare& f1 = NewFlare(&t1);
    Flare& f2 = NewFlare(&t2, 2);
    for (const Flare* flare : {&f1, &f1, &f2, &f1})
        AddSource(flare);
    Flares().RenderFlares(View());
    ASSERT_EQ(m_Glow.draws.size(), 3u);
    EXPECT_EQ(m_Glow.draws[0].vertexCount, 8u);
    EXPECT_EQ(m_Glow.draws[0].indexCount, 12u);
    EXPECT_EQ(m_Glow.draws[1].vertexCount, 8u);
    EXPECT_EQ(m_Glow.draws[2].vertexCount, 4u);
    EXPECT_EQ(m_Glow.jobVertexCounts, (std::vector<uint32_t>{20}));
}

TEST_F(FlareTest, AFlareOfMoreThanSixtyFourElementsDrawsItsFirstSixtyFourWithOneWarning)
{
    Texture2D& texture = NewFlareTexture();
    Flare& big = NewFlare(&texture, 70);
    big.SetName("Seventy");
    Flare& small = NewFlare(&texture, 2);
    AddSource(&small);
    AddSource(&big);
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        m_Glow.draws.clear();
        m_Glow.jobVertexCounts.clear();
        Flares().RenderFlares(View());
        // The small flare's batch cannot take 64 more: the large one gets its own.
        EXPECT_EQ(m_Glow.jobVertexCounts, (std::vector<uint32_t>{8, 256}));
        ASSERT_EQ(m_Glow.draws.size(), 1u);
        EXPECT_EQ(m_Glow.draws[0].vertexCount, 264u);
    }
    EXPECT_EQ(CountLogged("'Seventy' has 70 elements"), 1u);
}

TEST_F(FlareTest, ElementQuadsSitOnTheLineThroughTheViewCentre)
{
    Texture2D& texture = NewFlareTexture();
    Flare& flare = NewFlare(&texture, 2);
    flare.SetUseFog(false);
    flare.GetElements()[0].m_Position = 1.0f;  // at the view centre
    flare.GetElements()[1].m_Position = 2.0f;  // mirrored through it
    flare.GetElements()[1].m_UseLightColor = false;
    flare.GetElements()[1].m_Fade = false;
    flare.GetElements()[1].m_Color = ColorRGBA(1, 1, 1, 1);
    AddSource(&flare, Vector3f(3, 4, -10), 0.5f);
    Flares().RenderFlares(View());
    ASSERT_EQ(m_Glow.draws.size(), 1u);
    const std::vector<GlowVertex>& v = m_Glow.draws[0].vertices;
    // h = 0.5 × -10 × 0.01 × brightness 0.5 (zoom) = -0.025.
    const float h = -0.025f;
    EXPECT_NEAR(v[0].position.x, 0.0f - h, 1e-6f);
    EXPECT_NEAR(v[0].position.y, 0.0f - h, 1e-6f);
    EXPECT_EQ(v[0].position.z, -10.0f);
    EXPECT_NEAR(v[4].position.x, -3.0f - h, 1e-6f);
    EXPECT_NEAR(v[4].position.y, -4.0f - h, 1e-6f);
    // Without the light colour the brightness scales it even though fade is off: 0.5 in gamma
    // space is 0.7353569 → 188.
    EXPECT_EQ(v[4].color, ColorRGBA32(188, 188, 188, 188));
}

TEST_F(FlareTest, NothingDrawsWithoutTheFlareShaderOrForACameraWithoutAnEntry)
{
    Texture2D& texture = NewFlareTexture();
    const int32_t handle = AddSource(&NewFlare(&texture));
    GlowCameraView other = View();
    other.camera = kFlareCamera + 1;
    Flares().RenderFlares(other);
    EXPECT_TRUE(m_Glow.draws.empty());
    Object::DeleteObject(GetFlareMaterial());
    SetManagerInContext(kScriptMapper, nullptr);
    Flares().RenderFlares(View());
    EXPECT_TRUE(m_Glow.draws.empty());
    EXPECT_EQ(Brightness(handle), 0.0f);
}

TEST_F(FlareTest, ALensFlareAndAFlareLayerJoinTheManagerWhileEnabled)
{
    static const char* const kSource[] = {"Transform", "LensFlare", nullptr};
    GameObject& source = CreateGameObjectWithHideFlags("Flare Source", true, 0, kSource);
    LensFlare& lens = *static_cast<LensFlare*>(source.FindComponentByClassID(LensFlare::kClassID));
    ASSERT_NE(lens.GetHandle(), -1);
    const int32_t handle = lens.GetHandle();
    lens.SetDirectional(true);
    source.GetTransform().SetPosition(Vector3f(0, 0, 1));
    const FlareRecord& record = Flares().GetRecords()[size_t(handle)];
    EXPECT_TRUE(record.used);
    EXPECT_TRUE(record.directional);
    EXPECT_EQ(record.position, Vector3f(0, 0, 1));
    EXPECT_EQ(record.ignoreLayers, 6u);
    EXPECT_EQ(record.fadeSpeed, 3.0f);
    lens.SetEnabled(false);
    EXPECT_EQ(lens.GetHandle(), -1);
    EXPECT_FALSE(Flares().GetRecords()[size_t(handle)].used);

    static const char* const kCamera[] = {"Transform", "Camera", "FlareLayer", nullptr};
    GameObject& camera = CreateGameObjectWithHideFlags("Flare Camera", true, 0, kCamera);
    const InstanceID cameraID = camera.FindComponentByClassID(kClassID_Camera)->GetInstanceID();
    EXPECT_NE(Flares().GetBrightness(cameraID), nullptr);
    static_cast<Behaviour*>(camera.FindComponentByClassID(FlareLayer::kClassID))->SetEnabled(false);
    EXPECT_EQ(Flares().GetBrightness(cameraID), nullptr);
    DestroyObjectHighLevel(&camera);
    DestroyObjectHighLevel(&source);
}
}

namespace
{
// A flare stored with one element whose flag bytes are 1, 0, 1, 1.
struct StoredFlareElement
{
    uint32_t imageIndex = 3;
    float position = 1.5f, size = 2.0f;
    ColorRGBA color = ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f);
    uint8_t flags[4] = {1, 0, 1, 1};
    static const char* GetTypeString() { return "FlareElement"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(imageIndex, "m_ImageIndex");
        transfer.Transfer(position, "m_Position");
        transfer.Transfer(size, "m_Size");
        transfer.Transfer(color, "m_Color");
        bool useLightColor = flags[0] != 0, rotate = flags[1] != 0, zoom = flags[2] != 0, fade = flags[3] != 0;
        transfer.Transfer(useLightColor, "m_UseLightColor");
        transfer.Transfer(rotate, "m_Rotate");
        transfer.Transfer(zoom, "m_Zoom");
        transfer.Transfer(fade, "m_Fade");
    }
};
struct StoredFlareRecord
{
    int32_t layout = 1;
    std::vector<StoredFlareElement> elements = std::vector<StoredFlareElement>(1);
    bool useFog = false;
    static const char* GetTypeString() { return "Flare"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(layout, "m_TextureLayout");
        transfer.Transfer(elements, "m_Elements");
        transfer.Transfer(useFog, "m_UseFog");
    }
};
}

TEST_F(FlareTest, AStoredElementReadsItsFourFlagBytes)
{
    StoredFlareRecord stored;
    Flare& flare = NewFlare(nullptr, 2);
    ASSERT_TRUE(ReadStoredForm(flare, stored));
    ASSERT_EQ(flare.GetElements().size(), 1u);
    const FlareElement& e = flare.GetElements()[0];
    EXPECT_EQ(e.m_ImageIndex, 3u);
    EXPECT_EQ(e.m_Position, 1.5f);
    EXPECT_EQ(e.m_Color, ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(e.m_UseLightColor);
    EXPECT_FALSE(e.m_Rotate);
    EXPECT_TRUE(e.m_Zoom);
    EXPECT_TRUE(e.m_Fade);
    EXPECT_EQ(flare.GetTextureLayout(), 1);
    EXPECT_FALSE(flare.GetUseFog());
}

TEST_F(FlareTest, ALightWithAFlareFeedsItsSlotWithTheSettingsStrengths)
{
    RenderSettings& settings = NewRenderSettings();
    settings.m_FlareStrength = 0.75f;
    settings.m_FlareFadeSpeed = 5.0f;
    Texture2D& texture = NewFlareTexture();
    Flare& flare = NewFlare(&texture);
    Light& light = NewLight("Flare Light", kLightDirectional);
    light.GetWritableLightData().m_Flare = flare.GetInstanceID();
    light.SetIntensity(2.0f);
    ASSERT_NE(light.GetFlareHandle(), -1);
    m_Handles.push_back(light.GetFlareHandle());
    const FlareRecord& record = Flares().GetRecords()[size_t(light.GetFlareHandle())];
    EXPECT_TRUE(record.directional);
    EXPECT_EQ(record.position, Vector3f(0, 0, 1));  // its forward axis
    EXPECT_EQ(record.color, ColorRGBA(2, 2, 2, 2));
    EXPECT_EQ(record.brightness, 0.75f);
    EXPECT_EQ(record.fadeSpeed, 5.0f);
    EXPECT_EQ(record.ignoreLayers, 6u);
    light.SetEnabled(false);
    EXPECT_EQ(light.GetFlareHandle(), -1);
}
