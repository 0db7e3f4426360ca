// Display lists in both client modes: recordings that cannot be repeated, empty recordings,
// patch values, replays that refresh them, and what each mode leaves out of a list.
#include <gtest/gtest.h>
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "tests/GraphicsDevice/Threaded/ThreadedDeviceTestSupport.h"

using namespace threadedtest;

namespace
{
class DisplayListTest : public ThreadedDeviceTest, public ::testing::WithParamInterface<int32_t>
{
protected:
    ClientPtr MakeModeClient() { return MakeClient(GetParam()); }
    // Everything the client wrote has run on the real device.
    static void Settle(GfxDeviceClient& client) { client.FlushCommands(); }
};

TEST_P(DisplayListTest, ARecordingWithAnUploadEndsWithoutAListAndUploadsOnce)
{
    ClientPtr client = MakeModeClient();
    ASSERT_TRUE(client->BeginRecording());
    EXPECT_TRUE(client->IsRecording());
    client->SetViewport(RectInt{0, 0, 4, 4});
    const uint8_t pixels[16] = {1, 2, 3, 4};
    EXPECT_TRUE(client->UploadTexture2D(20, 2, pixels, 16, 2, 2, 4, 1, 1, 0, 0));
    GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t(1));
    EXPECT_FALSE(client->EndRecording(&list, nullptr));
    EXPECT_EQ(list, nullptr);
    EXPECT_FALSE(client->IsRecording());
    Settle(*client);
    EXPECT_EQ(Real(*client).CountCalls(kGfxSlot_UploadTexture2D), 1);
    EXPECT_EQ(Real(*client).log.back(), "SetViewport 0 0 4 4");
}

TEST_P(DisplayListTest, AnEmptyRecordingReplaysNothingAndClearsTheStencilReference)
{
    FakeShaderServices services;
    FakeGpuProgram program(1);
    FakeSubProgram vertex;
    vertex.program = &program;
    ShaderSubProgram* programs[kShaderStageCount] = {FakeShaderServices::Add(vertex)};
    ClientPtr client = MakeModeClient();
    client->SetShadersMainThread(programs, nullptr);
    client->SetStencilReferenceBits(7);
    ASSERT_TRUE(client->BeginRecording());
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list, nullptr));
    ASSERT_NE(list, nullptr);
    ThreadedDisplayList* threaded = static_cast<ThreadedDisplayList*>(list);
    EXPECT_EQ(threaded->GetSize(), 4u);
    Settle(*client);
    const dynamic_array<int32_t> before = Real(*client).GetRecordedSlots();
    list->Call(nullptr);
    Settle(*client);
    const dynamic_array<int32_t> after = Real(*client).GetRecordedSlots();
    // Only the flush that settles the call.
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(client->IsShaderActive(kShaderVertex));
    EXPECT_EQ(client->GetStencilReferenceBits(), 0);
    list->Release();
}

TEST_P(DisplayListTest, ReplaysRefreshTheValuesTheirPatchesName)
{
    FakeShaderServices services;
    FakeGpuProgram program(1);
    FakeSubProgram vertex;
    vertex.program = &program;
    vertex.builtinVector = 12;
    ShaderSubProgram* programs[kShaderStageCount] = {FakeShaderServices::Add(vertex)};
    ClientPtr client = MakeModeClient();
    FakeShaderServices::Builtins() = &client->GetBuiltinParamValues();
    Real(*client).SetLoggedBlockSize(16);
    float* value = client->GetBuiltinParamValues().vectors[12];
    value[0] = 1.0f;
    value[3] = 2.0f;
    ASSERT_TRUE(client->BeginRecording());
    client->SetShadersMainThread(programs, nullptr);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list, nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<ThreadedDisplayList*>(list)->GetPatches(kPatchVector).size(), 1u);
    value[0] = 5.0f;
    value[3] = 6.0f;
    list->Call(nullptr);
    Settle(*client);
    const std::vector<std::vector<uint8_t>>& blocks = Real(*client).shaderBlocks;
    ASSERT_EQ(blocks.size(), 2u);
    float first[4], second[4];
    ASSERT_EQ(blocks[0].size(), 16u);
    ASSERT_EQ(blocks[1].size(), 16u);
    std::memcpy(first, blocks[0].data(), 16);
    std::memcpy(second, blocks[1].data(), 16);
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[3], 2.0f);
    EXPECT_EQ(second[0], 5.0f);
    EXPECT_EQ(second[3], 6.0f);
    // The list's stage flags carry over to the caller.
    EXPECT_TRUE(client->IsShaderActive(kShaderVertex));
    list->Release();
    FakeShaderServices::Builtins() = nullptr;
}

