// The camera's rectangles, matrices and conversions, one table of cases each checked against a
// double-precision reference of the same quantity.
#include <cmath>
#include <functional>
#include <string>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "tests/Camera/CameraTestSupport.h"

namespace
{
    typedef std::vector<double> Values;

    Values Of(const Vector3f& v) { return {v.x, v.y, v.z}; }
    Values Of(const Rectf& r) { return {r.x, r.y, r.width, r.height}; }

    // A perspective camera at (0, 3, -10) looking down +z with a 60 degree field of view, near 0.3,
    // far 1000, on the whole 1000 x 500 screen: where a world point lands, in double precision.
    Values ReferenceScreenPoint(double x, double y, double z)
    {
        const double f = 1.0 / std::tan(60.0 * M_PI / 360.0);
        const double aspect = 2.0;
        const double vx = x, vy = y - 3.0, depth = z + 10.0;
        const double cx = f / aspect * vx, cy = f * vy;
        return {(cx / depth + 1.0) * 500.0, (cy / depth + 1.0) * 250.0, depth};
    }

    Matrix4x4f Perspective(double fov, double aspect, double n, double f)
    {
        const double c = 1.0 / std::tan(fov * M_PI / 360.0);
        Matrix4x4f m;
        m.SetZero();
        m[0] = float(c / aspect);
        m[5] = float(c);
        m[10] = float((f + n) / (n - f));
        m[11] = -1.0f;
        m[14] = float(2.0 * f * n / (n - f));
        return m;
    }

    struct Row
    {
        const char* name;
        std::function<Values(CameraTest&)> actual;
        std::function<Values()> reference;
        double tolerance;
    };

    // A platform with one other display, number 1, rendered at 640 x 360.
    const DisplayRecord* SecondDisplayOnly(int index)
    {
        static const DisplayRecord s_Second{640, 360};
        return index == 1 ? &s_Second : nullptr;
    }

    class CameraMatricesTest : public CameraTest
    {
    public:
        using CameraTest::NewCamera;
    };

    // The pixel size of a new camera targeting `display` on that platform.
    Values PixelSizeOnDisplay(CameraTest& t, int display)
    {
        Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
        SetDisplayRecordQuery(&SecondDisplayOnly);
        c.SetTargetDisplay(display);
        const Values v{double(c.GetPixelRect().width), double(c.GetPixelRect().height)};
        SetDisplayRecordQuery(nullptr);
        return v;
    }
}

