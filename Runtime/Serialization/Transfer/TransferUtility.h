// Whole-object services on the transfer backends: an object's serialized state to and from a byte
// array (and so copied onto another object), its current type tree, and the set of objects it
// strongly references.
#pragma once
#include <cstdint>
#include <set>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"

class Object;
class TypeTree;

void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& data, TransferInstructionFlags flags = kNoTransferInstructionFlags);
void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& data, TransferInstructionFlags flags = kNoTransferInstructionFlags);
// Copies the serialized state of source onto destination, which must be of the same class (and,
// for script components, of the same layout); then wakes destination with mode 4.
void CopySerializedData(Object& source, Object& destination);
// Rebuilds tree as the object's current type tree (root "Base").
void GenerateTypeTree(Object& object, TypeTree& tree, TransferInstructionFlags flags = kNoTransferInstructionFlags);

// Follows strong references (meta flag 0x40) and collects the ids of the objects reached.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<InstanceID>& ids) : m_IDs(&ids) {}
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags metaFlags) override;

private:
    std::set<InstanceID>* m_IDs;
};

// Adds the object's id and those of everything it strongly references, transitively.
void CollectPPtrs(Object& object, std::set<InstanceID>& ids);
