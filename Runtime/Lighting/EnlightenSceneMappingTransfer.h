// The stored form of the realtime-GI scene mapping, shared by every transfer backend: five arrays
// (renderers, systems, probe sets, atlases, terrain chunks), each hash as sixteen bytes, each
// renderer as a reference the remapper follows. Every read ends with data whose cross-references
// fit the arrays (anything else is dropped) and the renderer lookup rebuilt.
#pragma once
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Objects/Managers/StoredReference.h"
#include "Runtime/Objects/Misc/StoredHash128.h"

namespace enlighten_transfer
{
    // The stored renderer rectangle's flag.
    constexpr TransferMetaFlags kRendererRectFlag = TransferMetaFlags(0x200000);

    template<class TransferFunction>
    void TransferHash(Hash128& hash, const char* name, TransferFunction& transfer)
    {
        StoredHash128 stored;
        static_cast<Hash128&>(stored) = hash;
        transfer.Transfer(stored, name);
        if constexpr (TransferFunction::IsReading())
            hash = stored;
    }

    // Probe sets are an array of bare hashes.
    template<class TransferFunction>
    void TransferHashArray(dynamic_array<Hash128>& hashes, const char* name, TransferFunction& transfer)
    {
        dynamic_array<StoredHash128> stored(kMemTempAlloc);
        stored.resize_uninitialized(hashes.size());
        for (size_t i = 0; i < hashes.size(); ++i)
            static_cast<Hash128&>(stored[i]) = hashes[i];
        transfer.Transfer(stored, name);
        if constexpr (TransferFunction::IsReading())
        {
            hashes.resize_uninitialized(stored.size());
            for (size_t i = 0; i < stored.size(); ++i)
                hashes[i] = stored[i];
        }
    }
}

template<class TransferFunction>
void EnlightenRendererInformation::Transfer(TransferFunction& transfer)
{
    TransferStoredReference<StoredObject>(renderer, "renderer", transfer);
    transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem", enlighten_transfer::kRendererRectFlag);
    transfer.Transfer(systemId, "systemId");
    enlighten_transfer::TransferHash(instanceHash, "instanceHash", transfer);
}

template<class TransferFunction>
void EnlightenSystemInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(rendererIndex, "rendererIndex");
    transfer.Transfer(rendererSize, "rendererSize");
    transfer.Transfer(atlasIndex, "atlasIndex");
    transfer.Transfer(atlasOffsetX, "atlasOffsetX");
    transfer.Transfer(atlasOffsetY, "atlasOffsetY");
    enlighten_transfer::TransferHash(inputSystemHash, "inputSystemHash", transfer);
    enlighten_transfer::TransferHash(radiositySystemHash, "radiositySystemHash", transfer);
}

template<class TransferFunction>
void EnlightenSystemAtlasInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(atlasSize, "atlasSize");
    enlighten_transfer::TransferHash(atlasHash, "atlasHash", transfer);
    transfer.Transfer(firstSystemId, "firstSystemId");
}

template<class TransferFunction>
void EnlightenTerrainChunksInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstSystemId, "firstSystemId");
    transfer.Transfer(numChunksInX, "numChunksInX");
    transfer.Transfer(numChunksInY, "numChunksInY");
}

template<class TransferFunction>
void EnlightenSceneMapping::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Renderers, "m_Renderers");
    transfer.Transfer(m_Systems, "m_Systems");
    enlighten_transfer::TransferHashArray(m_Probesets, "m_Probesets", transfer);
    transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
    transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
    if constexpr (TransferFunction::IsReading())
        DropIfInconsistent();
    // Remapping changes the renderers' ids, so the lookup is rebuilt then too.
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
        RebuildRendererLookup();
}
