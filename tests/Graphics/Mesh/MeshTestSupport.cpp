#include "tests/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "tests/Common/StoredByteOrder.h"

namespace MeshTest
{
    ScopedMesh::ScopedMesh() : m_Mesh(static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking))) {}
    ScopedMesh::~ScopedMesh() { Object::DeleteObject(m_Mesh); }

    int CountErrors(const LogCapture& log, const std::string& text)
    {
        int count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.type == kLogTypeError && message.message.find(text) != std::string::npos;
        return count;
    }

    void MakeQuad(Mesh& mesh)
    {
        const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        mesh.SetUVs(0, uvs, 2, 4);
        mesh.SetTriangles(triangles, 6, 0);
    }

    std::vector<Vector3f> Positions(const Mesh& mesh)
    {
        std::vector<Vector3f> out(mesh.GetVertexCount());
        mesh.GetVertices(out.data());
        return out;
    }

    dynamic_array<uint8_t> Write(Mesh& mesh, TransferInstructionFlags flags)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(mesh, bytes, flags);
        return bytes;
    }

    bool MatchRead(Mesh& mesh, dynamic_array<uint8_t>& bytes, const TypeTree& stored, TransferInstructionFlags flags)
    {
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(flags, mesh.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
        TransferObject(mesh, reader);
        reader.EndReading();
        return !reader.IsOutOfBounds();
    }

    void SwapStream(const TypeTree& tree, dynamic_array<uint8_t>& bytes) { SwapStoredByteOrder(tree, bytes); }

    UploadRecordingDevice::~UploadRecordingDevice()
    {
        GetMeshVertexFormatManager().ClearDeclarationCaches();
        for (auto& entry : declarations)
            delete entry.second;
    }

    void UploadRecordingDevice::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags)
    {
        usages.push_back(usage);
        GfxDeviceRecording::UpdateBuffer(buffer, usage, mode, size, data, flags);
    }

    VertexDeclaration* UploadRecordingDevice::GetVertexDeclaration(const VertexChannelLayout& layout)
    {
        GfxDeviceRecording::GetVertexDeclaration(layout);
        for (auto& entry : declarations)
            if (entry.first == layout)
                return entry.second;
        declarations.emplace_back(layout, new VertexDeclaration());
        return declarations.back().second;
    }
}
