// ObjectUserList: the links between engine objects that use each other (clips, animators,
// avatars, state machines), so that either side can notify the other and unlink in constant time.
// A two-way link records each side in the other's list with the index of the matching entry; a
// one-way link records only the user, in the used object's list, and the user keeps an
// ObjectUserListReference to it. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class Object;
class ObjectUserList;
struct MessageIdentifier;
struct MessageData;

// The user's side of a one-way link: the list it is recorded in, and where.
class ObjectUserListReference
{
public:
    explicit ObjectUserListReference(Object* owner) : m_Owner(owner) {}
    ~ObjectUserListReference() { Clear(); }
    ObjectUserListReference(const ObjectUserListReference&) = delete;
    ObjectUserListReference& operator=(const ObjectUserListReference&) = delete;

    // Records the owner as a user of list; a link set before is removed first. Null only clears.
    void Set(ObjectUserList* list);
    void Clear();
    ObjectUserList* GetList() const { return m_List; }
    Object* GetOwner() const { return m_Owner; }

private:
    friend class ObjectUserList;
    Object* m_Owner;
    ObjectUserList* m_List = nullptr;
    int32_t m_Index = -1;
};

class ObjectUserList
{
public:
    explicit ObjectUserList(Object* owner) : m_Owner(owner) {}
    ~ObjectUserList() { DisconnectAll(); }
    ObjectUserList(const ObjectUserList&) = delete;
    ObjectUserList& operator=(const ObjectUserList&) = delete;

    // Links a and b both ways.
    static void Connect(ObjectUserList& a, ObjectUserList& b);
    // Removes every link: each peer forgets this list, and one-way users lose their reference.
    void DisconnectAll();
    // Sends the message to the owner of every linked peer that is a component, last entry first;
    // a handler may unlink entries while it runs.
    void SendMessage(const MessageIdentifier& message, MessageData& data);

    size_t size() const { return m_Entries.size(); }
    Object* GetOwner() const { return m_Owner; }
    // The owner of the peer at entry i.
    Object* GetPeerOwner(size_t i) const;

private:
    friend class ObjectUserListReference;
    struct Entry
    {
        // A list for a two-way link, an ObjectUserListReference for a one-way one.
        void* peer;
        // The index of the matching entry in the peer list; -1 for a one-way link.
        int32_t index;
    };
    static_assert(sizeof(void*) != 8 || sizeof(Entry) == 16, "16-byte entries");

    // Moves the last entry into place i, tells its peer where it went, and shrinks by one.
    void RemoveEntry(size_t i);
    void SetPeerIndex(size_t i);

    Object* m_Owner;
    std::vector<Entry> m_Entries;
};
