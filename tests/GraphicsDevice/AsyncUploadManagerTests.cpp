// The upload manager's device uploads: the limited 2D upload (mip levels skipped for the master
// texture limit and the device's size limit) and uploads whose data is converted on the CPU.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/Darwin/MachTime.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
// Keeps what each 2D upload was given.
class UploadRecordingDevice : public GfxDeviceNull
{
public:
    struct Upload
    {
        TextureHandle texture;
        int32_t width, height, format, mipCount;
        std::vector<uint8_t> bytes;
    };
    bool UploadTexture2D(TextureHandle texture, int32_t, const void* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t format, int32_t mipCount, uint32_t, int32_t, int32_t) override
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        uploads.push_back({texture, width, height, format, mipCount,
                           p != nullptr ? std::vector<uint8_t>(p, p + dataSize) : std::vector<uint8_t>()});
        return true;
    }
    std::vector<Upload> uploads;
};

class AsyncUploadLimits : public ::testing::Test
{
protected:
    void TearDown() override { GetGraphicsCaps().maxTextureSize = m_SavedMax; }
    UploadRecordingDevice m_Device;
    int32_t m_SavedMax = GetGraphicsCaps().maxTextureSize;
};

TEST_F(AsyncUploadLimits, LevelsAreSkippedForTheMasterLimitAndTheDeviceSize)
{
    struct Case
    {
        const char* name;
        int32_t width, height, mips, maxSize, masterLimit;
        int32_t uploadedWidth, uploadedHeight, uploadedMips;
    };
    const Case cases[] = {
        {"nothing to skip", 64, 32, 7, 4096, 0, 64, 32, 7},
        {"master limit of 2", 64, 32, 7, 4096, 2, 16, 8, 5},
        {"master limit stops at 8 pixels", 64, 32, 7, 4096, 5, 16, 8, 5},
        {"larger than the device allows", 64, 32, 7, 16, 0, 16, 8, 5},
        {"both limits", 64, 64, 7, 16, 1, 16, 16, 5},
        {"no level fits: a 1 x 1 placeholder", 64, 64, 1, 16, 0, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetGraphicsCaps().maxTextureSize = c.maxSize;
        const int64_t size = CalculateMipChainSize(c.width, c.height, kTexFormatRGBA32, c.mips);
        std::vector<uint8_t> data(static_cast<size_t>(size));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i / 4);
        m_Device.uploads.clear();
        EXPECT_TRUE(UploadTexture2DWithLimits(m_Device, 5, data.data(), size, c.width, c.height, c.mips, kTexFormatRGBA32,
                                              0, 0, 0, c.masterLimit));
        ASSERT_EQ(m_Device.uploads.size(), 1u);
        const UploadRecordingDevice::Upload& u = m_Device.uploads[0];
        EXPECT_EQ(u.width, c.uploadedWidth);
        EXPECT_EQ(u.height, c.uploadedHeight);
        EXPECT_EQ(u.mipCount, c.uploadedMips);
        if (u.width == 1 && c.width != 1)
        {
            EXPECT_EQ(u.format, kTexFormatARGB32);
            continue;
        }
        // The upload starts at the first level kept, and holds it and the levels after it.
        const int64_t skipped = size - CalculateMipChainSize(u.width, u.height, kTexFormatRGBA32, u.mipCount);
        ASSERT_EQ(int64_t(u.bytes.size()), size - skipped);
        EXPECT_EQ(0, std::memcmp(u.bytes.data(), data.data() + skipped, u.bytes.size()));
    }
}

// A reader that completes at once with the bytes of `g_File`.
std::vector<uint8_t> g_File;
void ReadFromMemory(AsyncUploadReadSlot& slot)
{
    std::memcpy(slot.destination, g_File.data() + slot.offset, size_t(slot.size));
    slot.status.store(0, std::memory_order_release);
}

