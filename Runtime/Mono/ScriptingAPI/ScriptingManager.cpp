#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include <algorithm>
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace
{
    const char* const kEngineAssemblyName = "VexelEngine.dll";
    const char* const kWrapperNamespaces[] = {"VexelEngine", "VexelEngine.Audio", "VexelEngine.Experimental.Director"};

    ScriptingClassPtr FindEngineClass(const char* name, ScriptingClassPtr engineObject)
    {
        for (const char* ns : kWrapperNamespaces)
        {
            ScriptingClassPtr klass = FindScriptingClassOptional(kEngineAssemblyName, ns, name);
            if (klass != nullptr && (engineObject == nullptr || ScriptingClassIsSubclassOf(klass, engineObject)))
                return klass;
        }
        return nullptr;
    }

    ScriptingGCHandle CreateStrongHandle(ScriptingObjectPtr wrapper)
    {
        return ScriptingGCHandleNew(static_cast<ScriptingObject>(wrapper));
    }

    void FreeHandle(ScriptingGCHandle handle)
    {
        ScriptingGCHandleFree(static_cast<uint32_t>(handle));
    }

    void SetWrapperInstanceID(ScriptingObjectPtr wrapper, InstanceID id)
    {
        ScriptingObjectSetInstanceID(static_cast<ScriptingObject>(wrapper), id);
    }

    void ClearWrapperNativePointer(ScriptingObjectPtr wrapper)
    {
        ScriptingObjectSetCachedPtr(static_cast<ScriptingObject>(wrapper), nullptr);
    }

    struct AttachedThread
    {
        ThreadId thread;
        ScriptingThreadPtr handle;
        int32_t count;
        // False when the runtime knew the thread already (the main thread): it stays attached.
        bool attachedHere;
    };

    Mutex& AttachMutex()
    {
        static Mutex s_Mutex;
        return s_Mutex;
    }
    AttachedThread s_AttachedThreads[kMaxAttachedScriptingThreads];
}

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_ClassIDToClass(kMemScriptManager), m_ClassToClassID(kMemScriptManager)
{
}

ScriptingManager::~ScriptingManager() = default;

ScriptingManager& GetScriptingManager()
{
    GameManager* manager = GetManagerFromContext(kMonoManager);
    if (manager != nullptr && manager->IsDerivedFrom(kClassID_MonoManager))
        return *static_cast<ScriptingManager*>(manager);
    // Not in the instance-id map: nothing can find or destroy it.
    static ScriptingManager s_StandAlone(kMemScriptManager, kNoRegistration);
    return s_StandAlone;
}

ScriptingClassPtr ScriptingManager::ClassIDToScriptingClass(int classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[classID];
}

int ScriptingManager::ScriptingClassToClassID(ScriptingClassPtr klass) const
{
    auto it = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
                               [](const std::pair<ScriptingClassPtr, int>& entry, ScriptingClassPtr key) { return std::less<ScriptingClassPtr>()(entry.first, key); });
    return it != m_ClassToClassID.end() && it->first == klass ? it->second : -1;
}

ScriptingObject ScriptingManager::CreateInstance(ScriptingClassPtr klass) const
{
    return klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    dynamic_array<int> classIDs(kMemTempAlloc);
    Object::FindAllDerivedClasses(Object::kClassID, classIDs, false);
    int largest = 0;
    for (int id : classIDs)
        largest = std::max(largest, id);
    m_ClassIDToClass.clear();
    m_ClassIDToClass.resize_initialized(static_cast<size_t>(largest) + 1, nullptr);
    m_ClassToClassID.clear();

    ScriptingClassPtr engineObject = FindScriptingClass(kEngineAssemblyName, "VexelEngine", "Object");
    for (int classID : classIDs)
    {
        ScriptingClassPtr found = nullptr;
        for (int id = classID; id > 0 && found == nullptr; id = GetSuperClassID(id))
        {
            const char* name = ClassIDToString(id);
            if (name == nullptr)
                continue;
            found = FindEngineClass(name, engineObject);
            if (found != nullptr && id == classID)
                m_ClassToClassID.push_back(std::make_pair(found, classID));
        }
        m_ClassIDToClass[classID] = found;
    }

    const BuiltinScriptingClasses& builtin = GetBuiltinScriptingClasses();
    if (builtin.systemInt32 != nullptr)
        m_ClassToClassID.push_back(std::make_pair(builtin.systemInt32, static_cast<int>(kPseudoClassIDInt32)));
    if (builtin.systemBoolean != nullptr)
        m_ClassToClassID.push_back(std::make_pair(builtin.systemBoolean, static_cast<int>(kPseudoClassIDBoolean)));
    if (builtin.systemSingle != nullptr)
        m_ClassToClassID.push_back(std::make_pair(builtin.systemSingle, static_cast<int>(kPseudoClassIDSingle)));
    if (ScriptingClassPtr collision = FindEngineClass("Collision", nullptr))
        m_ClassToClassID.push_back(std::make_pair(collision, static_cast<int>(kPseudoClassIDCollision)));
    if (ScriptingClassPtr collision2D = FindEngineClass("Collision2D", nullptr))
        m_ClassToClassID.push_back(std::make_pair(collision2D, static_cast<int>(kPseudoClassIDCollision2D)));

    std::stable_sort(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                     [](const std::pair<ScriptingClassPtr, int>& a, const std::pair<ScriptingClassPtr, int>& b) { return std::less<ScriptingClassPtr>()(a.first, b.first); });
    auto last = std::unique(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                            [](const std::pair<ScriptingClassPtr, int>& a, const std::pair<ScriptingClassPtr, int>& b) { return a.first == b.first; });
    m_ClassToClassID.resize_uninitialized(static_cast<size_t>(last - m_ClassToClassID.begin()));
}

