// Packed storage forms: quantised floats and unsigned integers packed back to back in a bit stream
// (PackedBitVector), 32-bit rotations (PackedRotationVector), and the compressed mesh built from
// them that the mesh's serialized form carries.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Objects/BaseClasses/TransferBase.h"

class Mesh;

// Float form (range, start) and integer form share one record; the serialized form chooses.
struct PackedBitVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    // Packs chunkCount chunks of itemsPerChunk floats, chunk k at byte offset k x chunkStride.
    void EncodeFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize, bool adjustBitSize);
    // chunkCount -1: m_NumItems / itemsPerChunk. Writes never more items than are stored.
    void DecodeFloats(float* out, int itemsPerChunk, int chunkStride, uint32_t startItem = 0, int chunkCount = -1) const;
    void EncodeIntegers(const uint32_t* values, uint32_t count);
    void EncodeIntegers(const uint16_t* values, uint32_t count);
    void DecodeIntegers(uint32_t* out) const;
    void DecodeIntegers(uint16_t* out) const;
    // The data holds the bits that m_NumItems x m_BitSize need, and the bit size is at most 32.
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
};

struct PackedRotationVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    // Rotations as four floats x, y, z, w.
    void Encode(const float* rotations, uint32_t count);
    // Writes min(m_NumItems, m_Data.size() / 4) rotations.
    void Decode(float* out) const;
    // The data holds the four bytes of each of m_NumItems rotations.
    bool IsConsistent() const { return m_Data.size() >= uint64_t(m_NumItems) * 4; }
};

// The float and the integer serialized forms of a packed vector, each aligned to 4 at its end.
template<class TransferFunction>
void TransferPackedFloats(PackedBitVector& v, TransferFunction& transfer, const char* name)
{
    struct Floats
    {
        PackedBitVector& v;
        static const char* GetTypeString() { return "PackedBitVector"; }
        void Transfer(TransferFunction& t)
        {
            t.Transfer(v.m_NumItems, "m_NumItems");
            t.Transfer(v.m_Range, "m_Range");
            t.Transfer(v.m_Start, "m_Start");
            t.Transfer(v.m_Data, "m_Data", kTransferMetaAlignBytes);
            t.Transfer(v.m_BitSize, "m_BitSize", kTransferMetaAlignBytes);
        }
    } record{v};
    transfer.Transfer(record, name);
}

template<class TransferFunction>
void TransferPackedIntegers(PackedBitVector& v, TransferFunction& transfer, const char* name)
{
    struct Integers
    {
        PackedBitVector& v;
        static const char* GetTypeString() { return "PackedBitVector"; }
        void Transfer(TransferFunction& t)
        {
            t.Transfer(v.m_NumItems, "m_NumItems");
            t.Transfer(v.m_Data, "m_Data", kTransferMetaAlignBytes);
            t.Transfer(v.m_BitSize, "m_BitSize", kTransferMetaAlignBytes);
        }
    } record{v};
    transfer.Transfer(record, name);
}

// The rotation form: the count and the bytes, four a rotation.
template<class TransferFunction>
void TransferPackedRotations(PackedRotationVector& v, TransferFunction& transfer, const char* name)
{
    struct Rotations
    {
        PackedRotationVector& v;
        static const char* GetTypeString() { return "PackedBitVector"; }
        void Transfer(TransferFunction& t)
        {
            t.Transfer(v.m_NumItems, "m_NumItems");
            t.Transfer(v.m_Data, "m_Data", kTransferMetaAlignBytes);
        }
    } record{v};
    transfer.Transfer(record, name);
}

struct CompressedMesh
{
    PackedBitVector m_Vertices;
    PackedBitVector m_UV;
    PackedBitVector m_Normals;
    PackedBitVector m_NormalSigns;
    PackedBitVector m_Tangents;
    PackedBitVector m_TangentSigns;
    PackedBitVector m_FloatColors;
    PackedBitVector m_Weights;
    PackedBitVector m_BoneIndices;
    PackedBitVector m_Triangles;
    uint32_t m_UVInfo = 0;

    // Fills this (empty) record from the mesh with one row of kMeshCompressionBits.
    void Encode(const Mesh& mesh, const int32_t bits[4]);
    // Checks the record against itself and rebuilds the mesh's indices, vertices and skin; a record
    // that does not hold together logs "Corrupt compressed mesh" with the mesh's name, its source
    // file (when given) and the reason, and leaves the mesh untouched. Every count is checked
    // against its bytes and the mesh's limits before anything is allocated for it.
    bool DecodeInto(Mesh& mesh, const char* source = "") const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferPackedFloats(m_Vertices, transfer, "m_Vertices");
        TransferPackedFloats(m_UV, transfer, "m_UV");
        TransferPackedFloats(m_Normals, transfer, "m_Normals");
        TransferPackedFloats(m_Tangents, transfer, "m_Tangents");
        TransferPackedIntegers(m_Weights, transfer, "m_Weights");
        TransferPackedIntegers(m_NormalSigns, transfer, "m_NormalSigns");
        TransferPackedIntegers(m_TangentSigns, transfer, "m_TangentSigns");
        TransferPackedFloats(m_FloatColors, transfer, "m_FloatColors");
        TransferPackedIntegers(m_BoneIndices, transfer, "m_BoneIndices");
        TransferPackedIntegers(m_Triangles, transfer, "m_Triangles");
        transfer.Transfer(m_UVInfo, "m_UVInfo");
    }
};
