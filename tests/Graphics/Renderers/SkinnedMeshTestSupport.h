// Shared pieces of the skinned mesh renderer tests: a bar skinned by two bones (bone 0 at the
// origin, bone 1 at x = 1) with the renderer and bone objects that go away with the test, blend
// shapes and bone name hashes read into a mesh as a stored mesh brings them, the player setting
// that allows GPU skinning, and the expected deformation computed from the bone transforms.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Common/StoredFormReader.h"

namespace SkinTest
{
inline uint32_t NameHash(const std::string& name) { return CRC32Finalize(CRC32Update(CRC32Init(), name.data(), name.size())); }

struct StoredMeshExtras
{
    BlendShapeData shapes;
    std::vector<uint32_t> boneNameHashes;
    static const char* GetTypeString() { return "Mesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(8);
        transfer.Transfer(shapes, "m_Shapes");
        transfer.Transfer(boneNameHashes, "m_BoneNameHashes");
    }
};

// Gives the mesh blend shapes and bone name hashes, which only stored meshes carry.
inline void GiveMeshExtras(Mesh& mesh, const BlendShapeData& shapes, const std::vector<uint32_t>& boneNameHashes)
{
    StoredMeshExtras stored{shapes, boneNameHashes};
    ReadStoredForm(mesh, stored);
}

// Single-frame channels of full weight 100, one per name, channel i moving vertex `vertex` by deltas[i].
inline BlendShapeData MakeChannels(const std::vector<std::string>& names, uint32_t vertex = 0, std::vector<Vector3f> deltas = {})
{
    BlendShapeData data;
    for (size_t i = 0; i < names.size(); ++i)
    {
        BlendShapeVertex v;
        v.vertex = i < deltas.size() ? deltas[i] : Vector3f(0, 0, 0);
        v.index = vertex;
        data.vertices.push_back(v);
        MeshBlendShape shape;
        shape.firstVertex = uint32_t(i);
        shape.vertexCount = 1;
        data.shapes.push_back(shape);
        data.fullWeights.push_back(100.0f);
        MeshBlendShapeChannel channel;
        channel.name = names[i];
        channel.nameHash = NameHash(names[i]);
        channel.frameIndex = int32_t(i);
        channel.frameCount = 1;
        data.channels.push_back(channel);
    }
    return data;
}

struct StoredGPUSkinning
{
    bool gpuSkinning = true;
    static const char* GetTypeString() { return "PlayerSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(gpuSkinning, "gpuSkinning"); }
};

// While it lives, player settings with "gpuSkinning" on (or off) fill the manager slot.
class GPUSkinningSettingScope
{
public:
    explicit GPUSkinningSettingScope(bool on)
        : m_Settings(static_cast<PlayerSettings*>(Object::Produce(PlayerSettings::kClassID, 0, kMemBaseObject, kRegisterLocking))),
          m_Previous(GetManagerFromContext(kPlayerSettings))
    {
        m_Settings->SetDefaultValues();
        StoredGPUSkinning stored;
        stored.gpuSkinning = on;
        ReadStoredForm(*m_Settings, stored);
        SetManagerInContext(kPlayerSettings, m_Settings);
    }
    ~GPUSkinningSettingScope()
    {
        SetManagerInContext(kPlayerSettings, m_Previous);
        Object::DeleteObject(m_Settings);
    }
    GPUSkinningSettingScope(const GPUSkinningSettingScope&) = delete;
    GPUSkinningSettingScope& operator=(const GPUSkinningSettingScope&) = delete;

private:
    PlayerSettings* m_Settings;
    GameManager* m_Previous;
};

// One bone influence of full weight, or two.
inline BoneInfluence Influence(int32_t bone0, float weight0 = 1.0f, int32_t bone1 = 0, float weight1 = 0.0f)
{
    BoneInfluence b;
    b.boneIndex[0] = bone0;
    b.weight[0] = weight0;
    b.boneIndex[1] = bone1;
    b.weight[1] = weight1;
    return b;
}

// What a skinned mesh is given.
struct SkinnedMeshData
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<BoneInfluence> influences;
    std::vector<uint32_t> triangles;
    std::vector<Matrix4x4f> bindPoses;
};

// The bar: columns at x = 0, 1, 2 and rows at y = 0 and 0.5; column 0 follows bone 0, column 2
// bone 1 and the middle column both by half. Bone 1's bind pose puts it at x = 1. The outer
// columns' normals lean differently; the middle column's lie along z, the axis the bones turn
// about, so blended matrices keep them at unit length.
inline SkinnedMeshData MakeBarData(bool normals, bool tangents)
{
    SkinnedMeshData d;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
        {
            d.positions.push_back(Vector3f(float(c), 0.5f * float(r), 0.0f));
            const Vector3f n = c == 1 ? Vector3f(0, 0, 1) : c == 0 ? Vector3f(0.6f, 0.0f, 0.8f) : Vector3f(0.0f, -0.8f, 0.6f);
            if (normals)
                d.normals.push_back(n);
            if (tangents)
                d.tangents.push_back(c == 1 ? Vector4f(0, 0, 1, -1) : Vector4f(0.8f, 0.0f, -0.6f, 1));
            d.influences.push_back(c == 0 ? Influence(0) : c == 1 ? Influence(0, 0.5f, 1, 0.5f) : Influence(1));
        }
    for (uint32_t c = 0; c < 2; ++c)
    {
        const uint32_t b = 2 * c;
        for (uint32_t i : {b, b + 2, b + 3, b, b + 3, b + 1})
            d.triangles.push_back(i);
    }
    d.bindPoses.resize(2);
    d.bindPoses[0].SetIdentity();
    d.bindPoses[1].SetTranslate(Vector3f(-1, 0, 0));
    return d;
}

// Fills the mesh: the influences before the normals and tangents, so the vertex data takes the
// skinned layout (position, normal and tangent packed in stream 0).
inline void FillMesh(Mesh& mesh, const SkinnedMeshData& d)
{
    mesh.SetVertices(d.positions.data(), uint32_t(d.positions.size()));
    mesh.SetTriangles(d.triangles.data(), uint32_t(d.triangles.size()), 0);
    mesh.SetBoneWeights(d.influences.data(), uint32_t(d.influences.size()));
    if (!d.normals.empty())
        mesh.SetNormals(d.normals.data(), uint32_t(d.normals.size()));
    if (!d.tangents.empty())
        mesh.SetTangents(d.tangents.data(), uint32_t(d.tangents.size()));
    mesh.SetBindPoses(d.bindPoses.data(), uint32_t(d.bindPoses.size()));
}

// The expected deformed vertex i in the root's space without scale, weights as stored in the
// bones-per-vertex form (two bones: the first two weights renormalised).
struct ExpectedVertex
{
    Vector3f position, normal;
    Vector4f tangent;
};
inline ExpectedVertex ExpectedSkin(const SkinnedMeshData& d, size_t i, const std::vector<Transform*>& bones, Transform& root,
                                   int32_t bonesPerVertex)
{
    const Matrix4x4f base = root.GetWorldToLocalMatrixNoScale();
    const BoneInfluence& b = d.influences[i];
    float w[4] = {b.weight[0], b.weight[1], b.weight[2], b.weight[3]};
    if (bonesPerVertex == 1)
        w[0] = 1, w[1] = w[2] = w[3] = 0;
    else if (bonesPerVertex == 2)
    {
        const float sum = w[0] + w[1];
        w[0] /= sum, w[1] /= sum, w[2] = w[3] = 0;
    }
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        if (w[k] == 0.0f)
            continue;
        const Matrix4x4f skin = base * bones[size_t(b.boneIndex[k])]->GetLocalToWorldMatrix() * d.bindPoses[size_t(b.boneIndex[k])];
        for (int e = 0; e < 16; ++e)
            m.m_Data[e] += w[k] * skin.m_Data[e];
    }
    ExpectedVertex out;
    out.position = m.MultiplyPoint3(d.positions[i]);
    out.normal = d.normals.empty() ? Vector3f(0, 0, 0) : m.MultiplyVector3(d.normals[i]);
    if (!d.tangents.empty())
    {
        const Vector3f t = m.MultiplyVector3(Vector3f(d.tangents[i].x, d.tangents[i].y, d.tangents[i].z));
        out.tangent = Vector4f(t.x, t.y, t.z, d.tangents[i].w);
    }
    return out;
}

