#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/PassState.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

namespace
{
bool AcceptsEveryProgram()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr && device->GetRenderer() == kGfxRendererNone;
}

bool Contains(const KeywordSetList& list, const ShaderKeywordSet& set)
{
    for (const ShaderKeywordSet& entry : list)
        if (entry == set)
            return true;
    return false;
}
}

// Sub-programs ------------------------------------------------------------------------------------

ShaderSubProgram::ShaderSubProgram(int32_t kind, const void* code, size_t codeSize,
                                   const PropertyIdList* referencedProperties)
    : m_Kind(kind), m_Name(Tincture::GetCurrentShaderName()), m_ReferencedProperties(referencedProperties)
{
    m_Code.resize(codeSize + 1, '\0');
    if (codeSize != 0)
        std::memcpy(m_Code.data(), code, codeSize);
}

ShaderSubProgram::~ShaderSubProgram()
{
    ForgetAppliedPassParameters(&m_Parameters);
    ReleaseGpuProgram();
}

void ShaderSubProgram::CreateGpuProgram()
{
    GfxDevice* device = GetGfxDevice();
    if (m_GpuProgram != nullptr || device == nullptr)
        return;
    CreateGpuProgramOutput output;
    output.parameters = &m_Parameters;
    output.channels = &m_Channels;
    m_GpuProgram = device->CreateGpuProgram(m_Kind, m_Code.data(), output);
    if (m_GpuProgram == nullptr)
        return;
    if (m_GpuProgram->IsSupported())
        device->SetGpuProgramName(m_GpuProgram, m_Name.c_str());
    m_Code.clear();
    m_Code.shrink_to_fit();
    m_Name.clear();
}

void ShaderSubProgram::ReleaseGpuProgram()
{
    if (m_GpuProgram == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DestroyGpuProgram(m_GpuProgram);
    m_GpuProgram = nullptr;
}

// The variant cache ---------------------------------------------------------------------------------

uint64_t KeywordVariantCache::Hash(const ShaderKeywordSet& key)
{
    uint64_t h = key.words[0];
    h = h + (h << 12) + 0x7ED55D16u;
    h = h ^ (h >> 19) ^ 0xC761C23Cu;
    h = h + (h << 5) + 0x165667B1u;
    return h;
}

void KeywordVariantCache::Clear()
{
    Entry empty;
    empty.key.words[0] = ~uint64_t(0);
    empty.key.words[1] = 0;
    empty.value = nullptr;
    m_Buckets.assign(32, empty);
    m_Count = 0;
}

bool KeywordVariantCache::Find(const ShaderKeywordSet& key, ShaderSubProgram*& value) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = size_t(Hash(key)) & mask;
    for (size_t probe = 1; probe <= m_Buckets.size(); ++probe)
    {
        const Entry& entry = m_Buckets[bucket];
        if (IsEmpty(entry))
            return false;
        if (entry.key == key)
        {
            value = entry.value;
            return true;
        }
        bucket = (bucket + probe) & mask;
    }
    return false;
}

void KeywordVariantCache::Rebuild(size_t buckets)
{
    std::vector<Entry, StlLabelAllocator<Entry, kMemShader>> old;
    old.swap(m_Buckets);
    Entry empty;
    empty.key.words[0] = ~uint64_t(0);
    empty.key.words[1] = 0;
    empty.value = nullptr;
    m_Buckets.assign(buckets, empty);
    m_Count = 0;
    for (const Entry& entry : old)
        if (!IsEmpty(entry))
            Insert(entry.key, entry.value);
}

void KeywordVariantCache::Insert(const ShaderKeywordSet& key, ShaderSubProgram* value)
{
    ShaderSubProgram* existing;
    if (Find(key, existing))
        return;
    if ((m_Count + 1) * 2 > m_Buckets.size())
    {
        size_t buckets = 32;
        while (buckets / 2 <= m_Count + 1)
            buckets *= 2;
        Rebuild(buckets);
    }
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = size_t(Hash(key)) & mask;
    for (size_t probe = 1; !IsEmpty(m_Buckets[bucket]); ++probe)
        bucket = (bucket + probe) & mask;
    m_Buckets[bucket] = Entry{key, value};
    ++m_Count;
}

// Matching ------------------------------------------------------------------------------------------

