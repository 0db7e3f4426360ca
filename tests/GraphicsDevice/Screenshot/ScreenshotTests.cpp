#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <png.h>
#include <string>
#include <vector>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

namespace
{
const int kWidth = 5;
const int kHeight = 3;

// The colour a test frame holds at (x, y) of the sub-frame rendered for (row, column).
void FramePixel(int x, int y, int row, int column, uint8_t out[4])
{
    out[0] = uint8_t(10 + x * 40);
    out[1] = uint8_t(20 + y * 70);
    out[2] = uint8_t(row * 16 + column);
    out[3] = 200;
}

// A frame source: the null device whose read-back returns a known frame, which depends on the
// sub-frame that the super-sampling hooks last selected.
class FrameDevice : public GfxDeviceNull
{
public:
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) override
    {
        ++reads;
        if (failReads || x != 0 || y != 0)
            return false;
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < width; ++column)
                FramePixel(column, row, subRow, subColumn, destination + (size_t(row) * width + column) * 4);
        return true;
    }
    int subRow = 0;
    int subColumn = 0;
    int reads = 0;
    bool failReads = false;
};

class FixedScreen : public ScreenManager
{
public:
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }
};

FrameDevice* g_Device = nullptr;
std::vector<std::string> g_Calls;

struct DecodedPNG
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Reads the file back through libpng as 8-bit RGB.
bool ReadPNG(const std::string& path, DecodedPNG& out)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

class ScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexel-screenshot-XXXXXX";
        m_Folder = mkdtemp(pattern);
        m_PreviousDocuments = ShellGetDocumentsPath();
        ShellPathsOverride(nullptr, nullptr, m_Folder.c_str());
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(FixedScreen, kMemManager); });
        InitScreenManager();
        g_Device = &m_Device;
        SetGfxDevice(&m_Device);
        g_Calls.clear();
    }
    void TearDown() override
    {
        WaitForScreenshotThread();
        GetScreenshotRenderHooks() = ScreenshotRenderHooks{};
        PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        hooks.PreAudioHookA = hooks.PreAudioHookB = hooks.PostJobKickHook = nullptr;
        hooks.IMGUIRenderDisplay = hooks.DisplayCamerasRenderedHook = nullptr;
        SetGfxDevice(nullptr);
        g_Device = nullptr;
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
        ShellPathsOverride(nullptr, nullptr, m_PreviousDocuments.c_str());
        nftw(m_Folder.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
    }

    std::string Path(const char* name) const { return m_Folder + "/" + name; }

    FrameDevice m_Device;
    std::string m_Folder;
    std::string m_PreviousDocuments;
};
}

TEST_F(ScreenshotTest, PlainCaptureWritesTheFrameAsPNG)
{
    for (int factor : {0, 1})
    {
        RequestScreenshot("frame.png", factor);
        ASSERT_TRUE(IsScreenshotPending());
        EXPECT_EQ(GetPendingScreenshotPath(), Path("frame.png"));
        CaptureScreenshot();
        EXPECT_FALSE(IsScreenshotPending());
        WaitForScreenshotThread();

        DecodedPNG png;
        ASSERT_TRUE(ReadPNG(Path("frame.png"), png)) << factor;
        ASSERT_EQ(png.width, kWidth);
        ASSERT_EQ(png.height, kHeight);
        // The device reads rows bottom-up; the PNG's first row is the top of the screen.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                uint8_t expected[4];
                FramePixel(x, kHeight - 1 - y, 0, 0, expected);
                const uint8_t* got = &png.rgb[(size_t(y) * kWidth + x) * 3];
                EXPECT_EQ(got[0], expected[0]);
                EXPECT_EQ(got[1], expected[1]);
                EXPECT_EQ(got[2], expected[2]);
            }
        remove(Path("frame.png").c_str());
    }
}

TEST_F(ScreenshotTest, RequestsClampTheFactorAndTheLaterOneWins)
{
    struct Case { int asked; int kept; };
    for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{2, 2}, Case{16, 16}, Case{100, 16}})
    {
        RequestScreenshot("a.png", c.asked);
        EXPECT_EQ(GetPendingScreenshotSuperSize(), c.kept) << c.asked;
    }
    RequestScreenshot("first.png", 0);
    RequestScreenshot("second.png", 0);
    CaptureScreenshot();
    WaitForScreenshotThread();
    DecodedPNG png;
    EXPECT_TRUE(ReadPNG(Path("second.png"), png));
    EXPECT_FALSE(ReadPNG(Path("first.png"), png));
    CaptureScreenshot();  // nothing pending: nothing happens
    EXPECT_EQ(m_Device.reads, 1);
}

