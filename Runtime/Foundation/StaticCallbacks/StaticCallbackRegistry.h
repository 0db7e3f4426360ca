// Process-wide objects register an init and a cleanup callback here during static initialisation;
// the runtime runs the inits by priority once the memory manager exists and the cleanups in reverse.
#pragma once
#include <cstdint>

class StaticCallbackRegistry
{
public:
    typedef void (*Callback)(void* userData);
    // Sized for every registration the program makes; one more stops the process.
    enum { kMaxEntries = 350 };

    struct Entry
    {
        int32_t order;
        void* userData;
        Callback init;
        Callback cleanup;
        bool initDone;
    };

    // The process-wide registry. Plain zero-initialised data, so registering from any static
    // initialiser works whatever the order of initialisation across files.
    static StaticCallbackRegistry& Get();

    static void Register(Callback init, Callback cleanup, int32_t order, void* userData) { Get().Add(init, cleanup, order, userData); }
    static void RunInitCallbacks() { Get().RunInits(); }
    static void RunCleanupCallbacks() { Get().RunCleanups(); }

    // The same operations on one table; the process-wide ones use these.
    void Add(Callback init, Callback cleanup, int32_t order, void* userData);
    // Sorts by order (unstable) and runs every init not run yet, including entries that inits add.
    void RunInits();
    // Runs every cleanup from the last entry to the first; the table itself stays as it is.
    void RunCleanups();

    int32_t GetCount() const { return m_Count; }
    const Entry& GetEntry(int32_t index) const { return m_Entries[index]; }

    // No constructor on purpose: instances are aggregates that start zeroed.
    int32_t m_Count;
    Entry m_Entries[kMaxEntries];
};

// A static object whose construction only registers plain functions with the process-wide registry.
class StaticCallbackRegistrar
{
public:
    StaticCallbackRegistrar(StaticCallbackRegistry::Callback init, StaticCallbackRegistry::Callback cleanup,
                            int32_t order, void* userData = nullptr)
    {
        StaticCallbackRegistry::Register(init, cleanup, order, userData);
    }
};
