// RuntimeScene: the record of one loaded scene. It knows the scene's path and name, keeps its root
// transforms and owns its level game managers, which it publishes when the scene becomes active.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/Object.h"

class Transform;

class RuntimeScene
{
public:
    enum { kLevelManagerCount = 4, kFirstLevelManagerSlot = 23 };
    // One loaded object, as the loader reports it.
    struct LoadedObject
    {
        InstanceID instanceID;
        int classID;
    };

    RuntimeScene(InstanceID handle, const char* path, const char* sharedAssetsName, const uint8_t guid[16], int buildIndex);
    ~RuntimeScene();
    RuntimeScene(const RuntimeScene&) = delete;
    RuntimeScene& operator=(const RuntimeScene&) = delete;

    InstanceID GetHandle() const { return m_Handle; }
    const EngineString& GetPath() const { return m_Path; }
    const EngineString& GetName() const { return m_Name; }
    // A scene loaded by a name the caller gave keeps that name instead of its path's.
    void SetName(const char* name) { m_Name = name; }
    const EngineString& GetSharedAssetsName() const { return m_SharedAssetsName; }
    const uint8_t* GetGUID() const { return m_GUID; }
    int GetBuildIndex() const { return m_BuildIndex; }
    int GetLoadState() const { return m_LoadState; }
    void SetLoadState(int state) { m_LoadState = state; }
    void SetPath(const char* path, const uint8_t guid[16]);

    void ExtractLevelGameManagers(const LoadedObject* objects, size_t count);
    void RegisterLevelGameManagers();
    // index 0-3 for manager-table slots 23-26.
    Object* GetLevelGameManager(int index) const;
    void DestroyLevelGameManagers();
    // Reports the four managers to the running unused-asset sweep.
    void MarkLevelGameManagers(void (*mark)(InstanceID id, void* collector), void* collector) const;

    // Root transforms, in front-insertion order; destroyed transforms drop out on their own.
    size_t GetRootCount() const;
    Transform* GetRoot(size_t index) const;
    void DetachAllRoots();
    void DestroyRoots();

private:
    friend void AddToSceneRootList(RuntimeScene& scene, Transform& transform, bool atEnd);
    friend void RemoveFromSceneRootList(Transform& transform);
    void Compact() const;

    InstanceID m_Handle;
    EngineString m_Path;
    EngineString m_Name;
    EngineString m_SharedAssetsName;
    uint8_t m_GUID[16];
    int m_BuildIndex;
    int m_LoadState;
    InstanceID m_LevelManagers[kLevelManagerCount];
    // Ids rather than pointers: a root destroyed elsewhere can never be reached through the list.
    mutable dynamic_array<InstanceID> m_Roots;
};

// Nothing when the transform is already in the root list of any scene, or has no instance id.
// New roots go to the front of the list; a merge of scenes appends them instead.
void AddToSceneRootList(RuntimeScene& scene, Transform& transform, bool atEnd = false);
void RemoveFromSceneRootList(Transform& transform);
// The scene whose root list holds the transform, or null.
RuntimeScene* GetSceneOfRoot(const Transform& transform);
