// The pattern board driven as a user drives it: mouse positions and buttons and the arrow keys set
// on the engine's input one frame at a time, the editor's own Update placing, erasing and picking.
// Drag painting fills each newly entered free cell once, the cost budget admits the placement that
// crosses 100 and refuses the next, the arrows wrap, hits at and past the board's edges stay on the
// board, and erasing ignores objects outside the world-object layer. The pattern list operations
// keep every next-pattern reference pointing where it pointed.
#include <gtest/gtest.h>
#include "Game/Core/PatternGrid.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/PatternCell.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/World/Editor/WorldEditorFixture.h"

using namespace VexelEngine;

namespace
{
    using CellList = std::vector<std::pair<int32_t, int32_t>>;

    // The centre of board cell (row, column) as a mouse offset.
    float At(int32_t cell) { return kEditorCellSize * (float(cell) + 0.5f); }

    class WorldEditorBoardTest : public WorldEditorFixture
    {
    protected:
        // Opens folder "worlds"/name in mode 3 with the templates' boxes made 10 units wide, so the
        // straight-down ray finds a placed copy above the board.
        void OpenOnBoard(const std::vector<std::string>& definitions, const std::vector<CellList>& patterns)
        {
            WriteWorld("Board", "worlds", definitions, patterns);
            OpenEditor("Board", "worlds");
            for (int32_t i = 0; i < List_get_Count(m_Editor->world->objects); ++i)
            {
                auto* definition = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Editor->world->objects, i));
                auto* box = static_cast<BoxCollider_Instance*>(GameObject_GetComponent(definition->instance, TypeFromHandle(&BoxCollider_Class), nullptr));
                ASSERT_NE(box, nullptr);
                BoxCollider_set_size(box, Vector3{10.0f, 10.0f, 10.0f}, nullptr);
            }
            WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
        }
        WorldObjectDef_Instance* Definition(int32_t index) const
        {
            return static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Editor->world->objects, index));
        }
    };
}

