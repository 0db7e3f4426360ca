// The object definition window over a small part of the world editor (its three palettes): the
// primitive choice wraps (-1 is the last entry, one past the end the first), the scroll zoom stops
// the preview camera at local z -0.1, removing the selected child selects the one now at its
// place, picked parts become children only while an add is pending, and a preset index past the
// end changes nothing.
#include <gtest/gtest.h>
#include "Game/Core/EditorRecords.h"
#include "Game/Core/ObjectDefinitionWindow.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    ManagedList* Palette(std::initializer_list<const char*> names)
    {
        ManagedList* list = WidgetKit::NewList(&PaletteEntry_Class);
        for (const char* name : names)
            List_Add<ManagedObjectHeader*>(list, NewPaletteEntry(StringFromUtf8(name), nullptr));
        return list;
    }

    class ObjectDefinitionWindowTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            m_Editor = static_cast<WorldEditor_Instance*>(NewManagedObject(&WorldEditor_Class));
            m_Editor->primitivePalette = Palette({"Cube", "Sphere", "Ramp"});
            m_Editor->objectPalette = Palette({"Gate", "Tower"});
            m_Editor->materialPalette = Palette({"Stone"});
            m_Root = ScriptingGCHandleNew(m_Editor);
            m_Object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(m_Object, StringFromUtf8("Window"), nullptr);
            m_Window = static_cast<ObjectDefinitionWindow_Instance*>(GameObject_AddComponent(m_Object, TypeFromHandle(&ObjectDefinitionWindow_Class), nullptr));
            m_Window->editor = m_Editor;
            m_Window->definition = NewWorldObjectDef("Thing");
        }
        void TearDown() override
        {
            ScriptingGCHandleFree(m_Root);
            Object_DestroyImmediate(nullptr, m_Object, nullptr);
            GameSceneTest::TearDown();
        }
        void AddChildren(std::initializer_list<const char*> ids)
        {
            for (const char* id : ids)
                List_Add<ManagedObjectHeader*>(m_Window->definition->children, NewChildPlacement(id));
        }
        std::string ChildIds() const
        {
            std::string ids;
            for (int32_t i = 0; i < List_get_Count(m_Window->definition->children); ++i)
                ids += ManagedTestText::Utf8(List_get_Item<ChildPlacement_Instance*>(m_Window->definition->children, i)->id) + " ";
            return ids;
        }

        WorldEditor_Instance* m_Editor = nullptr;
        GameObject_Instance* m_Object = nullptr;
        ObjectDefinitionWindow_Instance* m_Window = nullptr;
        uint32_t m_Root = 0;
    };
}

TEST_F(ObjectDefinitionWindowTest, ANewWindowHasNothingSelected)
{
    EXPECT_EQ(m_Window->selectedChildIndex, -1);
    EXPECT_EQ(m_Window->selectedChildEntry, -1);
    EXPECT_EQ(m_Window->childScroll.x, 0.0f);
}

TEST_F(ObjectDefinitionWindowTest, APrimitiveIndexWrapsBothWays)
{
    const struct
    {
        int32_t index;
        int32_t chosen;
        const char* id;
    } cases[] = {{-1, 2, "Ramp"}, {-7, 2, "Ramp"}, {3, 0, "Cube"}, {1, 1, "Sphere"}};
    for (const auto& c : cases)
    {
        ObjectDefinitionWindow_SelectPrimitive(m_Window, c.index, nullptr);
        EXPECT_EQ(m_Window->primitiveIndex, c.chosen) << c.index;
        EXPECT_EQ(ManagedTestText::Utf8(m_Window->definition->primitive_id), c.id) << c.index;
        EXPECT_EQ(ObjectDefinitionWindow_FindPrimitive(m_Window, m_Window->definition->primitive_id, nullptr), c.chosen);
    }
}

