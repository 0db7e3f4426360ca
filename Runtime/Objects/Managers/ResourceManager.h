// The build-time table of assets reachable by resource path: lower-case paths to assets, and for
// some assets the objects they depend on, loaded first. A global manager in manager-table slot 12.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Managers/GameManager.h"

// The objects one asset needs loaded before it is used.
struct ResourceManagerDependency
{
    InstanceID object = 0;
    dynamic_array<InstanceID> dependencies{kMemResource};

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    // Defined with the serialization backends (ResourceManagerTransfer.h).
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

class ResourceManager : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager, false)
public:

    // Keys compare byte-wise; entries with equal keys keep their stored order.
    typedef std::multimap<EngineString, InstanceID, std::less<EngineString>,
                          StlLabelAllocator<std::pair<const EngineString, InstanceID>, kMemResource>> Container;
    typedef Container::const_iterator iterator;
    typedef std::pair<iterator, iterator> range;
    // Sorted by the object's instance id after every read.
    typedef std::vector<ResourceManagerDependency, StlLabelAllocator<ResourceManagerDependency, kMemResource>> DependentAssets;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~ResourceManager() override;

    bool IsLeafAsset() const override { return true; }

    // The entries whose key equals the path with A-Z lowered; stored keys are taken as they are.
    range GetPathRange(const char* path) const;
    // Loads the dependency closure of the object: first every script it needs, then the rest.
    void PreloadDependencies(InstanceID id);

    // Building the table (the content builder): AddResource appends after entries of the same
    // path; SetDependencies replaces the object's list and keeps the records sorted.
    void AddResource(const char* path, InstanceID id);
    void SetDependencies(InstanceID object, const InstanceID* dependencies, size_t count);

    const Container& GetContainer() const { return m_Container; }
    const DependentAssets& GetDependentAssets() const { return m_DependentAssets; }

    // Defined with the serialization backends (ResourceManagerTransfer.h).
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    typedef std::set<InstanceID, std::less<InstanceID>, StlLabelAllocator<InstanceID, kMemTempAlloc>> VisitedSet;
    void SortDependentAssets();
    // Index of the object's record, or -1.
    ptrdiff_t FindDependencyRecord(InstanceID id) const;
    void WalkDependencies(InstanceID id, bool scriptsOnly, VisitedSet& visited);

    Container m_Container;
    DependentAssets m_DependentAssets;
};

// The manager in slot 12, or null.
ResourceManager* GetResourceManager();

// What loading by path does without the script layer: backslashes become "/", then the first
// entry of the path's range whose object (loaded when needed) derives from the class, or is a game
// object with a component of the class, gives the result, after its dependencies are preloaded.
// Null when no entry gives one.
Object* FindResourceByPath(const char* path, int classID);