TEST_F(WorldEditorBoardTest, HoldingTheButtonPaintsEachNewlyEnteredFreeCellOnceAndNeverAnOccupiedOne)
{
    OpenOnBoard({"rock", "tree"}, {{{65, 1}}});
    ASSERT_EQ(PlacedCells(), std::vector<int32_t>{65});
    WorldEditor_SelectObject(m_Editor, 0, nullptr);
    const struct
    {
        int32_t row, column;
        bool held;
        const char* what;
    } strokes[] = {
        {0, 0, true, "the press places"},
        {0, 1, true, "entering a free cell held places"},
        {0, 1, true, "staying in the cell places nothing more"},
        {1, 1, true, "entering the occupied cell changes nothing"},
        {2, 1, true, "entering a free cell again places"},
        {3, 1, false, "a released button places nothing"},
    };
    for (const auto& stroke : strokes)
        MouseFrame(At(stroke.row), At(stroke.column), stroke.held);
    EXPECT_EQ(Cells(0), (CellList{{0, 0}, {1, 0}, {65, 1}, {129, 0}}));
    EXPECT_EQ(PlacedCells(), (std::vector<int32_t>{0, 1, 65, 129}));
    EXPECT_EQ(m_Editor->placedCount, 4);
    // The copies sit at their cell centres on the world-object layer.
    GameObject_Instance* copy = ArrayElement<GameObject_Instance*>(m_Editor->placed, 129);
    const Vector3 position = Transform_get_position(WidgetKit::TransformOf(copy), nullptr);
    EXPECT_FLOAT_EQ(position.x, kEditorBoardX + At(2));
    EXPECT_FLOAT_EQ(position.z, At(1));
    EXPECT_EQ(GameObject_get_layer(copy, nullptr), kWorldLayer);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(WorldEditorBoardTest, ThePlacementThatCrossesTheBudgetIsMadeAndTheNextRefused)
{
    OpenOnBoard({"heavy", "light"}, {{{100, 0}}});
    Definition(0)->spawnCost = 99.5f;
    Definition(1)->spawnCost = 5.5f;
    WorldEditor_UpdatePatternCost(m_Editor, m_Editor->currentPattern, nullptr);
    ASSERT_FLOAT_EQ(m_Editor->patternCost, 99.5f);
    WorldEditor_SelectObject(m_Editor, 1, nullptr);
    MouseFrame(At(0), At(0), true);
    MouseFrame(At(0), At(0), false);
    EXPECT_FLOAT_EQ(m_Editor->patternCost, 105.0f);
    MouseFrame(At(5), At(5), true);
    EXPECT_EQ(Cells(0), (CellList{{0, 1}, {100, 0}})) << "at 105 the next placement is refused";
    EXPECT_EQ(PlacedCells(), (std::vector<int32_t>{0, 100}));
}

TEST_F(WorldEditorBoardTest, TheArrowKeysStepThroughTheDefinitionsAndWrapAtBothEnds)
{
    OpenOnBoard({"a", "b", "c"}, {{}});
    const struct
    {
        int32_t from;
        int32_t key;
        int32_t to;
    } cases[] = {
        {2, kEditorRightArrowKey, 0}, {0, kEditorRightArrowKey, 1}, {0, kEditorLeftArrowKey, 2}, {1, kEditorLeftArrowKey, 0},
    };
    for (const auto& item : cases)
    {
        WorldEditor_SelectObject(m_Editor, item.from, nullptr);
        // Off the board, so nothing is placed.
        MouseFrame(-50.0f, -50.0f, false, {item.key});
        EXPECT_EQ(m_Editor->selectedObject, item.to) << item.from << " key " << item.key;
        EXPECT_EQ(Game::Utf8(m_Editor->selectedName), std::string(1, char('a' + item.to)));
    }
}

TEST_F(WorldEditorBoardTest, HitsAtAndPastTheBoardsEdgesStayOnTheBoard)
{
    OpenOnBoard({"a"}, {{}});
    const struct
    {
        float x, z;
        int32_t row, column;
    } cases[] = {
        {-0.5f, At(3), 0, 3},        // just left of the edge: truncation toward zero gives row 0
        {At(2), 960.0f, 2, 63},      // exactly on the far edge: column 64 lands on 63
        {960.5f, 960.5f, 63, 63},    // past both far edges
        {At(10), -0.25f, 10, 0},
    };
    for (const auto& item : cases)
    {
        MouseFrame(item.x, item.z, true);
        MouseFrame(item.x, item.z, false);
        EXPECT_EQ(m_Editor->cursorCell->row, item.row) << item.x << ", " << item.z;
        EXPECT_EQ(m_Editor->cursorCell->column, item.column) << item.x << ", " << item.z;
        EXPECT_EQ(PatternGrid_FindCell(nullptr, m_Editor->currentPattern, item.row * 64 + item.column, nullptr) >= 0, true);
    }
    // Off the board the cursor cell is none and nothing is placed.
    const size_t before = Cells(0).size();
    MouseFrame(-20.0f, At(1), true);
    EXPECT_EQ(m_Editor->cursorCell->row, -1);
    EXPECT_EQ(m_Editor->cursorCell->column, -1);
    EXPECT_EQ(Cells(0).size(), before);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(WorldEditorBoardTest, ErasingRemovesTheHoveredCopyButNotThroughAnObjectOffTheWorldLayer)
{
    OpenOnBoard({"a"}, {{{130, 0}, {131, 0}}});
    ASSERT_EQ(PlacedCells(), (std::vector<int32_t>{130, 131}));
    // A scene object above cell 130 on the default layer catches the ray first.
    GameObject_Instance* wall = NewSceneObject("Wall");
    Transform_set_position(WidgetKit::TransformOf(wall), Vector3{kEditorBoardX + At(2), 40.0f, At(2)}, nullptr);
    auto* box = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(wall, TypeFromHandle(&BoxCollider_Class), nullptr));
    BoxCollider_set_size(box, Vector3{10.0f, 10.0f, 10.0f}, nullptr);
    m_Editor->tool = kEditorToolErase;
    MouseFrame(At(2), At(2), true);
    MouseFrame(At(2), At(2), false);
    EXPECT_EQ(Cells(0), (CellList{{130, 0}, {131, 0}})) << "the wall's root is not on the world-object layer";
    EXPECT_EQ(m_Editor->hoveredObject, nullptr);
    // Cell 131 has nothing above its copy.
    MouseFrame(At(2), At(3), true);
    EXPECT_EQ(Cells(0), (CellList{{130, 0}}));
    EXPECT_EQ(m_Editor->placedCount, 1);
    RunFrame();
    EXPECT_EQ(PlacedCells(), (std::vector<int32_t>{130}));
    // Picking takes the hovered copy's definition and goes back to placing.
    Object_DestroyImmediate(nullptr, wall, nullptr);
    m_Editor->tool = kEditorToolPick;
    m_Editor->selectedObject = -1;
    MouseFrame(At(2), At(3), false);
    MouseFrame(At(2), At(2), true);
    EXPECT_EQ(m_Editor->selectedObject, 0);
    EXPECT_EQ(m_Editor->tool, kEditorToolPlace);
}

namespace
{
    // Patterns 0..3 whose stored next-pattern values are given (stored = index + 1, 0 and -1: none).
    class WorldEditorPatternListTest : public WorldEditorBoardTest
    {
    protected:
        void OpenWithNext(const std::vector<int32_t>& stored)
        {
            std::vector<CellList> patterns(stored.size());
            for (size_t i = 0; i < stored.size(); ++i)
                patterns[i] = CellList{{int32_t(i), 0}};
            OpenOnBoard({"a"}, patterns);
            for (size_t i = 0; i < stored.size(); ++i)
                Pattern(int32_t(i))->NextPattern = stored[i];
            m_Originals.clear();
            for (size_t i = 0; i < stored.size(); ++i)
                m_Originals.push_back(Pattern(int32_t(i)));
        }
        PatternData_Instance* Pattern(int32_t index) const
        {
            return static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Editor->patternSet->items, index));
        }
        std::vector<int32_t> Stored() const
        {
            std::vector<int32_t> values;
            for (int32_t i = 0; i < List_get_Count(m_Editor->patternSet->items); ++i)
                values.push_back(Pattern(i)->NextPattern);
            return values;
        }
        std::vector<PatternData_Instance*> m_Originals;
    };
}

