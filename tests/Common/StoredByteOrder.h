// A stored stream in the other byte order: every scalar that the type tree describes reversed;
// byte arrays, strings and typeless blocks left as they are, and with keepColours the 32-bit
// colours too, whose bytes a file keeps in the order r, g, b, a whatever its byte order. Tests use it to feed the swapped
// readers the bytes a big-endian file holds.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace StoredByteOrderDetail
{
    inline void SwapWalk(const TypeTreeIterator& node, uint8_t* data, size_t size, size_t& position, bool keepColours)
    {
        const TypeTreeNode& n = node.GetNode();
        if (n.m_IsArray)
        {
            TypeTreeIterator element = node.Children().Next();
            int32_t count = 0;
            if (position + 4 > size)
                return;
            std::memcpy(&count, data + position, 4);
            std::reverse(data + position, data + position + 4);
            position += 4;
            if (element.GetNode().m_ByteSize == 1 && !element.Children())
                position += size_t(count);
            else
                for (int32_t i = 0; i < count; ++i)
                    SwapWalk(element, data, size, position, keepColours);
        }
        else if (keepColours && std::strcmp(node.Type(), "ColorRGBA") == 0 && n.m_ByteSize == 4)
            position += 4;
        else if (!node.Children())
        {
            if (position + size_t(n.m_ByteSize) <= size)
                std::reverse(data + position, data + position + n.m_ByteSize);
            position += size_t(n.m_ByteSize);
        }
        else
            for (TypeTreeIterator child = node.Children(); child; child = child.Next())
                SwapWalk(child, data, size, position, keepColours);
        if (n.m_MetaFlag & kTransferMetaAlignBytes)
            position = (position + 3) & ~size_t(3);
    }
}

inline void SwapStoredByteOrder(const TypeTree& tree, dynamic_array<uint8_t>& bytes, bool keepColours = false)
{
    size_t position = 0;
    StoredByteOrderDetail::SwapWalk(tree.Root(), bytes.data(), bytes.size(), position, keepColours);
}
