#include "Runtime/Objects/Messages/MessageHandler.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/Component.h"

namespace
{
    // The handlers as registered; kept, so that building the tables again gives the same tables.
    std::vector<ClassMessageHandlers>* s_Registration = nullptr;
    int s_HighestComponentClassID = -1;
    MessageHandlerTable s_Table;

    std::vector<ClassMessageHandlers>& RegistrationFor(int classID)
    {
        if (s_Registration == nullptr)
            s_Registration = new std::vector<ClassMessageHandlers>();
        if (s_HighestComponentClassID < 0)
        {
            dynamic_array<int> derived(kMemTempAlloc);
            Object::FindAllDerivedClasses(Component::kClassID, derived, false);
            s_HighestComponentClassID = 0;
            for (int id : derived)
                if (id > s_HighestComponentClassID)
                    s_HighestComponentClassID = id;
        }
        size_t needed = size_t(std::max(classID, s_HighestComponentClassID)) + 1;
        if (s_Registration->size() < needed)
            s_Registration->resize(needed);
        return *s_Registration;
    }
}

void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageHandlerFunction handler, int parameterType)
{
    if (classID < 0 || message.messageID < 0)
        return;
    ClassMessageHandlers& record = RegistrationFor(classID)[size_t(classID)];
    size_t needed = size_t(message.messageID) + 1;
    if (record.handlers.size() < needed)
    {
        record.handlers.resize(needed, nullptr);
        record.parameterTypes.resize(needed, 0);
    }
    record.handlers[size_t(message.messageID)] = handler;
    record.parameterTypes[size_t(message.messageID)] = parameterType;
}

void RegisterAllMessagesHandler(int classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle)
{
    if (classID < 0)
        return;
    ClassMessageHandlers& record = RegistrationFor(classID)[size_t(classID)];
    record.genericHandler = handler;
    record.canHandle = canHandle;
}

void BuildMessageHandlerTables()
{
    int classCount = 0;
    for (int id = 0; id < Object::kMaxClassID; ++id)
        if (Object::FindClassInfo(id) != nullptr)
            classCount = id + 1;
    const int messageCount = GetMessageCount();

    std::vector<ClassMessageHandlers> classes;
    if (s_Registration != nullptr)
        classes = *s_Registration;
    classes.resize(size_t(classCount));
    for (ClassMessageHandlers& record : classes)
    {
        record.handlers.resize(size_t(messageCount), nullptr);
        record.parameterTypes.resize(size_t(messageCount), 0);
    }

    // Ascending ids; each class copies from its own registered ancestors, so the order of
    // classes does not matter.
    for (int id = 0; id < classCount; ++id)
    {
        const ClassInfo* info = Object::FindClassInfo(id);
        if (info == nullptr)
            continue;
        ClassMessageHandlers& record = classes[size_t(id)];
        for (const ClassInfo* base = info->base; base != nullptr && base->classID != Object::kClassID; base = base->base)
        {
            const ClassMessageHandlers& ancestor = classes[size_t(base->classID)];
            for (int m = 0; m < messageCount; ++m)
            {
                if (record.handlers[size_t(m)] == nullptr && ancestor.handlers[size_t(m)] != nullptr)
                {
                    record.handlers[size_t(m)] = ancestor.handlers[size_t(m)];
                    record.parameterTypes[size_t(m)] = ancestor.parameterTypes[size_t(m)];
                }
            }
            if (record.genericHandler == nullptr && ancestor.genericHandler != nullptr)
            {
                record.genericHandler = ancestor.genericHandler;
                record.canHandle = ancestor.canHandle;
            }
        }
    }

    s_Table.m_Classes.swap(classes);
    s_Table.m_ClassCount = classCount;
    s_Table.m_MessageCount = messageCount;
    s_Table.m_SupportBits.assign((size_t(classCount) * size_t(messageCount) + 31) / 32, 0u);
    for (int id = 0; id < classCount; ++id)
    {
        const ClassMessageHandlers& record = s_Table.m_Classes[size_t(id)];
        for (int m = 0; m < messageCount; ++m)
        {
            const MessageIdentifier& message = GetMessageByID(m);
            bool supported = record.handlers[size_t(m)] != nullptr ||
                             (record.genericHandler != nullptr && (message.options & MessageIdentifier::kSendToScripts) != 0);
            int declared = record.parameterTypes[size_t(m)];
            if (supported && declared != 0 && declared != message.parameterType)
            {
                std::string text = FormatString(
                    "The message: %s in the class with classID: %d uses a parameter type that is different from the "
                    "message's parameter type: %d != %d.",
                    message.name, id, declared, message.parameterType);
                ErrorString(text.c_str());
                supported = false;
            }
            if (supported)
            {
                size_t bit = size_t(id) + size_t(classCount) * size_t(m);
                s_Table.m_SupportBits[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }
}

void CleanupMessageHandlerTables()
{
    std::vector<ClassMessageHandlers>().swap(s_Table.m_Classes);
    std::vector<uint32_t>().swap(s_Table.m_SupportBits);
    s_Table.m_ClassCount = 0;
    s_Table.m_MessageCount = 0;
    delete s_Registration;
    s_Registration = nullptr;
    s_HighestComponentClassID = -1;
}

const MessageHandlerTable& GetMessageHandlerTable() { return s_Table; }

void MessageHandlerTable::HandleMessage(Component* receiver, int classID, int messageID, MessageData& data) const
{
    const ClassMessageHandlers& record = m_Classes[size_t(classID)];
    MessageHandlerFunction handler = record.handlers[size_t(messageID)];
    if (handler == nullptr)
        handler = record.genericHandler;
    if (handler != nullptr)
        handler(receiver, messageID, data);
}

bool MessageHandlerTable::CanHandle(Component* receiver, int classID, int messageID) const
{
    if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
        return false;
    const ClassMessageHandlers& record = m_Classes[size_t(classID)];
    if (record.handlers[size_t(messageID)] != nullptr)
        return true;
    if (record.genericHandler == nullptr || (GetMessageByID(messageID).options & MessageIdentifier::kSendToScripts) == 0)
        return false;
    if (record.canHandle == nullptr)
        return true;
    MessageData empty;
    return record.canHandle(receiver, messageID, empty);
}

void SendMessageToComponent(Component& component, const MessageIdentifier& message, MessageData& data)
{
    const int classID = component.GetClassID();
    if (s_Table.HasSupport(classID, message.messageID))
        s_Table.HandleMessage(&component, classID, message.messageID, data);
}

void SetMessageSupport(int classID, int messageID, bool supported)
{
    if (classID < 0 || classID >= s_Table.m_ClassCount || messageID < 0 || messageID >= s_Table.m_MessageCount)
        return;
    const ClassMessageHandlers& record = s_Table.m_Classes[size_t(classID)];
    if (supported && record.handlers[size_t(messageID)] == nullptr && record.genericHandler == nullptr)
        return;
    const size_t bit = size_t(classID) + size_t(s_Table.m_ClassCount) * size_t(messageID);
    if (supported)
        s_Table.m_SupportBits[bit >> 5] |= 1u << (bit & 31);
    else
        s_Table.m_SupportBits[bit >> 5] &= ~(1u << (bit & 31));
}
