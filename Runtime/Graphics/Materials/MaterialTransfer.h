// The serialized form of Vexel::Material (version 6) and its saved properties (version 2), shared
// by every transfer backend. Property maps are written sorted by property name and read with the
// first occurrence of a name winning; tag overrides are stored as name pairs. A read cut short is
// refused and leaves the material as it was.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/Texture.h"

namespace MaterialTransferDetail
{
// The stored form of a texture slot: texture, scale, offset.
struct StoredTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "VexelTexEnv"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

// A stored map in its stored order: (property name, value) pairs.
template<class Value>
struct StoredPropertyMap
{
    std::vector<std::pair<FastPropertyName, Value>> entries;

    static const char* GetTypeString() { return "map"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleArray(entries); }
};

struct StoredPropertySheet
{
    StoredPropertyMap<StoredTexEnv> m_TexEnvs;
    StoredPropertyMap<float> m_Floats;
    StoredPropertyMap<ColorRGBA> m_Colors;

    static const char* GetTypeString() { return "VexelPropertySheet"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(Vexel::Material::kPropertySheetVersion);
        transfer.Transfer(m_TexEnvs, "m_TexEnvs");
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

template<class Value, class Stored, class Convert>
void FillStored(const std::vector<std::pair<int32_t, Value>>& sorted, StoredPropertyMap<Stored>& out, Convert convert)
{
    for (const auto& entry : sorted)
    {
        FastPropertyName name;
        name.index = entry.first;
        out.entries.emplace_back(name, convert(entry.second));
    }
}

// Read entries into an id map; an id seen before keeps its first value, an unread name is dropped.
template<class Stored, class Value, class Convert>
void ReadStored(const StoredPropertyMap<Stored>& stored, std::map<int32_t, Value>& out, Convert convert)
{
    out.clear();
    for (const auto& entry : stored.entries)
        if (entry.first.IsValid())
            out.emplace(entry.first.index, convert(entry.second));
}

template<class TransferFunction>
bool IsCutShort(TransferFunction& transfer)
{
    if constexpr (requires { transfer.IsOutOfBounds(); })
        return transfer.IsOutOfBounds();
    else
        return false;
}
}

template<class TransferFunction>
void Vexel::Material::Transfer(TransferFunction& transfer)
{
    using namespace MaterialTransferDetail;
    std::string previousName;
    if constexpr (TransferFunction::IsReading())
        previousName = GetName();
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (TransferFunction::IsWriting())
        AddShaderDefaultsBeforeWrite();

    PPtr<Shader> shader = m_Shader;
    std::string keywords = m_ShaderKeywords;
    uint32_t lightmapFlags = m_LightmapFlags;
    int32_t customRenderQueue = m_CustomRenderQueue;
    std::map<std::string, std::string> tags;
    StoredPropertySheet saved;
    if constexpr (!TransferFunction::IsReading())
    {
        for (const auto& entry : m_TagOverrides)
            tags[GetShaderTagName(entry.first)] = GetShaderTagName(entry.second);
        const VexelPropertySheet::SortedArrays sorted = m_SavedProperties.MakeSortedArrays();
        FillStored(sorted.texEnvs, saved.m_TexEnvs, [](const VexelTexEnv& env) {
            StoredTexEnv stored;
            stored.m_Texture = env.m_Texture;
            stored.m_Scale = env.m_Scale;
            stored.m_Offset = env.m_Offset;
            return stored;
        });
        FillStored(sorted.floats, saved.m_Floats, [](float value) { return value; });
        FillStored(sorted.colors, saved.m_Colors, [](const ColorRGBA& value) { return value; });
    }

    transfer.Transfer(shader, "m_Shader");
    transfer.Transfer(keywords, "m_ShaderKeywords");
    transfer.Transfer(lightmapFlags, "m_LightmapFlags");
    transfer.Transfer(customRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(tags, "stringTagMap");
    transfer.Transfer(saved, "m_SavedProperties");

    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // The remapper rewrites the references in the stored form; take them back.
        m_Shader = shader;
        std::map<int32_t, VexelTexEnv>& envs = m_SavedProperties.m_TexEnvs;
        for (const auto& entry : saved.m_TexEnvs.entries)
        {
            auto found = envs.find(entry.first.index);
            if (found != envs.end())
                found->second.m_Texture = entry.second.m_Texture;
        }
    }
    else if constexpr (TransferFunction::IsReading())
    {
        // Nothing of a record cut short is taken.
        if (IsCutShort(transfer))
        {
            SetName(previousName.c_str());
            return;
        }
        m_Shader = shader;
        m_ShaderKeywords = keywords;
        m_LightmapFlags = lightmapFlags;
        m_CustomRenderQueue = customRenderQueue;
        m_TagOverrides.clear();
        for (const auto& pair : tags)
            m_TagOverrides[GetShaderTagID(pair.first.c_str())] = GetShaderTagID(pair.second.c_str());
        ReadStored(saved.m_TexEnvs, m_SavedProperties.m_TexEnvs, [](const StoredTexEnv& stored) {
            VexelTexEnv env;
            env.m_Texture = stored.m_Texture;
            env.m_Scale = stored.m_Scale;
            env.m_Offset = stored.m_Offset;
            return env;
        });
        ReadStored(saved.m_Floats, m_SavedProperties.m_Floats, [](float value) { return value; });
        ReadStored(saved.m_Colors, m_SavedProperties.m_Colors, [](const ColorRGBA& value) { return value; });
    }
}
