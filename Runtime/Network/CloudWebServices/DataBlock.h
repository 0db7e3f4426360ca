// One block of cloud events: the events in memory with the session header and group they belong
// to, and the block's folder in the service's archive. The folder is named "<block id>.<hash>"
// and holds "e" (the events, one line each, "(flags)text" when the flags are not 0), "s" (the
// session header), "g" (the group, when there is one) and "d" (the block was sent but its folder
// could not be deleted). The request bodies built from a block are JSON without white space.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Strings/EngineString.h"

class FileAccessor;

namespace VexelEngine
{
namespace CloudWebService
{
    class CloudEvent;
    class SessionEventHandler;

    // What the last failed delete of a block folder found: the lock query of the folder, and for
    // each of "e" and "s" whether it could be deleted (result) and whether it was locked.
    struct DataBlockDeleteDiagnostics
    {
        uint8_t folderLocked = 0;
        uint8_t eventsResult = 0;
        uint8_t eventsLocked = 0;
        uint8_t sessionResult = 0;
        uint8_t sessionLocked = 0;
    };

    class DataBlock
    {
    public:
        DataBlock();
        ~DataBlock();
        DataBlock(const DataBlock&) = delete;
        DataBlock& operator=(const DataBlock&) = delete;

        // Keeps a reference to the event. The first event gives the block its id (creation time
        // × 100000 + the next value of the process-wide 16-bit counter). False, and nothing kept,
        // for a null event or a text holding "\n", which the one-line-per-event file cannot hold.
        bool AddEvent(CloudEvent* event);
        // Drops the first min(n, count) events; an empty block stays untouched.
        void RemoveFirstEvents(uint32_t n);
        // Writes the folder's files. True, and the block clean, only when the header was written
        // and so were the events (or there are none): a block whose events were not written stays
        // dirty, so they are not lost when it is reset.
        bool Save();
        // Reads folderName's files into the block through the caller's buffer; true when the
        // events or the header were read.
        bool Load(const EngineString& folderName, char* buffer, uint32_t bufferSize);
        // One write per event into file; true when every line was written whole.
        bool WriteEventLines(FileAccessor& file) const;
        // Replaces the events with those of the folder's "e", read in pieces of at most size
        // bytes. False for no buffer, or when the file could not be read to its end. Text after
        // the last "\n" (a cut line) and a line holding a zero byte are dropped.
        bool ReadEventLines(char* buffer, uint32_t size);

        bool IsMarkedDone(const EngineString& folderName) const;
        void MarkDone(const EngineString& folderName) const;
        // Deletes the folder with its files, trying three times; after the second failure the
        // delete diagnostics say what held it.
        bool DeleteFolder(const EngineString& folderName);

        // {"<header name>":<session header>,"<events name>":[<text>,...]} of the first n events
        // (the header member only with a header; empty texts left out). Returns the texts
        // written; 0 (body untouched) when n is 0.
        uint32_t BuildRequestBody(uint32_t n, const char* headerName, const char* eventsName, EngineString& body) const;
        // The body that reports a folder that could not be deleted; returns 1.
        uint32_t BuildDeleteFailedBody(const char* headerName, const char* eventsName, EngineString& body) const;

        // Releases the events; clears the name, group, header, flags, id, time and sequence number.
        void Reset();

        void SetArchivePath(const EngineString& path) { m_ArchivePath = path; }
        const EngineString& GetArchivePath() const { return m_ArchivePath; }
        const EngineString& GetName() const { return m_Name; }
        void SetSessionHeader(const EngineString& header) { m_SessionHeader = header; }
        const EngineString& GetSessionHeader() const { return m_SessionHeader; }
        void SetGroup(const EngineString& group) { m_Group = group; }
        const EngineString& GetGroup() const { return m_Group; }
        void SetOwner(SessionEventHandler* owner) { m_Owner = owner; }
        SessionEventHandler* GetOwner() const { return m_Owner; }
        uint32_t GetEventCount() const { return uint32_t(m_Events.size()); }
        CloudEvent* GetEvent(uint32_t index) const { return m_Events[index]; }
        uint64_t GetBlockId() const { return m_BlockId; }
        uint32_t GetCreationTime() const { return m_CreationTime; }
        uint16_t GetSequenceNumber() const { return m_SequenceNumber; }
        bool IsDirty() const { return m_Dirty != 0; }
        const DataBlockDeleteDiagnostics& GetDeleteDiagnostics() const { return m_Diagnostics; }

        uint8_t inUse = 0;
        uint8_t inDispatch = 0;
        uint8_t timerStarted = 0;
        uint8_t timerExpired = 0;
        uint16_t slot = 0;

        // The process-wide counter of block sequence numbers.
        static uint16_t GetSequenceCounter();
        static void SetSequenceCounter(uint16_t value);
        // "%llu.%08x": the id and the low 32 bits of the session header's hash.
        static EngineString FolderName(uint64_t blockId, const EngineString& sessionHeader);

    private:
        void AssignBlockId();
        void ReleaseEvents();
        std::string FolderPath(const EngineString& folderName) const;
        void AppendHeaderMember(const char* headerName, EngineString& body) const;

        EngineString m_ArchivePath;
        EngineString m_Name;
        SessionEventHandler* m_Owner = nullptr;
        EngineString m_Group;
        EngineString m_SessionHeader;
        dynamic_array<CloudEvent*> m_Events;
        uint8_t m_Dirty = 0;
        uint64_t m_BlockId = 0;
        uint32_t m_CreationTime = 0;
        uint16_t m_SequenceNumber = 0;
        DataBlockDeleteDiagnostics m_Diagnostics;
    };
}
}
