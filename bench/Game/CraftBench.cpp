// A frame of the player craft's flight and scoring beside a plain loop of the same character
// controller moves (peer_ratio: the peer's time over ours). Ours: 600 frames of 1/60 s of
// PlayerCraft::Update in a run (session state 1, the craft's RunStats), over open ground, from the
// same start each round. Every CharacterController.Move the craft makes goes through a recorder of
// the move's call that keeps the motion; the peer puts the craft back at the start and makes the
// same moves, in the same order, in a plain loop. Both must make the same number of moves and end
// at the same position; the run must have scored. Each frame's collector bytes are counted (the
// first round excluded: it makes the craft's first texts and lists): a frame whose score label
// shows a new score makes that text and is counted apart; any other frame that makes collector
// bytes fails the row.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/MenuHub.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/CraftSettings.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"
#include "bench/PeerComparison.h"
#include "tests/Game/World/CraftPrefabSupport.h"

using namespace VexelEngine;

namespace
{
    constexpr int32_t kCraftFramesPerRound = 600;
    constexpr float kCraftFrameSeconds = 1.0f / 60.0f;

    int32_t s_CraftFrame = 0;
    float CraftDeltaTime() { return kCraftFrameSeconds; }
    float CraftTime() { return float(s_CraftFrame) * kCraftFrameSeconds; }
    int32_t CraftFrameCount() { return s_CraftFrame; }
    ManagedBool CraftReleaseBuild() { return 0; }
    Camera_Instance* CraftNoMainCamera() { return nullptr; }
    // No controllers: the same empty list on every poll.
    ManagedArray* CraftNoJoysticks()
    {
        static ManagedArray* none = NewManagedArray(ArrayClassOf(&::String_Class), 0);
        return none;
    }

    // The engine's move, and the motions of the round being recorded.
    using CraftMoveCall = int32_t (*)(CharacterController_Instance*, Vector3*);
    CraftMoveCall s_EngineMove = nullptr;
    std::vector<Vector3> s_CraftMoves;
    bool s_RecordCraftMoves = false;
    TagManager* s_CraftTags = nullptr;

    int32_t RecordCraftMove(CharacterController_Instance* self, Vector3* motion)
    {
        if (s_RecordCraftMoves)
            s_CraftMoves.push_back(*motion);
        return s_EngineMove(self, motion);
    }

    struct CraftWork
    {
        uint64_t moves = 0;
        Vector3 end{};
        int64_t score = 0;
    };

