// Shared helpers of the archive tests: files from byte vectors, readers opened on them, and
// whole-stream reads.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "tests/Serialization/Archive/ArchiveFixtures.h"
#include "tests/Serialization/Common/TempFolder.h"

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> out;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return out;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    fclose(file);
    return out;
}

// A reader that releases itself (and ends the use Open left open) at the end of the scope.
class ScopedReader
{
public:
    ScopedReader() : m_Reader(VEXEL_NEW(ArchiveStorageReader, kMemFile)) {}
    ~ScopedReader()
    {
        if (m_Result == 0)
            m_Reader->EndUse();
        m_Reader->Release();
    }
    int Open(const std::string& path) { return m_Result = m_Reader->Open(path.c_str()); }
    ArchiveStorageReader* operator->() { return m_Reader; }
    ArchiveStorageReader& operator*() { return *m_Reader; }
    ArchiveStorageReader* get() { return m_Reader; }

    std::vector<uint8_t> ReadAll()
    {
        std::vector<uint8_t> out(size_t(m_Reader->GetUncompressedSize()));
        uint64_t got = 0;
        if (!out.empty() && (!m_Reader->Read(0, out.size(), out.data(), &got) || got != out.size()))
            out.clear();
        return out;
    }

private:
    ArchiveStorageReader* m_Reader;
    int m_Result = -2;
};

// A player data archive as the build writes it: every file of the data folder as a
// serialized-file node, LZ4 in chunks.
inline void WritePlayerDataArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files)
{
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str(), false, false));
    ASSERT_TRUE(writer.BeginChunkedBlock(kCompressionLz4, 1, 0x20000));
    uint64_t offset = 0;
    for (const auto& file : files)
    {
        ASSERT_TRUE(writer.AddData(file.second.data(), file.second.size()));
        ASSERT_TRUE(writer.AddNode(file.first.c_str(), ArchiveNodeFlags::SerializedFile, offset, file.second.size()));
        offset += file.second.size();
    }
    ASSERT_TRUE(writer.Finish(nullptr));
}
