#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Archive/ArchiveInput.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/WWW/IFileAdapter.h"

namespace
{
const uint64_t kRingBlockSize = 64 * 1024;
const uint64_t kCopyBufferSize = 0x8000;
}

ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool runOnWorkerThread)
    : m_Listener(listener), m_RunOnWorker(runOnWorkerThread)
{
    m_Ring = VEXEL_NEW(RingBufferMemoryFileData, kMemFile, kMemFile, kRingBlockSize);
    m_RingFile = VEXEL_NEW(MemoryFile, kMemFile, kMemFile, m_Ring, kFileOpenReadWrite);
    // The working side reads through a file of its own: a file's position belongs to one thread.
    m_RingReadFile = VEXEL_NEW(MemoryFile, kMemFile, kMemFile, m_Ring, kFileOpenRead);
    m_Thread.SetName("ArchiveConversion");
}

ArchiveStorageConverter::~ArchiveStorageConverter()
{
    StopWorker();
    VEXEL_DELETE(m_Output, kMemFile);
    VEXEL_DELETE(m_Writer, kMemFile);
    if (m_Reader != nullptr)
    {
        m_Reader->EndUse();
        m_Reader->Release();
    }
    VEXEL_DELETE(m_RingFile, kMemFile);
    VEXEL_DELETE(m_RingReadFile, kMemFile);
    m_Ring->Release();
    if (m_WorkBuffer != nullptr)
        VEXEL_FREE(kMemFile, m_WorkBuffer);
}

void ArchiveStorageConverter::StopWorker()
{
    m_WaitingDisabled.store(true, std::memory_order_release);
    m_Finishing.store(true, std::memory_order_release);
    m_Semaphore.Signal();
    m_Thread.WaitForExit(kThreadWaitSignalQuit);
}

int ArchiveStorageConverter::Feed(const void* bytes, uint64_t length)
{
    if (m_Error.load(std::memory_order_acquire))
        return -1;
    if (!m_RunOnWorker)
    {
        uint64_t written = 0;
        if (!m_RingFile->WriteAt(m_Fed, length, bytes, &written) || written != length)
            return -1;
        m_Fed += length;
        // A failed conversion stays failed: the same input is not parsed (and reported) again.
        const int result = Step();
        if (result < 0)
            m_Error.store(true, std::memory_order_release);
        return result;
    }
    if (!m_Thread.IsRunning() && !m_Finishing.load(std::memory_order_acquire))
        m_Thread.Run(WorkerEntry, this, 0, -1);
    // One ring block at a time, each announced to the worker: a feeder that has to wait for room
    // has always told the worker about everything it wrote.
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    for (uint64_t done = 0; done < length;)
    {
        const uint64_t piece = length - done < kRingBlockSize ? length - done : kRingBlockSize;
        uint64_t written = 0;
        if (!m_RingFile->WriteAt(m_Fed, piece, in + done, &written) || written != piece)
            return -1;
        m_Fed += piece;
        done += piece;
        if (!m_WaitingDisabled.load(std::memory_order_acquire))
            m_Semaphore.Signal();
        if (m_Error.load(std::memory_order_acquire))
            return -1;
    }
    return 0;
}

void* ArchiveStorageConverter::WorkerEntry(void* userData)
{
    ArchiveStorageConverter& converter = *static_cast<ArchiveStorageConverter*>(userData);
    while (!converter.m_Thread.IsQuitSignaled())
    {
        const int result = converter.Step();
        if (result == 1)
        {
            // A block larger than the throttled window cannot be decoded while the feeder waits
            // for room: stop throttling rather than wait for each other forever.
            if (converter.m_Ring->GetHeldLength() > 6 * kRingBlockSize)
                converter.m_Ring->SetThrottle(false);
            if (!converter.m_WaitingDisabled.load(std::memory_order_acquire))
                converter.m_Semaphore.WaitForSignal();
        }
        else if (result < 0)
        {
            converter.m_Error.store(true, std::memory_order_release);
            // Nobody reads the ring any more: a feeding thread must not stay blocked on it.
            converter.m_Ring->SetThrottle(false);
            converter.m_Ring->ReleaseBefore(converter.m_Ring->GetDataLength());
            break;
        }
    }
    return nullptr;
}

