#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/GraphicsSettingsTransfer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace
{
    // Main thread only; written once by the shader layer at start-up.
    ShaderVariantCollectionWarmUpFunction s_WarmUp = nullptr;
}

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

void GraphicsSettings::InitializeClass() { CreateRenderManager(); }
void GraphicsSettings::CleanupClass() { DestroyRenderManager(); }

void GraphicsSettings::Reset()
{
    Super::Reset();
    m_Deferred.m_Mode = 1;
    m_DeferredReflections.m_Mode = 1;
    m_LegacyDeferred.m_Mode = 1;
    m_ShaderSettings.useScreenSpaceShadows = false;
}

BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int type)
{
    switch (type)
    {
        case kBuiltinShaderDeferredReflections: return m_DeferredReflections;
        case kBuiltinShaderLegacyDeferred: return m_LegacyDeferred;
        default: return m_Deferred;
    }
}

void GraphicsSettings::WarmUpPreloadedShaders()
{
    for (size_t i = 0; i < m_PreloadedShaders.size(); ++i)
    {
        Object* collection = m_PreloadedShaders[i] != 0 ? IDToPointer(m_PreloadedShaders[i]) : nullptr;
        if (collection != nullptr && s_WarmUp != nullptr)
            s_WarmUp(*collection);
    }
}

void SetShaderVariantCollectionWarmUp(ShaderVariantCollectionWarmUpFunction function) { s_WarmUp = function; }

GraphicsSettings& GetGraphicsSettings() { return *GetGraphicsSettingsPtr(); }

GraphicsSettings* GetGraphicsSettingsPtr()
{
    GameManager* manager = GetManagerFromContext(kGraphicsSettings);
    return manager != nullptr && manager->IsDerivedFrom(GraphicsSettings::kClassID) ? static_cast<GraphicsSettings*>(manager) : nullptr;
}
