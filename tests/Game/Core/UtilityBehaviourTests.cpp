// The small utility behaviours on the engine's script passes: the release-and-fall routine (one
// fixed step from height 0, a fall step by step like a plain loop of the same sums, the parent's
// velocity taken over when the routine starts while parented, nothing for null settings, an error
// for settings without the fields); the frame-rate sampler (no rate from zero time) and its
// analytics report; the text log file's folder rule, lines and the missing folder's error; the
// hierarchy warning; the test panel's scatter and the empty prefab list.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include "Game/Core/BallisticRelease.h"
#include "Game/Core/FogSpawnTestPanel.h"
#include "Game/Core/FrameRateReporter.h"
#include "Game/Core/GameVersion.h"
#include "Game/Core/HierarchyWarning.h"
#include "Game/Core/TextFileLog.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Analytics.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;
namespace fs = std::filesystem;

namespace
{
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    ManagedString* UtilityDeviceModelDouble() { return StringFromUtf8("Phone 9,3"); }

    class UtilityBehaviourTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            Analytics::AnalyticsClearRecordedEvents();
            // A physics manager for the gravity the fall reads.
            PhysicsManager::CleanupPhysics();
            PhysicsManager::InitializePhysics();
            m_Physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kPhysicsManager, m_Physics);
            m_Physics->SetGravity(Vector3f(0.0f, -10.0f, 0.0f));
        }
        void TearDown() override
        {
            Analytics::AnalyticsClearRecordedEvents();
            GameSceneTest::TearDown();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Physics);
            PhysicsManager::CleanupPhysics();
        }
        PhysicsManager* m_Physics = nullptr;
        static GameObject_Instance* NewUtilityObject(const char* name, Vector3 position = Vector3{0, 0, 0})
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            Transform_set_position(WidgetKit::TransformOf(object), position, nullptr);
            return object;
        }
        template<class T>
        static T* AddUtility(GameObject_Instance* object, ManagedClassRecord& klass)
        {
            return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
        }
        // The fixed steps that fit into the clock's frames so far, with their coroutine steps.
        void FixedPass()
        {
            while (time->StepFixedFrame())
                calls->Update(DelayedCallManager::kRunFixedFrameRate);
        }
        // A carried object: a parent at the origin and the falling child at the height.
        BallisticRelease_Instance* CarriedObject(float height)
        {
            GameObject_Instance* parent = NewUtilityObject("Carrier");
            GameObject_Instance* child = NewUtilityObject("Carried", Vector3{3, height, 4});
            Transform_set_parent(WidgetKit::TransformOf(child), WidgetKit::TransformOf(parent), nullptr);
            return AddUtility<BallisticRelease_Instance>(child, BallisticRelease_Class);
        }
        static Vector3 PositionOf(Component_Instance* component) { return Transform_get_position(WidgetKit::TransformOf(component), nullptr); }
    };
}

