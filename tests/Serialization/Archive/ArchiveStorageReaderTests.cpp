#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/Compression.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "tests/Serialization/Archive/ArchiveTestUtilities.h"
#include "tests/Serialization/Common/LogCapture.h"

using namespace fixtures;

TEST(ArchiveCompression, FactoriesServeTheKindsTheyKnow)
{
    ICompressor* lz4 = CreateCompressor(kCompressionLz4, kMemFile);
    ASSERT_NE(lz4, nullptr);
    EXPECT_EQ(lz4->GetCompressionType(), kCompressionLz4);
    EXPECT_EQ(lz4->GetCompressedBound(255), 255u + 1 + 16);
    EXPECT_EQ(lz4->GetCompressedBound(0x7E000001), 0u);
    VEXEL_DELETE(lz4, kMemFile);
    EXPECT_EQ(CreateCompressor(kCompressionLz4HC, kMemFile), nullptr);
    EXPECT_EQ(CreateCompressor(kCompressionLzma, kMemFile), nullptr);
    IDecompressor* hc = CreateDecompressor(kCompressionLz4HC, kMemFile);
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->GetCompressionType(), kCompressionLz4);
    VEXEL_DELETE(hc, kMemFile);
    EXPECT_EQ(CreateDecompressor(kCompressionNone, kMemFile), nullptr);
    EXPECT_EQ(CreateDecompressor(CompressionType(4), kMemFile), nullptr);
}

TEST(ArchiveCompression, LzmaBufferDecodingReportsConsumedAndProducedBytes)
{
    const Bytes content = Pattern(50000);
    const Bytes coded = LzmaRaw(content);
    IDecompressor* lzma = CreateDecompressor(kCompressionLzma, kMemFile);
    Bytes out(content.size());
    size_t source = coded.size(), target = out.size();
    ASSERT_TRUE(lzma->DecompressBuffer(coded.data(), &source, out.data(), &target));
    EXPECT_EQ(target, content.size());
    EXPECT_LE(source, coded.size());
    EXPECT_TRUE(out == content);
    size_t tiny = 4;
    EXPECT_FALSE(lzma->DecompressBuffer(coded.data(), &tiny, out.data(), &target));
    // A dictionary of 4 GiB is refused before anything is allocated.
    Bytes huge = coded;
    huge[1] = huge[2] = huge[3] = huge[4] = 0xFF;
    source = huge.size();
    target = out.size();
    EXPECT_FALSE(lzma->DecompressBuffer(huge.data(), &source, out.data(), &target));
    Bytes badProperties = coded;
    badProperties[0] = 225;
    source = badProperties.size();
    EXPECT_FALSE(lzma->DecompressBuffer(badProperties.data(), &source, out.data(), &target));
    VEXEL_DELETE(lzma, kMemFile);
}

// A stream may be cut anywhere, inside the 5 property bytes too; it fails only when it is said to
// end before they are complete.
TEST(ArchiveCompression, LzmaStreamDecodingTakesPiecesCutAnywhere)
{
    const Bytes content = Pattern(3000);
    const Bytes coded = LzmaRaw(content);
    IDecompressor* lzma = CreateDecompressor(kCompressionLzma, kMemFile);
    void* state = nullptr;
    for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7)})
    {
        SCOPED_TRACE(piece);
        ASSERT_TRUE(lzma->CreateStreamState(&state));
        Bytes out(content.size());
        size_t in = 0, produced = 0;
        while (in < coded.size() && produced < out.size())
        {
            size_t source = std::min(piece, coded.size() - in), target = out.size() - produced;
            ASSERT_TRUE(lzma->DecompressStream(state, coded.data() + in, &source, out.data() + produced, &target, false));
            in += source;
            produced += target;
        }
        EXPECT_EQ(produced, content.size());
        EXPECT_TRUE(out == content);
    }
    ASSERT_TRUE(lzma->CreateStreamState(&state));
    uint8_t out[16];
    size_t source = 3, target = sizeof(out);
    ASSERT_TRUE(lzma->DecompressStream(state, coded.data(), &source, out, &target, false));
    EXPECT_EQ(source, 3u);
    EXPECT_EQ(target, 0u);
    source = 1;
    EXPECT_FALSE(lzma->DecompressStream(state, coded.data() + 3, &source, out, &target, true));
    lzma->ReleaseStreamState(state);
    VEXEL_DELETE(lzma, kMemFile);
}

