// The command stream's ids and layouts: the ids against the operation list, the reservation rule
// with its padding, and the byte counts of the commands whose layout has edge cases.
#include <gtest/gtest.h>
#include <set>
#include "Runtime/GraphicsDevice/GfxDeviceOperationTable.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "tests/GraphicsDevice/Threaded/ThreadedDeviceTestSupport.h"

using namespace threadedtest;

namespace
{
TEST(GfxCommands, IdsAreTheOperationListsAndTheReaderOnlyOnes)
{
    int32_t count = 0;
    const GfxDeviceOperationInfo* operations = GetGfxDeviceOperations(count);
    std::set<uint32_t> listed;
    for (int32_t i = 0; i < count; ++i)
        if (operations[i].commandId != 0)
        {
            EXPECT_TRUE(IsDefinedGfxCommand(operations[i].commandId)) << operations[i].name;
            listed.insert(operations[i].commandId);
        }
    for (uint32_t id : kGfxCommandsWithoutOperation)
        EXPECT_EQ(listed.count(id), 0u) << id;
    int32_t defined = 0;
    for (uint32_t id = 10000; id <= 10164; ++id)
        defined += IsDefinedGfxCommand(id) ? 1 : 0;
    EXPECT_EQ(defined, 163 - 18);
    EXPECT_EQ(listed.size() + std::size(kGfxCommandsWithoutOperation), size_t(defined));
    EXPECT_FALSE(IsDefinedGfxCommand(10002));
    EXPECT_FALSE(IsDefinedGfxCommand(10148));
    EXPECT_EQ(uint32_t(kGfxCommand_DrawBuffers), GetGfxDeviceOperation(kGfxSlot_DrawBuffers)->commandId);
}

TEST(GfxCommands, AnEightByteItemAfterAFourByteOneSkipsFourBytes)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeGrowable, 0);
    WriteCommandValue<uint32_t>(stream, 10001u);
    WriteCommandValue<uint64_t>(stream, 0x1122334455667788ull);
    WriteCommandValue<uint32_t>(stream, 10008u);
    ASSERT_EQ(stream.GetCurrentSize(), 20u);
    const uint8_t* bytes = static_cast<const uint8_t*>(stream.GetBuffer());
    uint64_t atEight = 0;
    std::memcpy(&atEight, bytes + 8, 8);
    EXPECT_EQ(atEight, 0x1122334455667788ull);

    CommandStreamBuffer view;
    view.CreateReadOnly(stream.GetBuffer(), stream.GetCurrentSize());
    EXPECT_EQ(*ReadCommandItem<uint32_t>(view), 10001u);
    EXPECT_EQ(*ReadCommandItem<uint64_t>(view), 0x1122334455667788ull);
    EXPECT_EQ(*ReadCommandItem<uint32_t>(view), 10008u);

    // A reader packing the items without the rule reads the padding and every later item wrongly.
    uint64_t packed = 0;
    uint32_t nextId = 0;
    std::memcpy(&packed, bytes + 4, 8);
    std::memcpy(&nextId, bytes + 12, 4);
    EXPECT_NE(packed, 0x1122334455667788ull);
    EXPECT_NE(nextId, 10008u);
}

class CommandLayout : public ThreadedDeviceTest
{
protected:
    // A threaded client without a worker: its ring keeps everything it writes.
    ClientPtr MakeRecordingClient() { return MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker); }
};

TEST_F(CommandLayout, ClientRecordsPadTheirPointerToEightBytes)
{
    ClientPtr client = MakeRecordingClient();
    GfxStencilStateDesc desc;
    desc.stencilEnable = 1;
    const GfxStencilState* first = client->CreateStencilState(desc);
    desc.readMask = 3;
    const GfxStencilState* second = client->CreateStencilState(desc);
    WrittenCommands written(*client);
    ASSERT_NE(first, second);
    // Each command: its id, 4 bytes of padding, the record's address at the next multiple of 8.
    ASSERT_EQ(written.Size(), 32u);
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_CreateStencilState));
    const auto& firstItem = written.Read<const GfxStencilState*>();
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&firstItem) - written.Bytes(), 8);
    EXPECT_EQ(firstItem, first);
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_CreateStencilState));
    EXPECT_EQ(written.Read<const GfxStencilState*>(), second);
}

