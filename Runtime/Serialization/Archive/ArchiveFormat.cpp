#include "Runtime/Serialization/Archive/ArchiveFormat.h"

const char* const kArchiveSignatureFS = "VexelFS";
const char* const kArchiveSignatureWeb = "VexelWeb";
const char* const kArchiveSignatureRaw = "VexelRaw";
const char* const kArchiveSignatureArchive = "VexelArchive";

uint64_t ArchiveHeaderSize(const ArchiveHeader& header)
{
    return (header.signature.size() + 1) + 4 + (header.playerVersion.size() + 1) + (header.engineVersion.size() + 1) + 8 + 4 + 4 + 4;
}

uint64_t BlocksInfoSize(const ArchiveBlocksInfo& info) { return 20 + 10 * uint64_t(info.blocks.size()); }

uint64_t DirectorySize(const ArchiveNodeList& nodes)
{
    uint64_t size = 4;
    for (const ArchiveNode& node : nodes)
        size += 21 + node.path.size();
    return size;
}

uint64_t BlocksInfoOffset(const ArchiveHeader& header)
{
    if (header.flags & ArchiveHeaderFlags::BlocksInfoLast)
        return header.size >= header.compressedBlocksInfoSize ? header.size - header.compressedBlocksInfoSize : 0;
    return ArchiveHeaderSize(header);
}

uint64_t DataOffset(const ArchiveHeader& header)
{
    if (header.flags & ArchiveHeaderFlags::BlocksInfoLast)
        return ArchiveHeaderSize(header);
    return ArchiveHeaderSize(header) + header.compressedBlocksInfoSize;
}

uint64_t BytesNeededForDirectory(const ArchiveHeader& header)
{
    // Old streamed forms keep their header size (the data start) in the blocks-info sizes.
    if (header.signature != kArchiveSignatureFS && !(header.flags & ArchiveHeaderFlags::WebSignature))
        return header.compressedBlocksInfoSize;
    if ((header.flags & ArchiveHeaderFlags::BlocksInfoLast) && header.size == 0)
        return 0;
    return BlocksInfoOffset(header) + header.compressedBlocksInfoSize;
}

bool IsSafeArchiveNodePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return false;
    for (const char c : path)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\')
            return false;
    }
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const size_t length = end - start;
        if ((length == 1 && path[start] == '.') || (length == 2 && path.compare(start, 2, "..") == 0))
            return false;
        start = end + 1;
    }
    return true;
}
