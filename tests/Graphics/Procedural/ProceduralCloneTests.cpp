// Clones of procedural materials (a renderer's instance among them) and their first rebuild, which
// gives them outputs of their own; and the reload of every procedural material after the textures
// were unloaded or uploaded again. Materials and textures come from stored forms; a recording
// device shows what reaches the graphics device.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Graphics/Procedural/ProceduralTestSupport.h"

namespace
{
class ProceduralDevice : public GfxDeviceRecording
{
public:
    bool UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t imageVariant, int32_t colorSpace) override
    {
        uploaded.push_back(texture);
        return GfxDeviceRecording::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags,
                                                   imageVariant, colorSpace);
    }
    void DeleteTexture(TextureHandle texture) override
    {
        deleted.push_back(texture);
        GfxDeviceRecording::DeleteTexture(texture);
    }
    std::vector<TextureHandle> uploaded, deleted;
};

class ProceduralCloneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Device);
        m_WasPlaying = IsWorldPlaying;
        IsWorldPlaying = false;
    }
    void TearDown() override
    {
        DeleteObjects();
        SetGfxDevice(m_Previous);
        IsWorldPlaying = m_WasPlaying;
    }
    // Reloading reaches every live material: each case starts without those of the last.
    void DeleteObjects()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = IDToPointer(*it))
                Object::DeleteObject(object);
        m_Objects.clear();
    }

    // A texture from its stored form, awake: with baked pixels it shows them (state 3 on a
    // device), without them the placeholder (state 1). Woken without the device, it keeps its
    // baked pixels and uploads nothing.
    ProceduralTexture* MakeTexture(const char* name, bool baked, int32_t outputType, bool deviceAtLoad = true)
    {
        auto* texture = static_cast<ProceduralTexture*>(Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Objects.push_back(texture->GetInstanceID());
        StoredFullTexture stored;
        stored.name = name;
        stored.outputType = outputType;
        stored.alphaSource = 0;
        stored.lightmapFormat = 2;
        if (!baked)
            stored.bakedData.clear();
        EXPECT_TRUE(ReadStoredForm(*texture, stored));
        if (!deviceAtLoad)
            SetGfxDevice(nullptr);
        texture->AwakeAfterLoad(0);
        SetGfxDevice(&m_Device);
        return texture;
    }

    // A material over the textures, awake. Behaviour 3 binds its outputs without a package; the
    // others are Broken without one, which the rebuild and reload paths below do not look at.
    ProceduralMaterial* MakeSource(int32_t behavior, const std::vector<ProceduralTexture*>& textures, uint32_t flags = 0)
    {
        ProceduralMaterial* material = MakeMaterial();
        m_Objects.push_back(material->GetInstanceID());
        StoredFullMaterial stored;
        stored.loadingBehavior = behavior;
        stored.flags = flags;
        stored.textures.clear();
        for (ProceduralTexture* texture : textures)
            stored.textures.push_back(TextureReference{texture->GetInstanceID()});
        SubstanceInput roughness;
        roughness.name = "roughness";
        roughness.internalType = 0;
        roughness.flags = kSubstanceInputClamp;
        roughness.minimum = 0.0f;
        roughness.maximum = 1.0f;
        roughness.value.scalar[0] = 0.5f;
        stored.inputs.push_back(roughness);
        for (int i = 0; i < 16; ++i)
            reinterpret_cast<uint8_t*>(stored.hash.u64)[i] = uint8_t(i + 1);
        EXPECT_TRUE(ReadStoredForm(*material, stored));
        material->AwakeAfterLoad(0);
        return material;
    }

    ProceduralMaterial* Keep(ProceduralMaterial* material)
    {
        if (material != nullptr)
            m_Objects.push_back(material->GetInstanceID());
        return material;
    }

    static float Roughness(ProceduralMaterial& material) { return material.FindInput("roughness")->value.scalar[0]; }
    static void SetRoughness(ProceduralMaterial& material, float value)
    {
        const float scalars[4] = {value, 0, 0, 0};
        material.SetInputValue("roughness", scalars);
    }
    static ProceduralTexture* Texture(InstanceID id) { return dynamic_pptr_cast<ProceduralTexture>(IDToPointer(id)); }

    ProceduralDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    bool m_WasPlaying = false;
    std::vector<InstanceID> m_Objects;
};
}