int ArchiveStorageConverter::ReadHeaderFromStream()
{
    const uint64_t available = m_Ring->GetDataLength();
    if (m_BytesNeeded == 0 && available > 12)
    {
        FileAccessor file;
        if (!file.Open(MakeFileEntryForFile(kMemFile, m_RingReadFile, false), kFileOpenRead, 0) || !file.Seek(0, kFileSeekBegin))
            return -1;
        ArchiveHeader header;
        int result = ArchiveStorageReader::ReadSignature(file, header);
        if (result != 0)
            return result;
        if (header.signature == kArchiveSignatureRaw)
        {
            ArchiveBlocksInfo info;
            result = ArchiveStorageReader::ReadOldStreamedHeader(file, header, info);
        }
        else
        {
            // "VexelWeb" of format 6 reads as the current form; the old web form has another
            // version (the whole 32-bit value, as the reader decides).
            const uint64_t position = file.Position();
            ArchiveInput in(file);
            uint32_t formatVersion = 0;
            const bool peeked = in.U32(formatVersion) == 0;
            if (!in.Seek(position))
                return -1;
            if (!peeked)
                return 1;
            const bool oldWeb = header.signature == kArchiveSignatureWeb && formatVersion != kArchiveFormatVersion;
            if (oldWeb)
            {
                ArchiveBlocksInfo info;
                result = ArchiveStorageReader::ReadOldStreamedHeader(file, header, info);
            }
            else
            {
                result = ArchiveStorageReader::ReadHeader(file, header);
            }
        }
        if (result != 0)
            return result;
        m_BytesNeeded = BytesNeededForDirectory(header);
    }
    if (m_BytesNeeded == 0 || available < m_BytesNeeded)
        return 1;
    ArchiveStorageReader* reader = VEXEL_NEW(ArchiveStorageReader, kMemFile);
    reader->SetGrowingSource(true);
    // The reader's own memory file shares the ring; the converter keeps its write position.
    MemoryFile* file = VEXEL_NEW(MemoryFile, kMemFile, kMemFile, m_Ring, kFileOpenRead);
    const int result = reader->Open(MakeFileEntryForFile(kMemFile, file, true));
    if (result != 0)
    {
        reader->Release();
        return result;
    }
    m_Reader = reader;
    m_SourceHeader = reader->GetHeader();
    m_DiscardPosition = m_Ring->GetDataLength();
    m_Position = 0;
    m_Total = reader->GetUncompressedSize();
    m_HeaderSeen = true;
    m_ArchiveSize.store(m_SourceHeader.size, std::memory_order_release);
    PublishProgress();
    // Without a worker the feeding thread is also the consumer: it must never wait for room.
    if (m_RunOnWorker)
        m_Ring->SetThrottle(true);
    return 0;
}

bool ArchiveStorageConverter::ReportDirectoryWhenComplete()
{
    if (m_DirectoryReported || !m_Reader->IsDirectoryComplete())
        return true;
    m_DirectoryReported = true;
    return m_Listener->OnDirectoryReady(*this, *m_Reader);
}

int ArchiveStorageConverter::Step()
{
    if (!m_HeaderSeen)
    {
        const int result = ReadHeaderFromStream();
        if (result != 0)
            return result;
        if (!m_Listener->OnHeaderReady(*this, *m_Reader))
            return -1;
    }
    if (!ReportDirectoryWhenComplete())
        return -1;
    if (m_Output != nullptr)
    {
        while (m_Position < m_Total)
        {
            const uint64_t want = m_Total - m_Position < kCopyBufferSize ? m_Total - m_Position : kCopyBufferSize;
            uint64_t got = 0;
            if (!m_RingReadFile->ReadAt(m_Position, want, m_WorkBuffer, &got))
                return -1;
            if (got == 0)
                return 1;
            uint64_t written = 0;
            if (!m_Output->Write(got, m_WorkBuffer, &written) || written != got)
                return -1;
            m_Position += got;
            PublishProgress();
            m_Ring->ReleaseBefore(m_Position);
        }
        return 0;
    }
    if (m_Writer != nullptr)
    {
        while (m_Position < m_Total)
        {
            const uint64_t want = m_Total - m_Position < m_WorkBufferSize ? m_Total - m_Position : m_WorkBufferSize;
            uint64_t got = 0;
            if (!m_Reader->Read(m_Position, want, m_WorkBuffer, &got))
                return -1;
            if (got == 0)
                return 1;
            if (!m_Writer->AddData(m_WorkBuffer, got))
                return -1;
            m_Position += got;
            PublishProgress();
            // Reads go forward: input before the reader's last raw read is not needed again.
            m_Ring->ReleaseBefore(m_Reader->GetRawReadEnd());
        }
        // The old web form's directory is found while its stream is decoded.
        return ReportDirectoryWhenComplete() ? 0 : -1;
    }
    return -1; // the listener opened no output
}

