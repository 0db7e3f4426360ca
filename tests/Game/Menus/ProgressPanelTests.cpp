// The progress panel over a small progression: the level line and its pips (defaults without a
// session or craft, the next level's cost, none at level 25), the goal rows (placeholder, done,
// numbers over runs and during a run, an empty slot, a world without goals), the item slots, the
// first opening and a run's opening, the goal animation (nothing done, no craft, two pips into a
// level-up whose unlocks are presented one by one with each 2D picture written as PNG and read
// back), the pip transfer's faults, a goal-row click and the results sequence's two calls.
#include <ftw.h>
#include <png.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/WebPageBridge.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/ShareMenuScreen.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Menus/MenuTestScene.h"

using namespace VexelEngine;
using ManagedTestText::Text;
using ManagedTestText::Utf8;

namespace
{
    using Lines = std::vector<std::string>;
    // A wait ends on the first frame past it: times read in frames of 0.05 s are late by up to two.
    constexpr double kFrameSlack = 0.11;

    std::string g_PanelDataFolder;
    ManagedString* PanelDataPath() { return StringFromUtf8(g_PanelDataFolder.c_str()); }

    // The PNG's size and its first pixel as RGBA; false when the file is no PNG.
    bool DecodePanelPicture(const std::string& path, int& width, int& height, std::vector<int>& first)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        image.format = PNG_FORMAT_RGBA;
        width = int(image.width);
        height = int(image.height);
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            return false;
        first = {pixels[0], pixels[1], pixels[2], pixels[3]};
        return true;
    }

    std::string FileBytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    Object_Instance* SolidTexture(int32_t width, int32_t height, Color color)
    {
        auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
        Texture2D_ctor_Format(texture, width, height, 4, 0, nullptr);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                Texture2D_SetPixel(texture, x, y, color, nullptr);
        Texture2D_Apply_Default(texture, nullptr);
        return texture;
    }

    // Levels: step 0 (level 1 to 2) costs 2 and unlocks items 5, 6 (no definition), 7 and 9; step 1
    // costs 3; the others 4. Item 5's picture is a red 2x2 texture, item 7's a blue 4x1 one, item 9's
    // an object that is no texture. Goals: 0 landings over runs (target 5, two pips), 1 clean
    // landings in one run (target 2, one pip), 2 an over-runs goal of three pips.
    class ProgressPanelTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            char pattern[] = "/tmp/vexel-progress-panel-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            g_PanelDataFolder = pattern;
            m_DataPath = VEXEL_ICALL(Application_get_persistentDataPath);
            RegisterInternalCallDouble<InternalCalls::Application_get_persistentDataPath>(&PanelDataPath);
            BuildPanel();
        }
        void TearDown() override
        {
            for (GameObject_Instance* holder : {m_SessionObject, m_Templates})
                if (WidgetKit::Alive(holder))
                    Object_DestroyImmediate(nullptr, holder, nullptr);
            while (GameObject_Instance* bridge = GameObject_Find(nullptr, Text(kWebPageBridgeName), nullptr))
                Object_DestroyImmediate(nullptr, bridge, nullptr);
            if (m_DataPath != nullptr)
                RegisterInternalCallDouble<InternalCalls::Application_get_persistentDataPath>(m_DataPath);
            nftw(g_PanelDataFolder.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 8, FTW_DEPTH | FTW_PHYS);
            MenuSceneTest::TearDown();
        }

        // The panel's scene under the screens root: level label, level pips, the max-level object,
        // the goal rows' grid with row 0 (label, pips, message target), the slot markers with their
        // icons, the next button and the unlock popup; the pip template (a sprite and a fill
        // toggle) waits under an inactive holder.
        void BuildPanel()
        {
            GameObject_Instance* object = NewObject("ProgressPanel", m_Screens);
            m_Panel = Add<ProgressPanel_Instance>(object, ProgressPanel_Class);
            m_Level = Add<UILabel_Instance>(NewObject(kProgressLevelLabelName, object), UILabel_Class);
            m_Panel->levelPips = NewObject("LevelPips", object);
            Add<KitGrid_Instance>(m_Panel->levelPips, KitGrid_Class);
            m_Panel->maxLevelObject = NewObject("MaxLevel", object);
            GameObject_Instance* grid = NewObject("GoalRows", object);
            m_Panel->goalRowsGrid = Add<KitGrid_Instance>(grid, KitGrid_Class);
            GameObject_Instance* row = NewObject("GoalRow0", grid);
            Add<UILabel_Instance>(NewObject(kProgressRowLabelName, row), UILabel_Class);
            Add<KitGrid_Instance>(NewObject(kProgressRowPipsName, row), KitGrid_Class);
            GameObject_Instance* notify = NewObject("Notify", row);
            KitEventListener_Get(nullptr, notify, nullptr);
            m_Panel->goalRowPrefab = row;
            for (int32_t i = 0; i < 3; ++i)
            {
                GameObject_Instance* marker = NewObject(("ItemSlot" + std::to_string(i)).c_str(), object);
                Add<KitSprite_Instance>(NewObject(kProgressMarkerIconName, marker), KitSprite_Class);
            }
            m_Panel->nextButton = NewButton("NextUnlock", object);
            m_Popup = NewObject(kProgressUnlockPopupName, object);
            m_Picture = Add<KitTextureWidget_Instance>(NewObject(kProgressUnlockPictureName, m_Popup), KitTextureWidget_Class);
            m_Title = Add<UILabel_Instance>(NewObject(kProgressUnlockTitleName, m_Popup), UILabel_Class);
            Add<UILabel_Instance>(NewObject(kProgressUnlockDescriptionName, m_Popup), UILabel_Class);

            m_Templates = NewObject("Templates", nullptr);
            GameObject_SetActive(m_Templates, 0, nullptr);
            GameObject_Instance* pip = NewObject("PipTemplate", m_Templates);
            Add<KitSprite_Instance>(pip, KitSprite_Class);
            GameObject_Instance* fill = NewObject(kProgressPipFillName, pip);
            auto* toggle = Add<KitToggle_Instance>(fill, KitToggle_Class);
            toggle->activeSprite = Add<KitSprite_Instance>(fill, KitSprite_Class);
            m_Panel->pipPrefab = pip;
        }

        // A session with the catalog, a record at level 1 and, when asked, a craft.
        void AddSession(bool craft = true)
        {
            m_SessionObject = NewObject("Session", nullptr);
            m_Session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            m_Catalog = Add<ProgressionCatalog_Instance>(m_SessionObject, ProgressionCatalog_Class);
            m_Session->progression = m_Catalog;
            m_Catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), 24);
            ArrayStoreReference(m_Catalog->levels, 0, NewLevelEntry({5, 6, 7, 9}, 2));
            ArrayStoreReference(m_Catalog->levels, 1, NewLevelEntry({}, 3));
            for (int32_t i = 2; i < 24; ++i)
                ArrayStoreReference(m_Catalog->levels, i, NewLevelEntry({}, 4));
            m_Catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 3);
            ArrayStoreReference(m_Catalog->goals, 0, NewGoalDefinition(kStatLandings, true, 5, 2));
            ArrayStoreReference(m_Catalog->goals, 1, NewGoalDefinition(kStatCleanLandings, false, 2, 1));
            ArrayStoreReference(m_Catalog->goals, 2, NewGoalDefinition(kStatLandings, true, 9, 3));
            m_Catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), kProgressionItemCount - 2);
            int32_t position = 0;
            for (int32_t item = 1; item < kProgressionItemCount; ++item)
                if (item != 6)
                {
                    ItemDefinition_Instance* definition = NewItemDefinition(item);
                    if (item == 5)
                        definition->asset = SolidTexture(2, 2, Color{1.0f, 0.0f, 0.0f, 1.0f});
                    if (item == 7)
                        definition->asset = SolidTexture(4, 1, Color{0.0f, 0.0f, 1.0f, 1.0f});
                    if (item == 9)
                        definition->asset = m_SessionObject;
                    ArrayStoreReference(m_Catalog->items, position++, definition);
                }
            m_Catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 2);
            ArrayStoreReference(m_Catalog->loadoutOptions, 0, NewLoadoutOption("icon-wings", 5, 0));
            ArrayStoreReference(m_Catalog->loadoutOptions, 1, NewLoadoutOption("icon-fuel", 7, 0));
            LoadGoalTexts();
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            m_Record = NewPlayerProgress();
            ProgressionCatalog_InitProgress(m_Catalog, m_Record, nullptr);
            m_Session->progress = m_Record;
            SetSlots({0, 1, -1});
            if (craft)
                m_Session->craft = WidgetKit::TransformOf(NewObject("Craft", m_SessionObject));
            // A main world with goals.
            GameSession_GetInstance(nullptr, nullptr);
            GameSessionStatics()->builtInWorldsFolder = Text("BuiltIn");
            WorldEntry_Instance* entry = NewWorldEntry();
            entry->location->folder = Text("BuiltIn/Main");
            entry->hasLeaderboard = 1;
            m_Session->currentEntry = entry;
            TakeGameTestEvents();
        }

        static std::string ItemTexts(int32_t item, const char* title)
        {
            const std::string name = Utf8(ProgressionItemName(item));
            return "  <text key=\"" + name + "\">" + title + "</text>\n  <text key=\"" + name + ".about\">About " + title + "</text>\n";
        }
        // The goal texts the catalog formats with the target, and the unlocked items' titles.
        void LoadGoalTexts()
        {
            if (m_TextResources != nullptr)
                return;
            const std::string document = std::string("<texts language=\"English\">\n") + "  <text key=\"" + Utf8(ProgressStatName(kStatLandings)) +
                                         kGoalTextSlotSuffix + "\">Land {0} times</text>\n" + "  <text key=\"" + Utf8(ProgressStatName(kStatCleanLandings)) +
                                         kGoalTextRunSuffix + "\">Land cleanly {0} times in a run</text>\n" + ItemTexts(5, "First slot") + ItemTexts(7, "Second slot") +
                                         ItemTexts(9, "Ninth item") + "</texts>\n";
            LoadTextTable(document);
        }

        void SetSlots(std::initializer_list<int32_t> goals)
        {
            int32_t i = 0;
            for (int32_t goal : goals)
                ArrayElement<int32_t>(m_Record->goalSlots, i++) = goal;
        }
        void MarkDone(int32_t goal) { ArrayElement<ManagedBool>(m_Record->goalDone, goal) = 1; }
        void Unlock(int32_t item) { ArrayElement<ManagedBool>(m_Record->unlocked, item) = 1; }

        // Opens the panel and runs the frame whose routine fills the level and goals.
        void Open()
        {
            GameObject_SetActive(WidgetKit::GameObjectOf(m_Panel), 1, nullptr);
            ProgressPanel_Open(m_Panel, nullptr);
            RunFrame();
            RunFrame();
        }

        GameObject_Instance* Row(int32_t i) { return ArrayElement<GameObject_Instance*>(m_Panel->goalRows, i); }
        static GameObject_Instance* ChildNamed(GameObject_Instance* parent, const char* name)
        {
            Transform_Instance* found = Transform_Find(WidgetKit::TransformOf(parent), Text(name), nullptr);
            return found != nullptr ? WidgetKit::GameObjectOf(found) : nullptr;
        }
        static std::string LabelOf(GameObject_Instance* object)
        {
            auto* label = WidgetKit::FindComponent<UILabel_Instance>(object, &UILabel_Class);
            return label != nullptr ? Utf8(UILabel_get_text(label, nullptr)) : "<no label>";
        }
        std::string RowText(int32_t i) { return LabelOf(ChildNamed(Row(i), kProgressRowLabelName)); }
        // A container's pips as their fill states ("x" filled, "." empty), in child order; each
        // pip must carry its name (the prefix and its index); a hidden container draws none.
        static std::string Pips(GameObject_Instance* container, const std::string& prefix = kProgressPipPrefix)
        {
            if (!Active(container))
                return "";
            std::string pips;
            Transform_Instance* transform = WidgetKit::TransformOf(container);
            for (int32_t j = 0; j < Transform_get_childCount(transform, nullptr); ++j)
            {
                GameObject_Instance* pip = WidgetKit::GameObjectOf(Transform_GetChild(transform, j, nullptr));
                if (Utf8(Object_get_name(pip, nullptr)) != prefix + std::to_string(j))
                    return "misnamed " + Utf8(Object_get_name(pip, nullptr));
                auto* fill = WidgetKit::FindComponent<KitToggle_Instance>(ChildNamed(pip, kProgressPipFillName), &KitToggle_Class);
                pips += fill != nullptr && KitToggle_get_value(fill, nullptr) != 0 ? "x" : ".";
            }
            return pips;
        }
        std::string RowPips(int32_t i) { return Pips(ChildNamed(Row(i), kProgressRowPipsName), ""); }
        static void Click(GameObject_Instance* object) { GameObject_SendMessage(object, Text(WidgetKit::kClickMessage), nullptr, SendMessageOptions_RequireReceiver, nullptr); }
        std::string LevelText() { return Utf8(UILabel_get_text(m_Level, nullptr)); }
        std::string SharePath() { return g_PanelDataFolder + kShareImageFileName; }

        // Runs frames of the step until the condition holds; answers the seconds that took.
        double RunUntil(const std::function<bool()>& condition, double step = 0.05, double limit = 10.0)
        {
            double elapsed = 0.0;
            while (!condition() && elapsed < limit)
            {
                RunFrame(step);
                elapsed += step;
            }
            return elapsed;
        }
        // Runs frames of the step while the goal animation runs; answers the seconds that took.
        double RunWhileAnimating(double step = 0.05, double limit = 60.0)
        {
            double elapsed = 0.0;
            while (ProgressPanelStatics()->goalAnimationRunning != 0 && elapsed < limit)
            {
                RunFrame(step);
                elapsed += step;
            }
            return elapsed;
        }

        InternalCalls::Application_get_persistentDataPath::Type m_DataPath = nullptr;
        ProgressPanel_Instance* m_Panel = nullptr;
        UILabel_Instance* m_Level = nullptr;
        GameObject_Instance* m_Popup = nullptr;
        KitTextureWidget_Instance* m_Picture = nullptr;
        UILabel_Instance* m_Title = nullptr;
        GameObject_Instance* m_Templates = nullptr;
        GameObject_Instance* m_SessionObject = nullptr;
        GameSession_Instance* m_Session = nullptr;
        ProgressionCatalog_Instance* m_Catalog = nullptr;
        PlayerProgress_Instance* m_Record = nullptr;
    };
}

