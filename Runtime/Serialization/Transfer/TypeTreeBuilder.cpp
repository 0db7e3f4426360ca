#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"

TypeTreeBuilder::TypeTreeBuilder(TypeTree& tree, TransferInstructionFlags flags)
    : TransferBase(flags, kMemTypeTree), m_Tree(&tree)
{
}

void TypeTreeBuilder::BeginField(const char* name, const char* typeName, const void* address, TransferMetaFlags metaFlags)
{
    TypeTreeIterator node;
    if (m_Current.IsNull())
    {
        node = m_Tree->Root();
        m_Tree->GetNode(node).m_MetaFlag = uint32_t(metaFlags);
    }
    else
    {
        // Children inherit their parent's flags, except the two alignment marks: those describe
        // the parent's own place in the stream, not its children's.
        const uint32_t inherited = CurrentNode().m_MetaFlag & ~uint32_t(kTransferMetaAlignBytes | kTransferMetaAnyChildAligns);
        node = m_Tree->AddChildNode(m_Current);
        m_Tree->GetNode(node).m_MetaFlag = uint32_t(metaFlags) | inherited;
    }
    m_Tree->SetType(node, typeName);
    m_Tree->SetName(node, name);
    TypeTreeNode& record = m_Tree->GetNode(node);
    record.m_ByteSize = 0;
    if ((record.m_MetaFlag & kTransferMetaNoIndex) && (m_Flags & kOmitIndexOfFlaggedFields))
        record.m_Index = -1;
    else
        record.m_Index = m_NextIndex++;

    if (address != nullptr && m_ObjectBase != nullptr)
    {
        const uint8_t* at = static_cast<const uint8_t*>(address);
        const int32_t d = int32_t(uint32_t(uintptr_t(at) - uintptr_t(m_ObjectBase)));
        const int32_t ds = int32_t(uint32_t(uintptr_t(at) - uintptr_t(m_ScriptBase)));
        if (d >= 0 && d < m_ObjectSize)
            m_Tree->SetByteOffset(node, d);
        else if (m_ScriptBase != nullptr && ds >= 0 && ds < m_ScriptSize)
            m_Tree->SetByteOffset(node, int32_t(uint32_t(ds) | 0x80000000u));
    }
    m_Current = node;
}

void TypeTreeBuilder::EndField()
{
    const TypeTreeNode child = CurrentNode();
    TypeTreeIterator parent = m_Current.Father();
    m_Current = parent;
    if (parent.IsNull())
        return;
    TypeTreeNode& record = CurrentNode();
    if (record.m_ByteSize != -1 && child.m_ByteSize != -1)
        record.m_ByteSize += child.m_ByteSize;
    else
        record.m_ByteSize = -1;
    if (child.m_MetaFlag & kTransferMetaAnyChildAligns)
        record.m_MetaFlag |= kTransferMetaAnyChildAligns;
}

void TypeTreeBuilder::BeginArray(const char* name, const char* typeName, const void* sizeAddress, TransferMetaFlags metaFlags)
{
    BeginField(name, typeName, nullptr, metaFlags);
    CurrentNode().m_IsArray = 1;
    BeginField("size", "int", sizeAddress, kNoTransferFlags);
    CurrentNode().m_ByteSize = 4;
    EndField();
}

void TypeTreeBuilder::EndArray()
{
    CurrentNode().m_ByteSize = -1;
    EndField();
}

void TypeTreeBuilder::TransferTypeless(uint32_t* byteSize, const char* name, TransferMetaFlags metaFlags)
{
    BeginArray(name, "TypelessData", byteSize, metaFlags);
    BeginField("data", "UInt8", nullptr, kNoTransferFlags);
    CurrentNode().m_ByteSize = 1;
    EndField();
    EndArray();
    m_InsideTypelessData = true;
    Align();
}

void TypeTreeBuilder::Align()
{
    m_Position = (m_Position + 3) & ~3;
    if (m_Current.IsNull())
        return;
    TypeTreeIterator child = m_Current.Children();
    if (child.IsNull())
        return;
    m_Tree->GetNode(child.Last()).m_MetaFlag |= kTransferMetaAlignBytes;
    CurrentNode().m_MetaFlag |= kTransferMetaAnyChildAligns;
}
