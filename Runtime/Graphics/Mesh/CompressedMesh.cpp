#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    // Values straddle bytes: the bits go in a few bytes at a time, least significant first.
    void Write(uint32_t value, int bits)
    {
        uint64_t v = bits >= 32 ? value : (value & ((1u << bits) - 1u));
        int left = bits;
        while (left > 0)
        {
            const size_t byte = m_Bit >> 3;
            const int shift = int(m_Bit & 7);
            const int take = std::min(left, 8 - shift);
            m_Data[byte] |= uint8_t((v & ((1u << take) - 1u)) << shift);
            v >>= take;
            left -= take;
            m_Bit += size_t(take);
        }
    }

private:
    std::vector<uint8_t>& m_Data;
    size_t m_Bit = 0;
};

class BitReader
{
public:
    BitReader(const std::vector<uint8_t>& data, uint64_t startBit) : m_Data(data), m_Bit(startBit) {}
    // Up to 32 bits from the five bytes that hold them; bytes past the end read as 0.
    uint32_t Read(int bits)
    {
        if (bits <= 0)
            return 0;
        const uint64_t byte = m_Bit >> 3;
        const int shift = int(m_Bit & 7);
        uint64_t word = 0;
        if (byte + 8 <= m_Data.size())
            std::memcpy(&word, m_Data.data() + byte, 8); // the stream is little-endian, as is this machine
        else if (byte < m_Data.size())
        {
            const size_t available = std::min<size_t>(5, m_Data.size() - size_t(byte));
            for (size_t i = 0; i < available; ++i)
                word |= uint64_t(m_Data[size_t(byte) + i]) << (8 * i);
        }
        m_Bit += uint64_t(bits);
        const uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : ((1ull << bits) - 1ull);
        return uint32_t((word >> shift) & mask);
    }

private:
    const std::vector<uint8_t>& m_Data;
    uint64_t m_Bit;
};

uint32_t MaxCode(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u; }

template<class T>
void EncodeIntegerValues(PackedBitVector& v, const T* values, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    int bits = 0;
    while (bits < 32 && (uint64_t(largest) >> bits) != 0)
        ++bits;
    v.m_NumItems = count;
    v.m_BitSize = uint8_t(bits);
    v.m_Data.assign((uint64_t(count) * bits + 7) / 8, 0);
    BitWriter writer(v.m_Data);
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(values[i], bits);
}

template<class T>
void DecodeIntegerValues(const PackedBitVector& v, T* out)
{
    BitReader reader(v.m_Data, 0);
    const int bits = std::min<int>(v.m_BitSize, 32);
    for (uint32_t i = 0; i < v.m_NumItems; ++i)
        out[i] = T(reader.Read(bits) & MaxCode(bits));
}
}

bool PackedBitVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= (uint64_t(m_NumItems) * m_BitSize + 7) / 8;
}

void PackedBitVector::EncodeFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize, bool adjustBitSize)
{
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    const uint8_t* base = reinterpret_cast<const uint8_t*>(data);
    if (int64_t(chunkCount) * chunkStride != 0)
        for (int k = 0; k < chunkCount; ++k)
        {
            const float* chunk = reinterpret_cast<const float*>(base + int64_t(k) * chunkStride);
            for (int i = 0; i < itemsPerChunk; ++i)
            {
                if (chunk[i] < minimum)
                    minimum = chunk[i];
                if (chunk[i] > maximum)
                    maximum = chunk[i];
            }
        }
    m_Range = maximum - minimum;
    if (m_Range > 0.0f && std::isfinite(m_Range) && adjustBitSize)
        bitSize += int(std::ceil(std::log2(m_Range)));
    bitSize = std::clamp(bitSize, 0, 32);
    if (minimum == maximum)
        bitSize = 0;
    m_Start = minimum;
    m_NumItems = uint32_t(std::max(chunkCount, 0)) * uint32_t(std::max(itemsPerChunk, 0));
    m_BitSize = uint8_t(bitSize);
    m_Data.assign((uint64_t(m_NumItems) * bitSize + 7) / 8, 0);
    if (bitSize == 0)
        return;
    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const float maxCode = float(MaxCode(bitSize));
    BitWriter writer(m_Data);
    for (int k = 0; k < chunkCount; ++k)
    {
        const float* chunk = reinterpret_cast<const float*>(base + int64_t(k) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const float x = std::clamp((chunk[i] - m_Start) * scale, 0.0f, 1.0f);
            // A value without a code (NaN, or an infinity against an infinite range) packs as 0.
            writer.Write(FloatToUInt32Saturate(x * maxCode + 0.5f), bitSize);
        }
    }
}