TEST_F(ProgressPanelTest, TheLevelLineAndItsPipsFollowTheRecord)
{
    struct Case
    {
        const char* name;
        bool session;
        bool craft;
        int32_t level;
        int32_t banked;
        const char* text;
        const char* pips;
        bool maxShown;
    };
    const Case cases[] = {
        {"no session: the default text and the default five pips, two filled", false, false, 1, 0, "Level", "xx...", false},
        {"no craft: the level, the default pips", true, false, 2, 1, "Level 2 / 25", "xx...", false},
        {"the cost of the next level, the credited goals filled", true, true, 2, 1, "Level 2 / 25", "x..", false},
        {"a level whose step has no entry costs one pip", true, true, 24, 0, "Level 24 / 25", ".", false},
        {"at level 25 no pips, the max-level object", true, true, 25, 0, "Level 25", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.session)
        {
            AddSession(c.craft);
            m_Record->level = c.level;
            m_Record->bankedPoints = c.banked;
            if (c.level == 24)
                ArrayStoreReference(m_Catalog->levels, 23, nullptr);
        }
        MenuSetActive(m_Panel->levelPips, true);
        MenuSetActive(m_Panel->maxLevelObject, true);
        ProgressPanel_UpdateLevel(m_Panel, m_Session, nullptr);
        EXPECT_EQ(LevelText(), c.text);
        EXPECT_EQ(Pips(m_Panel->levelPips), c.pips);
        EXPECT_EQ(Active(m_Panel->levelPips), !c.maxShown);
        EXPECT_EQ(Active(m_Panel->maxLevelObject), c.maxShown || !c.session);
        EXPECT_EQ(LoggedWith(kProgressNoPipsPrefix).size(), c.maxShown ? 1u : 0u) << "a hidden container draws nothing and says so";
        // Drawn again, the old pips are gone at once.
        ProgressPanel_UpdateLevel(m_Panel, m_Session, nullptr);
        EXPECT_EQ(Pips(m_Panel->levelPips), c.pips);
        if (m_SessionObject != nullptr)
        {
            Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
            m_SessionObject = nullptr;
            m_Session = nullptr;
            GameSessionStatics()->instance = nullptr;
        }
    }
}

