#include "tests/Player/Tests/ShowcaseFrame.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include "Runtime/GraphicsDevice/ImageCodecs/JpegDecoder.h"
#include "Runtime/GraphicsDevice/ImageCodecs/PngDecoder.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/VexelPlayer/ShowcaseScripts.h"
#include "tests/Player/Tests/ShowcaseGuiFrame.h"
#include "tests/Player/Tests/ShowcaseSamples.h"

namespace
{
using namespace Showcase;

struct Texels
{
    int width = 0, height = 0;
    std::vector<float> rgb;  // rows from the bottom, 0..255 per channel
    bool repeat = false;     // else clamped to the edge
    const float* At(int x, int y) const
    {
        if (repeat)
        {
            x = ((x % width) + width) % width;
            y = ((y % height) + height) % height;
        }
        else
        {
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
        }
        return &rgb[(size_t(y) * width + x) * 3];
    }
    // Bilinear at texture coordinates (0..1 across, from the bottom); true when the four texels
    // read are not all alike (the colour lies on a ramp between texels).
    bool Sample(float u, float v, float out[3]) const
    {
        const float tx = u * float(width) - 0.5f, ty = v * float(height) - 0.5f;
        const float fx = std::floor(tx), fy = std::floor(ty);
        const float ax = tx - fx, ay = ty - fy;
        const int x = int(fx), y = int(fy);
        bool ramp = false;
        for (int c = 0; c < 3; ++c)
        {
            const float a = At(x, y)[c], b = At(x + 1, y)[c], d = At(x, y + 1)[c], e = At(x + 1, y + 1)[c];
            ramp = ramp || a != b || a != d || a != e;
            out[c] = (a * (1.0f - ax) + b * ax) * (1.0f - ay) + (d * (1.0f - ax) + e * ax) * ay;
        }
        return ramp;
    }
};

Texels MakeTexels(int width, int height, bool repeat, const std::function<ColorRGBA32(int, int)>& texel)
{
    Texels t;
    t.width = width;
    t.height = height;
    t.repeat = repeat;
    t.rgb.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const ColorRGBA32 c = texel(x, y);
            float* p = &t.rgb[(size_t(y) * width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return t;
}

// The image as the player's script decodes it: the builder's file through the engine's decoder
// in the format the texture takes it (RGB24 from a JPEG, ARGB32 from a PNG), rows from the bottom.
Texels DecodedImage(ObjectKind image)
{
    const bool jpeg = image == kJpegQuad;
    const int bytesPerTexel = jpeg ? 3 : 4, first = jpeg ? 0 : 1;
    std::vector<uint8_t> file;
    std::vector<uint8_t> texels(size_t(kImageSize) * kImageSize * bytesPerTexel, 0);
    if (EncodeImage(image, file))
    {
        JpegDecoder jpegDecoder;
        PngDecoder pngDecoder;
        ImageDecoder& decoder = jpeg ? static_cast<ImageDecoder&>(jpegDecoder) : static_cast<ImageDecoder&>(pngDecoder);
        SetSourceMemory(decoder, file.data(), file.size());
        if (decoder.GetWidth() == uint32_t(kImageSize) && decoder.GetHeight() == uint32_t(kImageSize))
            decoder.Decode(texels.data(), kImageSize * bytesPerTexel, true, jpeg ? kTexFormatRGB24 : kTexFormatARGB32);
    }
    return MakeTexels(kImageSize, kImageSize, false, [&](int x, int y) {
        const uint8_t* p = &texels[(size_t(y) * kImageSize + x) * bytesPerTexel + first];
        return ColorRGBA32(p[0], p[1], p[2], 255);
    });
}

ColorRGBA32 Bytes(const ColorRGBA& c) { return ColorRGBA32(ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), 255); }

// The checker quad's colour at its texture coordinates: the repeated checker filtered, times the tint.
bool CheckerColor(const Texels& checker, float u, float v, float out[3])
{
    const bool ramp = checker.Sample(u, v, out);
    for (int c = 0; c < 3; ++c)
        out[c] *= kCheckerTint[c];
    return ramp;
}

// A camera looking along +z: the point of the plane z = 0 that a screen position (pixels, rows
// top down) shows.
Vector3f OnPlane(const Vector2f& pixel, uint32_t width, uint32_t height, const Vector3f& camera, float fieldOfView)
{
    const double tanHalf = std::tan(double(fieldOfView) * 0.5 * M_PI / 180.0);
    const double aspect = double(width) / double(height);
    const double ndcX = double(pixel.x) / width * 2.0 - 1.0, ndcY = 1.0 - double(pixel.y) / height * 2.0;
    const double t = -double(camera.z);
    return Vector3f(float(camera.x + ndcX * tanHalf * aspect * t), float(camera.y + ndcY * tanHalf * t), 0.0f);
}

// The placement's unit square (the built-in quad, -0.5..0.5) projected.
std::vector<Vector2f> QuadOutline(const Placement& quad, float halfX, float halfY, uint32_t width, uint32_t height, const Vector3f& camera,
                                  float fieldOfView)
{
    std::vector<Vector2f> corners;
    for (const Vector2f& c : {Vector2f(-halfX, -halfY), Vector2f(halfX, -halfY), Vector2f(halfX, halfY), Vector2f(-halfX, halfY)})
        corners.push_back(ProjectShowcasePoint(quad.position + Vector3f(c.x, c.y, 0.0f) * quad.scale, width, height, camera, fieldOfView));
    return ConvexHullOf(corners);
}

// The render texture as the texture camera leaves it: per texel its bytes, and 1 where the checker
// quad's outline passes within 1.5 texels of it or the checker's filter ramp covers it.
struct RenderTextureTexels
{
    Texels texels;
    std::vector<uint8_t> nearEdge;
};

RenderTextureTexels DrawRenderTexture(const Texels& checker)
{
    const Placement& camera = Find(kTextureCamera);
    const Placement& quad = Find(kCheckerQuad);
    const std::vector<Vector2f> outline = QuadOutline(quad, 0.5f, 0.5f, kTextureSize, kTextureSize, camera.position, kTextureCameraFieldOfView);
    RenderTextureTexels rt;
    rt.nearEdge.assign(size_t(kTextureSize) * kTextureSize, 0);
    rt.texels = MakeTexels(kTextureSize, kTextureSize, false, [&](int x, int y) {
        // Texel rows from the bottom; the camera's rows top down.
        const Vector2f pixel(float(x) + 0.5f, float(kTextureSize - y) - 0.5f);
        if (DistanceToOutline(outline, pixel) <= 1.5f)
            rt.nearEdge[size_t(y) * kTextureSize + x] = 1;
        if (!InsideConvexHull(outline, pixel))
            return Bytes(kTextureBackground);
        const Vector3f world = OnPlane(pixel, kTextureSize, kTextureSize, camera.position, kTextureCameraFieldOfView);
        float color[3];
        // A texel on the checker's filter ramp is as uncertain as the ramp itself.
        if (CheckerColor(checker, (world.x - quad.position.x) / quad.scale + 0.5f, (world.y - quad.position.y) / quad.scale + 0.5f, color))
            rt.nearEdge[size_t(y) * kTextureSize + x] = 1;
        return ColorRGBA32(uint8_t(std::lround(color[0])), uint8_t(std::lround(color[1])), uint8_t(std::lround(color[2])), 255);
    });
    // One texel more about each: the device draws the ramps a texel wider than the exact filter.
    const std::vector<uint8_t> marked = rt.nearEdge;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (marked[size_t(std::clamp(y + dy, 0, kTextureSize - 1)) * kTextureSize + size_t(std::clamp(x + dx, 0, kTextureSize - 1))] != 0)
                        rt.nearEdge[size_t(y) * kTextureSize + x] = 1;
    return rt;
}

// Whether a bilinear lookup of the render texture reads a texel near the checker quad's edge.
bool ReadsNearEdge(const RenderTextureTexels& rt, float u, float v)
{
    const int x = int(std::floor(u * kTextureSize - 0.5f)), y = int(std::floor(v * kTextureSize - 0.5f));
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx)
            if (rt.nearEdge[size_t(std::clamp(y + dy, 0, kTextureSize - 1)) * kTextureSize + size_t(std::clamp(x + dx, 0, kTextureSize - 1))] != 0)
                return true;
    return false;
}

// The line's strip as the line renderer builds it: at each point its half width to either side,
// across the direction to the next point (the last point keeps the last segment's), each two
// neighbouring pairs two triangles.
std::vector<std::vector<Vector3f>> LineTriangles()
{
    std::vector<Vector3f> strip;
    for (int i = 0; i < 3; ++i)
    {
        const Vector3f d = i + 1 < 3 ? kLinePoints[i + 1] - kLinePoints[i] : kLinePoints[i] - kLinePoints[i - 1];
        const float length = std::hypot(d.x, d.y);
        const Vector3f side(-d.y / length * 0.5f * kLineWidth, d.x / length * 0.5f * kLineWidth, 0.0f);
        strip.push_back(kLinePoints[i] - side);
        strip.push_back(kLinePoints[i] + side);
    }
    std::vector<std::vector<Vector3f>> triangles;
    for (size_t i = 0; i + 2 < strip.size(); ++i)
        triangles.push_back({strip[i], strip[i + 1], strip[i + 2]});
    return triangles;
}

// The game time of presented frame n (frame 0 the shell's unpresented step) as the time manager
// gives it on the virtual clock: its first update keeps 0, the next moves by the nominal first
// delta, 0.02 s, and every later one by the clock's step.
double GameTimeAt(int frame)
{
    constexpr double kNominalFirstDelta = 0.02;
    return frame <= 0 ? 0.0 : kNominalFirstDelta + double(frame - 1) / double(kShowcaseFramesPerSecond);
}

// The trail's strip at presented frame n as the trail renderer builds it. Every frame, after the
// scripts (Driven.CircleMover put the object at its place for Time.frameCount, frame + 1), the
// renderer drops the points older than kTrailTime (in floats, as it compares them) and records
// the object's place when it moved more than kTrailMinVertexDistance from the newest point. The
// strip runs through the object's place and then the points from the newest to the oldest, each
// point's pair across the direction to the next (the last keeping the one before), as the line's;
// the object's place and the newest point coincide, so the first pair closes to a point and its
// two triangles draw nothing, and are left out. The pair at the oldest point is built but not
// drawn (the renderer draws two vertices a recorded point), so the drawn strip ends at the point
// before it.
std::vector<std::vector<Vector3f>> TrailTriangles(int frame)
{
    struct Point
    {
        Vector3f position;
        float time;
    };
    std::vector<Point> recorded;  // oldest first
    for (int k = 0; k <= frame; ++k)
    {
        const float now = float(GameTimeAt(k));
        while (!recorded.empty() && now > recorded.front().time + kTrailTime)
            recorded.erase(recorded.begin());
        const Vector3f place = CircleMoverPositionAt(k + 1);
        const Vector3f d = recorded.empty() ? Vector3f(0.0f, 0.0f, 0.0f) : place - recorded.back().position;
        if (recorded.empty() || d.x * d.x + d.y * d.y + d.z * d.z > kTrailMinVertexDistance * kTrailMinVertexDistance)
            recorded.push_back({place, now});
    }
    std::vector<Vector3f> points = {CircleMoverPositionAt(frame + 1)};
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it)
        points.push_back(it->position);
    std::vector<Vector3f> strip;
    Vector3f direction(0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (i + 1 < points.size())
            direction = points[i] - points[i + 1];
        const float length = std::hypot(direction.x, direction.y);
        const Vector3f side = length > 0.0f ? Vector3f(direction.y / length, -direction.x / length, 0.0f) * (0.5f * kTrailWidth) : Vector3f(0.0f, 0.0f, 0.0f);
        strip.push_back(points[i] - side);
        strip.push_back(points[i] + side);
    }
    strip.resize(2 * recorded.size());
    std::vector<std::vector<Vector3f>> triangles;
    for (size_t i = 0; i + 2 < strip.size(); ++i)
    {
        const Vector3f a = strip[i + 1] - strip[i], b = strip[i + 2] - strip[i];
        if (std::fabs(a.x * b.y - a.y * b.x) > 1e-6f)
            triangles.push_back({strip[i], strip[i + 1], strip[i + 2]});
    }
    return triangles;
}