int32_t FindBestKeywordMatch(const ShaderKeywordSet& requested, const KeywordSetList& candidates,
                             const KeywordSetList& excluded)
{
    int32_t best = -1;
    int32_t bestScore = INT32_MIN;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const ShaderKeywordSet& c = candidates[i];
        if (Contains(excluded, c))
            continue;
        int32_t score = 0;
        for (int w = 0; w < 2; ++w)
            score += __builtin_popcountll(requested.words[w] & c.words[w]) -
                     16 * __builtin_popcountll(c.words[w] & ~requested.words[w]);
        if (best == -1 || score > bestScore)
        {
            best = int32_t(i);
            bestScore = score;
        }
    }
    return best;
}

// Programs ------------------------------------------------------------------------------------------

namespace Tincture
{
Program::Program(int32_t reserveCount, int32_t stage) : ThreadSharedObject(kMemShader), m_Stage(stage)
{
    if (reserveCount > 0)
    {
        m_SubPrograms.reserve(size_t(reserveCount));
        m_KeywordSets.reserve(size_t(reserveCount));
    }
}

namespace
{
void DestroySubProgram(SubProgram* subProgram)
{
    // The device forgets any binding of it; the devices of this system run on this thread, so the
    // sub-program is freed here right after.
    if (GfxDevice* device = GetGfxDevice())
        device->DestroySubProgram(subProgram);
    VEXEL_DELETE(subProgram, kMemShader);
}
}

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
        DestroySubProgram(subProgram);
}

void Program::AddSubProgram(SubProgram* subProgram)
{
    m_HasSubPrograms = true;
    GpuProgram* gpu = subProgram->GetGpuProgram();
    if (gpu == nullptr || gpu->IsSupported() || AcceptsEveryProgram())
    {
        m_SubPrograms.push_back(subProgram);
        m_KeywordSets.push_back(subProgram->GetKeywords());
        return;
    }
    AddUnsupportedKeywords(subProgram->GetKeywords());
    DestroySubProgram(subProgram);
}

void Program::AddUnsupportedKeywords(const ShaderKeywordSet& keywords)
{
    if (!Contains(m_Unsupported, keywords))
        m_Unsupported.push_back(keywords);
}

SubProgram* Program::GetSubProgram(const ShaderKeywordSet& requested, ShaderKeywordSet& actual, int32_t& status)
{
    status = kStatusOk;
    actual = requested;
    if (m_GpuProgramId == -1 && m_SubPrograms.empty())
        return nullptr;
    SubProgram* result = nullptr;
    if (m_Cache.Find(requested, result))
    {
        if (result != nullptr)
            actual = result->GetKeywords();
        return result;
    }
    const int32_t index = FindBestKeywordMatch(requested, m_KeywordSets, m_Unsupported);
    if (index >= 0 && size_t(index) < m_SubPrograms.size())
    {
        result = m_SubPrograms[size_t(index)];
        actual = result->GetKeywords();
        result->CreateGpuProgram();
        GpuProgram* gpu = result->GetGpuProgram();
        if ((gpu == nullptr || !gpu->IsSupported()) && !AcceptsEveryProgram())
        {
            AddUnsupportedKeywords(requested);
            AddUnsupportedKeywords(actual);
            m_HasSubPrograms = true;
            status = kStatusFailed;
            return result;
        }
    }
    m_Cache.Insert(requested, result);
    return result;
}

void Program::RemoveSubProgramsMatching(const KeywordSetList& keywordSets)
{
    for (size_t i = 0; i < m_SubPrograms.size();)
    {
        if (!Contains(keywordSets, m_KeywordSets[i]))
        {
            ++i;
            continue;
        }
        DestroySubProgram(m_SubPrograms[i]);
        m_SubPrograms[i] = m_SubPrograms.back();
        m_KeywordSets[i] = m_KeywordSets.back();
        m_SubPrograms.pop_back();
        m_KeywordSets.pop_back();
    }
    m_Cache.Clear();
}

void Program::UpdateShadowVariantFlag()
{
    m_ShadowVariants = false;
    for (const ShaderKeywordSet& set : m_KeywordSets)
        if ((set.words[0] & 0x1C0u) != 0)
            m_ShadowVariants = true;
}
}
