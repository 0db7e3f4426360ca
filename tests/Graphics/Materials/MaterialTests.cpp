// The material over shaders made from text: building from the shader's defaults and the saved
// values, the property, queue, keyword, tag and instance operations, the shared data's
// copy-on-write and hashes, and the serialized form written and read back.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/MaterialTransfer.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "tests/Graphics/ShaderTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

using Vexel::Material;

namespace
{
const char kPrograms[] =
    "      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n";

// Two passes: a plain one and a shadow caster whose culling reads "_Cull".
std::string TestShaderText()
{
    return std::string("Shader \"Test/Material\" {\n"
                       "  Properties {\n"
                       "    _Color (\"Colour\", Color) = (1, 0.5, 0.25, 1)\n"
                       "    _Gloss (\"Gloss\", Float) = 0.5\n"
                       "    _Cull (\"Cull\", Float) = 2\n"
                       "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
                       "  }\n"
                       "  SubShader {\n"
                       "    Tags { \"RenderType\" = \"Opaque\" }\n"
                       "    Pass {\n") +
           kPrograms +
           "    }\n"
           "    Pass {\n"
           "      Tags { \"LightMode\" = \"ShadowCaster\" }\n"
           "      Cull [_Cull]\n" +
           kPrograms + "    }\n  }\n}\n";
}

class MaterialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Resources.WriteAndLoad());
        m_Shader = m_Resources.FromText(TestShaderText());
        ASSERT_NE(m_Shader, nullptr);
        ASSERT_TRUE(m_Shader->IsSupported());
    }
    void TearDown() override
    {
        for (Object* object : m_Materials)
            Object::DeleteObject(object);
        Material::CleanupClass();
    }
    Material* Make(Shader* shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Materials.push_back(material);
        return material;
    }
    Material* Keep(Material* material)
    {
        m_Materials.push_back(material);
        return material;
    }
    static int32_t ID(const char* name) { return PropertyNameToID(name); }

    ShaderTestDevice m_Device{kGfxRendererNone};
    BuiltinShaderResources m_Resources;
    Shader* m_Shader = nullptr;
    std::vector<Object*> m_Materials;
};

std::vector<uint8_t> Write(Material& material)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        MemoryCacheWriter cache(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cache);
        EXPECT_TRUE(TransferObject(material, writer));
        writer.CompleteWriting();
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// False when the reader ran past the bytes.
bool Read(Material& material, const std::vector<uint8_t>& data)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data.data(), data.data() + data.size());
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    TransferObject(material, reader);
    return !reader.IsOutOfBounds();
}
}

TEST_F(MaterialTest, BuildsFromTheShadersDefaultsAndMissingPropertiesAreNeutral)
{
    Material* material = Make(m_Shader);
    EXPECT_STREQ(material->GetName(), "Test/Material");
    EXPECT_TRUE(material->GetSharedMaterialData().IsBuilt());
    EXPECT_FLOAT_EQ(material->GetFloat(ID("_Gloss")), 0.5f);
    const ColorRGBA color = material->GetColor(ID("_Color"));
    EXPECT_FLOAT_EQ(color.g, 0.5f);
    EXPECT_TRUE(material->HasProperty(ID("_MainTex")));
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(ID("_Gloss")), 1u);
    EXPECT_EQ(material->GetSavedProperties().m_TexEnvs.count(ID("_MainTex")), 1u);
    // Nothing of an id the material does not have.
    const int32_t missing = ID("_NotThere");
    EXPECT_EQ(material->GetFloat(missing), 0.0f);
    const ColorRGBA none = material->GetColor(missing);
    EXPECT_EQ(none.r + none.g + none.b + none.a, 0.0f);
    EXPECT_EQ(material->GetTexture(missing), nullptr);
    const Vector4f st = material->GetTextureScaleAndOffset(missing);
    EXPECT_EQ(st.x, 1.0f);
    EXPECT_EQ(st.y, 1.0f);
    EXPECT_EQ(st.z, 0.0f);
    EXPECT_EQ(st.w, 0.0f);
    EXPECT_FALSE(material->HasProperty(missing));
}