TEST_F(ProgressPanelTest, ALevelOfManyPointsNarrowsItsPipsToOneCentredLine)
{
    AddSession(true);
    m_Record->level = 2;
    auto* grid = WidgetKit::FindComponent<KitGrid_Instance>(m_Panel->levelPips, &KitGrid_Class);
    ASSERT_NE(grid, nullptr);
    grid->centered = 1;
    LevelEntry_Instance* next = ArrayElement<LevelEntry_Instance*>(m_Catalog->levels, 1);
    ASSERT_NE(next, nullptr);
    struct Case
    {
        int32_t cost;
        float cell;
    };
    // A few pips keep whole cells; a hundred share the line's width.
    for (const Case& c : {Case{3, kProgressLevelPipCell}, Case{100, kProgressLevelPipsWidth / 100.0f}, Case{2, kProgressLevelPipCell}})
    {
        SCOPED_TRACE(c.cost);
        next->cost = c.cost;
        MenuSetActive(m_Panel->levelPips, true);
        ProgressPanel_UpdateLevel(m_Panel, m_Session, nullptr);
        Transform_Instance* line = WidgetKit::TransformOf(m_Panel->levelPips);
        ASSERT_EQ(Transform_get_childCount(line, nullptr), c.cost);
        const float first = Transform_get_localPosition(Transform_GetChild(line, 0, nullptr), nullptr).x;
        const float last = Transform_get_localPosition(Transform_GetChild(line, c.cost - 1, nullptr), nullptr).x;
        EXPECT_NEAR(last - first, c.cell * float(c.cost - 1), 1e-3f);
        EXPECT_NEAR(first, -last, 1e-3f) << "centred on the line";
        EXPECT_LE(last - first, kProgressLevelPipsWidth);
    }
}

