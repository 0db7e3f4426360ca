// The stored layout of one serializable type: a flat array of 24-byte nodes in depth-first order,
// the tree's own name buffer, and (for trees built from live objects) each field's byte offset in
// the object. Names with bit 31 set in their offset live in the common string table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/MemoryLabels.h"

// Stored byte for byte in serialized files: keep the layout.
struct TypeTreeNode
{
    uint16_t m_Version;
    uint8_t m_Level;
    uint8_t m_IsArray;
    uint32_t m_TypeStrOffset;
    uint32_t m_NameStrOffset;
    int32_t m_ByteSize;
    int32_t m_Index;
    uint32_t m_MetaFlag;
};
static_assert(sizeof(TypeTreeNode) == 24, "TypeTreeNode is the stored node layout");

class TypeTree;

// A node of a tree: {tree, index}. A null tree is the end. Valid while nodes are only appended.
class TypeTreeIterator
{
public:
    TypeTreeIterator() : m_Tree(nullptr), m_Index(0) {}
    TypeTreeIterator(const TypeTree* tree, size_t index) : m_Tree(tree), m_Index(index) {}

    bool IsNull() const { return m_Tree == nullptr; }
    explicit operator bool() const { return m_Tree != nullptr; }
    bool operator==(const TypeTreeIterator& other) const { return m_Tree == other.m_Tree && m_Index == other.m_Index; }
    bool operator!=(const TypeTreeIterator& other) const { return !(*this == other); }

    const TypeTreeNode& GetNode() const;
    const char* Type() const;
    const char* Name() const;
    // First child: the next node when its depth is exactly one more; else the end.
    TypeTreeIterator Children() const;
    // Next sibling: the next node at the same depth before any shallower one.
    TypeTreeIterator Next() const;
    TypeTreeIterator Father() const;
    // The last sibling reachable with Next.
    TypeTreeIterator Last() const;
    int32_t GetByteOffset() const;

    const TypeTree* GetTree() const { return m_Tree; }
    size_t GetIndex() const { return m_Index; }

private:
    const TypeTree* m_Tree;
    size_t m_Index;
};

class TypeTree
{
public:
    enum : uint32_t { kCommonStringBit = 0x80000000u };
    // Limits of the recursive stored form: children per node and nesting levels.
    enum { kMaxChildCount = 5000, kMaxNestingLevel = 50 };

    explicit TypeTree(MemoryLabel label = kMemTypeTree);

    TypeTreeIterator Root() const { return TypeTreeIterator(this, 0); }
    TypeTreeIterator AddChildNode(const TypeTreeIterator& parent);
    TypeTreeNode& GetNode(const TypeTreeIterator& it) { return m_Nodes[it.GetIndex()]; }
    const TypeTreeNode& GetNode(size_t index) const { return m_Nodes[index]; }

    void SetType(const TypeTreeIterator& it, const char* text) { m_Nodes[it.GetIndex()].m_TypeStrOffset = Intern(text); }
    void SetName(const TypeTreeIterator& it, const char* text) { m_Nodes[it.GetIndex()].m_NameStrOffset = Intern(text); }
    void SetByteOffset(const TypeTreeIterator& it, int32_t offset);
    int32_t GetByteOffset(size_t index) const { return index < m_ByteOffsets.size() ? m_ByteOffsets[index] : -1; }

    // The text of a stored name offset; "" for an offset outside either buffer.
    const char* GetString(uint32_t offset) const;
    // Returns the offset that names text: the common table's, or one in the tree's own buffer.
    uint32_t Intern(const char* text);
    // Bytes Intern has scanned or hashed since the tree was made: the interning work, which stays
    // proportional to the names' bytes however many there are.
    uint64_t GetInternWork() const { return m_InternWork; }

    // Back to a root-only tree.
    void Clear();

    // Fills this fresh tree from stored metadata at cursor (advanced past it). False on any
    // malformed or truncated tree; the tree is then partly filled.
    bool Read(const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swap);
    // Whether fileVersion stores trees as one blob of nodes and strings.
    static bool UsesBlobForm(int fileVersion) { return fileVersion == 10 || fileVersion >= 12; }

    static bool Equal(const TypeTreeIterator& a, const TypeTreeIterator& b);
    static TypeTreeIterator FindNodeByPath(const TypeTreeIterator& it, const char* path);

    size_t GetNodeCount() const { return m_Nodes.size(); }
    const dynamic_array<TypeTreeNode>& GetNodes() const { return m_Nodes; }
    const dynamic_array<char>& GetStringBuffer() const { return m_StringBuffer; }
    MemoryLabel GetLabel() const { return m_Label; }

private:
    bool ReadBlob(const uint8_t*& cursor, const uint8_t* end, bool swap);
    bool ReadRecursive(const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swap, size_t node, int level);
    bool ValidateBlob() const;
    void ResetInternedNames();

    // Names of the own buffer by their first offset, heterogeneous so that lookups copy nothing.
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    typedef std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> InternedNames;

    MemoryLabel m_Label;
    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<int32_t> m_ByteOffsets;
    InternedNames m_InternedNames;
    // Bytes of m_StringBuffer already in m_InternedNames.
    size_t m_InternedSize = 0;
    uint64_t m_InternWork = 0;
};
