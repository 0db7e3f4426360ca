#include "Runtime/Lighting/LensFlare.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Transform/Transform.h"

LensFlare::LensFlare(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

void LensFlare::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<LensFlare, &LensFlare::OnTransformChanged>,
                           kMsgOnTransformChanged.parameterType);
}

void LensFlare::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 0.0f);
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    m_IgnoreLayers = 6;
    m_Directional = false;
}

void LensFlare::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode & 1) == 0 && m_Handle != -1)
        Refresh();
}

void LensFlare::AddToManager()
{
    m_Handle = FlareManager::Get().AddFlare();
    Refresh();
}

void LensFlare::RemoveFromManager()
{
    // Leaving never makes the manager (it may be gone at shutdown).
    if (FlareManager* flares = FlareManager::GetIfExists())
        flares->DeleteFlare(m_Handle);
    m_Handle = -1;
}

void LensFlare::Refresh()
{
    Transform* transform = m_GameObject != nullptr ? m_GameObject->GetTransformPtr() : nullptr;
    if (m_Handle == -1 || transform == nullptr)
        return;
    const Vector3f position = m_Directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    FlareManager::Get().UpdateFlare(m_Handle, PPtr<Flare>(m_Flare).Get(), position, m_Directional, m_Color,
                                    int32_t(1u << (m_GameObject->GetLayer() & 31)), m_IgnoreLayers, m_Brightness, m_FadeSpeed);
}

void LensFlare::OnTransformChanged(MessageData&)
{
    if (m_Handle != -1)
        Refresh();
}

void FlareLayer::AddToManager()
{
    const Component* camera = m_GameObject != nullptr ? m_GameObject->FindComponentByClassID(kClassID_Camera) : nullptr;
    m_Camera = camera != nullptr ? camera->GetInstanceID() : 0;
    if (m_Camera != 0)
        FlareManager::Get().AddCamera(m_Camera);
}

void FlareLayer::RemoveFromManager()
{
    if (FlareManager* flares = FlareManager::GetIfExists(); flares != nullptr && m_Camera != 0)
        flares->RemoveCamera(m_Camera);
    m_Camera = 0;
}