TEST_F(ProgressPanelTest, TheGoalRowsShowThePlaceholderTheirGoalsOrNothing)
{
    // Without a session: three placeholder rows of two pips, the level line's default.
    Open();
    ASSERT_TRUE(WidgetKit::Alive(Row(1)));
    ASSERT_TRUE(WidgetKit::Alive(Row(2)));
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Active(Row(i))) << i;
        EXPECT_EQ(RowText(i), kProgressGoalPlaceholder) << i;
        EXPECT_EQ(RowPips(i), "..") << i;
    }
    EXPECT_EQ(LevelText(), kProgressLevelDefault);

    AddSession();
    ArrayElement<int64_t>(m_Record->goalSlotProgress, 0) = 3;
    ArrayElement<int64_t>(m_Record->eventCounts, kStatCleanLandings) = 1;
    const std::string land = "Land 5 times";
    const std::string clean = "Land cleanly 2 times in a run";
    struct Case
    {
        const char* name;
        int32_t state;
        bool doneFirst;
        std::string row0;
        std::string row1;
    };
    const Case cases[] = {
        {"in the menus a one-run goal shows no numbers", 0, false, land + " (3/5)", clean},
        {"during a run it shows them", 1, false, land + " (3/5)", clean + " (1/2)"},
        {"a done goal shows the done text", 0, true, kProgressGoalDone, clean},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Session->state = c.state;
        if (c.doneFirst)
            MarkDone(0);
        ProgressPanel_UpdateGoals(m_Panel, nullptr);
        EXPECT_EQ(RowText(0), c.row0);
        EXPECT_EQ(RowText(1), c.row1);
        EXPECT_EQ(RowPips(0), "..") << "goal 0 is worth two pips";
        EXPECT_EQ(RowPips(1), ".") << "goal 1 is worth one";
        EXPECT_FALSE(Active(Row(2))) << "an empty slot has no row";
    }
    // A world without goals hides every row; so does level 25.
    m_Session->currentEntry->hasLeaderboard = 0;
    ProgressPanel_UpdateGoals(m_Panel, nullptr);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Active(Row(i))) << i;
    m_Session->currentEntry->hasLeaderboard = 1;
    m_Record->level = 25;
    ProgressPanel_UpdateGoals(m_Panel, nullptr);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Active(Row(i))) << i;
    EXPECT_TRUE(LoggedWith(kProgressNoLabel).empty());
}

