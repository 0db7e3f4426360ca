// The world editor's pattern board (mode 3): the frame's input over the board, the cell geometry,
// placing and erasing with the cost budget, the board's instances as a view of the current
// pattern's cells, and the pattern list operations.
#include <algorithm>
#include <cmath>
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/StepMover.h"
#include "Game/World/Editor/WorldEditorParts.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/RaycastHit.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;
using namespace WorldEditorParts;

namespace
{
    constexpr const char* kNullCellMessage = "WorldEditor: the pattern has no cell at position ";
    constexpr const char* kOffGridCellMessage = "WorldEditor: a cell lies off the board and is skipped, grid index ";
    constexpr const char* kNoInstanceMessage = "WorldEditor: nothing to show for object index ";
    constexpr const char* kPlaceFailedMessage = "WorldEditor: the placed object could not be made, object index ";
    constexpr const char* kMissingDefinitionMessage = "WorldEditor: no definition at object index ";
    constexpr const char* kNextPatternClearedMessage = "WorldEditor: a pattern's next pattern was deleted; it now has none: pattern ";
    // Every layer but the ignore-ray-cast layer (2).
    constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
    constexpr int32_t kLeftButton = 0;

    // Drag painting's cell test (row and column equal).
    bool SameCell(GridPoint_Instance* a, GridPoint_Instance* b) { return a != nullptr && b != nullptr && a->row == b->row && a->column == b->column; }

    Transform_Instance* RootOf(GameObject_Instance* object)
    {
        Transform_Instance* root = WidgetKit::TransformOf(object);
        while (Transform_Instance* parent = Transform_get_parent(root, nullptr))
            root = parent;
        return root;
    }

    void EnableAll(GameObject_Instance* object, ManagedClassRecord* klass, void (*enable)(Component_Instance*))
    {
        ManagedArray* found = GameObject_GetComponentsInChildren(object, TypeFromHandle(klass), 0, nullptr);
        if (found == nullptr)
            return;
        for (int32_t i = 0; i < int32_t(found->GetLength()); ++i)
            if (auto* component = ArrayElement<Component_Instance*>(found, i); WidgetKit::Alive(component))
                enable(component);
    }

    Vector3 BoardOrigin(WorldEditor_Instance* self)
    {
        return WidgetKit::Alive(self->board) ? Transform_get_position(WidgetKit::TransformOf(self->board), nullptr) : Vector3{};
    }

    // Spawns and places the instances of the pattern's cells, keeping what the board holds.
    void SpawnPatternCells(WorldEditor_Instance* self, PatternData_Instance* pattern)
    {
        if (self->placed == nullptr)
            self->placed = NewManagedArray(ArrayClassOf(&GameObject_Class), kEditorBoardCells);
        const Vector3 origin = BoardOrigin(self);
        for (int32_t position = 0; position < CellCount(pattern); ++position)
        {
            PatternCell_Instance* cell = CellAt(pattern, position);
            if (cell == nullptr)
            {
                Game::LogWarning(kNullCellMessage + std::to_string(position));
                continue;
            }
            // A stored index off the 64 x 64 board has no slot in placed: one warning, nothing shown.
            if (!PatternGrid_IsOnGrid(cell->index))
            {
                Game::LogWarning(kOffGridCellMessage + std::to_string(cell->index));
                continue;
            }
            GameObject_Instance* instance = WorldEditor_SpawnObjectInstance(self, cell->objectIndex, nullptr);
            if (instance == nullptr)
            {
                Game::LogWarning(kNoInstanceMessage + std::to_string(cell->objectIndex));
                continue;
            }
            const Vector3 center = WorldEditor_CellCenter(nullptr, cell->index, origin, nullptr);
            const Vector3 offset = DefinitionOffset(DefinitionAt(self, cell->objectIndex));
            Transform_set_position(WidgetKit::TransformOf(instance), Vector3{center.x + offset.x, center.y + offset.y, center.z + offset.z}, nullptr);
            ArrayStoreReference(self->placed, cell->index, instance);
        }
    }

