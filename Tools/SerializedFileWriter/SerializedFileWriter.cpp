#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"

using namespace SerializedFileFormat;

namespace
{
    // Little-endian metadata, aligned relative to its own start as the reader aligns.
    class MetadataBuffer
    {
    public:
        template<class T>
        void Put(const T& value)
        {
            const size_t at = bytes.size();
            bytes.resize(at + sizeof(T));
            std::memcpy(bytes.data() + at, &value, sizeof(T));
        }
        void PutString(const std::string& text)
        {
            bytes.insert(bytes.end(), text.begin(), text.end());
            bytes.push_back(0);
        }
        void PutBytes(const void* data, size_t size)
        {
            const uint8_t* in = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), in, in + size);
        }
        void Align() { bytes.resize((bytes.size() + 3) & ~size_t(3), 0); }
        std::vector<uint8_t> bytes;
    };

    void PutBigEndian32(uint8_t* at, uint32_t value)
    {
        at[0] = uint8_t(value >> 24);
        at[1] = uint8_t(value >> 16);
        at[2] = uint8_t(value >> 8);
        at[3] = uint8_t(value);
    }

    // Installs the identifiers as the persistent manager while objects are written.
    struct ScopedPersistentManager
    {
        explicit ScopedPersistentManager(IPersistentManager* manager) : previous(GetIPersistentManager()) { SetIPersistentManager(manager); }
        ~ScopedPersistentManager() { SetIPersistentManager(previous); }
        IPersistentManager* previous;
    };

    // Where the stored "m_Script" reference lies in an object's bytes, from its type tree.
    bool FindScriptReference(const TypeTree& tree, size_t& offset)
    {
        offset = 0;
        for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        {
            if (std::strcmp(child.Name(), "m_Script") == 0)
                return true;
            const TypeTreeNode& node = child.GetNode();
            if (node.m_ByteSize == -1)
                return false;
            offset += size_t(node.m_ByteSize);
            if (node.m_MetaFlag & kTransferMetaAlignBytes)
                offset = (offset + 3) & ~size_t(3);
        }
        return false;
    }
}

namespace
{
    // Appends the script's field values to a component's bytes, which must end aligned.
    bool AppendScriptFieldBytes(const ScriptFieldData& fields, dynamic_array<uint8_t>& data)
    {
        if (!fields.error.empty())
        {
            ErrorString(("Serialized file writer: " + fields.error + ".").c_str());
            return false;
        }
        if (data.size() % 4 != 0)
        {
            ErrorString("Serialized file writer: a script component's own fields do not end aligned, so its script fields cannot follow.");
            return false;
        }
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer(kReadWriteFromSerializedFile);
        writer.SetupWrite(cacher);
        if (fields.write)
            fields.write(writer);
        if (!writer.CompleteWriting())
        {
            ErrorString("Serialized file writer: a script's fields could not be written.");
            return false;
        }
        const size_t at = data.size();
        data.resize_uninitialized(at + bytes.size());
        if (!bytes.empty())
            std::memcpy(data.data() + at, bytes.data(), bytes.size());
        return true;
    }

    // Appends the nodes of the script's fields to the children of a component type's root, as
    // the type tree of a component whose script instance transferred them would hold them.
    void AppendScriptFieldNodes(const ScriptFieldData& fields, TypeTree& tree)
    {
        TypeTree described;
        {
            TypeTreeBuilder builder(described);
            builder.BeginField("Base", "ScriptFields", nullptr, kNoTransferFlags);
            if (fields.describe)
                fields.describe(builder);
            builder.EndField();
        }
        int32_t nextIndex = 0;
        for (size_t i = 0; i < tree.GetNodeCount(); ++i)
            nextIndex = std::max(nextIndex, tree.GetNode(i).m_Index + 1);
        for (size_t i = 1; i < described.GetNodeCount(); ++i)
        {
            const TypeTreeIterator source(&described, i);
            const TypeTreeIterator node = tree.AddChildNode(tree.Root());
            tree.SetType(node, source.Type());
            tree.SetName(node, source.Name());
            TypeTreeNode& copy = tree.GetNode(node);
            const TypeTreeNode& from = source.GetNode();
            copy.m_Version = from.m_Version;
            copy.m_Level = from.m_Level;
            copy.m_IsArray = from.m_IsArray;
            copy.m_ByteSize = from.m_ByteSize;
            copy.m_Index = from.m_Index < 0 ? -1 : nextIndex + from.m_Index - 1;
            copy.m_MetaFlag = from.m_MetaFlag;
        }
        const TypeTreeNode& fieldsRoot = described.GetNode(0);
        TypeTreeNode& root = tree.GetNode(tree.Root());
        root.m_ByteSize = root.m_ByteSize == -1 || fieldsRoot.m_ByteSize == -1 ? -1 : root.m_ByteSize + fieldsRoot.m_ByteSize;
        root.m_MetaFlag |= fieldsRoot.m_MetaFlag & uint32_t(kTransferMetaAnyChildAligns);
    }
}