TEST(AsyncUploadConversion, ConvertedTargetsAreUploadedInsteadOfTheFileData)
{
    // Two RGB24 texels read from the file, converted on the CPU into RGBA32 targets.
    g_File = {10, 20, 30, 40, 50, 60};
    struct Case
    {
        const char* name;
        int32_t variant;
        bool second;
        std::vector<TextureHandle> textures;  // what receives the converted images, in order
    };
    const Case cases[] = {
        {"first target to the primary texture", 0, false, {1}},
        {"and the second to the secondary", 0, true, {1, 2}},
        {"variant 6: the second target to the primary", 6, false, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AsyncUploadManager manager(&ReadFromMemory);
        UploadRecordingDevice device;
        AsyncUploadRecord* r = manager.AcquireRecord();
        r->primaryTexture = 1;
        r->secondaryTexture = 2;
        r->imageSize = 6;
        r->faceCount = 1;
        r->width = 2;
        r->height = 1;
        r->format = kTexFormatRGB24;
        r->settings = (2u << kAsyncUploadKindShift) | 1u | kAsyncUploadNeedsConversion |
                      (uint32_t(c.variant) << kAsyncUploadVariantShift) | (c.second ? kAsyncUploadSecondTexture : 0u);
        for (AsyncUploadConvertedImage& target : r->converted)
        {
            target = AsyncUploadConvertedImage();
            target.width = 2;
            target.height = 1;
            target.format = kTexFormatRGBA32;
        }
        r->path = "memory";
        const int32_t fence = manager.QueueUpload(r);
        manager.Update(&device, 1000, 1);  // ring, read started (and done at once)
        // The image and its one spare RGB24 texel rounded to 4 bytes, then both targets whole, each
        // with its spare RGBA32 texel.
        EXPECT_EQ(r->ringBytes, 12 + 12 + 12);
        manager.Update(&device, 1000, 1);  // converted and uploaded
        ASSERT_TRUE(AsyncUploadManager::IsUploadDone(r, fence));
        ASSERT_EQ(device.uploads.size(), c.textures.size());
        for (size_t i = 0; i < c.textures.size(); ++i)
        {
            EXPECT_EQ(device.uploads[i].texture, c.textures[i]);
            EXPECT_EQ(device.uploads[i].format, kTexFormatRGBA32);
            EXPECT_EQ(device.uploads[i].bytes, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
        }
    }
}
// An upload device whose every upload takes the device clock's `step` on.
class TimedUploadDevice : public UploadRecordingDevice
{
public:
    explicit TimedUploadDevice(uint64_t step) : m_Step(step) {}
    bool UploadTexture2D(TextureHandle texture, int32_t level, const void* data, int32_t dataSize, int32_t width, int32_t height, int32_t format,
                         int32_t mipCount, uint32_t flags, int32_t skip, int32_t usage) override
    {
        MachTimeSetVirtualNanoseconds(mach_absolute_time() + m_Step);
        return UploadRecordingDevice::UploadTexture2D(texture, level, data, dataSize, width, height, format, mipCount, flags, skip, usage);
    }

private:
    uint64_t m_Step;
};

// The time slice is measured on the device clock: under a virtual clock a frame uploads what the
// clock says fits, however long the host took. Uploads that take 1 ms each go one to a 1 ms slice;
// uploads that take no device time all go in the frame their reads are done.
TEST(AsyncUploadTimeSlice, UnderAVirtualClockItCountsDeviceTimeNotHostTime)
{
    struct Case
    {
        const char* what;
        uint64_t stepNanoseconds;
        std::vector<size_t> uploadedAfterUpdate;
    };
    const Case cases[] = {
        {"1 ms each: one an update", 1000000, {0, 1, 2, 3, 4, 5, 6}},
        {"no device time: all once read", 0, {0, 6, 6}},
    };
    struct VirtualDeviceClock
    {
        VirtualDeviceClock() { MachTimeUseVirtualClock(true); }
        ~VirtualDeviceClock() { MachTimeUseVirtualClock(false); }
    } virtualClock;
    g_File = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AsyncUploadManager manager(&ReadFromMemory);
        TimedUploadDevice device(c.stepNanoseconds);
        for (TextureHandle texture = 1; texture <= 6; ++texture)
        {
            AsyncUploadRecord* r = manager.AcquireRecord();
            r->primaryTexture = texture;
            r->imageSize = 8;
            r->faceCount = 1;
            r->width = 2;
            r->height = 1;
            r->format = kTexFormatRGBA32;
            r->settings = (2u << kAsyncUploadKindShift) | 1u;
            r->path = "memory";
            manager.QueueUpload(r);
        }
        for (size_t expected : c.uploadedAfterUpdate)
        {
            manager.Update(&device, 1, 1);  // the first update starts the reads, done at once
            EXPECT_EQ(expected, device.uploads.size());
        }
        for (size_t i = 0; i < device.uploads.size(); ++i)
            EXPECT_EQ(TextureHandle(i + 1), device.uploads[i].texture);
    }
}
}
