// Projector: the queue it joins the render manager at, the repairs of its numbers, older data's
// renamed fields, the renderers it draws over (inside its frustum, not on ignored layers, pass by
// pass, without the slots whose shader ignores projectors) and its script material.
#include <gtest/gtest.h>
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/ProjectorTransfer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "ScriptApi/Rendering/Projector.h"
#include "tests/Camera/CameraScriptRuntime.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"
#include "tests/Common/StoredFormReader.h"

namespace
{
// A projector stored before the fields were renamed.
struct OldProjectorRecord
{
    float nearClip = 0.0f;
    float farClip = 0.015f;
    bool orthographic = true;
    float size = 3.5f;
    static const char* GetTypeString() { return "Projector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(nearClip, "m_NearClipPlane");
        transfer.Transfer(farClip, "m_FarClipPlane");
        transfer.Transfer(orthographic, "m_IsOrthoGraphic");
        transfer.Align();
        transfer.Transfer(size, "m_OrthoGraphicSize");
    }
};

// A projector stored with only the layers it ignores, as a version-1 "BitField".
struct OldIgnoreMaskBits
{
    uint32_t bits = 0x20u;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(bits, "m_Bits", TransferMetaFlags(0x400001));
    }
};
struct OldIgnoreLayersRecord
{
    OldIgnoreMaskBits mask;
    static const char* GetTypeString() { return "Projector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(mask, "m_IgnoreLayers");
    }
};

