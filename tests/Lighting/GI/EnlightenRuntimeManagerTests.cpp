// The realtime-GI runtime manager over data written to a folder: a scene without its GI folder
// (the two messages per system, nothing added), a loaded system lit by a point light into its
// published atlas, idle frames that refresh nothing, realtime lightmaps off, the unload of the
// last GI scene, a CPU share that changes the thread count, and the interface's renderer calls.
#include <cstring>
#include <string>
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIInputs.h"
#include "Runtime/Lighting/GI/HLRTThreads.h"
#include "tests/Lighting/GI/GITestSupport.h"
#include "tests/Platform/GIKit/GIKitTestSupport.h"

namespace
{
class EnlightenRuntimeManagerTest : public GITest
{
protected:
    void TearDown() override
    {
        m_Manager.reset();
        GITest::TearDown();
    }
    EnlightenRuntimeManager& MakeManager(int32_t processors = 4)
    {
        m_Manager.reset(new EnlightenRuntimeManager(processors));
        m_Manager->SetSynchronousSteps(true);
        return *m_Manager;
    }
    // The lightmap texel of the atlas at x on row 0, decoded to linear.
    float Brightness(Texture2D& atlas, int32_t x)
    {
        const uint32_t texel = reinterpret_cast<const uint32_t*>(atlas.GetTextureData()->GetData().data())[x];
        float rgb[3];
        GIKitTest::DecodeRGBM(texel, rgb);
        return rgb[0];
    }
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
};

TEST_F(EnlightenRuntimeManagerTest, ASceneWithoutItsGIFolderAddsNoSystem)
{
    NewMappedSettings({{Key(101), Key(1)}, {Key(102), Key(2)}});
    EnlightenRuntimeManager& manager = MakeManager();
    manager.SyncSceneSystems((Folder() + "/GI/Missing").c_str());
    EXPECT_EQ(CountLogged("Failed loading Enlighten system data for hash: 0x"), 2u);
    EXPECT_EQ(CountLogged("Failed loading Enlighten system data for hash: 0x" + Hash128ToString(Key(1))), 1u);
    EXPECT_EQ(CountLogged(". RadiosityData is missing."), 2u);
    EXPECT_EQ(manager.GetSystemsInKit().size(), 0u);
    ASSERT_NE(manager.GetUpdateManager(), nullptr);
    EXPECT_EQ(manager.GetUpdateManager()->GetSystemCount(), 0u);
    EXPECT_EQ(CountLogged("GI output for inputsystem: " + Hash128ToString(Key(101))), 1u) << "its atlas has no output";
}

TEST_F(EnlightenRuntimeManagerTest, APointLightLightsTheSystemsPublishedAtlas)
{
    LightmapSettings& settings = NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
    WriteSystem(Key(1), FloorStrip(Key(101), 8));
    Light& light = NewLight("Point", kLightPoint);
    light.GetGameObject().GetTransform().SetPosition(Vector3f(0, 1, 0));
    light.GetWritableLightData().m_Range = 5.0f;
    light.OnParametersChanged();
    EnlightenRuntimeManager& manager = MakeManager();
    manager.SyncSceneSystems(Folder().c_str());
    ASSERT_EQ(manager.GetSystemsInKit().size(), 1u);
    Texture2D* atlas = manager.GetAtlasTexture(Key(1), 0);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(settings.GetRealtimeTextureIDs(0).lightmap, GetTextureIDOrBlack(atlas));
    EXPECT_EQ(manager.GetPendingMaterialRefreshes().size(), 2u) << "added, then every system queued";

    manager.Update();
    EXPECT_EQ(manager.GetUpdateCount(), 1u);
    EXPECT_EQ(manager.GetGITextureVersion(), 1u);
    EXPECT_EQ(manager.GetLightList().size(), 1u);
    EXPECT_EQ(manager.GetAlbedoIssueCount(), 0u) << "the test device captures no albedo, so nothing is issued";
    EXPECT_EQ(CountLogged("Failed to issue albedo update."), 0u);
    // The floor brightens towards the light; beyond its range it stays black.
    EXPECT_GT(Brightness(*atlas, 0), 0.05f);
    EXPECT_GT(Brightness(*atlas, 0), Brightness(*atlas, 2));
    EXPECT_GT(Brightness(*atlas, 2), Brightness(*atlas, 4));
    EXPECT_EQ(Brightness(*atlas, 6), 0.0f);

    // Moving the light moves the bright patch.
    light.GetGameObject().GetTransform().SetPosition(Vector3f(5, 1, 0));
    manager.Update();
    EXPECT_GT(Brightness(*atlas, 5), Brightness(*atlas, 1));
    EXPECT_EQ(Brightness(*atlas, 0), 0.0f);
    EXPECT_EQ(manager.GetGITextureVersion(), 2u);
}

TEST_F(EnlightenRuntimeManagerTest, IdleFramesRefreshAndCaptureNothing)
{
    NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
    WriteSystem(Key(1), FloorStrip(Key(101), 4));
    EnlightenRuntimeManager& manager = MakeManager();
    manager.SyncSceneSystems(Folder().c_str());
    manager.Update();
    const GIInputCounts after = GetGIInputCounts();
    const uint32_t issues = manager.GetAlbedoIssueCount();
    manager.Update();
    manager.Update();
    EXPECT_EQ(GetGIInputCounts().materialRefreshes, after.materialRefreshes);
    EXPECT_EQ(GetGIInputCounts().environmentCaptures, after.environmentCaptures);
    EXPECT_EQ(manager.GetAlbedoIssueCount(), issues);
    EXPECT_EQ(manager.GetUpdateCount(), 3u);
}

TEST_F(EnlightenRuntimeManagerTest, WithRealtimeLightmapsOffTheUpdateDoesNothing)
{
    LightmapSettings& settings = NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
    settings.m_GISettings.m_EnableRealtimeLightmaps = false;
    WriteSystem(Key(1), FloorStrip(Key(101), 4));
    EnlightenRuntimeManager& manager = MakeManager();
    manager.SyncSceneSystems(Folder().c_str());
    EXPECT_EQ(manager.GetSystemsInKit().size(), 1u) << "the data still loads and the system joins";
    EXPECT_EQ(manager.GetPendingMaterialRefreshes().size(), 1u) << "not queued again";
    EXPECT_FALSE(manager.GetEnvironmentHash().IsValid());
    manager.Update();
    EXPECT_EQ(manager.GetUpdateCount(), 0u);
    EXPECT_EQ(manager.GetPendingMaterialRefreshes().size(), 1u);
}

TEST_F(EnlightenRuntimeManagerTest, UnloadingTheLastGISceneRemovesEverything)
{
    LightmapSettings& settings = NewMappedSettings({{Key(101), Key(1), 0, 0, 0}, {Key(102), Key(2), 0, 8, 0}});
    WriteSystem(Key(1), FloorStrip(Key(101), 4));
    WriteSystem(Key(2), FloorStrip(Key(102), 4));
    EnlightenRuntimeManager& manager = MakeManager();
    manager.SyncSceneSystems(Folder().c_str());
    manager.Update();
    ASSERT_EQ(manager.GetUpdateManager()->GetSystemCount(), 2u);
    settings.m_EnlightenSceneMapping.Clear();
    manager.SyncSceneSystems("");
    EXPECT_EQ(manager.GetUpdateManager()->GetSystemCount(), 0u);
    EXPECT_EQ(manager.GetSystemsInKit().size(), 0u);
    EXPECT_EQ(manager.GetDataStore().GetSystemEntryCount(), 0u);
    EXPECT_TRUE(manager.GetDataStore().GetCommittedSystems().empty());
    manager.Update();
    EXPECT_EQ(manager.GetAtlases().size(), 0u) << "the unused atlas goes at the next frame";
    EXPECT_EQ(settings.GetRealtimeTextureIDs(0).lightmap, 0);
}

TEST_F(EnlightenRuntimeManagerTest, AChangedCPUShareMakesTheWorkersAgain)
{
    LightmapSettings& settings = NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
    WriteSystem(Key(1), FloorStrip(Key(101), 4));
    EnlightenRuntimeManager& manager = MakeManager(4);
    manager.SyncSceneSystems(Folder().c_str());
    manager.Update();
    EXPECT_EQ(manager.GetWorkerThreadCount(), 1);
    settings.m_RuntimeCPUUsage = 100;
    const int32_t refreshes = GetGIInputCounts().materialRefreshes;
    manager.Update();
    EXPECT_EQ(manager.GetWorkerThreadCount(), 4);
    EXPECT_EQ(manager.GetUpdateManager()->GetProperties().threadGroup->GetThreadCount(), 4);
    EXPECT_EQ(manager.GetUpdateManager()->GetSystemCount(), 1u) << "the committed system joins the new manager";
    EXPECT_EQ(GetGIInputCounts().materialRefreshes, refreshes + 1) << "and is refreshed";
    EXPECT_EQ(manager.GetWorkerProperties().mode, 2);
    EXPECT_EQ(manager.GetWorkerProperties().fifth, 0.2f);
}

TEST_F(EnlightenRuntimeManagerTest, RendererCallsNeedAMappingEntry)
{
    LightmapSettings& settings = NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
    WriteSystem(Key(1), FloorStrip(Key(101), 4));
    MeshRenderer& listed = Own(static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking)));
    EnlightenRendererInformation entry;
    entry.renderer = listed.GetInstanceID();
    entry.systemId = 0;
    entry.instanceHash = Key(0x1A);
    settings.m_EnlightenSceneMapping.m_Renderers.push_back(entry);
    settings.m_EnlightenSceneMapping.m_Systems[0].rendererSize = 1;
    settings.m_EnlightenSceneMapping.RebuildRendererLookup();
    EnlightenRuntimeManager& manager = MakeManager();
    IEnlighten& gi = manager;
    EXPECT_FALSE(gi.SetRendererEmission(&listed, ColorRGBA(1, 0, 0, 1))) << "the system's data is not loaded yet";
    manager.SyncSceneSystems(Folder().c_str());
    manager.Update();
    Texture2D* atlas = manager.GetAtlasTexture(Key(1), 0);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(Brightness(*atlas, 1), 0.0f) << "no light, no emission";
    EXPECT_FALSE(gi.SetRendererEmission(nullptr, ColorRGBA(1, 0, 0, 1)));
    EXPECT_FALSE(gi.QueueRendererSystemUpdate(listed.GetInstanceID() + 1000));
    EXPECT_TRUE(gi.SetRendererEmission(&listed, ColorRGBA(1, 0, 0, 1)));
    ASSERT_EQ(manager.GetPendingAlbedoIssues().size(), 1u);
    EXPECT_EQ(manager.GetPendingAlbedoIssues()[0], Key(101));
    const int32_t issues = GetGIInputCounts().albedoIssues;
    manager.Update();
    EXPECT_EQ(GetGIInputCounts().albedoIssues, issues + 1) << "the emission change is issued once";
    EXPECT_NEAR(Brightness(*atlas, 1), 1.0f, 0.05f) << "the dynamic red emission shows without any light";
    manager.Update();
    EXPECT_EQ(GetGIInputCounts().albedoIssues, issues + 1) << "and not again on an idle frame";
    EXPECT_TRUE(gi.QueueRendererSystemUpdate(listed.GetInstanceID()));
    EXPECT_EQ(manager.GetPendingMaterialRefreshes().size(), 1u);
    EXPECT_EQ(EnlightenRuntimeManager::GetGIDataFolder("Levels/Forest.scene"), "Levels/GI/Forest");
}

