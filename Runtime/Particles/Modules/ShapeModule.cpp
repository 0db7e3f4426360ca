#include "Runtime/Particles/Modules/ShapeModule.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/SkinJob.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Objects/Misc/TriangleStrips.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

namespace ShapeSampling
{
    constexpr float kTwoPi = 2.0f * kPI;
    constexpr uint32_t kWhite = 0xFFFFFFFFu;

    inline float ShapeDraw(uint32_t draw) { return ParticleRandom::ToUnitFloat(draw); }
    // a·u + b·(1 − u).
    inline float ShapeLerp(float a, float b, float u) { return a * u + b * (1.0f - u); }

    inline Vector3f DirectionOrZero(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
    }

    // A point on the unit sphere from cos θ = 1 − 2·u1 and φ from u2.
    inline Vector3f SpherePoint(float u1, float u2)
    {
        const float cosTheta = 1.0f - 2.0f * u1;
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = ShapeLerp(0.0f, kTwoPi, u2);
        return Vector3f(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    }

    // A point of the unit disc, area-uniform: φ from u1, ρ = √(ShapeLerp(0, 1) of u2).
    inline Vector3f DiscPoint(float u1, float u2)
    {
        const float phi = ShapeLerp(0.0f, kTwoPi, u1);
        const float rho = std::sqrt(ShapeLerp(0.0f, 1.0f, u2));
        return Vector3f(rho * std::cos(phi), rho * std::sin(phi), 0.0f);
    }

    inline Vector3f RimPoint(float u1)
    {
        const float phi = ShapeLerp(0.0f, kTwoPi, u1);
        return DirectionOrZero(Vector3f(std::cos(phi), std::sin(phi), 0.0f));
    }

    inline float TriangleArea(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) { return 0.5f * Magnitude(Cross(p1 - p0, p2 - p0)); }

    uint32_t MaterialColor(const Renderer* renderer, int32_t slot, bool useColors)
    {
        if (!useColors || renderer == nullptr || slot >= renderer->GetMaterialCount())
            return kWhite;
        Vexel::Material* material = PPtr<Vexel::Material>(renderer->GetMaterialID(slot)).Get();
        if (material == nullptr)
            return kWhite;
        static const int32_t color = PropertyNameToID("_Color");
        static const int32_t tint = PropertyNameToID("_TintColor");
        ColorRGBA32 packed;
        if (material->HasProperty(color))
            packed = ColorRGBA32(material->GetColor(color));
        else if (material->HasProperty(tint))
            packed = ColorRGBA32(material->GetColor(tint));
        else
            return kWhite;
        return uint32_t(packed.r) | uint32_t(packed.g) << 8 | uint32_t(packed.b) << 16 | uint32_t(packed.a) << 24;
    }

    // c × (m + 1) >> 8 per channel.
    inline ColorRGBA32 ModulateByMesh(ColorRGBA32 c, ColorRGBA32 m)
    {
        return ColorRGBA32(uint8_t((c.r * (m.r + 1)) >> 8), uint8_t((c.g * (m.g + 1)) >> 8), uint8_t((c.b * (m.b + 1)) >> 8),
                           uint8_t((c.a * (m.a + 1)) >> 8));
    }

    // The bone index of a 1-, 2- or 4-bone influence record, its weight, for influence j.
    struct BoneWeight
    {
        int32_t bone;
        float weight;
    };
    inline int InfluencesOf(const void* influences, int32_t bonesPerVertex, uint32_t vertex, BoneWeight out[4])
    {
        switch (bonesPerVertex)
        {
            case 1: out[0] = {static_cast<const int32_t*>(influences)[vertex], 1.0f}; return 1;
            case 2:
            {
                const BoneInfluence2& b = static_cast<const BoneInfluence2*>(influences)[vertex];
                out[0] = {b.boneIndex[0], b.weight[0]};
                out[1] = {b.boneIndex[1], b.weight[1]};
                return 2;
            }
            default:
            {
                const BoneInfluence& b = static_cast<const BoneInfluence*>(influences)[vertex];
                for (int j = 0; j < 4; ++j)
                    out[j] = {b.boneIndex[j], b.weight[j]};
                return 4;
            }
        }
    }
}

using namespace ShapeSampling;

ShapeModule::ShapeModule() : ParticleSystemModule(true), m_Triangles(kMemDynamicArray), m_Random(0) {}

ShapeModule::~ShapeModule()
{
    ReleaseMeshData();
    UnlinkFromMesh();
}

ShapeModule::ShapeModule(const ShapeModule& other) : ParticleSystemModule(other.enabled), m_Triangles(kMemDynamicArray), m_Random(0) { CopyFrom(other); }

ShapeModule& ShapeModule::operator=(const ShapeModule& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void ShapeModule::CopyFrom(const ShapeModule& other)
{
    enabled = other.enabled;
    type = other.type;
    radius = other.radius;
    angle = other.angle;
    length = other.length;
    boxX = other.boxX;
    boxY = other.boxY;
    boxZ = other.boxZ;
    arc = other.arc;
    placementMode = other.placementMode;
    mesh = other.mesh;
    meshRenderer = other.meshRenderer;
    skinnedMeshRenderer = other.skinnedMeshRenderer;
    meshMaterialIndex = other.meshMaterialIndex;
    meshNormalOffset = other.meshNormalOffset;
    useMeshMaterialIndex = other.useMeshMaterialIndex;
    useMeshColors = other.useMeshColors;
    randomDirection = other.randomDirection;
    m_MeshBounds = other.m_MeshBounds;
    m_Triangles = other.m_Triangles;
    m_TotalArea = other.m_TotalArea;
    // The mesh is kept only while this module hears of its deletion; otherwise the next update
    // resolves it again. Held mesh data stays with the module that took it.
    m_ResolvedMesh = other.m_ResolvedMesh != nullptr && other.m_ResolvedMesh == m_LinkedMesh ? other.m_ResolvedMesh : nullptr;
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp<int32_t>(type, 0, kShapeTypeCount - 1);
    placementMode = std::clamp<int32_t>(placementMode, kVertex, kTriangle);
    angle = std::clamp(angle, 0.0f, 90.0f);
    radius = std::max(radius, 0.01f);
    length = std::max(length, 0.0f);
    boxX = std::max(boxX, 0.0f);
    boxY = std::max(boxY, 0.0f);
    boxZ = std::max(boxZ, 0.0f);
    arc = std::clamp(arc, 0.0f, 360.0f);
    if (m_ResolvedMesh != nullptr)
        meshMaterialIndex = std::clamp<int32_t>(meshMaterialIndex, 0, std::max<int32_t>(int32_t(m_ResolvedMesh->GetSubMeshCount()) - 1, 0));
}

void ShapeModule::AwakeFromLoad(Object& owner, const ParticleSystemSettings& settings)
{
    UnlinkFromMesh();
    m_Owner = &owner;
    ResolveMeshSource();
    ResetSeed(settings);
}

void ShapeModule::ResetSeed(const ParticleSystemSettings& settings)
{
    m_Random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextAutoRandomSeed());
}

Object* ShapeModule::GetSourceRenderer() const
{
    if (type == kMeshRenderer)
        return PPtr<MeshRenderer>(meshRenderer).Get();
    if (type == kSkinnedMeshRenderer)
        return PPtr<SkinnedMeshRenderer>(skinnedMeshRenderer).Get();
    return nullptr;
}

void ShapeModule::ResolveMeshSource()
{
    Mesh* found = nullptr;
    AABB bounds;
    if (type == kMeshRenderer)
    {
        if (MeshRenderer* renderer = PPtr<MeshRenderer>(meshRenderer).Get(); renderer != nullptr && (found = renderer->GetCachedMesh()) != nullptr)
            bounds = renderer->GetLocalAABB();
    }
    else if (type == kSkinnedMeshRenderer)
    {
        if (SkinnedMeshRenderer* renderer = PPtr<SkinnedMeshRenderer>(skinnedMeshRenderer).Get(); renderer != nullptr && (found = renderer->GetMesh()) != nullptr)
            bounds = renderer->GetLocalAABB();
    }
    else if ((found = PPtr<Mesh>(mesh).Get()) != nullptr)
        bounds = found->GetBounds();
    // A mesh is used only while its deletion reaches this module through its owner.
    if (found == nullptr || m_Owner == nullptr)
    {
        ForgetMesh();
        return;
    }
    m_ResolvedMesh = found;
    m_MeshBounds = bounds;
    LinkToMesh(*found);
    meshMaterialIndex = std::clamp<int32_t>(meshMaterialIndex, 0, std::max<int32_t>(int32_t(found->GetSubMeshCount()) - 1, 0));
    BuildTriangleTable();
}

void ShapeModule::BuildTriangleTable()
{
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    Mesh* source = m_ResolvedMesh;
    if (source == nullptr)
        return;
    const SharedMeshData& shared = source->GetSharedData();
    const uint16_t* indices = shared.GetIndices();
    const uint32_t available = shared.GetIndexCount();
    const uint32_t subMeshCount = uint32_t(shared.m_SubMeshes.size());
    const uint32_t firstSub = useMeshMaterialIndex ? uint32_t(std::max(meshMaterialIndex, 0)) : 0;
    const uint32_t endSub = useMeshMaterialIndex ? std::min(firstSub + 1, subMeshCount) : subMeshCount;
    // Each sub-mesh's indices, never past the index buffer.
    auto range = [&](const SubMesh& sub, uint32_t& first, uint32_t& count) {
        first = sub.firstByte / 2;
        count = first <= available ? std::min(sub.indexCount, available - first) : 0;
    };
    size_t total = 0;
    for (uint32_t s = firstSub; s < endSub; ++s)
    {
        const SubMesh& sub = shared.m_SubMeshes[s];
        uint32_t first, count;
        range(sub, first, count);
        if (indices == nullptr || count == 0 || (sub.topology != kMeshTopologyTriangles && sub.topology != kMeshTopologyTriangleStrip))
        {
            // A sub-mesh of lines or points, or without indices, places nothing.
            m_ResolvedMesh = nullptr;
            return;
        }
        total += sub.topology == kMeshTopologyTriangles ? count / 3 : CountStripTriangles(indices + first, count);
    }
    const VertexData& vertices = shared.m_VertexData;
    const StrideIterator<Vector3f> positions = vertices.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    if (positions.IsNull())
        return;
    const uint32_t vertexCount = vertices.GetVertexCount();
    // A skinned shape skips vertices whose bones lie past the bind poses.
    const bool skinned = type == kSkinnedMeshRenderer && !shared.m_Skin.empty();
    const size_t boneCount = shared.m_BindPose.size();
    auto usable = [&](uint16_t v) {
        if (v >= vertexCount)
            return false;
        if (!skinned)
            return true;
        if (v >= shared.m_Skin.size())
            return false;
        for (int32_t bone : shared.m_Skin[v].boneIndex)
            if (bone < 0 || size_t(bone) >= boneCount)
                return false;
        return true;
    };
    const Renderer* renderer = type == kMeshRenderer || type == kSkinnedMeshRenderer ? static_cast<Renderer*>(GetSourceRenderer()) : nullptr;
    m_Triangles.reserve(total);
    dynamic_array<uint16_t> strip(kMemTempAlloc);
    for (uint32_t s = firstSub; s < endSub; ++s)
    {
        const SubMesh& sub = shared.m_SubMeshes[s];
        uint32_t first, count;
        range(sub, first, count);
        const uint16_t* list = indices + first;
        size_t triangles = count / 3;
        if (sub.topology == kMeshTopologyTriangleStrip)
        {
            triangles = CountStripTriangles(list, count);
            strip.resize_uninitialized(triangles * 3);
            StripToTriangleList(list, count, strip.data());
            list = strip.data();
        }
        const ColorRGBA32 color = ColorRGBA32::FromPacked(MaterialColor(renderer, int32_t(s), useMeshColors));
        for (size_t t = 0; t < triangles; ++t)
        {
            const uint16_t* corner = list + t * 3;
            if (!usable(corner[0]) || !usable(corner[1]) || !usable(corner[2]))
                continue;
            const float area = TriangleArea(positions[corner[0]], positions[corner[1]], positions[corner[2]]);
            m_Triangles.push_back(Triangle{color, area, {corner[0], corner[1], corner[2]}});
            m_TotalArea += area;
        }
    }
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(), [](const Triangle& a, const Triangle& b) { return a.area > b.area; });
}

