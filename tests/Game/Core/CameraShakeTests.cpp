// The camera shake on real cameras: each frame's view against a model of the cycles (phase, the
// decay after each cycle, the end on the first frame after the last cycle, the time scale at the
// start), overlapping shakes averaged with one start and one end event, the camera's transform
// never written, the immediate and eased stops, and a shake without a camera.
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/CameraShake.h"
#include "Game/Core/CameraShakeDemoPanel.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    constexpr double kShakeFrame = 0.02;
    constexpr float kShakeTwoPi = 6.28318530717958647692f;
    const Vector3 kShakeSideOnly{1.0f, 0.0f, 0.0f};
    const Vector3 kShakeNoTurn{0.0f, 0.0f, 0.0f};

    float MaxDifference(const Matrix4x4& a, const Matrix4x4& b)
    {
        float most = 0.0f;
        for (int i = 0; i < 16; ++i)
            most = std::max(most, std::fabs((&a.m00)[i] - (&b.m00)[i]));
        return most;
    }

    class CameraShakeTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            m_Eye = NewObject("Eye");
            m_Camera = static_cast<Camera_Instance*>(GameObject_AddComponent(m_Eye, TypeFromHandle(&Camera_Class), nullptr));
            ASSERT_NE(m_Camera, nullptr);
            m_Shake = static_cast<CameraShake_Instance*>(GameObject_AddComponent(m_Eye, TypeFromHandle(&CameraShake_Class), nullptr));
            ASSERT_NE(m_Shake, nullptr);
            ASSERT_EQ(CameraShakeStatics()->instance, m_Shake) << "enabled, it registers itself";
            CameraShake_add_ShakeBegan(m_Shake, NewGameTestPressCallback("began"), nullptr);
            CameraShake_add_ShakesEnded(m_Shake, NewGameTestPressCallback("ended"), nullptr);
        }
        void TearDown() override
        {
            time->SetTimeScale(1.0f);
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
            GameSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }
        static Transform_Instance* TransformOf(GameObject_Instance* object) { return static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr)); }
        Matrix4x4 View() const { return Camera_get_worldToCameraMatrix(m_Camera, nullptr); }
        static float Now() { return VEXEL_ICALL(Time_get_time)(); }
        ManagedList* Offsets() const
        {
            ManagedList* list = nullptr;
            Dictionary_TryGetValue<ManagedObjectHeader*, ManagedList*>(m_Shake->offsetsByCamera, m_Camera, &list);
            return list;
        }

        GameObject_Instance* m_Eye = nullptr;
        Camera_Instance* m_Camera = nullptr;
        CameraShake_Instance* m_Shake = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };
}

