// NativeMessageQueue: messages that native plugins send to script methods of named game objects,
// queued from any thread and delivered once per frame on the main thread by the player loop.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Messaging/NativeMessage.h"
#include "Runtime/Foundation/Threads/Mutex.h"

class GameObject;

// Calls `method` with the argument on the script components of the game object; true when at
// least one of them has a method of that name. The scripting layer installs it; without one no
// object has a receiver.
typedef bool (*NativeMessageReceiver)(GameObject& gameObject, const char* method, const NativeMessageArgument& argument);
void SetNativeMessageReceiver(NativeMessageReceiver receiver);
NativeMessageReceiver GetNativeMessageReceiver();

class NativeMessageQueue
{
public:
    NativeMessageQueue();
    ~NativeMessageQueue();
    NativeMessageQueue(const NativeMessageQueue&) = delete;
    NativeMessageQueue& operator=(const NativeMessageQueue&) = delete;

    // Any thread: appends deep copies in order.
    void Push(int count, const NativeMessage* messages);
    // Main thread, once per frame: delivers every message in arrival order, including those the
    // main thread queues during the pass, then drops them all.
    void Deliver();

    size_t GetMessageCount();

private:
    void DeliverOne(const NativeMessage& message);

    Mutex m_Mutex;
    // Messages live on the heap so that a push during delivery may grow the list without moving
    // the message being delivered.
    dynamic_array<NativeMessage*> m_Messages;
    bool m_Delivering;
};

// Created on first use.
NativeMessageQueue& GetNativeMessageQueue();

// Any thread: queues a call of `methodName` with the text argument `message` on `objectName`.
void SendMessageFromNative(const char* objectName, const char* methodName, const char* message);
