// Cloning: a deep copy of an object, or of the whole hierarchy of the game object it belongs to,
// with references inside the copied set redirected to the copies and the rest kept.
#pragma once
#include <utility>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"

// (source id, clone id) in production order; sorted by source id before it is searched.
typedef dynamic_array<std::pair<InstanceID, InstanceID>> TempRemapTable;

class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(&table) {}
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags metaFlags) override;

private:
    const TempRemapTable* m_Table;
};

// After a script component's copy: gives the clone its source's script (by its script asset, or by
// its class when the asset does not resolve); true when that made the clone a script instance the
// copy did not, whose fields are then copied again. Installed by the script component.
typedef bool (*CloneScriptFunction)(Object& clone, Object& source);
void SetCloneScriptFunction(CloneScriptFunction function);

// Clones, names the result "<name>(Clone)" and wakes the clones.
Object* CloneObject(Object& source);
// Clones, names, places at the world pose and wakes the clones.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// The copy alone, neither named nor woken; null when the source's class cannot be produced.
Object* CloneObjectImpl(Object& source, TempRemapTable& table);
// Moves the clone's transform (its own or its game object's) to the world pose.
void PlaceClonedObject(Object& clone, const Vector3f& position, const Quaternionf& rotation);
void AwakeClonedObjects(TempRemapTable& table);
