#include "Tools/VexelPlayer/CourseProbe.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "Game/Core/CameraShake.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/GoalTrigger.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/PickupSpawner.h"
#include "Game/Core/SkyController.h"
#include "Game/Menus/ResultsScreen.h"
#include "Game/GameScript.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Game/World/Steps/Step.h"
#include "Game/World/Steps/StepRunner.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptApi/Rendering/ParticleSystem.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_Probe_Class;

    struct CourseProbe_Instance : MonoBehaviour_Instance
    {
        int32_t runKey;
        ManagedString* worldName;
        int32_t viewFrame;  // counted from the run's first frame; 0: no view
        WorldController_Instance* controller;
        ManagedBool running;
        ManagedBool failed;
        int32_t runFrames;
        int32_t loggedSequence;  // blocks with a lower sequence are logged
        ManagedArray* loggedPieces;  // int[SlotCount]: the pieces of each slot logged so far
        ManagedArray* slotSequence;  // int[SlotCount]: the block the counts belong to
        ManagedBool craftRun;  // log the craft's score, coins, end and screenshot instead of the course
        int64_t loggedScore;
        int32_t loggedCoins;
        ManagedBool loggedEnd;
        float widestSwerve;  // the craft's farthest distance sideways off its lane (z = 0) so far
        ManagedBool stepWorld;  // bind the step runner, log the steps, the coins' speeds and the camera
        float lastSpeed;        // the craft's forward speed on the frame before
        ManagedBool cameraShaking;  // the shake's state on the frame before
        ManagedBool loading;  // the session loads the world
        int32_t loadFrames;
        int32_t loggedState;  // the session's state last logged (a craft run's; 0 before its first line)
        int32_t watchKey;      // 0: none; its press makes the probe watch the runs the menus start
        ManagedBool watching;  // every run the session plays is logged, started by whoever
        int32_t seenJumps;     // the craft's counters on the frame before, for its pickups
        int32_t seenShields;
        int32_t seenBoosts;
        float seenWarp;
        int32_t seenGoals;  // goal triggers of the course passed through, as they stand
        ManagedBool loggedResults;
        int32_t coinViewFrame;  // the frame after a coin, on which the craft run logs the main camera's pose; 0: none
    };

    // The frames the session's load may take before the probe gives up.
    constexpr int32_t kCourseLoadFrameLimit = 30;

    void Fail(CourseProbe_Instance* self, const std::string& reason)
    {
        self->failed = 1;
        Game::Log(std::string(kCourseProbeLogPrefix) + "no run: " + reason);
    }

    int32_t CountOf(ManagedList* list) { return list != nullptr ? List_get_Count(list) : 0; }

    // The session plays the world as the menus do: a list entry holding the loaded document.
    void StartRunOf(CourseProbe_Instance* self, ManagedString* worldName, bool builtIn)
    {
        WorldFiles_SetRootFolder(nullptr, Application_get_persistentDataPath(nullptr, nullptr), nullptr);
        WorldDocument_Instance* document = WorldFiles_LoadWorldFile(nullptr, worldName, 0, Game::Text(kBuiltInWorldsFolder), 1, nullptr);
        if (document == nullptr || document->world == nullptr)
            return Fail(self, "the world does not load");
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr)
            return Fail(self, "no game session");
        if (!WidgetKit::Alive(session->worldControllerPrefab))
            return Fail(self, "the session has no world controller prefab");
        // The craft's spawn pose, which the session's start-up will keep: the start point's.
        if (WidgetKit::Alive(session->craftStartPoint))
        {
            session->startPosition = Transform_get_position(session->craftStartPoint, nullptr);
            session->startRotation = Transform_get_rotation(session->craftStartPoint, nullptr);
        }
        // The step world is laid out for rows spawned a few cells ahead: its blocks' tours, which
        // start as their rows spawn, find their crates by one shared name, so only the row of
        // blocks the craft is about to enter may run them at once.
        if (self->stepWorld != 0)
            if (auto* prefab = reinterpret_cast<WorldController_Instance*>(IsInstanceOfClass(session->worldControllerPrefab, &WorldController_Class)))
                prefab->spawnAhead = CourseRun::kStepWorldSpawnAhead;
        // The pickups' choice is seeded by the day: a fixed seed keeps the run the same on any date.
        if (session->seedOverride < 0)
            session->seedOverride = kCourseProbeDailySeed;
        WorldEntry_Instance* entry = NewWorldEntry();
        entry->title = worldName;
        entry->location->fileName = worldName;
        entry->location->folder = Game::Text(kBuiltInWorldsFolder);
        entry->cachedFile = document;
        // A built-in world as its list entry has it: the session plays it from its scene level.
        entry->isBuiltIn = builtIn ? 1 : 0;
        if (GameSession_PlayWorld(session, entry, nullptr, nullptr, nullptr, nullptr) == nullptr)
            return Fail(self, "the session does not start the load");
        self->loading = 1;
    }

    // Each particle system below the prepared world's templates, as the preparation primed it.
    void LogPrimedSystems(WorldData_Instance* world)
    {
        for (int32_t d = 0; d < CountOf(world->objects); ++d)
        {
            auto* definition = List_get_Item<WorldObjectDef_Instance*>(world->objects, d);
            if (definition == nullptr || !WidgetKit::Alive(definition->instance))
                continue;
            ManagedArray* systems = GameObject_GetComponentsInChildren(definition->instance, TypeFromHandle(&ParticleSystem_Class), 1, nullptr);
            for (int32_t i = 0; systems != nullptr && i < int32_t(systems->GetLength()); ++i)
            {
                auto* managed = systems->At<ParticleSystem_Instance*>(uint32_t(i));
                const ::ParticleSystem* system = dynamic_pptr_cast<::ParticleSystem>(IDToPointer(ScriptingObjectGetInstanceID(managed)));
                if (system == nullptr)
                    continue;
                const ParticleSystemPlayState& state = system->GetState();
                char times[64];
                std::snprintf(times, sizeof(times), " time %.3f pending %.3f playing %d", double(state.time), double(state.accumulatedTime),
                              state.playing ? 1 : 0);
                Game::Log(std::string(kCourseProbeLogPrefix) + "primed " + Game::Utf8(definition->id) + " " + system->GetGameObject().GetName() + times);
            }
        }
    }

    void StartRun(CourseProbe_Instance* self) { StartRunOf(self, self->worldName, false); }

    // Once the session's run is up: the controller it made, and the course's logs start.
    void RunUp(CourseProbe_Instance* self, GameSession_Instance* session)
    {
        self->loading = 0;
        self->controller = session->worldController;
        if (!WidgetKit::Alive(self->controller->craft))
            return Fail(self, "the run has no craft");
        self->running = 1;
        const int32_t slots = kWorldSlotCount;
        self->loggedPieces = NewManagedArray(ArrayClassOf(&::Int32_Class), slots);
        self->slotSequence = NewManagedArray(ArrayClassOf(&::Int32_Class), slots);
        for (int32_t i = 0; i < slots; ++i)
            ArrayElement<int32_t>(self->slotSequence, i) = -1;
        WorldData_Instance* world = session->currentWorld;
        Game::Log(std::string(kCourseProbeLogPrefix) + "run up, definitions " + std::to_string(CountOf(world->objects)) + " patterns " +
                  std::to_string(world->patterns != nullptr ? CountOf(world->patterns->items) : 0));
        if (self->craftRun != 0)
            LogPrimedSystems(world);
    }

    // The camera straight above the block under the craft, over exactly that block.
    void ShowTopView(CourseProbe_Instance* self)
    {
        const Vector3 craft = Transform_get_position(WidgetKit::TransformOf(self->controller->craft), nullptr);
        const int32_t bx = int32_t(std::floor(craft.x / kWorldBlockSize));
        const int32_t bz = int32_t(std::floor(craft.z / kWorldBlockSize));
        auto* view = static_cast<GameObject_Instance*>(CreateInstanceOfClass(&GameObject_Class));
        GameObject_ctor_Name(view, Game::Text("CourseView"), nullptr);
        auto* camera = static_cast<Camera_Instance*>(GameObject_AddComponent(view, TypeFromHandle(&Camera_Class), nullptr));
        if (camera == nullptr)
            return Fail(self, "no camera for the view");
        Transform_Instance* transform = WidgetKit::TransformOf(view);
        const float half = kWorldBlockSize * 0.5f;
        Transform_set_position(transform, Vector3{float(bx) * kWorldBlockSize + half, CourseRun::kViewHeight, float(bz) * kWorldBlockSize + half}, nullptr);
        Transform_set_eulerAngles(transform, Vector3{90.0f, 0.0f, 0.0f}, nullptr);
        Camera_set_orthographic(camera, 1, nullptr);
        Camera_set_orthographicSize(camera, half, nullptr);
        Camera_set_nearClipPlane(camera, 1.0f, nullptr);
        Camera_set_farClipPlane(camera, 2.0f * CourseRun::kViewHeight, nullptr);
        Camera_set_clearFlags(camera, 2, nullptr);  // a solid colour
        Camera_set_backgroundColor(camera, Color{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
        Camera_set_cullingMask(camera, 1 << kWorldLayer, nullptr);
        Camera_set_depth(camera, CourseRun::kViewDepth, nullptr);
        Game::Log(std::string(kCourseProbeLogPrefix) + "view block " + std::to_string(bx) + " " + std::to_string(bz) + " frame " +
                  std::to_string(VEXEL_ICALL(Time_get_frameCount)()));
        // The light the view's pieces are drawn in, from which their colours on screen follow.
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        const std::string light = SkyController_DescribeLight(session != nullptr ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr);
        if (!light.empty())
            Game::Log(std::string(kCourseProbeLogPrefix) + "view light " + light);
    }

    std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.3f", double(value));
        return text;
    }

    // A watched run's x along the course: the origin's shifts added back, so that the craft's and
    // the pieces' places compare across them. The probe's own runs log the scene's x.
    float CourseShift(CourseProbe_Instance* self) { return self->watching != 0 ? float(self->controller->originOffset) : 0.0f; }

    // The blocks given a pattern since the last frame, in the order they got it, then the pieces
    // each slot spawned since.
    void LogCourse(CourseProbe_Instance* self)
    {
        ManagedArray* slots = self->controller->slots;
        if (slots == nullptr)
            return;
        const int32_t count = int32_t(slots->length);
        for (int32_t next = self->loggedSequence; next < self->controller->blockSequence; ++next)
            for (int32_t i = 0; i < count; ++i)
            {
                BlockSlot_Instance* slot = ArrayElement<BlockSlot_Instance*>(slots, i);
                if (slot != nullptr && slot->active != 0 && slot->pattern >= 0 && slot->sequence == next)
                    Game::Log(std::string(kCourseProbeLogPrefix) + "block " + std::to_string(slot->blockX) + " " + std::to_string(slot->blockZ) +
                              " pattern " + std::to_string(slot->pattern) + " region " + std::to_string(slot->region));
            }
        self->loggedSequence = self->controller->blockSequence;
        for (int32_t i = 0; i < count && i < int32_t(self->loggedPieces->length); ++i)
        {
            BlockSlot_Instance* slot = ArrayElement<BlockSlot_Instance*>(slots, i);
            if (slot == nullptr || slot->pieces == nullptr || slot->pieces->items == nullptr)
                continue;
            // A slot given another block starts its count again.
            const int32_t key = slot->active != 0 ? slot->sequence : -1;
            if (ArrayElement<int32_t>(self->slotSequence, i) != key)
            {
                ArrayElement<int32_t>(self->slotSequence, i) = key;
                ArrayElement<int32_t>(self->loggedPieces, i) = 0;
            }
            ManagedList* pieces = slot->pieces->items;
            const int32_t total = List_get_Count(pieces);
            for (int32_t p = ArrayElement<int32_t>(self->loggedPieces, i); p < total; ++p)
            {
                auto* piece = List_get_Item<SpawnedObject_Instance*>(pieces, p);
                if (!WidgetKit::Alive(piece))
                    continue;
                Vector3 at = Transform_get_position(WidgetKit::TransformOf(piece), nullptr);
                at.x += CourseShift(self);
                Game::Log(std::string(kCourseProbeLogPrefix) + "piece " + std::to_string(piece->poolIndex) + " block " + std::to_string(slot->blockX) +
                          " " + std::to_string(slot->blockZ) + " at " + Number(at.x) + " " + Number(at.y) + " " + Number(at.z));
            }
            ArrayElement<int32_t>(self->loggedPieces, i) = total;
        }
    }


    // A watched run: once the session's run is up, whoever started it, the course's logs run with
    // the craft's line every frame. Nothing fails: a watch waits for the next run.
    void AttachWatch(CourseProbe_Instance* self)
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr || session->state != 1 || !WidgetKit::Alive(session->worldController))
            return;
        WorldController_Instance* controller = session->worldController;
        if (!WidgetKit::Alive(controller->craft) || controller->craft->destroyed != 0 || session->currentWorld == nullptr)
            return;
        self->loading = 0;
        RunUp(self, session);
        self->loadFrames = 0;
        self->loggedSequence = 0;
        self->loggedEnd = 0;
        self->loggedResults = 0;
        self->seenGoals = 0;
        PlayerCraft_Instance* craft = controller->craft;
        self->seenJumps = craft->stats != nullptr ? craft->stats->jumps : 0;
        self->seenShields = craft->stats != nullptr ? craft->stats->shields : 0;
        self->loggedCoins = craft->stats != nullptr ? craft->stats->coins : 0;
        self->seenBoosts = craft->stats != nullptr ? craft->stats->regionBoosts : 0;
        self->seenWarp = PickupSpawnerStatics()->lastWarpPickupTime;
        Game::Log(std::string(kCourseProbeLogPrefix) + "watching " + Game::Utf8(session->currentWorld->world_name));
    }

    // The goal triggers among the pieces that stand passed through now.
    int32_t PassedGoals(CourseProbe_Instance* self)
    {
        int32_t passed = 0;
        ManagedArray* slots = self->controller->slots;
        for (int32_t i = 0; slots != nullptr && i < int32_t(slots->length); ++i)
        {
            BlockSlot_Instance* slot = ArrayElement<BlockSlot_Instance*>(slots, i);
            if (slot == nullptr || slot->active == 0 || slot->pieces == nullptr || slot->pieces->items == nullptr)
                continue;
            ManagedList* pieces = slot->pieces->items;
            for (int32_t p = 0; p < List_get_Count(pieces); ++p)
            {
                auto* piece = List_get_Item<SpawnedObject_Instance*>(pieces, p);
                auto* goal = WidgetKit::Alive(piece) ? reinterpret_cast<GoalTrigger_Instance*>(IsInstanceOfClass(piece, &GoalTrigger_Class)) : nullptr;
                if (goal != nullptr && goal->triggered != 0)
                    ++passed;
            }
        }
        return passed;
    }

    // The watched frame: the craft's place, what it picked up, the goals it flew through, the
    // sky's colour and fog each second, the pieces spawned since the frame before, and its end.
    void LogWatch(CourseProbe_Instance* self)
    {
        PlayerCraft_Instance* craft = self->controller->craft;
        if (!WidgetKit::Alive(craft) || craft->stats == nullptr)
            return;
        const int32_t frameCount = VEXEL_ICALL(Time_get_frameCount)();
        const std::string frame = std::string(kCourseProbeLogPrefix) + "frame " + std::to_string(frameCount) + " ";
        if (craft->destroyed == 0)
        {
            const Vector3 at = Transform_get_position(WidgetKit::TransformOf(craft), nullptr);
            Game::Log(frame + "craft " + Number(at.x + CourseShift(self)) + " " + Number(at.y) + " " + Number(at.z));
        }
        RunStats_Instance* stats = craft->stats;
        auto pickup = [&](const char* kind) { Game::Log(frame + "pickup " + kind); };
        for (; self->loggedCoins < stats->coins; ++self->loggedCoins)
            pickup("Coin");
        for (; self->seenJumps < stats->jumps; ++self->seenJumps)
            pickup("Jump");
        for (; self->seenShields < stats->shields; ++self->seenShields)
            pickup("Shield");
        // The region's boost count starts again with each region.
        if (stats->regionBoosts < self->seenBoosts)
            self->seenBoosts = 0;
        for (; self->seenBoosts < stats->regionBoosts; ++self->seenBoosts)
            pickup("Boost");
        if (PickupSpawnerStatics()->lastWarpPickupTime != self->seenWarp)
            pickup("Warp");
        self->seenWarp = PickupSpawnerStatics()->lastWarpPickupTime;
        const int32_t goals = PassedGoals(self);
        if (goals > self->seenGoals)
            Game::Log(frame + "goal passed");
        self->seenGoals = goals;
        if (frameCount % 60 == 0)
        {
            const Color sky = RenderSettings_get_fogColor(nullptr, nullptr);
            Game::Log(frame + "sky " + Number(sky.r) + " " + Number(sky.g) + " " + Number(sky.b) + " fog " +
                      Number(VEXEL_ICALL(RenderSettings_get_fogDensity)() * 1000.0f));
        }
        LogCourse(self);
        if (craft->destroyed != 0 && self->loggedEnd == 0)
        {
            self->loggedEnd = 1;
            Game::Log(frame + "destroyed: " + Game::Utf8(PlayerCraft_GetDeathCause(craft, nullptr)));
        }
    }

    // The results' statistics lines, once they are on top after a watched run.
    void LogResults(CourseProbe_Instance* self)
    {
        MenuScreen_Instance* top = MenuHub_GetTopScreen(nullptr, nullptr);
        auto* results = WidgetKit::Alive(top) ? reinterpret_cast<ResultsScreen_Instance*>(IsInstanceOfClass(top, &ResultsScreen_Class)) : nullptr;
        if (results == nullptr || results->statsLines == nullptr)
            return;
        self->loggedResults = 1;
        for (uint32_t i = 0; i < results->statsLines->length; ++i)
            Game::Log(std::string(kCourseProbeLogPrefix) + "results " + Game::Utf8(ArrayElement<ManagedString*>(results->statsLines, int32_t(i))));
    }

    void Probe_Update(CourseProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->watchKey != 0 && self->watching == 0 && Input_GetKeyDownInt(nullptr, self->watchKey, nullptr) != 0)
        {
            // The steps the pieces run log their lines among the probe's.
            self->watching = 1;
            SetStepRunLog(true);
        }
        if (self->watching != 0)
        {
            // F1 to F4 play built-in world 1 to 4 as the world selection would.
            for (int32_t entry = 1; self->running == 0 && self->loading == 0 && entry <= CourseRun::kWatchWorldKeyCount; ++entry)
                if (Input_GetKeyDownInt(nullptr, CourseRun::kWatchWorldFirstKey + entry - 1, nullptr) != 0)
                    StartRunOf(self, Game::Text(WorldXml::kBuiltInWorldIds[entry - 1]), true);
            if (self->running == 0)
                AttachWatch(self);
            else if (!WidgetKit::Alive(self->controller) || !WidgetKit::Alive(self->controller->craft))
                self->running = 0;
            return;
        }
        if (self->failed != 0)
            return;
        if (self->loading != 0)
        {
            GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
            if (session != nullptr && session->state == 1 && WidgetKit::Alive(session->worldController))
                RunUp(self, session);
            else if (++self->loadFrames > kCourseLoadFrameLimit)
                Fail(self, "the session's run does not come up");
            return;
        }
        if (self->running == 0)
        {
            if (Input_GetKeyDownInt(nullptr, self->runKey, nullptr) != 0)
            {
                if (self->stepWorld != 0)
                    SetStepRunLog(true);
                // The session's run start binds the step runner to the world, so its pieces start their events.
                StartRun(self);
            }
            return;
        }
        if (!WidgetKit::Alive(self->controller) || !WidgetKit::Alive(self->controller->craft))
            return Fail(self, "the run's craft is gone");
        ++self->runFrames;
        if (self->viewFrame > 0 && self->runFrames == self->viewFrame)
            ShowTopView(self);
    }

    // The main camera's pose as its transform holds it, relative to its parent (the craft's camera
    // anchor once the intro has handed the camera over): the shake moves only its view.
    void LogCamera(CourseProbe_Instance* self, const std::string& frame)
    {
        CameraShake_Instance* shake = CameraShakeStatics()->instance;
        if (!WidgetKit::Alive(shake) || shake->cameras == nullptr || List_get_Count(shake->cameras) == 0)
            return;
        auto* camera = List_get_Item<Camera_Instance*>(shake->cameras, 0);
        if (!WidgetKit::Alive(camera))
            return;
        // Every frame of a shake and the frame after it.
        const ManagedBool shaking = shake->shaking;
        const bool log = shaking != 0 || self->cameraShaking != 0;
        self->cameraShaking = shaking;
        if (!log)
            return;
        Transform_Instance* transform = WidgetKit::TransformOf(camera);
        const Vector3 p = Transform_get_localPosition(transform, nullptr);
        const Quaternion q = Transform_get_localRotation(transform, nullptr);
        Game::Log(std::string(kCourseProbeLogPrefix) + "frame " + frame + " camera " + Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + " " +
                  Number(q.x) + " " + Number(q.y) + " " + Number(q.z) + " " + Number(q.w) + " shaking " +
                  std::to_string(int(shaking != 0)));
    }

    // The craft's run: a line per change of score or coins, the cause once the craft is destroyed,
    // and the screenshot's path once the craft holds it (saved here as the share menu will).
    void LogCraft(CourseProbe_Instance* self)
    {
        PlayerCraft_Instance* craft = self->controller->craft;
        if (!WidgetKit::Alive(craft) || craft->stats == nullptr)
            return;
        const std::string frame = std::to_string(VEXEL_ICALL(Time_get_frameCount)());
        const float speed = craft->velocity.x;
        if (self->stepWorld != 0 && craft->stats->coins != self->loggedCoins)
            Game::Log(std::string(kCourseProbeLogPrefix) + "frame " + frame + " coin speed " + Number(self->lastSpeed) + " " + Number(speed));
        self->lastSpeed = speed;
        if (self->stepWorld != 0)
            LogCamera(self, frame);
        // The frame after a coin shows its collect effect: the pose that frame is drawn from, so that
        // the effect can be found on screen from outside.
        const int32_t frameCount = VEXEL_ICALL(Time_get_frameCount)();
        if (self->stepWorld == 0 && self->coinViewFrame == frameCount)
        {
            self->coinViewFrame = 0;
            const std::string pose = PlayerCraft_DescribeCameraPose();
            if (!pose.empty())
                Game::Log(std::string(kCourseProbeLogPrefix) + "frame " + frame + " view " + pose);
        }
        if (craft->stats->coins > self->loggedCoins)
            self->coinViewFrame = frameCount + 1;
        if (craft->stats->score != self->loggedScore || craft->stats->coins != self->loggedCoins)
        {
            self->loggedScore = craft->stats->score;
            self->loggedCoins = craft->stats->coins;
            Game::Log(std::string(kCourseProbeLogPrefix) + "frame " + frame + " score " + std::to_string(self->loggedScore) + " coins " +
                      std::to_string(self->loggedCoins));
        }
        if (craft->destroyed == 0)
            self->widestSwerve = std::max(self->widestSwerve, std::fabs(Transform_get_position(WidgetKit::TransformOf(craft), nullptr).z));
        if (craft->destroyed != 0 && self->loggedEnd == 0)
        {
            self->loggedEnd = 1;
            Game::Log(std::string(kCourseProbeLogPrefix) + "frame " + frame + " widest swerve " + Number(self->widestSwerve));
            Game::Log(std::string(kCourseProbeLogPrefix) + "frame " + frame + " destroyed: " + Game::Utf8(PlayerCraft_GetDeathCause(craft, nullptr)));
        }
        GameSession_Instance* current = GameSession_GetInstance(nullptr, nullptr);
        if (self->stepWorld == 0 && current != nullptr && current->state != self->loggedState)
        {
            self->loggedState = current->state;
            MenuScreen_Instance* top = MenuHub_GetTopScreen(nullptr, nullptr);
            const std::string topName = WidgetKit::Alive(top) ? Game::Utf8(Object_get_name(WidgetKit::GameObjectOf(top), nullptr)) : std::string("none");
            Game::Log(std::string(kCourseProbeLogPrefix) + "frame " + frame + " state " + std::to_string(current->state) + " top " + topName);
        }
        if (WidgetKit::Alive(craft->screenshot))
        {
            PlayerCraft_SaveScreenshot(craft, nullptr);
            GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
            if (session != nullptr)
                Game::Log(std::string(kCourseProbeLogPrefix) + "frame " + frame + " screenshot " + Game::Utf8(GameSession_GetDataFilePath(session, nullptr)));
        }
    }

    void Probe_LateUpdate(CourseProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->watching != 0 && self->running == 0 && self->loggedEnd != 0 && self->loggedResults == 0)
            LogResults(self);
        if (self->running == 0 || self->failed != 0 || !WidgetKit::Alive(self->controller))
            return;
        if (self->watching != 0)
        {
            LogWatch(self);
            // The run is over once its craft is destroyed; the next run is watched afresh.
            if (self->loggedEnd != 0)
                self->running = 0;
        }
        else if (self->craftRun != 0)
            LogCraft(self);
        else
            LogCourse(self);
    }

    MethodRecord s_Update = MakeMethod<&Probe_Update>("Update");
    MethodRecord s_LateUpdate = MakeMethod<&Probe_LateUpdate>("LateUpdate");
}

