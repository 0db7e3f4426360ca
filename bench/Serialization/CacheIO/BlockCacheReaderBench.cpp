// Reading a 50 MB file of small records through the block cache (the file read on the
// asynchronous read thread, two blocks with read-ahead) beside a plain pread loop over the same
// file that decodes the records from its own buffer. The file is generated into a temporary
// folder at start and removed at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/CacheIO/BlockCacheReader.h"
#include "Runtime/Serialization/CacheIO/FileCacherRead.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"

namespace
{
// 20 bytes per record, as a serialized object's fields would be laid out.
struct Record
{
    uint32_t id;
    float x, y, z;
    uint16_t flags;
    uint8_t kind;
    uint8_t pad;
};
static_assert(sizeof(Record) == 20);

const size_t kFileSize = 50u * 1000u * 1000u;
const size_t kRecordCount = kFileSize / sizeof(Record);
const size_t kBlockSize = 7168;
std::string g_Folder, g_Path;

void CreateRecordFile()
{
    char pattern[] = "/tmp/vexel-bench-XXXXXX";
    g_Folder = mkdtemp(pattern);
    g_Path = g_Folder + "/records.bin";
    FILE* file = fopen(g_Path.c_str(), "wb");
    std::vector<Record> chunk(4096);
    for (size_t written = 0; written < kRecordCount;)
    {
        const size_t count = std::min(chunk.size(), kRecordCount - written);
        for (size_t i = 0; i < count; ++i)
            chunk[i] = Record{uint32_t(written + i), float(i), float(i) * 0.5f, -float(i), uint16_t(i), uint8_t(i), 0};
        fwrite(chunk.data(), sizeof(Record), count, file);
        written += count;
    }
    fclose(file);
}

template<class Source>
uint64_t Decode(Source& source)
{
    uint64_t checksum = 0;
    for (size_t i = 0; i < kRecordCount; ++i)
    {
        Record r;
        source.Read(r.id);
        source.Read(r.x);
        source.Read(r.y);
        source.Read(r.z);
        source.Read(r.flags);
        source.Read(r.kind);
        source.Read(r.pad);
        checksum += r.id + r.flags + r.kind + uint64_t(r.x);
    }
    return checksum;
}

void BM_BlockCacheReaderRecords(benchmark::State& state)
{
    for (auto _ : state)
    {
        FileCacherRead cacher(g_Path.c_str(), kBlockSize);
        BlockCacheReader reader;
        reader.InitRead(cacher, 0, kRecordCount * sizeof(Record));
        benchmark::DoNotOptimize(Decode(reader));
        reader.EndReading();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRecordCount * sizeof(Record)));
}

// A cursor over pread-filled chunks of the same size, with the same per-field copies.
class PreadSource
{
public:
    explicit PreadSource(int fd) : m_Fd(fd), m_Buffer(kBlockSize) {}
    template<class T>
    void Read(T& value)
    {
        if (m_At + sizeof(T) > m_Filled)
            Refill();
        memcpy(&value, m_Buffer.data() + m_At, sizeof(T));
        m_At += sizeof(T);
    }

private:
    void Refill()
    {
        const size_t left = m_Filled - m_At;
        memmove(m_Buffer.data(), m_Buffer.data() + m_At, left);
        const ssize_t got = pread(m_Fd, m_Buffer.data() + left, kBlockSize - left, off_t(m_Offset));
        m_Offset += got > 0 ? size_t(got) : 0;
        m_Filled = left + (got > 0 ? size_t(got) : 0);
        m_At = 0;
    }
    int m_Fd;
    std::vector<uint8_t> m_Buffer;
    size_t m_At = 0, m_Filled = 0, m_Offset = 0;
};

void BM_PreadLoopRecords(benchmark::State& state)
{
    for (auto _ : state)
    {
        const int fd = open(g_Path.c_str(), O_RDONLY);
        PreadSource source(fd);
        benchmark::DoNotOptimize(Decode(source));
        close(fd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRecordCount * sizeof(Record)));
}

BENCHMARK(BM_BlockCacheReaderRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreadLoopRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    RuntimeInitialize();
    CreateAsyncReadManager();
    CreateRecordFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unlink(g_Path.c_str());
    rmdir(g_Folder.c_str());
    DestroyAsyncReadManager();
    RuntimeCleanup();
    return 0;
}