TEST_F(ProceduralCloneTest, CloneCopiesTheSourceWithInputsOfItsOwnAndSharesItsOutputs)
{
    ProceduralTexture* diffuse = MakeTexture("Bricks_Diffuse", true, 1);
    ProceduralTexture* normal = MakeTexture("Bricks_Normal", false, 2);
    ProceduralMaterial* source = MakeSource(kProceduralBakeAndDiscard, {diffuse, normal}, kProceduralAnimated | kProceduralSizeAndSeedAsHints |
                                                                                             kProceduralReadable);
    ASSERT_FALSE(source->GetData().Has(kProceduralBroken));
    ProceduralMaterial* clone = Keep(source->Clone());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, source);
    EXPECT_EQ(clone->GetClassID(), ProceduralMaterial::kClassID);
    EXPECT_EQ(clone->GetData().instanceID, clone->GetInstanceID());
    EXPECT_EQ(clone->GetWidth(), 256);
    EXPECT_EQ(clone->GetHeight(), 128);
    EXPECT_FALSE(clone->GetGenerateMipmaps());
    EXPECT_EQ(clone->GetAnimationUpdateRate(), 100);
    EXPECT_EQ(clone->GetLoadingBehavior(), kProceduralBakeAndDiscard);
    EXPECT_EQ(clone->GetData().m_PrototypeName, "Brick wall");
    EXPECT_TRUE(clone->GetData().m_Hash == source->GetData().m_Hash);
    EXPECT_EQ(clone->GetPendingGenerations(), 0);
    // Hints dropped, ClonePending and KeepLinkedDataInPackage set, the rest as the source's.
    EXPECT_EQ(clone->GetFlags(), (source->GetFlags() & ~uint32_t(kProceduralSizeAndSeedAsHints)) | kProceduralClonePending |
                                     kProceduralKeepLinkedDataInPackage);

    // The same outputs, bound to the clone's descriptors; they still belong to the source.
    ASSERT_EQ(clone->GetTextureIDs().size(), 2u);
    ASSERT_EQ(clone->GetData().outputs.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(clone->GetTextureIDs()[i], source->GetTextureIDs()[i]);
        EXPECT_EQ(clone->GetData().outputs[i].textureID, source->GetTextureIDs()[i]);
        EXPECT_EQ(Texture(clone->GetTextureIDs()[i])->GetCachedMaterial(), source);
    }

    // Equal inputs, each material changing only its own.
    EXPECT_EQ(Roughness(*clone), 0.5f);
    SetRoughness(*clone, 0.75f);
    EXPECT_EQ(Roughness(*clone), 0.75f);
    EXPECT_EQ(Roughness(*source), 0.5f);
    SetRoughness(*source, 0.25f);
    EXPECT_EQ(Roughness(*clone), 0.75f);

    // A frozen source's clone is not bound.
    source->GetData().Set(kProceduralFrozen);
    ProceduralMaterial* frozen = Keep(source->Clone());
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->GetData().outputs.empty());
    EXPECT_EQ(frozen->GetTextureIDs().size(), 2u);
}

