#include "Runtime/Mono/MonoScriptCache.h"
#include <cstring>
#include <mutex>
#include "Runtime/Foundation/Hash/MurmurHash.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferCommandTable.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"

namespace
{
    const char* const kSourceFile = "Runtime/Mono/MonoScriptCache";
    const char* const kEngineAssemblyName = "VexelEngine.dll";
    const int32_t kScriptErrorLogMode = 2052;
    const uint32_t kScriptCacheKeySeed = 0xd00dd00du;

    ScriptMessageTable s_MessageTable = {
        {"Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject", "OnEnable", "OnDisable",
         "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos", "OnGUI", "OnValidate", "OnSerializeNetworkView",
         "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead", "OnDidApplyAnimationProperties", nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         &CheckOnRenderImageSignature, nullptr, nullptr, nullptr, &CheckOnSerializeNetworkViewSignature,
         &CheckOnNetworkInstantiateSignature, nullptr, &CheckOnAudioFilterReadSignature, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr}};

    std::atomic<RPCMethodHook> s_RPCHook{nullptr};

    // The registry: every shared cache under its key. Reached from the main thread and from the
    // loading thread (script assets woken there), so every access holds the mutex.
    std::mutex s_RegistryMutex;
    dynamic_array<MonoScriptCache*>& Registry()
    {
        static dynamic_array<MonoScriptCache*> registry(kMemScriptManager);
        return registry;
    }

    // Registry mutex held.
    size_t FindEntry(uint32_t hash, const EngineString& key)
    {
        dynamic_array<MonoScriptCache*>& registry = Registry();
        for (size_t i = 0; i < registry.size(); ++i)
            if (registry[i]->keyHash == hash && registry[i]->key == key)
                return i;
        return registry.size();
    }

    void RemoveEntry(size_t index)
    {
        dynamic_array<MonoScriptCache*>& registry = Registry();
        registry[index] = registry[registry.size() - 1];
        registry.pop_back();
    }

    void FreeCache(MonoScriptCache* cache)
    {
        VEXEL_DELETE(cache, kMemScriptManager);
    }

    void LogScriptError(const EngineString& text, Object* behaviour)
    {
        // The script manager's instance id is the identifier (0 before the manager exists).
        const MonoManager* manager = GetMonoManagerPtr();
        EmitLogMessage(text.c_str(), 0, kSourceFile, 0, kScriptErrorLogMode, behaviour != nullptr ? behaviour->GetInstanceID() : 0,
                       manager != nullptr ? manager->GetInstanceID() : 0, 0);
    }

    const char* ClassNameOrEmpty(ScriptingClassPtr klass)
    {
        return klass != nullptr && ScriptingClassGetName(klass) != nullptr ? ScriptingClassGetName(klass) : "";
    }

    // The first instance method of that name, most derived class first, up to and including
    // VexelEngine.Object; inside a class the first declared.
    ScriptingMethodPtr FindMessageMethod(ScriptingClassPtr klass, const char* name)
    {
        ScriptingClassPtr engineObject = GetCommonScriptingClasses().object;
        for (ScriptingClassPtr c = klass; c != nullptr; c = ScriptingClassGetParent(c))
        {
            EnsureClassLayout(c);
            for (int32_t i = 0; i < c->methodCount; ++i)
            {
                ScriptingMethodPtr method = c->methods[i];
                if (method->name != nullptr && std::strcmp(method->name, name) == 0 && ScriptingMethodIsInstance(method))
                    return method;
            }
            if (c == engineObject)
                break;
        }
        return nullptr;
    }

    void ReportRPCMethods(ScriptingClassPtr klass, RPCMethodHook hook, ScriptingClassPtr rpcAttribute)
    {
        ScriptingClassPtr engineObject = GetCommonScriptingClasses().object;
        for (ScriptingClassPtr c = klass; c != nullptr; c = ScriptingClassGetParent(c))
        {
            EnsureClassLayout(c);
            for (int32_t i = 0; i < c->methodCount; ++i)
                if (ScriptingMethodIsInstance(c->methods[i]) && ScriptingMethodHasAttribute(c->methods[i], rpcAttribute))
                    hook(c->methods[i]->name);
            if (c == engineObject)
                break;
        }
    }