namespace
{
struct FormCase
{
    const char* name;
    Bytes (*build)(const Bytes& content);
};

std::vector<Node> OneNode(const Bytes& content) { return {{"CAB-main/level0", 0, content.size(), 4}}; }

Bytes WithNodes(CurrentForm form, const Bytes& content)
{
    form.nodes = OneNode(content);
    return Build(form);
}
}

// Every supported form and compression yields the same stream and directory.
TEST(ArchiveStorageReader, EveryFormAndCompressionReadsBack)
{
    const FormCase cases[] = {
        {"stored", [](const Bytes& c) { return WithNodes(Split(c, 100000, kStored), c); }},
        {"lz4", [](const Bytes& c) { return WithNodes(Split(c, 65536, kLz4), c); }},
        {"lz4hc", [](const Bytes& c) { return WithNodes(Split(c, 65536, kLz4HC), c); }},
        {"lzma whole blocks", [](const Bytes& c) { return WithNodes(Split(c, 131072, kLzma), c); }},
        {"lzma streamed", [](const Bytes& c) { return WithNodes(Split(c, c.size(), kLzma, true), c); }},
        {"lz4 blocks info", [](const Bytes& c) { CurrentForm f = Split(c, 65536, kLz4); f.blocksInfoCompression = kLz4; return WithNodes(f, c); }},
        {"lzma blocks info", [](const Bytes& c) { CurrentForm f = Split(c, 65536, kLz4); f.blocksInfoCompression = kLzma; return WithNodes(f, c); }},
        {"blocks info last", [](const Bytes& c) { CurrentForm f = Split(c, 65536, kLz4); f.blocksInfoLast = true; return WithNodes(f, c); }},
        {"web signature", [](const Bytes& c) { CurrentForm f = Split(c, 65536, kLz4); f.signature = "VexelWeb"; f.flags |= 0x100; return WithNodes(f, c); }},
        {"old raw", [](const Bytes& c) { return BuildOldStreamed(false, {{"CAB-main/level0", c}}); }},
        {"old web", [](const Bytes& c) { return BuildOldStreamed(true, {{"CAB-main/level0", c}}); }},
        {"old web of version 0x106", [](const Bytes& c) { return BuildOldStreamed(true, {{"CAB-main/level0", c}}, 0x106); }},
        {"old archive", [](const Bytes& c) {
             std::vector<Block> blocks = Split(c, 100000, kLz4).blocks;
             blocks[1].kind = kLzma;
             return BuildOldArchive(blocks, OneNode(c));
         }},
    };
    const Bytes content = Pattern(300000);
    TempFolder temp;
    for (const FormCase& form : cases)
    {
        SCOPED_TRACE(form.name);
        const std::string path = temp / "archive.bin";
        WriteBytes(path, form.build(content));
        ScopedReader reader;
        ASSERT_EQ(reader.Open(path), 0);
        const Bytes back = reader.ReadAll();
        ASSERT_TRUE(reader->IsDirectoryComplete());
        ASSERT_EQ(reader->GetNodes().size(), 1u);
        const ArchiveNode& node = reader->GetNodes()[0];
        EXPECT_EQ(node.path, "CAB-main/level0");
        EXPECT_EQ(node.flags & ArchiveNodeFlags::SerializedFile, uint32_t(ArchiveNodeFlags::SerializedFile));
        ASSERT_EQ(node.size, content.size());
        ASSERT_GE(back.size(), node.offset + node.size);
        EXPECT_TRUE(std::equal(content.begin(), content.end(), back.begin() + long(node.offset)));
    }
}

