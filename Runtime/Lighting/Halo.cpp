#include "Runtime/Lighting/Halo.h"
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Transform/Transform.h"

Halo::Halo(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

void Halo::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<Halo, &Halo::OnTransformChanged>,
                           kMsgOnTransformChanged.parameterType);
}

void Halo::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode & 1) == 0 && m_Handle != 0)
        Refresh();
    GetHaloMaterial();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManagerPtr();
    if (manager == nullptr)
        return;
    m_Handle = manager->AddHalo();
    Refresh();
}

void Halo::RemoveFromManager()
{
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->DeleteHalo(m_Handle);
    m_Handle = 0;
}

void Halo::Refresh()
{
    HaloManager* manager = GetHaloManagerPtr();
    Transform* transform = m_GameObject != nullptr ? m_GameObject->GetTransformPtr() : nullptr;
    if (manager == nullptr || m_Handle == 0 || transform == nullptr)
        return;
    manager->UpdateHalo(m_Handle, transform->GetPosition(), m_Color, int32_t(1u << (m_GameObject->GetLayer() & 31)), m_Size);
}

void Halo::OnTransformChanged(MessageData&)
{
    if (m_Handle != 0)
        Refresh();
}