TEST_P(DisplayListTest, AListCanBeCalledFromAnotherList)
{
    ClientPtr client = MakeModeClient();
    ASSERT_TRUE(client->BeginRecording());
    client->SetWireframe(true);
    GfxDisplayList* inner = nullptr;
    ASSERT_TRUE(client->EndRecording(&inner, nullptr));
    ASSERT_TRUE(client->BeginRecording());
    inner->Call(nullptr);
    inner->Call(nullptr);
    GfxDisplayList* outer = nullptr;
    ASSERT_TRUE(client->EndRecording(&outer, nullptr));
    outer->Call(nullptr);
    Settle(*client);
    // Once for the inner recording, twice when the outer one ran, twice for its call.
    EXPECT_EQ(Real(*client).CountCalls(kGfxSlot_SetWireframe), 5);
    inner->Release();
    outer->Release();
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayListTest, ::testing::Values(0, int32_t(kGfxCreateThreaded)),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return info.param == 0 ? "Direct" : "Threaded"; });

TEST_F(ThreadedDeviceTest, DirectRecordingsKeepTextureWorkAndDrawAtOnce)
{
    ClientPtr client = MakeClient(0);
    FrameObjects objects = MakeFrameObjects(*client);
    CallLogDevice& real = Real(*client);
    ASSERT_TRUE(client->BeginRecording());
    client->SetTextureParams(20, 2, 1, 0, 1, false, 0, 0.0f, 0);
    VertexStream stream;
    stream.buffer = objects.vertices;
    stream.stride = 12;
    DrawRange range;
    range.vertexCount = 3;
    client->DrawBuffers(nullptr, &stream, 1, &range, 1, objects.declaration, ChannelAssigns());
    EXPECT_EQ(real.CountCalls(kGfxSlot_DrawBuffers), 1);
    EXPECT_EQ(real.CountCalls(kGfxSlot_SetTextureParams), 0);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list, nullptr));
    EXPECT_EQ(real.CountCalls(kGfxSlot_SetTextureParams), 1);
    list->Call(nullptr);
    EXPECT_EQ(real.CountCalls(kGfxSlot_SetTextureParams), 2);
    EXPECT_EQ(real.CountCalls(kGfxSlot_DrawBuffers), 1);
    list->Release();
    DeleteFrameObjects(*client, objects);
}

TEST_F(ThreadedDeviceTest, ThreadedProgramCreationInsideARecordingRunsOnTheMainStream)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded);
    ASSERT_TRUE(client->BeginRecording());
    CreateGpuProgramOutput output;
    GpuProgram* program = client->CreateGpuProgram(77, "made at once", output);
    ASSERT_NE(program, nullptr);
    uint8_t pixel[4] = {};
    client->ReadPixels(0, 0, 1, 1, pixel);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list, nullptr));
    list->Call(nullptr);
    client->FlushCommands();
    EXPECT_EQ(Real(*client).CountCalls(kGfxSlot_ReadPixels), 1);
    EXPECT_EQ(Real(*client).log.back(), "CreateGpuProgram 77 made at once");
    list->Release();
    client->DestroyGpuProgram(program);
}

// Patch values, evaluated against the built-ins and a property sheet the fake services read.
struct FakeSheet
{
    float byOffset[4] = {3.0f, 4.0f, 5.0f, 6.0f};
    float byName[4] = {7.0f, 8.0f, 9.0f, 10.0f};
    int32_t texture[2] = {55, 2};
    int32_t knownName = 100;
};

