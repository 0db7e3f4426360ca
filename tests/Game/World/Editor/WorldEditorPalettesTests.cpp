// The world editor's definitions, palettes and picker: removing a definition re-maps every cell by
// id (cells of the removed one become -1, same-id definitions collapse onto the first), the
// palettes built from the world and the registry, what a pick does by palette and mode, the
// cursor's marker, the Picked event and the material pick routine.
#include <array>
#include <map>
#include <gtest/gtest.h>
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/PatternCell.h"
#include "Game/World/Steps/StepRegistry.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/World/Editor/WorldEditorFixture.h"

using namespace VexelEngine;

namespace
{
    using CellList = std::vector<std::pair<int32_t, int32_t>>;

    void OnPickedForTest(void*, int32_t index, const MethodRecord*) { AddGameTestEvent("picked " + std::to_string(index)); }
    ManagedClassRecord* const s_PickedInt[] = {&::Int32_Class};
    MethodRecord s_OnPicked = WithParameterClasses(MakeMethod<&OnPickedForTest>("OnPickedForTest", kMethodStatic), s_PickedInt);

    class WorldEditorPalettesTest : public WorldEditorFixture
    {
    protected:
        std::vector<std::string> PaletteNames(ManagedList* list) const
        {
            std::vector<std::string> names;
            for (int32_t i = 0; i < List_get_Count(list); ++i)
                names.push_back(Game::Utf8(static_cast<PaletteEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i))->name));
            return names;
        }
        std::map<int32_t, std::string> ObjectNames() const
        {
            std::map<int32_t, std::string> names;
            for (int32_t i = -1; i < 10; ++i)
            {
                ManagedString* id = nullptr;
                if (Dictionary_TryGetValue<int32_t, ManagedString*>(m_Editor->objectNames, i, &id) != 0)
                    names[i] = Game::Utf8(id);
            }
            return names;
        }
    };
}

TEST_F(WorldEditorPalettesTest, RemovingADefinitionRemapsEveryCellById)
{
    const struct
    {
        std::vector<std::string> definitions;
        int32_t removed;
        std::vector<CellList> before;
        std::vector<CellList> after;
        size_t logged;  // cells left without a definition
    } cases[] = {
        // Later definitions keep their cells; the removed one's cells become -1.
        {{"a", "b", "c", "d"}, 1, {{{0, 0}, {1, 1}, {2, 2}}, {{3, 3}, {4, 1}}}, {{{0, 0}, {1, -1}, {2, 1}}, {{3, 2}, {4, -1}}}, 2},
        // Two definitions of one id: all their cells go to the first of them.
        {{"a", "x", "x"}, 0, {{{0, 1}, {1, 2}, {2, 0}}}, {{{0, 0}, {1, 0}, {2, -1}}}, 1},
        // A removed id that another definition also has: its cells move to that one.
        {{"x", "b", "x"}, 0, {{{0, 0}, {1, 2}, {2, 1}}}, {{{0, 1}, {1, 1}, {2, 0}}}, 0},
    };
    int n = 0;
    for (const auto& item : cases)
    {
        SCOPED_TRACE(n);
        const std::string name = "Remap" + std::to_string(n++);
        WriteWorld(name, "worlds", item.definitions, item.before);
        OpenEditor(name, "worlds");
        const size_t loggedBefore = LoggedWith("a cell's definition is gone").size();
        WorldEditor_RemoveObjectAt(m_Editor, item.removed, nullptr);
        for (size_t p = 0; p < item.after.size(); ++p)
            EXPECT_EQ(Cells(int32_t(p)), item.after[p]) << "pattern " << p;
        EXPECT_EQ(LoggedWith("a cell's definition is gone").size() - loggedBefore, item.logged);
        std::map<int32_t, std::string> expected;
        std::vector<std::string> rest = item.definitions;
        rest.erase(rest.begin() + item.removed);
        for (size_t i = 0; i < rest.size(); ++i)
            expected[int32_t(i)] = rest[i];
        EXPECT_EQ(ObjectNames(), expected);
        std::vector<std::string> palette = rest;
        palette.push_back(kEditorNewObjectName);
        EXPECT_EQ(PaletteNames(m_Editor->objectPalette), palette);
    }
}

