#include "tests/Player/Tests/LitSceneFrame.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Lighting/SharedLightData.h"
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

// What a local light adds to a point of the surface colour with this normal: the Lambert term
// times LightFalloff of the squared distance over the squared range, for a spot light also its
// cone's fade over the outer 40% of the cone's radius.
ColorRGBA LocalLightAdds(const LitScene::LocalLight& light, const ColorRGBA& surface, const Vector3f& point, const Vector3f& normal)
{
    const Vector3f offset = point - light.position;
    const float distanceSquared = Dot(offset, offset);
    float atten = LightFalloff(distanceSquared / (light.range * light.range));
    if (light.type == kLightSpot)
    {
        const Vector3f forward = RotateVectorByQuat(EulerToQuaternion(light.eulerDegrees * kDegrees, kOrderZXY), Vector3f(0.0f, 0.0f, 1.0f));
        const float along = Dot(offset, forward);
        const float across = Magnitude(offset - forward * along);
        const float radius = along > 0.0f ? across / along / std::tan(light.spotAngle * 0.5f * kDegrees) : 1.0f;
        atten *= std::clamp((1.0f - radius) * 2.5f, 0.0f, 1.0f);
    }
    const float lambert = std::max(0.0f, Dot(normal, -offset / std::sqrt(distanceSquared)));
    ColorRGBA added;
    for (int c = 0; c < 3; ++c)
        added[c] = surface[c] * light.color[c] * light.intensity * lambert * atten;
    added.a = 0.0f;
    return added;
}

// The built-in fall-off texture (64 x 64, one byte): 1 - d² inside the inscribed circle.
float HaloTexel(int32_t x, int32_t y)
{
    constexpr int32_t kSize = 64, kHalf = kSize / 2;
    x = std::clamp(x, 0, kSize - 1);
    y = std::clamp(y, 0, kSize - 1);
    const float u = (float(x - kHalf) + 0.5f) / float(kHalf), v = (float(y - kHalf) + 0.5f) / float(kHalf);
    const float d = u * u + v * v;
    return d <= 1.0f ? float(uint8_t((1.0f - d) * 255.0f + 0.5f)) / 255.0f : 0.0f;
}

// Bilinear, clamped to the edge.
float SampleHaloFalloff(float u, float v)
{
    const float tx = u * 64.0f - 0.5f, ty = v * 64.0f - 0.5f;
    const float fx = std::floor(tx), fy = std::floor(ty);
    const float ax = tx - fx, ay = ty - fy;
    const int32_t x = int32_t(fx), y = int32_t(fy);
    return (HaloTexel(x, y) * (1.0f - ax) + HaloTexel(x + 1, y) * ax) * (1.0f - ay) +
           (HaloTexel(x, y + 1) * (1.0f - ax) + HaloTexel(x + 1, y + 1) * ax) * ay;
}

// The camera-space ray from the camera (origin) along d against triangle (a, b, c); the ray's
// parameter of the hit, or a negative value.
float IntersectTriangle(const Vector3f& d, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f e1 = b - a, e2 = c - a;
    const Vector3f p = Cross(d, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-12f)
        return -1.0f;
    const Vector3f s = -a;
    const float u = Dot(s, p) / det;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const Vector3f q = Cross(s, e1);
    const float v = Dot(d, q) / det;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    return Dot(e2, q) / det;
}

// The halo's colour bytes: the light's colour times its intensity times the strength's gamma
// value, rounded; faded, each byte times a scale of 256ths that grows by 255 for each size the
// centre lies beyond one size from the camera plane.
ColorRGBA HaloColor(const Vector3f& centre, float size, bool fade)
{
    const LitScene::LocalLight& light = LitScene::kLocalLights[LitScene::kHaloLight];
    const float gamma = LinearToGammaSpace(LitScene::kHaloStrength);
    int32_t scale = 256;
    if (fade && centre.z > -2.0f * size)
        scale = int32_t(std::floor(-255.0f * centre.z / size - 255.0f + 0.5f)) + 1;
    ColorRGBA color;
    for (int c = 0; c < 3; ++c)
    {
        const int32_t byte = int32_t(std::clamp(light.color[c] * light.intensity * gamma, 0.0f, 1.0f) * 255.0f + 0.5f);
        color[c] = float((byte * scale) >> 8) / 255.0f;
    }
    color.a = 0.0f;
    return color;
}

