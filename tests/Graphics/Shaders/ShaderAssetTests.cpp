// The shader asset over the content builder's data: loaded from a built-in resources file through
// the persistent manager, its blob decompressed and its source parsed; unusable sources and blobs
// share the error shader's form; the written form; shadow casters, LOD and batching; the pending
// reset and re-check queues; fallbacks found by name.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/ShaderTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

namespace
{
const char kShaderAssetPrograms[] =
    "      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n";

std::string PassWith(const std::string& inside) { return "    Pass {\n" + inside + kShaderAssetPrograms + "    }\n"; }

// The built-in resources file on a device of the renderer that takes every program.
class ShaderAssetTest : public testing::Test
{
protected:
    void WriteAndLoad(const std::vector<std::pair<int64_t, std::vector<uint8_t>>>& extra = {})
    {
        ASSERT_TRUE(m_Resources.WriteAndLoad(extra));
    }
    Shader* Load(int64_t pathID) { return m_Resources.Load(pathID); }
    Shader* FromText(const std::string& text) { return m_Resources.FromText(text); }

    ShaderTestDevice m_Device{kGfxRendererNone};
    BuiltinShaderResources m_Resources;
};

int CountErrors(const LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.type == kLogTypeError && message.message.find(text) != std::string::npos;
    return count;
}
}

TEST_F(ShaderAssetTest, BuiltinShadersLoadFromTheFileAndParse)
{
    WriteAndLoad();
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->GetName(), "Internal-ErrorShader");
    EXPECT_FALSE(error->IsSupported());  // its form is the shared error form
    ASSERT_NE(error->GetParsedForm(), nullptr);
    EXPECT_EQ(error->GetParsedForm()->GetSubShaderCount(), 1);

    Shader* color = Load(kUnlitColorShaderPathID);
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(color->IsSupported());
    EXPECT_STREQ(color->GetName(), "Unlit/Color");
    EXPECT_TRUE(color->IsBaked());
    EXPECT_TRUE(color->GetSubProgramBlob().empty());  // freed once parsed
    EXPECT_EQ(color->GetParsedForm()->GetRenderQueue(), 2000);

    Shader* clear = Shader::GetClearShader();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear, Load(kInternalClearShaderPathID));
    ASSERT_TRUE(clear->IsSupported());
    EXPECT_EQ(clear->GetParsedForm()->GetActiveSubShader()->GetPassCount(), 8);
}

TEST_F(ShaderAssetTest, SubShaderIsChosenByLevelOfDetail)
{
    const std::string text = "Shader \"Test/Lod\" {\n  SubShader {\n    LOD 300\n" + PassWith("") + "  }\n  SubShader {\n    LOD 100\n" +
                             PassWith("") + "  }\n}\n";
    WriteAndLoad({{100, MakeShaderObjectStream("Test/Lod", text, 0, {}, {}, false)}});
    Shader* shader = Load(100);
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(shader->GetParsedForm()->GetSubShaderCount(), 2);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    shader->SetMaximumLOD(200);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 1);
    shader->SetMaximumLOD(200);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 1);
    // Below every subshader's LOD the first one is taken.
    shader->SetMaximumLOD(50);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(Shader::GetGlobalMaximumLOD(), 2147483647);
}