    void HoverUnderMouse(WorldEditor_Instance* self, const Ray& ray)
    {
        self->hoveredEntry = -1;
        self->hoveredObject = nullptr;
        RaycastHit hit{};
        if (Physics_Raycast_Ray(nullptr, ray, &hit, kEditorRayLength, kDefaultRaycastLayers, nullptr) == 0 || hit.m_Collider == nullptr)
            return;
        auto* collider = static_cast<Component_Instance*>(hit.m_Collider);
        if (!WidgetKit::Alive(collider))
            return;
        GameObject_Instance* root = WidgetKit::GameObjectOf(static_cast<Component_Instance*>(RootOf(WidgetKit::GameObjectOf(collider))));
        if (GameObject_get_layer(root, nullptr) != kWorldLayer)
            return;
        self->hoveredObject = root;
        self->hoveredEntry = WorldEditor_FindPlacedEntry(self, root, nullptr);
    }

    void PlaceUnderMouse(WorldEditor_Instance* self, const Ray& ray, bool down, bool held)
    {
        RaycastHit hit{};
        const bool onBoard = self->cameraControl != 0 && WidgetKit::Alive(self->board) &&
                             Physics_Raycast_Ray(nullptr, ray, &hit, kEditorRayLength, 1 << kWorldLayer2, nullptr) != 0;
        if (!onBoard)
        {
            GridPoint_ctor(self->cursorCell = static_cast<GridPoint_Instance*>(NewManagedObject(&GridPoint_Class)), -1, -1, nullptr);
            if (WidgetKit::Alive(self->cursor))
                Transform_set_position(WidgetKit::TransformOf(self->cursor), Vector3{}, nullptr);
            return;
        }
        const Vector3 origin = BoardOrigin(self);
        int32_t row = 0;
        int32_t column = 0;
        WorldEditor_CellOfOffset(nullptr, Vector3{hit.m_Point.x - origin.x, hit.m_Point.y - origin.y, hit.m_Point.z - origin.z}, &row, &column, nullptr);
        if (WorldObjectDef_Instance* definition = DefinitionAt(self, self->selectedObject); definition != nullptr && WidgetKit::Alive(self->cursor))
        {
            const Vector3 center = WorldEditor_CellCenter(nullptr, row * kPatternStride + column, origin, nullptr);
            const Vector3 offset = DefinitionOffset(definition);
            Transform_set_position(WidgetKit::TransformOf(self->cursor), Vector3{center.x + offset.x, center.y + offset.y, center.z + offset.z}, nullptr);
        }
        self->cursorCell->row = row;
        self->cursorCell->column = column;
        if (down || (held && !SameCell(self->cursorCell, self->previousCell)))
        {
            const Vector3 at = WidgetKit::Alive(self->cursor) ? Transform_get_position(WidgetKit::TransformOf(self->cursor), nullptr)
                                                              : WorldEditor_CellCenter(nullptr, row * kPatternStride + column, origin, nullptr);
            WorldEditor_PlaceAt(self, self->cursorCell, at, nullptr);
            WorldEditor_UpdatePatternCost(self, self->currentPattern, nullptr);
        }
    }

    void BoardInput(WorldEditor_Instance* self)
    {
        const int32_t count = DefinitionCount(self);
        if (Input_GetKeyDownInt(nullptr, kEditorRightArrowKey, nullptr) != 0)
        {
            const int32_t next = count > 0 ? (self->selectedObject + 1) % count : self->selectedObject + 1;
            if (next != self->selectedObject)
                WorldEditor_SelectObject(self, next, nullptr);
        }
        if (Input_GetKeyDownInt(nullptr, kEditorLeftArrowKey, nullptr) != 0)
        {
            const int32_t next = (self->selectedObject > 0 ? self->selectedObject : count) - 1;
            if (next != self->selectedObject)
                WorldEditor_SelectObject(self, next, nullptr);
        }
        const Vector3 mouse = Input_get_mousePosition(nullptr, nullptr);
        Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
        Transform_Instance* view = camera != nullptr ? WidgetKit::TransformOf(camera) : nullptr;
        if (view != nullptr && Input_GetMouseButton(nullptr, kEditorPanButton, nullptr) != 0)
        {
            const float dx = mouse.x - self->lastMouse.x;
            const float dy = mouse.y - self->lastMouse.y;
            Transform_Translate_Space(view, Vector3{-dy, 0.0f, dx}, Space_Global, nullptr);
        }
        const float zoom = InputBinder_GetAxis(nullptr, Game::Text(kEditorZoomAxis), nullptr) * kEditorZoomFactor;
        if (view != nullptr && zoom != 0.0f && self->cameraControl != 0)
        {
            const Vector3 forward = Transform_get_forward(view, nullptr);
            Transform_Translate_Space(view, Vector3{forward.x * zoom, forward.y * zoom, forward.z * zoom}, Space_Global, nullptr);
        }
        self->lastMouse = mouse;
        const bool down = Input_GetMouseButtonDown(nullptr, kLeftButton, nullptr) != 0;
        const bool held = Input_GetMouseButton(nullptr, kLeftButton, nullptr) != 0;
        if (camera == nullptr)
            return;
        const Ray ray = Camera_ScreenPointToRay(camera, mouse, nullptr);
        HoverUnderMouse(self, ray);
        switch (self->tool)
        {
        case kEditorToolPlace:
            PlaceUnderMouse(self, ray, down, held);
            break;
        case kEditorToolErase:
            if (down && self->hoveredEntry != -1)
                WorldEditor_EraseEntry(self, self->hoveredEntry, nullptr);
            break;
        case kEditorToolPick:
            if (down && self->hoveredEntry != -1 && self->hoveredEntry < CellCount(self->currentPattern))
            {
                WorldEditor_SelectObject(self, CellAt(self->currentPattern, self->hoveredEntry)->objectIndex, nullptr);
                self->tool = kEditorToolPlace;
            }
            break;
        default:
            break;
        }
        WorldEditor_CopyCell(nullptr, self->cursorCell, self->previousCell, nullptr);
    }
}

