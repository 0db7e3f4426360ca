// The per-class table of command lists: built once for the five cached backends on the first
// transfer of any instance of the class, published without a lock, then only read.
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"

struct MonoScriptCache;

struct ScriptTransferCommandTableEntry
{
    ScriptTransferBackendKey key;
    ScriptTransferCommandList list;
};

struct ScriptTransferCommandTable
{
    enum { kCapacity = 9 };
    int32_t count = 0;
    ScriptTransferCommandTableEntry entries[kCapacity];
};

// The commands a backend kind has registered (null: none yet); the table builds an empty list
// for a kind without them.
const ScriptTransferBackendFunctions* GetScriptTransferBackendFunctions(uint8_t kind);
// Registration of one backend's commands; the functions must outlive every table built with
// them. Null unregisters. Start-up only (and tests), before any transfer of script fields.
void SetScriptTransferBackendFunctions(uint8_t kind, const ScriptTransferBackendFunctions* functions);

// A new table with the lists of the five cached backends; the depth-limit message is logged at
// most once for the whole table (reported carries the flag in and out).
ScriptTransferCommandTable* CreateScriptTransferCommandTable(ScriptingClassPtr klass, uint8_t* reported);
// Frees every list, then the table; accepts null.
void DestroyScriptTransferCommandTable(ScriptTransferCommandTable* table);
// The first entry whose two key bytes both match, or null.
ScriptTransferCommandList* FindScriptTransferCommandList(ScriptTransferCommandTable* table, ScriptTransferBackendKey key);

namespace ScriptCache
{
    // The cached list of the cache's class for the key, creating the class's table on first use;
    // null for a null cache or a key without entry.
    ScriptTransferCommandList* GetTransferCommands(const MonoScriptCache* cache, ScriptTransferBackendKey key, uint8_t* reported);
    // The table the cache has published, or null (for inspection).
    ScriptTransferCommandTable* FindPublishedTable(const MonoScriptCache* cache);
}

// Extra table builders offered every new table, in order. Nothing in the engine adds one yet.
typedef void (*ScriptTransferTableBuilder)(ScriptingClassPtr klass, ScriptTransferCommandTable* table, uint8_t* reported);
namespace ScriptTransferBuilderRegistry
{
    // Adds a builder once (a second add of the same function is ignored).
    void Add(ScriptTransferTableBuilder builder);
    void Remove(ScriptTransferTableBuilder builder);
}
