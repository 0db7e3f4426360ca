#include "tests/Player/Tests/CubeSceneFrame.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"

CubeSceneFrame ComputeCubeSceneFrame(uint32_t width, uint32_t height, const CubeScene::CameraState& camera)
{
    using namespace CubeScene;
    CubeSceneFrame frame;
    frame.width = width;
    frame.height = height;
    const double tanHalf = std::tan(double(camera.fieldOfView) * 0.5 * M_PI / 180.0);
    const double aspect = double(width) / double(height);
    for (int c = 0; c < 2; ++c)
    {
        const Cube& cube = kCubes[c];
        const Quaternionf rotation = EulerToQuaternion(cube.eulerDegrees * float(M_PI / 180.0), kOrderZXY);
        std::vector<Vector2f> projected;
        frame.nearestDepth[c] = 1e30f;
        frame.farthestDepth[c] = -1e30f;
        for (int corner = 0; corner < 8; ++corner)
        {
            const Vector3f local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
            // The camera looks along +z without rotation: camera space is the offset from it.
            const Vector3f view = RotateVectorByQuat(rotation, local * cube.scale) + cube.position - camera.position;
            frame.nearestDepth[c] = std::min(frame.nearestDepth[c], view.z);
            frame.farthestDepth[c] = std::max(frame.farthestDepth[c], view.z);
            const double ndcX = view.x / (view.z * tanHalf * aspect), ndcY = view.y / (view.z * tanHalf);
            projected.push_back(Vector2f(float((ndcX + 1.0) * 0.5 * width), float((1.0 - ndcY) * 0.5 * height)));
        }
        frame.hulls[c] = ConvexHullOf(projected);
    }

    frame.rgba.resize(size_t(width) * height * 4);
    frame.nearOutline.assign(size_t(width) * height, 0);
    const ColorRGBA colors[3] = {camera.background, kCubes[0].color, kCubes[1].color};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const Vector2f centre(float(x) + 0.5f, float(y) + 0.5f);
            int shown = 0;
            bool outline = false;
            for (int c = 0; c < 2; ++c)
            {
                const std::vector<Vector2f>& hull = frame.hulls[c];
                if (InsideConvexHull(hull, centre))
                {
                    shown = c + 1;  // the near cube (1) is painted last: on top
                    ++frame.hullPixels[c];
                }
                outline = outline || DistanceToOutline(hull, centre) <= 1.0f;
            }
            uint8_t* out = &frame.rgba[(size_t(y) * width + x) * 4];
            out[0] = ChannelByte(colors[shown].r);
            out[1] = ChannelByte(colors[shown].g);
            out[2] = ChannelByte(colors[shown].b);
            out[3] = 255;
            frame.nearOutline[size_t(y) * width + x] = outline ? 1 : 0;
        }
    return frame;
}

std::string CubeSceneExpectedImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/Level0Frame.png"; }
