// The script Camera class over the engine camera: screen and world points round-trip through the
// script conversions for perspective and orthographic cameras and a partial viewport, the camera
// events fire in order around the engine's own messages, and the camera list's refusals.
#include <cmath>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/Rendering/Camera.h"
#include "tests/Camera/CameraRenderTestSupport.h"
#include "tests/Camera/CameraScriptRuntime.h"

using namespace VexelEngine;

namespace
{
    // What the test delegates saw, as "<event>:<game object>".
    std::vector<std::string>& Fired()
    {
        static std::vector<std::string> fired;
        return fired;
    }

    template<int N>
    void RecordEvent(void*, Camera_Instance* camera, const MethodRecord*)
    {
        static const char* const kNames[] = {"preCull", "preRender", "preRender2", "postRender"};
        Camera* native = static_cast<Camera*>(ScriptingObjectGetCachedPtr(camera));
        Fired().push_back(std::string(kNames[N]) + ":" + (native != nullptr ? native->GetGameObject().GetName() : "null"));
    }
    void ThrowingEvent(void*, Camera_Instance*, const MethodRecord*)
    {
        Fired().push_back("throw");
        RaiseNullReference();
    }
    MethodRecord s_PreCull = MakeMethod<&RecordEvent<0>>("PreCull", kMethodStatic);
    MethodRecord s_PreRender = MakeMethod<&RecordEvent<1>>("PreRender", kMethodStatic);
    MethodRecord s_PreRender2 = MakeMethod<&RecordEvent<2>>("PreRender2", kMethodStatic);
    MethodRecord s_PostRender = MakeMethod<&RecordEvent<3>>("PostRender", kMethodStatic);
    MethodRecord s_Throwing = MakeMethod<&ThrowingEvent>("Throwing", kMethodStatic);

    ManagedDelegate* Callback(MethodRecord& method) { return NewDelegate(&CameraEventCallback_Class, nullptr, &method); }

    class CameraScriptTest : public CameraRenderTest
    {
    protected:
        static void SetUpTestSuite()
        {
            CameraRenderTest::SetUpTestSuite();
            ASSERT_TRUE(StartCameraTestsScriptRuntime());
            RegisterGraphicsInternalCalls();
        }
        void SetUp() override
        {
            CameraRenderTest::SetUp();
            GetGraphicsCaps().hasRenderTextures = true;
            CreateRenderSurfaceMap();
            CreateTemporaryRenderTexturePool();
            Fired().clear();
        }
        void TearDown() override
        {
            Camera_Statics* statics = CameraStatics();
            statics->onPreCull = statics->onPreRender = statics->onPostRender = nullptr;
            SetManagerInContext(kMonoManager, nullptr);
            RenderTexture::SetActive(nullptr);
            DestroyAllTemporaryRenderTextures();
            DestroyTemporaryRenderTexturePool();
            CameraRenderTest::TearDown();
            DestroyRenderSurfaceMap();
        }
        // The camera events are raised only while the script runtime's manager is up.
        void StartScriptManager()
        {
            MonoManager* manager = dynamic_cast<MonoManager*>(Object::Produce(MonoManager::kClassID, 0, kMemScriptManager, kRegisterLocking));
            ASSERT_NE(manager, nullptr);
            m_Objects.push_back(manager);
            SetManagerInContext(kMonoManager, manager);
            manager->RebuildClassIDToScriptingClass();
        }
        static Camera_Instance* Managed(Camera& camera) { return reinterpret_cast<Camera_Instance*>(GetManagedWrapper(&camera)); }
    };

    float Distance(const Vector3& a, const Vector3& b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }
    float Tolerance(const Vector3& point) { return 1e-4f * std::max(1.0f, Distance(point, Vector3{0, 0, 0})); }
}

TEST_F(CameraScriptTest, ScreenAndWorldPointsRoundTripForEachProjectionAndViewport)
{
    struct Setup
    {
        const char* what;
        bool orthographic;
        Rectf viewport;
    };
    const Setup setups[] = {
        {"perspective, full screen", false, Rectf(0, 0, 1, 1)},
        {"perspective, partial viewport", false, Rectf(0.25f, 0.1f, 0.5f, 0.6f)},
        {"orthographic, full screen", true, Rectf(0, 0, 1, 1)},
        {"orthographic, partial viewport", true, Rectf(0.25f, 0.1f, 0.5f, 0.6f)},
    };
    // Screen points (pixels and distance from the camera) inside and outside the viewport, and
    // world points in front of the camera. World points come back within 1e-4 of their size; screen
    // points within 1e-4 of a pixel per 10 pixels of the screen's width (the orthographic inverse
    // samples the clip space near the far plane, so its pixels keep about 5 digits).
    const Vector3 screenPoints[] = {{500, 250, 1}, {250, 50, 0.3f}, {749.5f, 349.5f, 10}, {0, 0, 5}, {1000, 500, 99}, {612.25f, 133.75f, 42}};
    const Vector3 worldPoints[] = {{1, 2, 0}, {0.5f, 1.5f, 4}, {-2, 3, 10}, {4, -1, 25}};
    for (const Setup& setup : setups)
    {
        Camera& camera = NewCamera(setup.what, 0.0f, Vector3f(1, 2, -3));
        camera.GetGameObject().GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.2f, -0.4f, 0.1f), kOrderZXY));
        Camera_Instance* managed = Managed(camera);
        ASSERT_NE(managed, nullptr);
        Camera_set_orthographic(managed, setup.orthographic ? 1 : 0, nullptr);
        Camera_set_orthographicSize(managed, 3.0f, nullptr);
        Camera_set_fieldOfView(managed, 50.0f, nullptr);
        Camera_set_rect(managed, Rect{setup.viewport.x, setup.viewport.y, setup.viewport.width, setup.viewport.height}, nullptr);
        const Rect pixels = Camera_get_pixelRect(managed, nullptr);
        EXPECT_FLOAT_EQ(pixels.x, 1000 * setup.viewport.x) << setup.what;
        EXPECT_FLOAT_EQ(pixels.width, 1000 * setup.viewport.width) << setup.what;
        for (const Vector3& screen : screenPoints)
        {
            const Vector3 world = Camera_ScreenToWorldPoint(managed, screen, nullptr);
            const Vector3 back = Camera_WorldToScreenPoint(managed, world, nullptr);
            EXPECT_LT(Distance(back, screen), 1e-5f * 1000.0f) << setup.what << " at (" << screen.x << ", " << screen.y << ", " << screen.z << ")";
        }
        for (const Vector3& world : worldPoints)
        {
            const Vector3 screen = Camera_WorldToScreenPoint(managed, world, nullptr);
            EXPECT_LT(Distance(Camera_ScreenToWorldPoint(managed, screen, nullptr), world), Tolerance(world)) << setup.what;
            // The viewport form agrees with the screen form.
            const Vector3 viewport = Camera_WorldToViewportPoint(managed, world, nullptr);
            EXPECT_LT(Distance(Camera_ViewportToWorldPoint(managed, viewport, nullptr), world), Tolerance(world)) << setup.what;
            EXPECT_LT(Distance(Camera_ScreenToViewportPoint(managed, screen, nullptr), viewport), 1e-4f) << setup.what;
        }
    }
}

