// The internal-call table: native functions registered by name, found by signature text.
#include <string>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace
{
    struct InternalCallEntry
    {
        char* name;
        void* function;
        const std::type_info* type;
    };

    Mutex& TableLock()
    {
        static Mutex* lock = new (VEXEL_MALLOC(kMemMono, sizeof(Mutex))) Mutex();
        return *lock;
    }
    InternalCallEntry* s_Entries;
    int32_t s_EntryCount;

    const InternalCallEntry* Lookup(const char* name, size_t length)
    {
        for (int32_t i = 0; i < s_EntryCount; ++i)
            if (std::strlen(s_Entries[i].name) == length && std::memcmp(s_Entries[i].name, name, length) == 0)
                return &s_Entries[i];
        return nullptr;
    }

    // The whole signature first, then the name cut at the first "(".
    const InternalCallEntry* Resolve(const char* signature)
    {
        if (signature == nullptr)
            return nullptr;
        Mutex::AutoLock lock(TableLock());
        if (const InternalCallEntry* entry = Lookup(signature, std::strlen(signature)))
            return entry;
        if (const char* paren = std::strchr(signature, '('))
            return Lookup(signature, static_cast<size_t>(paren - signature));
        return nullptr;
    }
}

void AddInternalCallTyped(const char* name, void* function, const std::type_info& type)
{
    Mutex::AutoLock lock(TableLock());
    size_t length = std::strlen(name);
    for (int32_t i = 0; i < s_EntryCount; ++i)
        if (std::strcmp(s_Entries[i].name, name) == 0)
        {
            // A later registration replaces the earlier one.
            s_Entries[i].function = function;
            s_Entries[i].type = &type;
            return;
        }
    char* copy = static_cast<char*>(VEXEL_MALLOC(kMemMono, length + 1));
    std::memcpy(copy, name, length + 1);
    AppendToRecordArray(s_Entries, s_EntryCount, InternalCallEntry{copy, function, &type});
}

void AddInternalCall(const char* name, void* function)
{
    Mutex::AutoLock lock(TableLock());
    for (int32_t i = 0; i < s_EntryCount; ++i)
        if (std::strcmp(s_Entries[i].name, name) == 0)
        {
            s_Entries[i].function = function;
            s_Entries[i].type = nullptr;
            return;
        }
    size_t length = std::strlen(name);
    char* copy = static_cast<char*>(VEXEL_MALLOC(kMemMono, length + 1));
    std::memcpy(copy, name, length + 1);
    AppendToRecordArray(s_Entries, s_EntryCount, InternalCallEntry{copy, function, nullptr});
}

void* ResolveInternalCall(const char* signature)
{
    const InternalCallEntry* entry = Resolve(signature);
    return entry != nullptr ? entry->function : nullptr;
}

void* ResolveInternalCallChecked(const char* signature, const std::type_info& type)
{
    const InternalCallEntry* entry = Resolve(signature);
    void* function = entry != nullptr ? entry->function : nullptr;
    if (function != nullptr && entry->type != nullptr && *entry->type != type)
    {
        // Calling through the wrong function type would corrupt arguments; treat it as missing.
        ErrorString(FormatString("Internal call '%s' is registered with a different function type", signature).c_str());
        function = nullptr;
    }
    if (function == nullptr)
        RaiseManagedException(GetMissingMethodException(signature));
    return function;
}