TEST_F(WorldEditorPatternListTest, DeletingAPatternClearsReferencesToItWithALogLineAndShiftsLaterOnesDown)
{
    // 0 -> 2, 1 -> 3, 2 -> none, 3 -> 1.
    OpenWithNext({3, 4, 0, 2});
    WorldEditor_DeletePattern(m_Editor, 2, nullptr);
    EXPECT_EQ(Stored(), (std::vector<int32_t>{-1, 3, 2})) << "0 lost its next, 1 follows its pattern to index 2, 3 keeps 1";
    EXPECT_EQ(LoggedWith("a pattern's next pattern was deleted").size(), 1u);
    EXPECT_EQ(Pattern(2), m_Originals[3]);
    EXPECT_EQ(m_Editor->patternIndex, 2) << "the pattern now at the deleted one's place";
    EXPECT_EQ(m_Editor->currentPattern, m_Originals[3]);
}

TEST_F(WorldEditorPatternListTest, InsertingShiftsReferencesAtOrAfterThePointUpAndSelectsTheNewEmptyPattern)
{
    // 0 -> 2, 1 -> 0, 2 -> 1, 3 -> none.
    OpenWithNext({3, 1, 2, 0});
    WorldEditor_InsertPattern(m_Editor, 1, nullptr);
    ASSERT_EQ(List_get_Count(m_Editor->patternSet->items), 5);
    EXPECT_EQ(Stored(), (std::vector<int32_t>{4, -1, 1, 3, 0})) << "references to 1 and 2 move up; to 0 stay; the new pattern has none";
    EXPECT_EQ(Pattern(2), m_Originals[1]);
    EXPECT_EQ(m_Editor->patternIndex, 1);
    EXPECT_EQ(List_get_Count(m_Editor->currentPattern->cells), 0);
    RunFrame();
    EXPECT_EQ(PlacedCells(), std::vector<int32_t>{});
}

TEST_F(WorldEditorPatternListTest, DeletingTheOnlyPatternLeavesOneEmptyPatternSelected)
{
    OpenWithNext({0});
    WorldEditor_DeletePattern(m_Editor, 0, nullptr);
    ASSERT_EQ(List_get_Count(m_Editor->patternSet->items), 1);
    EXPECT_NE(Pattern(0), m_Originals[0]);
    EXPECT_EQ(m_Editor->currentPattern, Pattern(0));
    EXPECT_EQ(m_Editor->patternIndex, 0);
    EXPECT_EQ(List_get_Count(Pattern(0)->cells), 0);
    RunFrame();
    EXPECT_EQ(PlacedCells(), std::vector<int32_t>{});
}

TEST_F(WorldEditorBoardTest, AStoredCellOffTheBoardIsSkippedWithOneWarningAndStaysInThePattern)
{
    OpenOnBoard({"a"}, {{{-3, 0}, {10, 0}, {4096, 0}, {5000, 0}}});
    EXPECT_EQ(PlacedCells(), std::vector<int32_t>{10});
    EXPECT_EQ(m_Editor->placedCount, 1);
    for (const char* index : {"-3", "4096", "5000"})
        EXPECT_EQ(LoggedWith(std::string("off the board and is skipped, grid index ") + index).size(), 1u) << index;
    EXPECT_EQ(Cells(0).size(), 4u) << "the cells are kept as stored";
    // A missing definition shows the fallback object at the cell centre and costs nothing.
    List_Add<ManagedObjectHeader*>(m_Editor->currentPattern->cells, NewPatternCell(20, 7));
    WorldEditor_BuildPattern(m_Editor, m_Editor->currentPattern, nullptr);
    RunFrame();
    EXPECT_EQ(PlacedCells(), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(LoggedWith("no definition at object index 7").size(), 1u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
