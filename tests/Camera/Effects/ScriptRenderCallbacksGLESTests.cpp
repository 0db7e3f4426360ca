// Script components in the render on Mesa: a camera's script with OnRenderImage is one of the
// camera's image effects while it is enabled (in the list and with the flags its attributes ask
// for), is called with the script objects of its source and destination (null for the screen) and
// its blit reaches the screen; a script with OnRenderObject is started first and then called once
// per camera render while its game object is active; a renderer destroyed at once from another's
// OnBecameVisible leaves the scene after the camera without a notice of its own.
#include <algorithm>
#include <vector>
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/Effects/ImageFilters.h"
#include "Runtime/Camera/Effects/ScriptRenderCallbacks.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "tests/Camera/CameraScriptRuntime.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
class ScriptRenderCallbacksGLES : public effectstest::EffectsGLES
{
protected:
    static void SetUpTestSuite()
    {
        EffectsGLES::SetUpTestSuite();
        ASSERT_TRUE(StartCameraTestsScriptRuntime());
        RegisterCameraInternalCalls();
        RegisterGraphicsInternalCalls();
        RegisterTextureInternalCalls();
    }
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Quality->SetDefaultValues();
        // Without anti-aliasing an effect makes the camera render into an intermediate texture.
        m_Quality->GetLevels()[size_t(m_Quality->GetCurrentIndex())].antiAliasing = 0;
        m_PreviousQuality = GetManagerFromContext(kQualitySettings);
        SetManagerInContext(kQualitySettings, m_Quality);
        RecordedRenderCalls().clear();
    }
    void TearDown() override
    {
        if (m_Quality != nullptr)
        {
            for (GameObject* gameObject : m_Owned)
                DestroyObjectHighLevel(gameObject);
            for (InstanceID script : m_Scripts)
                if (Object* live = IDToPointer(script))
                    DestroyObjectHighLevel(live);
            SetManagerInContext(kQualitySettings, m_PreviousQuality);
            Object::DeleteObject(m_Quality);
        }
        RecordedRenderCalls().clear();
        EffectsGLES::TearDown();
    }
    MonoBehaviour& AddScript(GameObject& gameObject, ManagedClassRecord& klass)
    {
        Component* added = AddComponent(gameObject, MonoBehaviour::kClassID, &klass, nullptr);
        EXPECT_NE(added, nullptr);
        m_Scripts.push_back(added != nullptr ? added->GetInstanceID() : InstanceID(0));
        return *static_cast<MonoBehaviour*>(added);
    }
    GameObject& NewGameObject(const char* name)
    {
        static const char* const kComponents[] = {"Transform", nullptr};
        m_Owned.push_back(&CreateGameObjectWithHideFlags(name, true, 0, kComponents));
        return *m_Owned.back();
    }
    void RenderCamera()
    {
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
        RenderTexture::SetActive(nullptr);
    }
    std::vector<RecordedRenderCall> CallsOf(const char* what) const
    {
        std::vector<RecordedRenderCall> calls;
        for (const RecordedRenderCall& call : RecordedRenderCalls())
            if (call.what == what)
                calls.push_back(call);
        return calls;
    }
    static bool Holds(const dynamic_array<ImageFilter>& list, const Component& owner, bool toLDR)
    {
        for (const ImageFilter& filter : list)
            if (filter.owner == &owner && filter.render == &RenderScriptImageEffect && filter.transformsToLDR == (toLDR ? 1 : 0))
                return true;
        return false;
    }

    QualitySettings* m_Quality = nullptr;
    GameManager* m_PreviousQuality = nullptr;
    std::vector<GameObject*> m_Owned;
    std::vector<InstanceID> m_Scripts;
};

