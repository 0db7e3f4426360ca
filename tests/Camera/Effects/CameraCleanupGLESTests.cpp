// A camera deleted on Mesa after it rendered into a texture: it leaves no entry in the LOD-group
// manager (which keys its data by the camera's address, which a later camera may take), its target
// texture holds no device surfaces, and nothing it took from the temporary pool is left out.
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
using CameraCleanupGLES = effectstest::EffectsGLES;

TEST_P(CameraCleanupGLES, ADeletedCameraLeavesNoLODEntryAndItsTargetHoldsNoSurfaces)
{
    const bool ownLODManager = GetLODGroupManagerPtr() == nullptr;
    if (ownLODManager)
        CreateLODGroupManager();
    RenderTexture* target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    target->SetDefaultValues();
    m_Objects.push_back(target);
    target->SetWidth(16);
    target->SetHeight(8);
    target->AwakeAfterLoad(4);
    ASSERT_NE(target->EnsureCreated(), nullptr);

    static const char* const kComponents[] = {"Transform", "Camera", nullptr};
    GameObject& gameObject = CreateGameObjectWithHideFlags("Doomed Camera", true, 0, kComponents);
    Camera* camera = gameObject.QueryComponent<Camera>();
    camera->SetTargetTexture(target, target->GetColorSurface(), target->GetDepthSurface());
    camera->SetClearFlags(Camera::kClearSolidColor);
    CullResults results;
    camera->Cull(results);
    camera->Render(results, *GetGlobalShaderState(), nullptr, kRenderFlagSetRenderTarget);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(GetLODGroupManagerPtr()->HasCamera(camera));

    DestroyObjectHighLevel(&gameObject);
    EXPECT_FALSE(GetLODGroupManagerPtr()->HasCamera(camera));
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(GetTemporaryRenderTexturePool()->GetUsedCount(), 0u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    if (ownLODManager)
        DestroyLODGroupManager();
}

INSTANTIATE_TEST_SUITE_P(API, CameraCleanupGLES, testing::Values(3, 2));
}
