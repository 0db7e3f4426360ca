#include "Runtime/Objects/Managers/ResourceManager.h"
#include <algorithm>
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

ResourceManager::~ResourceManager()
{
    m_Container.clear();
    m_DependentAssets.clear();
}

ResourceManager* GetResourceManager() { return static_cast<ResourceManager*>(GetManagerFromContext(kResourceManager)); }

ResourceManager::range ResourceManager::GetPathRange(const char* path) const
{
    EngineString key(path != nullptr ? path : "");
    for (char& c : key)
        c = ToLowerASCII(c);
    return m_Container.equal_range(key);
}

void ResourceManager::AddResource(const char* path, InstanceID id)
{
    m_Container.insert(std::make_pair(EngineString(path != nullptr ? path : ""), id));
}

void ResourceManager::SetDependencies(InstanceID object, const InstanceID* dependencies, size_t count)
{
    ptrdiff_t index = FindDependencyRecord(object);
    if (index < 0)
    {
        m_DependentAssets.push_back(ResourceManagerDependency());
        m_DependentAssets.back().object = object;
        index = ptrdiff_t(m_DependentAssets.size() - 1);
    }
    m_DependentAssets[size_t(index)].dependencies.assign(dependencies, dependencies + count);
    SortDependentAssets();
}

void ResourceManager::SortDependentAssets()
{
    std::sort(m_DependentAssets.begin(), m_DependentAssets.end(),
              [](const ResourceManagerDependency& a, const ResourceManagerDependency& b) { return a.object < b.object; });
}

ptrdiff_t ResourceManager::FindDependencyRecord(InstanceID id) const
{
    auto it = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), id,
                               [](const ResourceManagerDependency& record, InstanceID key) { return record.object < key; });
    if (it == m_DependentAssets.end() || it->object != id)
        return -1;
    return it - m_DependentAssets.begin();
}

void ResourceManager::PreloadDependencies(InstanceID id)
{
    {
        VisitedSet visited;
        WalkDependencies(id, true, visited);
    }
    VisitedSet visited;
    WalkDependencies(id, false, visited);
}

// A depth-first walk in the order of a recursive one (each element is loaded, then walked, before
// the next), kept on an explicit stack: the chains come from a file and may be longer than the
// thread's stack would allow as recursion.
void ResourceManager::WalkDependencies(InstanceID id, bool scriptsOnly, VisitedSet& visited)
{
    struct Frame
    {
        size_t record;
        size_t next;
    };
    dynamic_array<Frame> stack(kMemTempAlloc);
    auto enter = [&](InstanceID object) {
        if (visited.count(object) != 0)
            return;
        const ptrdiff_t record = FindDependencyRecord(object);
        if (record < 0)
            return;
        visited.insert(object);
        stack.push_back(Frame{size_t(record), 0});
    };

    enter(id);
    while (!stack.empty())
    {
        // Loading may run code that changes the table, so the record and its list are looked up
        // again for every element instead of being held across the loads.
        Frame& frame = stack.back();
        if (frame.record >= m_DependentAssets.size() || frame.next >= m_DependentAssets[frame.record].dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        const InstanceID dependency = m_DependentAssets[frame.record].dependencies[frame.next++];
        if (scriptsOnly)
        {
            int classID = -1;
            if (Object* loaded = FindObjectInMemory(dependency))
                classID = loaded->GetClassID();
            else if (IPersistentManager* manager = GetIPersistentManager())
                classID = manager->GetClassIDOfInstanceID(dependency);
            if (classID == kClassID_MonoScript)
                IDToPointer(dependency);
        }
        else
        {
            IDToPointer(dependency);
        }
        enter(dependency);
    }
}

Object* FindResourceByPath(const char* path, int classID)
{
    ResourceManager* manager = GetResourceManager();
    if (manager == nullptr || path == nullptr)
        return nullptr;
    EngineString slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');

    ResourceManager::range entries = manager->GetPathRange(slashed.c_str());
    // The ids are copied first: preloading dependencies may load objects that change the table.
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    for (ResourceManager::iterator it = entries.first; it != entries.second; ++it)
        ids.push_back(it->second);

    for (InstanceID id : ids)
    {
        Object* object = IDToPointer(id);
        if (object == nullptr)
            continue;
        manager->PreloadDependencies(id);
        if (object->IsDerivedFrom(classID))
            return object;
        if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
            if (Component* component = gameObject->FindComponentDerivedFrom(classID))
                return component;
    }
    return nullptr;
}