Vector3 WorldEditorParts::DefinitionOffset(WorldObjectDef_Instance* definition)
{
    return definition != nullptr && definition->position != nullptr ? Vector3Data_ToVector3(definition->position, nullptr) : Vector3{};
}

void WorldEditor_Update(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(WidgetKit::GameObjectOf(self)))
        return;
    if (MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr); hub != nullptr && MenuHub_IsMessageBoxShown(hub, nullptr) != 0)
        return;
    const Vector3 mouse = Input_get_mousePosition(nullptr, nullptr);
    const float scale = self->screen != nullptr && WidgetKit::Alive(self->screen) && self->screen->guiScale != 0.0f ? self->screen->guiScale : 1.0f;
    self->guiMouse = Vector3{mouse.x / scale, (float(VEXEL_ICALL(Screen_get_height)()) - mouse.y) / scale, mouse.z};
    if (self->mode == kEditorModeWorld && WidgetKit::Alive(self->previewCraft))
        WorldEditor_PoseCraftPreview(self, nullptr);
    // A click on a panel is the panel's: the point as the GUI sees it, in the screen rectangle's group.
    const Rect screen = WorldEditor_GetScreenRect(nullptr, nullptr);
    const bool overPanels =
        WorldEditor_IsOverPanels(self, mouse.x - screen.x, float(VEXEL_ICALL(Screen_get_height)()) - mouse.y - screen.y, nullptr) != 0;
    if (self->mode == kEditorModePatterns && self->modalWindowId == -1 && !overPanels)
        BoardInput(self);
    StepMover_Tick(nullptr, nullptr);
}

void WorldEditor_CellOfOffset(void*, Vector3 offset, int32_t* row, int32_t* column, const MethodRecord*)
{
    NullCheck(row);
    NullCheck(column);
    // Truncation toward zero, then the far edge (and anything past it) kept on the last cell.
    const int32_t last = kPatternColumns - 1;
    *row = std::clamp(int32_t(offset.x / kEditorCellSize), 0, last);
    *column = std::clamp(int32_t(offset.z / kEditorCellSize), 0, last);
}

void WorldEditor_PlaceAt(WorldEditor_Instance* self, GridPoint_Instance* cell, Vector3 position, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(cell);
    PatternData_Instance* pattern = self->currentPattern;
    if (pattern == nullptr)
        return;
    const int32_t index = cell->row * kPatternStride + cell->column;
    if (!PatternGrid_IsOnGrid(index) || PatternGrid_FindCell(nullptr, pattern, index, nullptr) >= 0 || self->selectedObject < 0 ||
        self->patternCost >= float(kPatternCostLimit) || PatternGrid_HasCellAt(nullptr, cell->row, cell->column, pattern, nullptr) != 0)
        return;
    PatternGrid_SetCell(nullptr, self->selectedObject, index, pattern, 0, nullptr);
    GameObject_Instance* instance = WorldEditor_SpawnObjectInstance(self, self->selectedObject, nullptr);
    if (!WidgetKit::Alive(instance))
    {
        Game::LogError(kPlaceFailedMessage + std::to_string(self->selectedObject));
        return;
    }
    if (self->placed == nullptr)
        self->placed = NewManagedArray(ArrayClassOf(&GameObject_Class), kEditorBoardCells);
    ArrayStoreReference(self->placed, index, instance);
    Transform_set_position(WidgetKit::TransformOf(instance), position, nullptr);
}

