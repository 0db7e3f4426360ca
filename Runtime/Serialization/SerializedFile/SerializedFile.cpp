#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/CacheIO/CacheReaderBase.h"
#include "Runtime/Serialization/CacheIO/FileCacherRead.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

using namespace SerializedFileFormat;


namespace
{
    uint32_t ReadBigEndian32(const uint8_t* bytes)
    {
        return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    }

    // Reads the metadata in the file's byte order; any read past its end fails the cursor.
    class MetadataCursor
    {
    public:
        MetadataCursor(const uint8_t* begin, size_t size, bool swap, const std::string& path)
            : m_Begin(begin), m_At(begin), m_End(begin + size), m_Swap(swap), m_Path(path)
        {
        }
        // A read past the end fails quietly, as the caller may stop on its own terms; one that
        // nobody explained is named once, with the file, when the cursor goes.
        ~MetadataCursor()
        {
            if (!m_Ok && !m_Reported)
                ErrorString(FormatString("Invalid serialized file '%s': its metadata ends early.", PathForLog(m_Path).c_str()).c_str());
        }
        // The caller has logged why it stopped.
        void Reported() { m_Reported = true; }

        template<class T>
        bool Read(T& value)
        {
            if (!m_Ok || size_t(m_End - m_At) < sizeof(T))
                return Fail();
            std::memcpy(&value, m_At, sizeof(T));
            m_At += sizeof(T);
            if (m_Swap)
                SwapEndianBytes(value);
            return true;
        }
        bool ReadHash(uint32_t (&words)[4])
        {
            for (uint32_t& word : words)
                if (!Read(word))
                    return false;
            return true;
        }
        // A string ends at its zero byte or at the end of the metadata.
        bool ReadString(std::string& out)
        {
            if (!m_Ok)
                return false;
            if (m_At == m_End)
            {
                out.clear();
                return true;
            }
            const void* zero = std::memchr(m_At, 0, size_t(m_End - m_At));
            const uint8_t* stop = zero != nullptr ? static_cast<const uint8_t*>(zero) : m_End;
            out.assign(reinterpret_cast<const char*>(m_At), size_t(stop - m_At));
            m_At = zero != nullptr ? stop + 1 : m_End;
            return true;
        }
        // Aligns to 4 counted from the start of the metadata.
        bool Align()
        {
            const size_t offset = size_t(m_At - m_Begin);
            const size_t aligned = (offset + 3) & ~size_t(3);
            if (aligned > size_t(m_End - m_Begin))
                return Fail();
            m_At = m_Begin + aligned;
            return true;
        }
        // A stored count of entries of at least minBytes each, bounded by what remains.
        bool ReadCount(int32_t& count, size_t minBytes, const char* what)
        {
            if (!Read(count))
                return false;
            if (count < 0 || uint64_t(count) * minBytes > uint64_t(m_End - m_At))
            {
                ErrorString(FormatString("Invalid serialized file '%s': %d %s do not fit in the remaining %u bytes of metadata.",
                                         PathForLog(m_Path).c_str(), count, what, unsigned(m_End - m_At)).c_str());
                m_Reported = true;
                return Fail();
            }
            return true;
        }
        const uint8_t*& Position() { return m_At; }
        const uint8_t* End() const { return m_End; }
        bool Ok() const { return m_Ok; }
        bool Fail() { m_Ok = false; return false; }

    private:
        const uint8_t* m_Begin;
        const uint8_t* m_At;
        const uint8_t* m_End;
        bool m_Swap;
        const std::string& m_Path;
        bool m_Ok = true;
        bool m_Reported = false;
    };
}

SerializedFile::SerializedFile() : m_Objects(kMemSerialization), m_ScriptTypes(kMemDynamicArray) {}

SerializedFile::~SerializedFile()
{
    Reset();
    if (m_Source != nullptr)
        VEXEL_DELETE(m_Source, kMemFile);
    m_Source = nullptr;
    for (dynamic_array<uint8_t>*& image : m_ResourceImages.images)
    {
        if (image != nullptr)
            VEXEL_DELETE(image, kMemFile);
        image = nullptr;
    }
}

