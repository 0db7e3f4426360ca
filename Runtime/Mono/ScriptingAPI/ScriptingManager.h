// Connects the native class registry with the managed classes of the script API: the set of
// loaded scripts, the class-id table of wrapper classes, the reverse map, managed wrappers bound
// to engine objects, and the table of threads attached to the runtime.
#pragma once
#include <set>
#include <utility>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Managers/GameManager.h"

class Object;

// Class ids of managed types that are not engine classes.
enum
{
    kPseudoClassIDInt32 = 100000,
    kPseudoClassIDBoolean = 100001,
    kPseudoClassIDSingle = 100002,
    kPseudoClassIDCollision = 100004,
    kPseudoClassIDCollision2D = 100007
};

// Instance ids of the loaded MonoScript assets (the same type as MonoScript.h's).
typedef std::set<InstanceID, std::less<InstanceID>, StlLabelAllocator<InstanceID, kMemScriptManager>> MonoScriptSet;

// The scripting part of the script manager (MonoManager, the registered class); not registered
// itself. A stand-alone instance serves GetScriptingManager until a MonoManager is in its slot.
class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // Filled by MonoScript::Init; searched by FindMonoScriptByClass/ByClassName.
    MonoScriptSet& GetMonoScripts() { return m_Scripts; }
    const MonoScriptSet& GetMonoScripts() const { return m_Scripts; }

    // The wrapper class of a registered class id (null outside the table or when none).
    ScriptingClassPtr ClassIDToScriptingClass(int classID) const;
    // Exact matches and the pseudo ids; -1 when the class has none.
    int ScriptingClassToClassID(ScriptingClassPtr klass) const;
    ScriptingObject CreateInstance(ScriptingClassPtr klass) const;
    // Rebuilt after each domain load, after the built-in classes.
    virtual void RebuildClassIDToScriptingClass();

protected:
    MonoScriptSet m_Scripts;

private:
    dynamic_array<ScriptingClassPtr> m_ClassIDToClass;
    dynamic_array<std::pair<ScriptingClassPtr, int>> m_ClassToClassID;
};

// The MonoManager in manager slot 5; before one is there (start-up, tools, tests without global
// managers) a process-wide stand-alone instance, whose tables stay its own.
ScriptingManager& GetScriptingManager();

// Installs the object core's wrapper hooks (strong handles, clearing the wrapper's fields).
void InstallScriptingWrapperHooks();

// The object's managed wrapper, made and bound on first request (null for script components,
// whose wrapper is their script instance, and for classes without a wrapper class).
ScriptingObject GetManagedWrapper(Object* object);
// Under the object-map lock: an object that already has a wrapper keeps it and that one is
// returned; otherwise the given wrapper is bound to the object and returned.
ScriptingObject BindManagedWrapper(ScriptingObject managed, Object* object);
// Finds the object, or loads it from its file, and answers its wrapper; null for id 0.
ScriptingObject InstanceIDToManagedWrapper(InstanceID id);
// The same while transferring on the loading thread: an object in memory, or one produced by the
// threaded-load path of the persistent manager (a placeholder that the batch reads before it ends),
// never loaded and woken off the main thread. Null for id 0.
ScriptingObject InstanceIDToManagedWrapperOnLoadingThread(InstanceID id);

// The native class id that stands for a managed engine type, walking from the class toward its
// bases: a script class (derived from MonoBehaviour or ScriptableObject) maps only to a class
// derived from MonoBehaviour, an engine class only to a class that is not. -1 for a class outside
// the managed Object hierarchy or without an accepted id.
int GetClassIDForScriptingType(ScriptingClassPtr klass);

// At most four threads other than those the runtime attached itself; a fifth gets null.
enum { kMaxAttachedScriptingThreads = 4 };
ScriptingThreadPtr AttachScriptingThread(ScriptingDomainPtr domain);
bool DetachScriptingThread();