TEST_F(ObjectDefinitionWindowTest, TheScrollZoomStopsTheCameraAtMinusATenth)
{
    GameObject_Instance* pivot = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(pivot, StringFromUtf8("Pivot"), nullptr);
    GameObject_Instance* lens = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(lens, StringFromUtf8("Lens"), nullptr);
    Transform_set_parent(WidgetKit::TransformOf(lens), WidgetKit::TransformOf(pivot), nullptr);
    m_Window->previewCamera = GameObject_AddComponent(lens, TypeFromHandle(&Camera_Class), nullptr);
    const struct
    {
        float start;
        float axis;
        float z;
    } cases[] = {
        {-1.0f, 0.1f, -0.5f},
        {-1.0f, 1.0f, -0.1f},   // would pass the stop
        {-0.1f, 0.5f, -0.1f},   // already there
        {-0.5f, -0.2f, -1.5f},  // backing away is free
        {-1.0f, 0.0f, -1.0f},
    };
    for (const auto& c : cases)
    {
        Transform_set_localPosition(WidgetKit::TransformOf(lens), Vector3{0.0f, 0.0f, c.start}, nullptr);
        ObjectDefinitionWindow_Zoom(m_Window, c.axis, nullptr);
        EXPECT_FLOAT_EQ(Transform_get_localPosition(WidgetKit::TransformOf(lens), nullptr).z, c.z) << c.start << " " << c.axis;
    }
    Object_DestroyImmediate(nullptr, pivot, nullptr);
}

TEST_F(ObjectDefinitionWindowTest, RemovingTheSelectedChildSelectsTheOneNowAtItsPlace)
{
    const struct
    {
        int32_t removed;
        const char* left;
        int32_t selected;
        const char* selectedId;
    } cases[] = {{1, "a c ", 1, "c"}, {2, "a b ", -1, nullptr}, {0, "b c ", 0, "b"}};
    for (const auto& c : cases)
    {
        List_Clear<ManagedObjectHeader*>(m_Window->definition->children);
        AddChildren({"a", "b", "c"});
        ObjectDefinitionWindow_SelectChild(m_Window, c.removed, nullptr);
        ObjectDefinitionWindow_RemoveChild(m_Window, c.removed, nullptr);
        EXPECT_EQ(ChildIds(), c.left) << c.removed;
        EXPECT_EQ(m_Window->selectedChildIndex, c.selected) << c.removed;
        if (c.selectedId != nullptr)
            EXPECT_EQ(ManagedTestText::Utf8(m_Window->selectedChild->id), c.selectedId);
        else
            EXPECT_EQ(m_Window->selectedChild, nullptr);
    }
}

TEST_F(ObjectDefinitionWindowTest, APickedPartIsANewChildOnlyWhileAnAddIsPending)
{
    // Nothing selected, nothing pending: an error and no change.
    ObjectDefinitionWindow_OnPartPicked(m_Window, 0, nullptr);
    EXPECT_EQ(ChildIds(), "");
    EXPECT_EQ(LoggedWith(kObjectWindowNoChildMessage).size(), 1u);

    m_Window->addPending = 1;
    ObjectDefinitionWindow_OnPartPicked(m_Window, 1, nullptr);
    EXPECT_EQ(ChildIds(), "Tower ");
    EXPECT_FALSE(m_Window->addPending);
    EXPECT_EQ(m_Window->selectedChildIndex, 0);
    EXPECT_EQ(m_Window->selectedChildEntry, 1);

    // With the child selected a pick replaces its part; -1 is the library's last entry.
    ObjectDefinitionWindow_OnPartPicked(m_Window, -1, nullptr);
    EXPECT_EQ(ChildIds(), "Tower ");
    ObjectDefinitionWindow_OnPartPicked(m_Window, 0, nullptr);
    EXPECT_EQ(ChildIds(), "Gate ");

    // A cancelled add makes no child.
    m_Window->addPending = 1;
    ObjectDefinitionWindow_CancelAddChild(m_Window, nullptr);
    ObjectDefinitionWindow_OnPartPicked(m_Window, 1, nullptr);
    EXPECT_EQ(ChildIds(), "Tower ");
}

TEST_F(ObjectDefinitionWindowTest, APresetPastTheEndChangesNothingAndAKnownOneSetsTheMaterial)
{
    m_Window->definition->material->name = StringFromUtf8("Old");
    ObjectDefinitionWindow_OnMaterialPresetPicked(m_Window, 1, nullptr);
    EXPECT_EQ(ManagedTestText::Utf8(m_Window->definition->material->name), "Old");
    EXPECT_EQ(LoggedWith(kObjectWindowPresetMessage).size(), 1u);
    ObjectDefinitionWindow_OnMaterialPresetPicked(m_Window, 0, nullptr);
    EXPECT_EQ(ManagedTestText::Utf8(m_Window->definition->material->name), "Stone");
}