TEST_F(CameraMatricesTest, MatricesAndConversionsMatchTheReference)
{
    static RenderSurface s_Texture256x128{};
    s_Texture256x128.width = 256;
    s_Texture256x128.height = 128;

    const Row rows[] = {
        {"viewport (0.5, 0, 1, 1) on 1000x500",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
             c.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 1.0f, 1.0f));
             return Of(c.GetScreenViewportRect());
         },
         [] { return Values{500, 0, 500, 500}; }, 0.0},
        {"pixel height 0 gives aspect 1",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
             c.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 0.0f));
             return Values{c.GetAspect(), double(c.GetPixelRect().height)};
         },
         [] { return Values{1, 0}; }, 0.0},
        {"a 256x128 target ignores the screen",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
             RenderSurface* color = &s_Texture256x128;
             Object* owner = nullptr;
             c.SetTargetBuffers(nullptr, 1, &color, nullptr, &owner);
             return Values{double(c.GetPixelRect().width), double(c.GetPixelRect().height), c.GetAspect()};
         },
         [] { return Values{256, 128, 2}; }, 0.0},
        {"a 64x32 target texture whose buffers are not set yet, as after a load, ignores the screen",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
             RenderTexture* texture =
                 static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
             texture->SetWidth(64);
             texture->SetHeight(32);
             c.SetTargetTexture(texture, nullptr, nullptr);
             c.ResetAspect();
             const Values v{double(c.GetPixelRect().width), double(c.GetPixelRect().height), c.GetAspect()};
             c.SetTargetTexture(nullptr, nullptr, nullptr);
             Object::DeleteObject(texture);
             return v;
         },
         [] { return Values{64, 32, 2}; }, 0.0},
        {"display 1 known to the platform gives its rendering size", [](CameraTest& t) { return PixelSizeOnDisplay(t, 1); },
         [] { return Values{640, 360}; }, 0.0},
        {"a display the platform does not know gives the screen's size", [](CameraTest& t) { return PixelSizeOnDisplay(t, 2); },
         [] { return Values{1000, 500}; }, 0.0},
        {"projection of the default perspective camera",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
             const Matrix4x4f& p = c.GetProjectionMatrix();
             return Values(p.m_Data, p.m_Data + 16);
         },
         [] {
             const Matrix4x4f p = Perspective(60.0, 2.0, 0.3, 1000.0);
             return Values(p.m_Data, p.m_Data + 16);
         },
         1e-4},
        {"world to screen point",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c", 0.0f, Vector3f(0.0f, 3.0f, -10.0f));
             return Of(c.WorldToScreenPoint(Vector3f(4.0f, 5.0f, 20.0f)));
         },
         [] { return ReferenceScreenPoint(4.0, 5.0, 20.0); }, 2e-3},
        {"screen to world point inverts it",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c", 0.0f, Vector3f(0.0f, 3.0f, -10.0f));
             const Values s = ReferenceScreenPoint(4.0, 5.0, 20.0);
             return Of(c.ScreenToWorldPoint(Vector3f(float(s[0]), float(s[1]), float(s[2]))));
         },
         [] { return Values{4, 5, 20}; }, 2e-3},
        {"a point on the camera plane fails with zero",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c", 0.0f, Vector3f(0.0f, 3.0f, -10.0f));
             bool ok = true;
             Values v = Of(c.WorldToScreenPoint(Vector3f(7.0f, -2.0f, -10.0f), &ok));
             v.push_back(ok ? 1.0 : 0.0);
             return v;
         },
         [] { return Values{0, 0, 0, 0}; }, 0.0},
        {"a ray through the centre runs along the forward axis",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c", 0.0f, Vector3f(1.0f, 2.0f, 3.0f));
             // Turned 90 degrees about y: forward is +x.
             c.GetGameObject().GetTransform().SetRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
             const CameraRay ray = c.ScreenPointToRay(500.0f, 250.0f);
             Values v = Of(ray.direction);
             const Values origin = Of(ray.origin);
             v.insert(v.end(), origin.begin(), origin.end());
             return v;
         },
         [] { return Values{1, 0, 0, 1.3, 2, 3}; }, 1e-4},
        {"an oblique projection keeps the non-oblique one and the forward path",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
             const Matrix4x4f plain = Perspective(50.0, 1.5, 1.0, 100.0);
             c.SetProjectionMatrix(plain);
             Matrix4x4f oblique = plain;
             oblique[2] = 0.25f;
             oblique[6] = -0.5f;
             c.SetProjectionMatrix(oblique);
             Values v(c.GetNonObliqueProjectionMatrix().m_Data, c.GetNonObliqueProjectionMatrix().m_Data + 16);
             v.push_back(c.GetProjectionMatrix()[2]);
             v.push_back(c.GetRenderingPath());
             return v;
         },
         [] {
             const Matrix4x4f p = Perspective(50.0, 1.5, 1.0, 100.0);
             Values v(p.m_Data, p.m_Data + 16);
             v.push_back(0.25);
             v.push_back(1);
             return v;
         },
         1e-6},
        {"near and far of an explicit projection, and of a sheared one",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
             c.SetProjectionMatrix(Perspective(50.0, 1.5, 2.0, 80.0));
             Values v{c.GetNear(), c.GetFar()};
             Matrix4x4f sheared = Perspective(50.0, 1.5, 2.0, 80.0);
             sheared[8] = 0.3f;
             c.SetProjectionMatrix(sheared);
             v.push_back(c.GetNear());
             v.push_back(c.GetFar());
             return v;
         },
         [] { return Values{2, 80, 0.3, 1000}; }, 1e-3},
        {"viewport and world points convert both ways",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c", 0.0f, Vector3f(0.0f, 3.0f, -10.0f));
             Values v = Of(c.WorldToViewportPoint(Vector3f(4.0f, 5.0f, 20.0f)));
             const Values back = Of(c.ViewportToWorldPoint(Vector3f(float(v[0]), float(v[1]), float(v[2]))));
             v.insert(v.end(), back.begin(), back.end());
             return v;
         },
         [] {
             const Values s = ReferenceScreenPoint(4.0, 5.0, 20.0);
             return Values{s[0] / 1000.0, s[1] / 500.0, s[2], 4, 5, 20};
         },
         2e-3},
        {"shadow distance is capped by the far plane",
         [](CameraTest& t) {
             Camera& c = static_cast<CameraMatricesTest&>(t).NewCamera("c");
             c.SetFar(30.0f);
             // Without quality settings loaded the far plane stands.
             return Values{c.GetShadowDistance()};
         },
         [] { return Values{GetQualitySettingsPtr() != nullptr ? std::min(30.0, double(GetQualitySettings().GetShadowDistance())) : 30.0}; },
         0.0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Values actual = row.actual(*this);
        const Values expected = row.reference();
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], row.tolerance) << "value " << i;
    }
}

TEST_F(CameraMatricesTest, TransformChangesAndExplicitViewsReachTheClipMatrix)
{
    Camera& c = NewCamera("c", 0.0f, Vector3f(0.0f, 0.0f, 0.0f));
    const Vector3f before = c.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_NEAR(500.0f, before.x, 1e-3f);
    c.GetGameObject().GetTransform().SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    const Vector3f moved = c.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_LT(moved.x, 500.0f);

    // An explicit view stays until it is reset; the reset follows the transform again.
    Matrix4x4f view;
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    c.SetWorldToCameraMatrix(view);
    EXPECT_NEAR(500.0f, c.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 10.0f)).x, 1e-3f);
    c.GetGameObject().GetTransform().SetPosition(Vector3f(-5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(500.0f, c.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 10.0f)).x, 1e-3f);
    c.ResetWorldToCameraMatrix();
    EXPECT_GT(c.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 10.0f)).x, 500.0f);

    // A saved and restored camera renders as before an explicit projection.
    const Camera::SavedMatrices saved = c.SaveMatrices();
    c.SetProjectionMatrix(Perspective(20.0, 1.0, 1.0, 10.0));
    c.RestoreMatrices(saved);
    EXPECT_NEAR(Perspective(60.0, 2.0, 0.3, 1000.0)[0], c.GetProjectionMatrix()[0], 1e-5f);
}

TEST_F(CameraMatricesTest, RefreshFollowsANewScreenSizeOnlyForImplicitAspects)
{
    Camera& implicit = NewCamera("implicit");
    Camera& fixed = NewCamera("fixed");
    fixed.SetAspect(1.25f);
    EXPECT_EQ(2.0f, implicit.GetAspect());
    TestScreen::s_Width = 400;
    TestScreen::s_Height = 800;
    GetRenderManager().RefreshCameras();
    EXPECT_EQ(0.5f, implicit.GetAspect());
    EXPECT_EQ(1.25f, fixed.GetAspect());
}
