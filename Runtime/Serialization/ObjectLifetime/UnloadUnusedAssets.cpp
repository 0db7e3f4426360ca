#include "Runtime/Serialization/ObjectLifetime/UnloadUnusedAssets.h"
#include <atomic>
#include "Platform/Darwin/MachTime.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/OpenHashMap.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

namespace
{
    enum : uint32_t
    {
        kClassIDMask = (1u << 29) - 1,
        kMarkedBit = 1u << 29,
        kPersistentBit = 1u << 30,
        kKeepLoadedBit = 1u << 31
    };
    const int kHideFlagKeepLoaded = 32;

    struct GarbageCollectorCandidate
    {
        Object* object;
        uint32_t flags;
        int ClassID() const { return int(flags & kClassIDMask); }
    };

    // Classes whose objects hold no references: marked, never traversed.
    bool HoldsNoReferences(int classID)
    {
        switch (classID)
        {
        case 27: case 28: case 43: case 78: case 84: case 89: case 115: case 117:
        case 142: case 147: case 149: case 150: case 158: case 171:
            return true;
        default:
            return false;
        }
    }

    // Between two readings of the device clock, which a virtual clock holds still within a frame.
    double Milliseconds(uint64_t ticks) { return double(float(MachTimeTicksToSeconds(ticks))) * 1000.0; }

    ManagedLivenessHooks s_ManagedHooks = {};
    GarbageCollector* s_ActiveCollector = nullptr;
}

// The traversal context: hands every reference a transfer meets to the mark.
class GarbageCollector : public GenerateIDFunctor
{
public:
    GarbageCollector(dynamic_array<GarbageCollectorCandidate>& candidates) : candidates(&candidates), map(), stack(kMemDynamicArray)
    {
        map.set_empty_key(-1);
        map.set_deleted_key(-2);
    }
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags) override
    {
        GarbageCollectorMark(id, *this);
        return id;
    }

    dynamic_array<GarbageCollectorCandidate>* candidates;
    OpenHashMap<InstanceID, int32_t, kMemTempAlloc> map;
    dynamic_array<int32_t> stack;
};

namespace
{
    // Marks a candidate not yet marked; one that can hold references is queued for traversal.
    void MarkCandidate(InstanceID id, GarbageCollector& collector, dynamic_array<int32_t>& queue)
    {
        if (id == 0)
            return;
        auto found = collector.map.find(id);
        if (found == collector.map.end())
            return;
        GarbageCollectorCandidate& candidate = (*collector.candidates)[size_t(found->second)];
        if (candidate.flags & kMarkedBit)
            return;
        candidate.flags |= kMarkedBit;
        if (!HoldsNoReferences(candidate.ClassID()))
            queue.push_back(found->second);
    }
}

void GarbageCollectorMark(InstanceID id, GarbageCollector& collector) { MarkCandidate(id, collector, collector.stack); }

GarbageCollector* GetActiveGarbageCollector() { return s_ActiveCollector; }
void SetManagedLivenessHooks(const ManagedLivenessHooks& hooks) { s_ManagedHooks = hooks; }

namespace
{
    void TraverseObjectReferences(GarbageCollectorCandidate& candidate, GarbageCollector& collector, bool includeManagedReferences)
    {
        Object& object = *candidate.object;
        const bool persistent = (candidate.flags & kPersistentBit) != 0;
        if (persistent)
            if (Component* component = dynamic_pptr_cast<Component>(&object))
                if (component->GetGameObjectPtr() != nullptr)
                    GarbageCollectorMark(component->GetGameObjectPtr()->GetInstanceID(), collector);

        if (candidate.ClassID() == GameObject::kClassID)
        {
            if (persistent)
            {
                GameObject& gameObject = static_cast<GameObject&>(object);
                for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
                    GarbageCollectorMark(gameObject.GetComponentAtIndex(i).GetInstanceID(), collector);
            }
            return;
        }
        if (candidate.ClassID() == Transform::kClassID)
        {
            Transform& transform = static_cast<Transform&>(object);
            for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
                GarbageCollectorMark(transform.GetChild(i).GetInstanceID(), collector);
            if (transform.GetParent() != nullptr)
                GarbageCollectorMark(transform.GetParent()->GetInstanceID(), collector);
            return;
        }
        // A script component's references are what its script and its managed side reach.
        if (includeManagedReferences && candidate.ClassID() == kClassID_MonoBehaviour && s_ManagedHooks.traverseScriptBehaviour != nullptr)
        {
            s_ManagedHooks.traverseScriptBehaviour(object, collector);
            return;
        }
        // Every other class through its reference transfer; a class without one holds none known here.
        if (FindObjectTransfers(candidate.ClassID()) == nullptr)
            return;
        PPtrRemapper remapper(collector, false, TransferInstructionFlags(0x2002000));
        TransferObject(object, remapper);
    }

    void Drain(GarbageCollector& collector, bool includeManagedReferences)
    {
        while (!collector.stack.empty())
        {
            const int32_t index = collector.stack.back();
            collector.stack.pop_back();
            TraverseObjectReferences((*collector.candidates)[size_t(index)], collector, includeManagedReferences);
        }
    }