TEST_F(ProgressPanelTest, TheFirstOpeningSetsUpOnceAndARunHidesTheNextButton)
{
    AddSession();
    m_Session->state = 1;
    GameObject_SetActive(WidgetKit::GameObjectOf(m_Panel), 1, nullptr);
    ProgressPanel_Open(m_Panel, nullptr);
    EXPECT_EQ(Stack().back(), m_Panel);
    EXPECT_FALSE(Active(m_Panel->nextButton));
    EXPECT_NE(LevelText(), "Level 1 / 25") << "the level waits one frame";
    RunFrame();
    RunFrame();
    EXPECT_EQ(LevelText(), "Level 1 / 25");
    EXPECT_EQ(Pips(m_Panel->levelPips), "..");
    // A second opening makes no more rows; the next button's handler was added once.
    ProgressPanel_Open(m_Panel, nullptr);
    RunFrame();
    RunFrame();
    EXPECT_EQ(Transform_get_childCount(WidgetKit::TransformOf(m_Panel->goalRowsGrid), nullptr), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        GameObject_Instance* marker = ArrayElement<GameObject_Instance*>(m_Panel->slotMarkers, i);
        ASSERT_TRUE(WidgetKit::Alive(marker)) << i;
        EXPECT_EQ(Utf8(Object_get_name(marker, nullptr)), "ItemSlot" + std::to_string(i));
        EXPECT_FALSE(Active(marker)) << "its item is locked";
    }
    m_Session->state = 0;
    MenuSetActive(m_Panel->nextButton, true);
    m_Panel->unlockEntry = nullptr;
    Click(m_Panel->nextButton);
    EXPECT_EQ(m_Panel->unlockIndex, 1) << "one click, one step";
}

TEST_F(ProgressPanelTest, TheItemSlotsShowTheEquippedIconsOfTheUnlockedSlots)
{
    AddSession();
    Open();
    Unlock(5);
    Unlock(7);
    ArrayElement<int32_t>(m_Record->equippedSlots, 0) = 1;
    ArrayElement<int32_t>(m_Record->equippedSlots, 1) = -1;
    ProgressPanel_ShowItemSlots(m_Panel, m_Session->craft, nullptr);
    auto marker = [&](int32_t i) { return ArrayElement<GameObject_Instance*>(m_Panel->slotMarkers, i); };
    auto icon = [&](int32_t i) { return ChildNamed(marker(i), kProgressMarkerIconName); };
    EXPECT_TRUE(Active(marker(0)));
    EXPECT_TRUE(Active(icon(0)));
    EXPECT_EQ(Utf8(WidgetKit::FindComponent<KitSprite_Instance>(icon(0), &KitSprite_Class)->spriteName), "icon-fuel");
    EXPECT_TRUE(Active(marker(1)));
    EXPECT_FALSE(Active(icon(1))) << "an empty slot shows no icon";
    EXPECT_FALSE(Active(marker(2))) << "item 8 is locked";
    // A marker gone is a warning; the others are still set.
    Object_DestroyImmediate(nullptr, marker(1), nullptr);
    ProgressPanel_ShowItemSlots(m_Panel, m_Session->craft, nullptr);
    EXPECT_EQ(LoggedWith(kProgressMarkerMissing).size(), 1u);
    EXPECT_TRUE(Active(marker(0)));
}

TEST_F(ProgressPanelTest, AGoalAnimationWithNothingDoneOrNoCraftEndsAtOnceAndChangesNothing)
{
    for (bool craft : {true, false})
    {
        SCOPED_TRACE(craft ? "no done goal" : "no craft");
        AddSession(craft);
        if (!craft)
        {
            MarkDone(0);
            m_Record->pendingPoints = 2;
        }
        Open();
        const std::string pips = Pips(m_Panel->levelPips);
        ManagedObjectHeader* animation = ProgressPanel_CreateGoalAnimation(m_Panel, nullptr);
        MonoBehaviour_StartCoroutine(m_Panel, animation, nullptr);
        EXPECT_EQ(ProgressPanelStatics()->goalAnimationRunning, 0) << "ended within its first step";
        EXPECT_EQ(m_Record->level, 1);
        EXPECT_EQ(m_Record->bankedPoints, 0);
        EXPECT_EQ(Pips(m_Panel->levelPips), pips);
        Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
        m_SessionObject = nullptr;
        GameSessionStatics()->instance = nullptr;
    }
}

