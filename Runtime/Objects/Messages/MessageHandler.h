// Message handlers per class and the dispatch table: which classes receive which message (one bit
// per class and message) and the function that delivers it, with base-class handlers inherited.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Objects/Messages/MessageIdentifier.h"

class Component;
class GameObject;

typedef void (*MessageHandlerFunction)(Component* receiver, int messageID, MessageData& data);
typedef bool (*CanHandleMessageFunction)(Component* receiver, int messageID, MessageData& data);

struct ClassMessageHandlers
{
    std::vector<MessageHandlerFunction> handlers; // by messageID, null = none
    std::vector<int> parameterTypes;              // by messageID, 0 = unchecked
    MessageHandlerFunction genericHandler = nullptr;
    CanHandleMessageFunction canHandle = nullptr;
};

class MessageHandlerTable
{
public:
    bool HasSupport(int classID, int messageID) const
    {
        size_t bit = size_t(classID) + size_t(m_ClassCount) * size_t(messageID);
        return classID >= 0 && classID < m_ClassCount && messageID >= 0 && messageID < m_MessageCount &&
               (m_SupportBits[bit >> 5] & (1u << (bit & 31))) != 0;
    }
    // Delivers to the class's handler, or its generic one; the caller checked HasSupport.
    void HandleMessage(Component* receiver, int classID, int messageID, MessageData& data) const;
    bool CanHandle(Component* receiver, int classID, int messageID) const;

    const char* GetMessageName(int messageID) const { return GetMessageByID(messageID).name; }
    int GetMessageParameterType(int messageID) const { return GetMessageByID(messageID).parameterType; }
    const MessageIdentifier& GetMessage(int messageID) const { return GetMessageByID(messageID); }
    int GetClassCount() const { return m_ClassCount; }
    int GetMessageCount() const { return m_MessageCount; }

private:
    friend void BuildMessageHandlerTables();
    friend void CleanupMessageHandlerTables();
    friend void SetMessageSupport(int classID, int messageID, bool supported);
    std::vector<ClassMessageHandlers> m_Classes;
    std::vector<uint32_t> m_SupportBits;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
};

// Class initialisation (after InitializeMessageIdentifiers) registers handlers.
void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageHandlerFunction handler, int parameterType);
void RegisterAllMessagesHandler(int classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle);
// Applies inheritance and builds the support bits; frees the registration table.
void BuildMessageHandlerTables();
void CleanupMessageHandlerTables();
const MessageHandlerTable& GetMessageHandlerTable();
// Turns one class's support bit of a message off or back on (a class without a handler stays
// without support): physics silences the transform-change message while it writes poses.
void SetMessageSupport(int classID, int messageID, bool supported);

// Delivers to one component when its class supports the message.
void SendMessageToComponent(Component& component, const MessageIdentifier& message, MessageData& data);

// Adapts a member function `void T::Method(MessageData&)` to a handler.
template<class T, void (T::*Method)(MessageData&)>
void MemberMessageHandler(Component* receiver, int, MessageData& data)
{
    (static_cast<T*>(receiver)->*Method)(data);
}
