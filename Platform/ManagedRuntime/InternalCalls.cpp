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

    struct ResolvedCall
    {
        void* function;
        const std::type_info* type;
    };

    // The whole signature first, then the name cut at the first "(". The entry is copied under
    // the lock: a registration may grow (and move) the table meanwhile.
    ResolvedCall Resolve(const char* signature)
    {
        if (signature == nullptr)
            return ResolvedCall{nullptr, nullptr};
        Mutex::AutoLock lock(TableLock());
        const InternalCallEntry* entry = Lookup(signature, std::strlen(signature));
        if (entry == nullptr)
            if (const char* paren = std::strchr(signature, '('))
                entry = Lookup(signature, static_cast<size_t>(paren - signature));
        return entry != nullptr ? ResolvedCall{entry->function, entry->type} : ResolvedCall{nullptr, nullptr};
    }
}

namespace
{
    // A later registration of a name replaces the earlier one (function and type).
    void AddEntry(const char* name, void* function, const std::type_info* type)
    {
        Mutex::AutoLock lock(TableLock());
        for (int32_t i = 0; i < s_EntryCount; ++i)
            if (std::strcmp(s_Entries[i].name, name) == 0)
            {
                s_Entries[i].function = function;
                s_Entries[i].type = type;
                return;
            }
        size_t length = std::strlen(name);
        char* copy = static_cast<char*>(VEXEL_MALLOC(kMemMono, length + 1));
        std::memcpy(copy, name, length + 1);
        AppendToRecordArray(s_Entries, s_EntryCount, InternalCallEntry{copy, function, type});
    }
}

void AddInternalCallTyped(const char* name, void* function, const std::type_info& type)
{
    AddEntry(name, function, &type);
}

void AddInternalCall(const char* name, void* function)
{
    AddEntry(name, function, nullptr);
}

void* ResolveInternalCall(const char* signature)
{
    return Resolve(signature).function;
}

void* ResolveInternalCallChecked(const char* signature, const std::type_info& type)
{
    ResolvedCall call = Resolve(signature);
    void* function = call.function;
    if (function != nullptr && call.type != nullptr && *call.type != type)
    {
        // Calling through the wrong function type would corrupt arguments; treat it as missing.
        ErrorString(FormatString("Internal call '%s' is registered with a different function type", signature).c_str());
        function = nullptr;
    }
    if (function == nullptr)
        RaiseManagedException(GetMissingMethodException(signature));
    return function;
}
