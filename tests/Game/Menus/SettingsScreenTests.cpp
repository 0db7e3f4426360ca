// The settings screen over the menu root and the controls: the resolution and option choosers
// wrapping both ways (an empty list keeps the label), closing with both switches stored (the
// hidden cloud one too, the second as it was stored), a key capture whose first back press only re-arms the back handler, a layout
// change rebuilding the rows with that layout's button names, rows rebinding their own actions
// with an unknown action among them, and the progress reset that asks first (a refusal changes
// nothing).
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/GameSessionRecords.h"
#include "Game/Core/Input/ControllerButtonMap.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/SettingsScreen.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Menus/MenuTestScene.h"

using namespace VexelEngine;
using ManagedTestText::Text;
using ManagedTestText::Utf8;

namespace
{
    constexpr int32_t kLetterK = 107;
    constexpr int32_t kEscape = 27;

    // The screen under the screens root, inactive: the music slider (its default control), the
    // choosers' labels with three resolutions and two option texts, the layout label, the back
    // button (its kit button the back handler, its navigation the second behaviour) and the
    // bindings list, a grid with its list builder over a row template of the action label and the
    // Primary and Secondary buttons. The controls are defined as the session's start-up does.
    class SettingsScreenTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            std::string document = "<texts language=\"English\">\n";
            for (const GameTextEntry& entry : kGameTexts)
                document += std::string("  <text key=\"") + entry.key + "\">" + entry.text + "</text>\n";
            LoadTextTable(document + "</texts>\n");
            ControlsManager_Init(nullptr, nullptr);
            RunFrame();

            GameObject_Instance* object = NewObject("Settings", m_Screens);
            GameObject_SetActive(object, 0, nullptr);
            m_Screen = Add<SettingsScreen_Instance>(object, SettingsScreen_Class);
            m_Screen->musicSlider = Add<KitSlider_Instance>(NewObject("Music", object), KitSlider_Class);
            m_Screen->resolutionLabel = Add<UILabel_Instance>(NewObject("Resolution", object), UILabel_Class);
            m_Screen->optionLabel = Add<UILabel_Instance>(NewObject("Option", object), UILabel_Class);
            m_Screen->layoutLabel = Add<UILabel_Instance>(NewObject("Layout", object), UILabel_Class);
            m_Screen->resolutions = NewManagedArray(ArrayClassOf(&Resolution_Class), 3);
            const Resolution sizes[3] = {{750, 1334, 60}, {1080, 1920, 60}, {1536, 2048, 60}};
            for (int32_t i = 0; i < 3; ++i)
                ArrayElement<Resolution>(m_Screen->resolutions, i) = sizes[i];
            m_Screen->optionTexts = NewManagedArray(ArrayClassOf(&::String_Class), 2);
            ArrayStoreReference(m_Screen->optionTexts, 0, Text("Low"));
            ArrayStoreReference(m_Screen->optionTexts, 1, Text("High"));
            GameObject_Instance* back = NewButton(kSettingsBackButton, object);
            m_Screen->backHandler = WidgetKit::FindComponent<Behaviour_Instance>(back, &KitButton_Class);
            m_BackNavigation = Nav(back);

