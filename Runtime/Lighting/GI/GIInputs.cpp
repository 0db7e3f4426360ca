#include "Runtime/Lighting/GI/GIInputs.h"
#include "Runtime/Lighting/GI/GIDataStore.h"

GIInputCalls& GetGIInputCalls()
{
    static GIInputCalls s_Calls;  // main thread only
    return s_Calls;
}

bool CaptureGIEnvironment(float* buffer, int32_t resolution)
{
    (void)buffer, (void)resolution;
    ++GetGIInputCalls().environmentCaptures;
    return false;
}

bool RefreshGISystemMaterials(const Hash128& systemGuid, RadiosityData* data)
{
    (void)data;
    GIInputCalls& calls = GetGIInputCalls();
    ++calls.materialRefreshes;
    calls.lastSystem = systemGuid;
    return true;
}

bool IssueGIAlbedoUpdate(const Hash128& systemGuid, RadiosityData* data)
{
    GIInputCalls& calls = GetGIInputCalls();
    ++calls.albedoIssues;
    calls.lastSystem = systemGuid;
    return data != nullptr && data->GetAlbedoBuffer() != nullptr && data->GetEmissiveBuffer() != nullptr &&
           data->GetDynamicMaterialWorkspace() != nullptr;
}

bool SetGIRendererEmission(const Hash128& instanceHash, const Hash128& systemGuid, RadiosityData* data, const ColorRGBA& emission)
{
    (void)instanceHash, (void)data;
    GIInputCalls& calls = GetGIInputCalls();
    ++calls.emissionSets;
    calls.lastSystem = systemGuid;
    calls.lastEmission = emission;
    return true;
}
