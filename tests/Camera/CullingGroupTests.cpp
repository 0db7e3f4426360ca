// Culling groups as scripts hold them, through the engine's script class VexelEngine.CullingGroup:
// the job plan, the classification into visibility and distance bands, the order of the events,
// other cameras' culls, the workers' agreement, the script side's delivery (no delegate, a raising
// callback, a cleared delegate), the groups' end through Dispose and the finaliser, and the
// marshaling stubs.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Camera/Culling/CullScene.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Camera/CullingGroupTestSupport.h"
#include "tests/Camera/WorkerCountTestSupport.h"

using namespace VexelEngine;

namespace
{
    // The script side's event, not the engine's record of the same layout.
    using VexelEngine::CullingGroupEvent;

    constexpr InstanceID kCamera = 7;
    constexpr InstanceID kOtherCamera = 8;
    constexpr uint8_t V = kCullingGroupVisible;
    constexpr const char* kNotDisposed =
        "Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.";

    typedef CullingGroupChange Change;
    typedef CullingGroupChanges Events;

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

    class CullingGroupTest : public CameraTest
    {
    protected:
        static void SetUpTestSuite()
        {
            CameraTest::SetUpTestSuite();
            ASSERT_TRUE(ScriptCullingGroups::StartScripts());
        }

        void SetUp() override
        {
            CameraTest::SetUp();
            ASSERT_NE(GetCullingGroupManagerPtr(), nullptr);
        }

        CullingGroup_Instance* NewGroup(const ScriptCullingGroups::Setup& setup) { return groups.NewGroup(setup); }
        CullingGroup_Instance* NewGroup() { return groups.NewGroup({kCamera, {}, {}, false}); }
        static CullingGroup& Native(CullingGroup_Instance* object) { return ScriptCullingGroups::Native(object); }
        static Events EventsOf(CullingGroup_Instance* object) { return ScriptCullingGroups::EventsOf(object); }
        static void Process(InstanceID camera) { GetCullingGroupManagerPtr()->ProcessCamera(BoxView(), camera); }

        // The engine's call into the script class, as the manager makes it.
        static void SendEvents(CullingGroup_Instance* group, std::vector<CullingGroupEvent>& events)
        {
            CullingGroup_SendEvents(nullptr, group, reinterpret_cast<intptr_t>(events.data()), int32_t(events.size()), nullptr);
        }

        // The exception a call raised into script code, or null.
        template<class F> static ManagedException* Raised(F&& call)
        {
            try
            {
                call();
            }
            catch (const KavrelExceptionWrapper& wrapper)
            {
                return wrapper.exception;
            }
            return nullptr;
        }

        ScriptCullingGroups groups;
    };

