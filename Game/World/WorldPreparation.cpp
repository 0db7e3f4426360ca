// The world preparation: a loaded world's templates built (or a scene's prebuilt ones adopted),
// its sky links resolved, each pattern's static pieces merged into one object, every template's
// piece given its index and size and its particle systems primed, and the patterns counted and
// checked.
#include "Game/Core/GameSession.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/PrebuiltWorld.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldFiles.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Rendering/ParticleSystem.h"
#include "ScriptApi/Rendering/Renderer.h"

using namespace VexelEngine;
using WidgetKit::Alive;
using WidgetKit::TransformOf;

namespace
{
    constexpr int32_t kEditorState = 3;
    // What the preparation advances each template's particle systems by.
    constexpr float kPrimeSeconds = 0.01f;

    int32_t Count(ManagedList* list) { return list != nullptr ? List_get_Count(list) : 0; }

    WorldObjectDef_Instance* DefinitionAt(WorldData_Instance* world, int32_t i)
    {
        return static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(world->objects, i));
    }

    PatternData_Instance* PatternAt(WorldData_Instance* world, int32_t k)
    {
        return static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(world->patterns->items, k));
    }

    SpawnedObject_Instance* PieceOf(GameObject_Instance* object)
    {
        auto* piece = GameObject_GetComponent(object, TypeFromHandle(&SpawnedObject_Class), nullptr);
        return Alive(piece) ? static_cast<SpawnedObject_Instance*>(piece) : nullptr;
    }

    bool EditorOpen()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return session != nullptr && session->state == kEditorState;
    }

    // The centre of a cell of a block at the origin: rows along +x, columns along +z.
    Vector3 CellCentre(int32_t index)
    {
        int32_t row = 0;
        int32_t column = 0;
        PatternGrid_FromIndex(nullptr, index, &row, &column, nullptr);
        return Vector3{7.5f + 15.0f * float(row), 0.0f, 7.5f + 15.0f * float(column)};
    }

    void EnsureOnePattern(WorldData_Instance* world)
    {
        if (world->patterns == nullptr)
            world->patterns = NewPatternSet();
        if (Count(world->patterns->items) == 0)
            List_Add<ManagedObjectHeader*>(world->patterns->items, NewPatternData());
    }

    void ResolveSkyLinks(WorldData_Instance* world)
    {
        WorldFiles_ResolveAssetLink(nullptr, world->skybox, nullptr);
        WorldFiles_ResolveAssetLink(nullptr, world->secondaryAsset, nullptr);
    }

    // The pattern check: the per-definition counts, and each cell off the grid logged once here,
    // so that nothing later places it or reads a grid array with it.
    void ValidatePatterns(WorldData_Instance* world)
    {
        const std::string name = Game::Utf8(world->world_name);
        for (int32_t k = 0; k < Count(world->patterns->items); ++k)
        {
            PatternData_Instance* pattern = PatternAt(world, k);
            for (int32_t i = 0; pattern != nullptr && i < Count(pattern->cells); ++i)
            {
                auto* cell = static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i));
                if (cell != nullptr && !PatternGrid_IsOnGrid(cell->index))
                    Game::LogWarning(kPrepareBadCellMessage + name + ", pattern " + std::to_string(k) + ", loc " + std::to_string(cell->index));
            }
        }
        PatternGrid_CountObjectUsage(nullptr, world->patterns, world, nullptr);
    }

    void BuildEveryDefinition(WorldData_Instance* world, ManagedBool editing)
    {
        EnsureOnePattern(world);
        Game::Log(kPrepareBuildingMessage + Game::Utf8(world->world_name) + (editing != 0 ? " for editing" : ""));
        for (int32_t i = 0; i < Count(world->objects); ++i)
        {
            WorldObjectDef_Instance* definition = DefinitionAt(world, i);
            if (definition == nullptr || definition->id == nullptr || definition->id->length == 0 || Alive(definition->instance))
                continue;
            if (WorldData_BuildObject(world, definition, i, editing, nullptr, nullptr) == nullptr)
                Game::LogError(kPrepareBuildFailedMessage + std::to_string(i) + ": " + Game::Utf8(definition->id));
        }
        ResolveSkyLinks(world);
    }

    void Finish(WorldData_Instance* world)
    {
        WorldFiles_PrepareObjectComponents(nullptr, world, nullptr);
        ValidatePatterns(world);
        world->prepared = 1;
    }
}