TEST_F(UtilityBehaviourTest, AReleaseAtOrBelowHeightZeroMovesOneFixedStepAndStops)
{
    const Vector3 gravity = Physics_get_gravity(nullptr, nullptr);
    const float dt = VEXEL_ICALL(Time_get_fixedDeltaTime)();
    ASSERT_LT(gravity.y, 0.0f);
    for (const float height : {0.0f, -2.0f})
    {
        BallisticRelease_Instance* body = CarriedObject(height);
        BallisticRelease_Release(body, NewGameTestFallSettings(2.0f, 1.0f), nullptr);
        EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(body), nullptr), nullptr) << height;
        EXPECT_EQ(body->falling, 0) << height;
        const float velocity = gravity.y * 2.0f * dt;
        EXPECT_FLOAT_EQ(body->velocity.y, velocity) << height;
        const Vector3 position = PositionOf(body);
        EXPECT_FLOAT_EQ(position.y, height + velocity * dt) << height;
        EXPECT_FLOAT_EQ(position.x, 3.0f);
        EXPECT_FLOAT_EQ(position.z, 4.0f);
        // Nothing moves it any more.
        RunFrame(0.1);
        FixedPass();
        EXPECT_FLOAT_EQ(PositionOf(body).y, position.y) << height;
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UtilityBehaviourTest, AFallAboveGroundTakesOneStepPerFixedUpdateUntilAtOrBelowZero)
{
    const Vector3 gravity = Physics_get_gravity(nullptr, nullptr);
    const float dt = VEXEL_ICALL(Time_get_fixedDeltaTime)();
    // The same sums as a plain loop: the expected steps and end point.
    float expectedVelocity = 0.0f, expectedHeight = 0.5f;
    int expectedSteps = 0;
    do
    {
        expectedVelocity = expectedVelocity + gravity.y * 1.0f * dt;
        expectedHeight = expectedHeight + expectedVelocity * dt;
        ++expectedSteps;
    } while (expectedHeight > 0.0f);
    ASSERT_GT(expectedSteps, 2);

    BallisticRelease_Instance* body = CarriedObject(0.5f);
    BallisticRelease_Release(body, NewGameTestFallSettings(1.0f, 0.0f), nullptr);
    EXPECT_EQ(body->falling, 1) << "one step inside Release, the rest in fixed updates";
    int frames = 0;
    for (; body->falling != 0 && frames < 1000; ++frames)
    {
        RunFrame(dt);
        FixedPass();
    }
    EXPECT_GE(frames, expectedSteps - 2);
    // The velocity counts the steps taken: one gravity step each.
    EXPECT_EQ(int(std::lround(body->velocity.y / (gravity.y * dt))), expectedSteps);
    EXPECT_FLOAT_EQ(PositionOf(body).y, expectedHeight);
    EXPECT_FLOAT_EQ(body->velocity.y, expectedVelocity);

    // Released again, the velocity carries over into the next step.
    Transform_set_position(WidgetKit::TransformOf(body), Vector3{3, 0, 4}, nullptr);
    BallisticRelease_Release(body, NewGameTestFallSettings(1.0f, 0.0f), nullptr);
    EXPECT_FLOAT_EQ(body->velocity.y, expectedVelocity + gravity.y * dt);
}

TEST_F(UtilityBehaviourTest, StartedWhileParentedTheRoutineTakesOverThePartOfTheParentsVelocity)
{
    BallisticRelease_Instance* body = CarriedObject(50.0f);
    Transform_Instance* parent = Transform_get_parent(WidgetKit::TransformOf(body), nullptr);
    RunFrame(0.25);  // past the clock's first frame
    const float start = VEXEL_ICALL(Time_get_time)();
    MonoBehaviour_StartCoroutine(body, BallisticRelease_ReleaseRoutine(body, NewGameTestFallSettings(1.0f, 0.5f), nullptr), nullptr);
    EXPECT_EQ(body->falling, 1);
    RunFrame(0.1);
    Transform_set_position(parent, Vector3{2, 0, 0}, nullptr);
    RunFrame(0.1);
    const float elapsed = VEXEL_ICALL(Time_get_time)() - start;
    ASSERT_NEAR(elapsed, 0.2f, 1e-4f);
    // 2 units in 0.2 s, half of it taken over; gravity adds nothing sideways.
    EXPECT_FLOAT_EQ(body->velocity.x, 2.0f / elapsed * 0.5f);
    EXPECT_FLOAT_EQ(body->velocity.z, 0.0f);
    EXPECT_EQ(body->falling, 1);
}

TEST_F(UtilityBehaviourTest, NullSettingsReleaseNothingAndSettingsWithoutTheFieldsAreAnError)
{
    BallisticRelease_Instance* body = CarriedObject(1.0f);
    BallisticRelease_Release(body, nullptr, nullptr);
    EXPECT_NE(Transform_get_parent(WidgetKit::TransformOf(body), nullptr), nullptr);
    EXPECT_EQ(body->falling, 0);

    BallisticRelease_Release(body, Text("not settings"), nullptr);
    EXPECT_EQ(body->falling, 0);
    EXPECT_FLOAT_EQ(PositionOf(body).y, 1.0f);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("gravityFactor"), std::string::npos) << Errors()[0];
}

