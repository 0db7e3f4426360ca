// Builds archive files byte by byte for the tests: any form, block compression and layout,
// including damaged ones. LZMA and LZ4HC blocks are made here with the libraries' encoders.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <lz4.h>
#include <lz4hc.h>
#include <lzma.h>
#include "Runtime/Foundation/Utilities/EngineVersion.h"

namespace fixtures
{
typedef std::vector<uint8_t> Bytes;

inline Bytes Pattern(size_t size, uint32_t seed = 1)
{
    // Compressible but not trivial: words from a small vocabulary chosen by a simple generator.
    static const char* words[] = {"vexel ", "archive ", "block ", "stream ", "node ", "level0 ", "asset ", "bundle "};
    Bytes out;
    out.reserve(size);
    uint32_t state = seed;
    while (out.size() < size)
    {
        state = state * 1103515245u + 12345u;
        const char* word = words[(state >> 16) & 7];
        for (const char* c = word; *c && out.size() < size; ++c)
            out.push_back(uint8_t(*c));
    }
    return out;
}

inline Bytes Noise(size_t size, uint32_t seed = 7)
{
    Bytes out(size);
    uint64_t state = seed;
    for (uint8_t& b : out)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        b = uint8_t(state);
    }
    return out;
}

inline Bytes Lz4(const Bytes& in, bool hc = false)
{
    Bytes out(size_t(LZ4_compressBound(int(in.size()))));
    const int n = hc ? LZ4_compress_HC(reinterpret_cast<const char*>(in.data()), reinterpret_cast<char*>(out.data()), int(in.size()), int(out.size()), 9)
                     : LZ4_compress_default(reinterpret_cast<const char*>(in.data()), reinterpret_cast<char*>(out.data()), int(in.size()), int(out.size()));
    out.resize(size_t(n > 0 ? n : 0));
    return out;
}

// 5 property bytes followed by the raw LZMA1 stream.
inline Bytes LzmaRaw(const Bytes& in, uint32_t dictionary = 1u << 20)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = dictionary;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes out(5);
    lzma_properties_encode(&filters[0], out.data());
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return Bytes();
    Bytes coded(in.size() + in.size() / 2 + 1024);
    stream.next_in = in.data();
    stream.avail_in = in.size();
    stream.next_out = coded.data();
    stream.avail_out = coded.size();
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {}
    coded.resize(coded.size() - stream.avail_out);
    lzma_end(&stream);
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

// The stand-alone .lzma layout: 5 property bytes, 8-byte length, coded data.
inline Bytes LzmaAlone(const Bytes& in)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return Bytes();
    Bytes out(in.size() + in.size() / 2 + 1024);
    stream.next_in = in.data();
    stream.avail_in = in.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {}
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    return out;
}

struct Out
{
    Bytes bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { U8(uint8_t(v >> 8)); U8(uint8_t(v)); }
    void U32(uint32_t v) { for (int s = 24; s >= 0; s -= 8) U8(uint8_t(v >> s)); }
    void U64(uint64_t v) { U32(uint32_t(v >> 32)); U32(uint32_t(v)); }
    void Str(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); U8(0); }
    void Raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
};

struct Node
{
    std::string path;
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
};

enum Kind : uint16_t { kStored = 0, kLzma = 1, kLz4 = 2, kLz4HC = 3 };

struct Block
{
    Bytes content;   // uncompressed
    uint16_t kind;   // compression
    bool streamed;
};

inline Bytes Encode(const Block& block)
{
    switch (block.kind)
    {
        case kLzma: return LzmaRaw(block.content);
        case kLz4: return Lz4(block.content);
        case kLz4HC: return Lz4(block.content, true);
        default: return block.content;
    }
}

struct CurrentForm
{
    std::vector<Block> blocks;
    std::vector<Node> nodes;
    std::string signature = "VexelFS";
    uint32_t version = 6;
    uint32_t flags = 0x40;            // directory with the blocks
    uint16_t blocksInfoCompression = 0;
    bool blocksInfoLast = false;
    int64_t sizeAdjust = 0;           // added to the header's size field
    int64_t uncompressedInfoAdjust = 0;
};

inline Bytes BlocksInfoAndDirectory(const CurrentForm& form, const std::vector<Bytes>& stored)
{
    Out info;
    for (int i = 0; i < 16; ++i) info.U8(0);
    info.U32(uint32_t(form.blocks.size()));
    for (size_t i = 0; i < form.blocks.size(); ++i)
    {
        info.U32(uint32_t(form.blocks[i].content.size()));
        info.U32(uint32_t(stored[i].size()));
        info.U16(uint16_t(form.blocks[i].kind | (form.blocks[i].streamed ? 0x40 : 0)));
    }
    if (form.flags & 0x40)
    {
        info.U32(uint32_t(form.nodes.size()));
        for (const Node& node : form.nodes)
        {
            info.U64(node.offset);
            info.U64(node.size);
            info.U32(node.flags);
            info.Str(node.path);
        }
    }
    return info.bytes;
}

