#include "Runtime/Network/CloudWebServices/DataBlock.h"
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include "Runtime/Foundation/Hash/SpookyHash.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Network/CloudWebServices/CloudClock.h"
#include "Runtime/Network/CloudWebServices/CloudEvent.h"
#include "Runtime/Network/CloudWebServices/CloudFiles.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"

namespace VexelEngine
{
namespace CloudWebService
{
    namespace
    {
        std::atomic<uint16_t> s_SequenceCounter{0};

        const char* const kEventsFile = "e";
        const char* const kSessionFile = "s";
        const char* const kGroupFile = "g";
        const char* const kDoneFile = "d";

        std::string Plain(const EngineString& text) { return std::string(text.data(), text.size()); }

        // The whole file into text; false (text unchanged) when it cannot be opened or read.
        bool ReadWholeFile(const std::string& path, EngineString& text)
        {
            FileAccessor file;
            if (!file.OpenPath(path.c_str(), kFileOpenRead, 0))
                return false;
            const uint64_t size = file.Size();
            EngineString content;
            content.resize(size_t(size));
            uint64_t read = 0;
            if (size != 0 && (!file.Read(size, &content[0], &read) || read != size))
                return false;
            text.swap(content);
            return true;
        }

        // "(%u)" at the start of line: the flags and where the text begins (after the first ")").
        bool ParseFlags(const char* line, size_t length, uint32_t& flags, size_t& textStart)
        {
            if (length < 2 || line[0] != '(')
                return false;
            const char* close = static_cast<const char*>(std::memchr(line, ')', length));
            if (close == nullptr || line[1] < '0' || line[1] > '9')
                return false;
            uint64_t value = 0;
            for (const char* c = line + 1; c < close && *c >= '0' && *c <= '9'; ++c)
                value = (value * 10 + uint64_t(*c - '0')) & 0xFFFFFFFFu;
            flags = uint32_t(value);
            textStart = size_t(close - line) + 1;
            return true;
        }
    }

    DataBlock::DataBlock() : m_Events(kMemCloudService) {}

    DataBlock::~DataBlock() { ReleaseEvents(); }

    uint16_t DataBlock::GetSequenceCounter() { return s_SequenceCounter.load(); }
    void DataBlock::SetSequenceCounter(uint16_t value) { s_SequenceCounter.store(value); }

    EngineString DataBlock::FolderName(uint64_t blockId, const EngineString& sessionHeader)
    {
        uint64_t seed1 = 0x12345678, seed2 = 0x12345678;
        SpookyHashV2Hash128(sessionHeader.data(), sessionHeader.size(), &seed1, &seed2);
        char name[48];
        std::snprintf(name, sizeof(name), "%llu.%08x", (unsigned long long)blockId, uint32_t(seed1));
        return EngineString(name);
    }

    void DataBlock::AssignBlockId()
    {
        m_CreationTime = uint32_t(CloudUnixTime());
        m_SequenceNumber = s_SequenceCounter.fetch_add(1);
        m_BlockId = uint64_t(m_CreationTime) * 100000u + m_SequenceNumber;
    }

    void DataBlock::ReleaseEvents()
    {
        for (CloudEvent* event : m_Events)
            event->Release();
        m_Events.clear();
    }

    std::string DataBlock::FolderPath(const EngineString& folderName) const { return JoinPath(Plain(m_ArchivePath), Plain(folderName)); }

    bool DataBlock::AddEvent(CloudEvent* event)
    {
        if (event == nullptr || std::memchr(event->text.data(), '\n', event->text.size()) != nullptr)
            return false;
        event->Retain();
        m_Events.push_back(event);
        if (m_BlockId == 0)
            AssignBlockId();
        m_Dirty = 1;
        return true;
    }

    void DataBlock::RemoveFirstEvents(uint32_t n)
    {
        if (m_Events.empty())
            return;
        const size_t removed = n < m_Events.size() ? n : m_Events.size();
        for (size_t i = 0; i < removed; ++i)
            m_Events[i]->Release();
        m_Events.assign(m_Events.begin() + removed, m_Events.end());
        m_Dirty = 1;
    }

