#include "tests/Player/Tests/GISceneFrame.h"
#include <algorithm>
#include <cmath>
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/GISceneContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

namespace
{
// Level0's "Main Camera" stands where the cube scene's does, unrotated, with the camera defaults.
double TanHalfFieldOfView() { return std::tan(double(CubeScene::kFieldOfView) * 0.5 * M_PI / 180.0); }

// One channel of the atlas read bilinearly at (u, v) with repeat, as 0..1.
void SampleAtlas(const std::vector<uint32_t>& atlas, double u, double v, double out[4])
{
    const int size = GIScene::kAtlasSize;
    const double s = u * size - 0.5, t = v * size - 0.5;
    const double s0 = std::floor(s), t0 = std::floor(t);
    const double a = s - s0, b = t - t0;
    auto wrap = [](double i) { return ((int(i) % GIScene::kAtlasSize) + GIScene::kAtlasSize) % GIScene::kAtlasSize; };
    const int columns[2] = {wrap(s0), wrap(s0 + 1)}, rows[2] = {wrap(t0), wrap(t0 + 1)};
    const double weights[2][2] = {{(1 - a) * (1 - b), a * (1 - b)}, {(1 - a) * b, a * b}};
    for (int c = 0; c < 4; ++c)
        out[c] = 0.0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
        {
            const uint32_t texel = atlas[size_t(rows[j]) * size_t(size) + size_t(columns[i])];
            for (int c = 0; c < 4; ++c)
                out[c] += weights[j][i] * double((texel >> (8 * c)) & 0xffu) / 255.0;
        }
}
}

Vector2f GIScenePixelOf(const Vector3f& point, uint32_t width, uint32_t height)
{
    const Vector3f view = point - CubeScene::kCameraPosition;
    const double tanHalf = TanHalfFieldOfView(), aspect = double(width) / double(height);
    const double ndcX = view.x / (view.z * tanHalf * aspect), ndcY = view.y / (view.z * tanHalf);
    return Vector2f(float((ndcX + 1.0) * 0.5 * width), float((1.0 - ndcY) * 0.5 * height));
}

GIFloorFrame ComputeGIFloorFrame(uint32_t width, uint32_t height, const std::vector<uint32_t>& atlas)
{
    using namespace GIScene;
    GIFloorFrame frame;
    frame.width = width;
    frame.height = height;
    frame.coverage.assign(size_t(width) * height, GIFloorFrame::kNotFloor);
    frame.rgb.assign(size_t(width) * height * 3, 0);
    const float depth = float(kFloorRows);
    std::vector<Vector2f> corners;
    for (const Vector3f& corner : {Vector3f(-kFloorHalfWidth, 0.0f, 0.0f), Vector3f(kFloorHalfWidth, 0.0f, 0.0f), Vector3f(kFloorHalfWidth, 0.0f, depth),
                                   Vector3f(-kFloorHalfWidth, 0.0f, depth)})
        corners.push_back(GIScenePixelOf(corner, width, height));
    const std::vector<Vector2f> hull = ConvexHullOf(corners);
    const Vector4f st = SurfaceSTInAtlas(kFloorSurface);
    const double tanHalf = TanHalfFieldOfView(), aspect = double(width) / double(height);
    const Vector3f& eye = CubeScene::kCameraPosition;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const Vector2f centre(float(x) + 0.5f, float(y) + 0.5f);
            if (!InsideConvexHull(hull, centre))
                continue;
            const size_t index = size_t(y) * width + x;
            // The ray through the centre meets y = 0.
            const double dx = (2.0 * centre.x / width - 1.0) * tanHalf * aspect, dy = (1.0 - 2.0 * centre.y / height) * tanHalf;
            const double along = -double(eye.y) / dy;
            const double worldX = eye.x + along * dx, worldZ = eye.z + along;
            const bool border = std::fabs(worldX) > kFloorHalfWidth - 0.5 || worldZ < 0.5 || worldZ > depth - 0.5;
            frame.coverage[index] = border || DistanceToOutline(hull, centre) <= 1.5f ? GIFloorFrame::kFloorBorder : GIFloorFrame::kFloor;
            const double u = (worldX + kFloorHalfWidth) / kColumns, v = worldZ / depth;
            double texel[4];
            SampleAtlas(atlas, u * st.x + st.z, v * st.y + st.w, texel);
            const double floorColor[3] = {kFloorColor.x, kFloorColor.y, kFloorColor.z};
            for (int c = 0; c < 3; ++c)
            {
                const double decoded = std::pow(std::max(5.0 * texel[3] * texel[c], 0.0), 1.0 / 2.2);
                frame.rgb[index * 3 + size_t(c)] = ChannelByte(float(floorColor[c] * decoded));
            }
        }
    return frame;
}
