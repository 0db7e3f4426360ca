#include <gtest/gtest.h>
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "tests/Serialization/Archive/ArchiveTestUtilities.h"
#include "tests/Serialization/Common/LogCapture.h"

using namespace fixtures;

namespace
{
uint32_t Crc(const Bytes& bytes) { return CRC32Finalize(CRC32Update(CRC32Init(), bytes.data(), bytes.size())); }

uint32_t BigEndian32(const Bytes& bytes, size_t at)
{
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}
}

TEST(ArchiveStorageWriter, WrittenArchiveHasItsLayoutAndReadsBack)
{
    TempFolder temp;
    const std::string path = temp / "out.vexel3d";
    const Bytes text = Pattern(300000);
    const Bytes noise = Noise(70000);
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str(), false, false));
    ASSERT_TRUE(writer.BeginChunkedBlock(kCompressionLz4, 1, 131072));
    ASSERT_TRUE(writer.AddData(text.data(), 1000));                  // through the pending buffer
    ASSERT_TRUE(writer.AddData(text.data() + 1000, text.size() - 1000));
    ASSERT_TRUE(writer.AddData(noise.data(), noise.size()));
    ASSERT_TRUE(writer.AddNode("text", 4, 0, text.size()));
    ASSERT_TRUE(writer.AddNode("noise", 0, text.size(), noise.size()));
    uint32_t crc = 0;
    ASSERT_TRUE(writer.Finish(&crc));
    Bytes all = text;
    all.insert(all.end(), noise.begin(), noise.end());
    EXPECT_EQ(crc, Crc(all));

    const Bytes file = ReadBytes(path);
    ASSERT_EQ(writer.GetHeader().size, file.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "VexelFS");
    EXPECT_EQ(BigEndian32(file, 8), 6u);
    const size_t headerSize = 8 + 4 + 6 + std::string(GetEngineVersionString()).size() + 1 + 8 + 12;
    EXPECT_EQ(BigEndian32(file, headerSize - 4), 0x40u | 0x80u);
    const uint32_t infoSize = BigEndian32(file, headerSize - 12);
    const size_t infoAt = file.size() - infoSize;
    EXPECT_TRUE(std::all_of(file.begin() + long(infoAt), file.begin() + long(infoAt) + 16, [](uint8_t b) { return b == 0; }));

    // 300000 text bytes make 131072-byte LZ4 chunks; the last chunk ends in noise that LZ4 cannot
    // shrink as a whole block only when it is all noise.
    const ArchiveBlockList& blocks = writer.GetBlocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].GetCompression(), kCompressionLz4);
    EXPECT_LT(blocks[0].compressedSize, blocks[0].uncompressedSize);

    ScopedReader reader;
    ASSERT_EQ(reader.Open(path), 0);
    EXPECT_TRUE(reader.ReadAll() == all);
    ASSERT_EQ(reader->GetNodes().size(), 2u);
    EXPECT_EQ(reader->GetNodes()[1].path, "noise");
}

TEST(ArchiveStorageWriter, ChunkThatLz4CannotShrinkIsStored)
{
    TempFolder temp;
    const Bytes noise = Noise(50000);
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Open((temp / "n").c_str(), true, false)); // blocks info after the header, via ".tmp"
    ASSERT_TRUE(writer.BeginChunkedBlock(kCompressionLz4, 1, 65536));
    ASSERT_TRUE(writer.AddData(noise.data(), noise.size()));
    const Bytes text = Pattern(20000);
    ASSERT_TRUE(writer.BeginChunkedBlock(kCompressionLz4, 1, 65536));
    ASSERT_TRUE(writer.AddData(text.data(), text.size()));
    ASSERT_TRUE(writer.Finish(nullptr));
    ASSERT_EQ(writer.GetBlocks().size(), 2u);
    EXPECT_EQ(writer.GetBlocks()[0].GetCompression(), kCompressionNone);
    EXPECT_EQ(writer.GetBlocks()[0].compressedSize, 50000u);
    EXPECT_EQ(writer.GetBlocks()[1].GetCompression(), kCompressionLz4); // the next chunk keeps its kind
    EXPECT_EQ(ReadBytes(temp / "n.tmp").size(), 0u); // the temporary file is gone
    ScopedReader reader;
    ASSERT_EQ(reader.Open(temp / "n"), 0);
    Bytes all = noise;
    all.insert(all.end(), text.begin(), text.end());
    EXPECT_TRUE(reader.ReadAll() == all);
}

