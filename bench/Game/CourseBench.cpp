// The step mover's frame beside a plain loop in the same run (peer_ratio: the peer's time over
// ours), at 250, 350 and 1,000 moving objects. Ours: StepMover::StartMove on every object (a
// linear move of 2 s towards one shared target, the objects spread along x), then frames of
// 1/60 s of StepMover::Tick until every record is back in the pool. The peer: a plain loop over
// the same objects that keeps the same round-robin cap of 250 updates a frame, lerps each by the
// time since its own last update and sets the local position. Both must take the same frames and
// leave the same final positions (their sum); every frame's collector bytes are counted and must
// be 0 once the first round made the lists' storage. The release build's mover logs nothing.
// Beside it, the world controller's frame on the dense world (the world-loading bench's generated
// world: 40 patterns of 600 cells, parked templates for its three definitions) with the craft the
// controller made from the session's prefab flying its own frames (PlayerCraft::Update, at the
// world's cruise speed, in frames of 1/60 s over an endless first stage), beside a plain loop of the
// same transform writes: the craft's and the follower's, and each piece's position and rotation as
// the controller placed it, replayed from a record of that iteration's pieces. Both must make the
// same number of writes and leave the same sum of positions read back; a steady frame of the
// controller (after the first iteration, whose blocks first take pieces out of the pools) must
// allocate no collector bytes and make no game object. The craft's own bytes are counted apart.
#include <algorithm>
#include <cstring>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/StepMover.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldFiles.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "tests/Game/World/CraftPrefabSupport.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Transforms/Transform.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"
#include "bench/PeerComparison.h"

using namespace VexelEngine;

namespace
{
    constexpr float kCourseFrameSeconds = 1.0f / 60.0f;
    constexpr float kCourseMoveSeconds = 2.0f;
    constexpr int32_t kCourseFrameLimit = 2000;

    float s_CourseTime = 0.0f;
    int32_t s_CourseFrame = 0;
    float CourseLevelTime() { return s_CourseTime; }
    int32_t CourseFrameCount() { return s_CourseFrame; }
    ManagedBool CourseReleaseBuild() { return 0; }

    // Each side starts at frame 0, so both see the same float times.
    void RestartCourseClock() { s_CourseFrame = 0; }
    void NextCourseFrame()
    {
        ++s_CourseFrame;
        s_CourseTime = float(s_CourseFrame) * kCourseFrameSeconds;
    }

    struct CourseObjects
    {
        std::vector<GameObject_Instance*> objects;
        std::vector<SpawnedObject_Instance*> owners;
        std::vector<Transform_Instance*> transforms;
        GameObject_Instance* target = nullptr;
        MoveSettings_Instance* settings = nullptr;
    };

