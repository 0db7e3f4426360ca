// The platform services' save file and iCloud copy over the bridge stand-in: defaults for a first
// start and for a save that does not read (kept as ".bad"), a save that fails part-way leaving the
// previous one whole, and the sync's merge, adoption, forced upload, first upload and refusals.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include "Game/Core/GameSession.h"
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/ScreenshotScreen.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/IosPlatformServicesSave.h"
#include "Game/Services/PlatformServices.h"
#include "Platform/CloudDocs/CloudDocs.h"
#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Common/ReplacingFileLeftovers.h"
#include "tests/Foundation/Utilities/FileSizeLimit.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    namespace fs = std::filesystem;
    using ManagedTestText::Text;

    // What the entries callback received, as the XML of its dictionary ("null" for none).
    std::string& DeliveredSave()
    {
        static std::string delivered;
        return delivered;
    }

    void SaveTest_OnEntries(ManagedObjectHeader*, ManagedArray* entries, const MethodRecord*)
    {
        if (entries == nullptr)
        {
            DeliveredSave() = "null";
            AddGameTestEvent("entries null");
            return;
        }
        ManagedArray* xml = SaveData_ToXml(nullptr, SaveData_FromEntries(nullptr, entries, nullptr), nullptr);
        DeliveredSave().assign(xml->Data<char>(), size_t(xml->GetLength()));
        AddGameTestEvent("entries " + std::to_string(entries->GetLength()));
    }

    void SaveTest_OnFailed(ManagedObjectHeader*, ManagedString* message, const MethodRecord*)
    {
        AddGameTestEvent("failed " + Game::Utf8(message));
    }

    ManagedClassRecord* const s_SaveTestObject[] = {&::Object_Class};
    ManagedClassRecord* const s_SaveTestText[] = {&::String_Class};
    MethodRecord s_SaveTestEntries = WithParameterClasses(MakeMethod<&SaveTest_OnEntries>("OnEntries"), s_SaveTestObject);
    MethodRecord s_SaveTestFailed = WithParameterClasses(MakeMethod<&SaveTest_OnFailed>("OnFailed"), s_SaveTestText);

    std::string SaveFileText(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string XmlOf(ManagedDictionary* values)
    {
        ManagedArray* xml = SaveData_ToXml(nullptr, values, nullptr);
        return std::string(xml->Data<char>(), size_t(xml->GetLength()));
    }

    ManagedArray* BytesOf(const std::string& text)
    {
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&::Byte_Class), int32_t(text.size()));
        std::copy(text.begin(), text.end(), bytes->Data<char>());
        return bytes;
    }

    // The 64-bit or 32-bit value under the key of a save's XML; -99 when it is not there.
    int64_t SavedNumber(const std::string& xml, const char* key)
    {
        ManagedDictionary* values = SaveData_FromEntries(nullptr, SaveData_FromXml(nullptr, BytesOf(xml), nullptr), nullptr);
        ManagedObjectHeader* value = nullptr;
        if (values == nullptr || Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(values, Text(key), &value) == 0 || value == nullptr)
            return -99;
        if (value->klass == &::Int64_Class)
            return *static_cast<int64_t*>(UnboxValue(value));
        return *static_cast<int32_t*>(UnboxValue(value));
    }

    class IosSaveTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            const char* base = std::getenv("TEST_TMPDIR");
            std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/vexel-iossave-XXXXXX";
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            m_Root = pattern;
            CloudDocsResetForTests();
            CloudDocsSetFolderForTests((m_Root / "cloud").string());
            CloudDocsRegisterEntryPoints(&RegisterNativeEntryPoint);

            // The session reads the keys every frame.
            m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            m_Input->SetDefaultValues();
            SetManagerInContext(kInputManager, m_Input);
            m_Holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(m_Holder, Text("Session"), nullptr);
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_Holder, TypeFromHandle(&GameSession_Class), nullptr));
            m_Session->progression =
                static_cast<ProgressionCatalog_Instance*>(GameObject_AddComponent(m_Holder, TypeFromHandle(&ProgressionCatalog_Class), nullptr));
            // Without the game's share sheet the wake-up stops after the save path: set what it would.
            m_Services = static_cast<IosPlatformServices_Instance*>(GameObject_AddComponent(m_Holder, TypeFromHandle(&IosPlatformServices_Class), nullptr));
            m_Services->savePath = Text(SavePath().string().c_str());
            m_Services->initialised = 1;
            SaveData_Init(nullptr, nullptr);
            SaveData_ResetToDefaults(nullptr, nullptr);
            m_Defaults = XmlOf(SaveData_GetValues(nullptr, nullptr));
            m_Listener = NewManagedObject(&::Object_Class);
            DeliveredSave().clear();
            TakeGameTestEvents();
            m_ErrorsBefore = Errors().size();
        }
        void TearDown() override
        {
            Object_DestroyImmediate(nullptr, m_Holder, nullptr);
            SetManagerInContext(kInputManager, nullptr);
            Object::DeleteObject(m_Input);
            CloudDocsResetForTests();
            std::error_code error;
            fs::remove_all(m_Root, error);
            GameSceneTest::TearDown();
        }

        fs::path SavePath() const { return m_Root / "save.xml"; }
        fs::path CloudPath() const { return m_Root / "cloud" / kIosCloudDocumentName; }
        void PutCloudDocument(const std::string& xml) const
        {
            fs::create_directories(m_Root / "cloud");
            std::ofstream(CloudPath(), std::ios::binary) << xml;
        }
        ManagedDelegate* EntriesCallback() { return NewDelegate(&Action1_Class, m_Listener, &s_SaveTestEntries); }
        ManagedDelegate* FailedCallback() { return NewDelegate(&PlatformTextCallback_Class, m_Listener, &s_SaveTestFailed); }
        void Start(ManagedObjectHeader* routine) { MonoBehaviour_StartCoroutine(m_Services, routine, nullptr); }
        // Frames with the bridge's pump between them, as the shell runs it.
        std::vector<std::string> RunFrames(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                RunFrame();
                CloudDocsPumpFrame();
            }
            return TakeGameTestEvents();
        }
        size_t NewErrors() const { return Errors().size() - m_ErrorsBefore; }

        fs::path m_Root;
        InputManager* m_Input = nullptr;
        GameObject_Instance* m_Holder = nullptr;
        GameSession_Instance* m_Session = nullptr;
        IosPlatformServices_Instance* m_Services = nullptr;
        ManagedObjectHeader* m_Listener = nullptr;
        std::string m_Defaults;
        size_t m_ErrorsBefore = 0;
    };
}