// A side-only shake on a camera at rest: the view's translation is minus the one offset, so its
// size is |sin(phase)| x amplitude x time scale, frame by frame.
TEST_F(CameraShakeTest, EachFrameFollowsTheCyclesWithTheirDecayAndTheShakeEndsAfterTheLastCycle)
{
    struct Case
    {
        const char* name;
        float timeScale;
        float decay;
        int32_t cycles;
        float secondAmplitude;  // the amplitude in the second cycle, at time scale 1
    };
    const Case cases[] = {
        {"defaults: 0.1 then 0.08", 1.0f, 0.2f, 2, 0.08f},
        {"half time scale halves every amplitude", 0.5f, 0.2f, 2, 0.08f},
        {"a decay of 1 or more spends the shake after one cycle", 1.0f, 1.5f, 3, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        time->SetTimeScale(c.timeScale);
        const Matrix4x4 rest = View();
        CameraShake_StartShake_Params(nullptr, c.cycles, kShakeSideOnly, kShakeNoTurn, 0.1f, 50.0f, c.decay, 1.0f, 1, nullptr);
        EXPECT_TRUE(CameraShake_IsActive(nullptr, nullptr) != 0);
        float cycleStart = Now();
        float amplitude = 0.1f;
        int32_t cyclesLeft = c.cycles;
        int32_t cycle = 1;
        int frames = 0;
        std::vector<int> cycleEnds;
        while (CameraShake_IsActive(nullptr, nullptr) != 0 && frames < 100)
        {
            RunFrame(kShakeFrame);
            ++frames;
            const bool spent = cyclesLeft <= 0 || amplitude <= kCameraShakeSpent;
            if (spent)
            {
                EXPECT_FALSE(CameraShake_IsActive(nullptr, nullptr) != 0) << "frame " << frames;
                break;
            }
            const float phase = (Now() - cycleStart) * 50.0f;
            EXPECT_NEAR(std::fabs(View().m03 - rest.m03), std::fabs(std::sin(phase)) * amplitude * c.timeScale, 1e-4f) << "frame " << frames;
            // The amplitude read back from the view: 0.1 in the first cycle, the decayed one in the second.
            const float s = std::fabs(std::sin(phase));
            if (s > 0.5f && cycle <= 2 && (cycle == 1 || c.secondAmplitude > 0.0f))
            {
                EXPECT_NEAR(std::fabs(View().m03 - rest.m03) / (s * c.timeScale), cycle == 1 ? 0.1f : c.secondAmplitude, 1e-4f) << "frame " << frames;
            }
            if (phase > kShakeTwoPi)
            {
                cycleEnds.push_back(frames);
                cycleStart = Now();
                amplitude *= 1.0f - std::min(1.0f, c.decay);
                --cyclesLeft;
                ++cycle;
            }
        }
        ASSERT_FALSE(cycleEnds.empty());
        // A cycle lasts 2 pi / 50 = 0.126 s of game time: seven frames of 0.02 s at time scale 1.
        const int perCycle = int(std::ceil((kShakeTwoPi / 50.0f) / (kShakeFrame * c.timeScale) + 1e-4));
        EXPECT_EQ(cycleEnds.front(), c.timeScale == 1.0f ? 7 : perCycle);
        EXPECT_EQ(frames, cycleEnds.back() + 1) << "the shake ends on the first frame after its last cycle";
        EXPECT_LT(MaxDifference(View(), rest), 1e-6f) << "the engine's view is back";
        EXPECT_EQ(TakeGameTestEvents(), (std::vector<std::string>{"began pressed", "ended pressed"}));
    }
}

TEST_F(CameraShakeTest, OverlappingShakesStartOnceUseTheMeanOffsetAndEndWithTheLastOne)
{
    Transform_set_position(TransformOf(m_Eye), Vector3{3.0f, 4.0f, 5.0f}, nullptr);
    Transform_set_rotation(TransformOf(m_Eye), Quaternion_Euler(nullptr, 10.0f, 20.0f, 0.0f, nullptr), nullptr);
    const Matrix4x4 rest = View();
    const Matrix4x4 worldToLocal = Transform_get_worldToLocalMatrix(TransformOf(m_Eye), nullptr);
    CameraShake_StartShake_ParamsCallback(nullptr, 1, Vector3{1.0f, 1.0f, 1.0f}, kShakeNoTurn, 0.1f, 50.0f, 0.2f, 1.0f, 1,
                                          NewGameTestPressCallback("first done"), nullptr);
    RunFrame(kShakeFrame);
    CameraShake_StartShake_Params(nullptr, 3, Vector3{1.0f, 1.0f, 1.0f}, kShakeNoTurn, 0.1f, 50.0f, 0.2f, 1.0f, 1, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"began pressed"}) << "the second shake raises no second start";
    for (int frame = 0; frame < 3; ++frame)
    {
        RunFrame(kShakeFrame);
        ManagedList* list = Offsets();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(List_get_Count(list), 2);
        const Vector3 a = List_get_Item<ShakeOffsets_Instance*>(list, 0)->position;
        const Vector3 b = List_get_Item<ShakeOffsets_Instance*>(list, 1)->position;
        // The view: TRS(minus the mean, no turn, mirrored z) on the transform's world-to-local.
        const Matrix4x4 pose = Matrix4x4_TRS(nullptr, Vector3{-(a.x + b.x) / 2, -(a.y + b.y) / 2, -(a.z + b.z) / 2},
                                             Quaternion_get_identity(nullptr, nullptr), Vector3{1.0f, 1.0f, -1.0f}, nullptr);
        EXPECT_LT(MaxDifference(View(), Matrix4x4_op_Multiply(nullptr, pose, worldToLocal, nullptr)), 1e-5f);
    }
    // The first (one cycle) ends and calls its callback; the camera keeps shaking with the second.
    int frames = 0;
    while (CameraShake_IsActive(nullptr, nullptr) != 0 && frames++ < 60)
        RunFrame(kShakeFrame);
    EXPECT_EQ(TakeGameTestEvents(), (std::vector<std::string>{"first done pressed", "ended pressed"}));
    EXPECT_LT(MaxDifference(View(), rest), 1e-5f);
}

