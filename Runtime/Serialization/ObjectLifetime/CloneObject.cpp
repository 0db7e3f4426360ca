#include "Runtime/Serialization/ObjectLifetime/CloneObject.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/CacheIO/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/CacheIO/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

namespace
{
    CloneScriptFunction s_CloneScript = nullptr;  // main thread only

    bool LessBySource(const std::pair<InstanceID, InstanceID>& a, const std::pair<InstanceID, InstanceID>& b) { return a.first < b.first; }

    InstanceID LookUpClone(const TempRemapTable& table, InstanceID source)
    {
        const std::pair<InstanceID, InstanceID> key(source, 0);
        const std::pair<InstanceID, InstanceID>* found = std::lower_bound(table.begin(), table.end(), key, &LessBySource);
        return found != table.end() && found->first == source ? found->second : 0;
    }

    Object* ProduceCloneOfObject(Object& source)
    {
        // A script behaviour's clone gets its script, and a script instance, when the stream copy
        // reads its m_Script.
        Object* clone = Object::Produce(source.GetClassID(), 0, kMemBaseObject, kRegisterLockHeld);
        if (clone == nullptr)
            ErrorStringObject(FormatString("Cannot clone an object of class %s: the class cannot be produced.", Object::GetClassName(source)).c_str(),
                              source.GetInstanceID());
        return clone;
    }

    // Depth first: the game object, its components in list order, then each child subtree.
    // Returns the clone's transform (null without one); false in ok when something could not be produced.
    Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table, bool& ok)
    {
        GameObject* clone = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kRegisterLockHeld));
        if (clone == nullptr)
        {
            ok = false;
            return nullptr;
        }
        table.push_back(std::make_pair(gameObject.GetInstanceID(), clone->GetInstanceID()));
        gameObject.CopyFieldsForClone(*clone);

        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component& component = gameObject.GetComponentAtIndex(i);
            Component* copy = static_cast<Component*>(ProduceCloneOfObject(component));
            if (copy == nullptr)
            {
                ok = false;
                continue;
            }
            clone->AppendComponentPair(copy);
            table.push_back(std::make_pair(component.GetInstanceID(), copy->GetInstanceID()));
        }

        if (transform == nullptr)
            return nullptr;
        Transform* cloneTransform = clone->GetTransformPtr();
        if (cloneTransform == nullptr)
            return nullptr;
        cloneTransform->CopyLocalTRS(*transform);
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform& child = transform->GetChild(i);
            if (child.GetGameObjectPtr() == nullptr)
                continue;
            if (Transform* childClone = CloneGameObjectHierarchy(*child.GetGameObjectPtr(), &child, table, ok))
                childClone->SetParent(cloneTransform, Transform::kNoSetParentOptions | Transform::kSilent);
        }
        return cloneTransform;
    }

    void CopyThroughStream(Object& source, Object& clone, BlockMemoryCacheWriter& blocks, RemapFunctorTempRemapTable& remap)
    {
        StreamedDataWriter writer(kIsCloningObject);
        writer.SetupWrite(blocks);
        if (!TransferObject(source, writer))
        {
            writer.CompleteWriting();
            return;
        }
        writer.CompleteWriting();
        MemoryCacherReadBlocks reader(blocks.GetCacheBlocks(), int32_t(blocks.GetFileLength()), BlockMemoryCacheWriter::kBlockSize);
        StreamedDataReader read(TransferInstructionFlags(kIsCloningObject | kIsReadingClone), clone.GetMemoryLabel());
        read.SetupRead(reader, 0, blocks.GetFileLength());
        TransferObject(clone, read);
        read.EndReading();
        PPtrRemapper remapper(remap, true, kIsCloningObject);
        TransferObject(clone, remapper);
    }

    void AppendCloneSuffix(Object& clone)
    {
        EngineString name = clone.GetName();
        name += "(Clone)";
        clone.SetName(name.c_str());
    }

}