TEST(ArchiveStorageReader, OldWebFormHidesTheLzmaLengthField)
{
    TempFolder temp;
    const Bytes content = Pattern(1000);
    WriteBytes(temp / "web", BuildOldStreamed(true, {{"a.assets", content}, {"b.txt", Pattern(10, 3)}}));
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "web"), 0);
    ASSERT_EQ(reader->GetBlocks().size(), 1u);
    const ArchiveBlock& block = reader->GetBlocks()[0];
    EXPECT_TRUE(block.IsStreamed());
    EXPECT_EQ(block.GetCompression(), kCompressionLzma);
    EXPECT_FALSE(reader->IsDirectoryComplete()); // the directory is inside the stream
    // Pieces of the stream start are collected until the whole old directory has been seen.
    uint8_t first[16];
    uint64_t got = 0;
    ASSERT_TRUE(reader->Read(0, 4, first, &got));
    EXPECT_FALSE(reader->IsDirectoryComplete());
    ASSERT_TRUE(reader->Read(4, 16, first, &got));
    ASSERT_TRUE(reader->Read(20, 16, first, &got));
    ASSERT_TRUE(reader->IsDirectoryComplete());
    ASSERT_EQ(reader->GetNodes().size(), 2u);
    EXPECT_EQ(reader->GetNodes()[0].flags, uint32_t(ArchiveNodeFlags::SerializedFile));
    EXPECT_EQ(reader->GetNodes()[1].flags, 0u);
    EXPECT_TRUE(reader->HasStreamedCompressedBlocks());
}

// The old directory inside the web form's stream is parsed as the stream is read, wherever the
// reads end: inside the count, a path or a record's numbers.
TEST(ArchiveStorageReader, OldWebDirectoryReadOneByteAtATime)
{
    TempFolder temp;
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"a.assets", Pattern(100)}, {std::string(300, 'p') + ".resS", Pattern(10, 3)}, {"c", Pattern(1, 4)}};
    WriteBytes(temp / "web", BuildOldStreamed(true, files));
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "web"), 0);
    uint64_t at = 0;
    for (; at < reader->GetUncompressedSize() && !reader->IsDirectoryComplete(); ++at)
    {
        uint8_t byte;
        uint64_t got = 0;
        ASSERT_TRUE(reader->Read(at, 1, &byte, &got));
        ASSERT_EQ(got, 1u);
    }
    ASSERT_TRUE(reader->IsDirectoryComplete());
    EXPECT_EQ(at, 4u + 3 * 9 + 8 + 305 + 1);
    ASSERT_EQ(reader->GetNodes().size(), files.size());
    uint64_t offset = at;
    for (size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(reader->GetNodes()[i].path, files[i].first);
        EXPECT_EQ(reader->GetNodes()[i].offset, offset);
        EXPECT_EQ(reader->GetNodes()[i].size, files[i].second.size());
        offset += files[i].second.size();
    }
}

// A node count whose records cannot fit in the stream is refused at once, not waited for.
TEST(ArchiveStorageReader, OldDirectoryCountBeyondTheStreamIsRefused)
{
    TempFolder temp;
    for (bool web : {false, true})
    {
        SCOPED_TRACE(web ? "web" : "raw");
        WriteBytes(temp / "old", BuildOldStreamed(web, {{"a", Pattern(1000)}}, 3, 0xFFFFFFF0u));
        LogCapture log;
        ScopedReader reader;
        if (!web)
        {
            EXPECT_EQ(reader.Open(temp / "old"), -1);
            EXPECT_NE(log.Finish().find("Unable to read header from archive file"), std::string::npos);
            continue;
        }
        ASSERT_EQ(reader.Open(temp / "old"), 0);
        uint8_t first[8];
        uint64_t got = 0;
        reader->Read(0, sizeof(first), first, &got);
        EXPECT_TRUE(reader->IsDirectoryComplete());
        EXPECT_TRUE(reader->GetNodes().empty());
        EXPECT_NE(log.Finish().find("Unable to read the directory of archive file"), std::string::npos);
    }
}