    bool DataBlock::WriteEventLines(FileAccessor& file) const
    {
        bool whole = true;
        for (const CloudEvent* event : m_Events)
        {
            char prefix[16];
            const int prefixLength = event->flags != 0 ? std::snprintf(prefix, sizeof(prefix), "(%u)", event->flags) : 0;
            EngineString line;
            line.reserve(size_t(prefixLength) + event->text.size() + 1);
            line.append(prefix, size_t(prefixLength));
            line.append(event->text);
            line.push_back('\n');
            uint64_t written = 0;
            whole = file.Write(line.size(), line.data(), &written) && written == line.size() && whole;
        }
        return whole;
    }

    bool DataBlock::Save()
    {
        if (m_Name.empty())
        {
            if (m_BlockId == 0)
                AssignBlockId();
            m_Name = FolderName(m_BlockId, m_SessionHeader);
        }
        const std::string folder = FolderPath(m_Name);
        if (!CreateDirectoryIfMissing(folder, false))
            return false;
        bool eventsWritten = false;
        {
            FileAccessor file;
            if (OpenCloudFileForWriting(JoinPath(folder, kEventsFile), file))
            {
                const bool whole = WriteEventLines(file);
                eventsWritten = file.Close() && whole && !m_Events.empty();
            }
        }
        const bool headerWritten = WriteCloudFile(JoinPath(folder, kSessionFile), m_SessionHeader.data(), m_SessionHeader.size());
        if (!m_Group.empty())
            WriteCloudFile(JoinPath(folder, kGroupFile), m_Group.data(), m_Group.size());
        const bool saved = headerWritten && (eventsWritten || m_Events.empty());
        if (saved)
            m_Dirty = 0;
        return saved;
    }

    bool DataBlock::ReadEventLines(char* buffer, uint32_t size)
    {
        if (buffer == nullptr || size == 0)
            return false;
        ReleaseEvents();
        FileAccessor file;
        if (!file.OpenPath(JoinPath(FolderPath(m_Name), kEventsFile).c_str(), kFileOpenRead, 0))
            return false;
        const uint64_t total = file.Size();
        uint64_t consumed = 0;
        // The unfinished line carried from one piece to the next.
        EngineString pending;
        bool pendingDamaged = false;
        while (consumed < total)
        {
            const uint64_t want = total - consumed < size ? total - consumed : size;
            uint64_t read = 0;
            if (!file.Read(want, buffer, &read) || read == 0)
                return false;
            consumed += read;
            const char* piece = buffer;
            const char* const end = buffer + read;
            while (piece < end)
            {
                const char* newline = static_cast<const char*>(std::memchr(piece, '\n', size_t(end - piece)));
                const char* lineEnd = newline != nullptr ? newline : end;
                pendingDamaged = pendingDamaged || std::memchr(piece, 0, size_t(lineEnd - piece)) != nullptr;
                pending.append(piece, size_t(lineEnd - piece));
                if (newline == nullptr)
                    break;
                if (!pending.empty() && !pendingDamaged)
                {
                    uint32_t flags = 0;
                    size_t textStart = 0;
                    const bool flagged = ParseFlags(pending.data(), pending.size(), flags, textStart);
                    CloudEvent* event = flagged ? CloudEvent::Create(pending.substr(textStart), EngineString(), flags)
                                                : CloudEvent::Create(pending, EngineString(), 0);
                    m_Events.push_back(event);
                }
                pending.clear();
                pendingDamaged = false;
                piece = newline + 1;
            }
        }
        return true;
    }

    bool DataBlock::Load(const EngineString& folderName, char* buffer, uint32_t bufferSize)
    {
        m_Name = folderName;
        const bool eventsRead = ReadEventLines(buffer, bufferSize);
        const std::string folder = FolderPath(m_Name);
        const bool headerRead = ReadWholeFile(JoinPath(folder, kSessionFile), m_SessionHeader);
        ReadWholeFile(JoinPath(folder, kGroupFile), m_Group);
        if (eventsRead || headerRead)
            m_Dirty = 0;
        return eventsRead || headerRead;
    }

    bool DataBlock::IsMarkedDone(const EngineString& folderName) const
    {
        FileEntry entry(JoinPath(FolderPath(folderName), kDoneFile));
        return entry.Exists();
    }

