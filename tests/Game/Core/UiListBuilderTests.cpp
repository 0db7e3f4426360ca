// The list builder over the kit's widgets: a container with a grid and a template row holding a
// label, a sprite and a badge. Fitting into a total width, the rows' names and bound values, the
// selection kept on its index across a rebuild, the empty list, the navigation chain between the
// list's own neighbours with added and kept navigation components, the click callbacks, and the
// list without a template.
#include <gtest/gtest.h>
#include "Game/Core/MenuHub.h"
#include "Game/Core/UiListBuilder.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    ManagedString* ListText(const char* text) { return Game::Text(text); }
    std::string ListName(Object_Instance* object) { return Game::Utf8(Object_get_name(object, nullptr)); }

    GameObject_Instance* ListObject(const char* name, GameObject_Instance* parent = nullptr)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, ListText(name), nullptr);
        if (parent != nullptr)
            Transform_set_parent(WidgetKit::TransformOf(object), WidgetKit::TransformOf(parent), nullptr);
        return object;
    }

    template<class T>
    T* AddTo(GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }

    ListBinding_Instance* NewBinding(const char* key, GameObject_Instance* target)
    {
        auto* binding = static_cast<ListBinding_Instance*>(NewManagedObject(&ListBinding_Class));
        ListBinding_ctor(binding, nullptr);
        binding->key = ListText(key);
        binding->target = target;
        return binding;
    }

    struct ItemValues
    {
        const char* title = nullptr;
        bool hasBadge = false;
        bool badge = true;
        ManagedDelegate* click = nullptr;
    };

    ManagedList* NewItems(const std::vector<ItemValues>& values)
    {
        ManagedList* items = WidgetKit::NewList(&ListItem_Class);
        for (const ItemValues& v : values)
        {
            auto* item = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
            ListItem_ctor(item, nullptr);
            if (v.title != nullptr)
                ListItem_Set(item, ListText("title"), ListText(v.title), nullptr);
            if (v.hasBadge)
            {
                ManagedBool flag = v.badge ? 1 : 0;
                ListItem_Set(item, ListText("badge"), BoxValue(&::Boolean_Class, &flag), nullptr);
            }
            if (v.click != nullptr)
                ListItem_Set(item, ListText(kListClickKey), v.click, nullptr);
            List_Add<ListItem_Instance*>(items, item);
        }
        return items;
    }

    ManagedList* Plain(int32_t count)
    {
        std::vector<ItemValues> values(static_cast<size_t>(count));
        return NewItems(values);
    }

    class UiListBuilderTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            MakeList(120);
        }
        void TearDown() override
        {
            UICamera_set_selectedObject(nullptr, nullptr, nullptr);
            for (GameObject_Instance* object : m_Made)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            m_Made.clear();
            GameSceneTest::TearDown();
        }
        // The container (grid of 200-wide cells, the builder) with its template row: a widget of
        // the width, "Title" with a label and a sprite, "Badge".
        void MakeList(int32_t templateWidth)
        {
            m_Container = ListObject("List");
            m_Grid = AddTo<KitGrid_Instance>(m_Container, KitGrid_Class);
            m_Builder = AddTo<UiListBuilder_Instance>(m_Container, UiListBuilder_Class);
            m_Template = ListObject("Row", m_Container);
            m_TemplateWidget = AddTo<KitWidget_Instance>(m_Template, KitWidget_Class);
            KitWidget_set_width(m_TemplateWidget, templateWidth, nullptr);
            GameObject_Instance* title = ListObject("Title", m_Template);
            UILabel_set_text(AddTo<UILabel_Instance>(title, UILabel_Class), ListText("template"), nullptr);
            GameObject_Instance* icon = ListObject("Icon", title);
            AddTo<KitSprite_Instance>(icon, KitSprite_Class);
            GameObject_Instance* badge = ListObject("Badge", m_Template);
            m_Builder->rowTemplate = m_Template;
            m_Builder->bindings = NewManagedArray(ArrayClassOf(&ListBinding_Class), 3);
            ArrayStoreReference(m_Builder->bindings, 0, NewBinding("title", title));
            ArrayStoreReference(m_Builder->bindings, 1, NewBinding("title", icon));
            ArrayStoreReference(m_Builder->bindings, 2, NewBinding("badge", badge));
            m_Made.push_back(m_Container);
            m_Made.push_back(m_Template);
        }
        int32_t Rows() { return Transform_get_childCount(WidgetKit::TransformOf(m_Container), nullptr); }
        GameObject_Instance* Row(int32_t index)
        {
            return WidgetKit::GameObjectOf(Transform_GetChild(WidgetKit::TransformOf(m_Container), index, nullptr));
        }
        GameObject_Instance* Below(GameObject_Instance* row, const char* path)
        {
            Transform_Instance* found = Transform_Find(WidgetKit::TransformOf(row), ListText(path), nullptr);
            return found != nullptr ? WidgetKit::GameObjectOf(found) : nullptr;
        }
        std::string LabelText(GameObject_Instance* row)
        {
            return Game::Utf8(UILabel_get_text(WidgetKit::FindComponent<UILabel_Instance>(Below(row, "Title"), &UILabel_Class), nullptr));
        }
        std::string SpriteName(GameObject_Instance* row)
        {
            return Game::Utf8(KitSprite_get_spriteName(WidgetKit::FindComponent<KitSprite_Instance>(Below(row, "Title/Icon"), &KitSprite_Class), nullptr));
        }
        KitKeyNavigation_Instance* Navigation(GameObject_Instance* object)
        {
            return WidgetKit::FindComponent<KitKeyNavigation_Instance>(object, &KitKeyNavigation_Class);
        }

        GameObject_Instance* m_Container = nullptr;
        GameObject_Instance* m_Template = nullptr;
        KitGrid_Instance* m_Grid = nullptr;
        KitWidget_Instance* m_TemplateWidget = nullptr;
        UiListBuilder_Instance* m_Builder = nullptr;
        std::vector<GameObject_Instance*> m_Made;
    };
}

