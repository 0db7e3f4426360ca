#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Misc/CommonString.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"

namespace
{
    TypeTreeNode MakeDefaultNode()
    {
        TypeTreeNode node;
        node.m_Version = 1;
        node.m_Level = 0;
        node.m_IsArray = 0;
        node.m_TypeStrOffset = 0;
        node.m_NameStrOffset = 0;
        node.m_ByteSize = -1;
        node.m_Index = -1;
        node.m_MetaFlag = 0;
        return node;
    }

    template<class T>
    bool ReadValue(const uint8_t*& cursor, const uint8_t* end, bool swap, T& out)
    {
        if (size_t(end - cursor) < sizeof(T))
            return false;
        std::memcpy(&out, cursor, sizeof(T));
        cursor += sizeof(T);
        if (swap)
            SwapEndianBytes(out);
        return true;
    }

    // A zero-terminated string that must end before end.
    bool ReadString(const uint8_t*& cursor, const uint8_t* end, const char*& out)
    {
        if (cursor >= end)
            return false;
        const void* zero = std::memchr(cursor, 0, size_t(end - cursor));
        if (zero == nullptr)
            return false;
        out = reinterpret_cast<const char*>(cursor);
        cursor = static_cast<const uint8_t*>(zero) + 1;
        return true;
    }

    const uint32_t kAlignBytesFlag = 0x4000;
}

const TypeTreeNode& TypeTreeIterator::GetNode() const { return m_Tree->GetNode(m_Index); }
const char* TypeTreeIterator::Type() const { return m_Tree->GetString(GetNode().m_TypeStrOffset); }
const char* TypeTreeIterator::Name() const { return m_Tree->GetString(GetNode().m_NameStrOffset); }
int32_t TypeTreeIterator::GetByteOffset() const { return m_Tree->GetByteOffset(m_Index); }