TEST_F(IosSaveTest, AFirstStartAndAnUnreadableSaveDeliverTheDefaults)
{
    // No file: the defaults, no error.
    Start(IosPlatformServices_LoadLocalSave(m_Services, EntriesCallback(), nullptr));
    EXPECT_EQ(std::vector<std::string>({"entries " + std::to_string(List_get_Count(SaveData_GetKeys(nullptr, nullptr)))}), RunFrames(1));
    EXPECT_EQ(m_Defaults, DeliveredSave());
    EXPECT_EQ(0u, NewErrors());

    // A save that does not read: the defaults, one error naming where it is kept, the bytes kept
    // beside as ".bad", a second and third one in a row under names of their own (the first is
    // never replaced) and the next start reading defaults without another error.
    const std::string good = m_Defaults;
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not XML", "\x01\x02 not a save"},
        {"another document", "<?xml version=\"1.0\"?><WorldDocument/>"},
    };
    const std::string asides[] = {SavePath().string() + kIosBadSaveSuffix, SavePath().string() + kIosBadSaveSuffix + ".2",
                                  SavePath().string() + kIosBadSaveSuffix + ".3"};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const size_t errors = Errors().size();
        std::ofstream(SavePath(), std::ios::binary) << c.bytes;
        DeliveredSave().clear();
        Start(IosPlatformServices_LoadLocalSave(m_Services, EntriesCallback(), nullptr));
        const std::vector<std::string> events = RunFrames(1);
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(m_Defaults, DeliveredSave());
        EXPECT_EQ(errors + 1, Errors().size());
        ASSERT_EQ(errors + 1, Errors().size());
        EXPECT_EQ(Errors().back().rfind(kIosSaveUnreadableMessage + asides[i] + ": ", 0), 0u) << Errors().back();
        EXPECT_FALSE(fs::exists(SavePath()));
        for (size_t kept = 0; kept <= i; ++kept)
            EXPECT_EQ(cases[kept].bytes, SaveFileText(asides[kept])) << asides[kept];
    }
    Start(IosPlatformServices_LoadLocalSave(m_Services, EntriesCallback(), nullptr));
    EXPECT_EQ(1u, RunFrames(1).size());

    // Not initialised: no callback, an error.
    m_Services->initialised = 0;
    const size_t errors = Errors().size();
    Start(IosPlatformServices_LoadLocalSave(m_Services, EntriesCallback(), nullptr));
    EXPECT_TRUE(RunFrames(1).empty());
    EXPECT_EQ(errors + 1, Errors().size());
}

