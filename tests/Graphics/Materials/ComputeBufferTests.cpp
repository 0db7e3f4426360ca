// The compute buffer's native record: ids from the device, data bounded to whole elements, counter
// copies only from append and counter buffers, and membership of the live list.
#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Messaging/MainThreadCallbackQueue.h"
#include "Runtime/Graphics/ComputeBuffer.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "tests/Graphics/ShaderTestSupport.h"

namespace
{
class ComputeTestDevice : public ShaderTestDevice
{
public:
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override
    {
        created.push_back({id, count, stride, flags});
    }
    void DestroyComputeBuffer(ComputeBufferID id) override { destroyed.push_back(id); }
    void SetComputeBufferData(ComputeBufferID id, const void*, size_t size) override { dataCalls.push_back({id, size}); }
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t offset) override
    {
        copies.push_back({source, destination, offset});
    }

    struct Created
    {
        ComputeBufferID id;
        size_t count, stride;
        uint32_t flags;
    };
    struct Data
    {
        ComputeBufferID id;
        size_t size;
    };
    struct Copy
    {
        ComputeBufferID source, destination;
        uint32_t offset;
    };
    std::vector<Created> created;
    std::vector<ComputeBufferID> destroyed;
    std::vector<Data> dataCalls;
    std::vector<Copy> copies;
};
}

TEST(ComputeBuffer, CreationTakesADeviceIdAndReleaseGivesItBack)
{
    ComputeTestDevice device;
    const size_t live = ComputeBuffer::GetLiveCount();
    {
        ComputeBuffer a(4, 16, 0), b(8, 4, 2);
        EXPECT_EQ(ComputeBuffer::GetLiveCount(), live + 2);
        ASSERT_EQ(device.created.size(), 2u);
        EXPECT_NE(a.GetBufferID(), 0);
        EXPECT_NE(a.GetBufferID(), b.GetBufferID());
        EXPECT_EQ(device.created[1].id, b.GetBufferID());
        EXPECT_EQ(device.created[1].count, 8u);
        EXPECT_EQ(device.created[1].stride, 4u);
        EXPECT_EQ(device.created[1].flags, 2u);
        const ComputeBufferID id = a.GetBufferID();
        a.Release();
        EXPECT_EQ(a.GetBufferID(), 0);
        ASSERT_EQ(device.destroyed.size(), 1u);
        EXPECT_EQ(device.destroyed[0], id);
        // A released buffer takes no data.
        const uint8_t bytes[16] = {};
        a.SetData(bytes, sizeof(bytes));
        EXPECT_TRUE(device.dataCalls.empty());
    }
    // The destructor released b; a was released already.
    EXPECT_EQ(device.destroyed.size(), 2u);
    EXPECT_EQ(ComputeBuffer::GetLiveCount(), live);
}

