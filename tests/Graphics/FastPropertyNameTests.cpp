#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"

namespace
{
// Constructed before the runtime starts: its request waits in the queue until the map exists.
FastPropertyName gStaticMainTex("_MainTex");

int32_t Id(const char* name) { return PropertyNameToID(name); }
size_t ShaderBytes() { return GetMemoryManager().GetAllocator(kMemShader)->GetAllocatedMemorySize(); }
}

TEST(FastPropertyName, StaticHolderRegisteredBeforeStartUpGetsTheFirstUserId)
{
    // No other holder of this binary registers before start-up, so the queued name is user id 0.
    EXPECT_EQ(gStaticMainTex.index, 0);
    EXPECT_STREQ(gStaticMainTex.GetName(), "_MainTex");
    EXPECT_EQ(Id("_MainTex"), 0);
}

TEST(FastPropertyName, OneNameInTwoHoldersGivesOneIdAndAllocatesOnce)
{
    FastPropertyName first("_OneNameTwoHolders");
    const size_t before = ShaderBytes();
    FastPropertyName second("_OneNameTwoHolders");
    EXPECT_EQ(ShaderBytes(), before);
    EXPECT_EQ(first.index, second.index);
    EXPECT_GE(first.index, 0);
    FastPropertyName next("_OneNameTwoHoldersNext");
    EXPECT_EQ(next.index, first.index + 1);
}

TEST(FastPropertyName, BuiltinNamesAndAliasesShareTheirFixedIds)
{
    struct Case { const char* name; uint32_t id; const char* canonical; };
    const Case cases[] = {
        {"glstate_light2_position", 0x40000000u + 10, "vexel_LightPosition2"},
        {"vexel_LightPosition2", 0x40000000u + 10, "vexel_LightPosition2"},
        {"glstate_light0_diffuse", 0x40000000u, "vexel_LightColor0"},
        {"_Time", 0x40000000u + 70, "_Time"},
        {"vexel_BillboardCameraParams", 0x40000000u + 117, "vexel_BillboardCameraParams"},
        {"vexel_World2Shadow0", 0x80000000u + 5, "_World2Shadow"},
        {"_World2Shadow", 0x80000000u + 5, "_World2Shadow"},
        {"vexel_CameraInvProjection", 0x80000000u + 16, "vexel_CameraInvProjection"},
        {"white", 0xC0000000u, "white"},
        {"_PlanarReflectionTex2", 0xC0000000u + 23, "_PlanarReflectionTex2"},
    };
    for (const Case& c : cases)
    {
        FastPropertyName name(c.name);
        EXPECT_EQ(uint32_t(name.index), c.id) << c.name;
        EXPECT_TRUE(name.IsBuiltin()) << c.name;
        EXPECT_STREQ(name.GetName(), c.canonical) << c.name;
    }
    // Built-in names match exactly: these are user names.
    for (const char* user : {"White", "_time", "glstate_matrix_mvp", ""})
    {
        FastPropertyName name(user);
        EXPECT_GE(name.index, 0) << user;
        EXPECT_FALSE(name.IsBuiltin()) << user;
        EXPECT_STREQ(name.GetName(), user);
    }
}

TEST(FastPropertyName, UnknownIdsReadAsNoninit)
{
    const int32_t ids[] = {-1, 0x3FFFFFFF, int32_t(0x40000000u + 118), int32_t(0x80000000u + 17),
                           int32_t(0xC0000000u + 24), int32_t(0xFFFFFFFEu)};
    for (int32_t id : ids)
    {
        FastPropertyName name;
        name.index = id;
        EXPECT_STREQ(name.GetName(), "<noninit>") << std::hex << id;
    }
    EXPECT_EQ(Id(nullptr), -1);
}

TEST(FastPropertyName, HashLookupFindsOnlyRegisteredNames)
{
    const int32_t id = Id("_HashLookupColor");
    EXPECT_EQ(ComputePropertyNameHash("_HashLookupColor") >> 28, 0u);
    EXPECT_EQ(FindPropertyIDByNameHash(ComputePropertyNameHash("_HashLookupColor")), id);
    EXPECT_EQ(FindPropertyIDByNameHash(ComputePropertyNameHash("_NeverRegisteredAnywhere")), -1);
    // The CRC of zlib, masked to 28 bits: crc32("123456789") is 0xCBF43926.
    EXPECT_EQ(ComputePropertyNameHash("123456789"), 0xCBF43926u & 0x0FFFFFFFu);
}