TEST_F(IosSaveTest, ASaveReadsBackAndOneStoppedPartWayLeavesThePreviousWhole)
{
    SaveData_SetInt(nullptr, Text(kProgressLevelKey), 7, nullptr);
    ManagedDictionary* values = SaveData_GetValues(nullptr, nullptr);
    Start(IosPlatformServices_PersistSave(m_Services, values, NewGameTestPressCallback("saved"), nullptr));
    EXPECT_EQ(std::vector<std::string>({"saved pressed"}), RunFrames(1));
    const std::string previous = SaveFileText(SavePath());
    EXPECT_EQ(XmlOf(values), previous);
    // The load removes the temporary file of a run killed while it wrote, not one still in flight.
    const std::string leftBehind = MakeReplacingTemporaryFile(SavePath().string(), 7, true);
    const std::string inFlight = MakeReplacingTemporaryFile(SavePath().string(), 8, false);
    Start(IosPlatformServices_LoadLocalSave(m_Services, EntriesCallback(), nullptr));
    RunFrames(1);
    EXPECT_EQ(previous, DeliveredSave());
    EXPECT_FALSE(fs::exists(leftBehind));
    EXPECT_TRUE(fs::exists(inFlight));
    fs::remove(inFlight);

    // A larger save that the file system stops part-way: no callback, one error, the old bytes.
    for (int i = 0; i < 40; ++i)
        SaveData_SetString(nullptr, Text(("Filler" + std::to_string(i)).c_str()), Text(std::string(64, 'x').c_str()), nullptr);
    {
        FileSizeLimit limit(previous.size() + 16);
        ASSERT_TRUE(limit.IsApplied());
        Start(IosPlatformServices_PersistSave(m_Services, SaveData_GetValues(nullptr, nullptr), NewGameTestPressCallback("saved"), nullptr));
        EXPECT_TRUE(RunFrames(1).empty());
    }
    EXPECT_EQ(1u, NewErrors());
    EXPECT_EQ(previous, SaveFileText(SavePath()));
    for (const fs::directory_entry& item : fs::directory_iterator(SavePath().parent_path()))
        EXPECT_EQ(item.path().string().find(".tmp"), std::string::npos) << item.path();

    // A null map is logged, not saved.
    Start(IosPlatformServices_PersistSave(m_Services, nullptr, NewGameTestPressCallback("saved"), nullptr));
    EXPECT_TRUE(RunFrames(1).empty());
    EXPECT_EQ(2u, NewErrors());
    EXPECT_EQ(previous, SaveFileText(SavePath()));
}

// Each case: the cloud copy's values and the local ones (counter, level, level progress), then
// what the sync does. Both copies carry a best score of their own, so the upload shows whether it
// is the merge (both best scores' larger) or the local save alone.
TEST_F(IosSaveTest, TheSyncMergesAdoptsWhenTheCloudIsAheadAndUploads)
{
    const char* counterKey = "Boosts";
    ASSERT_EQ(counterKey, Game::Utf8(ProgressStatName(6)));
    struct Values
    {
        int64_t counter;
        int32_t level, progress, best;
    };
    const struct
    {
        const char* what;
        bool hasCloud;
        Values cloud, local;
        bool force;
        bool adopts;
        bool uploadsLocalOnly;
    } cases[] = {
        {"cloud counter higher", true, {9, 2, 0, 500}, {4, 3, 9, 100}, false, true, false},
        {"equal, cloud progress higher", true, {4, 3, 8, 500}, {4, 3, 5, 100}, false, true, false},
        {"equal, local progress equal", true, {4, 3, 5, 500}, {4, 3, 5, 100}, false, false, false},
        {"local ahead", true, {4, 2, 9, 500}, {5, 3, 0, 100}, false, false, false},
        {"forced", true, {9, 9, 9, 500}, {1, 1, 0, 100}, true, false, true},
        {"no document yet", false, {0, 0, 0, 0}, {3, 2, 1, 100}, false, false, true},
    };
    auto set = [](const Values& v) {
        SaveData_ResetToDefaults(nullptr, nullptr);
        SaveData_SetLong(nullptr, Text("Boosts"), v.counter, nullptr);
        SaveData_SetInt(nullptr, Text(kProgressLevelKey), v.level, nullptr);
        SaveData_SetInt(nullptr, Text(kProgressBankedPointsKey), v.progress, nullptr);
        SaveData_SetLong(nullptr, Text(kSaveKeyBestScore[0]), v.best, nullptr);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::error_code error;
        fs::remove(CloudPath(), error);
        if (c.hasCloud)
        {
            set(c.cloud);
            PutCloudDocument(XmlOf(SaveData_GetValues(nullptr, nullptr)));
        }
        set(c.local);
        const std::string local = XmlOf(SaveData_GetValues(nullptr, nullptr));
        const size_t adoptions = LoggedWith(kIosCloudAdoptMessage).size();
        CloudDocsSetDelayFramesForTests(2);
        Start(IosPlatformServices_SyncCloudSave(m_Services, SaveData_GetValues(nullptr, nullptr), c.force ? 1 : 0, NewGameTestPressCallback("synced"),
                                                FailedCallback(), nullptr));
        EXPECT_EQ(std::vector<std::string>({"synced pressed"}), RunFrames(14));
        const std::string uploaded = SaveFileText(CloudPath());
        if (c.uploadsLocalOnly)
            EXPECT_TRUE(local == uploaded) << "the local save alone";
        else
        {
            EXPECT_EQ(500, SavedNumber(uploaded, kSaveKeyBestScore[0])) << "the merge keeps the larger best score";
            EXPECT_EQ(std::max(c.cloud.counter, c.local.counter), SavedNumber(uploaded, counterKey));
        }
        EXPECT_EQ(adoptions + (c.adopts ? 1 : 0), LoggedWith(kIosCloudAdoptMessage).size());
        // Adopted: the live store holds the merge; otherwise it is the local save untouched.
        const std::string live = XmlOf(SaveData_GetValues(nullptr, nullptr));
        if (c.adopts)
            EXPECT_TRUE(uploaded == live) << "the merge adopted";
        else
            EXPECT_TRUE(local == live) << "the local save kept";
    }
    EXPECT_EQ(1u, LoggedWith(kIosCloudCreateMessage).size());
    EXPECT_TRUE(LoggedWith("error: IosPlatformServices").empty());
}

