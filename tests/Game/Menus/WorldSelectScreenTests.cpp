// World selection over scripted platform services: the worlds of a mode asked for once per mode,
// the badges of mode 0, create, copy and delete writing and removing world files (a copy clears
// the share id, leaves its source alone and, unwritten, adds nothing), names the world rules
// refuse, the rating box, the quiet read of the selection and the return target of a hidden screen;
// a progress reset with the screen open sets its list flags and redraws its items, and the
// session's world-list refresh reads every world's card again.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Menus/OptionScreens.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "tests/Game/Menus/WorldSelectTestScreen.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;
using ManagedTestText::Text;
using ManagedTestText::Utf8;

namespace
{
    using Lines = std::vector<std::string>;

    class WorldSelectScreenTest : public WorldSelectSceneTest
    {
    protected:
        std::string FileBytes(const std::string& name) const
        {
            std::ifstream file(m_WorldsFolder + "/" + name, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        // A user world written into the worlds folder with the share id, listed by the platform.
        WorldEntry_Instance* UserWorld(const char* name, const char* shareId)
        {
            std::filesystem::create_directories(m_WorldsFolder);
            WorldData_Instance* world = NewWorldData();
            world->world_name = Text(name);
            world->share_id = Text(shareId);
            EXPECT_NE(WorldFiles_WriteWorld(nullptr, Text(name), Text(m_WorldsFolder.c_str()), NewWorldDocument(world), nullptr), 0);
            return Entry(name, m_WorldsFolder.c_str(), kWorldEntryLoaded);
        }
        std::string Message(ManagedString* text) { return Utf8(text); }
        WorldSelectScreen_Instance* Screen() { return m_Worlds.screen; }
        std::string SelectedName() { return Utf8(WorldEntry_GetFileName(WorldSelectScreen_GetSelectedWorld(Screen(), nullptr), nullptr)); }
        bool NewShown(int32_t index)
        {
            auto* item = List_get_Item<WorldListItem_Instance*>(m_Worlds.view->items, index);
            return item->card != nullptr && Active(WorldCardChild(item->card, "New"));
        }
    };

    const std::string kWorld = kWorldFileExtension;
}

TEST_F(WorldSelectScreenTest, OpeningTwiceInAModeAsksForItsWorldsOnceAnotherModeRebuildsAndModeThreeKeepsTheList)
{
    Listed({Entry("Dunes", "BuiltInWorlds", kWorldEntryLoaded), Entry("Glacier", "BuiltInWorlds", kWorldEntryLoaded)});
    struct Case
    {
        int32_t open;
        int32_t mode;
        size_t asked;
        bool badges;
    };
    const Case cases[] = {{0, 0, 1, true}, {0, 0, 1, true}, {3, 0, 1, true}, {1, 1, 2, false}, {1, 1, 2, false}, {3, 1, 2, false}, {0, 0, 3, true}};
    for (const Case& c : cases)
    {
        WorldSelectScreen_OpenInMode(Screen(), c.open, nullptr);
        EXPECT_EQ(Screen()->mode, c.mode) << c.open;
        EXPECT_EQ(PlatformCalls("ListPlatformWorlds"), c.asked) << c.open;
        EXPECT_EQ(Cards(), 2) << "a rebuild starts from an empty list";
        EXPECT_EQ(m_Worlds.view->showNewBadges != 0, c.badges);
        EXPECT_TRUE(Active(WidgetKit::GameObjectOf(Screen())));
    }
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{Screen()}) << "an open screen is stacked once";
    EXPECT_EQ(LoggedWith("WorldSelectScreen: listed Dunes").size(), 3u);
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(WorldSelectScreenTest, ModeZeroMarksUnplayedWorldsAndTheIndicatorOnTheirSideWhileOtherModesMarkNone)
{
    Listed({Entry("Dunes", "BuiltInWorlds", kWorldEntryLoaded), Entry("Glacier", "BuiltInWorlds", kWorldEntryLoaded),
            Entry("Canyon", "BuiltInWorlds", kWorldEntryLoaded), Entry("Sunrise", "BuiltInWorlds", kWorldEntryLoaded)});
    SaveData_SetInt(nullptr, WorldListView_MakePlayedKey(nullptr, Text("Glacier"), nullptr), 1, nullptr);
    WorldSelectScreen_OpenInMode(Screen(), 0, nullptr);
    WorldListView_SelectIndex(m_Worlds.view, 1, nullptr);
    EXPECT_TRUE(NewShown(0)) << "never played";
    EXPECT_FALSE(NewShown(1)) << "played";
    EXPECT_TRUE(NewShown(2));
    EXPECT_TRUE(Active(m_Worlds.view->leftNewIndicator));
    EXPECT_TRUE(Active(m_Worlds.view->rightNewIndicator)) << "Canyon lies to the right; Sunrise is never new";
    WorldListView_SelectIndex(m_Worlds.view, 3, nullptr);
    EXPECT_FALSE(NewShown(3)) << "the first world is never new";
    EXPECT_TRUE(Active(m_Worlds.view->leftNewIndicator));
    EXPECT_FALSE(Active(m_Worlds.view->rightNewIndicator));
    WorldSelectScreen_OpenInMode(Screen(), 1, nullptr);
    WorldListView_SelectIndex(m_Worlds.view, 1, nullptr);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(NewShown(i)) << i;
    EXPECT_FALSE(Active(m_Worlds.view->leftNewIndicator));
    EXPECT_FALSE(Active(m_Worlds.view->rightNewIndicator));
}

TEST_F(WorldSelectScreenTest, CreateCopyAndDeleteWriteAndRemoveWorldFilesAndTheCopyClearsTheShareIdOfItsOwnFileOnly)
{
    Listed({UserWorld("Reef", "shared-7")});
    WorldSelectScreen_OpenInMode(Screen(), 0, nullptr);
    const std::string source = FileBytes("Reef" + kWorld);
    // Create: the file is written, its entry selected, the editor asked to open it.
    std::filesystem::remove_all(m_WorldsFolder);
    EXPECT_EQ(Message(WorldSelectScreen_CreateWorld(Screen(), Text("Lagoon"), nullptr)), "") << "the worlds folder is made when missing";
    EXPECT_EQ(WorldsFolderFiles(), Lines{"Lagoon" + kWorld});
    EXPECT_EQ(SelectedName(), "Lagoon");
    EXPECT_EQ(LoggedWith("WorldSelectScreen: editing the selected world.").size(), 1u);
    EXPECT_EQ(Cards(), 2);
    // Copy of a written world: its own file, the share id cleared, the source untouched.
    std::filesystem::create_directories(m_WorldsFolder);
    std::ofstream(m_WorldsFolder + "/Reef" + kWorld, std::ios::binary) << source;
    WorldListView_SelectIndex(m_Worlds.view, 0, nullptr);
    ASSERT_EQ(SelectedName(), "Reef");
    EXPECT_EQ(Message(WorldSelectScreen_CopyWorld(Screen(), Text("ReefCopy"), nullptr)), "");
    EXPECT_EQ(FileBytes("Reef" + kWorld), source);
    WorldDocument_Instance* copy = WorldFiles_LoadWorldFile(nullptr, Text("ReefCopy"), 0, Text(m_WorldsFolder.c_str()), 0, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->world, nullptr);
    EXPECT_EQ(Utf8(copy->world->share_id), "");
    EXPECT_EQ(Utf8(copy->world->world_name), "Reef");
    EXPECT_EQ(SelectedName(), "ReefCopy");
    EXPECT_EQ(Cards(), 3);
    // Delete asks first; yes removes the world file and its picture and takes the entry off.
    std::ofstream(m_WorldsFolder + "/ReefCopy" + kWorldThumbnailExtension) << "png";
    WorldSelectScreen_ConfirmDelete(Screen(), nullptr);
    ASSERT_TRUE(Active(WidgetKit::GameObjectOf(m_Box)));
    EXPECT_NE(Utf8(UILabel_get_text(m_Box->textLabel, nullptr)).find("ReefCopy"), std::string::npos);
    MessageBox_OnButtonA(m_Box, nullptr, nullptr);
    EXPECT_EQ(WorldsFolderFiles(), (Lines{"Lagoon" + kWorld, "Reef" + kWorld}));
    EXPECT_EQ(Cards(), 2);
    EXPECT_EQ(WorldListView_IndexOf(m_Worlds.view, WorldSelectScreen_GetSelectedWorld(Screen(), nullptr), nullptr), 1) << "the index is clamped";
    EXPECT_EQ(PlatformCalls("DeletePlatformFile"), 1u) << "the platform storage's world file; it holds no picture";
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(WorldSelectScreenTest, ACopyWhoseWriteFailsAddsNothingAndLeavesNoFile)
{
    Listed({UserWorld("Reef", "shared-7")});
    WorldSelectScreen_OpenInMode(Screen(), 0, nullptr);
    SetWorldFileWriter([](const std::string&, const void*, size_t) { return false; });
    EXPECT_EQ(Message(WorldSelectScreen_CopyWorld(Screen(), Text("ReefCopy"), nullptr)), kWorldCopyFailedText);
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(SelectedName(), "Reef");
    EXPECT_EQ(WorldsFolderFiles(), Lines{"Reef" + kWorld});
}

TEST_F(WorldSelectScreenTest, ANameTheWorldRulesRefuseGetsTheValidatorsMessageAndWritesNothing)
{
    Listed({UserWorld("Reef", "shared-7")});
    WorldSelectScreen_OpenInMode(Screen(), 0, nullptr);
    using Check = ManagedString* (*)(WorldSelectScreen_Instance*, ManagedString*, const MethodRecord*);
    for (Check check : {&WorldSelectScreen_CreateWorld, &WorldSelectScreen_CopyWorld})
        for (const char* name : {"my.world", "../Reef", "a\\b", "", "Reef"})
        {
            ManagedString* expected = nullptr;
            ASSERT_EQ(GameRules_ValidateWorldName(nullptr, Text(name), &expected, nullptr), 0) << name;
            EXPECT_EQ(Message(check(Screen(), Text(name), nullptr)), Utf8(expected)) << name;
            EXPECT_EQ(WorldsFolderFiles(), Lines{"Reef" + kWorld}) << name;
            EXPECT_EQ(Cards(), 1) << name;
        }
}

TEST_F(WorldSelectScreenTest, TheRatingBoxStartsAtThreeWithTheFiveValuesOneToFiveAndSendsTheChosenValue)
{
    Listed({UserWorld("Reef", "")});
    WorldSelectScreen_OpenInMode(Screen(), 0, nullptr);
    WorldSelectScreen_AskRating(Screen(), nullptr);
    ASSERT_TRUE(Active(WidgetKit::GameObjectOf(m_Slider)));
    EXPECT_EQ(m_Slider->value, 3.0f);
    EXPECT_EQ(m_Slider->minValue, 1.0f);
    EXPECT_EQ(m_Slider->maxValue, 5.0f);
    EXPECT_EQ(m_SliderControl->numberOfSteps, 5);
    FloatCallback_Invoke(m_Slider->onConfirm, 4.0f, nullptr);
    RunFrame();
    EXPECT_EQ(PlatformCalls("Operation43"), 1u);
}

TEST_F(WorldSelectScreenTest, AProgressResetSetsTheListFlagsRedrawsAnOpenListAndTheRefreshRoutineReadsEveryCardAgain)
{
    auto* session = GameSessionStatics()->instance;
    auto* catalog = Add<ProgressionCatalog_Instance>(m_SessionObject, ProgressionCatalog_Class);
    catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), 0);
    catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 0);
    catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), 0);
    catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 0);
    session->progression = catalog;
    session->progress = NewPlayerProgress();
    ProgressionCatalog_InitProgress(catalog, session->progress, nullptr);
    WorldEntry_Instance* builtIn = Entry("Dunes", kBuiltInWorldsFolder, kWorldEntryLoaded);
    WorldEntry_Instance* own = Entry("Mine", m_WorldsFolder.c_str(), kWorldEntryLoaded);
    Listed({builtIn, own});
    session->mainWorlds = WidgetKit::NewList(&WorldEntry_Class);
    List_Add<WorldEntry_Instance*>(session->mainWorlds, builtIn);

    // Closed: the flags are set, nothing is drawn.
    WorldSelectScreen_OpenInMode(Screen(), 0, nullptr);
    GameObject_SetActive(WidgetKit::GameObjectOf(Screen()), 0, nullptr);
    WorldListView_SetFlags(m_Worlds.view, 0, 0, nullptr);
    const size_t details = PlatformCalls("BuildWorldTabRows");
    ProgressionCatalog_ResetProgress(catalog, session->progress, nullptr);
    EXPECT_EQ(m_Worlds.view->refreshRequests, 0);
    EXPECT_EQ(m_Worlds.view->refreshCards, 1);
    EXPECT_EQ(PlatformCalls("BuildWorldTabRows"), details) << "a closed list is not redrawn";

    // Open: the flags, then the list refreshed with its details drawn again for the same entry.
    WorldSelectScreen_OpenInMode(Screen(), 0, nullptr);
    WorldListView_SetFlags(m_Worlds.view, 0, 0, nullptr);
    const size_t before = PlatformCalls("BuildWorldTabRows");
    ProgressionCatalog_ResetProgress(catalog, session->progress, nullptr);
    EXPECT_EQ(m_Worlds.view->refreshCards, 1);
    EXPECT_EQ(PlatformCalls("BuildWorldTabRows"), before + 1) << "the shown entry's details are drawn again";
    EXPECT_EQ(Screen()->forceRefresh, 0);

    // The refresh routine: one location kind a step, a frame apart, then the list: every card is
    // read again from the platform (the built-in one first, the player's own a step later).
    const size_t previews = PlatformCalls("LoadWorldPreview");
    MonoBehaviour_StartCoroutine(session, GameSession_WorldListRefreshRoutine(session, 1, nullptr), nullptr);
    EXPECT_EQ(builtIn->state, kWorldEntryNotLoaded);
    EXPECT_EQ(own->state, kWorldEntryLoaded);
    for (int i = 0; i < 2 * kWorldListLocationKinds; ++i)
        RunFrame();
    EXPECT_EQ(PlatformCalls("LoadWorldPreview"), previews + 2);
    for (int i = 0; i < 3; ++i)
        RunFrame();
    EXPECT_EQ(builtIn->state, kWorldEntryLoaded) << "its preview came back";
    EXPECT_EQ(own->state, kWorldEntryLoaded);
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(WorldSelectScreenTest, TheQuietReadLeavesTheReadFlagAsItFoundItAndTheHubReadsOnlyAnOpenScreen)
{
    Listed({UserWorld("Reef", "")});
    EXPECT_EQ(MenuHub_GetSelectedWorld(nullptr, nullptr), nullptr) << "a closed screen";
    WorldSelectScreen_OpenInMode(Screen(), 0, nullptr);
    for (ManagedBool flag : {ManagedBool(0), ManagedBool(1)})
    {
        Screen()->readFlag = flag;
        EXPECT_EQ(WorldSelectScreen_GetSelectedWorldQuiet(Screen(), nullptr), m_Worlds.view->selectedWorld);
        EXPECT_EQ(Screen()->readFlag, flag);
    }
    EXPECT_EQ(MenuHub_GetSelectedWorld(nullptr, nullptr), m_Worlds.view->selectedWorld);
    // A hidden screen is the menus' return target, reopened when the menus come back.
    WorldSelectScreen_HideUntilReturn(Screen(), nullptr);
    EXPECT_FALSE(Active(WidgetKit::GameObjectOf(Screen())));
    EXPECT_EQ(MenuHubStatics()->returnTarget, WidgetKit::GameObjectOf(Screen()));
    MenuHub_OnGameStateChanged(m_Hub, 0, nullptr);
    EXPECT_TRUE(Active(WidgetKit::GameObjectOf(Screen())));
    EXPECT_EQ(MenuHubStatics()->returnTarget, nullptr);
    EXPECT_EQ(PlatformCalls("ListPlatformWorlds"), 1u) << "the reopening keeps the list";
}