TEST_F(ProceduralCloneTest, FirstRebuildOfACloneGivesItOutputsOfItsOwn)
{
    ProceduralTexture* diffuse = MakeTexture("Bricks_Diffuse", true, 1);
    ProceduralTexture* normal = MakeTexture("Bricks_Normal", false, 2);
    ASSERT_EQ(diffuse->GetOutputDesc().textureState, uint32_t(ProceduralTexture::kStateBaked));
    ProceduralMaterial* source = MakeSource(kProceduralBakeAndDiscard, {diffuse, normal});
    ProceduralMaterial* clone = Keep(source->Clone());
    ASSERT_NE(clone, nullptr);
    for (SubstanceInput& input : clone->GetData().m_Inputs)
        input.flags &= ~uint32_t(kSubstanceInputDirty);
    clone->GetData().Clear(kProceduralAllOutputsDirty);
    m_Device.uploaded.clear();

    clone->RebuildTextures();
    EXPECT_FALSE(clone->GetData().Has(kProceduralClonePending));
    EXPECT_FALSE(clone->GetData().Has(kProceduralBroken));
    EXPECT_TRUE(clone->GetData().Has(kProceduralAllOutputsDirty));
    EXPECT_NE(clone->GetData().m_Inputs[0].flags & kSubstanceInputDirty, 0u);
    EXPECT_FALSE(clone->GetData().Has(kProceduralGenerationRequested));
    EXPECT_EQ(clone->GetPendingGenerations(), 1);  // the relink request
    // The source keeps its outputs.
    EXPECT_EQ(source->GetTextureIDs()[0], diffuse->GetInstanceID());
    EXPECT_EQ(source->GetTextureIDs()[1], normal->GetInstanceID());

    const ProceduralTexture* sources[] = {diffuse, normal};
    ASSERT_EQ(clone->GetTextureIDs().size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        ProceduralTexture* output = Texture(clone->GetTextureIDs()[i]);
        ASSERT_NE(output, nullptr);
        m_Objects.push_back(output->GetInstanceID());
        EXPECT_NE(output, sources[i]);
        EXPECT_EQ(output->GetCachedMaterial(), clone);
        EXPECT_EQ(output->GetMaterialID(), clone->GetInstanceID());
        EXPECT_STREQ(output->GetName(), sources[i]->GetName());
        EXPECT_EQ(output->GetSourceTextureID(), sources[i]->GetTextureHandle());
        EXPECT_EQ(output->GetLightmapFormat(), sources[i]->GetLightmapFormat());
        EXPECT_EQ(output->GetStoredColorSpace(), sources[i]->GetStoredColorSpace());
        const ProceduralOutputDesc& desc = output->GetOutputDesc();
        EXPECT_EQ(desc.textureID, output->GetInstanceID());
        EXPECT_EQ(desc.outputType, sources[i]->GetOutputDesc().outputType);
        EXPECT_EQ(desc.outputUID, sources[i]->GetOutputDesc().outputUID);
        // It replaces its source in the material's properties once it has content.
        EXPECT_NE(desc.textureFlags & ProceduralTexture::kFlagReplaceSource, 0u);
        EXPECT_EQ(desc.textureFlags & ProceduralTexture::kFlagClearedOnClone, 0u);
        // Until then the device holds its placeholder, whatever the source shows.
        EXPECT_EQ(desc.textureState, uint32_t(ProceduralTexture::kStatePlaceholder));
        EXPECT_NE(desc.textureFlags & ProceduralTexture::kFlagUploaded, 0u);
        // Bound to the clone's descriptors.
        EXPECT_EQ(clone->GetData().outputs[i].textureID, output->GetInstanceID());
    }
    EXPECT_EQ(m_Device.uploaded.size(), 2u);

    // A second rebuild is an ordinary one.
    const std::vector<InstanceID> outputs(clone->GetTextureIDs().begin(), clone->GetTextureIDs().end());
    clone->RebuildTextures();
    EXPECT_EQ(std::vector<InstanceID>(clone->GetTextureIDs().begin(), clone->GetTextureIDs().end()), outputs);
}