TEST(ArchiveStorageReader, ReadsCrossBlockBoundariesAndStopAtTheEnd)
{
    TempFolder temp;
    const Bytes content = Pattern(3000);
    CurrentForm form = Split(content, 1000, kLz4);
    form.blocks[1].kind = kStored;
    WriteBytes(temp / "a", Build(form));
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "a"), 0);
    EXPECT_TRUE(reader->GetNodes().empty());
    uint8_t buffer[1500];
    uint64_t got = 0;
    ASSERT_TRUE(reader->Read(900, 1500, buffer, &got));
    ASSERT_EQ(got, 1500u);
    EXPECT_TRUE(std::equal(buffer, buffer + 1500, content.begin() + 900));
    ASSERT_TRUE(reader->Read(2990, 100, buffer, &got));
    EXPECT_EQ(got, 10u);
    EXPECT_FALSE(reader->Read(3000, 1, buffer, &got));
}

TEST(ArchiveStorageReader, StreamedBlockReadBackwardsDecodesAgainFromTheStart)
{
    TempFolder temp;
    const Bytes content = Pattern(600000, 5); // several 128 KiB windows
    WriteBytes(temp / "s", Build(Split(content, content.size(), kLzma, true)));
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "s"), 0);
    EXPECT_TRUE(reader->HasStreamedCompressedBlocks());
    uint8_t buffer[1000];
    uint64_t got = 0;
    ASSERT_TRUE(reader->Read(500000, 1000, buffer, &got));
    EXPECT_TRUE(std::equal(buffer, buffer + got, content.begin() + 500000));
    ASSERT_TRUE(reader->Read(1000, 1000, buffer, &got));
    ASSERT_EQ(got, 1000u);
    EXPECT_TRUE(std::equal(buffer, buffer + 1000, content.begin() + 1000));
}

TEST(ArchiveStorageReader, BlockWithEqualSizesIsReadAsStoredWhateverItsKind)
{
    TempFolder temp;
    const Bytes content = Noise(5000);
    CurrentForm form = Split(content, 5000, kStored);
    form.blocks[0].kind = kStored;
    Bytes file = Build(form);
    // Rewrite the block's flags to name LZ4 while its sizes stay equal.
    const size_t flagsAt = 7 + 1 + 4 + 6 + 8 + 8 + 12 + 16 + 4 + 8;
    file[flagsAt + 1] = kLz4;
    WriteBytes(temp / "a", file);
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "a"), 0);
    EXPECT_EQ(reader->GetBlocks()[0].GetCompression(), kCompressionLz4);
    EXPECT_TRUE(reader.ReadAll() == content);
}

TEST(ArchiveStorageReader, TwoThreadsOnTheSameLz4BlockDecodeItOnce)
{
    TempFolder temp;
    const Bytes content = Pattern(1 << 20);
    WriteBytes(temp / "a", Build(Split(content, content.size(), kLz4)));
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "a"), 0);
    std::atomic<int> ready{0};
    Bytes first(4096), second(4096);
    auto readAt = [&](Bytes& out, uint64_t offset) {
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        uint64_t got = 0;
        EXPECT_TRUE(reader->Read(offset, out.size(), out.data(), &got));
        EXPECT_EQ(got, out.size());
    };
    std::thread a(readAt, std::ref(first), 0);
    std::thread b(readAt, std::ref(second), 500000);
    a.join();
    b.join();
    EXPECT_EQ(reader->GetBlockDecodeCount(), 1u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), content.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), content.begin() + 500000));
}

