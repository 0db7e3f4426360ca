// The compiled variants of one stage of a pass: a Tincture::Program holds one sub-program per
// keyword combination that was compiled, picks the best match for the enabled keywords once per
// new keyword set (cached), and creates GPU programs lazily through the graphics device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

class GpuProgram;

// Stage slots of a pass (slot 0 stays empty).
enum ProgramStage : int32_t
{
    kProgramStageNone = 0,
    kProgramStageVertex = 1,
    kProgramStageFragment = 2,
    kProgramStageGeometry = 3,
    kProgramStageHull = 4,
    kProgramStageDomain = 5,
    kProgramStageCount = 6
};

// The GpuProgram class of GLSL programs (the device's numbering); the stage selection compares it.
enum { kGpuProgramClassGLSL = 6 };

typedef std::vector<int32_t, StlLabelAllocator<int32_t, kMemShader>> PropertyIdList;
typedef std::vector<ShaderKeywordSet, StlLabelAllocator<ShaderKeywordSet, kMemShader>> KeywordSetList;

// One compiled variant. The device sees it as a ShaderSubProgram.
class ShaderSubProgram
{
public:
    // kind: the asset's program type (1-24), handed to the device when the GPU program is made.
    ShaderSubProgram(int32_t kind, const void* code, size_t codeSize, const PropertyIdList* referencedProperties);
    ~ShaderSubProgram();
    ShaderSubProgram(const ShaderSubProgram&) = delete;
    ShaderSubProgram& operator=(const ShaderSubProgram&) = delete;

    // Once per sub-program; a failed creation keeps the code so a later call tries again.
    void CreateGpuProgram();
    void ReleaseGpuProgram();

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    GpuProgramParameters& GetParameters() { return m_Parameters; }
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    ChannelAssigns& GetChannels() { return m_Channels; }
    const ShaderKeywordSet& GetKeywords() const { return m_Keywords; }
    void SetKeywords(const ShaderKeywordSet& keywords) { m_Keywords = keywords; }
    int32_t GetKind() const { return m_Kind; }
    size_t GetCodeSize() const { return m_Code.size(); }
    const std::string& GetName() const { return m_Name; }
    // The user properties the pass reads (the device's program creation takes no such list yet).
    const PropertyIdList* GetReferencedProperties() const { return m_ReferencedProperties; }

private:
    GpuProgramParameters m_Parameters;
    ChannelAssigns m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
    ShaderKeywordSet m_Keywords;
    int32_t m_Kind;
    std::vector<char, StlLabelAllocator<char, kMemShader>> m_Code;  // NUL-terminated text or bytes
    std::string m_Name;
    const PropertyIdList* m_ReferencedProperties;
};

// Requested keyword set -> chosen sub-program (may be null): open addressing, power-of-two buckets.
class KeywordVariantCache
{
public:
    KeywordVariantCache() { Clear(); }
    // True and the cached value when the set was seen.
    bool Find(const ShaderKeywordSet& key, ShaderSubProgram*& value) const;
    void Insert(const ShaderKeywordSet& key, ShaderSubProgram* value);
    void Clear();
    size_t GetCount() const { return m_Count; }
    size_t GetBucketCount() const { return m_Buckets.size(); }
    static uint64_t Hash(const ShaderKeywordSet& key);

private:
    struct Entry
    {
        ShaderKeywordSet key;
        ShaderSubProgram* value;
    };
    static bool IsEmpty(const Entry& e) { return e.key.words[0] == ~uint64_t(0) && e.key.words[1] == 0; }
    void Rebuild(size_t buckets);
    std::vector<Entry, StlLabelAllocator<Entry, kMemShader>> m_Buckets;
    size_t m_Count = 0;
};

// Score = matches - 16 x keywords the candidate has beyond the request; the first best wins;
// candidates equal to an excluded set are skipped. -1 when none is left.
int32_t FindBestKeywordMatch(const ShaderKeywordSet& requested, const KeywordSetList& candidates,
                             const KeywordSetList& excluded);

namespace Tincture
{
typedef ::ShaderSubProgram SubProgram;

class Program : public ThreadSharedObject
{
public:
    enum Status : int32_t { kStatusOk = 0, kStatusFailed = 2 };

    // Allocate with VEXEL_NEW under kMemShader: the last Release frees it there.
    Program(int32_t reserveCount, int32_t stage);

    // Takes ownership; a sub-program whose GPU program exists but is unsupported is dropped and
    // its keywords remembered as unsupported.
    void AddSubProgram(SubProgram* subProgram);
    SubProgram* GetSubProgram(const ShaderKeywordSet& requested, ShaderKeywordSet& actual, int32_t& status);
    void AddUnsupportedKeywords(const ShaderKeywordSet& keywords);
    // Destroys every sub-program whose keywords are in the list (the last one fills each hole).
    void RemoveSubProgramsMatching(const KeywordSetList& keywordSets);
    bool HasSubPrograms() const { return m_HasSubPrograms && !m_SubPrograms.empty(); }
    void UpdateShadowVariantFlag();
    bool HasShadowVariants() const { return m_ShadowVariants; }

    int32_t GetStage() const { return m_Stage; }
    int32_t GetGpuProgramId() const { return m_GpuProgramId; }
    void SetGpuProgramId(int32_t id) { m_GpuProgramId = id; }
    size_t GetSubProgramCount() const { return m_SubPrograms.size(); }
    SubProgram* GetSubProgramAt(size_t index) const { return m_SubPrograms[index]; }
    const KeywordSetList& GetKeywordSets() const { return m_KeywordSets; }
    const KeywordSetList& GetUnsupportedKeywords() const { return m_Unsupported; }
    KeywordVariantCache& GetCache() { return m_Cache; }

protected:
    ~Program() override;

private:
    std::vector<SubProgram*, StlLabelAllocator<SubProgram*, kMemShader>> m_SubPrograms;
    KeywordSetList m_KeywordSets;
    KeywordVariantCache m_Cache;
    int32_t m_GpuProgramId = -1;
    int32_t m_Stage;
    KeywordSetList m_Unsupported;
    bool m_HasSubPrograms = false;
    bool m_ShadowVariants = false;
};
}