            GameObject_Instance* list = NewObject("Bindings", object);
            Add<KitGrid_Instance>(list, KitGrid_Class);
            m_Screen->bindingsList = Add<UiListBuilder_Instance>(list, UiListBuilder_Class);
            GameObject_Instance* row = NewObject("Row", list);
            GameObject_Instance* action = NewObject("Action", row);
            Add<UILabel_Instance>(action, UILabel_Class);
            GameObject_Instance* primary = NewButton(kSettingsPrimaryButtonName, row);
            GameObject_Instance* secondary = NewButton(kSettingsSecondaryButtonName, row);
            m_Screen->bindingsList->rowTemplate = row;
            const std::pair<const char*, GameObject_Instance*> bound[3] = {
                {kSettingsRowActionKey, action}, {kSettingsRowPrimaryKey, CaptionObject(primary)}, {kSettingsRowSecondaryKey, CaptionObject(secondary)}};
            m_Screen->bindingsList->bindings = NewManagedArray(ArrayClassOf(&ListBinding_Class), 3);
            for (int32_t i = 0; i < 3; ++i)
            {
                auto* binding = static_cast<ListBinding_Instance*>(NewManagedObject(&ListBinding_Class));
                ListBinding_ctor(binding, nullptr);
                binding->key = Text(bound[i].first);
                binding->target = bound[i].second;
                ArrayStoreReference(m_Screen->bindingsList->bindings, i, binding);
            }
            m_Hub->settingsScreen = m_Screen;
            TakeStandInCalls();
        }
        void TearDown() override
        {
            if (WidgetKit::Alive(m_SessionObject))
                Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
            GameSessionStatics()->instance = nullptr;
            TakeStandInCalls();
            MenuSceneTest::TearDown();
        }

        static GameObject_Instance* CaptionObject(GameObject_Instance* button)
        {
            return WidgetKit::GameObjectOf(Transform_GetChild(WidgetKit::TransformOf(button), 0, nullptr));
        }

        void Open()
        {
            MenuScreen_Show(m_Screen);
            RunFrame();
        }

        // A frame with the key pressed or released on the input manager.
        void Key(int32_t code, bool down)
        {
            m_Input->NewInputFrame();
            m_Input->SetKeyState(code, down);
            m_Input->ProcessInput();
            RunFrame();
        }

        Transform_Instance* Rows() { return WidgetKit::TransformOf(WidgetKit::GameObjectOf(m_Screen->bindingsList)); }
        int32_t RowCount() { return Transform_get_childCount(Rows(), nullptr); }
        GameObject_Instance* RowButton(int32_t row, const char* name)
        {
            Transform_Instance* found = Transform_Find(Transform_GetChild(Rows(), row, nullptr), Text(name), nullptr);
            return found != nullptr ? WidgetKit::GameObjectOf(found) : nullptr;
        }
        static int32_t Row(const char* action)
        {
            for (int32_t i = 0; i < kSettingsActionCount; ++i)
                if (Utf8(ArrayElement<ManagedString*>(SettingsScreenStatics()->actionNames, i)) == action)
                    return i;
            return -1;
        }
        static std::string Binding(const char* action, int32_t slot) { return Utf8(InputBinder_GetBindingText(nullptr, Text(action), slot, nullptr)); }
        static bool Enabled(Behaviour_Instance* behaviour) { return Behaviour_get_enabled(behaviour, nullptr) != 0; }

        // A session with a progression catalog and a record at the level.
        void AddSession(int32_t level)
        {
            m_SessionObject = NewObject("Session", nullptr);
            m_Session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            auto* catalog = Add<ProgressionCatalog_Instance>(m_SessionObject, ProgressionCatalog_Class);
            m_Session->progression = catalog;
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            m_Session->progress = NewPlayerProgress();
            ProgressionCatalog_InitProgress(catalog, m_Session->progress, nullptr);
            m_Session->progress->level = level;
        }

        SettingsScreen_Instance* m_Screen = nullptr;
        KitKeyNavigation_Instance* m_BackNavigation = nullptr;
        GameObject_Instance* m_SessionObject = nullptr;
        GameSession_Instance* m_Session = nullptr;
    };
}