    Transform_Instance* CourseTransformOf(GameObject_Instance* object)
    {
        return static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr));
    }

    // The objects of a row, made once per row and kept (their managed objects stay reachable
    // through the mover's records and the engine's objects).
    CourseObjects MakeCourseObjects(int32_t count)
    {
        CourseObjects made;
        made.target = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(made.target, Game::Text("CourseTarget"), nullptr);
        Transform_set_position(CourseTransformOf(made.target), Vector3{0.0f, 50.0f, 300.0f}, nullptr);
        made.settings = static_cast<MoveSettings_Instance*>(NewStepRecord(&MoveSettings_Class));
        made.settings->moveType = kMoveLinear;
        made.settings->Interpolate_Time = kCourseMoveSeconds;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Game::Text("CourseObstacle"), nullptr);
            made.objects.push_back(object);
            made.transforms.push_back(CourseTransformOf(object));
            made.owners.push_back(
                static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&SpawnedObject_Class), nullptr)));
        }
        return made;
    }

    Vector3 CourseStart(int32_t i) { return Vector3{float(i % 64) * 15.0f, 0.0f, float(i / 64) * 15.0f}; }

    void PlaceAtStarts(const CourseObjects& course)
    {
        for (size_t i = 0; i < course.transforms.size(); ++i)
            Transform_set_localPosition(course.transforms[i], CourseStart(int32_t(i)), nullptr);
    }

    double PositionSum(const CourseObjects& course)
    {
        double sum = 0.0;
        for (Transform_Instance* transform : course.transforms)
        {
            const Vector3 p = Transform_get_localPosition(transform, nullptr);
            sum += double(p.x) + 2.0 * double(p.y) + 3.0 * double(p.z);
        }
        return sum;
    }

    struct CourseWork
    {
        int32_t frames = 0;
        double positionSum = 0.0;
    };

    void BM_StepMoverTickBesidePlainLerp(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        RegisterInternalCallDouble<InternalCalls::Time_get_timeSinceLevelLoad>(&CourseLevelTime);
        RegisterInternalCallDouble<InternalCalls::Time_get_frameCount>(&CourseFrameCount);
        RegisterInternalCallDouble<InternalCalls::Debug_get_isDebugBuild>(&CourseReleaseBuild);
        ResetStepMoverStatics();
        StepMover_FillPool(nullptr, nullptr);
        const int32_t count = int32_t(state.range(0));
        const CourseObjects course = MakeCourseObjects(count);
        size_t steadyBytes = 0;
        int64_t steadyFrames = 0;
        bool firstRound = true;
        RunBesidePeer(
            state,
            [&] {
                PlaceAtStarts(course);
                RestartCourseClock();
                NextCourseFrame();
                StepMover_Tick(nullptr, nullptr);
                for (SpawnedObject_Instance* owner : course.owners)
                    StepMover_StartMove(nullptr, owner, course.target, course.settings, nullptr);
                CourseWork work;
                while (StepMover_get_ActiveCount(nullptr, nullptr) > 0 && work.frames < kCourseFrameLimit)
                {
                    const size_t before = GCGetTotalAllocatedBytes();
                    NextCourseFrame();
                    StepMover_Tick(nullptr, nullptr);
                    ++work.frames;
                    if (!firstRound)
                    {
                        steadyBytes += GCGetTotalAllocatedBytes() - before;
                        ++steadyFrames;
                    }
                }
                firstRound = false;
                work.positionSum = PositionSum(course);
                return work;
            },
            [&] {
                PlaceAtStarts(course);
                RestartCourseClock();
                NextCourseFrame();
                // Per object: its start, the time left and the time of its last update.
                const Vector3 target = Transform_get_position(CourseTransformOf(course.target), nullptr);
                std::vector<int32_t> active(size_t(course.transforms.size()));
                std::vector<float> left(active.size(), kCourseMoveSeconds), last(active.size(), s_CourseTime);
                for (size_t i = 0; i < active.size(); ++i)
                    active[i] = int32_t(i);
                int32_t cursor = 0;
                CourseWork work;
                while (!active.empty() && work.frames < kCourseFrameLimit)
                {
                    NextCourseFrame();
                    ++work.frames;
                    const int32_t visits = int32_t(active.size());
                    int32_t updated = 0;
                    for (int32_t v = 0; v < visits && updated < kStepMoverUpdatesPerTick && !active.empty(); ++v)
                    {
                        const int32_t i = active[size_t(cursor)];
                        left[size_t(i)] = std::max(0.0f, left[size_t(i)] - (s_CourseTime - last[size_t(i)]));
                        last[size_t(i)] = s_CourseTime;
                        const float f = (kCourseMoveSeconds - left[size_t(i)]) / kCourseMoveSeconds;
                        const Vector3 start = CourseStart(i);
                        const Vector3 at = left[size_t(i)] > 0.0f ? Vector3{start.x + (target.x - start.x) * f, start.y + (target.y - start.y) * f,
                                                                            start.z + (target.z - start.z) * f}
                                                                  : target;
                        Transform_set_localPosition(course.transforms[size_t(i)], at, nullptr);
                        ++updated;
                        if (left[size_t(i)] <= 0.0f)
                        {
                            active.erase(active.begin() + cursor);
                            --cursor;
                        }
                        ++cursor;
                        if (cursor >= int32_t(active.size()))
                            cursor = 0;
                    }
                }
                work.positionSum = PositionSum(course);
                return work;
            },
            [&](const CourseWork& ours, const CourseWork& peer) {
                if (steadyBytes != 0)
                    return "a steady mover frame allocated " + std::to_string(steadyBytes) + " collector bytes";
                if (std::string why = vexelbench::DifferentWork("frames until every object arrived", uint64_t(ours.frames), uint64_t(peer.frames));
                    !why.empty())
                    return why;
                return vexelbench::DifferentSums("final position sum", ours.positionSum, peer.positionSum);
            });
        state.counters["collector_bytes_per_steady_frame"] = steadyFrames > 0 ? double(steadyBytes) / double(steadyFrames) : 0.0;
        state.counters["objects"] = double(count);
        StepMover_ReleaseAll(nullptr, nullptr);
        for (GameObject_Instance* object : course.objects)
            Object_DestroyImmediate(nullptr, object, nullptr);
        Object_DestroyImmediate(nullptr, course.target, nullptr);
    }

    VEXEL_PEER_BENCHMARK(BM_StepMoverTickBesidePlainLerp)->Arg(250)->Arg(350)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

    // ---- The world controller's cruise ----
    constexpr int32_t kCruiseFramesPerRound = 600;  // 10 s: about six blocks
    constexpr float kCruiseSpeed = 600.0f;

    size_t LiveGameObjects()
    {
        dynamic_array<::Object*> objects(kMemTempAlloc);
        ::Object::FindAllDerivedObjects(::GameObject::kClassID, objects, false);
        return objects.size();
    }

    GameObject_Instance* NewCruiseObject(const char* name)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Game::Text(name), nullptr);
        return object;
    }

    struct CruiseWrite
    {
        Transform_Instance* transform;
        Vector3 position;
        Quaternion rotation;
    };
    struct CruiseWork
    {
        uint64_t writes = 0;
        double craftSum = 0.0;  // the craft's and the follower's x, frame by frame
        double pieceSum = 0.0;  // the pieces' positions, in the order they were placed
    };

    // The dense world with a parked template per definition: a game object with its SpawnedObject,
    // static and cheap, so the pools and the rows do all the work.
    WorldData_Instance* MakeCruiseWorld(std::vector<GameObject_Instance*>& made)
    {
        const std::string document = GeneratedWorldDocument("Dense", 3, 40, 600);
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&::Byte_Class), int32_t(document.size()));
        std::memcpy(bytes->Elements(), document.data(), document.size());
        auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Bytes(stream, bytes, nullptr);
        WorldDocument_Instance* loaded = WorldFiles_LoadWorldXml(nullptr, stream, nullptr);
        if (loaded == nullptr || loaded->world == nullptr)
            return nullptr;
        WorldData_Instance* world = loaded->world;
        for (int32_t d = 0; d < List_get_Count(world->objects); ++d)
        {
            auto* definition = List_get_Item<WorldObjectDef_Instance*>(world->objects, d);
            GameObject_Instance* object = NewCruiseObject("CruiseTemplate");
            made.push_back(object);
            Transform_set_position(CourseTransformOf(object), Vector3{-1000.0f, 0.0f, 1000.0f * float(d)}, nullptr);
            auto* piece = static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&SpawnedObject_Class), nullptr));
            piece->poolIndex = d;
            piece->spawnCost = 0.1f;
            definition->instance = object;
            definition->spawnCost = 0.1f;
            definition->isBuilt = 1;
            definition->isDynamic = 0;
            definition->EventName = Game::Text("");
        }
        PatternGrid_CountObjectUsage(nullptr, world->patterns, world, nullptr);
        world->stage_length_override = -1;  // one endless stage: its pools are filled once, at the set-up
        world->ambientSpawns = 0;
        world->prepared = 1;
        return world;
    }

    void CruiseBesideTheSameWrites(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        TagManager* tags = static_cast<TagManager*>(::Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        tags->SetDefaultValues();
        tags->RegisterTag(TagManager::kFirstUserTag, kWorldTemplateTag);
        SetManagerInContext(kTagManager, tags);
        static float s_CruiseDelta = 1.0f / 60.0f;
        RegisterInternalCallDouble<InternalCalls::Time_get_deltaTime>(+[] { return s_CruiseDelta; });
        RegisterInternalCallDouble<InternalCalls::Debug_get_isDebugBuild>(&CourseReleaseBuild);
        RegisterInternalCallDouble<InternalCalls::SystemInfo_get_graphicsShaderLevel>(+[] { return int32_t(30); });
        // The craft's clock and its missing main camera.
        RegisterInternalCallDouble<InternalCalls::Time_get_time>(&CourseLevelTime);
        RegisterInternalCallDouble<InternalCalls::Time_get_frameCount>(&CourseFrameCount);
        RegisterInternalCallDouble<InternalCalls::Camera_get_main>(+[]() -> Camera_Instance* { return nullptr; });
        if (TimeManager* time = GetTimeManagerPtr(); time == nullptr || time->GetInvDeltaTime() <= 0.0f)
        {
            state.SkipWithError("the engine's clock has no frame time");
            return;
        }
        ResetStepMoverStatics();
        ResetWorldControllerStatics();
        StepMover_FillPool(nullptr, nullptr);

        std::vector<GameObject_Instance*> made;
        GameObject_Instance* sessionObject = NewCruiseObject("CruiseSession");
        made.push_back(sessionObject);
        auto* session = static_cast<GameSession_Instance*>(GameObject_AddComponent(sessionObject, TypeFromHandle(&GameSession_Class), nullptr));
        Behaviour_set_enabled(session, 0, nullptr);
        GameSessionStatics()->instance = session;
        // The craft prefab the controller makes its craft from: its character controller, model and
        // gauge, scoring a point per 100 units as the course's craft does.
        GameObject_Instance* craftPrefab = NewCruiseObject("CruiseCraftPrefab");
        made.push_back(craftPrefab);
        PlayerCraft_Instance* prefabCraft = AddFlyableCraft(craftPrefab, [&](const char* name) {
            GameObject_Instance* object = NewCruiseObject(name);
            made.push_back(object);
            return object;
        });
        prefabCraft->rollMaterial = reinterpret_cast<decltype(prefabCraft->rollMaterial)>(Renderer_get_sharedMaterial(prefabCraft->powerGauge, nullptr));
        prefabCraft->distanceScoreFactor = 0.01f;
        Behaviour_set_enabled(prefabCraft, 0, nullptr);
        session->craftPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
        session->craftPrefabs->At<GameObject_Instance*>(0) = craftPrefab;
        GameObject_Instance* controllerObject = NewCruiseObject("CruiseController");
        made.push_back(controllerObject);
        auto* controller =
            static_cast<WorldController_Instance*>(GameObject_AddComponent(controllerObject, TypeFromHandle(&WorldController_Class), nullptr));
        Behaviour_set_enabled(controller, 0, nullptr);
        controller->spawnAhead = 300.0f;
        controller->introSeconds = 3.0f;
        controller->stageSeconds = 15.0f;
        WorldData_Instance* world = MakeCruiseWorld(made);
        if (world == nullptr)
        {
            state.SkipWithError("the dense world did not load");
            return;
        }
        session->state = 1;  // in a run: the blocks ahead advance the stage count
        session->runRecord = NewRunStats();
        WorldController_Setup(controller, world, nullptr);
        PlayerCraft_Instance* craft = controller->craft;
        if (controller->slots == nullptr || !WidgetKit::Alive(craft))
        {
            state.SkipWithError(controller->slots == nullptr ? "the controller laid out no blocks" : "the controller made no craft");
            for (GameObject_Instance* object : made)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            GameSessionStatics()->instance = nullptr;
            SetManagerInContext(kTagManager, nullptr);
            ::Object::DeleteObject(tags);
            return;
        }
        made.push_back(static_cast<GameObject_Instance*>(WidgetKit::GameObjectOf(craft)));
        Behaviour_set_enabled(craft, 0, nullptr);
        craft->stats = session->runRecord;
        craft->stats->multiplier = 1;
        craft->introActive = 0;
        craft->controlsEnabled = 1;
        GameObject_Instance* craftObject = static_cast<GameObject_Instance*>(WidgetKit::GameObjectOf(craft));
        Transform_Instance* craftTransform = CourseTransformOf(craftObject);
        Transform_Instance* followerTransform = CourseTransformOf(controller->follower);
        // Forward along +x, as the craft's own tests fly it: the controller makes its craft unturned.
        Transform_set_rotation(craftTransform, Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr), nullptr);
        craft->cruiseSpeed = kCruiseSpeed;
        craft->velocity = Vector3{kCruiseSpeed, 0.0f, 0.0f};

        // Per frame: the index of its first write in the record (one more entry ends the last).
        std::vector<CruiseWrite> record;
        std::vector<size_t> frameStarts;
        std::vector<Vector3> craftPath(static_cast<size_t>(kCruiseFramesPerRound));
        record.reserve(size_t(kCruiseFramesPerRound) * 16);
        frameStarts.reserve(size_t(kCruiseFramesPerRound) + 1);
        std::vector<int32_t> slotCounts(kWorldSlotCount, 0), slotSequences(kWorldSlotCount, -1);
        size_t steadyBytes = 0;
        size_t craftBytes = 0;
        int64_t steadyFrames = 0;
        bool firstRound = true;
        size_t liveObjects = 0;
        std::string madeObjects;
        const auto recordNewPieces = [&] {
            for (int32_t i = 0; i < kWorldSlotCount; ++i)
            {
                BlockSlot_Instance* slot = controller->slots->At<BlockSlot_Instance*>(uint32_t(i));
                const int32_t key = slot->active != 0 ? slot->sequence : -1;
                if (slotSequences[size_t(i)] != key)
                {
                    slotSequences[size_t(i)] = key;
                    slotCounts[size_t(i)] = 0;
                }
                ManagedList* pieces = slot->pieces->items;
                const int32_t total = List_get_Count(pieces);
                for (int32_t p = slotCounts[size_t(i)]; p < total; ++p)
                {
                    Transform_Instance* t = CourseTransformOf(static_cast<GameObject_Instance*>(WidgetKit::GameObjectOf(List_get_Item<SpawnedObject_Instance*>(pieces, p))));
                    record.push_back({t, Transform_get_position(t, nullptr), Transform_get_rotation(t, nullptr)});
                }
                slotCounts[size_t(i)] = total;
            }
        };
        RunBesidePeer(
            state,
            [&] {
                record.clear();
                frameStarts.clear();
                CruiseWork work;
                if (!firstRound)
                    liveObjects = LiveGameObjects();
                for (int32_t frame = 0; frame < kCruiseFramesPerRound; ++frame)
                {
                    NextCourseFrame();
                    const size_t beforeCraft = GCGetTotalAllocatedBytes();
                    PlayerCraft_Update(craft, nullptr);
                    const size_t before = GCGetTotalAllocatedBytes();
                    craftPath[size_t(frame)] = Transform_get_position(craftTransform, nullptr);
                    WorldController_Tick(controller, nullptr);
                    if (!firstRound)
                    {
                        // The controller's frame must allocate nothing; the craft's is counted apart.
                        steadyBytes += GCGetTotalAllocatedBytes() - before;
                        craftBytes += before - beforeCraft;
                        ++steadyFrames;
                    }
                    // The craft's and the follower's writes, then the pieces this frame placed.
                    work.writes += 2 + uint64_t(controller->piecesThisFrame) * 2;
                    frameStarts.push_back(record.size());
                    recordNewPieces();
                    work.craftSum += double(Transform_get_position(craftTransform, nullptr).x) + double(Transform_get_position(followerTransform, nullptr).x);
                }
                frameStarts.push_back(record.size());
                for (const CruiseWrite& w : record)
                    work.pieceSum += double(w.position.x) + 2.0 * double(w.position.y) + 3.0 * double(w.position.z);
                if (!firstRound && LiveGameObjects() != liveObjects)
                    madeObjects = "a steady round made " + std::to_string(LiveGameObjects() - liveObjects) + " game objects";
                firstRound = false;
                return work;
            },
            [&] {
                // The same writes in a plain loop: the craft along the round's path again.
                CruiseWork work;
                for (int32_t frame = 0; frame < kCruiseFramesPerRound; ++frame)
                {
                    const Vector3 at = craftPath[size_t(frame)];
                    Transform_set_position(craftTransform, at, nullptr);
                    Transform_set_position(followerTransform, Vector3{at.x, 0.0f, at.z}, nullptr);
                    work.writes += 2;
                    work.craftSum += double(Transform_get_position(craftTransform, nullptr).x) + double(Transform_get_position(followerTransform, nullptr).x);
                    for (size_t w = frameStarts[size_t(frame)]; w < frameStarts[size_t(frame) + 1]; ++w)
                    {
                        Transform_set_position(record[w].transform, record[w].position, nullptr);
                        Transform_set_rotation(record[w].transform, record[w].rotation, nullptr);
                        work.writes += 2;
                        const Vector3 p = Transform_get_position(record[w].transform, nullptr);
                        work.pieceSum += double(p.x) + 2.0 * double(p.y) + 3.0 * double(p.z);
                    }
                }
                return work;
            },
            [&](const CruiseWork& ours, const CruiseWork& peer) {
                if (steadyBytes != 0)
                    return "a steady controller frame allocated " + std::to_string(steadyBytes) + " collector bytes";
                if (!madeObjects.empty())
                    return madeObjects;
                if (std::string why = vexelbench::DifferentWork("transform writes", ours.writes, peer.writes); !why.empty())
                    return why;
                if (std::string why = vexelbench::DifferentSums("craft position sum", ours.craftSum, peer.craftSum); !why.empty())
                    return why;
                return vexelbench::DifferentSums("piece position sum", ours.pieceSum, peer.pieceSum);
            });
        state.counters["collector_bytes_per_steady_frame"] = steadyFrames > 0 ? double(steadyBytes) / double(steadyFrames) : 0.0;
        state.counters["craft_collector_bytes_per_steady_frame"] = steadyFrames > 0 ? double(craftBytes) / double(steadyFrames) : 0.0;
        state.counters["pieces_per_frame"] = frameStarts.empty() ? 0.0 : double(record.size()) / double(kCruiseFramesPerRound);
        WorldController_UnloadUnused(controller, 1, nullptr);
        WorldController_ReleaseSlots(controller, 1, nullptr);
        for (GameObject_Instance* object : made)
            if (WidgetKit::Alive(object))
                Object_DestroyImmediate(nullptr, object, nullptr);
        GameSessionStatics()->instance = nullptr;
        SetManagerInContext(kTagManager, nullptr);
        ::Object::DeleteObject(tags);
    }

    // A managed exception out of the controller ends the row with its class and message.
    void BM_WorldControllerTickBesideTheSameWrites(benchmark::State& state)
    {
        try
        {
            CruiseBesideTheSameWrites(state);
        }
        catch (const KavrelExceptionWrapper& raised)
        {
            const std::string why = std::string("the controller raised ") + (raised.exception != nullptr ? raised.exception->klass->name : "?") + ": " +
                                    (raised.exception != nullptr && raised.exception->message != nullptr ? Game::Utf8(raised.exception->message) : "");
            state.SkipWithError(why.c_str());
        }
    }

    VEXEL_PEER_BENCHMARK(BM_WorldControllerTickBesideTheSameWrites)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}
