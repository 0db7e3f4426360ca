#include "Runtime/Objects/BaseClasses/Object.h"
#include <algorithm>
#include <atomic>
#include "Runtime/Foundation/Containers/OpenHashMap.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/BaseClasses/ScriptingWrapperHooks.h"

namespace
{
    enum : InstanceID { kEmptyKey = -1, kDeletedKey = -2 };
    enum { kInitialBucketCount = 131072 };

    typedef OpenHashMap<InstanceID, Object*, kMemSTL> InstanceIDToObjectMap;

    struct ObjectMapState
    {
        Mutex lock;
        InstanceIDToObjectMap map;
        ObjectMapState() : map(kInitialBucketCount)
        {
            map.set_empty_key(kEmptyKey);
            map.set_deleted_key(kDeletedKey);
        }
    };

    RuntimeStatic<ObjectMapState> s_ObjectMap(kMemBaseObject, 16, "", "InstanceIDToObjectMap", kRuntimeStaticCreateOnInit, 0);

    // Changed with atomic steps, so the lock-free allocation of scene handles is safe as well.
    std::atomic<InstanceID> s_LowestRuntimeInstanceID{-10};
    std::atomic<bool> s_DestroyImmediateDisallowed{false};
    std::atomic<IPersistentManager*> s_PersistentManager{nullptr};
    ScriptingWrapperHooks s_WrapperHooks = {};

    ObjectMapState& MapState()
    {
        // The map is created by the static initialisation callbacks; an object made before them
        // (for example by a static callback of lower order) creates it here.
        if (s_ObjectMap.Get() == nullptr)
            s_ObjectMap.Create();
        return *s_ObjectMap.Get();
    }

    // "Unlocked": the caller holds the object-map lock; a loading thread may be rehashing the map.
    void InsertUnlocked(Object* object)
    {
        VEXEL_ASSERT(IsObjectMapLockedByCurrentThread());
        InstanceIDToObjectMap& map = MapState().map;
        InstanceID id = object->GetInstanceID();
        if (id == 0 || id == kEmptyKey || id == kDeletedKey)
        {
            ErrorString(FormatString("Object of class %d cannot be registered with instance id %d", object->GetClassID(), id).c_str());
            return;
        }
        std::pair<InstanceIDToObjectMap::iterator, bool> result = map.insert(std::make_pair(id, object));
        if (!result.second && result.first->second != object)
        {
            ErrorString(FormatString("Instance id %d is already registered to another object", id).c_str());
            result.first->second = object;
        }
    }

    Object* FindUnlocked(InstanceID id)
    {
        if (s_ObjectMap.Get() == nullptr)
            return nullptr;
        VEXEL_ASSERT(s_ObjectMap.Get()->lock.IsLockedByCurrentThread());
        InstanceIDToObjectMap& map = s_ObjectMap.Get()->map;
        InstanceIDToObjectMap::const_iterator it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }
}

IPersistentManager* GetIPersistentManager() { return s_PersistentManager.load(std::memory_order_acquire); }
void SetIPersistentManager(IPersistentManager* manager) { s_PersistentManager.store(manager, std::memory_order_release); }
const ScriptingWrapperHooks& GetScriptingWrapperHooks() { return s_WrapperHooks; }
void SetScriptingWrapperHooks(const ScriptingWrapperHooks& hooks) { s_WrapperHooks = hooks; }

void LockObjectMap() { MapState().lock.Lock(); }
void UnlockObjectMap() { MapState().lock.Unlock(); }
bool IsObjectMapLockedByCurrentThread() { return MapState().lock.IsLockedByCurrentThread(); }

Object::Object(MemoryLabel label, ObjectCreationMode)
    : m_InstanceID(0), m_Header(uint32_t(label) & kMemoryLabelMask), m_EventList(nullptr),
      m_ScriptingGCHandle(0), m_CachedScriptingObject(nullptr)
{
}

Object::~Object() {}

void Object::SetHideFlags(int flags)
{
    m_Header = (m_Header & ~kHideFlagsMask) | ((uint32_t(flags) & 0x3Fu) << kHideFlagsShift);
}

void Object::SetIsPersistent(bool persistent)
{
    m_Header = persistent ? (m_Header | kPersistentBit) : (m_Header & ~kPersistentBit);
}

void Object::CacheClassID()
{
    uint32_t classID = uint32_t(GetClassIDVirtual());
    m_Header = (m_Header & ~kClassIDMask) | ((classID << kClassIDShift) & kClassIDMask);
}

