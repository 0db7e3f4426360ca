#include "Tools/VexelPlayer/EditorProbe.h"
#include <cstdio>
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/PatternGrid.h"
#include "Game/World/Editor/WorldEditorParts.h"
#include "Game/World/PatternCell.h"
#include "Game/World/PatternData.h"
#include "Game/World/PatternSet.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldObjectDef.h"
#include "Game/World/WorldDocument.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/WidgetKit/KitCommon.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_EditorProbe_Class;

    struct ProbeState
    {
        bool opened = false;
        bool closed = false;
        bool reloaded = false;
        WorldEditor_Instance* editor = nullptr;
        std::string last;
        int32_t builtIn = 0;  // the next built-in world the built-in key opens
    };
    ProbeState s_State;

    void ProbeLog(const std::string& what)
    {
        StaticConstructorGuard(&Time_Class);
        const std::string line = std::string(kEditorProbeLogPrefix) + what + " frame " + std::to_string(VEXEL_ICALL(Time_get_frameCount)());
        Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr);
    }

    std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.3f", double(value));
        return text;
    }

    enum class ProbeWorld
    {
        kEmpty,
        kNearBudget,
        kCovered
    };

    // The user world as a new one starts: the probe's definitions and one empty pattern; near the
    // budget, the first definition placed; covered, the first and second placed.
    bool WriteUserWorld(ManagedString* folder, ProbeWorld kind)
    {
        WorldData_Instance* world = NewWorldData();
        world->world_name = Game::Text(kEditorProbeWorldName);
        for (const char* id : kEditorProbeDefinitions)
        {
            WorldObjectDef_Instance* definition = NewWorldObjectDef(id);
            definition->primitive_id = Game::Text(id);
            List_Add<ManagedObjectHeader*>(world->objects, definition);
        }
        if (kind != ProbeWorld::kEmpty)
        {
            PatternData_Instance* pattern = NewPatternData();
            List_Add<ManagedObjectHeader*>(world->patterns->items, pattern);
            List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(kEditorProbeCells[3], 0));
            if (kind == ProbeWorld::kCovered)
                List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(kEditorProbeCells[4], 1));
        }
        // Nothing makes the worlds folder before the first user world.
        Directory_CreateDirectory(nullptr, folder, nullptr);
        return WorldFiles_WriteWorld(nullptr, Game::Text(kEditorProbeWorldName), folder, NewWorldDocument(world), nullptr) != 0;
    }

    // A copy of the first definition on the default layer, nine tenths of the way from the view to
    // the cell: a touch over the cell meets it first.
    void CoverCell(WorldEditor_Instance* editor, Camera_Instance* camera, const Vector3& origin, int32_t index)
    {
        auto* definition = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(editor->world->objects, 0));
        auto* cover = WidgetKit::Alive(definition->instance)
                          ? IsInst<GameObject_Instance>(Object_Instantiate(nullptr, definition->instance, nullptr), &GameObject_Class)
                          : nullptr;
        if (cover == nullptr)
            return;
        WorldEditor_ActivateObject(nullptr, cover, nullptr);
        GameObject_set_layer(cover, 0, nullptr);
        const Vector3 eye = Transform_get_position(WidgetKit::TransformOf(camera), nullptr);
        const Vector3 cell = WorldEditor_CellCenter(nullptr, index, origin, nullptr);
        Transform_set_position(WidgetKit::TransformOf(cover),
                               Vector3{eye.x + 0.9f * (cell.x - eye.x), eye.y + 0.9f * (cell.y - eye.y), eye.z + 0.9f * (cell.z - eye.z)}, nullptr);
        ProbeLog("covered " + std::to_string(index));
    }

    void OpenEditor(GameSession_Instance* session, ManagedString* folder, ProbeWorld kind)
    {
        s_State.opened = true;
        bool opened = WriteUserWorld(folder, kind) && GameSession_OpenWorldEditor(session, nullptr) != 0;
        WorldEditor_Instance* editor = opened ? WorldEditor_OfSession() : nullptr;
        opened = editor != nullptr &&
                 WorldEditor_LoadWorld(editor, Game::Text(std::string(kEditorProbeWorldName) + kWorldFileExtension), folder, nullptr) != 0;
        if (opened && kind == ProbeWorld::kNearBudget)
        {
            // Loading builds each definition and sums its cost from its pieces: the costs are set on
            // the loaded definitions, as the object window sets them.
            for (int32_t i = 0; i < List_get_Count(editor->world->objects); ++i)
                static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(editor->world->objects, i))->spawnCost =
                    i == 0 ? kEditorProbeNearBudgetCost : kEditorProbeTopUpCost;
        }
        if (opened)
            WorldEditor_SetMode(editor, kEditorModePatterns, nullptr);
        s_State.editor = editor;
        ProbeLog(std::string("opened ") + (opened ? "1" : "0") + " mode " + std::to_string(editor != nullptr ? editor->mode : -1) + " folder " +
                 Game::Utf8(folder));
        Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
        if (!opened || camera == nullptr || !WidgetKit::Alive(editor->board))
            return;
        const Vector3 origin = Transform_get_position(WidgetKit::TransformOf(editor->board), nullptr);
        for (int32_t index : kEditorProbeCells)
        {
            const Vector3 point = Camera_WorldToScreenPoint(camera, WorldEditor_CellCenter(nullptr, index, origin, nullptr), nullptr);
            ProbeLog("cell " + std::to_string(index) + " screen " + Number(point.x) + " " + Number(point.y));
        }
        if (kind == ProbeWorld::kCovered)
            CoverCell(editor, camera, origin, kEditorProbeCells[3]);
        // Half a unit left of the board's near edge, on the centre line of column 3.
        {
            const Vector3 centre = WorldEditor_CellCenter(nullptr, 3, origin, nullptr);
            const Vector3 point =
                Camera_WorldToScreenPoint(camera, Vector3{centre.x - 0.5f * kEditorCellSize - 0.5f, centre.y, centre.z}, nullptr);
            ProbeLog("edge left screen " + Number(point.x) + " " + Number(point.y));
        }
    }

    // The view panned along the columns as the middle-button drag pans it, then a point half a unit
    // inside the board's far edge (its collider ends there), on the centre line of row 3.
    void PanToFarEdge(WorldEditor_Instance* editor)
    {
        Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
        if (camera == nullptr || !WidgetKit::Alive(editor->board))
            return;
        Transform_Translate_Space(WidgetKit::TransformOf(camera), Vector3{0.0f, 0.0f, kEditorProbeFarPan}, Space_Global, nullptr);
        const Vector3 origin = Transform_get_position(WidgetKit::TransformOf(editor->board), nullptr);
        const Vector3 centre = WorldEditor_CellCenter(nullptr, 3 * kPatternStride + kPatternColumns - 1, origin, nullptr);
        const Vector3 point = Camera_WorldToScreenPoint(camera, Vector3{centre.x, centre.y, centre.z + 0.5f * kEditorCellSize - 0.5f}, nullptr);
        ProbeLog("edge far screen " + Number(point.x) + " " + Number(point.y));
    }

    // The saved world as the game reads it, and written again under a second name.
    void ReloadAndResave(ManagedString* folder)
    {
        s_State.reloaded = true;
        WorldDocument_Instance* document = WorldFiles_LoadWorldFile(nullptr, Game::Text(kEditorProbeWorldName), 0, folder, 0, nullptr);
        WorldData_Instance* world = document != nullptr ? document->world : nullptr;
        std::string definitions, cells;
        if (world != nullptr)
        {
            for (int32_t i = 0; i < List_get_Count(world->objects); ++i)
            {
                auto* definition = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(world->objects, i));
                definitions += (i > 0 ? "," : "") + Game::Utf8(definition->id);
            }
            for (int32_t p = 0; world->patterns != nullptr && p < List_get_Count(world->patterns->items); ++p)
            {
                auto* pattern = static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(world->patterns->items, p));
                for (int32_t i = 0; i < List_get_Count(pattern->cells); ++i)
                {
                    auto* cell = static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i));
                    cells += (cells.empty() ? "" : ",") + std::to_string(cell->index) + ":" + std::to_string(cell->objectIndex);
                }
            }
        }
        const bool resaved = world != nullptr && WorldFiles_WriteWorld(nullptr, Game::Text(kEditorProbeResavedName), folder, document, nullptr) != 0;
        ProbeLog(std::string("reloaded ") + (world != nullptr ? "1" : "0") + " definitions " + definitions + " cells " + cells + " resaved " +
                 (resaved ? "1" : "0"));
    }

    // The next built-in world in the editor, loaded as the world selection's edit button loads an
    // entry: the session's editor made once, the world read from the built-in folder.
    void OpenNextBuiltInWorld(GameSession_Instance* session)
    {
        if (s_State.builtIn >= WorldXml::kBuiltInWorldCount)
            return;
        const char* id = WorldXml::kBuiltInWorldIds[s_State.builtIn++];
        ProbeLog(std::string("opening built-in ") + id);
        GameSession_EnsureWorldEditor(session, nullptr);
        auto* editor = static_cast<WorldEditor_Instance*>(session->worldEditor);
        const bool opened = WidgetKit::Alive(editor) && WorldEditor_LoadWorld(editor, Game::Text(id), Game::Text(kBuiltInWorldsFolder), nullptr) != 0;
        WorldData_Instance* world = opened ? editor->world : nullptr;
        const int32_t definitions = world != nullptr && world->objects != nullptr ? List_get_Count(world->objects) : -1;
        const int32_t patterns = world != nullptr && world->patterns != nullptr && world->patterns->items != nullptr ? List_get_Count(world->patterns->items) : -1;
        ProbeLog(std::string("built-in ") + id + " opened " + (opened ? "1" : "0") + " mode " + std::to_string(opened ? editor->mode : -1) +
                 " definitions " + std::to_string(definitions) + " patterns " + std::to_string(patterns));
    }

    void EditorProbe_Awake(MonoBehaviour_Instance*, const MethodRecord*) { s_State = ProbeState{}; }

    void EditorProbe_Update(MonoBehaviour_Instance*, const MethodRecord*)
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        ManagedString* folder = GameSessionStatics()->worldsFolder;
        const ProbeWorld kind = Input_GetKeyDownInt(nullptr, kEditorProbeBudgetKey, nullptr) != 0   ? ProbeWorld::kNearBudget
                                : Input_GetKeyDownInt(nullptr, kEditorProbeCoverKey, nullptr) != 0 ? ProbeWorld::kCovered
                                                                                                   : ProbeWorld::kEmpty;
        const bool open = kind != ProbeWorld::kEmpty || Input_GetKeyDownInt(nullptr, kEditorProbeOpenKey, nullptr) != 0;
        if (!s_State.opened && session != nullptr && folder != nullptr && Input_GetKeyDownInt(nullptr, kEditorProbeBuiltInKey, nullptr) != 0)
            OpenNextBuiltInWorld(session);
        else if (!s_State.opened && session != nullptr && folder != nullptr && open)
            OpenEditor(session, folder, kind);
        else if (s_State.opened && !s_State.closed && WidgetKit::Alive(s_State.editor) && Input_GetKeyDownInt(nullptr, kEditorProbeFarEdgeKey, nullptr) != 0)
            PanToFarEdge(s_State.editor);
        else if (s_State.closed && !s_State.reloaded && folder != nullptr && Input_GetKeyDownInt(nullptr, kEditorProbeReloadKey, nullptr) != 0)
            ReloadAndResave(folder);
    }

    void EditorProbe_LateUpdate(MonoBehaviour_Instance*, const MethodRecord*)
    {
        WorldEditor_Instance* editor = s_State.editor;
        if (editor == nullptr || s_State.closed)
            return;
        if (!WidgetKit::Alive(editor))
        {
            s_State.closed = true;
            ProbeLog("closed");
            return;
        }
        const std::string now = "placed " + std::to_string(editor->placedCount) + " cells " +
                                std::to_string(WorldEditorParts::CellCount(editor->currentPattern)) + " cost " + Number(editor->patternCost) +
                                " selected " + std::to_string(editor->selectedObject) + " cursor " +
                                (editor->cursorCell != nullptr ? std::to_string(editor->cursorCell->row) + " " + std::to_string(editor->cursorCell->column) : "-1 -1");
        if (now != s_State.last)
        {
            s_State.last = now;
            ProbeLog(now);
        }
    }

    MethodRecord s_Awake = MakeMethod<&EditorProbe_Awake>("Awake");
    MethodRecord s_Update = MakeMethod<&EditorProbe_Update>("Update");
    MethodRecord s_LateUpdate = MakeMethod<&EditorProbe_LateUpdate>("LateUpdate");
}

void DefineEditorProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_EditorProbe_Class, "Driven", "EditorProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_Awake)
        .Method(s_Update)
        .Method(s_LateUpdate);
}