class ProjectorTest : public RenderLoopTest
{
protected:
    Projector& NewProjector(Material* material = nullptr, bool enabled = true)
    {
        static const char* const kComponents[] = {"Transform", "Projector", nullptr};
        GameObject& go = CreateGameObjectWithHideFlags("Projector", true, 0, kComponents);
        m_ProjectorObjects.push_back(&go);
        Projector& projector = *static_cast<Projector*>(go.FindComponentByClassID(Projector::kClassID));
        projector.SetEnabled(false);
        projector.SetMaterialID(material != nullptr ? material->GetInstanceID() : 0);
        projector.SetEnabled(enabled);
        return projector;
    }
    Projector& NewBareProjector()
    {
        Projector* projector = static_cast<Projector*>(Object::Produce(Projector::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Assets.push_back(projector);
        projector->SetDefaultValues();
        return *projector;
    }
    void TearDown() override
    {
        for (GameObject* go : m_ProjectorObjects)
            DestroyObjectHighLevel(go);
        m_ProjectorObjects.clear();
        RenderLoopTest::TearDown();
    }
    bool IsRegisteredAt(const Projector& projector, int32_t queue) const
    {
        const auto range = GetRenderManager().GetCustomRenderables().equal_range(queue);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == &projector)
                return true;
        return false;
    }
    void Draw(Projector& projector)
    {
        ShaderPropertySheet properties(kMemTempAlloc);
        projector.RenderRenderable(m_Camera->GetInstanceID(), *m_Results, properties);
    }

    std::vector<GameObject*> m_ProjectorObjects;
};

TEST_F(ProjectorTest, ItJoinsAtItsMaterialsQueueWithOpaqueMovedAfterTheOpaqueGeometry)
{
    Shader* shader = MakeShader(ShaderText("Test/Projected", "", {""}));
    struct Case { const char* name; int32_t materialQueue; bool material; int32_t expected; };
    const Case cases[] = {
        {"opaque", 2000, true, 2501},
        {"transparent", 3000, true, 3000},
        {"just after opaque", 2001, true, 2001},
        {"no material", 0, false, 2501},
    };
    for (const Case& c : cases)
    {
        Projector& projector = NewProjector(c.material ? MakeMaterial(shader, c.materialQueue) : nullptr);
        EXPECT_EQ(projector.GetRegisteredQueue(), c.expected) << c.name;
        EXPECT_TRUE(IsRegisteredAt(projector, c.expected)) << c.name;
        // Another material later keeps the queue.
        projector.SetMaterialID(MakeMaterial(shader, 3500)->GetInstanceID());
        EXPECT_TRUE(IsRegisteredAt(projector, c.expected)) << c.name;
        projector.SetEnabled(false);
        EXPECT_FALSE(IsRegisteredAt(projector, c.expected)) << c.name;
    }
}

TEST_F(ProjectorTest, ConsistencyRepairsTheNumbers)
{
    struct Case { const char* name; bool ortho; float near, far, fov; float expectNear, expectFar, expectFov; };
    const Case cases[] = {
        {"perspective near 0", false, 0.0f, 0.015f, 60.0f, 0.01f, 0.02f, 60.0f},
        {"perspective far kept", false, 0.0f, 50.0f, 60.0f, 0.01f, 50.0f, 60.0f},
        {"orthographic equal", true, 5.0f, 5.0f, 60.0f, 5.0f, 5.01f, 60.0f},
        {"orthographic far below", true, 5.0f, 4.995f, 60.0f, 5.0f, 4.99f, 60.0f},
        {"field of view 0", false, 1.0f, 10.0f, 0.0f, 1.0f, 10.0f, 1e-8f},
        {"field of view -1e-9", false, 1.0f, 10.0f, -1e-9f, 1.0f, 10.0f, -1e-8f},
    };
    for (const Case& c : cases)
    {
        Projector& projector = NewBareProjector();
        projector.m_Orthographic = c.ortho;
        projector.m_NearClipPlane = c.near;
        projector.m_FarClipPlane = c.far;
        projector.m_FieldOfView = c.fov;
        projector.m_AspectRatio = 0.0f;
        projector.CheckConsistency();
        EXPECT_FLOAT_EQ(projector.m_NearClipPlane, c.expectNear) << c.name;
        EXPECT_FLOAT_EQ(projector.m_FarClipPlane, c.expectFar) << c.name;
        EXPECT_EQ(projector.m_FieldOfView, c.expectFov) << c.name;
        EXPECT_EQ(projector.m_AspectRatio, 1e-8f) << c.name;
    }
}

TEST_F(ProjectorTest, OlderDataFillsTheRenamedFields)
{
    OldProjectorRecord old;
    Projector& projector = NewBareProjector();
    ASSERT_TRUE(ReadStoredForm(projector, old));
    EXPECT_TRUE(projector.m_Orthographic);
    EXPECT_EQ(projector.m_OrthographicSize, 3.5f);
    // As a perspective projector the same numbers are repaired on load.
    old.orthographic = false;
    Projector& perspective = NewBareProjector();
    ASSERT_TRUE(ReadStoredForm(perspective, old));
    perspective.CheckConsistency();
    EXPECT_FLOAT_EQ(perspective.m_NearClipPlane, 0.01f);
    EXPECT_FLOAT_EQ(perspective.m_FarClipPlane, 0.02f);
}

// The ignored layers share the layer mask's stored form, and its widening of version-1 data.
TEST_F(ProjectorTest, AVersionOneIgnoreMaskWithBitFiveSetIgnoresTheUpperLayersToo)
{
    OldIgnoreLayersRecord old;
    Projector& projector = NewBareProjector();
    ASSERT_TRUE(ReadStoredForm(projector, old));
    EXPECT_EQ(projector.m_IgnoreLayers, 0xFFFF0020u);
}

TEST_F(ProjectorTest, ItDrawsTheVisibleRenderersInsideItsFrustumPassByPass)
{
    Shader* projected = MakeShader(ShaderText("Test/TwoPasses", "", {"", ""}));
    Shader* ignoring = MakeShader(ShaderText("Test/IgnoresProjectors", "\"IgnoreProjector\" = \"True\"", {""}));
    Material* plain = MakeMaterial(MakeShader(ShaderText("Test/Plain", "", {""})));
    Projector& projector = NewProjector(MakeMaterial(projected));
    // The projector at the origin looks along +z.
    AddVisible("inside", {plain, MakeMaterial(ignoring), plain}, Vector3f(0, 0, 5));
    AddVisible("behind", {plain}, Vector3f(0, 0, -5));
    AddVisible("aside", {plain}, Vector3f(40, 0, 5));
    AddVisible("far", {plain}, Vector3f(0, 0, 150));
    Draw(projector);
    EXPECT_EQ(m_Draws, (std::vector<DrawRecord>{{"inside", 0}, {"inside", 2}, {"inside", 0}, {"inside", 2}}));

    // Ignored layers, a replacement shader and a camera that does not see the projector's layer.
    m_Draws.clear();
    projector.m_IgnoreLayers = 1u << 0;
    Draw(projector);
    EXPECT_TRUE(m_Draws.empty());
    projector.m_IgnoreLayers = 0;
    m_Results->replacementShader = projected;
    Draw(projector);
    EXPECT_TRUE(m_Draws.empty());
    m_Results->replacementShader = nullptr;
    projector.GetGameObject().SetLayer(5);
    m_Camera->SetCullingMask(~(1u << 5));
    Draw(projector);
    EXPECT_TRUE(m_Draws.empty());
}

TEST_F(ProjectorTest, TheMatricesMapTheFrustumToTextureDepthAndClipRanges)
{
    Projector& projector = NewBareProjector();
    projector.m_NearClipPlane = 2.0f;
    projector.m_FarClipPlane = 10.0f;
    const ProjectorMatrices m = projector.ComputeMatrices();
    // The centre of the far plane projects to the texture's centre; z / far and (z - near) / range.
    const Vector3f farCentre(0.0f, 0.0f, 10.0f);
    const Vector4f t = m.texture.MultiplyVector4(Vector4f(farCentre.x, farCentre.y, farCentre.z, 1.0f));
    EXPECT_NEAR(t.x / t.w, 0.5f, 1e-5f);
    EXPECT_NEAR(t.y / t.w, 0.5f, 1e-5f);
    EXPECT_NEAR(m.distance.MultiplyPoint3(Vector3f(0, 0, 5)).x, 0.5f, 1e-6f);
    EXPECT_NEAR(m.clip.MultiplyPoint3(Vector3f(0, 0, 6)).x, 0.5f, 1e-6f);
}

class ProjectorScriptTest : public ProjectorTest
{
protected:
    static void SetUpTestSuite()
    {
        ProjectorTest::SetUpTestSuite();
        ASSERT_TRUE(StartCameraTestsScriptRuntime());
        RegisterCameraInternalCalls();
    }
};

TEST_F(ProjectorScriptTest, AScriptSetsAndClearsTheMaterial)
{
    Projector& projector = NewProjector();
    auto* managed = reinterpret_cast<VexelEngine::Projector_Instance*>(GetManagedWrapper(&projector));
    ASSERT_NE(managed, nullptr);
    EXPECT_EQ(VexelEngine::Projector_get_material(managed, nullptr), nullptr);
    Material* material = MakeMaterial(MakeShader(ShaderText("Test/Scripted", "", {""})));
    auto* wrapper = reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(material));
    VexelEngine::Projector_set_material(managed, wrapper, nullptr);
    EXPECT_EQ(projector.GetMaterial(), material);
    EXPECT_EQ(VexelEngine::Projector_get_material(managed, nullptr), wrapper);
    VexelEngine::Projector_set_material(managed, nullptr, nullptr);
    EXPECT_EQ(projector.GetMaterialID(), 0);
    EXPECT_EQ(VexelEngine::Projector_get_material(managed, nullptr), nullptr);
}
}