TEST_P(ScriptRenderCallbacksGLES, ACameraScriptIsAnImageEffectWhileEnabledWithItsAttributesFlags)
{
    MonoBehaviour& final = AddScript(*m_CameraObject, RecordingEffect_Class);
    MonoBehaviour& opaque = AddScript(*m_CameraObject, OpaqueToLDREffect_Class);
    ImageFilters* filters = m_Camera->GetImageFilters();
    ASSERT_NE(filters, nullptr);
    ASSERT_EQ(filters->GetFinalFilters().size(), 1u);
    ASSERT_EQ(filters->GetOpaqueFilters().size(), 1u);
    EXPECT_TRUE(Holds(filters->GetFinalFilters(), final, false));
    EXPECT_TRUE(Holds(filters->GetOpaqueFilters(), opaque, true));

    final.SetEnabled(false);
    EXPECT_TRUE(filters->GetFinalFilters().empty());
    EXPECT_EQ(filters->GetOpaqueFilters().size(), 1u);
    final.SetEnabled(true);
    EXPECT_TRUE(Holds(filters->GetFinalFilters(), final, false));
    m_CameraObject->SetActive(false);
    EXPECT_FALSE(filters->HasFilters());
    m_CameraObject->SetActive(true);
    EXPECT_EQ(filters->GetFinalFilters().size(), 1u);
    EXPECT_EQ(filters->GetOpaqueFilters().size(), 1u);
    // A destroyed script leaves no callback behind.
    DestroyObjectHighLevel(&opaque);
    EXPECT_TRUE(filters->GetOpaqueFilters().empty());

    // Without a camera on its game object a script with OnRenderImage is nobody's effect.
    GameObject& plain = NewGameObject("No Camera");
    AddScript(plain, RecordingEffect_Class);
    EXPECT_EQ(filters->GetFinalFilters().size(), 1u);
}