TEST_F(SettingsScreenTest, TheChoosersWrapBothWaysAndMarkTheirChange)
{
    Open();
    struct Case
    {
        bool resolution;
        int32_t start;
        bool next;
        int32_t index;
        const char* label;
    };
    const Case cases[] = {
        {true, 0, false, 2, "1536 x 2048"},  // previous on the first: the last
        {true, -1, false, 2, "1536 x 2048"}, // no resolution matched yet: the last too
        {true, 2, true, 0, "750 x 1334"},    // next on the last: the first
        {true, 0, true, 1, "1080 x 1920"},
        {false, 0, false, 1, "High"},
        {false, 1, true, 0, "Low"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.label) + (c.next ? " next" : " previous"));
        m_Screen->resolutionChanged = m_Screen->optionChanged = 0;
        if (c.resolution)
        {
            m_Screen->resolutionIndex = c.start;
            c.next ? SettingsScreen_NextResolution(m_Screen, nullptr) : SettingsScreen_PreviousResolution(m_Screen, nullptr);
            EXPECT_EQ(m_Screen->resolutionIndex, c.index);
            EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->resolutionLabel, nullptr)), c.label);
            EXPECT_EQ(m_Screen->resolutionChanged, 1);
        }
        else
        {
            m_Screen->optionIndex = c.start;
            c.next ? SettingsScreen_NextOption(m_Screen, nullptr) : SettingsScreen_PreviousOption(m_Screen, nullptr);
            EXPECT_EQ(m_Screen->optionIndex, c.index);
            EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->optionLabel, nullptr)), c.label);
            EXPECT_EQ(m_Screen->optionChanged, 1);
        }
    }
    // Without option texts next only counts up; the label keeps its text and nothing is raised.
    m_Screen->optionTexts = NewManagedArray(ArrayClassOf(&::String_Class), 0);
    m_Screen->optionIndex = 0;
    SettingsScreen_NextOption(m_Screen, nullptr);
    EXPECT_EQ(m_Screen->optionIndex, 1);
    EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->optionLabel, nullptr)), "Low");
    EXPECT_EQ(LoggedWith(kSettingsNoEntryLog).size(), 1u);
}

TEST_F(SettingsScreenTest, ClosingStoresBothSwitchesAndTheSecondOneOpensAsStored)
{
    SaveData_Init(nullptr, nullptr);
    SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
    SaveData_SetInt(nullptr, Text(kSaveKeyVSyncOff), 1, nullptr);
    GameObject_Instance* object = WidgetKit::GameObjectOf(m_Screen);
    m_Screen->cloudToggle = Add<KitToggle_Instance>(NewObject("Cloud", object), KitToggle_Class);
    m_Screen->secondToggle = Add<KitToggle_Instance>(NewObject("Second", object), KitToggle_Class);
    Open();
    // No platform services: no cloud storage, so its switch is hidden.
    EXPECT_FALSE(Active(WidgetKit::GameObjectOf(m_Screen->cloudToggle)));
    EXPECT_EQ(KitToggle_get_value(m_Screen->secondToggle, nullptr), 1) << "the stored second switch";
    KitToggle_set_value(m_Screen->cloudToggle, 1, nullptr);
    SettingsScreen_Close(m_Screen, nullptr);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text(kSaveKeySkipCloudLoad), 0, nullptr), 1) << "the hidden switch is stored all the same";
    EXPECT_EQ(SaveData_GetInt(nullptr, Text(kSaveKeyVSyncOff), 0, nullptr), 1) << "opening and closing keeps the second switch";
    EXPECT_FALSE(Active(object));
    EXPECT_TRUE(Stack().empty() || Stack().back() != m_Screen);
    EXPECT_EQ(TakeStandInCalls(), std::vector<std::string>{"MenuHub.SettingsClosedRoutine"});
}