void WorldEditor_EraseEntry(WorldEditor_Instance* self, int32_t entry, const MethodRecord*)
{
    NullCheck(self);
    PatternData_Instance* pattern = self->currentPattern;
    if (entry < 0 || entry >= CellCount(pattern) || CellAt(pattern, entry) == nullptr)
        return;
    const int32_t index = CellAt(pattern, entry)->index;
    PatternGrid_SetCell(nullptr, 0, index, pattern, 1, nullptr);
    if (GameObject_Instance* instance = PlacedAt(self, index); WidgetKit::Alive(instance))
    {
        Object_Destroy(nullptr, instance, nullptr);
        self->hoveredEntry = -1;
        --self->placedCount;
        WorldEditor_UpdatePatternCost(self, pattern, nullptr);
    }
}

void WorldEditor_SelectPattern(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = PatternCount(self);
    if (count == 0)
        return;
    self->patternIndex = std::clamp(index, 0, count - 1);
    self->currentPattern = PatternAt(self, self->patternIndex);
    WorldEditor_BuildPattern(self, self->currentPattern, nullptr);
}

void WorldEditor_BuildPattern(WorldEditor_Instance* self, PatternData_Instance* pattern, const MethodRecord*)
{
    NullCheck(self);
    WorldEditor_DestroyPlacedObjects(self, nullptr);
    SpawnPatternCells(self, pattern);
    WorldEditor_UpdatePatternCost(self, pattern, nullptr);
}

void WorldEditor_ShowFirstPattern(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    WorldEditor_ClearBoard(self, nullptr);
    WorldEditor_DestroyPlacedObjects(self, nullptr);
    WorldEditor_SetMode(self, kEditorModePatterns, nullptr);
    PatternData_Instance* first = PatternAt(self, 0);
    SpawnPatternCells(self, first);
    WorldEditor_UpdatePatternCost(self, first, nullptr);
}

void WorldEditor_InsertPattern(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (self->patternSet == nullptr || self->patternSet->items == nullptr)
        return;
    const int32_t count = PatternCount(self);
    const int32_t at = std::clamp(index, 0, count);
    for (int32_t k = 0; k < count; ++k)
        if (PatternData_Instance* pattern = PatternAt(self, k); pattern != nullptr && PatternData_GetNextPattern(pattern, nullptr) >= at)
            ++pattern->NextPattern;
    // The list has no insert: append, then move the later patterns up by one.
    ManagedList* items = self->patternSet->items;
    List_Add<ManagedObjectHeader*>(items, nullptr);
    for (int32_t k = count; k > at; --k)
        List_set_Item<ManagedObjectHeader*>(items, k, List_get_Item<ManagedObjectHeader*>(items, k - 1));
    List_set_Item<ManagedObjectHeader*>(items, at, PatternGrid_NewPattern(nullptr, nullptr));
    WorldEditor_SelectPattern(self, at, nullptr);
}

void WorldEditor_DeletePattern(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = PatternCount(self);
    if (index < 0 || index >= count)
        return;
    for (int32_t k = 0; k < count; ++k)
    {
        PatternData_Instance* pattern = PatternAt(self, k);
        if (pattern == nullptr)
            continue;
        if (PatternData_GetNextPattern(pattern, nullptr) == index)
        {
            Game::Log(kNextPatternClearedMessage + std::to_string(k));
            pattern->NextPattern = -1;
        }
        if (PatternData_GetNextPattern(pattern, nullptr) > index)
            --pattern->NextPattern;
    }
    List_RemoveAt<ManagedObjectHeader*>(self->patternSet->items, index);
    if (PatternCount(self) > 0)
    {
        WorldEditor_SelectPattern(self, std::min(index, PatternCount(self) - 1), nullptr);
        return;
    }
    List_Add<ManagedObjectHeader*>(self->patternSet->items, PatternGrid_NewPattern(nullptr, nullptr));
    WorldEditor_SelectPattern(self, 0, nullptr);
}