    GameObject_Instance* NewCraftBenchObject(std::vector<GameObject_Instance*>& made, const char* name)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Game::Text(name), nullptr);
        made.push_back(object);
        return object;
    }

    void CraftFrameBesideTheSameMoves(benchmark::State& state, std::vector<GameObject_Instance*>& made)
    {
        // The built-in tags: the craft finds the session's objects by tag.
        TagManager* tags = static_cast<TagManager*>(::Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        tags->SetDefaultValues();
        SetManagerInContext(kTagManager, tags);
        s_CraftTags = tags;
        // The controller's velocity is its last move over the engine's frame time.
        TimeManager* time = GetTimeManagerPtr();
        if (time == nullptr || time->GetInvDeltaTime() <= 0.0f)
        {
            state.SkipWithError("the engine's clock has no frame time");
            return;
        }
        RegisterInternalCallDouble<InternalCalls::Time_get_deltaTime>(&CraftDeltaTime);
        RegisterInternalCallDouble<InternalCalls::Time_get_time>(&CraftTime);
        RegisterInternalCallDouble<InternalCalls::Time_get_frameCount>(&CraftFrameCount);
        RegisterInternalCallDouble<InternalCalls::Debug_get_isDebugBuild>(&CraftReleaseBuild);
        RegisterInternalCallDouble<InternalCalls::Camera_get_main>(&CraftNoMainCamera);
        // The game's controls, as the start-up defines them: the craft reads the steering axis
        // every frame, and an undefined axis would log an error (and make its texts) each time.
        RegisterInternalCallDouble<InternalCalls::Input_GetJoystickNames>(&CraftNoJoysticks);
        ControlsManager_Init(nullptr, nullptr);
        InputBinder_BuildKeyNameTable(nullptr, nullptr);
        InputBinder_LoadFromPreferences(nullptr, nullptr);
        if (InputBinder_FindAxis(nullptr, MenuHubSteerAxisName(), nullptr) < 0)
        {
            state.SkipWithError("the controls define no steering axis");
            return;
        }
        // The engine's move behind the recorder.
        if (s_EngineMove == nullptr)
            s_EngineMove = VEXEL_ICALL(CharacterController_INTERNAL_CALL_Move);
        RegisterInternalCallDouble<InternalCalls::CharacterController_INTERNAL_CALL_Move>(&RecordCraftMove);

        GameObject_Instance* sessionObject = NewCraftBenchObject(made, "CraftBenchSession");
        auto* session = static_cast<GameSession_Instance*>(GameObject_AddComponent(sessionObject, TypeFromHandle(&GameSession_Class), nullptr));
        Behaviour_set_enabled(session, 0, nullptr);
        GameSessionStatics()->instance = session;
        session->state = 1;

        GameObject_Instance* craftObject = NewCraftBenchObject(made, "CraftBenchCraft");
        PlayerCraft_Instance* craft = AddFlyableCraft(craftObject, [&](const char* name) { return NewCraftBenchObject(made, name); });
        Behaviour_set_enabled(craft, 0, nullptr);
        // A point per 100 units flown, as the course's craft scores.
        craft->distanceScoreFactor = 0.01f;
        // The roll and glow material the power step writes: the gauge's own.
        craft->rollMaterial = reinterpret_cast<decltype(craft->rollMaterial)>(Renderer_get_sharedMaterial(craft->powerGauge, nullptr));
        auto* controller = WidgetKit::FindComponent<CharacterController_Instance>(craftObject, &CharacterController_Class);
        Transform_Instance* own = WidgetKit::TransformOf(craftObject);
        // Forward along +x, as in a world.
        Transform_set_rotation(own, Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr), nullptr);
        CraftSettings_Instance* settings = NewCraftSettings();
        PlayerCraft_Setup(craft, settings, nullptr);
        RunStats_Instance* stats = NewRunStats();
        session->runRecord = stats;
        craft->stats = stats;
        const Vector3 start{0.0f, craft->hoverHeight + CharacterController_get_height(controller, nullptr) * 0.5f, 0.0f};

        s_CraftMoves.reserve(size_t(kCraftFramesPerRound) * 2);
        size_t steadyBytes = 0;
        int64_t steadyFrames = 0;
        size_t labelBytes = 0;
        int64_t labelFrames = 0;
        std::string firstAllocating;
        bool firstRound = true;
        RunBesidePeer(
            state,
            [&] {
                // Under way at cruise speed, past the first units of the run, from the start.
                Transform_set_position(own, start, nullptr);
                craft->controlsEnabled = 1;
                craft->destroyed = 0;
                craft->introActive = 0;
                craft->cruiseSpeed = settings->max_speed;
                craft->velocity = Vector3{settings->max_speed, 0.0f, 0.0f};
                stats->distance = 100.0;
                stats->wholeDistance = 100;
                stats->lastX = start.x;
                stats->score = 0;
                stats->scoreFraction = 0.0f;
                stats->multiplier = 1;
                s_CraftMoves.clear();
                s_RecordCraftMoves = true;
                for (int32_t frame = 0; frame < kCraftFramesPerRound; ++frame)
                {
                    ++s_CraftFrame;
                    const ManagedString* label = craft->scoreLabel;
                    const size_t before = GCGetTotalAllocatedBytes();
                    PlayerCraft_Update(craft, nullptr);
                    const size_t made = GCGetTotalAllocatedBytes() - before;
                    if (firstRound)
                        continue;
                    // A new score label's text, apart from the steady frames.
                    if (craft->scoreLabel != label)
                    {
                        labelBytes += made;
                        ++labelFrames;
                        continue;
                    }
                    steadyBytes += made;
                    ++steadyFrames;
                    if (made != 0 && firstAllocating.empty())
                        firstAllocating = "frame " + std::to_string(frame) + " of a round made " + std::to_string(made) + " collector bytes";
                }
                s_RecordCraftMoves = false;
                firstRound = false;
                return CraftWork{uint64_t(s_CraftMoves.size()), Transform_get_position(own, nullptr), stats->score};
            },
            [&] {
                Transform_set_position(own, start, nullptr);
                CraftWork work;
                for (const Vector3& motion : s_CraftMoves)
                {
                    CharacterController_Move(controller, motion, nullptr);
                    ++work.moves;
                }
                work.end = Transform_get_position(own, nullptr);
                work.score = 1;
                return work;
            },
            [&](const CraftWork& ours, const CraftWork& peer) {
                if (ours.moves != uint64_t(kCraftFramesPerRound))
                    return "the craft made " + std::to_string(ours.moves) + " moves in " + std::to_string(kCraftFramesPerRound) + " frames";
                if (steadyBytes != 0)
                    return "a steady craft frame made collector bytes: " + firstAllocating;
                if (ours.score <= 0)
                    return "the craft's run scored nothing, ending at x " + std::to_string(ours.end.x) + " y " + std::to_string(ours.end.y) + " after " + std::to_string(stats->distance) + " units" + (craft->destroyed != 0 ? ", destroyed" : "");
                if (std::string why = vexelbench::DifferentWork("controller moves", ours.moves, peer.moves); !why.empty())
                    return why;
                if (ours.end.x != peer.end.x || ours.end.y != peer.end.y || ours.end.z != peer.end.z)
                    return "ours and the peer ended at different positions: x " + std::to_string(ours.end.x) + " y " + std::to_string(ours.end.y) +
                           " z " + std::to_string(ours.end.z) + " (ours) against x " + std::to_string(peer.end.x) + " y " + std::to_string(peer.end.y) +
                           " z " + std::to_string(peer.end.z) + " (peer)";
                return vexelbench::DifferentSums("end position", double(ours.end.x), double(peer.end.x));
            });
        state.counters["collector_bytes_per_frame"] = steadyFrames > 0 ? double(steadyBytes) / double(steadyFrames) : 0.0;
        state.counters["score_label_frames"] = double(labelFrames);
        state.counters["collector_bytes_per_label_frame"] = labelFrames > 0 ? double(labelBytes) / double(labelFrames) : 0.0;
        state.counters["score_per_round"] = double(stats->score);
    }

    // A managed exception out of the craft ends the row with its class and message.
    void BM_CraftFrameBesideTheSameMoves(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        std::vector<GameObject_Instance*> made;
        try
        {
            CraftFrameBesideTheSameMoves(state, made);
        }
        catch (const KavrelExceptionWrapper& raised)
        {
            const std::string why = std::string("the craft raised ") + (raised.exception != nullptr ? raised.exception->klass->name : "?") + ": " +
                                    (raised.exception != nullptr && raised.exception->message != nullptr ? Game::Utf8(raised.exception->message) : "");
            state.SkipWithError(why.c_str());
        }
        if (s_EngineMove != nullptr)
            RegisterInternalCallDouble<InternalCalls::CharacterController_INTERNAL_CALL_Move>(s_EngineMove);
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (WidgetKit::Alive(*it))
                Object_DestroyImmediate(nullptr, *it, nullptr);
        DestroyFlyableCraftMaterials();
        GameSessionStatics()->instance = nullptr;
        if (s_CraftTags != nullptr)
        {
            SetManagerInContext(kTagManager, nullptr);
            ::Object::DeleteObject(s_CraftTags);
            s_CraftTags = nullptr;
        }
    }

    VEXEL_PEER_BENCHMARK(BM_CraftFrameBesideTheSameMoves)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
}
