#include "tests/Player/Tests/LitSceneFrame.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/LitSceneContent.h"

namespace
{
constexpr float kDegrees = float(M_PI / 180.0);

struct Hit
{
    float t = 1e30f;
    int face = -1;  // axis × 2 + (1 for the positive side)
};

// The ray (in world space) against the unit cube scaled, rotated and placed as the cube.
Hit IntersectCube(const CubeScene::Cube& cube, const Vector3f& origin, const Vector3f& direction)
{
    const Quaternionf inverse = Conjugate(EulerToQuaternion(cube.eulerDegrees * kDegrees, kOrderZXY));
    const Vector3f o = RotateVectorByQuat(inverse, origin - cube.position) / cube.scale;
    const Vector3f d = RotateVectorByQuat(inverse, direction) / cube.scale;
    float enter = -1e30f, leave = 1e30f;
    int enterFace = -1;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float oa = o[axis], da = d[axis];
        if (std::fabs(da) < 1e-12f)
        {
            if (oa < -0.5f || oa > 0.5f)
                return {};
            continue;
        }
        float t0 = (-0.5f - oa) / da, t1 = (0.5f - oa) / da;
        int face0 = axis * 2, face1 = axis * 2 + 1;
        if (t0 > t1)
        {
            std::swap(t0, t1);
            std::swap(face0, face1);
        }
        if (t0 > enter)
        {
            enter = t0;
            enterFace = face0;
        }
        leave = std::min(leave, t1);
    }
    if (enter > leave || enter <= 0.0f)
        return {};
    return {enter, enterFace};
}

Vector3f FaceNormal(const CubeScene::Cube& cube, int face)
{
    Vector3f local(0.0f, 0.0f, 0.0f);
    local[face / 2] = (face & 1) != 0 ? 1.0f : -1.0f;
    return RotateVectorByQuat(EulerToQuaternion(cube.eulerDegrees * kDegrees, kOrderZXY), local);
}

}

LitSceneFrame ComputeLitSceneFrame(uint32_t width, uint32_t height)
{
    using namespace CubeScene;
    LitSceneFrame frame;
    frame.width = width;
    frame.height = height;

    // The light shines along its forward axis; Lambert takes the direction towards it.
    const Vector3f toLight = -RotateVectorByQuat(EulerToQuaternion(LitScene::kLightEulerDegrees * kDegrees, kOrderZXY), Vector3f(0.0f, 0.0f, 1.0f));
    // The flat ambient reaches the shader as a linear probe and is turned back to gamma there.
    ColorRGBA ambient;
    for (int c = 0; c < 3; ++c)
        ambient[c] = LinearToGammaSpace(GammaToLinearSpace(LitScene::kAmbientColor[c]));
    for (int cube = 0; cube < 2; ++cube)
        for (int face = 0; face < 6; ++face)
        {
            const float lambert = std::max(0.0f, Dot(FaceNormal(kCubes[cube], face), toLight));
            ColorRGBA& color = frame.faceColor[cube][face];
            for (int c = 0; c < 3; ++c)
                color[c] = LitScene::kCubeColors[cube][c] * (LitScene::kLightColor[c] * LitScene::kLightIntensity * lambert + ambient[c]);
            color.a = 1.0f;
        }

    const double tanHalf = std::tan(double(kFieldOfView) * 0.5 * M_PI / 180.0);
    const double aspect = double(width) / double(height);
    // exp2(-(density / ln 2) × depth), as the exponential fog's parameters give it.
    const float fogRate = LitScene::kFogDensity * 1.4426950f;
    frame.rgba.resize(size_t(width) * height * 4);
    frame.surface.assign(size_t(width) * height, 0);
    frame.depth.assign(size_t(width) * height, 0.0f);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const double ndcX = (double(x) + 0.5) / width * 2.0 - 1.0, ndcY = 1.0 - (double(y) + 0.5) / height * 2.0;
            // The camera looks along +z without rotation; z = 1 makes t the view depth.
            const Vector3f direction(float(ndcX * tanHalf * aspect), float(ndcY * tanHalf), 1.0f);
            Hit nearest;
            int shownCube = -1;
            for (int cube = 0; cube < 2; ++cube)
            {
                const Hit hit = IntersectCube(kCubes[cube], kCameraPosition, direction);
                if (hit.face >= 0 && hit.t < nearest.t)
                {
                    nearest = hit;
                    shownCube = cube;
                }
            }
            ColorRGBA color = kBackground;
            if (shownCube >= 0)
            {
                const float fog = std::clamp(std::exp2(-fogRate * nearest.t), 0.0f, 1.0f);
                const ColorRGBA& lit = frame.faceColor[shownCube][nearest.face];
                for (int c = 0; c < 3; ++c)
                    color[c] = LitScene::kFogColor[c] + (lit[c] - LitScene::kFogColor[c]) * fog;  // clamped when stored, as the target does
                ++frame.facePixels[shownCube][nearest.face];
                frame.nearestDepth[shownCube] = std::min(frame.nearestDepth[shownCube], nearest.t);
                frame.farthestDepth[shownCube] = std::max(frame.farthestDepth[shownCube], nearest.t);
                frame.surface[size_t(y) * width + x] = uint8_t(1 + shownCube * 6 + nearest.face);
                frame.depth[size_t(y) * width + x] = nearest.t;
            }
            uint8_t* out = &frame.rgba[(size_t(y) * width + x) * 4];
            out[0] = ChannelByte(color.r);
            out[1] = ChannelByte(color.g);
            out[2] = ChannelByte(color.b);
            out[3] = 255;
        }

    frame.nearOutline.assign(size_t(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint8_t here = frame.surface[size_t(y) * width + x];
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                {
                    const int nx = int(x) + dx, ny = int(y) + dy;
                    if (nx >= 0 && ny >= 0 && nx < int(width) && ny < int(height))
                        edge = frame.surface[size_t(ny) * width + size_t(nx)] != here;
                }
            frame.nearOutline[size_t(y) * width + x] = edge ? 1 : 0;
        }
    return frame;
}

std::string LitSceneExpectedImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/LitFrame.png"; }
