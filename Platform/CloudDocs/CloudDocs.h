// The iCloud document bridge the game's save sync calls: whether iCloud is available, and three
// document operations (exists, read, write) that return at once with an operation record the
// bridge completes later. The stand-in keeps the documents as files of one folder under the
// application sandbox (Library/CloudDocs unless a test or vexel-player sets another) and completes
// records from a pump the shell runs once a frame, after the frame's player loop, so every record
// stays unfinished for at least the frame that started it. Tests set a delay in frames,
// unavailability and an error code for an operation kind. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum CloudDocsOperationKind
{
    kCloudDocsExists = 0,
    kCloudDocsRead = 1,
    kCloudDocsWrite = 2,
    kCloudDocsOperationKindCount = 3
};

// Error codes the bridge gives; a code set for tests is given as it is.
enum CloudDocsErrorCode
{
    kCloudDocsErrorUnavailable = 1,  // iCloud is not available (no account, switched off)
    kCloudDocsErrorBadName = 2,      // the document name is empty, "." or "..", or holds '/' or NUL
    kCloudDocsErrorStorage = 3       // the folder could not be read or written
};

struct CloudDocsOperation
{
    CloudDocsOperationKind kind = kCloudDocsExists;
    bool finished = false;
    // Exists: the document exists. Read and write: the operation succeeded.
    bool result = false;
    // A successful read's bytes.
    bool hasData = false;
    std::vector<uint8_t> data;
    bool hasErrorCode = false;
    int errorCode = 0;
};
typedef std::shared_ptr<const CloudDocsOperation> CloudDocsOperationPtr;

bool CloudDocsIsAvailable();
CloudDocsOperationPtr CloudDocsDocumentExists(const std::string& name);
CloudDocsOperationPtr CloudDocsReadDocument(const std::string& name);
// The bytes are taken now; the document is replaced whole (a temporary file renamed over it) when
// the record completes.
CloudDocsOperationPtr CloudDocsWriteDocument(const std::string& name, const std::vector<uint8_t>& bytes);

// One frame: records started before it whose delay has run out are completed, in start order, and
// the work they stand for is done then (a read sees the writes completed before it).
void CloudDocsPumpFrame();
// Records started and not completed yet.
size_t CloudDocsPendingCount();

// The folder the documents are kept in: the test's, else the sandbox's Library/CloudDocs (empty
// when the sandbox has no library folder, which makes iCloud unavailable).
std::string CloudDocsFolder();

// ---- Stand-in controls (tests, vexel-player's -cloud file) ---------------------------------------

// Available, no delay, no injected error, the sandbox's folder; pending records are dropped.
void CloudDocsResetForTests();
void CloudDocsSetAvailableForTests(bool available);
// A record stays unfinished through this many pumps after the frame that started it (0: it
// completes at the first pump).
void CloudDocsSetDelayFramesForTests(int frames);
// Every operation of the kind fails with the code from now on (0: it no longer fails).
void CloudDocsFailOperationForTests(CloudDocsOperationKind kind, int errorCode);
void CloudDocsSetFolderForTests(const std::string& folder);

// ---- The native entry points the game's script side calls by name --------------------------------
// A handle is a positive number naming a record until it is released; an unknown handle reads as
// an unfinished record with nothing in it.
extern "C"
{
    int CloudDocs_IsAvailable();
    int CloudDocs_DocumentExists(const char* name);
    int CloudDocs_ReadDocument(const char* name);
    // A negative length or null bytes with a positive length write nothing and fail the record.
    int CloudDocs_WriteDocument(const char* name, const uint8_t* bytes, int length);
    int CloudDocs_IsFinished(int handle);
    int CloudDocs_GetResult(int handle);
    // 1 with the code in *code when the record carries one, else 0.
    int CloudDocs_GetErrorCode(int handle, int* code);
    // The read's byte count, or -1 when the record holds no data.
    int CloudDocs_GetDataLength(int handle);
    // Copies at most capacity bytes of the data; the number copied.
    int CloudDocs_CopyData(int handle, uint8_t* buffer, int capacity);
    void CloudDocs_Release(int handle);
}
// Hands each entry point above, by its name, to the registrar (the shell's native entry point
// table; tests pass the same).
void CloudDocsRegisterEntryPoints(void (*registrar)(const char* name, void* function));