TEST_F(IosSaveTest, TheSyncAndTheCloudLoadReportFailuresAndChangeNothing)
{
    PutCloudDocument("previous cloud bytes");
    const std::string local = XmlOf(SaveData_GetValues(nullptr, nullptr));
    const struct
    {
        const char* what;
        bool available;
        CloudDocsOperationKind failKind;
        int failCode;
        std::string expected;
    } cases[] = {
        {"unavailable", false, kCloudDocsExists, 0, std::string("failed ") + kIosCloudUnavailableText},
        {"exists query fails", true, kCloudDocsExists, 40, std::string("failed ") + kIosCloudWriteFailedText},
        {"read fails", true, kCloudDocsRead, 41, std::string("failed ") + kIosCloudWriteFailedText},
        {"write fails", true, kCloudDocsWrite, 42, std::string("failed ") + kIosCloudWriteFailedText + kIosCloudErrorSeparator + "42"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CloudDocsResetForTests();
        CloudDocsSetFolderForTests((m_Root / "cloud").string());
        CloudDocsSetAvailableForTests(c.available);
        if (c.failCode != 0)
            CloudDocsFailOperationForTests(c.failKind, c.failCode);
        if (c.failKind == kCloudDocsWrite)
            PutCloudDocument(local);
        else
            PutCloudDocument("previous cloud bytes");
        const std::string before = SaveFileText(CloudPath());
        Start(IosPlatformServices_SyncCloudSave(m_Services, SaveData_GetValues(nullptr, nullptr), 0, NewGameTestPressCallback("synced"), FailedCallback(),
                                                nullptr));
        EXPECT_EQ(std::vector<std::string>({c.expected}), RunFrames(8));
        EXPECT_EQ(before, SaveFileText(CloudPath()));
        EXPECT_EQ(local, XmlOf(SaveData_GetValues(nullptr, nullptr)));
    }

    // The load alone: the failure text carries the bridge's code; a copy that is no save fails.
    CloudDocsResetForTests();
    CloudDocsSetFolderForTests((m_Root / "cloud").string());
    CloudDocsFailOperationForTests(kCloudDocsExists, 40);
    Start(IosPlatformServices_LoadCloudSave(m_Services, EntriesCallback(), FailedCallback(), nullptr));
    EXPECT_EQ(std::vector<std::string>({std::string("failed ") + kIosCloudNoDocumentText + kIosCloudErrorSeparator + "40"}), RunFrames(4));
    CloudDocsFailOperationForTests(kCloudDocsExists, 0);
    PutCloudDocument("previous cloud bytes");
    Start(IosPlatformServices_LoadCloudSave(m_Services, EntriesCallback(), FailedCallback(), nullptr));
    EXPECT_EQ(std::vector<std::string>({std::string("failed ") + kIosCloudUnreadableText}), RunFrames(4));
    PutCloudDocument(local);
    Start(IosPlatformServices_LoadCloudSave(m_Services, EntriesCallback(), FailedCallback(), nullptr));
    EXPECT_EQ(1u, RunFrames(4).size());
    EXPECT_EQ(local, DeliveredSave());
}

// A cloud copy that is no save would fail every later sync: the sync keeps it aside (a copy
// damaged differently keeps a name of its own) and the local save replaces it; the next sync
// merges as usual.
TEST_F(IosSaveTest, ACorruptCloudCopyIsKeptAsideAndReplacedByTheNextGoodSave)
{
    SaveData_SetInt(nullptr, Text(kProgressLevelKey), 4, nullptr);
    const std::string local = XmlOf(SaveData_GetValues(nullptr, nullptr));
    const auto asides = [&] {
        std::map<std::string, std::string> found;
        for (const fs::directory_entry& item : fs::directory_iterator(m_Root / "cloud"))
            if (item.path().filename().string().rfind(std::string(kIosCloudDocumentName) + kIosCloudAsideInfix, 0) == 0)
                found[item.path().filename().string()] = SaveFileText(item.path());
        return found;
    };
    const std::string damaged[] = {"previous cloud bytes", local.substr(0, local.size() / 2)};
    for (size_t i = 0; i < std::size(damaged); ++i)
    {
        SCOPED_TRACE(i);
        PutCloudDocument(damaged[i]);
        Start(IosPlatformServices_SyncCloudSave(m_Services, SaveData_GetValues(nullptr, nullptr), 0, NewGameTestPressCallback("synced"), FailedCallback(),
                                                nullptr));
        EXPECT_EQ(std::vector<std::string>({"synced pressed"}), RunFrames(12));
        EXPECT_EQ(local, SaveFileText(CloudPath()));
        const std::map<std::string, std::string> kept = asides();
        ASSERT_EQ(kept.size(), i + 1);
        for (size_t earlier = 0; earlier <= i; ++earlier)
        {
            bool found = false;
            for (const auto& [name, bytes] : kept)
                found = found || bytes == damaged[earlier];
            EXPECT_TRUE(found) << "the damaged copy " << earlier << " is kept";
        }
        EXPECT_EQ(LoggedWith(kIosCloudHealMessage).size(), i + 1);
    }
    // Healed: the next sync reads the copy and merges, with nothing more set aside.
    Start(IosPlatformServices_SyncCloudSave(m_Services, SaveData_GetValues(nullptr, nullptr), 0, NewGameTestPressCallback("synced"), FailedCallback(), nullptr));
    EXPECT_EQ(std::vector<std::string>({"synced pressed"}), RunFrames(12));
    EXPECT_EQ(asides().size(), 2u);
    EXPECT_EQ(LoggedWith(kIosCloudHealMessage).size(), 2u);

    // A damaged copy that cannot be kept aside is not replaced either.
    PutCloudDocument("damaged again");
    CloudDocsFailOperationForTests(kCloudDocsWrite, 43);
    Start(IosPlatformServices_SyncCloudSave(m_Services, SaveData_GetValues(nullptr, nullptr), 0, NewGameTestPressCallback("synced"), FailedCallback(), nullptr));
    EXPECT_EQ(std::vector<std::string>({std::string("failed ") + kIosCloudWriteFailedText + kIosCloudErrorSeparator + "43"}), RunFrames(12));
    EXPECT_EQ("damaged again", SaveFileText(CloudPath()));
    EXPECT_EQ(asides().size(), 2u);
}

TEST_F(IosSaveTest, AdoptionWaitsWhileTheScreenshotScreenIsBusyOrTheGoalAnimationRuns)
{
    for (ManagedBool* flag : {&ScreenshotScreenStatics()->busy, &ProgressPanelStatics()->goalAnimationRunning})
    {
        SaveData_SetInt(nullptr, Text(kProgressLevelKey), 12, nullptr);
        ManagedDictionary* merged = SaveData_Merge(nullptr, SaveData_GetValues(nullptr, nullptr), SaveData_GetValues(nullptr, nullptr), nullptr);
        SaveData_ResetToDefaults(nullptr, nullptr);
        *flag = 1;
        Start(IosPlatformServices_AdoptCloudSaveRoutine(m_Services, merged, nullptr));
        RunFrames(3);
        EXPECT_EQ(1, SaveData_GetInt(nullptr, Text(kProgressLevelKey), -1, nullptr)) << "not adopted while the flag is set";
        *flag = 0;
        RunFrames(1);
        EXPECT_EQ(12, SaveData_GetInt(nullptr, Text(kProgressLevelKey), -1, nullptr));
    }
}
