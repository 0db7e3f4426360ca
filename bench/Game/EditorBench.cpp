// The world editor's board rebuild beside a plain loop in the same run (peer_ratio: the peer's
// time over ours). Ours: WorldEditor::BuildPattern on a full 64 x 64 pattern of one definition,
// each cell's copy of the definition's template made, put on the world-object layer, activated and
// moved to its cell centre. The peer: a plain loop instantiating the same template 4,096 times
// with the same layer, activation and position. Each side then destroys its copies at once. Both
// must have made the same number of instances (and some).
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/PatternCell.h"
#include "Game/World/WorldData.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"
#include "bench/PeerComparison.h"

using namespace VexelEngine;

namespace
{
    struct EditorBoardScene
    {
        WorldEditor_Instance* editor = nullptr;
        PatternData_Instance* pattern = nullptr;
        GameObject_Instance* source = nullptr;
    };

    EditorBoardScene MakeBoardScene()
    {
        EditorBoardScene scene;
        auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(holder, StringFromUtf8("EditorBench"), nullptr);
        scene.editor = static_cast<WorldEditor_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&WorldEditor_Class), nullptr));
        scene.source = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(scene.source, StringFromUtf8("BoardPiece"), nullptr);
        WorldData_Instance* world = NewWorldData();
        WorldObjectDef_Instance* definition = NewWorldObjectDef("piece");
        definition->instance = scene.source;
        List_Add<ManagedObjectHeader*>(world->objects, definition);
        scene.editor->world = world;
        scene.pattern = NewPatternData();
        for (int32_t i = 0; i < kEditorBoardCells; ++i)
            List_Add<ManagedObjectHeader*>(scene.pattern->cells, NewPatternCell(i, 0));
        List_Clear<ManagedObjectHeader*>(world->patterns->items);
        List_Add<ManagedObjectHeader*>(world->patterns->items, scene.pattern);
        scene.editor->patternSet = world->patterns;
        scene.editor->placed = NewManagedArray(ArrayClassOf(&GameObject_Class), kEditorBoardCells);
        return scene;
    }

    uint64_t DestroyAll(ManagedArray* objects)
    {
        uint64_t alive = 0;
        for (int32_t i = 0; i < int32_t(objects->GetLength()); ++i)
            if (auto* object = ArrayElement<GameObject_Instance*>(objects, i); WidgetKit::Alive(object))
            {
                ++alive;
                Object_DestroyImmediate(nullptr, object, nullptr);
            }
        return alive;
    }

    void BM_EditorBoardRebuildBesideAPlainLoop(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        EditorBoardScene scene = MakeBoardScene();
        ManagedArray* plain = NewManagedArray(ArrayClassOf(&GameObject_Class), kEditorBoardCells);
        RunBesidePeer(
            state,
            [&] {
                WorldEditor_BuildPattern(scene.editor, scene.pattern, nullptr);
                const uint64_t made = uint64_t(scene.editor->placedCount);
                return DestroyAll(scene.editor->placed) == made ? made : 0;
            },
            [&] {
                for (int32_t i = 0; i < kEditorBoardCells; ++i)
                {
                    auto* copy = static_cast<GameObject_Instance*>(Object_Instantiate(nullptr, scene.source, nullptr));
                    GameObject_set_layer(copy, kWorldLayer, nullptr);
                    GameObject_SetActive(copy, 1, nullptr);
                    Transform_set_position(WidgetKit::TransformOf(copy), WorldEditor_CellCenter(nullptr, i, Vector3{}, nullptr), nullptr);
                    ArrayStoreReference(plain, i, copy);
                }
                return DestroyAll(plain);
            },
            [&](uint64_t ours, uint64_t peer) { return vexelbench::DifferentWork("instances made", ours, peer); });
        state.SetItemsProcessed(int64_t(state.iterations()) * kEditorBoardCells);
    }

    VEXEL_PEER_BENCHMARK(BM_EditorBoardRebuildBesideAPlainLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
}
