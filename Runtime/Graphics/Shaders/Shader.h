// Shader (class 48): the shader asset. Its text is the shader source; beside it the compiled
// sub-programs as one LZ4 blob, the shaders its source names and whether it is baked. On load the
// blob is decompressed and the source parsed (once the graphics device exists) into the parsed
// form from which materials and render loops take subshaders and passes; a shader that cannot be
// used on this device shares the parsed form of the built-in error shader. Beside it the
// process-wide shader state: the error and clear shaders, the global maximum LOD and the queues of
// shaders whose programs failed while drawing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class ShaderPropertySheet;
namespace Tincture
{
class ParsedShader;
class Pass;
}

class Shader : public TextAsset
{
    VEXEL_DECLARE_OBJECT_CLASS(Shader, TextAsset, false)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void AwakeAfterLoadThreaded() override;
    // The name the source declares, not the asset's name.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    bool SetScript(const EngineString& text) override;
    const char* GetScriptName() const override { return m_ShaderName.c_str(); }

    // The built-in error shader ("Internal-ErrorShader.shader"), asked for again while it is not
    // loaded; its parsed form is the one every unusable shader shares.
    static Shader* GetDefault();
    // The built-in shader that clears parts of render targets ("Internal-Clear.shader").
    static Shader* GetClearShader();

    // False while the shader holds the shared error form (the error shader itself included) or no
    // parsed form at all.
    bool IsSupported() const;
    // Parses when a parse is due or there is no parsed form, and only once a device exists.
    void ParseIfNeeded();
    void Parse();
    bool NeedsParse() const { return m_NeedsParse; }
    // Chooses the active subshader again and finds the first pass lit as "SHADOWCASTER".
    void FindShadowCasterPass();
    // The shadow-caster pass subshader s uses: its own, or the shader-wide one; null without.
    Tincture::Pass* GetShadowCasterPassToUse(int32_t subShader, int32_t& passIndex) const;
    int32_t GetActiveSubShaderIndex() const;
    // The first subshader whose tag has the value; -1 when none.
    int32_t GetSubShaderWithTagValue(int32_t tagId, int32_t valueId) const;
    // Sub-program `index` of the blob; false (null, 0) when there is none.
    bool GetSubProgram(int32_t index, const uint8_t*& data, size_t& size) const;
    void SetMaximumLOD(int32_t lod);
    static int32_t GetGlobalMaximumLOD();
    bool IsBatchingDisabled(float lodFade) const;
    // A new sheet (under "Shader", its arrays under label) with the declared defaults.
    ShaderPropertySheet* MakeDefaultPropertiesCopy(MemoryLabel label) const;

    Tincture::ParsedShader* GetParsedForm() const { return m_Parsed; }
    Tincture::Pass* GetShadowCasterPass(int32_t& passIndex) const
    {
        passIndex = m_ShadowCasterPassIndex;
        return m_ShadowCasterPass;
    }
    const std::vector<PPtr<Shader>>& GetDependencies() const { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    const dynamic_array<uint8_t>& GetSubProgramBlob() const { return m_SubProgramBlob; }

    // The queues the pass application fills when a shader's programs fail while drawing: whole
    // shaders to put on the error form, and shaders whose subshaders must be checked again.
    static void QueueResetToDefault(Shader* shader);
    static void QueueSubShaderRecheck(Shader* shader);
    // Works off both queues; at the end of every camera and once per frame.
    static void ProcessPendingChanges();
    // Parses the shaders loaded before the graphics device existed (at the graphics start).
    static void ParseShadersWaitingForDevice();
    // Engine shutdown: the shared error form goes; the next construction sets the LOD again.
    static void CleanupShaderModule();
    // The asset side of the shader runtime (shader lookup by name, the error form, the queues).
    static void InstallShaderAssetServices();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    class BlobSource;

    // Takes the LZ4 blob read from a file: decompressed to the stored size, or, when it does not
    // decompress to exactly that size or its table points outside it, rejected.
    void ReadSubProgramBlob(const dynamic_array<uint8_t>& compressed, uint32_t decompressedSize);
    // Deletes an own parsed form and takes the shared error form.
    void TakeDefaultParsedForm();
    void ReleaseOwnParsedForm();

    Tincture::ParsedShader* m_Parsed;
    Tincture::Pass* m_ShadowCasterPass = nullptr;
    int32_t m_ShadowCasterPassIndex = 0;
    EngineString m_ShaderName;
    dynamic_array<uint8_t> m_SubProgramBlob;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParse = false;
    bool m_IsParsing = false;
    // Why the stored blob was refused (empty when it was not): the shader then draws with the
    // error form.
    EngineString m_BlobError;
};

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Once parsed the shader no longer holds its blob: it writes none, and writes itself baked.
    uint32_t decompressedSize = 0;
    transfer.Transfer(decompressedSize, "decompressedSize");
    dynamic_array<uint8_t> compressed(kMemTempAlloc);
    transfer.Transfer(compressed, "m_SubProgramBlob");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        ReadSubProgramBlob(compressed, decompressedSize);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    bool baked = m_ShaderIsBaked;
    if constexpr (TransferFunction::IsWriting())
        baked = true;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        m_ShaderIsBaked = baked;
}