// What the halo adds along the camera-space ray d (z = -1) in front of a surface at view depth
// `depth` (0: the sky, behind everything): the fan of eight triangles between the square's edge
// points (at the centre's depth) and the centre pulled a third of the size towards the camera,
// its texture coordinate 0.5 + 0.5 × the offset from the centre over the size.
ColorRGBA HaloAdds(const LitSceneFrame& frame, const Vector3f& d, float depth)
{
    constexpr int kEdges[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    const Vector3f& p = frame.haloCentre;
    const float s = frame.haloSize;
    const Vector3f apex(p.x, p.y, p.z + 0.333f * s);
    float t = 1e30f;
    for (int i = 0; i < 8; ++i)
    {
        const int j = (i + 1) % 8;
        const float hit = IntersectTriangle(d, Vector3f(p.x + kEdges[i][0] * s, p.y + kEdges[i][1] * s, p.z), apex,
                                            Vector3f(p.x + kEdges[j][0] * s, p.y + kEdges[j][1] * s, p.z));
        if (hit > 0.0f)
            t = std::min(t, hit);
    }
    ColorRGBA added(0.0f, 0.0f, 0.0f, 0.0f);
    if (t == 1e30f)
        return added;
    const Vector3f hit = d * t;
    if (depth > 0.0f && -hit.z > depth)
        return added;
    const float falloff = SampleHaloFalloff(0.5f + 0.5f * (hit.x - p.x) / s, 0.5f + 0.5f * (hit.y - p.y) / s);
    for (int c = 0; c < 3; ++c)
        added[c] = frame.haloColor[c] * falloff;
    return added;
}

// The flare texture's texels over 255, bilinear; the coordinates stay between the outer texels'
// centres (the single image's rectangle is inset by half a texel).
float SampleFlareTexture(float u, float v)
{
    constexpr int32_t kSize = LitScene::kFlareTextureSize;
    const float tx = u * float(kSize) - 0.5f, ty = v * float(kSize) - 0.5f;
    const float fx = std::floor(tx), fy = std::floor(ty);
    const float ax = tx - fx, ay = ty - fy;
    const int32_t x = std::clamp(int32_t(fx), 0, kSize - 1), y = std::clamp(int32_t(fy), 0, kSize - 1);
    const int32_t x1 = std::min(x + 1, kSize - 1), y1 = std::min(y + 1, kSize - 1);
    auto texel = [](int32_t tx0, int32_t ty0) { return float(LitScene::FlareTexel(tx0, ty0)) / 255.0f; };
    return (texel(x, y) * (1.0f - ax) + texel(x1, y) * ax) * (1.0f - ay) + (texel(x, y1) * (1.0f - ax) + texel(x1, y1) * ax) * ay;
}

// What the flare adds along the camera-space ray d (z = -1): its one element is a square at the
// source's depth, centred on it, kFlareElementSize hundredths of that depth to each side, mapped
// to the image rectangle (inset by half a texel) across it; its colour bytes are the element's
// colour times the gamma value of the brightness, rounded.
ColorRGBA FlareAdds(const LitFlare& flare, const Vector3f& d)
{
    ColorRGBA added(0.0f, 0.0f, 0.0f, 0.0f);
    if (!(flare.brightness > 0.0f))
        return added;
    const Vector3f& camera = CubeScene::kCameraPosition;
    const Vector3f p(flare.source.x - camera.x, flare.source.y - camera.y, camera.z - flare.source.z);
    const float depth = -p.z, half = LitScene::kFlareElementSize * depth * 0.01f;
    const float s = (d.x * depth - (p.x - half)) / (2.0f * half), t = (d.y * depth - (p.y - half)) / (2.0f * half);
    if (depth <= 0.0f || s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f)
        return added;
    const float inset = 0.5f / float(LitScene::kFlareTextureSize);
    const float texel = SampleFlareTexture(inset + (1.0f - 2.0f * inset) * s, inset + (1.0f - 2.0f * inset) * t);
    const float gamma = LinearToGammaSpace(flare.brightness);
    for (int c = 0; c < 3; ++c)
    {
        const float byte = std::floor(std::clamp(LitScene::kFlareElementColor[c] * gamma, 0.0f, 1.0f) * 255.0f + 0.5f);
        added[c] = byte / 255.0f * texel;
    }
    return added;
}

}