TEST_P(ScriptRenderCallbacksGLES, TheEffectGetsTheTexturesScriptObjectsAndItsBlitReachesTheScreen)
{
    MonoBehaviour& effect = AddScript(*m_CameraObject, RecordingEffect_Class);
    m_Camera->SetClearFlags(Camera::kClearSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBA(1.0f, 0.2f, 0.0f, 1.0f));
    Fill(nullptr, ColorRGBA(0, 1, 0, 1));
    ASSERT_TRUE(m_Camera->NeedsIntermediateTexture());
    RenderCamera();
    const std::vector<RecordedRenderCall> calls = CallsOf("OnRenderImage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].self, &effect);
    ASSERT_FALSE(calls[0].firstWasNull);
    EXPECT_NE(dynamic_pptr_cast<RenderTexture>(calls[0].first), nullptr);
    EXPECT_TRUE(calls[0].secondWasNull);  // the screen
    EXPECT_EQ(At(Read(nullptr), 3, 3), effectstest::RGBA(255, 51, 0, 255));
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(ScriptRenderCallbacksGLES, OnRenderObjectStartsFirstAndComesOncePerRenderWhileActive)
{
    GameObject& holder = NewGameObject("Render Object");
    MonoBehaviour& recorder = AddScript(holder, RenderObjectRecorder_Class);
    RecordedRenderCalls().clear();
    RenderCamera();
    ASSERT_EQ(RecordedRenderCalls().size(), 2u);
    EXPECT_EQ(RecordedRenderCalls()[0].what, "Start");
    EXPECT_EQ(RecordedRenderCalls()[1].what, "OnRenderObject");
    EXPECT_EQ(RecordedRenderCalls()[1].self, &recorder);
    EXPECT_EQ(RecordedRenderCalls()[1].first, m_Camera);
    RenderCamera();
    EXPECT_EQ(CallsOf("OnRenderObject").size(), 2u);
    EXPECT_EQ(CallsOf("Start").size(), 1u);

    holder.SetActive(false);
    RenderCamera();
    EXPECT_EQ(CallsOf("OnRenderObject").size(), 2u);
    holder.SetActive(true);
    RenderCamera();
    EXPECT_EQ(CallsOf("OnRenderObject").size(), 3u);
    recorder.SetEnabled(false);
    RenderCamera();
    EXPECT_EQ(CallsOf("OnRenderObject").size(), 3u);
}

// Through the render manager's camera pass: the watcher comes first in the scene, so its
// OnBecameVisible destroys the victim before the victim's notice. The victim's node waits through
// the notices (no OnBecameVisible for it), is gone once the camera is done, and neither the end of
// the frame nor later frames send it OnBecameInvisible; the watcher's own notices go on.
TEST_P(ScriptRenderCallbacksGLES, ARendererDestroyedFromAnothersOnBecameVisibleLeavesAfterTheCameraWithoutNotices)
{
    Vexel::Material* color = MakeMaterial(m_Mapper->FindShader("Unlit/Color"));
    MeshRenderer& watcherRenderer = AddQuadObject("Watcher", color, Vector3f(-2.0f, 0.0f, 5.0f), Vector3f(1.0f, 1.0f, 1.0f));
    MeshRenderer& victimRenderer = AddQuadObject("Victim", color, Vector3f(2.0f, 0.0f, 5.0f), Vector3f(1.0f, 1.0f, 1.0f));
    GameObject& watcherObject = watcherRenderer.GetGameObject();
    GameObject* victimObject = &victimRenderer.GetGameObject();
    const MonoBehaviour& watcher = AddScript(watcherObject, VisibilityRecorder_Class);
    const InstanceID victimScript = AddScript(*victimObject, VisibilityRecorder_Class).GetInstanceID();
    const InstanceID victimID = victimObject->GetInstanceID();
    Renderer::UpdatePendingRenderers(true);
    RendererScene& scene = GetRendererScene();
    ASSERT_EQ(scene.GetRendererCount(), 2u);
    ASSERT_EQ(scene.GetNodes()[0].renderer, &watcherRenderer);
    // The fixture no longer owns the victim: the watcher destroys it.
    m_QuadObjects.erase(std::find(m_QuadObjects.begin(), m_QuadObjects.end(), victimObject));
    VisibilityRecorderVictim() = victimID;

    auto callsBy = [this](const char* what, const Object* self) {
        size_t count = 0;
        for (const RecordedRenderCall& call : CallsOf(what))
            count += call.self == self;
        return count;
    };
    SetCameraPassEntry(&RunCameraPassStage);
    GetRenderManager().RenderCameras(0);
    EXPECT_EQ(VisibilityRecorderVictim(), 0) << "the watcher saw nothing";
    EXPECT_EQ(IDToPointer(victimID), nullptr);
    EXPECT_EQ(IDToPointer(victimScript), nullptr);
    ASSERT_EQ(scene.GetRendererCount(), 1u);
    EXPECT_EQ(scene.GetNodes()[0].renderer, &watcherRenderer);
    EXPECT_EQ(scene.GetNodes()[0].removalPending, 0);
    EXPECT_EQ(callsBy("OnBecameVisible", &watcher), 1u);
    EXPECT_EQ(CallsOf("OnBecameVisible").size(), 1u) << "the victim was told it became visible";

    // The end of the frame, a frame with the watcher in view and one with it out of view.
    scene.NotifyInvisible();
    GetRenderManager().RenderCameras(0);
    scene.NotifyInvisible();
    watcherObject.GetTransform().SetPosition(Vector3f(0.0f, 0.0f, -50.0f));
    GetRenderManager().RenderCameras(0);
    scene.NotifyInvisible();
    SetCameraPassEntry(nullptr);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(CallsOf("OnBecameVisible").size(), 1u);
    EXPECT_EQ(callsBy("OnBecameInvisible", &watcher), 1u);
    EXPECT_EQ(CallsOf("OnBecameInvisible").size(), 1u) << "the destroyed renderer was told it became invisible";
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, ScriptRenderCallbacksGLES, testing::Values(3, 2));
}
