#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Enabled(1), m_IsAddedToManager(0)
{
    m_UpdateNode.owner = this;
}

Behaviour::~Behaviour() { m_UpdateNode.Unlink(); }

void Behaviour::InitializeClass() { CreateBehaviourManagers(); }
void Behaviour::CleanupClass() { DestroyBehaviourManagers(); }

void Behaviour::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateEnabledState(m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy());
}

void Behaviour::Deactivate(int mode)
{
    Super::Deactivate(mode);
    if (m_IsAddedToManager)
    {
        m_IsAddedToManager = 0;
        RemoveFromManager();
    }
}

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy());
}

void Behaviour::UpdateEnabledState(bool active)
{
    if (active)
    {
        if (m_IsAddedToManager == m_Enabled)
            return;
        if (m_Enabled)
        {
            m_IsAddedToManager = 1;
            AddToManager();
            return;
        }
    }
    else if (!m_IsAddedToManager)
    {
        return;
    }
    m_IsAddedToManager = 0;
    RemoveFromManager();
}