void SetCloneScriptFunction(CloneScriptFunction function) { s_CloneScript = function; }

InstanceID RemapFunctorTempRemapTable::GenerateInstanceID(InstanceID id, TransferMetaFlags)
{
    const InstanceID clone = LookUpClone(*m_Table, id);
    return clone != 0 ? clone : id;
}

Object* CloneObjectImpl(Object& source, TempRemapTable& table)
{
    GameObject* root = dynamic_pptr_cast<GameObject>(&source);
    if (root == nullptr)
        if (Component* component = dynamic_pptr_cast<Component>(&source))
            root = component->GetGameObjectPtr();

    bool ok = true;
    {
        // The skeleton's objects and their ids enter the map together.
        ObjectMapAutoLock lock;
        if (root != nullptr)
            CloneGameObjectHierarchy(*root, root->GetTransformPtr(), table, ok);
        else if (Object* clone = ProduceCloneOfObject(source))
            table.push_back(std::make_pair(source.GetInstanceID(), clone->GetInstanceID()));
        else
            ok = false;
    }
    std::sort(table.begin(), table.end(), &LessBySource);

    RemapFunctorTempRemapTable remap(table);
    BlockMemoryCacheWriter blocks(kMemTempAlloc);
    for (const std::pair<InstanceID, InstanceID>& pair : table)
    {
        Object* from = IDToPointer(pair.first);
        Object* to = IDToPointer(pair.second);
        if (from == nullptr || to == nullptr)
            continue;
        const int classID = from->GetClassID();
        if (classID == GameObject::kClassID || classID == Transform::kClassID)
            continue;
        CopyThroughStream(*from, *to, blocks, remap);
        if (s_CloneScript != nullptr && IsDerivedFromClassID(classID, kClassID_MonoBehaviour) && s_CloneScript(*to, *from))
            CopyThroughStream(*from, *to, blocks, remap);
    }

    if (!ok)
    {
        // A partial copy would miss objects its references expect; nothing of it is kept. The
        // clones were never woken, so they are deleted without the destruction callbacks.
        for (size_t i = table.size(); i-- > 0;)
            Object::DeleteObject(IDToPointer(table[i].second));
        table.clear();
        return nullptr;
    }
    return IDToPointer(LookUpClone(table, source.GetInstanceID()));
}

void PlaceClonedObject(Object& clone, const Vector3f& position, const Quaternionf& rotation)
{
    Transform* transform = nullptr;
    if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(&clone))
        transform = gameObject->GetTransformPtr();
    else if (Component* component = dynamic_pptr_cast<Component>(&clone))
        transform = component->GetGameObjectPtr() != nullptr ? component->GetGameObjectPtr()->GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    if (transform->GetClassID() == RectTransform::kClassID)
        transform->AwakeAfterLoad(0);
    transform->SetPosition(position);
    transform->SetRotationNormalized(rotation);
}

void AwakeClonedObjects(TempRemapTable& table)
{
    // Woken like loaded objects: the queue's class buckets decide the order, script components
    // last by their scripts' execution order.
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const std::pair<InstanceID, InstanceID>& pair : table)
        if (Object* clone = IDToPointer(pair.second))
        {
            clone->SetHideFlags(0);
            queue.Add(clone);
        }
    queue.AwakeAll(4);
}

Object* CloneObject(Object& source)
{
    TempRemapTable table(kMemTempAlloc);
    table.reserve(64);
    Object* clone = CloneObjectImpl(source, table);
    if (clone == nullptr)
        return nullptr;
    AppendCloneSuffix(*clone);
    AwakeClonedObjects(table);
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table(kMemTempAlloc);
    table.reserve(64);
    Object* clone = CloneObjectImpl(source, table);
    if (clone == nullptr)
        return nullptr;
    AppendCloneSuffix(*clone);
    PlaceClonedObject(*clone, position, rotation);
    AwakeClonedObjects(table);
    return clone;
}
