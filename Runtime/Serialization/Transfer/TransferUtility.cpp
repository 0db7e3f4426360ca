#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& data, TransferInstructionFlags flags)
{
    if (data.owns_data())
        data = dynamic_array<uint8_t>(data.get_label());
    data.clear();
    MemoryCacheWriter cacher(data);
    StreamedDataWriter writer(flags);
    writer.SetupWrite(cacher);
    TransferObject(object, writer);
    const size_t position = writer.GetCache().GetPosition();
    if (!writer.CompleteWriting() || position != data.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& data, TransferInstructionFlags flags)
{
    // The reader never writes into the array; the cacher interface takes it mutable.
    MemoryCacheReader cacher(const_cast<dynamic_array<uint8_t>&>(data));
    StreamedDataReader reader(flags, object.GetMemoryLabel());
    reader.SetupRead(cacher, 0, data.size());
    TransferObject(object, reader);
    if (uint32_t(reader.EndReading()) > uint32_t(data.size()))
        ErrorString("Error while reading serialized data.");
}

void CopySerializedData(Object& source, Object& destination)
{
    if (source.GetClassIDVirtual() != destination.GetClassIDVirtual())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    if (source.IsScriptBehaviour())
    {
        TypeTree sourceTree, destinationTree;
        GenerateTypeTree(source, sourceTree, kIsCloningObject);
        GenerateTypeTree(destination, destinationTree, kIsCloningObject);
        if (!TypeTree::Equal(sourceTree.Root(), destinationTree.Root()))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToVector(source, buffer, kIsCloningObject);
    ReadObjectFromVector(destination, buffer, kIsCloningObject);
    destination.AwakeAfterLoad(4);
}

void GenerateTypeTree(Object& object, TypeTree& tree, TransferInstructionFlags flags)
{
    tree.Clear();
    TypeTreeBuilder builder(tree, flags);
    const ClassInfo* info = Object::FindClassInfo(object.GetClassIDVirtual());
    builder.SetObjectRange(&object, info != nullptr ? info->size : 0);
    TransferObject(object, builder);
}

InstanceID IDCollectorFunctor::GenerateInstanceID(InstanceID id, TransferMetaFlags metaFlags)
{
    if (!(metaFlags & kTransferMetaStrongReference))
        return id;
    // The instance-id map first (run-time objects have negative ids), else loaded from its file.
    Object* object = IDToPointer(id);
    if (object != nullptr && m_IDs->insert(id).second)
    {
        PPtrRemapper remapper(*this, false, kNoTransferInstructionFlags);
        TransferObject(*object, remapper);
    }
    return id;
}

void CollectPPtrs(Object& object, std::set<InstanceID>& ids)
{
    IDCollectorFunctor collector(ids);
    collector.GenerateInstanceID(object.GetInstanceID(), kTransferMetaStrongReference);
}
