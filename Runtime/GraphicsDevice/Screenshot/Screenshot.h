// Screenshots: a script's request is recorded, the capture happens when the shell presents the
// next frame (read back from the graphics device, or rendered n x n times with sub-pixel
// offsets and interleaved for a super-size factor n >= 2), and the PNG is encoded and written
// on the "Screenshot" thread.
#pragma once
#include <cstdint>
#include <string>

// The largest factor a request keeps, and the largest side and byte size of a super-sized
// image: a factor that would exceed them is lowered until the image fits.
const int32_t kMaxScreenshotSuperSize = 16;
const int64_t kMaxScreenshotDimension = 16384;
const uint64_t kMaxScreenshotBytes = uint64_t(256) << 20;

// What the super-sampled capture needs of the camera and texture code, installed by them.
// Every member may be null; the capture then skips that step.
struct ScreenshotRenderHooks
{
    // Before the first sub-frame: remember every camera's viewport and every texture's mip bias,
    // then sharpen the textures for the factor.
    void (*beginSuperSampling)(int32_t superSize);
    // Before sub-frame (row, column): offset every camera's projection by the sub-pixel step.
    void (*offsetCameras)(int32_t row, int32_t column, int32_t superSize);
    // Renders every camera of the display.
    void (*renderCameras)(int32_t displayIndex);
    // After the last sub-frame: restore cameras and textures.
    void (*endSuperSampling)();
};
ScreenshotRenderHooks& GetScreenshotRenderHooks();

// The documents folder joined with fileName; superSize is clamped to 0-16. Replaces a pending
// request.
void RequestScreenshot(const char* fileName, int32_t superSize);
bool IsScreenshotPending();
const std::string& GetPendingScreenshotPath();
int32_t GetPendingScreenshotSuperSize();
// Captures the pending request (nothing without one) and starts writing it; always clears the
// request.
void CaptureScreenshot();
// Joins the writer; engine clean-up calls it so a file being written is finished.
void WaitForScreenshotThread();
// The requests that ended without a file since start-up: their number and, for the latest, the
// file and the reason. A write in progress counts once WaitForScreenshotThread has joined it.
struct ScreenshotFailures
{
    uint32_t count = 0;
    std::string lastPath;
    std::string lastReason;
};
ScreenshotFailures GetScreenshotFailures();
// The factor actually used for a screen of width x height: lowered until the image fits.
int32_t FitScreenshotSuperSize(int32_t width, int32_t height, int32_t superSize);
