// The world list's card row beside a plain loop in the same run (peer_ratio: the peer's time over
// ours). Ours: WorldListView::Setup with 200 loaded built-in worlds, each added in turn (every add
// re-selects, which updates every card made so far), each card made from the template, its values
// built and bound, named, placed and shown only near the selection. The peer: a plain loop making
// the same 200 cards from the same template with the same values, bindings, names, places and
// activity. Both must have made the same number of cards (and some). A second row reopens the
// unchanged list (the screen's reopening in the same mode refreshes it) and must allocate no
// collector bytes.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldListView.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"
#include "bench/PeerComparison.h"

using namespace VexelEngine;

namespace
{
    constexpr int32_t kWorlds = 200;

    GameObject_Instance* NewObject(const char* name, GameObject_Instance* parent)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, StringFromUtf8(name), nullptr);
        if (parent != nullptr)
            Transform_set_parent(WidgetKit::TransformOf(object), WidgetKit::TransformOf(parent), nullptr);
        return object;
    }

    struct ListScene
    {
        WorldListView_Instance* view = nullptr;
        WorldSelectScreen_Instance* screen = nullptr;
        GameObject_Instance* cards = nullptr;
        ManagedList* entries = nullptr;
    };

    ListScene MakeListScene()
    {
        ListScene scene;
        GameObject_Instance* screen = NewObject("WorldSelectBench", nullptr);
        scene.screen = static_cast<WorldSelectScreen_Instance*>(GameObject_AddComponent(screen, TypeFromHandle(&WorldSelectScreen_Class), nullptr));
        GameObject_Instance* list = NewObject("WorldList", screen);
        scene.view = static_cast<WorldListView_Instance*>(GameObject_AddComponent(list, TypeFromHandle(&WorldListView_Class), nullptr));
        scene.cards = NewObject("Cards", list);
        GameObject_Instance* card = NewObject("Card", scene.cards);
        GameObject_Instance* title = NewObject("Title", card);
        GameObject_AddComponent(title, TypeFromHandle(&UILabel_Class), nullptr);
        GameObject_Instance* subtitle = NewObject("Subtitle", card);
        GameObject_AddComponent(subtitle, TypeFromHandle(&UILabel_Class), nullptr);
        const std::pair<const char*, GameObject_Instance*> bindings[] = {
            {kWorldCardTitleKey, title}, {kWorldCardSubtitleKey, subtitle}, {kWorldCardLockedKey, NewObject("Locked", card)}, {kWorldCardNewKey, NewObject("New", card)}};
        scene.view->cardBindings = NewManagedArray(ArrayClassOf(&ListBinding_Class), int32_t(std::size(bindings)));
        for (int32_t i = 0; i < int32_t(std::size(bindings)); ++i)
        {
            auto* binding = static_cast<ListBinding_Instance*>(NewManagedObject(&ListBinding_Class));
            ListBinding_ctor(binding, nullptr);
            binding->key = StringFromUtf8(bindings[i].first);
            binding->target = bindings[i].second;
            ArrayStoreReference(scene.view->cardBindings, i, binding);
        }
        scene.view->cardTemplate = card;
        scene.screen->worldList = scene.view;
        scene.entries = WidgetKit::NewList(&WorldEntry_Class);
        for (int32_t i = 0; i < kWorlds; ++i)
        {
            WorldEntry_Instance* entry = NewWorldEntry();
            const std::string name = "World" + std::to_string(i);
            entry->title = StringFromUtf8(name.c_str());
            entry->description = StringFromUtf8(("About " + name).c_str());
            entry->location->fileName = entry->title;
            entry->location->folder = StringFromUtf8("BuiltInWorlds");
            entry->bestValue = -1.0f;
            List_Add<WorldEntry_Instance*>(scene.entries, entry);
        }
        return scene;
    }

    // The cards alive, destroyed at once.
    uint64_t DestroyCards(ManagedList* items)
    {
        uint64_t alive = 0;
        for (int32_t i = 0; i < List_get_Count(items); ++i)
            if (auto* item = List_get_Item<WorldListItem_Instance*>(items, i); item != nullptr && WidgetKit::Alive(item->card))
            {
                ++alive;
                Object_DestroyImmediate(nullptr, item->card, nullptr);
                item->card = nullptr;
            }
        return alive;
    }

    uint64_t DestroyObjects(ManagedArray* objects)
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

    ManagedObjectHeader* Boxed(bool value)
    {
        ManagedBool flag = value ? 1 : 0;
        return BoxValue(&::Boolean_Class, &flag);
    }

    void BM_WorldCardListBesideAPlainLoop(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        ListScene scene = MakeListScene();
        // The first set-up prepares the template (detached, hidden, bindings resolved) for both sides.
        WorldListView_Setup(scene.view, scene.screen, scene.entries, 0, 0, nullptr);
        DestroyCards(scene.view->items);
        ManagedArray* plain = NewManagedArray(ArrayClassOf(&GameObject_Class), kWorlds);
        Transform_Instance* container = WidgetKit::TransformOf(scene.view->container);
        RunBesidePeer(
            state,
            [&] {
                WorldListView_Setup(scene.view, scene.screen, scene.entries, 0, 0, nullptr);
                return List_get_Count(scene.view->items) == kWorlds ? DestroyCards(scene.view->items) : 0;
            },
            [&] {
                for (int32_t i = 0; i < kWorlds; ++i)
                {
                    auto* entry = List_get_Item<WorldEntry_Instance*>(scene.entries, i);
                    auto* values = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
                    ListItem_ctor(values, nullptr);
                    ListItem_Set(values, StringFromUtf8(kWorldCardPictureKey), entry->picture, nullptr);
                    ListItem_Set(values, StringFromUtf8(kWorldCardTitleKey), entry->title, nullptr);
                    ListItem_Set(values, StringFromUtf8(kWorldCardDetailKey), Boxed(false), nullptr);
                    ListItem_Set(values, StringFromUtf8(kWorldCardSubtitleKey), entry->description, nullptr);
                    ListItem_Set(values, StringFromUtf8(kWorldCardLockedKey), Boxed(false), nullptr);
                    ListItem_Set(values, StringFromUtf8(kWorldCardNewKey), Boxed(false), nullptr);
                    auto* card = static_cast<GameObject_Instance*>(Object_Instantiate(nullptr, scene.view->cardTemplate, nullptr));
                    UiListBuilder_ApplyBindings(nullptr, values, scene.view->cardBindings, card, nullptr);
                    Object_set_name(card, StringFromUtf8(std::to_string(i).c_str()), nullptr);
                    Transform_Instance* transform = WidgetKit::TransformOf(card);
                    Transform_set_parent(transform, container, nullptr);
                    Transform_set_localPosition(transform, Vector3{float(i) * scene.view->spacing, 0.0f, 0.0f}, nullptr);
                    Transform_set_localRotation(transform, Quaternion_get_identity(nullptr, nullptr), nullptr);
                    Transform_set_localScale(transform, Vector3{1.0f, 1.0f, 1.0f}, nullptr);
                    GameObject_SetActive(card, i < 2 ? 1 : 0, nullptr);
                    ArrayStoreReference(plain, i, card);
                }
                return DestroyObjects(plain);
            },
            [&](uint64_t ours, uint64_t peer) { return vexelbench::DifferentWork("cards made", ours, peer); });
        state.SetItemsProcessed(int64_t(state.iterations()) * kWorlds);
    }

    // Reopening the unchanged list: every card kept, none rebuilt, no collector bytes.
    void BM_WorldCardListReopenedUnchanged(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        ListScene scene = MakeListScene();
        WorldListView_Setup(scene.view, scene.screen, scene.entries, 0, 0, nullptr);
        WorldListView_Refresh(scene.view, nullptr);
        size_t bytes = 0;
        for (auto _ : state)
        {
            const size_t before = GCGetTotalAllocatedBytes();
            WorldListView_Refresh(scene.view, nullptr);
            bytes += GCGetTotalAllocatedBytes() - before;
        }
        const uint64_t cards = DestroyCards(scene.view->items);
        if (cards != uint64_t(kWorlds))
            state.SkipWithError(("the reopened list holds " + std::to_string(cards) + " cards").c_str());
        else if (bytes != 0)
            state.SkipWithError(("reopening the unchanged list allocated " + std::to_string(bytes) + " collector bytes").c_str());
        state.counters["collector_bytes"] = double(bytes);
        state.SetItemsProcessed(int64_t(state.iterations()) * kWorlds);
    }

    VEXEL_PEER_BENCHMARK(BM_WorldCardListBesideAPlainLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_WorldCardListReopenedUnchanged)->Unit(benchmark::kMicrosecond);
}