TEST(ArchiveStorageReader, WholeBlockReadsDecodeIntoTheCallerAndPartialReadsShareTheCache)
{
    // From a local file (mapped) and from a memory file (read through its accessor).
    TempFolder temp;
    const Bytes content = Pattern(300000);
    Bytes file = Build(Split(content, 65536, kLz4));
    WriteBytes(temp / "a", file);
    for (const bool fromMemory : {false, true})
    {
        ArchiveStorageReader* reader = VEXEL_NEW(ArchiveStorageReader, kMemFile);
        const int opened = fromMemory ? reader->Open(CreateMemoryFileEntry(kMemFile, kFileOpenRead, file.data(), file.size(), false))
                                      : reader->Open((temp / "a").c_str());
        ASSERT_EQ(opened, 0) << fromMemory;
        Bytes out(content.size());
        uint64_t got = 0;
        ASSERT_TRUE(reader->Read(0, out.size(), out.data(), &got)) << fromMemory;
        EXPECT_EQ(got, content.size());
        EXPECT_TRUE(out == content) << fromMemory;
        EXPECT_EQ(reader->GetBlockDecodeCount(), 0u) << "whole blocks bypass the cache";
        // A partial read decodes its block into the cache; a whole read of that block then
        // copies it from there instead of decoding it again.
        Bytes part(100);
        ASSERT_TRUE(reader->Read(65536 + 10, part.size(), part.data(), &got));
        EXPECT_TRUE(std::equal(part.begin(), part.end(), content.begin() + 65536 + 10));
        EXPECT_EQ(reader->GetBlockDecodeCount(), 1u);
        Bytes block(65536);
        ASSERT_TRUE(reader->Read(65536, block.size(), block.data(), &got));
        EXPECT_TRUE(std::equal(block.begin(), block.end(), content.begin() + 65536));
        EXPECT_EQ(reader->GetBlockDecodeCount(), 1u);
        // The short last block, whole, and a read spanning a cached and an uncached block.
        Bytes tail(content.size() - 262144);
        ASSERT_TRUE(reader->Read(262144, tail.size(), tail.data(), &got));
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), content.begin() + 262144));
        Bytes span(131072);
        ASSERT_TRUE(reader->Read(65536, span.size(), span.data(), &got));
        EXPECT_TRUE(std::equal(span.begin(), span.end(), content.begin() + 65536));
        reader->EndUse();
        // After the last use ended the file is closed and unmapped: reads fail cleanly.
        EXPECT_FALSE(reader->Read(0, out.size(), out.data(), &got));
        reader->Release();
    }
}

TEST(ArchiveStorageReader, UseCountKeepsTheFileOpenAndTheLastEndDropsTheCache)
{
    TempFolder temp;
    const Bytes content = Pattern(200000);
    WriteBytes(temp / "a", Build(Split(content, 65536, kLz4)));
    ArchiveStorageReader* reader = VEXEL_NEW(ArchiveStorageReader, kMemFile);
    ASSERT_EQ(reader->Open((temp / "a").c_str()), 0);
    reader->EndUse();
    ASSERT_TRUE(reader->BeginUse());
    uint8_t byte;
    uint64_t got = 0;
    ASSERT_TRUE(reader->Read(100000, 1, &byte, &got));
    EXPECT_EQ(byte, content[100000]);
    reader->EndUse();
    ASSERT_TRUE(reader->BeginUse());
    ASSERT_TRUE(reader->Read(100000, 1, &byte, &got));
    EXPECT_EQ(reader->GetBlockDecodeCount(), 2u); // decoded again after the cache was dropped
    reader->EndUse();
    reader->Release();
}

namespace
{
struct BadCase
{
    const char* name;
    Bytes (*build)();
    int expected;
    const char* message; // logged text, or null when nothing is logged
};

Bytes Good() { CurrentForm f = Split(Pattern(5000), 2000, kLz4); f.nodes = {{"a", 0, 5000, 0}}; return Build(f); }
Bytes WithNode(Node node) { CurrentForm f = Split(Pattern(5000), 2000, kLz4); f.nodes = {node}; return Build(f); }
}

