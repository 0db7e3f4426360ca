// Builds serialized files byte by byte in any version from 2 to 15 and either byte order, for
// the forms the content writer does not write (old versions, big-endian) and for corrupting.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileFormat.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

// Named apart from the persistent tests' FixtureObject: both are in one test binary.
struct StoredFixtureObject
{
    int64_t pathID;
    int32_t typeID;
    int16_t classID;
    std::vector<uint8_t> data; // already in the file's byte order
};

struct FixtureExternal
{
    std::string path;
    uint32_t guid[4] = {0, 0, 0, 0};
};

class FixtureBuilder
{
public:
    int version = SerializedFileFormat::kCurrentVersion;
    bool bigEndian = false;
    bool typeTrees = true;
    int32_t targetPlatform = SerializedFileFormat::kTargetPlatform;
    std::string versionText = GetEngineVersionString();
    std::vector<std::pair<int32_t, const TypeTree*>> types;
    std::vector<StoredFixtureObject> objects;
    std::vector<std::pair<int32_t, int64_t>> scriptTypes;
    std::vector<FixtureExternal> externals;

    // Offsets (from the file start) of the counts written, for corruption tables.
    std::vector<size_t> countOffsets;

    dynamic_array<uint8_t> Build()
    {
        countOffsets.clear();
        m_Meta.clear();
        const bool blob = TypeTree::UsesBlobForm(version);
        if (version >= 7) Str(versionText);
        if (version >= 8) I32(targetPlatform);
        if (version >= 13)
        {
            U8(typeTrees ? 1 : 0);
            Count(int32_t(types.size()));
        }
        else
            Count(typeTrees ? int32_t(types.size()) : 0);
        for (auto& [classID, tree] : types)
        {
            if (version < 13 && !typeTrees)
                break;
            I32(classID);
            if (version >= 13)
            {
                if (classID < 0) for (int i = 0; i < 4; ++i) I32(0);
                for (int i = 0; i < 4; ++i) I32(0);
            }
            if (typeTrees && tree != nullptr)
            {
                if (blob) Blob(*tree);
                else Recursive(*tree, 0);
            }
        }
        if (version >= 7 && version <= 13) I32(0);

        // Object data: for version 9 on after the metadata, before that after the header.
        std::vector<uint32_t> starts;
        uint32_t at = 0;
        for (const StoredFixtureObject& o : objects)
        {
            at = (at + 3) & ~3u;
            starts.push_back(at);
            at += uint32_t(o.data.size());
        }
        const uint32_t dataBytes = at;
        const uint32_t oldDataStart = SerializedFileFormat::kHeaderSize;

        Count(int32_t(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const StoredFixtureObject& o = objects[i];
            if (version >= 14) { AlignMeta(); I64(o.pathID); }
            else I32(int32_t(o.pathID));
            I32(int32_t(starts[i] + (version < 9 ? oldDataStart : 0)));
            I32(int32_t(o.data.size()));
            I32(o.typeID);
            U16(uint16_t(o.classID));
            if (version < 11) U16(0);
            else U16(uint16_t(-1));
            if (version >= 15) U8(0);
        }
        if (version >= 11)
        {
            Count(int32_t(scriptTypes.size()));
            for (auto& [file, local] : scriptTypes)
            {
                I32(file);
                if (version >= 14) { AlignMeta(); I64(local); }
                else I32(int32_t(local));
            }
        }
        Count(int32_t(externals.size()));
        for (const FixtureExternal& e : externals)
        {
            if (version > 5) Str("");
            if (version >= 5) { for (uint32_t w : e.guid) I32(int32_t(w)); I32(0); }
            Str(e.path);
        }
        if (version >= 5) Str("");

        dynamic_array<uint8_t> file;
        if (version >= 9)
        {
            const uint32_t dataOffset = (uint32_t(SerializedFileFormat::kHeaderSize + m_Meta.size()) + 15) & ~15u;
            const uint32_t fileSize = dataOffset + dataBytes;
            file.resize_initialized(fileSize, 0);
            Header(file, uint32_t(m_Meta.size()), fileSize, dataOffset);
            file[16] = bigEndian ? 1 : 0;
            std::memcpy(file.data() + 20, m_Meta.data(), m_Meta.size());
            for (size_t i = 0; i < objects.size(); ++i)
                std::copy(objects[i].data.begin(), objects[i].data.end(), file.data() + dataOffset + starts[i]);
            for (size_t& offset : countOffsets)
                offset += 20;
        }
        else
        {
            const uint32_t metaSize = uint32_t(m_Meta.size()) + 1;
            const uint32_t tail = oldDataStart + dataBytes;
            const uint32_t fileSize = tail + metaSize;
            file.resize_initialized(fileSize, 0);
            Header(file, metaSize, fileSize, 0);
            for (size_t i = 0; i < objects.size(); ++i)
                std::copy(objects[i].data.begin(), objects[i].data.end(), file.data() + oldDataStart + starts[i]);
            file[tail] = bigEndian ? 1 : 0;
            std::memcpy(file.data() + tail + 1, m_Meta.data(), m_Meta.size());
            for (size_t& offset : countOffsets)
                offset += tail + 1;
        }
        return file;
    }

private:
    template<class T>
    void Put(T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if (bigEndian) std::reverse(bytes, bytes + sizeof(T));
        m_Meta.insert(m_Meta.end(), bytes, bytes + sizeof(T));
    }
    void U8(uint8_t v) { m_Meta.push_back(v); }
    void U16(uint16_t v) { Put(v); }
    void I32(int32_t v) { Put(v); }
    void I64(int64_t v) { Put(v); }
    void Count(int32_t v) { countOffsets.push_back(m_Meta.size()); I32(v); }
    void Str(const std::string& s) { m_Meta.insert(m_Meta.end(), s.begin(), s.end()); m_Meta.push_back(0); }
    void AlignMeta() { m_Meta.resize((m_Meta.size() + 3) & ~size_t(3), 0); }
    void Header(dynamic_array<uint8_t>& file, uint32_t meta, uint32_t size, uint32_t dataOffset) const
    {
        const uint32_t fields[4] = {meta, size, uint32_t(version), dataOffset};
        for (int f = 0; f < 4; ++f)
            for (int b = 0; b < 4; ++b)
                file[size_t(f * 4 + b)] = uint8_t(fields[f] >> (24 - 8 * b));
    }
    void Blob(const TypeTree& tree)
    {
        Count(int32_t(tree.GetNodeCount()));
        Count(int32_t(tree.GetStringBuffer().size()));
        for (const TypeTreeNode& n : tree.GetNodes())
        {
            U16(n.m_Version); U8(n.m_Level); U8(n.m_IsArray);
            I32(int32_t(n.m_TypeStrOffset)); I32(int32_t(n.m_NameStrOffset));
            I32(n.m_ByteSize); I32(n.m_Index); I32(int32_t(n.m_MetaFlag));
        }
        m_Meta.insert(m_Meta.end(), tree.GetStringBuffer().begin(), tree.GetStringBuffer().end());
    }
    void Recursive(const TypeTree& tree, size_t index)
    {
        const TypeTreeIterator it(&tree, index);
        const TypeTreeNode& n = it.GetNode();
        Str(it.Type()); Str(it.Name()); I32(n.m_ByteSize);
        if (version == 3) { I32(n.m_IsArray); I32(n.m_Version); }
        else
        {
            if (version == 2) I32(0);
            I32(n.m_Index); I32(n.m_IsArray); I32(n.m_Version); I32(int32_t(n.m_MetaFlag));
        }
        int32_t children = 0;
        for (TypeTreeIterator c = it.Children(); !c.IsNull(); c = c.Next()) ++children;
        Count(children);
        for (TypeTreeIterator c = it.Children(); !c.IsNull(); c = c.Next())
            Recursive(tree, c.GetIndex());
    }

private:
    std::vector<uint8_t> m_Meta;
};