TEST_F(MaterialTest, QueueOverridesAndShaderChanges)
{
    Material* material = Make(m_Shader);
    struct Step
    {
        const char* what;
        void (*apply)(Material&, Shader*);
        int32_t queue;
    } const steps[] = {
        {"the shader's", [](Material&, Shader*) {}, 2000},
        {"custom 3000", [](Material& m, Shader*) { m.SetCustomRenderQueue(3000); }, 3000},
        {"SetShader restores -1", [](Material& m, Shader* s) { m.SetShader(s); }, 2000},
    };
    for (const Step& step : steps)
    {
        step.apply(*material, m_Shader);
        EXPECT_EQ(material->GetActualRenderQueue(), step.queue) << step.what;
    }
    EXPECT_EQ(material->GetCustomRenderQueue(), -1);
}

TEST_F(MaterialTest, UndeclaredFloatLivesOnlyInTheSheetUntilTheNextBuild)
{
    Material* material = Make(m_Shader);
    const int32_t undeclared = ID("_Undeclared");
    material->SetFloat(undeclared, 4.0f);
    EXPECT_EQ(material->GetFloat(undeclared), 4.0f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(undeclared), 0u);
    material->SetFloat(ID("_Gloss"), 0.75f);
    material->SetShader(m_Shader);
    EXPECT_EQ(material->GetFloat(undeclared), 0.0f);
    EXPECT_EQ(material->GetFloat(ID("_Gloss")), 0.75f);
    // Never written.
    Material* read = Keep(Material::CreateMaterial(m_Shader, 0));
    ASSERT_TRUE(Read(*read, Write(*material)));
    EXPECT_EQ(read->GetSavedProperties().m_Floats.count(undeclared), 0u);
    EXPECT_EQ(read->GetSavedProperties().m_Floats.at(ID("_Gloss")), 0.75f);
}

TEST_F(MaterialTest, KeywordsInEitherOrderGiveOneStringAndTagOverridesWin)
{
    Material* a = Make(m_Shader);
    Material* b = Make(m_Shader);
    a->EnableKeyword("VEXEL_B_ON");
    a->EnableKeyword("VEXEL_A_ON");
    b->EnableKeyword("VEXEL_A_ON");
    b->EnableKeyword("VEXEL_B_ON");
    EXPECT_EQ(a->GetShaderKeywordsString(), "VEXEL_A_ON VEXEL_B_ON");
    EXPECT_EQ(a->GetShaderKeywordsString(), b->GetShaderKeywordsString());
    a->EnableKeyword("VEXEL_A_ON");
    EXPECT_EQ(a->GetShaderKeywordsString(), "VEXEL_A_ON VEXEL_B_ON");
    a->DisableKeyword("VEXEL_B_ON");
    EXPECT_EQ(a->GetShaderKeywords(), std::vector<std::string>{"VEXEL_A_ON"});

    EXPECT_EQ(a->GetTag("RenderType", false, "none"), "Opaque");
    EXPECT_EQ(a->GetTag("VexelUnknownTag", false, "none"), "none");
    a->SetTagOverride(GetShaderTagID("RenderType"), GetShaderTagID("Transparent"));
    EXPECT_EQ(a->GetTag("RenderType", false, "none"), "Transparent");
    EXPECT_EQ(a->GetTagOverride(GetShaderTagID("RenderType")), GetShaderTagID("Transparent"));
}

TEST_F(MaterialTest, InstanceForARendererIsNamedAndReused)
{
    Material* shared = Make(m_Shader);
    shared->SetFloat(ID("_Gloss"), 0.25f);
    const InstanceID renderer = 4242;
    Material* instance = Keep(Material::InstantiateForRenderer(shared, renderer, true));
    ASSERT_NE(instance, shared);
    EXPECT_STREQ(instance->GetName(), "Test/Material (Instance)");
    EXPECT_EQ(instance->GetOwnerRenderer(), renderer);
    EXPECT_EQ(instance->GetShaderInstanceID(), shared->GetShaderInstanceID());
    EXPECT_EQ(instance->GetFloat(ID("_Gloss")), 0.25f);
    EXPECT_EQ(Material::InstantiateForRenderer(instance, renderer, true), instance);
    // The copy is its own: changing it leaves the source alone.
    instance->SetFloat(ID("_Gloss"), 0.9f);
    EXPECT_EQ(shared->GetFloat(ID("_Gloss")), 0.25f);
}

