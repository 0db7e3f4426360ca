// Touches through the event camera: each finger's screen point becomes a ray from the orthographic
// UI camera, which meets the widgets' box colliders in the physics scene. A finger that goes down
// and up on a widget presses, releases and clicks it once; one beside it, or one that comes up
// elsewhere, clicks nothing; nothing reaches anything while input is blocked. Of two widgets on
// the ray, the one drawn on top takes the touch (a deeper panel's over a shallower one's), the
// nearer only among equal depths. A finger on a slider sets its value where it is along the track,
// and drags it on; the fill and thumb follow.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitWidgets.h"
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
    constexpr int32_t kBegan = 0, kMoved = 1, kEnded = 3;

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
            m_Button = button;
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
        GameObject_Instance* m_Button = nullptr;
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

TEST_F(KitTouchTest, OfTwoWidgetsOnTheRayTheOneDrawnOnTopTakesTheTouch)
{
    struct Case
    {
        const char* what;
        int32_t buttonDepth, coverDepth;  // -1: no widget
        float coverZ;                     // the button's collider faces the camera at -0.5
        const char* touched;
    };
    const Case cases[] = {
        {"a box drawn over the button, a little farther", 10, 20, 0.4f, "Cover"},
        {"a box drawn under the button, a little nearer", 20, 10, -0.4f, "Button"},
        {"equal depths: the nearer", 10, 10, -0.001f, "Cover"},
        {"equal depths: the nearer, the other way", 10, 10, 0.001f, "Button"},
        {"a widget over a collider without one", -1, 10, 0.4f, "Cover"},
        {"no widgets: the nearer", -1, -1, 0.4f, "Button"},
    };
    GameObject_Instance* button = m_Button;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject_Instance* cover = MakeObject("Cover");
        Transform_set_position(WidgetKit::TransformOf(cover), Vector3{40.0f, 20.0f, c.coverZ}, nullptr);
        auto* box = static_cast<BoxCollider_Instance*>(AddComponentOfClass(cover, &BoxCollider_Class));
        ASSERT_NE(nullptr, box);
        BoxCollider_set_size(box, Vector3{60.0f, 30.0f, 1.0f}, nullptr);
        ASSERT_NE(nullptr, AddComponentOfClass(cover, &KitRecorder_Class));
        std::vector<ManagedObjectHeader*> widgets;
        for (auto [object, depth] : {std::pair{button, c.buttonDepth}, std::pair{cover, c.coverDepth}})
            if (depth >= 0)
            {
                auto* widget = Add<KitWidget_Instance>(object, &KitSprite_Class);
                ASSERT_NE(nullptr, widget);
                KitWidget_set_depth(widget, depth, nullptr);
                widgets.push_back(widget);
            }
        Frame(kBegan, 200.0f, 140.0f);
        Frame(kEnded, 200.0f, 140.0f);
        const std::string name = c.touched;
        EXPECT_EQ((std::vector<std::string>{"message press " + name + " 1", "message press " + name + " 0", "message click " + name}), TakeKitEvents());
        for (ManagedObjectHeader* widget : widgets)
            Object_DestroyImmediate(nullptr, static_cast<Object_Instance*>(widget), nullptr);
        Object_DestroyImmediate(nullptr, cover, nullptr);
    }
}

TEST_F(KitTouchTest, AWidgetOfADeeperPanelTakesTheTouchOverADeeperWidgetOfAShallowerOne)
{
    // Two panels, each with a widget on the button's ray: the cover's widget is shallower within
    // its panel, but its panel is deeper, so it is drawn on top and takes the touch.
    GameObject_Instance* lowRoot = MakeObject("Low Panel");
    GameObject_Instance* highRoot = MakeObject("High Panel");
    auto* low = Add<KitPanel_Instance>(lowRoot, &KitPanel_Class);
    auto* high = Add<KitPanel_Instance>(highRoot, &KitPanel_Class);
    ASSERT_TRUE(low && high);
    KitPanel_set_depth(high, 5, nullptr);
    GameObject_Instance* under = MakeObject("Under", lowRoot);
    GameObject_Instance* over = MakeObject("Over", highRoot);
    for (auto [object, depth, z] : {std::tuple{under, 30, -0.4f}, std::tuple{over, 1, 0.4f}})
    {
        Transform_set_position(WidgetKit::TransformOf(object), Vector3{40.0f, 20.0f, z}, nullptr);
        auto* box = static_cast<BoxCollider_Instance*>(AddComponentOfClass(object, &BoxCollider_Class));
        ASSERT_NE(nullptr, box);
        BoxCollider_set_size(box, Vector3{60.0f, 30.0f, 1.0f}, nullptr);
        ASSERT_NE(nullptr, AddComponentOfClass(object, &KitRecorder_Class));
        auto* widget = Add<KitWidget_Instance>(object, &KitSprite_Class);
        ASSERT_NE(nullptr, widget);
        KitWidget_set_depth(widget, depth, nullptr);
    }
    Frame(kBegan, 200.0f, 140.0f);
    Frame(kEnded, 200.0f, 140.0f);
    EXPECT_EQ((std::vector<std::string>{"message press Over 1", "message press Over 0", "message click Over"}), TakeKitEvents());
    // Level again, the widgets' own depths decide.
    KitPanel_set_depth(high, 0, nullptr);
    Frame(kBegan, 200.0f, 140.0f);
    Frame(kEnded, 200.0f, 140.0f);
    EXPECT_EQ((std::vector<std::string>{"message press Under 1", "message press Under 0", "message click Under"}), TakeKitEvents());
}