// The skinned bar's triangles as its bones stand: the second bone turned about the joint, the
// joint's vertices halfway between the two bones' places, the far end's on the second bone.
std::vector<std::vector<Vector3f>> SkinnedBarTriangles()
{
    const Vector3f origin = Find(kSkinnedBar).position;
    const float turn = kBarBendDegrees * float(M_PI / 180.0);
    const float cs = std::cos(turn), sn = std::sin(turn);
    auto turned = [cs, sn](float x, float y) { return Vector3f(kBarSegment + cs * (x - kBarSegment) - sn * y, sn * (x - kBarSegment) + cs * y, 0.0f); };
    Vector3f vertices[6];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
        {
            const float x = kBarSegment * float(c), y = kBarHeight * (float(r) - 0.5f);
            const Vector3f first(x, y, 0.0f), second = turned(x, y);
            const Vector3f local = c == 0 ? first : c == 1 ? (first + second) * 0.5f : second;
            vertices[c * 2 + r] = origin + local;
        }
    std::vector<std::vector<Vector3f>> triangles;
    for (int c = 0; c < 2; ++c)
    {
        const int b = 2 * c;
        triangles.push_back({vertices[b], vertices[b + 3], vertices[b + 2]});
        triangles.push_back({vertices[b], vertices[b + 1], vertices[b + 3]});
    }
    return triangles;
}
}

