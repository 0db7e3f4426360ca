#include "Runtime/Serialization/Persistent/AwakeAfterLoadQueue.h"
#include <algorithm>
#include <atomic>

namespace
{
    std::atomic<AwakeAfterLoadQueue::ScriptExecutionOrderFunction> s_ExecutionOrder{nullptr};

    enum
    {
        kGameObjectClassID = 1,
        kComponentClassID = 2,
        kGameManagerClassID = 9,
        kRigidbody2DClassID = 50,
        kCollider2DClassID = 53,
        kRigidbodyClassID = 54,
        kAnimatorClassID = 95,
        kMonoBehaviourClassID = 114,
        kBucket1ClassID = 156,
        kBucket3ClassID = 223,
        kRectTransformClassID = 224
    };

    int ExecutionOrderOf(const AwakeAfterLoadQueue::Item& item)
    {
        Object* object = IDToPointer(item.instanceID);
        if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), kMonoBehaviourClassID))
            return 0;
        AwakeAfterLoadQueue::ScriptExecutionOrderFunction function = s_ExecutionOrder.load(std::memory_order_acquire);
        return function != nullptr ? function(*object) : 0;
    }
}

void AwakeAfterLoadQueue::SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    s_ExecutionOrder.store(function, std::memory_order_release);
}

AwakeAfterLoadQueue::AwakeAfterLoadQueue(MemoryLabel label)
    : m_Label(label), m_Buckets{dynamic_array<Item>(label), dynamic_array<Item>(label), dynamic_array<Item>(label), dynamic_array<Item>(label),
                dynamic_array<Item>(label), dynamic_array<Item>(label), dynamic_array<Item>(label), dynamic_array<Item>(label),
                dynamic_array<Item>(label), dynamic_array<Item>(label)}
{
}

int AwakeAfterLoadQueue::BucketOfClassID(int classID)
{
    if (classID == kAnimatorClassID)
        return 8;
    if (classID == kMonoBehaviourClassID)
        return 9;
    if (classID == kBucket1ClassID)
        return 1;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 5;
    if (IsDerivedFromClassID(classID, kCollider2DClassID))
        return 6;
    if (classID == kGameObjectClassID)
        return 7;
    if (classID == kBucket3ClassID)
        return 3;
    if (classID == kRectTransformClassID)
        return 4;
    if (IsDerivedFromClassID(classID, kComponentClassID))
        return 7;
    if (IsDerivedFromClassID(classID, kGameManagerClassID))
        return 0;
    return 2;
}

void AwakeAfterLoadQueue::Reserve(size_t count)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket.reserve(count);
}

void AwakeAfterLoadQueue::Add(Object* object)
{
    if (object == nullptr)
        return;
    const int classID = object->GetClassID();
    m_Buckets[BucketOfClassID(classID)].push_back(Item{object, object->GetInstanceID(), classID});
}

void AwakeAfterLoadQueue::RegisterObjectInstanceIDs()
{
    ObjectMapAutoLock lock;
    for (dynamic_array<Item>& bucket : m_Buckets)
        for (Item& item : bucket)
            Object::RegisterLoadedObject(item.object);
}

void AwakeAfterLoadQueue::AwakeBuckets(int mode)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        for (const Item& item : bucket)
            if (Object* object = IDToPointer(item.instanceID))
                object->AwakeAfterLoad(mode);
}

void AwakeAfterLoadQueue::AwakeAll(int mode)
{
    dynamic_array<Item>& scripts = m_Buckets[9];
    if (!scripts.empty())
    {
        dynamic_array<std::pair<int, Item>> ordered(kMemTempAlloc);
        ordered.reserve(scripts.size());
        for (const Item& item : scripts)
            ordered.push_back(std::make_pair(ExecutionOrderOf(item), item));
        std::sort(ordered.begin(), ordered.end(), [](const std::pair<int, Item>& a, const std::pair<int, Item>& b) {
            return a.first != b.first ? a.first < b.first : a.second.instanceID > b.second.instanceID;
        });
        for (size_t i = 0; i < ordered.size(); ++i)
            scripts[i] = ordered[i].second;
    }
    AwakeBuckets(mode);
}

void AwakeAfterLoadQueue::AwakeLoadedObjects()
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        std::sort(bucket.begin(), bucket.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
    AwakeBuckets(3);
}

void AwakeAfterLoadQueue::Clear()
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket = dynamic_array<Item>(m_Label);
}

size_t AwakeAfterLoadQueue::Size() const
{
    size_t size = 0;
    for (const dynamic_array<Item>& bucket : m_Buckets)
        size += bucket.size();
    return size;
}
