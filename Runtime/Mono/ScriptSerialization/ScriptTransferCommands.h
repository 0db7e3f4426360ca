// The compiled form of a script class's serialized fields for one transfer backend: fixed-size
// command records in one flat list, the run state a command works on, and the loop that replays
// a list over one instance.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// Which backend a list is for (kind) and whether it keeps only fields that can hold object
// references. Both bytes take part in every lookup.
struct ScriptTransferBackendKey
{
    uint8_t kind;
    uint8_t onlyFieldsWithReferences;

    // The key as one little-endian 16-bit number (1, 2, 3, 5, 6 or 263 for the built-in backends).
    uint16_t Value() const { return static_cast<uint16_t>(kind | (onlyFieldsWithReferences << 8)); }
    bool operator==(const ScriptTransferBackendKey& other) const
    {
        return kind == other.kind && onlyFieldsWithReferences == other.onlyFieldsWithReferences;
    }
};
static_assert(sizeof(ScriptTransferBackendKey) == 2);

enum : uint8_t
{
    kScriptTransferStreamedDataReader = 1,
    kScriptTransferSwappedStreamedDataReader = 2,
    kScriptTransferStreamedDataWriter = 3,
    kScriptTransferTypeTreeMatchReader = 5,
    kScriptTransferTypeTreeBuilder = 6,
    kScriptTransferPPtrRemapper = 7,
    kScriptTransferBackendKindCount = 8
};

// What commands of every backend read of one field, filled while the list is built. Fields a
// command does not use are zero.
struct ScriptFieldCommandData
{
    ScriptingFieldPtr field;
    const char* fieldName;
    const char* className;
    ScriptingClassPtr klass;
    int32_t kind;
    // From the start of an object, header included.
    int32_t offset;
    int32_t metaFlags;
    // The field's class, for an array or list field the element class.
    ScriptingClassPtr classTransferred;
    int32_t kindTransferred;
    // Class and structure arrays only.
    const char* elementClassName;
    // Array commands: the element function the chooser picked; class arrays: the backend's
    // class-array element command. Typed as a command function (see below).
    void* elementFunction;
    // Nested-class and class-array commands: how many commands follow that belong to them.
    int32_t nestedCommandCount;
};

// The data of a serialization callback command. Exactly one of the two flags is 1.
struct ScriptTransferCallbackRecord
{
    ScriptingMethodPtr method;
    uint8_t methodExtra;
    uint8_t isBeforeSerialize;
    uint8_t isAfterDeserialize;
};

// One fixed-size data area for both kinds of command, so that every command has the same size
// and lists copy as plain bytes.
union ScriptTransferCommandData
{
    ScriptFieldCommandData field;
    ScriptTransferCallbackRecord callback;
};

struct ScriptTransferRunState;
typedef void (*ScriptTransferCommandFunction)(const ScriptTransferCommandData* data, ScriptTransferRunState* state);

struct ScriptTransferCommand
{
    ScriptTransferCommandFunction function;
    ScriptTransferCommandData data;
};

// Where the loop that runs a command stands. Commands that run commands of their own (nested
// classes, class arrays) move next forward past them.
struct ScriptTransferCursor
{
    const ScriptTransferCommand* current;
    const ScriptTransferCommand* next;
    const ScriptTransferCommand* end;
    // Commands after the current one.
    int32_t remaining;
    int32_t total;
};

// A managed array and how many of its elements are the field's contents; count -1: no array yet.
struct ScriptArrayHolder
{
    ScriptingArrayPtr array;
    int32_t count;
};

// What a command works on. With isObject 1 the instance is a managed object and a field lies at
// instance + offset; with 0 it is the raw value data of a structure stored inline (no header),
// and the field lies sizeof(ManagedObjectHeader) lower. The instance may be null (type-tree
// builds run without one; a nested object that could not be made is null too), and then a
// command must not read or write through it.
struct ScriptTransferRunState
{
    uint8_t isObject;
    void* instance;
    ScriptingClassPtr klass;
    ScriptTransferCursor* cursor;
    void* backend;
    // Array element functions only.
    ScriptArrayHolder* holder;
};

// The address of a field of the run state's instance (null without instance).
inline void* ScriptFieldAddress(const ScriptTransferRunState& state, int32_t offset)
{
    if (state.instance == nullptr)
        return nullptr;
    const int32_t adjust = state.isObject ? 0 : static_cast<int32_t>(sizeof(ManagedObjectHeader));
    return static_cast<char*>(state.instance) + (offset - adjust);
}

// The commands of one class for one backend, with nested classes inlined after their command.
struct ScriptTransferCommandList
{
    dynamic_array<ScriptTransferCommand> commands{kMemDynamicArray};
    // Set once the depth-limit message has been logged for this build.
    uint8_t depthLimitReported = 0;

    void Append(const ScriptTransferCommand& command);
    // Copies exactly the other list's commands (the flag stays).
    void CopyCommandsFrom(const ScriptTransferCommandList& other);
    size_t Size() const { return commands.size(); }
    bool Empty() const { return commands.empty(); }
};

// Runs every command of the list in order over the root state (whose cursor and backend are set here).
void RunScriptTransferCommands(const ScriptTransferCommandList& list, void* backend, const ScriptTransferRunState& root);
// The same loop over a range that the cursor describes, with the given state.
void RunScriptTransferCommandRange(ScriptTransferCursor& cursor, void* backend, ScriptTransferRunState& state);
