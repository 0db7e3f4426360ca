// The GI output textures: systems of one atlas share one record and its three textures, each
// system's directionality copied at its own offset; a system without an atlas gets no write
// address; an atlas released while outputs point into it logs, keeps its textures and is freed by
// its last user; GI textures and the dynamic cubemap request.
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Lighting/GI/GIDataStore.h"
#include "Runtime/Lighting/GI/GIOutputTextures.h"
#include "Runtime/Lighting/GI/GITextureAdapters.h"
#include "tests/Lighting/GI/GITestSupport.h"

namespace
{
const EnlightenSceneMapping* MappingOfActiveSettings()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? &settings->GetSceneMapping() : nullptr;
}

class GIOutputTextureTest : public GITest
{
protected:
    void TearDown() override
    {
        for (AtlasedSystem* system : m_Systems)
        {
            system->~AtlasedSystem();
            GIKit::KitFree(system);
        }
        m_Systems.clear();
        m_Atlases.ReleaseAll();
        m_Store.Clear();
        GITest::TearDown();
    }

    // A system of the strip loaded into the store and made as the update manager's factory would.
    AtlasedSystem& NewSystem(const Hash128& inputHash, const Hash128& dataKey, int32_t width)
    {
        WriteSystem(dataKey, FloorStrip(inputHash, width));
        EXPECT_TRUE(m_Store.LoadSystemCore(Folder(), dataKey));
        GIAtlasContext context;
        context.atlases = &m_Atlases;
        context.store = &m_Store;
        context.mapping = &MappingOfActiveSettings;
        AtlasedSystem* system = new (GIKit::KitAllocate(sizeof(AtlasedSystem), 16, "AtlasedSystem")) AtlasedSystem(context);
        EXPECT_TRUE(system->Initialise(m_Store.FindSystemData(dataKey)->systemCore, nullptr, nullptr));
        m_Systems.push_back(system);
        return *system;
    }

    static const uint32_t* Texels(Texture2D* texture) { return reinterpret_cast<const uint32_t*>(texture->GetTextureData()->GetData().data()); }

    GIAtlasMap m_Atlases;
    GIDataStore m_Store;
    std::vector<AtlasedSystem*> m_Systems;
};

TEST_F(GIOutputTextureTest, TwoSystemsOfOneAtlasShareItsRecordAndTextures)
{
    NewMappedSettings({{Key(101), Key(1), 0, 0, 0}, {Key(102), Key(2), 0, 4, 2}});
    AtlasedSystem& a = NewSystem(Key(101), Key(1), 4);
    AtlasedSystem& b = NewSystem(Key(102), Key(2), 2);
    for (AtlasedSystem* system : {&a, &b})
        for (int32_t slot : {0, 1})
            ASSERT_NE(system->MakeOutputTexture(slot, 6), nullptr);
    ASSERT_EQ(m_Atlases.size(), 1u);
    GIAtlasRecord* record = a.GetAtlasRecord();
    ASSERT_EQ(record, b.GetAtlasRecord());
    EXPECT_EQ(record->referenceCount.load(), 4);
    Texture2D* textures[3];
    for (int i = 0; i < 3; ++i)
    {
        textures[i] = GetGIAtlasTexture(record, i);
        ASSERT_NE(textures[i], nullptr) << i;
        EXPECT_EQ(textures[i]->GetStoredWidth(), 16);
    }
    EXPECT_EQ(textures[0]->GetName(), std::string("Vexel GI SystemTex RGBM"));
    EXPECT_EQ(textures[2]->GetName(), std::string("Vexel GI SystemTex Directionality"));
    EXPECT_EQ(textures[0]->GetLightmapFormat(), 2);
    EXPECT_EQ(record->dirty[2], 1);
    // The directionality of each system at its own offset.
    for (int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(Texels(textures[2])[x], 0x80808000u + uint32_t(x));
    EXPECT_EQ(Texels(textures[2])[2 * 16 + 4], 0x80808000u);
    EXPECT_EQ(Texels(textures[2])[2 * 16 + 5], 0x80808001u);
    EXPECT_EQ(Texels(textures[2])[2 * 16 + 6], 0u);
    // Slot 1 of b writes into texture [1] at b's rectangle.
    GIKit::IGpuTextureUpdater* updater = b.m_OutputTextures[1]->GetUpdater();
    EXPECT_EQ(updater->GetRowBytes(), 64);
    EXPECT_EQ(updater->GetTargetAddress(), textures[1]->GetTextureData()->GetData().data() + 2 * 64 + 4 * 4);
    // Written outputs mark their textures.
    record->dirty[0] = record->dirty[1] = 0;
    a.m_OutputWritten[1] = true;
    a.OutputsWritten();
    EXPECT_EQ(record->dirty[0], 0);
    EXPECT_EQ(record->dirty[1], 1);
    EXPECT_FALSE(a.m_OutputWritten[1]);
}

TEST_F(GIOutputTextureTest, ASystemWithoutAnAtlasHasNowhereToWrite)
{
    NewMappedSettings({});
    AtlasedSystem& lone = NewSystem(Key(103), Key(3), 4);
    GIKit::IGpuTexture* texture = lone.MakeOutputTexture(0, 6);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetUpdater()->GetTargetAddress(), nullptr);
    EXPECT_EQ(texture->GetUpdater()->GetRowBytes(), 0);
    EXPECT_EQ(lone.GetAtlasRecord(), nullptr);
    EXPECT_EQ(m_Atlases.size(), 0u);

    // A rectangle that leaves its atlas gets no address either (its texels would land outside).
    NewMappedSettings({{Key(104), Key(4), 0, 14, 0}}, 1, 16);
    AtlasedSystem& outside = NewSystem(Key(104), Key(4), 4);
    EXPECT_EQ(outside.MakeOutputTexture(0, 6)->GetUpdater()->GetTargetAddress(), nullptr);
}

