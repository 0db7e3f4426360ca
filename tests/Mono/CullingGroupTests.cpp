// Culling groups driven through the test image's script class: the job plan, the classification
// into visibility and distance bands, the two event batches, other cameras' culls, the workers'
// agreement, and the groups' end through Dispose and the finalizer path.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <tuple>
#include <vector>
#include "Runtime/Camera/Culling/CullScene.h"
#include "Runtime/Camera/Culling/CullingGroupManager.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "tests/Camera/WorkerCountTestSupport.h"
#include "tests/Mono/CullingGroupTestClass.h"
#include "tests/Mono/ScriptingTestImage.h"
#include "tests/Mono/TestGameObjects.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    constexpr InstanceID kCamera = 7;
    constexpr InstanceID kOtherCamera = 8;
    constexpr uint8_t V = kCullingGroupVisible;

    // index, previous state, current state
    typedef std::tuple<int, int, int> Change;
    typedef std::vector<Change> Batch;

    // The six planes of the box [-10, 10]^3 stand for the camera's view.
    SceneCullingParameters BoxView()
    {
        SceneCullingParameters p;
        const Vector3f normals[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                                     Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
        for (int i = 0; i < 6; ++i)
            p.cullingPlanes[i] = Plane(normals[i], 10.0f);
        p.cullingPlaneCount = 6;
        PrepareOptimizedPlanes(p);
        return p;
    }

    struct GroupSetup
    {
        InstanceID target = kCamera;
        std::vector<float4> spheres;
        std::vector<float> bands;
        bool keepVisibleBeyondLastBand = false;
    };

    class CullingGroupTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(GetCullingGroupManagerPtr(), nullptr);
            CullingGroupBatches().clear();
            CullingGroupEventHandler() = nullptr;
        }

        void TearDown() override
        {
            CullingGroupEventHandler() = nullptr;
            DisposeAll();
        }

        void DisposeAll()
        {
            for (ManagedObjectHeader* object : m_Objects)
                CullingGroupBindings::Dispose(object);
            for (uint32_t handle : m_Handles)
                ScriptingGCHandleFree(handle);
            m_Objects.clear();
            m_Handles.clear();
            m_Spheres.clear();
        }

        // A script object with its native group, registered as a script would register it; the
        // sphere memory belongs to the test, as it belongs to the script.
        ManagedObjectHeader* NewGroup(const GroupSetup& setup)
        {
            m_Spheres.push_back(std::make_unique<std::vector<float4>>(setup.spheres));
            ManagedObjectHeader* object = ScriptingObjectNew(&CullingGroup_Class);
            m_Handles.push_back(ScriptingGCHandleNew(object));
            CullingGroup* group = VEXEL_NEW(CullingGroup, kMemCulling);
            group->managedHandle = ScriptingGCHandleNew(object);
            group->targetCamera = setup.target;
            group->spheres = m_Spheres.back()->data();
            group->sphereCount = int32_t(setup.spheres.size());
            group->currentStates.resize_initialized(setup.spheres.size(), 0);
            group->previousStates.resize_initialized(setup.spheres.size(), 0);
            group->SetBandDistances(setup.bands.data(), int32_t(setup.bands.size()));
            group->keepVisibleBeyondLastBand = setup.keepVisibleBeyondLastBand ? 1 : 0;
            static_cast<ScriptingNativeRecordWrapper*>(object)->nativeRecord = group;
            GetCullingGroupManagerPtr()->Add(group);
            m_Objects.push_back(object);
            return object;
        }

        static CullingGroup& Native(ManagedObjectHeader* object)
        {
            return *static_cast<CullingGroup*>(static_cast<ScriptingNativeRecordWrapper*>(object)->nativeRecord);
        }

        static void Process(InstanceID camera) { GetCullingGroupManagerPtr()->ProcessCamera(BoxView(), camera); }

        // The batches the script object received, in order.
        static std::vector<Batch> BatchesOf(ManagedObjectHeader* object)
        {
            std::vector<Batch> batches;
            for (const CullingGroupBatch& batch : CullingGroupBatches())
            {
                if (batch.group != object)
                    continue;
                Batch changes;
                for (const CullingGroupEvent& e : batch.events)
                    changes.emplace_back(e.index, e.previousState, e.currentState);
                batches.push_back(changes);
            }
            return batches;
        }

        std::vector<ManagedObjectHeader*> m_Objects;
        std::vector<uint32_t> m_Handles;
        std::vector<std::unique_ptr<std::vector<float4>>> m_Spheres;
    };

    TEST_F(CullingGroupTest, SpheresAreCutIntoConsecutivePiecesAndAGroupWithoutSpheresTakesPartInNoJob)
    {
        const int32_t counts[] = {0, 300, 0, 700, 0};
        CullingGroupJobPlan plan;
        PlanCullingGroupJobs(counts, 5, 4, plan);
        // 1000 spheres at 4 workers: min(10, ceil(1000 / 256)) = 4 jobs of at most 250.
        ASSERT_EQ(plan.JobCount(), 4u);
        uint32_t covered[5] = {};
        for (uint32_t j = 0; j < plan.JobCount(); ++j)
        {
            uint32_t inJob = 0;
            for (uint32_t p = plan.jobStarts[j]; p < plan.jobStarts[j + 1]; ++p)
            {
                const CullingGroupJobPiece& piece = plan.pieces[p];
                EXPECT_NE(counts[piece.group], 0) << "a piece of group " << piece.group;
                EXPECT_EQ(piece.first, covered[piece.group]) << "pieces of a group follow each other";
                covered[piece.group] += piece.count;
                inJob += piece.count;
            }
            EXPECT_LE(inJob, 250u);
        }
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(int32_t(covered[g]), counts[g]);

        // Without workers one job takes everything; no spheres at all make no job.
        PlanCullingGroupJobs(counts, 5, 0, plan);
        EXPECT_EQ(plan.JobCount(), 1u);
        EXPECT_EQ(plan.pieces.size(), 2u);
        const int32_t none[] = {0, 0};
        PlanCullingGroupJobs(none, 2, 4, plan);
        EXPECT_EQ(plan.JobCount(), 0u);
        EXPECT_TRUE(plan.pieces.empty());

        // The group without spheres still gets both batches, empty, when its camera is culled.
        ManagedObjectHeader* empty = NewGroup({});
        ManagedObjectHeader* elsewhere = NewGroup({kOtherCamera, {}, {}, false});
        Process(kCamera);
        EXPECT_EQ(BatchesOf(empty), (std::vector<Batch>{{}, {}}));
        EXPECT_TRUE(BatchesOf(elsewhere).empty());
    }

    TEST_F(CullingGroupTest, BandsAndTheKeepVisibleFlagDecideTheStateOfASphereInView)
    {
        // A sphere of radius 1 at distance 5 from the reference: 25 - 1 = 24 against the squared limits.
        struct Case
        {
            std::vector<float> bands;
            bool keepVisible;
            int state;
        };
        const Case cases[] = {
            {{}, false, 0},       // no bands and not kept: never visible
            {{}, true, V},        // no bands, kept: visibility alone
            {{20.0f}, false, V},  // band 0 of 1
            {{2.0f}, false, 1},   // beyond the last band: not visible
            {{2.0f}, true, V | 1},
            {{2.0f, 4.0f, 6.0f}, false, V | 2},
        };
        for (const Case& c : cases)
        {
            ManagedObjectHeader* object = NewGroup({kCamera, {float4{0, 0, 5, 1}}, c.bands, c.keepVisible});
            Process(kCamera);
            Process(kCamera);
            EXPECT_EQ(Native(object).currentStates[0], c.state) << c.bands.size() << " bands, kept " << c.keepVisible;
            std::vector<Batch> expected = {{}, {}};
            if (c.state != 0)
                expected[(c.state & V) != 0 ? 0 : 1] = {Change{0, 0, c.state}};
            // A second cull with nothing changed reports nothing.
            expected.push_back({});
            expected.push_back({});
            EXPECT_EQ(BatchesOf(object), expected) << c.bands.size() << " bands, kept " << c.keepVisible;
            DisposeAll();
            CullingGroupBatches().clear();
        }
    }

    TEST_F(CullingGroupTest, SpheresVisibleNowAreReportedBeforeThoseThatBecameInvisible)
    {
        ManagedObjectHeader* object =
            NewGroup({kCamera, {float4{0, 0, 7, 1}, float4{0, 0, 8, 0}, float4{0, 0, 9, 0}}, {5.0f, 10.0f, 50.0f}, false});
        Process(kCamera);
        ASSERT_EQ(BatchesOf(object), (std::vector<Batch>{{{0, 0, V | 1}, {1, 0, V | 1}, {2, 0, V | 1}}, {}}));

        // The reference moves back 5: sphere 0 (143) and sphere 2 (196) cross from band 1 to 2 in
        // view; sphere 1 leaves the view and the bands.
        CullingGroupBatches().clear();
        Native(object).referencePoint = Vector3f(0, 0, -5);
        (*m_Spheres.back())[1] = float4{50, 0, 0, 0};
        Process(kCamera);
        EXPECT_EQ(BatchesOf(object), (std::vector<Batch>{{{0, V | 1, V | 2}, {2, V | 1, V | 2}}, {{1, V | 1, 3}}}));
        EXPECT_EQ(Native(object).previousStates[1], 3);
    }

    TEST_F(CullingGroupTest, TheReferenceTransformGivesTheDistanceUntilItNoLongerResolves)
    {
        // A sphere at z = 8: 64 from the reference point at the origin (band 1 of limit 5), 4 from a
        // transform at z = 6 (band 0).
        ManagedObjectHeader* object = NewGroup({kCamera, {float4{0, 0, 8, 0}}, {5.0f}, true});
        GameObject& reference = CreateTestGameObject("Reference");
        reference.GetTransform().SetPosition(Vector3f(0, 0, 6));
        Native(object).referenceTransform = PPtr<Transform>(reference.GetTransformPtr());
        Process(kCamera);
        EXPECT_EQ(Native(object).currentStates[0], V);
        DestroyObjectHighLevel(&reference);
        Process(kCamera);
        EXPECT_EQ(Native(object).currentStates[0], V | 1);
        EXPECT_EQ(BatchesOf(object), (std::vector<Batch>{{{0, 0, V}}, {}, {{0, V, V | 1}}, {}}));
    }

    TEST_F(CullingGroupTest, AnotherCamerasCullClearsTheVisibleBitWithoutAnEvent)
    {
        ManagedObjectHeader* object = NewGroup({kCamera, {float4{0, 0, 5, 1}, float4{0, 0, 6, 1}}, {20.0f}, false});
        Process(kCamera);
        ASSERT_EQ(BatchesOf(object), (std::vector<Batch>{{{0, 0, V}, {1, 0, V}}, {}}));

        CullingGroupBatches().clear();
        Process(kOtherCamera);
        EXPECT_EQ(Native(object).currentStates[0], 0);
        EXPECT_EQ(Native(object).previousStates[0], V);
        EXPECT_TRUE(BatchesOf(object).empty());

        // Its own camera reports against the last report: sphere 0 is visible as it was, sphere 1
        // has left the view since.
        (*m_Spheres.back())[1] = float4{0, 15, 6, 1};
        Process(kCamera);
        EXPECT_EQ(BatchesOf(object), (std::vector<Batch>{{}, {{1, V, 0}}}));
    }

    TEST_F(CullingGroupTest, EventsAndStatesAreTheSameAtZeroAndFourWorkersAndMatchThePlaneTest)
    {
        const std::vector<int> sizes = {0, 1, 255, 1000, 3000, 17};
        struct Run
        {
            std::vector<std::vector<Batch>> batches;
            std::vector<std::vector<uint8_t>> states;
        };
        const auto run = [&](uint32_t workers) {
            JobWorkerScope scope(workers);
            std::mt19937 random(1234);
            std::uniform_real_distribution<float> position(-14.0f, 14.0f), radius(0.0f, 3.0f), band(1.0f, 25.0f);
            std::vector<ManagedObjectHeader*> objects;
            for (size_t g = 0; g < sizes.size(); ++g)
            {
                GroupSetup setup;
                setup.target = g % 2 == 0 ? kCamera : kOtherCamera;
                setup.keepVisibleBeyondLastBand = g % 3 == 0;
                for (int i = 0; i < sizes[g]; ++i)
                    setup.spheres.push_back(float4{position(random), position(random), position(random), radius(random)});
                float limit = 0.0f;
                for (size_t b = 0; b < g % 4; ++b)
                    setup.bands.push_back(limit += band(random));
                objects.push_back(NewGroup(setup));
            }
            const InstanceID cameras[] = {kCamera, kOtherCamera, kOtherCamera, kCamera};
            for (int step = 0; step < 4; ++step)
            {
                for (ManagedObjectHeader* object : objects)
                    Native(object).referencePoint = Vector3f(float(step) * 3.0f, 0.0f, -float(step));
                Process(cameras[step]);
            }
            Run result;
            for (size_t g = 0; g < objects.size(); ++g)
            {
                const CullingGroup& group = Native(objects[g]);
                result.batches.push_back(BatchesOf(objects[g]));
                result.states.emplace_back(group.currentStates.begin(), group.currentStates.end());
                // The last cull was by kCamera: check its groups sphere by sphere.
                if (group.targetCamera != kCamera)
                    continue;
                for (int i = 0; i < group.sphereCount; ++i)
                {
                    const float4 s = group.spheres[i];
                    const Vector3f centre(s[0], s[1], s[2]);
                    bool inView = true;
                    for (int p = 0; p < 6; ++p)
                        inView = inView && Dot(BoxView().cullingPlanes[p].normal, centre) + BoxView().cullingPlanes[p].distance >= -s[3];
                    const float t = SqrMagnitude(centre - group.referencePoint) - s[3] * s[3];
                    int expectedBand = 0;
                    for (int b = 0; b < group.bandCount; ++b)
                        expectedBand += t > group.bandThresholds[b][0] ? 1 : 0;
                    const bool visible = inView && (group.keepVisibleBeyondLastBand || expectedBand < group.bandCount);
                    EXPECT_EQ(group.currentStates[i], (visible ? V : 0) | expectedBand) << "group " << g << " sphere " << i;
                }
            }
            DisposeAll();
            CullingGroupBatches().clear();
            return result;
        };
        const Run alone = run(0);
        const Run spread = run(4);
        EXPECT_EQ(alone.states, spread.states);
        EXPECT_EQ(alone.batches, spread.batches);
        // Every group aimed at kCamera got two batches per cull of kCamera, and some changes.
        EXPECT_EQ(alone.batches[2].size(), 4u);
        EXPECT_FALSE(alone.batches[2][0].empty());
    }

    TEST_F(CullingGroupTest, DisposeAndTheFinalizerPathUnregisterAndFreeTheNativeGroup)
    {
        CullingGroupManager& manager = *GetCullingGroupManagerPtr();
        ManagedObjectHeader* a = NewGroup({kCamera, {float4{0, 0, 0, 1}}, {}, true});
        ManagedObjectHeader* b = NewGroup({});
        ManagedObjectHeader* c = NewGroup({});
        CullingGroup* nativeC = &Native(c);
        ASSERT_EQ(manager.GetGroupCount(), 3u);

        // The last group takes the disposed one's place; a second Dispose does nothing.
        CullingGroupBindings::Dispose(a);
        EXPECT_EQ(static_cast<ScriptingNativeRecordWrapper*>(a)->nativeRecord, nullptr);
        ASSERT_EQ(manager.GetGroupCount(), 2u);
        EXPECT_EQ(manager.GetGroup(0), nativeC);
        EXPECT_EQ(nativeC->managerIndex, 0);
        CullingGroupBindings::Dispose(a);
        EXPECT_EQ(manager.GetGroupCount(), 2u);

        const char* message = "Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.";
        {
            ScriptingLogCapture capture;
            CullingGroupBindings::FinalizerFailure(b);
            EXPECT_EQ(capture.Count(message), 1);
            EXPECT_EQ(manager.GetGroupCount(), 1u);
        }
        // From the finalizer's thread the group stays listed until the main thread's next cull.
        {
            ScriptingLogCapture capture;
            std::thread finalizer([c] { CullingGroupBindings::FinalizerFailure(c); });
            finalizer.join();
            EXPECT_EQ(capture.Count(message), 1);
        }
        EXPECT_EQ(static_cast<ScriptingNativeRecordWrapper*>(c)->nativeRecord, nullptr);
        EXPECT_EQ(manager.GetGroupCount(), 1u);
        Process(kCamera);
        EXPECT_EQ(manager.GetGroupCount(), 0u);
        EXPECT_TRUE(BatchesOf(c).empty());
    }

    TEST_F(CullingGroupTest, AGroupDisposedWhileItsEventsAreHandledGetsNoSecondBatch)
    {
        ManagedObjectHeader* first = NewGroup({kCamera, {float4{0, 0, 0, 1}}, {}, true});
        ManagedObjectHeader* second = NewGroup({kCamera, {float4{0, 0, 0, 1}}, {}, true});
        ManagedObjectHeader* third = NewGroup({kCamera, {float4{0, 0, 0, 1}}, {}, true});
        // The first group's script disposes itself and the third: the third is never reached.
        CullingGroupEventHandler() = [&](ManagedObjectHeader* group) {
            if (group != first)
                return;
            CullingGroupBindings::Dispose(first);
            CullingGroupBindings::Dispose(third);
        };
        Process(kCamera);
        EXPECT_EQ(BatchesOf(first), (std::vector<Batch>{{{0, 0, V}}}));
        EXPECT_EQ(BatchesOf(second), (std::vector<Batch>{{{0, 0, V}}, {}}));
        EXPECT_TRUE(BatchesOf(third).empty());
        EXPECT_EQ(GetCullingGroupManagerPtr()->GetGroupCount(), 1u);
    }
}