    void AppendNestedName(EngineString& out, ScriptingClassPtr klass)
    {
        // Class records of the runtime carry no enclosing class; a nested class's record name
        // is taken as it stands.
        out += ClassNameOrEmpty(klass);
    }

    // The type a message's parameter has to be, for its error text.
    EngineString ExpectedParameterTypeName(const MessageIdentifier& message)
    {
        if (message.scriptParameterName != nullptr)
            return EngineString(message.scriptParameterName);
        const BuiltinScriptingClasses& builtin = GetBuiltinScriptingClasses();
        switch (message.parameterType)
        {
            case kPseudoClassIDInt32: return ClassNameOrEmpty(builtin.systemInt32);
            case kPseudoClassIDBoolean: return ClassNameOrEmpty(builtin.systemBoolean);
            case kPseudoClassIDSingle: return ClassNameOrEmpty(builtin.systemSingle);
            case kPseudoClassIDCollision: return EngineString("Collision");
            case kPseudoClassIDCollision2D: return EngineString("Collision2D");
            default: break;
        }
        const char* name = message.parameterType > 0 && message.parameterType < kPseudoClassIDInt32 ? ClassIDToString(message.parameterType) : nullptr;
        return name != nullptr && name[0] != '\0' ? EngineString(name) : EngineString(FormatString("%d", message.parameterType).c_str());
    }

    // Whether a method found for an engine message may receive it; a mismatch is reported.
    bool AcceptsEngineMessage(ScriptingMethodPtr method, const MessageIdentifier& message, Object* behaviour)
    {
        const int32_t parameterCount = ScriptingMethodGetParamCount(method);
        if (parameterCount == 0)
            return true;
        const EngineString head = EngineString("Script error: ") + message.name + "\n";
        if (parameterCount >= 2)
        {
            LogScriptError(head + "The message must have 0 or 1 parameters.\nThe message will be ignored.", behaviour);
            return false;
        }
        const int type = message.parameterType;
        if (type == 0)
        {
            LogScriptError(head + "The message may not have any parameters.\nThe message will be ignored.", behaviour);
            return false;
        }
        ScriptingClassPtr parameter = ScriptingMethodGetParamClass(method, 0);
        if (parameter != nullptr)
        {
            if (message.scriptParameterName != nullptr &&
                parameter == FindScriptingClassOptional(kEngineAssemblyName, "VexelEngine", message.scriptParameterName))
                return true;
            if (parameter == GetBuiltinScriptingClasses().systemObject || type == kMessageParamAnyObject)
                return true;
            // A value-type code is the script manager's code of the parameter's class; a native
            // class id is met by the native class the parameter's managed type stands for.
            if (type >= kPseudoClassIDInt32 && GetScriptingManager().ScriptingClassToClassID(parameter) == type)
                return true;
            const int nativeID = type < kPseudoClassIDInt32 ? GetClassIDForScriptingType(parameter) : -1;
            if (nativeID >= 0 && IsDerivedFromClassID(nativeID, type))
                return true;
        }
        LogScriptError(head + "This message parameter has to be of type: " + ExpectedParameterTypeName(message) + "\nThe message will be ignored.",
                       behaviour);
        return false;
    }

    // The engine's messages sent to scripts fill the slots after the message table's, by message index.
    void FillEngineMessageSlots(MonoScriptCache& cache, ScriptingClassPtr klass, Object* behaviour)
    {
        const int count = GetMessageCount();
        for (int index = 0; index < count; ++index)
        {
            const MessageIdentifier& message = GetMessageByID(index);
            if ((message.options & MessageIdentifier::kSendToScripts) == 0 || message.name == nullptr)
                continue;
            ScriptingMethodPtr method = FindMessageMethod(klass, message.name);
            if (method != nullptr && AcceptsEngineMessage(method, message, behaviour))
                cache.methods[size_t(kScriptMessageCacheSlots + index)] = method;
        }
    }