SerializedFileWriter::SerializedFileWriter(ContentIdentifiers& identifiers, const std::string& path, bool typeTrees)
    : m_Identifiers(&identifiers), m_Path(path), m_TypeTrees(typeTrees), m_VersionText(GetEngineVersionString())
{
}

void SerializedFileWriter::AddExternal(const SerializedFileExternal& external) { m_Externals.push_back(external); }

void SerializedFileWriter::AddObject(Object& object, int64_t pathID)
{
    if (pathID == 0)
        pathID = m_NextPathID;
    m_NextPathID = std::max(m_NextPathID, pathID + 1);
    m_Objects.push_back(PendingObject{&object, pathID, 0, 0, {}});
    m_Identifiers->SetObjectLocation(object.GetInstanceID(), m_Path, pathID);
}

void SerializedFileWriter::AddScriptObject(Object& object, InstanceID script, int64_t pathID)
{
    AddObject(object, pathID);
    m_Objects.back().script = script;
}

void SerializedFileWriter::SetScriptFields(InstanceID script, ScriptFieldData fields) { m_ScriptFields[script] = std::move(fields); }

void SerializedFileWriter::SetComponentScriptFields(InstanceID component, ScriptFieldData fields) { m_ComponentFields[component] = std::move(fields); }

void SerializedFileWriter::AddRawObject(int32_t classID, const std::vector<uint8_t>& bytes, int64_t pathID)
{
    if (pathID == 0)
        pathID = m_NextPathID;
    m_NextPathID = std::max(m_NextPathID, pathID + 1);
    PendingObject pending{nullptr, pathID, 0, 0, {}};
    pending.rawClassID = classID;
    pending.raw = bytes;
    m_Objects.push_back(std::move(pending));
}

