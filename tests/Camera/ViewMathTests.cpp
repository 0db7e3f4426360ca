// Rectangle rounding and clipping, frustum planes and the device matrix scopes.
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "tests/Camera/CameraTestSupport.h"

TEST(ViewMath, RoundToPixelRect)
{
    const struct { Rectf in; PixelRect out; } cases[] = {
        {Rectf(0.5f, 0.5f, 10.0f, 10.0f), PixelRect{1, 1, 10, 10}},
        {Rectf(-0.6f, 0.0f, 1.0f, 1.0f), PixelRect{-1, 0, 1, 1}},
        {Rectf(1.4f, 2.6f, 3.2f, 4.1f), PixelRect{1, 3, 4, 4}},
        // A far edge left of the origin truncates to 0.
        {Rectf(-5.0f, -5.0f, 2.0f, 2.0f), PixelRect{-5, -5, 5, 5}},
    };
    for (const auto& c : cases)
    {
        const PixelRect r = RoundToPixelRect(c.in);
        EXPECT_EQ(c.out, r) << c.in.x << "," << c.in.y << " -> " << r.x << "," << r.y << "," << r.width << "," << r.height;
    }
}

TEST(ViewMath, ClipRectToRect)
{
    const struct { Rectf in, bounds, out; } cases[] = {
        {Rectf(-10.0f, -10.0f, 50.0f, 50.0f), Rectf(0.0f, 0.0f, 20.0f, 20.0f), Rectf(0.0f, 0.0f, 20.0f, 20.0f)},
        {Rectf(30.0f, 0.0f, 10.0f, 10.0f), Rectf(0.0f, 0.0f, 20.0f, 20.0f), Rectf(30.0f, 0.0f, 0.0f, 10.0f)},
        {Rectf(5.0f, 5.0f, 5.0f, 5.0f), Rectf(0.0f, 0.0f, 20.0f, 20.0f), Rectf(5.0f, 5.0f, 5.0f, 5.0f)},
    };
    for (const auto& c : cases)
    {
        Rectf r = c.in;
        ClipRectToRect(r, c.bounds);
        EXPECT_EQ(c.out, r) << r.x << "," << r.y << "," << r.width << "," << r.height;
    }
}

TEST(ViewMath, PlanesOfTheIdentityAreTheUnitCubeFacingInwards)
{
    Plane planes[6];
    ExtractProjectionPlanes(Matrix4x4f(), planes);
    const Vector3f normals[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(normals[i], planes[i].normal) << i;
        EXPECT_EQ(1.0f, planes[i].distance) << i;
    }
    // A perspective frustum: the origin is behind the near plane, a point ahead is inside.
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    ExtractProjectionPlanes(projection, planes);
    const Vector3f ahead(0.0f, 0.0f, -10.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_GE(Dot(planes[i].normal, ahead) + planes[i].distance, 0.0f) << i;
    EXPECT_LT(Dot(planes[4].normal, Vector3f::zero) + planes[4].distance, 0.0f);
}

TEST(ViewMath, DeviceMatrixScopeRestoresWhatAnInnerRenderChanged)
{
    GfxDeviceNull device;
    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    projection.SetOrtho(0.0f, 10.0f, 0.0f, 5.0f, -1.0f, 1.0f);
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    {
        DeviceMatrixScope scope(device);
        LoadPixelMatrix(Rectf(0.0f, 0.0f, 64.0f, 32.0f), device, true);
        device.SetWorldMatrix(Matrix4x4f());
        {
            DeviceViewProjectionScope inner(device);
            LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f);
        }
        EXPECT_EQ(MakePixelOrthoMatrix(Rectf(0.0f, 0.0f, 64.0f, 32.0f))[0], device.GetProjectionMatrix()[0]);
    }
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(world[i], device.GetWorldMatrix()[i]) << i;
        EXPECT_EQ(view[i], device.GetViewMatrix()[i]) << i;
        EXPECT_EQ(projection[i], device.GetProjectionMatrix()[i]) << i;
    }
}
