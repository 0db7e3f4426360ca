#include "Platform/CloudDocs/CloudDocs.h"
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include "Platform/Darwin/FileReplacing.h"
#include "Platform/ShellPaths/ShellPaths.h"

namespace fs = std::filesystem;

namespace
{
    struct Pending
    {
        std::shared_ptr<CloudDocsOperation> record;
        std::string name;
        std::vector<uint8_t> bytes;  // a write's
        bool badName = false;
        int framesLeft = 0;
    };

    struct Bridge
    {
        bool available = true;
        int delayFrames = 0;
        int failCode[kCloudDocsOperationKindCount] = {0, 0, 0};
        std::string folder;  // empty: the sandbox's
        std::string cleanedFolder;
        std::deque<Pending> pending;
        std::map<int, CloudDocsOperationPtr> handles;
        int nextHandle = 1;
    };

    Bridge& State()
    {
        static Bridge bridge;
        return bridge;
    }

    // One file name inside the folder, never a path out of it.
    bool IsDocumentName(const std::string& name)
    {
        return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
               name.find('\0') == std::string::npos;
    }

    CloudDocsOperationPtr Start(CloudDocsOperationKind kind, const std::string& name, std::vector<uint8_t> bytes)
    {
        Pending pending;
        pending.record = std::make_shared<CloudDocsOperation>();
        pending.record->kind = kind;
        pending.name = name;
        pending.bytes = std::move(bytes);
        pending.badName = !IsDocumentName(name);
        pending.framesLeft = State().delayFrames;
        State().pending.push_back(pending);
        return pending.record;
    }

    void Fail(CloudDocsOperation& record, int code)
    {
        record.result = false;
        record.hasErrorCode = true;
        record.errorCode = code;
    }

    bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }

    void Complete(Pending& pending)
    {
        CloudDocsOperation& record = *pending.record;
        record.finished = true;
        Bridge& bridge = State();
        const std::string folder = CloudDocsFolder();
        if (!bridge.available || folder.empty())
            return Fail(record, kCloudDocsErrorUnavailable);
        if (bridge.failCode[record.kind] != 0)
            return Fail(record, bridge.failCode[record.kind]);
        if (pending.badName)
            return Fail(record, kCloudDocsErrorBadName);
        // What a write killed half-way left behind goes when the folder is first used.
        if (State().cleanedFolder != folder)
        {
            State().cleanedFolder = folder;
            RemoveStaleReplacingFiles(folder, std::string());
        }
        const fs::path path = fs::path(folder) / pending.name;
        std::error_code error;
        switch (record.kind)
        {
            case kCloudDocsExists:
                record.result = fs::is_regular_file(path, error);
                break;
            case kCloudDocsRead:
                if (!fs::is_regular_file(path, error) || !ReadFile(path, record.data))
                {
                    record.data.clear();
                    return Fail(record, kCloudDocsErrorStorage);
                }
                record.result = true;
                record.hasData = true;
                break;
            case kCloudDocsWrite:
                fs::create_directories(path.parent_path(), error);
                if (!WriteFileReplacing(path.string(), pending.bytes.data(), pending.bytes.size(), nullptr))
                    return Fail(record, kCloudDocsErrorStorage);
                record.result = true;
                break;
            default:
                break;
        }
    }
}

bool CloudDocsIsAvailable() { return State().available && !CloudDocsFolder().empty(); }

CloudDocsOperationPtr CloudDocsDocumentExists(const std::string& name) { return Start(kCloudDocsExists, name, {}); }
CloudDocsOperationPtr CloudDocsReadDocument(const std::string& name) { return Start(kCloudDocsRead, name, {}); }
CloudDocsOperationPtr CloudDocsWriteDocument(const std::string& name, const std::vector<uint8_t>& bytes)
{
    return Start(kCloudDocsWrite, name, bytes);
}

void CloudDocsPumpFrame()
{
    std::deque<Pending> due;
    std::deque<Pending>& pending = State().pending;
    for (auto it = pending.begin(); it != pending.end();)
    {
        if (it->framesLeft > 0)
        {
            --it->framesLeft;
            ++it;
            continue;
        }
        due.push_back(std::move(*it));
        it = pending.erase(it);
    }
    for (Pending& record : due)
        Complete(record);
}

size_t CloudDocsPendingCount() { return State().pending.size(); }

std::string CloudDocsFolder()
{
    if (!State().folder.empty())
        return State().folder;
    const char* library = ShellGetLibraryPath();
    return library != nullptr && *library != 0 ? std::string(library) + "/CloudDocs" : std::string();
}