GameObject_Instance* WorldEditor_SpawnObjectInstance(WorldEditor_Instance* self, int32_t objectIndex, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* source = nullptr;
    if (WorldObjectDef_Instance* definition = DefinitionAt(self, objectIndex))
        source = definition->instance;
    else
    {
        Game::LogWarning(kMissingDefinitionMessage + std::to_string(objectIndex));
        source = self->fallbackObject;
    }
    ++self->placedCount;
    if (!WidgetKit::Alive(source))
        return nullptr;
    auto* copy = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, source, nullptr), &GameObject_Class);
    if (copy == nullptr)
        return nullptr;
    GameObject_set_layer(copy, kWorldLayer, nullptr);
    WorldEditor_ActivateObject(nullptr, copy, nullptr);
    return copy;
}

void WorldEditor_ActivateObject(void*, GameObject_Instance* object, const MethodRecord*)
{
    if (!WidgetKit::Alive(object))
        return;
    GameObject_SetActive(object, 1, nullptr);
    EnableAll(object, &Renderer_Class, [](Component_Instance* c) { Renderer_set_enabled(static_cast<Renderer_Instance*>(c), 1, nullptr); });
    EnableAll(object, &Collider_Class, [](Component_Instance* c) { Collider_set_enabled(static_cast<Collider_Instance*>(c), 1, nullptr); });
}

int32_t WorldEditor_FindPlacedEntry(WorldEditor_Instance* self, GameObject_Instance* object, const MethodRecord*)
{
    NullCheck(self);
    if (self->placed == nullptr || object == nullptr)
        return -1;
    for (int32_t i = 0; i < int32_t(self->placed->GetLength()); ++i)
    {
        if (ArrayElement<GameObject_Instance*>(self->placed, i) != object)
            continue;
        const int32_t position = PatternGrid_FindCell(nullptr, self->currentPattern, i, nullptr);
        if (position >= 0)
            return position;
    }
    return -1;
}

void WorldEditor_UpdatePatternCost(WorldEditor_Instance* self, PatternData_Instance* pattern, const MethodRecord*)
{
    NullCheck(self);
    float cost = 0.0f;
    for (int32_t position = 0; position < CellCount(pattern); ++position)
        if (PatternCell_Instance* cell = CellAt(pattern, position))
            if (WorldObjectDef_Instance* definition = DefinitionAt(self, cell->objectIndex))
                cost += definition->spawnCost;
    self->patternCost = cost;
}

void WorldEditor_DestroyPlacedObjects(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->placed != nullptr)
        for (int32_t i = 0; i < int32_t(self->placed->GetLength()); ++i)
            if (GameObject_Instance* instance = ArrayElement<GameObject_Instance*>(self->placed, i); WidgetKit::Alive(instance))
                Object_Destroy(nullptr, instance, nullptr);
    self->placedCount = 0;
}

void WorldEditor_ClearBoard(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    WorldEditor_DestroyPlacedObjects(self, nullptr);
    if (self->currentPattern != nullptr && self->currentPattern->occupancy != nullptr)
        for (int32_t i = 0; i < int32_t(self->currentPattern->occupancy->GetLength()); ++i)
            ArrayElement<int32_t>(self->currentPattern->occupancy, i) = 0;
}

ManagedBool WorldEditor_CellEquals(void*, GridPoint_Instance* a, GridPoint_Instance* b, const MethodRecord*)
{
    NullCheck(a);
    NullCheck(b);
    return SameCell(a, b) ? 1 : 0;
}

void WorldEditor_CopyCell(void*, GridPoint_Instance* from, GridPoint_Instance* to, const MethodRecord*)
{
    NullCheck(from);
    NullCheck(to);
    to->row = from->row;
    to->column = from->column;
}

Vector3 WorldEditor_CellCenter(void*, int32_t index, Vector3 origin, const MethodRecord*)
{
    const int32_t row = index / kPatternStride;
    const int32_t column = index % kPatternStride;
    const float half = kEditorCellSize * 0.5f;
    return Vector3{origin.x + half + kEditorCellSize * float(row), origin.y, origin.z + half + kEditorCellSize * float(column)};
}