TypeTreeIterator TypeTreeIterator::Children() const
{
    const size_t next = m_Index + 1;
    if (next < m_Tree->GetNodeCount() && m_Tree->GetNode(next).m_Level == GetNode().m_Level + 1)
        return TypeTreeIterator(m_Tree, next);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Next() const
{
    const uint8_t level = GetNode().m_Level;
    for (size_t i = m_Index + 1; i < m_Tree->GetNodeCount(); ++i)
    {
        const uint8_t other = m_Tree->GetNode(i).m_Level;
        if (other == level)
            return TypeTreeIterator(m_Tree, i);
        if (other < level)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Father() const
{
    const uint8_t level = GetNode().m_Level;
    if (level == 0)
        return TypeTreeIterator();
    for (size_t i = m_Index; i-- > 0;)
        if (m_Tree->GetNode(i).m_Level == level - 1)
            return TypeTreeIterator(m_Tree, i);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Last() const
{
    TypeTreeIterator last = *this;
    for (TypeTreeIterator it = Next(); !it.IsNull(); it = it.Next())
        last = it;
    return last;
}

TypeTree::TypeTree(MemoryLabel label)
    : m_Label(label), m_Nodes(label), m_StringBuffer(label), m_ByteOffsets(label)
{
    m_Nodes.reserve(1);
    m_Nodes.push_back(MakeDefaultNode());
}

void TypeTree::Clear()
{
    m_Nodes.clear();
    m_StringBuffer.clear();
    ResetInternedNames();
    m_ByteOffsets.clear();
    m_Nodes.push_back(MakeDefaultNode());
}

TypeTreeIterator TypeTree::AddChildNode(const TypeTreeIterator& parent)
{
    TypeTreeNode node = MakeDefaultNode();
    node.m_Level = uint8_t(m_Nodes[parent.GetIndex()].m_Level + 1);
    m_Nodes.push_back(node);
    return TypeTreeIterator(this, m_Nodes.size() - 1);
}

void TypeTree::SetByteOffset(const TypeTreeIterator& it, int32_t offset)
{
    const size_t index = it.GetIndex();
    if (m_ByteOffsets.size() <= index)
        m_ByteOffsets.resize_initialized(index + 1, -1, true);
    m_ByteOffsets[index] = offset;
}

const char* TypeTree::GetString(uint32_t offset) const
{
    if (offset & kCommonStringBit)
    {
        const uint32_t common = offset & ~kCommonStringBit;
        return common < CommonString::kBufferSize ? CommonString::GetBuffer() + common : "";
    }
    // Stored buffers are validated to end with a zero before any node refers into them.
    return offset < m_StringBuffer.size() ? m_StringBuffer.data() + offset : "";
}

uint32_t TypeTree::Intern(const char* text)
{
    if (text == nullptr)
        text = "";
    if (const char* common = CommonString::Find(text))
        return uint32_t(common - CommonString::GetBuffer()) | kCommonStringBit;
    // Index the buffer's strings not indexed yet (all of a stored blob's at the first call), so
    // that each name is found by one lookup instead of a scan of the buffer.
    while (m_InternedSize < m_StringBuffer.size())
    {
        const char* candidate = m_StringBuffer.data() + m_InternedSize;
        const size_t candidateLength = strnlen(candidate, m_StringBuffer.size() - m_InternedSize);
        m_InternWork += candidateLength + 1;
        if (candidateLength == m_StringBuffer.size() - m_InternedSize)
            break; // an unterminated tail names nothing
        m_InternedNames.emplace(std::string(candidate, candidateLength), uint32_t(m_InternedSize));
        m_InternedSize += candidateLength + 1;
    }
    const size_t length = std::strlen(text);
    m_InternWork += length + 1;
    const auto known = m_InternedNames.find(std::string_view(text, length));
    if (known != m_InternedNames.end())
        return known->second;
    const size_t start = m_StringBuffer.size();
    m_StringBuffer.resize_uninitialized(start + length + 1, true);
    std::memcpy(m_StringBuffer.data() + start, text, length + 1);
    return uint32_t(start);
}

void TypeTree::ResetInternedNames()
{
    m_InternedNames.clear();
    m_InternedSize = 0;
}

bool TypeTree::Read(const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swap)
{
    if (cursor > end)
        return false;
    if (UsesBlobForm(fileVersion))
        return ReadBlob(cursor, end, swap);
    return ReadRecursive(cursor, end, fileVersion, swap, 0, 1);
}

bool TypeTree::ReadBlob(const uint8_t*& cursor, const uint8_t* end, bool swap)
{
    uint32_t nodeCount = 0, stringSize = 0;
    if (!ReadValue(cursor, end, swap, nodeCount) || !ReadValue(cursor, end, swap, stringSize))
        return false;
    // Bounded by what remains before anything is allocated.
    const uint64_t needed = uint64_t(nodeCount) * sizeof(TypeTreeNode) + stringSize;
    if (needed > uint64_t(end - cursor) || nodeCount == 0)
        return false;

    m_Nodes.resize_uninitialized(nodeCount);
    if (m_Nodes.size() != nodeCount)
        return false;
    std::memcpy(m_Nodes.data(), cursor, size_t(nodeCount) * sizeof(TypeTreeNode));
    cursor += size_t(nodeCount) * sizeof(TypeTreeNode);
    ResetInternedNames();
    m_StringBuffer.resize_uninitialized(stringSize);
    if (m_StringBuffer.size() != stringSize)
        return false;
    if (stringSize != 0)
        std::memcpy(m_StringBuffer.data(), cursor, stringSize);
    cursor += stringSize;
    m_ByteOffsets.clear();

    if (swap)
    {
        for (TypeTreeNode& node : m_Nodes)
        {
            SwapEndianBytes(node.m_Version);
            SwapEndianBytes(node.m_TypeStrOffset);
            SwapEndianBytes(node.m_NameStrOffset);
            SwapEndianBytes(node.m_ByteSize);
            SwapEndianBytes(node.m_Index);
            SwapEndianBytes(node.m_MetaFlag);
        }
    }
    return ValidateBlob();
}

// A stored blob is copied in as it stands: check what every later walk relies on, so that a
// corrupted file is refused here instead of misleading the readers.
bool TypeTree::ValidateBlob() const
{
    const size_t count = m_Nodes.size();
    const bool terminated = m_StringBuffer.empty() || m_StringBuffer[m_StringBuffer.size() - 1] == '\0';
    for (size_t i = 0; i < count; ++i)
    {
        const TypeTreeNode& node = m_Nodes[i];
        if (i == 0 ? node.m_Level != 0 : (node.m_Level == 0 || node.m_Level > m_Nodes[i - 1].m_Level + 1))
        {
            ErrorString(FormatString("Invalid type tree: node %u has depth %u after depth %u.",
                                     unsigned(i), unsigned(node.m_Level), i == 0 ? 0u : unsigned(m_Nodes[i - 1].m_Level)).c_str());
            return false;
        }
        for (uint32_t offset : {node.m_TypeStrOffset, node.m_NameStrOffset})
        {
            const bool valid = (offset & kCommonStringBit) ? (offset & ~kCommonStringBit) < CommonString::kBufferSize
                                                           : (offset < m_StringBuffer.size() && terminated);
            if (!valid)
            {
                ErrorString(FormatString("Invalid type tree: node %u names offset 0x%08x outside the string buffers.", unsigned(i), offset).c_str());
                return false;
            }
        }
        // -1 marks a size that varies; anything below would move the readers' positions backwards.
        if (node.m_ByteSize < -1)
        {
            ErrorString(FormatString("Invalid type tree: node %u has byte size %d.", unsigned(i), int(node.m_ByteSize)).c_str());
            return false;
        }
        if (node.m_IsArray)
        {
            // Array readers and the field walk take the count from the first child and the
            // element from the second.
            TypeTreeIterator first = TypeTreeIterator(this, i).Children();
            if (first.IsNull() || first.Next().IsNull())
            {
                ErrorString(FormatString("Invalid type tree: array node %u lacks its size and data children.", unsigned(i)).c_str());
                return false;
            }
        }
    }
    return true;
}

bool TypeTree::ReadRecursive(const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swap, size_t nodeIndex, int level)
{
    const char* type = nullptr;
    const char* name = nullptr;
    if (!ReadString(cursor, end, type))
        return false;
    uint32_t typeOffset = Intern(type);
    if (typeOffset & kCommonStringBit)
    {
        const char* common = GetString(typeOffset);
        if (std::strcmp(common, "SInt32") == 0)
            typeOffset = Intern("int");
        else if (std::strcmp(common, "UInt32") == 0)
            typeOffset = Intern("unsigned int");
    }
    if (!ReadString(cursor, end, name))
        return false;
    const uint32_t nameOffset = Intern(name);

    int32_t byteSize = 0, index = -1, isArray = 0, version = 1, metaFlags = 0, skipped = 0;
    if (!ReadValue(cursor, end, swap, byteSize))
        return false;
    bool ok;
    if (fileVersion == 3)
        ok = ReadValue(cursor, end, swap, isArray) && ReadValue(cursor, end, swap, version);
    else if (fileVersion == 2)
        ok = ReadValue(cursor, end, swap, skipped) && ReadValue(cursor, end, swap, index) && ReadValue(cursor, end, swap, isArray)
             && ReadValue(cursor, end, swap, version) && ReadValue(cursor, end, swap, metaFlags);
    else
        ok = ReadValue(cursor, end, swap, index) && ReadValue(cursor, end, swap, isArray)
             && ReadValue(cursor, end, swap, version) && ReadValue(cursor, end, swap, metaFlags);
    int32_t childCount = 0;
    if (!ok || !ReadValue(cursor, end, swap, childCount))
        return false;

    TypeTreeNode& node = m_Nodes[nodeIndex];
    node.m_TypeStrOffset = typeOffset;
    node.m_NameStrOffset = nameOffset;
    node.m_ByteSize = byteSize;
    node.m_Index = index;
    node.m_IsArray = uint8_t(isArray & 0xFF);
    node.m_Version = uint16_t(version);
    node.m_MetaFlag = uint32_t(metaFlags);

    if (childCount < 0 || childCount > kMaxChildCount || level > kMaxNestingLevel)
    {
        ErrorString("Fatal error while reading file. Header is invalid!");
        return false;
    }
    if (byteSize < -1)
    {
        ErrorString(FormatString("Invalid type tree: node %u has byte size %d.", unsigned(nodeIndex), int(byteSize)).c_str());
        return false;
    }
    for (int32_t i = 0; i < childCount; ++i)
    {
        TypeTreeIterator child = AddChildNode(TypeTreeIterator(this, nodeIndex));
        if (!ReadRecursive(cursor, end, fileVersion, swap, child.GetIndex(), level + 1))
            return false;
    }
    if (m_Nodes[nodeIndex].m_IsArray)
    {
        TypeTreeIterator first = TypeTreeIterator(this, nodeIndex).Children();
        if (first.IsNull() || first.Next().IsNull())
        {
            ErrorString("Invalid type tree: an array node lacks its size and data children.");
            return false;
        }
    }
    return true;
}

bool TypeTree::Equal(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& na = a.GetNode();
    const TypeTreeNode& nb = b.GetNode();
    if (na.m_ByteSize != nb.m_ByteSize || na.m_Version != nb.m_Version
        || (na.m_MetaFlag & kAlignBytesFlag) != (nb.m_MetaFlag & kAlignBytesFlag)
        || !CommonStringEqual(a.Name(), b.Name()) || !CommonStringEqual(a.Type(), b.Type()))
        return false;
    TypeTreeIterator ca = a.Children();
    TypeTreeIterator cb = b.Children();
    while (!ca.IsNull() && !cb.IsNull())
    {
        if (!Equal(ca, cb))
            return false;
        ca = ca.Next();
        cb = cb.Next();
    }
    return ca.IsNull() && cb.IsNull();
}

TypeTreeIterator TypeTree::FindNodeByPath(const TypeTreeIterator& it, const char* path)
{
    if (it.IsNull() || path == nullptr)
        return TypeTreeIterator();
    const char* dot = std::strchr(path, '.');
    const size_t length = dot != nullptr ? size_t(dot - path) : std::strlen(path);
    for (TypeTreeIterator child = it.Children(); !child.IsNull(); child = child.Next())
    {
        const char* name = child.Name();
        if (std::strlen(name) == length && std::memcmp(name, path, length) == 0)
            return dot != nullptr ? FindNodeByPath(child, dot + 1) : child;
    }
    return TypeTreeIterator();
}
