// One record per script class with everything the engine needs to call into it: the managed
// class, its script type and one method slot per message. Caches are shared through a registry
// keyed by the class's key text and are reference counted.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Strings/EngineString.h"

class Object;
struct ScriptTransferCommandTable;
// Opaque here: the managed class and method the scripting bridge (ScriptingAPI/ScriptingBridge.h)
// names by these pointers.
struct ManagedClassRecord;
struct MethodRecord;
typedef ManagedClassRecord* ScriptingClassPtr;
typedef const MethodRecord* ScriptingMethodPtr;

// Script type codes.
enum
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeEditorScriptableObjectDerived = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeNothingDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeScriptMissing = -7
};

// Slots of the message table the cache fills (the last table entry stays empty).
enum
{
    kScriptMessageCount = 29,
    kScriptMessageCacheSlots = 28,
    kScriptMessageStartCoroutine = 10,
    kScriptMessageMainCoroutine = 11
};

struct MonoScriptCache
{
    std::atomic<int32_t> refCount{1};
    ScriptingClassPtr klass = nullptr;
    dynamic_array<ScriptingMethodPtr> methods;
    int32_t scriptType = kScriptTypeNotInitialized;
    uint32_t keyHash = 0;
    // The full key text: caches whose keys hash alike are still told apart.
    EngineString key;
    bool isStateMachineBehaviour = false;
    bool sharedBetweenAnimators = false;
    // The class's script field transfer commands: null until the first transfer builds them,
    // published once by compare-and-swap, then only read; freed with the cache.
    mutable std::atomic<ScriptTransferCommandTable*> transferCommands{nullptr};

    MonoScriptCache();
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;
    // Adds one reference; enters the cache in the registry when it has none for this key.
    void Retain();
    // Removes one reference; the last holder's release also drops the registry's and frees it.
    void Release();
    int32_t GetRefCount() const { return refCount.load(std::memory_order_acquire); }
};

// Checks one message method; answers the method or null when the signature does not match.
typedef ScriptingMethodPtr (*ScriptMessageChecker)(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour);

struct ScriptMessageTable
{
    const char* names[kScriptMessageCount];
    ScriptMessageChecker checkers[kScriptMessageCount];
};
const ScriptMessageTable& GetScriptMessageTable();
// Written only at module start-up, before scripts are loaded. Out-of-range indices are logged.
void SetScriptMessageEntry(int index, ScriptMessageChecker checker, const char* name);

// Called with every instance method that carries the RPC attribute while a cache is built.
typedef void (*RPCMethodHook)(const char* methodName);
void SetRPCMethodHook(RPCMethodHook hook);

// "assembly:namespace:class", nested classes prefixed by their enclosing classes and "+".
EngineString MakeScriptCacheKey(ScriptingClassPtr klass);
// MurmurHash2A of the key text, seed 0xd00dd00d.
uint32_t HashScriptCacheKey(const EngineString& key);
bool IsValidScriptType(int scriptType);
EngineString FormatScriptTypeError(int scriptType, const char* className);

// A new cache with reference count 1, not entered in the registry.
MonoScriptCache* BuildMonoScriptCache(const EngineString& key, ScriptingClassPtr klass, Object* behaviour);
// The registered cache of the class's key, or a new one entered in the registry; not retained
// for the caller, who retains it next.
MonoScriptCache* FindOrBuildMonoScriptCache(ScriptingClassPtr klass, bool isEditorScript, Object* behaviour);
// FindOrBuildMonoScriptCache and Retain as one step under the registry lock, so that another
// thread's release cannot free the cache in between.
MonoScriptCache* AcquireMonoScriptCache(ScriptingClassPtr klass, bool isEditorScript, Object* behaviour);
// The registered cache for a key text (null when none); for inspection.
MonoScriptCache* FindRegisteredMonoScriptCache(const EngineString& key);

bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, ScriptingClassPtr const* expected,
                           int expectedCount, Object* behaviour);
bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, ScriptingClassPtr a, ScriptingClassPtr b,
                           Object* behaviour);
bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, ScriptingClassPtr a, ScriptingClassPtr b,
                           ScriptingClassPtr c, Object* behaviour);
bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, ScriptingClassPtr a, ScriptingClassPtr b,
                           ScriptingClassPtr c, ScriptingClassPtr d, Object* behaviour);
ScriptingMethodPtr CheckOnRenderImageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour);
ScriptingMethodPtr CheckOnSerializeNetworkViewSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour);
ScriptingMethodPtr CheckOnNetworkInstantiateSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour);
ScriptingMethodPtr CheckOnAudioFilterReadSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour);