TEST_F(WorldEditorPalettesTest, AnAddedDefinitionIsRecordedByItsIdSoALaterRemovalKeepsItsCells)
{
    WriteWorld("Added", "worlds", {"a"}, {{{0, 0}}});
    OpenEditor("Added", "worlds");
    WorldEditor_AddObject(m_Editor, Text("fresh"), nullptr);
    ASSERT_EQ(List_get_Count(m_Editor->world->objects), 2);
    auto* pattern = static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Editor->patternSet->items, 0));
    List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(1, 1));
    WorldEditor_RemoveObjectAt(m_Editor, 0, nullptr);
    EXPECT_EQ(Cells(0), (CellList{{0, -1}, {1, 0}}));
}

// An object added without a name (the new-object dialog's OK on an empty field) takes the first
// default name the world does not hold yet; a named one keeps its name.
TEST_F(WorldEditorPalettesTest, AnUnnamedObjectTakesTheFirstFreeDefaultName)
{
    const std::string first = std::string(kEditorDefaultObjectName) + " 1", second = std::string(kEditorDefaultObjectName) + " 2",
                      third = std::string(kEditorDefaultObjectName) + " 3";
    const struct
    {
        std::vector<std::string> definitions;
        std::vector<const char*> added;  // null: no name at all
        std::vector<std::string> after;
    } cases[] = {
        {{"a"}, {"", nullptr}, {"a", first, second}},
        {{first, "b"}, {""}, {first, "b", second}},
        {{second}, {"", ""}, {second, first, third}},
        {{"a"}, {"fresh"}, {"a", "fresh"}},
    };
    int n = 0;
    for (const auto& item : cases)
    {
        SCOPED_TRACE(n);
        const std::string name = "Unnamed" + std::to_string(n++);
        WriteWorld(name, "worlds", item.definitions, {{}});
        OpenEditor(name, "worlds");
        for (const char* added : item.added)
            WorldEditor_AddObject(m_Editor, added != nullptr ? Text(added) : nullptr, nullptr);
        std::vector<std::string> ids;
        for (int32_t i = 0; i < List_get_Count(m_Editor->world->objects); ++i)
            ids.push_back(Game::Utf8(static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Editor->world->objects, i))->id));
        EXPECT_EQ(ids, item.after);
        // The object window opened on the last one built it from its primitive: it is placed as built.
        auto* last = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Editor->world->objects, List_get_Count(m_Editor->world->objects) - 1));
        EXPECT_TRUE(WidgetKit::Alive(last->instance));
    }
}

TEST_F(WorldEditorPalettesTest, ThePalettesComeFromTheWorldAndTheRegistry)
{
    StepRegistry_Instance* registry = StepRegistry_FindInScene();
    ASSERT_NE(registry, nullptr);
    List_Add<ManagedObjectHeader*>(registry->materials, NewRegistryEntry(&MaterialRegistryEntry_Class, kEditorDefaultMaterialName, nullptr));
    List_Add<ManagedObjectHeader*>(registry->materials, NewRegistryEntry(&MaterialRegistryEntry_Class, "Broken", nullptr));
    List_Add<ManagedObjectHeader*>(registry->prefabs, NewRegistryEntry(&RegistryEntry_Class, "NoPrefab", nullptr));
    WriteWorld("Palettes", "worlds", {"a", "b"}, {{}});
    OpenEditor("Palettes", "worlds");
    EXPECT_EQ(PaletteNames(m_Editor->objectPalette), (std::vector<std::string>{"a", "b", kEditorNewObjectName}));
    auto* last = static_cast<PaletteEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Editor->objectPalette, 2));
    EXPECT_EQ(last->texture, nullptr);
    EXPECT_EQ(PaletteNames(m_Editor->materialPalette), (std::vector<std::string>{"MaterialB", kEditorDefaultMaterialName}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors().front().find("Broken"), std::string::npos) << Errors().front();
    EXPECT_EQ(PaletteNames(m_Editor->primitivePalette), (std::vector<std::string>{kBuilderCubeA, kBuilderCubeB, "group", kBuilderSpawner, "NoPrefab"}));
    // The primitives are made once per editor object.
    ASSERT_EQ(WorldEditor_OpenWorld(m_Editor, Text("Palettes"), Folder("worlds"), nullptr, nullptr), 1);
    EXPECT_EQ(List_get_Count(m_Editor->primitivePalette), 5);
}

