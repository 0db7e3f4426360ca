// The resume sync behind its message box, on the menu tests' hub and the bridge stand-in: the box
// closes when the sync ends unless the player pressed its button (then another box shown since
// stays), a failure closes the boxes always, and a new resume sync stops the one still running.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include "Game/Core/SaveData.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/IosPlatformServicesSave.h"
#include "Platform/CloudDocs/CloudDocs.h"
#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "tests/Game/Menus/MenuTestScene.h"

using namespace VexelEngine;

namespace
{
    class IosResumeSyncTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            const char* base = std::getenv("TEST_TMPDIR");
            std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/vexel-resume-XXXXXX";
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            m_Folder = pattern;
            CloudDocsResetForTests();
            CloudDocsSetFolderForTests(m_Folder.string());
            CloudDocsSetDelayFramesForTests(2);
            CloudDocsRegisterEntryPoints(&RegisterNativeEntryPoint);
            m_Services = Add<IosPlatformServices_Instance>(NewObject("Services", nullptr), IosPlatformServices_Class);
            m_Services->initialised = 1;
            SaveData_Init(nullptr, nullptr);
            SaveData_ResetToDefaults(nullptr, nullptr);
            // The progress values the sync compares (the catalog registers them in the game).
            SaveData_SetLong(nullptr, ManagedTestText::Text("Boosts"), 1, nullptr);
            SaveData_SetInt(nullptr, ManagedTestText::Text("Level"), 1, nullptr);
            SaveData_SetInt(nullptr, ManagedTestText::Text("BankedPoints"), 0, nullptr);
        }
        void TearDown() override
        {
            CloudDocsResetForTests();
            std::error_code error;
            std::filesystem::remove_all(m_Folder, error);
            MenuSceneTest::TearDown();
        }
        void StartResume() { MonoBehaviour_StartCoroutine(m_Services, IosPlatformServices_ResumeSyncRoutine(m_Services, nullptr), nullptr); }
        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                RunFrame();
                CloudDocsPumpFrame();
            }
        }
        bool BoxShown() { return MenuHub_IsMessageBoxShown(m_Hub, nullptr) != 0; }

        std::filesystem::path m_Folder;
        IosPlatformServices_Instance* m_Services = nullptr;
    };
}

TEST_F(IosResumeSyncTest, TheBoxClosesWhenTheSyncEndsUnlessThePlayerPressedItsButton)
{
    const std::filesystem::path document = m_Folder / kIosCloudDocumentName;
    // Not pressed: shown while the sync runs, closed once it uploaded.
    StartResume();
    EXPECT_TRUE(BoxShown());
    EXPECT_TRUE(Active(m_Box->buttonB)) << "the kind's one button";
    Frames(2);
    EXPECT_TRUE(BoxShown());
    Frames(10);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(std::filesystem::exists(document));

    // Pressed, then another box: the sync's success leaves the other box alone.
    StartResume();
    MessageBox_OnButtonB(m_Box, m_Box->buttonB, nullptr);
    MenuHub_ShowMessageBox(m_Hub, ManagedTestText::Text("Other"), ManagedTestText::Text("Another box"), 0, nullptr, nullptr, nullptr, nullptr);
    Frames(12);
    EXPECT_TRUE(BoxShown());
    MenuHub_HideMessageBoxes(m_Hub, nullptr);

    // A failure closes the boxes whatever was pressed.
    CloudDocsFailOperationForTests(kCloudDocsWrite, 9);
    StartResume();
    MessageBox_OnButtonB(m_Box, m_Box->buttonB, nullptr);
    MenuHub_ShowMessageBox(m_Hub, ManagedTestText::Text("Other"), ManagedTestText::Text("Another box"), 0, nullptr, nullptr, nullptr, nullptr);
    Frames(12);
    EXPECT_FALSE(BoxShown());
}

TEST_F(IosResumeSyncTest, ANewResumeSyncStopsTheOneStillRunning)
{
    StartResume();
    Frames(1);
    Coroutine_Instance* first = m_Services->resumeSync;
    ASSERT_NE(nullptr, first);
    StartResume();
    EXPECT_NE(first, m_Services->resumeSync);
    CloudDocsSetDelayFramesForTests(0);
    Frames(12);
    EXPECT_FALSE(BoxShown());
    // One upload: the stopped sync never reaches its write.
    EXPECT_EQ(1u, LoggedWith(kIosCloudCreateMessage).size());
    EXPECT_TRUE(std::filesystem::exists(m_Folder / kIosCloudDocumentName));
}