TEST(ArchiveStorageReader, DamagedArchivesAreRefusedWithoutReadingPastThem)
{
    const BadCase cases[] = {
        {"not an archive", [] { return Bytes{'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3, 4, 5, 6}; }, -1, "Unable to read header from archive file"},
        {"empty", [] { return Bytes(); }, 1, nullptr},
        {"version 7", [] { CurrentForm f = Split(Pattern(100), 100, kLz4); f.version = 7; return Build(f); }, -1, "Unable to read header"},
        {"compressed info larger", [] { CurrentForm f = Split(Pattern(100), 100, kLz4); f.uncompressedInfoAdjust = -1; return Build(f); }, -1, "Unable to read header"},
        {"info decodes to another length", [] { CurrentForm f = Split(Pattern(100), 100, kLz4); f.blocksInfoCompression = kLz4; f.uncompressedInfoAdjust = 3; return Build(f); }, 1, nullptr},
        {"blocks info compression unknown", [] { CurrentForm f = Split(Pattern(100), 100, kLz4); f.blocksInfoCompression = 9; return Build(f); }, -1, "Unable to read header"},
        // A stored directory is read from the blocks info's stated region only, never from the
        // data after it: a copy of the archive must read as its source does.
        {"directory past its stated region", [] {
             Bytes b = Good();
             const size_t infoSizeAt = 7 + 1 + 4 + 6 + 8 + 8 + 3;
             b[infoSizeAt] = uint8_t(b[infoSizeAt] - 5);
             return b;
         }, 1, nullptr},
        {"size field too small", [] { CurrentForm f = Split(Pattern(5000), 2000, kLz4); f.sizeAdjust = -100; return Build(f); }, -1, "beyond the archive size"},
        {"truncated", [] { Bytes b = Good(); b.erase(b.end() - 10, b.end()); return b; }, 1, "truncated"},
        {"node outside the data", [] { return WithNode({"a", 4000, 2000, 0}); }, -1, "lies outside the archive data"},
        {"node offset overflow", [] { return WithNode({"a", ~0ull - 10, 100, 0}); }, -1, "lies outside"},
        {"parent path node", [] { return WithNode({"../escape", 0, 10, 0}); }, -1, "leaves the archive"},
        {"nested parent path node", [] { return WithNode({"a/../../b", 0, 10, 0}); }, -1, "leaves the archive"},
        {"absolute node", [] { return WithNode({"/etc/passwd", 0, 10, 0}); }, -1, "leaves the archive"},
        {"current folder node", [] { return WithNode({".", 0, 10, 0}); }, -1, "leaves the archive"},
        {"dot component node", [] { return WithNode({"a/./b", 0, 10, 0}); }, -1, "leaves the archive"},
        {"trailing parent node", [] { return WithNode({"a/..", 0, 10, 0}); }, -1, "leaves the archive"},
        {"backslash node", [] { return WithNode({"a\\b", 0, 10, 0}); }, -1, "leaves the archive"},
        {"control character node", [] { return WithNode({"a\nb", 0, 10, 0}); }, -1, "Archive node path 'a\\x0Ab' leaves the archive"},
        {"terminal escape node", [] { return WithNode({"\x1b[2Jx", 0, 10, 0}); }, -1, "Archive node path '\\x1B[2Jx' leaves the archive"},
        {"delete character node", [] { return WithNode({"a\x7f", 0, 10, 0}); }, -1, "leaves the archive"},
        {"huge block count", [] {
             Bytes b = Good();
             const size_t countAt = 7 + 1 + 4 + 6 + 8 + 8 + 12 + 16;
             b[countAt] = b[countAt + 1] = b[countAt + 2] = b[countAt + 3] = 0xFF;
             return b;
         }, 1, nullptr},
        {"lz4 block claims a huge size", [] {
             Bytes b = Good();
             const size_t sizeAt = 7 + 1 + 4 + 6 + 8 + 8 + 12 + 16 + 4;
             b[sizeAt] = 0x7F;
             return b;
         }, -1, "cannot decode"},
        {"stored block larger than its data", [] {
             CurrentForm f = Split(Noise(100), 100, kStored);
             Bytes b = Build(f);
             const size_t sizeAt = 7 + 1 + 4 + 6 + 8 + 8 + 12 + 16 + 4;
             b[sizeAt + 2] = 0x10;
             return b;
         }, -1, "stores"},
        {"old web with zero pairs", [] {
             Bytes b = BuildOldStreamed(true, {{"a", Pattern(10)}});
             const size_t pairsAt = 9 + 4 + 6 + 8 + 12;
             b[pairsAt - 1] = 0; // limit
             b[pairsAt + 3] = 0;
             return b;
         }, -1, "Unable to read header"},
        {"old archive version 4", [] {
             Bytes b = BuildOldArchive(Split(Pattern(100), 100, kLz4).blocks, {});
             b[13 + 8 + 3] = 4;
             return b;
         }, -1, "Unable to read header"},
    };
    TempFolder temp;
    for (const BadCase& bad : cases)
    {
        SCOPED_TRACE(bad.name);
        WriteBytes(temp / "bad", bad.build());
        LogCapture log;
        ScopedReader reader;
        EXPECT_EQ(reader.Open(temp / "bad"), bad.expected);
        const std::string text = log.Finish();
        if (bad.message != nullptr)
            EXPECT_NE(text.find(bad.message), std::string::npos) << text;
        else
            EXPECT_EQ(text, "");
    }
}

TEST(ArchiveStorageReader, EveryTruncationOfAnArchiveFailsCleanly)
{
    CurrentForm form = Split(Pattern(3000), 1000, kLz4);
    form.blocks[2].kind = kLzma;
    form.nodes = {{"a", 0, 3000, 0}};
    form.blocksInfoCompression = kLz4;
    const Bytes whole = Build(form);
    TempFolder temp;
    LogCapture log;
    for (size_t length = 0; length < whole.size(); length += 7)
    {
        WriteBytes(temp / "t", Bytes(whole.begin(), whole.begin() + long(length)));
        ScopedReader reader;
        EXPECT_NE(reader.Open(temp / "t"), 0) << length;
    }
}

TEST(ArchiveStorageReader, CorruptedBlockDataFailsTheReadAndLeavesNoEntryBehind)
{
    const Bytes content = Pattern(20000);
    Bytes file = Build(Split(content, 20000, kLz4));
    TempFolder temp;
    // Damage the block data (the last quarter of the file).
    for (size_t i = file.size() - file.size() / 4; i < file.size(); ++i)
        file[i] = uint8_t(0xFF - file[i]);
    WriteBytes(temp / "c", file);
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "c"), 0);
    Bytes out(content.size());
    uint64_t got = 0;
    LogCapture log;
    EXPECT_FALSE(reader->Read(0, out.size(), out.data(), &got));
    EXPECT_FALSE(reader->Read(0, out.size(), out.data(), &got)); // decoded again, fails again
    EXPECT_EQ(reader->GetBlockDecodeCount(), 0u);
}

TEST(ArchiveStorageReader, ArchiveStreamTestKnowsTheFourSignatures)
{
    const char* cases[][2] = {{"VexelFS", "1"}, {"VexelWeb", "1"}, {"VexelRaw", "1"}, {"VexelArchive", "1"},
                              {"VexelFs", "0"}, {"", "0"}, {"VexelFSX", "0"}};
    for (auto& c : cases)
    {
        std::string text = std::string(c[0]) + std::string(1, '\0') + "rest";
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(CreateMemoryFileEntry(kMemFile, kFileOpenRead, text.data(), text.size(), false), kFileOpenRead, 0));
        EXPECT_EQ(IsArchiveStream(accessor), c[1][0] == '1') << c[0];
    }
}