// The debug textures of a system: type 7 of a system of 10 input points is 3 x 4, named so, its
// first ten texels the points lit by the kit's light, the rest black; type 3 the system's
// rectangle of its atlas; types 1 and 2 its albedo and emission texture data; types not produced
// and a system not in the kit give none. The change hash moves with the output version
// for the output types and not for the albedo, and differs by type and system.
TEST_F(EnlightenRuntimeManagerTest, TheDebugFetchCopiesASystemsTextureOfEachType)
{
    NewMappedSettings({{Key(101), Key(1), 0, 2, 3}});
    WriteSystem(Key(1), FloorStrip(Key(101), 10));
    Light& light = NewLight("Point", kLightPoint);
    light.GetGameObject().GetTransform().SetPosition(Vector3f(1, 1, 0));
    light.GetWritableLightData().m_Range = 5.0f;
    light.OnParametersChanged();
    EnlightenRuntimeManager& manager = MakeManager();
    manager.SyncSceneSystems(Folder().c_str());
    manager.Update();

    Texture2D* lit = manager.FetchDebugTexture(Key(101), kGITextureInputLighting);
    ASSERT_NE(lit, nullptr);
    EXPECT_STREQ(lit->GetName(), "Vexel GI textype:7 (3x4)");
    EXPECT_EQ(lit->GetStoredWidth(), 3);
    EXPECT_EQ(lit->GetStoredHeight(), 4);
    EXPECT_EQ(lit->GetSettings().m_FilterMode, 0) << "point filtered";
    const uint32_t* texels = reinterpret_cast<const uint32_t*>(lit->GetTextureData()->GetData().data());
    int litPoints = 0;
    for (int32_t i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        float colour[4] = {0, 0, 0, 0};
        ColorRGBA32 expected(0, 0, 0, 0);
        if (i < 10)
        {
            ASSERT_TRUE(manager.GetUpdateManager()->GetInputWorkspaceLitDebugPoint(ToKitGuid(Key(101)), i, colour));
            expected = ColorRGBA32(ColorRGBA(colour[0], colour[1], colour[2], 1.0f));
        }
        uint32_t packed;
        std::memcpy(&packed, &expected, 4);
        EXPECT_EQ(texels[i], packed);
        litPoints += i < 10 && colour[0] > 0.0f ? 1 : 0;
    }
    EXPECT_GT(litPoints, 0) << "the light reaches the strip";
    EXPECT_LT(litPoints, 10) << "but not beyond its range";
    Object::DeleteObject(lit);

    Texture2D* atlas = manager.GetAtlasTexture(Key(1), 0);
    Texture2D* output = manager.FetchDebugTexture(Key(101), kGITextureAtlasColor);
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(output, nullptr);
    EXPECT_STREQ(output->GetName(), "Vexel GI textype:3 (10x1)");
    const uint32_t* atlasTexels = reinterpret_cast<const uint32_t*>(atlas->GetTextureData()->GetData().data());
    const uint32_t* copied = reinterpret_cast<const uint32_t*>(output->GetTextureData()->GetData().data());
    for (int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(copied[x], atlasTexels[3 * 16 + 2 + x]) << x;
    EXPECT_NE(copied[0], 0u) << "lit beside the light";
    Object::DeleteObject(output);

    // The albedo and emission the material refresh keeps for the system (the test device captures
    // nothing into them: marked here), at the albedo texture's size.
    RadiosityData* data = manager.GetDataStore().FindSystemData(Key(1));
    ASSERT_NE(data, nullptr);
    int32_t albedoWidth = 0, albedoHeight = 0;
    ASSERT_TRUE(data->GetAlbedoTextureSize(albedoWidth, albedoHeight));
    for (int32_t type : {int32_t(kGITextureAlbedo), int32_t(kGITextureEmission)})
    {
        SCOPED_TRACE(type);
        uint8_t* source = type == kGITextureAlbedo ? data->albedoTextureData : data->emissiveTextureData;
        ASSERT_NE(source, nullptr);
        for (int32_t i = 0; i < albedoWidth * albedoHeight * 4; ++i)
            source[i] = uint8_t(i * 7 + type);
        Texture2D* copy = manager.FetchDebugTexture(Key(101), type);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(std::string(copy->GetName()), "Vexel GI textype:" + std::to_string(type) + " (" + std::to_string(albedoWidth) + "x" +
                                                    std::to_string(albedoHeight) + ")");
        const dynamic_array<uint8_t>& bytes = copy->GetTextureData()->GetData();
        ASSERT_GE(bytes.size(), size_t(albedoWidth * albedoHeight * 4));
        EXPECT_EQ(std::memcmp(bytes.data(), source, size_t(albedoWidth * albedoHeight * 4)), 0);
        Object::DeleteObject(copy);
    }
    for (int32_t type : {int32_t(kGITextureNone), 5, 6, 8, -1})
        EXPECT_EQ(manager.FetchDebugTexture(Key(101), type), nullptr) << "type " << type;
    EXPECT_EQ(manager.FetchDebugTexture(Key(999), kGITextureInputLighting), nullptr);

    const Hash128 outputBefore = manager.GetDebugTextureHash(Key(101), kGITextureAtlasColor);
    const Hash128 albedoBefore = manager.GetDebugTextureHash(Key(101), kGITextureAlbedo);
    EXPECT_NE(outputBefore, manager.GetDebugTextureHash(Key(101), kGITextureInputLighting));
    EXPECT_NE(outputBefore, manager.GetDebugTextureHash(Key(102), kGITextureAtlasColor));
    light.GetGameObject().GetTransform().SetPosition(Vector3f(6, 1, 0));
    manager.Update();
    EXPECT_NE(manager.GetDebugTextureHash(Key(101), kGITextureAtlasColor), outputBefore) << "a new output version";
    EXPECT_EQ(manager.GetDebugTextureHash(Key(101), kGITextureAlbedo), albedoBefore) << "no new albedo issue";
}
}