void SerializedFile::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VEXEL_DELETE(this, kMemSerialization);
}

void SerializedFile::Reset()
{
    for (auto& entry : m_Types)
        if (entry.second.tree != nullptr)
            VEXEL_DELETE(entry.second.tree, kMemTypeTree);
    m_Types.clear();
    m_Objects.clear();
    m_ScriptTypes.clear();
    m_Externals.clear();
    m_VersionText.clear();
    m_HasTypeTrees = false;
    m_TargetPlatform = -2;
}

int SerializedFile::Open(const char* path, const ResourceImageGroup& resourceImages, size_t blockSize, int, uint32_t options,
                         uint32_t offset, int64_t size)
{
    m_ResourceImages = resourceImages;
    CacheReaderBase* source = VEXEL_NEW(FileCacherRead, kMemFile, path, blockSize);
    return OpenFromSource(source, path, options, offset, size);
}

int SerializedFile::OpenFromSource(CacheReaderBase* source, const char* path, uint32_t options, uint32_t offset, int64_t size)
{
    if (m_Source != nullptr)
        VEXEL_DELETE(m_Source, kMemFile);
    m_Source = source;
    m_Path = path != nullptr ? path : "";
    m_Options = options | kOpenOptionAlwaysSet;
    m_StreamOffset = offset;
    const uint64_t length = size < 0 ? uint64_t(source->GetFileLength()) : uint64_t(size);
    m_StreamSize = length > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(length);
    const int result = ReadHeader();
    // A file that failed to open keeps nothing of what it read.
    if (result != kOpenSuccess)
        Reset();
    return result;
}

