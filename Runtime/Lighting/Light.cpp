#include "Runtime/Lighting/Light.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/GlowGeometry.h"
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Lighting/LightPropertyBinding.h"
#include "Runtime/Lighting/RenderSettings.h"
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
    RegisterLightAnimationBinding();
}

void Light::CleanupClass() { CleanupLightAnimationBinding(); }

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
    ReleaseHaloAndFlare();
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
    UpdateHalo();
    UpdateFlare();
}

void Light::ReleaseHaloAndFlare()
{
    if (HaloManager* halos = GetHaloManagerPtr(); halos != nullptr && m_HaloHandle != 0)
        halos->DeleteHalo(m_HaloHandle);
    m_HaloHandle = 0;
    if (FlareManager* flares = FlareManager::GetIfExists(); flares != nullptr && m_FlareHandle != -1)
        flares->DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::UpdateHalo()
{
    HaloManager* halos = GetHaloManagerPtr();
    if (halos == nullptr || m_LightData == nullptr)
        return;
    const SharedLightData& data = *m_LightData;
    Transform* transform = m_GameObject != nullptr ? m_GameObject->GetTransformPtr() : nullptr;
    if (data.m_DrawHalo && transform != nullptr && m_GameObject->IsActiveInHierarchy() && GetEnabled())
    {
        const RenderSettings* settings = GetRenderSettingsPtr();
        const float strength = settings != nullptr ? settings->GetHaloStrength() : RenderSettingsFields().m_HaloStrength;
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        const ColorRGBA color = data.m_Color.Scaled(data.m_Intensity).Scaled(LinearToGammaSpace(strength));
        halos->UpdateHalo(m_HaloHandle, transform->GetPosition(), PackColorRounded(color), int32_t(1u << (m_GameObject->GetLayer() & 31)),
                          strength * data.m_Range);
    }
    else if (m_HaloHandle != 0)
    {
        halos->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::UpdateFlare()
{
    if (m_LightData == nullptr)
        return;
    const SharedLightData& data = *m_LightData;
    const Flare* flare = PPtr<Flare>(data.m_Flare).Get();
    Transform* transform = m_GameObject != nullptr ? m_GameObject->GetTransformPtr() : nullptr;
    if (flare != nullptr && transform != nullptr && m_GameObject->IsActiveInHierarchy() && GetEnabled())
    {
        const RenderSettings* settings = GetRenderSettingsPtr();
        const RenderSettingsFields defaults;
        const bool directional = data.m_Type == kLightDirectional;
        const Vector3f position = directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
        FlareManager& flares = FlareManager::Get();
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        flares.UpdateFlare(m_FlareHandle, flare, position, directional, data.m_Color.Scaled(data.m_Intensity),
                           int32_t(1u << (m_GameObject->GetLayer() & 31)), 6u,
                           settings != nullptr ? settings->GetFlareStrength() : defaults.m_FlareStrength,
                           settings != nullptr ? settings->GetFlareFadeSpeed() : defaults.m_FlareFadeSpeed);
    }
    else if (m_FlareHandle != -1)
    {
        if (FlareManager* flares = FlareManager::GetIfExists())
            flares->DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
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
    UpdateHalo();
    UpdateFlare();
}

void Light::RemoveFromManager()
{
    GetLightList().Remove(*m_LightData);
    ReleaseHaloAndFlare();
}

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
