// A type tree as one line of text, for goldens: name:type, " vN" for versions other than 1,
// [flags] where a node's flags differ from its parent's (hex, only the added bits), children in
// parentheses.
#pragma once
#include <cstdio>
#include <string>
#include "Runtime/Serialization/TypeTree/TypeTree.h"

inline void DescribeTypeTreeNode(const TypeTreeIterator& node, uint32_t parentFlags, std::string& out)
{
    const TypeTreeNode& record = node.GetNode();
    out += node.Name();
    out += ':';
    out += node.Type();
    if (record.m_Version != 1)
        out += " v" + std::to_string(record.m_Version);
    const uint32_t own = record.m_MetaFlag & ~parentFlags;
    if (own != 0)
    {
        char hex[16];
        std::snprintf(hex, sizeof(hex), "[%x]", own);
        out += hex;
    }
    TypeTreeIterator child = node.Children();
    if (child.IsNull())
        return;
    out += '(';
    for (bool first = true; !child.IsNull(); child = child.Next(), first = false)
    {
        if (!first)
            out += ',';
        DescribeTypeTreeNode(child, record.m_MetaFlag, out);
    }
    out += ')';
}

inline std::string DescribeTypeTree(const TypeTree& tree)
{
    std::string out;
    DescribeTypeTreeNode(tree.Root(), 0, out);
    return out;
}
