#include "tests/Player/Host/UploadScenario.h"
#include <cstdio>
#include <filesystem>
#include <thread>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"

int UploadScenario(const std::string& data, const PlayerHostServices& s)
{
    if (!s.startPlayer(data))
        return 1;
    AsyncUploadManager* manager = GetAsyncUploadManager();
    GfxDevice* device = GetGfxDevice();
    const QualitySettings* quality = GetQualitySettingsPtr();
    s.check(manager != nullptr, "the player created the upload manager");
    if (manager == nullptr || device == nullptr || quality == nullptr)
        return 3;
    const int32_t bufferMB = quality->GetCurrent().asyncUploadBufferSize;
    s.check(quality->GetCurrent().asyncUploadTimeSlice > 0 && bufferMB > 0, "the quality level gives upload limits");

    // The texture's bytes: the first 4 KiB of a data file, as a 32 x 32 RGBA32 image.
    const std::string path = data + "/globalgamemanagers";
    std::error_code error;
    s.check(std::filesystem::file_size(path, error) >= 4096, "a data file of at least 4 KiB");
    const TextureHandle texture = device->CreateTextureHandle();
    AsyncUploadRecord* record = nullptr;
    int32_t fence = 0;
    std::thread loader([&] {
        record = manager->AcquireRecord();
        record->primaryTexture = texture;
        record->imageSize = 4096;
        record->faceCount = 1;
        record->width = record->height = 32;
        record->format = kTexFormatRGBA32;
        record->settings = (2u << kAsyncUploadKindShift) | 1u;
        record->fileOffset = 0;
        record->path = path;
        record->name = "upload-test";
        fence = manager->QueueUpload(record);
    });
    loader.join();

    // The first frame sizes the ring within the limit and starts the read (the preload step may
    // run the manager again in the same frame, so the upload may already be done); once the read
    // thread has the data, the next frame's time slice uploads it.
    s.runFrame();
    if (!AsyncUploadManager::IsUploadDone(record, fence))
    {
        const AsyncUploadReadSlot& slot = manager->GetSlot(0);
        s.check(slot.readerData != nullptr, "the read went to the read thread");
        if (slot.readerData != nullptr && GetAsyncReadManager() != nullptr)
            GetAsyncReadManager()->WaitForCompletion(*static_cast<AsyncReadCommand*>(slot.readerData));
        s.runFrame();
    }
    s.check(AsyncUploadManager::IsUploadDone(record, fence), "uploaded in the frame after the read");
    s.check(manager->GetPeakSize() > 0 && manager->GetPeakSize() <= bufferMB * 1048576,
            "the ring stayed within the quality level's buffer size");
    s.runFrame();
    s.check(manager->GetRingSize() == 0, "the ring is freed once nothing is in flight");
    std::printf("upload: done, ring peak %d of %d bytes\n", manager->GetPeakSize(), bufferMB * 1048576);
    s.stopPlayer();
    s.check(GetAsyncUploadManager() == nullptr, "the manager goes with the engine's graphics");
    return 0;
}
