#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

namespace
{
// Values by name id, each with the source kind the lookup answers; names it does not know are
// "not found".
class FakeValueSource : public GpuProgramValueSource
{
public:
    struct Entry
    {
        int32_t kind;
        int32_t sourceIndex;
        float values[16];
    };
    void Set(const char* name, int32_t kind, int32_t sourceIndex, std::initializer_list<float> values)
    {
        Entry e{kind, sourceIndex, {}};
        int i = 0;
        for (float v : values)
            e.values[i++] = v;
        m_Entries[GetShaderPropertyID(name)] = e;
    }
    int32_t LookupFloat(int32_t id, float& value, int32_t& sourceIndex) const override
    {
        const Entry* e = Get(id, sourceIndex);
        value = e != nullptr ? e->values[0] : 0.0f;
        return e != nullptr ? e->kind : kSourceNotFound;
    }
    int32_t LookupVector(int32_t id, Vector4f& value, int32_t& sourceIndex) const override
    {
        const Entry* e = Get(id, sourceIndex);
        value = e != nullptr ? Vector4f(e->values[0], e->values[1], e->values[2], e->values[3]) : Vector4f();
        return e != nullptr ? e->kind : kSourceNotFound;
    }
    int32_t LookupMatrix(int32_t id, Matrix4x4f& value, int32_t& sourceIndex) const override
    {
        const Entry* e = Get(id, sourceIndex);
        value = e != nullptr ? Matrix4x4f(e->values) : Matrix4x4f();
        return e != nullptr ? e->kind : kSourceNotFound;
    }
    int32_t LookupTexture(int32_t id, int32_t, TextureHandle& texture, int32_t& sourceIndex) const override
    {
        const Entry* e = Get(id, sourceIndex);
        texture = e != nullptr ? TextureHandle(e->values[0]) : 0;
        return e != nullptr ? e->kind : kSourceNotFound;
    }
    int32_t LookupBuffer(int32_t id, int32_t& buffer, int32_t& sourceIndex) const override
    {
        const Entry* e = Get(id, sourceIndex);
        buffer = e != nullptr ? int32_t(e->values[0]) : 0;
        return e != nullptr ? e->kind : kSourceNotFound;
    }

private:
    const Entry* Get(int32_t id, int32_t& sourceIndex) const
    {
        auto it = m_Entries.find(id);
        sourceIndex = it != m_Entries.end() ? it->second.sourceIndex : -1;
        return it != m_Entries.end() ? &it->second : nullptr;
    }
    std::map<int32_t, Entry> m_Entries;
};

// Reads a prepared stream word by word.
struct StreamReader
{
    const dynamic_array<uint8_t>& stream;
    size_t at = 0;
    int32_t Int()
    {
        int32_t v;
        std::memcpy(&v, stream.data() + at, 4);
        at += 4;
        return v;
    }
    float Float()
    {
        float v;
        std::memcpy(&v, stream.data() + at, 4);
        at += 4;
        return v;
    }
};

// A program with a float, a vector, a matrix and a vector array in the global group, one vector
// in a constant buffer, a texture that is bound and one that is not, and a buffer at bind index 1.
class PreparedParameters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Params.AddVectorParam("pp_Scale", 10, kShaderParamFloat, 1, -1);
        m_Params.AddVectorParam("pp_Tint", 11, kShaderParamFloat, 4, -1);
        m_Params.AddMatrixParam(12, kShaderParamFloat, "pp_Bones", 4, 4, -1);
        m_Params.AddVectorParam("pp_Waves", 13, kShaderParamFloat, 4, -1, 3);
        const int32_t cb = m_Params.AddConstantBuffer("pp_Block", 0, 64);
        m_Params.AddVectorParam("pp_InBlock", 16, kShaderParamFloat, 4, cb);
        m_Params.AddTextureParam("pp_Main", 2, 7, 2);
        m_Params.AddTextureParam("pp_Unbound", 3, 8, 2);
        m_Params.AddBufferParam("pp_Data", 1, 0, 0);
        m_Params.MakeReady();

        m_Source.Set("pp_Scale", GpuProgramValueSource::kSourceMaterial, -1, {2.5f});
        m_Source.Set("pp_Tint", GpuProgramValueSource::kSourceGlobal, 4, {1, 2, 3, 4});
        m_Source.Set("pp_Bones", GpuProgramValueSource::kSourceBuiltin, 9,
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
        m_Source.Set("pp_InBlock", GpuProgramValueSource::kSourceMaterial, -1, {9, 8, 7, 6});
        m_Source.Set("pp_Main", GpuProgramValueSource::kSourceBuiltin, 3, {42});
        m_Source.Set("pp_Data", GpuProgramValueSource::kSourceMaterial, -1, {77});
        // pp_Waves and pp_Unbound are not found.
    }
    int32_t IndexOf(const char* name) const
    {
        const auto& values = m_Params.GetValueParams();
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i].nameId == GetShaderPropertyID(name))
                return int32_t(i);
        return -1;
    }

    GpuProgramParameters m_Params;
    FakeValueSource m_Source;
};