    // Registry mutex held.
    MonoScriptCache* FindOrBuildLocked(ScriptingClassPtr klass, Object* behaviour)
    {
        EngineString key = klass != nullptr ? MakeScriptCacheKey(klass) : EngineString("ClassNotFound");
        uint32_t hash = HashScriptCacheKey(key);
        size_t index = FindEntry(hash, key);
        if (index != Registry().size())
            return Registry()[index];
        MonoScriptCache* cache = BuildMonoScriptCache(key, klass, behaviour);
        // The first reference is the registry's.
        Registry().push_back(cache);
        return cache;
    }
}

MonoScriptCache::MonoScriptCache() : methods(kMemDynamicArray) {}

MonoScriptCache::~MonoScriptCache()
{
    // Only the last holder frees a cache, so no transfer can still be running its commands.
    DestroyScriptTransferCommandTable(transferCommands.exchange(nullptr, std::memory_order_acq_rel));
}

void MonoScriptCache::Retain()
{
    refCount.fetch_add(1, std::memory_order_seq_cst);
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    if (FindEntry(keyHash, key) == Registry().size())
        Registry().push_back(this);
}

void MonoScriptCache::Release()
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    if (refCount.fetch_sub(1, std::memory_order_seq_cst) - 1 <= 0)
    {
        size_t index = FindEntry(keyHash, key);
        if (index != Registry().size() && Registry()[index] == this)
            RemoveEntry(index);
        FreeCache(this);
        return;
    }
    size_t index = FindEntry(keyHash, key);
    if (index == Registry().size() || Registry()[index] != this)
        return;
    if (GetRefCount() <= 1)
    {
        // Only the registry holds it now.
        RemoveEntry(index);
        if (refCount.fetch_sub(1, std::memory_order_seq_cst) - 1 <= 0)
            FreeCache(this);
    }
}

const ScriptMessageTable& GetScriptMessageTable()
{
    return s_MessageTable;
}

void SetScriptMessageEntry(int index, ScriptMessageChecker checker, const char* name)
{
    if (index < 0 || index >= kScriptMessageCount)
    {
        ErrorString(FormatString("Script message entry %d is out of range (0 to %d)", index, kScriptMessageCount - 1).c_str());
        return;
    }
    s_MessageTable.names[index] = name;
    s_MessageTable.checkers[index] = checker;
}

void SetRPCMethodHook(RPCMethodHook hook)
{
    s_RPCHook.store(hook, std::memory_order_release);
}

EngineString MakeScriptCacheKey(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return EngineString("ClassNotFound");
    EngineString key = ScriptingClassGetAssemblyName(klass);
    key += ':';
    const char* namespaze = ScriptingClassGetNamespace(klass);
    key += namespaze != nullptr ? namespaze : "";
    key += ':';
    AppendNestedName(key, klass);
    return key;
}

uint32_t HashScriptCacheKey(const EngineString& key)
{
    return MurmurHash2A(key.data(), static_cast<uint32_t>(key.size()), kScriptCacheKeySeed);
}

bool IsValidScriptType(int scriptType)
{
    return scriptType == kScriptTypeMonoBehaviourDerived || scriptType == kScriptTypeScriptableObjectDerived ||
           scriptType == kScriptTypeEditorScriptableObjectDerived;
}

EngineString FormatScriptTypeError(int scriptType, const char* className)
{
    const char* name = className != nullptr && className[0] != '\0' ? className : "Unknown";
    const char* format = nullptr;
    switch (scriptType)
    {
        case kScriptTypeNotInitialized: format = "The class named '%s' is not yet initialized!"; break;
        case kScriptTypeNothingDerived: format = "The class named '%s' is not derived from MonoBehaviour or ScriptableObject!"; break;
        case kScriptTypeClassNotFound: format = "The class named '%s' does not exist!"; break;
        case kScriptTypeClassIsAbstract: format = "The class named '%s' is abstract. The script class can't be abstract!"; break;
        case kScriptTypeClassIsInterface: format = "The class named '%s' is an interface. The script can't be an interface!"; break;
        case kScriptTypeClassIsGeneric: format = "The class named '%s' is generic. Generic MonoBehaviours are not supported!"; break;
        case kScriptTypeScriptMissing: return EngineString("The referenced script on this Behaviour is missing!");
        default: return EngineString();
    }
    return EngineString(FormatString(format, name).c_str());
}

