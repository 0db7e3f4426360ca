// Object: the base of every engine object (game objects, components, assets, managers), with its
// instance id, header word and managed wrapper; the class registry that creates objects by class id;
// and the process-wide instance-id map through which every live object is found.
//
// Instance-id map rule: the map is read and written only under the object-map lock (one recursive
// mutex). Every lookup, IDToPointer and the FindAllDerived walks included, takes it, so a loading
// thread that inserts (and may rehash the table) can never race a reader.
#pragma once
#include <cstdint>
#include <new>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct ObjectEventEntry;
typedef void (*ObjectEventCallback)(void* userData, Object* sender, int eventCode);

// One record per registered class, owned by the registry until shutdown.
struct ClassInfo
{
    ClassInfo* base;
    ObjectFactory factory;
    int classID;
    const char* name;
    int size;
    bool isAbstract;
};

// Marker base: no data, forbids copying.
class NonCopyable
{
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

class Object : public NonCopyable
{
public:
    enum { kClassID = kClassID_Object };
    static constexpr bool kIsAbstract = true;
    static const char* GetClassStringStatic() { return "Object"; }
    static void RegisterClass();

    // Class ids must stay below this: the derivation table is kMaxClassID x kMaxClassID bits.
    enum { kMaxClassID = 327 };
    static_assert([] {
        for (const ClassTableEntry& entry : kClassTable)
            if (entry.classID < 0 || entry.classID >= kMaxClassID)
                return false;
        return true;
    }(), "every class id of the class table lies below kMaxClassID");

    // Header word layout.
    enum : uint32_t
    {
        kMemoryLabelMask = 0x00000FFFu,
        kHideFlagsShift = 14,
        kHideFlagsMask = 0x3Fu << kHideFlagsShift,
        kPersistentBit = 1u << 20,
        kClassIDShift = 21,
        kClassIDMask = 0x7FFu << kClassIDShift
    };

    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();

    // Called under the object-map lock just before destruction, on the deleting thread.
    virtual void CleanupBeforeDelete() {}
    // mode: 8 when a component joins an active game object, 0 otherwise; loading passes its own.
    virtual void AwakeAfterLoad(int mode) { (void)mode; }
    virtual void AwakeAfterLoadThreaded() {}
    virtual void CheckConsistency() {}
    virtual void SetDefaultValues() {}
    virtual void Reset() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) { (void)name; }
    virtual bool IsLeafAsset() const { return false; }
    virtual void SetHideFlags(int flags);
    virtual uint64_t GetMemoryFootprint() const { return 0; }
    virtual int GetClassIDVirtual() const { return kClassID; }
    virtual void SetCachedScriptingObject(ScriptingObjectPtr wrapper);
    virtual bool IsScriptBehaviour() const { return false; }
    virtual void SpareHook() {}

    // Object has no serialized fields; every derived class's Transfer calls its base's first.
    template<class TransferFunction> void Transfer(TransferFunction&) {}

