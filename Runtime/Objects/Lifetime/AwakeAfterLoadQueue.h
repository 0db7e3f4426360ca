// Objects produced and read without being announced yet, sorted into ten class buckets, then
// registered in one locked pass and woken bucket by bucket: managers, assets, transforms and
// components, script components last. Loading, activation and instantiation all wake through it;
// an object destroyed by an earlier wake is looked up again (found, else loaded) and skipped when
// it is gone.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/Object.h"

class AwakeAfterLoadQueue
{
public:
    enum { kBucketCount = 10 };

    struct Item
    {
        Object* object;
        InstanceID instanceID;
        int32_t classID;
    };

    // The execution order of a script component's script (0 without one); set by the scripting layer.
    typedef int (*ScriptExecutionOrderFunction)(Object& behaviour);
    static void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);

    explicit AwakeAfterLoadQueue(MemoryLabel label);
    AwakeAfterLoadQueue(const AwakeAfterLoadQueue&) = delete;
    AwakeAfterLoadQueue& operator=(const AwakeAfterLoadQueue&) = delete;

    static int BucketOfClassID(int classID);

    void Reserve(size_t count);
    void Add(Object* object);
    void RegisterObjectInstanceIDs();
    // Script components sorted by execution order; then every bucket in order.
    void AwakeAll(int mode);
    // Every bucket by ascending instance id, woken with the from-file mode.
    void AwakeLoadedObjects();
    void Clear();

    size_t Size() const;
    const dynamic_array<Item>& Bucket(int index) const { return m_Buckets[index]; }

private:
    void AwakeBuckets(int mode);

    MemoryLabel m_Label;
    dynamic_array<Item> m_Buckets[kBucketCount];
};