TEST_F(ProceduralCloneTest, FinishingAClone)
{
    struct Case
    {
        const char* name;
        int32_t behavior;
        bool playing;
        bool sourceOutputGone;
        bool requested;   // GenerationRequested afterwards
        bool ownOutputs;  // the outputs were replaced
        int32_t pending;
    };
    const Case cases[] = {
        {"on demand", kProceduralOnDemand, false, false, true, true, 1},
        {"on demand, cached", kProceduralOnDemandCached, false, false, true, true, 1},
        {"generated on load", kProceduralGenerateOnLoad, false, false, false, true, 1},
        {"baked and discarded while playing", kProceduralBakeAndDiscard, true, false, false, false, 0},
        {"an output of the source is gone", kProceduralBakeAndDiscard, false, true, false, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProceduralTexture* diffuse = MakeTexture("Diffuse", true, 1);
        ProceduralTexture* normal = MakeTexture("Normal", false, 2);
        ProceduralMaterial* clone = Keep(MakeSource(c.behavior, {diffuse, normal})->Clone());
        ASSERT_NE(clone, nullptr);
        if (c.sourceOutputGone)
            Object::DeleteObject(normal);
        IsWorldPlaying = c.playing;
        clone->FinishClone();
        IsWorldPlaying = false;
        EXPECT_FALSE(clone->GetData().Has(kProceduralClonePending));
        EXPECT_EQ(clone->GetData().Has(kProceduralGenerationRequested), c.requested);
        EXPECT_EQ(clone->GetPendingGenerations(), c.pending);
        ASSERT_EQ(clone->GetTextureIDs().size(), 2u);
        EXPECT_EQ(clone->GetTextureIDs()[0] != diffuse->GetInstanceID(), c.ownOutputs);
        for (InstanceID id : clone->GetTextureIDs())
            m_Objects.push_back(id);
        if (c.sourceOutputGone)
        {
            // No clone of a missing output: the entry is cleared and the material Broken.
            EXPECT_EQ(clone->GetTextureIDs()[1], 0);
            EXPECT_TRUE(clone->GetData().Has(kProceduralBroken));
        }
        DeleteObjects();
    }
}

TEST_F(ProceduralCloneTest, ARenderersInstanceIsAProceduralClone)
{
    ProceduralTexture* diffuse = MakeTexture("Bricks_Diffuse", true, 1);
    ProceduralMaterial* source = MakeSource(kProceduralBakeAndDiscard, {diffuse});
    const InstanceID renderer = 4343;
    Vexel::Material* instance = Vexel::Material::InstantiateForRenderer(source, renderer, true);
    ASSERT_NE(instance, nullptr);
    m_Objects.push_back(instance->GetInstanceID());
    ProceduralMaterial* clone = dynamic_pptr_cast<ProceduralMaterial>(instance);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, source);
    EXPECT_STREQ(clone->GetName(), "Bricks (Instance)");
    EXPECT_EQ(clone->GetOwnerRenderer(), renderer);
    EXPECT_TRUE(clone->GetData().Has(kProceduralClonePending));
    EXPECT_EQ(clone->GetData().m_PrototypeName, "Brick wall");
    EXPECT_EQ(clone->GetTextureIDs()[0], diffuse->GetInstanceID());
    EXPECT_EQ(Roughness(*clone), 0.5f);
    SetRoughness(*clone, 1.0f);
    EXPECT_EQ(Roughness(*source), 0.5f);
    EXPECT_EQ(Vexel::Material::InstantiateForRenderer(clone, renderer, true), clone);
}