TEST_F(ShaderAssetTest, UnusableSourceSharesTheErrorShadersForm)
{
    WriteAndLoad();
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    LogCapture log;
    Shader* broken = FromText("Shader \"Test/Broken\" {\n  SubShader {\n    Pass { ZWrite Sometimes }\n  }\n}\n");
    EXPECT_NE(log.Text().find("WARNING: Shader Unsupported: '"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("' - Setting to default shader.\n"), std::string::npos) << log.Text();
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(broken->GetParsedForm(), error->GetParsedForm());
    // New text parses again at once.
    EXPECT_TRUE(broken->SetScript(EngineString(("Shader \"Test/Mended\" { SubShader {\n" + PassWith("") + "} }").c_str())));
    EXPECT_STREQ(broken->GetName(), "Test/Mended");
}

TEST_F(ShaderAssetTest, BlobThatDoesNotHoldTogetherRejectsTheShader)
{
    const BuiltinShaderContent& color = BuiltinShader("Unlit/Color");
    const std::vector<uint8_t> compressed = CompressShaderBlob(color.blob);
    std::vector<uint8_t> pointingOutside = color.blob;
    const uint32_t farOffset = 0x10000;
    std::memcpy(&pointingOutside[4], &farOffset, 4);  // entry 0 starts past the end
    struct Case { int64_t pathID; const char* what; uint32_t size; std::vector<uint8_t> compressed; const char* error; };
    const uint32_t size = uint32_t(color.blob.size());
    const std::vector<Case> cases = {
        {101, "cut short", size, std::vector<uint8_t>(compressed.begin(), compressed.begin() + compressed.size() / 2),
         "do not decompress to the"},
        {102, "stored size too large", size + 64, compressed, "do not decompress to the"},
        {103, "table outside the blob", size, CompressShaderBlob(pointingOutside), "a sub-program lies outside the blob"},
        {104, "size beyond any ratio", 0x7FFFFF00u, compressed, "claim"},
    };
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> extra;
    for (const Case& c : cases)
        extra.push_back({c.pathID, MakeShaderObjectStream(std::string("Test/") + c.what, color.text, c.size, c.compressed, {}, true)});
    WriteAndLoad(extra);
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    for (const Case& c : cases)
    {
        LogCapture log;
        Shader* shader = Load(c.pathID);
        ASSERT_NE(shader, nullptr) << c.what;
        EXPECT_FALSE(shader->IsSupported()) << c.what;
        EXPECT_EQ(shader->GetParsedForm(), error->GetParsedForm()) << c.what;
        // The line names the shader and the file its damaged bytes came from.
        EXPECT_EQ(CountErrors(log, std::string("Shader 'Test/") + c.what + "' read from '"), 1) << c.what;
        EXPECT_EQ(CountErrors(log, "read from '(no file)'"), 0) << c.what;
        EXPECT_EQ(CountErrors(log, "': its compiled programs"), 1) << c.what;
        EXPECT_EQ(CountErrors(log, c.error), 1) << c.what;
        EXPECT_NE(log.Text().find(std::string("WARNING: Shader Unsupported: 'Test/") + c.what + "' - Setting to default shader."),
                  std::string::npos)
            << c.what;
    }
}

TEST_F(ShaderAssetTest, WrittenShaderHoldsNoBlobAndIsBaked)
{
    WriteAndLoad();
    Shader* color = Load(kUnlitColorShaderPathID);
    ASSERT_NE(color, nullptr);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        MemoryCacheWriter cache(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cache);
        ASSERT_TRUE(TransferObject(*color, writer));
        writer.CompleteWriting();
    }
    const std::vector<uint8_t> expected = MakeShaderObjectStream("Unlit/Color", BuiltinShader("Unlit/Color").text, 0, {}, {}, true);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);

    // Read back: no sub-programs.
    Shader* copy = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Resources.DeleteAtEnd(copy);
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    ASSERT_TRUE(TransferObject(*copy, reader));
    EXPECT_TRUE(copy->IsBaked());
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    size_t dataSize = 7;
    EXPECT_FALSE(copy->GetSubProgram(0, data, dataSize));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(dataSize, 0u);
}

TEST_F(ShaderAssetTest, SubProgramsAreTheBlobsEntries)
{
    const BuiltinShaderContent& color = BuiltinShader("Unlit/Color");
    // Not parsed while no device exists, so the blob is still held.
    WriteAndLoad({{105, MakeShaderObjectStream("Test/Blob", color.text, uint32_t(color.blob.size()), CompressShaderBlob(color.blob), {}, true)}});
    GfxDevice* device = GetGfxDevice();
    SetGfxDevice(nullptr);
    Shader* shader = Load(105);
    SetGfxDevice(device);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->NeedsParse());
    uint32_t count;
    std::memcpy(&count, color.blob.data(), 4);
    const uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(shader->GetSubProgram(int32_t(count) - 1, data, size));
    EXPECT_EQ(data, shader->GetSubProgramBlob().data() + (color.blob.size() - size));
    EXPECT_FALSE(shader->GetSubProgram(int32_t(count), data, size));
    EXPECT_EQ(data, nullptr);
    // The graphics start parses what waited for the device.
    Shader::ParseShadersWaitingForDevice();
    EXPECT_FALSE(shader->NeedsParse());
    EXPECT_TRUE(shader->IsSupported());
}