void PackedBitVector::DecodeFloats(float* out, int itemsPerChunk, int chunkStride, uint32_t startItem, int chunkCount) const
{
    if (itemsPerChunk <= 0)
        return;
    if (chunkCount < 0)
        chunkCount = int(m_NumItems / uint32_t(itemsPerChunk));
    // Never past the stored items, whatever the caller asks.
    const uint64_t available = startItem < m_NumItems ? m_NumItems - startItem : 0;
    chunkCount = int(std::min<uint64_t>(uint64_t(chunkCount), available / uint64_t(itemsPerChunk)));
    const int bits = std::min<int>(m_BitSize, 32);
    const double scale = bits != 0 ? double(m_Range) / double(MaxCode(bits)) : 0.0;
    BitReader reader(m_Data, uint64_t(startItem) * bits);
    uint8_t* base = reinterpret_cast<uint8_t*>(out);
    for (int k = 0; k < chunkCount; ++k)
    {
        float* chunk = reinterpret_cast<float*>(base + int64_t(k) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const uint32_t code = bits != 0 ? reader.Read(bits) & MaxCode(bits) : 0;
            chunk[i] = float(scale * code + double(m_Start));
        }
    }
}

void PackedBitVector::EncodeIntegers(const uint32_t* values, uint32_t count) { EncodeIntegerValues(*this, values, count); }
void PackedBitVector::EncodeIntegers(const uint16_t* values, uint32_t count) { EncodeIntegerValues(*this, values, count); }
void PackedBitVector::DecodeIntegers(uint32_t* out) const { DecodeIntegerValues(*this, out); }
void PackedBitVector::DecodeIntegers(uint16_t* out) const { DecodeIntegerValues(*this, out); }

void PackedRotationVector::Encode(const float* rotations, uint32_t count)
{
    m_NumItems = count;
    m_Data.assign(size_t(count) * 4, 0);
    BitWriter writer(m_Data);
    for (uint32_t r = 0; r < count; ++r)
    {
        const float* q = rotations + size_t(r) * 4;
        int largest = 0;
        for (int i = 1; i < 4; ++i)
            if (std::fabs(q[i]) > std::fabs(q[largest]))
                largest = i;
        writer.Write(uint32_t(largest) + (q[largest] < 0.0f ? 4u : 0u), 3);
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const int bits = i == (largest + 1) % 4 ? 9 : 10;
            const float value = float(MaxCode(bits)) * std::clamp((q[i] + 1.0f) * 0.5f, 0.0f, 1.0f);
            writer.Write(FloatToUInt32Saturate(value), bits);
        }
    }
}

void PackedRotationVector::Decode(float* out) const
{
    const uint32_t count = uint32_t(std::min<uint64_t>(m_NumItems, m_Data.size() / 4));
    BitReader reader(m_Data, 0);
    for (uint32_t r = 0; r < count; ++r)
    {
        float* q = out + size_t(r) * 4;
        const uint32_t code = reader.Read(3);
        const int largest = int(code & 3u);
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const int bits = i == (largest + 1) % 4 ? 9 : 10;
            q[i] = float(double(reader.Read(bits)) / (double(MaxCode(bits)) * 0.5) - 1.0);
            sum += q[i] * q[i];
        }
        const float w = std::sqrt(std::max(0.0f, 1.0f - sum));
        q[largest] = (code & 4u) != 0 ? -w : w;
    }
}

