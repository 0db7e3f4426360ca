// Coroutine: the counted native record of one running script coroutine. Every scheduled step,
// every wait link and the starter during the first step hold one reference; the delayed-call
// manager carries the waits. The record's memory has holders of its own: the engine until the last
// reference is gone and the record is cleaned up, and each managed Coroutine handle until its
// finalizer releases it on the finalizer thread. Whichever lets go last frees the record, so the
// finalizer never reads the references the main thread changes.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

class AsyncOperation;
class MonoBehaviour;

struct Coroutine
{
    // Membership in the owner's list, oldest first.
    ListNode<Coroutine> listNode;
    // The enumerator lives in the collected heap; the strong handle keeps it alive and reachable.
    uint32_t enumeratorHandle = 0;
    // Null when started from an enumerator.
    ScriptingMethodPtr startMethod = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    // Null once stopped.
    MonoBehaviour* owner = nullptr;
    // Main thread only.
    int32_t refCount = 1;
    // The engine's hold and one per managed handle (see above); any thread.
    std::atomic<int32_t> holders{1};
    // Set once the last reference is gone and the record was cleaned up.
    bool done = false;
    Coroutine* waiter = nullptr;
    Coroutine* waitingOn = nullptr;
    AsyncOperation* asyncOperation = nullptr;

    Coroutine() { listNode.owner = this; }

    ScriptingObject GetEnumerator() const { return enumeratorHandle != 0 ? ScriptingGCHandleGetTarget(enumeratorHandle) : nullptr; }
    bool IsInList() const { return listNode.IsLinked(); }

    // One step: MoveNext, then the yielded value decides when the next step runs.
    static void Run(Coroutine* coroutine);
    // The delayed-call callback (behaviour, record).
    static void Continue(Object* behaviour, void* userData);
    // The release callback of every scheduled step and wait.
    static void Release(void* userData);
    // The release of one managed Coroutine handle (its finalizer, on the finalizer thread): frees
    // the record when the engine has let go of it too.
    static void ReleaseFromManaged(Coroutine* coroutine);
    // Unlinks the record from its owner and from what it waits on; releases the wait reference.
    static void Stop(Coroutine* coroutine);
};

// A managed Coroutine handle for the record, which holds the record until it is released; null for null.
ScriptingObject WrapCoroutine(Coroutine* coroutine);
// The record behind a managed Coroutine object, or null.
Coroutine* CoroutineFromManaged(ScriptingObject coroutine);