bool Object::IsDerivedFrom(int baseClassID) const { return IsDerivedFromClassID(GetClassID(), baseClassID); }

const char* Object::GetClassName(const Object& object) { return ClassIDToString(object.GetClassID()); }

void Object::SetCachedScriptingObject(ScriptingObjectPtr wrapper)
{
    const ScriptingWrapperHooks& hooks = s_WrapperHooks;
    if (wrapper != nullptr)
    {
        if (m_ScriptingGCHandle != 0 && hooks.freeHandle != nullptr)
            hooks.freeHandle(m_ScriptingGCHandle);
        m_ScriptingGCHandle = hooks.createStrongHandle != nullptr ? hooks.createStrongHandle(wrapper) : 0;
        m_CachedScriptingObject = wrapper;
        return;
    }
    if (m_CachedScriptingObject != nullptr)
    {
        if (hooks.clearWrapperNativePointer != nullptr)
            hooks.clearWrapperNativePointer(m_CachedScriptingObject);
        if (m_ScriptingGCHandle != 0 && hooks.freeHandle != nullptr)
            hooks.freeHandle(m_ScriptingGCHandle);
    }
    m_ScriptingGCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

InstanceID AllocateRuntimeInstanceID()
{
    return s_LowestRuntimeInstanceID.fetch_sub(2, std::memory_order_relaxed) - 2;
}

void ReserveRuntimeInstanceIDs()
{
    InstanceID current = s_LowestRuntimeInstanceID.load(std::memory_order_relaxed);
    while (current > -10000 && !s_LowestRuntimeInstanceID.compare_exchange_weak(current, -10000, std::memory_order_relaxed))
    {
    }
}

void Object::RegisterWithNewInstanceID(Object* object)
{
    ObjectMapAutoLock lock;
    object->m_InstanceID = AllocateRuntimeInstanceID();
    object->CacheClassID();
    InsertUnlocked(object);
}

void Object::InsertIntoInstanceIDMap(Object* object) { InsertUnlocked(object); }

void Object::InsertIntoInstanceIDMapLocked(Object* object)
{
    ObjectMapAutoLock lock;
    InsertUnlocked(object);
}

void Object::RegisterLoadedObject(Object* object)
{
    object->CacheClassID();
    InsertUnlocked(object);
}

Object* Object::Produce(int classID, InstanceID instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassInfo* info = FindClassInfo(classID);
    if (info == nullptr || info->factory == nullptr)
        return nullptr;
    Object* object = info->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        object->CacheClassID();
        if (mode == kRegisterLocking)
            InsertIntoInstanceIDMapLocked(object);
        else if (mode == kRegisterLockHeld)
            InsertUnlocked(object);
        return object;
    }

    // No registration means exactly that, also without an id: the caller registers the object
    // later (RegisterWithNewInstanceID, or an explicit id and RegisterLoadedObject).
    object->CacheClassID();
    if (mode == kRegisterLockHeld)
    {
        object->m_InstanceID = AllocateRuntimeInstanceID();
        InsertUnlocked(object);
    }
    else if (mode == kRegisterLocking)
    {
        RegisterWithNewInstanceID(object);
    }
    return object;
}

void Object::PreDestroy(Object* object)
{
    if (object->m_EventList != nullptr)
    {
        object->InvokeEvent(2);
        object->FreeEventList();
    }
    if (s_ObjectMap.Get() != nullptr && object->m_InstanceID != 0)
    {
        VEXEL_ASSERT(s_ObjectMap.Get()->lock.IsLockedByCurrentThread());
        InstanceIDToObjectMap& map = s_ObjectMap.Get()->map;
        InstanceIDToObjectMap::iterator it = map.find(object->m_InstanceID);
        if (it != map.end() && it->second == object)
            map.erase(it);
    }
    object->CleanupBeforeDelete();
    object->m_InstanceID = 0;
    if (object->m_CachedScriptingObject != nullptr)
    {
        if (s_WrapperHooks.setWrapperInstanceID != nullptr)
            s_WrapperHooks.setWrapperInstanceID(object->m_CachedScriptingObject, 0);
        object->SetCachedScriptingObject(nullptr);
    }
}

void Object::DestructAndFree(Object* object)
{
    MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

void Object::DeleteObjectInternal(Object* object)
{
    PreDestroy(object);
    DestructAndFree(object);
}

void Object::DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        IPersistentManager* manager = GetIPersistentManager();
        if (manager != nullptr)
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
        object->SetIsPersistent(false);
    }
    ObjectMapAutoLock lock;
    DeleteObjectInternal(object);
}

