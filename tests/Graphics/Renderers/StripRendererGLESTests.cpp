// A line and a trail drawn on Mesa: the strip built by the renderer's geometry job into the
// device's dynamic buffer and drawn with the vertex-colour program of "Hidden/Internal-Clear"
// (pass 1: colour only, no depth test, no culling) under an orthographic camera looking down -z.
// Each read-back matches the expected image (Data/<name>.png), the rendering of an analytic
// ribbon: stations along x with a half width and a colour, linear in between. Pixels whose centre
// lies within 0.75 pixel of the ribbon's outline are not compared (rasterisation rules decide
// them); every other pixel matches within 4 per channel. VEXEL_WRITE_EXPECTED_IMAGES=1 writes the
// images again from their descriptions.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Renderers/TrailRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Graphics/Renderers/StripTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
constexpr int32_t kWidth = 64, kHeight = 32;
constexpr float kPixelsPerUnit = 4.0f;  // the camera sees x -8 ... 8 and y -4 ... 4
constexpr int kTolerance = 4;

// The ribbon along the x axis: at each station its half width and colour.
struct Station
{
    float x, halfWidth;
    float rgba[4];  // 0 ... 255
};

struct RibbonPixel
{
    bool inside;
    bool nearOutline;
    uint8_t rgba[4];
};

RibbonPixel DescribePixel(const std::vector<Station>& stations, int32_t px, int32_t py)
{
    RibbonPixel pixel{false, false, {0, 0, 0, 255}};
    const float x = (float(px) + 0.5f) / kPixelsPerUnit - 8.0f, y = (float(py) + 0.5f) / kPixelsPerUnit - 4.0f;
    const float margin = 0.75f / kPixelsPerUnit;
    const float lo = std::min(stations.front().x, stations.back().x), hi = std::max(stations.front().x, stations.back().x);
    if (x < lo - margin || x > hi + margin)
        return pixel;
    const float cx = std::clamp(x, lo, hi);
    for (size_t i = 0; i + 1 < stations.size(); ++i)
    {
        const Station& a = stations[i];
        const Station& b = stations[i + 1];
        if (cx < std::min(a.x, b.x) || cx > std::max(a.x, b.x))
            continue;
        const float s = a.x == b.x ? 0.0f : (cx - a.x) / (b.x - a.x);
        const float h = a.halfWidth + s * (b.halfWidth - a.halfWidth);
        // Distance to the slanted edge, measured across it.
        const float slope = (b.halfWidth - a.halfWidth) / std::max(std::fabs(b.x - a.x), 1e-6f);
        const float across = (std::fabs(y) - h) / std::sqrt(1.0f + slope * slope);
        pixel.inside = x >= lo && x <= hi && across <= 0.0f;
        pixel.nearOutline = std::fabs(across) < margin || std::fabs(x - lo) < margin || std::fabs(x - hi) < margin;
        for (int k = 0; k < 4; ++k)
            pixel.rgba[k] = pixel.inside ? uint8_t(std::lround(a.rgba[k] + s * (b.rgba[k] - a.rgba[k]))) : (k == 3 ? 255 : 0);
        break;
    }
    return pixel;
}

std::vector<uint8_t> RenderDescription(const std::vector<Station>& stations)
{
    std::vector<uint8_t> pixels(size_t(kWidth * kHeight * 4));
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            std::memcpy(&pixels[size_t(y * kWidth + x) * 4], DescribePixel(stations, x, y).rgba, 4);
    return pixels;
}