MonoScriptCache* BuildMonoScriptCache(const EngineString& key, ScriptingClassPtr klass, Object* behaviour)
{
    MonoScriptCache* cache = VEXEL_NEW(MonoScriptCache, kMemScriptManager);
    cache->klass = klass;
    cache->key = key;
    cache->keyHash = HashScriptCacheKey(key);

    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (klass == nullptr)
        cache->scriptType = kScriptTypeScriptMissing;
    else if (ScriptingClassIsAbstract(klass))
        cache->scriptType = kScriptTypeClassIsAbstract;
    else if (ScriptingClassIsGenericDefinition(klass) || ScriptingClassIsGenericInstance(klass))
        cache->scriptType = kScriptTypeClassIsGeneric;
    else if (common.monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, common.monoBehaviour))
        cache->scriptType = kScriptTypeMonoBehaviourDerived;
    else if (common.scriptableObject != nullptr && ScriptingClassIsSubclassOf(klass, common.scriptableObject))
        cache->scriptType = kScriptTypeScriptableObjectDerived;
    else
        cache->scriptType = kScriptTypeNothingDerived;
    if (cache->scriptType < 0)
        return cache;

    // The table's slots, then one per numbered engine message.
    cache->methods.resize_initialized(size_t(kScriptMessageCacheSlots + GetMessageCount()), nullptr);

    const char* className = ClassNameOrEmpty(klass);
    ScriptingClassPtr iEnumerator = GetBuiltinScriptingClasses().iEnumerator;
    for (int i = 0; i < kScriptMessageCacheSlots; ++i)
    {
        const char* name = s_MessageTable.names[i];
        if (name == nullptr)
            continue;
        ScriptingMethodPtr method = FindMessageMethod(klass, name);
        if (method == nullptr)
            continue;
        if (ScriptMessageChecker checker = s_MessageTable.checkers[i])
        {
            cache->methods[i] = checker(method, klass, behaviour);
            continue;
        }
        if (ScriptingMethodGetParamCount(method) != 0)
        {
            LogScriptError(EngineString("Script error (") + className + "): " + name + "() can not take parameters.", behaviour);
            continue;
        }
        if (iEnumerator != nullptr && ScriptingMethodGetReturnClass(method) == iEnumerator)
        {
            if (i == kScriptMessageStartCoroutine || i == kScriptMessageMainCoroutine)
                cache->methods[i] = method;
            else if (i != 4 && i != 5)
                LogScriptError(EngineString("Script error (") + className + "): " + name + "() can not be a coroutine.", behaviour);
            continue;
        }
        cache->methods[i] = method;
    }

    FillEngineMessageSlots(*cache, klass, behaviour);

    RPCMethodHook hook = s_RPCHook.load(std::memory_order_acquire);
    if (hook != nullptr && common.rPC != nullptr)
        ReportRPCMethods(klass, hook, common.rPC);

    cache->isStateMachineBehaviour = common.stateMachineBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, common.stateMachineBehaviour);
    cache->sharedBetweenAnimators = common.sharedBetweenAnimatorsAttribute != nullptr &&
                                    ScriptingClassHasAttribute(klass, common.sharedBetweenAnimatorsAttribute);
    return cache;
}

MonoScriptCache* FindOrBuildMonoScriptCache(ScriptingClassPtr klass, bool isEditorScript, Object* behaviour)
{
    (void)isEditorScript;
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    return FindOrBuildLocked(klass, behaviour);
}

MonoScriptCache* AcquireMonoScriptCache(ScriptingClassPtr klass, bool isEditorScript, Object* behaviour)
{
    (void)isEditorScript;
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    MonoScriptCache* cache = FindOrBuildLocked(klass, behaviour);
    // Already in the registry: the holder's reference only.
    cache->refCount.fetch_add(1, std::memory_order_seq_cst);
    return cache;
}

