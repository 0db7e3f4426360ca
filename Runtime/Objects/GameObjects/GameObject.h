// GameObject: a named, tagged, layered container of components that can be switched on and off;
// the transform is kept at index 0 of its component list.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Misc/ConstantString.h"

class Transform;
class GameObject;

struct ComponentPair
{
    int classID;
    Component* component;
};

// A node of one of the two active game object lists (circular, with a head whose owner is null).
typedef ListNode<GameObject> GameObjectListNode;

struct ActiveGameObjectLists
{
    GameObjectListNode* tagged;
    GameObjectListNode* untagged;
};

// Supported-message bits a component may report.
enum
{
    kSupportsOnCollisionStay = 0x1,
    kSupportsOnCollisionEnterExit = 0x2,
    kSupportsTransformChanged = 0x8,
    kSupportsOnWillRenderObject = 0x10,
    kSupportsOnDidVelocityChange = 0x20,
    kSupportsOnAnimatorMove = 0x40,
    kSupportsOnAnimatorIK = 0x80,
    kSupportsCollision2D = 0x100,
    kSupportsOnTriggerStay = 0x200
};

class GameObject : public EditorExtension
{
    VEXEL_DECLARE_OBJECT_CLASS(GameObject, EditorExtension, false)
public:
    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    // Numbers the messages before the other classes register their handlers; the post-initialise
    // step builds the dispatch table once every class has.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void SetDefaultValues() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;

    // Lookups: the first match in list order.
    Component* FindComponentByClassID(int classID) const;
    Transform* GetTransformPtr() const;
    Transform& GetTransform() const { return *GetTransformPtr(); }
    Component* FindComponentDerivedFrom(int classID) const;
    int CountDerivedComponents(int classID) const;
    Component* FindComponentDerivedFromAny(const int* classIDs, size_t count) const;
    int GetComponentIndex(const Component* component) const;
    template<class T> T* QueryComponent() const { return static_cast<T*>(FindComponentDerivedFrom(T::kClassID)); }

    size_t GetComponentCount() const { return m_Component.size(); }
    Component& GetComponentAtIndex(size_t i) const { return *m_Component[i].component; }
    int GetComponentClassIDAtIndex(size_t i) const { return m_Component[i].classID; }
    const dynamic_array<ComponentPair>& GetComponentList() const { return m_Component; }

    // Component list primitives.
    void AddComponentInternal(Component* component);
    void AppendComponentPair(Component* component);
    void RemoveComponentAtIndex(size_t index);
    // Moves the entry at `from` to index 0, keeping the order of the others.
    void MoveComponentToFront(size_t from);

    // Activation.
    bool IsActive() const { return m_IsActive; }
    bool IsActiveInHierarchy() const;
    void Activate();
    void Deactivate(int mode);
    void SetActive(bool active);
    void ActivateAwakeRecursively(int mode);
    void RefreshActiveState();
    bool IsActivating() const { return m_IsActivating; }

    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);

    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }
    void UpdateSupportedMessages();
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateActiveListMembership();
    bool WillHandleMessage(const MessageIdentifier& message) const;

    void SendMessageAny(const MessageIdentifier& message, MessageData& data);
    void SendMessage(const MessageIdentifier& message);

    // Returns true when exactly one transform was found; merges or adds as needed.
    bool EnsureUniqueTransform(bool preferLaterType, bool allowPersistent);
    void CopyFieldsForClone(GameObject& target) const;
    // Instance ids of the components (for the unused-asset collector).
    void CollectReferences(dynamic_array<InstanceID>& out) const;

    // Shared with the serialization backends (GameObjectTransfer.h).
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void UnlinkFromActiveList() { m_ActiveNode.Unlink(); }

    dynamic_array<ComponentPair> m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    bool m_IsActive;
    mutable uint8_t m_ActiveCache;
    bool m_IsDestroying;
    bool m_IsActivating;
    uint32_t m_SupportedMessages;
    ConstantString m_Name;
    GameObjectListNode m_ActiveNode;
};

ActiveGameObjectLists GetActiveGameObjectLists();

