#include "Runtime/Objects/Scene/RuntimeScene.h"
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    typedef std::unordered_map<InstanceID, RuntimeScene*, std::hash<InstanceID>, std::equal_to<InstanceID>,
                               StlLabelAllocator<std::pair<const InstanceID, RuntimeScene*>, kMemSceneManager>>
        RootMembership;
    // Which scene's list holds each root transform (main thread only).
    RootMembership& Membership()
    {
        static RootMembership* s_Membership = new RootMembership();
        return *s_Membership;
    }

    Object* ResolveLevelManager(InstanceID id)
    {
        if (id == 0)
            return nullptr;
        Object* object = IDToPointer(id);
        return object != nullptr ? object : FindOrLoadObject(id);
    }

    EngineString SceneNameFromPath(const char* path)
    {
        return RemoveExtension(LastPathComponent(path != nullptr ? path : "")).c_str();
    }
}

RuntimeScene::RuntimeScene(InstanceID handle, const char* path, const char* sharedAssetsName, const uint8_t guid[16], int buildIndex)
    : m_Handle(handle), m_Path(path != nullptr ? path : ""), m_Name(SceneNameFromPath(path)),
      m_SharedAssetsName(sharedAssetsName != nullptr ? sharedAssetsName : ""), m_BuildIndex(buildIndex), m_LoadState(0),
      m_LevelManagers{0, 0, 0, 0}, m_Roots(kMemSceneManager)
{
    if (guid != nullptr)
        std::memcpy(m_GUID, guid, sizeof(m_GUID));
    else
        std::memset(m_GUID, 0, sizeof(m_GUID));
}

RuntimeScene::~RuntimeScene() { DetachAllRoots(); }

void RuntimeScene::SetPath(const char* path, const uint8_t guid[16])
{
    m_Path = path != nullptr ? path : "";
    m_Name = SceneNameFromPath(path);
    if (guid != nullptr)
        std::memcpy(m_GUID, guid, sizeof(m_GUID));
}

void RuntimeScene::ExtractLevelGameManagers(const LoadedObject* objects, size_t count)
{
    const ManagerTable& table = GetManagerTable();
    for (InstanceID& id : m_LevelManagers)
        id = 0;
    for (int k = 0; k < kLevelManagerCount; ++k)
    {
        const int classID = table.classIDs[kFirstLevelManagerSlot + k];
        if (classID == -1)
            continue;
        bool found = false;
        for (size_t i = 0; i < count; ++i)
        {
            if (objects[i].classID != classID)
                continue;
            if (found)
            {
                ErrorString(FormatString("Multiple managers are loaded of type: %s", ClassIDToString(classID)).c_str());
                continue;
            }
            found = true;
            Object* manager = ResolveLevelManager(objects[i].instanceID);
            m_LevelManagers[k] = manager != nullptr ? manager->GetInstanceID() : 0;
        }
    }
    for (int k = 0; k < kLevelManagerCount; ++k)
    {
        const int classID = table.classIDs[kFirstLevelManagerSlot + k];
        if (classID == -1 || m_LevelManagers[k] != 0)
            continue;
        Object* manager = Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking);
        if (manager == nullptr)
            continue;
        manager->SetDefaultValues();
        manager->AwakeAfterLoad(0);
        manager->SetName(ClassIDToString(classID));
        m_LevelManagers[k] = manager->GetInstanceID();
    }
}

void RuntimeScene::RegisterLevelGameManagers()
{
    for (int k = 0; k < kLevelManagerCount; ++k)
        if (GameManager* manager = dynamic_pptr_cast<GameManager>(ResolveLevelManager(m_LevelManagers[k])))
            SetManagerInContext(kFirstLevelManagerSlot + k, manager);
}

Object* RuntimeScene::GetLevelGameManager(int index) const
{
    return index >= 0 && index < kLevelManagerCount ? ResolveLevelManager(m_LevelManagers[index]) : nullptr;
}

void RuntimeScene::DestroyLevelGameManagers()
{
    for (InstanceID& id : m_LevelManagers)
    {
        DestroyObjectHighLevel(ResolveLevelManager(id), 0);
        id = 0;
    }
}

void RuntimeScene::MarkLevelGameManagers(void (*mark)(InstanceID id, void* collector), void* collector) const
{
    for (InstanceID id : m_LevelManagers)
        mark(id, collector);
}

void RuntimeScene::Compact() const
{
    // Roots destroyed elsewhere no longer resolve; they leave the list (and the membership) here.
    RootMembership& membership = Membership();
    size_t kept = 0;
    for (size_t i = 0; i < m_Roots.size(); ++i)
    {
        if (dynamic_pptr_cast<Transform>(IDToPointer(m_Roots[i])) != nullptr)
            m_Roots[kept++] = m_Roots[i];
        else
            membership.erase(m_Roots[i]);
    }
    m_Roots.resize_uninitialized(kept);
}

size_t RuntimeScene::GetRootCount() const
{
    Compact();
    return m_Roots.size();
}

Transform* RuntimeScene::GetRoot(size_t index) const
{
    Compact();
    return index < m_Roots.size() ? dynamic_pptr_cast<Transform>(IDToPointer(m_Roots[index])) : nullptr;
}

void RuntimeScene::DetachAllRoots()
{
    RootMembership& membership = Membership();
    for (InstanceID id : m_Roots)
        membership.erase(id);
    m_Roots.clear();
}

void RuntimeScene::DestroyRoots()
{
    while (Transform* root = GetRoot(0))
    {
        RemoveFromSceneRootList(*root);
        DestroyObjectHighLevel(root->GetGameObjectPtr(), 0);
    }
}

void AddToSceneRootList(RuntimeScene& scene, Transform& transform, bool atEnd)
{
    VEXEL_ASSERT_NOT_BATCH_DELETE_THREAD();
    const InstanceID id = transform.GetInstanceID();
    // The list holds ids: a transform that was never registered could not be found through it.
    if (id == 0)
        return;
    RootMembership& membership = Membership();
    RootMembership::iterator found = membership.find(id);
    if (found != membership.end())
    {
        // A recycled entry of a destroyed transform does not count.
        if (IDToPointer(id) == &transform)
            return;
        membership.erase(found);
    }
    membership[id] = &scene;
    dynamic_array<InstanceID>& roots = scene.m_Roots;
    roots.push_back(id);
    if (!atEnd)
        std::rotate(roots.begin(), roots.end() - 1, roots.end());
}

void RemoveFromSceneRootList(Transform& transform)
{
    VEXEL_ASSERT_NOT_BATCH_DELETE_THREAD();
    RootMembership& membership = Membership();
    RootMembership::iterator found = membership.find(transform.GetInstanceID());
    if (found == membership.end())
        return;
    dynamic_array<InstanceID>& roots = found->second->m_Roots;
    roots.resize_uninitialized(size_t(std::remove(roots.begin(), roots.end(), transform.GetInstanceID()) - roots.begin()));
    membership.erase(found);
}

RuntimeScene* GetSceneOfRoot(const Transform& transform)
{
    RootMembership& membership = Membership();
    RootMembership::const_iterator found = membership.find(transform.GetInstanceID());
    return found != membership.end() ? found->second : nullptr;
}