void UnloadObjectByInstanceID(InstanceID id)
{
    IPersistentManager* manager = GetIPersistentManager();
    if (manager != nullptr)
        manager->MakeObjectUnpersistent(id, 0);
    ObjectMapAutoLock lock;
    Object* object = FindUnlocked(id);
    if (object != nullptr)
        Object::DeleteObjectInternal(object);
}

Object* IDToPointer(InstanceID id)
{
    if (id == 0)
        return nullptr;
    Object* object;
    {
        ObjectMapAutoLock lock;
        object = FindUnlocked(id);
    }
    return object != nullptr ? object : FindOrLoadObject(id);
}

Object* FindObjectInMemory(InstanceID id)
{
    if (id == 0)
        return nullptr;
    ObjectMapAutoLock lock;
    return FindUnlocked(id);
}

Object* FindOrLoadObject(InstanceID id)
{
    if (id <= 0)
        return nullptr;
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr ? manager->ReadObject(id) : nullptr;
}

Object* ResolveInstanceID(InstanceID id, bool loadDirect)
{
    if (!loadDirect)
        return IDToPointer(id);
    if (id == 0)
        return nullptr;
    IPersistentManager* manager = GetIPersistentManager();
    if (manager != nullptr)
        return manager->LoadObject(id);
    ObjectMapAutoLock lock;
    return FindUnlocked(id);
}

Object* FindObjectIncludingThreadLoaded(InstanceID id, int flags)
{
    if ((flags & 1) == 0)
        return IDToPointer(id);
    {
        ObjectMapAutoLock lock;
        if (Object* object = FindUnlocked(id))
            return object;
    }
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr ? manager->FindThreadLoadedObject(id) : nullptr;
}

bool IsObjectAvailable(InstanceID id)
{
    {
        ObjectMapAutoLock lock;
        if (FindUnlocked(id) != nullptr)
            return true;
    }
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr && manager->IsObjectAvailable(id);
}

void RemoveInstanceIDsInMemory(InstanceID* ids, int count)
{
    ObjectMapAutoLock lock;
    for (int i = 0; i < count; ++i)
        if (FindUnlocked(ids[i]) != nullptr)
            ids[i] = 0;
}

size_t GetLiveObjectCount()
{
    ObjectMapAutoLock lock;
    return s_ObjectMap.Get() != nullptr ? s_ObjectMap.Get()->map.size() : 0;
}

void Object::FindAllDerivedObjects(int baseClassID, dynamic_array<Object*>& outObjects, bool sorted)
{
    size_t first = outObjects.size();
    {
        ObjectMapAutoLock lock;
        for (const auto& entry : MapState().map)
            if (IsDerivedFromClassID(entry.second->GetClassID(), baseClassID))
                outObjects.push_back(entry.second);
    }
    if (sorted)
        std::sort(outObjects.begin() + first, outObjects.end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

void Object::FindAllDerivedObjectIDs(int baseClassID, dynamic_array<InstanceID>& outIDs, bool sorted)
{
    size_t first = outIDs.size();
    {
        ObjectMapAutoLock lock;
        for (const auto& entry : MapState().map)
            if (IsDerivedFromClassID(entry.second->GetClassID(), baseClassID))
                outIDs.push_back(entry.first);
    }
    if (sorted)
        std::sort(outIDs.begin() + first, outIDs.end());
}

void InstanceIDToLocalIdentifier(InstanceID id, LocalIdentifierInFile& out)
{
    out.fileID = 0;
    out.pathID = 0;
    IPersistentManager* manager = GetIPersistentManager();
    if (id != 0 && manager != nullptr)
        manager->InstanceIDToFileID(id, out);
}

void LocalIdentifierToInstanceID(const LocalIdentifierInFile& identifier, InstanceID& out)
{
    out = 0;
    IPersistentManager* manager = GetIPersistentManager();
    if (identifier.pathID != 0 && manager != nullptr)
        manager->LocalIdentifierToInstanceID(identifier, out);
}

void SetDestroyImmediateDisallowed(bool disallowed) { s_DestroyImmediateDisallowed.store(disallowed, std::memory_order_relaxed); }
bool IsDestroyImmediateDisallowed() { return s_DestroyImmediateDisallowed.load(std::memory_order_relaxed); }