TEST_F(UiListBuilderTest, RowsAreFittedIntoTheTotalWidthAndTheGridCellsNeverWidenPastTheirShare)
{
    // Total width, spacing, items, template width: the row width and the grid cell width.
    const struct { float total, spacing; int32_t items, templateWidth, rowWidth; float cellWidth; } cases[] = {
        {300.0f, 10.0f, 3, 120, 93, 110.0f},
        {300.0f, 0.0f, 2, 120, 120, 150.0f},
        {0.0f, 10.0f, 3, 120, 120, 200.0f},
    };
    for (const auto& c : cases)
    {
        MakeList(c.templateWidth);
        m_Builder->totalWidth = c.total;
        m_Builder->spacing = c.spacing;
        UiListBuilder_Populate(m_Builder, Plain(c.items), nullptr);
        ASSERT_EQ(Rows(), c.items) << c.total;
        EXPECT_EQ(KitWidget_get_width(m_TemplateWidget, nullptr), c.rowWidth) << c.total << " " << c.items;
        EXPECT_EQ(KitWidget_get_width(WidgetKit::FindComponent<KitWidget_Instance>(Row(0), &KitWidget_Class), nullptr), c.rowWidth);
        EXPECT_FLOAT_EQ(m_Grid->cellWidth, c.cellWidth) << c.total << " " << c.items;
    }
    // The template became an inactive object of its own.
    EXPECT_EQ(GameObject_get_activeSelf(m_Template, nullptr), 0);
    EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(m_Template), nullptr), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UiListBuilderTest, EachRowIsNamedByItsIndexAndShowsItsOwnValues)
{
    UiListBuilder_Populate(m_Builder, NewItems({{"Red", true, true}, {"https", true, false}, {"https://images.invalid/a.png"}}), nullptr);
    ASSERT_EQ(Rows(), 3);
    for (int32_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(ListName(Row(k)), std::to_string(k));
        EXPECT_NE(GameObject_get_activeSelf(Row(k), nullptr), 0);
    }
    EXPECT_EQ(LabelText(Row(0)), "Red");
    EXPECT_EQ(SpriteName(Row(0)), "Red");
    // A text of exactly the prefix is a plain text.
    EXPECT_EQ(LabelText(Row(1)), "https");
    // An image address without a game session starts nothing and leaves the label alone.
    EXPECT_EQ(LabelText(Row(2)), "template");
    // The bound flag hides only its own row's badge; an item without the key leaves it as it was.
    EXPECT_NE(GameObject_get_activeSelf(Below(Row(0), "Badge"), nullptr), 0);
    EXPECT_EQ(GameObject_get_activeSelf(Below(Row(1), "Badge"), nullptr), 0);
    EXPECT_NE(GameObject_get_activeSelf(Below(Row(2), "Badge"), nullptr), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UiListBuilderTest, ARebuildKeepsTheSelectionOnItsIndexClampedAndAnEmptyListRemovesEveryRow)
{
    UiListBuilder_Populate(m_Builder, Plain(6), nullptr);
    MenuHub_SelectObject(nullptr, Row(5), nullptr);
    UiListBuilder_Populate(m_Builder, Plain(3), nullptr);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), Row(2));
    MenuHub_SelectObject(nullptr, Row(1), nullptr);
    UiListBuilder_Populate(m_Builder, Plain(3), nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), Row(1));

    // A selection outside the list is not a row: a rebuild selects nothing of its own.
    GameObject_Instance* elsewhere = ListObject("Elsewhere");
    m_Made.push_back(elsewhere);
    MenuHub_SelectObject(nullptr, elsewhere, nullptr);
    UiListBuilder_Populate(m_Builder, Plain(2), nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), elsewhere);

    m_Builder->totalWidth = 300.0f;
    UiListBuilder_Populate(m_Builder, Plain(0), nullptr);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(KitWidget_get_width(m_TemplateWidget, nullptr), 120);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), elsewhere);
}

