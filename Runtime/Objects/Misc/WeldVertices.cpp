#include "Runtime/Objects/Misc/WeldVertices.h"
#include <cmath>
#include <cstring>

namespace
{
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t Bucket(const Vector3f& v, uint32_t mask)
{
    const uint32_t h = (Bits(v.x) + 11u * Bits(v.y) - 17u * Bits(v.z)) & 0x7fffffffu;
    return (h ^ (h >> 12) ^ (h >> 22)) & mask;
}

bool SameAttributes(const WeldVertexAttributes& a, const WeldVertexAttributes& b)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a.values[i] - b.values[i]) <= 1e-6f) || a.bits[i] != b.bits[i])
            return false;
    return true;
}
}

bool WeldVertices(std::vector<Vector3f>& vertices, std::vector<WeldVertexAttributes>* attributes,
                  std::vector<uint16_t>& indices, std::vector<int32_t>& remap)
{
    const size_t count = vertices.size();
    remap.resize(count);
    for (size_t i = 0; i < count; ++i)
        remap[i] = int32_t(i);
    // Records that do not match the vertices one to one cannot be welded alongside them.
    if (attributes != nullptr && attributes->size() != count)
        return false;
    size_t tableSize = 1;
    while (tableSize < count)
        tableSize <<= 1;
    const uint32_t mask = uint32_t(tableSize - 1);
    // Chains of kept vertices per bucket, newest first.
    std::vector<int32_t> head(tableSize, -1), next;
    next.reserve(count);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& v = vertices[i];
        const uint32_t bucket = Bucket(v, mask);
        int32_t match = -1;
        for (int32_t k = head[bucket]; k >= 0; k = next[size_t(k)])
        {
            const Vector3f& o = vertices[size_t(k)];
            if (o.x == v.x && o.y == v.y && o.z == v.z && (attributes == nullptr || SameAttributes((*attributes)[size_t(k)], (*attributes)[i])))
            {
                match = k;
                break;
            }
        }
        if (match >= 0)
        {
            remap[i] = match;
            continue;
        }
        // Kept vertices are compacted in place: position kept never runs ahead of i.
        vertices[kept] = v;
        if (attributes != nullptr)
            (*attributes)[kept] = (*attributes)[i];
        next.push_back(head[bucket]);
        head[bucket] = int32_t(kept);
        remap[i] = int32_t(kept);
        ++kept;
    }
    if (kept == count)
        return false;
    vertices.resize(kept);
    if (attributes != nullptr)
        attributes->resize(kept);
    for (uint16_t& index : indices)
        if (index < count)
            index = uint16_t(remap[index]);
    return true;
}