TEST_F(CommandLayout, ShadersForTwoStagesWriteTheRecordAndTwoSizedBlocks)
{
    FakeShaderServices services;
    FakeGpuProgram vertexProgram(1), fragmentProgram(2);
    FakeSubProgram vertex, fragment;
    vertex.program = &vertexProgram;
    vertex.blockBytes = 20;
    vertex.fill = 0xA1;
    fragment.program = &fragmentProgram;
    fragment.blockBytes = 6;
    fragment.fill = 0xB2;
    ShaderSubProgram* programs[kShaderStageCount] = {FakeShaderServices::Add(vertex), FakeShaderServices::Add(fragment)};

    ClientPtr client = MakeRecordingClient();
    client->SetShadersMainThread(programs, nullptr);
    WrittenCommands written(*client);
    // id, 4 bytes padding, the 96-byte record, then (20, 20 bytes) and (6, 6 bytes + 2 padding).
    ASSERT_EQ(written.Size(), 4u + 4u + 96u + 4u + 20u + 4u + 8u);
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_SetShadersMainThread));
    const GfxCmdSetShaders& record = written.Read<GfxCmdSetShaders>();
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&record) - written.Bytes(), 8);
    EXPECT_EQ(record.programs[0], &vertexProgram);
    EXPECT_EQ(record.programs[1], &fragmentProgram);
    EXPECT_EQ(record.programs[2], nullptr);
    EXPECT_EQ(record.parameters[0], &vertex.parameters);
    EXPECT_EQ(record.parameters[1], &fragment.parameters);
    EXPECT_EQ(written.Read<uint32_t>(), 20u);
    EXPECT_EQ(written.Bytes()[108], 0xA1);
    EXPECT_EQ(written.Bytes()[127], 0xA1);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(written.Bytes() + 128), 6u);
    EXPECT_EQ(written.Bytes()[132], 0xB2);
    EXPECT_EQ(written.Bytes()[137], 0xB2);
    EXPECT_TRUE(client->IsShaderActive(kShaderVertex));
    EXPECT_TRUE(client->IsShaderActive(kShaderFragment));
    EXPECT_FALSE(client->IsShaderActive(kShaderHull));
}

// Commands whose size has an edge: the bytes each writes, its id included.
TEST_F(CommandLayout, EdgeCommandsWriteTheirStatedSizes)
{
    struct Case
    {
        const char* name;
        void (*run)(GfxDeviceClient& client);
        uint32_t bytes;
    };
    static const uint8_t statistics[kGfxPresentStatisticsSize] = {1, 2, 3};
    const Case cases[] = {
        {"present without statistics", [](GfxDeviceClient& c) { c.PresentFrame(); }, 4 + 8},
        {"present with statistics", [](GfxDeviceClient& c) { c.PresentFrameWithStats(statistics); }, 4 + 8 + 36},
        {"immediate begin without channels", [](GfxDeviceClient& c) { c.ImmediateBegin(kPrimitiveTriangles, nullptr); }, 4 + 8},
        {"immediate begin with channels", [](GfxDeviceClient& c) { ChannelAssigns ch; c.ImmediateBegin(0, &ch); }, 4 + 8 + 36},
        {"texture name, empty", [](GfxDeviceClient& c) { c.SetTextureName(12, ""); }, 4 + 8 + 4},
        {"texture name, four letters", [](GfxDeviceClient& c) { c.SetTextureName(12, "abcd"); }, 4 + 8 + 8},
        {"no constant buffers", [](GfxDeviceClient& c) { c.CreateComputeConstantBuffers(0, nullptr, nullptr); }, 4 + 4},
        {"compute buffer 0 destroyed", [](GfxDeviceClient& c) { c.DestroyComputeBuffer(0); }, 0},
        {"flip as it is", [](GfxDeviceClient& c) { c.SetFlipProjectionY(false); }, 0},
        {"flip changed", [](GfxDeviceClient& c) { c.SetFlipProjectionY(true); }, 4 + 4},
        {"default blend state", [](GfxDeviceClient& c) { c.CreateBlendState(GfxBlendStateDesc()); }, 0},
        {"any depth state", [](GfxDeviceClient& c) { GfxDepthStateDesc d; d.depthFunc = 7; c.CreateDepthState(d); }, 0},
        {"end frame without begin", [](GfxDeviceClient& c) { c.EndFrame(); }, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ClientPtr client = MakeRecordingClient();
        test.run(*client);
        EXPECT_EQ(WrittenCommands::Position(*client), test.bytes);
    }
}

TEST_F(CommandLayout, TwoPresentsWithoutABeginSignalOnlyTheFirst)
{
    ClientPtr client = MakeRecordingClient();
    client->PresentFrame();
    client->PresentFrame();
    WrittenCommands written(*client);
    for (uint32_t present = 1; present <= 2; ++present)
    {
        EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_PresentFrameWithStats));
        const GfxCmdPresent& record = written.Read<GfxCmdPresent>();
        EXPECT_EQ(record.signal, present == 1 ? 1 : 0);
        EXPECT_EQ(record.withStatistics, 0);
        EXPECT_EQ(record.presentCount, present);
    }
    EXPECT_TRUE(client->IsPresentPending());
}