TEST_F(ProceduralCloneTest, ReloadingUnloadsAndRegeneratesAsItsFlagsSay)
{
    struct Case
    {
        bool unload, reload;
        bool bakedUnloaded;         // a baked output (state 3) left the device
        int32_t generatedPending;   // pending generations of the generated material with baked pixels
        int32_t placeholderPending; // and of the one whose output shows only the placeholder
        bool keptUploaded;          // behaviour 3 output whose pixels were kept is on the device
    };
    const Case cases[] = {
        {false, false, false, 0, 0, false},
        {true, false, true, 0, 0, false},
        {false, true, false, 1, 1, true},
        {true, true, true, 1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "unload " << c.unload << " reload " << c.reload);
        ProceduralTexture* baked = MakeTexture("Baked", true, 1);
        ProceduralTexture* placeholder = MakeTexture("Placeholder", false, 1);
        ProceduralTexture* discarded = MakeTexture("Discarded", true, 1);
        ProceduralTexture* kept = MakeTexture("Kept", true, 1, false);
        ASSERT_EQ(kept->GetOutputDesc().textureState, uint32_t(ProceduralTexture::kStateNone));

        ProceduralMaterial* generated = MakeSource(kProceduralGenerateOnLoad, {baked});
        ProceduralMaterial* onPlaceholder = MakeSource(kProceduralGenerateOnLoad, {placeholder});
        ProceduralMaterial* bakedAndDiscarded = MakeSource(kProceduralBakeAndDiscard, {discarded});
        ProceduralMaterial* keeping = MakeSource(kProceduralBakeAndDiscard, {kept});
        for (ProceduralMaterial* material : {generated, onPlaceholder, bakedAndDiscarded, keeping})
        {
            material->GetData().Clear(kProceduralAllOutputsDirty);
            material->GetData().m_Inputs[0].flags = 0;
        }
        m_Device.uploaded.clear();
        m_Device.deleted.clear();

        ProceduralMaterial::ReloadAll(c.unload, c.reload);

        for (ProceduralMaterial* material : {generated, onPlaceholder, bakedAndDiscarded, keeping})
            EXPECT_TRUE(material->GetData().Has(kProceduralReloaded));
        for (ProceduralTexture* texture : {baked, discarded})
        {
            EXPECT_EQ(texture->GetOutputDesc().textureState,
                      uint32_t(c.bakedUnloaded ? ProceduralTexture::kStateNone : ProceduralTexture::kStateBaked));
            EXPECT_EQ(texture->GetUploadedParameters().width, c.bakedUnloaded ? 0 : 1);
        }
        std::vector<TextureHandle> unloaded{baked->GetTextureHandle(), discarded->GetTextureHandle()};
        std::sort(unloaded.begin(), unloaded.end());
        std::sort(m_Device.deleted.begin(), m_Device.deleted.end());
        EXPECT_EQ(m_Device.deleted, c.bakedUnloaded ? unloaded : std::vector<TextureHandle>{});
        // A placeholder is never unloaded here.
        EXPECT_EQ(placeholder->GetOutputDesc().textureState, uint32_t(ProceduralTexture::kStatePlaceholder));

        // Regenerated materials have every input and output dirty and one more generation asked.
        EXPECT_EQ(generated->GetPendingGenerations(), c.generatedPending);
        EXPECT_EQ(onPlaceholder->GetPendingGenerations(), c.placeholderPending);
        EXPECT_EQ(generated->GetData().Has(kProceduralAllOutputsDirty), c.generatedPending == 1);
        EXPECT_EQ(generated->GetData().m_Inputs[0].flags == kSubstanceInputDirty, c.generatedPending == 1);
        // Behaviour 3 uploads its outputs again instead: never regenerated.
        for (ProceduralMaterial* material : {bakedAndDiscarded, keeping})
        {
            EXPECT_EQ(material->GetPendingGenerations(), 0);
            EXPECT_FALSE(material->GetData().Has(kProceduralAllOutputsDirty));
        }
        EXPECT_EQ(kept->GetOutputDesc().textureState,
                  uint32_t(c.keptUploaded ? ProceduralTexture::kStateBaked : ProceduralTexture::kStateNone));
        EXPECT_EQ(m_Device.uploaded, c.keptUploaded ? std::vector<TextureHandle>{kept->GetTextureHandle()} : std::vector<TextureHandle>{});
        DeleteObjects();
    }
}

TEST_F(ProceduralCloneTest, ReloadingFinishesAPendingClone)
{
    ProceduralTexture* baked = MakeTexture("Baked", true, 1);
    ProceduralMaterial* clone = Keep(MakeSource(kProceduralGenerateOnLoad, {baked})->Clone());
    ASSERT_NE(clone, nullptr);
    ProceduralMaterial::ReloadAll(false, true);
    EXPECT_FALSE(clone->GetData().Has(kProceduralClonePending));
    EXPECT_TRUE(clone->GetData().Has(kProceduralReloaded));
    ASSERT_NE(clone->GetTextureIDs()[0], baked->GetInstanceID());
    m_Objects.push_back(clone->GetTextureIDs()[0]);
    EXPECT_EQ(clone->GetPendingGenerations(), 1);
}
