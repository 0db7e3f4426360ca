// What the world editor's files share (not registered): the world's definitions, patterns, cells
// and placed instances by position.
#pragma once
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/PatternCell.h"

namespace WorldEditorParts
{
    inline int32_t DefinitionCount(WorldEditor_Instance* self)
    {
        return self->world != nullptr && self->world->objects != nullptr ? List_get_Count(self->world->objects) : 0;
    }
    // Definition k, or null when k is not a position of the list.
    inline WorldObjectDef_Instance* DefinitionAt(WorldEditor_Instance* self, int32_t k)
    {
        if (k < 0 || k >= DefinitionCount(self))
            return nullptr;
        return static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(self->world->objects, k));
    }
    inline int32_t PatternCount(WorldEditor_Instance* self)
    {
        return self->patternSet != nullptr && self->patternSet->items != nullptr ? List_get_Count(self->patternSet->items) : 0;
    }
    inline PatternData_Instance* PatternAt(WorldEditor_Instance* self, int32_t k)
    {
        if (k < 0 || k >= PatternCount(self))
            return nullptr;
        return static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(self->patternSet->items, k));
    }
    inline int32_t CellCount(PatternData_Instance* pattern)
    {
        return pattern != nullptr && pattern->cells != nullptr ? List_get_Count(pattern->cells) : 0;
    }
    inline PatternCell_Instance* CellAt(PatternData_Instance* pattern, int32_t position)
    {
        return static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, position));
    }
    inline VexelEngine::GameObject_Instance* PlacedAt(WorldEditor_Instance* self, int32_t index)
    {
        if (self->placed == nullptr || index < 0 || index >= int32_t(self->placed->GetLength()))
            return nullptr;
        return ArrayElement<VexelEngine::GameObject_Instance*>(self->placed, index);
    }
    // The definition's position offset, zero without one.
    VexelEngine::Vector3 DefinitionOffset(WorldObjectDef_Instance* definition);
}