bool ArchiveStorageConverter::OpenOutput(const char* path, CompressionType target, uint32_t blockSize)
{
    if (m_Output != nullptr || m_Writer != nullptr || !m_HeaderSeen)
        return false;
    bool reencode = m_Reader->HasStreamedCompressedBlocks();
    for (const ArchiveBlock& block : m_Reader->GetBlocks())
    {
        const CompressionType kind = block.GetCompression();
        if (target == kCompressionLz4 ? (kind == kCompressionLzma || kind > kCompressionLz4HC) : kind != target)
            reencode = true;
    }
    if (reencode)
    {
        m_BlockSize = blockSize != 0 ? blockSize : 0x20000;
        m_Writer = VEXEL_NEW(ArchiveStorageWriter, kMemFile);
        const bool begun = m_Writer->Open(path, false, false) &&
                           (target != kCompressionNone ? m_Writer->BeginChunkedBlock(target, 1, m_BlockSize)
                                                       : m_Writer->BeginStreamedBlock(kCompressionNone, 1));
        if (!begun)
        {
            VEXEL_DELETE(m_Writer, kMemFile);
            m_Writer = nullptr;
            return false;
        }
        m_WorkBufferSize = m_BlockSize;
    }
    else
    {
        m_Output = VEXEL_NEW(FileAccessor, kMemFile);
        if (!m_Output->OpenPath(path, kFileOpenWrite, 0))
        {
            VEXEL_DELETE(m_Output, kMemFile);
            m_Output = nullptr;
            ErrorString(FormatString("Unable to open archive file for writing: '%s'", path).c_str());
            return false;
        }
        // A header without a file size (old streamed form, version 1) ends with its data.
        m_Total = m_SourceHeader.size != 0 ? m_SourceHeader.size : m_Reader->GetDataEnd();
        PublishProgress();
        m_WorkBufferSize = kCopyBufferSize;
    }
    m_WorkBuffer = static_cast<uint8_t*>(VEXEL_MALLOC(kMemFile, size_t(m_WorkBufferSize)));
    return m_WorkBuffer != nullptr;
}

bool ArchiveStorageConverter::Finish(uint32_t* crc)
{
    StopWorker();
    if (m_Error.load(std::memory_order_acquire) || Step() != 0)
        return false;
    if (m_Output != nullptr)
    {
        if (!m_Output->Close())
        {
            ErrorString("Failed to close archive file after conversion");
            return false;
        }
        if (crc != nullptr)
            *crc = 0;
        return true;
    }
    if (m_Writer != nullptr)
    {
        if (!m_Reader->IsDirectoryComplete())
            return false;
        // Offsets in the uncompressed stream stay valid: the data is re-encoded unchanged. A
        // duplicate or overlapping source node is logged by the writer and left out.
        for (const ArchiveNode& node : m_Reader->GetNodes())
            m_Writer->AddNode(node.path.c_str(), node.flags, node.offset, node.size);
        return m_Writer->Finish(crc);
    }
    return true;
}

const ArchiveNodeList* ArchiveStorageConverter::GetDirectory() const
{
    return m_Reader != nullptr && m_Reader->IsDirectoryComplete() ? &m_Reader->GetNodes() : nullptr;
}

uint64_t ArchiveStorageConverter::GetArchiveSize() const { return m_ArchiveSize.load(std::memory_order_acquire); }

void ArchiveStorageConverter::PublishProgress()
{
    m_PublishedTotal.store(m_Total, std::memory_order_relaxed);
    m_PublishedPosition.store(m_Position, std::memory_order_relaxed);
}

uint64_t ArchiveStorageConverter::GetConvertedSize() const
{
    if (!m_HeaderSeen)
        return 0;
    return m_Total + ArchiveHeaderSize(m_SourceHeader) + BlocksInfoSize(m_Reader->GetBlocksInfo()) + DirectorySize(m_Reader->GetNodes());
}

float ArchiveStorageConverter::GetProgress(float defaultValue) const
{
    const uint64_t total = m_PublishedTotal.load(std::memory_order_relaxed);
    if (total == 0)
        return defaultValue;
    return float(double(m_PublishedPosition.load(std::memory_order_relaxed)) / double(total));
}