void DefineCourseProbeClass(ManagedImage* image)
{
    using T = CourseProbe_Instance;
    ManagedClassRecord* intArray = ArrayClassOf(&::Int32_Class);
    ManagedClassBuilder(image, s_Probe_Class, "Driven", "CourseProbe", &MonoBehaviour_Class, sizeof(T))
        .Field("runKey", offsetof(T, runKey), kTypeI4, &::Int32_Class)
        .Field("worldName", offsetof(T, worldName), kTypeString, &::String_Class)
        .Field("viewFrame", offsetof(T, viewFrame), kTypeI4, &::Int32_Class)
        .Field("controller", offsetof(T, controller), kTypeClass, &WorldController_Class, kFieldAttrPrivate)
        .Field("running", offsetof(T, running), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("failed", offsetof(T, failed), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("runFrames", offsetof(T, runFrames), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("loggedSequence", offsetof(T, loggedSequence), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("loggedPieces", offsetof(T, loggedPieces), kTypeSzArray, intArray, kFieldAttrPrivate)
        .Field("slotSequence", offsetof(T, slotSequence), kTypeSzArray, intArray, kFieldAttrPrivate)
        .Field("craftRun", offsetof(T, craftRun), kTypeBoolean, &::Boolean_Class)
        .Field("loggedScore", offsetof(T, loggedScore), kTypeI8, &::Int64_Class, kFieldAttrPrivate)
        .Field("loggedCoins", offsetof(T, loggedCoins), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("loggedEnd", offsetof(T, loggedEnd), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("widestSwerve", offsetof(T, widestSwerve), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("stepWorld", offsetof(T, stepWorld), kTypeBoolean, &::Boolean_Class)
        .Field("lastSpeed", offsetof(T, lastSpeed), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("cameraShaking", offsetof(T, cameraShaking), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("loading", offsetof(T, loading), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("loadFrames", offsetof(T, loadFrames), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("loggedState", offsetof(T, loggedState), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("watchKey", offsetof(T, watchKey), kTypeI4, &::Int32_Class)
        .Field("watching", offsetof(T, watching), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("seenJumps", offsetof(T, seenJumps), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("seenShields", offsetof(T, seenShields), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("seenBoosts", offsetof(T, seenBoosts), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("seenWarp", offsetof(T, seenWarp), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("seenGoals", offsetof(T, seenGoals), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("loggedResults", offsetof(T, loggedResults), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("coinViewFrame", offsetof(T, coinViewFrame), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_Update)
        .Method(s_LateUpdate);
}