TEST_F(GIOutputTextureTest, AnAtlasReleasedInUseWaitsForItsLastOutput)
{
    NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
    AtlasedSystem& a = NewSystem(Key(101), Key(1), 4);
    ASSERT_NE(a.MakeOutputTexture(0, 6), nullptr);
    const InstanceID texture = a.GetAtlasRecord()->textures[0];
    m_Atlases.ReleaseAll();
    EXPECT_EQ(CountLogged("Attempting to release atlas texture that is in use. Cannot release texture."), 1u);
    EXPECT_NE(FindObjectInMemory(texture), nullptr) << "the textures stay while outputs point into them";
    EXPECT_EQ(a.m_OutputTextures[0]->GetUpdater()->GetTargetAddress()[0], 0) << "still writable memory";
    a.~AtlasedSystem();
    GIKit::KitFree(&a);
    m_Systems.clear();
    EXPECT_EQ(FindObjectInMemory(texture), nullptr) << "the last output freed the record and its textures";

    // Unused records go at the per-frame release; used ones stay.
    NewMappedSettings({{Key(105), Key(5), 0, 0, 0}});
    AtlasedSystem& b = NewSystem(Key(105), Key(5), 4);
    b.MakeOutputTexture(0, 6);
    m_Atlases.ReleaseUnused();
    EXPECT_EQ(m_Atlases.size(), 1u);
}

TEST_F(GIOutputTextureTest, GITexturesAndCubemapRequests)
{
    struct Case
    {
        int32_t type;
        int32_t lightmapFormat;
        int32_t storedColorSpace;
        int32_t filter;
    };
    const Case cases[] = {{1, 0, 1, 0}, {2, 2, 0, 0}, {3, 2, 0, 1}, {4, 0, 1, 1}, {7, 0, 1, 0}};
    for (const Case& c : cases)
    {
        Texture2D* texture = MakeGITexture(3, 4, c.type, "t");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetLightmapFormat(), c.lightmapFormat) << c.type;
        EXPECT_EQ(texture->GetStoredColorSpace(), c.storedColorSpace) << c.type;
        EXPECT_EQ(texture->GetSettings().m_FilterMode, c.filter) << c.type;
        EXPECT_EQ(texture->GetHideFlags(), 61);
        Object::DeleteObject(texture);
    }
    EXPECT_EQ(MakeGITexture(-1, 4, 3, "bad"), nullptr);
    Cubemap* cube = MakeGICubemap(16, true);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetName(), std::string("Vexel GI cubemap"));
    Object::DeleteObject(cube);
    VexelGPUTextureAllocator allocator;
    EXPECT_EQ(allocator.AllocateDynamicCubemap(16), nullptr);
    EXPECT_EQ(CountLogged("Error allocating texture for dynamic cubemap."), 0u);
    EXPECT_EQ(allocator.AllocateDynamicCubemap(-3), nullptr);
    EXPECT_EQ(CountLogged("Error allocating texture for dynamic cubemap."), 1u);
}
}