TEST(ArchiveStorageWriter, NodesMustBeUniqueAndMustNotOverlap)
{
    TempFolder temp;
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Open((temp / "a").c_str(), false, false));
    LogCapture log;
    EXPECT_TRUE(writer.AddNode("a", 0, 0, 100));
    EXPECT_TRUE(writer.AddNode("b", 0, 100, 50)); // touches a
    EXPECT_FALSE(writer.AddNode("c", 0, 149, 10));
    EXPECT_FALSE(writer.AddNode("a", 0, 500, 10));
    EXPECT_FALSE(writer.AddNode("../x", 0, 600, 10));
    const std::string text = log.Finish();
    EXPECT_NE(text.find("Node 'c' overlaps with existing node 'b' in the archive"), std::string::npos);
    EXPECT_NE(text.find("Node 'a' already exists in the archive"), std::string::npos);
    EXPECT_EQ(writer.GetNodes().size(), 2u);
}

// Only whole "." and ".." components are refused; dots inside names are ordinary characters.
TEST(ArchiveStorageWriter, NodePathsMayHoldDotsInsideNames)
{
    TempFolder temp;
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Open((temp / "a").c_str(), false, false));
    LogCapture log;
    EXPECT_TRUE(writer.AddNode("sharedassets0.assets", 0, 0, 10));
    EXPECT_TRUE(writer.AddNode(".hidden/..name/...", 0, 10, 10));
    EXPECT_FALSE(writer.AddNode("./level0", 0, 20, 10));
    EXPECT_NE(log.Finish().find("Node path './level0' is not a relative path inside the archive"), std::string::npos);
    EXPECT_EQ(writer.GetNodes().size(), 2u);
}

TEST(ArchiveStorageWriter, StreamedLz4BlocksAndDataBeforeABlockAreRefused)
{
    TempFolder temp;
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Open((temp / "a").c_str(), false, false));
    LogCapture log;
    EXPECT_FALSE(writer.AddData("x", 1));
    EXPECT_NE(log.Finish().find("BeginBlock must be called before adding any data"), std::string::npos);
    EXPECT_FALSE(writer.BeginStreamedBlock(kCompressionLz4, 1));
    EXPECT_FALSE(writer.BeginChunkedBlock(kCompressionLzma, 1, 1024));
    ASSERT_TRUE(writer.BeginStreamedBlock(kCompressionNone, 1));
    ASSERT_TRUE(writer.AddData("stream", 6));
    ASSERT_TRUE(writer.Finish(nullptr));
    ASSERT_EQ(writer.GetBlocks().size(), 1u);
    EXPECT_TRUE(writer.GetBlocks()[0].IsStreamed());
}

namespace
{
// Opens the output as the asset-bundle cache does: LZ4 target, 128 KiB blocks.
class Listener : public IArchiveStorageConverterListener
{
public:
    explicit Listener(std::string path) : m_Path(std::move(path)) {}
    bool OnHeaderReady(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        ++headers;
        return converter.OpenOutput(m_Path.c_str(), kCompressionLz4, 0x20000);
    }
    bool OnDirectoryReady(ArchiveStorageConverter&, ArchiveStorageReader&) override
    {
        ++directories;
        return true;
    }
    int headers = 0;
    int directories = 0;

private:
    std::string m_Path;
};

// Feeds the archive in pieces of fixedPiece bytes, or (0) in uneven growing pieces, and finishes.
bool Convert(const Bytes& source, const std::string& output, bool worker, uint32_t* crc, ArchiveStorageConverter** keep = nullptr,
             size_t fixedPiece = 0)
{
    Listener listener(output);
    ArchiveStorageConverter converter(&listener, worker);
    size_t at = 0, piece = fixedPiece != 0 ? fixedPiece : 1;
    while (at < source.size())
    {
        const size_t n = std::min(piece, source.size() - at);
        if (converter.Feed(source.data() + at, n) < 0)
            return false;
        at += n;
        if (fixedPiece == 0)
            piece = piece * 3 + 7;
    }
    (void)keep;
    const bool ok = converter.Finish(crc);
    EXPECT_EQ(listener.headers, 1);
    EXPECT_EQ(listener.directories, ok ? 1 : listener.directories);
    return ok;
}
}