void ExpectRibbonImage(const std::string& name, const std::vector<Station>& stations, const std::vector<uint8_t>& pixels)
{
    const std::vector<uint8_t> described = RenderDescription(stations);
    const std::string path = std::string(VEXEL_RENDERER_TEST_DATA) + "/" + name + ".png";
    if (const char* write = std::getenv("VEXEL_WRITE_EXPECTED_IMAGES"); write != nullptr && write[0] == '1')
    {
        Image image(kWidth, kHeight, kTexFormatRGBA32);
        std::memcpy(image.GetImageData(), described.data(), described.size());
        ASSERT_TRUE(WriteImageToPNGFile(image, path));
    }
    std::vector<uint8_t> expected;
    ASSERT_TRUE(glestest::ReadPNGBottomUp(path, kWidth, kHeight, expected)) << path;
    ASSERT_EQ(expected, described) << path << " is not the rendering of its description";
    ASSERT_EQ(pixels.size(), expected.size());
    int32_t wrong = 0, compared = 0, lit = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
        {
            const RibbonPixel d = DescribePixel(stations, x, y);
            if (d.nearOutline)
                continue;
            ++compared;
            lit += d.inside ? 1 : 0;
            const uint8_t* p = &pixels[size_t(y * kWidth + x) * 4];
            const uint8_t* e = &expected[size_t(y * kWidth + x) * 4];
            bool same = true;
            for (int k = 0; k < 4; ++k)
                same = same && std::abs(int(p[k]) - int(e[k])) <= kTolerance;
            if (!same && wrong++ < 4)
                ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << ","
                              << int(p[3]) << ", expected " << int(e[0]) << "," << int(e[1]) << "," << int(e[2]) << "," << int(e[3]);
        }
    EXPECT_EQ(wrong, 0) << name;
    EXPECT_GT(lit, 40) << name << ": the ribbon covers too little of the image to say anything";
    EXPECT_GT(compared, kWidth * kHeight / 2);
}

TEST(StripRibbonDescription, StationsInterpolateWidthAndColourAlongX)
{
    const std::vector<Station> stations = {{-4, 2, {255, 0, 0, 255}}, {4, 0, {0, 0, 255, 255}}};
    // The middle column (x = 0 at pixel 32): half width 1 and half of each colour.
    const RibbonPixel centre = DescribePixel(stations, 31, 15);  // x -0.125, y -0.125
    EXPECT_TRUE(centre.inside);
    EXPECT_FALSE(centre.nearOutline);
    EXPECT_NEAR(centre.rgba[0], 131, 1);
    EXPECT_NEAR(centre.rgba[2], 124, 1);
    // Above the half width there: outside, black.
    const RibbonPixel above = DescribePixel(stations, 31, 22);  // y 1.625
    EXPECT_FALSE(above.inside);
    EXPECT_EQ(above.rgba[0], 0);
    EXPECT_EQ(above.rgba[3], 255);
    // Beyond the last station: outside.
    EXPECT_FALSE(DescribePixel(stations, 60, 16).inside);
}

class StripRendererGLES : public glestest::BackEndTest
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        Renderer::UpdatePendingRenderers(true);
        m_Resources.reset();
        BackEndTest::TearDown();
    }

    Vexel::Material* VertexColourMaterial()
    {
        m_Resources = std::make_unique<BuiltinShaderResources>();
        EXPECT_TRUE(m_Resources->WriteAndLoad());
        Shader* shader = m_Resources->Load(kInternalClearShaderPathID);
        EXPECT_NE(shader, nullptr);
        if (shader == nullptr)
            return nullptr;
        EXPECT_TRUE(shader->IsSupported());
        Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 0);
        m_Resources->DeleteAtEnd(material);
        return material;
    }

    GameObject& Make(const char* component)
    {
        const char* names[] = {"Transform", component, nullptr};
        GameObject& gameObject = CreateGameObject("Strip", names);
        m_Objects.push_back(&gameObject);
        return gameObject;
    }

    // Draws the renderer's strip (already built for the camera) into a fresh target and reads it back.
    std::vector<uint8_t> Draw(Vexel::Material& material, Renderer& renderer)
    {
        m_Device->BeginFrame();
        RenderSurface* target = MakeColor(kWidth, kHeight);
        SetTargets({target}, nullptr);
        m_Device->SetViewport(RectInt{0, 0, kWidth, kHeight});
        m_Device->Clear(kGfxClearColor, ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        m_Device->SetViewMatrix(m_Camera.worldToCamera);
        Matrix4x4f projection;
        projection.SetOrtho(-8.0f, 8.0f, -4.0f, 4.0f, 0.1f, 100.0f);
        m_Device->SetProjectionMatrix(projection);
        const ChannelAssigns* channels = material.SetPass(1, *GetGlobalShaderState(), 0);
        EXPECT_NE(channels, nullptr);
        if (channels != nullptr)
            renderer.Render(0, *channels);
        std::vector<uint8_t> pixels = ReadSurface(target, kWidth, kHeight);
        SetTargets({m_Device->GetBackBufferColorSurface()}, m_Device->GetBackBufferDepthSurface());
        m_Device->DestroyRenderSurface(target);
        m_Device->EndFrame();
        return pixels;
    }

    std::unique_ptr<BuiltinShaderResources> m_Resources;
    std::vector<GameObject*> m_Objects;
    StripCamera m_Camera = StripTest::CameraAt(Vector3f(0, 0, 10));
};