int SerializedFile::ReadHeader()
{
    // Every refusal names the file and the reason, beside whatever the caller reports.
    auto refuse = [this](int result, const std::string& reason) {
        ErrorString(FormatString("Invalid serialized file '%s': %s.", PathForLog(m_Path).c_str(), reason.c_str()).c_str());
        return result;
    };
    if (m_StreamSize < kHeaderSize || uint64_t(m_StreamOffset) + kHeaderSize > m_StreamSize)
        return refuse(kOpenInvalid, FormatString("truncated, %u bytes cannot hold the header", unsigned(m_StreamSize)));
    uint8_t header[kHeaderSize];
    if (!ReadFileCache(*m_Source, header, m_StreamOffset, kHeaderSize))
        return refuse(kOpenReadFailed, "its header could not be read");
    const uint32_t metadataSize = ReadBigEndian32(header);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    uint32_t dataOffset = ReadBigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version == 1)
        return refuse(kOpenInvalid, FormatString("the header is invalid (version %u, metadata size 0x%08x)", version, metadataSize));
    if (version > uint32_t(kCurrentVersion))
        return refuse(kOpenNewerVersion, FormatString("version %u is newer than the supported version %d", version, int(kCurrentVersion)));
    m_Version = int32_t(version);

    // Sums are taken in 64 bits: a header that wraps 32 bits is invalid, not small.
    uint64_t metadataStart, metadataLength, objectBound;
    uint8_t endianness;
    if (version >= 9)
    {
        if (dataOffset > fileSize || uint64_t(m_StreamOffset) + fileSize > m_StreamSize || fileSize == 0 || fileSize == 0xFFFFFFFFu
            || uint64_t(kHeaderSize) + metadataSize > fileSize)
            return refuse(kOpenInvalid, FormatString("truncated or mis-sized, the header gives a file size of %u, a metadata size of %u "
                                                     "and a data offset of %u for %u stored bytes",
                                                     fileSize, metadataSize, dataOffset, unsigned(m_StreamSize - m_StreamOffset)));
        // The objects start at the data offset: metadata that runs past it would be read as both.
        if (uint64_t(kHeaderSize) + metadataSize > dataOffset)
            return refuse(kOpenInvalid, FormatString("its metadata of %u bytes runs past the data offset %u", metadataSize, dataOffset));
        endianness = header[16];
        metadataStart = uint64_t(m_StreamOffset) + kHeaderSize;
        metadataLength = metadataSize;
        objectBound = fileSize;
    }
    else
    {
        if (metadataSize == 0 || metadataSize > fileSize || uint64_t(m_StreamOffset) + fileSize > m_StreamSize)
            return refuse(kOpenInvalid, FormatString("truncated or mis-sized, the header gives a file size of %u and a metadata size of %u "
                                                     "for %u stored bytes",
                                                     fileSize, metadataSize, unsigned(m_StreamSize - m_StreamOffset)));
        const uint64_t tail = uint64_t(m_StreamOffset) + fileSize - metadataSize;
        if (!ReadFileCache(*m_Source, &endianness, size_t(tail), 1))
            return refuse(kOpenReadFailed, "its endianness byte could not be read");
        metadataStart = tail + 1;
        metadataLength = metadataSize - 1;
        objectBound = fileSize - metadataSize;
        dataOffset = 0;
    }
    if (endianness > 1)
        return refuse(kOpenInvalid, FormatString("the endianness byte is %u, neither little (0) nor big (1) endian", unsigned(endianness)));
    m_BigEndian = endianness == 1;

    // Bounded by the file size, which lies inside the stream.
    dynamic_array<uint8_t> metadata(kMemSerialization);
    metadata.resize_uninitialized(size_t(metadataLength));
    if (metadata.size() != metadataLength)
        return refuse(kOpenInvalid, FormatString("no memory for its %u bytes of metadata", unsigned(metadataLength)));
    if (metadataLength != 0 && !ReadFileCache(*m_Source, metadata.data(), size_t(metadataStart), size_t(metadataLength)))
        return refuse(kOpenReadFailed, "its metadata could not be read");
    if (!ParseMetadata(metadata.data(), metadata.size(), dataOffset, objectBound))
        return kOpenInvalid;
    if (m_Version <= 10 && !ExtractScriptTypes())
        return kOpenInvalid;
    PatchObsoleteClassIDs();
    return kOpenSuccess;
}