TEST_F(WorldEditorPalettesTest, ReplacedAndRemovedThumbnailsAreDestroyedAndAWorldOpenedAgainListsEachMaterialOnce)
{
    WriteWorld("Pictures", "worlds", {"a", "b", "c"}, {{}});
    OpenEditor("Pictures", "worlds");
    auto picture = [](ManagedList* list, int32_t k) { return static_cast<PaletteEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, k))->texture; };
    std::vector<Object_Instance*> first;
    for (int32_t k = 0; k < 3; ++k)
        first.push_back(picture(m_Editor->objectPalette, k));
    for (Object_Instance* texture : first)
        ASSERT_TRUE(WidgetKit::Alive(texture)) << "every definition has its thumbnail";
    // A rebuild (leaving mode 2, the object picker) makes new pictures and destroys the old ones
    // (at the end of the frame).
    WorldEditor_BuildObjectPalette(m_Editor, nullptr);
    RunFrame();
    for (int32_t k = 0; k < 3; ++k)
    {
        EXPECT_FALSE(WidgetKit::Alive(first[k])) << k;
        EXPECT_TRUE(WidgetKit::Alive(picture(m_Editor->objectPalette, k))) << k;
    }
    // One entry refreshed, one removed: each takes its old picture with it.
    Object_Instance* refreshed = picture(m_Editor->objectPalette, 0);
    Object_Instance* removed = picture(m_Editor->objectPalette, 1);
    Object_Instance* kept = picture(m_Editor->objectPalette, 2);
    WorldEditor_UpdateObjectThumbnail(m_Editor, 0, nullptr);
    WorldEditor_RemoveObjectAt(m_Editor, 1, nullptr);
    RunFrame();
    EXPECT_FALSE(WidgetKit::Alive(refreshed));
    EXPECT_FALSE(WidgetKit::Alive(removed));
    EXPECT_TRUE(WidgetKit::Alive(kept));
    // The materials are the registry's: opening again lists them once and destroys none.
    const int32_t materials = List_get_Count(m_Editor->materialPalette);
    ASSERT_GT(materials, 0);
    Object_Instance* material = picture(m_Editor->materialPalette, 0);
    ASSERT_EQ(WorldEditor_OpenWorld(m_Editor, Text("Pictures"), Folder("worlds"), nullptr, nullptr), 1);
    EXPECT_EQ(List_get_Count(m_Editor->materialPalette), materials);
    // The end of the period destroys the editor's own pictures, not the materials'.
    std::vector<Object_Instance*> owned;
    for (ManagedList* list : {m_Editor->objectPalette, m_Editor->primitivePalette})
        for (int32_t k = 0; k < List_get_Count(list); ++k)
            if (WidgetKit::Alive(picture(list, k)))
                owned.push_back(picture(list, k));
    ASSERT_FALSE(owned.empty());
    WorldEditor_CloseEditor(m_Editor, 0, 0, nullptr);
    RunFrame();
    for (Object_Instance* texture : owned)
        EXPECT_FALSE(WidgetKit::Alive(texture));
    if (material != nullptr)
    {
        EXPECT_TRUE(WidgetKit::Alive(material));
    }
}