void ShapeModule::ClearMesh() { m_ResolvedMesh = nullptr; }

void ShapeModule::OnMeshDeleted(const Mesh* deleted)
{
    if (deleted != nullptr && deleted == m_LinkedMesh)
        UnlinkFromMesh();
    ClearMesh();
}

void ShapeModule::DetachFromMesh()
{
    ReleaseMeshData();
    UnlinkFromMesh();
    m_ResolvedMesh = nullptr;
}

void ShapeModule::LinkToMesh(Mesh& target)
{
    if (m_LinkedMesh == &target && m_MeshLink.IsLinked())
        return;
    UnlinkFromMesh();
    m_MeshLink.owner = m_Owner;
    target.AddObjectUser(m_MeshLink);
    m_LinkedMesh = &target;
}

void ShapeModule::UnlinkFromMesh()
{
    m_MeshLink.Unlink();
    m_LinkedMesh = nullptr;
}

void ShapeModule::ForgetMesh()
{
    UnlinkFromMesh();
    m_ResolvedMesh = nullptr;
    m_MeshBounds = AABB();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
}

void ShapeModule::AcquireMeshData(const Matrix4x4f& worldToLocal)
{
    if (!IsMeshShape() || m_MeshData != nullptr)
        return;
    if (type == kMeshRenderer || type == kSkinnedMeshRenderer)
    {
        // A source that went away takes its mesh along; one that changed its mesh is resolved again.
        Object* source = GetSourceRenderer();
        if (source == nullptr)
            ForgetMesh();
        else
        {
            Mesh* current = type == kMeshRenderer ? static_cast<MeshRenderer*>(source)->GetCachedMesh() : static_cast<SkinnedMeshRenderer*>(source)->GetMesh();
            if (current != m_ResolvedMesh)
                m_ResolvedMesh = nullptr;
        }
    }
    if (m_ResolvedMesh == nullptr)
        ResolveMeshSource();
    if (m_ResolvedMesh == nullptr)
        return;
    m_MeshData = m_ResolvedMesh->AcquireSharedMeshData();
    if (type == kSkinnedMeshRenderer)
        if (SkinnedMeshRenderer* renderer = PPtr<SkinnedMeshRenderer>(skinnedMeshRenderer).Get())
        {
            m_SkinPose = renderer->PrepareBonePoses(worldToLocal);
            m_SkinInfluenceCount = uint32_t(m_MeshData->m_Skin.size());
        }
}

