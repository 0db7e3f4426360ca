// The mesh reader's fuzz input: one byte choosing the reader (bit 0: byte-swapped stream; bit 1:
// the type-tree matching reader over the running mesh's own tree), then a serialized mesh.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/Common/ObjectClassRegistration.h"

enum : uint8_t
{
    kMeshFuzzSwapped = 1,
    kMeshFuzzTypeTree = 2
};

// The object library's classes and Mesh with their transfers; once per process.
inline void RegisterMeshFuzzClasses()
{
    RegisterObjectClassesWithTransfers();
    VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
    Object::InitializeAllClasses();
}

// A seed: the mode byte, then the mesh as the stream writer stores it.
inline std::vector<uint8_t> MeshFuzzSeed(Mesh& mesh, uint8_t mode, TransferInstructionFlags flags = 0)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(mesh, bytes, flags);
    std::vector<uint8_t> seed{mode};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return seed;
}