TEST_F(UtilityBehaviourTest, FrameRateEndTwiceGivesTheSameCountOverALongerTime)
{
    FrameRateReporter_Instance* reporter = FrameRateReporter_GetInstance(nullptr, nullptr);
    ASSERT_TRUE(WidgetKit::Alive(reporter));
    EXPECT_EQ(FrameRateReporter_GetInstance(nullptr, nullptr), reporter);
    EXPECT_EQ(Utf8(Object_get_name(WidgetKit::GameObjectOf(reporter), nullptr)), kFrameRateObjectName);
    RunFrame(0.25);  // the start pass: Update runs from the next frame on
    FrameRateReporter_Begin(reporter, nullptr);
    for (int i = 0; i < 3; ++i)
        RunFrame(0.1);
    EXPECT_NEAR(FrameRateReporter_End(reporter, nullptr), 3.0f / 0.3f, 1e-3f);
    RunFrame(0.1);
    EXPECT_EQ(reporter->frameCount, 3);
    EXPECT_NEAR(FrameRateReporter_End(reporter, nullptr), 3.0f / 0.4f, 1e-3f);
}

TEST_F(UtilityBehaviourTest, FrameRateEndWithNoRealTimeSinceBeginGivesNoRate)
{
    FrameRateReporter_Instance* reporter = FrameRateReporter_GetInstance(nullptr, nullptr);
    RunFrame(0.25);
    // Ended in the frame it began, and again after frames counted but with the clock not moved on.
    FrameRateReporter_Begin(reporter, nullptr);
    const float atOnce = FrameRateReporter_End(reporter, nullptr);
    EXPECT_EQ(atOnce, 0.0f);
    EXPECT_EQ(reporter->counting, 0);
    FrameRateReporter_Begin(reporter, nullptr);
    reporter->frameCount = 5;
    const float counted = FrameRateReporter_End(reporter, nullptr);
    EXPECT_EQ(counted, 0.0f) << "no rate from zero time, whatever was counted";
    EXPECT_EQ(reporter->frameCount, 5);
    // Time passing afterwards gives the rate again.
    RunFrame(0.5);
    EXPECT_NEAR(FrameRateReporter_End(reporter, nullptr), 5.0f / 0.5f, 1e-3f);
}

TEST_F(UtilityBehaviourTest, FrameRateReportRecordsOneEventWithRateModelAndVersion)
{
    RegisterInternalCallDouble<InternalCalls::SystemInfo_get_deviceModel>(&UtilityDeviceModelDouble);
    FrameRateReporter_Report(nullptr, 57.5f, nullptr);
    const std::vector<Analytics::AnalyticsEventRecord> events = Analytics::AnalyticsRecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, kFrameRateEventName);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {kFrameRateKeyFps, "57.5"}, {kFrameRateKeyModel, "Phone 9,3"}, {kFrameRateKeyVersion, kGameVersionText}};
    EXPECT_EQ(events[0].values, expected);
}

TEST_F(UtilityBehaviourTest, TextLogAppendsStampedLinesUnderItsFolderAndAMissingFolderRaises)
{
    const std::string previous = Utf8(Environment_GetFolderPath(nullptr, SpecialFolder_Personal, nullptr));
    const char* base = std::getenv("TEST_TMPDIR");
    const fs::path documents = fs::path(base != nullptr ? base : "/tmp") / "text-log-documents";
    fs::remove_all(documents);
    fs::create_directories(documents);
    const std::string expectedPath = (documents / kTextLogFolderName / kTextLogFileName).string();
    // A documents folder that already ends with the sub-folder gets no second one.
    for (const fs::path& folder : {documents, documents / kTextLogFolderName})
    {
        SetEnvironmentDocumentsFolder(folder.string().c_str());
        auto* log = static_cast<TextFileLog_Instance*>(NewManagedObject(&TextFileLog_Class));
        TextFileLog_ctor(log, nullptr);
        EXPECT_EQ(Utf8(log->filePath), expectedPath) << folder;
    }
    auto* log = static_cast<TextFileLog_Instance*>(NewManagedObject(&TextFileLog_Class));
    TextFileLog_ctor(log, nullptr);

    ManagedException* missing = ManagedTestText::Catch([&] { TextFileLog_WriteLine(log, Text("lost"), nullptr); });
    EXPECT_NE(missing, nullptr) << "on a device the folder is not made";
    EXPECT_FALSE(fs::exists(expectedPath));

    fs::create_directories(documents / kTextLogFolderName);
    TextFileLog_WriteLine(log, Text("plain"), nullptr);
    TextFileLog_WriteInfo(log, Text("started"), nullptr);
    TextFileLog_WriteError(log, Text("failed"), nullptr);
    const int32_t three = 3;
    TextFileLog_WriteValue(log, Text("lives"), BoxValue(&::Int32_Class, &three), nullptr);
    std::ifstream file(expectedPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    const std::vector<std::string> texts = {"plain", "INFO: started", "ERROR: failed", "lives = 3"};
    ASSERT_EQ(lines.size(), texts.size());
    const std::regex stamp(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\] (.*))");
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, stamp)) << lines[i];
        EXPECT_EQ(match[1].str(), texts[i]);
    }
    SetEnvironmentDocumentsFolder(previous.c_str());
    fs::remove_all(documents);
}