TEST_F(ShaderAssetTest, ShadowCasterPassAndBatching)
{
    WriteAndLoad();
    Shader* shader = FromText("Shader \"Test/Caster\" {\n  SubShader {\n    Tags { \"DisableBatching\" = \"LodFading\" }\n" +
                              PassWith("") + PassWith("      Tags { \"LightMode\" = \"shadowCASTER\" }\n") + "  }\n}\n");
    ASSERT_TRUE(shader->IsSupported());
    int32_t index = -1;
    ASSERT_NE(shader->GetShadowCasterPass(index), nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(shader->GetShadowCasterPassToUse(0, index), shader->GetParsedForm()->GetSubShader(0)->GetPass(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(shader->GetShadowCasterPassToUse(5, index), nullptr);
    EXPECT_FALSE(shader->IsBatchingDisabled(0.0f));
    EXPECT_TRUE(shader->IsBatchingDisabled(0.5f));
    EXPECT_EQ(shader->GetSubShaderWithTagValue(GetShaderTagID("DisableBatching"), GetShaderTagID("LodFading")), 0);
    EXPECT_EQ(shader->GetSubShaderWithTagValue(GetShaderTagID("DisableBatching"), kShaderTagTrue), -1);
    ShaderPropertySheet* defaults = shader->MakeDefaultPropertiesCopy(kMemShader);
    EXPECT_EQ(defaults->GetPropertyCount(), 0);
    defaults->Release();
}

TEST_F(ShaderAssetTest, QueuedShadersAreResetOrRecheckedWhenTheQueuesAreWorkedOff)
{
    WriteAndLoad();
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    const std::string text = "Shader \"Test/Queued\" { SubShader {\n" + PassWith("") + "} }";
    Shader* reset = FromText(text);
    Shader* recheck = FromText(text);
    Shader* healthy = FromText(text);
    ASSERT_TRUE(reset->IsSupported() && recheck->IsSupported() && healthy->IsSupported());

    Shader::QueueResetToDefault(reset);
    Shader::QueueResetToDefault(nullptr);
    // A program went missing while drawing: the re-check removes the subshader, nothing is left,
    // so the shader is reset as well.
    recheck->GetParsedForm()->GetSubShader(0)->GetPass(0)->GetState().SetProgram(kProgramStageVertex, nullptr);
    Shader::QueueSubShaderRecheck(recheck);
    Shader::QueueSubShaderRecheck(healthy);
    EXPECT_TRUE(reset->IsSupported());  // nothing happens before the queues are worked off
    Shader::ProcessPendingChanges();
    EXPECT_FALSE(reset->IsSupported());
    EXPECT_EQ(reset->GetParsedForm(), error->GetParsedForm());
    EXPECT_FALSE(recheck->IsSupported());
    EXPECT_TRUE(healthy->IsSupported());
    // A reset shader stays on the error form until it gets its text again.
    Shader::ProcessPendingChanges();
    reset->ParseIfNeeded();
    EXPECT_FALSE(reset->IsSupported());
    EXPECT_TRUE(reset->SetScript(EngineString(text.c_str())));
}

TEST_F(ShaderAssetTest, FallbacksAreFoundByNameOrAmongTheDependencies)
{
    WriteAndLoad();
    ScriptMapper* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Resources.DeleteAtEnd(mapper);
    SetManagerInContext(kScriptMapper, mapper);
    Shader* base = FromText("Shader \"Test/Base\" { SubShader {\n    LOD 100\n" + PassWith("") + "} }");
    mapper->GetShaders().Add(PPtr<Shader>(base), "Test/Base");

    Shader* derived = FromText("Shader \"Test/Derived\" { SubShader {\n    LOD 500\n" + PassWith("") + "} Fallback \"Test/Base\" }");
    ASSERT_TRUE(derived->IsSupported());
    EXPECT_EQ(derived->GetParsedForm()->GetSubShaderCount(), 2);
    ASSERT_EQ(derived->GetDependencies().size(), 1u);  // what was found by name is remembered
    EXPECT_EQ(derived->GetDependencies()[0].GetInstanceID(), base->GetInstanceID());

    // A fallback chain back to the shader being parsed lends nothing, and the parse under way is
    // not undone beneath it: Loop2, loaded but not parsed yet, is parsed while Loop looks for it.
    const std::string loopText = "Shader \"Test/Loop\" { SubShader {\n" + PassWith("") + "} Fallback \"Test/Loop2\" }";
    Shader* loop2 = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Resources.DeleteAtEnd(loop2);
    loop2->AssignScript(EngineString(("Shader \"Test/Loop2\" { SubShader {\n" + PassWith("") + "} Fallback \"Test/Loop\" }").c_str()));
    loop2->AwakeAfterLoadThreaded();
    ASSERT_TRUE(loop2->NeedsParse());
    mapper->GetShaders().Add(PPtr<Shader>(loop2), "Test/Loop2");
    Shader* loop = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Resources.DeleteAtEnd(loop);
    mapper->GetShaders().Add(PPtr<Shader>(loop), "Test/Loop");
    LogCapture log;
    EXPECT_TRUE(loop->SetScript(EngineString(loopText.c_str())));
    EXPECT_NE(log.Text().find("Shader 'Test/Loop2': failed to set fallback shader 'Test/Loop'"), std::string::npos) << log.Text();
    EXPECT_TRUE(loop2->IsSupported());
    EXPECT_EQ(loop2->GetParsedForm()->GetSubShaderCount(), 1);
    EXPECT_EQ(loop->GetParsedForm()->GetSubShaderCount(), 2);
    // Each keeps its own name, though one was parsed inside the other's parse.
    EXPECT_STREQ(loop2->GetName(), "Test/Loop2");
    EXPECT_STREQ(loop->GetName(), "Test/Loop");
}

TEST_F(ShaderAssetTest, AShaderParsedForAnothersUsePassKeepsItsOwnName)
{
    WriteAndLoad();
    ScriptMapper* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Resources.DeleteAtEnd(mapper);
    SetManagerInContext(kScriptMapper, mapper);
    // Loaded but not parsed yet: its parse runs inside the user's.
    Shader* source = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Resources.DeleteAtEnd(source);
    source->AssignScript(EngineString(("Shader \"Test/PassSource\" { SubShader {\n" + PassWith("      Name \"SHARED\"\n") + "} }").c_str()));
    source->AwakeAfterLoadThreaded();
    ASSERT_TRUE(source->NeedsParse());
    mapper->GetShaders().Add(PPtr<Shader>(source), "Test/PassSource");

    Shader* user = FromText("Shader \"Test/PassUser\" { SubShader {\n    UsePass \"Test/PassSource/SHARED\"\n} }");
    ASSERT_TRUE(user->IsSupported());
    EXPECT_EQ(user->GetParsedForm()->GetSubShader(0)->GetPassCount(), 1);
    EXPECT_STREQ(source->GetName(), "Test/PassSource");
    EXPECT_STREQ(user->GetName(), "Test/PassUser");
}

// The module's clean-up frees the shared error form: no shader keeps it, so deleting them later
// frees nothing twice.
TEST_F(ShaderAssetTest, CleanupLeavesNoShaderWithTheFreedErrorForm)
{
    WriteAndLoad();
    ASSERT_NE(Shader::GetDefault(), nullptr);
    Shader* broken = FromText("Shader \"Test/Unusable\" { SubShader { Pass { ZWrite Sometimes } } }");
    ASSERT_EQ(broken->GetParsedForm(), Shader::GetDefault()->GetParsedForm());
    Shader* usable = FromText("Shader \"Test/Usable\" { SubShader {\n" + PassWith("") + "} }");
    Tincture::ParsedShader* own = usable->GetParsedForm();
    Shader::CleanupShaderModule();
    EXPECT_EQ(broken->GetParsedForm(), nullptr);
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(usable->GetParsedForm(), own);  // its own form stays until it is deleted
}
