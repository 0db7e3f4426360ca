#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/AwakeAfterLoadQueue.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    GameObjectListNode s_TaggedHead = {nullptr, nullptr, nullptr};
    GameObjectListNode s_UntaggedHead = {nullptr, nullptr, nullptr};

    void ResetHead(GameObjectListNode& head)
    {
        // Unlink whatever is left so that objects never point into a cleared list.
        while (head.next != nullptr && head.next != &head)
            head.next->Unlink();
        head.previous = &head;
        head.next = &head;
    }

    bool IsTransformClass(int classID) { return classID == Transform::kClassID || classID == RectTransform::kClassID; }
}


ActiveGameObjectLists GetActiveGameObjectLists() { return ActiveGameObjectLists{&s_TaggedHead, &s_UntaggedHead}; }

void GameObject::InitializeClass()
{
    ResetHead(s_TaggedHead);
    ResetHead(s_UntaggedHead);
    InitializeMessageIdentifiers();
}

void GameObject::PostInitializeClass() { BuildMessageHandlerTables(); }

void GameObject::CleanupClass()
{
    ResetHead(s_TaggedHead);
    ResetHead(s_UntaggedHead);
    CleanupMessageHandlerTables();
    CleanupMessageIdentifiers();
    CleanupComponentRequirementTables();
}

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Component(label), m_Layer(0), m_Tag(0), m_IsActive(false), m_ActiveCache(255),
      m_IsDestroying(false), m_IsActivating(false), m_SupportedMessages(0), m_ActiveNode{nullptr, nullptr, this}
{
}

GameObject::~GameObject() { m_ActiveNode.Unlink(); }

void GameObject::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name) { m_Name.Set(name != nullptr ? name : "", GetMemoryLabel()); }

void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    for (ComponentPair& pair : m_Component)
        if (pair.component != nullptr)
            pair.component->SetHideFlags(flags);
}

void GameObject::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateSupportedMessages();
    UpdateActiveListMembership();
}

Component* GameObject::FindComponentByClassID(int classID) const
{
    for (const ComponentPair& pair : m_Component)
        if (pair.classID == classID)
            return pair.component;
    return nullptr;
}

Transform* GameObject::GetTransformPtr() const
{
    for (const ComponentPair& pair : m_Component)
        if (IsTransformClass(pair.classID))
            return static_cast<Transform*>(pair.component);
    return nullptr;
}

Component* GameObject::FindComponentDerivedFrom(int classID) const
{
    for (const ComponentPair& pair : m_Component)
        if (IsDerivedFromClassID(pair.classID, classID))
            return pair.component;
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& pair : m_Component)
        if (IsDerivedFromClassID(pair.classID, classID))
            ++count;
    return count;
}

Component* GameObject::FindComponentDerivedFromAny(const int* classIDs, size_t count) const
{
    for (const ComponentPair& pair : m_Component)
        for (size_t i = 0; i < count; ++i)
            if (IsDerivedFromClassID(pair.classID, classIDs[i]))
                return pair.component;
    return nullptr;
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component == component)
            return int(i);
    return -1;
}

void GameObject::AddComponentInternal(Component* component)
{
    m_Component.push_back(ComponentPair{component->GetClassID(), component});
    component->m_GameObject = this;
    component->SetHideFlags(GetHideFlags());
    component->AwakeAfterLoad(IsActiveInHierarchy() ? 8 : 0);
    UpdateSupportedMessages();
}

void GameObject::AppendComponentPair(Component* component)
{
    m_Component.push_back(ComponentPair{component->GetClassID(), component});
    component->m_GameObject = this;
}

void GameObject::RemoveComponentAtIndex(size_t index)
{
    if (index >= m_Component.size())
        return;
    Component* component = m_Component[index].component;
    std::memmove(static_cast<void*>(m_Component.begin() + index), m_Component.begin() + index + 1,
                 (m_Component.size() - index - 1) * sizeof(ComponentPair));
    m_Component.pop_back();
    if (component != nullptr)
        component->m_GameObject = nullptr;
    MessageData data(Component::kClassID, reinterpret_cast<intptr_t>(component));
    SendMessageAny(kMsgOnDidRemoveComponent, data);
    UpdateSupportedMessages();
}

void GameObject::MoveComponentToFront(size_t from)
{
    if (from == 0 || from >= m_Component.size())
        return;
    ComponentPair moved = m_Component[from];
    std::memmove(static_cast<void*>(m_Component.begin() + 1), m_Component.begin(), from * sizeof(ComponentPair));
    m_Component[0] = moved;
}

bool GameObject::IsActiveInHierarchy() const
{
    if (m_ActiveCache != 255)
        return m_ActiveCache != 0;
    bool result = m_IsActive && !IsPersistent();
    m_ActiveCache = result ? 1 : 0;
    Transform* transform = GetTransformPtr();
    if (transform != nullptr && transform->GetParent() != nullptr && transform->GetParent()->GetGameObjectPtr() != nullptr)
    {
        if (!result)
            return false;
        result = transform->GetParent()->GetGameObjectPtr()->IsActiveInHierarchy();
        m_ActiveCache = result ? 1 : 0;
    }
    return result;
}