TEST_F(PreparedParameters, DeviceStreamCarriesOnlyFoundValuesAndNoBuffers)
{
    dynamic_array<uint8_t> stream(kMemShader);
    m_Params.PrepareValuesForDevice(m_Source, stream);

    // The global group in its sorted order, without the array that was not found.
    StreamReader r{stream};
    std::map<int32_t, std::vector<float>> seen;
    for (int32_t index = r.Int(); index != -1; index = r.Int())
    {
        const auto& value = m_Params.GetValueParams()[size_t(index)];
        std::vector<float>& words = seen[index];
        for (size_t i = 0; i < (value.isMatrix || value.arraySize > 1 ? 16u : 4u); ++i)
            words.push_back(r.Float());
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(IndexOf("pp_Waves")), 0u);
    EXPECT_EQ(seen[IndexOf("pp_Scale")], (std::vector<float>{2.5f, 0, 0, 0}));
    EXPECT_EQ(seen[IndexOf("pp_Tint")], (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(seen[IndexOf("pp_Bones")][12], 5.0f);
    // The constant buffer group.
    EXPECT_EQ(r.Int(), 0);
    EXPECT_EQ(r.Float(), 9.0f);
    r.at += 12;
    EXPECT_EQ(r.Int(), -1);
    // One texture found: unit, sampler, texture.
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 7);
    EXPECT_EQ(r.Int(), 42);
    EXPECT_EQ(r.Int(), -1);
    EXPECT_EQ(r.at, stream.size());

    PreparedParameterLayout layout;
    std::string error;
    ASSERT_TRUE(m_Params.ReadPreparedValues(stream.data(), stream.size(), false, layout, error)) << error;
    EXPECT_EQ(layout.endOffset, stream.size());
    EXPECT_EQ(layout.buffersOffset + 4, stream.size());
}

TEST_F(PreparedParameters, RecorderStreamCarriesEveryValueBuffersAndPatches)
{
    dynamic_array<uint8_t> stream(kMemShader);
    stream.push_back(0xAB); // the stream is appended to what the recorder already holds
    dynamic_array<GpuProgramParameterPatch> patches(kMemShader);
    bool missingTexture = false;
    m_Params.PrepareValues(m_Source, stream, &patches, 100, missingTexture);
    EXPECT_TRUE(missingTexture);

    PreparedParameterLayout layout;
    std::string error;
    ASSERT_TRUE(m_Params.ReadPreparedValues(stream.data() + 1, stream.size() - 1, true, layout, error)) << error;
    EXPECT_EQ(layout.endOffset, stream.size() - 1);
    // Every global value, the unfound array included: four entries of 16, 16, 64 and 64 bytes.
    EXPECT_EQ(layout.texturesOffset, 4 * 4 + 16 + 16 + 64 + 64 + 4 + (4 + 16 + 4));
    // The buffer section: the buffer at bind index 1 with its id; the gap at 0 is not written.
    StreamReader r{stream, 1 + layout.buffersOffset};
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 77);
    EXPECT_EQ(r.Int(), -1);
    // Refused where no buffers are expected.
    EXPECT_FALSE(m_Params.ReadPreparedValues(stream.data() + 1, stream.size() - 1, false, layout, error));

    // Patches: the global vector, the built-in matrix, the unfound array and the built-in texture,
    // each at the offset of its value in the output (the prefix included) plus the base offset.
    struct Expected
    {
        const char* name;
        int32_t sourceIndex;
        bool builtinTexture;
        int32_t kind;
    };
    const Expected expected[] = {{"pp_Tint", 4, false, kPatchVector}, {"pp_Bones", 9, false, kPatchMatrix},
                                 {"pp_Waves", -1, false, kPatchMatrix}, {"pp_Main", 3, true, kPatchTexture}};
    ASSERT_EQ(patches.size(), 4u);
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        const int32_t id = GetShaderPropertyID(e.name);
        const int32_t wantId = e.builtinTexture ? int32_t(0xC0000000u | 3u) : id;
        const GpuProgramParameterPatch* found = nullptr;
        for (const GpuProgramParameterPatch& p : patches)
            if (p.nameId == wantId)
                found = &p;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->sourceIndex, e.sourceIndex);
        EXPECT_EQ(found->kind, e.kind);
        const size_t at = size_t(found->offset - 100);
        if (e.builtinTexture)
        {
            StreamReader t{stream, at};
            EXPECT_EQ(t.Int(), 2);
            continue;
        }
        // The word before the value is the parameter's index.
        StreamReader t{stream, at - 4};
        EXPECT_EQ(t.Int(), IndexOf(e.name));
    }
}

