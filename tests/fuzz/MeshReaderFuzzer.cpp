// Feeds a serialized mesh to the mesh's readers (MeshFuzz.h gives the input form) and touches what
// was accepted: its triangles, bounds and an upload through the null device.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "tests/fuzz/MeshFuzz.h"
#include "tests/fuzz/ObjectReaderFuzz.h"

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
    ReadObjectAsFuzzed(*mesh, bytes, (mode & kMeshFuzzSwapped) != 0, (mode & kMeshFuzzTypeTree) != 0);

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