bool LitFlareVisibleAt(const Vector3f& source)
{
    const Vector3f& camera = CubeScene::kCameraPosition;
    const Vector3f offset = source - camera;
    if (offset.z <= 0.0f)
        return false;
    // The camera looks along +z unrotated; the screen's aspect is the device's portrait one.
    const double tanHalf = std::tan(double(CubeScene::kFieldOfView) * 0.5 * M_PI / 180.0), aspect = 750.0 / 1334.0;
    const double vx = 0.5 + 0.5 * offset.x / offset.z / (tanHalf * aspect), vy = 0.5 + 0.5 * offset.y / offset.z / tanHalf;
    if (!(vx > 0.0 && vx < 1.0 && vy > 0.0 && vy < 1.0) || offset.z >= CubeScene::kFar)
        return false;
    // The ray's parameter runs from the camera (0) to the source (1).
    const Hit hit = IntersectCube(CubeScene::kCubes[1], camera, offset);
    return !(hit.face >= 0 && hit.t < 1.0f);
}

LitFlare LitFlareAtFrame(int32_t presentedFrame)
{
    LitFlare flare;
    const float step = LitScene::kFlareFadeSpeed / 60.0f;
    for (int32_t frame = 0; frame <= presentedFrame; ++frame)
    {
        flare.source = LitScene::FlareSourceAt(frame + 1);
        flare.visible = LitFlareVisibleAt(flare.source);
        // Float steps leave a rounding rest near the ends; the flare manager takes a value within
        // 1e-5 of its end as there.
        const float next = flare.visible ? flare.brightness + step : flare.brightness - step * 0.5f;
        flare.brightness = next >= 1.0f - 1e-5f ? 1.0f : next <= 1e-5f ? 0.0f : next;
    }
    return flare;
}