TEST_F(PreparedParameters, MalformedStreamsAreRefusedWithAReason)
{
    dynamic_array<uint8_t> good(kMemShader);
    bool missing = false;
    m_Params.PrepareValues(m_Source, good, nullptr, 0, missing);
    PreparedParameterLayout layout;
    std::string error;
    ASSERT_TRUE(m_Params.ReadPreparedValues(good.data(), good.size(), true, layout, error)) << error;

    // Every truncation, down to nothing, is refused.
    for (size_t size = 0; size < good.size(); ++size)
    {
        error.clear();
        EXPECT_FALSE(m_Params.ReadPreparedValues(good.data(), size, true, layout, error)) << size;
        EXPECT_NE(error.find("end"), std::string::npos) << size << ": " << error;
    }
    EXPECT_FALSE(m_Params.ReadPreparedValues(nullptr, 64, true, layout, error));

    auto withWord = [&](size_t at, int32_t word) {
        std::vector<uint8_t> bytes(good.data(), good.data() + good.size());
        std::memcpy(bytes.data() + at, &word, 4);
        return bytes;
    };
    struct Case
    {
        const char* name;
        size_t at;
        int32_t word;
        const char* reason;
    };
    const Case cases[] = {
        {"value index past the group", 0, 4, "has 4 values"},
        {"negative value index", 0, -7, "value -7 of group 0"},
        {"texture count past the program's", layout.texturesOffset, 3, "3 textures"},
        {"negative texture count", layout.texturesOffset, -2, "-2 textures"},
        {"buffer index past the program's", layout.buffersOffset, 5, "buffer 5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = withWord(c.at, c.word);
        error.clear();
        EXPECT_FALSE(m_Params.ReadPreparedValues(bytes.data(), bytes.size(), true, layout, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ShaderNameIdSets, AddsGatherOrdinaryNamesOnceAndLeaveBuiltinsOut)
{
    ShaderNameIdSet names;
    GpuProgramParameters params;
    params.AddVectorParam("ns_Color", 0, kShaderParamFloat, 4, -1, 1, &names);
    params.AddVectorParam("_Time", 1, kShaderParamFloat, 4, -1, 1, &names);            // built-in vector
    params.AddMatrixParam(2, kShaderParamFloat, "vexel_MatrixV", 4, 4, -1, 1, &names); // built-in matrix
    params.AddMatrixParam(3, kShaderParamFloat, "ns_Bones", 4, 4, -1, 1, &names);
    params.AddTextureParam("ns_Color", 0, 0, 2, &names); // the same name again
    params.AddTextureParam("white", 1, 0, 2, &names);    // built-in texture
    params.AddBufferParam("ns_Data", 0, 0, 0, &names);

    const std::vector<int32_t> got(names.begin(), names.end());
    std::vector<int32_t> want = {GetShaderPropertyID("ns_Color"), GetShaderPropertyID("ns_Bones"),
                                 GetShaderPropertyID("ns_Data")};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_FALSE(names.contains(GetShaderPropertyID("_Time")));
    // -1, the uninitialised name, is an ordinary member.
    EXPECT_TRUE(names.insert(-1));
    EXPECT_FALSE(names.insert(-1));
    EXPECT_EQ(*names.begin(), -1);
}

class TextureBindingDevice : public GfxDeviceNull
{
public:
    void SetTextures(ShaderStage stage, int32_t count, const TextureBinding* textures) override
    {
        ++calls;
        lastStage = stage;
        bound.assign(textures, textures + count);
    }
    int32_t calls = 0;
    ShaderStage lastStage = ShaderStage(-1);
    std::vector<TextureBinding> bound;
};

TEST(BindPreparedTextures, BindsTheSectionAndStepsOverIt)
{
    TextureBindingDevice device;
    const int32_t section[] = {2, 0, 1, 11, 4, 5, 12, -1};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(section);
    const uint8_t* behind = BindPreparedTextures(bytes, device, kShaderFragment);
    EXPECT_EQ(behind, bytes + 28);
    ASSERT_EQ(device.calls, 1);
    EXPECT_EQ(device.lastStage, kShaderFragment);
    ASSERT_EQ(device.bound.size(), 2u);
    EXPECT_EQ(device.bound[1].unit, 4);
    EXPECT_EQ(device.bound[1].texture, 12);

    const int32_t empty[] = {0, -1};
    const uint8_t* emptyBytes = reinterpret_cast<const uint8_t*>(empty);
    EXPECT_EQ(BindPreparedTextures(emptyBytes, device, kShaderVertex), emptyBytes + 4);
    EXPECT_EQ(device.calls, 1);
}
}
