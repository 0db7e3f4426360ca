#include "tests/Player/Tests/ExpectedFrame.h"
#include <gtest/gtest.h>
#include <png.h>
#include <cstdlib>
#include <cstring>
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
float Cross(const Vector2f& o, const Vector2f& a, const Vector2f& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
}

std::vector<Vector2f> ConvexHullOf(std::vector<Vector2f> points)
{
    std::sort(points.begin(), points.end(), [](const Vector2f& a, const Vector2f& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2f> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i)
    {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

bool InsideConvexHull(const std::vector<Vector2f>& hull, const Vector2f& p)
{
    for (size_t i = 0; i < hull.size(); ++i)
        if (Cross(hull[i], hull[(i + 1) % hull.size()], p) < 0)
            return false;
    return true;
}

float DistanceToSegment(const Vector2f& a, const Vector2f& b, const Vector2f& p)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

float DistanceToOutline(const std::vector<Vector2f>& hull, const Vector2f& p)
{
    float nearest = 1e30f;
    for (size_t i = 0; i < hull.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment(hull[i], hull[(i + 1) % hull.size()], p));
    return nearest;
}

HullBox BoxAround(const std::vector<Vector2f>& hull, float margin)
{
    HullBox box;
    if (hull.size() < 3)
        return box;
    box.x0 = box.x1 = hull[0].x;
    box.y0 = box.y1 = hull[0].y;
    for (const Vector2f& p : hull)
    {
        box.x0 = std::min(box.x0, p.x);
        box.x1 = std::max(box.x1, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.y1 = std::max(box.y1, p.y);
    }
    box.x0 -= margin;
    box.y0 -= margin;
    box.x1 += margin;
    box.y1 += margin;
    return box;
}

size_t CountPixelsUnlikeTheFrame(const ExpectedFrame& frame, const std::vector<uint8_t>& drawn, int tolerance)
{
    if (drawn.size() != frame.rgba.size())
        return size_t(frame.width) * frame.height;
    size_t unlike = 0;
    for (size_t i = 0; i < size_t(frame.width) * frame.height; ++i)
    {
        if (frame.nearOutline[i] != 0)
            continue;
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(drawn[i * 4 + c]) - int(frame.rgba[i * 4 + c])) > tolerance)
            {
                ++unlike;
                break;
            }
    }
    return unlike;
}

bool ReadRGBAPNG(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    const bool decoded = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    width = image.width;
    height = image.height;
    png_image_free(&image);
    return decoded;
}

bool WriteRGBAPNG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

void ExpectImageIsTheFrame(const std::string& path, const ExpectedFrame& frame)
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadRGBAPNG(path, width, height, rgba)) << path;
    ASSERT_EQ(width, frame.width);
    ASSERT_EQ(height, frame.height);
    EXPECT_TRUE(rgba == frame.rgba);
}

void WriteExpectedImageUnlessFailed(const std::string& path, const ExpectedFrame& frame)
{
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(WriteRGBAPNG(path, frame.width, frame.height, frame.rgba)) << path;
}

#ifdef VEXEL_PLAYER_EXECUTABLE
void ExpectPlayerDrawsTheFrameWithAnyNumberOfJobWorkers(const std::filesystem::path& folder, const std::string& arguments,
                                                        const ExpectedFrame& frame, int tolerance,
                                                        const std::function<void(const std::string& output)>& checkOutput)
{
    std::vector<uint8_t> shots[2];
    const char* processors[2] = {"1", "5"};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(processors[run]);
        const std::filesystem::path shot = folder / (std::string("frame-") + processors[run] + ".png");
        const ChildProcessResult r =
            RunPlayer(folder, arguments + " -processors " + processors[run] + " -screenshot '" + shot.string() + "'");
        ASSERT_EQ(0, r.status) << r.output;
        checkOutput(r.output);
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(ReadRGBAPNG(shot.string(), width, height, shots[run])) << r.output;
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, shots[run], tolerance)) << "pixels away from the outlines unlike the expected image";
    }
    EXPECT_TRUE(shots[0] == shots[1]) << "the frames with 0 and 4 job workers differ";
}
#endif