void SetLitFlare(LitSceneFrame& frame, const LitFlare& flare)
{
    frame.flareState = flare;
    frame.flare.assign(frame.surface.size(), ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    const double tanHalf = std::tan(double(CubeScene::kFieldOfView) * 0.5 * M_PI / 180.0);
    const double aspect = double(frame.width) / double(frame.height);
    for (uint32_t y = 0; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x)
        {
            const size_t i = size_t(y) * frame.width + x;
            // The sky camera draws its rectangle after the main camera's flares.
            if (frame.surface[i] == LitSceneFrame::kSkyCameraSurface)
                continue;
            const double ndcX = (double(x) + 0.5) / frame.width * 2.0 - 1.0, ndcY = 1.0 - (double(y) + 0.5) / frame.height * 2.0;
            frame.flare[i] = FlareAdds(flare, Vector3f(float(ndcX * tanHalf * aspect), float(ndcY * tanHalf), -1.0f));
            uint8_t* out = &frame.rgba[i * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = LitOutputByte(frame.base[i][c], frame.projected[i][c], frame.halo[i][c], frame.flare[i][c]);
        }
}

uint8_t LitOutputByte(float channel, float projected, float halo, float flare)
{
    const long afterProjector = std::min(255L, std::lround(float(ChannelByte(channel)) + projected * 255.0f));
    const long afterHalo = std::min(255L, std::lround(float(afterProjector) + halo * 255.0f));
    return uint8_t(std::min(255L, std::lround(float(afterHalo) + flare * 255.0f)));
}

ColorRGBA LitPixelColor(const ColorRGBA& base, const ColorRGBA& added, float fog)
{
    ColorRGBA color;
    for (int c = 0; c < 3; ++c)
        color[c] = std::clamp(LitScene::kFogColor[c] + (base[c] - LitScene::kFogColor[c]) * fog, 0.0f, 1.0f) + added[c] * fog;
    color.a = 1.0f;
    return color;
}

ColorRGBA GradientSkyColor(const LitScene::GradientSky& sky, const Vector3f& direction)
{
    const float h = direction.y / Magnitude(direction);
    const ColorRGBA& end = h >= 0.0f ? sky.sky : sky.ground;
    const float t = std::fabs(h);
    ColorRGBA color;
    for (int c = 0; c < 3; ++c)
        color[c] = sky.horizon[c] + (end[c] - sky.horizon[c]) * t;
    color.a = 1.0f;
    return color;
}

LitSceneFrame ComputeLitSceneFrame(uint32_t width, uint32_t height, const LitScene::GradientSky& skyCameraSky, LitHalo halo,
                                   LitProjector projector, const LitFlare& flare)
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
    frame.skyCamera.assign(size_t(width) * height, 0);
    frame.halo.assign(size_t(width) * height, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    frame.projected.assign(size_t(width) * height, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    frame.flare.assign(size_t(width) * height, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    // The projector looks along +z unrotated: a point is inside its frustum when in front of it and
    // within the half-angles' tangents (its near and far planes take in both cubes).
    const LitScene::ProjectorDescription& proj = LitScene::kProjector;
    const float projTanY = std::tan(proj.fieldOfView * 0.5f * kDegrees), projTanX = projTanY * proj.aspect;
    bool projectorReaches[2] = {false, false};
    // Per pixel: the colour before the projector and the halo add theirs.
    frame.base.assign(size_t(width) * height, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    std::vector<ColorRGBA>& base = frame.base;
    // Camera space: x and y from the camera's position, z towards the camera.
    const LitScene::LocalLight& haloLight = LitScene::kLocalLights[LitScene::kHaloLight];
    frame.haloCentre = Vector3f(haloLight.position.x - kCameraPosition.x, haloLight.position.y - kCameraPosition.y,
                                kCameraPosition.z - haloLight.position.z);
    frame.haloSize = LitScene::kHaloStrength * haloLight.range;
    frame.haloColor = HaloColor(frame.haloCentre, frame.haloSize, halo == LitHalo::kFaded);
    for (std::vector<ColorRGBA>& added : frame.added)
        added.assign(size_t(width) * height, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    // The sky camera's rectangle in pixels (rows top down) and its rays' rotation.
    const float* rect = LitScene::kSkyCameraRect;
    const double skyLeft = rect[0] * width, skyRight = (rect[0] + rect[2]) * width;
    const double skyTop = (1.0 - rect[1] - rect[3]) * height, skyBottom = (1.0 - rect[1]) * height;
    const double skyAspect = (skyRight - skyLeft) / (skyBottom - skyTop);
    const Quaternionf skyRotation = EulerToQuaternion(LitScene::kSkyCameraEulerDegrees * kDegrees, kOrderZXY);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const double px = double(x) + 0.5, py = double(y) + 0.5;
            if (px > skyLeft && px < skyRight && py > skyTop && py < skyBottom)
            {
                const double sx = (px - skyLeft) / (skyRight - skyLeft) * 2.0 - 1.0, sy = 1.0 - (py - skyTop) / (skyBottom - skyTop) * 2.0;
                const Vector3f ray = RotateVectorByQuat(skyRotation, Vector3f(float(sx * tanHalf * skyAspect), float(sy * tanHalf), 1.0f));
                const ColorRGBA sky = GradientSkyColor(skyCameraSky, ray);
                frame.surface[size_t(y) * width + x] = LitSceneFrame::kSkyCameraSurface;
                frame.skyCamera[size_t(y) * width + x] = 1;
                uint8_t* out = &frame.rgba[(size_t(y) * width + x) * 4];
                out[0] = ChannelByte(sky.r);
                out[1] = ChannelByte(sky.g);
                out[2] = ChannelByte(sky.b);
                out[3] = 255;
                continue;
            }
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
            ColorRGBA color = GradientSkyColor(LitScene::kSceneSky, direction);
            if (shownCube >= 0)
            {
                const float fog = std::clamp(std::exp2(-fogRate * nearest.t), 0.0f, 1.0f);
                const Vector3f point = kCameraPosition + direction * nearest.t;
                const Vector3f normal = FaceNormal(kCubes[shownCube], nearest.face);
                ColorRGBA added(0.0f, 0.0f, 0.0f, 0.0f);
                for (size_t light = 0; light < std::size(LitScene::kLocalLights); ++light)
                {
                    const ColorRGBA adds = LocalLightAdds(LitScene::kLocalLights[light], LitScene::kCubeColors[shownCube], point, normal);
                    frame.added[light][size_t(y) * width + x] = adds;
                    for (int c = 0; c < 3; ++c)
                        added[c] += adds[c];
                }
                // Clamped when stored, as the target does.
                color = LitPixelColor(frame.faceColor[shownCube][nearest.face], added, fog);
                ++frame.facePixels[shownCube][nearest.face];
                frame.nearestDepth[shownCube] = std::min(frame.nearestDepth[shownCube], nearest.t);
                frame.farthestDepth[shownCube] = std::max(frame.farthestDepth[shownCube], nearest.t);
                frame.surface[size_t(y) * width + x] = uint8_t(1 + shownCube * 6 + nearest.face);
                frame.depth[size_t(y) * width + x] = nearest.t;
                const Vector3f local = point - proj.position;
                if (projector != LitProjector::kNone && local.z > 0.0f && std::fabs(local.x) < projTanX * local.z &&
                    std::fabs(local.y) < projTanY * local.z)
                {
                    frame.projected[size_t(y) * width + x] = ColorRGBA(proj.color.r, proj.color.g, proj.color.b, 0.0f);
                    projectorReaches[shownCube] = true;
                }
            }
            const ColorRGBA haloAdds = halo == LitHalo::kNone
                                           ? ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f)
                                           : HaloAdds(frame, Vector3f(direction.x, direction.y, -1.0f), frame.depth[size_t(y) * width + x]);
            frame.halo[size_t(y) * width + x] = haloAdds;
            uint8_t* out = &frame.rgba[(size_t(y) * width + x) * 4];
            base[size_t(y) * width + x] = color;
            for (int c = 0; c < 3; ++c)
                out[c] = LitOutputByte(color[c], frame.projected[size_t(y) * width + x][c], haloAdds[c]);
            out[3] = 255;
        }
    // Without its frustum test the projector would add its colour to every pixel of each cube it reaches.
    if (projector == LitProjector::kWholeCubes)
        for (size_t i = 0; i < frame.surface.size(); ++i)
            if (const uint8_t surface = frame.surface[i]; surface >= 1 && surface <= 12 && projectorReaches[(surface - 1) / 6])
            {
                frame.projected[i] = ColorRGBA(proj.color.r, proj.color.g, proj.color.b, 0.0f);
                uint8_t* out = &frame.rgba[i * 4];
                for (int c = 0; c < 3; ++c)
                    out[c] = LitOutputByte(base[i][c], frame.projected[i][c], frame.halo[i][c]);
            }

    SetLitFlare(frame, flare);

    frame.nearOutline.assign(size_t(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // Where a cube hides the halo its edge runs across the cube's face.
            auto shown = [&frame, width](uint32_t px, uint32_t py) {
                const size_t i = size_t(py) * width + px;
                return frame.surface[i] * 4 + (frame.halo[i].r > 0.0f ? 1 : 0) + (frame.projected[i].b > 0.0f ? 2 : 0);
            };
            const int here = shown(x, y);
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                {
                    const int nx = int(x) + dx, ny = int(y) + dy;
                    if (nx >= 0 && ny >= 0 && nx < int(width) && ny < int(height))
                        edge = shown(uint32_t(nx), uint32_t(ny)) != here;
                }
            frame.nearOutline[size_t(y) * width + x] = edge ? 1 : 0;
        }
    return frame;
}

std::string LitSceneExpectedImagePath() { return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/LitFrame.png"; }