TEST_F(SettingsScreenTest, AfterAKeyCaptureTheFirstBackPressOnlyArmsTheBackHandlerAgain)
{
    Open();
    ASSERT_EQ(RowCount(), kSettingsActionCount);
    const int32_t row = Row("SteerLeft");
    GameObject_Instance* button = RowButton(row, kSettingsPrimaryButtonName);
    ASSERT_NE(button, nullptr);
    SettingsScreen_RebindPrimary(m_Screen, button, nullptr);
    EXPECT_FALSE(Enabled(m_Screen->backHandler));
    EXPECT_FALSE(Enabled(m_BackNavigation)) << "the second behaviour on the back handler's object";
    EXPECT_EQ(Caption(button), kSettingsWaitingText);
    Key(kLetterK, true);
    Key(kLetterK, false);
    RunFrame();
    const std::string key = Utf8(InputBinder_KeyName(nullptr, kLetterK, nullptr));
    EXPECT_EQ(Binding("SteerLeft", 1), key);
    EXPECT_EQ(key, "LetterK");
    EXPECT_EQ(Caption(button), "K") << "a letter key shows its letter";
    EXPECT_EQ(m_Screen->captureGuard, 1);
    EXPECT_FALSE(Enabled(m_Screen->backHandler)) << "the capture's end leaves the back key off";

    // The first back press: the back handler is off as it comes, so the screen stays.
    Key(kEscape, true);
    Key(kEscape, false);
    EXPECT_EQ(m_Screen->captureGuard, 0);
    EXPECT_FALSE(Enabled(m_Screen->backHandler));
    EXPECT_EQ(LoggedWith(kSettingsGuardLog).size(), 1u);
    RunFrame();
    EXPECT_FALSE(Enabled(m_Screen->backHandler));
    RunFrame();
    EXPECT_TRUE(Enabled(m_Screen->backHandler)) << "two frames later the back key leaves again";
    EXPECT_TRUE(Enabled(m_BackNavigation));
    ASSERT_FALSE(Stack().empty());
    EXPECT_EQ(Stack().back(), m_Screen);
    EXPECT_TRUE(Active(WidgetKit::GameObjectOf(m_Screen)));
    // A later back press finds no guard: nothing to re-arm.
    Key(kEscape, true);
    Key(kEscape, false);
    EXPECT_EQ(LoggedWith(kSettingsGuardLog).size(), 1u);
}

TEST_F(SettingsScreenTest, ALayoutChangeRebuildsTheRowsWithTheLayoutsButtonNames)
{
    Open();
    const int32_t row = Row("CraftAction");
    ASSERT_EQ(Caption(RowButton(row, kSettingsSecondaryButtonName)), "Not set");
    ManagedArray* keys = ControllerButtonMap_GetLayoutKeys(nullptr, nullptr);
    int32_t builtIn = -1;
    for (int32_t i = 0; i < keys->GetLength(); ++i)
        if (Utf8(ArrayElement<ManagedString*>(keys, i)) == kBuiltInLayoutKey)
            builtIn = i;
    ASSERT_GT(builtIn, 0);
    struct Case
    {
        int32_t layout;
        std::string craftSecondary;
        std::string label;
    };
    // The built-in layout's action button is its A button (Gamepad_Button14, code 344).
    const Case cases[] = {{builtIn, kBuiltInButtonNames[0], kBuiltInLayoutName},
                          {0, "Not set", Utf8(InputBinder_KeyName(nullptr, 0, nullptr))}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject_Instance* before = RowButton(row, kSettingsSecondaryButtonName);
        SettingsScreen_SetLayoutIndex(m_Screen, c.layout, nullptr);
        ASSERT_EQ(RowCount(), kSettingsActionCount);
        GameObject_Instance* after = RowButton(row, kSettingsSecondaryButtonName);
        EXPECT_NE(after, before) << "the rows are built again";
        EXPECT_EQ(Caption(after), c.craftSecondary);
        EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->layoutLabel, nullptr)), c.label);
        EXPECT_EQ(m_Screen->layoutIndex, c.layout);
    }
}

// The rows and the controller line show the text table's names of keys and controllers: an
// unbound slot "Not set", an arrow key in words, a letter key its letter, a name the table lacks
// as the binder gives it, and no controller in words rather than the binder's no-key name.
TEST_F(SettingsScreenTest, KeyAndControllerNamesComeFromTheTextTable)
{
    m_Screen->controllerNameLabel = Add<UILabel_Instance>(NewObject("Controller", WidgetKit::GameObjectOf(m_Screen)), UILabel_Class);
    Open();
    const struct
    {
        const char* action;
        const char* button;
        std::string caption;
    } cases[] = {
        {"SteerLeft", kSettingsPrimaryButtonName, "Left arrow"},
        {"SteerLeft", kSettingsSecondaryButtonName, "Not set"},
        {"CraftAction", kSettingsPrimaryButtonName, "Space"},
        {"CraftAction", kSettingsSecondaryButtonName, "Not set"},
        {"CraftSecond", kSettingsPrimaryButtonName, "F"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " " + c.button);
        EXPECT_EQ(Caption(RowButton(Row(c.action), c.button)), c.caption) << "bound to " << Binding(c.action, c.button == kSettingsPrimaryButtonName ? 1 : 2);
    }
    SettingsScreen_UpdateControllerName(m_Screen, nullptr);
    EXPECT_EQ(Utf8(UILabel_get_text(m_Screen->controllerNameLabel, nullptr)), "Controller: None connected");
}

