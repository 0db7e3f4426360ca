// Shared pieces of the mesh tests: a fresh mesh, the log capture, the object round trips through
// the transfer backends, and a recording device that keeps each buffer upload's usage.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace MeshTest
{
    // Owns one new mesh for the test's scope.
    class ScopedMesh
    {
    public:
        ScopedMesh();
        ~ScopedMesh();
        ScopedMesh(const ScopedMesh&) = delete;
        ScopedMesh& operator=(const ScopedMesh&) = delete;
        Mesh* operator->() const { return m_Mesh; }
        Mesh& operator*() const { return *m_Mesh; }

    private:
        Mesh* m_Mesh;
    };

    // How many error messages contain the text.
    int CountErrors(const LogCapture& log, const std::string& text);

    // A unit quad in the xy plane: 4 vertices with normals and uv, two triangles.
    void MakeQuad(Mesh& mesh);
    std::vector<Vector3f> Positions(const Mesh& mesh);

    dynamic_array<uint8_t> Write(Mesh& mesh, TransferInstructionFlags flags = 0);
    template<class Reader>
    bool Read(Mesh& mesh, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags = 0)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(flags, mesh.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size());
        TransferObject(mesh, reader);
        reader.EndReading();
        return !reader.IsOutOfBounds();
    }
    bool MatchRead(Mesh& mesh, dynamic_array<uint8_t>& bytes, const TypeTree& stored, TransferInstructionFlags flags = 0);
    // The stream in the other byte order: every scalar that the tree describes reversed; byte arrays,
    // strings and typeless blocks left as they are.
    void SwapStream(const TypeTree& tree, dynamic_array<uint8_t>& bytes);

    // The recording device with plain-memory buffers, remembering the usage of every upload and
    // answering each distinct layout with its own declaration.
    class UploadRecordingDevice : public GfxDeviceRecording
    {
    public:
        ~UploadRecordingDevice() override;
        void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags) override;
        VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override;

        std::vector<int32_t> usages;
        std::vector<std::pair<VertexChannelLayout, VertexDeclaration*>> declarations;
    };
}
