#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include <cstring>
#include <map>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

#define VEXEL_DEFINE_MESSAGE(Name, Param, ScriptParam, Options) \
    MessageIdentifier kMsg##Name = {#Name, ScriptParam, -1, Param, Options, nullptr};
VEXEL_ENGINE_MESSAGES(VEXEL_DEFINE_MESSAGE)
#undef VEXEL_DEFINE_MESSAGE

namespace
{
    MessageIdentifier* s_FirstRegistered = nullptr;
    bool s_EngineMessagesRegistered = false;
    dynamic_array<MessageIdentifier>* s_MessageList = nullptr;

    struct ByteWiseLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };

    bool SameText(const char* a, const char* b)
    {
        if (a == nullptr || b == nullptr)
            return a == b;
        return std::strcmp(a, b) == 0;
    }
}

void RegisterMessageIdentifier(MessageIdentifier& identifier)
{
    MessageIdentifier** link = &s_FirstRegistered;
    while (*link != nullptr)
    {
        if (*link == &identifier)
            return;
        link = &(*link)->nextRegistered;
    }
    identifier.nextRegistered = nullptr;
    *link = &identifier;
}

void UnregisterMessageIdentifier(MessageIdentifier& identifier)
{
    for (MessageIdentifier** link = &s_FirstRegistered; *link != nullptr; link = &(*link)->nextRegistered)
    {
        if (*link == &identifier)
        {
            *link = identifier.nextRegistered;
            identifier.nextRegistered = nullptr;
            return;
        }
    }
}

void RegisterEngineMessageIdentifiers()
{
    if (s_EngineMessagesRegistered)
        return;
    s_EngineMessagesRegistered = true;
#define VEXEL_REGISTER_MESSAGE(Name, Param, ScriptParam, Options) RegisterMessageIdentifier(kMsg##Name);
    VEXEL_ENGINE_MESSAGES(VEXEL_REGISTER_MESSAGE)
#undef VEXEL_REGISTER_MESSAGE
}

void InitializeMessageIdentifiers()
{
    RegisterEngineMessageIdentifiers();

    std::map<const char*, const MessageIdentifier*, ByteWiseLess> byName;
    for (const MessageIdentifier* m = s_FirstRegistered; m != nullptr; m = m->nextRegistered)
    {
        if ((m->options & MessageIdentifier::kDontNumber) != 0)
            continue;
        auto found = byName.find(m->name);
        if (found == byName.end())
        {
            byName.emplace(m->name, m);
            continue;
        }
        const MessageIdentifier& first = *found->second;
        if (first.parameterType != m->parameterType || !SameText(first.scriptParameterName, m->scriptParameterName))
        {
            std::string text = std::string("There are conflicting definitions of the message: ") + m->name +
                               ". The parameter of one message has to be the same across all definitions of that message.";
            ErrorString(text.c_str());
        }
        else if (first.options != m->options)
        {
            std::string text = std::string("There are conflicting options of the message: ") + m->name;
            ErrorString(text.c_str());
        }
    }

    if (s_MessageList == nullptr)
        s_MessageList = VEXEL_NEW(dynamic_array<MessageIdentifier>, kMemBaseObject, kMemBaseObject);
    s_MessageList->clear();
    s_MessageList->reserve(byName.size());
    int index = 0;
    for (auto& entry : byName)
    {
        MessageIdentifier copy = *entry.second;
        copy.messageID = index++;
        copy.nextRegistered = nullptr;
        s_MessageList->push_back(copy);
    }

    for (MessageIdentifier* m = s_FirstRegistered; m != nullptr; m = m->nextRegistered)
        m->messageID = (m->options & MessageIdentifier::kDontNumber) != 0 ? -1 : FindMessageID(m->name);
}

void CleanupMessageIdentifiers()
{
    VEXEL_DELETE(s_MessageList, kMemBaseObject);
    s_MessageList = nullptr;
}

int GetMessageCount() { return s_MessageList != nullptr ? int(s_MessageList->size()) : 0; }

const MessageIdentifier& GetMessageByID(int messageID) { return (*s_MessageList)[size_t(messageID)]; }

int FindMessageID(const char* name)
{
    if (s_MessageList == nullptr || name == nullptr)
        return -1;
    size_t low = 0, high = s_MessageList->size();
    while (low < high)
    {
        size_t mid = (low + high) / 2;
        int c = std::strcmp((*s_MessageList)[mid].name, name);
        if (c == 0)
            return int(mid);
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return -1;
}