void ShapeModule::ReleaseMeshData()
{
    if (m_SkinPose != nullptr)
        FreeSkinJob(m_SkinPose);
    m_SkinPose = nullptr;
    m_SkinInfluenceCount = 0;
    if (m_MeshData != nullptr)
        m_MeshData->Release();
    m_MeshData = nullptr;
}

void ShapeModule::FetchVertex(uint32_t index, Vector3f& position, Vector3f& normal, ColorRGBA& color) const
{
    const VertexData& vertices = m_MeshData->m_VertexData;
    position = vertices.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3)[index];
    const StrideIterator<Vector3f> normals = vertices.GetChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
    normal = normals.IsNull() ? Vector3f(0.0f, 0.0f, 0.0f) : normals[index];
    const StrideIterator<ColorRGBA32> colors = vertices.GetChannelIterator<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
    if (!colors.IsNull())
    {
        const ColorRGBA32 c = colors[index];
        color = ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
    // The pose is relative to the system: the emitter matrix then puts the vertex where it is drawn.
    if (m_SkinPose != nullptr && index < m_SkinInfluenceCount && m_SkinPose->influences != nullptr)
    {
        BoneWeight influences[4];
        const int n = InfluencesOf(m_SkinPose->influences, m_SkinPose->bonesPerVertex, index, influences);
        Matrix4x4f blended;
        blended.SetZero();
        for (int j = 0; j < n; ++j)
        {
            if (influences[j].bone < 0 || influences[j].bone >= m_SkinPose->boneCount)
                continue;
            const Matrix4x4f& bone = m_SkinPose->skinMatrices[influences[j].bone];
            for (int k = 0; k < 16; ++k)
                blended.m_Data[k] += bone.m_Data[k] * influences[j].weight;
        }
        position = blended.MultiplyPoint3(position);
        normal = blended.MultiplyVector3(normal);
    }
}