void CompressedMesh::Encode(const Mesh& mesh, const int32_t bits[4])
{
    const VertexData& vd = mesh.GetVertexData();
    const uint32_t n = vd.GetVertexCount();
    const int chunks = int(n);
    if (const uint8_t* positions = vd.GetChannelPointer(kShaderChannelVertex))
        if (vd.GetChannel(kShaderChannelVertex).format == kChannelFormatFloat && vd.GetChannel(kShaderChannelVertex).dimension >= 3)
            m_Vertices.EncodeFloats(reinterpret_cast<const float*>(positions), 3, int(vd.GetChannelStride(kShaderChannelVertex)),
                                    chunks, bits[0], false);

    const SharedMeshData& data = mesh.GetSharedData();
    m_Triangles.EncodeIntegers(data.GetIndices(), data.GetIndexCount());

    std::vector<float> uvs;
    for (int i = 0; i < 4; ++i)
    {
        const int d = vd.GetChannel(kShaderChannelTexCoord0 + i).dimension;
        if (d == 0)
            continue;
        m_UVInfo |= uint32_t((d - 1) | 4) << (4 * i);
        const size_t at = uvs.size();
        uvs.resize(at + size_t(n) * d);
        mesh.GetUVs(i, uvs.data() + at, d);
    }
    if (!uvs.empty())
        m_UV.EncodeFloats(uvs.data(), int(uvs.size()), 4, 1, bits[2], true);

    std::vector<float> xy(size_t(n) * 2);
    std::vector<uint32_t> signs;
    StrideIterator<Vector3f> normals = vd.GetChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
    if (vd.GetChannel(kShaderChannelNormal).dimension != 0 && !normals.IsNull())
    {
        signs.resize(n);
        for (uint32_t v = 0; v < n; ++v)
        {
            xy[2 * v] = normals[v].x;
            xy[2 * v + 1] = normals[v].y;
            signs[v] = normals[v].z > 0.0f ? 1 : 0;
        }
        m_Normals.EncodeFloats(xy.data(), 2, 8, chunks, bits[1], false);
        m_NormalSigns.EncodeIntegers(signs.data(), n);
    }
    StrideIterator<Vector4f> tangents = vd.GetChannelIterator<Vector4f>(kShaderChannelTangent, kChannelFormatFloat, 4);
    if (vd.GetChannel(kShaderChannelTangent).dimension != 0 && !tangents.IsNull())
    {
        signs.resize(size_t(n) * 2);
        for (uint32_t v = 0; v < n; ++v)
        {
            xy[2 * v] = tangents[v].x;
            xy[2 * v + 1] = tangents[v].y;
            signs[2 * v] = tangents[v].z > 0.0f ? 1 : 0;
            signs[2 * v + 1] = tangents[v].w > 0.0f ? 1 : 0;
        }
        m_Tangents.EncodeFloats(xy.data(), 2, 8, chunks, bits[1], false);
        m_TangentSigns.EncodeIntegers(signs.data(), n * 2);
    }
    if (vd.GetChannel(kShaderChannelColor).dimension != 0)
    {
        std::vector<ColorRGBA> colors(n);
        mesh.GetColors(colors.data());
        m_FloatColors.EncodeFloats(reinterpret_cast<const float*>(colors.data()), 4, 16, chunks, bits[3], false);
    }
    const std::vector<BoneInfluence>& skin = data.m_Skin;
    if (!skin.empty())
    {
        std::vector<uint32_t> weights, bones;
        for (const BoneInfluence& b : skin)
        {
            int last = 0;
            for (int l = 3; l >= 1; --l)
                if (b.weight[l] != 0.0f)
                {
                    last = l;
                    break;
                }
            uint32_t total = 0;
            for (int l = 0; l < 3 && l <= last && total <= 30; ++l)
            {
                const uint32_t q = uint32_t(b.weight[l] * 31.0f);
                weights.push_back(q);
                bones.push_back(uint32_t(b.boneIndex[l]));
                total += q;
            }
            if (last <= 2 && total <= 30)
                weights.back() += 31 - total;
            else if (last == 3 && total <= 30)
                bones.push_back(uint32_t(b.boneIndex[3]));
        }
        m_Weights.EncodeIntegers(weights.data(), uint32_t(weights.size()));
        m_BoneIndices.EncodeIntegers(bones.data(), uint32_t(bones.size()));
    }
}

namespace
{
// One message per refused record: the mesh, its file when it has one, and what does not fit.
bool CorruptCompressedMesh(const Mesh& mesh, const char* source, const char* reason)
{
    const std::string in = source != nullptr && source[0] != '\0' ? FormatString(" in '%s'", source) : std::string();
    ErrorString(FormatString("Corrupt compressed mesh '%s'%s: %s; the mesh keeps its previous data", EscapeForLog(mesh.GetName()).c_str(),
                             in.c_str(), reason).c_str());
    return false;
}

// Rebuilds the third component of a unit vector from x and y and the sign.
void UnpackUnitXY(float& x, float& y, float& z, bool positive)
{
    const float t = (1.0f - x * x) - y * y;
    if (t >= 0.0f)
        z = std::sqrt(t);
    else
    {
        z = 0.0f;
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
    }
    if (!positive)
        z = -z;
}
}

