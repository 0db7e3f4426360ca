#include "Runtime/Graphics/Renderers/CombineMeshes.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
    enum { kMaxCombinedVertices = 65536 };
    const float kScaleTolerance = 1e-5f;

    enum ScaleKind
    {
        kUnitScale,
        kUniformScale,
        kNonUniformScale
    };

    struct NormalTransform
    {
        ScaleKind kind = kUnitScale;
        Matrix3x3f normals;  // applied to normals
        Matrix3x3f tangents; // applied to tangents' xyz
    };

    NormalTransform ClassifyTransform(const Matrix4x4f& matrix)
    {
        NormalTransform out;
        const Matrix3x3f m(matrix);
        const float x = Magnitude(m.GetColumn(0)), y = Magnitude(m.GetColumn(1)), z = Magnitude(m.GetColumn(2));
        const float shortest = std::min(x, std::min(y, z)), longest = std::max(x, std::max(y, z));
        out.normals = out.tangents = m;
        if (shortest >= 1.0f - kScaleTolerance && longest <= 1.0f + kScaleTolerance)
            out.kind = kUnitScale;
        else if (shortest != 0.0f && longest / shortest < 1.0f + kScaleTolerance)
        {
            out.kind = kUniformScale;
            const float inverse = 1.0f / x;
            for (float& v : out.normals.m_Data)
                v *= inverse;
            out.tangents = out.normals;
        }
        else
        {
            out.kind = kNonUniformScale;
            out.normals.InvertTranspose();
        }
        return out;
    }

    Vector3f TransformNormal(const Matrix3x3f& m, ScaleKind kind, const Vector3f& v)
    {
        const Vector3f r = m.MultiplyVector3(v);
        if (kind != kNonUniformScale)
            return r;
        const float length = Magnitude(r);
        return length > kScaleTolerance ? r / length : Vector3f(0.0f, 0.0f, 0.0f);
    }

    float Determinant3x3(const Matrix4x4f& m)
    {
        const Vector3f a = m.GetAxisX(), b = m.GetAxisY(), c = m.GetAxisZ();
        return Dot(a, Cross(b, c));
    }

    // The selected inputs, or false when the destination itself is among them (already logged).
    bool SelectInstances(const std::vector<CombineInstance>& instances, const Mesh& destination, std::vector<const CombineInstance*>& out)
    {
        out.reserve(instances.size());
        for (size_t i = 0; i < instances.size(); ++i)
        {
            const CombineInstance& instance = instances[i];
            Mesh* source = instance.mesh;
            if (source == nullptr)
            {
                WarningStringObject(FormatString("Combine mesh instance %zu is null.", i).c_str(), destination.GetInstanceID());
                continue;
            }
            if (source == &destination)
            {
                ErrorStringObject(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s", EscapeForLog(destination.GetName()).c_str()).c_str(),
                                  destination.GetInstanceID());
                return false;
            }
            if (instance.subMeshIndex < 0 || uint32_t(instance.subMeshIndex) >= source->GetSubMeshCount())
            {
                WarningStringObject(FormatString("Submesh index %d is invalid for mesh %s.", int(instance.subMeshIndex), EscapeForLog(source->GetName()).c_str()).c_str(),
                                    source->GetInstanceID());
                continue;
            }
            if (!source->GetIsReadable())
            {
                WarningStringObject(FormatString("Cannot combine mesh that does not allow access: %s", EscapeForLog(source->GetName()).c_str()).c_str(),
                                    source->GetInstanceID());
                continue;
            }
            if (source->GetVertexCount() == 0)
                continue;
            if (source->GetVertexData().GetDataPtr() == nullptr)
            {
                WarningStringObject(FormatString("Cannot combine mesh: %s", EscapeForLog(source->GetName()).c_str()).c_str(), source->GetInstanceID());
                continue;
            }
            out.push_back(&instance);
        }
        return true;
    }

    bool IsSkinnedSource(const Mesh& mesh) { return !mesh.GetSharedData().m_Skin.empty() && !mesh.GetBindPoses().empty(); }

    // Copies `count` floats per vertex of a float channel of the source (zeros where the source
    // lacks it or stores it in another format), filling the rest of the output's components with 0.
    void CopyFloatChannel(const VertexData& source, ShaderChannel sourceChannel, uint32_t sourceMinDimension, VertexData& destination,
                          ShaderChannel destinationChannel, uint32_t firstVertex)
    {
        const ChannelInfo& out = destination.GetChannel(destinationChannel);
        StrideIterator<float> dst = destination.GetChannelIterator<float>(destinationChannel, kChannelFormatFloat, out.dimension);
        if (dst.IsNull())
            return;
        const uint32_t n = source.GetVertexCount();
        StrideIterator<float> src;
        uint32_t components = 0;
        if (sourceChannel != kShaderChannelNone)
        {
            src = source.GetChannelIterator<float>(sourceChannel, kChannelFormatFloat, uint8_t(sourceMinDimension));
            components = src.IsNull() ? 0 : std::min<uint32_t>(source.GetChannel(sourceChannel).dimension, out.dimension);
        }
        for (uint32_t v = 0; v < n; ++v)
        {
            float* o = &dst[firstVertex + v];
            const float* s = components != 0 ? &src[v] : nullptr;
            for (uint32_t c = 0; c < out.dimension; ++c)
                o[c] = c < components ? s[c] : 0.0f;
        }
    }

    // The source's texture-coordinate channel read for output channel `channel`: the highest it
    // has at or below that one; none without any.
    ShaderChannel SourceTexCoordChannel(const VertexData& source, int channel)
    {
        for (int c = channel; c >= kShaderChannelTexCoord0; --c)
            if (source.HasChannel(ShaderChannel(c)))
                return ShaderChannel(c);
        return kShaderChannelNone;
    }

    void AppendIndices(const CombineInstance& instance, uint32_t firstVertex, std::vector<uint16_t>& out)
    {
        std::vector<uint32_t> triangles;
        instance.mesh->GetTriangles(triangles, uint32_t(instance.subMeshIndex));
        const size_t start = out.size();
        for (uint32_t index : triangles)
            out.push_back(uint16_t(index + firstVertex));
        // A mirroring matrix turns every triangle's winding around, whether or not it is applied.
        if (Determinant3x3(instance.transform) < 0.0f)
            std::reverse(out.begin() + std::ptrdiff_t(start), out.end());
    }
}

