// Shader lookup by name: exact names, the replacement table for old names, shaders hidden by their
// flags, the stored table (a shader named twice keeps its first name; the preload option), and the
// script calls that reach it and the global shader state.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "ScriptApi/Rendering/Shader.h"

namespace
{
class ScriptMapperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
        SetManagerInContext(kScriptMapper, m_Mapper);
    }
    void TearDown() override
    {
        SetManagerInContext(kScriptMapper, nullptr);
        Object::DeleteObject(m_Mapper);
        for (Object* object : m_Shaders)
            Object::DeleteObject(object);
    }

    Shader* AddShader(const char* name, int hideFlags = 0)
    {
        Shader* shader = NewShader();
        shader->SetHideFlags(hideFlags);
        m_Mapper->GetShaders().Add(PPtr<Shader>(shader), name);
        return shader;
    }
    Shader* NewShader()
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Shaders.push_back(shader);
        return shader;
    }

    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Shaders;
};

ScriptMapper* ReadMapper(const std::vector<uint8_t>& stream)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(stream.data(), stream.data() + stream.size());
    ScriptMapper* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    TransferObject(*mapper, reader);
    return mapper;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<std::string> RootFields(ScriptMapper& mapper, TransferInstructionFlags flags)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, flags);
    TransferObject(mapper, builder);
    std::vector<std::string> names;
    for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
        names.push_back(std::string(it.Name()) + ":" + it.Type());
    return names;
}
}

TEST_F(ScriptMapperTest, OldNamesAreTranslatedOnceAndNamesMatchExactly)
{
    Shader* diffuse = AddShader("Legacy Shaders/Diffuse");
    Shader* specular = AddShader("Legacy Shaders/Specular");
    struct Case { const char* name; Shader* found; };
    const Case cases[] = {
        {"Legacy Shaders/Diffuse", diffuse}, {"Diffuse", diffuse}, {" Diffuse", diffuse}, {" Glossy", specular},
        {"Glossy", nullptr},                   // the old name has its leading space
        {"legacy shaders/diffuse", nullptr},   // case matters
        {"RenderFX/Skybox", nullptr},          // its replacement is missing and is not replaced again
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Mapper->FindShader(c.name), c.found) << "'" << c.name << "'";
    EXPECT_EQ(m_Mapper->FindShader(nullptr), nullptr);
    EXPECT_EQ(GetShaderNameReplacementCount(), 78);
    EXPECT_STREQ(GetShaderNameReplacement("Diffuse Fast"), "Legacy Shaders/Diffuse Fast");
    EXPECT_STREQ(GetShaderNameReplacement("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"),
                 "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass");
    EXPECT_EQ(GetShaderNameReplacement("Legacy Shaders/Diffuse"), nullptr);
}

TEST_F(ScriptMapperTest, OfTwoEqualNamesTheOneWithoutHideFlags61Wins)
{
    for (bool hiddenFirst : {true, false})
    {
        // The table keeps its shaders in instance-id order: the first is the lower id.
        Shader* a = NewShader();
        Shader* b = NewShader();
        Shader* first = a->GetInstanceID() < b->GetInstanceID() ? a : b;
        Shader* second = first == a ? b : a;
        first->SetHideFlags(hiddenFirst ? 61 : 0);
        second->SetHideFlags(hiddenFirst ? 0 : 61);
        const std::string name = hiddenFirst ? "Test/TwinA" : "Test/TwinB";
        m_Mapper->GetShaders().Add(PPtr<Shader>(second), name);
        m_Mapper->GetShaders().Add(PPtr<Shader>(first), name);
        m_Mapper->GetShaders().RebuildNameIndex();
        EXPECT_EQ(m_Mapper->FindShader(name.c_str()), hiddenFirst ? second : first) << hiddenFirst;
    }
    // A shader whose reference no longer resolves is skipped.
    Shader* gone = NewShader();
    m_Mapper->GetShaders().Add(PPtr<Shader>(gone), "Test/Gone");
    m_Shaders.pop_back();
    Object::DeleteObject(gone);
    EXPECT_EQ(m_Mapper->FindShader("Test/Gone"), nullptr);
}