ShowcaseFrame ComputeShowcaseFrame(uint32_t width, uint32_t height, int frameNumber)
{
    ShowcaseFrame frame;
    frame.width = width;
    frame.height = height;
    const size_t pixels = size_t(width) * height;
    frame.rgba.resize(pixels * 4);
    frame.nearOutline.assign(pixels, 0);
    frame.unmodelled.assign(pixels, 0);
    frame.filterRamp.assign(pixels, 0);
    frame.object.assign(pixels, ShowcaseFrame::kBackgroundObject);

    const Texels checker = MakeTexels(kCheckerSize, kCheckerSize, true, [](int x, int y) {
        const uint8_t g = CheckerGrey(x, y);
        return ColorRGBA32(g, g, g, 255);
    });
    const Texels atlas = MakeTexels(kAtlasSize, kAtlasSize, false, [](int x, int y) {
        return AtlasTexel(std::clamp(x - kSpriteRect[0], 0, kSpriteRect[2] - 1), std::clamp(y - kSpriteRect[1], 0, kSpriteRect[2] - 1));
    });
    // The alpha texture as the shader reads it (its red channel), around the rectangle its edge.
    const Texels spriteAlpha = MakeTexels(kAtlasSize, kAtlasSize, false, [](int x, int y) {
        const uint8_t a = SpriteAlpha(std::clamp(x - kSpriteRect[0], 0, kSpriteRect[2] - 1), std::clamp(y - kSpriteRect[1], 0, kSpriteRect[2] - 1));
        return ColorRGBA32(a, a, a, 255);
    });
    const Texels images[2] = {DecodedImage(kPngQuad), DecodedImage(kJpegQuad)};
    const RenderTextureTexels renderTexture = DrawRenderTexture(checker);
    // The sprite's tint as its vertices carry it, in bytes.
    const ColorRGBA32 spriteTint = Bytes(kSpriteTint);

    const Vector3f& eye = kCameraPosition;
    const float spriteHalf = 0.5f * float(kSpriteRect[2]) / kSpritePixelsPerUnit;
    for (const Placement& p : kObjects)
    {
        std::vector<std::vector<Vector2f>>& outlines = frame.outlines[p.kind];
        switch (p.kind)
        {
            case kCheckerQuad:
            case kTextureQuad:
            case kPngQuad:
            case kJpegQuad: outlines.push_back(QuadOutline(p, 0.5f, 0.5f, width, height, eye, kFieldOfView)); break;
            case kTintedSprite: outlines.push_back(QuadOutline(p, spriteHalf, spriteHalf, width, height, eye, kFieldOfView)); break;
            case kLine:
            case kSkinnedBar:
            case kTrail:
                for (const std::vector<Vector3f>& triangle : p.kind == kLine ? LineTriangles() : p.kind == kTrail ? TrailTriangles(frameNumber) : SkinnedBarTriangles())
                {
                    std::vector<Vector2f> projected;
                    for (const Vector3f& v : triangle)
                        projected.push_back(ProjectShowcasePoint(v, width, height));
                    outlines.push_back(ConvexHullOf(projected));
                }
                break;
            default: break;
        }
    }

    // The unmodelled regions. The cube: the screen box of the box around its sphere.
    const Placement& cube = Find(kCompressedCube);
    const float reach = cube.scale * 0.8661f;
    Vector2f low(1e9f, 1e9f), high(-1e9f, -1e9f);
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f offset((corner & 1) ? reach : -reach, (corner & 2) ? reach : -reach, (corner & 4) ? reach : -reach);
        const Vector2f q = ProjectShowcasePoint(cube.position + offset, width, height);
        low = Vector2f(std::min(low.x, q.x), std::min(low.y, q.y));
        high = Vector2f(std::max(high.x, q.x), std::max(high.y, q.y));
    }

    // The non-power-of-two quad: its screen box (its texels are held to the device's copy of its
    // texture, scaled or not, by a test of its own).
    Vector2f npotLow, npotHigh;
    NpotQuadScreenBox(width, height, npotLow, npotHigh);

    // Each outline's box, 2 pixels wider than the 1.5 that counts as near it: most pixels are far
    // from most of the trail's and the line's triangles.
    std::vector<HullBox> boxes[kObjectKindCount];
    for (int kind = 0; kind < kObjectKindCount; ++kind)
        for (const std::vector<Vector2f>& outline : frame.outlines[kind])
            boxes[kind].push_back(BoxAround(outline, 2.0f));

    const ColorRGBA32 background = Bytes(kBackground), bar = Bytes(kBarColor), line = Bytes(kLineColor), trail = Bytes(kTrailColor);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            const Vector2f centre(float(x) + 0.5f, float(y) + 0.5f);
            const Vector3f world = OnPlane(centre, width, height, eye, kFieldOfView);
            bool near = false;
            int shown = ShowcaseFrame::kBackgroundObject;
            int holders = 0;
            for (int kind = 0; kind < kObjectKindCount; ++kind)
            {
                bool inside = false;
                for (size_t o = 0; o < frame.outlines[kind].size(); ++o)
                {
                    if (!boxes[kind][o].Holds(centre))
                        continue;
                    const std::vector<Vector2f>& outline = frame.outlines[kind][o];
                    inside = inside || InsideConvexHull(outline, centre);
                    near = near || DistanceToOutline(outline, centre) <= 1.5f;
                }
                if (inside)
                {
                    shown = kind;
                    ++holders;
                    ++frame.objectPixels[kind];
                }
            }
            frame.overlappingPixels += holders > 1 ? 1 : 0;

            const bool unmodelled = (centre.x + 1.0f >= low.x && centre.x <= high.x + 1.0f && centre.y + 1.0f >= low.y && centre.y <= high.y + 1.0f) ||
                                    (centre.x + 1.0f >= npotLow.x && centre.x <= npotHigh.x + 1.0f && centre.y + 1.0f >= npotLow.y &&
                                     centre.y <= npotHigh.y + 1.0f);

            const Placement& placement = shown != ShowcaseFrame::kBackgroundObject ? Find(ObjectKind(shown)) : kObjects[0];
            const float u = (world.x - placement.position.x) / placement.scale + 0.5f, v = (world.y - placement.position.y) / placement.scale + 0.5f;
            float color[3] = {float(background.r), float(background.g), float(background.b)};
            bool ramp = false;
            switch (shown)
            {
                case kCheckerQuad: ramp = CheckerColor(checker, u, v, color); break;
                case kTextureQuad:
                    ramp = renderTexture.texels.Sample(u, v, color);
                    near = near || ReadsNearEdge(renderTexture, u, v);
                    break;
                case kPngQuad: ramp = images[0].Sample(u, v, color); break;
                case kJpegQuad: ramp = images[1].Sample(u, v, color); break;
                case kTintedSprite:
                {
                    // Mirrored on x about the sprite's centre, in texels of the atlas.
                    const float localX = -(world.x - placement.position.x) / placement.scale, localY = (world.y - placement.position.y) / placement.scale;
                    const float ax = float(kSpriteRect[0]) + 0.5f * float(kSpriteRect[2]) + localX * kSpritePixelsPerUnit;
                    const float ay = float(kSpriteRect[1]) + 0.5f * float(kSpriteRect[2]) + localY * kSpritePixelsPerUnit;
                    ramp = atlas.Sample(ax / float(kAtlasSize), ay / float(kAtlasSize), color);
                    float alpha[3];
                    ramp = spriteAlpha.Sample(ax / float(kAtlasSize), ay / float(kAtlasSize), alpha) || ramp;
                    // Premultiplied over the background: the tinted texel times the alpha, plus the
                    // background times what the alpha leaves.
                    const float a = alpha[0] / 255.0f;
                    const uint8_t tint[3] = {spriteTint.r, spriteTint.g, spriteTint.b};
                    const uint8_t under[3] = {background.r, background.g, background.b};
                    for (int c = 0; c < 3; ++c)
                        color[c] = color[c] * float(tint[c]) / 255.0f * a + float(under[c]) * (1.0f - a);
                    break;
                }
                case kSkinnedBar:
                case kLine:
                case kTrail:
                {
                    const ColorRGBA32& flat = shown == kLine ? line : shown == kTrail ? trail : bar;
                    color[0] = flat.r;
                    color[1] = flat.g;
                    color[2] = flat.b;
                    break;
                }
                default: break;
            }
            // A ramp within half a pixel counts: the device may place a texel boundary that far off.
            for (const Vector2f& offset : {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f), Vector2f(0.0f, -0.5f), Vector2f(0.0f, 0.5f)})
            {
                if (ramp || shown == ShowcaseFrame::kBackgroundObject || shown == kSkinnedBar || shown == kLine || shown == kTrail)
                    break;
                const Vector3f w = OnPlane(centre + offset, width, height, eye, kFieldOfView);
                const float ou = (w.x - placement.position.x) / placement.scale + 0.5f, ov = (w.y - placement.position.y) / placement.scale + 0.5f;
                float ignored[3];
                if (shown == kCheckerQuad)
                    ramp = checker.Sample(ou, ov, ignored);
                else if (shown == kTextureQuad)
                    ramp = renderTexture.texels.Sample(ou, ov, ignored) || ReadsNearEdge(renderTexture, ou, ov);
                else if (shown == kPngQuad || shown == kJpegQuad)
                    ramp = images[shown == kPngQuad ? 0 : 1].Sample(ou, ov, ignored);
                else if (shown == kTintedSprite)
                {
                    const float su = (float(kSpriteRect[0]) + 0.5f * float(kSpriteRect[2]) - (w.x - placement.position.x) / placement.scale * kSpritePixelsPerUnit) / float(kAtlasSize);
                    const float sv = (float(kSpriteRect[1]) + 0.5f * float(kSpriteRect[2]) + (w.y - placement.position.y) / placement.scale * kSpritePixelsPerUnit) / float(kAtlasSize);
                    ramp = atlas.Sample(su, sv, ignored) || spriteAlpha.Sample(su, sv, ignored);
                }
            }
            uint8_t* out = &frame.rgba[i * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(std::lround(std::clamp(color[c], 0.0f, 255.0f)));
            out[3] = 255;
            frame.object[i] = uint8_t(shown);
            frame.unmodelled[i] = unmodelled ? 1 : 0;
            frame.filterRamp[i] = ramp ? 1 : 0;
            frame.nearOutline[i] = near || unmodelled || ramp ? 1 : 0;
        }
    AddShowcaseGuiToFrame(frame);
    return frame;
}

std::string ShowcaseExpectedImagePath(int frameNumber)
{
    return std::string(VEXEL_PLAYER_TEST_DATA_DIR) + "/ShowcaseFrame-" + std::to_string(frameNumber) + ".png";
}