TEST_F(MaterialTest, MissingShaderUsesTheErrorShaderAndKeepsHashesZero)
{
    Material* material = Make(nullptr);
    EXPECT_EQ(material->GetShader(), Shader::GetDefault());
    EXPECT_TRUE(material->GetSharedMaterialData().IsBuilt());
    material->UpdateHashes();
    EXPECT_EQ(material->GetSharedMaterialData().shadowCasterHash, 0);
    EXPECT_EQ(material->GetSharedMaterialData().stateKey, 0);
    EXPECT_EQ(material->GetPassCount(), 1);
    // SetPass applies the error shader's pass: the programs and channels of a material made with
    // the error shader itself.
    GlobalShaderState context;
    const ChannelAssigns* channels = material->SetPass(0, context, 0);
    ASSERT_NE(channels, nullptr);
    GpuProgram* const program = m_Device.boundPrograms[kShaderVertex];
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(Make(Shader::GetDefault())->SetPass(0, context, 0), channels);
    EXPECT_EQ(m_Device.boundPrograms[kShaderVertex], program);
    // A material of a usable shader binds its own.
    Make(m_Shader)->SetPass(0, context, 0);
    EXPECT_NE(m_Device.boundPrograms[kShaderVertex], program);
    EXPECT_EQ(material->GetTag("RenderType", false, "none"), "none");
}

TEST_F(MaterialTest, HeldSharedDataKeepsItsValuesAndOutlivesTheMaterial)
{
    Material* material = Make(m_Shader);
    SharedMaterialData* held = material->AcquireSharedMaterialData();
    EXPECT_EQ(held->GetRefCount(), 2);
    material->SetFloat(ID("_Gloss"), 0.9f);
    EXPECT_NE(&material->GetSharedMaterialData(), held);
    EXPECT_EQ(material->GetSharedMaterialData().GetRefCount(), 1);
    EXPECT_EQ(held->GetRefCount(), 1);
    const ShaderPropertySheet& old = held->GetProperties();
    EXPECT_EQ(old.GetFloatAtOffset(old.FindFloat(ID("_Gloss"))), 0.5f);
    EXPECT_EQ(material->GetFloat(ID("_Gloss")), 0.9f);
    // Destroyed while held: the record stays valid until the holder releases it.
    m_Materials.clear();
    Object::DeleteObject(material);
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_EQ(held->GetProperties().GetFloatAtOffset(held->GetProperties().FindFloat(ID("_Gloss"))), 0.5f);
    held->Release();
}

TEST_F(MaterialTest, HashesChangeOnlyWithWhatFeedsThem)
{
    Material* a = Make(m_Shader);
    Material* b = Make(m_Shader);
    SharedMaterialData* acquired = a->AcquireSharedMaterialData();
    const int32_t caster = acquired->shadowCasterHash, state = acquired->stateKey;
    acquired->Release();
    EXPECT_NE(caster, 0);
    EXPECT_NE(state, 0);
    // Equal shaders, keywords and values: equal shadow-caster hashes.
    EXPECT_EQ(b->AcquireSharedMaterialData()->shadowCasterHash, caster);
    b->GetSharedMaterialData().Release();

    a->SetFloat(ID("_Gloss"), 0.1f);  // read by no pass state and no caster program
    EXPECT_FALSE(a->GetSharedMaterialData().HashesStale());
    EXPECT_EQ(a->GetSharedMaterialData().shadowCasterHash, caster);
    EXPECT_EQ(a->GetSharedMaterialData().stateKey, state);

    a->SetFloat(ID("_Cull"), 0.0f);  // the caster's culling
    EXPECT_TRUE(a->GetSharedMaterialData().HashesStale());
    SharedMaterialData* fresh = a->AcquireSharedMaterialData();
    EXPECT_FALSE(fresh->HashesStale());
    EXPECT_NE(fresh->stateKey, state);
    fresh->Release();
}

