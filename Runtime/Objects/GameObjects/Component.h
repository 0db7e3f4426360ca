// Component: anything attached to exactly one game object (transforms, renderers, behaviours ...).
#pragma once
#include <cstdint>
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"

class GameObject;

class Component : public EditorExtension
{
    VEXEL_DECLARE_OBJECT_CLASS(Component, EditorExtension, false)
public:
    Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_GameObject(nullptr) {}

    // The message bits this component wants its game object to track.
    virtual uint32_t GetSupportedMessages() { return 0; }
    // Called on every component when the game object's combined mask changes.
    virtual void SupportedMessagesDidChange(uint32_t mask) { (void)mask; }
    // Called when the game object starts being destroyed.
    virtual void WillDestroyComponent() {}
    // Called when the component leaves the active hierarchy (mode 1: it is being removed).
    virtual void Deactivate(int mode) { (void)mode; }

    void AwakeAfterLoad(int mode) override { (void)mode; }
    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;

    GameObject* GetGameObjectPtr() const { return m_GameObject; }
    GameObject& GetGameObject() const { return *m_GameObject; }
    bool IsActive() const;
    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);
    void SendMessageToGameObject(const MessageIdentifier& message);

    // The game object is stored as a reference; defined with the serialization backends
    // (GameObjectTransfer.h).
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    friend class GameObject;
    GameObject* m_GameObject;
};