bool ShapeModule::SampleMesh(Vector3f& position, Vector3f& normal, ColorRGBA32& color)
{
    const VertexData& vertices = m_MeshData->m_VertexData;
    const bool vertexColors = useMeshColors && !vertices.GetChannelIterator<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4).IsNull();
    const size_t triangleCount = m_Triangles.size();
    const uint32_t vertexCount = vertices.GetVertexCount();
    if (placementMode == kVertex)
    {
        const uint32_t k = m_Random.Next() % uint32_t(3 * triangleCount);
        const Triangle& triangle = m_Triangles[k / 3];
        const uint16_t v = triangle.indices[k % 3];
        // Data that changed under a held table is not read past its end.
        if (v >= vertexCount)
            return false;
        ColorRGBA c(1.0f, 1.0f, 1.0f, 1.0f);
        FetchVertex(v, position, normal, c);
        color = vertexColors ? ColorRGBA32(c) : triangle.color;
        return true;
    }
    const float target = ShapeLerp(0.0f, m_TotalArea, ShapeDraw(m_Random.Next()));
    const Triangle* picked = &m_Triangles[0];
    float sum = 0.0f;
    for (const Triangle& triangle : m_Triangles)
    {
        sum += triangle.area;
        if (sum >= target)
        {
            picked = &triangle;
            break;
        }
    }
    float b = ShapeDraw(m_Random.Next());
    float c = ShapeDraw(m_Random.Next());
    if (b + c > 1.0f)
    {
        b = 1.0f - b;
        c = 1.0f - c;
    }
    float w[3] = {b, c, 1.0f - b - c};
    if (placementMode == kEdge)
    {
        if (m_Random.Next() & 1u)
        {
            w[0] = b + c * 0.5f;
            w[1] = 0.0f;
            w[2] = c * 0.5f + (1.0f - b - c);
        }
        else
        {
            w[0] = 0.0f;
            w[1] = c + b * 0.5f;
            w[2] = b * 0.5f + (1.0f - b - c);
        }
    }
    position = normal = Vector3f(0.0f, 0.0f, 0.0f);
    ColorRGBA mixed(0.0f, 0.0f, 0.0f, 0.0f);
    for (int corner = 0; corner < 3; ++corner)
    {
        const uint16_t v = picked->indices[corner];
        if (v >= vertexCount)
            return false;
        Vector3f p, n;
        ColorRGBA cc(1.0f, 1.0f, 1.0f, 1.0f);
        FetchVertex(v, p, n, cc);
        position += p * w[corner];
        normal += n * w[corner];
        for (int k = 0; k < 4; ++k)
            mixed[k] += cc[k] * w[corner];
    }
    color = vertexColors ? ColorRGBA32(mixed) : picked->color;
    return true;
}

