// Turns an archive that arrives in pieces (a download) into a local archive: recognises the
// header once enough has arrived, lets the listener choose the output, then either copies the
// bytes unchanged or decodes them and re-encodes them with the writer, on a worker thread of its
// own while the data keeps arriving.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"

class ArchiveStorageConverter;
class ArchiveStorageReader;
class ArchiveStorageWriter;
class FileAccessor;
class MemoryFile;
class RingBufferMemoryFileData;

class IArchiveStorageConverterListener
{
public:
    // Called once the reader is open on the bytes so far; the listener opens the output here.
    virtual bool OnHeaderReady(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
    virtual bool OnDirectoryReady(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;

protected:
    ~IArchiveStorageConverterListener() {}
};

class ArchiveStorageConverter
{
public:
    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool runOnWorkerThread);
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    void SetPriority(int32_t priority) { m_Thread.SetPriority(priority); }
    // 0 accepted (or, without a worker, the step's result: 1 more input needed), -1 error.
    int Feed(const void* bytes, uint64_t length);
    bool OpenOutput(const char* path, CompressionType target, uint32_t blockSize);
    bool Finish(uint32_t* crc);

    const ArchiveNodeList* GetDirectory() const;
    uint64_t GetArchiveSize() const;
    uint64_t GetConvertedSize() const;
    float GetProgress(float defaultValue) const;
    // Whether the output re-encodes (rather than copies) the archive.
    bool IsReencoding() const { return m_Writer != nullptr; }

private:
    static void* WorkerEntry(void* userData);
    // 0 progress made or complete, 1 more input needed, -1 error.
    int Step();
    int ReadHeaderFromStream();
    bool ReportDirectoryWhenComplete();
    void StopWorker();
    // Copies the position and total for the threads that ask for the size and progress.
    void PublishProgress();

    IArchiveStorageConverterListener* m_Listener;
    RingBufferMemoryFileData* m_Ring;
    MemoryFile* m_RingFile;
    MemoryFile* m_RingReadFile;
    uint64_t m_Fed = 0;
    uint64_t m_DiscardPosition = 0;
    ArchiveStorageReader* m_Reader = nullptr;
    uint64_t m_BytesNeeded = 0;
    ArchiveHeader m_SourceHeader;
    uint64_t m_Position = 0;
    uint64_t m_Total = 0;
    bool m_HeaderSeen = false;
    bool m_DirectoryReported = false;
    // What other threads read while the worker converts: the header's archive size (0 until it is
    // read) and the progress so far.
    std::atomic<uint64_t> m_ArchiveSize{0};
    std::atomic<uint64_t> m_PublishedPosition{0};
    std::atomic<uint64_t> m_PublishedTotal{0};
    std::atomic<bool> m_WaitingDisabled{false};
    std::atomic<bool> m_Finishing{false};
    bool m_RunOnWorker;
    std::atomic<bool> m_Error{false};
    FileAccessor* m_Output = nullptr;
    ArchiveStorageWriter* m_Writer = nullptr;
    uint32_t m_BlockSize = 0;
    uint8_t* m_WorkBuffer = nullptr;
    uint64_t m_WorkBufferSize = 0;
    Thread m_Thread;
    Semaphore m_Semaphore;
};
