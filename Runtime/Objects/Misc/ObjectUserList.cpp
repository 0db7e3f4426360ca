#include "Runtime/Objects/Misc/ObjectUserList.h"
#include <algorithm>
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Messages/MessageHandler.h"

void ObjectUserListReference::Set(ObjectUserList* list)
{
    Clear();
    if (list == nullptr)
        return;
    m_List = list;
    m_Index = int32_t(list->m_Entries.size());
    list->m_Entries.push_back({this, -1});
}

void ObjectUserListReference::Clear()
{
    if (m_List != nullptr)
        m_List->RemoveEntry(size_t(m_Index));
    m_List = nullptr;
    m_Index = -1;
}

void ObjectUserList::Connect(ObjectUserList& a, ObjectUserList& b)
{
    const int32_t inA = int32_t(a.m_Entries.size());
    // A list linked with itself holds both entries, each naming the other.
    const int32_t inB = &a == &b ? inA + 1 : int32_t(b.m_Entries.size());
    a.m_Entries.push_back({&b, inB});
    b.m_Entries.push_back({&a, inA});
}

void ObjectUserList::SetPeerIndex(size_t i)
{
    const Entry& entry = m_Entries[i];
    if (entry.index < 0)
        static_cast<ObjectUserListReference*>(entry.peer)->m_Index = int32_t(i);
    else
        static_cast<ObjectUserList*>(entry.peer)->m_Entries[size_t(entry.index)].index = int32_t(i);
}

void ObjectUserList::RemoveEntry(size_t i)
{
    const size_t last = m_Entries.size() - 1;
    if (i != last)
    {
        m_Entries[i] = m_Entries[last];
        SetPeerIndex(i);
    }
    m_Entries.pop_back();
}

void ObjectUserList::DisconnectAll()
{
    while (!m_Entries.empty())
    {
        const Entry entry = m_Entries.back();
        m_Entries.pop_back();
        if (entry.index < 0)
        {
            ObjectUserListReference* reference = static_cast<ObjectUserListReference*>(entry.peer);
            reference->m_List = nullptr;
            reference->m_Index = -1;
        }
        else
            static_cast<ObjectUserList*>(entry.peer)->RemoveEntry(size_t(entry.index));
    }
    m_Entries.clear();
    m_Entries.shrink_to_fit();
}

Object* ObjectUserList::GetPeerOwner(size_t i) const
{
    const Entry& entry = m_Entries[i];
    return entry.index < 0 ? static_cast<const ObjectUserListReference*>(entry.peer)->GetOwner()
                           : static_cast<const ObjectUserList*>(entry.peer)->GetOwner();
}

void ObjectUserList::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    for (size_t i = m_Entries.size(); i-- > 0;)
    {
        if (Component* component = dynamic_pptr_cast<Component>(GetPeerOwner(i)))
            SendMessageToComponent(*component, message, data);
        // Handlers may have removed entries: go on below the one just served.
        i = std::min(i, m_Entries.size());
    }
}
