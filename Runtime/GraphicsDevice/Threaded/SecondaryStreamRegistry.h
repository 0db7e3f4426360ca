// The process's command streams filled by threads other than the client's, which the worker can
// be sent into and out of (commands 10154 and 10155): an active list and a finished list under one
// mutex. Nothing registers a stream yet, so neither command is written.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Threads/Mutex.h"

class CommandStreamBuffer;

class SecondaryStreamRegistry
{
public:
    void Register(CommandStreamBuffer* stream);
    // The worker is done with the stream: it moves from the active to the finished list. Does
    // nothing on the main thread or for a stream that is not active.
    void Release(CommandStreamBuffer* stream);
    size_t GetActiveCount();
    size_t GetFinishedCount();

private:
    Mutex m_Mutex;
    dynamic_array<CommandStreamBuffer*> m_Active{kMemGfxThread};
    dynamic_array<CommandStreamBuffer*> m_Finished{kMemGfxThread};
};

SecondaryStreamRegistry& GetSecondaryStreamRegistry();