TEST_F(UiListBuilderTest, RowsChainBetweenTheListsOwnNeighboursAndKeepTheirOwnNavigationRules)
{
    GameObject_Instance* header = ListObject("Header");
    GameObject_Instance* footer = ListObject("Footer");
    GameObject_Instance* back = ListObject("Back");
    m_Made.insert(m_Made.end(), {header, footer, back});
    KitKeyNavigation_Instance* headerNavigation = AddTo<KitKeyNavigation_Instance>(header, KitKeyNavigation_Class);
    KitKeyNavigation_Instance* list = AddTo<KitKeyNavigation_Instance>(m_Container, KitKeyNavigation_Class);
    list->onUp = header;
    list->onDown = footer;
    list->onLeft = back;
    UiListBuilder_Populate(m_Builder, Plain(3), nullptr);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(headerNavigation->onDown, Row(0));
    const struct { int32_t row; GameObject_Instance* up; GameObject_Instance* down; } chain[] = {
        {0, header, Row(1)},
        {1, Row(0), Row(2)},
        {2, Row(1), footer},
    };
    for (const auto& c : chain)
    {
        KitKeyNavigation_Instance* navigation = Navigation(Row(c.row));
        ASSERT_NE(navigation, nullptr);
        EXPECT_EQ(navigation->onUp, c.up) << c.row;
        EXPECT_EQ(navigation->onDown, c.down) << c.row;
        EXPECT_EQ(navigation->onLeft, back) << c.row;
        EXPECT_EQ(navigation->onRight, nullptr) << c.row;
        EXPECT_EQ(navigation->constraint, kKitNavigationExplicit) << c.row;
    }
    // A header that already leads somewhere keeps its link; rows whose template has its own
    // navigation keep that component's rule.
    headerNavigation->onDown = back;
    AddTo<KitKeyNavigation_Instance>(m_Template, KitKeyNavigation_Class)->constraint = 0;
    UiListBuilder_Populate(m_Builder, Plain(2), nullptr);
    EXPECT_EQ(headerNavigation->onDown, back);
    EXPECT_EQ(Navigation(Row(0))->constraint, 0);
    EXPECT_EQ(Navigation(Row(0))->onDown, Row(1));

    // The list's select notice hands the selection to its first row.
    UiListBuilder_OnSelect(m_Builder, 1, nullptr);
    EXPECT_EQ(UICamera_get_selectedObject(nullptr, nullptr), Row(0));
}

TEST_F(UiListBuilderTest, AClickOnARowRunsItsItemsCallbackAndAClickValueOfAnotherTypeIsRefused)
{
    UiListBuilder_Populate(m_Builder, NewItems({{"One", false, true, NewGameTestClickCallback("first")}, {"Two"}}), nullptr);
    TakeGameTestEvents();
    KitEventListener_OnClick(KitEventListener_Get(nullptr, Row(0), nullptr), nullptr);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"first clicked 0"});
    EXPECT_EQ(WidgetKit::FindComponent<KitEventListener_Instance>(Row(1), &KitEventListener_Class), nullptr);

    ManagedList* wrong = NewItems({{"Three"}});
    ListItem_Set(List_get_Item<ListItem_Instance*>(wrong, 0), ListText(kListClickKey), ListText("not a callback"), nullptr);
    const std::string raised = DescribeGameException(ManagedTestText::Catch([&] { UiListBuilder_Populate(m_Builder, wrong, nullptr); }));
    EXPECT_EQ(raised.rfind("System.InvalidCastException", 0), 0u) << raised;
}

TEST_F(UiListBuilderTest, ATemplateLeftInactiveAmongTheRowsSurvivesEveryRebuild)
{
    GameObject_SetActive(m_Template, 0, nullptr);
    for (int32_t count : {3, 2})
    {
        UiListBuilder_Populate(m_Builder, Plain(count), nullptr);
        ASSERT_TRUE(WidgetKit::Alive(m_Template)) << count;
        EXPECT_EQ(Rows(), count);
        EXPECT_EQ(ListName(Row(0)), "0");
    }
    EXPECT_EQ(GameObject_get_activeSelf(m_Template, nullptr), 0);
}

TEST_F(UiListBuilderTest, WithoutATemplateTheListIsLeftAsItIs)
{
    UiListBuilder_Populate(m_Builder, Plain(2), nullptr);
    m_Builder->rowTemplate = nullptr;
    UiListBuilder_Populate(m_Builder, Plain(4), nullptr);
    UiListBuilder_ClearIfReady(m_Builder, nullptr);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(LoggedWith("no row template on List").size(), 2u);
    m_Builder->rowTemplate = m_Template;
    UiListBuilder_ClearIfReady(m_Builder, nullptr);
    EXPECT_EQ(Rows(), 0);
}