void InstallScriptingWrapperHooks()
{
    ScriptingWrapperHooks hooks;
    hooks.createStrongHandle = &CreateStrongHandle;
    hooks.freeHandle = &FreeHandle;
    hooks.setWrapperInstanceID = &SetWrapperInstanceID;
    hooks.clearWrapperNativePointer = &ClearWrapperNativePointer;
    SetScriptingWrapperHooks(hooks);
}

ScriptingObject BindManagedWrapper(ScriptingObject managed, Object* object)
{
    ObjectMapAutoLock lock;
    if (ScriptingObjectPtr existing = object->GetCachedScriptingObject())
        return static_cast<ScriptingObject>(existing);
    ScriptingObjectSetCachedPtr(managed, object);
    ScriptingObjectSetInstanceID(managed, object->GetInstanceID());
    object->SetCachedScriptingObject(managed);
    return managed;
}

ScriptingObject GetManagedWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    {
        ObjectMapAutoLock lock;
        if (ScriptingObjectPtr existing = object->GetCachedScriptingObject())
            return static_cast<ScriptingObject>(existing);
    }
    if (object->GetClassID() == kClassID_MonoBehaviour)
        return nullptr;
    ScriptingObject managed = ScriptingObjectNewForClassID(object->GetClassID());
    if (managed == nullptr)
        return nullptr;
    return BindManagedWrapper(managed, object);
}

ScriptingObject InstanceIDToManagedWrapper(InstanceID id)
{
    if (id == 0)
        return nullptr;
    Object* object = IDToPointer(id);
    if (object == nullptr)
        object = FindOrLoadObject(id);
    return GetManagedWrapper(object);
}

ScriptingObject InstanceIDToManagedWrapperOnLoadingThread(InstanceID id)
{
    if (id == 0)
        return nullptr;
    Object* object = FindObjectIncludingThreadLoaded(id, 1);
    if (object == nullptr)
        if (PersistentManager* manager = GetPersistentManager())
            object = manager->LoadObjectOnLoadingThread(id);
    return GetManagedWrapper(object);
}

ScriptingThreadPtr AttachScriptingThread(ScriptingDomainPtr domain)
{
    Mutex::AutoLock lock(AttachMutex());
    ThreadId self = CurrentThread::GetID();
    for (AttachedThread& entry : s_AttachedThreads)
    {
        if (entry.count > 0 && entry.thread == self)
        {
            ++entry.count;
            return entry.handle;
        }
    }
    for (AttachedThread& entry : s_AttachedThreads)
    {
        if (entry.count == 0)
        {
            entry.thread = self;
            entry.attachedHere = ScriptingThreadIsAttached() == nullptr;
            entry.handle = ScriptingThreadAttach(domain);
            entry.count = 1;
            return entry.handle;
        }
    }
    return nullptr;
}

bool DetachScriptingThread()
{
    Mutex::AutoLock lock(AttachMutex());
    ThreadId self = CurrentThread::GetID();
    for (AttachedThread& entry : s_AttachedThreads)
    {
        if (entry.count > 0 && entry.thread == self)
        {
            if (--entry.count == 0)
            {
                if (entry.attachedHere)
                    ScriptingThreadDetach(entry.handle);
                entry.handle = nullptr;
            }
            return true;
        }
    }
    return false;
}

int GetClassIDForScriptingType(ScriptingClassPtr klass)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (klass == nullptr || common.object == nullptr)
        return -1;
    auto derives = [](ScriptingClassPtr a, ScriptingClassPtr b) { return b != nullptr && ScriptingClassIsSubclassOf(a, b); };
    for (ScriptingClassPtr walk = klass; walk != nullptr && derives(walk, common.object); walk = ScriptingClassGetParent(walk))
    {
        // ScriptableObject has no native class of its own: its objects are script components.
        const char* name = walk == common.scriptableObject ? "MonoBehaviour" : ScriptingClassGetName(walk);
        const int classID = StringToClassID(name);
        if (classID < 0)
            continue;
        const bool scriptClass = derives(walk, common.monoBehaviour) || derives(walk, common.scriptableObject);
        if (scriptClass == IsDerivedFromClassID(classID, kClassID_MonoBehaviour))
            return classID;
    }
    return -1;
}