void WorldFiles_BuildWorldObjects(void*, WorldData_Instance* world, ManagedBool editing, const MethodRecord*)
{
    NullCheck(world);
    BuildEveryDefinition(world, editing);
    if (editing == 0 && !EditorOpen())
        WorldFiles_MergePatternPieces(nullptr, world, nullptr);
    Finish(world);
}

void WorldFiles_BuildWorldObjectsUnder(void*, WorldData_Instance* world, Transform_Instance* parent, ManagedBool editing, const MethodRecord*)
{
    NullCheck(world);
    NullCheck(parent);
    BuildEveryDefinition(world, editing);
    for (int32_t i = 0; i < Count(world->objects); ++i)
    {
        WorldObjectDef_Instance* definition = DefinitionAt(world, i);
        if (definition != nullptr && Alive(definition->instance))
            Transform_set_parent(TransformOf(definition->instance), parent, nullptr);
    }
    // Everything else goes; the parent's own ancestors stay, or the parent would go with them.
    ManagedArray* objects = Object_FindObjectsOfType(nullptr, TypeFromHandle(&GameObject_Class), nullptr);
    for (int32_t i = 0; objects != nullptr && i < int32_t(objects->GetLength()); ++i)
    {
        auto* object = objects->At<GameObject_Instance*>(uint32_t(i));
        if (!Alive(object))
            continue;
        Transform_Instance* transform = TransformOf(object);
        if (transform == parent || Transform_IsChildOf(transform, parent, nullptr) != 0 || Transform_IsChildOf(parent, transform, nullptr) != 0)
            continue;
        Object_DestroyImmediate(nullptr, object, nullptr);
    }
    Finish(world);
}

Object_Instance* WorldFiles_ResolveAssetLink(void*, AssetLink_Instance* link, const MethodRecord*)
{
    if (link == nullptr)
        return nullptr;
    if (link->name != nullptr && link->name->length > 0)
    {
        StepRegistry_Instance* registry = StepRegistry_FindInScene();
        link->asset = registry != nullptr ? StepRegistry_FindMaterial(registry, link->name, nullptr) : nullptr;
    }
    return static_cast<Object_Instance*>(link->asset);
}

WorldData_Instance* WorldFiles_AdoptSceneObjects(void*, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(world);
    auto* found = Object_FindObjectOfType(nullptr, TypeFromHandle(&PrebuiltWorld_Class), nullptr);
    auto* prebuilt = Alive(found) ? static_cast<PrebuiltWorld_Instance*>(found) : nullptr;
    if (prebuilt == nullptr)
    {
        Game::LogWarning(kPrepareNoPrebuiltMessage);
        return nullptr;
    }
    ResolveSkyLinks(world);
    if (prebuilt->templates == nullptr)
    {
        Game::LogError(kPrepareNoTemplatesMessage);
        return nullptr;
    }
    const int32_t count = Count(world->objects);
    if (int32_t(prebuilt->templates->GetLength()) != count)
    {
        Game::LogError(kPrepareCountMismatchMessage + std::to_string(prebuilt->templates->GetLength()) + " templates, " + std::to_string(count) +
                       " definitions");
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i)
        if (WorldObjectDef_Instance* definition = DefinitionAt(world, i))
            definition->instance = prebuilt->templates->At<GameObject_Instance*>(uint32_t(i));
    WorldFiles_LinkChildren(nullptr, world, nullptr);
    Finish(world);
    Game::Log(kPrepareAdoptedMessage + Game::Utf8(world->world_name) + " takes the scene's " + std::to_string(count) + kPrepareAdoptedSuffix);
    return world;
}

