// The step mover's frame beside a plain loop in the same run (peer_ratio: the peer's time over
// ours), at 250, 350 and 1,000 moving objects. Ours: StepMover::StartMove on every object (a
// linear move of 2 s towards one shared target, the objects spread along x), then frames of
// 1/60 s of StepMover::Tick until every record is back in the pool. The peer: a plain loop over
// the same objects that keeps the same round-robin cap of 250 updates a frame, lerps each by the
// time since its own last update and sets the local position. Both must take the same frames and
// leave the same final positions (their sum); every frame's collector bytes are counted and must
// be 0 once the first round made the lists' storage. The release build's mover logs nothing.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Game/Core/StepMover.h"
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
}