TEST_F(CommandLayout, HalfTheRingGoesInlineAndOneByteMoreIsStreamed)
{
    const uint32_t half = GfxDeviceClient::kMainStreamSize / 2;
    for (uint32_t size : {half, half + 1})
    {
        SCOPED_TRACE(size);
        ClientPtr client = MakeRecordingClient();
        std::vector<uint8_t> data(size);
        for (uint32_t i = 0; i < size; ++i)
            data[i] = uint8_t(i * 7);
        VertexBuffer* buffer = client->CreateVertexBuffer();
        const uint32_t start = WrittenCommands::Position(*client);
        client->UpdateBuffer(buffer, 0, 0, size, data.data(), 0);
        WrittenCommands written(*client, start);
        EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommand_UpdateBuffer));
        const GfxCmdUpdateBuffer& record = written.Read<GfxCmdUpdateBuffer>();
        EXPECT_EQ(record.size, size);
        EXPECT_EQ(record.dataPresent, 1u);
        const uint32_t dataAt = start + 8 + 32;
        uint32_t firstWord = 0;
        std::memcpy(&firstWord, written.Bytes() + dataAt, 4);
        if (size == half)
        {
            // Inline: the bytes themselves, nothing after them.
            EXPECT_EQ(std::memcmp(written.Bytes() + dataAt, data.data(), size), 0);
            EXPECT_EQ(written.Size(), dataAt + size);
        }
        else
        {
            // Streamed: the total size, then chunks of 4096 bytes each followed by its marker.
            EXPECT_EQ(firstWord, size);
            EXPECT_EQ(std::memcmp(written.Bytes() + dataAt + 4, data.data(), 4096), 0);
            uint32_t marker = 0;
            std::memcpy(&marker, written.Bytes() + dataAt + 4 + 4096, 4);
            EXPECT_EQ(marker, CommandStreamBuffer::kStreamingMarker);
        }
        // The worker's rule gives the same bytes back, from the ring as the render thread sees it.
        GfxDeviceWorker worker(4, nullptr);
        CommandStreamBuffer ring;
        ring.CreateReadOnly(written.Bytes(), GfxDeviceClient::kMainStreamSize);
        ReadCommandArray<uint32_t>(ring, (start + 8) / 4);
        ReadCommandItem<GfxCmdUpdateBuffer>(ring);
        const void* read = worker.ReadBufferData(ring, size, false);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::memcmp(read, data.data(), size), 0);
        // No worker reads this ring to free the proxy after its delete command.
        client->DeleteBuffer(buffer);
        FreeThreadedBuffer(buffer);
    }
}

TEST_F(CommandLayout, ACallOfAListWithoutPatchesCarriesOnlyItsAddress)
{
    ClientPtr client = MakeRecordingClient();
    ASSERT_TRUE(client->BeginRecording());
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list, nullptr));
    ASSERT_NE(list, nullptr);
    // The recording ran once: its call is in the ring.
    WrittenCommands written(*client);
    ASSERT_EQ(written.Size(), 16u);
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommandCallDisplayList));
    EXPECT_EQ(written.Read<ThreadedDisplayList*>(), list);
    EXPECT_EQ(static_cast<ThreadedDisplayList*>(list)->GetSize(), 4u);
    // Nothing reads this ring: the reference of the call goes with the test's own.
    EXPECT_EQ(list->GetRefCount(), 2);
    list->Release();
    list->Release();
}
}