void CloudDocsResetForTests()
{
    Bridge& bridge = State();
    bridge.available = true;
    bridge.delayFrames = 0;
    for (int& code : bridge.failCode)
        code = 0;
    bridge.folder.clear();
    bridge.cleanedFolder.clear();
    bridge.pending.clear();
    bridge.handles.clear();
}

void CloudDocsSetAvailableForTests(bool available) { State().available = available; }
void CloudDocsSetDelayFramesForTests(int frames) { State().delayFrames = frames < 0 ? 0 : frames; }
void CloudDocsFailOperationForTests(CloudDocsOperationKind kind, int errorCode)
{
    if (kind >= 0 && kind < kCloudDocsOperationKindCount)
        State().failCode[kind] = errorCode;
}
void CloudDocsSetFolderForTests(const std::string& folder) { State().folder = folder; }

// ---- Entry points ---------------------------------------------------------------------------------

namespace
{
    int Keep(CloudDocsOperationPtr record)
    {
        Bridge& bridge = State();
        // Handles are not reused while the process runs.
        const int handle = bridge.nextHandle++;
        bridge.handles[handle] = std::move(record);
        return handle;
    }

    const CloudDocsOperation* Find(int handle)
    {
        auto it = State().handles.find(handle);
        return it != State().handles.end() ? it->second.get() : nullptr;
    }
}

extern "C"
{
    int CloudDocs_IsAvailable() { return CloudDocsIsAvailable() ? 1 : 0; }
    int CloudDocs_DocumentExists(const char* name) { return Keep(CloudDocsDocumentExists(name != nullptr ? name : "")); }
    int CloudDocs_ReadDocument(const char* name) { return Keep(CloudDocsReadDocument(name != nullptr ? name : "")); }
    int CloudDocs_WriteDocument(const char* name, const uint8_t* bytes, int length)
    {
        // Bad bytes make a write that fails as one with a bad name does, not one that empties the document.
        if (length < 0 || (bytes == nullptr && length > 0))
            return Keep(CloudDocsWriteDocument("", {}));
        return Keep(CloudDocsWriteDocument(name != nullptr ? name : "", std::vector<uint8_t>(bytes, bytes + length)));
    }
    int CloudDocs_IsFinished(int handle)
    {
        const CloudDocsOperation* record = Find(handle);
        return record != nullptr && record->finished ? 1 : 0;
    }
    int CloudDocs_GetResult(int handle)
    {
        const CloudDocsOperation* record = Find(handle);
        return record != nullptr && record->result ? 1 : 0;
    }
    int CloudDocs_GetErrorCode(int handle, int* code)
    {
        const CloudDocsOperation* record = Find(handle);
        if (record == nullptr || !record->hasErrorCode)
            return 0;
        if (code != nullptr)
            *code = record->errorCode;
        return 1;
    }
    int CloudDocs_GetDataLength(int handle)
    {
        const CloudDocsOperation* record = Find(handle);
        return record != nullptr && record->hasData ? int(record->data.size()) : -1;
    }
    int CloudDocs_CopyData(int handle, uint8_t* buffer, int capacity)
    {
        const CloudDocsOperation* record = Find(handle);
        if (record == nullptr || !record->hasData || buffer == nullptr || capacity <= 0)
            return 0;
        const size_t count = std::min(record->data.size(), size_t(capacity));
        std::copy(record->data.begin(), record->data.begin() + ptrdiff_t(count), buffer);
        return int(count);
    }
    void CloudDocs_Release(int handle) { State().handles.erase(handle); }
}

void CloudDocsRegisterEntryPoints(void (*registrar)(const char*, void*))
{
#define VEXEL_CLOUD_ENTRY(name) registrar(#name, reinterpret_cast<void*>(&name))
    VEXEL_CLOUD_ENTRY(CloudDocs_IsAvailable);
    VEXEL_CLOUD_ENTRY(CloudDocs_DocumentExists);
    VEXEL_CLOUD_ENTRY(CloudDocs_ReadDocument);
    VEXEL_CLOUD_ENTRY(CloudDocs_WriteDocument);
    VEXEL_CLOUD_ENTRY(CloudDocs_IsFinished);
    VEXEL_CLOUD_ENTRY(CloudDocs_GetResult);
    VEXEL_CLOUD_ENTRY(CloudDocs_GetErrorCode);
    VEXEL_CLOUD_ENTRY(CloudDocs_GetDataLength);
    VEXEL_CLOUD_ENTRY(CloudDocs_CopyData);
    VEXEL_CLOUD_ENTRY(CloudDocs_Release);
#undef VEXEL_CLOUD_ENTRY
}