inline Bytes Build(const CurrentForm& form)
{
    std::vector<Bytes> stored;
    for (const Block& block : form.blocks)
        stored.push_back(Encode(block));
    const Bytes info = BlocksInfoAndDirectory(form, stored);
    Bytes packedInfo = info;
    if (form.blocksInfoCompression == kLz4) packedInfo = Lz4(info);
    if (form.blocksInfoCompression == kLzma) packedInfo = LzmaRaw(info);
    Bytes data;
    for (const Bytes& b : stored) data.insert(data.end(), b.begin(), b.end());
    const uint32_t flags = form.flags | form.blocksInfoCompression | (form.blocksInfoLast ? 0x80 : 0);
    const uint64_t headerSize = form.signature.size() + 1 + 4 + 6 + std::strlen(GetEngineVersionString()) + 1 + 8 + 12;
    Out out;
    out.Str(form.signature);
    out.U32(form.version);
    out.Str("5.x.x");
    out.Str(GetEngineVersionString());
    out.U64(uint64_t(int64_t(headerSize + packedInfo.size() + data.size()) + form.sizeAdjust));
    out.U32(uint32_t(packedInfo.size()));
    out.U32(uint32_t(int64_t(info.size()) + form.uncompressedInfoAdjust));
    out.U32(flags);
    if (form.blocksInfoLast) { out.Raw(data); out.Raw(packedInfo); }
    else { out.Raw(packedInfo); out.Raw(data); }
    return out.bytes;
}

// Content split into equal blocks of one kind, with one node per given (path, offset, size).
inline CurrentForm Split(const Bytes& content, size_t blockSize, uint16_t kind, bool streamed = false)
{
    CurrentForm form;
    for (size_t at = 0; at < content.size(); at += blockSize)
    {
        const size_t n = content.size() - at < blockSize ? content.size() - at : blockSize;
        form.blocks.push_back({Bytes(content.begin() + long(at), content.begin() + long(at + n)), kind, streamed});
    }
    return form;
}

// Old "VexelWeb" (LZMA) or "VexelRaw" form of the given format version (from 4 on with a hash
// and a CRC): the old directory at the start of the stream, its node count stored as given
// (when not 0) instead of the number of files.
inline Bytes BuildOldStreamed(bool web, const std::vector<std::pair<std::string, Bytes>>& files, uint32_t version = 3,
                              uint32_t storedCount = 0)
{
    Out dir;
    dir.U32(storedCount != 0 ? storedCount : uint32_t(files.size()));
    size_t dirSize = 4;
    for (const auto& f : files) dirSize += f.first.size() + 1 + 8;
    Bytes stream;
    size_t offset = dirSize;
    for (const auto& f : files)
    {
        dir.Str(f.first);
        dir.U32(uint32_t(offset));
        dir.U32(uint32_t(f.second.size()));
        offset += f.second.size();
    }
    stream = dir.bytes;
    for (const auto& f : files) stream.insert(stream.end(), f.second.begin(), f.second.end());
    const Bytes stored = web ? LzmaAlone(stream) : stream;
    Out header;
    header.Str(web ? "VexelWeb" : "VexelRaw");
    header.U32(version);
    header.Str("3.x.x");
    header.Str(GetEngineVersionString());
    if (version >= 4)
        for (int i = 0; i < 16 + 4; ++i) header.U8(0);
    // The file size comes with version 2, one more ignored field with version 3.
    const size_t headerSize = header.bytes.size() + 4 * 4 + 8 + (version >= 2 ? 4 : 0) + (version >= 3 ? 4 : 0);
    header.U32(0);                          // ignored
    header.U32(uint32_t(headerSize));       // data start
    header.U32(1);                          // limit
    header.U32(1);                          // pairs
    header.U32(uint32_t(stored.size()));    // compressed end
    header.U32(uint32_t(stream.size()));    // uncompressed end
    if (version >= 2)
        header.U32(uint32_t(headerSize + stored.size()));
    if (version >= 3)
        header.U32(0);
    header.Raw(stored);
    return header.bytes;
}

// Old "VexelArchive" (format 5) form with the given blocks and nodes.
inline Bytes BuildOldArchive(const std::vector<Block>& blocks, const std::vector<Node>& nodes)
{
    std::vector<Bytes> stored;
    for (const Block& b : blocks) stored.push_back(Encode(b));
    Out out;
    out.Str("VexelArchive");
    const uint64_t headerOffset = out.bytes.size() + 8;
    out.U64(headerOffset);
    out.U32(5);
    out.Str("5.x.x");
    out.Str(GetEngineVersionString());
    for (int i = 0; i < 16; ++i) out.U8(0);
    const uint64_t dirRelative = out.bytes.size() + 12 - headerOffset;
    out.U32(0);
    out.U32(0);
    out.U32(uint32_t(dirRelative));
    // Directory part: data offset, nodes, blocks.
    Out dir;
    for (const Node& n : nodes) { dir.U64(n.offset); dir.U64(n.size); dir.U32(n.flags); dir.Str(n.path); }
    Out table;
    table.U32(uint32_t(blocks.size()));
    uint64_t u = 0, c = 0;
    for (size_t i = 0; i <= blocks.size(); ++i) { table.U64(u); if (i < blocks.size()) u += blocks[i].content.size(); }
    for (size_t i = 0; i <= blocks.size(); ++i)
    {
        table.U64(c);
        table.U32(i < blocks.size() ? blocks[i].kind : 0);
        table.U32(i < blocks.size() && blocks[i].streamed ? 1 : 0);
        if (i < blocks.size()) c += stored[i].size();
    }
    const uint64_t dataOffset = out.bytes.size() + 4 + 4 + dir.bytes.size() + table.bytes.size();
    out.U32(uint32_t(dataOffset));
    out.U32(uint32_t(nodes.size()));
    out.Raw(dir.bytes);
    out.Raw(table.bytes);
    for (const Bytes& b : stored) out.Raw(b);
    return out.bytes;
}
}