void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& destination, bool mergeSubMeshes, bool useMatrices)
{
    if (!destination.GetIsReadable())
    {
        ErrorStringObject(FormatString("Cannot combine into mesh that does not allow access: %s", EscapeForLog(destination.GetName()).c_str()).c_str(),
                          destination.GetInstanceID());
        return;
    }
    std::vector<const CombineInstance*> selected;
    if (!SelectInstances(instances, destination, selected))
        return;

    // Layout: every channel any input has, texture coordinates as wide as the widest input's and
    // never narrower than the set before them.
    uint64_t totalVertices = 0;
    uint32_t channels = 1u << kShaderChannelVertex;
    ChannelFormats formats;
    std::copy(kDefaultChannelFormats, kDefaultChannelFormats + kShaderChannelCount, formats);
    bool skinned = false;
    uint32_t totalBindPoses = 0;
    for (const CombineInstance* instance : selected)
    {
        const VertexData& vd = instance->mesh->GetVertexData();
        totalVertices += vd.GetVertexCount();
        channels |= vd.GetChannelMask();
        for (int c = kShaderChannelTexCoord0; c <= kShaderChannelTexCoord3; ++c)
            if (vd.HasChannel(ShaderChannel(c)))
                formats[c].dimension = std::max(formats[c].dimension, vd.GetChannel(c).dimension);
        skinned = skinned || IsSkinnedSource(*instance->mesh);
        totalBindPoses += uint32_t(instance->mesh->GetBindPoses().size());
    }
    for (int c = kShaderChannelTexCoord1; c <= kShaderChannelTexCoord3; ++c)
        formats[c].dimension = std::max(formats[c].dimension, formats[c - 1].dimension);

    // 16-bit indices cannot address more vertices; refuse before anything changes.
    if (totalVertices >= kMaxCombinedVertices)
    {
        ErrorStringObject(FormatString("Cannot combine meshes into %s: %llu vertices are more than 16-bit indices can address (at most 65535).",
                                       EscapeForLog(destination.GetName()).c_str(), static_cast<unsigned long long>(totalVertices)).c_str(),
                          destination.GetInstanceID());
        return;
    }
    const uint32_t vertexCount = uint32_t(totalVertices);

    destination.Clear(true);
    destination.ResizeVertices(vertexCount, channels, channels, formats);
    destination.ClearColorOrderFlag();

    VertexData& out = destination.GetWritableSharedData().m_VertexData;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bindPoses;
    std::vector<uint32_t> boneNameHashes;
    if (skinned)
    {
        influences.resize(vertexCount);
        bindPoses.resize(totalBindPoses);
        boneNameHashes.resize(totalBindPoses);
    }

    StrideIterator<Vector3f> positions = out.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    StrideIterator<Vector3f> normals = out.GetChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
    StrideIterator<Vector4f> tangents = out.GetChannelIterator<Vector4f>(kShaderChannelTangent, kChannelFormatFloat, 4);
    StrideIterator<ColorRGBA32> colors = out.GetChannelIterator<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
    std::vector<Vector3f> scratch3;
    std::vector<ColorRGBA32> scratchColors;
    uint32_t firstVertex = 0, firstBindPose = 0;
    for (const CombineInstance* instance : selected)
    {
        const Mesh& source = *instance->mesh;
        const VertexData& vd = source.GetVertexData();
        const uint32_t n = vd.GetVertexCount();
        const NormalTransform nt = useMatrices ? ClassifyTransform(instance->transform) : NormalTransform();

        scratch3.resize(n);
        source.GetVertices(scratch3.data());
        for (uint32_t v = 0; v < n; ++v)
            positions[firstVertex + v] = useMatrices ? instance->transform.MultiplyPoint3(scratch3[v]) : scratch3[v];

        if (!normals.IsNull())
        {
            StrideIterator<Vector3f> src = vd.GetChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
            const bool stored = vd.HasChannel(kShaderChannelNormal);
            for (uint32_t v = 0; v < n; ++v)
            {
                const Vector3f normal = !stored ? Vector3f(0.0f, 1.0f, 0.0f) : src.IsNull() ? Vector3f(0.0f, 0.0f, 0.0f) : src[v];
                normals[firstVertex + v] = useMatrices ? TransformNormal(nt.normals, nt.kind, normal) : normal;
            }
        }
        if (!tangents.IsNull())
        {
            StrideIterator<Vector4f> src = vd.GetChannelIterator<Vector4f>(kShaderChannelTangent, kChannelFormatFloat, 4);
            const bool stored = vd.HasChannel(kShaderChannelTangent);
            for (uint32_t v = 0; v < n; ++v)
            {
                Vector4f tangent = !stored ? Vector4f(1.0f, 0.0f, 0.0f, 1.0f) : src.IsNull() ? Vector4f(0.0f, 0.0f, 0.0f, 0.0f) : src[v];
                if (useMatrices)
                {
                    const Vector3f xyz = TransformNormal(nt.tangents, nt.kind, Vector3f(tangent.x, tangent.y, tangent.z));
                    tangent = Vector4f(xyz.x, xyz.y, xyz.z, tangent.w);
                }
                tangents[firstVertex + v] = tangent;
            }
        }
        for (int c = kShaderChannelTexCoord0; c <= kShaderChannelTexCoord3; ++c)
            if ((channels & (1u << c)) != 0)
                CopyFloatChannel(vd, SourceTexCoordChannel(vd, c), 1, out, ShaderChannel(c), firstVertex);
        if (!colors.IsNull())
        {
            scratchColors.assign(n, ColorRGBA32(255, 255, 255, 255));
            if (vd.HasChannel(kShaderChannelColor))
                source.GetColors32(scratchColors.data());
            for (uint32_t v = 0; v < n; ++v)
                colors[firstVertex + v] = scratchColors[v];
        }
        if (skinned)
        {
            const std::vector<BoneInfluence>& skin = source.GetSharedData().m_Skin;
            if (skin.size() == n)
                for (uint32_t v = 0; v < n; ++v)
                {
                    BoneInfluence influence = skin[v];
                    for (int32_t& bone : influence.boneIndex)
                        bone += int32_t(firstBindPose);
                    influences[firstVertex + v] = influence;
                }
            const std::vector<Matrix4x4f>& poses = source.GetBindPoses();
            std::copy(poses.begin(), poses.end(), bindPoses.begin() + firstBindPose);
            const std::vector<uint32_t>& hashes = source.GetBoneNameHashes();
            if (hashes.size() == poses.size())
                std::copy(hashes.begin(), hashes.end(), boneNameHashes.begin() + firstBindPose);
        }
        firstVertex += n;
        firstBindPose += uint32_t(source.GetBindPoses().size());
    }
    destination.SetChannelsDirty(channels, false);
    if (!colors.IsNull())
        destination.SetColorsInDeviceOrder(true);
    if (skinned)
    {
        destination.SetBindPoses(bindPoses.data(), uint32_t(bindPoses.size()));
        destination.SetBoneWeights(influences.data(), uint32_t(influences.size()));
        destination.SetBoneNameHashes(std::move(boneNameHashes), selected.front()->mesh->GetRootBoneNameHash());
    }

    // Indices: one list of all inputs, or one submesh per input.
    const uint32_t flags = Mesh::kIndices16Bit | Mesh::kMarkCollisionChanged | Mesh::kNoSubMeshBounds;
    std::vector<uint16_t> indices;
    if (mergeSubMeshes)
    {
        firstVertex = 0;
        for (const CombineInstance* instance : selected)
        {
            AppendIndices(*instance, firstVertex, indices);
            firstVertex += instance->mesh->GetVertexCount();
        }
        destination.SetSubMeshCount(1, false);
        destination.SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles, flags);
    }
    else
    {
        destination.SetSubMeshCount(0, false);
        destination.SetSubMeshCount(uint32_t(selected.size()), false);
        firstVertex = 0;
        for (size_t j = 0; j < selected.size(); ++j)
        {
            indices.clear();
            AppendIndices(*selected[j], firstVertex, indices);
            firstVertex += selected[j]->mesh->GetVertexCount();
            destination.SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(j), kMeshTopologyTriangles, flags);
        }
    }
    destination.RecalculateBounds();
    destination.ConvertFormatsForDevice();
}
