#include <gtest/gtest.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
int32_t QueryES3() { return 3; }
}

// The video memory the capabilities report is the device's physical memory, rounded up to a
// power of two and divided by four, whatever the machine running the tests has.
TEST(GLESVideoMemory, ComesFromTheDevicesPhysicalMemory)
{
    ASSERT_TRUE(EAGLIsAvailable()) << "EGL surfaceless platform (Mesa) cannot be initialised";
    const DeviceProfile saved = GetDeviceProfile();
    struct Case
    {
        uint64_t memoryBytes;
        uint64_t vmPageSize; // the fallback when the hardware query has no answer
        float videoMemoryMB;
    };
    const Case cases[] = {
        {uint64_t(1024) << 20, 0, 256.0f},
        {uint64_t(3000) << 20, 0, 1024.0f},
        {0, 16384, 512.0f}, // 131072 pages of 16 KiB: 2048 MB
    };
    for (const Case& c : cases)
    {
        DeviceProfile profile = saved;
        profile.memoryBytes = c.memoryBytes;
        profile.vmPageSize = c.vmPageSize;
        profile.vmFreePages = 65536;
        profile.vmActivePages = profile.vmInactivePages = profile.vmWiredPages = 21845;
        profile.vmFreePages += 1;
        SetDeviceProfile(profile);
        ResetPhysicalMemoryCache();

        EAGLContext* context = EAGLContext::Create(EAGLRenderingAPI(3));
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(EAGLContext::SetCurrentContext(context));
        SetGLESSelectedRenderingAPI(3);
        SetGfxRenderingAPIQuery(&QueryES3);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        ASSERT_NE(CreateGfxDevice(0), nullptr);
        EXPECT_EQ(GetGraphicsCaps().videoMemoryMB, c.videoMemoryMB) << c.memoryBytes;
        DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        EAGLContext::Destroy(context);
    }
    SetDeviceProfile(saved);
    ResetPhysicalMemoryCache();
}
