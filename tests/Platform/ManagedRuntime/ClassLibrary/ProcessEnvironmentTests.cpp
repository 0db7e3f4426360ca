// Environment's command line and folders, the seamed Process.Kill, and GC.
#include <gtest/gtest.h>
#include <unistd.h>
#include <atomic>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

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
    SetProcessKillHook(&RecordKill);
    ManagedObjectHeader* process = Process_GetCurrentProcess(nullptr, nullptr);
    EXPECT_EQ(Process_get_Id(process, nullptr), int32_t(getpid()));
    Process_Kill(process, nullptr);
    SetProcessKillHook(nullptr);
    EXPECT_EQ(s_KilledProcess.load(), int32_t(getpid()));
}

TEST(GC, CollectRunsAndMemoryIsCounted)
{
    for (int32_t i = 0; i < 1000; ++i)
        NewManagedArray(ArrayClassOf(&Byte_Class), 1024);
    GC_Collect(nullptr, nullptr);
    GC_WaitForPendingFinalizers(nullptr, nullptr);
    EXPECT_GT(GC_GetTotalMemory(nullptr, 1, nullptr), 0);
    // Through its record, as scripts call it.
    ManagedException* exception = nullptr;
    InvokeMethod(FindMethod(&GC_Class, "Collect", 0), nullptr, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
}
