#include "tests/Player/Tests/ExpectedFrame.h"
#include <gtest/gtest.h>
#include <png.h>
#include <cstdlib>
#include <cstring>
#include "tests/Player/Tests/PlayerRun.h"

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
