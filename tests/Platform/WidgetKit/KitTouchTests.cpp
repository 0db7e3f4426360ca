// Touches through the event camera: each finger's screen point becomes a ray from the orthographic
// UI camera, which meets the widgets' box colliders in the physics scene. A finger that goes down
// and up on a widget presses, releases and clicks it once; one beside it, or one that comes up
// elsewhere, clicks nothing; nothing reaches anything while input is blocked.
#include <string>
#include <vector>
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Rendering/Camera.h"
#include "tests/Platform/WidgetKit/KitTestScene.h"

using namespace VexelEngine;

namespace
{
    // Touch phases as the engine reports them.
    constexpr int32_t kBegan = 0, kEnded = 3;

    class KitTouchTest : public KitSceneTest
    {
    protected:
        void SetUp() override
        {
            try
            {
                MakeScene();
            }
            catch (const KavrelExceptionWrapper& wrapper)
            {
                FAIL() << "the scene raised " << DescribeManagedException(wrapper);
            }
        }

        void MakeScene()
        {
            KitSceneTest::SetUp();
            PhysicsManager::CleanupPhysics();
            PhysicsManager::InitializePhysics();
            m_Manager = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kPhysicsManager, m_Manager);

            // One unit a pixel: the orthographic size is half the screen's height.
            GameObject_Instance* cameraObject = MakeObject("UI Camera");
            Transform_set_position(WidgetKit::TransformOf(cameraObject), Vector3{0.0f, 0.0f, -10.0f}, nullptr);
            auto* camera = static_cast<Camera_Instance*>(AddComponentOfClass(cameraObject, &Camera_Class));
            ASSERT_NE(nullptr, camera);
            Camera_set_orthographic(camera, 1, nullptr);
            Camera_set_orthographicSize(camera, float(kKitTestScreenHeight) * 0.5f, nullptr);
            m_EventCamera = Add<UICamera_Instance>(cameraObject, &UICamera_Class);
            ASSERT_NE(nullptr, m_EventCamera);

            // The button: 60 x 30 units at (40, 20), on screen x 170 ... 230, y 125 ... 155.
            GameObject_Instance* button = MakeObject("Button");
            Transform_set_position(WidgetKit::TransformOf(button), Vector3{40.0f, 20.0f, 0.0f}, nullptr);
            auto* box = static_cast<BoxCollider_Instance*>(AddComponentOfClass(button, &BoxCollider_Class));
            ASSERT_NE(nullptr, box);
            BoxCollider_set_size(box, Vector3{60.0f, 30.0f, 1.0f}, nullptr);
            ManagedObjectHeader* recorder = AddComponentOfClass(button, &KitRecorder_Class);
            ASSERT_NE(nullptr, recorder);
            // The navigation axes through the recorder: this binary has no input manager.
            UICameraStatics()->getAxis = NewDelegate(&KitAxisFunction_Class, recorder, &g_KitRecorderAxis);
        }

        void TearDown() override
        {
            KitSceneTest::TearDown();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Manager);
            PhysicsManager::CleanupPhysics();
        }

        // One frame of the event camera with this finger down (or lifted) at the screen point.
        void Frame(int32_t phase, float x, float y)
        {
            Touch touch{};
            touch.fingerId = 0;
            touch.position = Vector2{x, y};
            touch.rawPosition = touch.position;
            touch.phase = phase;
            KitTouchesDown() = {touch};
            UICamera_Update(m_EventCamera, nullptr);
            KitTouchesDown().clear();
        }

        PhysicsManager* m_Manager = nullptr;
        UICamera_Instance* m_EventCamera = nullptr;
    };
}

TEST_F(KitTouchTest, AFingerOnAWidgetClicksItOnceAndOneBesideItNothing)
{
    struct Case
    {
        const char* what;
        float downX, downY, upX, upY;
        std::vector<std::string> events;
    };
    const std::vector<std::string> click = {"message press Button 1", "message press Button 0", "message click Button"};
    const Case cases[] = {
        {"down and up on its middle", 200.0f, 140.0f, 200.0f, 140.0f, click},
        {"down and up just inside its corner", 171.0f, 126.0f, 171.0f, 126.0f, click},
        {"beside it", 240.0f, 140.0f, 240.0f, 140.0f, {}},
        {"above it", 200.0f, 160.0f, 200.0f, 160.0f, {}},
        {"down on it, up beside it", 200.0f, 140.0f, 240.0f, 140.0f, {"message press Button 1", "message press Button 0"}},
        {"down beside it, up on it", 240.0f, 140.0f, 200.0f, 140.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Frame(kBegan, c.downX, c.downY);
        Frame(kEnded, c.upX, c.upY);
        EXPECT_EQ(c.events, TakeKitEvents());
    }
}

TEST_F(KitTouchTest, NothingReachesAWidgetWhileInputIsBlocked)
{
    UICameraStatics()->inputBlocked = 1;
    Frame(kBegan, 200.0f, 140.0f);
    Frame(kEnded, 200.0f, 140.0f);
    EXPECT_TRUE(TakeKitEvents().empty());
    UICameraStatics()->inputBlocked = 0;
    Frame(kBegan, 200.0f, 140.0f);
    Frame(kEnded, 200.0f, 140.0f);
    EXPECT_EQ(3u, TakeKitEvents().size());
}