void WorldFiles_LinkChildren(void*, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(world);
    for (int32_t d = 0; d < Count(world->objects); ++d)
    {
        WorldObjectDef_Instance* definition = DefinitionAt(world, d);
        if (definition == nullptr)
            continue;
        const std::string id = Game::Utf8(definition->id);
        if (!Alive(definition->instance))
        {
            Game::Log(kPrepareNoInstanceMessage + id);
            continue;
        }
        SpawnedObject_Instance* piece = PieceOf(definition->instance);
        if (piece == nullptr)
        {
            Game::LogError(kPrepareNoPieceMessage + id);
            return;
        }
        definition->isDynamic = piece->isDynamic;
        definition->spawnCost = piece->spawnCost;
        for (int32_t i = 0; i < Count(definition->children); ++i)
        {
            auto* placement = static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(definition->children, i));
            if (placement == nullptr)
            {
                Game::LogWarning(kPrepareMissingPlacementMessage + std::to_string(i) + " of " + id);
                continue;
            }
            auto* slot = piece->children != nullptr && i < int32_t(piece->children->GetLength()) ? piece->children->At<SpawnedObject_Instance*>(uint32_t(i))
                                                                                               : nullptr;
            if (!Alive(slot))
            {
                Game::LogWarning(kPrepareEmptySlotMessage + Game::Utf8(Object_get_name(piece, nullptr)) + " " + std::to_string(i));
                continue;
            }
            WorldObjectDef_Instance* child = nullptr;
            int32_t childIndex = -1;
            if (WorldData_FindObject(world, placement->id, &child, &childIndex, nullptr) == 0)
            {
                Game::LogWarning(kPrepareUnknownChildMessage + std::to_string(i) + " of " + id);
                continue;
            }
            placement->definition = child;
            placement->instance = WidgetKit::GameObjectOf(slot);
        }
    }
}

void WorldFiles_PrepareObjectComponents(void*, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(world);
    const bool playing = GameSession_GetInstance(nullptr, nullptr) != nullptr && Application_get_isPlaying(nullptr, nullptr) != 0;
    if (playing)
        WorldController_SetSpawnDensity(nullptr, nullptr);
    for (int32_t i = 0; i < Count(world->objects); ++i)
    {
        WorldObjectDef_Instance* definition = DefinitionAt(world, i);
        if (definition == nullptr || !Alive(definition->instance))
            continue;
        SpawnedObject_Instance* piece = PieceOf(definition->instance);
        if (piece == nullptr)
        {
            Game::LogError(kPrepareNoPieceMessage + Game::Utf8(definition->id));
            continue;
        }
        piece->poolIndex = i;
        Bounds box{};
        ManagedArray* renderers = GameObject_GetComponentsInChildren(definition->instance, TypeFromHandle(&Renderer_Class), 0, nullptr);
        for (int32_t r = 0; renderers != nullptr && r < int32_t(renderers->GetLength()); ++r)
            Bounds_Encapsulate_Bounds(&box, Renderer_get_bounds(renderers->At<Renderer_Instance*>(uint32_t(r)), nullptr), nullptr);
        Vector3 size = Bounds_get_size(&box, nullptr);
        piece->size = Vector3_get_magnitude(&size, nullptr);
        if (playing)
        {
            SpawnedObject_OnInstantiated(piece);
            // Every particle system below the template takes a short restarting step (with its
            // children) before the template is switched off.
            ManagedArray* systems = GameObject_GetComponentsInChildren(definition->instance, TypeFromHandle(&ParticleSystem_Class), 0, nullptr);
            for (int32_t p = 0; systems != nullptr && p < int32_t(systems->GetLength()); ++p)
                ParticleSystem_Simulate_Restart(systems->At<ParticleSystem_Instance*>(uint32_t(p)), kPrimeSeconds, 1, 1, nullptr);
            SpawnedObject_SetActive(piece, 0);
        }
    }
}