TEST_F(CameraScriptTest, CameraEventsFireInOrderAfterTheMessagesOfEachStep)
{
    StartScriptManager();
    Camera& camera = NewProbedCamera("Main");
    Camera_Statics* statics = CameraStatics();
    statics->onPreCull = Callback(s_PreCull);
    // Two delegates combined: the one added first runs first.
    statics->onPreRender = DelegateCombine(Callback(s_PreRender), Callback(s_PreRender2));
    statics->onPostRender = Callback(s_PostRender);
    CameraProbe::s_OnMessage = [](const std::string& message, GameObject& go) { Fired().push_back(message + ":" + go.GetName()); };

    Camera_Render(Managed(camera), nullptr);

    EXPECT_EQ(Fired(), (std::vector<std::string>{"OnPreCull:Main", "preCull:Main", "OnPreRender:Main", "preRender:Main", "preRender2:Main",
                                                 "OnPostRender:Main", "postRender:Main"}));
}

TEST_F(CameraScriptTest, AThrowingPostRenderEventStopsItsChainButNotTheNextCamera)
{
    StartScriptManager();
    Camera& first = NewCamera("First", 0.0f);
    Camera& second = NewCamera("Second", 1.0f);
    Camera_Statics* statics = CameraStatics();
    statics->onPostRender = DelegateCombine(Callback(s_Throwing), Callback(s_PostRender));

    Camera_Render(Managed(first), nullptr);
    Camera_Render(Managed(second), nullptr);

    EXPECT_EQ(Fired(), (std::vector<std::string>{"throw", "throw"}));
    EXPECT_EQ(RecordedRenderLoops::Get().runs.size(), 2u);
}

TEST_F(CameraScriptTest, WithoutEventsOrScriptManagerRenderingCallsNoScript)
{
    Camera& camera = NewCamera("Main");
    CameraStatics()->onPreRender = Callback(s_PreRender);
    Camera_Render(Managed(camera), nullptr);  // no script manager: nothing is raised
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(RecordedRenderLoops::Get().runs.size(), 1u);
}

TEST_F(CameraScriptTest, TheCameraListFillsByDepthAndRefusesAShortOrNullArray)
{
    Camera& back = NewCamera("Back", 5.0f);
    Camera& front = NewCamera("Front", -1.0f);
    GetRenderManager().ApplyPendingCameraChanges();
    const int32_t count = Camera_get_allCamerasCount(nullptr, nullptr);
    ASSERT_EQ(count, 2);

    ManagedArray* exact = NewManagedArray(ArrayClassOf(&Camera_Class), count);
    EXPECT_EQ(Camera_GetAllCameras(nullptr, exact, nullptr), 2);
    EXPECT_EQ(ArrayElement<Camera_Instance*>(exact, 0), Managed(front));
    EXPECT_EQ(ArrayElement<Camera_Instance*>(exact, 1), Managed(back));

    ManagedArray* longer = NewManagedArray(ArrayClassOf(&Camera_Class), 4);
    ArrayStoreReference(longer, 3, Managed(front));
    EXPECT_EQ(Camera_GetAllCameras(nullptr, longer, nullptr), 2);
    EXPECT_EQ(ArrayElement<Camera_Instance*>(longer, 3), nullptr);

    ManagedArray* shorter = NewManagedArray(ArrayClassOf(&Camera_Class), 1);
    try
    {
        Camera_GetAllCameras(nullptr, shorter, nullptr);
        ADD_FAILURE() << "a short array was filled";
    }
    catch (const KavrelExceptionWrapper& raised)
    {
        EXPECT_EQ(raised.exception->klass, &ArgumentException_Class);
        EXPECT_EQ(ArrayElement<Camera_Instance*>(shorter, 0), nullptr);
    }
    try
    {
        Camera_GetAllCameras(nullptr, nullptr, nullptr);
        ADD_FAILURE() << "a null array was accepted";
    }
    catch (const KavrelExceptionWrapper& raised)
    {
        EXPECT_EQ(raised.exception->klass, &NullReferenceException_Class);
    }
}