TEST_F(KitTouchTest, AFingerOnASliderSetsItsValueAlongTheTrackAndDragsItsFillAndThumb)
{
    // The slider: a track of 200 units centred at (0, -60), on screen x 60 ... 260 at y 60.
    GameObject_Instance* object = MakeObject("Slider");
    Transform_set_position(WidgetKit::TransformOf(object), Vector3{0.0f, -60.0f, 0.0f}, nullptr);
    auto* box = static_cast<BoxCollider_Instance*>(AddComponentOfClass(object, &BoxCollider_Class));
    ASSERT_NE(nullptr, box);
    BoxCollider_set_size(box, Vector3{220.0f, 40.0f, 1.0f}, nullptr);
    auto* slider = Add<KitSlider_Instance>(object, &KitSlider_Class);
    auto* fill = Add<KitWidget_Instance>(MakeObject("Fill", object), &KitSprite_Class);
    auto* thumb = Add<KitWidget_Instance>(MakeObject("Thumb", object), &KitSprite_Class);
    ASSERT_TRUE(slider && fill && thumb);
    KitWidget_set_height(fill, 20, nullptr);
    slider->foregroundWidget = fill;
    slider->thumb = thumb;
    slider->fullSize = 200;
    KitSlider_set_value(slider, 0.5f, nullptr);
    auto thumbX = [&] { return Transform_get_localPosition(WidgetKit::TransformOf(WidgetKit::GameObjectOf(thumb)), nullptr).x; };
    auto fillLeft = [&] {
        return Transform_get_localPosition(WidgetKit::TransformOf(WidgetKit::GameObjectOf(fill)), nullptr).x - 0.5f * float(KitWidget_get_width(fill, nullptr));
    };
    EXPECT_FLOAT_EQ(0.0f, thumbX());

    struct Step
    {
        const char* what;
        int32_t phase;
        float x;
        float value;
    };
    const Step steps[] = {
        {"down a quarter along", kBegan, 110.0f, 0.25f},
        {"dragged to three quarters", kMoved, 210.0f, 0.75f},
        {"dragged past the right end", kMoved, 300.0f, 1.0f},
        {"dragged past the left end", kMoved, 10.0f, 0.0f},
        {"dragged back to the middle", kMoved, 160.0f, 0.5f},
        {"up where it is", kEnded, 160.0f, 0.5f},
        {"a finger moving over it without going down on it", kMoved, 235.0f, 0.5f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        Frame(step.phase, step.x, 60.0f);
        EXPECT_NEAR(step.value, KitSlider_get_value(slider, nullptr), 1e-4f);
        EXPECT_NEAR(-100.0f + 200.0f * step.value, thumbX(), 0.01f) << "the thumb stands at the value";
        EXPECT_NEAR(-100.0f, fillLeft(), 0.51f) << "the fill starts at the track's left end";
        const int32_t width = KitWidget_get_width(fill, nullptr);
        if (step.value * 200.0f >= float(kKitWidgetMinimumSize))
        {
            EXPECT_NEAR(200.0f * step.value, float(width), 0.51f) << "as wide as the value's share";
            EXPECT_FLOAT_EQ(1.0f, KitWidget_get_alpha(fill, nullptr));
        }
        else
            EXPECT_FLOAT_EQ(0.0f, KitWidget_get_alpha(fill, nullptr)) << "an empty fill is hidden";
    }
}