    InstanceID GetInstanceID() const { return m_InstanceID; }
    MemoryLabel GetMemoryLabel() const { return MemoryLabel(m_Header & kMemoryLabelMask); }
    int GetHideFlags() const { return int((m_Header & kHideFlagsMask) >> kHideFlagsShift); }
    bool IsPersistent() const { return (m_Header & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    // The class id cached at registration.
    int GetClassID() const { return int((m_Header & kClassIDMask) >> kClassIDShift); }
    bool IsDerivedFrom(int baseClassID) const;
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    ScriptingGCHandle GetScriptingGCHandle() const { return m_ScriptingGCHandle; }

    // Object events (sent to observers of this object).
    void AddEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    void InvokeEvent(int eventCode);

    // Class registry.
    static void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory, bool isAbstract);
    static const ClassInfo* FindClassInfo(int classID);
    static void FindAllDerivedClasses(int baseClassID, dynamic_array<int>& outClassIDs, bool onlyNonAbstract);
    static void FindAllDerivedObjects(int baseClassID, dynamic_array<Object*>& outObjects, bool sorted);
    static void FindAllDerivedObjectIDs(int baseClassID, dynamic_array<InstanceID>& outIDs, bool sorted);
    static void InitializeAllClasses();
    static void CallInitializeClassCallbacks();
    static void CallPostInitializeClassCallbacks();
    static void CleanupAllClasses();
    static const char* GetClassName(const Object& object);

    // Instance ids and the map.
    static void RegisterWithNewInstanceID(Object* object);
    static void InsertIntoInstanceIDMap(Object* object);       // lock held by the caller
    static void InsertIntoInstanceIDMapLocked(Object* object); // takes the lock
    static void RegisterLoadedObject(Object* object);          // lock held by the caller

    // Creation and deletion.
    static Object* Produce(int classID, InstanceID instanceID, MemoryLabel label, ObjectCreationMode mode);
    static void DeleteObject(Object* object);
    static void DeleteObjectInternal(Object* object); // lock held by the caller
    static void PreDestroy(Object* object);            // lock held by the caller
    static void DestructAndFree(Object* object);

protected:
    void SetInstanceID(InstanceID id) { m_InstanceID = id; }

private:
    void CacheClassID();
    void FreeEventList();
    friend void RegisterObjectWithID(Object* object, InstanceID id);

    InstanceID m_InstanceID;
    uint32_t m_Header;
    ObjectEventEntry* m_EventList;
    ScriptingGCHandle m_ScriptingGCHandle;
    ScriptingObjectPtr m_CachedScriptingObject;
};

// Allocates and constructs one object under the label; what every concrete class's factory does.
template<class T, bool IsAbstract>
Object* ProduceObjectOfClass(MemoryLabel label, ObjectCreationMode mode)
{
    if constexpr (IsAbstract)
    {
        (void)label;
        (void)mode;
        return nullptr;
    }
    else
    {
        void* block = NewWithLabel(sizeof(T), label, alignof(T), __FILE__, __LINE__);
        if (block == nullptr)
            return nullptr;
        return new (block) T(label, mode);
    }
}

// Registry queries.
void RegisterClassCallbacks(int classID, void (*registerFn)(), void (*initFn)(), void (*postInitFn)(), void (*cleanupFn)());
const char* ClassIDToString(int classID);
int StringToClassID(const char* name);
inline int StringToClassID(const EngineString& name) { return StringToClassID(name.c_str()); }
int GetSuperClassID(int classID);
// One bit test; false for ids that are not registered or out of range.
bool IsDerivedFromClassID(int derivedClassID, int baseClassID);

// Object-map lock (recursive).
void LockObjectMap();
void UnlockObjectMap();
bool IsObjectMapLockedByCurrentThread();
struct ObjectMapAutoLock
{
    ObjectMapAutoLock() { LockObjectMap(); }
    ~ObjectMapAutoLock() { UnlockObjectMap(); }
    ObjectMapAutoLock(const ObjectMapAutoLock&) = delete;
    ObjectMapAutoLock& operator=(const ObjectMapAutoLock&) = delete;
};

// Run-time ids are negative and even, from -12 downwards.
InstanceID AllocateRuntimeInstanceID();
// After the global managers loaded: the next run-time id is -10002 or lower.
void ReserveRuntimeInstanceIDs();

Object* IDToPointer(InstanceID id);
Object* FindOrLoadObject(InstanceID id);
// The object of the id when it is in memory; never loads it.
Object* FindObjectInMemory(InstanceID id);
Object* ResolveInstanceID(InstanceID id, bool loadDirect);
Object* FindObjectIncludingThreadLoaded(InstanceID id, int flags);
bool IsObjectAvailable(InstanceID id);
void RemoveInstanceIDsInMemory(InstanceID* ids, int count);
void UnloadObjectByInstanceID(InstanceID id);
size_t GetLiveObjectCount();

// Where an object lies in the file being read or written: file id 0 is the same file.
struct LocalIdentifierInFile
{
    int32_t fileID;
    int64_t pathID;
};
void InstanceIDToLocalIdentifier(InstanceID id, LocalIdentifierInFile& out);
void LocalIdentifierToInstanceID(const LocalIdentifierInFile& identifier, InstanceID& out);

// Set by physics contact callbacks and animation events around script calls.
void SetDestroyImmediateDisallowed(bool disallowed);
bool IsDestroyImmediateDisallowed();

// Checked cast: null when the object's cached class does not derive from T.
template<class T>
T* dynamic_pptr_cast(Object* object)
{
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), T::kClassID) ? static_cast<T*>(object) : nullptr;
}
