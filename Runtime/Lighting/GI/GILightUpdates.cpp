#include "Runtime/Lighting/GI/GILightUpdates.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Lighting/GI/GIKitKeys.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

namespace
{
template<class T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

Hash128 HashBytes(const void* bytes, size_t size)
{
    Hash128 hash;
    HashBytesInto(bytes, size, hash);
    return hash;
}
}

int32_t GetGILightKind(int32_t lightType)
{
    switch (lightType)
    {
        case 0: return GIKit::kSpotlight;
        case 1: return GIKit::kDirectionalLight;
        case 2: return GIKit::kPointLight;
        default: return -1;
    }
}

void MakeGIFalloffTable(float table[16])
{
    static const float kPoints[13] = {0.68138516f, 0.53452247f, 0.44320264f, 0.37796447f, 0.32732683f, 0.2857143f, 0.25f,
                                      0.21821789f, 0.18898223f, 0.1611646f,  0.13363062f, 0.10482848f, 0.07142857f};
    GIKit::GetDefaultFalloffTable(table);
    table[0] = table[1] = 0.0f;
    for (int i = 2; i <= 14; ++i)
        table[i] = LightFalloff(kPoints[i - 2] * kPoints[i - 2]);
}

Hash128 ComputeGILightChangeHash(const Light& light)
{
    const SharedLightData& data = light.GetLightData();
    Matrix4x4f matrix = data.m_WorldToLight;
    if (data.m_Type == 1)
    {
        matrix.Get(0, 3) = 0.0f;
        matrix.Get(1, 3) = 0.0f;
        matrix.Get(2, 3) = 0.0f;
        matrix.Get(3, 3) = 1.0f;
    }
    int32_t rounded[16];
    for (int i = 0; i < 16; ++i)
        rounded[i] = int32_t(matrix.m_Data[i] * 1000.0f + 0.5f);
    const Hash128 matrixHash = HashBytes(rounded, sizeof(rounded));

    std::vector<uint8_t> bytes;
    Append(bytes, int32_t(data.m_Type));
    Append(bytes, matrixHash);
    Append(bytes, data.m_Range);
    Append(bytes, data.m_SpotAngle);
    Append(bytes, data.m_Color);
    Append(bytes, data.m_Intensity);
    Append(bytes, light.GetBounceIntensity());
    Append(bytes, int32_t(data.m_Shadows.m_Type));
    Append(bytes, int32_t(0));
    Append(bytes, int32_t(0));
    Append(bytes, int64_t(0));
    return HashBytes(bytes.data(), bytes.size());
}

bool BuildGILightCommand(const Light& light, const Hash128& guid, const float* falloffTable, GIKit::UpdateLightCommand& out)
{
    const SharedLightData& data = light.GetLightData();
    const int32_t kind = GetGILightKind(data.m_Type);
    if (kind < 0)
        return false;
    out = GIKit::UpdateLightCommand();
    out.kind = kind;
    const Vector3f forward = data.GetForward();
    const Vector3f position(data.m_LightToWorld.Get(0, 3), data.m_LightToWorld.Get(1, 3), data.m_LightToWorld.Get(2, 3));
    if (kind == GIKit::kDirectionalLight)
    {
        const float v[4] = {forward.x, forward.y, forward.z, 0.0f};
        std::memcpy(out.position, v, sizeof(v));
    }
    else
    {
        const float v[4] = {position.x, position.y, position.z, 1.0f};
        std::memcpy(out.position, v, sizeof(v));
    }
    if (kind == GIKit::kSpotlight)
    {
        const float v[4] = {forward.x, forward.y, forward.z, 0.0f};
        std::memcpy(out.direction, v, sizeof(v));
    }
    const float scale = data.m_Intensity * light.GetBounceIntensity();
    out.colour[0] = GammaToLinearSpace(data.m_Color.r * scale);
    out.colour[1] = GammaToLinearSpace(data.m_Color.g * scale);
    out.colour[2] = GammaToLinearSpace(data.m_Color.b * scale);
    out.colour[3] = data.m_Color.a * scale;
    out.value = kind == GIKit::kDirectionalLight ? -1 : 0;
    if (kind != GIKit::kDirectionalLight)
    {
        out.range = data.m_Range;
        out.falloffTable = falloffTable;
    }
    if (kind == GIKit::kSpotlight)
    {
        const float radians = data.m_SpotAngle * 0.017453292f;
        out.outerAngle = radians;
        out.innerAngle = 2.0f * std::atan(0.71875f * std::tan(radians * 0.5f));
    }
    out.guid = ToKitGuid(guid);
    out.trailing[0] = kind == GIKit::kDirectionalLight ? 1 : 0;
    out.trailing[1] = 1;
    out.trailingValues[0] = 0;
    out.trailingValues[1] = 1;
    return true;
}

void GatherGILights(uint32_t mask, GILightList& out)
{
    out.Clear();
    GetLightList().ForEach([&](SharedLightData& data) {
        Light* light = GetLightOfData(data);
        if (light == nullptr || light->IsPersistent() || !light->GetEnabled() || light->GetGameObjectPtr() == nullptr ||
            !light->GetGameObject().IsActiveInHierarchy())
            return;
        const uint32_t bake = data.m_Type == 3 ? 2u : uint32_t(data.m_Lightmapping);
        if ((bake & ~mask) != 0)
            return;
        GuidLightRecord record;
        record.guid = ComputeGILightChangeHash(*light);
        record.lightInstanceID = light->GetInstanceID();
        out.Add(record);
    });
}

void UpdateGILights(GILightList& current, const GILightList& gathered, GIKit::UpdateManager* manager, const float* falloffTable)
{
    GuidSetDifference<GuidLightRecord, GuidLightRecord> difference;
    if (GuidSetsDifference(current, gathered, difference) == 0)
        return;
    for (const GuidLightRecord& removed : difference.removed)
    {
        if (manager != nullptr)
            manager->RemoveLight(ToKitGuid(removed.guid));
        current.Erase(removed.guid);
    }
    for (const GuidLightRecord& added : difference.added)
    {
        current.Add(added);
        Light* light = dynamic_pptr_cast<Light>(FindObjectInMemory(added.lightInstanceID));
        if (manager == nullptr || light == nullptr || light->GetBounceIntensity() == 0.0f)
            continue;
        GIKit::UpdateLightCommand command;
        if (BuildGILightCommand(*light, added.guid, falloffTable, command))
            manager->EnqueueUpdateLight(command);
    }
}
