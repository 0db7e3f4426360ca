#include "Runtime/Foundation/Messaging/NativeEntryPoints.h"
#include <map>
#include <string>
#include "Runtime/Foundation/Threads/Mutex.h"

namespace
{
    struct EntryTable
    {
        Mutex mutex;
        std::map<std::string, void*> entries;
    };

    EntryTable& Table()
    {
        static EntryTable table;
        return table;
    }
}

void RegisterNativeEntryPoint(const char* name, void* function)
{
    if (name == nullptr)
        return;
    EntryTable& table = Table();
    Mutex::AutoLock lock(table.mutex);
    table.entries[name] = function;
}

void* FindNativeEntryPoint(const char* name)
{
    if (name == nullptr)
        return nullptr;
    EntryTable& table = Table();
    Mutex::AutoLock lock(table.mutex);
    auto found = table.entries.find(name);
    return found != table.entries.end() ? found->second : nullptr;
}
