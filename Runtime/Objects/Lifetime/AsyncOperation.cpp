#include "Runtime/Objects/Lifetime/AsyncOperation.h"
#include "Runtime/Objects/BaseClasses/Object.h"

AsyncOperation::~AsyncOperation() {}

void AsyncOperation::Release()
{
    // Release publishes this thread's writes; the deleting thread acquires them all.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AsyncOperation::SetCoroutineCallback(DelayedCall* callback, Object* behaviour, void* userData, CleanupFunction* cleanup)
{
    m_CoroutineCallback = callback;
    m_BoundObject = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
    m_UserData = userData;
    m_CleanupFunction = cleanup;
}

void AsyncOperation::Unbind()
{
    m_CoroutineCallback = nullptr;
    m_CleanupFunction = nullptr;
    m_UserData = nullptr;
    m_BoundObject = 0;
}

void AsyncOperation::InvokeCoroutine()
{
    if (m_CoroutineCallback == nullptr)
        return;
    // Unbound before running: the callback may bind the operation again or release it.
    DelayedCall* callback = m_CoroutineCallback;
    CleanupFunction* cleanup = m_CleanupFunction;
    void* userData = m_UserData;
    const InstanceID bound = m_BoundObject;
    Unbind();
    Object* object = bound != 0 ? IDToPointer(bound) : nullptr;
    if (object == nullptr && bound != 0)
        object = FindOrLoadObject(bound);
    if (object != nullptr)
        callback(object, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CleanupCoroutine()
{
    if (m_CoroutineCallback == nullptr)
        return;
    CleanupFunction* cleanup = m_CleanupFunction;
    void* userData = m_UserData;
    Unbind();
    if (cleanup != nullptr)
        cleanup(userData);
}