TEST_F(ProgressPanelTest, ADoneGoalsPipsLevelUpAndEachUnlockIsPresentedWithItsPicture)
{
    AddSession();
    // The hub's share screen, a plain screen here: the level-up shows it through its Show.
    m_Hub->shareScreen = NewScreen("ShareScreen");
    Open();
    MarkDone(0);
    m_Record->pendingPoints = 2;
    MonoBehaviour_StartCoroutine(m_Panel, ProgressPanel_CreateGoalAnimation(m_Panel, nullptr), nullptr);
    EXPECT_NE(ProgressPanelStatics()->goalAnimationRunning, 0);
    // 1.0 s before the first done goal; then its first pip fills the level row's pip 0 and the
    // row's pip 0.
    EXPECT_NEAR(RunUntil([&] { return Pips(m_Panel->levelPips) == "x."; }), 1.0, kFrameSlack);
    EXPECT_EQ(RowPips(0), "x.");
    EXPECT_EQ(m_Record->bankedPoints, 0);
    // 0.5 s later the pip is credited (one of two), the level row drawn again from the record.
    EXPECT_NEAR(RunUntil([&] { return m_Record->bankedPoints == 1; }), 0.5, kFrameSlack);
    EXPECT_EQ(Pips(m_Panel->levelPips), "x.");
    EXPECT_EQ(m_Panel->showingUnlocks, 0);
    // 1.0 s after that the second pip moves.
    EXPECT_NEAR(RunUntil([&] { return RowPips(0) == "xx"; }), 1.0, kFrameSlack);
    EXPECT_EQ(Pips(m_Panel->levelPips), "xx");
    // Its credit completes the level: the unlocks start, the level rises 1.5 s later.
    EXPECT_NEAR(RunUntil([&] { return m_Panel->showingUnlocks != 0; }), 0.5, kFrameSlack);
    EXPECT_EQ(m_Record->level, 1);
    EXPECT_FALSE(Active(WidgetKit::GameObjectOf(m_Hub->shareScreen)));
    EXPECT_NEAR(RunUntil([&] { return m_Record->level == 2; }), 1.5, kFrameSlack);
    EXPECT_EQ(LevelText(), "Level 2");
    EXPECT_TRUE(Active(WidgetKit::GameObjectOf(m_Hub->shareScreen))) << "the share menu slides in";
    EXPECT_NE(ArrayElement<ManagedBool>(m_Record->unlocked, 5), 0);
    // The first unlock, item 5: its picture in the popup and as PNG, read back.
    EXPECT_EQ(m_Picture->mainTexture, ProgressionCatalog_GetItemDefinition(m_Catalog, 5, nullptr)->asset);
    EXPECT_EQ(Utf8(UILabel_get_text(m_Title, nullptr)), "First slot");
    EXPECT_EQ(LabelOf(ChildNamed(m_Popup, kProgressUnlockDescriptionName)), "About First slot");
    int width = 0, height = 0;
    std::vector<int> first;
    ASSERT_TRUE(DecodePanelPicture(SharePath(), width, height, first));
    EXPECT_EQ(std::vector<int>({width, height}), std::vector<int>({2, 2}));
    EXPECT_EQ(first, std::vector<int>({255, 0, 0, 255}));
    EXPECT_EQ(m_Panel->unlockIndex, 1);
    // The animation waits while the unlocks are presented; every frame of it keeps the flag.
    for (int i = 0; i < 20; ++i)
        RunFrame(0.1);
    EXPECT_NE(ProgressPanelStatics()->goalAnimationRunning, 0);

    struct Step
    {
        const char* name;
        int32_t index;
        std::vector<int> size;  // of the file afterwards
        std::vector<int> pixel;
        bool errorLogged;
    };
    const Step steps[] = {
        {"item 6 has no definition: logged, the file stays", 2, {2, 2}, {255, 0, 0, 255}, true},
        {"item 7's picture replaces the file", 3, {4, 1}, {0, 0, 255, 255}, false},
        {"item 9's picture is no texture: nothing written", 4, {4, 1}, {0, 0, 255, 255}, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const size_t errors = LoggedWith(kProgressNoItem).size();
        ProgressPanel_ShowNextUnlock(m_Panel, nullptr);
        EXPECT_EQ(m_Panel->unlockIndex, step.index);
        ASSERT_TRUE(DecodePanelPicture(SharePath(), width, height, first));
        EXPECT_EQ(std::vector<int>({width, height}), step.size);
        EXPECT_EQ(first, step.pixel);
        EXPECT_EQ(LoggedWith(kProgressNoItem).size() - errors, step.errorLogged ? 1u : 0u);
        EXPECT_EQ(m_Panel->showingUnlocks, 1);
    }
    // One more press ends the presentation; the animation draws the new level's three pips, waits
    // 1.0 s, then the second pip's level-up step and its second second end it.
    const std::string before = FileBytes(SharePath());
    ProgressPanel_ShowNextUnlock(m_Panel, nullptr);
    EXPECT_EQ(m_Panel->showingUnlocks, 0);
    EXPECT_EQ(m_Panel->unlockIndex, 5);
    EXPECT_EQ(LoggedWith(kProgressUnlocksDone).size(), 1u);
    EXPECT_EQ(Pips(m_Panel->levelPips), "...");
    EXPECT_EQ(FileBytes(SharePath()), before);
    const double rest = RunWhileAnimating();
    EXPECT_NEAR(rest, 1.0, kFrameSlack);
    EXPECT_EQ(ProgressPanelStatics()->goalAnimationRunning, 0);
    EXPECT_EQ(m_Record->level, 2);
    EXPECT_EQ(m_Record->bankedPoints, 0);
}

TEST_F(ProgressPanelTest, APipTransferWithoutItsRowOrWithOtherPipsStopsWithAnError)
{
    AddSession();
    Open();
    struct Case
    {
        const char* name;
        int32_t slot;
        int32_t count;
        const char* error;
    };
    const Case cases[] = {
        {"row 2 is hidden (its slot is empty): no pips object", 2, 3, kProgressNoRowPips},
        {"row 0 has two pips, not three", 0, 3, kProgressPipCountPrefix},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = LoggedWith(c.error).size();
        ManagedObjectHeader* transfer = ProgressPanel_TransferPips(m_Panel, c.slot, c.count, nullptr);
        MonoBehaviour_StartCoroutine(m_Panel, transfer, nullptr);
        RunFrame();
        EXPECT_EQ(LoggedWith(c.error).size() - before, 1u);
        EXPECT_EQ(RowPips(0), "..") << "nothing moved";
        EXPECT_EQ(Pips(m_Panel->levelPips), "..");
    }
    EXPECT_EQ(m_Record->bankedPoints, 0);
}

TEST_F(ProgressPanelTest, AGoalRowClickShowsTheSkipTextAndTellsTheRowOnceTheUnlocksEnd)
{
    // Without a craft the rows keep the text they are given (with one, a row shows its goal).
    AddSession(false);
    Open();
    GameObject_Instance* notify = ChildNamed(Row(1), "Notify");
    ASSERT_NE(notify, nullptr) << "the clone keeps the row's children";
    KitEventListener_Get(nullptr, notify, nullptr)->onClick = NewGameTestClickCallback("row 1");
    m_Panel->showingUnlocks = 1;
    UICameraStatics()->currentObject = ChildNamed(Row(1), kProgressRowLabelName);
    ProgressPanel_OnGoalRowClicked(m_Panel, nullptr);
    EXPECT_EQ(m_Panel->skipCounter, -1);
    EXPECT_EQ(RowText(1), kProgressGoalSkipped);
    EXPECT_NE(RowText(0), kProgressGoalSkipped);
    RunFrame();
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Lines{}) << "held while the unlocks show";
    m_Panel->showingUnlocks = 0;
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Lines{"row 1 clicked Notify"});
    // At level 25 a click only counts.
    m_Record->level = 25;
    ProgressPanel_ShowGoalRow(m_Panel, 1, Text(""), 1, nullptr);
    ProgressPanel_OnGoalRowClicked(m_Panel, nullptr);
    EXPECT_EQ(m_Panel->skipCounter, -2);
    EXPECT_NE(RowText(1), kProgressGoalSkipped);
    RunFrame();
    EXPECT_EQ(TakeGameTestEvents(), Lines{});
}

