// The serialized form of ShaderVariantCollection: "m_Shaders", a map from shader reference to its
// variants ("set" of keyword text and light mode). Reading empties the map and keeps the first
// entry of a shader stored twice; writing emits the map in key order.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Graphics/Shaders/ShaderVariantCollection.h"

namespace ShaderVariantCollectionTransferDetail
{
struct StoredVariantInfo
{
    std::string keywords;
    int32_t passType = 0;

    static const char* GetTypeString() { return "VariantInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(keywords, "keywords");
        transfer.Transfer(passType, "passType");
    }
};

// The variants in their stored order, under the stored type name "set".
struct StoredVariants
{
    std::vector<StoredVariantInfo> entries;
    static const char* GetTypeString() { return "set"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleArray(entries); }
};

struct StoredShaderInfo
{
    StoredVariants variants;
    static const char* GetTypeString() { return "ShaderInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(variants, "variants"); }
};

// The map's entries in their stored order, duplicates included.
struct StoredShaderMap
{
    std::vector<std::pair<PPtr<Shader>, StoredShaderInfo>> entries;
    static const char* GetTypeString() { return "map"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleArray(entries); }
};
}

template<class TransferFunction>
void ShaderVariantCollection::Transfer(TransferFunction& transfer)
{
    using namespace ShaderVariantCollectionTransferDetail;
    Super::Transfer(transfer);
    StoredShaderMap stored;
    if constexpr (!TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
    {
        for (const auto& entry : m_Shaders)
        {
            StoredShaderInfo info;
            for (const VariantInfo& variant : entry.second.variants)
                info.variants.entries.push_back(StoredVariantInfo{variant.keywords.ToString(), variant.passType});
            stored.entries.emplace_back(entry.first, std::move(info));
        }
    }
    transfer.Transfer(stored, "m_Shaders");
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // The remapped keys replace the old ones; the entries stay in their order.
        ShaderMap remapped;
        auto source = m_Shaders.begin();
        for (size_t i = 0; i < stored.entries.size() && source != m_Shaders.end(); ++i, ++source)
            remapped.emplace(stored.entries[i].first, std::move(source->second));
        m_Shaders.swap(remapped);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        m_Shaders.clear();
        for (const auto& entry : stored.entries)
        {
            ShaderInfo info;
            for (const StoredVariantInfo& variant : entry.second.variants.entries)
            {
                VariantInfo read;
                read.keywords.FromString(variant.keywords.c_str());
                read.passType = variant.passType;
                info.variants.push_back(read);
            }
            m_Shaders.emplace(entry.first, std::move(info));
        }
    }
}
