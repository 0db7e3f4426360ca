// ShaderVariantCollection (class 200): the shader variants a game will use, per shader the pairs of
// a light mode and a keyword set. Its warm-up draws an invisible triangle once with every listed
// variant, so that the driver has prepared each before the first frame needs it. The graphics
// settings warm up their preloaded collections through SetShaderVariantCollectionWarmUp.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class GfxDevice;
struct DynamicVBOChunkHandle;
namespace Tincture
{
class ParsedShader;
class Pass;
}

class ShaderVariantCollection : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(ShaderVariantCollection, NamedObject, false)
public:
    struct VariantInfo
    {
        ShaderKeywordSet keywords;
        int32_t passType = 0;  // a light mode, 0 to 11
    };
    struct ShaderInfo
    {
        std::vector<VariantInfo> variants;
    };
    // Ordered by the shader's instance id as a signed number.
    struct ShaderOrder
    {
        bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const { return a.GetInstanceID() < b.GetInstanceID(); }
    };
    typedef std::map<PPtr<Shader>, ShaderInfo, ShaderOrder> ShaderMap;

    ShaderVariantCollection(MemoryLabel label, ObjectCreationMode mode);
    ~ShaderVariantCollection() override;

    // At most once in the collection's life; an empty or skipped warm-up still counts.
    void WarmUp();
    bool IsWarmedUp() const { return m_WarmedUp; }
    const ShaderMap& GetShaders() const { return m_Shaders; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    // The first pass of the first subshader within the global LOD that has valid passes and a pass
    // of the variant's light mode, visited per variant in map and variant order.
    template<class Visit> void ForEachVariantPass(Visit visit);
    static void WarmUpPass(const VariantInfo& variant, Tincture::ParsedShader& parsed, Tincture::Pass& pass,
                           const DynamicVBOChunkHandle& chunk, GfxDevice& device);

    ShaderMap m_Shaders;
    bool m_WarmedUp = false;
};

// The warm-up as the graphics settings call it.
void WarmUpShaderVariantCollection(Object& collection);