TEST_F(ScriptMapperTest, StoredTableKeepsTheFirstNameOfAShaderAndRebuildsTheIndex)
{
    Shader* shader = NewShader();
    // Two entries for one shader, then the preload flag: the first name read stays.
    std::vector<uint8_t> stream;
    PutU32(stream, 2);
    for (const char* name : {"Test/First", "Test/Second"})
    {
        PutU32(stream, uint32_t(shader->GetInstanceID()));  // in memory: the instance id and path 0
        PutU32(stream, 0);
        PutU32(stream, 0);
        PutU32(stream, uint32_t(std::strlen(name)));
        stream.insert(stream.end(), name, name + std::strlen(name));
        while (stream.size() % 4 != 0)
            stream.push_back(0);
    }
    stream.push_back(1);
    ScriptMapper* read = ReadMapper(stream);
    EXPECT_EQ(read->FindShader("Test/First"), shader);
    EXPECT_EQ(read->FindShader("Test/Second"), nullptr);
    EXPECT_TRUE(read->GetPreloadShaders());
    EXPECT_EQ(read->GetShaders().GetObjectToName().size(), 1u);

    // Written back it reads the same.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        MemoryCacheWriter cache(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cache);
        TransferObject(*read, writer);
        writer.CompleteWriting();
    }
    ScriptMapper* again = ReadMapper(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(again->FindShader("Test/First"), shader);
    Object::DeleteObject(read);
    Object::DeleteObject(again);
}

TEST_F(ScriptMapperTest, PreloadOptionLeavesTheTableOutUnlessShadersArePreloaded)
{
    const std::vector<std::string> both = {"m_Shaders:NameToObjectMap", "m_PreloadShaders:bool"};
    const std::vector<std::string> flagOnly = {"m_PreloadShaders:bool"};
    EXPECT_EQ(RootFields(*m_Mapper, 0), both);
    EXPECT_EQ(RootFields(*m_Mapper, ScriptMapper::kTransferShadersOnlyWhenPreloaded), flagOnly);
    m_Mapper->SetPreloadShaders(true);
    EXPECT_EQ(RootFields(*m_Mapper, ScriptMapper::kTransferShadersOnlyWhenPreloaded), both);
}

// The script side: VexelEngine.Shader over the engine's calls.
TEST_F(ScriptMapperTest, ScriptsFindShadersAndSwitchTheGlobalState)
{
    Shader* diffuse = AddShader("Legacy Shaders/Diffuse");
    auto find = [](const char* name) {
        VexelEngine::Object_Instance* found = VexelEngine::Shader_Find(nullptr, name != nullptr ? ScriptingStringNew(name) : nullptr, nullptr);
        return ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(found));
    };
    EXPECT_EQ(find("Diffuse"), diffuse);
    EXPECT_EQ(find("Glossy"), nullptr);
    EXPECT_EQ(find(nullptr), nullptr);
    auto* wrapper = reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(diffuse));
    EXPECT_EQ(VexelEngine::Shader_get_isSupported(wrapper, nullptr), 0);  // no parsed form of its own
    VexelEngine::Shader_set_maximumLOD(wrapper, 100, nullptr);

    GlobalShaderState& state = *GetGlobalShaderState();
    const ShaderKeywordSet saved = state.keywords;
    VexelEngine::Shader_EnableKeyword(nullptr, ScriptingStringNew("FOG_EXP2"), nullptr);
    EXPECT_TRUE(state.keywords.IsEnabled(22));
    VexelEngine::Shader_DisableKeyword(nullptr, ScriptingStringNew("FOG_EXP2"), nullptr);
    EXPECT_FALSE(state.keywords.IsEnabled(22));
    // A null or empty name switches nothing and takes no keyword index.
    const ShaderKeywordSet before = state.keywords;
    VexelEngine::Shader_EnableKeyword(nullptr, nullptr, nullptr);
    VexelEngine::Shader_EnableKeyword(nullptr, ScriptingStringNew(""), nullptr);
    EXPECT_EQ(state.keywords, before);
    const int32_t next = ShaderKeywordMap::Create("SCRIPT_KEYWORD_AFTER_EMPTY");
    ASSERT_GT(next, 0);
    EXPECT_STRNE(ShaderKeywordMap::GetName(next - 1), "");  // the name registered last is not the empty one
    state.keywords = saved;

    const int32_t id = VexelEngine::Shader_PropertyToID(nullptr, ScriptingStringNew("_ScriptGlobalMatrix"), nullptr);
    EXPECT_EQ(VexelEngine::Shader_PropertyToID(nullptr, ScriptingStringNew("_ScriptGlobalMatrix"), nullptr), id);
    EXPECT_EQ(VexelEngine::Shader_PropertyToID(nullptr, nullptr, nullptr), -1);
    VexelEngine::Matrix4x4 matrix{};
    matrix.m03 = 7.0f;
    VexelEngine::Shader_SetGlobalMatrix_Name(nullptr, ScriptingStringNew("_ScriptGlobalMatrix"), matrix, nullptr);
    const int32_t offset = state.properties.FindMatrix(id);
    ASSERT_GE(offset, 0);
    EXPECT_EQ(state.properties.GetMatrixAtOffset(offset).Get(0, 3), 7.0f);
}
