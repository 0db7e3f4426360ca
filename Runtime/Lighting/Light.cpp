#include "Runtime/Lighting/Light.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Transform/Transform.h"

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_LightData(VEXEL_NEW(SharedLightData, label, label)) {}

Light::~Light()
{
    if (m_LightData != nullptr)
        m_LightData->Release();
}

void Light::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<Light, &Light::OnTransformChanged>,
                           kMsgOnTransformChanged.parameterType);
}

void Light::CleanupBeforeDelete()
{
    Super::CleanupBeforeDelete();
    if (m_LightData == nullptr)
        return;
    m_LightData->m_CommandBuffers.RemoveAllCommandBuffers();
    // A record of the frame may still hold the block; it leaves the list with this light.
    GetLightList().Remove(*m_LightData);
    m_LightData->Release();
    m_LightData = nullptr;
}

void Light::UnshareLightData()
{
    VEXEL_ASSERT(m_LightData != nullptr);
    if (m_LightData->GetRefCount() == 1)
        return;
    SharedLightData* copy = VEXEL_NEW(SharedLightData, GetMemoryLabel(), *m_LightData, GetMemoryLabel());
    GetLightList().Replace(*m_LightData, *copy);
    m_LightData->Release();
    m_LightData = copy;
}

SharedLightData& Light::GetWritableLightData()
{
    UnshareLightData();
    return *m_LightData;
}

void Light::OnParametersChanged()
{
    UnshareLightData();
    m_LightData->Precalc();
}

void Light::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    UnshareLightData();
    m_LightData->m_InstanceID = GetInstanceID();
    if ((mode & 1) == 0 && GetEnabled() && m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy())
        m_LightData->UpdateMatrices(m_GameObject->GetTransform());
    // What a file holds is repaired before the derived values are made from it.
    CheckConsistency();
    OnParametersChanged();
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    UnshareLightData();
    SharedLightData& data = *m_LightData;
    if (const Texture* cookie = dynamic_pptr_cast<Texture>(IDToPointer(data.m_Cookie)))
    {
        const bool cube = cookie->IsDerivedFrom(kClassID_Cubemap);
        if ((data.m_Type == kLightPoint) != cube)
            data.m_Cookie = 0;
        else if (data.m_Type == kLightSpot && cookie->GetStoredWidth() != cookie->GetStoredHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", data.m_InstanceID);
            data.m_Cookie = 0;
        }
    }
    data.Validate();
}

void Light::SetDefaultValues()
{
    Super::SetDefaultValues();
    UnshareLightData();
    m_LightData->SetDefaults();
    m_BounceIntensity = 1.0f;
}

void Light::AddToManager()
{
    UnshareLightData();
    if (m_GameObject != nullptr)
        m_LightData->UpdateMatrices(m_GameObject->GetTransform());
    GetLightList().Add(*m_LightData);
}

void Light::RemoveFromManager() { GetLightList().Remove(*m_LightData); }

void Light::OnTransformChanged(MessageData&)
{
    if (!IsAddedToManager())
        return;
    UnshareLightData();
    m_LightData->UpdateMatrices(m_GameObject->GetTransform());
    OnParametersChanged();
}

void Light::SetColor(const ColorRGBA& color)
{
    UnshareLightData();
    m_LightData->m_Color = color;
    OnParametersChanged();
}

void Light::SetIntensity(float intensity)
{
    UnshareLightData();
    m_LightData->m_Intensity = std::clamp(intensity, 0.0f, 8.0f);
    OnParametersChanged();
}

Light* GetLightOfData(const SharedLightData& data) { return dynamic_pptr_cast<Light>(IDToPointer(data.m_InstanceID)); }