TEST_F(CameraShakeTest, TheShakeMovesTheViewAndNeverTheCameraTransform)
{
    Transform_Instance* eye = TransformOf(m_Eye);
    Transform_set_position(eye, Vector3{-2.0f, 1.0f, 8.0f}, nullptr);
    Transform_set_rotation(eye, Quaternion_Euler(nullptr, 0.0f, 45.0f, 5.0f, nullptr), nullptr);
    const Vector3 position = Transform_get_position(eye, nullptr);
    const Quaternion rotation = Transform_get_rotation(eye, nullptr);
    const Matrix4x4 rest = View();
    CameraShake_StartShake(nullptr, nullptr);
    float mostMoved = 0.0f;
    for (int frame = 0; frame < 20 && CameraShake_IsActive(nullptr, nullptr) != 0; ++frame)
    {
        RunFrame(kShakeFrame);
        mostMoved = std::max(mostMoved, MaxDifference(View(), rest));
        const Vector3 p = Transform_get_position(eye, nullptr);
        const Quaternion q = Transform_get_rotation(eye, nullptr);
        ASSERT_EQ(p.x, position.x);
        ASSERT_EQ(p.y, position.y);
        ASSERT_EQ(p.z, position.z);
        ASSERT_EQ(q.x, rotation.x);
        ASSERT_EQ(q.y, rotation.y);
        ASSERT_EQ(q.z, rotation.z);
        ASSERT_EQ(q.w, rotation.w);
    }
    EXPECT_GT(mostMoved, 0.01f) << "the view did shake";
}

TEST_F(CameraShakeTest, StopsEndAtOnceOrEaseTheViewBackWithoutEventsOrCallbacks)
{
    // Nothing shakes: a stop does nothing.
    CameraShake_StopShake(nullptr, nullptr);
    CameraShake_EaseOutShake(nullptr, 0.1f, nullptr);
    EXPECT_FALSE(CameraShake_IsEasingOut(nullptr, nullptr) != 0);
    const Matrix4x4 rest = View();

    CameraShake_StartShake_Callback(nullptr, NewGameTestPressCallback("done"), nullptr);
    RunFrame(kShakeFrame);
    RunFrame(kShakeFrame);
    CameraShake_StopShake(nullptr, nullptr);
    EXPECT_FALSE(CameraShake_IsActive(nullptr, nullptr) != 0);
    EXPECT_LT(MaxDifference(View(), rest), 1e-6f);
    RunFrame(kShakeFrame);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"began pressed"}) << "no end event, no callback";

    // Eased over 0.1 s: the first eased frame starts from the shaken view and the views come back.
    CameraShake_StartShake_Callback(nullptr, NewGameTestPressCallback("done"), nullptr);
    RunFrame(kShakeFrame);
    RunFrame(kShakeFrame);
    const Matrix4x4 shaken = View();
    const float shakenBy = MaxDifference(shaken, rest);
    ASSERT_GT(shakenBy, 1e-3f);
    CameraShake_EaseOutShake(nullptr, 0.1f, nullptr);
    EXPECT_TRUE(CameraShake_IsEasingOut(nullptr, nullptr) != 0);
    EXPECT_LT(MaxDifference(View(), shaken), 1e-4f) << "no jump when the ease begins";
    CameraShake_EaseOutShake(nullptr, 5.0f, nullptr);
    CameraShake_StopShake(nullptr, nullptr);
    EXPECT_TRUE(CameraShake_IsActive(nullptr, nullptr) != 0) << "stops are ignored while easing out";
    float previous = MaxDifference(View(), rest);
    int frames = 0;
    while (CameraShake_IsEasingOut(nullptr, nullptr) != 0 && frames++ < 20)
    {
        RunFrame(kShakeFrame);
        const float now = MaxDifference(View(), rest);
        EXPECT_LE(now, previous + 1e-6f) << "frame " << frames;
        previous = now;
    }
    EXPECT_EQ(frames, 6) << "0.1 s in five eased frames, then the end";
    EXPECT_FALSE(CameraShake_IsActive(nullptr, nullptr) != 0);
    EXPECT_LT(MaxDifference(View(), rest), 1e-6f);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"began pressed"});
}

TEST_F(CameraShakeTest, WithoutACameraTheShakeReportsItAndNeverStarts)
{
    GameObject_Instance* bare = NewObject("Bare");
    auto* lonely = static_cast<CameraShake_Instance*>(GameObject_AddComponent(bare, TypeFromHandle(&CameraShake_Class), nullptr));
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(LoggedWith(kCameraShakeNoCameraMessage).size(), 1u);
    EXPECT_EQ(CameraShakeStatics()->instance, lonely) << "the last enabled wins";
    CameraShake_add_ShakeBegan(lonely, NewGameTestPressCallback("lonely began"), nullptr);
    CameraShake_StartShake(nullptr, nullptr);
    RunFrame(kShakeFrame);
    EXPECT_FALSE(CameraShake_IsActive(nullptr, nullptr) != 0);
    EXPECT_TRUE(TakeGameTestEvents().empty());
}