TEST_F(MaterialTest, SetPassRestoresTheContextsKeywords)
{
    Material* material = Make(m_Shader);
    material->EnableKeyword("VEXEL_MATERIAL_ONLY");
    GlobalShaderState context;
    context.keywords.Enable(ShaderKeywordMap::Create("VEXEL_GLOBAL_ON"));
    const ShaderKeywordSet before = context.keywords;
    material->SetPass(0, context, 0);
    EXPECT_EQ(context.keywords, before);
}

TEST_F(MaterialTest, CopyPropertiesKeepsTheShaderAndCopiesValues)
{
    Material* source = Make(m_Shader);
    Material* destination = Make(nullptr);
    source->SetFloat(ID("_Gloss"), 0.3f);
    source->SetCustomRenderQueue(2500);
    destination->CopyPropertiesFromMaterial(*source);
    EXPECT_EQ(destination->GetShaderInstanceID(), 0);
    EXPECT_EQ(destination->GetFloat(ID("_Gloss")), 0.3f);
    EXPECT_EQ(destination->GetActualRenderQueue(), 2500);
    EXPECT_TRUE(destination->GetSharedMaterialData().HashesStale());
}

TEST_F(MaterialTest, WrittenMaterialReadsBackTheSame)
{
    Material* material = Make(m_Shader);
    material->EnableKeyword("VEXEL_SAVED_ON");
    material->SetCustomRenderQueue(3100);
    material->SetLightmapFlags(2);
    material->SetTagOverride(GetShaderTagID("RenderType"), GetShaderTagID("VexelNeverSeenValue"));
    material->SetColor(ID("_Color"), ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    material->SetTextureScaleAndOffset(ID("_MainTex"), Vector2f(2, 3), Vector2f(0.5f, 0.25f));
    const std::vector<uint8_t> bytes = Write(*material);

    Material* read = Keep(Material::CreateMaterial(nullptr, 0));
    ASSERT_TRUE(Read(*read, bytes));
    read->AwakeAfterLoad(0);
    EXPECT_EQ(read->GetShaderInstanceID(), m_Shader->GetInstanceID());
    EXPECT_EQ(read->GetShaderKeywordsString(), "VEXEL_SAVED_ON");
    EXPECT_EQ(read->GetShaderKeywords(), std::vector<std::string>{"VEXEL_SAVED_ON"});
    EXPECT_EQ(read->GetCustomRenderQueue(), 3100);
    EXPECT_EQ(read->GetLightmapFlags(), 2u);
    EXPECT_EQ(read->GetTagOverrides(), material->GetTagOverrides());
    const VexelPropertySheet& a = material->GetSavedProperties();
    const VexelPropertySheet& b = read->GetSavedProperties();
    EXPECT_EQ(a.m_Floats, b.m_Floats);
    ASSERT_EQ(b.m_Colors.size(), a.m_Colors.size());
    EXPECT_EQ(b.m_Colors.at(ID("_Color")).b, 0.3f);
    ASSERT_EQ(b.m_TexEnvs.size(), a.m_TexEnvs.size());
    EXPECT_EQ(b.m_TexEnvs.at(ID("_MainTex")).m_Scale.y, 3.0f);
    EXPECT_EQ(b.m_TexEnvs.at(ID("_MainTex")).m_Offset.x, 0.5f);

    // Cut short anywhere past the name, nothing changes.
    Material* untouched = Keep(Material::CreateMaterial(nullptr, 0));
    untouched->SetName("Untouched");
    untouched->SetCustomRenderQueue(1234);
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(20)})
    {
        std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + int64_t(cut));
        EXPECT_FALSE(Read(*untouched, truncated)) << cut;
        EXPECT_EQ(untouched->GetCustomRenderQueue(), 1234) << cut;
        EXPECT_EQ(untouched->GetShaderInstanceID(), 0) << cut;
        EXPECT_STREQ(untouched->GetName(), "Untouched") << cut;
    }
}

