// Shader variant collections: the stored map (first entry of a shader wins, keyword text to sets,
// byte-exact round trip) and the warm-up's choice of passes, its draws and what it restores.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderVariantCollectionTransfer.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "tests/Graphics/ShaderTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

namespace
{
using namespace ShaderVariantCollectionTransferDetail;

const char kCollectionPrograms[] =
    "      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n";

std::string PassWithLightMode(const char* lightMode)
{
    return std::string("    Pass {\n      Tags { \"LightMode\" = \"") + lightMode + "\" }\n" + kCollectionPrograms + "    }\n";
}

// A collection as a file stores it, entries in stored order.
struct StoredCollection
{
    std::string name = "Variants";
    StoredShaderMap shaders;

    static const char* GetTypeString() { return "ShaderVariantCollection"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(shaders, "m_Shaders");
    }
    void Add(InstanceID shader, std::vector<std::pair<std::string, int32_t>> variants)
    {
        StoredShaderInfo info;
        for (const auto& variant : variants)
            info.variants.entries.push_back(StoredVariantInfo{variant.first, variant.second});
        shaders.entries.emplace_back(PPtr<Shader>(shader), std::move(info));
    }
};

class ShaderVariantCollectionTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Resources.WriteAndLoad()); }
    void TearDown() override { Tincture::SetGlobalMaximumLOD(2147483647); }

    ShaderVariantCollection* Make(StoredCollection& stored)
    {
        auto* collection = static_cast<ShaderVariantCollection*>(
            Object::Produce(ShaderVariantCollection::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Resources.DeleteAtEnd(collection);
        EXPECT_TRUE(ReadStoredForm(*collection, stored));
        return collection;
    }
    // Two subshaders: LOD 300 with a "Vertex" pass, LOD 100 with an "Always" and a "ForwardBase" pass.
    Shader* LayeredShader()
    {
        Shader* shader = m_Resources.FromText("Shader \"Test/Variants\" {\n  SubShader {\n    LOD 300\n" + PassWithLightMode("Vertex") +
                                              "  }\n  SubShader {\n    LOD 100\n" + PassWithLightMode("Always") +
                                              PassWithLightMode("ForwardBase") + "  }\n}\n");
        EXPECT_TRUE(shader != nullptr && shader->GetParsedForm() != nullptr);
        return shader;
    }
    static size_t Draws(GfxDevice& device) { return static_cast<MemoryDynamicVBO&>(device.GetDynamicVBO()).GetDraws().size(); }

    // Shaders parse on a device of renderer 4, which gets no warm-up chunk; the warm-ups that draw
    // run on a device of another renderer.
    ShaderTestDevice m_Device{kGfxRendererNone};
    BuiltinShaderResources m_Resources;
};
}

TEST_F(ShaderVariantCollectionTest, StoredMapKeepsTheFirstEntryOfAShaderAndRoundTrips)
{
    Shader* shader = LayeredShader();
    StoredCollection stored;
    stored.Add(shader->GetInstanceID(), {{"SHADOWS_DEPTH SPOT", 4}, {"", 0}});
    stored.Add(shader->GetInstanceID(), {{"POINT", 1}});
    stored.Add(-5, {{"", 0}});
    ShaderVariantCollection* collection = Make(stored);

    const ShaderVariantCollection::ShaderMap& shaders = collection->GetShaders();
    ASSERT_EQ(shaders.size(), 2u);
    const InstanceID first = std::min<InstanceID>(-5, shader->GetInstanceID());
    EXPECT_EQ(shaders.begin()->first.GetInstanceID(), first);  // signed order
    const auto& variants = shaders.find(PPtr<Shader>(shader->GetInstanceID()))->second.variants;
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_EQ(variants[0].passType, 4);
    EXPECT_EQ(variants[0].keywords, Keywords({ShaderKeywordMap::Create("SPOT"), ShaderKeywordMap::Create("SHADOWS_DEPTH")}));
    EXPECT_EQ(variants[1].keywords, ShaderKeywordSet());

    // Written in key order with the keyword names as text; read back it writes the same bytes.
    dynamic_array<uint8_t> written = WriteStreamedForm(*collection);
    auto* copy = static_cast<ShaderVariantCollection*>(Object::Produce(ShaderVariantCollection::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Resources.DeleteAtEnd(copy);
    MemoryCacheReader cache(written);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, written.size());
    TransferObject(*copy, reader);
    EXPECT_EQ(copy->GetShaders().size(), 2u);
    const dynamic_array<uint8_t> again = WriteStreamedForm(*copy);
    EXPECT_TRUE(written.size() == again.size() && std::equal(written.begin(), written.end(), again.begin()));
    // m_Name "Variants" (4 + 8), the entry count, then the lower key first (outside a file its
    // instance id stands in the file id).
    ASSERT_GE(written.size(), 32u);
    int32_t count = 0, fileID = 0;
    std::memcpy(&count, written.data() + 12, 4);
    std::memcpy(&fileID, written.data() + 16, 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(fileID, first);
}

TEST_F(ShaderVariantCollectionTest, WarmUpDrawsEachUsableVariantOnceAndRestoresTheKeywords)
{
    Shader* shader = LayeredShader();
    Tincture::SetGlobalMaximumLOD(200);
    StoredCollection stored;
    stored.Add(shader->GetInstanceID(), {{"POINT", 0},   // Always: drawn from the LOD 100 subshader
                                         {"", 4},        // ForwardBase: drawn
                                         {"", 1},        // Vertex exists only above the global LOD
                                         {"", 12},       // not a light mode
                                         {"", -1},       // not a light mode
                                         {"", 5}});      // ForwardAdd: no such pass
    stored.Add(987654, {{"", 0}});                      // a shader that is not loaded
    ShaderVariantCollection* collection = Make(stored);

    GlobalShaderState& global = *GetGlobalShaderState();
    const ShaderKeywordSet before = Keywords({ShaderKeywordMap::Create("SHADOWS_CUBE")});
    global.keywords = before;
    ShaderTestDevice drawing;
    EXPECT_FALSE(collection->IsWarmedUp());
    WarmUpShaderVariantCollection(*collection);
    EXPECT_TRUE(collection->IsWarmedUp());
    EXPECT_EQ(Draws(drawing), 2u);
    EXPECT_EQ(global.keywords, before);
    EXPECT_FALSE(drawing.IsInsideFrame());  // the frame it began is ended

    // A second warm-up does nothing.
    collection->WarmUp();
    EXPECT_EQ(Draws(drawing), 2u);
}

TEST_F(ShaderVariantCollectionTest, WarmUpsThatDrawNothingStillCount)
{
    Shader* shader = LayeredShader();
    StoredCollection empty;
    ShaderVariantCollection* none = Make(empty);
    StoredCollection listed;
    listed.Add(shader->GetInstanceID(), {{"", 0}});
    ShaderVariantCollection* onNullRenderer = Make(listed);

    onNullRenderer->WarmUp();
    EXPECT_TRUE(onNullRenderer->IsWarmedUp());
    EXPECT_EQ(Draws(m_Device), 0u);
    ShaderTestDevice drawing;
    none->WarmUp();
    EXPECT_TRUE(none->IsWarmedUp());
    EXPECT_EQ(Draws(drawing), 0u);
}