TEST_F(ProgressPanelTest, TheResultsCallsReplaceDoneGoalsAndShowTheNextButtonOutsideARun)
{
    AddSession();
    Open();
    // Slot 0's goal is done: it is replaced (goal 2 is the one left) and its row told; slot 1's
    // stays. At level 25 every slot is emptied.
    MarkDone(0);
    ProgressPanel_ReplaceCompletedGoals(m_Panel, nullptr);
    EXPECT_EQ(ArrayElement<int32_t>(m_Record->goalSlots, 0), 2);
    EXPECT_EQ(ArrayElement<int32_t>(m_Record->goalSlots, 1), 1);
    EXPECT_EQ(m_Panel->skipCounter, 1);
    m_Record->level = 25;
    ProgressPanel_ReplaceCompletedGoals(m_Panel, nullptr);
    EXPECT_EQ(m_Panel->skipCounter, 4);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(ArrayElement<int32_t>(m_Record->goalSlots, i), -1) << i;

    struct Case
    {
        const char* name;
        int32_t state;
        bool unlocked;
        bool shown;
    };
    const Case cases[] = {
        {"menus, item 5 unlocked", 0, true, true},
        {"menus, item 5 locked", 0, false, false},
        {"a run", 1, true, false},
        {"run over", 2, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Session->state = c.state;
        ArrayElement<ManagedBool>(m_Record->unlocked, 5) = c.unlocked ? 1 : 0;
        MenuSetActive(m_Panel->nextButton, !c.shown);
        ProgressPanel_UpdateNextButton(m_Panel, nullptr);
        EXPECT_EQ(Active(m_Panel->nextButton), c.shown);
    }
}

namespace
{
    // The share sheet's native half: what the activity sheet was handed.
    std::vector<std::string> s_SheetShares;
    void PanelSheetShare(const char* text, const char* url, const char* file, int)
    {
        s_SheetShares.push_back(std::string(text) + " | " + url + " | " + file);
    }
    void PanelSheetPrewarm() {}
}

// The share menu the level-up slides in: it stays up after its forward fade and leaves only when
// the reverse fade of its first tween ends; its button shares the item on display (the panel's
// index points past it) with the picture file the panel wrote, and nothing before the first item.
TEST_F(ProgressPanelTest, TheShareMenuSharesTheItemOnDisplayAndLeavesWhenItsReverseFadeEnds)
{
    s_SheetShares.clear();
    RegisterNativeEntryPoint("ShareSheet_Share", reinterpret_cast<void*>(&PanelSheetShare));
    RegisterNativeEntryPoint("ShareSheet_Prewarm", reinterpret_cast<void*>(&PanelSheetPrewarm));
    AddSession();
    m_Session->shareSheet = Add<ShareSheet_Instance>(m_SessionObject, ShareSheet_Class);
    m_Hub->progressPanel = m_Panel;
    GameObject_Instance* shareObject = NewObject("ShareMenu", m_Screens);
    GameObject_SetActive(shareObject, 0, nullptr);
    auto* sharePanel = Add<KitPanel_Instance>(shareObject, KitPanel_Class);
    KitPanel_set_alpha(sharePanel, 0.0f, nullptr);
    auto* fade = Add<KitTween_Instance>(shareObject, KitTween_Class);
    fade->property = kKitTweenAlpha;
    fade->from = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    fade->to = Vector4{1.0f, 0.0f, 0.0f, 0.0f};
    fade->duration = 0.3f;
    Behaviour_set_enabled(fade, 0, nullptr);
    auto* share = Add<ShareMenuScreen_Instance>(shareObject, ShareMenuScreen_Class);
    share->shareButton = NewButton("ShareButton", shareObject);
    share->tweens = NewManagedArray(ArrayClassOf(&KitTween_Class), 1);
    ArrayStoreReference(share->tweens, 0, fade);
    m_Hub->shareScreen = share;

    // Show and Hide by themselves first.
    ShareMenuScreen_Show(share, nullptr);
    EXPECT_TRUE(Active(shareObject));
    EXPECT_NEAR(RunUntil([&] { return KitPanel_get_alpha(sharePanel, nullptr) == 1.0f; }), 0.3, kFrameSlack);
    RunFrame();
    EXPECT_TRUE(Active(shareObject)) << "the forward end keeps it";
    ShareMenuScreen_Hide(share, nullptr);
    RunFrame(0.1);
    EXPECT_TRUE(Active(shareObject)) << "still fading out";
    EXPECT_NEAR(RunUntil([&] { return !Active(shareObject); }, 0.05), 0.2, kFrameSlack);
    EXPECT_EQ(KitPanel_get_alpha(sharePanel, nullptr), 0.0f);

    // Nothing presented yet: the button shares nothing.
    UICameraStatics()->inputBlocked = 0;
    ShareMenuScreen_ShareUnlock(share, nullptr, nullptr);
    EXPECT_TRUE(LoggedWith(kShareMenuLogPrefix).empty());

    // The level-up: items 5, 6 (no definition), 7 and 9 presented one by one.
    Open();
    MarkDone(0);
    m_Record->pendingPoints = 2;
    MonoBehaviour_StartCoroutine(m_Panel, ProgressPanel_CreateGoalAnimation(m_Panel, nullptr), nullptr);
    RunUntil([&] { return m_Record->level == 2; });
    ASSERT_EQ(m_Panel->unlockIndex, 1);
    EXPECT_TRUE(Active(shareObject)) << "the level-up shows it";
    struct Case
    {
        int32_t index;  // the panel's, after the item on display
        const char* title;  // nullptr: nothing shared
    };
    for (const Case& c : {Case{1, "First slot"}, Case{2, nullptr}, Case{3, "Second slot"}})
    {
        SCOPED_TRACE(c.index);
        while (m_Panel->unlockIndex < c.index)
            ProgressPanel_ShowNextUnlock(m_Panel, nullptr);
        const size_t shared = s_SheetShares.size();
        UICameraStatics()->inputBlocked = 0;
        UICamera_Click(share->shareButton);
        if (c.title == nullptr)
        {
            EXPECT_EQ(s_SheetShares.size(), shared);
            EXPECT_EQ(LoggedWith(kShareMenuNoItem + std::string("6")).size(), 1u);
            continue;
        }
        ASSERT_EQ(s_SheetShares.size(), shared + 1);
        const std::string text = kShareMenuPrefix + std::string(c.title) + kShareMenuSuffix;
        EXPECT_EQ(s_SheetShares.back(), text + " | " + kGameShareLink + " | " + kShareFilePrefix + SharePath());
        EXPECT_EQ(LoggedWith(kShareMenuLogPrefix + text).size(), 1u);
        EXPECT_NE(UICameraStatics()->inputBlocked, 0);
    }
}