    void DataBlock::MarkDone(const EngineString& folderName) const { WriteCloudFile(JoinPath(FolderPath(folderName), kDoneFile), nullptr, 0); }

    bool DataBlock::DeleteFolder(const EngineString& folderName)
    {
        m_Diagnostics = DataBlockDeleteDiagnostics();
        const std::string folder = FolderPath(folderName);
        auto deleteAll = [&folder]() {
            FileEntry entry(folder);
            entry.Delete(true);
            return !entry.Exists();
        };
        if (deleteAll() || deleteAll())
            return true;
        FileEntry folderEntry(folder);
        if (folderEntry.Exists())
        {
            m_Diagnostics.folderLocked = folderEntry.IsLocked() ? 1 : 0;
            struct FileCheck
            {
                const char* name;
                uint8_t* result;
                uint8_t* locked;
            };
            const FileCheck checks[] = {{kEventsFile, &m_Diagnostics.eventsResult, &m_Diagnostics.eventsLocked},
                                        {kSessionFile, &m_Diagnostics.sessionResult, &m_Diagnostics.sessionLocked}};
            for (const FileCheck& check : checks)
            {
                const std::string path = JoinPath(folder, check.name);
                FileEntry file(path);
                if (!file.Exists() || file.Delete(false))
                {
                    *check.result = 1;
                    *check.locked = 0;
                    continue;
                }
                *check.locked = file.IsLocked() ? 1 : 0;
                {
                    // Spoils the first line, so a later read never sends the events again.
                    FileAccessor update;
                    if (update.Open(file, kFileOpenReadWrite, 0))
                    {
                        uint64_t written = 0;
                        update.Write(1, "\n", &written);
                        update.Close();
                    }
                }
                *check.result = file.Delete(false) ? 1 : 0;
            }
        }
        return deleteAll();
    }

    void DataBlock::AppendHeaderMember(const char* headerName, EngineString& body) const
    {
        if (m_SessionHeader.empty())
            return;
        body += '"';
        body += headerName;
        body += "\":";
        body += m_SessionHeader;
        body += ',';
    }

    uint32_t DataBlock::BuildRequestBody(uint32_t n, const char* headerName, const char* eventsName, EngineString& body) const
    {
        if (n == 0)
            return 0;
        body = "{";
        AppendHeaderMember(headerName, body);
        body += '"';
        body += eventsName;
        body += "\":[";
        const size_t count = n < m_Events.size() ? n : m_Events.size();
        uint32_t written = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const EngineString& text = m_Events[i]->text;
            if (text.empty())
                continue;
            if (written != 0)
                body += ',';
            body += text;
            ++written;
        }
        body += "]}";
        return written;
    }

    uint32_t DataBlock::BuildDeleteFailedBody(const char* headerName, const char* eventsName, EngineString& body) const
    {
        const DataBlockDeleteDiagnostics& d = m_Diagnostics;
        auto digit = [](uint8_t value) { return value != 0 ? "1" : "0"; };
        body = "{";
        AppendHeaderMember(headerName, body);
        body += '"';
        body += eventsName;
        body += "\":[{\"type\":\"error\",\"name\":\"delete_failed\",\"custom_params\":{\"path\":\"";
        body += m_ArchivePath;
        body += "\",\"folder\":\"";
        body += m_Name;
        body += "\",\"files\":[{\"name\":\"e\",\"result\":";
        body += digit(d.eventsResult);
        body += ",\"locked\":";
        body += digit(d.eventsLocked);
        body += "},{\"name\":\"s\",\"result\":";
        body += digit(d.sessionResult);
        body += ",\"locked\":";
        body += digit(d.sessionLocked);
        body += "}]}}]}";
        return 1;
    }

    void DataBlock::Reset()
    {
        ReleaseEvents();
        m_Name.clear();
        m_Group.clear();
        m_SessionHeader.clear();
        inUse = inDispatch = timerStarted = timerExpired = 0;
        m_Dirty = 0;
        m_BlockId = 0;
        m_CreationTime = 0;
        m_SequenceNumber = 0;
    }
}
}