namespace
{
// In a child process: the map goes down and up again, as at a second start-up.
void RestartQueuesInOrderAndNeverReusesIds()
{
    const int32_t before = Id("_BeforeRestart");
    CleanupPropertyNameMap();
    FastPropertyName held("_MainTex");
    if (held.index != -1)
        std::exit(1);
    // More requests than the first block of the queue holds: the queue grows.
    std::vector<std::string> names;
    for (int i = 0; i < 1300; ++i)
        names.push_back("_Queued" + std::to_string(i));
    std::vector<FastPropertyName> queued(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        queued[i].Init(names[i].c_str());
    if (queued.back().index != -1 || Id("_AnyName") != -1)
        std::exit(2);
    InitializePropertyNameMap();
    if (held.index <= before)
        std::exit(3);
    for (size_t i = 0; i < queued.size(); ++i)
        if (queued[i].index != held.index + 1 + int32_t(i) || std::string(queued[i].GetName()) != names[i])
            std::exit(4);
    // The name of an id handed out before the restart is gone with the old map.
    FastPropertyName old;
    old.index = before;
    if (std::string(old.GetName()) != "<noninit>")
        std::exit(5);
    if (Id("_BeforeRestart") <= queued.back().index)
        std::exit(6);
    std::exit(0);
}

// In a child process: four threads register while the map is down and while it is up.
void FourThreadsRegisterConsistently()
{
    CleanupPropertyNameMap();
    enum { kThreads = 4, kShared = 300, kOwn = 100 };
    std::vector<std::string> shared, own[kThreads];
    for (int i = 0; i < kShared; ++i)
        shared.push_back("_Shared" + std::to_string(i));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kOwn; ++i)
            own[t].push_back("_Own" + std::to_string(t) + "_" + std::to_string(i));
    std::vector<FastPropertyName> early[kThreads], late[kThreads];
    auto run = [&](std::vector<FastPropertyName>* holders, bool reverse) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                holders[t].resize(kShared + kOwn);
                for (int i = 0; i < kShared; ++i)
                {
                    const int k = reverse && (t & 1) ? kShared - 1 - i : i;
                    holders[t][k].Init(shared[k].c_str());
                }
                for (int i = 0; i < kOwn; ++i)
                    holders[t][kShared + i].Init(own[t][i].c_str());
            });
        for (std::thread& thread : threads)
            thread.join();
    };
    run(early, false);  // all queued
    InitializePropertyNameMap();
    run(late, true);  // map lookups and new names at once
    std::set<int32_t> ids;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kShared + kOwn; ++i)
        {
            const std::string& name = i < kShared ? shared[i] : own[t][i - kShared];
            if (early[t][i].index < 0 || early[t][i].index != late[t][i].index || name != early[t][i].GetName())
                std::exit(1);
            ids.insert(early[t][i].index);
        }
    if (ids.size() != size_t(kShared + kThreads * kOwn))
        std::exit(2);
    std::exit(0);
}
}

TEST(FastPropertyNameDeathTest, RestartQueuesInOrderAndNeverReusesIds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RestartQueuesInOrderAndNeverReusesIds(), ::testing::ExitedWithCode(0), "");
}

TEST(FastPropertyNameDeathTest, FourThreadsRegisterConsistently)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FourThreadsRegisterConsistently(), ::testing::ExitedWithCode(0), "");
}

namespace
{
template<class T>
dynamic_array<uint8_t> Write(T& value)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cache(bytes);
    StreamedDataWriter writer;
    writer.SetupWrite(cache);
    writer.Transfer(value, "Base");
    writer.CompleteWriting();
    return bytes;
}
}

TEST(FastPropertyName, StoredAsItsNameAndRegisteredWhenRead)
{
    struct Case { const char* name; int32_t expected; };
    for (const Case& c : {Case{"_StoredColor", PropertyNameToID("_StoredColor")},
                          Case{"vexel_LightPosition2", int32_t(0x40000000u + 10)}})
    {
        FastPropertyName written(c.name);
        dynamic_array<uint8_t> bytes = Write(written);
        // A uint32 length, the characters, aligned to 4.
        EXPECT_EQ(bytes.size(), (4 + std::strlen(written.GetName()) + 3) / 4 * 4) << c.name;
        FastPropertyName read;
        MemoryCacheReader cache(bytes);
        StreamedDataReader reader;
        reader.SetupRead(cache, 0, bytes.size());
        reader.Transfer(read, "Base");
        EXPECT_EQ(read.index, c.expected) << c.name;
    }
    FastPropertyName unset;
    dynamic_array<uint8_t> bytes = Write(unset);
    FastPropertyName read;
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    reader.Transfer(read, "Base");
    EXPECT_STREQ(read.GetName(), "<noninit>");  // "<noninit>" is an ordinary user name when read back
    EXPECT_GE(read.index, 0);
}
