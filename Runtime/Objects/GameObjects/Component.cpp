#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

void Component::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_GameObject != nullptr && m_GameObject->GetComponentIndex(this) == -1)
    {
        std::string text = FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.",
                                        Object::GetClassName(*this));
        ErrorStringObject(text.c_str(), m_GameObject->GetInstanceID());
        m_GameObject->AddComponentInternal(this);
    }
}

const char* Component::GetName() const
{
    return m_GameObject != nullptr ? m_GameObject->GetName() : Object::GetClassName(*this);
}

void Component::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

bool Component::IsActive() const { return m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy(); }

void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessageAny(message, data);
}

void Component::SendMessageToGameObject(const MessageIdentifier& message)
{
    MessageData data;
    SendMessageToGameObject(message, data);
}
