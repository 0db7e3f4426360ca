// The render loop driver on the recording device: the opaque and transparent lists from the cull
// results (queues, shadows-only renderers, replacement shaders, sort keys), the wireframe setting
// kept across Run, the built-in texture slots, and the camera's table filled by the installation.
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
std::vector<int32_t> Slots(const RenderObjectDataList& list)
{
    std::vector<int32_t> slots;
    for (const RenderObjectData& object : list)
        slots.push_back(object.materialIndex);
    return slots;
}

TEST_F(RenderLoopTest, QueuesSplitAtTwentyFiveHundredAndShadowsOnlyRenderersAreLeftOut)
{
    Shader* shader = MakeShader(ShaderText("Test/Unlit", "", {""}));
    struct Case
    {
        int32_t queue;
        uint8_t castShadows;
        size_t opaque, transparent;
    };
    const Case cases[] = {
        {2500, kShadowCastingOn, 1, 0},
        {2501, kShadowCastingOn, 0, 1},
        {-1, kShadowCastingOff, 1, 0},  // the shader's queue, 2000
        {3000, kShadowCastingShadowsOnly, 0, 0},
        {2000, kShadowCastingShadowsOnly, 0, 0},
    };
    for (const Case& c : cases)
    {
        m_Results = std::make_unique<CullResults>();
        LoggingRenderer& renderer = AddVisible("r", {MakeMaterial(shader, c.queue)}, Vector3f(0, 0, 5));
        renderer.m_CastShadows = c.castShadows;
        m_Loop->cullResults = m_Results.get();
        m_Loop->PrepareCameraData(false, false);
        m_Loop->BuildObjectLists(nullptr, -1);
        EXPECT_EQ(m_Loop->opaqueObjects.size(), c.opaque) << c.queue;
        EXPECT_EQ(m_Loop->transparentObjects.size(), c.transparent) << c.queue;
        for (const RenderObjectDataList* list : {&m_Loop->opaqueObjects, &m_Loop->transparentObjects})
            for (const RenderObjectData& object : *list)
                EXPECT_EQ(object.queue, c.queue < 0 ? 2000 : c.queue);
    }
    m_Loop->cullResults = nullptr;
}

TEST_F(RenderLoopTest, EntriesCarryTheirKeys)
{
    Shader* shader = MakeShader(ShaderText("Test/Unlit", "", {""}));
    Material* material = MakeMaterial(shader);
    LoggingRenderer& renderer = AddVisible("r", {material, nullptr}, Vector3f(3, 0, 4));
    renderer.m_LightmapIndex = 7;
    renderer.m_SortingKey = MakeRendererSortingKey(1, -2);
    m_Results->visibleRenderers[0].transform.transformType = 4;  // mirrored
    m_Loop->cullResults = m_Results.get();
    m_Loop->PrepareCameraData(false, false);
    m_Loop->BuildObjectLists(nullptr, -1);
    m_Loop->cullResults = nullptr;
    ASSERT_EQ(m_Loop->opaqueObjects.size(), 2u);
    const RenderObjectData& first = m_Loop->opaqueObjects[0];
    EXPECT_EQ(first.material, material);
    EXPECT_EQ(first.shader, shader);
    EXPECT_FLOAT_EQ(first.distanceKey, -25.0f);  // minus the squared distance
    EXPECT_FLOAT_EQ(first.depthKey, 4.0f);
    EXPECT_EQ(first.GetSubShaderIndex(), -1);
    EXPECT_TRUE(first.IsMirrored());
    EXPECT_EQ(first.lightmapIndices & 0xFFFF, 7);
    EXPECT_EQ(first.sortingKey, MakeRendererSortingKey(1, -2));
    EXPECT_EQ(first.visibleNode, &m_Results->visibleRenderers[0]);
    // The empty slot draws with the default material.
    EXPECT_EQ(m_Loop->opaqueObjects[1].material, Material::GetDefault());
    EXPECT_EQ(m_Loop->opaqueObjects[1].materialIndex, 1);
}