void GameObject::ActivateAwakeRecursively(int mode)
{
    // The after-load queue wakes the newly active components together once the whole walk is
    // done, in its class buckets with script components by execution order; a component destroyed
    // by an earlier awake no longer resolves and is skipped.
    AwakeAfterLoadQueue awakeQueue(kMemTempAlloc);
    struct Walker
    {
        static void Run(GameObject& go, int mode, AwakeAfterLoadQueue& queue)
        {
            if (go.m_IsActivating)
            {
                ErrorStringObject("GameObject is already being activated or deactivated.", go.GetInstanceID());
                return;
            }
            go.m_IsActivating = true;
            bool changed;
            bool nowActive;
            if (go.m_ActiveCache == 255)
            {
                nowActive = go.IsActiveInHierarchy();
                changed = true;
            }
            else
            {
                uint8_t old = go.m_ActiveCache;
                go.m_ActiveCache = 255;
                nowActive = go.IsActiveInHierarchy();
                changed = (nowActive ? 1 : 0) != old;
            }

            if (Transform* transform = go.GetTransformPtr())
                for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
                    if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                        Run(*child, mode, queue);

            if (changed && nowActive)
            {
                for (size_t i = 0; i < go.m_Component.size(); ++i)
                {
                    Component* component = go.m_Component[i].component;
                    if (component == nullptr)
                        continue;
                    component->m_GameObject = &go;
                    queue.Add(component);
                }
                go.UpdateActiveListMembership();
            }
            else if (changed)
            {
                for (size_t i = 0; i < go.m_Component.size(); ++i)
                    if (Component* component = go.m_Component[i].component)
                        component->Deactivate(mode);
                go.UnlinkFromActiveList();
            }
            go.m_IsActivating = false;
        }
    };
    Walker::Run(*this, mode, awakeQueue);
    awakeQueue.AwakeAll(8);
}

void GameObject::Activate()
{
    if (IsActiveInHierarchy())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(0);
}

void GameObject::Deactivate(int mode)
{
    if (IsActiveInHierarchy())
    {
        m_IsActive = false;
        ActivateAwakeRecursively(mode);
    }
    else
    {
        m_IsActive = false;
    }
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(0);
}

void GameObject::RefreshActiveState()
{
    if (m_ActiveCache != 255)
        ActivateAwakeRecursively(0);
}

void GameObject::UpdateActiveListMembership()
{
    m_ActiveNode.Unlink();
    if (s_TaggedHead.next == nullptr)
        ResetHead(s_TaggedHead), ResetHead(s_UntaggedHead);
    if (IsActiveInHierarchy() && !m_IsDestroying)
        m_ActiveNode.InsertBefore(m_Tag != 0 ? s_TaggedHead : s_UntaggedHead);
}

void GameObject::SetLayer(uint32_t layer)
{
    if (layer >= 32)
    {
        ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...31]", GetInstanceID());
        return;
    }
    m_Layer = layer;
    SendMessage(kMsgOnLayersChanged);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    UpdateActiveListMembership();
    SendMessage(kMsgOnLayersChanged);
}

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    m_ActiveNode.Unlink();
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component)
            component->WillDestroyComponent();
}

void GameObject::UpdateSupportedMessages()
{
    const uint32_t before = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    uint32_t mask = 0;
    for (const ComponentPair& pair : m_Component)
        if (pair.component != nullptr)
            mask |= pair.component->GetSupportedMessages();
    m_SupportedMessages = mask;
    if (mask != before)
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (Component* component = m_Component[i].component)
                component->SupportedMessagesDidChange(mask);
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message) const
{
    const MessageHandlerTable& table = GetMessageHandlerTable();
    for (const ComponentPair& pair : m_Component)
        if (pair.component != nullptr && table.HasSupport(pair.classID, message.messageID) &&
            table.CanHandle(pair.component, pair.classID, message.messageID))
            return true;
    return false;
}

void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    const MessageHandlerTable& table = GetMessageHandlerTable();
    const int messageID = message.messageID;
    // The count is re-read after every delivery: handlers may add or remove components.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const ComponentPair pair = m_Component[i];
        if (pair.component != nullptr && table.HasSupport(pair.classID, messageID))
            table.HandleMessage(pair.component, pair.classID, messageID, data);
    }
}

void GameObject::SendMessage(const MessageIdentifier& message)
{
    MessageData data;
    SendMessageAny(message, data);
}

void GameObject::CopyFieldsForClone(GameObject& target) const
{
    target.m_Layer = m_Layer;
    target.m_Tag = m_Tag;
    target.m_IsActive = m_IsActive;
    target.m_ActiveCache = 255;
    target.m_Name.CopyFrom(m_Name);
}