MonoScriptCache* FindRegisteredMonoScriptCache(const EngineString& key)
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    size_t index = FindEntry(HashScriptCacheKey(key), key);
    return index != Registry().size() ? Registry()[index] : nullptr;
}

bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, ScriptingClassPtr const* expected,
                           int expectedCount, Object* behaviour)
{
    const char* className = ClassNameOrEmpty(scriptClass);
    const char* methodName = method != nullptr && method->name != nullptr ? method->name : "";
    EngineString prefix = FormatString("Script error(%s): %s.\n", className, methodName).c_str();
    if (method == nullptr || ScriptingMethodGetParamCount(method) != expectedCount)
    {
        EngineString countPrefix = FormatString("Script error (%s): %s.\n", className, methodName).c_str();
        LogScriptError(FormatString("%sThe function must have exactly %i parameters.\n%s", countPrefix.c_str(), expectedCount,
                                    "The function will be ignored.").c_str(),
                       behaviour);
        return false;
    }
    ScriptingClassPtr systemObject = GetBuiltinScriptingClasses().systemObject;
    for (int i = 0; i < expectedCount; ++i)
    {
        ScriptingClassPtr parameter = ScriptingMethodGetParamClass(method, i);
        bool accepted = parameter != nullptr && (parameter == systemObject || (expected[i] != nullptr && ScriptingClassIsSubclassOf(expected[i], parameter)));
        if (accepted)
            continue;
        EngineString text = prefix + "The function parameters have to be of type: ";
        for (int j = 0; j < expectedCount; ++j)
        {
            if (j != 0)
                text += " and ";
            text += ClassNameOrEmpty(expected[j]);
        }
        text += ".\nThe function will be ignored.";
        LogScriptError(text, behaviour);
        return false;
    }
    return true;
}

bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, ScriptingClassPtr a, ScriptingClassPtr b,
                           Object* behaviour)
{
    ScriptingClassPtr expected[] = {a, b};
    return CheckMessageSignature(method, scriptClass, expected, 2, behaviour);
}

bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, ScriptingClassPtr a, ScriptingClassPtr b,
                           ScriptingClassPtr c, Object* behaviour)
{
    ScriptingClassPtr expected[] = {a, b, c};
    return CheckMessageSignature(method, scriptClass, expected, 3, behaviour);
}

bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, ScriptingClassPtr a, ScriptingClassPtr b,
                           ScriptingClassPtr c, ScriptingClassPtr d, Object* behaviour)
{
    ScriptingClassPtr expected[] = {a, b, c, d};
    return CheckMessageSignature(method, scriptClass, expected, 4, behaviour);
}

ScriptingMethodPtr CheckOnRenderImageSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour)
{
    ScriptingClassPtr renderTexture = GetCommonScriptingClasses().renderTexture;
    return CheckMessageSignature(method, scriptClass, renderTexture, renderTexture, behaviour) ? method : nullptr;
}

ScriptingMethodPtr CheckOnSerializeNetworkViewSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (method != nullptr && ScriptingMethodGetParamCount(method) == 1)
    {
        ScriptingClassPtr expected[] = {common.bitStream};
        return CheckMessageSignature(method, scriptClass, expected, 1, behaviour) ? method : nullptr;
    }
    return CheckMessageSignature(method, scriptClass, common.bitStream, common.networkMessageInfo, behaviour) ? method : nullptr;
}

ScriptingMethodPtr CheckOnNetworkInstantiateSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour)
{
    ScriptingClassPtr expected[] = {GetCommonScriptingClasses().networkMessageInfo};
    return CheckMessageSignature(method, scriptClass, expected, 1, behaviour) ? method : nullptr;
}

ScriptingMethodPtr CheckOnAudioFilterReadSignature(ScriptingMethodPtr method, ScriptingClassPtr scriptClass, Object* behaviour)
{
    const BuiltinScriptingClasses& builtin = GetBuiltinScriptingClasses();
    return CheckMessageSignature(method, scriptClass, builtin.floatArray, builtin.systemInt32, behaviour) ? method : nullptr;
}