TEST_F(RenderLoopTest, AReplacementShaderLeavesOutOnlyTheSlotsWithoutAMatchingSubShader)
{
    Shader* opaque = MakeShader(ShaderText("Test/Opaque", "\"RenderType\" = \"Opaque\"", {""}));
    Shader* cutout = MakeShader(ShaderText("Test/Cutout", "\"RenderType\" = \"Cutout\"", {""}));
    Shader* untagged = MakeShader(ShaderText("Test/Untagged", "", {""}));
    Shader* replacement = MakeShader("Shader \"Test/Replacement\" {\n"
                                     "  SubShader {\n    Tags { \"RenderType\" = \"Transparent\" }\n    Pass {\n" +
                                     SupportedPrograms() +
                                     "    }\n  }\n"
                                     "  SubShader {\n    Tags { \"RenderType\" = \"Opaque\" \"Queue\" = \"Transparent\" }\n    Pass {\n" +
                                     SupportedPrograms() + "    }\n  }\n}\n");
    Material* overridden = MakeMaterial(cutout);
    overridden->SetTagOverride(GetShaderTagID("RenderType"), GetShaderTagID("Opaque"));
    AddVisible("r", {MakeMaterial(opaque), MakeMaterial(cutout), MakeMaterial(untagged), overridden, MakeMaterial(opaque, 1000)},
               Vector3f(0, 0, 5));
    m_Loop->cullResults = m_Results.get();
    m_Loop->PrepareCameraData(false, true);
    m_Loop->BuildObjectLists(replacement, GetShaderTagID("RenderType"));
    m_Loop->cullResults = nullptr;
    // Slots 1 (no matching value) and 2 (no value) are left out; the others draw the second
    // subshader of the replacement, in its queue unless the material has its own.
    EXPECT_EQ(Slots(m_Loop->transparentObjects), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(Slots(m_Loop->opaqueObjects), (std::vector<int32_t>{4}));
    for (const RenderObjectDataList* list : {&m_Loop->opaqueObjects, &m_Loop->transparentObjects})
        for (const RenderObjectData& object : *list)
        {
            EXPECT_EQ(object.shader, replacement);
            EXPECT_EQ(object.GetSubShaderIndex(), 1);
        }
    EXPECT_EQ(m_Loop->transparentObjects[0].queue, 3000);
    EXPECT_EQ(m_Loop->opaqueObjects[0].queue, 1000);

    // Without a tag every material takes the replacement's first subshader.
    m_Loop->cullResults = m_Results.get();
    m_Loop->PrepareCameraData(false, true);
    m_Loop->BuildObjectLists(replacement, -1);
    m_Loop->cullResults = nullptr;
    EXPECT_EQ(m_Loop->opaqueObjects.size() + m_Loop->transparentObjects.size(), 5u);
}

TEST_F(RenderLoopTest, TheWireframeSettingAfterRunEqualsTheOneBefore)
{
    Shader* shader = MakeShader(ShaderText("Test/Unlit", "", {""}));
    LoggingRenderer& renderer = AddVisible("r", {MakeMaterial(shader)}, Vector3f(0, 0, 5));
    // A draw that flips the setting.
    renderer.onRender = [this]() { m_Device.SetWireframe(!m_Device.GetWireframe()); };
    for (bool wireframe : {false, true})
    {
        m_Draws.clear();
        m_Device.SetWireframe(wireframe);
        Run();
        EXPECT_EQ(m_Draws.size(), 1u);
        EXPECT_EQ(m_Device.GetWireframe(), wireframe);
        EXPECT_EQ(m_Loop->cullResults, nullptr);
    }
}

TEST_F(RenderLoopTest, SortOrthographicFollowsTheCamera)
{
    m_Loop->PrepareCameraData(false, false);
    EXPECT_FALSE(m_Loop->sortOrthographic);
    m_Camera->SetOrthographic(true);
    m_Loop->PrepareCameraData(true, false);
    EXPECT_TRUE(m_Loop->sortOrthographic);
    EXPECT_TRUE(m_Loop->skipQueueRenderables);
    const Rectf viewport = m_Camera->GetScreenViewportRect();
    EXPECT_EQ(m_Loop->renderRect.width, viewport.width);
    EXPECT_EQ(m_Loop->renderRect.height, viewport.height);
}

TEST_F(RenderLoopTest, BuiltinTextureSlotsHoldPoolTexturesUntilReleased)
{
    CreateTemporaryRenderTexturePool();
    TempRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    GetGraphicsCaps().hasRenderTextures = true;
    RenderTexture* texture = pool.GetTempBuffer(16, 16, 0, 0, kTempBufferScriptOwned, 0, 1);
    ASSERT_NE(texture, nullptr);
    m_Loop->SetBuiltinTexture(kBuiltinTextureDepthNormals, texture);
    m_Loop->SetBuiltinTexture(kBuiltinTextureCurrentActive, texture);  // never stored
    m_Loop->SetBuiltinTexture(15, texture);                             // outside the slots
    m_Loop->SetBuiltinTexture(-1, texture);
    EXPECT_EQ(m_Loop->GetBuiltinTexture(kBuiltinTextureDepthNormals), texture);
    EXPECT_EQ(m_Loop->GetBuiltinTexture(kBuiltinTextureCurrentActive), RenderTexture::GetActive());
    EXPECT_EQ(m_Loop->GetBuiltinTexture(15), nullptr);
    EXPECT_EQ(m_Loop->GetBuiltinTexture(-3), nullptr);
    m_Loop->ReleaseBuiltinTextures();
    EXPECT_EQ(m_Loop->GetBuiltinTexture(kBuiltinTextureDepthNormals), nullptr);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    DestroyAllTemporaryRenderTextures();
    DestroyTemporaryRenderTexturePool();
}

TEST_F(RenderLoopTest, TheInstallationFillsTheCamerasTable)
{
    EXPECT_EQ(GetCameraRenderLoopFunctions(), nullptr);
    InstallCameraRenderLoop();
    const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions();
    ASSERT_NE(functions, nullptr);
    RenderLoop* loop = functions->create(*m_Camera);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->camera, m_Camera);
    EXPECT_EQ(loop->owner, loop);
    EXPECT_TRUE(loop->opaqueObjects.empty() && loop->transparentObjects.empty());
    EXPECT_EQ(functions->getBuiltinTexture(*loop, kBuiltinTextureGBuffer0), nullptr);

    Shader* shader = MakeShader(ShaderText("Test/Unlit", "", {""}));
    AddVisible("r", {MakeMaterial(shader)}, Vector3f(0, 0, 5));
    functions->run(*loop, kRenderLoopForward, *m_Results, nullptr, false);
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"r"});
    functions->releaseBuiltinTextures(*loop);
    functions->destroy(loop);
    functions->destroy(nullptr);
    UninstallCameraRenderLoop();
    EXPECT_EQ(GetCameraRenderLoopFunctions(), nullptr);
}
}
