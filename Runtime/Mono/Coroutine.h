// Coroutine: the counted native record of one running script coroutine. Every scheduled step,
// every wait link and the starter during the first step hold one reference; the delayed-call
// manager carries the waits.
#pragma once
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
    int32_t refCount = 1;
    // A managed Coroutine object points here; that object's release frees the record.
    bool heldByManaged = false;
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
    // Called when the managed Coroutine object that refers to the record goes away.
    static void ReleaseFromManaged(Coroutine* coroutine);
    // Unlinks the record from its owner and from what it waits on; releases the wait reference.
    static void Stop(Coroutine* coroutine);
};

// A managed Coroutine object for the record (marking it held by managed); null for null.
ScriptingObject WrapCoroutine(Coroutine* coroutine);
// The record behind a managed Coroutine object, or null.
Coroutine* CoroutineFromManaged(ScriptingObject coroutine);