TEST_F(SettingsScreenTest, WithAnUnknownActionBetweenKnownOnesEveryRowRebindsItsOwnAction)
{
    // Position 2 (the menu press) names an action the binder does not know: it gets no row.
    ArrayStoreReference(SettingsScreenStatics()->actionNames, 1, Text("NoSuchAction"));
    Open();
    ASSERT_EQ(RowCount(), kSettingsActionCount - 1);
    for (int32_t row = 0; row < RowCount(); ++row)
    {
        const int32_t position = row == 0 ? 0 : row + 1;
        ManagedString* action = ArrayElement<ManagedString*>(SettingsScreenStatics()->actionNames, position);
        SCOPED_TRACE(Utf8(action));
        for (const char* name : {kSettingsPrimaryButtonName, kSettingsSecondaryButtonName})
        {
            const int32_t slot = name == kSettingsPrimaryButtonName ? 1 : 2;
            SettingsScreen_Rebind(m_Screen, RowButton(row, name), slot, nullptr);
            InputBinder_Statics* binder = InputBinderStatics();
            EXPECT_EQ(binder->listening, 1);
            EXPECT_EQ(binder->listenedBinding, InputBinder_FindBinding(nullptr, action, nullptr));
            EXPECT_EQ(binder->listenedSlot, slot);
            // Only the back action's row (the other menu action has none) keeps the mouse button out.
            bool excluded = false;
            for (int32_t i = 0; i < List_get_Count(binder->excludedKeys); ++i)
                excluded = excluded || List_get_Item<int32_t>(binder->excludedKeys, i) == kSettingsMouseButtonKey;
            EXPECT_EQ(excluded, Utf8(action) == "ScreenHold");
            binder->listening = 0;
            binder->listenedSlot = 0;
            RunFrame();
        }
    }
}

TEST_F(SettingsScreenTest, ResettingProgressAsksFirstAndARefusalChangesNothing)
{
    AddSession(7);
    // A loaded built-in world in the session's main list: the world-list refresh marks it to be read again.
    WorldEntry_Instance* entry = NewWorldEntry();
    entry->location->fileName = Text("Dunes");
    entry->location->folder = Text(kBuiltInWorldsFolder);
    m_Session->mainWorlds = WidgetKit::NewList(&WorldEntry_Class);
    List_Add<WorldEntry_Instance*>(m_Session->mainWorlds, entry);
    Open();
    for (bool yes : {false, true})
    {
        SCOPED_TRACE(yes ? "yes" : "no");
        entry->state = kWorldEntryLoaded;
        SettingsScreen_AskResetProgress(m_Screen, nullptr);
        EXPECT_EQ(m_Session->progress->level, 7) << "nothing before the answer";
        ASSERT_TRUE(Active(WidgetKit::GameObjectOf(m_Box)));
        EXPECT_EQ(Utf8(UILabel_get_text(m_Box->titleLabel, nullptr)), "Reset progress");
        yes ? MessageBox_OnButtonA(m_Box, nullptr, nullptr) : MessageBox_OnButtonB(m_Box, nullptr, nullptr);
        RunFrame();
        EXPECT_EQ(m_Session->progress->level, yes ? 1 : 7);
        EXPECT_EQ(entry->state, yes ? kWorldEntryNotLoaded : kWorldEntryLoaded) << "the session's world-list refresh runs after a reset only";
        EXPECT_EQ(TakeStandInCalls(), std::vector<std::string>{});
    }
}
