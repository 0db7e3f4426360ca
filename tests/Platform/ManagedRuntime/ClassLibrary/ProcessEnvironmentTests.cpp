// Environment's command line and folders, the seamed Process.Kill, and GC.
#include <gtest/gtest.h>
#include <unistd.h>
#include <atomic>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"
#include "tests/Platform/ManagedRuntime/ManagedTestThreads.h"

using namespace ClassLibraryTests;
using ManagedTestThreads::OnAttachedThread;

namespace
{
    std::atomic<int32_t> s_KilledProcess{0};
    void RecordKill(int32_t processId) { s_KilledProcess.store(processId); }
}

TEST(Environment, CommandLineArgumentsAreTheOnesHandedOver)
{
    const char* const arguments[] = {"/app/vexel-player", "-deleteprefs", "w\xC3\xB6rld"};
    ManagedRuntimeSetCommandLine(3, arguments);
    ManagedArray* read = Environment_GetCommandLineArgs(nullptr, nullptr);
    ManagedRuntimeSetCommandLine(0, nullptr);
    ASSERT_EQ(read->klass, ArrayClassOf(&String_Class));
    ASSERT_EQ(read->GetLength(), 3);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Utf8(read->At<ManagedString*>(i)), arguments[i]);
    EXPECT_EQ(Environment_GetCommandLineArgs(nullptr, nullptr)->GetLength(), 0);
}

TEST(Environment, FoldersComeFromTheDocumentsFolder)
{
    SetEnvironmentDocumentsFolder("/sandbox/app/Documents");
    EXPECT_EQ(Utf8(Environment_GetFolderPath(nullptr, SpecialFolder_Personal, nullptr)), "/sandbox/app/Documents");
    EXPECT_EQ(Utf8(Environment_GetFolderPath(nullptr, SpecialFolder_ApplicationData, nullptr)), "/sandbox/app/Library");
    EXPECT_EQ(Utf8(Environment_GetFolderPath(nullptr, SpecialFolder_LocalApplicationData, nullptr)), "/sandbox/app/Library");
    EXPECT_EQ(ClassName(Catch([] { Environment_GetFolderPath(nullptr, 12345, nullptr); })), "System.ArgumentException");
    SetEnvironmentDocumentsFolder("");
    EXPECT_EQ(Utf8(Environment_GetFolderPath(nullptr, SpecialFolder_ApplicationData, nullptr)), "");
    EXPECT_EQ(Utf8(Environment_get_NewLine(nullptr, nullptr)), "\n");
}

TEST(Process, KillGoesThroughTheSeamForTheCurrentProcessOnly)
{
    s_KilledProcess.store(0);
    SetProcessKillHook(&RecordKill);
    ManagedObjectHeader* process = Process_GetCurrentProcess(nullptr, nullptr);
    EXPECT_EQ(Process_get_Id(process, nullptr), int32_t(getpid()));

    // Another process (here the parent) is refused before the seam is reached.
    ManagedObjectHeader* other = NewManagedObject(&Process_Class);
    const FieldRecord* id = FindField(&Process_Class, "processId");
    ASSERT_NE(id, nullptr);
    *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(other) + id->offset) = int32_t(getppid());
    ManagedException* refused = Catch([&] { Process_Kill(other, nullptr); });
    EXPECT_EQ(ClassName(refused), "System.NotSupportedException");
    EXPECT_EQ(Utf8(refused->message), "Only the current process can be killed.");
    EXPECT_EQ(s_KilledProcess.load(), 0);

    Process_Kill(process, nullptr);
    SetProcessKillHook(nullptr);
    EXPECT_EQ(s_KilledProcess.load(), int32_t(getpid()));
}

TEST(GC, CollectReclaimsWhatNothingReachesAndMemoryIsCounted)
{
    constexpr int32_t kBlockBytes = 32 << 20;
    // The collector is conservative: any word that happens to hold an address inside the block (a
    // stale register, a slot of a reused stack, a data word) keeps it. So each try makes a fresh
    // block, and the collector must reclaim one of a few; a Collect that reclaims nothing fails all.
    constexpr int kTries = 4;
    std::string failures;
    bool reclaimed = false;
    for (int attempt = 0; attempt < kTries && !reclaimed; ++attempt)
    {
        uint32_t weak = 0;
        uint32_t strong = 0;
        // Made on a thread of its own, so that only the handles reach the block.
        OnAttachedThread([&] {
            ManagedArray* block = NewManagedArray(ArrayClassOf(&Byte_Class), kBlockBytes);
            weak = GCHandleNewWeak(block, false);
            strong = GCHandleNew(block, false);
        });
        // The collection that counts it runs on a thread of its own too, so its marking leaves the
        // block's address in no register of this thread.
        int64_t held = 0;
        OnAttachedThread([&] { held = GC_GetTotalMemory(nullptr, 1, nullptr); });
        EXPECT_GE(held, int64_t(kBlockBytes));
        GCHandleFree(strong);
        // Through its record, as scripts call it.
        ManagedException* exception = nullptr;
        InvokeMethod(FindMethod(&GC_Class, "Collect", 0), nullptr, nullptr, &exception);
        EXPECT_EQ(exception, nullptr);
        GC_WaitForPendingFinalizers(nullptr, nullptr);
        const bool collected = GCHandleGetTarget(weak) == nullptr;
        const int64_t released = GC_GetTotalMemory(nullptr, 0, nullptr);
        reclaimed = collected && held - released >= int64_t(kBlockBytes) / 2;
        failures += "try " + std::to_string(attempt) + (collected ? ": collected, " : ": still reachable, ") + std::to_string(held) +
                    " bytes before, " + std::to_string(released) + " after\n";
        GCHandleFree(weak);
    }
    EXPECT_TRUE(reclaimed) << failures;
}
