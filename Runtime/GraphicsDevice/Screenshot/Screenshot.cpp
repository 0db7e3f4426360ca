#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

namespace
{
struct ScreenshotJob
{
    std::string path;
    Image* image;
};

// Main-thread state of the request.
bool s_Pending = false;
std::string s_PendingPath;
int32_t s_SuperSize = 0;
ScreenshotRenderHooks s_RenderHooks = {};

// Written by the writer thread and the main thread.
Mutex s_FailuresLock;
ScreenshotFailures s_Failures;

void RecordFailure(const std::string& path, const std::string& reason)
{
    Mutex::AutoLock lock(s_FailuresLock);
    ++s_Failures.count;
    s_Failures.lastPath = path;
    s_Failures.lastReason = reason;
}

Thread& ScreenshotThread()
{
    static Thread thread;
    return thread;
}

void* WriteScreenshot(void* userData)
{
    ScreenshotJob* job = static_cast<ScreenshotJob*>(userData);
    std::string error;
    Image& image = *job->image;
    image.ResizeImage(image.GetWidth(), image.GetHeight(), kTexFormatRGB24, 0);
    bool stored = image.HasData();
    if (!stored)
        error = "no memory to convert the image";
    else
        stored = WriteImageToPNGFile(image, job->path, &error);
    if (!stored)
    {
        ErrorString("Failed to store screen shot");
        RecordFailure(job->path, error);
    }
    VEXEL_DELETE(job->image, kMemTexture);
    VEXEL_DELETE(job, kMemTexture);
    return nullptr;
}

void CallHook(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}

Image* CaptureFrame(GfxDevice& device, int32_t width, int32_t height)
{
    Image* image = VEXEL_NEW(Image, kMemTexture, width, height, kTexFormatRGBA32);
    if (image != nullptr && image->HasData() && device.ReadPixels(0, 0, width, height, image->GetImageData()))
        return image;
    if (image != nullptr)
        VEXEL_DELETE(image, kMemTexture);
    return nullptr;
}

Image* CaptureSuperSampled(GfxDevice& device, int32_t width, int32_t height, int32_t n)
{
    Image* result = VEXEL_NEW(Image, kMemTexture, width * n, height * n, kTexFormatRGBA32);
    Image frame(width, height, kTexFormatRGBA32);
    if (result == nullptr || !result->HasData() || !frame.HasData())
    {
        ErrorString(FormatString("Screen shot of %dx%d at super size %d does not fit in memory", width, height, n).c_str());
        if (result != nullptr)
            VEXEL_DELETE(result, kMemTexture);
        return nullptr;
    }
    const bool srgbWrite = device.GetSRGBWrite();
    const ScreenshotRenderHooks hooks = s_RenderHooks;
    if (hooks.beginSuperSampling != nullptr)
        hooks.beginSuperSampling(n);
    PlayerLoopHooks& loopHooks = GetPlayerLoopHooks();
    for (int32_t i = 0; i < n; ++i)
    {
        for (int32_t j = 0; j < n; ++j)
        {
            if (hooks.offsetCameras != nullptr)
                hooks.offsetCameras(i, j, n);
            CallHook(loopHooks.PreAudioHookA);
            CallHook(loopHooks.PreAudioHookB);
            CallHook(loopHooks.PostJobKickHook);
            if (hooks.renderCameras != nullptr)
                hooks.renderCameras(0);
            const bool frameSRGB = device.GetSRGBWrite();
            device.SetSRGBWrite(false);
            if (loopHooks.IMGUIRenderDisplay != nullptr)
                loopHooks.IMGUIRenderDisplay(0);
            device.SetSRGBWrite(frameSRGB);
            if (loopHooks.DisplayCamerasRenderedHook != nullptr)
                loopHooks.DisplayCamerasRenderedHook(0);

            // A failed sub-frame read leaves that sub-frame's pixels as they were.
            device.ReadPixels(0, 0, width, height, frame.GetImageData());
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    memcpy(result->GetRowPtr(y * n + i) + (x * n + j) * 4, frame.GetRowPtr(y) + x * 4, 4);
        }
    }
    if (hooks.endSuperSampling != nullptr)
        hooks.endSuperSampling();
    device.SetSRGBWrite(srgbWrite);
    return result;
}
}

ScreenshotRenderHooks& GetScreenshotRenderHooks() { return s_RenderHooks; }

void RequestScreenshot(const char* fileName, int32_t superSize)
{
    const char* documents = ShellGetDocumentsPath();
    s_PendingPath = JoinPath(documents != nullptr ? documents : "", fileName != nullptr ? fileName : "");
    s_SuperSize = superSize < 0 ? 0 : (superSize > kMaxScreenshotSuperSize ? kMaxScreenshotSuperSize : superSize);
    s_Pending = true;
}

bool IsScreenshotPending() { return s_Pending; }
const std::string& GetPendingScreenshotPath() { return s_PendingPath; }
int32_t GetPendingScreenshotSuperSize() { return s_SuperSize; }

int32_t FitScreenshotSuperSize(int32_t width, int32_t height, int32_t superSize)
{
    int32_t n = superSize;
    while (n >= 2 && (int64_t(width) * n > kMaxScreenshotDimension || int64_t(height) * n > kMaxScreenshotDimension ||
                      size_t(Image::ComputeByteSize(int64_t(width) * n, int64_t(height) * n, kTexFormatRGBA32)) > kMaxScreenshotBytes))
        --n;
    return n;
}

void CaptureScreenshot()
{
    if (!s_Pending)
        return;
    Image* image = nullptr;
    GfxDevice* device = GetGfxDevice();
    ScreenManager* screen = GetScreenManager();
    const int32_t width = screen != nullptr ? screen->GetWidth() : 0;
    const int32_t height = screen != nullptr ? screen->GetHeight() : 0;
    if (device != nullptr && width > 0 && height > 0)
    {
        const int32_t n = FitScreenshotSuperSize(width, height, s_SuperSize);
        if (n != s_SuperSize && s_SuperSize >= 2)
            WarningString(FormatString("Screen shot super size %d lowered to %d so that the image fits", s_SuperSize, n).c_str());
        image = n < 2 ? CaptureFrame(*device, width, height) : CaptureSuperSampled(*device, width, height, n);
    }

    ScreenshotJob* job = image != nullptr ? VEXEL_NEW(ScreenshotJob, kMemTexture) : nullptr;
    if (job != nullptr)
    {
        job->path = s_PendingPath;
        job->image = image;
        Thread& thread = ScreenshotThread();
        thread.WaitForExit(kThreadWaitSignalQuit);
        thread.SetName("Screenshot");
        thread.Run(&WriteScreenshot, job);
    }
    else
    {
        if (image != nullptr)
            VEXEL_DELETE(image, kMemTexture);
        ErrorString("Failed to capture screen shot");
        RecordFailure(s_PendingPath, "the frame could not be captured");
    }
    s_Pending = false;
    s_PendingPath.clear();
}

ScreenshotFailures GetScreenshotFailures()
{
    Mutex::AutoLock lock(s_FailuresLock);
    return s_Failures;
}

void WaitForScreenshotThread()
{
    ScreenshotThread().WaitForExit(0);
}
