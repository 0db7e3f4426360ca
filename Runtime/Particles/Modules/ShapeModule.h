// ShapeModule: where a new particle starts and which way it flies, from one of fifteen emitter
// shapes: spheres and hemispheres, the cone family, a box, circles within an arc, an edge, and the
// surfaces of a mesh, of a mesh renderer's mesh or of a skinned renderer's current pose. The mesh
// shapes keep a triangle table sorted by area, built once per mesh change; the mesh data (and the
// skin pose) a particle job reads are taken on the main thread before the jobs and released after.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/StoredReference.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class Mesh;
class Object;
class ParticleBuffer;
class SharedMeshData;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;
struct SkinJob;

struct StoredMeshRenderer { static const char* TypeString() { return "PPtr<MeshRenderer>"; } };
struct StoredSkinnedMeshRenderer { static const char* TypeString() { return "PPtr<SkinnedMeshRenderer>"; } };

class ShapeModule : public ParticleSystemModule
{
public:
    enum { kClassVersion = 2 };
    enum ShapeType : int32_t
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,   // the base's rim
        kConeVolume = 8,
        kConeVolumeShell = 9,  // the cone's side
        kCircle = 10,
        kCircleEdge = 11,
        kSingleSidedEdge = 12,
        kMeshRenderer = 13,
        kSkinnedMeshRenderer = 14,
        kShapeTypeCount = 15
    };
    enum PlacementMode : int32_t { kVertex = 0, kEdge = 1, kTriangle = 2 };

    // One triangle of the mesh: its colour (white, or its sub-mesh material's), area and corners.
    struct Triangle
    {
        ColorRGBA32 color;
        float area;
        uint16_t indices[3];
    };

    ShapeModule();
    ~ShapeModule() override;
    // Copies every setting, the resolved mesh with its bounds and triangle table, never the
    // generator, the mesh link, the owner or the mesh data held for an update.
    ShapeModule(const ShapeModule& other);
    ShapeModule& operator=(const ShapeModule& other);
    void CopyFrom(const ShapeModule& other);

    // The type and placement in range, the angle in 0 .. 90, the radius at least 0.01, the lengths at
    // least 0, the arc in 0 .. 360, the sub-mesh index inside a resolved mesh.
    void CheckConsistency();
    // Unlinks from the old mesh, records the owner, resolves the mesh source and reseeds.
    void AwakeFromLoad(Object& owner, const ParticleSystemSettings& settings);
    // The settings' randomSeed, or NextAutoRandomSeed when it is 0.
    void ResetSeed(const ParticleSystemSettings& settings);
    // Finds the mesh of the type's source, links to its users and builds the triangle table.
    void ResolveMeshSource();
    void BuildTriangleTable();
    // The mesh changed or is going away: only the pointer is forgotten; the next update resolves
    // the source again.
    void ClearMesh();
    // The mesh is going away: the link to it goes too (a mesh of the same address later is linked anew).
    void OnMeshDeleted(const Mesh* deleted);
    // The owner's clean-up: held data released, out of the mesh's users.
    void DetachFromMesh();
    // The component whose messages carry the mesh's changes to this module.
    void SetOwner(Object* owner) { m_Owner = owner; }
    // Main thread, around the particle jobs: one reference to the mesh data, and for a skinned
    // renderer its pose in the simulation's space (premultiplied by worldToLocal).
    void AcquireMeshData(const Matrix4x4f& worldToLocal);
    void ReleaseMeshData();

    // Places particles [first, count): local position and direction by the type, handed to the
    // emitter matrix (the identity in local simulation) and the shape scale.
    void Emit(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleBuffer& particles, const Matrix4x4f& emitter,
              size_t first);
    // The box of everything the shape emits (scaled by scale) when particles travel dmin .. dmax along
    // their directions.
    void GetBounds(Vector3f& low, Vector3f& high, const Vector3f& scale, float dmin, float dmax) const;

    // The renderer of a mesh-renderer or skinned shape whose source resolves (its transform places
    // the particles), else null.
    Object* GetSourceRenderer() const;

    Mesh* GetMesh() const { return m_ResolvedMesh; }
    const dynamic_array<Triangle>& GetTriangles() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }
    bool HoldsMeshData() const { return m_MeshData != nullptr; }
    ParticleRandom& GetRandom() { return m_Random; }
    bool IsMeshShape() const { return type == kMesh || type == kMeshRenderer || type == kSkinnedMeshRenderer; }

    static const char* GetTypeString() { return "ShapeModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kClassVersion);
        TransferEnabled(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(arc, "arc");
        transfer.Transfer(placementMode, "placementMode");
        TransferStoredReference<StoredMesh>(mesh, "m_Mesh", transfer);
        TransferStoredReference<StoredMeshRenderer>(meshRenderer, "m_MeshRenderer", transfer);
        TransferStoredReference<StoredSkinnedMeshRenderer>(skinnedMeshRenderer, "m_SkinnedMeshRenderer", transfer);
        transfer.Transfer(meshMaterialIndex, "m_MeshMaterialIndex");
        transfer.Transfer(meshNormalOffset, "m_MeshNormalOffset");
        transfer.Transfer(useMeshMaterialIndex, "m_UseMeshMaterialIndex");
        transfer.Transfer(useMeshColors, "m_UseMeshColors");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
        // Version 1 cones always flew in random directions.
        if constexpr (TransferFunction::IsReading())
            if (transfer.IsVersionSmallerOrEqual(1) && type == kCone)
                randomDirection = true;
    }

    int32_t type = kCone;
    float radius = 1.0f;  // also the edge's half length
    float angle = 25.0f;  // the cone's half angle in degrees
    float length = 5.0f;  // the cone volume's
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    float arc = 360.0f;   // degrees
    int32_t placementMode = kVertex;
    InstanceID mesh = 0;
    InstanceID meshRenderer = 0;
    InstanceID skinnedMeshRenderer = 0;
    int32_t meshMaterialIndex = 0;
    float meshNormalOffset = 0.0f;
    bool useMeshMaterialIndex = false;
    bool useMeshColors = true;
    bool randomDirection = false;

private:
    // The local position and direction of one mesh-shape particle and its colour; false when the
    // triangle drawn names data the mesh does not have.
    bool SampleMesh(Vector3f& position, Vector3f& normal, ColorRGBA32& color);
    void FetchVertex(uint32_t index, Vector3f& position, Vector3f& normal, ColorRGBA& color) const;
    void LinkToMesh(Mesh& target);
    void UnlinkFromMesh();
    void ForgetMesh();

    float m_TotalArea = 0.0f;
    Mesh* m_ResolvedMesh = nullptr;
    AABB m_MeshBounds;
    // Held between AcquireMeshData and ReleaseMeshData.
    SharedMeshData* m_MeshData = nullptr;
    SkinJob* m_SkinPose = nullptr;
    uint32_t m_SkinInfluenceCount = 0;
    dynamic_array<Triangle> m_Triangles;
    // Puts the owner in the mesh's users, which hear of its changes and deletion.
    ListNode<Object> m_MeshLink;
    Mesh* m_LinkedMesh = nullptr;
    Object* m_Owner = nullptr;
    ParticleRandom m_Random;
};