bool SerializedFile::ParseMetadata(const uint8_t* data, size_t size, uint32_t dataOffset, uint64_t objectBound)
{
    MetadataCursor cursor(data, size, m_BigEndian, m_Path);
    const int version = m_Version;
    if (version >= 7 && !cursor.ReadString(m_VersionText))
        return false;
    if (version >= 8)
    {
        if (!cursor.Read(m_TargetPlatform))
            return false;
        if (m_TargetPlatform != kTargetPlatform)
        {
            ErrorString(FormatString("The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                                     "Please make sure to build AssetBundles using the build target platform that it is used by.\n"
                                     "File's Build target is: %d\n'%s': built for another build target.", m_TargetPlatform, PathForLog(m_Path).c_str()).c_str());
            return false;
        }
    }

    // Types.
    int32_t typeCount = 0;
    if (version >= 13)
    {
        uint8_t hasTrees = 0;
        if (!cursor.Read(hasTrees) || !cursor.ReadCount(typeCount, 20, "types"))
            return false;
        m_HasTypeTrees = hasTrees != 0;
    }
    else
    {
        if (!cursor.ReadCount(typeCount, 4, "types"))
            return false;
        m_HasTypeTrees = typeCount > 0;
    }
    for (int32_t i = 0; i < typeCount; ++i)
    {
        int32_t classID = 0;
        if (!cursor.Read(classID))
            return false;
        SerializedType& type = m_Types[classID];
        if (version >= 13)
        {
            if (classID < 0 && !cursor.ReadHash(type.scriptID))
                return false;
            if (!cursor.ReadHash(type.typeHash))
                return false;
        }
        if (m_HasTypeTrees)
        {
            if (type.tree == nullptr)
                type.tree = VEXEL_NEW(TypeTree, kMemTypeTree, kMemTypeTree);
            else
                type.tree->Clear();
            if (!type.tree->Read(cursor.Position(), cursor.End(), version, m_BigEndian))
            {
                ErrorString(FormatString("Invalid serialized file '%s': the type tree of class %d could not be read.", PathForLog(m_Path).c_str(), classID).c_str());
                return false;
            }
        }
    }
    if (version >= 7 && version <= 13)
    {
        int32_t skipped = 0;
        if (!cursor.Read(skipped))
            return false;
    }

    // Objects.
    const size_t entryBytes = version >= 14 ? 8 + 14 : 4 + 14;
    int32_t objectCount = 0;
    if (!cursor.ReadCount(objectCount, entryBytes, "objects"))
        return false;
    m_Objects.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        SerializedObjectInfo info{};
        if (version >= 14)
        {
            if (!cursor.Align() || !cursor.Read(info.pathID))
                return false;
        }
        else
        {
            int32_t narrow = 0;
            if (!cursor.Read(narrow))
                return false;
            info.pathID = narrow;
        }
        uint16_t classID = 0;
        if (!cursor.Read(info.byteStart) || !cursor.Read(info.byteSize) || !cursor.Read(info.typeID) || !cursor.Read(classID))
            return false;
        info.classID = int16_t(classID);
        info.scriptTypeIndex = -1;
        if (version < 11)
        {
            uint16_t skipped = 0;
            if (!cursor.Read(skipped))
                return false;
        }
        else if (!cursor.Read(info.scriptTypeIndex))
            return false;
        if (version >= 15 && !cursor.Read(info.stripped))
            return false;
        const uint64_t start = uint64_t(info.byteStart) + dataOffset;
        if (start > 0xFFFFFFFFull || start + info.byteSize > objectBound)
        {
            ErrorString(FormatString("Invalid serialized file '%s': object %lld lies outside the file.", PathForLog(m_Path).c_str(), (long long)info.pathID).c_str());
            return false;
        }
        info.byteStart = uint32_t(start);
        // Lookups bisect the table.
        if (!m_Objects.empty() && info.pathID <= m_Objects.back().pathID)
        {
            ErrorString(FormatString("Invalid serialized file '%s': object path ids are not in ascending order.", PathForLog(m_Path).c_str()).c_str());
            return false;
        }
        m_Objects.push_back(info);
    }

    // Script type references.
    if (version >= 11)
    {
        int32_t count = 0;
        if (!cursor.ReadCount(count, version >= 14 ? 12 : 8, "script types"))
            return false;
        m_ScriptTypes.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i)
        {
            ScriptTypeReference reference{0, 0};
            if (!cursor.Read(reference.fileIndex))
                return false;
            if (version >= 14)
            {
                if (!cursor.Align() || !cursor.Read(reference.localID))
                    return false;
            }
            else
            {
                int32_t narrow = 0;
                if (!cursor.Read(narrow))
                    return false;
                reference.localID = narrow;
            }
            m_ScriptTypes.push_back(reference);
        }
    }

    // External references.
    int32_t externalCount = 0;
    if (!cursor.ReadCount(externalCount, version >= 5 ? 21 : 1, "external references"))
        return false;
    for (int32_t i = 0; i < externalCount; ++i)
    {
        SerializedFileExternal external;
        if (version > 5)
        {
            std::string skipped;
            if (!cursor.ReadString(skipped))
                return false;
        }
        if (version >= 5)
        {
            if (!cursor.ReadHash(external.guid) || !cursor.Read(external.type))
                return false;
        }
        if (!cursor.ReadString(external.path))
            return false;
        m_Externals.push_back(std::move(external));
    }
    if (version >= 5)
    {
        std::string userInformation;
        cursor.ReadString(userInformation);
    }
    if (!cursor.Ok())
        return false;

    if (!m_Objects.empty() && !m_HasTypeTrees && !(m_Options & kOpenOptionBuiltinResources))
    {
        const size_t lineFeed = m_VersionText.find('\n');
        const bool matches = lineFeed != std::string::npos ? m_VersionText.compare(lineFeed + 1, std::string::npos, "2") == 0
                                                           : m_VersionText == GetEngineVersionString();
        if (!matches)
        {
            ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                                     m_Path.c_str(), GetEngineVersionString(), m_VersionText.c_str()).c_str());
            return false;
        }
    }
    return true;
}