bool CompressedMesh::DecodeInto(Mesh& mesh, const char* source) const
{
    auto refuse = [&](const char* reason) { return CorruptCompressedMesh(mesh, source, reason); };
    const uint32_t items = m_Vertices.m_NumItems;
    if (items % 3 != 0)
        return refuse("its positions are not whole vertices");
    const uint32_t n = items / 3;
    if ((m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n)) ||
        (m_Tangents.m_NumItems != 0 && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n)) ||
        (m_FloatColors.m_NumItems != 0 && m_FloatColors.m_NumItems != 4 * n))
        return refuse("its channels disagree on the vertex count");
    // The counts must also agree with the bytes that carry them and with what the mesh can hold,
    // before anything is allocated for them.
    for (const PackedBitVector* v : {&m_Vertices, &m_UV, &m_Normals, &m_NormalSigns, &m_Tangents, &m_TangentSigns,
                                     &m_FloatColors, &m_Weights, &m_BoneIndices, &m_Triangles})
        if (!v->IsConsistent())
            return refuse("a channel claims more items than its bytes hold");
    if (n > uint32_t(Mesh::kMaxVertexCount))
        return refuse("it has more than 65535 vertices");
    // Indices that take no bits are all 0, and a vertex takes at most three skin weights and four
    // bones: longer lists than that describe nothing the mesh could hold.
    if (m_Triangles.m_NumItems != 0 && (n == 0 || (m_Triangles.m_BitSize == 0 && uint64_t(m_Triangles.m_NumItems) > 3ull * n)))
        return refuse("it claims more indices than its bytes and vertices hold");
    if (uint64_t(m_Weights.m_NumItems) > 3ull * n || uint64_t(m_BoneIndices.m_NumItems) > 4ull * n)
        return refuse("its skin claims more weights than its vertices hold");

    std::vector<uint16_t> indices(m_Triangles.m_NumItems);
    m_Triangles.DecodeIntegers(indices.data());
    for (uint16_t index : indices)
        if (index >= n)
            return refuse("an index names a vertex that does not exist");

    uint32_t mask = 0;
    ChannelFormats formats;
    std::copy(kDefaultChannelFormats, kDefaultChannelFormats + kShaderChannelCount, formats);
    if (m_Vertices.m_NumItems != 0)
        mask |= 1u << kShaderChannelVertex;
    if (m_Normals.m_NumItems != 0)
        mask |= 1u << kShaderChannelNormal;
    uint64_t uvNeeded = 0;
    if (m_UVInfo != 0)
    {
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t nibble = (m_UVInfo >> (4 * i)) & 0xFu;
            if ((nibble & 4u) == 0)
                continue;
            mask |= 1u << (kShaderChannelTexCoord0 + i);
            formats[kShaderChannelTexCoord0 + i] = {kChannelFormatFloat, uint8_t((nibble & 3u) + 1)};
            uvNeeded += uint64_t(n) * ((nibble & 3u) + 1);
        }
    }
    else if (m_UV.m_NumItems != 0)
    {
        mask |= 1u << kShaderChannelTexCoord0;
        uvNeeded = uint64_t(n) * 2;
        if (m_UV.m_NumItems == 4 * n)
        {
            mask |= 1u << kShaderChannelTexCoord1;
            uvNeeded += uint64_t(n) * 2;
        }
    }
    if (m_UV.m_NumItems < uvNeeded)
        return refuse("its texture coordinates do not cover its vertices");
    if (m_Tangents.m_NumItems != 0)
        mask |= 1u << kShaderChannelTangent;
    bool floatColors = false;
    if (m_FloatColors.m_NumItems != 0)
    {
        mask |= 1u << kShaderChannelColor;
        floatColors = m_FloatColors.m_Start < 0.0f || m_FloatColors.m_Start + m_FloatColors.m_Range > 1.0f;
        if (floatColors)
            formats[kShaderChannelColor] = {kChannelFormatFloat, 4};
    }

    // The skin is rebuilt into a temporary first: weights that describe more vertices than there
    // are, or that run out of bone indices, are refused before the mesh changes.
    std::vector<BoneInfluence> skin;
    if (m_Weights.m_NumItems != 0)
    {
        std::vector<uint32_t> weights(m_Weights.m_NumItems), bones(m_BoneIndices.m_NumItems);
        m_Weights.DecodeIntegers(weights.data());
        m_BoneIndices.DecodeIntegers(bones.data());
        skin.resize(n);
        uint32_t v = 0, l = 0, total = 0;
        size_t j = 0;
        for (uint32_t q : weights)
        {
            if (v >= n || j >= bones.size())
                return refuse("its skin weights do not match its vertices");
            skin[v].weight[l] = float(q / 31.0);
            skin[v].boneIndex[l] = int32_t(bones[j++]);
            total += q;
            if (total >= 31)
            {
                for (uint32_t k = l + 1; k < 4; ++k)
                {
                    skin[v].weight[k] = 0.0f;
                    skin[v].boneIndex[k] = 0;
                }
                ++v;
                l = 0;
                total = 0;
            }
            else if (l == 2)
            {
                if (j >= bones.size())
                    return refuse("its skin weights do not match its vertices");
                skin[v].weight[3] = float((31 - total) / 31.0);
                skin[v].boneIndex[3] = int32_t(bones[j++]);
                ++v;
                l = 0;
                total = 0;
            }
            else
                ++l;
        }
    }

    SharedMeshData& data = mesh.GetWritableSharedData();
    data.m_IndexBuffer.resize(indices.size() * 2);
    if (!indices.empty())
        std::memcpy(data.m_IndexBuffer.data(), indices.data(), indices.size() * 2);
    mesh.ResizeVertices(n, mask, mask, formats);
    mesh.ClearColorOrderFlag();
    SharedMeshData& shared = mesh.GetWritableSharedData();
    VertexData& vd = shared.m_VertexData;
    auto channelFloats = [&](int channel) { return reinterpret_cast<float*>(vd.GetChannelPointer(channel)); };
    auto stride = [&](int channel) { return int(vd.GetChannelStride(channel)); };
    if (float* positions = channelFloats(kShaderChannelVertex))
        m_Vertices.DecodeFloats(positions, 3, stride(kShaderChannelVertex), 0, -1);
    uint32_t start = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int channel = kShaderChannelTexCoord0 + i;
        if ((mask & (1u << channel)) == 0)
            continue;
        const int d = vd.GetChannel(channel).dimension;
        if (float* out = channelFloats(channel))
            m_UV.DecodeFloats(out, d, stride(channel), start, int(n));
        start += n * uint32_t(d);
    }
    if (m_Normals.m_NumItems != 0 && items >= 3)
    {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<uint32_t> signs(n);
        m_Normals.DecodeFloats(xy.data(), 2, 8, 0, -1);
        m_NormalSigns.DecodeIntegers(signs.data());
        StrideIterator<Vector3f> out = vd.GetChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
        for (uint32_t v = 0; v < n && !out.IsNull(); ++v)
        {
            Vector3f& normal = out[v];
            normal.x = xy[2 * v];
            normal.y = xy[2 * v + 1];
            UnpackUnitXY(normal.x, normal.y, normal.z, signs[v] != 0);
        }
    }
    if (m_Tangents.m_NumItems != 0 && items >= 3)
    {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<uint32_t> signs(size_t(n) * 2);
        m_Tangents.DecodeFloats(xy.data(), 2, 8, 0, -1);
        m_TangentSigns.DecodeIntegers(signs.data());
        StrideIterator<Vector4f> out = vd.GetChannelIterator<Vector4f>(kShaderChannelTangent, kChannelFormatFloat, 4);
        for (uint32_t v = 0; v < n && !out.IsNull(); ++v)
        {
            Vector4f& tangent = out[v];
            tangent.x = xy[2 * v];
            tangent.y = xy[2 * v + 1];
            UnpackUnitXY(tangent.x, tangent.y, tangent.z, signs[2 * v] != 0);
            tangent.w = signs[2 * v + 1] != 0 ? 1.0f : -1.0f;
        }
    }
    if (m_FloatColors.m_NumItems != 0 && items >= 3)
    {
        std::vector<float> colors(size_t(n) * 4);
        m_FloatColors.DecodeFloats(colors.data(), 4, 16, 0, -1);
        uint8_t* out = vd.GetChannelPointer(kShaderChannelColor);
        const uint32_t colorStride = vd.GetChannelStride(kShaderChannelColor);
        for (uint32_t v = 0; v < n && out != nullptr; ++v, out += colorStride)
        {
            if (floatColors)
                std::memcpy(out, &colors[size_t(v) * 4], 16);
            else
                for (int k = 0; k < 4; ++k)
                    out[k] = uint8_t(std::clamp(colors[size_t(v) * 4 + k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        if (!floatColors)
            mesh.SetColorsInDeviceOrder(true);
    }
    if (!skin.empty())
        shared.m_Skin.swap(skin);
    return true;
}
