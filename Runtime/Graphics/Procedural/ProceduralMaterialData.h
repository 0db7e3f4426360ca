// The generation state of a procedural material (ProceduralMaterialData), which the generation
// queue copies as a snapshot, with its output descriptors, image input records, loading behaviours
// and flags, and the small tables the procedural code shares.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Graphics/Procedural/ProceduralCache.h"
#include "Runtime/Graphics/Procedural/SubstanceInput.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct SubstanceLinkedData;
class ProceduralMaterial;

enum ProceduralLoadingBehavior : int32_t
{
    kProceduralOnDemand = 0,
    kProceduralGenerateOnLoad = 1,
    kProceduralBakedEditable = 2,
    kProceduralBakeAndDiscard = 3,
    kProceduralGenerateOnLoadCached = 4,
    kProceduralOnDemandCached = 5,
};

enum ProceduralMaterialFlags : uint32_t
{
    kProceduralLegacyGenerateAtLoad = 1u << 0,
    kProceduralAnimated = 1u << 2,
    kProceduralClonePending = 1u << 3,
    kProceduralSizeAndSeedAsHints = 1u << 5,
    kProceduralGenerationRequested = 1u << 6,
    kProceduralKeepLinkedDataInPackage = 1u << 7,
    kProceduralReloaded = 1u << 9,
    kProceduralBroken = 1u << 11,
    kProceduralReadable = 1u << 12,
    kProceduralNewlyLinked = 1u << 15,
    kProceduralCacheWritten = 1u << 16,
    kProceduralInputsChangedSinceCache = 1u << 17,
    kProceduralFrozen = 1u << 18,
    kProceduralAllOutputsDirty = 1u << 19,
};

// One texture output as the generation sees it.
struct ProceduralOutputDesc
{
    InstanceID textureID = 0;
    int32_t outputType = 0;
    uint32_t textureFlags = 0;
    int32_t alphaSource = 0;
    uint32_t sourceUID = 0;
    int32_t textureFormat = 0;
    int32_t outputFormat = 0;
    bool alphaSourceIsGrayscale = true;
    bool alphaSourceIsInverted = false;
    int32_t mipmapCount = 0;
    uint64_t outputUID = 0;       // low half the linked UID, high half the package UID
    uint64_t alphaSourceUID = 0;  // split the same way
    uint32_t textureState = 0;
    bool hasContent = false;
    int32_t usageMode = 0;

    uint32_t GetPackageUID() const { return uint32_t(outputUID >> 32); }
};

// One image input: the texture it reads; the pixels the generation kit would be handed are not
// kept, since nothing here runs the kit.
struct ProceduralInputImage
{
    InstanceID texture = 0;
};

struct ProceduralMaterialData
{
    ProceduralMaterialData() = default;
    ProceduralMaterialData(const ProceduralMaterialData& other);
    ProceduralMaterialData& operator=(const ProceduralMaterialData& other);
    ~ProceduralMaterialData();

    InstanceID instanceID = 0;
    SubstanceLinkedData* linkedData = nullptr;  // counted reference
    EngineString m_PrototypeName;
    uint32_t m_Flags = 0;
    std::vector<SubstanceInput> m_Inputs;
    std::vector<ProceduralInputImage> inputImages;
    std::vector<ProceduralOutputDesc> outputs;
    Hash128 m_Hash;
    int32_t m_LoadingBehavior = kProceduralGenerateOnLoad;

    bool Has(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void Set(uint32_t flag) { m_Flags |= flag; }
    void Clear(uint32_t flag) { m_Flags &= ~flag; }
    bool IsOnDemand() const { return m_LoadingBehavior == kProceduralOnDemand || m_LoadingBehavior == kProceduralOnDemandCached; }
    bool IsCached() const
    {
        return m_LoadingBehavior == kProceduralGenerateOnLoadCached || m_LoadingBehavior == kProceduralOnDemandCached;
    }
    // Whether the input is "$outputsize" or "$randomseed" of a material that fixes them at link time.
    bool IsHinted(const SubstanceInput& input) const;

    // Copies the material's state (with references to its linked data); hasContent of each
    // descriptor says whether the material's texture of that id resolves.
    void TakeSnapshot(const ProceduralMaterial& material);
    void SetLinkedData(SubstanceLinkedData* data);

    // Cache files (ProceduralCache.h), for behaviours 4 and 5 while no input changed since load.
    // The folder of the hash in the current cache, created when absent; empty without a cache.
    std::string GetCacheFolder() const;
    // Decodes the listed outputs' files into records (handed to the caller, which owns their
    // pixels) and their package UIDs into readSet; true only when every output came from the
    // cache. Bad files are deleted and unlisted; a folder left without files is deleted.
    bool ReadOutputsFromCache(std::set<uint32_t>& readSet, SubstanceOutputMap& records) const;
    bool ReadCacheFile(std::string& path, SubstanceOutputMap& records, const std::string& folder, const ProceduralOutputDesc& output) const;
    // Writes the records of outputs not read from the cache, lists them and sets CacheWritten.
    void WriteOutputsToCache(const SubstanceOutputMap& records, const std::set<uint32_t>& readSet);
    bool WriteCacheFile(std::string& path, const std::string& folder, const ProceduralOutputDesc& output,
                        const SubstanceOutputRecord& record) const;
};

// The texture format of an output of Format 0 to 3: 33, 4, 32, 4.
int32_t GetProceduralTextureFormat(int32_t outputFormat);
