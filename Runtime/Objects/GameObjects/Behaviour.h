// Behaviour: a component with an enabled switch that is registered in the update managers exactly
// while it is enabled and its game object is active in the hierarchy.
#pragma once
#include "Runtime/Objects/GameObjects/BehaviourManager.h"
#include "Runtime/Objects/GameObjects/Component.h"

class Behaviour : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(Behaviour, Component, true)
public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override;

    static void InitializeClass();
    static void CleanupClass();

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    // Every concrete subclass joins and leaves its own managers.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager != 0; }
    void UpdateEnabledState(bool active);

    void AwakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    uint8_t m_Enabled;
    uint8_t m_IsAddedToManager;
    // The node the subclass links into its managers.
    BehaviourListNode m_UpdateNode;
};

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}