bool SerializedFile::ExtractScriptTypes()
{
    for (SerializedObjectInfo& info : m_Objects)
    {
        if (info.classID != kClassID_MonoBehaviour)
            continue;
        auto type = m_Types.find(info.typeID);
        bool ok = type != m_Types.end() && type->second.tree != nullptr;
        uint64_t sum = 0;
        bool found = false;
        if (ok)
        {
            for (TypeTreeIterator child = type->second.tree->Root().Children(); !child.IsNull(); child = child.Next())
            {
                if (std::strcmp(child.Name(), "m_Script") == 0)
                {
                    found = true;
                    break;
                }
                const TypeTreeNode& node = child.GetNode();
                if (node.m_ByteSize == -1)
                    break;
                sum += uint32_t(node.m_ByteSize);
                if (node.m_MetaFlag & kTransferMetaAlignBytes)
                    sum = (sum + 3) & ~uint64_t(3);
            }
        }
        int32_t ids[2] = {0, 0};
        ok = ok && found && sum + 8 <= info.byteSize
             && ReadFileCache(*m_Source, ids, size_t(uint64_t(info.byteStart) + m_StreamOffset + sum), 8);
        if (!ok)
        {
            ErrorString("Script extraction failure");
            return false;
        }
        if (m_BigEndian)
        {
            SwapEndianBytes(ids[0]);
            SwapEndianBytes(ids[1]);
        }
        size_t index = 0;
        while (index < m_ScriptTypes.size() && !(m_ScriptTypes[index].fileIndex == ids[0] && m_ScriptTypes[index].localID == ids[1]))
            ++index;
        if (index == m_ScriptTypes.size())
            m_ScriptTypes.push_back(ScriptTypeReference{ids[0], ids[1]});
        info.scriptTypeIndex = int16_t(index);
    }
    return true;
}

void SerializedFile::PatchObsoleteClassIDs()
{
    for (SerializedObjectInfo& info : m_Objects)
    {
        info.classID = CurrentClassIDOf(info.classID);
        if (info.classID != kClassID_MonoBehaviour || info.scriptTypeIndex < 0 || size_t(info.scriptTypeIndex) >= m_ScriptTypes.size())
            continue;
        const ScriptTypeReference& script = m_ScriptTypes[size_t(info.scriptTypeIndex)];
        if (script.fileIndex < 1 || size_t(script.fileIndex) > m_Externals.size() || script.localID != kBuiltinScriptLocalID)
            continue;
        const SerializedFileExternal& external = m_Externals[size_t(script.fileIndex) - 1];
        const bool builtin = external.path == "library/vexel default resources"
                             || (external.guid[0] == 0 && external.guid[1] == 0 && external.guid[2] == 14 && external.guid[3] == 0);
        if (builtin)
        {
            info.classID = kClassID_BuiltinScript;
            info.scriptTypeIndex = -1;
        }
    }
}

const SerializedObjectInfo* SerializedFile::FindObject(int64_t pathID) const
{
    const SerializedObjectInfo* begin = m_Objects.begin();
    const SerializedObjectInfo* end = m_Objects.end();
    const SerializedObjectInfo* it = std::lower_bound(begin, end, pathID,
        [](const SerializedObjectInfo& info, int64_t id) { return info.pathID < id; });
    return it != end && it->pathID == pathID ? it : nullptr;
}

int SerializedFile::GetClassID(int64_t pathID) const
{
    const SerializedObjectInfo* info = FindObject(pathID);
    return info != nullptr ? info->classID : -1;
}

