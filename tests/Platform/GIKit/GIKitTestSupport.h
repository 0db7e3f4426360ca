// What the kit's tests share: an installed counting allocator, block writers, a host system with
// plain memory as its output textures, a manager over it and a thread group of plain threads.
#pragma once
#include <gtest/gtest.h>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>
#include "Platform/GIKit/GIKit.h"

namespace GIKitTest
{
// Installs a fresh counting allocator for one test and checks that every block came back.
class KitFixture : public ::testing::Test
{
protected:
    void SetUp() override { GIKit::SetAllocator(&allocator); }
    void TearDown() override
    {
        GIKit::SetAllocator(nullptr);
        EXPECT_EQ(allocator.GetLiveBlockCount(), 0) << "kit blocks were not given back";
    }
    GIKit::HeapAllocator allocator;
};

inline GIKit::Guid MakeGuid(uint64_t a, uint64_t b = 0)
{
    GIKit::Guid guid;
    guid.words[0] = a;
    guid.words[1] = b;
    return guid;
}

// A system core of width x height texels with the given positions and normals (float4 each).
inline std::vector<uint8_t> SystemCoreBytes(const GIKit::Guid& guid, int32_t width, int32_t height, const std::vector<float>& positions,
                                            const std::vector<float>& normals, uint32_t version = GIKit::kSystemCoreVersion)
{
    GIKit::MemoryStream stream;
    GIKit::SystemCoreHeader header;
    header.guid = guid;
    header.outputWidth = width;
    header.outputHeight = height;
    header.albedoWidth = width;
    header.albedoHeight = height;
    GIKit::WriteCoreHeader(stream, version, &header, sizeof(header));
    GIKit::WriteSection(stream, GIKit::kSectionTexelPositions, 5, positions.data(), int32_t(positions.size() * 4));
    const uint32_t skipped[2] = {7, 7};
    GIKit::WriteSection(stream, GIKit::kSectionSystemProperties, 5, skipped, 8);
    GIKit::WriteSection(stream, GIKit::kSectionTexelNormals, 5, normals.data(), int32_t(normals.size() * 4));
    GIKit::WriteSection(stream, GIKit::kSectionTexelDirections, 5, skipped, 8);
    return stream.GetBytes();
}

// Output texture memory of one slot.
class PlainUpdater : public GIKit::IGpuTextureUpdater
{
public:
    PlainUpdater(uint8_t* target, int32_t rowBytes) : m_Target(target), m_RowBytes(rowBytes) {}
    void Release() override { delete this; }
    uint8_t* GetTargetAddress() override { return m_Target; }
    int32_t GetRowBytes() override { return m_RowBytes; }
    int32_t QueryA() override { return 0; }
    int32_t QueryB() override { return 1; }
    void FinishWrite() override { ++finished; }
    void Unused1() override {}
    void Unused2() override {}
    void Unused3() override {}
    bool HasFormat(int32_t) override { return true; }
    int finished = 0;

private:
    uint8_t* m_Target;
    int32_t m_RowBytes;
};

class PlainTexture : public GIKit::IGpuTexture
{
public:
    explicit PlainTexture(PlainUpdater* updater) : m_Updater(updater) {}
    void Release() override
    {
        m_Updater->Release();
        delete this;
    }
    GIKit::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    PlainUpdater* m_Updater;
};

// A host system writing slot 0 into its own texels (or nowhere, with a null target).
class PlainSystem : public GIKit::CpuSystem
{
public:
    ~PlainSystem() override
    {
        for (GIKit::IGpuTexture*& texture : m_OutputTextures)
            if (texture != nullptr)
                texture->Release();
    }
    GIKit::IGpuTexture* MakeOutputTexture(int32_t outputIndex, int32_t) override
    {
        const int32_t width = GetCore()->header.outputWidth, height = GetCore()->header.outputHeight;
        texels[outputIndex].assign(size_t(width) * size_t(height), 0u);
        uint8_t* target = nullTarget ? nullptr : reinterpret_cast<uint8_t*>(texels[outputIndex].data());
        m_OutputTextures[outputIndex] = new PlainTexture(new PlainUpdater(target, nullTarget ? 0 : width * 4));
        return m_OutputTextures[outputIndex];
    }
    void OutputsWritten() override
    {
        ++writtenCalls;
        for (bool& flag : m_OutputWritten)
            flag = false;
    }
    std::vector<uint32_t> texels[GIKit::kOutputSlotCount];
    int writtenCalls = 0;
    bool nullTarget = false;
};

class PlainManager : public GIKit::UpdateManager
{
public:
    explicit PlainManager(const GIKit::UpdateManagerProperties& properties) : UpdateManager(properties) {}
    bool nextHasNullTarget = false;

protected:
    GIKit::CpuSystem* MakeSystem() override
    {
        void* memory = GIKit::KitAllocate(sizeof(PlainSystem), 16, "PlainSystem");
        if (memory == nullptr)
            return nullptr;
        PlainSystem* system = new (memory) PlainSystem();
        system->nullTarget = nextHasNullTarget;
        return system;
    }
};

// Threads that each run their task's steps when asked, like the host's group.
class PlainThreadGroup : public GIKit::IThreadGroup
{
public:
    explicit PlainThreadGroup(int32_t count) : m_Count(count) {}
    ~PlainThreadGroup() override {}
    void Release() override {}
    void StartThreads() override {}
    void StopThreads() override {}
    int32_t GetThreadCount() override { return m_Count; }
    void RunTasks(GIKit::ThreadTask* tasks) override
    {
        std::vector<std::thread> threads;
        for (int32_t i = 0; i < m_Count; ++i)
            threads.emplace_back([task = tasks[i]] {
                while (GIKit::WorkerThreadStep(task.worker, task.threadIndex))
                {
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        runs += 1;
    }
    std::atomic<int> runs{0};

private:
    int32_t m_Count;
};

// RGBM (range 5) back to linear.
inline void DecodeRGBM(uint32_t texel, float out[3])
{
    uint8_t bytes[4];
    std::memcpy(bytes, &texel, 4);
    const float m = float(bytes[3]) / 255.0f * GIKit::kRGBMRange;
    for (int c = 0; c < 3; ++c)
        out[c] = float(bytes[c]) / 255.0f * m;
}
} // namespace GIKitTest