TEST(ArchiveStorageConverter, Lz4DownloadIsCopiedUnchanged)
{
    TempFolder temp;
    CurrentForm form = Split(Pattern(400000), 0x20000, kLz4);
    form.nodes = {{"CAB-x", 0, 400000, 4}};
    const Bytes source = Build(form);
    for (bool worker : {false, true})
    {
        SCOPED_TRACE(worker);
        uint32_t crc = 1;
        ASSERT_TRUE(Convert(source, temp / "copy", worker, &crc));
        EXPECT_EQ(crc, 0u);
        EXPECT_TRUE(ReadBytes(temp / "copy") == source);
    }
}

TEST(ArchiveStorageConverter, LzmaDownloadIsReencodedAsLz4WithTheCrcOfItsContent)
{
    TempFolder temp;
    const Bytes content = Pattern(700000, 9);
    const struct
    {
        const char* name;
        Bytes source;
    } cases[] = {
        {"streamed lzma", [&] { CurrentForm f = Split(content, content.size(), kLzma, true); f.nodes = {{"CAB-x", 0, content.size(), 4}}; return Build(f); }()},
        {"lzma blocks", [&] { CurrentForm f = Split(content, 0x20000, kLzma); f.nodes = {{"CAB-x", 0, content.size(), 4}}; return Build(f); }()},
        {"old web", BuildOldStreamed(true, {{"CAB-x", content}})},
    };
    for (const auto& c : cases)
    {
        for (bool worker : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (worker ? " on a worker" : ""));
            uint32_t crc = 0;
            ASSERT_TRUE(Convert(c.source, temp / "lz4", worker, &crc));
            ScopedReader reader;
            ASSERT_EQ(reader.Open(temp / "lz4"), 0);
            const Bytes stream = reader.ReadAll();
            EXPECT_EQ(crc, Crc(stream));
            for (const ArchiveBlock& block : reader->GetBlocks())
            {
                EXPECT_FALSE(block.IsStreamed());
                EXPECT_EQ(block.GetCompression(), kCompressionLz4);
                EXPECT_LE(block.uncompressedSize, 0x20000u);
            }
            ASSERT_EQ(reader->GetNodes().size(), 1u);
            const ArchiveNode& node = reader->GetNodes()[0];
            ASSERT_EQ(node.size, content.size());
            EXPECT_TRUE(std::equal(content.begin(), content.end(), stream.begin() + long(node.offset)));
        }
    }
}

TEST(ArchiveStorageConverter, OldArchiveAndTruncatedDownloadsFail)
{
    TempFolder temp;
    const Bytes old = BuildOldArchive(Split(Pattern(1000), 1000, kLz4).blocks, {});
    for (bool worker : {false, true})
    {
        Listener listener(temp / "x");
        ArchiveStorageConverter converter(&listener, worker);
        LogCapture log;
        int result = 0;
        for (size_t at = 0; at < old.size() && result >= 0; at += 16)
            result = converter.Feed(old.data() + at, std::min<size_t>(16, old.size() - at));
        EXPECT_FALSE(converter.Finish(nullptr));
        EXPECT_EQ(listener.headers, 0);
    }
    CurrentForm form = Split(Pattern(300000), 0x20000, kLzma);
    const Bytes source = Build(form);
    const Bytes cut(source.begin(), source.begin() + long(source.size() / 2));
    uint32_t crc = 0;
    EXPECT_FALSE(Convert(cut, temp / "half", true, &crc));
}