void ShapeModule::Emit(const ParticleSystemSettings&, const ParticleSystemPlayState& state, ParticleBuffer& particles, const Matrix4x4f& emitter,
                       size_t first)
{
    const float F = radius;
    const float radians = angle * (kPI / 180.0f);
    const float s = std::sin(radians), c = std::cos(radians);
    const bool meshReady = m_ResolvedMesh != nullptr && m_MeshData != nullptr && !m_Triangles.empty() && m_TotalArea > 0.0f;
    // Cones draw their own random direction; the final one never applies to them.
    const bool finalRandomDirection = randomDirection && type != kCone && type != kConeShell;
    const Vector3f& S = state.shapeScale;
    const Vector3f origin = emitter.GetPosition();
    auto coneDirection = [&](const Vector3f& q) { return Vector3f(s * q.x, s * q.y, c); };
    auto randomConeDirection = [&](const Vector3f& q) {
        if (!randomDirection)
            return coneDirection(q);
        const float u3 = ShapeDraw(m_Random.Next());
        const float u4 = ShapeDraw(m_Random.Next());
        return coneDirection(DiscPoint(u3, u4));
    };
    for (size_t i = first; i < particles.GetParticleCount(); ++i)
    {
        Vector3f p(0.0f, 0.0f, 0.0f), d(0.0f, 0.0f, 1.0f);
        bool sampled = false;
        ColorRGBA32 sampledColor;
        switch (type)
        {
            case kSphere:
            case kHemisphere:
            {
                const float u1 = ShapeDraw(m_Random.Next()), u2 = ShapeDraw(m_Random.Next()), u3 = ShapeDraw(m_Random.Next());
                p = SpherePoint(u1, u2) * (F * powf(u3, 0.33333334f));
                break;
            }
            case kSphereShell:
            case kHemisphereShell:
            {
                const float u1 = ShapeDraw(m_Random.Next()), u2 = ShapeDraw(m_Random.Next());
                p = SpherePoint(u1, u2) * F;
                break;
            }
            case kCone:
            {
                const float u1 = ShapeDraw(m_Random.Next()), u2 = ShapeDraw(m_Random.Next());
                const Vector3f q = DiscPoint(u1, u2);
                p = Vector3f(F * q.x, F * q.y, 0.0f);
                d = randomConeDirection(q);
                break;
            }
            case kConeShell:
            {
                const Vector3f q = RimPoint(ShapeDraw(m_Random.Next()));
                p = Vector3f(F * q.x, F * q.y, 0.0f);
                d = randomConeDirection(q);
                break;
            }
            case kConeVolume:
            {
                const float u1 = ShapeDraw(m_Random.Next()), u2 = ShapeDraw(m_Random.Next()), u3 = ShapeDraw(m_Random.Next());
                const Vector3f q = DiscPoint(u1, u2);
                d = coneDirection(q);
                p = Vector3f(F * q.x, F * q.y, 0.0f) + DirectionOrZero(d) * (length * u3);
                break;
            }
            case kConeVolumeShell:
            {
                const Vector3f q = RimPoint(ShapeDraw(m_Random.Next()));
                const float u2 = ShapeDraw(m_Random.Next());
                d = coneDirection(q);
                p = Vector3f(F * q.x, F * q.y, 0.0f) + DirectionOrZero(d) * (length * u2);
                break;
            }
            case kBox:
            {
                const float u1 = ShapeDraw(m_Random.Next()), u2 = ShapeDraw(m_Random.Next()), u3 = ShapeDraw(m_Random.Next());
                p = Vector3f(0.5f * boxX * (1.0f - 2.0f * u1), 0.5f * boxY * (1.0f - 2.0f * u2), 0.5f * boxZ * (1.0f - 2.0f * u3));
                break;
            }
            case kCircle:
            case kCircleEdge:
            {
                const float a = ShapeLerp(0.0f, arc * kTwoPi / 360.0f, ShapeDraw(m_Random.Next()));
                // The disc's radius is linear in its draw, not area-uniform.
                const float rho = type == kCircle ? ShapeLerp(1e-5f, F, ShapeDraw(m_Random.Next())) : F;
                p = d = Vector3f(rho * std::cos(a), rho * std::sin(a), 0.0f);
                break;
            }
            case kSingleSidedEdge:
                p = Vector3f(F * (1.0f - 2.0f * ShapeDraw(m_Random.Next())), 0.0f, 0.0f);
                d = Vector3f(0.0f, 1.0f, 0.0f);
                break;
            default:
            {
                // Without a usable mesh the particles keep the initial module's start.
                if (!meshReady)
                    continue;
                Vector3f normal;
                if (!SampleMesh(p, normal, sampledColor))
                    continue;
                p += normal * meshNormalOffset;
                d = normal;
                sampled = true;
                break;
            }
        }
        if (type == kSphere || type == kSphereShell || type == kHemisphere || type == kHemisphereShell)
        {
            if (type == kHemisphere || type == kHemisphereShell)
                p.z = std::fabs(p.z);
            d = p;
        }
        // Placement: the final random direction, the offset by the emitter's rotation and scale,
        // the speed along the new direction, the mesh particles' axis.
        if (finalRandomDirection)
        {
            const float u1 = ShapeDraw(m_Random.Next()), u2 = ShapeDraw(m_Random.Next());
            d = SpherePoint(u1, u2);
        }
        d = DirectionOrZero(d);
        const Vector3f offset = emitter.MultiplyPoint3(Scale(p, S)) - origin;
        particles.position[i] += offset;
        particles.velocity[i] = emitter.MultiplyVector3(d) * Magnitude(particles.velocity[i]);
        if (particles.UsesAxisOfRotation())
        {
            Vector3f axis = Cross(Vector3f(0.0f, 0.0f, 1.0f), d);
            if (double(SqrMagnitude(axis)) <= 0.01)
            {
                axis = Cross(Vector3f(0.0f, 0.0f, 1.0f), offset);
                if (double(SqrMagnitude(axis)) <= 0.01)
                    axis = Vector3f(0.0f, 1.0f, 0.0f);
            }
            particles.axisOfRotation[i] = Normalize(axis);
        }
        if (sampled)
            particles.color[i] = ModulateByMesh(particles.color[i], sampledColor);
    }
}