TEST_F(CameraShakeTest, TheDemoPanelStoresTheShakeCountSliderTruncated)
{
    GameObject_Instance* holder = NewObject("Panel");
    auto* panel = static_cast<CameraShakeDemoPanel_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&CameraShakeDemoPanel_Class), nullptr));
    ASSERT_NE(panel, nullptr);
    CameraShakeDemoPanel_Start(panel, nullptr);
    ASSERT_EQ(panel->shake, m_Shake);
    const std::pair<float, int32_t> cases[] = {{7.9f, 7}, {1.0f, 1}, {1.99f, 1}, {10.0f, 10}};
    for (const auto& c : cases)
    {
        CameraShakeDemoPanel_SetShakeCount(panel, c.first, nullptr);
        EXPECT_EQ(m_Shake->shakeCount, c.second) << c.first;
    }
}

// The single sequence marks the panel busy until its shake's callback; a stop during the burst ends
// both of its routines and clears busy although no callback ran.
TEST_F(CameraShakeTest, TheDemoPanelSequencesHoldBusyUntilTheirShakeEndsOrAStop)
{
    GameObject_Instance* holder = NewObject("Panel");
    auto* panel = static_cast<CameraShakeDemoPanel_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&CameraShakeDemoPanel_Class), nullptr));
    ASSERT_NE(panel, nullptr);
    CameraShakeDemoPanel_Start(panel, nullptr);
    CameraShakeDemoPanel_PlaySingleSequence(panel, nullptr);
    EXPECT_TRUE(panel->busy != 0);
    EXPECT_TRUE(panel->shakeGui != 0);
    int frames = 0;
    while (panel->busy != 0 && frames++ < 100)
        RunFrame(kShakeFrame);
    EXPECT_FALSE(CameraShake_IsActive(nullptr, nullptr) != 0) << "busy clears as the shake ends";
    EXPECT_GT(frames, 20);

    CameraShakeDemoPanel_PlayBurstSequence(panel, nullptr);
    for (int i = 0; i < 60; ++i)
        RunFrame(kShakeFrame);
    EXPECT_TRUE(panel->busy != 0);
    CameraShakeDemoPanel_Stop(panel, nullptr);
    EXPECT_FALSE(panel->busy != 0);
    EXPECT_TRUE(CameraShake_IsEasingOut(nullptr, nullptr) != 0);
    for (int i = 0; i < 100; ++i)
        RunFrame(kShakeFrame);
    EXPECT_FALSE(CameraShake_IsActive(nullptr, nullptr) != 0) << "no sequence started a shake after the stop";
    EXPECT_TRUE(Errors().empty());
}

// One routine per camera: each camera's last shake raises the end event, and the first of them
// already clears the shaking flag while the other camera still shakes.
TEST_F(CameraShakeTest, TwoCamerasEachEndTheirOwnShakeAndTheFirstEndClearsTheFlag)
{
    GameObject_Instance* second = NewObject("SecondEye");
    auto* other = static_cast<Camera_Instance*>(GameObject_AddComponent(second, TypeFromHandle(&Camera_Class), nullptr));
    ASSERT_NE(other, nullptr);
    List_Add<ManagedObjectHeader*>(m_Shake->cameras, other);
    const Matrix4x4 rest = View();
    const Matrix4x4 otherRest = Camera_get_worldToCameraMatrix(other, nullptr);
    // One cycle on both cameras, then three more cycles on the second alone.
    CameraShake_StartShake_Params(nullptr, 1, kShakeSideOnly, kShakeNoTurn, 0.1f, 50.0f, 0.2f, 1.0f, 1, nullptr);
    List_RemoveAt<ManagedObjectHeader*>(m_Shake->cameras, 0);
    CameraShake_StartShake_Params(nullptr, 3, kShakeSideOnly, kShakeNoTurn, 0.1f, 50.0f, 0.2f, 1.0f, 1, nullptr);
    int frames = 0;
    while (CameraShake_IsActive(nullptr, nullptr) != 0 && frames++ < 60)
        RunFrame(kShakeFrame);
    EXPECT_EQ(TakeGameTestEvents(), (std::vector<std::string>{"began pressed", "ended pressed"}));
    EXPECT_LT(MaxDifference(View(), rest), 1e-6f);
    RunFrame(kShakeFrame);
    EXPECT_GT(MaxDifference(Camera_get_worldToCameraMatrix(other, nullptr), otherRest), 1e-3f) << "the second camera still shakes";
    for (int i = 0; i < 30; ++i)
        RunFrame(kShakeFrame);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"ended pressed"}) << "its own last shake ends it";
    EXPECT_LT(MaxDifference(Camera_get_worldToCameraMatrix(other, nullptr), otherRest), 1e-6f);
}