TEST_F(UtilityBehaviourTest, HierarchyWarningNamesTheObjectAndItsParent)
{
    GameObject_Instance* holder = NewUtilityObject("Holder");
    GameObject_Instance* stray = NewUtilityObject("Stray");
    Transform_set_parent(WidgetKit::TransformOf(stray), WidgetKit::TransformOf(holder), nullptr);
    AddUtility<MonoBehaviour_Instance>(stray, HierarchyWarning_Class);
    AddUtility<MonoBehaviour_Instance>(NewUtilityObject("Loose"), HierarchyWarning_Class);
    RunFrame();
    EXPECT_EQ(LoggedWith("HierarchyWarning").size(), 2u);
    EXPECT_EQ(LoggedWith("warning: HierarchyWarning: object 'Stray' under 'Holder'").size(), 1u);
    EXPECT_EQ(LoggedWith("warning: HierarchyWarning: object 'Loose' under ''").size(), 1u);
}

TEST_F(UtilityBehaviourTest, TestPanelScattersPrefabCopiesOnTheGroundAndAnEmptyListRaises)
{
    GameObject_Instance* panelObject = NewUtilityObject("FogPanel");
    auto* panel = AddUtility<FogSpawnTestPanel_Instance>(panelObject, FogSpawnTestPanel_Class);
    panel->prefabs = static_cast<ManagedList*>(CreateInstanceOfClass(WidgetKit::ListClassOf(&GameObject_Class)));
    const std::set<int> before = LiveGameObjectIds();
    ManagedException* empty = ManagedTestText::Catch([&] { FogSpawnTestPanel_Spawn(panel, 1, nullptr); });
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(DescribeGameException(empty).find("ArgumentOutOfRangeException"), std::string::npos) << DescribeGameException(empty);
    EXPECT_EQ(LiveGameObjectIds(), before);

    GameObject_Instance* prefab = NewUtilityObject("Scattered", Vector3{7, 9, 11});
    const Quaternion turned = Quaternion_AngleAxis(nullptr, 30.0f, Vector3{0, 1, 0}, nullptr);
    Transform_set_rotation(WidgetKit::TransformOf(prefab), turned, nullptr);
    List_Add<GameObject_Instance*>(panel->prefabs, prefab);
    FogSpawnTestPanel_Spawn(panel, 5, nullptr);
    ManagedArray* transforms = Object_FindObjectsOfType(nullptr, TypeFromHandle(&Transform_Class), nullptr);
    int copies = 0;
    for (int32_t i = 0; i < int32_t(transforms->GetLength()); ++i)
    {
        auto* transform = ArrayElement<Transform_Instance*>(transforms, i);
        if (Utf8(Object_get_name(WidgetKit::GameObjectOf(transform), nullptr)) != "Scattered(Clone)")
            continue;
        ++copies;
        const Vector3 position = Transform_get_position(transform, nullptr);
        EXPECT_EQ(position.y, 0.0f);
        for (const float coordinate : {position.x, position.z})
        {
            EXPECT_EQ(coordinate, float(int(coordinate)));
            EXPECT_GE(coordinate, 0.0f);
            EXPECT_LT(coordinate, float(kFogSpawnExtent));
        }
        const Quaternion rotation = Transform_get_rotation(transform, nullptr);
        EXPECT_NEAR(std::abs(rotation.x * turned.x + rotation.y * turned.y + rotation.z * turned.z + rotation.w * turned.w), 1.0f, 1e-5f);
    }
    EXPECT_EQ(copies, 5);
}