void GameObject::CollectReferences(dynamic_array<InstanceID>& out) const
{
    for (const ComponentPair& pair : m_Component)
        if (pair.component != nullptr)
            out.push_back(pair.component->GetInstanceID());
}

bool GameObject::EnsureUniqueTransform(bool preferLaterType, bool allowPersistent)
{
    Transform* kept = nullptr;
    int found = 0;
    bool mixedMergeHappened = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (!IsTransformClass(m_Component[i].classID) || m_Component[i].component == nullptr)
        {
            ++i;
            continue;
        }
        Transform* current = static_cast<Transform*>(m_Component[i].component);
        ++found;
        if (kept == nullptr)
        {
            kept = current;
            ++i;
            continue;
        }
        if (IsPersistent() && !allowPersistent)
            return false;

        Transform* mergedAway;
        if (current->GetClassID() == kept->GetClassID() || mixedMergeHappened)
        {
            kept->TakeHierarchyFrom(*current, false);
            mergedAway = current;
        }
        else if (kept->GetClassID() == RectTransform::kClassID && !preferLaterType)
        {
            kept->TakeHierarchyFrom(*current, true);
            mergedAway = current;
            mixedMergeHappened = true;
        }
        else
        {
            current->TakeHierarchyFrom(*kept, true);
            mergedAway = kept;
            kept = current;
            mixedMergeHappened = true;
        }
        int index = GetComponentIndex(mergedAway);
        RemoveComponentAtIndex(size_t(index));
        Object::DeleteObject(mergedAway);
        // Entries shifted: re-examine from the start of the list after the kept one.
        i = size_t(GetComponentIndex(kept)) + 1;
    }

    if (kept == nullptr)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        kept = static_cast<Transform*>(AddComponent(*this, Transform::kClassID, nullptr, nullptr));
        if (kept == nullptr)
            return false;
    }
    int index = GetComponentIndex(kept);
    if (index > 0)
        MoveComponentToFront(size_t(index));
    return found == 1;
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    const char* ownClass = Object::GetClassName(*this);

    // 1. Duplicate entries of the same component.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        InstanceID id = m_Component[i].component != nullptr ? m_Component[i].component->GetInstanceID() : 0;
        for (size_t j = i + 1; j < m_Component.size();)
        {
            InstanceID other = m_Component[j].component != nullptr ? m_Component[j].component->GetInstanceID() : 0;
            if (other != id)
            {
                ++j;
                continue;
            }
            std::string text = FormatString("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                                            ownClass, GetName(), ClassIDToString(m_Component[j].classID));
            ErrorStringObject(text.c_str(), GetInstanceID());
            std::memmove(static_cast<void*>(m_Component.begin() + j), m_Component.begin() + j + 1,
                         (m_Component.size() - j - 1) * sizeof(ComponentPair));
            m_Component.pop_back();
        }
    }

    for (size_t i = 0; i < m_Component.size();)
    {
        ComponentPair& pair = m_Component[i];
        bool remove = false;
        // 2. Missing components.
        if (pair.component == nullptr)
        {
            if (pair.classID != kClassID_Unregistered17)
            {
                std::string text = FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                                ClassIDToString(pair.classID));
                ErrorStringObject(text.c_str(), GetInstanceID());
            }
            remove = true;
        }
        else
        {
            // 3. The cached class id follows the component's header.
            pair.classID = pair.component->GetClassID();
            // 4. Back references.
            if (pair.component->m_GameObject == nullptr)
            {
                std::string text = FormatString("Component (%s) has a broken GameObject reference. Fixing!",
                                                Object::GetClassName(*pair.component));
                ErrorStringObject(text.c_str(), GetInstanceID());
                pair.component->m_GameObject = this;
            }
            else if (pair.component->m_GameObject != this)
            {
                std::string text = FormatString("Failed to load component (%s)! Removing it!", Object::GetClassName(*pair.component));
                ErrorStringObject(text.c_str(), GetInstanceID());
                pair.component->SetHideFlags(61);
                remove = true;
            }
        }
        if (remove)
        {
            std::memmove(static_cast<void*>(m_Component.begin() + i), m_Component.begin() + i + 1,
                         (m_Component.size() - i - 1) * sizeof(ComponentPair));
            m_Component.pop_back();
        }
        else
        {
            ++i;
        }
    }

    // 5. Exactly one transform, at index 0.
    int transforms = 0;
    for (const ComponentPair& pair : m_Component)
        if (IsTransformClass(pair.classID))
            ++transforms;
    bool unique = EnsureUniqueTransform(false, false);
    if (!unique && transforms > 1)
    {
        if (IsPersistent())
            ErrorStringObject("Prefab has multiple Transform components! Removing them automatically would not be safe.", GetInstanceID());
        else
            ErrorStringObject("GameObject has multiple Transform components! Merged into single one.", GetInstanceID());
    }
}