void WorldFiles_MergePatternPieces(void*, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(world);
    EnsureOnePattern(world);
    for (int32_t k = 0; k < Count(world->patterns->items); ++k)
    {
        PatternData_Instance* pattern = PatternAt(world, k);
        if (pattern == nullptr || pattern->cells == nullptr)
            continue;
        const std::string name = kMergedPatternName + std::to_string(k);
        auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(holder, Game::Text(name), nullptr);
        Transform_set_position(TransformOf(holder), CellCentre(0), nullptr);
        int32_t cloned = 0;
        const int32_t definitions = Count(world->objects);
        for (int32_t i = 0; i < Count(pattern->cells); ++i)
        {
            auto* cell = static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i));
            // Cells off the grid stay where they are and place nothing (logged by the check).
            if (cell == nullptr || cell->objectIndex < 0 || cell->objectIndex >= definitions || !PatternGrid_IsOnGrid(cell->index))
                continue;
            WorldObjectDef_Instance* definition = DefinitionAt(world, cell->objectIndex);
            if (definition == nullptr || !Alive(definition->instance) || definition->isMergeable == 0 || definition->isDynamic != 0)
                continue;
            auto* clone = static_cast<GameObject_Instance*>(Object_Instantiate(nullptr, definition->instance, nullptr));
            const Vector3 centre = CellCentre(cell->index);
            const Vector3 offset = Vector3Data_ToVector3(definition->position, nullptr);
            Transform_set_position(TransformOf(clone), Vector3{centre.x + offset.x, centre.y + offset.y, centre.z + offset.z}, nullptr);
            GameObject_SetActive(clone, 1, nullptr);
            cell->merged = 1;
            Transform_set_parent(TransformOf(clone), TransformOf(holder), nullptr);
            ++cloned;
        }
        for (int32_t i = Count(pattern->cells) - 1; i >= 0; --i)
        {
            auto* cell = static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i));
            if (cell != nullptr && cell->merged != 0)
                List_RemoveAt<ManagedObjectHeader*>(pattern->cells, i);
        }
        if (cloned == 0)
        {
            Object_DestroyImmediate(nullptr, holder, nullptr);
            continue;
        }
        WorldObjectDef_Instance* merged = NewWorldObjectDef(name.c_str());
        merged->instance = holder;
        merged->isBuilt = 1;
        merged->spawnCost = kMergedPatternCost;
        merged->isDynamic = 0;
        WorldData_CombineMeshes(nullptr, holder, merged, nullptr);
        const int32_t index = definitions;
        List_Add<ManagedObjectHeader*>(world->objects, merged);
        // At the front, whatever the order of the cells left (off-grid ones may be anywhere).
        List_Add<ManagedObjectHeader*>(pattern->cells, nullptr);
        for (int32_t at = Count(pattern->cells) - 1; at > 0; --at)
            List_set_Item<ManagedObjectHeader*>(pattern->cells, at, List_get_Item<ManagedObjectHeader*>(pattern->cells, at - 1));
        List_set_Item<ManagedObjectHeader*>(pattern->cells, 0, NewPatternCell(0, index));

        auto* body = static_cast<Rigidbody_Instance*>(GameObject_GetComponent(holder, TypeFromHandle(&Rigidbody_Class), nullptr));
        if (!Alive(body))
            body = static_cast<Rigidbody_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&Rigidbody_Class), nullptr));
        Rigidbody_set_isKinematic(body, 1, nullptr);
        auto* piece = static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&SpawnedObject_Class), nullptr));
        SpawnedObject_CacheComponents(piece);
        piece->mergedPattern = 1;
        piece->poolIndex = index;
        piece->spawnCost = kMergedPatternCost;
        Transform_set_position(TransformOf(holder), Vector3{kTemplateParkX, 0.0f, float(index) * kMergedPatternParkStep}, nullptr);
    }
}

void DefineWorldPreparationMethods(ManagedClassBuilder& builder)
{
    static ManagedClassRecord* const s_WorldFlag[] = {&WorldData_Class, &::Boolean_Class};
    static ManagedClassRecord* const s_WorldUnder[] = {&WorldData_Class, &Transform_Class, &::Boolean_Class};
    static ManagedClassRecord* const s_World[] = {&WorldData_Class};
    static ManagedClassRecord* const s_Link[] = {&AssetLink_Class};
    constexpr uint32_t kStatic = kMethodStatic;
    static MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&WorldFiles_BuildWorldObjects>("BuildWorldObjects", kStatic), s_WorldFlag),
        WithParameterClasses(MakeMethod<&WorldFiles_BuildWorldObjectsUnder>("BuildWorldObjectsUnder", kStatic), s_WorldUnder),
        WithParameterClasses(MakeMethod<&WorldFiles_AdoptSceneObjects>("AdoptSceneObjects", kStatic, &WorldData_Class), s_World),
        WithParameterClasses(MakeMethod<&WorldFiles_ResolveAssetLink>("ResolveAssetLink", kStatic, &VexelEngine::Object_Class), s_Link),
        WithParameterClasses(MakeMethod<&WorldFiles_MergePatternPieces>("MergePatternPieces", kStatic), s_World),
        WithParameterClasses(MakeMethod<&WorldFiles_PrepareObjectComponents>("PrepareObjectComponents", kStatic), s_World),
        WithParameterClasses(MakeMethod<&WorldFiles_LinkChildren>("LinkChildren", kStatic), s_World),
    };
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
