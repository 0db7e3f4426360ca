// One open serialized asset file (or a range inside a larger stream): its header and metadata
// (types with their stored type trees, the object table, script type and external references),
// and the reading of one object on demand with the transfer backend the stored layout calls for.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileFormat.h"

class CacheReaderBase;
class Object;
class TypeTree;

// Resource images beside a serialized file: whole file contents handed to the streamed reader.
struct ResourceImageGroup
{
    dynamic_array<uint8_t>* images[3] = {nullptr, nullptr, nullptr};
};

// A file that a serialized file refers to; its file id is its index + 1.
struct SerializedFileExternal
{
    std::string path;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};

struct SerializedType
{
    uint32_t scriptID[4] = {0, 0, 0, 0};
    uint32_t typeHash[4] = {0, 0, 0, 0};
    TypeTree* tree = nullptr; // owned
    // -1 not compared yet, 0 equal to the running type, 1 different.
    int32_t comparison = -1;
    // For a script type: the running script class the comparison was made with.
    const void* comparedScriptClass = nullptr;
};

struct SerializedObjectInfo
{
    int64_t pathID;
    uint32_t byteStart; // from the file start, data offset included
    uint32_t byteSize;
    int32_t typeID;
    int16_t classID;
    int16_t scriptTypeIndex;
    uint8_t stripped;
};

struct ScriptTypeReference
{
    int32_t fileIndex;
    int64_t localID;
};

// The namespace-qualified class name of a script component's script when that script is already
// in memory, else empty; installed by the script component, used in the layout mismatch report.
typedef std::string (*ScriptBehaviourClassNameFunction)(Object& behaviour);
void SetScriptBehaviourClassNameFunction(ScriptBehaviourClassNameFunction function);

// The running script class of a script object before its data is read (the class of its script
// instance), null while it has none; installed by the script component. A script type's stored tree
// is compared with the tree of that class once per class, so that its objects take the streamed
// reader when the two are equal.
typedef const void* (*ScriptObjectClassFunction)(Object& behaviour);
void SetScriptObjectClassFunction(ScriptObjectClassFunction function);

// How many objects each reader has read since the start, of every class and of script objects (the
// script component's class); any thread may ask.
struct SerializedReadCounts
{
    uint64_t streamed = 0, swappedStreamed = 0, match = 0;
    uint64_t scriptStreamed = 0, scriptSwappedStreamed = 0, scriptMatch = 0;
};
SerializedReadCounts GetSerializedReadCounts();

class SerializedFile
{
public:
    // Bytes that cannot be read make the file invalid: only a newer format answers 1, so the load
    // error never blames the version for an unreadable file.
    enum OpenResult { kOpenSuccess = 0, kOpenInvalid = -1, kOpenReadFailed = -1, kOpenNewerVersion = 1 };

    SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Opens path through a FileCacherRead of blockSize bytes; size -1 takes the whole stream.
    // 0 success, -1 invalid or unreadable file, 1 a newer format version.
    int Open(const char* path, const ResourceImageGroup& resourceImages, size_t blockSize, int ignored,
             uint32_t options, uint32_t offset = 0, int64_t size = -1);
    // The same over a block source the file takes ownership of (destroyed with label kMemFile).
    int OpenFromSource(CacheReaderBase* source, const char* path, uint32_t options, uint32_t offset = 0, int64_t size = -1);

    // Fills object (already produced for the path id's class) from its stored bytes.
    void ReadObject(int64_t pathID, int mode, bool persistent, const TypeTree** outTypeTree, bool* outUsedMatchReader, Object& object);
    bool HasObject(int64_t pathID) const { return FindObject(pathID) != nullptr; }
    int GetClassID(int64_t pathID) const;
    bool GetObjectInfo(int64_t pathID, int& outClassID, ScriptTypeReference& outScript, MemoryLabel& outLabel) const;
    int64_t GetHighestID() const { return m_Objects.empty() ? 0 : m_Objects.back().pathID; }
    void GetAllFileIDs(dynamic_array<int64_t>& out) const;
    void AddExternalRef(const SerializedFileExternal& external) { m_Externals.push_back(external); }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // At zero the file destroys itself.
    void Release();

    const std::deque<SerializedFileExternal>& GetExternalRefs() const { return m_Externals; }
    const dynamic_array<ScriptTypeReference>& GetScriptTypes() const { return m_ScriptTypes; }
    const dynamic_array<SerializedObjectInfo>& GetObjects() const { return m_Objects; }
    const std::map<int32_t, SerializedType>& GetTypes() const { return m_Types; }
    bool IsBigEndian() const { return m_BigEndian; }
    bool HasTypeTrees() const { return m_HasTypeTrees; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    int32_t GetVersion() const { return m_Version; }
    const std::string& GetVersionText() const { return m_VersionText; }
    uint32_t GetOptions() const { return m_Options; }
    const std::string& GetPath() const { return m_Path; }

    ~SerializedFile();

private:
    int ReadHeader();
    bool ParseMetadata(const uint8_t* data, size_t size, uint32_t dataOffset, uint64_t objectBound);
    bool ExtractScriptTypes();
    void PatchObsoleteClassIDs();
    void Reset();
    const SerializedObjectInfo* FindObject(int64_t pathID) const;
    void ReportMismatch(Object& object, int64_t pathID, size_t consumed, size_t expected) const;

    CacheReaderBase* m_Source = nullptr;
    std::string m_Path;
    uint32_t m_StreamOffset = 0;
    uint32_t m_StreamSize = 0;
    ResourceImageGroup m_ResourceImages;
    uint32_t m_Options = 0;
    int32_t m_Version = 0;
    bool m_BigEndian = false;
    bool m_HasTypeTrees = false;
    int32_t m_TargetPlatform = -2;
    MemoryLabel m_ObjectLabel = kMemBaseObject;
    std::string m_VersionText;
    std::map<int32_t, SerializedType> m_Types;
    dynamic_array<SerializedObjectInfo> m_Objects;
    dynamic_array<ScriptTypeReference> m_ScriptTypes;
    std::deque<SerializedFileExternal> m_Externals;
    std::atomic<int32_t> m_RefCount{1};
};
