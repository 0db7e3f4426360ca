// Feeds a serialized mesh to the mesh's readers (MeshFuzz.h gives the input form) and touches what
// was accepted: its triangles, bounds and an upload through the null device.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/fuzz/MeshFuzz.h"

namespace
{
    template<class Reader>
    void ReadStream(Mesh& mesh, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(flags, kMemBaseObject);
        reader.SetupRead(cacher, 0, bytes.size());
        TransferObject(mesh, reader);
        reader.EndReading();
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    RegisterMeshFuzzClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    const TransferInstructionFlags flags = (mode & kMeshFuzzSwapped) != 0 ? kSwapEndianess : 0;
    if ((mode & kMeshFuzzTypeTree) != 0)
    {
        TypeTree tree;
        GenerateTypeTree(*mesh, tree);
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(flags, kMemBaseObject);
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        TransferObject(*mesh, reader);
        reader.EndReading();
    }
    else if (flags != 0)
        ReadStream<SwappedStreamedDataReader>(*mesh, bytes, flags);
    else
        ReadStream<StreamedDataReader>(*mesh, bytes, flags);

    std::vector<uint32_t> triangles;
    for (uint32_t i = 0; i < mesh->GetSubMeshCount(); ++i)
        mesh->GetTriangles(triangles, i);
    mesh->RecalculateBounds();
    {
        GfxDeviceNull device;
        MeshBuffers buffers;
        mesh->PrepareDrawBuffers(device, buffers, 0xFF);
        mesh->GetCachedBoneBounds();
        Object::DeleteObject(mesh);
    }
    return 0;
}