TEST_F(MaterialTest, RunTimeMaterialWritesEveryDefaultSortedAndReadKeepsTheFirstDuplicate)
{
    Material* material = Make(m_Shader);
    // Written maps in name order: floats "_Cull", "_Gloss".
    {
        const std::vector<uint8_t> bytes = Write(*material);
        Material* read = Keep(Material::CreateMaterial(nullptr, 0));
        ASSERT_TRUE(Read(*read, bytes));
        EXPECT_EQ(read->GetSavedProperties().m_Floats.size(), 2u);
        EXPECT_EQ(read->GetSavedProperties().m_Colors.size(), 1u);
        EXPECT_EQ(read->GetSavedProperties().m_TexEnvs.size(), 1u);
    }
    const VexelPropertySheet::SortedArrays sorted = material->GetSavedProperties().MakeSortedArrays();
    ASSERT_EQ(sorted.floats.size(), 2u);
    EXPECT_EQ(sorted.floats[0].first, ID("_Cull"));
    EXPECT_EQ(sorted.floats[1].first, ID("_Gloss"));

    // A stream naming "_Gloss" twice: the first value stays.
    MaterialTransferDetail::StoredPropertyMap<float> floats;
    FastPropertyName gloss;
    gloss.index = ID("_Gloss");
    floats.entries = {{gloss, 0.125f}, {gloss, 0.875f}};
    std::map<int32_t, float> out;
    MaterialTransferDetail::ReadStored(floats, out, [](float v) { return v; });
    EXPECT_EQ(out.at(ID("_Gloss")), 0.125f);
}

namespace
{
// Material slots only: what the deferred paths' light question reads of a renderer.
class SlotRenderer : public BaseRenderer
{
public:
    explicit SlotRenderer(std::vector<InstanceID> slots) : BaseRenderer(1), m_Slots(std::move(slots)) {}
    int GetLayer() const override { return 0; }
    void UpdateTransformInfo() override {}
    int32_t GetMaterialCount() const override { return int32_t(m_Slots.size()); }
    InstanceID GetMaterialID(int32_t slot) const override { return m_Slots[size_t(slot)]; }

private:
    std::vector<InstanceID> m_Slots;
};
}

TEST_F(MaterialTest, DeferredPathsLightInTheForwardLoopWhatTheyCannotDraw)
{
    auto shaderWith = [this](const char* name, const char* lightMode) {
        return m_Resources.FromText(std::string("Shader \"") + name + "\" {\n  SubShader {\n    Pass {\n      Tags { \"LightMode\" = \"" +
                                    lightMode + "\" }\n" + kPrograms + "    }\n  }\n}\n");
    };
    Material* prepass = Make(shaderWith("Test/Prepass", "PrepassBase"));
    Material* transparent = Make(shaderWith("Test/PrepassBlended", "PrepassBase"));
    transparent->SetCustomRenderQueue(3000);
    Material* forward = Make(m_Shader);
    const InstanceID base = prepass->GetInstanceID();
    struct Case
    {
        const char* name;
        std::vector<InstanceID> slots;
        int32_t path;
        bool needsLights;
    };
    const Case cases[] = {
        {"opaque with the path's base pass", {base}, 2, false},
        {"one transparent slot", {base, transparent->GetInstanceID()}, 2, true},
        {"a shader without the path's pass", {base, forward->GetInstanceID()}, 2, true},
        {"an empty slot (the default material)", {base, 0}, 2, true},
        {"no slots", {}, 2, false},
        // The shader text drops deferred-shading passes, so nothing draws on path 3 itself.
        {"deferred shading without its pass", {base}, 3, true},
        {"forward lights everything", {base}, 1, true},
        {"vertex-lit lights everything", {base}, 0, true},
    };
    for (const Case& c : cases)
    {
        SlotRenderer renderer(c.slots);
        EXPECT_EQ(Vexel::RendererNeedsForwardLights(renderer, c.path), c.needsLights) << c.name;
    }
}