void ShapeModule::GetBounds(Vector3f& low, Vector3f& high, const Vector3f& scale, float dmin, float dmax) const
{
    const float F = radius;
    const float radians = angle * (kPI / 180.0f);
    const float s = std::sin(radians);
    switch (type)
    {
        case kSphere:
        case kSphereShell: low = Vector3f(-F, -F, -F); high = Vector3f(F, F, F); break;
        case kHemisphere:
        case kHemisphereShell: low = Vector3f(-F, -F, 0.0f); high = Vector3f(F, F, F); break;
        case kCone:
        case kConeShell: low = Vector3f(-F, -F, 0.0f); high = Vector3f(F, F, 0.0f); break;
        case kBox: high = Vector3f(0.5f * boxX, 0.5f * boxY, 0.5f * boxZ); low = -high; break;
        case kConeVolume:
        case kConeVolumeShell:
        {
            // Particles from the base's centre go straight up: the whole length, not its cosine.
            const float side = F + length * s;
            low = Vector3f(-side, -side, 0.0f);
            high = Vector3f(side, side, length);
            break;
        }
        case kCircle:
        case kCircleEdge: low = Vector3f(-F, -F, -0.1f); high = Vector3f(F, F, 0.1f); break;
        case kSingleSidedEdge: low = Vector3f(-F, -0.1f, -0.1f); high = Vector3f(F, 0.1f, 0.1f); break;
        default: low = m_MeshBounds.GetMin(); high = m_MeshBounds.GetMax(); break;
    }
    low = Scale(low, scale);
    high = Scale(high, scale);
    const bool cone = type == kCone || type == kConeShell || type == kConeVolume || type == kConeVolumeShell;
    float px = 1.0f, py = 1.0f, pz = 1.0f, n = -1.0f, nz = -1.0f;
    if (randomDirection)
    {
        if (type == kCone || type == kConeShell)
        {
            px = py = s;
            n = -s;
            nz = 0.0f;
        }
        else
        {
            dmin = std::fabs(dmin);
            dmax = std::fabs(dmax);
        }
    }
    else if (type == kHemisphere || type == kHemisphereShell)
        nz = 0.0f;
    else if (cone)
    {
        px = py = s;
        n = -s;
        nz = 0.0f;
    }
    else if (type == kBox)
    {
        px = py = 0.0f;
        n = nz = 0.0f;
    }
    else if (type == kSingleSidedEdge)
    {
        px = pz = 0.0f;
        n = nz = 0.0f;
    }
    if (type == kSingleSidedEdge && !randomDirection)
        py = 1.0f;
    low.x = std::min(low.x, low.x + n * dmax);
    low.y = std::min(low.y, low.y + n * dmax);
    low.z = std::min(low.z, low.z + nz * dmax);
    high.x = std::max(high.x, high.x + px * dmax);
    high.y = std::max(high.y, high.y + py * dmax);
    high.z = std::max(high.z, high.z + pz * dmax);
    low.x = std::min({low.x, px * dmin, n * dmin});
    high.x = std::max({high.x, px * dmin, n * dmin});
    low.y = std::min({low.y, py * dmin, n * dmin});
    high.y = std::max({high.y, py * dmin, n * dmin});
    low.z = std::min({low.z, pz * dmin, nz * dmin});
    high.z = std::max({high.z, pz * dmin, nz * dmin});
}