bool ReadFakeProperty(const void* properties, int32_t kind, int32_t offset, int32_t nameId, void* value)
{
    const FakeSheet& sheet = *static_cast<const FakeSheet*>(properties);
    if (kind == kPatchTexture)
    {
        if (offset < 0)
            return false;
        std::memcpy(value, sheet.texture, sizeof(sheet.texture));
        return true;
    }
    const float* source = offset >= 0 ? sheet.byOffset : (nameId == sheet.knownName ? sheet.byName : nullptr);
    if (source == nullptr)
        return false;
    std::memcpy(value, source, kind == kPatchMatrix ? 16 : kDisplayListPatchValueSize[kind]);
    return true;
}

TEST(DisplayListPatches, ValuesComeFromTheBuiltinsTheSheetOrDefaults)
{
    ClientShaderServices saved = GetClientShaderServices();
    ClientShaderServices services;
    services.readProperty = &ReadFakeProperty;
    SetClientShaderServices(services);
    BuiltinShaderParams builtins;
    InitBuiltinParamsBlock(builtins);
    builtins.vectors[5][0] = 2.5f;
    builtins.vectors[5][1] = 9.0f;
    builtins.texEnvs[3].values[0] = 0;
    builtins.texEnvs[4].values[0] = 31;
    FakeSheet sheet;
    const int32_t vectorId = int32_t(0x40000000u | 5u);
    struct Case
    {
        const char* name;
        int32_t kind;
        DisplayListPatch patch;
        std::vector<uint32_t> words;
    };
    auto bits = [](float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; };
    std::vector<uint32_t> identity(16, 0);
    for (int i = 0; i < 4; ++i)
        identity[size_t(i * 5)] = bits(1.0f);
    const Case cases[] = {
        {"built-in float takes the first component", kPatchFloat, {-1, vectorId, 0, 0, 0}, {bits(2.5f)}},
        {"built-in vector", kPatchVector, {-1, vectorId, 0, 0, 0}, {bits(2.5f), bits(9.0f), 0, 0}},
        {"float at its offset", kPatchFloat, {8, 100, 0, 0, 0}, {bits(3.0f)}},
        {"vector by name", kPatchVector, {-1, 100, 0, 0, 0}, {bits(7.0f), bits(8.0f), bits(9.0f), bits(10.0f)}},
        {"unknown matrix is the identity", kPatchMatrix, {-1, 999, 0, 0, 0}, identity},
        {"unknown vector is zero", kPatchVector, {-1, 999, 0, 0, 0}, {0, 0, 0, 0}},
        {"texture at its offset", kPatchTexture, {16, 200, 0, 6, 7}, {6, 7, 55}},
        {"texture without offset is twelve zero bytes", kPatchTexture, {-1, 100, 0, 6, 7}, {0, 0, 0}},
        {"built-in texture", kPatchTexture, {-1, int32_t(0xC0000000u | 4u), 0, 1, 2}, {1, 2, 31}},
        {"built-in texture slot without texture", kPatchTexture, {-1, int32_t(0xC0000000u | 3u), 0, 1, 2}, {1, 2, 0}},
        {"buffers have no built-ins", kPatchBuffer, {-1, vectorId, 0, 0, 0}, {0}},
        {"built-in index past the table", kPatchVector, {-1, int32_t(0x40000000u | 0x3FFFFFFFu), 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint8_t value[64];
        std::memset(value, 0xCD, sizeof(value));
        ThreadedDisplayList::EvaluatePatch(c.kind, c.patch, builtins, &sheet, value);
        ASSERT_EQ(c.words.size() * 4, kDisplayListPatchValueSize[c.kind]);
        for (size_t i = 0; i < c.words.size(); ++i)
        {
            uint32_t word;
            std::memcpy(&word, value + i * 4, 4);
            EXPECT_EQ(word, c.words[i]) << i;
        }
    }
    SetClientShaderServices(saved);
}
}