TEST(ComputeBuffer, SetDataCopiesWholeElementsWithinTheBuffer)
{
    ComputeTestDevice device;
    ComputeBuffer buffer(4, 4, 0);
    std::vector<uint8_t> bytes(100, 7);
    struct Case
    {
        size_t size;
        size_t copied;  // 0: no device call
    } const cases[] = {{10, 8}, {100, 16}, {16, 16}, {3, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        device.dataCalls.clear();
        buffer.SetData(bytes.data(), c.size);
        if (c.copied == 0)
            EXPECT_TRUE(device.dataCalls.empty()) << c.size;
        else
        {
            ASSERT_EQ(device.dataCalls.size(), 1u) << c.size;
            EXPECT_EQ(device.dataCalls[0].size, c.copied) << c.size;
            EXPECT_EQ(device.dataCalls[0].id, buffer.GetBufferID());
        }
    }
    device.dataCalls.clear();
    buffer.SetData(nullptr, 16);
    ComputeBuffer strideless(4, 0, 0);
    strideless.SetData(bytes.data(), 16);
    EXPECT_TRUE(device.dataCalls.empty());
}

TEST(ComputeBuffer, CopyCountReachesTheDeviceOnlyFromCounterKinds)
{
    ComputeTestDevice device;
    ComputeBuffer plain(4, 4, 0), raw(4, 4, 1), append(4, 4, ComputeBuffer::kTypeAppend), counter(4, 4, ComputeBuffer::kTypeCounter);
    ComputeBuffer args(4, 4, 0);
    ComputeBuffer::CopyCount(&plain, &args, 0);
    ComputeBuffer::CopyCount(&raw, &args, 0);
    ComputeBuffer::CopyCount(&append, nullptr, 0);
    ComputeBuffer::CopyCount(nullptr, &args, 0);
    EXPECT_TRUE(device.copies.empty());
    ComputeBuffer::CopyCount(&append, &args, 12);
    ComputeBuffer::CopyCount(&counter, &args, 4);
    ASSERT_EQ(device.copies.size(), 2u);
    EXPECT_EQ(device.copies[0].source, append.GetBufferID());
    EXPECT_EQ(device.copies[0].destination, args.GetBufferID());
    EXPECT_EQ(device.copies[0].offset, 12u);
    EXPECT_EQ(device.copies[1].source, counter.GetBufferID());
    // A released destination takes nothing.
    args.Release();
    ComputeBuffer::CopyCount(&append, &args, 0);
    EXPECT_EQ(device.copies.size(), 2u);
}

TEST(ComputeBuffer, DeviceWithoutComputeStillGivesAnIdButKeepsNoStorage)
{
    // The null device keeps no compute storage: the id is still taken, data and counts go nowhere.
    GfxDeviceRecording device(kGfxRendererNone);
    GfxDevice* previous = GetGfxDevice();
    SetGfxDevice(&device);
    {
        ComputeBuffer append(4, 4, ComputeBuffer::kTypeAppend), args(4, 4, 0);
        EXPECT_NE(append.GetBufferID(), 0);
        const uint8_t bytes[16] = {1};
        append.SetData(bytes, sizeof(bytes));
        ComputeBuffer::CopyCount(&append, &args, 0);
        uint8_t back[16] = {9};
        device.GetComputeBufferData(append.GetBufferID(), back, sizeof(back));
        EXPECT_EQ(back[0], 9);
    }
    SetGfxDevice(previous);
}

// A script buffer destroyed on the main thread goes at once; one the collector's finaliser destroys
// leaves its managed object at once but reaches the live list and the device only on the main
// thread, when the frame runs the queued callbacks.
TEST(ComputeBuffer, TheFinalizersDestroyIsHandedToTheMainThread)
{
    ComputeTestDevice device;
    ASSERT_NE(MainThreadCallbackQueue::Get(), nullptr);
    MainThreadCallbackQueue::Get()->ExecuteAll();
    const size_t live = ComputeBuffer::GetLiveCount();

    ScriptingNativeRecordWrapper onMain{};
    ComputeBufferBindings::InitBuffer(&onMain, 4, 4, 0);
    ASSERT_NE(onMain.nativeRecord, nullptr);
    ComputeBufferBindings::DestroyBuffer(&onMain);
    EXPECT_EQ(onMain.nativeRecord, nullptr);
    EXPECT_EQ(ComputeBuffer::GetLiveCount(), live);
    EXPECT_EQ(device.destroyed.size(), 1u);

    ScriptingNativeRecordWrapper finalized{};
    ComputeBufferBindings::InitBuffer(&finalized, 4, 4, 0);
    ASSERT_NE(finalized.nativeRecord, nullptr);
    std::thread collector([&] { ComputeBufferBindings::DestroyBuffer(&finalized); });
    collector.join();
    EXPECT_EQ(finalized.nativeRecord, nullptr);
    EXPECT_EQ(ComputeBuffer::GetLiveCount(), live + 1);
    EXPECT_EQ(device.destroyed.size(), 1u);
    MainThreadCallbackQueue::Get()->ExecuteAll();
    EXPECT_EQ(ComputeBuffer::GetLiveCount(), live);
    EXPECT_EQ(device.destroyed.size(), 2u);
}
