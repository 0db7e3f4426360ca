// CPU skinning kernels: each vertex is carried through the weighted blend of its bones'
// matrices. One kernel per bone count (1, 2, 4) and channel set (P, PN, PNT).
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"

// Influences of a vertex skinned by two bones.
struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

// Influences of a vertex skinned by four bones, as the mesh stores them (its serialized form is
// the mesh's, Runtime/Graphics/Mesh/MeshTransfer.h).
struct BoneInfluence
{
    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

static_assert(sizeof(BoneInfluence2) == 16 && sizeof(BoneInfluence) == 32 && offsetof(BoneInfluence, boneIndex) == 16,
              "bone influences are stored in this layout");

// Input and output share one packed layout: position (12 bytes), position and normal (24), or
// position, normal and tangent (40). influences points at int32 bone indices (one bone),
// BoneInfluence2 or BoneInfluence. Bone indices must lie within the bone array: the mesh checks
// them when it loads.
typedef void (*SkinningKernel)(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences,
                               uint8_t* out);

void SkinVertices1BoneP(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);
void SkinVertices1BonePN(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);
void SkinVertices1BonePNT(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);
void SkinVertices2BonesP(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);
void SkinVertices2BonesPN(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);
void SkinVertices2BonesPNT(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);
void SkinVertices4BonesP(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);
void SkinVertices4BonesPN(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);
void SkinVertices4BonesPNT(const Matrix4x4f* bones, const uint8_t* in, const uint8_t* end, const void* influences, uint8_t* out);

// The kernel for a bone count (1, 2 or 4) and channel set, or null: tangents without normals
// and other bone counts are not handled here.
SkinningKernel SelectSkinningKernel(int bonesPerVertex, bool hasNormals, bool hasTangents);

// Selects and runs the kernel; false (nothing written) when no kernel applies.
bool SkinVertices(int bonesPerVertex, bool hasNormals, bool hasTangents, const Matrix4x4f* bones, const void* in,
                  const void* end, const void* influences, void* out);
