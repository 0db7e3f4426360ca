// The entry of script field serialization for one transfer backend: TransferScriptInstance<T>
// replays the class's cached command list (or a list built for this call) over one instance.
// Each backend plugs its commands in with one RegisterScriptTransferCommands<T> call, which also
// hooks the backend into MonoBehaviour's transfer; a backend that has not registered transfers
// no script fields.
#pragma once
#include <type_traits>
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferCommandTable.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Serialization/Transfer/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"

// The key of each backend and which serialization callbacks its transfers call.
template<class T> struct ScriptTransferBackendTraits;

template<> struct ScriptTransferBackendTraits<StreamedDataReader>
{
    static constexpr ScriptTransferBackendKey kKey = {kScriptTransferStreamedDataReader, 0};
    static constexpr bool kValidatesBeforeFilling = true;
    static bool CallsBeforeSerialize(const StreamedDataReader&) { return false; }
    static bool CallsAfterDeserialize(const StreamedDataReader&) { return true; }
};
template<> struct ScriptTransferBackendTraits<SwappedStreamedDataReader>
{
    static constexpr ScriptTransferBackendKey kKey = {kScriptTransferSwappedStreamedDataReader, 0};
    static constexpr bool kValidatesBeforeFilling = true;
    static bool CallsBeforeSerialize(const SwappedStreamedDataReader&) { return false; }
    static bool CallsAfterDeserialize(const SwappedStreamedDataReader&) { return true; }
};
template<> struct ScriptTransferBackendTraits<StreamedDataWriter>
{
    static constexpr ScriptTransferBackendKey kKey = {kScriptTransferStreamedDataWriter, 0};
    static bool CallsBeforeSerialize(const StreamedDataWriter&) { return true; }
    static bool CallsAfterDeserialize(const StreamedDataWriter&) { return false; }
};
template<> struct ScriptTransferBackendTraits<TypeTreeMatchReader>
{
    static constexpr ScriptTransferBackendKey kKey = {kScriptTransferTypeTreeMatchReader, 0};
    static bool CallsBeforeSerialize(const TypeTreeMatchReader&) { return false; }
    static bool CallsAfterDeserialize(const TypeTreeMatchReader&) { return true; }
};
template<> struct ScriptTransferBackendTraits<TypeTreeBuilder>
{
    static constexpr ScriptTransferBackendKey kKey = {kScriptTransferTypeTreeBuilder, 0};
    static bool CallsBeforeSerialize(const TypeTreeBuilder&) { return false; }
    static bool CallsAfterDeserialize(const TypeTreeBuilder&) { return false; }
};
template<> struct ScriptTransferBackendTraits<PPtrRemapper>
{
    static constexpr ScriptTransferBackendKey kKey = {kScriptTransferPPtrRemapper, 1};
    static bool CallsBeforeSerialize(const PPtrRemapper&) { return true; }
    // Only a remapper that stores the ids back (cloning) has changed the instance.
    static bool CallsAfterDeserialize(const PPtrRemapper& remapper) { return remapper.IsWritingBackIDs(); }
};

// The callback command of backend T: calls the recorded method on the run state's instance
// when T calls that callback; an exception is logged and the run goes on.
template<class T>
void ScriptSerializationCallbackCommand(const ScriptTransferCommandData* data, ScriptTransferRunState* state)
{
    const T& transfer = *static_cast<const T*>(state->backend);
    const ScriptTransferCallbackRecord& callback = data->callback;
    const bool call = callback.isBeforeSerialize ? ScriptTransferBackendTraits<T>::CallsBeforeSerialize(transfer)
                                                 : callback.isAfterDeserialize != 0 && ScriptTransferBackendTraits<T>::CallsAfterDeserialize(transfer);
    if (!call || state->instance == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(callback.method);
    invocation.object = static_cast<ScriptingObject>(state->instance);
    invocation.Invoke();
}

// Whether backend T first walks the data without an instance, so that data it must refuse
// (truncated, or with a count beyond its bytes) leaves the instance untouched.
template<class T>
constexpr bool ScriptTransferValidatesBeforeFilling()
{
    if constexpr (requires { ScriptTransferBackendTraits<T>::kValidatesBeforeFilling; })
        return ScriptTransferBackendTraits<T>::kValidatesBeforeFilling;
    else
        return false;
}

// Transfers the serialized fields of one script instance with backend T. The streamed readers
// read the fields twice: once over no instance, which only consumes the bytes, and, when that
// found every byte where it should be, again from the same position into the instance. Refused
// data has been reported by the reader and leaves the instance as it was.
template<class T>
void TransferScriptInstance(T& transfer, ScriptingObject instance, ScriptingClassPtr klass, const MonoScriptCache* cache)
{
    const ScriptTransferBackendKey key = ScriptTransferBackendTraits<T>::kKey;
    uint8_t reported = 0;
    const ScriptTransferCommandList* list = ScriptCache::GetTransferCommands(cache, key, &reported);
    // No cache, or a key without table entry (the swapped reader): a list for this call only.
    ScriptTransferCommandList own;
    if (list == nullptr)
    {
        if (const ScriptTransferBackendFunctions* functions = GetScriptTransferBackendFunctions(key.kind))
            BuildScriptTransferCommands(ScriptTransferBuildContext{klass, klass, &GetCommonScriptingClasses(), 0, key, functions}, own, false);
        list = &own;
    }
    ScriptTransferRunState root = {};
    root.isObject = 1;
    root.klass = klass;
    if constexpr (ScriptTransferValidatesBeforeFilling<T>())
    {
        // A reader without data source has nothing to validate.
        if (!list->Empty() && transfer.GetCache().GetCacher() != nullptr)
        {
            if (transfer.IsOutOfBounds())
                return;
            const size_t start = transfer.GetCache().GetPosition();
            RunScriptTransferCommands(*list, &transfer, root);
            if (transfer.IsOutOfBounds())
                return;
            transfer.GetCache().SetPosition(start);
        }
    }
    root.instance = instance;
    if constexpr (std::is_same_v<T, TypeTreeMatchReader>)
    {
        // Fields stored under a former name are found through the renames of the script's class.
        const char* previous = transfer.SetOpenNodeRenameType(klass != nullptr ? ScriptingClassGetName(klass) : nullptr);
        RunScriptTransferCommands(*list, &transfer, root);
        transfer.SetOpenNodeRenameType(previous);
    }
    else
        RunScriptTransferCommands(*list, &transfer, root);
}

// Registers backend T's commands (the callback command is T's own and is filled in here) and
// hooks T into MonoBehaviour's transfer; null unregisters and unhooks. The functions are copied.
// Start-up only, before the first transfer of script fields: tables built earlier keep what
// they were built with.
template<class T>
void RegisterScriptTransferCommands(const ScriptTransferBackendFunctions* functions)
{
    static ScriptTransferBackendFunctions s_Registered;
    const uint8_t kind = ScriptTransferBackendTraits<T>::kKey.kind;
    if (functions == nullptr)
    {
        ScriptInstanceTransfer<T>::function = nullptr;
        SetScriptTransferBackendFunctions(kind, nullptr);
        return;
    }
    s_Registered = *functions;
    s_Registered.callbackCommand = &ScriptSerializationCallbackCommand<T>;
    SetScriptTransferBackendFunctions(kind, &s_Registered);
    ScriptInstanceTransfer<T>::function = &TransferScriptInstance<T>;
}

// The explicit list of backends whose script field commands exist; called once by
// InstallMonoBehaviourHooks.
void RegisterScriptFieldTransfers();
