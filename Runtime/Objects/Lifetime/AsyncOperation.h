// AsyncOperation: the reference-counted base of every operation that completes after the call that
// started it, with one completion callback through which a waiting coroutine resumes.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class AsyncOperation
{
public:
    typedef void DelayedCall(Object* object, void* userData);
    typedef void CleanupFunction(void* userData);

    AsyncOperation() = default;
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int priority) { (void)priority; }
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool allow) { (void)allow; }

    // Any thread; the thread that drops the last reference deletes the operation.
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    // Main thread. All four null unbinds without running anything.
    void SetCoroutineCallback(DelayedCall* callback, Object* behaviour, void* userData, CleanupFunction* cleanup);
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // Runs the callback for the bound object (when it still exists), then the clean-up, then unbinds.
    void InvokeCoroutine();
    // Runs only the clean-up, then unbinds.
    void CleanupCoroutine();

private:
    void Unbind();

    std::atomic<int32_t> m_RefCount{1};
    DelayedCall* m_CoroutineCallback = nullptr;
    CleanupFunction* m_CleanupFunction = nullptr;
    void* m_UserData = nullptr;
    InstanceID m_BoundObject = 0;
};