TEST_P(StripRendererGLES, ThreePointLineIsATaperedRibbonFromRedToBlue)
{
    Vexel::Material* material = VertexColourMaterial();
    ASSERT_NE(material, nullptr);
    LineRenderer& line = *Make("LineRenderer").QueryComponent<LineRenderer>();
    const Vector3f points[3] = {{-6, 0, 0}, {0, 0, 0}, {6, 0, 0}};
    line.SetPositions(points, 3);
    line.SetWidth(4.0f, 2.0f);
    line.SetColors(ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 255));
    StripTest::JobWorkers workers(2);
    glestest::g_Errors = 0;
    LineRenderer* lines[] = {&line};
    LineRenderer::PrepareGeometryBatch(lines, 1, m_Camera);
    const std::vector<uint8_t> pixels = Draw(*material, line);
    ExpectRibbonImage("LineRibbon", {{-6, 2.0f, {255, 0, 0, 255}}, {6, 1.0f, {0, 0, 255, 255}}}, pixels);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(StripRendererGLES, TrailRecordedOverFramesRunsFromTheObjectWithoutItsOldestPair)
{
    Vexel::Material* material = VertexColourMaterial();
    ASSERT_NE(material, nullptr);
    GameObject& gameObject = Make("TrailRenderer");
    TrailRenderer& trail = *gameObject.QueryComponent<TrailRenderer>();
    trail.SetWidth(4.0f, 0.0f);
    const uint8_t reds[5] = {255, 191, 127, 63, 0};
    for (int k = 0; k < 5; ++k)
        trail.m_Colors.keys[k] = ColorRGBA32(reds[k], 255, 0, 255);
    // Five frames, the object 3 units further along each: points at -6, -3, 0, 3 and 6.
    for (int frame = 0; frame < 5; ++frame)
    {
        gameObject.GetTransform().SetPosition(Vector3f(-6.0f + 3.0f * float(frame), 0, 0));
        Renderer::UpdatePendingRenderers(true);
    }
    ASSERT_EQ(trail.GetPointCount(), 5);
    StripTest::JobWorkers workers(2);
    glestest::g_Errors = 0;
    TrailRenderer* trails[] = {&trail};
    TrailRenderer::PrepareGeometryBatch(trails, 1, m_Camera);
    const std::vector<uint8_t> pixels = Draw(*material, trail);
    // The strip is the object (6, with no side: it has not moved since its last point) and the points
    // from 6 down to -6, t = 0, 0.2, ... 1; the pair at -6 is not drawn, so the ribbon ends at -3.
    auto red = [](float t) { return 255.0f * (1.0f - t); };
    ExpectRibbonImage("TrailRibbon", {{-3, 0.4f, {red(0.8f), 255, 0, 255}}, {6, 1.6f, {red(0.2f), 255, 0, 255}}}, pixels);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, StripRendererGLES, ::testing::Values(3, 2));
}