bool SerializedFileWriter::WriteToVector(dynamic_array<uint8_t>& out)
{
    out.clear();
    std::vector<PendingObject> objects = m_Objects;
    std::sort(objects.begin(), objects.end(), [](const PendingObject& a, const PendingObject& b) { return a.pathID < b.pathID; });
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // The reader bisects the table: ids must be unique and ascending.
        if (objects[i].pathID <= 0 || (i > 0 && objects[i].pathID == objects[i - 1].pathID))
        {
            ErrorString(FormatString("Serialized file writer: path id %lld is used twice or is not positive.", (long long)objects[i].pathID).c_str());
            return false;
        }
        if (m_SceneFile && objects[i].pathID != int64_t(i + 1))
        {
            ErrorString(FormatString("Serialized file writer: scene file path ids must be 1..n without gaps; found %lld at %u.",
                                     (long long)objects[i].pathID, unsigned(i + 1)).c_str());
            return false;
        }
    }

    std::vector<std::string> externalPaths;
    for (const SerializedFileExternal& external : m_Externals)
        externalPaths.push_back(external.path);

    struct TypeEntry
    {
        TypeTree* tree = nullptr;
        uint32_t scriptID[4] = {0, 0, 0, 0};
    };
    std::map<int32_t, TypeEntry> types;
    std::map<InstanceID, int32_t> scriptKeys; // script asset -> negative type key
    std::vector<ScriptTypeReference> scriptTypes;
    std::vector<dynamic_array<uint8_t>> data(objects.size());
    std::vector<int32_t> typeIDs(objects.size());
    std::vector<int16_t> scriptIndices(objects.size(), -1);
    bool ok = true;
    {
        ScopedPersistentManager scope(m_Identifiers);
        m_Identifiers->BeginFile(m_Path, &externalPaths, true);
        for (size_t i = 0; i < objects.size() && ok; ++i)
        {
            if (objects[i].object == nullptr)
            {
                if (m_TypeTrees)
                {
                    ErrorString("Serialized file writer: raw objects need a file without type trees.");
                    ok = false;
                    break;
                }
                data[i].assign(objects[i].raw.data(), objects[i].raw.data() + objects[i].raw.size());
                typeIDs[i] = objects[i].rawClassID;
                types[objects[i].rawClassID];
                continue;
            }
            Object& object = *objects[i].object;
            const int32_t classID = object.GetClassIDVirtual();
            WriteObjectToVector(object, data[i], kReadWriteFromSerializedFile);
            int32_t typeID = classID;
            if (objects[i].script != 0)
            {
                LocalIdentifierInFile script{0, 0};
                InstanceIDToLocalIdentifier(objects[i].script, script);
                auto key = scriptKeys.find(objects[i].script);
                if (key == scriptKeys.end())
                {
                    key = scriptKeys.emplace(objects[i].script, -int32_t(scriptKeys.size()) - 1).first;
                    scriptTypes.push_back(ScriptTypeReference{script.fileID, script.pathID});
                }
                // Keys are handed out as -1, -2, ... in the order of scriptTypes.
                scriptIndices[i] = int16_t(-key->second - 1);
                if (m_TypeTrees)
                    typeID = key->second;
                // The script type reference must agree with what the object stores.
                TypeTree tree;
                GenerateTypeTree(object, tree);
                size_t offset = 0;
                int32_t storedFile = 0;
                int64_t storedPath = 0;
                if (!FindScriptReference(tree, offset) || offset + 12 > data[i].size())
                {
                    ErrorString("Serialized file writer: a script component has no fixed-position \"m_Script\" reference.");
                    ok = false;
                    break;
                }
                std::memcpy(&storedFile, data[i].data() + offset, 4);
                std::memcpy(&storedPath, data[i].data() + offset + 4, 8);
                if (storedFile != script.fileID || storedPath != script.pathID)
                {
                    ErrorString("Serialized file writer: a script component's \"m_Script\" does not name the script it was added with.");
                    ok = false;
                    break;
                }
            }
            const ScriptFieldData* scriptFields = nullptr;
            if (objects[i].script != 0)
            {
                const auto own = m_ComponentFields.find(object.GetInstanceID());
                const auto shared = m_ScriptFields.find(objects[i].script);
                scriptFields = own != m_ComponentFields.end() ? &own->second : shared != m_ScriptFields.end() ? &shared->second : nullptr;
            }
            if (scriptFields != nullptr && !AppendScriptFieldBytes(*scriptFields, data[i]))
            {
                ok = false;
                break;
            }
            typeIDs[i] = typeID;
            TypeEntry& entry = types[typeID];
            if (typeID < 0)
            {
                entry.scriptID[0] = uint32_t(scriptTypes[size_t(-typeID - 1)].fileIndex);
                entry.scriptID[1] = uint32_t(uint64_t(scriptTypes[size_t(-typeID - 1)].localID));
                entry.scriptID[2] = uint32_t(uint64_t(scriptTypes[size_t(-typeID - 1)].localID) >> 32);
            }
            if (m_TypeTrees && entry.tree == nullptr)
            {
                entry.tree = VEXEL_NEW(TypeTree, kMemTypeTree, kMemTypeTree);
                GenerateTypeTree(object, *entry.tree);
                if (scriptFields != nullptr)
                    AppendScriptFieldNodes(*scriptFields, *entry.tree);
            }
            else if (m_TypeTrees && typeID < 0)
            {
                // The type read for this component is the first one's: its bytes must fit it.
                TypeTree tree;
                GenerateTypeTree(object, tree);
                if (scriptFields != nullptr)
                    AppendScriptFieldNodes(*scriptFields, tree);
                if (!TypeTree::Equal(tree.Root(), entry.tree->Root()))
                {
                    ErrorString(FormatString("Serialized file writer: the script component at path id %lld describes other fields than "
                                             "the first component of its script.",
                                             (long long)objects[i].pathID)
                                    .c_str());
                    ok = false;
                    break;
                }
            }
        }
        m_Identifiers->EndFile();
    }

    if (ok)
    {
        MetadataBuffer meta;
        meta.PutString(m_VersionText);
        meta.Put(int32_t(kTargetPlatform));
        meta.Put(uint8_t(m_TypeTrees ? 1 : 0));
        meta.Put(int32_t(types.size()));
        for (const auto& [typeID, entry] : types)
        {
            meta.Put(typeID);
            if (typeID < 0)
                meta.PutBytes(entry.scriptID, 16);
            const uint32_t hash[4] = {0, 0, 0, 0};
            meta.PutBytes(hash, 16);
            if (m_TypeTrees)
            {
                const TypeTree& tree = *entry.tree;
                meta.Put(uint32_t(tree.GetNodeCount()));
                meta.Put(uint32_t(tree.GetStringBuffer().size()));
                meta.PutBytes(tree.GetNodes().data(), tree.GetNodeCount() * sizeof(TypeTreeNode));
                meta.PutBytes(tree.GetStringBuffer().data(), tree.GetStringBuffer().size());
            }
        }

        // Object data relative to the data offset; each start 4-aligned (the data offset is 16-aligned).
        std::vector<uint32_t> starts(objects.size());
        uint64_t cursor = 0;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            cursor = (cursor + 3) & ~uint64_t(3);
            starts[i] = uint32_t(cursor);
            cursor += data[i].size();
        }
        meta.Put(int32_t(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i)
        {
            meta.Align();
            meta.Put(objects[i].pathID);
            meta.Put(starts[i]);
            meta.Put(uint32_t(data[i].size()));
            meta.Put(typeIDs[i]);
            meta.Put(uint16_t(objects[i].object != nullptr ? objects[i].object->GetClassIDVirtual() : objects[i].rawClassID));
            meta.Put(scriptIndices[i]);
            meta.Put(uint8_t(0));
        }
        meta.Put(int32_t(scriptTypes.size()));
        for (const ScriptTypeReference& reference : scriptTypes)
        {
            meta.Put(reference.fileIndex);
            meta.Align();
            meta.Put(reference.localID);
        }
        meta.Put(int32_t(externalPaths.size()));
        for (size_t i = 0; i < externalPaths.size(); ++i)
        {
            SerializedFileExternal external;
            if (i < m_Externals.size())
                external = m_Externals[i];
            external.path = externalPaths[i];
            meta.PutString("");
            meta.PutBytes(external.guid, 16);
            meta.Put(external.type);
            meta.PutString(external.path);
        }
        meta.PutString("");

        const uint64_t dataOffset = (kHeaderSize + meta.bytes.size() + 15) & ~uint64_t(15);
        const uint64_t fileSize = dataOffset + cursor;
        if (fileSize > 0xFFFFFFFEull)
        {
            ErrorString("Serialized file writer: the file would exceed 4 GB.");
            ok = false;
        }
        else
        {
            out.resize_initialized(size_t(fileSize), 0);
            PutBigEndian32(out.data(), uint32_t(meta.bytes.size()));
            PutBigEndian32(out.data() + 4, uint32_t(fileSize));
            PutBigEndian32(out.data() + 8, uint32_t(kCurrentVersion));
            PutBigEndian32(out.data() + 12, uint32_t(dataOffset));
            out[16] = 0; // little-endian
            std::memcpy(out.data() + kHeaderSize, meta.bytes.data(), meta.bytes.size());
            for (size_t i = 0; i < objects.size(); ++i)
            {
                const uint64_t absolute = dataOffset + starts[i];
                // The readers align on the absolute position, the writer relative to the object.
                if (absolute % 4 != 0)
                {
                    ErrorString("Serialized file writer: an object would start at an unaligned file offset.");
                    ok = false;
                    break;
                }
                if (!data[i].empty())
                    std::memcpy(out.data() + absolute, data[i].data(), data[i].size());
            }
        }
    }

    for (auto& entry : types)
        if (entry.second.tree != nullptr)
            VEXEL_DELETE(entry.second.tree, kMemTypeTree);
    if (!ok)
        out.clear();
    return ok;
}

bool SerializedFileWriter::WriteToFile(const char* filePath)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    if (!WriteToVector(bytes))
        return false;
    FILE* file = std::fopen(filePath, "wb");
    if (file == nullptr)
    {
        ErrorString(FormatString("Serialized file writer: cannot create '%s'.", filePath).c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        ErrorString(FormatString("Serialized file writer: writing '%s' failed.", filePath).c_str());
    return written && closed;
}
