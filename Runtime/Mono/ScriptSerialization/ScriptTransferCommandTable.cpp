#include "Runtime/Mono/ScriptSerialization/ScriptTransferCommandTable.h"
#include <atomic>
#include <mutex>
#include <new>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoScriptCache.h"

namespace
{
    // The cached backends in build order; the swapped reader's lists are always built afresh.
    const ScriptTransferBackendKey kCachedKeys[] = {{kScriptTransferStreamedDataReader, 0},
                                                    {kScriptTransferStreamedDataWriter, 0},
                                                    {kScriptTransferTypeTreeBuilder, 0},
                                                    {kScriptTransferPPtrRemapper, 1},
                                                    {kScriptTransferTypeTreeMatchReader, 0}};

    std::atomic<const ScriptTransferBackendFunctions*> s_BackendFunctions[kScriptTransferBackendKindCount];

    // The extra builders; the set is made by the init callback (or on first use before it).
    struct BuilderRegistryHolder
    {
        std::mutex mutex;
        dynamic_array<ScriptTransferTableBuilder>* builders = nullptr;
    };
    BuilderRegistryHolder& Builders()
    {
        static BuilderRegistryHolder holder;
        return holder;
    }
    void CreateBuilderSet(void*)
    {
        BuilderRegistryHolder& holder = Builders();
        std::lock_guard<std::mutex> lock(holder.mutex);
        if (holder.builders == nullptr)
            holder.builders = VEXEL_NEW(dynamic_array<ScriptTransferTableBuilder>, kMemSerialization, kMemSerialization);
    }
    void DestroyBuilderSet(void*)
    {
        BuilderRegistryHolder& holder = Builders();
        std::lock_guard<std::mutex> lock(holder.mutex);
        VEXEL_DELETE(holder.builders, kMemSerialization);
        holder.builders = nullptr;
    }
    StaticCallbackRegistrar s_BuilderRegistry(&CreateBuilderSet, &DestroyBuilderSet, 0);

    void OfferToBuilders(ScriptingClassPtr klass, ScriptTransferCommandTable* table, uint8_t* reported)
    {
        dynamic_array<ScriptTransferTableBuilder> builders(kMemTempAlloc);
        {
            BuilderRegistryHolder& holder = Builders();
            std::lock_guard<std::mutex> lock(holder.mutex);
            if (holder.builders != nullptr)
                builders = *holder.builders;
        }
        for (size_t i = 0; i < builders.size(); ++i)
            builders[i](klass, table, reported);
    }
}

const ScriptTransferBackendFunctions* GetScriptTransferBackendFunctions(uint8_t kind)
{
    if (kind >= kScriptTransferBackendKindCount)
        return nullptr;
    return s_BackendFunctions[kind].load(std::memory_order_acquire);
}

void SetScriptTransferBackendFunctions(uint8_t kind, const ScriptTransferBackendFunctions* functions)
{
    if (kind >= kScriptTransferBackendKindCount)
    {
        ErrorString(FormatString("Script transfer backend kind %d is out of range", kind).c_str());
        return;
    }
    s_BackendFunctions[kind].store(functions, std::memory_order_release);
}

ScriptTransferCommandTable* CreateScriptTransferCommandTable(ScriptingClassPtr klass, uint8_t* reported)
{
    void* memory = VEXEL_MALLOC_ALIGNED(kMemMono, sizeof(ScriptTransferCommandTable), 16);
    if (memory == nullptr)
        return nullptr;
    ScriptTransferCommandTable* table = new (memory) ScriptTransferCommandTable();
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    for (const ScriptTransferBackendKey& key : kCachedKeys)
    {
        ScriptTransferCommandList built;
        built.depthLimitReported = *reported;
        // A backend without registered commands gets an empty list.
        if (const ScriptTransferBackendFunctions* functions = GetScriptTransferBackendFunctions(key.kind))
            BuildScriptTransferCommands(ScriptTransferBuildContext{klass, klass, &common, 0, key, functions}, built, false);
        ScriptTransferCommandTableEntry& entry = table->entries[table->count++];
        entry.list.CopyCommandsFrom(built);
        entry.key = key;
        if (*reported == 0)
            *reported = built.depthLimitReported;
    }
    OfferToBuilders(klass, table, reported);
    return table;
}

void DestroyScriptTransferCommandTable(ScriptTransferCommandTable* table)
{
    if (table == nullptr)
        return;
    table->~ScriptTransferCommandTable();
    VEXEL_FREE(kMemMono, table);
}

ScriptTransferCommandList* FindScriptTransferCommandList(ScriptTransferCommandTable* table, ScriptTransferBackendKey key)
{
    if (table == nullptr)
        return nullptr;
    const int32_t count = table->count < ScriptTransferCommandTable::kCapacity ? table->count : ScriptTransferCommandTable::kCapacity;
    for (int32_t i = 0; i < count; ++i)
        if (table->entries[i].key == key)
            return &table->entries[i].list;
    return nullptr;
}

ScriptTransferCommandList* ScriptCache::GetTransferCommands(const MonoScriptCache* cache, ScriptTransferBackendKey key, uint8_t* reported)
{
    if (cache == nullptr || cache->klass == nullptr)
        return nullptr;
    std::atomic<ScriptTransferCommandTable*>& slot = cache->transferCommands;
    ScriptTransferCommandTable* table = slot.load(std::memory_order_acquire);
    while (table == nullptr)
    {
        ScriptTransferCommandTable* created = CreateScriptTransferCommandTable(cache->klass, reported);
        if (created == nullptr)
            return nullptr;
        ScriptTransferCommandTable* expected = nullptr;
        if (slot.compare_exchange_strong(expected, created, std::memory_order_seq_cst, std::memory_order_seq_cst))
        {
            table = created;
            break;
        }
        // Another thread published first: its table is the one everybody uses.
        DestroyScriptTransferCommandTable(created);
        table = expected;
    }
    return FindScriptTransferCommandList(table, key);
}

ScriptTransferCommandTable* ScriptCache::FindPublishedTable(const MonoScriptCache* cache)
{
    return cache != nullptr ? cache->transferCommands.load(std::memory_order_acquire) : nullptr;
}

void ScriptTransferBuilderRegistry::Add(ScriptTransferTableBuilder builder)
{
    if (builder == nullptr)
        return;
    CreateBuilderSet(nullptr);
    BuilderRegistryHolder& holder = Builders();
    std::lock_guard<std::mutex> lock(holder.mutex);
    for (size_t i = 0; i < holder.builders->size(); ++i)
        if ((*holder.builders)[i] == builder)
            return;
    holder.builders->push_back(builder);
}

void ScriptTransferBuilderRegistry::Remove(ScriptTransferTableBuilder builder)
{
    BuilderRegistryHolder& holder = Builders();
    std::lock_guard<std::mutex> lock(holder.mutex);
    if (holder.builders == nullptr)
        return;
    for (size_t i = 0; i < holder.builders->size(); ++i)
        if ((*holder.builders)[i] == builder)
        {
            // Keeps the order of the others.
            for (size_t j = i + 1; j < holder.builders->size(); ++j)
                (*holder.builders)[j - 1] = (*holder.builders)[j];
            holder.builders->pop_back();
            return;
        }
}