TEST_F(WorldEditorPalettesTest, APickDependsOnThePaletteAndTheMode)
{
    WriteWorld("Picks", "worlds", {"a", "b"}, {{}});
    OpenEditor("Picks", "worlds");
    // Mode 2: the last entry asks for a new object's name.
    WorldEditor_SetMode(m_Editor, kEditorModeObjects, nullptr);
    m_Editor->newObjectName = Text("left over");
    WorldEditor_ApplyPick(m_Editor, 2, nullptr);
    EXPECT_EQ(m_Editor->newObjectDialog, 1);
    EXPECT_EQ(Game::Utf8(m_Editor->newObjectName), "");
    // Mode 3: an entry selects its definition; the last one selects none, and the cursor is the white marker.
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    WorldEditor_OpenObjectPicker(m_Editor, nullptr);
    WorldEditor_ApplyPick(m_Editor, 1, nullptr);
    EXPECT_EQ(m_Editor->selectedObject, 1);
    EXPECT_EQ(Game::Utf8(m_Editor->selectedName), "b");
    EXPECT_NE(Game::Utf8(Object_get_name(m_Editor->cursor, nullptr)).find(kEditorCursorSuffix), std::string::npos);
    WorldEditor_ApplyPick(m_Editor, 2, nullptr);
    EXPECT_EQ(m_Editor->selectedObject, 2);
    EXPECT_EQ(Game::Utf8(m_Editor->selectedName), "");
    EXPECT_EQ(WorldEditor_GetSelectedTemplate(m_Editor, nullptr), nullptr);
    ASSERT_TRUE(WidgetKit::Alive(m_Editor->cursor));
    EXPECT_EQ(Transform_get_childCount(WidgetKit::TransformOf(m_Editor->cursor), nullptr), 1) << "the holder of the marker copy";
    // A status text also turns the cursor into the marker, even for a definition.
    m_Editor->statusText = Text("budget reached");
    WorldEditor_SelectObject(m_Editor, 0, nullptr);
    EXPECT_EQ(WorldEditor_GetSelectedTemplate(m_Editor, nullptr), nullptr);
    EXPECT_EQ(Transform_get_childCount(WidgetKit::TransformOf(m_Editor->cursor), nullptr), 1);
    // A primitive pick without an object editor is an error.
    WorldEditor_OpenPrimitivePicker(m_Editor, nullptr);
    EXPECT_EQ(m_Editor->pickerCloseButton, 1);
    const size_t errors = Errors().size();
    WorldEditor_ApplyPick(m_Editor, 0, nullptr);
    EXPECT_EQ(Errors().size(), errors + 1);
    // The object editor outside the list opens nothing and says so.
    WorldEditor_OpenObjectEditor(m_Editor, 5, nullptr);
    EXPECT_EQ(Errors().size(), errors + 2);
}

TEST_F(WorldEditorPalettesTest, ThePickedEventHearsEveryPickUntilAPickerOpensWithoutACallback)
{
    WriteWorld("Event", "worlds", {"a"}, {{}});
    OpenEditor("Event", "worlds");
    WorldEditor_OpenPicker(m_Editor, m_Editor->primitivePalette, 1, NewDelegate(&WorldEditorPickedHandler_Class, nullptr, &s_OnPicked), nullptr);
    WorldEditor_add_Picked(m_Editor, NewDelegate(&WorldEditorPickedHandler_Class, nullptr, &s_OnPicked), nullptr);
    TakeGameTestEvents();
    WorldEditor_ApplyPick(m_Editor, 3, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), (std::vector<std::string>{"picked 3", "picked 3"}));
    WorldEditor_OpenPicker(m_Editor, m_Editor->materialPalette, 0, nullptr, nullptr);
    WorldEditor_ApplyPick(m_Editor, 0, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{});
}

TEST_F(WorldEditorPalettesTest, TheMaterialPickSendsThePickedMaterialToItsTargetOnceThePickerCloses)
{
    WriteWorld("Material", "worlds", {"a"}, {{}});
    OpenEditor("Material", "worlds");
    AssetLink_Instance* link = NewAssetLink("");
    // The editor itself as the target: its SetHoveredName takes the sent text.
    MonoBehaviour_StartCoroutine(m_Editor, WorldEditor_PickMaterial(m_Editor, m_Editor, Text("SetHoveredName"), link, nullptr), nullptr);
    EXPECT_EQ(m_Editor->pickerList, m_Editor->materialPalette);
    EXPECT_EQ(m_Editor->materialTarget, link);
    RunFrame();
    RunFrame();
    EXPECT_EQ(m_Editor->hoveredName, nullptr) << "nothing is sent while the picker is open";
    WorldEditor_ApplyPick(m_Editor, 0, nullptr);
    WorldEditor_ClosePicker(m_Editor, nullptr);
    EXPECT_EQ(Game::Utf8(link->name), "MaterialB");
    EXPECT_NE(link->asset, nullptr);
    RunFrame();
    EXPECT_EQ(Game::Utf8(m_Editor->hoveredName), "MaterialB");
    EXPECT_EQ(m_Editor->materialTarget, nullptr);
}