bool SerializedFile::GetObjectInfo(int64_t pathID, int& outClassID, ScriptTypeReference& outScript, MemoryLabel& outLabel) const
{
    const SerializedObjectInfo* info = FindObject(pathID);
    if (info == nullptr)
        return false;
    outClassID = info->classID;
    outScript = ScriptTypeReference{-1, 0};
    if (info->scriptTypeIndex >= 0 && size_t(info->scriptTypeIndex) < m_ScriptTypes.size())
        outScript = m_ScriptTypes[size_t(info->scriptTypeIndex)];
    outLabel = m_ObjectLabel;
    return true;
}

void SerializedFile::GetAllFileIDs(dynamic_array<int64_t>& out) const
{
    out.reserve(out.size() + m_Objects.size());
    for (const SerializedObjectInfo& info : m_Objects)
    {
        const ClassInfo* classInfo = Object::FindClassInfo(info.classID);
        if (classInfo != nullptr && classInfo->factory != nullptr)
            out.push_back(info.pathID);
    }
}

namespace
{
    std::atomic<ScriptBehaviourClassNameFunction> s_ScriptBehaviourClassName{nullptr};
    std::atomic<ScriptObjectClassFunction> s_ScriptObjectClass{nullptr};

    // By reader: streamed, swapped streamed, match; then the same for script objects.
    enum { kReaderStreamed, kReaderSwapped, kReaderMatch, kReaderKinds };
    std::atomic<uint64_t> s_ReadCounts[2][kReaderKinds];

    void CountRead(int reader, bool scriptObject)
    {
        s_ReadCounts[0][reader].fetch_add(1, std::memory_order_relaxed);
        if (scriptObject)
            s_ReadCounts[1][reader].fetch_add(1, std::memory_order_relaxed);
    }
}

void SetScriptObjectClassFunction(ScriptObjectClassFunction function)
{
    s_ScriptObjectClass.store(function, std::memory_order_release);
}

SerializedReadCounts GetSerializedReadCounts()
{
    SerializedReadCounts counts;
    counts.streamed = s_ReadCounts[0][kReaderStreamed].load(std::memory_order_relaxed);
    counts.swappedStreamed = s_ReadCounts[0][kReaderSwapped].load(std::memory_order_relaxed);
    counts.match = s_ReadCounts[0][kReaderMatch].load(std::memory_order_relaxed);
    counts.scriptStreamed = s_ReadCounts[1][kReaderStreamed].load(std::memory_order_relaxed);
    counts.scriptSwappedStreamed = s_ReadCounts[1][kReaderSwapped].load(std::memory_order_relaxed);
    counts.scriptMatch = s_ReadCounts[1][kReaderMatch].load(std::memory_order_relaxed);
    return counts;
}

void SetScriptBehaviourClassNameFunction(ScriptBehaviourClassNameFunction function)
{
    s_ScriptBehaviourClassName.store(function, std::memory_order_release);
}

void SerializedFile::ReportMismatch(Object& object, int64_t pathID, size_t consumed, size_t expected) const
{
    // The report's last line names the object and its file: the class alone does not say which
    // file holds the damaged or outdated object.
    const std::string where = FormatString("\n(object %lld of '%s')", static_cast<long long>(pathID), PathForLog(m_Path).c_str());
    if (object.GetClassIDVirtual() == kClassID_MonoBehaviour)
    {
        ScriptBehaviourClassNameFunction className = s_ScriptBehaviourClassName.load(std::memory_order_acquire);
        const std::string name = className != nullptr ? className(object) : std::string();
        const std::string script = name.empty() ? std::string("script unknown or not yet loaded") : FormatString("probably %s?", EscapeForLog(name).c_str());
        ErrorString(FormatString("A script behaviour (%s) has a different serialization layout when loading. (Read %d bytes but expected %d bytes)\n"
                                 "Did you #ifdef VEXEL_EDITOR a section of your serialized properties in any of your scripts?%s",
                                 script.c_str(), int(consumed), int(expected), where.c_str()).c_str());
    }
    else
        ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)%s",
                                 ClassIDToString(object.GetClassIDVirtual()), int(consumed), int(expected), where.c_str()).c_str());
}