    // A root found after the mapping (a global manager): marked, and queued on the root list.
    void GarbageCollectorMarkRoot(InstanceID id, GarbageCollector& collector, dynamic_array<int32_t>& roots)
    {
        MarkCandidate(id, collector, roots);
    }
}

void UnloadUnusedAssetsImmediate(bool includeManagedReferences)
{
    const uint64_t start = mach_absolute_time();
    const size_t countAtStart = GetLiveObjectCount();

    // FindLiveObjects.
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjects(Object::kClassID, objects, false);
    dynamic_array<GarbageCollectorCandidate> candidates(kMemTempAlloc);
    candidates.reserve(objects.size());
    for (Object* object : objects)
    {
        uint32_t flags = uint32_t(object->GetClassID()) & kClassIDMask;
        if (object->IsPersistent())
            flags |= kPersistentBit;
        if (object->GetHideFlags() & kHideFlagKeepLoaded)
            flags |= kKeepLoadedBit;
        candidates.push_back(GarbageCollectorCandidate{object, flags});
    }
    dynamic_array<int32_t> roots(kMemDynamicArray);
    for (size_t i = 0; i < candidates.size();)
    {
        GarbageCollectorCandidate& candidate = candidates[i];
        Object& object = *candidate.object;
        const bool persistent = (candidate.flags & kPersistentBit) != 0;
        const int classID = candidate.ClassID();
        // Scene game objects and transforms are never collected; bundles are never unloaded here.
        if ((!persistent && (classID == GameObject::kClassID || IsDerivedFromClassID(classID, Transform::kClassID))) ||
            classID == kClassID_AssetBundle)
        {
            candidate = candidates.back();
            candidates.pop_back();
            continue;
        }
        bool root = (candidate.flags & kKeepLoadedBit) != 0;
        if (!persistent && IsDerivedFromClassID(classID, Component::kClassID))
        {
            // A script behaviour without a game object is collectable like an asset.
            const Component& component = static_cast<const Component&>(object);
            root = root || !object.IsScriptBehaviour() || component.GetGameObjectPtr() != nullptr;
        }
        if (root)
        {
            candidate.flags |= kMarkedBit;
            if (!HoldsNoReferences(classID))
                roots.push_back(int32_t(i));
        }
        ++i;
    }
    const uint64_t found = mach_absolute_time();

    // CreateObjectMapping.
    GarbageCollector collector(candidates);
    collector.map.resize(candidates.size() * 2);
    for (size_t i = 0; i < candidates.size(); ++i)
        if (!(candidates[i].flags & kMarkedBit))
            collector.map.insert(std::make_pair(candidates[i].object->GetInstanceID(), int32_t(i)));
    const uint64_t mapped = mach_absolute_time();

    // MarkObjects.
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
        if (GameManager* manager = GetManagerFromContext(slot))
            GarbageCollectorMarkRoot(manager->GetInstanceID(), collector, roots);
    collector.stack.reserve(candidates.size());
    const bool managed = includeManagedReferences;
    s_ActiveCollector = &collector;
    if (managed && s_ManagedHooks.begin != nullptr)
        s_ManagedHooks.begin(collector, candidates.size());
    GetEngineEventCallbacks().unloadUnusedAssets.Invoke();
    if (managed && s_ManagedHooks.markFromStatics != nullptr)
        s_ManagedHooks.markFromStatics();
    std::atomic<int32_t> next(int32_t(roots.size()));
    for (;;)
    {
        const int32_t index = next.fetch_sub(1, std::memory_order_relaxed) - 1;
        if (index < 0)
            break;
        TraverseObjectReferences(candidates[size_t(roots[size_t(index)])], collector, managed);
        Drain(collector, managed);
    }
    Drain(collector, managed);
    if (managed && s_ManagedHooks.end != nullptr)
        s_ManagedHooks.end();
    s_ActiveCollector = nullptr;
    if (GetLiveObjectCount() != countAtStart)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");
    const uint64_t marked = mach_absolute_time();

    // DeleteObjects.
    dynamic_array<InstanceID> unused(kMemDynamicArray);
    dynamic_array<InstanceID> unusedBehaviours(kMemDynamicArray);
    for (const GarbageCollectorCandidate& candidate : candidates)
        if (!(candidate.flags & kMarkedBit))
        {
            unused.push_back(candidate.object->GetInstanceID());
            if (candidate.ClassID() == kClassID_MonoBehaviour)
                unusedBehaviours.push_back(candidate.object->GetInstanceID());
        }
    // Script code run by these calls may destroy other behaviours: each is looked up again.
    if (s_ManagedHooks.willUnloadScriptBehaviour != nullptr)
        for (InstanceID id : unusedBehaviours)
            if (Object* behaviour = FindObjectInMemory(id))
                s_ManagedHooks.willUnloadScriptBehaviour(*behaviour);
    BatchDeleteObjectsByInstanceID(unused.data(), unused.size());
    const uint64_t deleted = mach_absolute_time();

    const size_t countNow = GetLiveObjectCount();
    ConsolePrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", int(countAtStart - countNow), int(countNow));
    ConsolePrintf("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                  Milliseconds(deleted - start), Milliseconds(found - start), Milliseconds(mapped - found), Milliseconds(marked - mapped),
                  Milliseconds(deleted - marked));
}
