#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include <atomic>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    std::atomic<NativeMessageReceiver> s_Receiver{nullptr};
    std::atomic<NativeMessageQueue*> s_Queue{nullptr};

    void DestroyNativeMessageQueue(void*)
    {
        VEXEL_DELETE(s_Queue.exchange(nullptr, std::memory_order_acq_rel), kMemMessageLoop);
    }

    StaticCallbackRegistrar s_QueueCleanup(nullptr, &DestroyNativeMessageQueue, 0);

    const char* NameOrEmpty(const NativeCountedString& name) { return name.Chars() == nullptr ? "" : name.Chars(); }

    struct DeliveringFlag
    {
        bool& flag;
        explicit DeliveringFlag(bool& f) : flag(f) { flag = true; }
        ~DeliveringFlag() { flag = false; }
    };
}

void SetNativeMessageReceiver(NativeMessageReceiver receiver) { s_Receiver.store(receiver, std::memory_order_release); }
NativeMessageReceiver GetNativeMessageReceiver() { return s_Receiver.load(std::memory_order_acquire); }

NativeMessageQueue::NativeMessageQueue() : m_Messages(kMemMessageLoop), m_Delivering(false) {}

NativeMessageQueue::~NativeMessageQueue()
{
    for (size_t i = m_Messages.size(); i-- > 0;)
        VEXEL_DELETE(m_Messages[i], kMemMessageLoop);
}

void NativeMessageQueue::Push(int count, const NativeMessage* messages)
{
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < count; ++i)
    {
        NativeMessage* copy = VEXEL_NEW(NativeMessage, kMemMessageLoop, messages[i]);
        if (copy != nullptr)
            m_Messages.push_back(copy);
    }
}

size_t NativeMessageQueue::GetMessageCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages.size();
}

void NativeMessageQueue::DeliverOne(const NativeMessage& message)
{
    const char* objectName = NameOrEmpty(message.objectName);
    Transform* transform = FindTransformByPath(objectName);
    if (transform == nullptr)
    {
        ConsolePrintf("SendMessage: object %s not found!\n", objectName);
        return;
    }
    NativeMessageReceiver receiver = GetNativeMessageReceiver();
    const char* methodName = NameOrEmpty(message.methodName);
    GameObject* gameObject = transform->GetGameObjectPtr();
    if (gameObject == nullptr || receiver == nullptr || !receiver(*gameObject, methodName, message.argument))
        ConsolePrintf("SendMessage: object %s does not have receiver for function %s!\n", objectName, methodName);
}

void NativeMessageQueue::Deliver()
{
    // The lock is recursive: a message the main thread queues during the pass is appended and
    // delivered in it, while other threads wait for the pass to end.
    Mutex::AutoLock lock(m_Mutex);
    // A receiver that delivers again would deliver and free the messages of this pass under it.
    if (m_Delivering)
    {
        ErrorString("NativeMessageQueue::Deliver called while delivering; the messages are delivered by the running pass.");
        return;
    }
    {
        DeliveringFlag delivering(m_Delivering);
        for (size_t i = 0; i < m_Messages.size(); ++i)
            DeliverOne(*m_Messages[i]);
    }
    for (size_t i = m_Messages.size(); i-- > 0;)
        VEXEL_DELETE(m_Messages[i], kMemMessageLoop);
    m_Messages.clear();
}

NativeMessageQueue& GetNativeMessageQueue()
{
    NativeMessageQueue* queue = s_Queue.load(std::memory_order_acquire);
    if (queue != nullptr)
        return *queue;
    // Two threads may race to create it; the loser frees its copy.
    NativeMessageQueue* created = VEXEL_NEW(NativeMessageQueue, kMemMessageLoop);
    if (s_Queue.compare_exchange_strong(queue, created, std::memory_order_acq_rel, std::memory_order_acquire))
        return *created;
    VEXEL_DELETE(created, kMemMessageLoop);
    return *queue;
}

void SendMessageFromNative(const char* objectName, const char* methodName, const char* message)
{
    NativeMessage nativeMessage;
    nativeMessage.objectName = NativeCountedString(objectName);
    nativeMessage.methodName = NativeCountedString(methodName);
    nativeMessage.argument.type = kNativeArgumentText;
    nativeMessage.argument.text = NativeCountedString(message);
    nativeMessage.argument.integerValue = -1;
    nativeMessage.argument.floatValue = -1.0f;
    GetNativeMessageQueue().Push(1, &nativeMessage);
}