    TEST_F(CullingGroupTest, TheEngineFindsTheScriptClassAndItsSendEvents)
    {
        const ScriptingMethodPtr method = GetCommonScriptingClasses().cullingGroup_SendEvents;
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->declaringClass, &CullingGroup_Class);
        EXPECT_TRUE(method->IsStatic());
        // Its fields in order: the native group, then the delegate.
        const FieldRecord* pointer = FindField(&CullingGroup_Class, "m_Ptr");
        const FieldRecord* handler = FindField(&CullingGroup_Class, "m_OnStateChanged");
        ASSERT_NE(pointer, nullptr);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(pointer->offset, 16u);
        EXPECT_EQ(handler->offset, 24u);
        EXPECT_EQ(handler->fieldClass, &CullingGroupStateChanged_Class);
    }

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

        // The group without spheres gets its two empty batches when its camera is culled: its
        // script hears nothing and nothing is raised.
        CullingGroup_Instance* empty = NewGroup();
        CullingGroup_Instance* elsewhere = NewGroup({kOtherCamera, {}, {}, false});
        Process(kCamera);
        EXPECT_TRUE(EventsOf(empty).empty());
        EXPECT_TRUE(EventsOf(elsewhere).empty());
        EXPECT_TRUE(Logged().empty()) << Logged().front();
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
            CullingGroup_Instance* object = NewGroup({kCamera, {float4{0, 0, 5, 1}}, c.bands, c.keepVisible});
            Process(kCamera);
            // A second cull with nothing changed reports nothing.
            Process(kCamera);
            EXPECT_EQ(Native(object).currentStates[0], c.state) << c.bands.size() << " bands, kept " << c.keepVisible;
            const Events expected = c.state != 0 ? Events{Change{0, 0, c.state}} : Events{};
            EXPECT_EQ(EventsOf(object), expected) << c.bands.size() << " bands, kept " << c.keepVisible;
            groups.DisposeAll();
        }
    }

    TEST_F(CullingGroupTest, SpheresVisibleNowAreReportedBeforeThoseThatBecameInvisible)
    {
        CullingGroup_Instance* object =
            NewGroup({kCamera, {float4{0, 0, 7, 1}, float4{0, 0, 8, 0}, float4{0, 0, 9, 0}}, {5.0f, 10.0f, 50.0f}, false});
        Process(kCamera);
        ASSERT_EQ(EventsOf(object), (Events{{0, 0, V | 1}, {1, 0, V | 1}, {2, 0, V | 1}}));

        // The reference moves back 5: sphere 0 (143) and sphere 2 (196) cross from band 1 to 2 in
        // view; sphere 1 leaves the view and the bands, and comes last although its index is lower.
        ScriptCullingGroups::ClearEvents();
        Native(object).referencePoint = Vector3f(0, 0, -5);
        groups.SpheresOf(0)[1] = float4{50, 0, 0, 0};
        Process(kCamera);
        EXPECT_EQ(EventsOf(object), (Events{{0, V | 1, V | 2}, {2, V | 1, V | 2}, {1, V | 1, 3}}));
        EXPECT_EQ(Native(object).previousStates[1], 3);
    }

    TEST_F(CullingGroupTest, TheReferenceTransformGivesTheDistanceUntilItNoLongerResolves)
    {
        // A sphere at z = 8: 64 from the reference point at the origin (band 1 of limit 5), 4 from a
        // transform at z = 6 (band 0).
        CullingGroup_Instance* object = NewGroup({kCamera, {float4{0, 0, 8, 0}}, {5.0f}, true});
        static const char* const kComponents[] = {"Transform", nullptr};
        GameObject& reference = CreateGameObjectWithHideFlags("Reference", true, 0, kComponents);
        reference.GetTransform().SetPosition(Vector3f(0, 0, 6));
        Native(object).referenceTransform = PPtr<Transform>(reference.GetTransformPtr());
        Process(kCamera);
        EXPECT_EQ(Native(object).currentStates[0], V);
        DestroyObjectHighLevel(&reference);
        Process(kCamera);
        EXPECT_EQ(Native(object).currentStates[0], V | 1);
        EXPECT_EQ(EventsOf(object), (Events{{0, 0, V}, {0, V, V | 1}}));
    }

    TEST_F(CullingGroupTest, AnotherCamerasCullClearsTheVisibleBitWithoutAnEvent)
    {
        CullingGroup_Instance* object = NewGroup({kCamera, {float4{0, 0, 5, 1}, float4{0, 0, 6, 1}}, {20.0f}, false});
        Process(kCamera);
        ASSERT_EQ(EventsOf(object), (Events{{0, 0, V}, {1, 0, V}}));

        ScriptCullingGroups::ClearEvents();
        Process(kOtherCamera);
        EXPECT_EQ(Native(object).currentStates[0], 0);
        EXPECT_EQ(Native(object).previousStates[0], V);
        EXPECT_TRUE(EventsOf(object).empty());

        // Its own camera reports against the last report: sphere 0 is visible as it was, sphere 1
        // has left the view since.
        groups.SpheresOf(0)[1] = float4{0, 15, 6, 1};
        Process(kCamera);
        EXPECT_EQ(EventsOf(object), (Events{{1, V, 0}}));
    }

    TEST_F(CullingGroupTest, EventsAndStatesAreTheSameAtZeroAndFourWorkersAndMatchThePlaneTest)
    {
        const std::vector<int> sizes = {0, 1, 255, 1000, 3000, 17};
        struct Run
        {
            std::vector<Events> events;
            std::vector<std::vector<uint8_t>> states;
        };
        const auto run = [&](uint32_t workers) {
            JobWorkerScope scope(workers);
            std::mt19937 random(1234);
            std::uniform_real_distribution<float> position(-14.0f, 14.0f), radius(0.0f, 3.0f), band(1.0f, 25.0f);
            std::vector<CullingGroup_Instance*> objects;
            for (size_t g = 0; g < sizes.size(); ++g)
            {
                ScriptCullingGroups::Setup setup;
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
                for (CullingGroup_Instance* object : objects)
                    Native(object).referencePoint = Vector3f(float(step) * 3.0f, 0.0f, -float(step));
                Process(cameras[step]);
            }
            Run result;
            for (size_t g = 0; g < objects.size(); ++g)
            {
                const CullingGroup& group = Native(objects[g]);
                result.events.push_back(EventsOf(objects[g]));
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
            groups.DisposeAll();
            return result;
        };
        const Run alone = run(0);
        const Run spread = run(4);
        EXPECT_EQ(alone.states, spread.states);
        EXPECT_EQ(alone.events, spread.events);
        // Groups aimed at either camera heard of some changes.
        EXPECT_FALSE(alone.events[2].empty());
        EXPECT_FALSE(alone.events[3].empty());
    }

    TEST_F(CullingGroupTest, SendEventsWithoutEventsOrDelegateDeliversNothingAndANullGroupRaises)
    {
        CullingGroup_Instance* object = NewGroup();
        std::vector<CullingGroupEvent> none;
        std::vector<CullingGroupEvent> one = {{3, 0, V}};
        EXPECT_EQ(Raised([&] { SendEvents(object, none); }), nullptr);
        EXPECT_EQ(Raised([&] { CullingGroup_SendEvents(nullptr, object, reinterpret_cast<intptr_t>(one.data()), -1, nullptr); }), nullptr);
        object->m_OnStateChanged = nullptr;
        EXPECT_EQ(Raised([&] { SendEvents(object, one); }), nullptr);
        EXPECT_TRUE(EventsOf(object).empty());

        ManagedException* raised = Raised([&] { SendEvents(nullptr, one); });
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->klass, &::NullReferenceException_Class);
    }

    TEST_F(CullingGroupTest, ACallbackThatRaisesOrClearsTheDelegateEndsTheBatchAndTheEngineLogsIt)
    {
        struct Case
        {
            const char* what;
            ScriptCullingGroups::Handler handler;
            const char* logged;
        };
        const Case cases[] = {
            {"raises", [](CullingGroup_Instance*, const CullingGroupEvent& e) {
                 if (e.m_Index == 1)
                     RaiseManagedException(CreateManagedException(&::InvalidOperationException_Class, "sphere one refused"));
             },
             "sphere one refused"},
            {"clears", [](CullingGroup_Instance* group, const CullingGroupEvent& e) {
                 if (e.m_Index == 1)
                     group->m_OnStateChanged = nullptr;
             },
             "NullReferenceException"},
        };
        for (const Case& c : cases)
        {
            // Three spheres come into view, one batch of three events: the second ends it.
            CullingGroup_Instance* object = NewGroup({kCamera, {float4{0, 0, 1, 1}, float4{0, 0, 2, 1}, float4{0, 0, 3, 1}}, {}, true});
            ScriptCullingGroups::OnEvent() = c.handler;
            ClearLogged();
            Process(kCamera);
            EXPECT_EQ(EventsOf(object), (Events{{0, 0, V}, {1, 0, V}})) << c.what;
            EXPECT_EQ(CountLogged(c.logged), 1u) << c.what;
            // The states count as reported: the next cull has nothing new to tell.
            ScriptCullingGroups::OnEvent() = nullptr;
            ScriptCullingGroups::ClearEvents();
            Process(kCamera);
            EXPECT_TRUE(EventsOf(object).empty()) << c.what;
            groups.DisposeAll();
        }
    }

    TEST_F(CullingGroupTest, DisposeAndTheFinaliserUnregisterAndFreeTheNativeGroup)
    {
        CullingGroupManager& manager = *GetCullingGroupManagerPtr();
        CullingGroup_Instance* a = NewGroup({kCamera, {float4{0, 0, 0, 1}}, {}, true});
        CullingGroup_Instance* b = NewGroup();
        CullingGroup_Instance* c = NewGroup();
        CullingGroup* nativeC = &Native(c);
        ASSERT_EQ(manager.GetGroupCount(), 3u);

        // The last group takes the disposed one's place; a second Dispose does nothing, and the
        // finaliser of a disposed group says nothing.
        CullingGroup_Dispose(a, nullptr);
        EXPECT_EQ(a->m_Ptr, nullptr);
        ASSERT_EQ(manager.GetGroupCount(), 2u);
        EXPECT_EQ(manager.GetGroup(0), nativeC);
        EXPECT_EQ(nativeC->managerIndex, 0);
        CullingGroup_Dispose(a, nullptr);
        CullingGroup_Finalize(a, nullptr);
        EXPECT_EQ(manager.GetGroupCount(), 2u);
        EXPECT_EQ(CountLogged(kNotDisposed), 0u);

        // An undisposed group's finaliser reports it and ends it.
        CullingGroup_Finalize(b, nullptr);
        EXPECT_EQ(CountLogged(kNotDisposed), 1u);
        EXPECT_EQ(b->m_Ptr, nullptr);
        EXPECT_EQ(manager.GetGroupCount(), 1u);

        // From the finaliser's thread the group stays listed until the main thread's next cull.
        std::thread finalizer([c] { CullingGroup_Finalize(c, nullptr); });
        finalizer.join();
        EXPECT_EQ(CountLogged(kNotDisposed), 2u);
        EXPECT_EQ(c->m_Ptr, nullptr);
        EXPECT_EQ(manager.GetGroupCount(), 1u);
        Process(kCamera);
        EXPECT_EQ(manager.GetGroupCount(), 0u);
        EXPECT_TRUE(EventsOf(c).empty());
    }

    TEST_F(CullingGroupTest, AGroupDisposedWhileItsEventsAreHandledGetsNoSecondBatch)
    {
        CullingGroup_Instance* first = NewGroup({kCamera, {float4{0, 0, 0, 1}, float4{0, 0, 50, 1}}, {}, true});
        CullingGroup_Instance* second = NewGroup({kCamera, {float4{0, 0, 0, 1}}, {}, true});
        CullingGroup_Instance* third = NewGroup({kCamera, {float4{0, 0, 0, 1}}, {}, true});
        // The first group was told sphere 1 is visible: its leaving would come in the second batch.
        Native(first).previousStates[1] = V;
        // The first group's script disposes itself and the third: the third is never reached.
        ScriptCullingGroups::OnEvent() = [&](CullingGroup_Instance* group, const CullingGroupEvent&) {
            if (group != first)
                return;
            CullingGroup_Dispose(first, nullptr);
            CullingGroup_Dispose(third, nullptr);
        };
        Process(kCamera);
        EXPECT_EQ(EventsOf(first), (Events{{0, 0, V}}));
        EXPECT_EQ(EventsOf(second), (Events{{0, 0, V}}));
        EXPECT_TRUE(EventsOf(third).empty());
        EXPECT_EQ(GetCullingGroupManagerPtr()->GetGroupCount(), 1u);
    }

    // A script's static handler for the asynchronous call: it takes the event by value.
    std::vector<CullingGroupEvent> s_HeardAsynchronously;
    void HearAsynchronously(void*, CullingGroupEvent event, const MethodRecord*) { s_HeardAsynchronously.push_back(event); }
    ManagedClassRecord* const s_EventParameter[] = {&CullingGroupEvent_Class};
    MethodRecord s_HearAsynchronously = WithParameterClasses(MakeMethod<&HearAsynchronously>("HearAsynchronously", kMethodStatic), s_EventParameter);

    TEST_F(CullingGroupTest, TheStateChangedDelegateRunsAsynchronouslyWithTheEventBoxed)
    {
        const MethodRecord* begin = FindMethod(&CullingGroupStateChanged_Class, "BeginInvoke", 3);
        const MethodRecord* end = FindMethod(&CullingGroupStateChanged_Class, "EndInvoke", 1);
        ASSERT_NE(begin, nullptr);
        ASSERT_NE(end, nullptr);
        typedef ManagedObjectHeader* (*Begin)(ManagedDelegate*, CullingGroupEvent, ManagedDelegate*, ManagedObjectHeader*, const MethodRecord*);
        typedef void (*End)(ManagedDelegate*, ManagedObjectHeader*, const MethodRecord*);
        ManagedDelegate* handler = NewDelegate(&CullingGroupStateChanged_Class, nullptr, &s_HearAsynchronously);
        s_HeardAsynchronously.clear();
        ManagedObjectHeader* pending = reinterpret_cast<Begin>(GetMethodCode(begin))(handler, CullingGroupEvent{5, V, V | 2}, nullptr, nullptr, begin);
        ASSERT_NE(pending, nullptr);
        reinterpret_cast<End>(GetMethodCode(end))(handler, pending, end);
        ASSERT_EQ(s_HeardAsynchronously.size(), 1u);
        EXPECT_EQ(s_HeardAsynchronously[0].m_Index, 5);
        EXPECT_EQ(s_HeardAsynchronously[0].m_PreviousState, V);
        EXPECT_EQ(s_HeardAsynchronously[0].m_CurrentState, V | 2);
    }

    TEST_F(CullingGroupTest, MarshalingTheGroupRaisesAndAnEventIsCopied)
    {
        const std::string message = "Cannot marshal field 'm_OnStateChanged' of type 'CullingGroup': Reference type field marshaling is not supported.";
        CullingGroup_Instance* object = NewGroup();
        char native[16] = {};
        for (ManagedException* raised : {Raised([&] { CullingGroup_MarshalToNative(object, native); }),
                                         Raised([&] { CullingGroup_MarshalFromNative(native, object); })})
        {
            ASSERT_NE(raised, nullptr);
            EXPECT_EQ(raised->klass, &::MarshalDirectiveException_Class);
            char* text = StringToUtf8(raised->message);
            EXPECT_EQ(std::string(text != nullptr ? text : ""), message);
            FreeNative(text);
        }
        CullingGroup_MarshalCleanup(native);

        const CullingGroupEvent managed{-4, 0x81, 0x03};
        CullingGroupEvent copied{0, 0, 0};
        CullingGroupEvent_MarshalToNative(&managed, &copied);
        EXPECT_EQ(copied.m_Index, -4);
        EXPECT_EQ(copied.m_PreviousState, 0x81);
        EXPECT_EQ(copied.m_CurrentState, 0x03);
        CullingGroupEvent back{0, 0, 0};
        CullingGroupEvent_MarshalFromNative(&copied, &back);
        EXPECT_EQ(back.m_Index, -4);
        EXPECT_EQ(back.m_CurrentState, 0x03);
        CullingGroupEvent_MarshalCleanup(&copied);
    }
}