// An old raw header whose sizes contradict each other is refused before any output: a file size
// smaller than the header, a data end that cannot lie in the stored size, block ends that run
// backwards, uncompressed data that changes size.
TEST(ArchiveStorageConverter, OldRawHeaderWhoseSizesContradictIsRefused)
{
    TempFolder temp;
    const Bytes content = Pattern(3000, 5);
    const Bytes good = BuildOldStreamed(false, {{"CAB-x", content}}, 2);
    const size_t stream = 4 + std::string("CAB-x").size() + 1 + 8 + content.size();
    // Version 2: the pair (compressed end, uncompressed end), then the file size, then the data.
    const size_t fileSizeAt = good.size() - stream - 4, uncompressedAt = fileSizeAt - 4, compressedAt = fileSizeAt - 8;
    // The old header is big-endian.
    auto patched = [&](size_t at, uint32_t value) {
        Bytes bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
        return bytes;
    };
    const uint32_t storedSize = uint32_t(good[fileSizeAt]) << 24 | uint32_t(good[fileSizeAt + 1]) << 16 | uint32_t(good[fileSizeAt + 2]) << 8 | good[fileSizeAt + 3];
    ASSERT_EQ(storedSize, good.size());
    const struct
    {
        const char* what;
        Bytes source;
    } cases[] = {
        {"a file size smaller than the header", patched(fileSizeAt, 2)},
        {"a file size that ends inside the data", patched(fileSizeAt, uint32_t(good.size() - 100))},
        {"uncompressed data of another size", patched(uncompressedAt, uint32_t(stream + 10))},
        {"a data end past the stored size", [&] { Bytes b = patched(compressedAt, uint32_t(stream + 10)); std::memcpy(b.data() + uncompressedAt, &b[compressedAt], 4); return b; }()},
    };
    for (const auto& c : cases)
        for (bool worker : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (worker ? " on a worker" : ""));
            Listener listener(temp / "raw");
            ArchiveStorageConverter converter(&listener, worker);
            LogCapture log;
            int result = 0;
            for (size_t at = 0; at < c.source.size() && result >= 0; at += 64)
                result = converter.Feed(c.source.data() + at, std::min<size_t>(64, c.source.size() - at));
            EXPECT_FALSE(converter.Finish(nullptr));
            EXPECT_EQ(listener.headers, 0);
            EXPECT_EQ(log.Count("Archive header of the old streamed form contradicts itself"), 1) << log.Finish();
        }
    uint32_t crc = 0;
    EXPECT_TRUE(Convert(good, temp / "good", false, &crc));
}

// Where the network pieces of a download end must not matter: fed one byte at a time, every form
// the converter takes gives the same output as when it arrives in one piece.
TEST(ArchiveStorageConverter, DownloadFedOneByteAtATimeConvertsLikeAWholeOne)
{
    const Bytes content = Pattern(20000, 5);
    const auto withNode = [&](CurrentForm form) {
        form.nodes = {{"CAB-x", 0, content.size(), 4}};
        return Build(form);
    };
    const struct
    {
        const char* name;
        Bytes source;
    } cases[] = {
        {"stored", withNode(Split(content, 8192, kStored))},
        {"lz4", withNode(Split(content, 8192, kLz4))},
        {"lz4hc", withNode(Split(content, 8192, kLz4HC))},
        {"lzma blocks", withNode(Split(content, 8192, kLzma))},
        {"streamed lzma", withNode(Split(content, content.size(), kLzma, true))},
        {"lz4 blocks info", [&] { CurrentForm f = Split(content, 8192, kLz4); f.blocksInfoCompression = kLz4; return withNode(f); }()},
        {"lzma blocks info", [&] { CurrentForm f = Split(content, 8192, kLz4); f.blocksInfoCompression = kLzma; return withNode(f); }()},
        {"blocks info last", [&] { CurrentForm f = Split(content, 8192, kLz4); f.blocksInfoLast = true; return withNode(f); }()},
        {"web signature", [&] { CurrentForm f = Split(content, 8192, kLzma); f.signature = "VexelWeb"; f.flags |= 0x100; return withNode(f); }()},
        {"old raw", BuildOldStreamed(false, {{"CAB-x", content}})},
        {"old web", BuildOldStreamed(true, {{"CAB-x", content}})},
        // The whole format version tells the old web form from the current one, not its low byte.
        {"old web of version 0x106", BuildOldStreamed(true, {{"CAB-x", content}}, 0x106)},
    };
    TempFolder temp;
    for (const auto& c : cases)
    {
        for (bool worker : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (worker ? " on a worker" : ""));
            uint32_t wholeCrc = 0, piecesCrc = 0;
            ASSERT_TRUE(Convert(c.source, temp / "whole", worker, &wholeCrc, nullptr, c.source.size()));
            ASSERT_TRUE(Convert(c.source, temp / "pieces", worker, &piecesCrc, nullptr, 1));
            EXPECT_EQ(piecesCrc, wholeCrc);
            const Bytes whole = ReadBytes(temp / "whole");
            EXPECT_FALSE(whole.empty());
            EXPECT_TRUE(ReadBytes(temp / "pieces") == whole);
        }
    }
}