void SerializedFile::ReadObject(int64_t pathID, int mode, bool persistent, const TypeTree** outTypeTree, bool* outUsedMatchReader, Object& object)
{
    if (outUsedMatchReader != nullptr)
        *outUsedMatchReader = false;
    if (outTypeTree != nullptr)
        *outTypeTree = nullptr;
    const SerializedObjectInfo* info = FindObject(pathID);
    if (info == nullptr || m_Source == nullptr)
        return;
    SerializedType& type = m_Types[info->typeID];

    const bool scriptObject = object.GetClassIDVirtual() == kClassID_MonoBehaviour;
    bool compare = m_HasTypeTrees && info->classID == info->typeID && type.comparison == -1;
    bool matchThisObject = false;
    if (m_HasTypeTrees && info->typeID < 0)
    {
        // A script type: its objects' trees are their script class's, which only the script
        // instance made before the read knows. Without one the object reads by the stored tree.
        ScriptObjectClassFunction classOf = s_ScriptObjectClass.load(std::memory_order_acquire);
        const void* scriptClass = classOf != nullptr ? classOf(object) : nullptr;
        if (scriptClass == nullptr)
            matchThisObject = true;
        else if (type.comparison == -1 || type.comparedScriptClass != scriptClass)
        {
            compare = true;
            type.comparedScriptClass = scriptClass;
        }
    }
    if (compare)
    {
        TypeTree current;
        GenerateTypeTree(object, current, m_Options | kBuildTypeTreeForComparison);
        type.comparison = (type.tree != nullptr && TypeTree::Equal(current.Root(), type.tree->Root())) ? 0 : 1;
    }

    const TransferInstructionFlags flags = m_Options | kReadWriteFromSerializedFile | (m_BigEndian ? uint32_t(kSwapEndianess) : 0u)
                                           | (mode == 1 ? uint32_t(kLoadReferencedObjectsImmediately) : 0u);
    object.SetIsPersistent(persistent);
    const size_t start = size_t(m_StreamOffset) + info->byteStart;
    const size_t size = info->byteSize;

    if (type.tree != nullptr && (type.comparison != 0 || matchThisObject))
    {
        TypeTreeMatchReader reader(flags, object.GetMemoryLabel());
        reader.SetupRead(*m_Source, start, size, type.tree->Root());
        object.SetDefaultValues();
        TransferObject(object, reader);
        const size_t consumed = reader.EndReading() - start;
        if (consumed > size)
            ReportMismatch(object, pathID, consumed, size);
        if (outUsedMatchReader != nullptr)
            *outUsedMatchReader = true;
        CountRead(kReaderMatch, scriptObject);
    }
    else if (m_BigEndian)
    {
        SwappedStreamedDataReader reader(flags, object.GetMemoryLabel());
        reader.SetupRead(*m_Source, start, size);
        TransferObject(object, reader);
        const size_t consumed = reader.EndReading() - start;
        if (consumed != size)
            ReportMismatch(object, pathID, consumed, size);
        CountRead(kReaderSwapped, scriptObject);
    }
    else
    {
        StreamedDataReader reader(flags, object.GetMemoryLabel());
        reader.SetResourceImages(m_ResourceImages.images);
        reader.SetupRead(*m_Source, start, size);
        TransferObject(object, reader);
        const size_t consumed = reader.EndReading() - start;
        if (consumed != size)
            ReportMismatch(object, pathID, consumed, size);
        CountRead(kReaderStreamed, scriptObject);
    }
    if (outTypeTree != nullptr)
        *outTypeTree = type.tree;
    if (m_Options & kOpenOptionBuiltinResources)
        object.SetHideFlags(0x3F);
}