TEST_F(ScreenshotTest, SuperSizeInterleavesSubFramesAndRunsTheRenderHooks)
{
    ScreenshotRenderHooks& hooks = GetScreenshotRenderHooks();
    hooks.beginSuperSampling = [](int32_t n) { g_Calls.push_back("begin" + std::to_string(n)); };
    hooks.offsetCameras = [](int32_t row, int32_t column, int32_t) { g_Device->subRow = row; g_Device->subColumn = column; };
    hooks.renderCameras = [](int32_t display) { g_Calls.push_back("render" + std::to_string(display)); };
    hooks.endSuperSampling = []() { g_Calls.push_back("end"); };
    PlayerLoopHooks& loop = GetPlayerLoopHooks();
    loop.PreAudioHookA = []() { g_Calls.push_back("A"); };
    loop.PreAudioHookB = []() { g_Calls.push_back("B"); };
    loop.PostJobKickHook = []() { g_Calls.push_back("kick"); };
    loop.IMGUIRenderDisplay = [](int) { g_Calls.push_back(g_Device->GetSRGBWrite() ? "gui-srgb" : "gui"); };
    loop.DisplayCamerasRenderedHook = [](int) { g_Calls.push_back("rendered"); };
    m_Device.SetSRGBWrite(true);

    RequestScreenshot("big.png", 2);
    CaptureScreenshot();
    WaitForScreenshotThread();
    EXPECT_TRUE(m_Device.GetSRGBWrite());
    EXPECT_EQ(m_Device.reads, 4);
    std::vector<std::string> expected = {"begin2"};
    for (int k = 0; k < 4; ++k)
        for (const char* call : {"A", "B", "kick", "render0", "gui", "rendered"})
            expected.push_back(call);
    expected.push_back("end");
    EXPECT_EQ(g_Calls, expected);

    DecodedPNG png;
    ASSERT_TRUE(ReadPNG(Path("big.png"), png));
    ASSERT_EQ(png.width, 2 * kWidth);
    ASSERT_EQ(png.height, 2 * kHeight);
    // Result pixel (x*n + j, y*n + i) is sub-frame (i, j)'s pixel (x, y); rows bottom-up.
    for (int ry = 0; ry < png.height; ++ry)
        for (int rx = 0; rx < png.width; ++rx)
        {
            const int bottomUp = png.height - 1 - ry;
            uint8_t want[4];
            FramePixel(rx / 2, bottomUp / 2, bottomUp % 2, rx % 2, want);
            const uint8_t* got = &png.rgb[(size_t(ry) * png.width + rx) * 3];
            ASSERT_EQ(got[2], want[2]) << rx << "," << ry;
            ASSERT_EQ(got[0], want[0]);
            ASSERT_EQ(got[1], want[1]);
        }
}

TEST_F(ScreenshotTest, FailuresAreReportedAndWriteNoFile)
{
    const uint32_t failedBefore = GetScreenshotFailures().count;
    m_Device.failReads = true;
    testing::internal::CaptureStdout();
    RequestScreenshot("none.png", 0);
    CaptureScreenshot();
    EXPECT_FALSE(IsScreenshotPending());
    m_Device.failReads = false;
    // A destination folder that does not exist fails on the writer thread.
    RequestScreenshot("missing-folder/x.png", 0);
    CaptureScreenshot();
    WaitForScreenshotThread();
    // Each failure is recorded with its file and reason.
    ScreenshotFailures failures = GetScreenshotFailures();
    EXPECT_EQ(failures.count, failedBefore + 2);
    EXPECT_EQ(failures.lastPath, Path("missing-folder/x.png"));
    EXPECT_EQ(failures.lastReason, "No such file or directory");
    SetGfxDevice(nullptr);
    RequestScreenshot("nodevice.png", 0);
    CaptureScreenshot();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to capture screen shot"), std::string::npos);
    EXPECT_NE(log.find("Failed to store screen shot"), std::string::npos);
    DecodedPNG png;
    EXPECT_FALSE(ReadPNG(Path("none.png"), png));
    EXPECT_FALSE(ReadPNG(Path("nodevice.png"), png));
    failures = GetScreenshotFailures();
    EXPECT_EQ(failures.count, failedBefore + 3);
    EXPECT_EQ(failures.lastPath, Path("nodevice.png"));
    EXPECT_EQ(failures.lastReason, "the frame could not be captured");
}

TEST(ScreenshotSize, LargeFactorsAreLoweredUntilTheImageFits)
{
    struct Case { int width, height, asked, kept; };
    const Case cases[] = {
        {320, 240, 16, 16},     // 5120 x 3840: fits
        {640, 480, 16, 14},     // 10240 x 7680 x 4 bytes is over 256 MiB
        {640, 480, 1, 1},
        {2732, 2048, 16, 3},    // 8196 x 6144 x 4 bytes fits in 256 MiB, 4x does not
        {2048, 1536, 16, 4},
        {20000, 10, 2, 1},      // wider than the largest side at any factor
    };
    for (const Case& c : cases)
    {
        const int n = FitScreenshotSuperSize(c.width, c.height, c.asked);
        EXPECT_EQ(n, c.kept) << c.width << "x" << c.height;
        if (n >= 2)
        {
            EXPECT_LE(size_t(Image::ComputeByteSize(int64_t(c.width) * n, int64_t(c.height) * n, kTexFormatRGBA32)), kMaxScreenshotBytes);
        }
    }
    // An image that cannot exist is invalid rather than a null to write through.
    Image huge(2147483647, 2147483647, kTexFormatRGBA32);
    EXPECT_FALSE(huge.HasData());
    EXPECT_EQ(huge.GetWidth(), 0);
    dynamic_array<uint8_t> bytes;
    EXPECT_FALSE(EncodeImageToPNG(huge, bytes));
}