// Owns the game objects and meshes of a test; they go when it does.
class SkinnedObjects
{
public:
    SkinnedObjects() = default;
    ~SkinnedObjects() { Clear(); }
    SkinnedObjects(const SkinnedObjects&) = delete;
    SkinnedObjects& operator=(const SkinnedObjects&) = delete;

    void Clear()
    {
        for (InstanceID id : m_Objects)
            if (GameObject* gameObject = PPtr<GameObject>(id).Get())
                DestroyObjectHighLevel(gameObject);
        for (InstanceID id : m_Meshes)
            if (Object* mesh = IDToPointer(id))
                Object::DeleteObject(mesh);
        m_Objects.clear();
        m_Meshes.clear();
        Renderer::UpdatePendingRenderers(true);
    }

    Mesh& MakeMesh(const SkinnedMeshData& data)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        mesh->SetName("Skinned");
        m_Meshes.push_back(mesh->GetInstanceID());
        FillMesh(*mesh, data);
        return *mesh;
    }

    GameObject& MakeObject(const char* name, std::initializer_list<const char*> components, Transform* parent = nullptr)
    {
        std::vector<const char*> names{"Transform"};
        names.insert(names.end(), components.begin(), components.end());
        names.push_back(nullptr);
        GameObject& gameObject = CreateGameObject(name, names.data());
        m_Objects.push_back(gameObject.GetInstanceID());
        if (parent != nullptr)
            gameObject.GetTransform().SetParent(parent, Transform::kNoSetParentOptions);
        return gameObject;
    }

    // A renderer object with a bone child per bind pose (bone i at the position its bind pose
    // undoes), the bones set on the renderer and the mesh given.
    SkinnedMeshRenderer& MakeRenderer(Mesh* mesh, std::vector<Transform*>* outBones = nullptr)
    {
        GameObject& root = MakeObject("Skinned Root", {"SkinnedMeshRenderer"});
        SkinnedMeshRenderer& renderer = *root.QueryComponent<SkinnedMeshRenderer>();
        if (mesh != nullptr)
        {
            dynamic_array<InstanceID> bones(kMemTempAlloc);
            for (const Matrix4x4f& bindPose : mesh->GetBindPoses())
            {
                GameObject& bone = MakeObject("Bone", {}, &root.GetTransform());
                bone.GetTransform().SetLocalPosition(Vector3f(-bindPose.Get(0, 3), -bindPose.Get(1, 3), -bindPose.Get(2, 3)));
                bones.push_back(bone.GetTransform().GetInstanceID());
                if (outBones != nullptr)
                    outBones->push_back(&bone.GetTransform());
            }
            renderer.SetBones(bones);
            renderer.SetMesh(mesh);
        }
        return renderer;
    }

private:
    std::vector<InstanceID> m_Objects;
    std::vector<InstanceID> m_Meshes;
};
}
