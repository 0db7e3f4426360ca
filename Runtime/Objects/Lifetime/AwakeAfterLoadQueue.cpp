#include "Runtime/Objects/Lifetime/AwakeAfterLoadQueue.h"
#include <algorithm>
#include <atomic>

namespace
{
    std::atomic<AwakeAfterLoadQueue::ScriptExecutionOrderFunction> s_ExecutionOrder{nullptr};

    int ExecutionOrderOf(const AwakeAfterLoadQueue::Item& item)
    {
        Object* object = IDToPointer(item.instanceID);
        if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), kClassID_MonoBehaviour))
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
    if (classID == kClassID_Animator)
        return 8;
    if (classID == kClassID_MonoBehaviour)
        return 9;
    if (classID == kClassID_Unregistered156)
        return 1;
    if (classID == kClassID_Rigidbody2D || classID == kClassID_Rigidbody)
        return 5;
    if (IsDerivedFromClassID(classID, kClassID_Collider2D))
        return 6;
    if (classID == kClassID_GameObject)
        return 7;
    if (classID == kClassID_Unregistered223)
        return 3;
    if (classID == kClassID_RectTransform)
        return 4;
    if (IsDerivedFromClassID(classID, kClassID_Component))
        return 7;
    if (IsDerivedFromClassID(classID, kClassID_GameManager))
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
